#pragma once
// Holds the local UI flags record; read from the preference store once per process, written
// back when a caller asks for it.
#include <memory>
#include <string>

#include "core/PlayerSaveData.h"

class UiDataManager {
public:
    static constexpr char playerData[] = "PlayerSaveData";

    // Made on first use, which reads the stored record.
    static UiDataManager& GetInstance();

    PlayerSaveData playerSaveData;

    void Init();
    std::string GetData(const std::string& Key) const;
    void SaveData(const std::string& Key, const std::string& Data);
    void SaveDataToPlayerPrefs();
    // Deletes every preference key, not only this record; the record in memory stays.
    void ClearCache();

    // The next GetInstance reads the store again (the process-wide reset).
    static void ResetForTests();

private:
    static inline std::unique_ptr<UiDataManager> m_instance;
};
