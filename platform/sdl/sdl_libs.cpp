/*
 * Fills three tables of function pointers, one for each media library, on the first call of
 * ImageLib, FontLib or SoundLib. Each goes through Load, which opens the library, lets a lambda
 * bind every slot and returns the table only if all were found. The outcome is kept in a
 * function-local static, so a failure is remembered as well and not tried again. Callers must
 * check for null before using a table.
 */
#include "platform/sdl/sdl_libs.h"

#include <atomic>
#include <mutex>
#include <string>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include "engine/log.h"

namespace sdl_backend {

namespace {

// Atomic because the statics guard each library separately, so two threads may be loading
// different ones at once.
std::atomic<int> gLoaded{0};

#ifdef __EMSCRIPTEN__
template <class F>
void Bind(F& slot, F function, const char*, void*, bool&) {
    slot = function;
}
#define SNACK_BIND(slot, name) Bind(slot, &name, #name, lib, ok)
// Nothing to open, but Load takes null as failure, so any non-null value will do; Bind ignores it.
void* Open(const char*) { return reinterpret_cast<void*>(1); }
#else
// By name only: the game is not linked against the library.
template <class F>
void Bind(F& slot, const char* name, void* lib, bool& ok) {
    // The slot's type comes from the SDL headers, so the cast gives the looked-up address the
    // declared signature. `ok` is only ever cleared, so one missing name fails the whole table.
    slot = reinterpret_cast<F>(dlsym(lib, name));
    if (!slot) ok = false;
}
#define SNACK_BIND(slot, name) Bind(slot, #name, lib, ok)
// RTLD_NOW makes unresolved symbols fail here, where it can be reported, rather than at a later
// call; RTLD_LOCAL keeps the library's symbols out of later lookups by others.
void* Open(const char* soname) { return dlopen(soname, RTLD_NOW | RTLD_LOCAL); }
#endif

// Loads `soname` and fills `api` with `bind`; null when either fails.
template <class Api, class Binder>
const Api* Load(const char* what, const char* soname, Api& api, Binder bind) {
    void* lib = Open(soname);
    if (!lib) {
#ifndef __EMSCRIPTEN__
        // Read once into a variable because dlerror clears its message when called.
        const char* why = dlerror();
        engine::Log::Warning(std::string("Could not load ") + what + " (" + (why ? why : soname) + ")");
#endif
        return nullptr;
    }
    bool ok = true;
    bind(lib, ok);
    if (!ok) {
        engine::Log::Warning(std::string("Could not load ") + what + ": " + soname + " lacks a function the game uses");
        return nullptr;
    }
    ++gLoaded;
    return &api;
}

}  // namespace

const ImageApi* ImageLib() {
    // Static because the returned pointer refers to it for the rest of the run; the lambda can
    // also use it without a capture.
    static ImageApi api{};
    static const ImageApi* loaded = Load("pictures (SDL2_image)", "libSDL2_image-2.0.so.0", api, [](void* lib, bool& ok) {
        SNACK_BIND(api.Init, IMG_Init);
        SNACK_BIND(api.Quit, IMG_Quit);
        SNACK_BIND(api.LoadSizedSVG_RW, IMG_LoadSizedSVG_RW);
        SNACK_BIND(api.SavePNG, IMG_SavePNG);
        (void)lib;
    });
    return loaded;
}

const FontApi* FontLib() {
    static FontApi api{};
    static const FontApi* loaded = Load("fonts (SDL2_ttf)", "libSDL2_ttf-2.0.so.0", api, [](void* lib, bool& ok) {
        SNACK_BIND(api.Init, TTF_Init);
        SNACK_BIND(api.Quit, TTF_Quit);
        SNACK_BIND(api.OpenFont, TTF_OpenFont);
        SNACK_BIND(api.CloseFont, TTF_CloseFont);
        SNACK_BIND(api.FontHeight, TTF_FontHeight);
        SNACK_BIND(api.GlyphMetrics32, TTF_GlyphMetrics32);
        SNACK_BIND(api.RenderGlyph32_Blended, TTF_RenderGlyph32_Blended);
        SNACK_BIND(api.SetFontSize, TTF_SetFontSize);
        (void)lib;
    });
    return loaded;
}

const SoundApi* SoundLib() {
    static SoundApi api{};
    static const SoundApi* loaded = Load("sound (SDL2_mixer)", "libSDL2_mixer-2.0.so.0", api, [](void* lib, bool& ok) {
        SNACK_BIND(api.Init, Mix_Init);
        SNACK_BIND(api.Quit, Mix_Quit);
        SNACK_BIND(api.OpenAudioDevice, Mix_OpenAudioDevice);
        SNACK_BIND(api.CloseAudio, Mix_CloseAudio);
        SNACK_BIND(api.AllocateChannels, Mix_AllocateChannels);
        SNACK_BIND(api.LoadWAV_RW, Mix_LoadWAV_RW);
        SNACK_BIND(api.FreeChunk, Mix_FreeChunk);
        SNACK_BIND(api.PlayChannelTimed, Mix_PlayChannelTimed);
        SNACK_BIND(api.HaltChannel, Mix_HaltChannel);
        SNACK_BIND(api.Playing, Mix_Playing);
        SNACK_BIND(api.Volume, Mix_Volume);
        (void)lib;
    });
    return loaded;
}

// Failed loads are not counted, so the result runs from 0 to 3.
int MediaLibrariesLoaded() { return gLoaded.load(); }

}  // namespace sdl_backend
