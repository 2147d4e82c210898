// The sound switch and the audio registry, with the recording null mixer.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "audio/audio.h"
#include "audio/audio_controller.h"
#include "audio/audio_registry.h"
#include "audio/audio_sound.h"
#include "audio/chack_box_sound.h"
#include "audio/menu_music.h"
#include "kitchen/change_color_obj.h"
#include "kitchen/collections.h"
#include "kitchen/container.h"
#include "presentation/font_my.h"
#include "platform/null/null_platform.h"
#include "progress/prefs_file.h"
#include "temp_data_dir.h"
#include "test_world.h"

using engine::AudioSource;
using engine::GameObject;
using engine::NullMixer;
using State = ChackBoxSound::StateSound;

namespace {

// Gives each test its own store, world and recording mixer, joined through the static state of
// AudioController and Mixer. Members are destroyed in reverse order, so the mixer goes before the
// world, and the store goes last.
class AudioTest : public ::testing::Test {
protected:
    ScopedDataDir data;  // a fresh store: music and sound on, volume 1
    TestWorld tw;
    NullMixer mixer;
    engine::ClipRef tap = engine::MakeClip("tap", "sounds/tray_tap.wav", 0.2f);
    engine::ClipRef song = engine::MakeClip("song", "sounds/menu_music.wav", 12.0f);

    // The registry hooks into the creation of behaviours, so it has to be installed before a test
    // makes its first object. Reset drops the sources that an earlier test left in the static
    // lists.
    AudioTest() {
        engine::Mixer::SetCurrent(&mixer);
        AudioController::Reset();
        InstallAudioRegistry(tw.world);
    }
    // Runs before any member is destroyed, so neither the registry nor the current-mixer pointer
    // still refers to them while they go.
    ~AudioTest() override {
        AudioController::Reset();
        engine::Mixer::SetCurrent(nullptr);
    }

    // An object that makes sounds the way customers and trays do.
    AudioSource* SoundMaker(const std::string& name, bool soundFirst = false) {
        // On an object made directly like this, each component is created as it is added. The
        // order of the two calls therefore decides whether AudioSound finds a source already
        // there, and soundFirst lets tests try both.
        GameObject* o = tw.world.CreateObject(name);
        if (soundFirst) o->AddComponent<AudioSound>();
        auto* s = o->AddComponent<AudioSource>();
        if (!soundFirst) o->AddComponent<AudioSound>();
        s->clip = tap;
        return s;
    }
    // A scene music object: its own audio source and an Audio playing `clips`.
    GameObject* SceneMusic(std::vector<engine::ClipRef> clips) {
        // A template is used so that Source and Clips are filled in before the creation step of
        // Audio runs. The lambda holds its own copy of the clips.
        auto tpl = engine::MakeTemplate("SceneMusic", [clips](GameObject& root) {
            auto* source = root.AddComponent<AudioSource>();
            auto* audio = root.AddComponent<Audio>();
            audio->Source = source;
            audio->Clips = clips;
        });
        return tw.world.Instantiate(tpl, {0, 0, 0});
    }
    AudioSource* MusicSource() {
        GameObject* o = tw.world.CreateObject("Music");
        auto* s = o->AddComponent<AudioSource>();
        s->clip = song;
        s->loop = true;
        // Clip and loop are set first because subscribing is what starts the music.
        AudioController::SubscribeMusic(s);
        return s;
    }
    // Volume the mixer has for the voice a source last started.
    const NullMixer::Voice* LastVoice(const std::string& clip) const {
        // Searches from the newest voice back, since a clip that was restarted has several. The
        // result is null if the clip was never started.
        for (auto it = mixer.voices().rbegin(); it != mixer.voices().rend(); ++it)
            if (it->clip == clip) return &*it;
        return nullptr;
    }
    // Counts how often the clip was started, whether or not it is still playing.
    int Plays(const std::string& clip) const {
        return static_cast<int>(std::count(mixer.played.begin(), mixer.played.end(), clip));
    }
};

}  // namespace

