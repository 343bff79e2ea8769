/*
 * Reads and packs the content folder below RESORT_SOURCE_DIR, so the result does not depend on the
 * working directory; tables go from file text through the CSV parser to rows keyed by column name.
 */
#include "support/ShippedContent.h"

namespace testsupport {

std::string ShippedContent(const std::string& relative) {
    std::ifstream in(std::string(RESORT_SOURCE_DIR) + "/content/" + relative);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int ShippedInt(const std::string& cell) {
    try {
        size_t used = 0;
        const int v = std::stoi(cell, &used);
        // std::stoi stops at the first character that is no digit: "12a" uses 2 of 3 characters
        // and gives -1. Empty or out-of-range text throws and gives -1 too.
        return used == cell.size() ? v : -1;
    } catch (...) {
        return -1;
    }
}

ShippedRows ShippedTable(const std::string& name) {
    std::vector<engine::CsvReader::Record> records;
    int line = 0;
    std::string error;
    const std::string text = ShippedContent("Excel/ExcelAsset/" + name + ".csv");
    EXPECT_TRUE(engine::CsvReader::Parse(text, records, line, error)) << name << ":" << line << " " << error;
    ShippedRows rows;
    // Record 0 holds the column names. A short row lacks the keys of its missing cells, and cells
    // beyond the last column are dropped.
    for (size_t r = 1; r < records.size(); ++r) {
        std::map<std::string, std::string> row;
        for (size_t c = 0; c < records[0].cells.size() && c < records[r].cells.size(); ++c)
            row[records[0].cells[c]] = records[r].cells[c];
        rows.push_back(row);
    }
    return rows;
}

engine::ContentPacker::Report PackShippedContent(const std::string& outDir, const std::string& builtinFile) {
    engine::ContentPacker::Options o;
    o.contentDir = std::string(RESORT_SOURCE_DIR) + "/content";
    o.outDir = outDir;
    o.builtinFile = builtinFile;
    return engine::ContentPacker::Pack(o);
}

}  // namespace testsupport
