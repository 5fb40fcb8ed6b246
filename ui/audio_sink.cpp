/*
 * Plays a sound by pushing its samples into the sink's stream piece by piece. Play keeps the sound
 * in pcm_, Feed writes what the stream has room for, and feeder_ repeats Feed until written_
 * reaches the end. Stop returns all of this to idle, so Play begins with it.
 */
#include "ui/audio_sink.h"

#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>

namespace ui {

AudioSink::AudioSink()
{
    format_.setSampleRate(48000);
    format_.setChannelCount(2);
    format_.setSampleFormat(QAudioFormat::Int16);
    // A frame is 4 bytes, so 30 ms hold 48000 * 4 * 0.03 = 5760 bytes; a tick every 10 ms replaces
    // about 1920 of them.
    feeder_.setInterval(10);
    QObject::connect(&feeder_, &QTimer::timeout, [this] { Feed(); });
}

AudioSink::~AudioSink() { Stop(); }

bool AudioSink::Play(const QByteArray &pcm)
{
    Stop();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || !device.isFormatSupported(format_))
        return false;
    // A sink stays bound to its device, so a changed default output needs a new one.
    if (sink_ == nullptr || device.id() != device_.id()) {
        sink_ = std::make_unique<QAudioSink>(device, format_);
        device_ = device;
    }
    // Asked for again at every start: the sink keeps what the server gave the last time, which may
    // be less, and less again the next time.
    sink_->setBufferSize(format_.bytesForDuration(qint64(kBufferMilliseconds) * 1000));
    stream_ = sink_->start();
    if (stream_ == nullptr || sink_->error() != QAudio::NoError) {
        Stop();
        return false;
    }
    pcm_ = pcm;
    written_ = 0;
    Feed();
    return true;
}

void AudioSink::Stop()
{
    feeder_.stop();
    if (sink_ != nullptr)
        sink_->stop();
    stream_ = nullptr;
    pcm_.clear();
    written_ = 0;
}

qsizetype AudioSink::BufferBytes() const { return sink_ != nullptr ? sink_->bufferSize() : 0; }

void AudioSink::Feed()
{
    while (stream_ != nullptr && written_ < pcm_.size()) {
        const qint64 taken = stream_->write(pcm_.constData() + written_, pcm_.size() - written_);
        // Zero means the stream is full; the rest waits for the next tick.
        if (taken <= 0)
            break;
        written_ += taken;
    }
    if (stream_ != nullptr && written_ < pcm_.size())
        feeder_.start();
    else
        feeder_.stop();
}

} // namespace ui
