/*
 * Gathers material gains by id and shows them in a toast that slides in, presents up to two at a
 * time and slides out again. GetNewMaterial adds to materialDictionary and starts Run unless
 * isInAnim is set. Run starts one Batch after another until the dictionary is empty, and Batch
 * removes what it has shown. SlidOut either starts Run again for gains that came late or clears
 * isInAnim.
 */
#include "production/GetMaterialTips.h"

#include <cstdint>
#include <optional>

#include "core/ExcelDataHelper.h"
#include "engine/anim/Tweens.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/ServiceUpManage.h"

ENGINE_COMPONENT(GetMaterialTips);

namespace {

// any_cast needs the exact stored type, so a string literal, held as const char*, is tried
// separately from std::string.
std::optional<std::string> IdOf(const std::any& a) {
    if (const auto* s = std::any_cast<std::string>(&a)) return *s;
    if (const auto* c = std::any_cast<const char*>(&a)) return std::string(*c);
    return std::nullopt;
}

// Accepts the three signed integer types a caller may have stored; larger ones are narrowed to
// int. Other types, such as double, give no count.
std::optional<int> CountOf(const std::any& a) {
    if (const auto* i = std::any_cast<int>(&a)) return *i;
    if (const auto* l = std::any_cast<long>(&a)) return static_cast<int>(*l);
    if (const auto* ll = std::any_cast<long long>(&a)) return static_cast<int>(*ll);
    return std::nullopt;
}

void MoveX(engine::Transform& tf, float x, float seconds, std::function<void()> done = {}) {
    engine::Tweens::Kill(tf);  // a slide still under way gives way to the new one
    // Only x changes; y and z are kept from where the stopped slide left the toast.
    engine::Vector3 to = tf.LocalPosition();
    to.x = x;
    engine::Tween tween = engine::Tweens::LocalMove(tf, to, seconds);
    if (done) tween.OnComplete(std::move(done));
}

}  // namespace

void GetMaterialTips::Awake() {
    Instance = engine::Ref<GetMaterialTips>(this);
    engine::Transform& tf = transform();
    engine::Transform* bg = tf.Find("BG");
    bg_ = engine::Ref<engine::RectTransform>(bg ? bg->gameObject().GetComponent<engine::RectTransform>() : nullptr);
    if (!bg_) engine::Log::Error("GetMaterialTips: the toast has no BG rectangle");
    for (int k = 0; k < 2; ++k) {
        const std::string name = "ItemImage" + std::to_string(k + 1);
        engine::Transform* image = tf.Find(name);
        images_[k] = engine::Ref<engine::SceneObject>(image ? &image->gameObject() : nullptr);
        if (!image) engine::Log::Error("GetMaterialTips: the toast has no " + name);
        else image->SetLocalScale({0, 0, 0});
    }
    MoveX(tf, HiddenX, 0.1f);
}

void GetMaterialTips::OnDestroy() {
    // Clears the shared reference only if it still points here, so a toast that registered later
    // keeps its place.
    if (Instance.Get() == this) Instance = engine::Ref<GetMaterialTips>();
}

// Reads the arguments as id and count pairs and adds up repeated ids: "101", 3, "101", 2 gives 5
// for 101. A bad pair is skipped and the rest still count; a last id without a count is left out.
void GetMaterialTips::GetNewMaterial(const std::vector<std::any>& args) {
    for (size_t i = 0; i + 1 < args.size(); i += 2) {
        const std::optional<std::string> id = IdOf(args[i]);
        const std::optional<int> count = CountOf(args[i + 1]);
        if (!id || !count) {
            engine::Log::Warning("GetMaterialTips: a gain at " + std::to_string(i) + " is not a material id and count");
            continue;
        }
        materialDictionary[*id] += *count;
    }
    if (args.size() % 2 != 0) engine::Log::Warning("GetMaterialTips: a material id without its count");
    // One Run at a time: while it is under way, gains are only added to the dictionary.
    if (isInAnim || materialDictionary.empty()) return;
    isInAnim = true;
    StartRoutine(Run());
}

