/*
 * Texts used by the Vexa Lite and Halvex 3 download path: the refusal shown when WHO reports
 * another model, the trace line of a reply, and a test of the CKD reply.
 */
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
    // The hex reply is first turned into text with HexToText, so the phrase is found wherever it
    // sits in the reply.
    return HexToText(replyHex).contains(QLatin1String("Not a Datalogger Instrument"), Qt::CaseInsensitive);
}

}  // namespace fenlor
