#pragma once
// The bridge to the platform's host activity: sign-in, rewarded ads, analytics, share and
// rating. It calls the host's methods by name and receives the host's callbacks by name
// (engine::HostBridge), on the main thread; it takes the callbacks of the bridge in force when
// it is created. One component, kept across scene loads; until it exists the instance stays
// empty and callers skip it.
#include <any>
#include <string>
#include <vector>

#include "core/IMsgReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "startup/platform/AdEventId.h"

class AdManager : public engine::Component, public IMsgReceiver {
public:
    static constexpr char SHOWAPPRAISE_KEY[] = "SHOWAPPRAISE_KEY";
    static constexpr bool EnableFaceBook = false;

    // Set when the component is created; empty while there is none.
    static inline engine::Ref<AdManager> instance;

    // Settings of the component in the start scene.
    bool DebugAD = false;         // a rewarded ad succeeds at once, without the host
    bool EnableTradPlus = true;   // rewarded ads are not requested through "AdButton"
    bool DebugMod = false;        // read by the development tools
    bool TrackEventWithValue = false;
    bool ShowHideUIBtn = false;   // read by the development tools
    // The placement name passed to the host, by AdEventId.
    std::vector<std::string> AdIdNames = {"sponsor_click",  "vipdouble_click", "taxi_click",     "", "",
                                          "relogin_click",  "clean_click",     "shorten_20mins", "normalchest_click",
                                          "dawn_click"};
    // The HTTP sign-in endpoint of LoginServer (scheme, host and port; no path).
    std::string LoginServerUrl = "http://127.0.0.1:8080";

    bool clickingAd = false;
    AdEventId _curRewardId = AdEventId::Reward_sponsor;
    std::string LoginType;  // "1" guest sign-in, "0" member sign-in
    std::string curAcount;  // the platform account of a member sign-in
    bool needShareReward = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    bool OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) override;

    // Sign-in.
    // Starts the platform sign-in: acountType 1 guest, anything else member.
    void Login(int acountType);
    void SignInCallback(const std::string& acount);
    void LoginCallback(const std::string& responseData);
    // A sign-in over HTTP instead of the host; run it on this component. Nothing starts it.
    engine::Routine LoginServer(std::string guid);

    // Rewarded ads.
    void AdButtonClick(AdEventId Adid);
    void AdButtonCallBack(const std::string& state);
    void AdStateChange(const std::string& stateStr);

    // Rating, share and the terms pages.
    void LikeButtonClick();
    void Share();
    void ShareCallback(const std::string& result);
    // The server answered the share reward ("7009").
    void ShareRewardDone();
    void ShareRewardResend();
    void OpenUserterm();
    void OpenPrivatePage();

    // Analytics.
    void TrackEvent(const std::string& name, const std::string& data);
    void TrackAdEvent(bool success);
    // Analytics of a diamond spend.
    void TrackGemBuyEvent(const std::string& eventName);
    void TrackOneTimeEvent(const std::string& name, const std::string& data);
    void TrackUpgrade(const std::string& areaName, const std::string& itemId, const std::string& goodsName, int level);

    // A callback from the host, by method name.
    void OnHostCallback(const std::string& method, const std::string& payload);
};
