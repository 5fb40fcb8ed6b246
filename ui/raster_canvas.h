#pragma once

#include "core/raster.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <functional>

class QAccessibleInterface;
class QPainter;

namespace ui {

// The picture's raster on the desktop: core::Raster's lines, dotted pattern and fills, with its
// text drawn by QPainter straight into the raster's buffer (unsmoothed, top-left placed, on an
// opaque cell of the brush colour) in the design font's stand-in.
class RasterCanvas : public core::Raster {
public:
    // initialFontColor is the system window-text colour of the first labels.
    RasterCanvas(GeometrySource geometry, QColor initialFontColor);

    // The raster as a QImage over the same memory (QImage::Format_RGBX8888, no copy); null before
    // the raster exists. It shows later drawing too: copy() it to keep a snapshot.
    QImage image() const;

    // A copy of the picture as it stands: the raster's pixels, every graph drawn so far, at the
    // raster's size; before the first drawing, the white raster it will start as, without
    // creating it (the window goes on showing no picture).
    QImage snapshot() const;
};

// Draws one text run of the raster with QPainter and returns its advance (core::TextPainter).
int PaintText(const core::TextRun &run);

// The picture control: shows the raster at its top-left corner, one raster pixel per device pixel,
// or nothing (the window background) while there is no raster or the picture is hidden. It is
// disabled, so it takes no input of its own (the trace mode enables it while it has the keyboard,
// ui/picture_trace.h). When its device pixel ratio changes (the window moved to a screen of
// another scale, or the screen's scale changed), onRatioChanged is called to draw the picture
// again at the new ratio; until it has, the raster is shown scaled. paintOver, when set, paints
// over the raster on the screen (the trace's cursor), never into it.
class PictureControl : public QWidget {
    Q_OBJECT
public:
    explicit PictureControl(QWidget *parent = nullptr);

    RasterCanvas &canvas() { return canvas_; }

    std::function<void()> onRatioChanged;
    // Paints after the raster, in the control's coordinates.
    std::function<void(QPainter &painter)> paintOver;
    // The traced point as assistive technology finds it: the picture's one accessible child while
    // the trace mode is on (ui/picture_trace.h), else none.
    QAccessibleInterface *tracedPoint = nullptr;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Calls onRatioChanged if the raster was made at another ratio than the control has now.
    void followRatio();

    RasterCanvas canvas_;
};

} // namespace ui
