#pragma once
// The shipped content/ folder: one of its files as text (empty when missing), or the whole
// folder packed as the build packs it.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/ContentPacker.h"
#include "engine/assets/CsvReader.h"

namespace testsupport {

inline std::string ShippedContent(const std::string& relative) {
    std::ifstream in(std::string(RESORT_SOURCE_DIR) + "/content/" + relative);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A shipped table of Excel/ExcelAsset/ as rows of cells by column name; a table that does not
// read fails the test and gives the rows read up to the fault.
using ShippedRows = std::vector<std::map<std::string, std::string>>;
inline ShippedRows ShippedTable(const std::string& name) {
    std::vector<engine::CsvReader::Record> records;
    int line = 0;
    std::string error;
    const std::string text = ShippedContent("Excel/ExcelAsset/" + name + ".csv");
    EXPECT_TRUE(engine::CsvReader::Parse(text, records, line, error)) << name << ":" << line << " " << error;
    ShippedRows rows;
    for (size_t r = 1; r < records.size(); ++r) {
        std::map<std::string, std::string> row;
        for (size_t c = 0; c < records[0].cells.size() && c < records[r].cells.size(); ++c)
            row[records[0].cells[c]] = records[r].cells[c];
        rows.push_back(row);
    }
    return rows;
}

// Packs content/ into outDir/Android and the built-in resources into builtinFile; the report
// says why when a document or table is refused.
inline engine::ContentPacker::Report PackShippedContent(const std::string& outDir, const std::string& builtinFile) {
    engine::ContentPacker::Options o;
    o.contentDir = std::string(RESORT_SOURCE_DIR) + "/content";
    o.outDir = outDir;
    o.builtinFile = builtinFile;
    return engine::ContentPacker::Pack(o);
}

}  // namespace testsupport
