#include "core/raster.h"

#include <algorithm>
#include <cstdlib>

namespace core {
namespace {

// The raster's memory as the line walk sees it: rows of `width` pixels.
struct Frame {
    Pixel *bits;
    int width;
    int height;

    Pixel *At(long long x, long long y) const
    {
        return bits + static_cast<std::ptrdiff_t>(y * width + x);
    }
};

// The pixels a pen covers across a line: `thickness` of them, starting `first` from the line. A
// pen of width n covers n pixels, from n / 2 before the line, so a 2-pixel pen adds the pixel
// above a flat line or left of a steep one.
struct Across {
    int first;
    int thickness;
};

// The colours along a solid line: the pen's at every step.
class SolidColours {
public:
    explicit SolidColours(Pixel pen) : pen_(pen) {}

    Pixel Next() const { return pen_; }
    void StartAt(long long) {}
    // `count` pixels from p on, `step` apart.
    void PaintRun(Pixel *p, std::ptrdiff_t step, long long count) const
    {
        for (; count > 0; --count, p += step)
            *p = pen_;
    }

private:
    Pixel pen_;
};

// The dot pattern: one pixel in the pen colour, then two in the brush colour, counted from the
// line's start, so the same line drawn twice gives the same pixels. Next() is the pattern's one
// step; every walk of a dotted line takes its colours from it.
class DotPattern {
public:
    DotPattern(Pixel dot, Pixel gap) : dot_(dot), gap_(gap) {}

    Pixel Next()
    {
        const Pixel colour = phase_ == 0 ? dot_ : gap_;
        phase_ = phase_ == 2 ? 0 : phase_ + 1;
        return colour;
    }
    // Continues the pattern from the line's pixel number `index` (0 is the start).
    void StartAt(long long index) { phase_ = static_cast<int>(index % 3); }
    // `count` pixels from p on, `step` apart: whole periods at a time once a dot is due.
    void PaintRun(Pixel *p, std::ptrdiff_t step, long long count)
    {
        for (; phase_ != 0 && count > 0; --count, p += step)
            *p = Next();
        for (; count >= 3; count -= 3, p += 3 * step) {
            p[0] = dot_;
            p[step] = gap_;
            p[2 * step] = gap_;
        }
        for (; count > 0; --count, p += step)
            *p = Next();
    }

private:
    Pixel dot_;
    Pixel gap_;
    int phase_ = 0; // 0: a dot is next
};

// A horizontal or vertical line, all of the grid and the axes: only its part inside the raster is
// walked, one run per pixel of the pen's thickness.
template <class Colours>
void PaintStraight(Frame f, int fromX, int fromY, int toX, int toY, Across across, Colours colours)
{
    const bool vertical = fromX == toX;
    const long long start = vertical ? fromY : fromX;
    const long long end = vertical ? toY : toX;
    const int step = start < end ? 1 : -1;
    const long long limit = vertical ? f.height : f.width;
    // The pixels start, start + step, ..., end - step, clipped to [0, limit).
    long long first = start;
    long long last = end - step;
    if (step > 0) {
        first = std::max(first, 0LL);
        last = std::min(last, limit - 1);
    } else {
        first = std::min(first, limit - 1);
        last = std::max(last, 0LL);
    }
    if ((last - first) * step < 0)
        return;
    colours.StartAt((first - start) * step);
    const long long count = (last - first) * step + 1;
    const std::ptrdiff_t pixelStep = vertical ? std::ptrdiff_t{step} * f.width : step;
    const long long line = vertical ? fromX : fromY;
    const long long crossLimit = vertical ? f.width : f.height;
    for (int a = 0; a < across.thickness; ++a) {
        const long long fixed = line + across.first + a;
        if (fixed < 0 || fixed >= crossLimit)
            continue;
        Colours run = colours;
        run.PaintRun(vertical ? f.At(fixed, first) : f.At(first, fixed), pixelStep, count);
    }
}

// The midpoint walk of a sloped line: `major` steps along its main axis, one pixel each, so the
// end point is left out; a step along the other axis whenever the error term has grown positive.
template <class Cursor, class Colours>
void WalkMidpoint(Cursor cursor, long long major, long long minor, Colours colours)
{
    if (minor == 1) {
        // One step across (a steep segment between neighbouring columns, as a fast curve has):
        // the error term first turns positive after major / 2 steps, so the first major / 2 + 1
        // pixels lie on the start's line and the rest one step over; walked without the test.
        const long long before = major / 2 + 1;
        for (long long i = 0; i < before; ++i) {
            cursor.Paint(colours.Next());
            cursor.StepMajor();
        }
        cursor.StepMinor();
        for (long long i = before; i < major; ++i) {
            cursor.Paint(colours.Next());
            cursor.StepMajor();
        }
        return;
    }
    long long err = 2 * minor - major;
    for (long long i = 0; i < major; ++i) {
        cursor.Paint(colours.Next());
        if (err > 0) {
            cursor.StepMinor();
            err -= 2 * major;
        }
        err += 2 * minor;
        cursor.StepMajor();
    }
}

// Walks a line that lies wholly inside the raster with a pointer, unchecked. The common pens
// have their thickness fixed at compile time (1 and 2); Thickness 0 takes it at run time.
template <int Thickness>
struct PointerCursor {
    Pixel *p;
    std::ptrdiff_t majorStep;
    std::ptrdiff_t minorStep;
    std::ptrdiff_t acrossStep;
    int thickness;

