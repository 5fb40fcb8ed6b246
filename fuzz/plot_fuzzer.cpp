// libFuzzer target: arbitrary bytes as the four field texts, through ReadPlotParameters and, when
// they are accepted, DrawGraph on a recording canvas.
//
// The input is the texts of T, fi, a and tmax separated by line feeds (a missing field is empty;
// line feeds after the third belong to the tmax text, which the grammar then rejects). The input's
// length picks the colour index the drawing starts from and the locale's decimal separator.
//
// Every input must end in one of three ways, and each is checked against an independent reading of
// the rules:
//   - rejected: the first wrong field in the order T, fi, a, tmax, with that field's message;
//   - accepted: the parameters hold the typed values and what follows from them, and the drawing
//     keeps the shape of a graph (labels, axes, curve, grid in that order, every point inside the
//     picture), advancing the colour index by exactly one;
//   - a fault ("Floating point overflow" or "Invalid floating point operation") raised only where
//     the inputs leave the range that the arithmetic can hold, with the colour index advanced
//     exactly when the colour step was reached.

#include "core/commands.h"
#include "core/curve.h"
#include "core/graph.h"
#include "core/numbers.h"
#include "core/plot_parameters.h"

#include "tests/support/recording_canvas.h"
#include "tests/support/x87_oracle.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

using core::FloatFault;
using core::InputField;
using testing_support::Op;
using testing_support::Operation;
using testing_support::RecordingCanvas;

