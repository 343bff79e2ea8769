#pragma once
// One mail in the mail box's list: envelope, title, text, the days since it came and the marks
// of its reward. A tap opens the mail's content page.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "shop/MailData.h"

class UIMailGrid : public engine::Component {
public:
    engine::Ref<engine::Button> isClickBtn;
    engine::Ref<engine::SceneObject> redPoint;
    engine::Ref<engine::SceneObject> readImage;    // unread envelope
    engine::Ref<engine::SceneObject> readedImage;  // read envelope
    engine::Ref<engine::SceneObject> rewardedImage;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> contentTxt;
    engine::Ref<engine::Text> CountDownTxt;
    engine::Ref<engine::SceneObject> accessoryRt;
    int gridID = 0;
    MailData mailData;

    void Start() override;
    void OnDestroy() override;

    void UpdateData(const MailData& data);
    void ShowRemainTime();
    void HideRemainTime();
    void openMailContentView(const std::string& buttonName);
    void InitMailListData(int gridid) { gridID = gridid; }

    // The days shown for a mail sent at sendTime when the server clock reads now.
    static int64_t DaysSince(int64_t sendTime, int64_t now);

private:
    int clickListener_ = -1;
};
