#pragma once
// A set of data tables of text cells ("ExcelAsset"): each table has the name of the file it
// was made from and its rows in file order; each row has its id and its cells with their
// column names, in column order.
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

struct TableRow {
    std::string id;
    std::vector<std::string> keys;
    std::vector<std::string> values;
    std::string fileName;
};

struct Table {
    std::string fileName;
    std::vector<TableRow> rows;
};

class TableAsset : public Asset {
public:
    TableAsset(std::string name, std::vector<Table> tables)
        : Asset(std::move(name), AssetType::Table), tables_(std::move(tables)) {}

    static bool Holds(AssetType t) { return t == AssetType::Table; }

    const std::vector<Table>& Tables() const { return tables_; }
    // The first table made from the file of that name, or nullptr.
    const Table* Find(std::string_view fileName) const {
        for (auto& t : tables_)
            if (t.fileName == fileName) return &t;
        return nullptr;
    }

protected:
    void ReleaseContent() override { std::vector<Table>().swap(tables_); }

private:
    std::vector<Table> tables_;
};

}  // namespace engine
