/*
 * Keeps one UI record in memory and copies it to and from engine::Prefs as JSON. GetInstance
 * creates the object, loads it through Init and arms a reset slot, so that after a reset the next
 * call reads the store again. SaveDataToPlayerPrefs writes the record back.
 */
#include "core/UiDataManager.h"

#include "engine/core/Prefs.h"
#include "engine/core/ProcessState.h"

namespace {
engine::ProcessState::Slot& ResetSlot() {
    static engine::ProcessState::Slot slot("UiDataManager", [] { UiDataManager::ResetForTests(); });
    return slot;
}
}  // namespace

UiDataManager& UiDataManager::GetInstance() {
    if (!m_instance) {
        m_instance = std::make_unique<UiDataManager>();
        m_instance->Init();
        ResetSlot().Arm();
    }
    return *m_instance;
}

void UiDataManager::Init() {
    std::string text = GetData(playerData);
    // No stored text gives the default record, replacing whatever was in memory.
    if (text.empty()) {
        playerSaveData = PlayerSaveData{};
        return;
    }
    PlayerSaveData::FromJson(text, playerSaveData);
}

std::string UiDataManager::GetData(const std::string& Key) const { return engine::Prefs::GetString(Key, ""); }

void UiDataManager::SaveData(const std::string& Key, const std::string& Data) { engine::Prefs::SetString(Key, Data); }

void UiDataManager::SaveDataToPlayerPrefs() { SaveData(playerData, playerSaveData.ToJson()); }

void UiDataManager::ClearCache() { engine::Prefs::DeleteAll(); }

void UiDataManager::ResetForTests() {
    m_instance.reset();
    ResetSlot().Disarm();
}
