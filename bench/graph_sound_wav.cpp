// Writes the sound of one graph as a WAV file (48 kHz, stereo, 16-bit), for listening to it and
// for measuring it with other tools (sox x.wav -n stat; sox x.wav -n spectrogram -o x.png):
//   build/dev/bench/graph_sound_wav OUT.wav [a T fi tmax [layers]]
// The inputs are the fields' texts (the start values 2.5 3 1 5 by default); layers is a sum of
// 1 (the tone), 2 (the ticks) and 4 (the chimes), 7 by default. With "point N" after the inputs
// it writes the tone of the graph's N-th point of interest instead.

#include "core/sound.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>

namespace {

void Put32(std::FILE *f, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        std::fputc(static_cast<int>((v >> (8 * i)) & 0xFF), f);
}

void Put16(std::FILE *f, std::uint16_t v)
{
    std::fputc(v & 0xFF, f);
    std::fputc(v >> 8, f);
}

bool WriteWav(const char *path, const core::SoundBuffer &sound)
{
    std::FILE *f = std::fopen(path, "wb");
    if (f == nullptr)
        return false;
    const auto bytes = static_cast<std::uint32_t>(2 * sound.samples.size());
    constexpr std::uint32_t kRate = core::SoundBuffer::kSampleRate;
    std::fwrite("RIFF", 1, 4, f);
    Put32(f, 36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    Put32(f, 16);
    Put16(f, 1); // PCM
    Put16(f, core::SoundBuffer::kChannels);
    Put32(f, kRate);
    Put32(f, kRate * 2 * core::SoundBuffer::kChannels);
    Put16(f, 2 * core::SoundBuffer::kChannels);
    Put16(f, 16);
    std::fwrite("data", 1, 4, f);
    Put32(f, bytes);
    for (const std::int16_t s : sound.samples)
        Put16(f, static_cast<std::uint16_t>(s));
    return std::fclose(f) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2 && argc != 6 && argc != 7 && argc != 8) {
        std::fprintf(stderr, "usage: %s OUT.wav [a T fi tmax [layers | point N]]\n", argv[0]);
        return 2;
    }
    const bool inputs = argc >= 6;
    const core::ReadResult read =
        core::ReadPlotParameters(inputs ? argv[3] : "3", inputs ? argv[4] : "1",
                                 inputs ? argv[2] : "2.5", inputs ? argv[5] : "5");
    const auto *params = std::get_if<core::TPlotParameters>(&read);
    if (params == nullptr) {
        std::fprintf(stderr, "%s\n", std::get<core::InputError>(read).message.c_str());
        return 2;
    }
    const std::optional<core::GraphTrace> trace = core::GraphTrace::Make(*params, {625, 433, 20});
    if (!trace) {
        std::fprintf(stderr, "the drawing of this graph stops with a fault\n");
        return 2;
    }
    core::SoundBuffer sound;
    if (argc == 8 && std::string(argv[6]) == "point") {
        const auto points = trace->PointsOfInterest();
        const auto n = std::strtoul(argv[7], nullptr, 10);
        if (n >= points.size()) {
            std::fprintf(stderr, "the graph has %zu points of interest\n", points.size());
            return 2;
        }
        sound = core::PointSound(*trace, points[n]);
    } else {
        const unsigned layers = argc == 7
                                    ? static_cast<unsigned>(std::strtoul(argv[6], nullptr, 10))
                                    : core::sound::kAllLayers;
        sound = core::GraphSound(*trace, layers);
    }
    if (!WriteWav(argv[1], sound)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
