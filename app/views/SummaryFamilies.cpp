/*
 * Keeps the session-window families in one map keyed by model display name, filled by
 * RegisterSummaryFamily and read back by name or by model code.
 */
#include "views/SummaryFamilies.h"

#include <map>

#include "core/InstrumentTables.h"

namespace fenlor {

namespace {

std::map<QString, SummaryFamily>& Families() {
    static std::map<QString, SummaryFamily> families;
    return families;
}

}  // namespace

SummaryFamily* FindSummaryFamily(const QString& modelName) {
    auto& families = Families();
    const auto found = families.find(modelName);
    return found == families.end() ? nullptr : &found->second;
}

SummaryFamily* FindSummaryFamilyOfModel(int modelCode) {
    // Codes outside 1..InstrumentTypeCount give nullptr before InstrumentTypeNames is indexed.
    if (modelCode < 1 || modelCode > InstrumentTypeCount) return nullptr;
    return FindSummaryFamily(InstrumentTypeNames[modelCode]);
}

void RegisterSummaryFamily(const QString& modelName, SummaryFamily family) {
    // Replacing an entry assigns into the existing map node, so a pointer handed out earlier
    // points at the new family.
    Families()[modelName] = std::move(family);
}

}  // namespace fenlor