TEST_F(AudioTest, TappingTheButtonCyclesTheStatesAppliesAndSavesThem) {
    auto on = engine::MakeMaterial("on", nullptr);
    auto soundOnly = engine::MakeMaterial("sound", nullptr);
    auto off = engine::MakeMaterial("off", nullptr);
    AudioSource* music = MusicSource();
    AudioSource* sound = SoundMaker("Customer");

    // As the scene makes it: materials set before the creation step runs.
    auto buttonTemplate = engine::MakeTemplate("SoundButton", [&](GameObject& root) {
        root.AddComponent<engine::MeshRenderer>();
        // The button ends up centred at y = -360, so this box reaches from -390 to -330 and the
        // taps at y = -340 fall inside it.
        root.AddComponent<engine::Collider>()->size = {60, 60};
        auto* b = root.AddComponent<ChackBoxSound>();
        b->ChackStateMusicAndSound = on;
        b->ChackStateSound = soundOnly;
        b->ChackStateOff = off;
    });
    // The position given here is deliberately not the final one: the checks below show that the
    // button moves itself when it is created.
    GameObject* button = tw.world.Instantiate(buttonTemplate, {300, 200, 0});
    auto* renderer = button->GetComponent<engine::MeshRenderer>();
    auto* box = button->GetComponent<ChackBoxSound>();
    EXPECT_EQ(box->State(), State::MusicAndSound);
    EXPECT_EQ(renderer->sharedMaterial(), on);
    // Bottom centre of the screen, just in front of the camera.
    EXPECT_FLOAT_EQ(button->position().x, 0.0f);
    EXPECT_FLOAT_EQ(button->position().y, -360.0f);
    EXPECT_FLOAT_EQ(button->position().z, -99.0f);
    // Creating the button must not start the music a second time. The count in songPlays below
    // also builds on this single start.
    ASSERT_EQ(mixer.played, std::vector<std::string>{"song"});

    struct Step {
        State state;
        engine::MaterialRef material;
        bool music, sound;
    };
    // Three taps go round the whole cycle and the fourth leaves it at "sound only". That differs
    // from the fresh store, where both are on, so the restart check at the end can't pass on
    // defaults.
    const Step steps[] = {
        {State::Sound, soundOnly, false, true},
        {State::Off, off, false, false},
        {State::MusicAndSound, on, true, true},
        {State::Sound, soundOnly, false, true},
    };
    // Starts of the song expected so far. Only the third step switches music on, which takes it
    // from 1 to 2.
    int songPlays = 1;
    for (const Step& step : steps) {
        SCOPED_TRACE(static_cast<int>(step.state));
        tw.Down(0, -340);  // through the pointer, on the button's top half
        tw.Up(0, -340);
        tw.Frame();
        EXPECT_EQ(box->State(), step.state);
        EXPECT_EQ(renderer->sharedMaterial(), step.material);
        EXPECT_EQ(music->isPlaying(), step.music);
        EXPECT_FLOAT_EQ(music->volume, step.music ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(sound->volume, step.sound ? 1.0f : 0.0f);
        if (step.music) {
            // Switching music on starts it again from the beginning.
            EXPECT_EQ(Plays("song"), ++songPlays);
            EXPECT_FLOAT_EQ(LastVoice("song")->volume, 1.0f);
        }
        // Saved into the preferences store at once.
        PrefsStatus status;
        EXPECT_EQ(PrefsFile::Shared().GetBool("IsOnMusic", &status), step.music);
        EXPECT_EQ(PrefsFile::Shared().GetBool("IsOnSound", &status), step.sound);
        EXPECT_TRUE(status.ok);
    }

    // The switches survive a restart: a new run shows "sound only".
    ASSERT_TRUE(Parser::Flush());
    // The restart is acted out by flushing the settings to the store and then forgetting the copy
    // in memory and the registered sources. With the flush left until after the reset, the choice
    // made by the taps would be gone.
    Parser::ResetForTests();
    AudioController::Reset();
    GameObject* again = tw.world.CreateObject("SoundButton2");
    // This button has neither renderer nor materials, so its state can come only from the settings
    // that were read back.
    EXPECT_EQ(again->AddComponent<ChackBoxSound>()->State(), State::Sound);
    EXPECT_FALSE(Parser::IsOnMusic);
    EXPECT_TRUE(Parser::IsOnSound);
}

TEST_F(AudioTest, MusicOnWithSoundOffShowsNoStateAndTheFirstTapTurnsAllOn) {
    // The store is loaded first and the flags are set on top, since a load afterwards would
    // overwrite them.
    Parser::Load();
    Parser::IsOnMusic = true;
    Parser::IsOnSound = false;
    AudioSource* sound = SoundMaker("Customer");
    EXPECT_FLOAT_EQ(sound->volume, 0.0f);

    GameObject* button = tw.world.CreateObject("SoundButton");
    auto* renderer = button->AddComponent<engine::MeshRenderer>();
    auto* box = button->AddComponent<ChackBoxSound>();
    // Two switches give four combinations but the button cycles through three states. Music on
    // with sound off is the one left over, and it maps to None.
    EXPECT_EQ(box->State(), State::None);
    EXPECT_EQ(renderer->sharedMaterial(), nullptr);

    // Steps the state directly, without a pointer tap, as this button has no collider.
    box->NextState();
    EXPECT_EQ(box->State(), State::MusicAndSound);
    EXPECT_TRUE(Parser::IsOnSound);
    EXPECT_FLOAT_EQ(sound->volume, 1.0f);
}

TEST_F(AudioTest, SoundOffSilencesAPlayingSoundWithoutStoppingIt) {
    AudioSource* sound = SoundMaker("Customer");
    tw.Frame();
    sound->Play();
    ASSERT_TRUE(sound->isPlaying());
    // The null mixer numbers its voices from 1, so the id of the newest voice equals the number of
    // voices.
    const int voice = static_cast<int>(mixer.voices().size());

    ASSERT_EQ(sound->voice(), voice);
    AudioController::OnOffSound(false);
    EXPECT_TRUE(sound->isPlaying());
    // The switch has to reach the voice that is already running, not just the volume used for the
    // next start. Because the voice is not stopped, switching back on makes the same one audible
    // again.
    EXPECT_FLOAT_EQ(mixer.voice(voice)->volume, 0.0f);
    EXPECT_FALSE(Parser::IsOnSound);

    AudioController::OnOffSound(true);
    EXPECT_FLOAT_EQ(mixer.voice(voice)->volume, 1.0f);
}

TEST_F(AudioTest, ASourceMadeAfterSoundOffStartsMuted) {
    AudioController::OnOffSound(false);
    struct Case {
        const char* name;
        bool soundFirst;
        bool inTemplate;
    };
    // Covers both orders of the two components, each on a plain object and in a template. In a
    // template the creation steps wait until all components are there, so the two cases take
    // different paths to registration.
    const Case cases[] = {
        {"source then AudioSound", false, false},
        {"AudioSound then source", true, false},
        {"from a template", false, true},
        {"from a template, AudioSound first", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSource* s = nullptr;
        if (c.inTemplate) {
            auto tpl = engine::MakeTemplate("Money", [&](GameObject& root) {
                if (c.soundFirst) root.AddComponent<AudioSound>();
                // The pointer leaves the lambda through the captured variable and is set once
                // Instantiate returns.
                s = root.AddComponent<AudioSource>();
                if (!c.soundFirst) root.AddComponent<AudioSound>();
            });
            tw.world.Instantiate(tpl, {0, 0, 0});
        } else {
            s = SoundMaker(c.name, c.soundFirst);
        }
        ASSERT_TRUE(AudioController::IsSubscribed(s));
        // The clip is passed in the call, so the sources made in the template need none of their
        // own.
        s->PlayOneShot(tap);
        EXPECT_FLOAT_EQ(mixer.voices().back().volume, 0.0f);
    }
    // A source without an AudioSound is not a sound of the registry (music, for one).
    GameObject* plain = tw.world.CreateObject("Plain");
    EXPECT_FALSE(AudioController::IsSubscribed(plain->AddComponent<AudioSource>()));
}

TEST_F(AudioTest, SourcesOfDestroyedObjectsAreDroppedAtTheNextSwitch) {
    AudioSource* kept = SoundMaker("Tray");
    AudioSource* gone = SoundMaker("Customer");
    tw.world.Destroy(&gone->gameObject());
    tw.Frame();
    // Destroying an object does not touch the list: the entry of the dead source stays until
    // OnOffSound next walks it, which brings the size from 2 to 1.
    EXPECT_EQ(AudioController::_sources.size(), 2u);
    AudioController::OnOffSound(false);
    ASSERT_EQ(AudioController::_sources.size(), 1u);
    EXPECT_EQ(AudioController::_sources[0].get(), kept);
    AudioController::SetVolume(0.5f);  // a dead entry would crash here
    EXPECT_FLOAT_EQ(kept->volume, 0.0f) << "a switched-off group stays silent";
    // The volume of 0.5 was set while the group was off. It is remembered then and applied now, so
    // the source goes from 0 to 0.5 and not back to 1.
    AudioController::OnOffSound(true);
    EXPECT_FLOAT_EQ(kept->volume, 0.5f);
}

TEST_F(AudioTest, MusicOffAtStartStopsTheMusicAndTheLoopStartsSilent) {
    Parser::Load();
    Parser::IsOnMusic = false;
    // Two clips make the first an opening and the second the loop. The flag must be off before
    // this line, because the music is subscribed while the object is being created.
    auto* source = SceneMusic({engine::MakeClip("intro", "sounds/intro.wav", 1.0f), song})->GetComponent<AudioSource>();
    EXPECT_EQ(AudioController::_sourcesMusic.get(), source);
    EXPECT_FALSE(source->isPlaying());
    tw.Frame();
    // The opening is never handed to the mixer. With nothing playing, the next frame moves on to
    // the loop, which runs at volume 0 until music is switched on.
    EXPECT_EQ(mixer.played, std::vector<std::string>{"song"});
    EXPECT_TRUE(source->loop);
    EXPECT_FLOAT_EQ(mixer.voices().back().volume, 0.0f);
    AudioController::OnOffMusic(true);
    EXPECT_FLOAT_EQ(LastVoice("song")->volume, 1.0f);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioTest, TheOpeningClipPlaysOnceThenTheSecondLoops) {
    SceneMusic({engine::MakeClip("intro", "sounds/intro.wav", 1.0f), song});
    // The opening starts during creation, before any frame has run.
    EXPECT_EQ(mixer.played, std::vector<std::string>{"intro"});
    EXPECT_FALSE(mixer.voices().back().loop);
    tw.Frames(10);
    EXPECT_EQ(mixer.played, std::vector<std::string>{"intro"}) << "the opening is still playing";
    // Uses up the full length of the one-second opening. The frames after it let Audio notice the
    // end and start the loop.
    mixer.Advance(1.0f);
    tw.Frames(3);
    EXPECT_EQ(mixer.played, (std::vector<std::string>{"intro", "song"}));
    EXPECT_TRUE(mixer.voices().back().loop);
}

TEST_F(AudioTest, MenuMusicPlaysOnAcrossMenuLoadsAndASceneWithItsOwnMusicReplacesIt) {
    engine::World& w = tw.world;
    auto menuMusic = engine::MakeTemplate("MenuMusic", [&](GameObject& root) {
        auto* s = root.AddComponent<AudioSource>();
        s->clip = song;
        s->loop = true;
        root.AddComponent<MenuMusic>();
    });
    auto gameSong = engine::MakeClip("game", "sounds/game.wav", 10.0f);
    // The menu scene has no audio source of its own, only the template to make the music from. The
    // other scene puts a source next to its Audio, and that difference decides whether the menu
    // music carries on.
    w.RegisterScene("menu", [&](engine::World& world) {
        auto* a = world.CreateObject("Audio")->AddComponent<Audio>();
        a->MusicPref = menuMusic;
    });
    w.RegisterScene("test2d", [&](engine::World& world) {
        GameObject* o = world.CreateObject("Audio");
        auto* s = o->AddComponent<AudioSource>();
        s->clip = gameSong;
        s->loop = true;
        o->AddComponent<Audio>();
    });
    auto menuMusicObjects = [&] {
        // Objects marked for destruction can still be in the world's list, so they are left out of
        // the count.
        int n = 0;
        for (GameObject* o : w.Objects())
            if (!o->isDestroying() && o->GetComponent<MenuMusic>()) ++n;
        return n;
    };

    w.LoadSceneNow("menu");
    w.Step(0.016f);
    EXPECT_EQ(mixer.played, std::vector<std::string>{"song"});
    EXPECT_EQ(menuMusicObjects(), 1);
    // Kept to show after the reload that the very same source is still the music, and not a new
    // one playing the same clip.
    AudioSource* music = AudioController::_sourcesMusic.get();
    ASSERT_NE(music, nullptr);

    // Unlike LoadSceneNow this only requests the load, so two steps are run to get the load and
    // the start of the new scene done before the checks.
    w.LoadScene("menu");
    w.Step(0.016f);
    w.Step(0.016f);
    EXPECT_EQ(mixer.played, std::vector<std::string>{"song"}) << "not restarted";
    EXPECT_EQ(menuMusicObjects(), 1);
    EXPECT_EQ(AudioController::_sourcesMusic.get(), music);
    EXPECT_TRUE(music->isPlaying());

    w.LoadScene("test2d");
    w.Step(0.016f);
    w.Step(0.016f);
    EXPECT_EQ(menuMusicObjects(), 0);
    EXPECT_EQ(mixer.played, (std::vector<std::string>{"song", "game"}));
    EXPECT_FALSE(LastVoice("song")->playing) << "a looping source stops with its object";
    ASSERT_NE(AudioController::_sourcesMusic.get(), nullptr);
    // The registered music now belongs to the scene's own object, which has the name "Audio"; the
    // menu music was made by a template called "MenuMusic".
    EXPECT_EQ(AudioController::_sourcesMusic->gameObject().name, "Audio");
}

// Every behaviour that makes sounds gives itself a source the switch reaches;
// the grill's only when it has a sound to make.
TEST_F(AudioTest, SoundMakersRegisterTheirOwnSources) {
    struct Case {
        const char* what;
        std::function<void(GameObject&)> make;
        bool registered;
    };
    // The grill appears twice because its registration depends on a field: only with a Grill clip
    // set does it join the registry.
    const Case cases[] = {
        {"food item", [](GameObject& o) { o.AddComponent<Container>(); }, true},
        {"tray", [](GameObject& o) { o.AddComponent<Collections>(); }, true},
        {"grill without sounds", [](GameObject& o) { o.AddComponent<ChangeColorObj>(); }, false},
        {"grill with a sound", [this](GameObject& o) { o.AddComponent<ChangeColorObj>()->Grill = tap; }, true},
        {"counting label",
         [this](GameObject& o) {
             auto* label = o.AddComponent<FontMy>();
             label->isSound = true;
             label->clip = tap;
         },
         true},
    };
    for (const Case& c : cases) {
        // Built the way a template builds it: the fields are set before the creation steps.
        tw.world.BeginBuild();
        GameObject* o = tw.world.CreateObject(c.what);
        c.make(*o);
        tw.world.EndBuild();
        // Lets the start steps run too, so a source or an AudioSound added there is also seen.
        tw.Frame();  // started
        auto* source = o->GetComponent<AudioSource>();
        // Even the grill without sounds has an AudioSource. What it lacks is the AudioSound, and
        // the last two checks show that registration goes together with that component.
        ASSERT_NE(source, nullptr) << c.what;
        EXPECT_FALSE(source->playOnAwake) << c.what;
        EXPECT_EQ(AudioController::IsSubscribed(source), c.registered) << c.what;
        EXPECT_EQ(o->GetComponent<AudioSound>() != nullptr, c.registered) << c.what;
    }
}

TEST_F(AudioTest, TheRegistryKeepsAHookInstalledBeforeIt) {
    engine::World w;
    int seen = 0;
    // Set before InstallAudioRegistry, which has to call this hook as well as its own. The two
    // components added below give a count of 2, and the subscription shows that the registry's
    // part ran too.
    w.onBehaviourCreated = [&](engine::Behaviour&) { ++seen; };
    InstallAudioRegistry(w);
    GameObject* o = w.CreateObject("Customer");
    auto* s = o->AddComponent<AudioSource>();
    o->AddComponent<AudioSound>();
    EXPECT_EQ(seen, 2);
    EXPECT_TRUE(AudioController::IsSubscribed(s));
    // Makes the fixture's world the current one again before the local world is destroyed at the
    // end of the test.
    tw.world.MakeCurrent();
}

TEST_F(AudioTest, ASecondMenuMusicObjectReplacesTheFirst) {
    GameObject* first = tw.world.CreateObject("MenuMusic");
    first->AddComponent<MenuMusic>();
    GameObject* second = tw.world.CreateObject("MenuMusic");
    second->AddComponent<MenuMusic>();
    // No frame has run yet, so the first object is only marked for destruction. The search at the
    // end must therefore pass over it and return the second.
    EXPECT_TRUE(first->isDestroying());
    EXPECT_FALSE(second->isDestroying());
    tw.world.LoadSceneNow("none-registered");  // logs, changes nothing
    EXPECT_EQ(MenuMusic::Find(tw.world), second->GetComponent<MenuMusic>());
}

// The same switches through SDL_mixer (the dummy audio driver under CTest):
// what reaches the mixer's channels, read back from SDL_mixer itself.
#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/assets.h"
#include "platform/sdl/sdl_mixer.h"

namespace {
// Voice ids of the SDL mixer carry their channel in the low byte, plus one.
int ChannelOf(int voice) { return voice % 256 - 1; }
// A volume of -1 makes Mix_Volume report the channel's volume without changing it. For the
// channel, an id of 260 leaves 4 in the low byte, which is channel 3.
int ChannelVolume(int voice) { return Mix_Volume(ChannelOf(voice), -1); }
}  // namespace

// Plays real files through SDL_mixer, so it doesn't use the fixture with its null mixer. Where
// audio or a device can't be opened the test is skipped and does not fail.
TEST(SdlAudioTest, TheSwitchesMuteTheChannelsAndRestartTheMusic) {
    ScopedDataDir data;
    TestWorld tw;
    // Silent unless SDL_AUDIODRIVER asks for a real device.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) GTEST_SKIP() << "no SDL audio: " << SDL_GetError();
    engine::Assets::SetRoot(SNACK_SOURCE_DIR "/assets");
    {
        // The mixer lives in an inner block so that, once the checks have run, it is destroyed
        // before the audio subsystem is shut down.
        sdl_backend::SdlMixer mixer;
        if (!mixer.Open()) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            GTEST_SKIP() << "no audio device";
        }
        engine::Mixer::SetCurrent(&mixer);
        AudioController::Reset();
        InstallAudioRegistry(tw.world);

        GameObject* grill = tw.world.CreateObject("Grill");
        auto* sizzle = grill->AddComponent<AudioSource>();
        grill->AddComponent<AudioSound>();
        sizzle->clip = engine::MakeClip("sizzle", "sounds/grill_sizzle_loop.wav");
        sizzle->loop = true;
        GameObject* musicObject = tw.world.CreateObject("Music");
        auto* music = musicObject->AddComponent<AudioSource>();
        music->clip = engine::MakeClip("music", "sounds/menu_music_loop.wav");
        music->loop = true;

        sizzle->Play();
        AudioController::SubscribeMusic(music);
        ASSERT_TRUE(sizzle->isPlaying()) << "the sound file loads and plays";
        ASSERT_TRUE(music->isPlaying());
        // Muting and unmuting leave the voice running, so this one id serves for all the sizzle
        // checks. The music is stopped and started instead, so its id is asked for again each
        // time.
        const int sizzleVoice = sizzle->voice();
        ASSERT_EQ(ChannelVolume(sizzleVoice), MIX_MAX_VOLUME);

        AudioController::OnOffSound(false);
        EXPECT_EQ(ChannelVolume(sizzleVoice), 0);
        EXPECT_TRUE(sizzle->isPlaying()) << "silent, not stopped";
        AudioController::OnOffSound(true);
        EXPECT_EQ(ChannelVolume(sizzleVoice), MIX_MAX_VOLUME);

        AudioController::OnOffMusic(false);
        EXPECT_FALSE(music->isPlaying());
        const int stoppedVoice = music->voice();
        AudioController::OnOffMusic(true);
        EXPECT_TRUE(music->isPlaying());
        EXPECT_NE(music->voice(), stoppedVoice) << "started again from the beginning";
        EXPECT_EQ(ChannelVolume(music->voice()), MIX_MAX_VOLUME);

        // Every sound of the game loads and plays.
        int files = 0;
        for (const auto& e : std::filesystem::directory_iterator(SNACK_SOURCE_DIR "/assets/sounds")) {
            if (e.path().extension() != ".wav") continue;
            ++files;
            const auto clip = engine::MakeClip(e.path().stem().string(), "sounds/" + e.path().filename().string());
            // Played once at volume 0 on the mixer itself, past the registry and its switches. An
            // id above 0 means that the file was loaded and given a channel, and the Stop right
            // after frees that channel, so the number of files can exceed the number of channels.
            const int voice = mixer.Play(*clip, false, 0.0f);
            EXPECT_GT(voice, 0) << e.path();
            mixer.Stop(voice);
        }
        // A lower bound, so that an empty sounds folder can't let the loop pass without checking
        // anything.
        EXPECT_GE(files, 12);

        // The registry and the current mixer are cleared while the mixer still exists. The world
        // outlives this block, and its sources must not reach a destroyed mixer.
        AudioController::Reset();
        engine::Mixer::SetCurrent(nullptr);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
