#pragma once
#include <QDateTime>
#include <QString>
#include <vector>

namespace fenlor {

// The QC station's listings of a configuration just read from a Dorrun,
// Sableon or Kiro instrument: program version, identity, clock, every field
// of the unit record and of the sensor records, one coloured line at a time
// in the QC window, saved as "LDiag.txt" in the QC folder. The listing reads
// the family records and changes none of them.

struct QcLine {
    QString Text;
    quint32 Colour = 0;  // &HBBGGRR
};

// The lines of a listing made at `now`.
std::vector<QcLine> DR_SB_QCDiagnosticsLines(int model, const QDateTime& now);
std::vector<QcLine> KP_KVL_KVR_QCDiagnosticsLines(int model, const QDateTime& now);

// Lists the configuration in a fresh QC window, saves it and shows the window
// modally. A missing or unwritable QC folder is said in a message; the
// window is shown all the same.
void DR_SB_WriteQCDiagnostics(int model);
void KP_KVL_KVR_WriteQCDiagnostics(int model);

// The Dorrun and Sableon settings byte's demonstration mode (bit 5).
bool DR_SB_IsDemoMode(qint32 settings);

}  // namespace fenlor
