#include "sound/sdl_library.h"

#include <optional>

#include "system/shared_library.h"

namespace torvane {
namespace {

std::optional<SdlLibrary> loadSdl() {
  SdlLibrary s;
  if (!bindFunctions(openSharedLibrary("libSDL2-2.0.so.0"),
                     {{"SDL_InitSubSystem", s.SDL_InitSubSystem},
                      {"SDL_QuitSubSystem", s.SDL_QuitSubSystem},
                      {"SDL_SetHint", s.SDL_SetHint},
                      {"SDL_GetAudioDeviceStatus", s.SDL_GetAudioDeviceStatus},
                      {"SDL_RWFromConstMem", s.SDL_RWFromConstMem},
                      {"SDL_LoadWAV_RW", s.SDL_LoadWAV_RW},
                      {"SDL_FreeWAV", s.SDL_FreeWAV},
                      {"SDL_BuildAudioCVT", s.SDL_BuildAudioCVT},
                      {"SDL_ConvertAudio", s.SDL_ConvertAudio}}) ||
      !bindFunctions(openSharedLibrary("libSDL2_mixer-2.0.so.0"),
                     {{"Mix_OpenAudio", s.Mix_OpenAudio},
                      {"Mix_CloseAudio", s.Mix_CloseAudio},
                      {"Mix_Quit", s.Mix_Quit},
                      {"Mix_QuerySpec", s.Mix_QuerySpec},
                      {"Mix_ChannelFinished", s.Mix_ChannelFinished},
                      {"Mix_AllocateChannels", s.Mix_AllocateChannels},
                      {"Mix_GetChunk", s.Mix_GetChunk},
                      {"Mix_QuickLoad_RAW", s.Mix_QuickLoad_RAW},
                      {"Mix_PlayChannel", s.Mix_PlayChannel},
                      {"Mix_Playing", s.Mix_Playing},
                      {"Mix_HaltChannel", s.Mix_HaltChannel},
                      {"Mix_FreeChunk", s.Mix_FreeChunk}})) {
    return std::nullopt;
  }
  // A compressed file pads its last block; its fact chunk tells how many samples are real, and
  // a loop must not play the padding.
  s.SDL_SetHint(SDL_HINT_WAVE_FACT_CHUNK, "ignorezero");
  // The flame's last compressed block is a partial one, which SDL would otherwise drop.
  s.SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "dropframe");
  // The program handles termination signals itself; SDL's handlers would only swallow them.
  s.SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  return s;
}

}  // namespace

const SdlLibrary* sdlLibrary() {
  static const std::optional<SdlLibrary> loaded = loadSdl();
  return loaded ? &*loaded : nullptr;
}

}  // namespace torvane