namespace {

// The independent reading of the rules computes with the x87 unit's own 80-bit numbers.
using Real = long double;

// The parameters as x87 numbers (the same bits).
struct NativeParameters {
    Real a, T, fi, tmax, om, phase, tmin, ymin, ymax;
};

NativeParameters Native(const core::TPlotParameters &p)
{
    using oracle::ToLongDouble;
    return {ToLongDouble(p.a),    ToLongDouble(p.T),    ToLongDouble(p.fi),
            ToLongDouble(p.tmax), ToLongDouble(p.om),   ToLongDouble(p.phase),
            ToLongDouble(p.tmin), ToLongDouble(p.ymin), ToLongDouble(p.ymax)};
}

constexpr int kWidth = 625;
constexpr int kHeight = 433;
constexpr Real kTwoTo63 = 9223372036854775808.0L;

[[noreturn]] void Fail(const char *what, std::string_view detail = {})
{
    std::fprintf(stderr, "\ninvariant broken: %s", what);
    if (!detail.empty())
        std::fprintf(stderr, " [%.*s]", static_cast<int>(detail.size() < 200 ? detail.size() : 200),
                     detail.data());
    std::fprintf(stderr, "\n");
    std::abort();
}

void Expect(bool condition, const char *what, std::string_view detail = {})
{
    if (!condition)
        Fail(what, detail);
}

// ---------------------------------------------------------------------------------------------
// The number grammar, read by a state table of its own.

enum class State {
    Blanks,
    Sign,
    Whole,
    Point,
    Fraction,
    ExponentMark,
    ExponentSign,
    Exponent,
    Dead
};

State Next(State s, char c)
{
    const bool digit = c >= '0' && c <= '9';
    const bool sign = c == '+' || c == '-';
    const bool mark = c == 'e' || c == 'E';
    switch (s) {
    case State::Blanks:
        if (c == ' ')
            return State::Blanks;
        if (sign)
            return State::Sign;
        [[fallthrough]];
    case State::Sign:
    case State::Whole:
        if (digit)
            return State::Whole;
        if (c == '.')
            return State::Point;
        return mark ? State::ExponentMark : State::Dead;
    case State::Point:
    case State::Fraction:
        if (digit)
            return State::Fraction;
        return mark ? State::ExponentMark : State::Dead;
    case State::ExponentMark:
        if (sign)
            return State::ExponentSign;
        [[fallthrough]];
    case State::ExponentSign:
    case State::Exponent: return digit ? State::Exponent : State::Dead;
    case State::Dead: break;
    }
    return State::Dead;
}

// The value a text denotes, or nothing when it is not a number of the grammar or lies beyond the
// 80-bit range.
std::optional<Real> Denoted(std::string_view text)
{
    State s = State::Blanks;
    bool mantissaDigit = false;
    bool negative = false;
    for (char c : text) {
        const State before = s;
        s = Next(s, c);
        if (s == State::Dead)
            return std::nullopt;
        if (before == State::Blanks && s == State::Sign)
            negative = c == '-';
        if (s == State::Whole || s == State::Fraction)
            mantissaDigit = true;
    }
    if (s != State::Whole && s != State::Point && s != State::Fraction && s != State::Exponent)
        return std::nullopt;
    if (!mantissaDigit)
        return negative ? -0.0L : 0.0L;
    const std::string number(text);
    const Real value = std::strtold(number.c_str(), nullptr);
    if (std::isinf(value))
        return std::nullopt;
    return value;
}

bool Same(Real x, Real y) { return x == y && std::signbit(x) == std::signbit(y); }

// Relative closeness for values that are each one or two roundings away from the exact result.
bool Close(Real x, Real y)
{
    return std::fabs(x - y) <= 4 * LDBL_EPSILON * std::fmax(std::fabs(x), std::fabs(y));
}

const char *MessageOf(InputField field)
{
    switch (field) {
    case InputField::Edit2: return "Chybn\xC4\x9B zadan\xC3\xBD \xC3\xBA\x64\x61j T";
    case InputField::Edit3: return "Chybn\xC4\x9B zadan\xC3\xBD \xC3\xBA\x64\x61j fi";
    case InputField::Edit1: return "Chybn\xC4\x9B zadan\xC3\xBD \xC3\xBA\x64\x61j a";
    case InputField::Edit5: return "Chybn\xC4\x9B zadan\xC3\xBD \xC3\xBA\x64\x61j tmax";
    }
    return "";
}

struct Fields {
    std::string_view T, fi, a, tmax;
};

Fields Split(std::string_view input)
{
    std::string_view parts[4];
    for (int i = 0; i < 3; ++i) {
        const std::size_t end = input.find('\n');
        if (end == std::string_view::npos) {
            parts[i] = input;
            input = {};
            break;
        }
        parts[i] = input.substr(0, end);
        input.remove_prefix(end + 1);
    }
    parts[3] = input;
    return {parts[0], parts[1], parts[2], parts[3]};
}

// ---------------------------------------------------------------------------------------------
// The shape of one drawing on the recording canvas.

std::int32_t Advanced(std::int32_t index)
{
    return index == std::numeric_limits<std::int32_t>::max()
               ? std::numeric_limits<std::int32_t>::min()
               : index + 1;
}

// Where the drawing stopped, as far as the recorded operations show it.
enum class Reached { Labels, Curve, VerticalGrid, Complete };

struct Walk {
    const std::vector<Operation> &ops;
    std::size_t at = 0;

