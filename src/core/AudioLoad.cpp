/*
 * Builds the clip registry from the rows of the clip table and fills in the audio as it arrives.
 * Each row is entered by name first and its load started afterwards, because the completion
 * callback finds the entry through the clip's own name. Until then an entry has a null clip.
 */
#include "core/AudioLoad.h"

#include "core/ExcelDataHelper.h"
#include "core/GameConfigs.h"
#include "core/LogUtil.h"
#include "startup/assets/AssetManager.h"
#include "engine/core/ProcessState.h"

std::shared_ptr<AudioLoad::Registry> AudioLoad::clipInfoList = std::make_shared<AudioLoad::Registry>();

namespace {
// A missing column reads as an empty string, which also replaces the default loop value "0".
std::string Cell(const RowData& row, const char* key) {
    const std::string* v = row.GetValue(key);
    return v ? *v : std::string();
}
}  // namespace

// Empties the registry first, so a missing table leaves it empty rather than holding the previous
// clips.
void AudioLoad::Init() {
    OnDispose();
    const TableData* table = Manager::ExcelDataHelper::Instance().GetTable(File_Name);
    if (!table) {
        LogUtil::W("pName table null");
        return;
    }
    for (const RowData& row : table->rowList) GainAudioClipInfos(row);
}

void AudioLoad::GainAudioClipInfos(const RowData& row) {
    AudioClipInfos info;
    info.age = Cell(row, Property::age);
    info.sex = Cell(row, Property::sex);
    info.loop = Cell(row, Property::loop);
    info.clip_name = Cell(row, Property::name);
    // A repeated name keeps its first row: the registry holds each clip once.
    if (!clipInfoList->emplace(info.clip_name, info).second)
        LogUtil::W("ClipsInfos: the clip " + info.clip_name + " is listed twice; the first row stays");
    LoadBlueprint(info.clip_name);
}

void AudioLoad::LoadBlueprint(const std::string& name) {
    if (name.empty()) return;
    Brindle::Asset::AssetManager::Instance().LoadAssetAsync<engine::AudioClip>(
        GameConfigs::GetAudioPath(name), [](std::shared_ptr<engine::AudioClip> clip) { OnLoadComplete(clip); });
}

void AudioLoad::OnLoadComplete(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip) {
        LogUtil::W("not load success");
        return;
    }
    // The clip's name must equal the table's name for it. A clip whose entry is gone by now is
    // dropped.
    auto it = clipInfoList->find(clip->Name());
    if (it != clipInfoList->end()) it->second.audioClip = clip;
}

std::string AudioLoad::GetValue(const std::string& prop, const std::string& id) {
    return Manager::ExcelDataHelper::Instance().GetValue(File_Name, id, prop);
}

// Clears the map in place and keeps the object, so other holders of the shared pointer see the
// same registry emptied and refilled.
void AudioLoad::OnDispose() { clipInfoList->clear(); }

namespace {
// The clip registry is filled from the tables again after the process-wide reset.
const engine::ProcessState::Slot g_processReset("AudioLoad clips", [] { AudioLoad::OnDispose(); }, engine::ProcessState::kGameRegistry, true);
}  // namespace
