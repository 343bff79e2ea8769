/*
 * Steps a test world frame by frame and checks when audio sources start, move on and stop, and how
 * loud they are. A source keeps a play position that advances by unscaled frame time times pitch;
 * one-shots run beside it, and the listener's static volume and pause act on sources from outside.
 * The fixture gives its tests one speaker with a one-second clip. The last test goes the whole way
 * from content files through the packer and bundles to a source that finds its clip by name.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/AudioClip.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/ContentPacker.h"
#include "engine/assets/DocumentAsset.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "support/World.h"

namespace {

using engine::AudioClip;
using engine::AudioListener;
using engine::AudioSource;

// Frames are 1/32 s.
class AudioSourceTest : public ::testing::Test {
protected:
    // Declared first, so the world is there before SetUp creates an object and is destroyed after
    // the clips.
    testsupport::World w;
    // In frames at pitch 1, this clip lasts 32 and the chime 16; the step counts below are derived
    // from that.
    std::shared_ptr<AudioClip> click = std::make_shared<AudioClip>("click", 1.0f);
    std::shared_ptr<AudioClip> chime = std::make_shared<AudioClip>("chime", 0.5f);
    AudioSource* source = nullptr;

    void SetUp() override {
        source = &engine::SceneObject::Create("Speaker").AddComponent<AudioSource>();
        source->SetClip(click);
    }
    // Volume and pause are set through static functions, so a test that left them changed could
    // silence the next one.
    void TearDown() override {
        AudioListener::SetVolume(1);
        AudioListener::SetPause(false);
    }
};

TEST_F(AudioSourceTest, PlaysForTheClipsLengthOverThePitch) {
    struct Case {
        const char* name;
        float pitch;
        int frames;  // the frame in which it ends
    };
    // The end frame is length * 32 / |pitch|: at 0.5 that is 1 * 32 / 0.5 = 64.
    const Case cases[] = {
        {"pitch 1", 1, 32},
        {"pitch 2", 2, 16},
        {"pitch 0.5", 0.5f, 64},
        {"backwards from the end", -1, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        source->pitch = c.pitch;
        source->Play();
        // Playing backwards starts at the clip's end, 1 s, not at 0.
        EXPECT_FLOAT_EQ(source->time(), c.pitch < 0 ? 1 : 0);
        w.Step(c.frames - 1);
        EXPECT_TRUE(source->isPlaying());
        // One frame before the end. At pitch 2 the position is 1 - 2/32 = 0.9375; backwards it has
        // come down to 1/32.
        EXPECT_FLOAT_EQ(source->time(), c.pitch < 0 ? 1.0f / 32 : 1 - std::abs(c.pitch) / 32);
        w.Step();
        EXPECT_FALSE(source->isPlaying());
        EXPECT_FLOAT_EQ(source->time(), 0) << "it rewinds at its end";
    }
    source->pitch = 1;
    source->loop = true;
    source->Play();
    // 40 frames are 1.25 s, so the one-second clip has wrapped once and stands at 0.25.
    w.Step(40);
    EXPECT_TRUE(source->isPlaying()) << "a looping clip goes on";
    EXPECT_FLOAT_EQ(source->time(), 0.25f);
}

TEST_F(AudioSourceTest, RunsOnUnscaledTimeAndHoldsWhilePaused) {
    engine::Time::SetTimeScale(0);
    source->Play();
    w.Step(8);
    EXPECT_FLOAT_EQ(source->time(), 0.25f) << "sound does not slow down with the game";

    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    w.Step(8);
    EXPECT_FLOAT_EQ(source->time(), 0.25f);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    source->Pause();
    // Play depends on the state: after Pause it resumes at the held position, while a second call
    // with the source running goes back to 0.
    source->Play();
    EXPECT_FLOAT_EQ(source->time(), 0.25f) << "playing a paused source resumes it";
    source->Play();
    EXPECT_FLOAT_EQ(source->time(), 0) << "playing a playing source starts it again";

    w.Step(8);
    AudioListener::SetPause(true);
    // The position was 0.25 when the pause began, and these 8 frames must not move it to 0.5.
    w.Step(8);
    EXPECT_FLOAT_EQ(source->time(), 0.25f) << "the listener's pause holds every source";
    AudioListener::SetPause(false);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0);

    source->Play();
    source->gameObject().SetActive(false);
    EXPECT_FALSE(source->isPlaying()) << "hiding the source stops it";
}

TEST_F(AudioSourceTest, OneShotsPlayBesideTheClip) {
    source->PlayOneShot(chime);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip(), click) << "a one-shot leaves the clip as it is";
    // The pitch changes after the one-shot has started and still applies: 0.5 s * 32 / 2 = 8
    // frames, hence 7 steps and then one more.
    source->pitch = 2;
    w.Step(7);
    EXPECT_TRUE(source->isPlaying());
    w.Step();
    EXPECT_FALSE(source->isPlaying()) << "0.5 s at pitch 2";

    source->PlayOneShot(chime);
    source->PlayOneShot(click);
    // Pitch is still 2, so the chime ends after these 8 frames while the click needs 16.
    w.Step(8);
    EXPECT_TRUE(source->isPlaying()) << "the longer one still plays";
    source->Stop();
    EXPECT_FALSE(source->isPlaying()) << "stopping ends the one-shots too";

    source->PlayOneShot(nullptr);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(w.Log().Contains("audio source on 'Speaker': PlayOneShot without a clip"));
}

TEST_F(AudioSourceTest, VolumeMuteAndTheListener) {
    auto& music = engine::SceneObject::Create("Music").AddComponent<AudioSource>();
    music.ignoreListenerVolume = true;
    music.volume = 0.75f;
    source->volume = 0.5f;
    // Audible volume is the source's own volume times the listener's, so 0.5 * 0 is 0;
    // ignoreListenerVolume takes the second factor out.
    AudioListener::SetVolume(0);
    EXPECT_FLOAT_EQ(source->AudibleVolume(), 0) << "sound effects off";
    EXPECT_FLOAT_EQ(music.AudibleVolume(), 0.75f) << "leaves the music audible";
    AudioListener::SetVolume(1);
    EXPECT_FLOAT_EQ(source->AudibleVolume(), 0.5f);
    music.volume = 0;
    EXPECT_FLOAT_EQ(source->AudibleVolume(), 0.5f) << "and music off leaves the effects";
    source->mute = true;
    EXPECT_FLOAT_EQ(source->AudibleVolume(), 0);
    // A listener volume above 1 is clamped to 1.
    AudioListener::SetVolume(3);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
}

TEST_F(AudioSourceTest, ASourceWithoutAClipStaysSilent) {
    source->SetClip(nullptr);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    source->SetClip(click);
    source->Play();
    // Setting a clip also updates clipName, the field by which a template chooses its clip.
    source->SetClip(chime);
    EXPECT_FALSE(source->isPlaying()) << "another clip stops the source";
    EXPECT_EQ(source->clipName, "chime");
}

TEST(AudioDocument, AClipPackedFromContentIsSetFromATemplateByName) {
    testsupport::World w;
    testsupport::TempDir content;
    content.Write("Audios/heartbeat.clip", R"({"length": 1.5})");
    content.Write("Blueprints/Speaker.blueprint", R"({"kind": "template", "root": {"name": "Speaker", "components": [
        {"type": "AudioSource", "fields": {"clipName": "heartbeat", "loop": false, "volume": 0.5, "mute": false,
                                           "pitch": 3, "playOnAwake": true, "ignoreListenerVolume": true,
                                           "spatialBlend": 1, "maxDistance": 120}},
        {"type": "AudioListener"}]}})");
    auto out = w.Dir().Path() / "packed";
    // The last argument names the platform, which becomes a folder under the output. Bundle paths
    // below it are in lower case, so Blueprints/Speaker becomes blueprints/speaker.
    auto report = engine::ContentPacker::Pack({content.Str(), out.string(), (out / "builtin.bundle").string(), "Android"});
    ASSERT_TRUE(report.ok) << report.error;
    // Clip names are looked up among the loaded bundles, so the audio bundle has to be loaded
    // before the template is instantiated, or the source would find nothing to play on waking.
    auto audios = engine::Bundle::LoadFromFile((out / "Android/audios/heartbeat").string());
    auto blueprints = engine::Bundle::LoadFromFile((out / "Android/blueprints/speaker").string());
    ASSERT_TRUE(audios && blueprints);
    // The look-up ignores case and gives the very object the bundle holds.
    EXPECT_EQ(engine::AudioClips::Find("HeartBeat"), audios->LoadAsset<AudioClip>("heartbeat"));

    engine::SceneObject* speaker = blueprints->LoadAsset<engine::DocumentAsset>("Speaker")->Instantiate();
    ASSERT_NE(speaker, nullptr);
    auto* source = speaker->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->clip());
    EXPECT_FLOAT_EQ(source->clip()->Length(), 1.5f);
    EXPECT_FLOAT_EQ(source->volume, 0.5f);
    EXPECT_TRUE(source->ignoreListenerVolume);
    EXPECT_FLOAT_EQ(source->spatialBlend, 1);
    EXPECT_FLOAT_EQ(source->maxDistance, 120);
    EXPECT_NE(speaker->GetComponent<AudioListener>(), nullptr);
    EXPECT_TRUE(source->isPlaying()) << "it plays on waking";
    // 1.5 s * 32 / 3 = 16 frames, so after 15 the clip is in its last one.
    w.Step(15);
    EXPECT_TRUE(source->isPlaying());
    w.Step();
    EXPECT_FALSE(source->isPlaying()) << "1.5 s at pitch 3";

    // With the field written directly, without SetClip, clip() goes by the new name; an unknown
    // one gives null and a logged problem.
    source->clipName = "missing";
    EXPECT_EQ(source->clip(), nullptr);
    EXPECT_TRUE(w.Log().Contains("audio source on 'Speaker(Clone)': no audio clip 'missing' in the loaded bundles"));
}

}  // namespace
