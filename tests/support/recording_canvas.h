/*
 * Turns each drawing or setting call into one entry appended to a list, in call order, and paints
 * nothing. Size and scale are fixed at construction, and asking for them leaves no entry. A test
 * draws first, then walks the list or filters it by kind.
 */
#pragma once

// A canvas that records every operation, so tests can read back where DrawGraph drew what.

#include "core/canvas.h"

#include <string>
#include <utility>
#include <vector>

namespace testing_support {

enum class Op {
    Show,
    Hide,
    PenColor,
    PenStyle,
    PenWidth,
    FontSize,
    FontColor,
    BrushColor,
    MoveTo,
    LineTo,
    TextOut,
    FillRect
};

struct Operation {
    // Must stay implicit, since the overrides append braced lists; SetPenWidth(3) gives x = 3,
    // other numbers 0, text empty.
    Operation(Op o, int px = 0, int py = 0, int pr = 0, int pb = 0, std::string t = {})
        : op(o), x(px), y(py), right(pr), bottom(pb), text(std::move(t))
    {}
    Op op;
    int x, y, right, bottom; // points; or a setting's value in x
    std::string text;
};

class RecordingCanvas : public core::Canvas {
public:
    RecordingCanvas(int width = 625, int height = 433, double scale = 1.0)
        : width_(width), height_(height), scale_(scale)
    {}

    // Nothing here clears it, so a second drawing's entries follow the first's.
    std::vector<Operation> ops;

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    double Scale() const override { return scale_; }
    void Show() override { ops.push_back({Op::Show}); }
    void Hide() override { ops.push_back({Op::Hide}); }
    void SetPenColor(core::Color c) override { ops.push_back({Op::PenColor, int(c)}); }
    void SetPenStyle(core::PenStyle s) override { ops.push_back({Op::PenStyle, int(s)}); }
    void SetPenWidth(int w) override { ops.push_back({Op::PenWidth, w}); }
    void SetFontSize(int p) override { ops.push_back({Op::FontSize, p}); }
    void SetFontColor(core::Color c) override { ops.push_back({Op::FontColor, int(c)}); }
    void SetBrushColor(core::Color c) override { ops.push_back({Op::BrushColor, int(c)}); }
    void MoveTo(int x, int y) override { ops.push_back({Op::MoveTo, x, y}); }
    void LineTo(int x, int y) override { ops.push_back({Op::LineTo, x, y}); }
    void TextOut(int x, int y, std::string_view t) override
    {
        // The zeros fill right and bottom to reach the text, which is copied because a view does
        // not own its characters.
        ops.push_back({Op::TextOut, x, y, 0, 0, std::string(t)});
    }
    void FillRect(int l, int t, int r, int b) override
    {
        // Left and top go into x and y.
        ops.push_back({Op::FillRect, l, t, r, b});
    }

    // Returns copies in call order; to find the pen colour in force at a LineTo, walk ops instead.
    std::vector<Operation> of(Op op) const
    {
        std::vector<Operation> out;
        for (const auto &o : ops)
            if (o.op == op)
                out.push_back(o);
        return out;
    }

private:
    int width_;
    int height_;
    double scale_;
};

} // namespace testing_support
