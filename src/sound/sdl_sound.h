#pragma once

#include "core/bytes.h"
#include "tools/sound_player.h"

namespace torvane {

// Makes a sound ready to play: opens the audio device unless it is open and converts the sound to
// the device's format, in the background, so that its first playSound is as quick as the later
// ones. Returns at once; does nothing for a sound already converted, nor within a second of an
// open that failed. Opening, reopening and closing the device, and converting a sound, never
// happen on the caller's thread.
void prepareSound(ByteView wav, bool loop = false);

// Starts an independent playback of a WAV file held in memory (PCM 8 or 16 bit, Microsoft
// ADPCM) and returns at once, never waiting for the sound server; the caller may release `wav`
// straight away. Sounds already playing go on. A sound not prepared, or asked for while the
// device is being opened, starts once it is converted and the device open (the same sound asked
// for again meanwhile plays once), and is dropped when that takes over a second. A lost device
// (a restarted sound server) is reopened at the next sound, at most once a second. Returns false
// only when the bytes are no WAV file with a format and a non-empty data chunk; without a working
// audio device it still returns true and nothing is heard.
bool playSound(ByteView wav, bool loop = false);

// Silences every playback at once, looping or not, also those waiting for the device, without
// waiting for them to wind down.
void stopSound();

// The tools' sound player, playing through the functions above.
SoundPlayer& sdlSoundPlayer();

// Releases the audio device at program exit; safe when sound was never used or is still playing.
// Waits for the device to close for at most 0.4 s, and not at all once an open has taken over
// 2 s: a sound server may hold that forever.
void shutdownSound();

}  // namespace torvane
