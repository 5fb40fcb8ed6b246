// The sound module: the program loads it (with Qt Multimedia) the first time it plays a sound.

#include "ui/audio_sink.h"

extern "C" Q_DECL_EXPORT ui::SoundSink *kmitavka_sound_sink() { return new ui::AudioSink; }
