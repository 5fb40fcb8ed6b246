#include "core/sound.h"

#include "core/numbers.h"
#include "core/sound_tables.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace core {
namespace {

using sound::kGraphFrames;

constexpr std::int32_t kUnit = 1 << 15;    // 1.0 of the gains and envelopes
constexpr std::int32_t kToneLevel = 14746; // 0.45
constexpr std::int32_t kTickLevel = 6554;  // 0.2
constexpr std::int32_t kChimeLevel = 8192; // 0.25
// Below the axis: the tone's envelope 0.5 * (1 + 0.7 * noise).
constexpr std::int32_t kBelowLevel = 16384;
constexpr std::int32_t kBelowNoise = 11469;
// The change between above and below, over 10 ms.
constexpr std::int32_t kBelowStep = kUnit / (SoundBuffer::kSampleRate / 100) + 1;
// 220 Hz as a phase increment: 220 * 2^32 / 48000, rounded.
constexpr std::uint64_t kIncrement220 = 19685267;
// The tick: 3 kHz (2^28 per frame exactly), 1 ms up and 3 ms down.
constexpr std::uint32_t kTickIncrement = 1u << 28;
constexpr int kTickRise = SoundBuffer::kSampleRate / 1000;
constexpr int kTickFrames = 4 * kTickRise;
// The chime: 1 ms up, down to nothing at 50 ms.
constexpr int kChimeRise = SoundBuffer::kSampleRate / 1000;
constexpr int kChimeFrames = SoundBuffer::kSampleRate / 20;
constexpr int kGraphFade = SoundBuffer::kSampleRate / 100;
constexpr int kPointFade = SoundBuffer::kSampleRate / 200;

constexpr unsigned kChimed = point_kind::Maximum | point_kind::Minimum | point_kind::Crossing;

// sin(2 pi phase / 2^32), times 32767, interpolated in the table.
std::int32_t Sine(std::uint32_t phase)
{
    const std::uint32_t index = phase >> 22;
    const auto fraction = static_cast<std::int32_t>((phase >> 6) & 0xFFFF);
    const std::int32_t here = sound_tables::kSine[index];
    const std::int32_t next = sound_tables::kSine[index + 1];
    return here + (((next - here) * fraction) >> 16);
}

inline std::uint32_t Increment(int pitchPosition)
{
    // 2 octaves across the range: 2^(2 * position / 65536), the whole octaves as a shift, the
    // rest from the table.
    const auto octaves = static_cast<std::uint32_t>(std::clamp(pitchPosition, 0, 65536)) * 2;
    const std::uint32_t whole = octaves >> 16;
    const std::uint32_t fraction = octaves & 0xFFFF;
    const std::uint32_t index = fraction >> 8;
    const std::uint64_t here = sound_tables::kExp2[index];
    const std::uint64_t next = sound_tables::kExp2[index + 1];
    const std::uint64_t power = here + (((next - here) * (fraction & 0xFF)) >> 8); // 2^30 .. 2^31
    return static_cast<std::uint32_t>(((kIncrement220 * power) >> 30) << whole);
}

// The gains of the left and the right channel at a place from 0 (left) to 65536 (right):
// cos and sin of a quarter turn times the place.
struct Pan {
    std::int32_t left = kUnit, right = 0;
};
Pan PanAt(std::int64_t place)
{
    const auto angle = static_cast<std::uint32_t>(std::clamp<std::int64_t>(place, 0, 65536) << 14);
    return {Sine(angle + (1u << 30)), Sine(angle)};
}

// The place of t between 0 and tmax, 0 to 65536.
std::int64_t PlaceOf(const GraphTrace &trace, Float80 t)
{
    unsigned flags = 0;
    std::int64_t place = 0;
    const Float80 q = Mul(Div(t, trace.params().tmax, flags), FromInt64(65536), flags);
    if (!ToInt64(q, Rounding::NearestEven, place, flags))
        return 0;
    return std::clamp<std::int64_t>(place, 0, 65536);
}

// The deterministic noise: a 32-bit xorshift generator, smoothed by a one-pole low-pass.
class Noise {
public:
    std::int32_t Next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        const std::int32_t white = static_cast<std::int32_t>(state_ >> 16) - 32768;
        smooth_ += (white - smooth_) >> 2;
        return smooth_;
    }

private:
    std::uint32_t state_ = 0x2545F491u;
    std::int32_t smooth_ = 0;
};

