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

std::string ShippedContent(const std::string& relative);

// A shipped table of Excel/ExcelAsset/ as rows of cells by column name; a table that does not
// read fails the test and gives the rows read up to the fault.
using ShippedRows = std::vector<std::map<std::string, std::string>>;
ShippedRows ShippedTable(const std::string& name);
// A cell that is a whole number and nothing else, as that number; -1 for any other cell.
int ShippedInt(const std::string& cell);

// Packs content/ into outDir/Android and the built-in resources into builtinFile; the report
// says why when a document or table is refused.
engine::ContentPacker::Report PackShippedContent(const std::string& outDir, const std::string& builtinFile);

}  // namespace testsupport
