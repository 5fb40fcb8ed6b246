#pragma once

// The picture that a graph is drawn on: a raster with a pen, a brush, a font and a current point.
// The raster is created white on its first use; every setting stays until it is changed.

#include <cstdint>
#include <string_view>

namespace core {

// 0xRRGGBB
using Color = std::uint32_t;

namespace colors {
inline constexpr Color Black = 0x000000;
inline constexpr Color Maroon = 0x800000;
inline constexpr Color Green = 0x008000;
inline constexpr Color Purple = 0x800080;
inline constexpr Color Gray = 0x808080;
inline constexpr Color Red = 0xFF0000;
inline constexpr Color Yellow = 0xFFFF00;
inline constexpr Color Blue = 0x0000FF;
inline constexpr Color Fuchsia = 0xFF00FF;
inline constexpr Color Silver = 0xC0C0C0;
inline constexpr Color White = 0xFFFFFF;
} // namespace colors

enum class PenStyle { Solid, Dotted };

class Canvas {
public:
    virtual ~Canvas() = default;

    // Raster size in pixels (W x H).
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Device pixels per layout pixel (1 on a screen of 96 dpi, 2 on one scaled to 200 %): the
    // picture at scale r is the picture at scale 1 drawn r times finer.
    virtual double Scale() const { return 1.0; }

    // Visible, the raster is shown at the control's top-left corner; hidden, the window
    // background shows. The raster persists while hidden.
    virtual void Show() = 0;
    virtual void Hide() = 0;

    // The pen draws in copy mode; width is 1 or 2. The gaps of a dotted line are painted in the
    // brush colour.
    virtual void SetPenColor(Color color) = 0;
    virtual void SetPenStyle(PenStyle style) = 0;
    virtual void SetPenWidth(int width) = 0;
    // Size in points: the characters are points * dpi / 72 pixels high.
    virtual void SetFontSize(int points) = 0;
    virtual void SetFontColor(Color color) = 0;
    virtual void SetBrushColor(Color color) = 0;

    virtual void MoveTo(int x, int y) = 0;
    // A line from the current point to (x, y), the end point excluded; (x, y) becomes current.
    virtual void LineTo(int x, int y) = 0;
    // Text (UTF-8) with its top-left corner at (x, y) on a cell filled with the brush colour;
    // the current point becomes (x + width of the text, y).
    virtual void TextOut(int x, int y, std::string_view text) = 0;
    // Fills [left, right) x [top, bottom) with the brush; parts outside the raster are ignored.
    virtual void FillRect(int left, int top, int right, int bottom) = 0;
};

} // namespace core
