#include "shop/BuyBoxItem.h"

#include "core/GameConfigs.h"
#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "staff/BoxParticulars.h"
#include "startup/assets/AssetManager.h"
#include "startup/net/SocketManager.h"

ENGINE_COMPONENT(BuyBoxItem, FIELD(index));

void BuyBoxItem::OnEnable() { MsgDispatcher::GetInstance().Subscribe(GameEvents::Msg_AdDoneCallback, this); }

void BuyBoxItem::OnDisable() { MsgDispatcher::GetInstance().UnSubscribe(GameEvents::Msg_AdDoneCallback, this); }

void BuyBoxItem::ShowBoxParticular(int boxIndex) {
    engine::SceneObject* pages = engine::SceneObject::Find("FunctionInterface");
    if (!pages) {
        engine::Log::Warning("BuyBoxItem: no page area for the box popup");
        return;
    }
    engine::SceneObject* made =
        Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("BoxParticulars"));
    if (!made) {
        engine::Log::Warning("BuyBoxItem: no template BoxParticulars");
        return;
    }
    made->transform().SetParent(&pages->transform(), false);
    BoxParticulars* popup = made->GetComponent<BoxParticulars>();
    if (!popup) {
        engine::Log::Warning("BuyBoxItem: the template BoxParticulars has no popup component");
        engine::SceneObject::Destroy(made);
        return;
    }
    popup->SetViewInfo(boxIndex);
}

void BuyBoxItem::OnAdDoneCallback(const std::vector<std::any>& args) {
    if (args.empty() || index != 0) return;
    const int* placement = std::any_cast<int>(&args[0]);
    if (!placement || *placement != BoxParticulars::AdPlacement) return;
    SocketManager* socket = SocketManager::instance.Get();
    if (!socket) {
        engine::Log::Warning("BuyBoxItem: no connection for the free box");
        return;
    }
    socket->SendMsg({BoxParticulars::AdReportRequest, "0", std::to_string(BoxParticulars::AdPlacement)});
    socket->SendMsg({BoxParticulars::OpenRequest, "1", std::to_string(index + 1)});
}

bool BuyBoxItem::OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) {
    if (msgName == GameEvents::Msg_AdDoneCallback) OnAdDoneCallback(args);
    return false;
}
