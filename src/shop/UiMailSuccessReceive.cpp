/*
 * Shows received rewards by copying a template entry, one copy for each SetData call. Calls add
 * up: nothing here clears earlier entries, so the caller makes one call per reward. The close
 * button destroys the whole popup rather than hiding it.
 */
#include "shop/UiMailSuccessReceive.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

ENGINE_COMPONENT(UiMailSuccessReceive, FIELD(closedBut), FIELD(contentRt), FIELD(goodsBoxGb));

void UiMailSuccessReceive::Start() {
    engine::Ref<UiMailSuccessReceive> self(this);
    if (engine::Button* b = closedBut.Get())
        closeListener_ = b->onClick.AddListener([self] {
            if (UiMailSuccessReceive* p = self.Get()) p->ClosedOnClick();
        });
}

void UiMailSuccessReceive::OnDestroy() {
    // Skipped when Start found no button and the id stayed -1.
    if (engine::Button* b = closedBut.Get(); b && closeListener_ >= 0) b->onClick.RemoveListener(closeListener_);
    closeListener_ = -1;
}

void UiMailSuccessReceive::SetData(const std::optional<engine::Sprite>& ico, const std::string& sumVal) {
    engine::SceneObject* model = goodsBoxGb.Get();
    if (!model) {
        engine::Log::Error("UiMailSuccessReceive: no entry template; the reward " + sumVal + " is not shown");
        return;
    }
    // Without a content rect the entry goes directly under the popup.
    engine::Transform* parent = contentRt ? &contentRt.Get()->transform() : &transform();
    engine::SceneObject& entry = engine::SceneObject::Instantiate(*model, parent);
    // The copy is switched on explicitly, so the template itself can stay inactive.
    entry.SetActive(true);
    engine::Transform& t = entry.transform();
    // The parts are found by position, so reordering the template's children breaks the entry. The
    // count checks keep GetChild within range.
    engine::Image* image = t.ChildCount() > 0 ? t.GetChild(0)->gameObject().GetComponent<engine::Image>() : nullptr;
    engine::Text* text = t.ChildCount() > 1 ? t.GetChild(1)->gameObject().GetComponent<engine::Text>() : nullptr;
    if (!image || !text) engine::Log::Warning("UiMailSuccessReceive: the entry lacks its image or its text");
    // Image and text are filled independently: an entry that lacks one still shows the other.
    if (image) {
        image->sprite = ico;
        // Must follow the assignment, because the size is taken from the sprite now set.
        image->SetNativeSize();
    }
    if (text) text->text = sumVal;
}

void UiMailSuccessReceive::ClosedOnClick() { engine::SceneObject::Destroy(&gameObject()); }