    void Paint(Pixel colour) const
    {
        if constexpr (Thickness == 1) {
            p[0] = colour;
        } else if constexpr (Thickness == 2) {
            p[0] = colour;
            p[acrossStep] = colour;
        } else {
            for (int t = 0; t < thickness; ++t)
                p[t * acrossStep] = colour;
        }
    }
    void StepMajor() { p += majorStep; }
    void StepMinor() { p += minorStep; }
};

// Walks a line that leaves the raster somewhere by coordinates, each pixel checked.
struct ClippedCursor {
    Frame f;
    long long x;
    long long y;
    int sx;
    int sy;
    bool xMajor;
    Across across;

    void Paint(Pixel colour) const
    {
        for (int a = across.first; a < across.first + across.thickness; ++a) {
            const long long ax = xMajor ? x : x + a;
            const long long ay = xMajor ? y + a : y;
            if (ax >= 0 && ax < f.width && ay >= 0 && ay < f.height)
                *f.At(ax, ay) = colour;
        }
    }
    void StepMajor() { (xMajor ? x : y) += xMajor ? sx : sy; }
    void StepMinor() { (xMajor ? y : x) += xMajor ? sy : sx; }
};

template <class Colours>
void PaintSloped(Frame f, int fromX, int fromY, int toX, int toY, Across across, Colours colours)
{
    const long long adx = std::llabs(static_cast<long long>(toX) - fromX);
    const long long ady = std::llabs(static_cast<long long>(toY) - fromY);
    const bool xMajor = adx >= ady;
    const long long major = xMajor ? adx : ady;
    const long long minor = xMajor ? ady : adx;
    const int sx = fromX < toX ? 1 : -1;
    const int sy = fromY < toY ? 1 : -1;
    // The pen's pixels across the line lie along y for a flat line and along x for a steep one.
    const long long acrossLast = across.first + across.thickness - 1;
    const long long minX = std::min(fromX, toX) + (xMajor ? 0 : across.first);
    const long long maxX = std::max(fromX, toX) + (xMajor ? 0 : acrossLast);
    const long long minY = std::min(fromY, toY) + (xMajor ? across.first : 0);
    const long long maxY = std::max(fromY, toY) + (xMajor ? acrossLast : 0);
    if (minX < 0 || maxX >= f.width || minY < 0 || maxY >= f.height) {
        WalkMidpoint(ClippedCursor{f, fromX, fromY, sx, sy, xMajor, across}, major, minor, colours);
        return;
    }
    const std::ptrdiff_t row = f.width;
    const std::ptrdiff_t acrossStep = xMajor ? row : 1;
    const std::ptrdiff_t majorStep = xMajor ? sx : sy * row;
    const std::ptrdiff_t minorStep = xMajor ? sy * row : sx;
    Pixel *const start = f.At(fromX, fromY) + across.first * acrossStep;
    switch (across.thickness) {
    case 1:
        WalkMidpoint(PointerCursor<1>{start, majorStep, minorStep, acrossStep, 1}, major, minor,
                     colours);
        break;
    case 2:
        WalkMidpoint(PointerCursor<2>{start, majorStep, minorStep, acrossStep, 2}, major, minor,
                     colours);
        break;
    default:
        WalkMidpoint(PointerCursor<0>{start, majorStep, minorStep, acrossStep, across.thickness},
                     major, minor, colours);
        break;
    }
}

template <class Colours>
void PaintLine(Frame f, int fromX, int fromY, int toX, int toY, Across across, Colours colours)
{
    if (fromX == toX || fromY == toY)
        PaintStraight(f, fromX, fromY, toX, toY, across, colours);
    else
        PaintSloped(f, fromX, fromY, toX, toY, across, colours);
}

} // namespace

Raster::Raster(GeometrySource geometry, Color initialFontColor, TextPainter textPainter)
    : geometry_(std::move(geometry)), textPainter_(std::move(textPainter)),
      fontColor_(initialFontColor)
{
    initial_ = drawingState();
}

Raster::DrawingState Raster::drawingState() const
{
    return DrawingState{penColor_,  penStyle_, penWidth_, brushColor_, fontPoints_,
                        fontColor_, currentX_, currentY_, visible_};
}

void Raster::Remake(const DrawingState &state)
{
    if (!hasRaster())
        return;
    pixels_.clear();
    ensureRaster();
    SetPenColor(state.penColor);
    penStyle_ = state.penStyle;
    penWidth_ = state.penWidth;
    brushColor_ = state.brushColor;
    fontPoints_ = state.fontPoints;
    fontColor_ = state.fontColor;
    MoveTo(state.currentX, state.currentY);
    // Told to nobody: the drawings done again after it bring the visibility back to what it is
    // now, and the control should not blink on the way.
    visible_ = state.visible;
    painted();
}

int Raster::Width() const { return hasRaster() ? width_ : geometry_().width; }

int Raster::Height() const { return hasRaster() ? height_ : geometry_().height; }

double Raster::Scale() const { return hasRaster() ? scale_ : geometry_().scale; }

void Raster::ensureRaster()
{
    if (hasRaster())
        return;
    const RasterGeometry g = geometry_();
    width_ = std::max(g.width, 0);
    height_ = std::max(g.height, 0);
    dpi_ = g.dpi;
    scale_ = g.scale;
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
                   PixelOf(colors::White));
}

