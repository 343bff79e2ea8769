#pragma once
// The bridge to the platform's host activity: sign-in, rewarded ads, analytics, share and
// rating. Its scene component comes with the start-up; until then the instance stays empty
// and callers skip it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class AdManager : public engine::Component {
public:
    static inline engine::Ref<AdManager> instance;

    // Analytics of a diamond spend.
    void TrackGemBuyEvent(const std::string& eventName);
    // The server answered the share reward ("7009").
    void ShareRewardDone();
    // Starts the platform sign-in: acountType 1 guest, 0 member.
    void Login(int acountType);
};
