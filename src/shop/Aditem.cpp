/*
 * Shows one gift pack and marks it as spent once bought. Init stores the pack id and fills
 * picture, descriptions and icons from the pack's RechargeGoogle row; Update then looks for that
 * id in the player's ShopBuyList on every frame. The buy button's interactable flag doubles as the
 * "not yet marked" state, so the switch to the spent look is made once.
 */
#include "shop/Aditem.h"

#include <algorithm>

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GlobalDataManater.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Outline.h"
#include "hud/ServiceUpManage.h"
#include "staff/CardScreenHelper.h"

ENGINE_COMPONENT(Aditem, FIELD(picture), FIELD(desText), FIELD(icoRt), FIELD(buyButton), FIELD(buyIco));

namespace {

constexpr char kTile[] = "Aditem";
constexpr char kSpent[] = "qw2_common_btn_007_anniu03";
constexpr engine::Color kSpentLabel{83 / 255.f, 103 / 255.f, 137 / 255.f, 1};

// When the sprite can't be found the image keeps the one it has. Passing false for nativeSize
// keeps the image's present size.
void SetSprite(engine::Image* image, const std::string& name, bool nativeSize = true) {
    if (!image) return;
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    auto sprite = hud ? hud->GetCurSprite(name) : std::nullopt;
    if (!sprite) {
        engine::Log::Warning(std::string(kTile) + ": no sprite " + name);
        return;
    }
    image->sprite = sprite;
    if (nativeSize) image->SetNativeSize();
}

}  // namespace

void Aditem::Init(const std::string& id) {
    m_Id = id;
    auto& tables = Manager::ExcelDataHelper::Instance();
    const RowData* row = tables.GetRow("RechargeGoogle", "id", id);
    // The id is already stored here, so Update can still mark the pack as bought even though its
    // texts and pictures stay as they were.
    if (!row) {
        CardScreenHelper::LogMissing(kTile, "RechargeGoogle row " + id);
        return;
    }
    SetSprite(picture.Get(), tables.GetValue(row, "picture"));
    const std::string language = CardScreenHelper::Language();
    // Columns count from 1: the first text reads "des_" plus the language plus "_1".
    for (size_t i = 0; i < desText.size() && i < 3; ++i)
        if (engine::Text* t = desText[i].Get())
            t->text = tables.GetValue(row, "des_" + language + "_" + std::to_string(i + 1));
    const std::string icons = tables.GetValue(row, "gifts_icon");
    size_t slot = 0, start = 0;
    // Splits the names at '#'. For "a#b" the first pass takes "a" and moves start to 2; the second
    // finds no '#', so end becomes the length 3, takes "b" and sets start to 4, which ends the
    // loop.
    while (!icons.empty() && start <= icons.size()) {
        const size_t end = std::min(icons.find('#', start), icons.size());
        const std::string name = icons.substr(start, end - start);
        start = end + 1;
        if (slot >= icoRt.size()) {
            engine::Log::Warning(std::string(kTile) + ": pack " + id + " has more gift icons than slots");
            break;
        }
        // The slot is used up even if it turns out to be unusable, so its icon is dropped and
        // later icons keep their places.
        engine::RectTransform* rt = icoRt[slot++].Get();
        if (!rt || rt->transform().ChildCount() == 0) continue;
        engine::Image* image = rt->transform().GetChild(0)->gameObject().GetComponent<engine::Image>();
        if (!image) continue;
        SetSprite(image, name);
        image->gameObject().SetActive(true);
    }
}

void Aditem::Update() {
    const auto& bought = GlobalDataManater::Instance().ShopBuyList;
    engine::Button* button = buyButton.Get();
    // Nothing happens until the bought list exists, and nothing more once the button is off.
    if (!bought || !button || !button->interactable) return;
    long long id = 0;
    // The bought list holds numbers, so an id that isn't a whole number is never matched.
    if (!ExtensionString::TryParseInteger(m_Id, id)) return;
    if (std::find(bought->begin(), bought->end(), id) == bought->end()) return;
    button->interactable = false;
    SetSprite(buyIco.Get(), kSpent, false);
    if (button->transform().ChildCount() == 0) return;
    engine::SceneObject& label = button->transform().GetChild(0)->gameObject();
    if (engine::Text* t = label.GetComponent<engine::Text>()) t->color = kSpentLabel;
    if (engine::Outline* o = label.GetComponent<engine::Outline>()) o->SetEnabled(false);
}
