#pragma once
// The map editor canvas's entry to the model browser panel on its child "GeneralFloder".
#include <string>
#include <vector>

#include "devtools/FloderCallbacks.h"
#include "engine/core/Component.h"

class UIGeneralFloder;

class UIManager : public engine::Component {
public:
    static inline engine::Ref<UIManager> _instance;
    engine::Ref<UIGeneralFloder> generalFloder;

    // The instance; else the first one in the loaded scenes (nullptr when there is none).
    static UIManager* getInst();

    void Awake() override;
    void SetReceiveSwitchItemBtnCallback(ReceiveSwitchItemBtnCallback handler);
    void SetReceiveFloderItemBtnCallback(ReceiveFloderItemBtnCallback handler);
    void SetCreateTopFloder(const std::vector<std::string>& topFloders);
    void SetCreateTopFloder(const std::vector<std::string>& topFloders, engine::Transform* tParent);

private:
    void FindPanel();
};
