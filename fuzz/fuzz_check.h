// What the fuzz targets share: a check that stops the run with a message
// (libFuzzer keeps the input that made it stop), and quiet logging.
#pragma once
#include <cstdio>
#include <cstdlib>

#include "engine/log.h"

#define FUZZ_CHECK(cond, what)                                                  \
    do {                                                                        \
        if (!(cond)) {                                                          \
            std::fprintf(stderr, "fuzz check failed: %s (%s)\n", what, #cond); \
            std::abort();                                                       \
        }                                                                       \
    } while (0)

// Checks what a run logged and empties the log when the run ends, however it
// ends: no log line holds a long piece of the input, and what a run logs is
// freed in the same run (so libFuzzer sees no leak to look for).
struct FuzzLogScope {
    FuzzLogScope() {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
    }
    ~FuzzLogScope() {
        for (const engine::LogEntry& e : engine::Log::Entries())
            FUZZ_CHECK(e.text.size() < 1000, "no log line holds a long piece of the input");
        engine::Log::Clear();
    }
};
