// The desktop's trace for the page's trace tests: "Kreslení" with each given input on a fresh
// window whose picture is WIDTH x HEIGHT pixels at DPI (DPI / 96 device pixels per CSS pixel),
// "Nové zadání T" for newT and "Nové zadání fi" for newfi (each takes the next colour), then the
// trace mode at the start of the last graph drawn (or at a click on the raster's pixel
// X,Y, when the first key is @X,Y), then each key (as Qt writes it; @X,Y is a click). Writes JSON
// to standard output:
//   { "points": [{ "text", "column", "row", "outcome" } for the start and after each key (the
//                 outcome numbered as web/binding.cpp's kmv_trace_key: 0 no key of the trace
//                 mode, 1 unmoved, 2 moved, 3 play, 4 leave; -1 for the start)],
//     "tone": the last point's tone, "graph": the last point's graph's sound }
// with the sounds' samples (16-bit, interleaved left, right) as base64 of their little-endian
// bytes, or "points": [] when no graph is drawn whole.
//   web_reference_trace WIDTH HEIGHT DPI (a,T,fi,tmax | newT | newfi)... -- [KEY]...

#include "core/commands.h"
#include "core/number/fault.h"
#include "core/raster.h"
#include "core/sound.h"
#include "core/trace_mode.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

class Window final : public core::MainWindow {
public:
    Window(int width, int height, double dpi)
        : raster_(
              [=] {
                  return core::RasterGeometry{width, height, dpi, dpi / 96};
              },
              core::colors::Black)
    {}

    std::array<std::string, 4> texts; // Edit1 (a), Edit2 (T), Edit3 (fi), Edit5 (tmax)

    static std::size_t Slot(core::InputField field) { return static_cast<std::size_t>(field); }
    std::string FieldText(core::InputField field) const override { return texts[Slot(field)]; }
    void SetFieldText(core::InputField field, const std::string &text) override
    {
        texts[Slot(field)] = text;
    }
    void SetFieldReadOnly(core::InputField, bool) override {}
    void FocusField(core::InputField) override {}
    void ShowMessage(const std::string &) override {}
    core::CloseAnswer AskCloseQuestion(const std::string &) override
    {
        return core::CloseAnswer::No;
    }
    core::Canvas &Picture() override { return raster_; }
    core::WindowSize OuterSize() const override { return {797, 566}; }
    void RequestClose() override {}
    std::string DecimalSeparator() const override { return "."; }
    void SetPictureDescription(const std::string &) override {}

    const core::Raster &raster() const { return raster_; }

private:
    core::Raster raster_;
};

std::vector<std::string> Split(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(separator, from);
        parts.emplace_back(text.substr(from, at - from));
        if (at == std::string_view::npos)
            return parts;
        from = at + 1;
    }
}

std::string Json(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string Base64(const core::SoundBuffer &sound)
{
    static constexpr char digits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<unsigned char> bytes;
    bytes.reserve(sound.samples.size() * 2);
    for (const std::int16_t sample : sound.samples) {
        const auto bits = static_cast<std::uint16_t>(sample);
        bytes.push_back(static_cast<unsigned char>(bits & 0xff));
        bytes.push_back(static_cast<unsigned char>(bits >> 8));
    }
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        const unsigned group = (unsigned{bytes[i]} << 16) |
                               (left > 1 ? unsigned{bytes[i + 1]} << 8 : 0u) |
                               (left > 2 ? unsigned{bytes[i + 2]} : 0u);
        out += digits[(group >> 18) & 63];
        out += digits[(group >> 12) & 63];
        out += left > 1 ? digits[(group >> 6) & 63] : '=';
        out += left > 2 ? digits[group & 63] : '=';
    }
    return out;
}

// A click's raster pixel from "@X,Y".
std::optional<std::array<int, 2>> Click(std::string_view key)
{
    if (key.empty() || key[0] != '@')
        return std::nullopt;
    const std::vector<std::string> xy = Split(key.substr(1), ',');
    if (xy.size() != 2)
        return std::nullopt;
    return std::array{std::atoi(xy[0].c_str()), std::atoi(xy[1].c_str())};
}

// What a key did, numbered as the page's binding numbers it.
int OutcomeNumber(core::TraceSession::Outcome outcome)
{
    using Outcome = core::TraceSession::Outcome;
    switch (outcome) {
    case Outcome::NotAKey: return 0;
    case Outcome::Unmoved: return 1;
    case Outcome::Moved: return 2;
    case Outcome::PlayGraph: return 3;
    case Outcome::Leave: return 4;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    std::size_t separator = 3;
    while (separator < args.size() && args[separator] != "--")
        ++separator;
    if (args.size() < 4 || separator == args.size()) {
        std::fprintf(stderr,
                     "usage: %s WIDTH HEIGHT DPI (a,T,fi,tmax | newT | newfi)... -- [KEY]...\n",
                     argv[0]);
        return 2;
    }
    Window window(std::atoi(argv[1]), std::atoi(argv[2]), std::atof(argv[3]));
    std::int32_t colorIndex = 0;
    core::MainWindowCommands commands(window, colorIndex);
    for (std::size_t i = 3; i < separator; ++i) {
        if (args[i] == "newT" || args[i] == "newfi") {
            (args[i] == "newT" ? commands.NewPeriod() : commands.NewPhase());
            continue;
        }
        const std::vector<std::string> inputs = Split(args[i], ',');
        if (inputs.size() != 4) {
            std::fprintf(stderr, "inputs a,T,fi,tmax: %s\n", argv[i + 1]);
            return 2;
        }
        window.texts = {inputs[0], inputs[1], inputs[2], inputs[3]};
        try {
            commands.Draw();
        } catch (const core::FloatFault &) {
            // a fault ends the drawing, as the stop box would
        }
    }

    std::vector<std::string_view> keys(args.begin() + static_cast<std::ptrdiff_t>(separator) + 1,
                                       args.end());
    std::optional<core::TraceSession> trace;
    if (!keys.empty() && Click(keys.front())) {
        const std::array<int, 2> at = *Click(keys.front());
        trace = core::TraceSession::StartAt(commands, window.raster(), at[0], at[1]);
        keys.erase(keys.begin());
    } else {
        trace = core::TraceSession::Start(commands, window.raster());
    }
    std::ostringstream out;
    out << "{\"points\":[";
    if (trace) {
        const auto point = [&](int outcome) {
            out << "{\"text\":" << Json(trace->Text())
                << ",\"column\":" << trace->cursor().point().column
                << ",\"row\":" << trace->cursor().point().row << ",\"outcome\":" << outcome << "}";
        };
        point(-1);
        for (const std::string_view key : keys) {
            int outcome = 2; // a click moves the cursor
            if (const auto at = Click(key))
                trace->Click((*at)[0], (*at)[1]);
            else
                outcome = OutcomeNumber(trace->Key(key));
            out << ",";
            point(outcome);
        }
        out << "],\"tone\":\"" << Base64(trace->PointTone()) << "\",\"graph\":\""
            << Base64(trace->GraphSound()) << "\"}\n";
    } else {
        out << "]}\n";
    }
    const std::string text = out.str();
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}
