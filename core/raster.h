#pragma once

// The picture's pixel raster, shared by every front end: a plain W x H buffer of 32-bit pixels with
// the line walk, the dotted pattern and the fills. Text is the one thing a front end draws itself,
// through the TextPainter it gives the raster.
//
// Pixel layout: W x H pixels, row after row from the top, no padding between rows (a row is W
// pixels, 4 * W bytes). Each pixel is four bytes in memory order R, G, B, A with A always 255, so
// the buffer is what a browser's ImageData holds and what Qt shows as QImage::Format_RGBX8888 over
// the same memory, without conversion or copy. Read a pixel's colour with ColorOf.

#include "core/canvas.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace core {

// One pixel: bytes R, G, B, 255 in memory order.
using Pixel = std::uint32_t;

constexpr Pixel PixelOf(Color color)
{
    const Pixel r = (color >> 16) & 0xFF;
    const Pixel g = (color >> 8) & 0xFF;
    const Pixel b = color & 0xFF;
    if constexpr (std::endian::native == std::endian::little)
        return 0xFF000000u | (b << 16) | (g << 8) | r;
    else
        return (r << 24) | (g << 16) | (b << 8) | 0xFFu;
}

// The 0xRRGGBB colour of a pixel.
constexpr Color ColorOf(Pixel pixel)
{
    if constexpr (std::endian::native == std::endian::little)
        return ((pixel & 0xFF) << 16) | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF);
    else
        return pixel >> 8;
}

// What the raster is created from, asked for when the first operation needs the raster.
struct RasterGeometry {
    int width = 0;      // W, in device pixels
    int height = 0;     // H, in device pixels
    double dpi = 96.0;  // device pixels per inch, for font sizes given in points
    double scale = 1.0; // device pixels per layout pixel (Canvas::Scale)
};

// One TextOut, as the raster hands it to the front end.
struct TextRun {
    Pixel *pixels = nullptr; // the raster (layout above); the front end draws into it
    int width = 0;           // W
    int height = 0;          // H
    int x = 0;               // top-left corner of the text's cell
    int y = 0;
    std::string_view text; // UTF-8
    int points = 8;        // font size in points: points * dpi / 72 pixels high
    double dpi = 96.0;
    Color fontColor = 0;  // the glyphs
    Color brushColor = 0; // the opaque cell behind them, covering the text's whole cell
};

// Draws the text unsmoothed, its cell's top-left corner at (x, y), in the front end's face of the
// picture font, clipped to the raster, leaving every pixel's alpha at 255. Returns the text's
// advance width in pixels: the current point moves right by it.
using TextPainter = std::function<int(const TextRun &)>;

class Raster : public Canvas {
public:
    using GeometrySource = std::function<RasterGeometry()>;

    // initialFontColor is the colour of text until SetFontColor (the system's window-text
    // colour). Without a text painter TextOut paints nothing and advances by 0.
    Raster(GeometrySource geometry, Color initialFontColor, TextPainter textPainter = {});

    int Width() const override;
    int Height() const override;
    double Scale() const override;
    void Show() override;
    void Hide() override;
    void SetPenColor(Color color) override;
    void SetPenStyle(PenStyle style) override;
    void SetPenWidth(int width) override;
    void SetFontSize(int points) override;
    void SetFontColor(Color color) override;
    void SetBrushColor(Color color) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void TextOut(int x, int y, std::string_view text) override;
    void FillRect(int left, int top, int right, int bottom) override;

    // The settings that drawing operations use and change: pen, brush, font, current point and
    // whether the picture shows.
    struct DrawingState {
        Color penColor = colors::Black;
        PenStyle penStyle = PenStyle::Solid;
        int penWidth = 1;
        Color brushColor = colors::White;
        int fontPoints = 8;
        Color fontColor = colors::Black;
        int currentX = 0;
        int currentY = 0;
        bool visible = true;
    };
    // The settings now, and those the raster starts with.
    DrawingState drawingState() const;
    DrawingState initialState() const { return initial_; }
    // Makes the raster anew at the size, resolution and scale that the geometry gives now, all
    // white, with the given settings (for drawing again what was drawn, at another scale); the
    // visibility it sets is not reported. A raster not yet created stays so.
    void Remake(const DrawingState &state);

    // Whether the first operation has created the raster yet.
    bool hasRaster() const { return !pixels_.empty(); }
    bool visible() const { return visible_; }
    // The buffer (layout above); null before the raster exists. It moves only when Remake makes
    // the raster anew.
    const Pixel *pixels() const { return pixels_.empty() ? nullptr : pixels_.data(); }
    // The pixel at (x, y) of the created raster.
    Pixel pixel(int x, int y) const
    {
        return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                       static_cast<std::size_t>(x)];
    }

    // Called when Show/Hide change the visibility, and after every operation that drew.
    std::function<void(bool)> onVisibilityChanged;
    std::function<void()> onPainted;

private:
    void ensureRaster();
    void painted();

    GeometrySource geometry_;
    TextPainter textPainter_;
    DrawingState initial_;
    std::vector<Pixel> pixels_;
    int width_ = 0;
    int height_ = 0;
    double dpi_ = 96.0;
    double scale_ = 1.0;
    bool visible_ = true;
    Color penColor_ = colors::Black;
    Pixel pen_ = PixelOf(colors::Black);
    PenStyle penStyle_ = PenStyle::Solid;
    int penWidth_ = 1;
    Color brushColor_ = colors::White;
    int fontPoints_ = 8;
    Color fontColor_;
    int currentX_ = 0;
    int currentY_ = 0;
};

} // namespace core
