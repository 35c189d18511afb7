// A table of user-interface texts in its file form (UTF-8).
#include "FuzzInput.h"
#include "core/UITexts.h"

using namespace fenlor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const LanguageTable table = ParseLanguageTable(QString::fromUtf8(fuzz::Input(data, size).Rest()));
    for (const LanguageTable::Cell& cell : table.cells)
        fuzz::Require(cell.index >= 0 && cell.index < UITextCount, "every cell read is one of the table");
    return 0;
}
