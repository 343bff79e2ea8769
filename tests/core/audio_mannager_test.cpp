/*
 * Drives the sound manager, the clip registry and name-based playback inside a simulated game
 * world, where clips advance only as the world is stepped. One-shot and loop sounds share a pool
 * of ten sources, while music has a source of its own. The manager, the registry, the roulette
 * flag and the volumes are process-wide, so each fixture test works in its own CoreWorld. Playing
 * by name needs a fixed order: AudioLoad::Init, some steps for the loads to finish, then
 * AudioPlay::Init, and only then PlayAudio.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/AudioLoad.h"
#include "core/AudioMannager.h"
#include "core/AudioPlay.h"
#include "core/GameConfigs.h"
#include "core/GlobalDataManater.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/SceneObject.h"
#include "startup/assets/AssetManager.h"
#include "tests/core/CoreWorld.h"
#include "tests/world/WorldFixture.h"

namespace {

using Clip = std::shared_ptr<engine::AudioClip>;

Clip MakeClip(const std::string& name, float seconds = 1) { return std::make_shared<engine::AudioClip>(name, seconds); }

class AudioMannagerTest : public ::testing::Test {
protected:
    // Members are built before a constructor body runs, so the world already exists when Instance
    // is asked for the manager.
    AudioMannagerTest() { manager = AudioMannager::Instance(); }
    engine::AudioSource& Source(int i) { return *manager->audioSourceList.at(i).Get(); }
    // Counts the pool only; the music source is not in audioSourceList, so playing music never
    // changes this number.
    int Playing() {
        int n = 0;
        for (auto& s : manager->audioSourceList) n += s.Get()->isPlaying();
        return n;
    }

    coretest::CoreWorld world;
    AudioMannager* manager = nullptr;
};

TEST_F(AudioMannagerTest, IsMadeOnceWithTenQuietSourcesAndAMusicSourceThatIgnoresTheListener) {
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(AudioMannager::Instance(), manager);
    EXPECT_EQ(manager->gameObject().Name(), "AudioMannager");
    ASSERT_EQ(manager->audioSourceList.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Source(i).gameObject().Name(), "AudioSource" + std::to_string(i + 1));
        EXPECT_EQ(Source(i).gameObject().transform().Parent(), &manager->transform());
        EXPECT_FALSE(Source(i).playOnAwake);
        EXPECT_FALSE(Source(i).loop);
    }
    auto* music = manager->musicSource.Get();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->loop);
    EXPECT_TRUE(music->ignoreListenerVolume);
    EXPECT_FALSE(music->playOnAwake);
    EXPECT_FLOAT_EQ(music->maxDistance, 120);
    EXPECT_FLOAT_EQ(music->volume, 0.75f);
    // Effects and music start at the same level, but through different values: the music source
    // ignores the listener volume and carries its own 0.75.
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.75f);
    EXPECT_FALSE(music->isPlaying());  // no music clips are set up
}

TEST_F(AudioMannagerTest, AnEleventhOneShotCutsOffTheFirstSource) {
    std::vector<Clip> clips;
    // Clips of 5 s keep all ten sources busy until the eleventh sound arrives.
    for (int i = 0; i < 11; ++i) clips.push_back(MakeClip("c" + std::to_string(i), 5));
    for (int i = 0; i < 10; ++i) manager->_PlaySound(clips[i], true);
    EXPECT_EQ(Playing(), 10);
    // Index 0 is also the answer when no source is free, so a caller cannot read it as "source 0
    // is idle". This fallback is what makes the eleventh sound replace the first.
    EXPECT_EQ(manager->GetUnusedAudioSourceID(), 0);
    // Eight steps make 0.25 s, so the first source has a time other than 0 and the restart below
    // can be told from a clip that simply kept running.
    world.Step(8);
    manager->_PlaySound(clips[10], true);
    EXPECT_EQ(Source(0).clip(), clips[10]);
    EXPECT_FLOAT_EQ(Source(0).time(), 0);
    EXPECT_TRUE(Source(0).isPlaying());
    for (int i = 1; i < 10; ++i) EXPECT_EQ(Source(i).clip(), clips[i]);
    // Sources 1 to 9 end at 5 s, the restarted first one 0.25 s later.
    world.Seconds(4.875);
    // At 0.25 + 4.875 = 5.125 s the first ten clips are past their 5 s, while the restarted source
    // has played 4.875 s and has 0.125 s left. The search therefore skips 0 and finds 1.
    EXPECT_TRUE(Source(0).isPlaying());
    EXPECT_EQ(manager->GetUnusedAudioSourceID(), 1);
}

TEST_F(AudioMannagerTest, TheRouletteDropsMapSoundsAndLoopSoundsButNotItsOwn) {
    GlobalDataManater::Instance().IsOpenLittleGame = true;
    const Clip map = MakeClip("map"), roulette = MakeClip("roulette"), heart = MakeClip("heart");
    // With the little game open, the second argument decides: true marks a map sound, which is
    // dropped, and false lets the roulette's own sound through.
    manager->_PlaySound(map, true);
    EXPECT_EQ(Playing(), 0);
    manager->PlayLoopSound(heart, true, true);
    EXPECT_EQ(Playing(), 0);
    manager->_PlaySound(roulette, false);
    EXPECT_EQ(Playing(), 1);
    EXPECT_EQ(Source(0).clip(), roulette);
    // Stopping a loop is dropped as well.
    GlobalDataManater::Instance().IsOpenLittleGame = false;
    // The roulette clip still holds source 0, because no time has passed, so the loop starts on a
    // second source. The stop request sent with the flag up is ignored, which leaves two playing.
    manager->PlayLoopSound(heart, true, true);
    GlobalDataManater::Instance().IsOpenLittleGame = true;
    manager->PlayLoopSound(heart, true, false);
    EXPECT_EQ(Playing(), 2);
}

TEST_F(AudioMannagerTest, ALoopSoundRestartsOnItsOwnSourceAndStopsThere) {
    // The 10 s clip occupies source 0 for the whole test, so the loop has to land on source 1 and
    // any wrong stop of source 0 would show.
    const Clip heart = MakeClip("heart", 2), other = MakeClip("other", 10);
    manager->_PlaySound(other, true);
    // Stopping a clip nobody plays changes nothing.
    manager->PlayLoopSound(heart, true, false);
    // An unheld clip also yields 0, the same number as a real hit on the first source. Source 0
    // must come through this call untouched.
    EXPECT_EQ(manager->GetLoopSound(heart), 0);
    EXPECT_TRUE(Source(0).isPlaying());

    manager->PlayLoopSound(heart, true, true);
    EXPECT_EQ(Source(1).clip(), heart);
    EXPECT_TRUE(Source(1).loop);
    // 3 s is longer than the 2 s clip, so only a looping source can still be playing.
    world.Seconds(3);
    EXPECT_TRUE(Source(1).isPlaying());  // it loops past its length
    manager->PlayLoopSound(heart, true, true);
    EXPECT_EQ(Playing(), 2);  // the same source again, from the start
    EXPECT_FLOAT_EQ(Source(1).time(), 0);

    // GetLoopSound is more than a lookup: besides returning the index, it stops the source that
    // holds the clip and clears its loop flag. The two checks below depend on that side effect.
    EXPECT_EQ(manager->GetLoopSound(heart), 1);
    EXPECT_FALSE(Source(1).isPlaying());
    EXPECT_FALSE(Source(1).loop);
    // A source that holds the clip but is stopped is reused and played.
    manager->PlayLoopSound(heart, false, true);
    // The second argument sets the loop flag and the third starts or stops, so this call plays the
    // clip once.
    EXPECT_TRUE(Source(1).isPlaying());
    EXPECT_FALSE(Source(1).loop);
}

TEST_F(AudioMannagerTest, SoundAndMusicVolumesAreSeparate) {
    EXPECT_FLOAT_EQ(AudioMannager::GetMusicVolume(), 0.75f);
    EXPECT_FLOAT_EQ(AudioMannager::GetSFXVolume(), 0.75f);
    manager->musicList = {MakeClip("theme", 60)};
    manager->PlayMusicID(0);
    manager->PlayMusicID(1);  // out of range: nothing changes
    manager->_PlaySound(MakeClip("click"), true);
    auto* music = manager->musicSource.Get();
    ASSERT_TRUE(music->isPlaying());

    AudioMannager::SetSFXVolume(0);
    EXPECT_FLOAT_EQ(Source(0).AudibleVolume(), 0);
    // Only the effects were muted; the music keeps its starting 0.75 because it does not follow
    // the listener.
    EXPECT_FLOAT_EQ(music->AudibleVolume(), 0.75f);
    AudioMannager::SetSFXVolume(1);
    AudioMannager::SetMusicVolume(0);
    EXPECT_FLOAT_EQ(Source(0).AudibleVolume(), 1);
    EXPECT_FLOAT_EQ(music->AudibleVolume(), 0);
    AudioMannager::SetMusicVolume(1);
    EXPECT_FLOAT_EQ(AudioMannager::GetMusicVolume(), 1);
    EXPECT_FLOAT_EQ(AudioMannager::GetSFXVolume(), 1);
    EXPECT_FLOAT_EQ(music->AudibleVolume(), 1);
}

TEST_F(AudioMannagerTest, TheClipTableRegistersEachRowAndStoresClipsAsTheyLoad) {
    worldtest::Tables()
        .Row("ClipsInfos", "1", {{"audio_name", "morning_sound"}, {"play_fun", "0"}, {"age", "1"}, {"sex", "2"}})
        .Row("ClipsInfos", "2", {{"audio_name", "Heart"}, {"play_fun", "1"}})
        .Row("ClipsInfos", "3", {{"audio_name", "missing"}, {"play_fun", "0"}})
        .Install();
    auto& assets = Brindle::Asset::AssetManager::Instance();
    assets.InitMode(Brindle::Asset::AssetLoadMode::LocalAssetBundler, -1, 0);  // no bundles: "missing" fails to load
    const Clip morning = MakeClip("morning_sound", 2), heart = MakeClip("heart", 1);
    // Clips are cached under the path built from the table's audio_name, so these two load without
    // bundles.
    assets.pushCache(GameConfigs::GetAudioPath("morning_sound"), morning);
    assets.pushCache(GameConfigs::GetAudioPath("Heart"), heart);  // the asset's own name differs in case

    AudioLoad::Init();
    world.Step(10);
    auto& reg = *AudioLoad::clipInfoList;
    ASSERT_EQ(reg.size(), 3u);
    EXPECT_EQ(reg["morning_sound"].audioClip, morning);
    EXPECT_EQ(reg["morning_sound"].age, "1");
    EXPECT_EQ(reg["morning_sound"].sex, "2");
    // The loop field is filled from the play_fun column and stays text, "1" for a looping clip.
    EXPECT_EQ(reg["Heart"].loop, "1");
    // A loaded clip is stored by its own name. "heart" does not match the key "Heart", so the row
    // stays without a clip and no fourth entry appears.
    EXPECT_EQ(reg["Heart"].audioClip, nullptr);
    EXPECT_EQ(reg["missing"].audioClip, nullptr);
    EXPECT_TRUE(world.Log().Contains("not load success"));
    // GetValue takes the row id, here "2" for Heart, and not the audio name.
    EXPECT_EQ(AudioLoad::GetValue("play_fun", "2"), "1");

    // Plays by name once AudioPlay shares the registry, looping where the row says so.
    auto& source = engine::SceneObject::Create("s").AddComponent<engine::AudioSource>();
    // The name is registered and its clip loaded, yet nothing plays until AudioPlay::Init has run.
    AudioPlay::PlayAudio(&source, "morning_sound");
    EXPECT_FALSE(source.isPlaying());
    AudioPlay::Init();
    AudioPlay::PlayAudio(&source, "morning_sound");
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FALSE(source.loop);
    (*AudioLoad::clipInfoList)["Heart"].audioClip = heart;
    // The clip was put into AudioLoad's registry after AudioPlay::Init and is still found, so both
    // work on one registry and not on a copy.
    AudioPlay::PlayAudio(&source, "Heart");
    EXPECT_EQ(source.clip(), heart);
    EXPECT_TRUE(source.loop);
    AudioPlay::PlayAudio(&source, "nothing");  // unknown: the source keeps playing
    EXPECT_TRUE(source.isPlaying());
    AudioPlay::StopAudio(&source);
    EXPECT_FALSE(source.isPlaying());

    // A new map scene rebuilds the registry.
    AudioLoad::Init();
    EXPECT_EQ(AudioLoad::clipInfoList->size(), 3u);
}

TEST_F(AudioMannagerTest, AMissingClipTableLeavesTheRegistryEmpty) {
    (*AudioLoad::clipInfoList)["old"] = AudioClipInfos{};
    // Init discards the old entry even though there is no table to refill the registry from.
    AudioLoad::Init();
    EXPECT_TRUE(AudioLoad::clipInfoList->empty());
    EXPECT_TRUE(world.Log().Contains("pName table null"));
}

}  // namespace

// The volumes and the pause a run set (the sound switched off in the flags record) are not
// what the next run in the same process starts with.
TEST(AudioVolumes, TurnedDownOrPausedTheyAreBackAtTheirStartAfterTheProcessReset) {
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"music off", [] { AudioMannager::SetMusicVolume(0); }},
        {"sounds off", [] { AudioMannager::SetSFXVolume(0); }},
        {"listener paused", [] { engine::AudioListener::SetPause(true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The inner scope ends the world, and with it the run, before the values are read;
            // checking inside the braces would see the changed ones.
            coretest::CoreWorld world;
            c.change();
        }
        EXPECT_FLOAT_EQ(AudioMannager::GetMusicVolume(), 0.75f);
        EXPECT_FLOAT_EQ(AudioMannager::GetSFXVolume(), 0.75f);
        // The listener is back at 1 here, whereas the fixture reads 0.75 from it once the manager
        // exists.
        EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1);
        EXPECT_FALSE(engine::AudioListener::pause());
    }
}
