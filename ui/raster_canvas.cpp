#include "ui/raster_canvas.h"

#include "ui/fonts.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPalette>

#include <algorithm>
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
    : geometry_(std::move(geometry)), font_(DesignFontFamily()),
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
}

void RasterCanvas::SetPenStyle(core::PenStyle style)
{
    penStyle_ = style;
}

void RasterCanvas::SetPenWidth(int width)
{
    penWidth_ = width;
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
}

void RasterCanvas::MoveTo(int x, int y) { current_ = QPoint(x, y); }

void RasterCanvas::LineTo(int x, int y)
{
    const QPoint to(x, y);
    ensureRaster();
    if (to != current_) {
        endPainting();
        PlotLine(current_, to);
        painted();
    }
    current_ = to;
}

// A line from `from` up to, but not including, `to`, walked pixel by pixel (Bresenham). A pen of
// width n paints n pixels across the line's main direction, from n / 2 before it. A dotted line
// paints one pixel in the pen colour, then two in the brush colour, counted from its start, so the
// same line drawn twice gives the same pixels.
void RasterCanvas::PlotLine(QPoint from, QPoint to)
{
    const QRgb pen = penColor_.rgb();
    const QRgb gap = brushColor_.rgb();
    const bool dotted = penStyle_ == core::PenStyle::Dotted;
    const int w = image_.width();
    const int h = image_.height();
    const qsizetype stride = image_.bytesPerLine() / qsizetype(sizeof(QRgb));
    auto *bits = reinterpret_cast<QRgb *>(image_.bits());
    const int across0 = -(penWidth_ / 2);
    const int across1 = across0 + std::max(penWidth_, 1);

    if (from.x() == to.x() || from.y() == to.y()) {
        // Axis-parallel lines, all of the grid and the axes: walk the clipped part only.
        const bool vertical = from.x() == to.x();
        const int start = vertical ? from.y() : from.x();
        const int end = vertical ? to.y() : to.x();
        const int step = start < end ? 1 : -1;
        const int limit = vertical ? h : w;
        // pixels start, start + step, ..., end - step, clipped to [0, limit)
        int first = start;
        int last = end - step;
        if (step > 0) {
            first = std::max(first, 0);
            last = std::min(last, limit - 1);
        } else {
            first = std::min(first, limit - 1);
            last = std::max(last, 0);
        }
        if ((last - first) * step < 0)
            return;
        const int firstPhase = int((static_cast<long long>(first - start) * step) % 3);
        for (int across = across0; across < across1; ++across) {
            const int fixed = (vertical ? from.x() : from.y()) + across;
            if (fixed < 0 || fixed >= (vertical ? w : h))
                continue;
            const qsizetype pixelStep = vertical ? stride * step : step;
            QRgb *pixel = vertical ? bits + qsizetype(first) * stride + fixed
                                   : bits + qsizetype(fixed) * stride + first;
            int count = (last - first) * step + 1;
            if (!dotted) {
                for (; count > 0; --count, pixel += pixelStep)
                    *pixel = pen;
                continue;
            }
            int phase = firstPhase;
            for (; phase != 0 && count > 0; --count, pixel += pixelStep)
                *pixel = gap, phase = phase == 2 ? 0 : phase + 1;
            for (; count >= 3; count -= 3) {
                pixel[0] = pen;
                pixel[pixelStep] = gap;
                pixel[2 * pixelStep] = gap;
                pixel += 3 * pixelStep;
            }
            for (phase = 0; count > 0; --count, pixel += pixelStep, ++phase)
                *pixel = phase == 0 ? pen : gap;
        }
        return;
    }

    // Midpoint stepping along the major axis: one pixel per step, `major` pixels in all, so the
    // end point is left out.
    const long long adx = std::llabs(static_cast<long long>(to.x()) - from.x());
    const long long ady = std::llabs(static_cast<long long>(to.y()) - from.y());
    const bool xMajor = adx >= ady;
    const long long major = xMajor ? adx : ady;
    const long long minor = xMajor ? ady : adx;
    const int sx = from.x() < to.x() ? 1 : -1;
    const int sy = from.y() < to.y() ? 1 : -1;
    // Pixels across the line lie along y for a flat line and along x for a steep one.
    const int thickness = across1 - across0;
    const bool inside =
        xMajor ? std::min(from.x(), to.x()) >= 0 && std::max(from.x(), to.x()) < w &&
                     std::min(from.y(), to.y()) + across0 >= 0 &&
                     std::max(from.y(), to.y()) + across1 - 1 < h
               : std::min(from.x(), to.x()) + across0 >= 0 &&
                     std::max(from.x(), to.x()) + across1 - 1 < w &&
                     std::min(from.y(), to.y()) >= 0 && std::max(from.y(), to.y()) < h;
    long long err = 2 * minor - major;
    int phase = 0; // position in the dot pattern: 0 is a dot
    if (inside) {
        // Wholly inside the raster: a pointer walk, no clipping.
        const qsizetype acrossStep = xMajor ? stride : 1;
        const qsizetype majorStep = xMajor ? qsizetype(sx) : sy * stride;
        const qsizetype minorStep = xMajor ? sy * stride : qsizetype(sx);
        QRgb *pixel = bits + qsizetype(from.y()) * stride + from.x() + across0 * acrossStep;
        const auto walk = [&](auto colourAt, auto paint) {
            for (long long i = 0; i < major; ++i) {
                paint(pixel, colourAt(i));
                if (err > 0) {
                    pixel += minorStep;
                    err -= 2 * major;
                }
                err += 2 * minor;
                pixel += majorStep;
            }
        };
        const auto solid = [pen](long long) { return pen; };
        int dotPhase = 0;
        const auto dots = [&](long long) {
            const QRgb colour = dotPhase == 0 ? pen : gap;
            dotPhase = dotPhase == 2 ? 0 : dotPhase + 1;
            return colour;
        };
        // The common pens get loops of their own: solid, one or two pixels thick.
        if (!dotted && thickness == 1)
            walk(solid, [](QRgb *p, QRgb c) { p[0] = c; });
        else if (!dotted && thickness == 2)
            walk(solid, [acrossStep](QRgb *p, QRgb c) { p[0] = c; p[acrossStep] = c; });
        else // dotted (the dot pattern), or a solid pen thicker than two pixels
            walk(dots, [&](QRgb *p, QRgb c) {
                for (int t = 0; t < thickness; ++t)
                    p[t * acrossStep] = dotted ? c : pen;
            });
        return;
    }
    int px = from.x();
    int py = from.y();
    for (long long i = 0; i < major; ++i) {
        const QRgb colour = (!dotted || phase == 0) ? pen : gap;
        for (int across = across0; across < across1; ++across) {
            const int ax = xMajor ? px : px + across;
            const int ay = xMajor ? py + across : py;
            if (unsigned(ax) < unsigned(w) && unsigned(ay) < unsigned(h))
                bits[qsizetype(ay) * stride + ax] = colour;
        }
        phase = phase == 2 ? 0 : phase + 1;
        if (err > 0) {
            (xMajor ? py : px) += xMajor ? sy : sx;
            err -= 2 * major;
        }
        err += 2 * minor;
        (xMajor ? px : py) += xMajor ? sx : sy;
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
