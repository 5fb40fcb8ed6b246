/*
 * Measures rendered stereo buffers and compares the results with numbers worked out from the
 * traced curve. The helpers read interleaved samples and reduce a window of frames to a pitch, a
 * roughness, a channel's energy or a list of burst starts. Tests that measure one property mostly
 * render a single layer, so that the tone, ticks and chimes don't disturb each other's figures.
 * Graph times and frames are tied together through sound::FrameOf. One test pins exact checksums,
 * which catch changes too small for the tolerances used elsewhere.
 */
#include "core/sound.h"

#include "core/numbers.h"
#include "tests/support/trace_inputs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

namespace {

using core::Float80;
using core::GraphTrace;
using core::SoundBuffer;
using core::TracePoint;
namespace sound = core::sound;

constexpr int kRate = SoundBuffer::kSampleRate;

using testing_support::Num;
using testing_support::Trace;

// A frame is two neighbouring samples, left then right: frame 3 is samples 6 and 7. The caller
// must keep the frame within 0 to frames() - 1, as the cast turns a negative one into a huge
// index.
std::int64_t Left(const SoundBuffer &s, std::int64_t frame)
{
    return s.samples[static_cast<std::size_t>(2 * frame)];
}
std::int64_t Right(const SoundBuffer &s, std::int64_t frame)
{
    return s.samples[static_cast<std::size_t>(2 * frame + 1)];
}
// The sum isn't halved: Frequency uses just its sign and Roughness a ratio, so the scale cancels
// out. Adding both channels keeps the signal present wherever it is panned.
std::int64_t Mono(const SoundBuffer &s, std::int64_t frame)
{
    return Left(s, frame) + Right(s, frame);
}

// The frequency in a window of frames from its sign changes (zero samples skipped).
double Frequency(const SoundBuffer &s, std::int64_t from, std::int64_t frames)
{
    // A cycle changes sign twice, so 78 changes in 50 ms read as 78 / 2 / 0.05 = 780 Hz. One
    // change more or less moves a 50 ms result by 10 Hz, which limits how tight a tolerance can
    // be.
    int changes = 0;
    int sign = 0;
    for (std::int64_t f = from; f < from + frames; ++f) {
        const std::int64_t v = Mono(s, f);
        const int here = v > 0 ? 1 : v < 0 ? -1 : 0;
        // A sign of 0 means no sounding sample has been seen yet, so the first one counts as no
        // change. Samples +, 0, - count once and +, 0, + not at all.
        if (here != 0 && sign != 0 && here != sign)
            ++changes;
        if (here != 0)
            sign = here;
    }
    return changes / 2.0 / (static_cast<double>(frames) / kRate);
}

// How rough a window is: the mean size of the second differences against the mean size of the
// samples. A pure tone of f Hz gives (2 pi f / 48000)^2, about 0.013 at 880 Hz.
double Roughness(const SoundBuffer &s, std::int64_t from, std::int64_t frames)
{
    // A silent window ends in 0 / 0, a NaN, which fails comparisons in both directions, so silence
    // can't pass as either smooth or rough.
    double second = 0, size = 0;
    // The range is one frame shorter at both ends because the second difference reads the
    // neighbours f - 1 and f + 1, which must stay inside the window.
    for (std::int64_t f = from + 1; f + 1 < from + frames; ++f) {
        second += static_cast<double>(std::llabs(Mono(s, f + 1) - 2 * Mono(s, f) + Mono(s, f - 1)));
        size += static_cast<double>(std::llabs(Mono(s, f)));
    }
    return second / size;
}

// The sum of squares isn't divided by the length, so compare windows of equal length or take
// ratios within one window.
double Energy(const SoundBuffer &s, std::int64_t from, std::int64_t frames, bool right)
{
    double e = 0;
    for (std::int64_t f = from; f < from + frames; ++f) {
        const double v = static_cast<double>(right ? Right(s, f) : Left(s, f));
        e += v * v;
    }
    return e;
}

// Frames compared as numbers.
double AsDouble(std::int64_t frame) { return static_cast<double>(frame); }

// The frames where a burst of a layer starts: the first sounding frame after at least `gap`
// silent ones.
std::vector<std::int64_t> Bursts(const SoundBuffer &s, std::int64_t gap = 100)
{
    std::vector<std::int64_t> starts;
    // Starting as if the gap had already passed lets a sound at the very beginning count as a
    // burst, such as the chime at t = 0.
    std::int64_t silent = gap;
    for (std::int64_t f = 0; f < static_cast<std::int64_t>(s.frames()); ++f) {
        // Both channels must be zero, since a sound panned to one side leaves the other silent.
        // Brief zeros inside a wave are shorter than the gap and don't split a burst.
        if (Left(s, f) == 0 && Right(s, f) == 0) {
            ++silent;
            continue;
        }
        if (silent >= gap)
            starts.push_back(f);
        // The reset comes after the test above; done earlier, it would erase the silence that
        // marks a start.
        silent = 0;
    }
    return starts;
}

// The sounding frames of the start values' graph are 3 s and 50 ms of tail.
TEST(GraphSound, LengthAndFormat)
{
    const SoundBuffer s = core::GraphSound(Trace("2.5", "3", "1", "5"));
    EXPECT_EQ(SoundBuffer::kSampleRate, 48000);
    EXPECT_EQ(SoundBuffer::kChannels, 2);
    EXPECT_EQ(s.frames(), 3u * 48000 + 2400);
    EXPECT_EQ(s.samples.size(), 2 * s.frames());
    EXPECT_EQ(sound::FrameOf(Trace("2.5", "3", "1", "5"), Float80{}), 0);
    // The 144000 curve frames include both ends, so tmax falls on frame 143999 and frame g stands
    // for t = g * tmax / 143999.
    EXPECT_EQ(sound::FrameOf(Trace("2.5", "3", "1", "5"), Num("5")), 3 * 48000 - 1);
}

// The same samples on every processor: these checksums pass on x86-64, arm64 and WebAssembly.
TEST(GraphSound, ChecksumsAreTheSameEverywhere)
{
    const GraphTrace start = Trace("2.5", "3", "1", "5");
    struct Case {
        std::string name;
        SoundBuffer sound;
        std::uint64_t checksum;
    };
    // Points of interest are in order of t: index 1 is the minimum at 0.75 and index 3 the maximum
    // at 2.25. Column 100 lies at about t = 0.66, between such points.
    const Case cases[] = {
        {"start values", core::GraphSound(start), 0x13b9852f4832cebb},
        {"start values, tone", core::GraphSound(start, sound::kTone), 0x5f9483e792f3a29d},
        {"T 0.001", core::GraphSound(Trace("2.5", "0.001", "0", "5")), 0xa3242b600827623f},
        {"tmax 100, fi 0.25", core::GraphSound(Trace("4", "7", "0.25", "100")), 0x91c4248c0bd567b3},
        {"tmax 2^63 - 1", core::GraphSound(Trace("2.5", "3", "1", "9223372036854775807")),
         0x05d25398e4829cfa},
        {"the maximum", core::PointSound(start, start.PointsOfInterest()[3]), 0x0f4081e5256556de},
        {"the minimum", core::PointSound(start, start.PointsOfInterest()[1]), 0x8eaf9e56559ebc4e},
        {"column 100", core::PointSound(start, start.AtColumn(100)), 0x7e092012ca188b5d},
    };
    for (const Case &c : cases)
        EXPECT_EQ(core::SoundChecksum(c.sound), c.checksum)
            << c.name << ": 0x" << std::hex << core::SoundChecksum(c.sound);
    // Rendering the same trace again must give the same samples, so no state, such as that of the
    // noise, may carry over from one call to the next.
    EXPECT_EQ(core::SoundChecksum(core::GraphSound(start)), core::SoundChecksum(cases[0].sound));
}

TEST(GraphSound, TheMaximumPlaysHigherThanTheMinimum)
{
    const GraphTrace trace = Trace("2.5", "3", "1", "5");
    const SoundBuffer s = core::GraphSound(trace, sound::kTone);
    constexpr std::int64_t kWindow = kRate / 20; // 50 ms
    const auto around = [&](const char *t) {
        // The window is centred on t, so t must lie at least 25 ms of sound from either end. Its
        // 50 ms cover about 0.083 s of the curve, nearly flat at an extreme but steep at the
        // crossing at 1.5.
        return Frequency(s, sound::FrameOf(trace, Num(t)) - kWindow / 2, kWindow);
    };
    // y = a is at 11/12 of the range: 220 * 4^(11/12) = 784 Hz; y = -a 247 Hz; y = 0 440 Hz.
    EXPECT_NEAR(around("2.25"), 784, 784 * 0.03);
    EXPECT_NEAR(around("0.75"), 247, 247 * 0.03);
    EXPECT_NEAR(around("3.75"), 247, 247 * 0.03);
    EXPECT_NEAR(around("1.5"), 440, 440 * 0.05);
    // The expected ratio is 4^(10/12), about 3.17.
    EXPECT_GT(around("2.25"), 3 * around("0.75"));
    // From the minimum to the maximum the pitch rises window by window.
    const std::int64_t from = sound::FrameOf(trace, Num("0.8")),
                       to = sound::FrameOf(trace, Num("2.2"));
    double previous = 0;
    // Steps of three windows are 0.25 s of the curve, enough for the pitch to gain more than the
    // 10 Hz that one sign change stands for.
    for (std::int64_t f = from; f + kWindow < to; f += kWindow * 3) {
        const double here = Frequency(s, f, kWindow);
        EXPECT_GT(here, previous) << "frame " << f;
        previous = here;
    }
}

TEST(GraphSound, PanRunsLeftToRight)
{
    const SoundBuffer s = core::GraphSound(Trace("2.5", "3", "1", "5"), sound::kTone);
    constexpr std::int64_t kWindow = 3 * kRate / 12;
    // Below any possible share, so the first window passes its comparison.
    double previous = -1;
    for (int i = 0; i < 12; ++i) {
        const double left = Energy(s, i * kWindow, kWindow, false);
        const double right = Energy(s, i * kWindow, kWindow, true);
        // Taking a share cancels the loudness, which differs between windows because the tone is
        // softer below the axis.
        const double share = right / (left + right);
        EXPECT_GT(share, previous) << "window " << i;
        if (i == 0) {
            EXPECT_LT(share, 0.02);
        }
        if (i == 11) {
            EXPECT_GT(share, 0.98);
        }
        previous = share;
    }
    // The first 10 ms nearly on the left alone, the last on the right alone.
    EXPECT_LT(Energy(s, 0, kRate / 100, true), 1e-4 * Energy(s, 0, kRate / 100, false));
    // The window ends where the silent tail begins. Its pan is within 1/300 of a quarter turn of
    // full right, an angle of at most 0.0052, whose square of about 2.7e-5 is the left channel's
    // share at most.
    EXPECT_LT(Energy(s, 3 * kRate - kRate / 100, kRate / 100, false),
              1e-4 * Energy(s, 3 * kRate - kRate / 100, kRate / 100, true));
}

// Windows of 20 ms whose curve lies wholly above or below the axis (by 0.3 a at least): the ones
// above are a pure tone (roughness below 0.03: at most 0.013 for 880 Hz, and interpolation), the
// ones below rough with noise (several times that) and softer.
TEST(GraphSound, NoiseOnlyBelowTheAxis)
{
    for (const auto &in :
         std::vector<std::vector<std::string>>{{"2.5", "3", "1", "5"}, {"1", "2", "-0.25", "3"}}) {
        SCOPED_TRACE("T=" + in[1]);
        const GraphTrace trace = Trace(in[0], in[1], in[2], in[3]);
        const SoundBuffer s = core::GraphSound(trace, sound::kTone);
        const Float80 tmax = trace.params().tmax;
        const Float80 threshold = core::Mul(trace.params().a, Num("0.3"));
        constexpr std::int64_t kWindow = kRate / 50;
        int above = 0, below = 0;
        double energyAbove = 0, energyBelow = 0;
        // The bounds keep the times sampled below, from half a window before to half a window
        // after, on the curve. They also leave out the 10 ms fades, which would distort the
        // energy.
        for (std::int64_t f = kWindow; f + 2 * kWindow < 3 * kRate; f += kWindow) {
            bool allAbove = true, allBelow = true;
            for (const std::int64_t g :
                 {f - kWindow / 2, f, f + kWindow / 2, f + kWindow, f + 3 * kWindow / 2}) {
                // The inverse of FrameOf: frame 143999 gives tmax.
                const Float80 t =
                    core::Div(core::Mul(core::FromInt64(g), tmax), core::FromInt64(3 * kRate - 1));
                const Float80 y = trace.At(t).y;
                allAbove = allAbove && y > threshold;
                allBelow = allBelow && y < -threshold;
            }
            // Adding both channels takes the pan out of the comparison, as it only moves energy
            // from one side to the other.
            const double energy = Energy(s, f, kWindow, false) + Energy(s, f, kWindow, true);
            if (allAbove) {
                ++above;
                energyAbove += energy;
                EXPECT_LT(Roughness(s, f, kWindow), 0.03) << "above, frame " << f;
            } else if (allBelow) {
                ++below;
                energyBelow += energy;
                EXPECT_GT(Roughness(s, f, kWindow), 0.1) << "below, frame " << f;
            }
        }
        // Enough windows of both kinds must be found; otherwise the checks in the loop could pass
        // without having run, and the means below would divide by zero.
        EXPECT_GT(above, 20);
        EXPECT_GT(below, 20);
        EXPECT_LT(energyBelow / below, 0.5 * energyAbove / above);
    }
}

TEST(GraphSound, OneTickPerGridSecond)
{
    struct Case {
        std::string tmax;
        int ticks;
        std::string first; // the second of the first tick
    };
    // At tmax 74 the seconds are 143999 / 74, about 1946 frames, apart; at 75 they fall just under
    // 1920 frames, or 40 ms. The step then grows to 10 s, which leaves the ticks at 10 to 70. With
    // no tick the first second is empty and is never parsed.
    const Case cases[] = {
        {"5", 5, "1"},
        {"0.5", 0, ""},
        {"1", 1, "1"},
        {"50", 50, "1"},
        {"74", 74, "1"},
        {"75", 7, "10"}, // 40 ms apart at most
        {"100", 10, "10"},
        {"1000000", 10, "100000"},
        {"9223372036854775807", 9, "1000000000000000000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("tmax=" + c.tmax);
        const GraphTrace trace = Trace("2.5", "3", "1", c.tmax);
        const SoundBuffer s = core::GraphSound(trace, sound::kTicks);
        const std::vector<std::int64_t> bursts = Bursts(s);
        ASSERT_EQ(bursts.size(), static_cast<std::size_t>(c.ticks));
        if (c.ticks == 0)
            continue;
        // Each at its second's frame (its envelope rises from 0 there).
        const Float80 first = Num(c.first);
        EXPECT_NEAR(AsDouble(bursts[0]), AsDouble(sound::FrameOf(trace, first) + 1), 1);
        for (std::size_t i = 0; i < bursts.size(); ++i) {
            // The first tick's second is also the step, so tick i stands at (i + 1) times it. A
            // tick at tmax itself starts at the end of the curve and sounds in the tail.
            const Float80 t = core::Mul(first, core::FromInt64(static_cast<std::int64_t>(i) + 1));
            EXPECT_NEAR(AsDouble(bursts[i]), AsDouble(sound::FrameOf(trace, t) + 1), 1)
                << "tick " << i;
            if (i > 0) {
                EXPECT_GE(bursts[i] - bursts[i - 1], sound::kTickSpacingFrames - 1);
            }
        }
        // A tick is 3 kHz.
        EXPECT_NEAR(Frequency(s, bursts[0], 4 * kRate / 1000), 3000, 300);
    }
}

TEST(GraphSound, AChimeAtEachPointOfInterestAnOctaveAboveIt)
{
    const GraphTrace trace = Trace("2.5", "3", "1", "5");
    const SoundBuffer s = core::GraphSound(trace, sound::kChimes);
    const std::vector<std::int64_t> bursts = Bursts(s);
    // Twice the pitch of the point's own tone: 2 * 440 at a crossing, 2 * 247 at a minimum, 2 *
    // 784 at a maximum. The end at t = 5 is neither a crossing nor an extreme and has no chime.
    const std::vector<std::pair<std::string, double>> chimes = {
        {"0", 880}, {"0.75", 494}, {"1.5", 880}, {"2.25", 1568},
        {"3", 880}, {"3.75", 494}, {"4.5", 880}};
    ASSERT_EQ(bursts.size(), chimes.size());
    for (std::size_t i = 0; i < chimes.size(); ++i) {
        SCOPED_TRACE("t=" + chimes[i].first);
        EXPECT_NEAR(AsDouble(bursts[i]), AsDouble(sound::FrameOf(trace, Num(chimes[i].first)) + 1),
                    1);
        EXPECT_NEAR(Frequency(s, bursts[i], kRate / 40), chimes[i].second, chimes[i].second * 0.05);
    }
    // Many points to a column: at most one chime in 80 ms.
    const SoundBuffer dense = core::GraphSound(Trace("2.5", "0.001", "0", "5"), sound::kChimes);
    const std::vector<std::int64_t> many = Bursts(dense, 10);
    EXPECT_GE(many.size(), 30u);
    // Three seconds hold 37.5 spacings of 80 ms, so 38 chimes fit, with one to spare in the bound.
    EXPECT_LE(many.size(), 39u);
    for (std::size_t i = 1; i < many.size(); ++i)
        EXPECT_GE(many[i] - many[i - 1], sound::kChimeSpacingFrames - 1);
}

TEST(GraphSound, IsTheSumOfItsLayersWithoutClipping)
{
    for (const auto &in : std::vector<std::vector<std::string>>{
             {"2.5", "3", "1", "5"}, {"2.5", "0.001", "0", "5"}, {"1", "3", "0.5", "50"}}) {
        SCOPED_TRACE("T=" + in[1] + " tmax=" + in[3]);
        const GraphTrace trace = Trace(in[0], in[1], in[2], in[3]);
        const SoundBuffer all = core::GraphSound(trace);
        const SoundBuffer tone = core::GraphSound(trace, sound::kTone);
        const SoundBuffer ticks = core::GraphSound(trace, sound::kTicks);
        const SoundBuffer chimes = core::GraphSound(trace, sound::kChimes);
        ASSERT_EQ(all.samples.size(), tone.samples.size());
        int largest = 0;
        for (std::size_t i = 0; i < all.samples.size(); ++i) {
            // Exact equality means the layers are whole samples before they are added; rounding
            // the mix afresh or limiting its peaks would break it.
            ASSERT_EQ(all.samples[i], tone.samples[i] + ticks.samples[i] + chimes.samples[i])
                << "sample " << i;
            largest = std::max(largest, std::abs(int{all.samples[i]}));
        }
        EXPECT_LT(largest, 32767 * 9 / 10 + 10);
        // The lower bound rejects a nearly silent mix, which would satisfy the sum as well.
        EXPECT_GT(largest, 32767 / 4);
    }
}

TEST(GraphSound, FadesSoNothingClicks)
{
    const GraphTrace trace = Trace("2.5", "3", "0.5", "5"); // starts and ends away from y = 0
    const SoundBuffer s = core::GraphSound(trace);
    EXPECT_EQ(Left(s, 0), 0);
    EXPECT_EQ(Right(s, 0), 0);
    EXPECT_EQ(Left(s, static_cast<std::int64_t>(s.frames()) - 1), 0);
    EXPECT_EQ(Right(s, static_cast<std::int64_t>(s.frames()) - 1), 0);
    // The tone rises over 10 ms and falls over the last 10 ms of the 3 s.
    const SoundBuffer tone = core::GraphSound(trace, sound::kTone);
    // The loudest sample of either channel, so that the pan can't hide the tone at the start or
    // the end.
    const auto peak = [&](std::int64_t from, std::int64_t frames) {
        std::int64_t m = 0;
        for (std::int64_t f = from; f < from + frames; ++f)
            m = std::max(
                {m, std::int64_t{std::abs(Left(tone, f))}, std::int64_t{std::abs(Right(tone, f))}});
        return m;
    };
    // Compares the first millisecond with the 10 ms after the fade. A straight ramp would have
    // reached a tenth by then, under the eighth allowed.
    EXPECT_LT(peak(0, 48), peak(480, 480) / 8);
    EXPECT_LT(peak(3 * kRate - 48, 48), peak(3 * kRate - 960, 480) / 8);
    // The tail is there for ticks and chimes that start late; the tone itself must be over.
    EXPECT_EQ(peak(3 * kRate, 2400), 0);
}

TEST(PointSound, TheToneOfOnePoint)
{
    const GraphTrace trace = Trace("2.5", "3", "1", "5");
    const std::vector<TracePoint> points = trace.PointsOfInterest();
    const TracePoint maximum = points[3], minimum = points[1];
    const SoundBuffer high = core::PointSound(trace, maximum);
    const SoundBuffer low = core::PointSound(trace, minimum);
    EXPECT_EQ(high.frames(), 4800u);
    // After the chime (the first 50 ms): the point's pitch.
    EXPECT_NEAR(Frequency(high, 2400, 2160), 784, 784 * 0.03);
    // The window begins after the chime and stops 5 ms before the end, clear of the fade. In its
    // 45 ms, 247 Hz makes about 22 sign changes, read as 244 Hz.
    EXPECT_NEAR(Frequency(low, 2400, 2160), 247, 247 * 0.04);
    EXPECT_LT(Roughness(high, 2400, 2160), 0.03);
    EXPECT_GT(Roughness(low, 2400, 2160), 0.1);
    // Its place: t = 2.25 of 5 is 0.45 of a quarter turn, so the right channel has sin^2 of it.
    const double left = Energy(high, 2400, 2160, false), right = Energy(high, 2400, 2160, true);
    // 0.45 of a quarter turn is 40.5 degrees, and sin^2 of that is 0.4218.
    EXPECT_NEAR(right / (left + right), 0.4218, 0.01);
    const SoundBuffer end = core::PointSound(trace, trace.End());
    EXPECT_LT(Energy(end, 0, 4800, false), 1e-3 * Energy(end, 0, 4800, true));
    // Fades at both ends.
    for (const SoundBuffer *s : {&high, &low, &end}) {
        EXPECT_EQ(Left(*s, 0), 0);
        EXPECT_EQ(Right(*s, 0), 0);
        EXPECT_EQ(Left(*s, 4799), 0);
        EXPECT_EQ(Right(*s, 4799), 0);
    }
    // A point of interest has its chime in the first 50 ms; the same point as a plain value not.
    TracePoint plain = maximum;
    // Time and value stay the same, so a difference between the two buffers can come from the
    // kinds alone.
    plain.kinds = 0;
    const SoundBuffer withoutChime = core::PointSound(trace, plain);
    bool differs = false;
    for (std::size_t i = 0; i < high.samples.size(); ++i) {
        // The index counts samples, two to a frame, so 2 * 2400 is frame 2400, at 50 ms.
        if (i >= 2 * 2400) {
            ASSERT_EQ(high.samples[i], withoutChime.samples[i]) << "sample " << i;
        } else {
            differs = differs || high.samples[i] != withoutChime.samples[i];
        }
    }
    // Without this check the test would also pass if no chime were played.
    EXPECT_TRUE(differs);
}

TEST(SoundMapping, PitchOverTwoOctaves)
{
    const GraphTrace trace = Trace("2.5", "3", "1", "5");
    // Positions run over the range -3 to 3 of the graph's axis, not over -a to a, so y = -2.5 is
    // at 1/12 of the way up.
    EXPECT_EQ(sound::PitchPosition(trace, Num("-3")), 0);
    EXPECT_EQ(sound::PitchPosition(trace, Num("0")), 32768);
    EXPECT_EQ(sound::PitchPosition(trace, Num("3")), 65536);
    // The increment is added to a 32-bit phase at each frame, and 2^32 is one whole cycle: 440 Hz
    // needs about 39370534.
    const auto hertz = [](std::uint32_t increment) { return increment * 48000.0 / 4294967296.0; };
    EXPECT_NEAR(hertz(sound::PhaseIncrement(0)), 220, 0.01);
    EXPECT_NEAR(hertz(sound::PhaseIncrement(32768)), 440, 0.01);
    // The top position, 65536, is a valid input, so the mapping must cover 65537 positions.
    EXPECT_NEAR(hertz(sound::PhaseIncrement(65536)), 880, 0.01);
    EXPECT_NEAR(hertz(sound::PhaseIncrement(16384)), 311.127, 0.01); // 220 * sqrt 2
    // Rising everywhere.
    for (int p = 1; p <= 65536; ++p)
        ASSERT_GE(sound::PhaseIncrement(p), sound::PhaseIncrement(p - 1)) << p;
}

} // namespace
