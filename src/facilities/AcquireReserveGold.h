#pragma once
// The popup of vault gold moving into the account. It comes with the facilities screens; until
// then its template is not shipped and no popup is ever made.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class AcquireReserveGold : public engine::Component {
public:
    // The page hidden while the popup plays and shown again when it closes.
    engine::Ref<engine::SceneObject> buildPageTf;

    // Show "+" and the amount.
    void SetAccountGoldTx(const std::string& val) { (void)val; }
    void SetReservGoldTx(const std::string& val) { (void)val; }
};
