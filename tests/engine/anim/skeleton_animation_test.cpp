/*
 * Checks the two players of named animations, one with several tracks and one with a single
 * current clip, by stepping whole frames up to and past the end of an animation. Both are set up
 * on an inactive object and begin their default animation when the object is activated. On the
 * track player, each animation that is set yields an entry with its own clock, time scale and
 * completion callback, and the tests follow those entries.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/ClipPlayer.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "support/World.h"

namespace {

using engine::SkeletonAnimation;

// Frames are 1/32 s.
class SkeletonAnimationTest : public ::testing::Test {
protected:
    testsupport::World w;
    SkeletonAnimation* letter = nullptr;

    // The object stays inactive until the list and the starting name are filled in, because waking
    // is what starts the animation. The tests therefore begin with "open" on track 0 at time 0.
    void SetUp() override {
        auto& obj = engine::SceneObject::Create("Letter");
        obj.SetActive(false);
        letter = &obj.AddComponent<SkeletonAnimation>();
        letter->animations = {{"open", 1.5f, false}, {"idle", 0.5f, true}};
        letter->animationName = "open";
        obj.SetActive(true);
    }
};

TEST_F(SkeletonAnimationTest, TheCompletionCallbackComesAfterTheDurationAtTheTimeScales) {
    struct Case {
        const char* name;
        float skeletonScale, entryScale;
        int framesToEnd;
    };
    // The two scales multiply: 1.5 s are 48 frames, and scales of 2 and 2 leave 48 / 4 = 12, while
    // 0.5 on the entry stretches them to 96.
    const Case cases[] = {
        {"at time scale 1", 1, 1, 48},
        {"the skeleton at double speed", 2, 1, 24},
        {"the entry at double speed too", 2, 2, 12},
        {"the entry at half speed", 1, 0.5f, 96},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        letter->timeScale = c.skeletonScale;
        auto entry = letter->SetAnimation(0, "open", false);
        ASSERT_TRUE(entry);
        entry->timeScale = c.entryScale;
        int calls = 0;
        entry->onComplete = [&] { ++calls; };
        // Stopping one frame early pins the callback to its exact frame; a range would let it come
        // too soon.
        w.Step(c.framesToEnd - 1);
        EXPECT_EQ(calls, 0);
        EXPECT_TRUE(letter->IsPlaying());
        w.Step();
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(letter->IsPlaying()) << "it holds its last pose";
        EXPECT_EQ(letter->CurrentAnimation(0), "open");
        w.Step(100);
        EXPECT_EQ(calls, 1) << "an animation that does not loop completes once";
    }
}

TEST_F(SkeletonAnimationTest, StartsWithItsStartingAnimationAndLoopsOnATrack) {
    auto start = letter->GetCurrent(0);
    ASSERT_TRUE(start) << "the starting animation plays on waking";
    EXPECT_EQ(start->animation, "open");
    EXPECT_FALSE(start->loop) << "with its own repeat setting";
    EXPECT_FLOAT_EQ(letter->Duration("open"), 1.5f);

    // Held still at time scale 0, then let go.
    letter->timeScale = 0;
    w.Step(100);
    EXPECT_EQ(start->trackTime, 0);
    letter->timeScale = 1;

    // Frame numbers are kept rather than a count, so a pass that completes late or twice in one
    // frame shows up. A pass of 0.5 s takes 16 frames.
    std::vector<long> passes;
    auto idle = letter->SetAnimation(1, "idle", true);
    idle->onComplete = [&] { passes.push_back(engine::Time::FrameCount()); };
    long from = engine::Time::FrameCount();
    w.Step(48);
    EXPECT_EQ(passes, (std::vector<long>{from + 16, from + 32, from + 48})) << "a looping animation completes every pass";
    EXPECT_EQ(letter->CurrentAnimation(1), "idle");
    // Track 0 has come to the end of "open" in these 48 frames, so it is the looping track 1 that
    // keeps the skeleton playing.
    EXPECT_TRUE(letter->IsPlaying());

    // A callback that replaces its own track's animation.
    auto open = letter->SetAnimation(0, "open", false);
    open->onComplete = [&] { letter->SetAnimation(0, "idle", true); };
    // The callback runs on the last of these frames, and the animation it sets must survive the
    // end of the one that called it.
    w.Step(48);
    EXPECT_EQ(letter->CurrentAnimation(0), "idle");

    letter->ClearTrack(1);
    EXPECT_EQ(letter->CurrentAnimation(1), "");
    letter->Stop();
    EXPECT_FALSE(letter->IsPlaying());
    EXPECT_EQ(letter->GetCurrent(0), nullptr);
    // Stop has emptied the tracks, so Play without a name has to go back to the starting
    // animation.
    ASSERT_TRUE(letter->Play());
    EXPECT_EQ(letter->CurrentAnimation(0), "open");
}

TEST_F(SkeletonAnimationTest, UnknownAnimationsAndTracksAreRefusedWithALogLine) {
    EXPECT_EQ(letter->SetAnimation(0, "fly", true), nullptr);
    EXPECT_EQ(letter->SetAnimation(-1, "open", true), nullptr);
    // Tracks count from 0, so kMaxTracks is the first number past the end.
    EXPECT_EQ(letter->SetAnimation(SkeletonAnimation::kMaxTracks, "open", true), nullptr);
    EXPECT_EQ(letter->CurrentAnimation(0), "open") << "the track keeps what it played";
    EXPECT_TRUE(w.Log().Contains("skeleton animation on 'Letter': no animation 'fly'"));
    EXPECT_TRUE(w.Log().Contains("skeleton animation on 'Letter': no track -1"));
    EXPECT_EQ(letter->GetCurrent(99), nullptr);
}

TEST_F(SkeletonAnimationTest, ACopyHasTracksOfItsOwn) {
    w.Step(16);
    auto& copy = engine::SceneObject::Instantiate(letter->gameObject());
    auto* other = copy.GetComponent<SkeletonAnimation>();
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(other->GetCurrent(0));
    EXPECT_NE(other->GetCurrent(0), letter->GetCurrent(0));
    EXPECT_EQ(other->GetCurrent(0)->trackTime, 0) << "the copy starts its starting animation afresh";
    // The original has run 32 frames and the copy 16. A shared entry would be advanced by both
    // components and show too much time.
    w.Step(16);
    EXPECT_EQ(letter->GetCurrent(0)->trackTime, 1.0) << "the original advances once a frame, not once per copy";
    EXPECT_EQ(other->GetCurrent(0)->trackTime, 0.5);
}

TEST(ClipPlayer, PlaysClipsByNameForTheirLength) {
    testsupport::World w;
    auto& obj = engine::SceneObject::Create("Monster");
    obj.SetActive(false);
    auto& clips = obj.AddComponent<engine::ClipPlayer>();
    clips.clips = {{"idle", 1, true}, {"roar", 0.5f, false}};
    clips.clip = "idle";
    obj.SetActive(true);
    EXPECT_TRUE(clips.IsPlaying("idle")) << "the default clip plays on enabling";
    // 40 frames are 1.25 s; the looping clip of 1 s wraps round and shows 0.25 s.
    w.Step(40);
    EXPECT_TRUE(clips.IsPlaying("idle"));
    EXPECT_FLOAT_EQ(clips.time(), 0.25f);

    ASSERT_TRUE(clips.Play("roar"));
    EXPECT_FLOAT_EQ(clips.Length("roar"), 0.5f);
    // "roar" lasts 16 frames: 15 leave it playing and the next one ends it.
    w.Step(15);
    EXPECT_TRUE(clips.IsPlaying("roar"));
    EXPECT_FALSE(clips.IsPlaying("idle"));
    w.Step();
    EXPECT_FALSE(clips.isPlaying()) << "a clip that does not loop ends after its length";
    EXPECT_EQ(clips.CurrentClip(), "");

    EXPECT_FALSE(clips.Play("sleep"));
    EXPECT_EQ(clips.Length("sleep"), 0);
    EXPECT_TRUE(w.Log().Contains("clip player on 'Monster': no clip 'sleep'"));
    // Nothing plays at this point, so Play without a name has to start the default clip again.
    ASSERT_TRUE(clips.Play());
    clips.Stop();
    EXPECT_FALSE(clips.isPlaying());
}

}  // namespace
