/*
 * Draws the picture's labels into the raster's own pixel buffer and shows that buffer on the
 * screen. The raster calls back into this code for its text, its geometry, changes of visibility
 * and repaints. Painting wraps the same pixels in a QImage without copying them, so such an image
 * must not be used after the raster's buffer is gone.
 */
#include "ui/raster_canvas.h"

#include "ui/fonts.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <memory>
#include <optional>

namespace ui {
namespace {

QColor ToQColor(core::Color c)
{
    return QColor(int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF));
}

// rgb() carries alpha in its top byte; the mask drops it, so 0xFFFF8000 becomes 0xFF8000.
core::Color ToColor(const QColor &c) { return core::Color(c.rgb() & 0xFFFFFF); }

constexpr QImage::Format RasterFormat = QImage::Format_RGBX8888; // core::Pixel's byte order

// The labels' font at one pixel size and its metrics, kept from one text run to the next.
struct LabelFont {
    int pixelSize;
    QFont font;
    QFontMetrics metrics;
};

int PaintTextWith(const core::TextRun &run, std::optional<LabelFont> &cached)
{
    // A point is 1/72 inch: 10 points at 96 dpi give 13.33, rounded to 13 pixels. The floor of 1
    // is there because setPixelSize needs a size above zero.
    const int pixelSize = std::max(1, qRound(run.points * run.dpi / 72.0));
    // Family and style are the same for each run, so the pixel size alone decides whether the
    // cached font still fits.
    if (!cached || cached->pixelSize != pixelSize) {
        QFont labelFont(DesignFontFamily());
        labelFont.setStyleStrategy(QFont::NoAntialias); // crisp like the rest of the picture
        labelFont.setPixelSize(pixelSize);
        cached.emplace(LabelFont{pixelSize, labelFont, QFontMetrics(labelFont)});
    }
    const QFont &font = cached->font;
    const QFontMetrics &metrics = cached->metrics;
    const QString text = QString::fromUtf8(run.text.data(), qsizetype(run.text.size()));
    const int width = metrics.horizontalAdvance(text);

    // The image writes straight into run.pixels. The stride is given because the rows follow each
    // other without padding.
    QImage raster(reinterpret_cast<uchar *>(run.pixels), run.width, run.height,
                  qsizetype(run.width) * qsizetype(sizeof(core::Pixel)), RasterFormat);
    QPainter p(&raster);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(QRect(run.x, run.y, width, metrics.height()), ToQColor(run.brushColor));
    p.setFont(font);
    p.setPen(ToQColor(run.fontColor));
    // drawText takes the baseline, while run.y is the cell's top, hence the added ascent.
    p.drawText(run.x, run.y + metrics.ascent(), text);
    return width;
}

} // namespace

int PaintText(const core::TextRun &run)
{
    std::optional<LabelFont> none;
    return PaintTextWith(run, none);
}

// The shared pointer lets the const lambda update the font cache, and copies of the lambda share
// one cache.
RasterCanvas::RasterCanvas(GeometrySource geometry, QColor initialFontColor)
    : core::Raster(std::move(geometry), ToColor(initialFontColor),
                   [cache = std::make_shared<std::optional<LabelFont>>()](
                       const core::TextRun &run) { return PaintTextWith(run, *cache); })
{}

QImage RasterCanvas::image() const
{
    if (!hasRaster())
        return QImage();
    return QImage(reinterpret_cast<const uchar *>(pixels()), Width(), Height(),
                  qsizetype(Width()) * qsizetype(sizeof(core::Pixel)), RasterFormat);
}

QImage RasterCanvas::snapshot() const
{
    // copy() detaches the pixels, so later drawing leaves the snapshot unchanged.
    if (hasRaster())
        return image().copy();
    QImage white(Width(), Height(), RasterFormat);
    white.fill(Qt::white);
    return white;
}

PictureControl::PictureControl(QWidget *parent)
    : QWidget(parent),
      canvas_(
          [this] {
              // At ratio 1.5, a control 400 wide at 96 dpi gives 600 pixels at 144 dpi.
              const qreal ratio = devicePixelRatioF();
              return core::RasterGeometry{qRound(width() * ratio), qRound(height() * ratio),
                                          logicalDpiY() * ratio, ratio};
          },
          QApplication::palette().color(QPalette::WindowText))
{
    setEnabled(false);
    canvas_.onVisibilityChanged = [this](bool visible) { setVisible(visible); };
    canvas_.onPainted = [this] { update(); };
}

bool PictureControl::event(QEvent *event)
{
    // Qt 6.4 tells a widget that its window is on another screen (and so may have another device
    // pixel ratio) with this event; a change of the ratio on the same screen repaints the window,
    // which paintEvent follows.
    if (event->type() == QEvent::ScreenChangeInternal)
        followRatio();
    return QWidget::event(event);
}

void PictureControl::followRatio()
{
    if (canvas_.hasRaster() && canvas_.Scale() != devicePixelRatioF() && onRatioChanged)
        onRatioChanged();
}

void PictureControl::paintEvent(QPaintEvent *)
{
    // Runs before the raster is wrapped, since the handler may redraw it at another size.
    followRatio();
    if (!canvas_.hasRaster())
        return; // the window background shows until the first drawing
    const QImage raster = canvas_.image();
    const qreal ratio = devicePixelRatioF();
    QPainter p(this);
    // Dividing by the ratio maps raster pixels to device pixels: 600 pixels at 1.5 cover 400
    // units.
    p.drawImage(QRectF(0, 0, raster.width() / ratio, raster.height() / ratio), raster);
    if (paintOver)
        paintOver(p);
}

} // namespace ui