// The tone's envelope at a belowness b (0: above the axis, kUnit: below).
std::int32_t ToneEnvelope(std::int32_t below, Noise &noise)
{
    const std::int32_t shaken = kBelowLevel + ((kBelowNoise * noise.Next()) >> 15);
    return static_cast<std::int32_t>(
        ((std::int64_t{kUnit - below} * kUnit) + std::int64_t{below} * shaken) >> 15);
}

// The channels being mixed, straight into the samples: the layers' levels add up to less than
// full scale, so their sum never clips (each addition saturates all the same).
class Mix {
public:
    explicit Mix(std::size_t frames) { sound_.samples.assign(2 * frames, 0); }

    std::size_t frames() const { return sound_.frames(); }

    void Add(std::size_t frame, std::int32_t value, Pan pan)
    {
        if (frame >= frames())
            return;
        std::int16_t *out = sound_.samples.data() + 2 * frame;
        out[0] = Saturated(out[0] + ((value * pan.left) >> 15));
        out[1] = Saturated(out[1] + ((value * pan.right) >> 15));
    }

    // The first layer's value (the samples are still 0).
    void Put(std::size_t frame, std::int32_t value, Pan pan)
    {
        std::int16_t *out = sound_.samples.data() + 2 * frame;
        out[0] = static_cast<std::int16_t>((value * pan.left) >> 15);
        out[1] = static_cast<std::int16_t>((value * pan.right) >> 15);
    }

    // A burst at `start`: `frames` frames of a sine of the increment, under a rise to full in
    // `rise` frames and a fall to nothing at the end, at `level`.
    void Burst(std::int64_t start, int frames, int rise, std::uint32_t increment,
               std::int32_t level, Pan pan)
    {
        std::uint32_t phase = 0;
        for (int i = 0; i < frames; ++i, phase += increment) {
            const std::int64_t frame = start + i;
            if (frame < 0)
                continue;
            const std::int32_t envelope =
                i < rise ? kUnit * i / rise : kUnit * (frames - i) / (frames - rise);
            const std::int32_t value = (((Sine(phase) * envelope) >> 15) * level) >> 15;
            Add(static_cast<std::size_t>(frame), value, pan);
        }
    }

    SoundBuffer Samples() && { return std::move(sound_); }

private:
    static std::int16_t Saturated(std::int32_t v)
    {
        return static_cast<std::int16_t>(std::clamp(v, -32768, 32767));
    }

    SoundBuffer sound_;
};

// The fade at the start and the end of a tone of `frames` frames.
std::int32_t Fade(std::int64_t frame, std::int64_t frames, int fade)
{
    if (frame < fade)
        return static_cast<std::int32_t>(kUnit * frame / fade);
    if (frames - 1 - frame < fade)
        return static_cast<std::int32_t>(kUnit * (frames - 1 - frame) / fade);
    return kUnit;
}

void AddTicks(const GraphTrace &trace, Mix &mix)
{
    const std::int64_t last = trace.lastSecond();
    if (last < 1)
        return;
    // Frames per second of t, and the step: the smallest power of 10 seconds that keeps the
    // ticks kTickSpacingFrames apart.
    unsigned flags = 0;
    const Float80 perSecond = Div(FromInt64(kGraphFrames - 1), trace.params().tmax, flags);
    std::int64_t step = 1;
    while (Compare(Mul(FromInt64(step), perSecond, flags), FromInt64(sound::kTickSpacingFrames)) ==
           Order::Less) {
        if (step > last / 10)
            return; // not even one tick
        step *= 10;
    }
    if (step > last)
        return;
    for (std::int64_t k = step;; k += step) {
        const Float80 t = FromInt64(k);
        mix.Burst(sound::FrameOf(trace, t), kTickFrames, kTickRise, kTickIncrement, kTickLevel,
                  PanAt(PlaceOf(trace, t)));
        if (k > last - step)
            return;
    }
}

