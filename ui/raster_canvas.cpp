#include "ui/raster_canvas.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPalette>

#include <cmath>
#include <cstdlib>

namespace ui {
namespace {

QColor ToQColor(core::Color c)
{
    return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
}

} // namespace

RasterCanvas::RasterCanvas(GeometrySource geometry, QColor initialFontColor)
    : geometry_(std::move(geometry)), font_(QStringLiteral("MS Sans Serif")),
      fontColor_(initialFontColor)
{
    // The labels are crisp like the rest of the picture: no smoothing of glyph edges.
    font_.setStyleStrategy(QFont::NoAntialias);
}

RasterCanvas::~RasterCanvas() { endPainting(); }

int RasterCanvas::Width() const
{
    return image_.isNull() ? geometry_().pixels.width() : image_.width();
}

int RasterCanvas::Height() const
{
    return image_.isNull() ? geometry_().pixels.height() : image_.height();
}

void RasterCanvas::ensureRaster()
{
    if (!image_.isNull())
        return;
    const Geometry g = geometry_();
    dpi_ = g.dpi;
    image_ = QImage(g.pixels, QImage::Format_RGB32);
    image_.fill(Qt::white);
    font_.setPixelSize(qMax(1, qRound(fontPoints_ * dpi_ / 72.0)));
}

QPainter &RasterCanvas::painter()
{
    ensureRaster();
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(&image_);
        painter_->setRenderHint(QPainter::Antialiasing, false);
        painter_->setCompositionMode(QPainter::CompositionMode_Source);
        painter_->setBackgroundMode(Qt::OpaqueMode);
        painter_->setBrush(Qt::NoBrush);
        applyPen();
    }
    return *painter_;
}

void RasterCanvas::endPainting()
{
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
}

const QImage &RasterCanvas::image()
{
    endPainting();
    return image_;
}

void RasterCanvas::applyPen()
{
    if (!painter_)
        return;
    QPen pen(penColor_, penWidth_,
             penStyle_ == core::PenStyle::Dotted ? Qt::DotLine : Qt::SolidLine, Qt::FlatCap,
             Qt::MiterJoin);
    painter_->setPen(pen);
    // The gaps of a dotted line take the brush colour.
    painter_->setBackground(brushColor_);
}

void RasterCanvas::painted()
{
    if (onPainted)
        onPainted();
}

void RasterCanvas::Show()
{
    ensureRaster();
    if (!visible_) {
        visible_ = true;
        if (onVisibilityChanged)
            onVisibilityChanged(true);
    }
}

void RasterCanvas::Hide()
{
    ensureRaster();
    if (visible_) {
        visible_ = false;
        if (onVisibilityChanged)
            onVisibilityChanged(false);
    }
}

void RasterCanvas::SetPenColor(core::Color color)
{
    penColor_ = ToQColor(color);
    applyPen();
}

void RasterCanvas::SetPenStyle(core::PenStyle style)
{
    penStyle_ = style;
    applyPen();
}

void RasterCanvas::SetPenWidth(int width)
{
    penWidth_ = width;
    applyPen();
}

void RasterCanvas::SetFontSize(int points)
{
    fontPoints_ = points;
    if (!image_.isNull())
        font_.setPixelSize(qMax(1, qRound(points * dpi_ / 72.0)));
}

void RasterCanvas::SetFontColor(core::Color color) { fontColor_ = ToQColor(color); }

void RasterCanvas::SetBrushColor(core::Color color)
{
    brushColor_ = ToQColor(color);
    applyPen();
}

void RasterCanvas::MoveTo(int x, int y) { current_ = QPoint(x, y); }

void RasterCanvas::LineTo(int x, int y)
{
    const QPoint to(x, y);
    ensureRaster();
    if (to != current_) {
        if (penWidth_ <= 1) {
            endPainting();
            PlotThinLine(current_, to);
        } else {
            painter().drawLine(current_, to);
        }
        painted();
    }
    current_ = to;
}

// A one-pixel line from `from` up to, but not including, `to` (Bresenham). A dotted line paints
// one pixel in the pen colour, then two in the brush colour, counted from its start, so the same
// line drawn twice gives the same pixels.
void RasterCanvas::PlotThinLine(QPoint from, QPoint to)
{
    const QRgb pen = penColor_.rgb();
    const QRgb gap = brushColor_.rgb();
    const bool dotted = penStyle_ == core::PenStyle::Dotted;
    const int w = image_.width();
    const int h = image_.height();
    const qsizetype stride = image_.bytesPerLine() / qsizetype(sizeof(QRgb));
    auto *bits = reinterpret_cast<QRgb *>(image_.bits());

    const long long dx = std::llabs(static_cast<long long>(to.x()) - from.x());
    const long long dy = -std::llabs(static_cast<long long>(to.y()) - from.y());
    const int sx = from.x() < to.x() ? 1 : -1;
    const int sy = from.y() < to.y() ? 1 : -1;
    long long err = dx + dy;
    int px = from.x();
    int py = from.y();
    for (long long n = 0; px != to.x() || py != to.y(); ++n) {
        if (px >= 0 && py >= 0 && px < w && py < h)
            bits[py * stride + px] = (!dotted || n % 3 == 0) ? pen : gap;
        const long long e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            px += sx;
        }
        if (e2 <= dx) {
            err += dx;
            py += sy;
        }
    }
}

void RasterCanvas::TextOut(int x, int y, std::string_view text)
{
    QPainter &p = painter();
    const QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
    p.setFont(font_);
    const QFontMetrics metrics(font_);
    const int width = metrics.horizontalAdvance(s);
    p.fillRect(QRect(x, y, width, metrics.height()), brushColor_);
    p.setPen(fontColor_);
    p.drawText(x, y + metrics.ascent(), s);
    applyPen();
    current_ = QPoint(x + width, y);
    painted();
}

void RasterCanvas::FillRect(int left, int top, int right, int bottom)
{
    ensureRaster();
    const QRect area = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)) & image_.rect();
    if (!area.isEmpty())
        painter().fillRect(area, brushColor_);
    painted();
}

PictureControl::PictureControl(QWidget *parent)
    : QWidget(parent),
      canvas_(
          [this] {
              const qreal ratio = devicePixelRatioF();
              return RasterCanvas::Geometry{
                  QSize(qRound(width() * ratio), qRound(height() * ratio)),
                  logicalDpiY() * ratio};
          },
          QApplication::palette().color(QPalette::WindowText))
{
    setEnabled(false);
    canvas_.onVisibilityChanged = [this](bool visible) { setVisible(visible); };
    canvas_.onPainted = [this] { update(); };
}

void PictureControl::paintEvent(QPaintEvent *)
{
    if (!canvas_.hasRaster())
        return; // the window background shows until the first drawing
    const QImage &raster = canvas_.image();
    const qreal ratio = devicePixelRatioF();
    QPainter p(this);
    p.drawImage(QRectF(0, 0, raster.width() / ratio, raster.height() / ratio), raster);
}

} // namespace ui
