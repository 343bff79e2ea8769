// The table reader: CSV text as the packer reads it, then the table store's look-ups over it.
// Oracle: a refused file names a line inside it; accepted records keep their line order and
// every look-up stays inside the rows it was given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/ExcelDataHelper.h"
#include "engine/assets/CsvReader.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::Log::SetEnabled(false), true);
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<engine::CsvReader::Record> records;
    int errorLine = 0;
    std::string error;
    bool ok = engine::CsvReader::Parse(text, records, errorLine, error);
    size_t lines = 1;
    for (char c : text) lines += c == '\n';
    if (!ok) {
        if (errorLine < 1 || static_cast<size_t>(errorLine) > lines || error.empty()) std::abort();
        return 0;
    }
    int last = 0;
    for (auto& r : records) {
        if (r.line <= last || static_cast<size_t>(r.line) > lines) std::abort();
        last = r.line;
    }
    if (records.empty()) return 0;

    // The store over a table made of these records: header row, then rows by their first cell.
    auto excel = std::make_shared<ExcelData>();
    TableData table{"T", {}};
    const auto& header = records.front().cells;
    for (size_t i = 1; i < records.size(); ++i) {
        RowData row;
        row.fileName = "T";
        for (size_t c = 0; c < records[i].cells.size() && c < header.size(); ++c) row.Add(header[c], records[i].cells[c]);
        row.id = records[i].cells.empty() ? "" : records[i].cells[0];
        table.rowList.push_back(std::move(row));
    }
    excel->DataArray.push_back(std::move(table));
    auto& store = Manager::ExcelDataHelper::Instance();
    store.SetExcelData(excel);
    const TableData* t = store.GetTable("T");
    if (!t) std::abort();
    for (auto& r : records) {
        if (r.cells.size() < 2) continue;
        auto inside = [&](const RowData* row) {
            return !row || (row >= t->rowList.data() && row < t->rowList.data() + t->rowList.size());
        };
        if (!inside(store.GetRow("T", r.cells[0]))) std::abort();
        if (!inside(store.GetRow("T", std::vector<std::string>{header[0], r.cells[1]}))) std::abort();
        for (auto* row : store.GetRowList("T", header[0], r.cells[0]))
            if (!inside(row)) std::abort();
        store.GetValue("T", r.cells[0], r.cells[1]);
    }
    // The store keeps replaced assets alive for rows handed out earlier; start afresh per input.
    Manager::ExcelDataHelper::DestroyInstance();
    return 0;
}
