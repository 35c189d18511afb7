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
    if (modelCode < 1 || modelCode > InstrumentTypeCount) return nullptr;
    return FindSummaryFamily(InstrumentTypeNames[modelCode]);
}

int SummaryPrintCode(const QString& modelName) {
    static const std::map<QString, int> codes{
        {"Vexa Ultra", 4}, {"Vexa 5", 5},  {"Kiro/Ozvi Ultra", 6}, {"Vexa Lite", 1},      {"Halvex 3", 3},
        {"Dorrun", 12},    {"Sableon", 8}, {"KiroPro", 9},         {"KiroLtd", 9},        {"KiroVision EX", 13},
        {"KiroVision IR", 14},
    };
    const auto found = codes.find(modelName);
    return found == codes.end() ? 0 : found->second;
}

void RegisterSummaryFamily(const QString& modelName, SummaryFamily family) {
    Families()[modelName] = std::move(family);
}

}  // namespace fenlor
