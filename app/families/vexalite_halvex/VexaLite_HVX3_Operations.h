#pragma once
#include <QDateTime>
#include <QString>
#include <functional>

namespace fenlor {

class frmDownload;

// The datalogger download of each model through the search-results window's
// link; the downloaded sessions replace the data shown only when all arrived.
void VL_DataloggerDownload(frmDownload& window);
void HVX3_DataloggerDownload(frmDownload& window);
// Sets the instrument's clock to the PC's. The model is normalised to 1
// (Vexa Lite) or 3 (Halvex 3).
void HVX3_VL_SetTime(frmDownload& window, int& model);

// Configure: connects, downloads the configuration, then shows it in the
// configuration dialog and uploads what the user edited (a QC station dumps
// it instead and then ends the program); the instrument goes to standby
// however it went.
void HVX3_VL_Configure(frmDownload& window, int model);

// The trace file line of a reply: its length and its hex text.
QString HVX3_VL_ReplyTraceLine(const QString& replyHex);

// The refusal of an instrument that WHO names as another model.
QString HVX3_VL_WrongModelText(const QString& modelName, int foundModel);

// The CKD reply holds "Not a Datalogger Instrument" (any case).
bool HVX3_VL_IsNotDataloggerReply(const QString& replyHex);

// The PC clock that set time and the QC dump read once per run; tests
// replace it to fix the moment.
inline std::function<QDateTime()> SetTimeClock = [] { return QDateTime::currentDateTime(); };

}  // namespace fenlor
