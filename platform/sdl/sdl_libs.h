// SDL2_image, SDL2_ttf and SDL2_mixer, loaded the first time a picture, a
// glyph or a sound needs them: a headless day that draws nothing, measures
// its glyphs from the cache and plays no sound never loads them, nor the
// codecs and font shapers they bring (some sixty libraries). The browser
// build links them in and uses them directly.
#pragma once
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

namespace sdl_backend {

struct ImageApi {
    decltype(&IMG_Init) Init;
    decltype(&IMG_Quit) Quit;
    decltype(&IMG_LoadSizedSVG_RW) LoadSizedSVG_RW;
    decltype(&IMG_SavePNG) SavePNG;
};

struct FontApi {
    decltype(&TTF_Init) Init;
    decltype(&TTF_Quit) Quit;
    decltype(&TTF_OpenFont) OpenFont;
    decltype(&TTF_CloseFont) CloseFont;
    decltype(&TTF_FontHeight) FontHeight;
    decltype(&TTF_GlyphMetrics32) GlyphMetrics32;
    decltype(&TTF_RenderGlyph32_Blended) RenderGlyph32_Blended;
    decltype(&TTF_SetFontSize) SetFontSize;
};

struct SoundApi {
    decltype(&Mix_Init) Init;
    decltype(&Mix_Quit) Quit;
    decltype(&Mix_OpenAudioDevice) OpenAudioDevice;
    decltype(&Mix_CloseAudio) CloseAudio;
    decltype(&Mix_AllocateChannels) AllocateChannels;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW;
    decltype(&Mix_FreeChunk) FreeChunk;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed;
    decltype(&Mix_HaltChannel) HaltChannel;
    decltype(&Mix_Playing) Playing;
    decltype(&Mix_Volume) Volume;
};

// Each loads its library on the first call (thread-safe) and stays loaded;
// null, said once in the log, when the library or one of its functions is
// missing. Their errors are SDL's (SDL_GetError).
const ImageApi* ImageLib();
const FontApi* FontLib();
const SoundApi* SoundLib();

// How many of the three this process has loaded (for tests).
int MediaLibrariesLoaded();

}  // namespace sdl_backend
