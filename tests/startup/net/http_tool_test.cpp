/*
 * Exercises the component that talks to the web service: asynchronous Get and Post, which answer
 * through a callback while frames run, and a blocking form post. The fixture places an HttpTool in
 * the world, points it at a local server and gives it a key before it wakes. Tests then send a
 * request, step the world until the Answer is filled, and compare what the server recorded.
 * Failures must give no text and leave a log entry.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "startup/net/HttpTool.h"
#include "support/RefusingPort.h"
#include "support/WebServiceServer.h"
#include "support/World.h"

using testsupport::WebServiceServer;
using testsupport::World;

namespace {

constexpr char kKey[] = "a_test_key_value";  // 16 characters, the setting's shape

// Counts root objects only; a child object with the same name is not found.
int ObjectsNamed(engine::Engine& eng, const std::string& name) {
    int n = 0;
    for (auto* scene : eng.Scenes().LoadedScenes())  // the persistent scene included
        for (auto* obj : scene->RootObjects()) n += obj->Name() == name;
    return n;
}

class HttpToolTest : public ::testing::Test {
protected:
    HttpToolTest() {
        // An EXPECT, since fatal assertions cannot be used in a constructor.
        EXPECT_TRUE(server.Listening());
        auto& obj = engine::SceneObject::Create("HttpTool");
        // Fields are set before the component wakes, as a scene document sets them.
        engine::Engine::DeferAwake defer;
        // Waking is held back until defer goes out of scope at the end of the constructor. By then
        // sKey is set, and the request headers can be built from it.
        tool = &obj.AddComponent<HttpTool>();
        tool->baseUrl = server.BaseUrl() + "/Server/";
        tool->sKey = kKey;
    }

    // Runs frames until the callback has been called.
    struct Answer {
        // Tells "not answered yet" from "answered with nothing", since text is empty in both
        // cases.
        bool called = false;
        std::optional<std::string> text;
    };
    // The callback keeps a reference, so the Answer must stay alive until the request has been
    // answered.
    HttpTool::Callback Into(Answer& answer) {
        return [&answer](std::optional<std::string> text) {
            answer.called = true;
            answer.text = std::move(text);
        };
    }
    bool Wait(const Answer& answer) { return world.StepUntil([&] { return answer.called; }, 10); }

    // Declared first so that the world exists before the constructor creates an object in it, and
    // is destroyed after the server.
    World world;
    WebServiceServer server;
    HttpTool* tool = nullptr;
};

TEST(HttpToolInstance, IsOneComponentOnOneObjectKeptAcrossLoads) {
    World world;
    world.Engine().Scenes().Register("Other", [](engine::Scene&) {});
    HttpTool& first = HttpTool::Instance();
    HttpTool& second = HttpTool::Instance();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first.gameObject().Name(), "HttpTool");
    EXPECT_EQ(ObjectsNamed(world.Engine(), "HttpTool"), 1);
    EXPECT_EQ(first.requestHeader, (std::map<std::string, std::string>{{"Content-Type", "application/json"},
                                                                        {"sKey", "client_key_value"}}));
    ASSERT_TRUE(world.Engine().Scenes().LoadScene("Other"));
    // A frame is run after the load so that the scene change has taken effect before the instance
    // is compared.
    world.Step();
    EXPECT_EQ(&HttpTool::Instance(), &first);
    EXPECT_EQ(ObjectsNamed(world.Engine(), "HttpTool"), 1);
}

TEST_F(HttpToolTest, InstanceTakesThePlacedObjectWithItsSettings) {
    HttpTool& instance = HttpTool::Instance();
    EXPECT_EQ(&instance, tool);
    // One component shows that Instance found the placed one and did not add a second with default
    // settings.
    EXPECT_EQ(instance.gameObject().GetComponents<HttpTool>().size(), 1u);
    EXPECT_EQ(ObjectsNamed(world.Engine(), "HttpTool"), 1);
    EXPECT_EQ(instance.requestHeader.at("sKey"), kKey);
}

TEST_F(HttpToolTest, GetSendsTheServiceHeadersAndHandsOverTheText) {
    server.Answer("/Server/getInfo", 200, "{\"info\":1}");
    Answer answer;
    tool->Get("getInfo", Into(answer));
    ASSERT_TRUE(Wait(answer));
    ASSERT_TRUE(answer.text.has_value());
    EXPECT_EQ(*answer.text, "{\"info\":1}");
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, "/Server/getInfo");
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/json");
    EXPECT_EQ(requests[0].Header("sKey"), kKey);
}

TEST_F(HttpToolTest, PostGoesToMessagecodeForTypeZeroAndToTheBaseOtherwise) {
    struct Case {
        int methodType;
        std::string path;
    };
    // Zero is the only value here that appends "messagecode"; the negative and larger ones go to
    // the bare base address.
    const std::vector<Case> cases = {{0, "/Server/messagecode"}, {1, "/Server/"}, {-3, "/Server/"}, {7, "/Server/"}};
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].methodType);
        // The number makes each body distinct, and the two-byte character checks that UTF-8 is
        // sent unchanged.
        std::string json = "{\"n\":" + std::to_string(i) + ",\"t\":\"\xC3\xA9\"}";
        Answer answer;
        tool->Post(cases[i].methodType, json, Into(answer));
        ASSERT_TRUE(Wait(answer));
        EXPECT_EQ(answer.text, std::optional<std::string>("ok"));
        auto requests = server.Requests();
        // The server keeps requests from earlier rounds, so round i finds its own at index i.
        ASSERT_EQ(requests.size(), i + 1);
        EXPECT_EQ(requests[i].method, "POST");
        EXPECT_EQ(requests[i].path, cases[i].path);
        EXPECT_EQ(requests[i].body, json);
        // The service's headers go with GET only.
        EXPECT_FALSE(requests[i].HasHeader("sKey"));
        EXPECT_NE(requests[i].Header("Content-Type"), "application/json");
    }
}

TEST_F(HttpToolTest, FailuresHandOverNothingAndLogTheErrorAndTheText) {
    server.Answer("/Server/missing", 404, "no such method");
    server.Answer("/Server/messagecode", 500, "broken");
    Answer notFound, serverError, unreachable;
    // Both requests are under way together, so each answer must reach its own callback.
    tool->Get("missing", Into(notFound));
    tool->Post(0, "{}", Into(serverError));
    ASSERT_TRUE(Wait(notFound));
    ASSERT_TRUE(Wait(serverError));
    EXPECT_FALSE(notFound.text.has_value());
    EXPECT_FALSE(serverError.text.has_value());
    // The log entry holds the error, a line break and then the body of the answer, which the
    // caller does not get.
    EXPECT_TRUE(world.Log().Contains("HTTP 404\nno such method"));
    EXPECT_TRUE(world.Log().Contains("HTTP 500\nbroken"));

    testsupport::RefusingPort refusing;
    // The address is changed after waking, so Get has to read it at the time of the call.
    tool->baseUrl = "http://127.0.0.1:" + std::to_string(refusing.Port()) + "/Server/";
    tool->Get("any", Into(unreachable));
    ASSERT_TRUE(Wait(unreachable));
    EXPECT_FALSE(unreachable.text.has_value());
    EXPECT_GE(world.Log().Count(engine::LogLevel::Error), 3u);
    EXPECT_FALSE(world.Log().Contains(kKey));
}

TEST_F(HttpToolTest, PostWebRequestBlocksForTheWholeFormAnswer) {
    server.Answer("/form", 200, "form answer");
    server.Answer("/fails", 503, "busy");
    // No frames are run here: the call itself returns the answer.
    EXPECT_EQ(tool->PostWebRequest(server.BaseUrl() + "/form", "a=1&b=%C3%A9"), "form answer");
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].body, "a=1&b=%C3%A9");
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/x-www-form-urlencoded");
    // "a=1&b=%C3%A9" is 12 bytes; the escapes are counted as sent, not as the character they
    // encode.
    EXPECT_EQ(requests[0].Header("Content-Length"), "12");

    EXPECT_EQ(tool->PostWebRequest(server.BaseUrl() + "/fails", "x"), "");
    EXPECT_TRUE(world.Log().Contains("exHTTP 503"));
    testsupport::RefusingPort refusing;
    EXPECT_EQ(tool->PostWebRequest("http://127.0.0.1:" + std::to_string(refusing.Port()) + "/", "x"), "");
    size_t failures = 0;
    // rfind with position 0 matches only at the start of the text. One entry comes from the 503
    // and one from the refused connection.
    for (auto& entry : world.Log().Entries()) failures += entry.text.rfind("ex", 0) == 0;
    EXPECT_EQ(failures, 2u);
}

}  // namespace
