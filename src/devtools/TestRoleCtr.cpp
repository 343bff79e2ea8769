/*
 * Looks up a role's two part names and loads them one after the other: Creator reads the row,
 * CreateBody loads the body, and its callback starts CreateHead. Both go through LoadPart, which
 * passes the template on when the load succeeds. The head relies on m_selfTf, which the body's
 * callback fills in.
 */
#include "devtools/TestRoleCtr.h"

#include "core/ExcelDataHelper.h"
#include "core/GameConfigs.h"
#include "engine/assets/DocumentAsset.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "startup/assets/AssetManager.h"

void TestRoleCtr::Creator(const std::string& id) {
    auto& tables = Manager::ExcelDataHelper::Instance();
    const auto* row = tables.GetRow("HotelAIRole", "role_id", id);
    const std::string head = row ? tables.GetValue(row, "role_head") : std::string();
    const std::string body = row ? tables.GetValue(row, "role_body") : std::string();
    // Both names are needed: a missing row, or one name left blank, ends the build before anything
    // loads.
    if (head.empty() || body.empty()) {
        engine::Log::Error("Error! bodyStr or headStr is null");
        return;
    }
    CreateBody(body, head);
    if (m_selfTf) ChangeState(RoleStateType::Seek);
}

void TestRoleCtr::CreateBody(const std::string& body, const std::string& head) {
    LoadPart(body, [head](TestRoleCtr& ctr, engine::DocumentAsset& ob) {
        engine::SceneObject* made = ob.Instantiate();
        if (!made) return;
        // Set before CreateHead, whose callback takes its parent from here.
        ctr.m_selfTf = engine::Ref<engine::SceneObject>(*made);
        made->transform().SetLocalPosition({});
        ctr.SetAnimation("head");
        ctr.CreateHead(head);
    });
}

void TestRoleCtr::CreateHead(const std::string& head) {
    LoadPart(head, [](TestRoleCtr& ctr, engine::DocumentAsset& ob) {
        engine::SceneObject* body = ctr.m_selfTf.Get();
        // The head hangs under the body; if the body is gone by now, it is made without a parent.
        engine::SceneObject* made = ob.Instantiate(body ? &body->transform() : nullptr);
        if (!made) return;
        made->transform().SetLocalPosition({});
        ctr.SetAnimation("head");
    });
}

void TestRoleCtr::LoadPart(const std::string& name, std::function<void(TestRoleCtr&, engine::DocumentAsset&)> loaded) {
    const std::string path = GameConfigs::GetUIPath(name);
    std::weak_ptr<TestRoleCtr*> weak = self_;
    Brindle::Asset::AssetManager::Instance().LoadAssetAsync<engine::DocumentAsset>(
        path, [weak, path, loaded = std::move(loaded)](std::shared_ptr<engine::DocumentAsset> ob) {
            auto self = weak.lock();
            // The weak pointer expires with the driver, so a late load ends here.
            if (!self) return;
            if (!ob) {
                engine::Log::Error("Error! ob is null, path is " + path);
                return;
            }
            loaded(**self, *ob);
        });
}

void TestRoleCtr::ChangeState(RoleStateType) {}
void TestRoleCtr::SetTarget(engine::Transform*) {}
void TestRoleCtr::SetAnimation(const std::string&) {}
void TestRoleCtr::Destroy() {}
