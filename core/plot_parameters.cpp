#include "core/plot_parameters.h"

namespace core {
namespace {

InputError Wrong(InputField field, const char *message) { return InputError{field, message}; }

} // namespace

ReadResult ReadPlotParameters(std::string_view textT, std::string_view textFi,
                              std::string_view textA, std::string_view textTmax)
{
    TPlotParameters p;

    const auto T = TextToFloat(textT);
    if (!T || !(*T > Extended{}))
        return Wrong(InputField::Edit2, "Chybně zadaný údaj T");
    p.T = *T;

    const auto fi = TextToFloat(textFi);
    if (!fi)
        return Wrong(InputField::Edit3, "Chybně zadaný údaj fi");
    p.fi = *fi;

    const auto a = TextToFloat(textA);
    if (!a || !(*a >= FromInt64(1)))
        return Wrong(InputField::Edit1, "Chybně zadaný údaj a");
    p.a = *a;

    const auto tmax = TextToFloat(textTmax);
    if (!tmax || !(*tmax > Extended{}))
        return Wrong(InputField::Edit5, "Chybně zadaný údaj tmax");
    p.tmax = *tmax;

    p.om = Div(kTwoPi, p.T);
    p.phase = Mul(p.fi, kPi);
    p.tmin = Extended{};
    p.ymin = -Add(Mul(p.a, kOneFifth), p.a);
    p.ymax = Add(Mul(p.a, kOneFifth), p.a);
    return p;
}

} // namespace core
