#include "startup/net/HttpTool.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/net/HttpClient.h"

ENGINE_COMPONENT(HttpTool, FIELD(baseUrl), FIELD(sKey));

namespace {

bool Failed(const engine::HttpRequestOperation& request) {
    return request.isNetworkError || request.isTimeout || !request.error.empty() || request.status < 200 ||
           request.status >= 300;
}

std::string ErrorText(const engine::HttpRequestOperation& request) {
    return !request.error.empty() ? request.error : "HTTP " + std::to_string(request.status);
}

// Routines run on the component and end with it, so the callback never outlives it.
engine::Routine Exchange(engine::HttpRequestPtr request, HttpTool::Callback callback) {
    co_yield request;
    if (Failed(*request)) {
        engine::Log::Error(ErrorText(*request) + "\n" + request->body);
        if (callback) callback(std::nullopt);
        co_return;
    }
    if (callback) callback(request->body);
}

}  // namespace

HttpTool& HttpTool::Instance() {
    if (HttpTool* tool = instacne.Get()) return *tool;
    engine::SceneObject* obj = engine::SceneObject::Find("HttpTool");
    if (!obj) obj = &engine::SceneObject::Create("HttpTool");
    engine::SceneObject::KeepAcrossLoads(obj);
    // An object placed with its settings already has the component: that one is used.
    HttpTool& tool = obj->GetOrAddComponent<HttpTool>();
    instacne = engine::Ref<HttpTool>(tool);
    return tool;
}

void HttpTool::Awake() {
    requestHeader["Content-Type"] = "application/json";
    requestHeader["sKey"] = sKey;
}

void HttpTool::Get(std::string methodName, Callback callback) {
    engine::Engine* eng = engine::Engine::Current();
    if (!eng) return;
    engine::HttpHeaders headers(requestHeader.begin(), requestHeader.end());
    StartRoutine(Exchange(eng->Http().Get(baseUrl + methodName, 0, std::move(headers)), std::move(callback)));
}

void HttpTool::Post(int methodType, std::string json, Callback callback) {
    engine::Engine* eng = engine::Engine::Current();
    if (!eng) return;
    std::string url = methodType == 0 ? baseUrl + "messagecode" : baseUrl;
    StartRoutine(Exchange(eng->Http().Post(url, std::move(json)), std::move(callback)));
}

std::string HttpTool::PostWebRequest(const std::string& postUrl, const std::string& paramData) {
    // A client of its own, finished on this thread: the engine's is polled by the main thread.
    engine::HttpClient client;
    auto request = client.Post(postUrl, paramData, kPostWebRequestTimeoutSeconds,
                               {{"Content-Type", "application/x-www-form-urlencoded"}});
    // The transfer's own time limit ends it; the margin only covers a worker that never answers.
    client.WaitForArrival(kPostWebRequestTimeoutSeconds + 10);
    client.Poll();
    if (!request->IsDone()) {
        engine::Log::Info("exno answer from the transfer");
        return "";
    }
    if (Failed(*request)) {
        engine::Log::Info("ex" + ErrorText(*request));
        return "";
    }
    return request->body;
}
