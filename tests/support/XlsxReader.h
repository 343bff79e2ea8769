#pragma once
// Reads back the cells of a spreadsheet file's first sheet, as the export tests need: an .xlsx
// is a zip of XML parts.
#include <map>
#include <string>

namespace testsupport {

// Cell reference ("A4") to its text (numbers as written in the file); empty when the file or
// the sheet cannot be read.
std::map<std::string, std::string> ReadXlsxCells(const std::string& path, std::string* sheetName = nullptr);

}  // namespace testsupport
