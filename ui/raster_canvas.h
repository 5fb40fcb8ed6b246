#pragma once

#include "core/canvas.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QSize>
#include <QWidget>

#include <functional>
#include <memory>

namespace ui {

// The picture's raster on a QImage: lines walked pixel by pixel in copy mode, leaving out their
// end point, dotted lines with their gaps in the brush colour; text on opaque cells and filled
// rectangles drawn with QPainter. The raster is created white, at the size the size source gives, by the first
// operation that touches it.
class RasterCanvas : public core::Canvas {
public:
    struct Geometry {
        QSize pixels;      // W x H in device pixels
        qreal dpi = 96.0;  // for font sizes given in points
    };
    using GeometrySource = std::function<Geometry()>;

    // initialFontColor is the system window-text colour of the first labels.
    RasterCanvas(GeometrySource geometry, QColor initialFontColor);
    ~RasterCanvas() override;

    int Width() const override;
    int Height() const override;
    void Show() override;
    void Hide() override;
    void SetPenColor(core::Color color) override;
    void SetPenStyle(core::PenStyle style) override;
    void SetPenWidth(int width) override;
    void SetFontSize(int points) override;
    void SetFontColor(core::Color color) override;
    void SetBrushColor(core::Color color) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void TextOut(int x, int y, std::string_view text) override;
    void FillRect(int left, int top, int right, int bottom) override;

    bool visible() const { return visible_; }
    bool hasRaster() const { return !image_.isNull(); }
    // Finishes pending painting and returns the raster (null before the first use).
    const QImage &image();

    // Called when Show/Hide change the visibility, and after every operation that drew.
    std::function<void(bool)> onVisibilityChanged;
    std::function<void()> onPainted;

private:
    void ensureRaster();
    QPainter &painter();
    void endPainting();
    void PlotLine(QPoint from, QPoint to);
    void painted();

    GeometrySource geometry_;
    QImage image_;
    std::unique_ptr<QPainter> painter_;
    qreal dpi_ = 96.0;
    bool visible_ = true;
    QColor penColor_{Qt::black};
    core::PenStyle penStyle_ = core::PenStyle::Solid;
    int penWidth_ = 1;
    QColor brushColor_{Qt::white};
    QFont font_;
    int fontPoints_ = 8;
    QColor fontColor_;
    QPoint current_{0, 0};
};

// The picture control: shows the raster at its top-left corner, one raster pixel per device pixel,
// or nothing (the window background) while there is no raster or the picture is hidden. It takes
// no mouse input.
class PictureControl : public QWidget {
    Q_OBJECT
public:
    explicit PictureControl(QWidget *parent = nullptr);

    RasterCanvas &canvas() { return canvas_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    RasterCanvas canvas_;
};

} // namespace ui
