#pragma once
// The model browser panel: folder rows made from a row template, the two handlers of the
// editor controller that the rows report to.
#include <memory>
#include <string>
#include <vector>

#include "devtools/FloderCallbacks.h"
#include "engine/core/Component.h"

class UIGeneralFloder : public engine::Component {
public:
    engine::Ref<engine::SceneObject> item01Blueprint;
    engine::Ref<engine::SceneObject> topListParent;
    ReceiveSwitchItemBtnCallback receiveSwitchItemBtnCallback;
    ReceiveFloderItemBtnCallback receiveFloderItemBtnCallback;
    BlueprintList topFloderList;

    void Awake() override;
    void Start() override;

    void SetReceiveSwitchItemBtnCallback(ReceiveSwitchItemBtnCallback handler) {
        receiveSwitchItemBtnCallback = std::move(handler);
    }
    void SetReceiveFloderItemBtnCallback(ReceiveFloderItemBtnCallback handler) {
        receiveFloderItemBtnCallback = std::move(handler);
    }
    // The top-level folders: one first-level row each under "Viewport/Content".
    void SetCreateTopFloder(const std::vector<std::string>& topFloders);
    // The sub-folders of a row, under its scroll view's content.
    void SetCreateTopFloder(const std::vector<std::string>& topFloders, engine::Transform* tParent);
    void CreateTopList(const std::string& floderName, engine::Transform* tParent, const std::string& parentFloder);
    void CreateTopList(const std::string& floderName);

private:
    engine::SceneObject* RowTemplate();
    BlueprintList firstRows_;
    engine::Ref<engine::SceneObject> storedTemplate_;
};