// Sets the background's width before sliding in, then shows batch after batch. Five ids waiting at
// the start take three batches of 2, 2 and 1.
engine::Routine GetMaterialTips::Run() {
    if (engine::RectTransform* bg = bg_.Get()) {
        bg->gameObject().SetActive(true);
        const bool wide = materialDictionary.size() > 1;
        bg->sizeDelta = {wide ? WideWidth : NarrowWidth, Height};
        bg->anchoredPosition = {wide ? WideX : NarrowX, 0};
    }
    MoveX(transform(), ShownX, 0.3f);
    if (!materialDictionary.empty()) {
        co_yield engine::WaitSeconds{0.15};
        while (true) {
            StartRoutine(Batch());
            co_yield engine::WaitSeconds{2.0};
            for (auto& image : images_)
                if (engine::SceneObject* obj = image.Get()) engine::Tweens::Scale(obj->transform(), 0.0f, 0.3f);
            // The shrinking takes 0.3 s. The dictionary is checked halfway: when it is empty the
            // slide out follows shortly, otherwise the second wait lets the images vanish before
            // the next batch.
            co_yield engine::WaitSeconds{0.15};
            if (materialDictionary.empty()) break;
            co_yield engine::WaitSeconds{0.15};
        }
    }
    co_yield engine::NextFrame{};
    // The callback runs later, so it goes through a reference that can turn out empty if the toast
    // is gone by then.
    engine::Ref<GetMaterialTips> self(this);
    MoveX(transform(), HiddenX, 0.5f, [self] {
        if (GetMaterialTips* tips = self.Get()) tips->SlidOut();
    });
}

void GetMaterialTips::SlidOut() {
    if (engine::RectTransform* bg = bg_.Get()) bg->gameObject().SetActive(false);
    // Gains may have come during the slide out, when isInAnim kept GetNewMaterial from starting
    // Run. The flag stays set here, so the restarted Run remains the only one.
    if (!materialDictionary.empty()) {
        StartRoutine(Run());
        return;
    }
    isInAnim = false;
}

// Fills one of the two images and lets it grow to 1.2 and settle at 1.0, 0.4 s in all. The slot
// has to be 0 or 1.
void GetMaterialTips::ShowMaterial(int slot, const std::string& id, int count) {
    engine::SceneObject* obj = images_[slot].Get();
    if (!obj) return;
    engine::Transform* image = &obj->transform();
    // Batch may have switched this image off when it had only one material to show.
    obj->SetActive(true);
    auto& tables = Manager::ExcelDataHelper::Instance();
    if (!tables.GetRow("MaterialFacade", id)) engine::Log::Warning("GetMaterialTips: no \"MaterialFacade\" row for " + id);
    if (auto* picture = image->gameObject().GetComponent<engine::Image>()) {
        const ServiceUpManage* hud = ServiceUpManage::instance.Get();
        picture->sprite = hud ? hud->GetCurSprite(tables.GetValue("MaterialFacade", id, "icon_normal")) : std::nullopt;
    }
    engine::Transform* label = image->Find("Count");
    if (engine::Text* text = label ? label->gameObject().GetComponent<engine::Text>() : nullptr)
        text->text = "X" + std::to_string(count);
    engine::Ref<engine::SceneObject> ref(obj);
    engine::Tweens::Scale(*image, 1.2f, 0.3f).OnComplete([ref] {
        if (engine::SceneObject* o = ref.Get()) engine::Tweens::Scale(o->transform(), 1.0f, 0.1f);
    });
}

// Shows the first two entries of the dictionary and fits the background to them. Run looks at the
// dictionary about 2.15 s after starting this, so the resizing has to end before that, or the
// shown ids would still count as waiting.
engine::Routine GetMaterialTips::Batch() {
    const bool wide = materialDictionary.size() > 1;
    std::vector<std::string> shown;
    for (const auto& [id, count] : materialDictionary) {
        if (shown.size() == 2) break;
        ShowMaterial(static_cast<int>(shown.size()), id, count);
        shown.push_back(id);
    }
    if (shown.size() < 2)
        if (engine::SceneObject* second = images_[1].Get()) second->SetActive(false);
    // The background eases to its new width over a fixed number of frames.
    const float widthStep = (WideWidth - NarrowWidth) / ResizeFrames, xStep = (WideX - NarrowX) / ResizeFrames;
    while (engine::RectTransform* bg = bg_.Get()) {
        engine::Vector2 size = bg->sizeDelta, pos = bg->anchoredPosition;
        // If the width is already right, as it usually is after Run has set it, this ends in the
        // first pass without waiting a frame. It also sets the exact figures, so rounding in the
        // steps leaves no trace.
        if (wide ? size.x >= WideWidth : size.x <= NarrowWidth) {
            bg->sizeDelta = {wide ? WideWidth : NarrowWidth, Height};
            bg->anchoredPosition = {wide ? WideX : NarrowX, pos.y};
            break;
        }
        size.x += wide ? widthStep : -widthStep;
        if (wide ? pos.x < WideX : pos.x > NarrowX) pos.x += wide ? xStep : -xStep;
        bg->sizeDelta = size;
        bg->anchoredPosition = pos;
        co_yield engine::NextFrame{};
    }
    // The ids were copied into shown, so removing entries here does not disturb the loop that read
    // them.
    for (const auto& id : shown) materialDictionary.erase(id);
}
