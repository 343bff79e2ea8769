/*
 * Holds the game's configuration tables in memory and answers look-ups by table, row and column.
 * Loading copies the engine's table asset into an ExcelData, which SetExcelData installs as the
 * current store; the look-ups then scan it in order, so the first match wins. Failed look-ups give
 * a null pointer, an empty list or an empty string, which lets callers chain them. Row and table
 * pointers point into the store, and replaced stores are kept so that pointers handed out before a
 * reload stay usable.
 */
#include "core/ExcelDataHelper.h"

#include "core/GameConfigs.h"
#include "engine/assets/TableAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "startup/assets/AssetManager.h"

using engine::Log;

// Keys and values are two lists matched by index. With a duplicate key the first one decides, and
// a key without a value at its index gives null, just as an unknown key does.
const std::string* RowData::GetValue(const std::string& key) const {
    for (size_t i = 0; i < keyList.size(); ++i)
        if (keyList[i] == key) return i < valueList.size() ? &valueList[i] : nullptr;
    return nullptr;
}

// Both lists grow together to keep the indices aligned. Adding a key again does not overwrite it,
// as GetValue stops at the first.
void RowData::Add(const std::string& key, const std::string& value) {
    keyList.push_back(key);
    valueList.push_back(value);
}

namespace Manager {
namespace {

std::shared_ptr<const ExcelData> FromTableAsset(const engine::TableAsset& asset) {
    auto data = std::make_shared<ExcelData>();
    data->DataArray.reserve(asset.Tables().size());
    for (const engine::Table& t : asset.Tables()) {
        TableData table{t.fileName, {}};
        table.rowList.reserve(t.rows.size());
        // The fields are filled by position, with values before keys; swapping the two would still
        // compile if both lists have the same type.
        for (const engine::TableRow& r : t.rows) table.rowList.push_back(RowData{r.values, r.keys, r.id, r.fileName});
        data->DataArray.push_back(std::move(table));
    }
    return data;
}

// Used for both loading and unloading, so that the two name the same asset.
std::string AssetPath() { return GameConfigs::GetExcelPath("ExcelAsset"); }

// A cell matches when it equals the value, or when one of the comma-separated parts inside
// its first and last characters does ("[1,2]" matches 1 and 2; "[1, 2]" does not match 2).
bool ListCellMatches(const std::string& cell, const std::string& value) {
    if (cell == value) return true;
    // Nothing lies between the first and last characters, so "[]" does not match an empty value.
    if (cell.size() <= 2) return false;
    std::string inner = cell.substr(1, cell.size() - 2);
    size_t start = 0;
    while (true) {
        size_t comma = inner.find(',', start);
        // For "[1,2]" the inner text is "1,2": the first pass compares "1", the second starts at
        // index 2 and compares "2". Whole parts are compared, so "1" does not match "[10,2]".
        if (inner.compare(start, comma == std::string::npos ? std::string::npos : comma - start, value) == 0)
            return true;
        if (comma == std::string::npos) return false;
        start = comma + 1;
    }
}

}  // namespace

ExcelDataHelper::ExcelDataHelper() { LoadExcelAsset(); }

const TableData* ExcelDataHelper::GetTable(const std::string& filename) const {
    if (!excelData_) {
        Log::Error("table is null  ==== fileName = " + filename);
        return nullptr;
    }
    for (auto& t : excelData_->DataArray)
        if (t.filename == filename) return &t;
    Log::Info("cound not found file:" + filename);
    return nullptr;
}

const RowData* ExcelDataHelper::GetRow(const TableData* table, const std::string& id) const {
    if (!table) return nullptr;
    // Ids are compared as text, and the first row with the id is returned.
    for (auto& r : table->rowList)
        if (r.id == id) return &r;
    return nullptr;
}

const RowData* ExcelDataHelper::GetRow(const std::string& filename, const std::string& id) const {
    // Quiet on a missing table, unlike the value look-ups.
    if (!excelData_) return nullptr;
    for (auto& t : excelData_->DataArray)
        if (t.filename == filename) return GetRow(&t, id);
    return nullptr;
}

// A row without the column reads as an empty string, so searching for an empty value also finds
// rows that lack the column.
const RowData* ExcelDataHelper::GetRow(const std::string& filename, const std::string& key,
                                       const std::string& value) const {
    const TableData* table = GetTable(filename);
    if (!table) return nullptr;
    if (filename == "NPCInfos") Log::Info("-.>" + std::to_string(table->rowList.size()));
    for (auto& r : table->rowList)
        if (GetValue(&r, key) == value) return &r;
    return nullptr;
}

// The list alternates column and value: {"a", "1", "b", "2"} asks for both. A last entry without a
// partner is ignored, and an empty list accepts the first row.
const RowData* ExcelDataHelper::GetRow(const std::string& filename, const std::vector<std::string>& key_value) const {
    const TableData* table = GetTable(filename);
    if (!table) return nullptr;
    for (auto& r : table->rowList) {
        bool all = true;
        for (size_t i = 0; i + 1 < key_value.size() && all; i += 2)
            all = ListCellMatches(GetValue(&r, key_value[i]), key_value[i + 1]);
        if (all) return &r;
    }
    return nullptr;
}

std::vector<const RowData*> ExcelDataHelper::GetRowList(const std::string& filename, const std::string& key,
                                                        const std::string& value) const {
    std::vector<const RowData*> out;
    const TableData* table = GetTable(filename);
    if (!table) return out;
    for (auto& r : table->rowList)
        if (GetValue(&r, key) == value) out.push_back(&r);
    return out;
}

// Cells must be equal here; list cells are not opened as in the GetRow that takes pairs, so
// "[1,2]" is found there by "1" but not here.
std::vector<const RowData*> ExcelDataHelper::GetRowList(const std::string& fileName,
                                                        const std::vector<std::string>& keyValue) const {
    std::vector<const RowData*> out;
    const TableData* table = GetTable(fileName);
    if (!table) return out;
    for (auto& r : table->rowList) {
        bool all = true;
        for (size_t i = 0; i + 1 < keyValue.size(); i += 2)  // every pair is read, as each may log
            if (GetValue(&r, keyValue[i]) != keyValue[i + 1]) all = false;
        if (all) out.push_back(&r);
    }
    return out;
}

// An empty result can mean a null row, a missing column or an empty cell; only the missing column
// is logged.
std::string ExcelDataHelper::GetValue(const RowData* row, const std::string& key) const {
    if (!row) return "";
    if (const std::string* v = row->GetValue(key)) return *v;
    Log::Info("cound not found key:" + key + " in id:" + row->id);
    return "";
}

// For example ("Config", "3", "deploy") finds the table, then the row with id "3", then its
// "deploy" cell.
std::string ExcelDataHelper::GetValue(const std::string& filename, const std::string& id, const std::string& key) const {
    const TableData* table = GetTable(filename);
    return table ? GetValue(table, id, key) : "";
}

std::string ExcelDataHelper::GetValue(const TableData* table, const std::string& id, const std::string& key) const {
    const RowData* row = GetRow(table, id);
    return row ? GetValue(row, key) : "";
}

std::string ExcelDataHelper::GetValueWithKeyValue(const std::string& filename, const std::string& key,
                                                  const std::string& value) const {
    const RowData* row = GetRow(filename, key, value);
    if (!row) {
        Log::Info("cound not found key:" + key + " value:" + value + " in:" + filename);
        return "";
    }
    // The search column only selects the row; the answer comes from its "value" column.
    return GetValue(row, "value");
}

void ExcelDataHelper::LoadExcelAsset() {
    // Without a running engine there is no asset manager; the look-ups then report the
    // missing tables with their own line.
    if (!engine::Engine::Current()) return;
    const std::string path = AssetPath();
    auto asset = Brindle::Asset::AssetManager::Instance().LoadAsset<engine::TableAsset>(path);
    if (!asset) {
        // Tables loaded before stay in use: a failed reload must not empty the store.
        Log::Error("the table asset could not be loaded from " + path);
        return;
    }
    SetExcelData(FromTableAsset(*asset));
}

void ExcelDataHelper::SetExcelData(std::shared_ptr<const ExcelData> data) {
    // Keeps the old tables alive for row pointers still held by callers. Nothing here empties the
    // list, so each replacement adds to memory use.
    if (excelData_) replaced_.push_back(std::move(excelData_));
    excelData_ = std::move(data);
}

// Look-ups do not depend on the bundle being unloaded, since FromTableAsset made copies.
void ExcelDataHelper::ReloadAsset() {
    if (engine::Engine::Current()) Brindle::Asset::AssetManager::Instance().UnloadBundle(AssetPath());
    LoadExcelAsset();
}

}  // namespace Manager
