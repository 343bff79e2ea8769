/*
 * Unzips the sheet, the shared strings and the workbook into memory, closes the archive, then
 * parses the XML into a map from cell reference to text. The sheet is the one required part;
 * without the others, the cells or the sheet name lack the text those would have given.
 */
#include "support/XlsxReader.h"

#include <vector>

#include <minizip/unzip.h>
#include <pugixml.hpp>

namespace testsupport {
namespace {

bool ReadPart(unzFile zip, const char* name, std::string& out) {
    if (unzLocateFile(zip, name, 0) != UNZ_OK || unzOpenCurrentFile(zip) != UNZ_OK) return false;
    out.clear();
    char buf[8192];
    int n;
    while ((n = unzReadCurrentFile(zip, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    unzCloseCurrentFile(zip);
    // Zero is the end of the part; a negative count is a read error, so a part cut short does not
    // pass as read.
    return n == 0;
}

}  // namespace

std::map<std::string, std::string> ReadXlsxCells(const std::string& path, std::string* sheetName) {
    std::map<std::string, std::string> cells;
    unzFile zip = unzOpen(path.c_str());
    if (!zip) return cells;
    std::string sheet, strings, book;
    const bool ok = ReadPart(zip, "xl/worksheets/sheet1.xml", sheet);
    ReadPart(zip, "xl/sharedStrings.xml", strings);
    ReadPart(zip, "xl/workbook.xml", book);
    unzClose(zip);
    if (!ok) return cells;

    // Keeps the order of the si elements, because cells refer to them by position.
    std::vector<std::string> shared;
    pugi::xml_document sst;
    if (sst.load_string(strings.c_str()))
        for (pugi::xml_node si : sst.child("sst").children("si")) shared.push_back(si.child("t").text().get());
    if (sheetName) {
        pugi::xml_document wb;
        if (wb.load_string(book.c_str()))
            *sheetName = wb.child("workbook").child("sheets").child("sheet").attribute("name").value();
    }
    pugi::xml_document doc;
    if (!doc.load_string(sheet.c_str())) return cells;
    for (pugi::xml_node row : doc.child("worksheet").child("sheetData").children("row"))
        for (pugi::xml_node c : row.children("c")) {
            std::string value = c.child("v").text().get();
            // Type "s" marks the value as an index from zero: "2" means the third shared string.
            // An index past the table gives an empty text.
            if (std::string(c.attribute("t").value()) == "s") {
                size_t index = std::stoul(value);
                value = index < shared.size() ? shared[index] : "";
            }
            cells[c.attribute("r").value()] = value;
        }
    return cells;
}

}  // namespace testsupport
