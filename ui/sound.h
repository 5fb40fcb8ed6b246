#pragma once

// The trace's sounds on the desktop: the core's samples (core/sound.h) handed to a sound sink
// (ui/sound_sink.h) as they are. The sink that plays them lies in the module kmitavka_sound, with
// Qt Multimedia, a large library: the program loads it the first time it plays a sound, not when
// it starts, and only when it is the module it was built with (ui/loaded_module.h).

#include "ui/loaded_module.h"
#include "ui/sound_sink.h"

#include "core/sound.h"

#include <QByteArray>
#include <QStringList>

#include <functional>
#include <memory>

namespace ui {

// The samples as a sink takes them: each 16-bit sample little-endian, in the buffer's order.
QByteArray SoundBytes(const core::SoundBuffer &sound);

// Plays sounds one at a time through its own sink, made when it first plays.
class SoundPlayer {
public:
    SoundPlayer();
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer &) = delete;
    SoundPlayer &operator=(const SoundPlayer &) = delete;

    // Plays the sound in place of what is still playing; returns at once, false when it cannot be
    // played (no sound module, no sound device).
    bool Play(const core::SoundBuffer &sound);
    void Stop();

private:
    std::unique_ptr<SoundSink> sink_;
    bool made_ = false;
};

// Players make their sinks with `make` instead of the module's (tests); an empty function: the
// module's, loaded the first time a sink is made.
void UseSoundSink(std::function<std::unique_ptr<SoundSink>()> make);

// The sink function of the module (libkmitavka_sound.so) in the first of the folders that holds it
// whole; nullptr when none does. A module found is kept loaded.
SoundSinkFunction LoadSoundModule(const QStringList &folders, const ModuleStamp &stamp);
// The module this program was built with, written into the program by the build.
extern const ModuleStamp BuiltSoundModule;

} // namespace ui
