#pragma once
// The configuration tables: one data asset "ExcelAsset" of string cells, loaded once and
// read by table name, row id and column name. Look-ups scan in asset order and the first
// hit wins; missing data yields no row, an empty list or the empty string.
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"

// One row: parallel column names and cells.
class RowData {
public:
    std::vector<std::string> valueList;
    std::vector<std::string> keyList;
    std::string id;
    std::string fileName;

    // The cell of the first column of that name; nullptr when there is none.
    const std::string* GetValue(const std::string& key) const;
    void Add(const std::string& key, const std::string& value);
    const std::vector<std::string>& KeyList() const { return keyList; }
    const std::vector<std::string>& ValueList() const { return valueList; }
};

class TableData {
public:
    std::string filename;
    std::vector<RowData> rowList;
};

// The table asset.
class ExcelData {
public:
    std::vector<TableData> DataArray;
};

namespace Manager {

class ExcelDataHelper : public Brindle::Utils::Singleton<ExcelDataHelper> {
public:
    ExcelDataHelper();

    const TableData* GetTable(const std::string& filename) const;
    const RowData* GetRow(const std::string& filename, const std::string& id) const;
    const RowData* GetRow(const TableData* table, const std::string& id) const;
    const RowData* GetRow(const std::string& filename, const std::string& key, const std::string& value) const;
    // Column/value pairs, matched with the list-cell rule.
    const RowData* GetRow(const std::string& filename, const std::vector<std::string>& key_value) const;
    std::vector<const RowData*> GetRowList(const std::string& filename, const std::string& key,
                                           const std::string& value) const;
    // Column/value pairs, matched by plain equality.
    std::vector<const RowData*> GetRowList(const std::string& fileName, const std::vector<std::string>& keyValue) const;
    std::string GetValue(const RowData* row, const std::string& key) const;
    std::string GetValue(const std::string& filename, const std::string& id, const std::string& key) const;
    std::string GetValue(const TableData* table, const std::string& id, const std::string& key) const;
    std::string GetValueWithKeyValue(const std::string& filename, const std::string& key, const std::string& value) const;

    void LoadExcelAsset();
    void ReloadAsset();
    void LoadEx_Event(const void*) {}

    // The loaded asset; null until a load succeeded.
    const ExcelData* excelData() const { return excelData_.get(); }
    // Replaces the asset (tests, and the loader). Rows and tables handed out before keep
    // their content: the replaced asset stays alive.
    void SetExcelData(std::shared_ptr<const ExcelData> data);

private:
    std::shared_ptr<const ExcelData> excelData_;
    // Assets replaced by a reload; callers may still hold their rows. Reloads are rare (after
    // an asset update), so they are kept for the process.
    std::vector<std::shared_ptr<const ExcelData>> replaced_;
};

}  // namespace Manager
