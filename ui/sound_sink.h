#pragma once

// Where the trace's sounds go. The program hands a sink the samples of a core::SoundBuffer as
// bytes: 48 kHz, two channels, signed 16-bit little-endian samples interleaved left, right. The
// sink that plays them through the platform's sound server lies in the sound module
// (ui/sound_module.cpp); tests give their own, which keeps what it is handed.

#include <QByteArray>

namespace ui {

class SoundSink {
public:
    virtual ~SoundSink() = default;
    // Starts playing `pcm` from its first sample, in place of whatever is still playing, and
    // returns at once: false when there is nothing to play it on (no sound device), and nothing
    // plays then.
    virtual bool Play(const QByteArray &pcm) = 0;
    // Stops what is playing.
    virtual void Stop() = 0;
};

// The sound module's function that makes its sink (the caller owns it).
using SoundSinkFunction = SoundSink *(*)();

} // namespace ui