    bool Done() const { return at == ops.size(); }
    const Operation &Take(Op op, const char *what)
    {
        Expect(at < ops.size(), what, "the drawing ended early");
        Expect(ops[at].op == op, what);
        return ops[at++];
    }
    bool Peek(Op op) const { return at < ops.size() && ops[at].op == op; }
};

bool Inside(int x, int y) { return x >= 0 && x < kWidth && y >= 0 && y < kHeight; }

// The whole-number label's value: the digits, with the locale's separator, read back.
Real LabelValue(const std::string &text, std::string_view separator)
{
    std::string plain = text;
    const std::size_t at = plain.find(separator);
    if (at != std::string::npos)
        plain.replace(at, separator.size(), ".");
    const auto value = core::TextToFloat(plain);
    Expect(value.has_value(), "a y label is a number", text);
    return oracle::ToLongDouble(*value);
}

void ExpectAxis(Walk &w, bool horizontal)
{
    const int B = kHeight / 2;
    const Operation &start = w.Take(Op::MoveTo, "an axis starts with a move");
    Expect(horizontal ? start.x == 0 && start.y == B : start.x == 20 && start.y == 0,
           "an axis starts at its end");
    const int n = horizontal ? kWidth : kHeight;
    for (int i = 0; i < n; ++i) {
        const Operation &to = w.Take(Op::LineTo, "an axis is drawn pixel by pixel");
        Expect(horizontal ? to.x == i && to.y == B : to.x == 20 && to.y == i,
               "an axis runs along its row or column");
    }
}

// Checks the recorded operations of one drawing and tells how far it got.
Reached CheckShape(const RecordingCanvas &canvas, const NativeParameters &p,
                   std::string_view tmaxText, std::string_view separator, bool faulted,
                   std::int32_t indexBefore)
{
    const int B = kHeight / 2;
    Walk w{canvas.ops};
    w.Take(Op::Show, "the picture is shown first");
    Expect(w.Take(Op::FontSize, "the label size").x == 12, "labels are 12 points");

    const struct {
        int x, y;
    } labelAt[6] = {{kWidth - 14, B + 5}, {10, B + 7}, {kWidth - 14, B - 20}, {10, 1}, {25, 5},
                    {25, kHeight - 21}};
    std::string labels[6];
    int labelCount = 0;
    while (labelCount < 6 && w.Peek(Op::TextOut)) {
        const Operation &o = w.Take(Op::TextOut, "a label");
        Expect(o.x == labelAt[labelCount].x && o.y == labelAt[labelCount].y, "a label's place");
        labels[labelCount++] = o.text;
    }
    if (w.Done()) {
        // Only the y labels can fail: the top of the y range does not fit a 64-bit integer.
        Expect(faulted && labelCount == 4, "the drawing stops only at the fifth label");
        Expect(p.ymax >= kTwoTo63, "the y label fails only beyond 2^63");
        return Reached::Labels;
    }
    Expect(labelCount == 6, "all six labels come before the colour");
    Expect(labels[0] == tmaxText, "the t label is the tmax text as typed", labels[0]);
    Expect(labels[1] == "0" && labels[2] == "t" && labels[3] == "y", "the fixed labels");
    Expect(labels[5] == "-" + labels[4], "the y labels are symmetric", labels[5]);
    const Real top = std::trunc(p.ymax);
    Expect(std::fabs(LabelValue(labels[4], separator) - top) <= 5e-15L * top,
           "the top label shows the whole part of ymax", labels[4]);
    Expect(p.ymax < kTwoTo63, "a y range beyond 2^63 cannot be labelled");

    const Operation &colour = w.Take(Op::PenColor, "the graph's colour");
    Expect(static_cast<core::Color>(colour.x) == core::GraphColors(indexBefore),
           "the pen takes the colour of the index before the drawing");
    Expect(w.Take(Op::FontColor, "font black").x == int(core::colors::Black), "font black");
    Expect(w.Take(Op::PenStyle, "solid").x == int(core::PenStyle::Solid), "solid axes");
    ExpectAxis(w, true);
    ExpectAxis(w, false);
    Expect(w.Take(Op::PenWidth, "curve pen").x == 2, "the curve is two pixels wide");

    // The curve: one point per column, each inside the picture.
    int columns = 0;
    if (w.Peek(Op::MoveTo)) {
        const Operation &first = w.Take(Op::MoveTo, "curve start");
        Expect(first.x == 0 && Inside(first.x, first.y), "the curve starts in column 0");
        columns = 1;
        while (columns < kWidth && w.Peek(Op::LineTo)) {
            const Operation &to = w.Take(Op::LineTo, "curve");
            Expect(to.x == columns && Inside(to.x, to.y), "a curve point inside the picture");
            ++columns;
        }
    }
    if (w.Done()) {
        Expect(faulted && columns < kWidth, "the curve stops only on a fault");
        // The argument om*t + phase, or (i - 20)*tmax, left the 80-bit range.
        const Real reach = std::log2(p.tmax) + 5;
        const bool huge = reach > 16370 || std::log2(p.om) + reach > 16370 ||
                          std::log2(std::fabs(p.phase)) > 16370;
        Expect(huge, "the curve fails only where its argument leaves the 80-bit range");
        return Reached::Curve;
    }
    Expect(columns == kWidth, "the curve spans every column");

    Expect(w.Take(Op::PenWidth, "grid pen").x == 1, "the grid is one pixel wide");
    Expect(w.Take(Op::FontColor, "font black").x == int(core::colors::Black), "font black");
    Expect(w.Take(Op::PenStyle, "dotted").x == int(core::PenStyle::Dotted), "a dotted grid");
    if (w.Done()) {
        Expect(faulted && p.tmax >= kTwoTo63, "the vertical grid fails only for tmax >= 2^63");
        return Reached::VerticalGrid;
    }
    Expect(p.tmax < kTwoTo63, "a tmax of 2^63 or more cannot be gridded");

    // Vertical lines, left to right, none drawn twice; then horizontal lines, bottom to top.
    int lastX = -1, vertical = 0;
    while (w.Peek(Op::MoveTo) && w.ops[w.at].y == 0 && w.ops[w.at].x != 0) {
        const Operation &from = w.Take(Op::MoveTo, "grid");
        const Operation &to = w.Take(Op::LineTo, "grid");
        Expect(from.x == to.x && to.y == 2 * B, "a vertical grid line spans the picture");
        Expect(from.x >= 20 && from.x < kWidth && from.x > lastX,
               "vertical grid lines stand apart, right of the y axis");
        lastX = from.x;
        ++vertical;
    }
    Expect(static_cast<Real>(vertical) <= std::trunc(p.tmax), "no more lines than seconds");
    Expect(std::trunc(p.tmax) < 1 || vertical >= 1, "a whole second gives a vertical line");
    // (W - 21) * k is exact in 64 bits below 2^54; above, its rounding may leave the last line
    // short.
    Expect(std::trunc(p.tmax) != p.tmax || p.tmax >= 0x1p54L || lastX == kWidth - 1,
           "a whole tmax puts its last second on the right edge");

    int lastY = kHeight, horizontal = 0;
    bool onAxis = false;
    while (w.Peek(Op::MoveTo) && w.ops[w.at].x == 0 && w.at + 1 < w.ops.size() &&
           w.ops[w.at + 1].op == Op::LineTo && w.ops[w.at + 1].x == kWidth - 1) {
        const Operation &from = w.Take(Op::MoveTo, "grid");
        const Operation &to = w.Take(Op::LineTo, "grid");
        Expect(from.y == to.y, "a horizontal grid line is level");
        Expect(from.y >= 0 && from.y < kHeight && from.y < lastY,
               "horizontal grid lines stand apart, bottom to top");
        lastY = from.y;
        onAxis = onAxis || from.y == B;
        ++horizontal;
    }
    Expect(onAxis, "the unit grid has a line on the t axis");
    Expect(static_cast<Real>(horizontal) <= 2 * top + 1, "no more lines than units");

    Expect(w.Take(Op::PenStyle, "solid").x == int(core::PenStyle::Solid), "the t axis again");
    ExpectAxis(w, true);
    Expect(w.Done() && !faulted, "a drawing that reached its end is complete");
    return Reached::Complete;
}

// The grid lines of a drawing, with a line drawn again right after itself left out.
std::vector<Operation> WithoutRepeats(const std::vector<Operation> &ops)
{
    std::vector<Operation> out;
    for (std::size_t i = 0; i < ops.size(); ++i) {
        const bool repeat = i >= 2 && ops[i].op == Op::MoveTo && i + 1 < ops.size() &&
                            ops[i - 2].op == Op::MoveTo && ops[i - 2].x == ops[i].x &&
                            ops[i - 2].y == ops[i].y && ops[i - 1].x == ops[i + 1].x &&
                            ops[i - 1].y == ops[i + 1].y && ops[i + 1].op == Op::LineTo &&
                            ops[i - 1].op == Op::LineTo;
        if (repeat) {
            ++i;
            continue;
        }
        out.push_back(ops[i]);
    }
    return out;
}

bool SameOps(const std::vector<Operation> &x, const std::vector<Operation> &y)
{
    if (x.size() != y.size())
        return false;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (x[i].op != y[i].op || x[i].x != y[i].x || x[i].y != y[i].y || x[i].text != y[i].text)
            return false;
    return true;
}

struct Outcome {
    std::optional<FloatFault::Kind> fault;
    std::int32_t index;
};

Outcome Run(core::GridLines lines, RecordingCanvas &canvas, const core::TPlotParameters &p,
            std::string_view tmaxText, std::int32_t index, std::string_view separator)
{
    Outcome outcome{std::nullopt, index};
    try {
        core::DrawGraph(canvas, p, tmaxText, outcome.index, separator, lines);
    } catch (const FloatFault &fault) {
        outcome.fault = fault.kind();
    }
    return outcome;
}

const std::int32_t kStartIndex[] = {0,
                                    1,
                                    2,
                                    3,
                                    4,
                                    5,
                                    6,
                                    7,
                                    8,
                                    9,
                                    10,
                                    -1,
                                    std::numeric_limits<std::int32_t>::max(),
                                    std::numeric_limits<std::int32_t>::min()};

void CheckDrawing(const core::TPlotParameters &params, std::string_view tmaxText, std::size_t size)
{
    const NativeParameters p = Native(params);
    const std::int32_t before = kStartIndex[size % std::size(kStartIndex)];
    const std::string_view separator = size % 2 == 0 ? "." : ",";

    RecordingCanvas canvas(kWidth, kHeight);
    const Outcome drawn =
        Run(core::GridLines::DistinctPositions, canvas, params, tmaxText, before, separator);
    const Reached reached =
        CheckShape(canvas, p, tmaxText, separator, drawn.fault.has_value(), before);

    if (drawn.fault) {
        Expect(*drawn.fault != FloatFault::Kind::ZeroDivide, "no division by zero in a drawing");
        Expect(reached != Reached::Labels || *drawn.fault == FloatFault::Kind::Invalid,
               "a label beyond 2^63 is an invalid operation");
        Expect(reached != Reached::VerticalGrid || *drawn.fault == FloatFault::Kind::Invalid,
               "a tmax beyond 2^63 is an invalid operation");
    }
    const std::int32_t expected = reached == Reached::Labels ? before : Advanced(before);
    Expect(drawn.index == expected, "the colour index advances once, at the colour step");

    // With few enough grid lines to draw every one, the picture must be the one a plain loop
    // over every second and every unit draws: the same operations, less the repeated lines.
    if (reached == Reached::Complete && p.tmax < 4096 && p.ymax < 4096) {
        RecordingCanvas everyLine(kWidth, kHeight);
        const Outcome plain =
            Run(core::GridLines::EveryLine, everyLine, params, tmaxText, before, separator);
        Expect(!plain.fault && plain.index == drawn.index, "the plain loop draws the same graph");
        Expect(SameOps(WithoutRepeats(everyLine.ops), canvas.ops),
               "the grid is the plain loop's grid, each distinct line once");
    }
}

// ---------------------------------------------------------------------------------------------

// The rows that the fast evaluation of the curve decides are the 80-bit chain's: checked on a
// sample of columns (the one at t = 0 and 16 more, chosen by the input's length), on the
// picture's sizes at ratios 1, 2 and 1.25, each with its y axis column.
void CheckCurveFilter(const core::TPlotParameters &params, std::size_t length)
{
    struct Size {
        int width, height, axis;
    };
    // An a whose y range (2.4 a) overflows stops the drawing at its spans, before any curve.
    std::optional<core::CurveSpans> spans;
    try {
        spans = core::CurveSpans{core::Sub(params.tmax, params.tmin),
                                 core::Sub(params.ymax, params.ymin)};
    } catch (const FloatFault &fault) {
        Expect(fault.kind() == FloatFault::Kind::Overflow, "a span can only overflow");
        return;
    }
    for (const Size size : {Size{625, 433, 20}, Size{1250, 866, 40}, Size{781, 542, 25}}) {
        const core::CurveFilter filter(params, *spans, size.width, size.height, size.axis);
        if (!filter.enabled())
            continue;
        std::vector<int> rows(static_cast<std::size_t>(size.width));
        filter.Rows(rows.data());
        for (int k = 0; k <= 16; ++k) {
            const int i = k == 0 ? size.axis
                                 : static_cast<int>((length * 7919 + std::size_t(k) * 613) %
                                                    std::size_t(size.width));
            const int row = rows[static_cast<std::size_t>(i)];
            if (row != core::CurveFilter::kUndecided)
                Expect(row == core::CurveRowExact(params, *spans, i, size.width, size.height,
                                                  size.axis),
                       "a decided curve row is the 80-bit row");
        }
    }
}

void CheckInput(std::string_view input)
{
    const Fields f = Split(input);
    const std::optional<Real> T = Denoted(f.T), fi = Denoted(f.fi), a = Denoted(f.a),
                              tmax = Denoted(f.tmax);
    std::optional<InputField> wrong;
    if (!T || !(*T > 0))
        wrong = InputField::Edit2;
    else if (!fi)
        wrong = InputField::Edit3;
    else if (!a || !(*a >= 1))
        wrong = InputField::Edit1;
    else if (!tmax || !(*tmax > 0))
        wrong = InputField::Edit5;

    core::ReadResult result;
    try {
        result = core::ReadPlotParameters(f.T, f.fi, f.a, f.tmax);
    } catch (const FloatFault &fault) {
        Expect(fault.kind() == FloatFault::Kind::Overflow, "reading can only overflow");
        Expect(!wrong, "a fault comes only after every field was accepted");
        Expect(core::StopBoxText(fault) == "Floating point overflow.", "the overflow message");
        const bool overflows = std::isinf(2 * 3.1415926535897932385L / *T) ||
                               std::isinf(*fi * 3.1415926535897932385L) ||
                               std::isinf(*a * 0.2L + *a);
        Expect(overflows, "reading overflows only where om, the phase or ymax cannot be held");
        return;
    }

    if (const auto *error = std::get_if<core::InputError>(&result)) {
        Expect(wrong.has_value() && error->field == *wrong, "the first wrong field is named",
               input);
        Expect(error->message == MessageOf(error->field), "the field's own message",
               error->message);
        return;
    }
    Expect(!wrong.has_value(), "an accepted input has no wrong field", input);

    const auto &params = std::get<core::TPlotParameters>(result);
    const NativeParameters p = Native(params);
    Expect(Same(p.T, *T) && Same(p.fi, *fi) && Same(p.a, *a) && Same(p.tmax, *tmax),
           "the parameters hold the typed values", input);
    Expect(p.tmin == 0 && p.ymin == -p.ymax, "tmin is 0 and the y range symmetric");
    Expect(std::isfinite(p.om) && std::isfinite(p.phase) && std::isfinite(p.ymax),
           "accepted parameters are finite");
    Expect(p.om > 0 && Close(p.ymax, 1.2L * p.a), "om is positive and ymax is 1.2 a");
    Expect(p.T < LDBL_MIN || p.om < LDBL_MIN || Close(p.om * p.T, 2 * 3.1415926535897932385L),
           "om = 2 pi / T");
    Expect(std::fabs(p.phase) < LDBL_MIN || Close(p.phase, p.fi * 3.1415926535897932385L),
           "phase = fi pi");

    CheckDrawing(params, f.tmax, input.size());
    CheckCurveFilter(params, input.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    CheckInput(std::string_view(reinterpret_cast<const char *>(data), size));
    return 0;
}
