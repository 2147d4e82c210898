/*
 * Checks the gate put in front of a mixer until sound is allowed: loops pass at once, while
 * one-shot sounds are dropped until the permission callback says yes. The tests play through the
 * gate and read the inner mixer to see what arrived. Once open, the gate stays open and hands
 * volume, stop and time on to the inner mixer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/gated_mixer.h"
#include "platform/null/null_platform.h"

using engine::AudioClip;
using engine::GatedMixer;
using engine::NullMixer;

namespace {

// The gate is built from inner and from a callback that reads allowed through this. Both must stay
// declared before it, and a Fixture must not be copied or moved.
struct Fixture {
    NullMixer inner;
    bool allowed = false;
    GatedMixer gate{inner, [this] { return allowed; }};
    AudioClip click{"click", "sounds/button_click.wav", 0.2f};
    AudioClip music{"music", "sounds/music.wav", 30.0f};
};

}  // namespace

TEST(GatedMixerTest, BeforeSoundIsAllowedOnlyLoopsGetThrough) {
    struct Case {
        const char* name;
        bool loop;
        bool allowed;
        bool plays;
    };
    const Case cases[] = {
        {"one-shot before the first tap", false, false, false},
        {"loop before the first tap", true, false, true},
        {"one-shot after the first tap", false, true, true},
        {"loop after the first tap", true, true, true},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.allowed = c.allowed;
        // A voice number of 0 means that the sound was dropped.
        const int voice = f.gate.Play(c.loop ? f.music : f.click, c.loop, 0.5f);
        EXPECT_EQ(voice != 0, c.plays) << c.name;
        EXPECT_EQ(f.inner.played.size(), c.plays ? 1u : 0u) << c.name;
        if (c.plays) {
            EXPECT_TRUE(f.gate.IsPlaying(voice)) << c.name;
            EXPECT_FLOAT_EQ(f.inner.voice(voice)->volume, 0.5f) << c.name;
        }
    }
}

TEST(GatedMixerTest, SoundsDroppedBeforeTheTapDoNotComeOutWithIt) {
    Fixture f;
    for (int i = 0; i < 5; ++i) f.gate.Play(f.click, false, 1.0f);
    f.allowed = true;
    f.gate.Play(f.click, false, 1.0f);
    // One click out of six calls: the five early ones were discarded, not queued.
    EXPECT_EQ(f.inner.played, std::vector<std::string>{"click"});
}

TEST(GatedMixerTest, OnceOpenItStaysOpenAndPassesControlThrough) {
    Fixture f;
    f.allowed = true;
    const int voice = f.gate.Play(f.music, true, 1.0f);
    f.allowed = false;  // asked no more once it said yes
    EXPECT_TRUE(f.gate.open());
    EXPECT_NE(f.gate.Play(f.click, false, 1.0f), 0);

    f.gate.SetVolume(voice, 0.25f);
    EXPECT_FLOAT_EQ(f.inner.voice(voice)->volume, 0.25f);
    f.gate.Stop(voice);
    EXPECT_FALSE(f.gate.IsPlaying(voice));

    const int shortOne = f.gate.Play(f.click, false, 1.0f);
    // Time reaches the inner mixer through the gate, so the click has run out after a second.
    f.gate.Advance(1.0f);  // the click is 0.2 s long
    EXPECT_FALSE(f.gate.IsPlaying(shortOne));
}
