#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

namespace torvane {

// The functions of SDL and SDL_mixer the sound layer calls. The libraries, with the codec and
// audio-server libraries they pull in, are loaded by the sound worker, not with the program:
// loading them would delay the frozen picture at start.
struct SdlLibrary {
  decltype(&::SDL_InitSubSystem) SDL_InitSubSystem = nullptr;
  decltype(&::SDL_QuitSubSystem) SDL_QuitSubSystem = nullptr;
  decltype(&::SDL_SetHint) SDL_SetHint = nullptr;
  decltype(&::SDL_GetAudioDeviceStatus) SDL_GetAudioDeviceStatus = nullptr;
  decltype(&::SDL_RWFromConstMem) SDL_RWFromConstMem = nullptr;
  decltype(&::SDL_LoadWAV_RW) SDL_LoadWAV_RW = nullptr;
  decltype(&::SDL_FreeWAV) SDL_FreeWAV = nullptr;
  decltype(&::SDL_BuildAudioCVT) SDL_BuildAudioCVT = nullptr;
  decltype(&::SDL_ConvertAudio) SDL_ConvertAudio = nullptr;
  decltype(&::Mix_OpenAudio) Mix_OpenAudio = nullptr;
  decltype(&::Mix_CloseAudio) Mix_CloseAudio = nullptr;
  decltype(&::Mix_Quit) Mix_Quit = nullptr;
  decltype(&::Mix_QuerySpec) Mix_QuerySpec = nullptr;
  decltype(&::Mix_ChannelFinished) Mix_ChannelFinished = nullptr;
  decltype(&::Mix_AllocateChannels) Mix_AllocateChannels = nullptr;
  decltype(&::Mix_GetChunk) Mix_GetChunk = nullptr;
  decltype(&::Mix_QuickLoad_RAW) Mix_QuickLoad_RAW = nullptr;
  decltype(&::Mix_PlayChannel) Mix_PlayChannel = nullptr;
  decltype(&::Mix_Playing) Mix_Playing = nullptr;
  decltype(&::Mix_HaltChannel) Mix_HaltChannel = nullptr;
  decltype(&::Mix_FreeChunk) Mix_FreeChunk = nullptr;
};

// Loads the libraries at the first call, from any thread, and sets the hints the program decodes
// and opens with; null when they cannot be loaded, and then no sound is heard.
const SdlLibrary* sdlLibrary();

}  // namespace torvane
