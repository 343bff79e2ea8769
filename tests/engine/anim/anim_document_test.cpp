/*
 * Packs small controller and blueprint files into bundles, loads them back and checks that an
 * object instantiated from the template animates with the packed data. The first test needs its
 * steps in order: write content, pack, load the controller bundle, then load and instantiate the
 * blueprint, because the Animator finds its controller by name among the bundles already loaded.
 * Stepping the world afterwards shows that the loaded values really drive playback. The second
 * test feeds the packer broken files and expects a failed report whose text names the problem.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/ContentPacker.h"
#include "engine/assets/DocumentAsset.h"
#include "support/World.h"

namespace {

namespace fs = std::filesystem;

// The single transition leaves idle, so once the trigger has moved the layer to wave, nothing
// takes it out again.
const char* kController = R"({"parameters": [{"name": "Normal", "type": "trigger"}],
  "layers": [{"name": "Base Layer", "default": "idle",
              "states": [{"name": "idle", "length": 2, "loop": true}, {"name": "wave", "length": 1}],
              "transitions": [{"from": "idle", "to": "wave", "conditions": [{"parameter": "Normal", "mode": "if"}]}]}]})";

// A clip is written as [name, seconds] or [name, seconds, loop]: open runs 1.45 s with no repeat
// flag, while idle runs 2 s and repeats. The Animator refers to its controller by name, which ties
// this template to the other bundle.
const char* kGuest = R"({"kind": "template", "root": {"name": "Guest", "components": [
  {"type": "Animator", "fields": {"controllerName": "GuestBody", "speed": 1.5}},
  {"type": "ParticleSystem", "fields": {"duration": 2, "looping": false, "startDelay": 0.5, "simulationSpeed": 2,
                                        "scale": 0.8, "playOnAwake": false, "emissionRate": 4, "startLifetime": 1,
                                        "maxParticles": 20}},
  {"type": "SkeletonAnimation", "fields": {"animations": [["open", 1.45], ["idle", 2, true]], "animationName": "idle",
                                           "timeScale": 2, "playOnAwake": true}},
  {"type": "ClipPlayer", "fields": {"clips": [["roar", 1]], "clip": "roar", "playAutomatically": false}}]}})";

// The packed output lives under the world's own directory, while the source files sit in a
// separate temporary folder, so the packer does not read its own results as content.
class AnimDocumentTest : public ::testing::Test {
protected:
    testsupport::World w;
    testsupport::TempDir content;
    fs::path out;

    // Sets out as well as packing, so it has to run before Load, which builds its path from that
    // member.
    engine::ContentPacker::Report Pack() {
        out = w.Dir().Path() / "packed";
        return engine::ContentPacker::Pack({content.Str(), out.string(), (out / "builtin.bundle").string(), "Android"});
    }
    // The platform name given to Pack is also the folder the bundles land in. Bundle names are the
    // content path in lower case without its extension: Controllers/GuestBody.controller becomes
    // controllers/guestbody.
    std::shared_ptr<engine::Bundle> Load(const std::string& bundle) {
        return engine::Bundle::LoadFromFile((out / "Android" / bundle).string());
    }
};

TEST_F(AnimDocumentTest, AControllerPackedFromContentDrivesAnAnimatorSetFromATemplate) {
    content.Write("Controllers/GuestBody.controller", kController);
    content.Write("Blueprints/Guest.blueprint", kGuest);
    auto report = Pack();
    ASSERT_TRUE(report.ok) << report.error;

    auto controllers = Load("controllers/guestbody");
    ASSERT_TRUE(controllers);
    // Lookup ignores case, both here and in Find below, yet the asset keeps the spelling of its
    // file name.
    auto controller = controllers->LoadAsset<engine::AnimatorController>("guestbody");
    ASSERT_TRUE(controller) << "the controller is an asset of its own kind";
    EXPECT_EQ(controller->Name(), "GuestBody");
    EXPECT_EQ(controller->Layers().at(0).states.at(1).name, "wave");
    EXPECT_EQ(engine::AnimatorController::Find("GUESTBODY"), controller);

    auto blueprints = Load("blueprints/guest");
    ASSERT_TRUE(blueprints);
    engine::SceneObject* guest = blueprints->LoadAsset<engine::DocumentAsset>("Guest")->Instantiate();
    ASSERT_NE(guest, nullptr);

    auto* animator = guest->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->controller(), controller) << "the controller named in the template, from the loaded bundle";
    EXPECT_FLOAT_EQ(animator->speed, 1.5f);
    auto* particles = guest->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(particles, nullptr);
    EXPECT_FLOAT_EQ(particles->duration, 2);
    EXPECT_FALSE(particles->looping);
    EXPECT_FLOAT_EQ(particles->startDelay, 0.5f);
    EXPECT_FLOAT_EQ(particles->simulationSpeed, 2);
    EXPECT_FLOAT_EQ(particles->scale, 0.8f);
    EXPECT_EQ(particles->maxParticles, 20);
    EXPECT_FALSE(particles->isPlaying()) << "playOnAwake is off";
    auto* skeleton = guest->GetComponent<engine::SkeletonAnimation>();
    ASSERT_NE(skeleton, nullptr);
    EXPECT_FLOAT_EQ(skeleton->Duration("open"), 1.45f);
    // No frame has run yet, so the starting animation must be set by instantiation itself.
    EXPECT_EQ(skeleton->CurrentAnimation(0), "idle");
    ASSERT_TRUE(skeleton->GetCurrent(0));
    EXPECT_TRUE(skeleton->GetCurrent(0)->loop) << "the starting animation plays with its own repeat setting";
    auto* clips = guest->GetComponent<engine::ClipPlayer>();
    ASSERT_NE(clips, nullptr);
    EXPECT_FALSE(clips->isPlaying());
    EXPECT_FLOAT_EQ(clips->Length("roar"), 1);

    // 32 frames of 1/32 s make 1 s; at speed 1.5 through the 2 s idle state that is 1.5 / 2 =
    // 0.75.
    w.Step(32);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "idle");
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f);
    animator->SetTrigger("Normal");
    w.Step();
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "wave");
    // 33 frames have run by now, at timeScale 2: 33 * 2 / 32 = 2.0625 s. That is beyond the 2 s
    // clip, so trackTime keeps counting through a loop instead of wrapping to 0.0625.
    EXPECT_FLOAT_EQ(static_cast<float>(skeleton->GetCurrent(0)->trackTime), 66.0f / 32);
}

TEST_F(AnimDocumentTest, ThePackerRefusesABadControllerOrClipListWithFileAndReason) {
    struct Case {
        const char* name;
        const char* file;
        std::string bytes;
        const char* expected;
    };
    // Each expected text is matched as a part of the error, so a row can pin down the file, the
    // place and the reason, or just the piece that matters to it.
    const Case cases[] = {
        {"a transition to a state that is not there", "Controllers/Bad.controller",
         R"({"layers": [{"name": "Base", "states": [{"name": "a", "length": 1}],
                         "transitions": [{"from": "a", "to": "b", "exitTime": 1}]}]})",
         "Controllers/Bad.controller: layer 0 ('Base'): transition 0: 'to' names 'b', which is not a state of the layer"},
        {"a controller that is no JSON", "Controllers/Bad.controller", "{\"layers\": [}", "Controllers/Bad.controller: line 1"},
        {"a clip without its length", "Blueprints/Letter.blueprint",
         R"({"kind": "template", "root": {"name": "Letter", "components": [
              {"type": "SkeletonAnimation", "fields": {"animations": [["open"]]}}]}})",
         "expects a clip [name, seconds] or [name, seconds, loop]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case keeps the broken file of one row out of the next row's
        // pack.
        testsupport::TempDir folder;
        folder.Write(c.file, c.bytes);
        auto report = engine::ContentPacker::Pack(
            {folder.Str(), (w.Dir().Path() / "bad").string(), (w.Dir().Path() / "bad.bundle").string(), "Android"});
        EXPECT_FALSE(report.ok);
        EXPECT_NE(report.error.find(c.expected), std::string::npos) << report.error;
    }
}

}  // namespace
