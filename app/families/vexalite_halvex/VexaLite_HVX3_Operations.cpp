#include "families/vexalite_halvex/VexaLite_HVX3_Operations.h"

#include "core/UITexts.h"
#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Codec.h"
#include "link/Instrument_IO_Codec.h"
#include "link/frmDownload.h"
#include "platform/Format.h"

namespace fenlor {

QString HVX3_VL_WrongModelText(const QString& modelName, int foundModel) {
    const QString found = GetIrInstrumentName(foundModel);
    return UITexts[846] + modelName + "!" + UITexts[847] + found + "!" + "\r\n\r\n" + UITexts[848] + found + UITexts[849];
}

QString HVX3_VL_ReplyTraceLine(const QString& replyHex) {
    return "Len=" + Str(int(replyHex.size())) + " " + "MES=" + replyHex;
}

bool HVX3_VL_IsNotDataloggerReply(const QString& replyHex) {
    return HexToText(replyHex).contains(QLatin1String("Not a Datalogger Instrument"), Qt::CaseInsensitive);
}

void RegisterVexaLiteHalvexOperations() {
    for (const int model : {VexaLiteModel, Halvex3Model}) {
        FamilyOperations operations;
        operations.Download = [](frmDownload& window, int chosen) {
            if (window.IR_DEVICE_Connect(HVX3_VL_ModelName(chosen), 0) != 0) return;
            if (chosen == VexaLiteModel)
                window.VL_DataloggerDownload();
            else
                window.HVX3_DataloggerDownload();
        };
        // The instrument goes to standby after setting its clock, however it went.
        operations.SetTime = [](frmDownload& window, int chosen) {
            const QString name = HVX3_VL_ModelName(chosen);
            if (window.IR_DEVICE_Connect(name, 0) != 0) return;
            window.HVX3_VL_SetTime(chosen);
            window.IR_DEVICE_PutToSleep(name, StrToHex("STB"));
        };
        RegisterFamilyOperations(model, std::move(operations));
    }
}

}  // namespace fenlor