void Raster::painted()
{
    if (onPainted)
        onPainted();
}

void Raster::Show()
{
    ensureRaster();
    if (!visible_) {
        visible_ = true;
        if (onVisibilityChanged)
            onVisibilityChanged(true);
    }
}

void Raster::Hide()
{
    ensureRaster();
    if (visible_) {
        visible_ = false;
        if (onVisibilityChanged)
            onVisibilityChanged(false);
    }
}

void Raster::SetPenColor(Color color)
{
    penColor_ = color;
    pen_ = PixelOf(color);
}

void Raster::SetPenStyle(PenStyle style) { penStyle_ = style; }

void Raster::SetPenWidth(int width) { penWidth_ = width; }

void Raster::SetFontSize(int points) { fontPoints_ = points; }

void Raster::SetFontColor(Color color) { fontColor_ = color; }

void Raster::SetBrushColor(Color color) { brushColor_ = color; }

void Raster::MoveTo(int x, int y)
{
    currentX_ = x;
    currentY_ = y;
}

void Raster::LineTo(int x, int y)
{
    ensureRaster();
    // A one-pixel step of the thin solid pen along an axis (as the axes are drawn) paints only its
    // start point: done here without the general walk.
    if (penStyle_ == PenStyle::Solid && penWidth_ <= 1 &&
        std::llabs(static_cast<long long>(x) - currentX_) +
                std::llabs(static_cast<long long>(y) - currentY_) ==
            1 &&
        currentX_ >= 0 && currentX_ < width_ && currentY_ >= 0 && currentY_ < height_) {
        pixels_[static_cast<std::size_t>(currentY_) * static_cast<std::size_t>(width_) +
                static_cast<std::size_t>(currentX_)] = pen_;
        painted();
        MoveTo(x, y);
        return;
    }
    if (x != currentX_ || y != currentY_) {
        const Frame frame{pixels_.data(), width_, height_};
        const Across across{-(penWidth_ / 2), std::max(penWidth_, 1)};
        if (penStyle_ == PenStyle::Dotted)
            PaintLine(frame, currentX_, currentY_, x, y, across,
                      DotPattern(pen_, PixelOf(brushColor_)));
        else
            PaintLine(frame, currentX_, currentY_, x, y, across, SolidColours(pen_));
        painted();
    }
    MoveTo(x, y);
}

void Raster::TextOut(int x, int y, std::string_view text)
{
    ensureRaster();
    int advance = 0;
    if (textPainter_ && hasRaster())
        advance = textPainter_(TextRun{pixels_.data(), width_, height_, x, y, text, fontPoints_,
                                       dpi_, fontColor_, brushColor_});
    MoveTo(x + advance, y);
    painted();
}

void Raster::FillRect(int left, int top, int right, int bottom)
{
    ensureRaster();
    const long long l = std::max(left, 0);
    const long long r = std::min(right, width_);
    const long long t = std::max(top, 0);
    const long long b = std::min(bottom, height_);
    const Frame frame{pixels_.data(), width_, height_};
    for (long long y = t; l < r && y < b; ++y)
        std::fill(frame.At(l, y), frame.At(r, y), PixelOf(brushColor_));
    painted();
}

} // namespace core
