#pragma once

// A canvas of a given size that draws nothing: what a drawing costs in numbers alone (the
// benchmarks), and what it does to the colour index and whether it faults (the reliability tests'
// forecasts). It sums the places and texts it is given, so that a benchmark can keep the work that
// computes them from being left out.

#include "core/canvas.h"

#include <string_view>

namespace testing_support {

class NullCanvas : public core::Canvas {
public:
    explicit NullCanvas(int width = 625, int height = 433) : width_(width), height_(height) {}

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void Show() override {}
    void Hide() override {}
    void SetPenColor(core::Color) override {}
    void SetPenStyle(core::PenStyle) override {}
    void SetPenWidth(int) override {}
    void SetFontSize(int) override {}
    void SetFontColor(core::Color) override {}
    void SetBrushColor(core::Color) override {}
    void MoveTo(int x, int y) override { sum_ += x ^ y; }
    void LineTo(int x, int y) override { sum_ += x + y; }
    void TextOut(int x, int, std::string_view text) override
    {
        sum_ += x + static_cast<int>(text.size());
    }
    void FillRect(int, int, int, int) override {}

    // What the places and texts given so far add up to.
    const int &sum() const { return sum_; }

private:
    int width_, height_;
    int sum_ = 0;
};

} // namespace testing_support
