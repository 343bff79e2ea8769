#pragma once
// A small client of the game's JSON web service: GET with the service's headers, POST of a
// raw JSON body, and a blocking form POST. One component per process, kept across scene
// loads. Nothing in the game calls it yet.
//
// Server certificates: the engine's web requests refuse any certificate whose chain or host
// name does not verify, so there is no looser process-wide check to install here.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class HttpTool : public engine::Component {
public:
    // The response text, or nothing on an HTTP or network error.
    using Callback = std::function<void(std::optional<std::string>)>;

    static inline engine::Ref<HttpTool> instacne;
    // The one instance: the scene object "HttpTool" (found, or made), kept across scene
    // loads, with this component.
    static HttpTool& Instance();

    // Settings (a scene object "HttpTool" in the start scene may set them): the service's
    // base address, ending in "/Server/", and the client key, sent as the header "sKey" and
    // never logged. Both defaults are placeholders for the deployment's values.
    std::string baseUrl = "http://127.0.0.1/Server/";
    std::string sKey = "client_key_value";

    // Headers of every GET.
    std::map<std::string, std::string> requestHeader;

    void Awake() override;

    void Get(std::string methodName, Callback callback);
    // Method type 0 goes to baseUrl + "messagecode", any other to baseUrl itself.
    void Post(int methodType, std::string json, Callback callback);
    // Blocks the calling thread until the whole answer is in (or 100 s have passed): never
    // call it on the main thread, whose frames would stop meanwhile. The answer's body, or
    // the empty text on any failure ("ex" and the error go to the log).
    std::string PostWebRequest(const std::string& postUrl, const std::string& paramData);

    // The time limit of PostWebRequest, as blocking web requests have by default.
    static constexpr double kPostWebRequestTimeoutSeconds = 100;
};
