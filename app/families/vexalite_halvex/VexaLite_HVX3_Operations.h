#pragma once
#include <QDateTime>
#include <QString>
#include <functional>

namespace fenlor {

// Offers the search-results window the Vexa Lite (1) and Halvex 3 (3)
// operations: Download and Set Time. Called whenever the window is built.
void RegisterVexaLiteHalvexOperations();

// The trace file line of a reply: its length and its hex text.
QString HVX3_VL_ReplyTraceLine(const QString& replyHex);

// The refusal of an instrument that WHO names as another model.
QString HVX3_VL_WrongModelText(const QString& modelName, int foundModel);

// The CKD reply holds "Not a Datalogger Instrument" (any case).
bool HVX3_VL_IsNotDataloggerReply(const QString& replyHex);

// The PC clock set time reads once per run; tests replace it to fix the moment.
inline std::function<QDateTime()> SetTimeClock = [] { return QDateTime::currentDateTime(); };

}  // namespace fenlor
