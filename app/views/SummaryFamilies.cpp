#include "views/SummaryFamilies.h"

#include <QLabel>
#include <map>

#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "families/vexalite_halvex/VexaLite_HVX3_AlarmViews.h"
#include "families/vexalite_halvex/VexaLite_HVX3_FileCommands.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Summary.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Table.h"
#include "platform/Forms.h"
#include "views/frmVexaSummary.h"

namespace fenlor {

namespace {

SummaryFamily VexaLiteHalvex3(int model) {
    const QString name = HVX3_VL_ModelName(model);
    SummaryFamily family;
    family.ShowSession = [model] { HVX3_VL_InitSessionSummaryForm(model); };
    family.StoreComment = HVX3_VL_StoreSessionComment;
    family.PrepareAlarmSummary = [](const QString& modelName) {
        HVX3VLAlarmTexts texts;
        HVX3_VL_ShowSessionAlarmSummary(modelName, texts);
    };
    family.PreparePeakResetInfo = [] { LoadedForm<frmVexaSummary>().LoadPEAKRESETInfo(); };
    family.ShowDataTable = [name] {
        HVX3_VL_LoadDataTable(name, HVX3VLSessions[CurrentSessionIndex], HVX3VLDataloggerRecords,
                              CurrentSessionIndex);
    };
    family.OpenDataFile = [model] { model == VexaLiteModel ? VL_OpenDataFileDialog() : HVX3_OpenDataFileDialog(); };
    family.SaveDataFile = [name] { return HVX3_VL_WriteDataFile(name, CurrentDataFilePath); };
    family.SaveDataFileAs = [name, model] {
        return HVX3_VL_SaveDataFileAs(name, model, LoadedForm<frmVexaSummary>().lbl_Serial_Num_Value->text());
    };
    return family;
}

std::map<QString, SummaryFamily>& Families() {
    static std::map<QString, SummaryFamily> families{
        {QStringLiteral("Vexa Lite"), VexaLiteHalvex3(VexaLiteModel)},
        {QStringLiteral("Halvex 3"), VexaLiteHalvex3(Halvex3Model)},
    };
    return families;
}

}  // namespace

SummaryFamily* FindSummaryFamily(const QString& modelName) {
    auto& families = Families();
    const auto found = families.find(modelName);
    return found == families.end() ? nullptr : &found->second;
}

void RegisterSummaryFamily(const QString& modelName, SummaryFamily family) {
    Families()[modelName] = std::move(family);
}

}  // namespace fenlor
