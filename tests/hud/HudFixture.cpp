/*
 * Gathers the shipped HUD content into a file map, packs it and builds the scene in which a HUD
 * controller can run. A test takes the map from ShippedHudFiles, may change it, and passes it to
 * PackHud before it calls MakeHud. The connection component is made in the constructor, so it
 * exists before the HUD does. Sent and Map then give access to the recorded requests and the
 * current map's data.
 */
#include "tests/hud/HudFixture.h"

namespace hudtest {

const std::vector<std::string> kHudHeldTemplates = {"EFF_choumaluoru", "EFF_shuijingqiu", "EFF_shuijingqiuman",
                                                    "UILimitGamble", "starLevelItem"};

const std::vector<std::string> kHudTemplates = {
    "everydayFinancialBalance", "eventProgressBar", "currentDesiredState", "hiringManagersItem", "uiMainInterface",
    "EFF_shouyi_zuanshi_baokai", "EFF_shouyi_qian_baokai", "EFF_shouyi_zuanshi_lujing", "EFF_shouyi_qian_tuowei",
    "EFF_shouyi_zuanshi_baodian", "EFF_shouyi_qian_baodian", "EFF_shouyi_jinbi_baokai", "EFF_shouyi_jinbi_lujing",
    "EFF_shouyi_jinbi_baodian", "EffectInit", "EFF_jueseshouyi", "EarningsSumText", "UiFlourishAnim", "EFF_caidai",
    "EFF_wupinjiangli_tuowei", "hintBalloons", "EFF_zanzhushang", "EFF_vip_xingguang", "EFF_daba_daoda",
    "EFF_qingsao_shijian", "EFF_shangdian_goumai", "EFF_shangdian_baoxiang", "EFF_zuanshi_xingguang01",
    "EFF_zuanshi_xingguang02", "EFF_kapai_feixing", "EFF_kapai_huode", "EFF_kapai_shengji", "EFF_kapai_baoxiang",
    "EFF_kapai_guangquan", "EFF_kapai_suipian", "EFF_shengxing", "EFF_VIP"};

assettest::Files ShippedHudFiles(const std::vector<std::string>& leaveOut) {
    std::vector<std::string> paths = {"Atlas/ui_goods.atlas", "materials/ui-gray.material", "materials/M_lizi.material",
                                      "Builtin/UiFlourish.controller"};
    for (const auto& t : kHudTemplates) paths.push_back("Blueprints/" + t + ".blueprint");
    for (const auto& t : kHudHeldTemplates) paths.push_back("Blueprints/" + t + ".blueprint");
    // Clips are found by listing the folder, so a new one is packed without a change here. A
    // missing folder makes the iterator throw.
    for (const auto& e : std::filesystem::directory_iterator(std::string(RESORT_SOURCE_DIR) + "/content/Audios"))
        paths.push_back("Audios/" + e.path().filename().string());
    assettest::Files files;
    // Names are compared as whole paths, such as Blueprints/EFF_VIP.blueprint. A misspelled entry
    // in leaveOut has no effect and the file stays in.
    for (const auto& p : paths)
        if (std::find(leaveOut.begin(), leaveOut.end(), p) == leaveOut.end()) files[p] = testsupport::ShippedContent(p);
    return files;
}

void AddAtlasSprites(assettest::Files& files, const char* spritesJson) {
    // The map must already hold the atlas: the look-up would add an empty text for a missing one,
    // and parsing that throws.
    nlohmann::json atlas = nlohmann::json::parse(files["Atlas/ui_goods.atlas"]);
    for (const auto& sprite : nlohmann::json::parse(spritesJson)) {
        bool known = false;
        // The search covers sprites added earlier in this loop, so a name listed twice goes in
        // once and the first entry is kept. Both lists need a name on each sprite.
        for (const auto& have : atlas["sprites"]) known = known || have["name"] == sprite["name"];
        if (!known) atlas["sprites"].push_back(sprite);
    }
    files["Atlas/ui_goods.atlas"] = atlas.dump();
}

HudTest::HudTest() { socket = &engine::SceneObject::Create("SocketManager").AddComponent<SocketManager>(); }

HudTest::~HudTest() = default;

void HudTest::PackHud(const assettest::Files& files) {
    // Open built-ins: the flourish's animator finds its controller there.
    world.Pack(files, world.Streaming(), true);
    world.Start(Brindle::Asset::AssetLoadMode::LocalAssetBundler);
}

ServiceUpManage& HudTest::MakeHud() {
    engine::Canvas* made = nullptr;
    ServiceUpManage& hud = MakeHudScene(&made);
    // When the scene already had a canvas, none is reported and the earlier pointer is kept.
    if (made) canvas = made;
    return hud;
}

ServiceUpManage& MakeHudScene(engine::Canvas** made) {
    // The camera depends on this check too: a scene with a canvas but no main camera gets no
    // camera here.
    if (!engine::SceneObject::Find("Canvas")) {
        engine::Canvas& canvas = engine::SceneObject::Create("Canvas").AddComponent<engine::Canvas>();
        if (made) *made = &canvas;
        auto& cam = engine::SceneObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({30, 40, -20});
        cam.AddComponent<engine::Camera>().orthographicSize = 17;
    }
    auto& root = engine::SceneObject::Create("ServiceUpManage");
    auto& pages = engine::SceneObject::Create("FunctionInterface", &root.transform());
    pages.AddComponent<engine::RectTransform>();
    pages.AddComponent<engine::CanvasGroup>();
    // The controller goes on last, when its page area with the canvas group is already below it.
    return root.AddComponent<ServiceUpManage>();
}

// Reads what the connection component recorded, not what a server received. The id is the first
// field of a request.
std::vector<std::vector<std::string>> HudTest::Sent(const std::string& id) const {
    std::vector<std::vector<std::string>> out;
    for (const auto& r : socket->SentRequests())
        if (!r.empty() && r[0] == id) out.push_back(r);
    return out;
}

// Dereferenced without a check, so a current map has to exist.
MapData& HudTest::Map() { return *GlobalDataManater::Instance().GetCurMapData(); }

}  // namespace hudtest
