/*
 * Turns samples into bytes and passes them to a sink that each player makes at its first Play. The
 * sink comes from the function set by UseSoundSink, else from the sound module.
 */
#include "ui/sound.h"

#include <QtEndian>

#include <utility>

namespace ui {
namespace {

std::function<std::unique_ptr<SoundSink>()> chosen;
// The module's sink function, looked for once.
SoundSinkFunction moduleSink = nullptr;
// Tells a failed search from one not yet made, as moduleSink is null in both cases.
bool moduleSought = false;

std::unique_ptr<SoundSink> MakeSink()
{
    if (chosen)
        return chosen();
    if (!moduleSought) {
        moduleSought = true;
        moduleSink = LoadSoundModule(ModuleFolders(), BuiltSoundModule);
    }
    return std::unique_ptr<SoundSink>(moduleSink ? moduleSink() : nullptr);
}

} // namespace

QByteArray SoundBytes(const core::SoundBuffer &sound)
{
    // Three samples take 6 bytes; the conversion fills them all, so no initialization is needed.
    QByteArray bytes(qsizetype(sound.samples.size() * sizeof(std::int16_t)), Qt::Uninitialized);
    qToLittleEndian<std::int16_t>(sound.samples.data(), qsizetype(sound.samples.size()),
                                  bytes.data());
    return bytes;
}

SoundPlayer::SoundPlayer() = default;
SoundPlayer::~SoundPlayer() = default;

bool SoundPlayer::Play(const core::SoundBuffer &sound)
{
    // made_ is set before the attempt, so a player that got no sink does not try again.
    if (!std::exchange(made_, true))
        sink_ = MakeSink();
    return sink_ != nullptr && sink_->Play(SoundBytes(sound));
}

void SoundPlayer::Stop()
{
    if (sink_ != nullptr)
        sink_->Stop();
}

void UseSoundSink(std::function<std::unique_ptr<SoundSink>()> make) { chosen = std::move(make); }

SoundSinkFunction LoadSoundModule(const QStringList &folders, const ModuleStamp &stamp)
{
    return reinterpret_cast<SoundSinkFunction>(LoadModuleFunction(
        folders, QStringLiteral("libkmitavka_sound.so"), "kmitavka_sound_sink", stamp));
}

} // namespace ui
