#pragma once

// The sound sink of the platform's sound server (on Linux desktops PulseAudio or PipeWire's
// PulseAudio service): Qt Multimedia's QAudioSink on the default output device, at 48 kHz, two
// channels, 16-bit samples. It is the sound module's sink (ui/sound_module.cpp), so only the module
// links Qt Multimedia.
//
// Each sound replaces the one before at once: the sink's stream is stopped, which drops what it
// still holds, and started again, and as much of the new sound as the stream takes is written to
// it before Play returns; the rest follows from a timer. The stream's buffer is kept short
// (kBufferMilliseconds), so that a sound starts soon after the key that asked for it. Without a
// device (no sound server, as on a build server) Play says so at once.

#include "ui/sound_sink.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QByteArray>
#include <QTimer>

#include <memory>

class QAudioSink;
class QIODevice;

namespace ui {

class AudioSink final : public SoundSink {
public:
    // The stream's buffer asked for; the sound server may give a little less.
    static constexpr int kBufferMilliseconds = 30;

    AudioSink();
    ~AudioSink() override;

    bool Play(const QByteArray &pcm) override;
    void Stop() override;

    // The stream's buffer as the sink reports it (QAudioSink::bufferSize), in bytes; 0 while
    // nothing has played.
    qsizetype BufferBytes() const;
    // The format the sink plays.
    const QAudioFormat &Format() const { return format_; }

private:
    // Writes as much of the sound as the stream takes now.
    void Feed();

    QAudioFormat format_;
    QAudioDevice device_;
    std::unique_ptr<QAudioSink> sink_;
    QIODevice *stream_ = nullptr; // the sink's, while it plays
    QByteArray pcm_;
    qsizetype written_ = 0;
    QTimer feeder_;
};

} // namespace ui
