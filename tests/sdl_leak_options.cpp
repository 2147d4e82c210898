// SDL's video and audio drivers load system libraries and unload them at quit
// while those still hold small allocations; the leak checker of the sanitizer
// build would report them as leaks of ours. This binary runs only the tests
// that start SDL, so it turns leak checking off; the game's own code is leak
// checked by the other test binary. Address and undefined-behaviour checks stay on.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
