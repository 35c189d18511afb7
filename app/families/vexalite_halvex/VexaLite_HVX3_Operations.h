#pragma once
#include <QDateTime>
#include <QString>
#include <functional>

namespace fenlor {

// Offers the search-results window the Vexa Lite (1) and Halvex 3 (3)
// operations: Download and Set Time. Called whenever the window is built.
void RegisterVexaLiteHalvexOperations();

// Status line colours of the operations (&HBBGGRR).
namespace StatusColour {
constexpr quint32 Black = 0;
constexpr quint32 Green = 0x8000;
constexpr quint32 Red = 255;
constexpr quint32 DarkRed = 128;
}  // namespace StatusColour

// The trace file line of a reply: its length and its hex text.
QString HVX3_VL_ReplyTraceLine(const QString& replyHex);

// "Vexa Lite" for model 1, "Halvex 3" for any other code.
QString HVX3_VL_ModelName(int model);

// The refusal of an instrument that WHO names as another model.
QString HVX3_VL_WrongModelText(const QString& modelName, int foundModel);

// The CKD reply holds "Not a Datalogger Instrument" (any case).
bool HVX3_VL_IsNotDataloggerReply(const QString& replyHex);

// The PC clock set time reads once per run; tests replace it to fix the moment.
inline std::function<QDateTime()> SetTimeClock = [] { return QDateTime::currentDateTime(); };

}  // namespace fenlor
