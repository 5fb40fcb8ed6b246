/*
 * Turns four input texts into the parameters of a plot, or into an error naming the first field
 * that fails. Each text passes through one strict parser, which splits it into sign, digit runs
 * and exponent and leaves the conversion to the number library. The derived values are computed in
 * 80-bit arithmetic only after all four inputs have passed their checks.
 */
#include "core/plot_parameters.h"

#include "core/forms.h"
#include "core/numbers.h"

namespace core {
namespace {

// Constants, each the 80-bit number nearest to its value.
constexpr Float80 kPi =
    Float80::FromBits(false, 0x4000, 0xC90FDAA22168C235); // 3.1415926535897932385
// The significand of kPi with the exponent one higher, so exactly twice kPi.
constexpr Float80 kTwoPi =
    Float80::FromBits(false, 0x4001, 0xC90FDAA22168C235); // 6.283185307179586477
constexpr Float80 kOneFifth = Float80::FromBits(false, 0x3FFC, 0xCCCCCCCCCCCCCCCD); // 0.2

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The field's message, from the main window's description.
InputError Wrong(InputField field)
{
    // Indexed by the enumerator's value, so the order here must follow InputField.
    constexpr std::string_view names[] = {"Edit1", "Edit2", "Edit3", "Edit5"};
    const ControlDescription *edit = Form1Description.Find(names[static_cast<int>(field)]);
    return InputError{field, std::string(edit->wrongInputMessage)};
}

} // namespace

std::optional<Float80> TextToFloat(std::string_view text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ')
        ++i;
    const std::size_t start = i;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    // Refuses empty or blank text and a lone sign; it also guarantees that text[start] below is in
    // range.
    if (i == n)
        return std::nullopt;

    const bool negative = text[start] == '-';
    const std::size_t integerStart = i;
    while (i < n && IsDigit(text[i]))
        ++i;
    const std::string_view integerDigits = text.substr(integerStart, i - integerStart);
    std::string_view fractionDigits;
    if (i < n && text[i] == '.') {
        const std::size_t fractionStart = ++i;
        while (i < n && IsDigit(text[i]))
            ++i;
        fractionDigits = text.substr(fractionStart, i - fractionStart);
    }
    std::string_view exponent;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        const std::size_t exponentStart = ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        const std::size_t digits = i;
        while (i < n && IsDigit(text[i]))
            ++i;
        // An exponent mark needs at least one digit: "1e" and "1e+" are refused.
        if (i == digits)
            return std::nullopt;
        exponent = text.substr(exponentStart, i - exponentStart);
    }
    // The whole text must be used up, so even a trailing space is refused.
    if (i != n)
        return std::nullopt;

    // The mantissa may hold no digit at all ("", ".", "-.", "e5"): that is a zero with its sign,
    // as the conversion gives it. A value beyond the 80-bit range gives nothing.
    return DecimalToFloat80(negative, integerDigits, fractionDigits, exponent);
}

ReadResult ReadPlotParameters(std::string_view textT, std::string_view textFi,
                              std::string_view textA, std::string_view textTmax)
{
    TPlotParameters p;

    const auto T = TextToFloat(textT);
    if (!T || !(*T > Float80{}))
        return Wrong(InputField::Edit2);
    p.T = *T;

    const auto fi = TextToFloat(textFi);
    if (!fi)
        return Wrong(InputField::Edit3);
    p.fi = *fi;

    const auto a = TextToFloat(textA);
    if (!a || !(*a >= FromInt64(1)))
        return Wrong(InputField::Edit1);
    p.a = *a;

    const auto tmax = TextToFloat(textTmax);
    if (!tmax || !(*tmax > Float80{}))
        return Wrong(InputField::Edit5);
    p.tmax = *tmax;

    // T was checked to be above zero, so the divisor is never zero.
    p.om = Div(kTwoPi, p.T);
    // fi counts in units of pi: 0.5 gives a phase of pi/2.
    p.phase = Mul(p.fi, kPi);
    p.tmin = Float80{};
    // The range leaves a fifth of a as margin on both sides: a = 5 gives -6 to 6.
    p.ymin = -Add(Mul(p.a, kOneFifth), p.a);
    p.ymax = Add(Mul(p.a, kOneFifth), p.a);
    return p;
}

} // namespace core