void AddChime(const GraphTrace &trace, const TracePoint &point, std::int64_t frame, Mix &mix)
{
    const std::uint32_t increment = 2 * Increment(sound::PitchPosition(trace, point.y));
    mix.Burst(frame, kChimeFrames, kChimeRise, increment, kChimeLevel,
              PanAt(PlaceOf(trace, point.t)));
}

void AddChimes(const GraphTrace &trace, Mix &mix)
{
    unsigned flags = 0;
    const Float80 secondsPerFrame = Div(trace.params().tmax, FromInt64(kGraphFrames - 1), flags);
    std::optional<TracePoint> point = trace.Start();
    std::optional<std::int64_t> lastChime;
    while (point) {
        if ((point->kinds & kChimed) != 0) {
            const std::int64_t frame = sound::FrameOf(trace, point->t);
            if (!lastChime || frame - *lastChime >= sound::kChimeSpacingFrames) {
                AddChime(trace, *point, frame, mix);
                lastChime = frame;
                // On from the first point that can be chimed next (a frame's rounding before it).
                const Float80 next =
                    Mul(FromInt64(frame + sound::kChimeSpacingFrames - 1), secondsPerFrame, flags);
                if (next > point->t) {
                    point = trace.NextPointOfInterest(next);
                    continue;
                }
            }
        }
        point = trace.NextPointOfInterest(point->t);
    }
}

void AddGraphTone(const GraphTrace &trace, Mix &mix)
{
    // The pitch of each column from the axis to the right column, interpolated between them:
    // frame f lies between column j = floor(f * columns / kLast) and the next, at the weight
    // f * columns - j * kLast (of kLast), both kept up frame by frame.
    const int first = trace.firstColumn();
    const int columns = trace.lastColumn() - first;
    std::vector<std::int64_t> pitch(static_cast<std::size_t>(columns) + 2);
    for (int j = 0; j <= columns; ++j)
        pitch[static_cast<std::size_t>(j)] =
            sound::PitchPosition(trace, trace.ColumnValue(first + j).y);
    pitch[static_cast<std::size_t>(columns) + 1] = pitch[static_cast<std::size_t>(columns)];

    constexpr std::int64_t kLast = kGraphFrames - 1;
    // 2^40 / kLast, rounded up: weight * difference * kReciprocal >> 40 is the interpolation.
    constexpr std::int64_t kReciprocal = ((std::int64_t{1} << 40) + kLast - 1) / kLast;
    // The pan changes by less than a thousandth within this many frames, and the pitch by less
    // than a cent within these (kGraphFrames is a multiple of both).
    constexpr std::int64_t kPanBlock = 32;
    constexpr std::int64_t kPitchBlock = 8;
    static_assert(kGraphFrames % kPanBlock == 0 && kPanBlock % kPitchBlock == 0);
    Noise noise;
    std::int32_t below = pitch[0] < 32768 ? kUnit : 0;
    std::uint32_t phase = 0;
    std::size_t j = 0;
    std::int64_t weight = 0;
    Pan pan;
    for (std::int64_t block = 0; block < kGraphFrames; block += kPitchBlock) {
        if (block % kPanBlock == 0)
            pan = PanAt(block * 65536 / kLast);
        const std::int64_t here = pitch[j];
        const std::int64_t position = here + (((pitch[j + 1] - here) * weight * kReciprocal) >> 40);
        weight += columns * kPitchBlock;
        while (weight >= kLast) {
            weight -= kLast;
            ++j;
        }
        const std::uint32_t increment = Increment(static_cast<int>(position));
        const std::int32_t target = position < 32768 ? kUnit : 0;
        for (std::int64_t f = block; f < block + kPitchBlock; ++f, phase += increment) {
            below = below < target ? std::min(target, below + kBelowStep)
                                   : std::max(target, below - kBelowStep);
            const std::int32_t envelope = below == 0 ? kUnit : ToneEnvelope(below, noise);
            const std::int32_t fade = Fade(f, kGraphFrames, kGraphFade);
            const std::int32_t value =
                (((((Sine(phase) * envelope) >> 15) * kToneLevel) >> 15) * fade) >> 15;
            mix.Put(static_cast<std::size_t>(f), value, pan);
        }
    }
}

} // namespace

