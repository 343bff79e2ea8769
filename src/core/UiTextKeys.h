#pragma once
// The keys of "UILanguage" the code asks for by name, in one place so that a test can hold the
// shipped table to them. A key built at run time (a map's name, a template's label) is not here:
// the packer checks those against the content that names them.

// X(key): one entry per key; the constant has the key's own name.
#define UI_TEXT_KEYS(X)                                                                              \
    X(ConnectFail) X(loginErrorText) X(logInAgain) X(noText) X(DownloadTips) X(CheckUpdateTips)      \
    X(ADNotReady) X(UserTermURL) X(PrivateURL) X(tipsTex) X(noOpenScene) X(everyDayText) X(newTask) \
    X(toBeCompleted) X(rouletteResults) X(everyone) X(singleDay)                                       \
    X(ShareLabel1) X(ShareLabel2)

namespace UiTextKeys {

#define UI_TEXT_KEY_CONSTANT(key) inline constexpr char key[] = #key;
UI_TEXT_KEYS(UI_TEXT_KEY_CONSTANT)
#undef UI_TEXT_KEY_CONSTANT

#define UI_TEXT_KEY_ENTRY(key) key,
inline constexpr const char* All[] = {UI_TEXT_KEYS(UI_TEXT_KEY_ENTRY)};
#undef UI_TEXT_KEY_ENTRY

}  // namespace UiTextKeys