namespace sound {

std::int64_t FrameOf(const GraphTrace &trace, Float80 t)
{
    unsigned flags = 0;
    std::int64_t frame = 0;
    const Float80 f = Div(Mul(t, FromInt64(kGraphFrames - 1), flags), trace.params().tmax, flags);
    if (!ToInt64(f, Rounding::NearestEven, frame, flags))
        return f.negative() ? 0 : kGraphFrames - 1;
    return std::clamp<std::int64_t>(frame, 0, kGraphFrames - 1);
}

int PitchPosition(const GraphTrace &trace, Float80 y)
{
    const TPlotParameters &p = trace.params();
    unsigned flags = 0;
    std::int64_t position = 0;
    const Float80 q =
        Mul(Div(Sub(y, p.ymin, flags), Sub(p.ymax, p.ymin, flags), flags), FromInt64(65536), flags);
    if (!ToInt64(q, Rounding::NearestEven, position, flags))
        return q.negative() ? 0 : 65536;
    return static_cast<int>(std::clamp<std::int64_t>(position, 0, 65536));
}

std::uint32_t PhaseIncrement(int pitchPosition) { return Increment(pitchPosition); }

} // namespace sound

SoundBuffer GraphSound(const GraphTrace &trace, unsigned layers)
{
    Mix mix(static_cast<std::size_t>(kGraphFrames + sound::kTailFrames));
    if ((layers & sound::kTone) != 0)
        AddGraphTone(trace, mix);
    if ((layers & sound::kTicks) != 0)
        AddTicks(trace, mix);
    if ((layers & sound::kChimes) != 0)
        AddChimes(trace, mix);
    return std::move(mix).Samples();
}

SoundBuffer PointSound(const GraphTrace &trace, const TracePoint &point)
{
    Mix mix(static_cast<std::size_t>(sound::kPointFrames));
    const int position = sound::PitchPosition(trace, point.y);
    const std::uint32_t increment = Increment(position);
    const Pan pan = PanAt(PlaceOf(trace, point.t));
    const std::int32_t below = position < 32768 ? kUnit : 0;
    Noise noise;
    std::uint32_t phase = 0;
    for (int f = 0; f < sound::kPointFrames; ++f, phase += increment) {
        const std::int32_t envelope = below == 0 ? kUnit : ToneEnvelope(below, noise);
        const std::int32_t fade = Fade(f, sound::kPointFrames, kPointFade);
        const std::int32_t value =
            (((((Sine(phase) * envelope) >> 15) * kToneLevel) >> 15) * fade) >> 15;
        mix.Add(static_cast<std::size_t>(f), value, pan);
    }
    if (point.kinds != 0)
        AddChime(trace, point, 0, mix);
    return std::move(mix).Samples();
}

std::uint64_t SoundChecksum(const SoundBuffer &sound)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::int16_t sample : sound.samples) {
        const auto bits = static_cast<std::uint16_t>(sample);
        for (const std::uint16_t byte :
             {static_cast<std::uint16_t>(bits & 0xFF), static_cast<std::uint16_t>(bits >> 8)}) {
            hash ^= byte;
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

} // namespace core
