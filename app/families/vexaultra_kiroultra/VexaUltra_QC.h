#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

#include "families/vexaultra_kiroultra/VexaUltra_Codec.h"

namespace fenlor {

class frmDownload;

// The QC station of the Vexa Ultra (model 4) and the Vexa Plus (model 11):
// the QC block "UQ" sends after the unit and sensor blocks, its report in
// the QC display window, "Diag.xls" and the report's text in the QC folder.

constexpr int VUQCBlockShort = 115;  // firmware below 3.00
constexpr int VUQCBlockLong = 125;   // 3.00 and later: the burn gas names too

// The QC block. Words by their offset in the block, high byte first, read
// signed; the prove and burn readings (0-4, 12-16, 24-28, 36-40, 52-74) are
// then 0 below -32767. The burn gas names are 5 blanks in a short block.
struct VUQCData {
    std::array<qint32, 50> Words{};  // [offset / 2], offsets 0..98
    std::array<quint32, 4> Longs{};  // offsets 100, 104, 108, 112
    QByteArray Tox1BurnName = QByteArray(5, ' ');
    QByteArray Tox2BurnName = QByteArray(5, ' ');

    qint32 At(int offset) const { return Words[std::size_t(offset / 2)]; }
    static constexpr int ProveStatus = 48, BurnStatus = 80;
};

// `bytes` from the block's seventh byte on (its end byte may close the last
// field); `size` the QC payload size, 115 or 125.
void VU_DecodeQCData(VUQCData& qc, const QByteArray& bytes, int size);

// The part number of a gas ("0401" for CO ...), " " for an unknown one.
QString VU_GasPartNumber(const QString& gasName);
// The burn limit of a gas, against the raw burn readings: CO, PH3, CO+ and unknown gases
// 100; H2S, NO, H2S+ 25; SO2 10; Cl2, NO2 5; NH3 50.
int VU_BurnLimit(const QString& gasName);

struct VUQCLine {
    QString text;
    quint32 colour;
};
// What the report shows, line by line, and the lines of "Diag.xls".
struct VUQCListing {
    QList<VUQCLine> lines;
    QStringList diag;
    QString burnCode;
};
// The sensors in the order O2, LEL, TOX1, TOX2.
VUQCListing VU_QCListing(const QString& modelName, const VUUnitData& unit, const std::array<VUSensorData, 4>& sensors,
                         const VUQCData& qc);

// Lists the report in the QC display window, writes "Diag.xls" and the
// report's text into the QC folder and shows the window until the operator
// closes it. A missing or unwritable folder is reported and the window is
// still shown.
void VU_QCReport(const QString& modelName, const VUUnitData& unit, const std::array<VUSensorData, 4>& sensors,
                 const VUQCData& qc);

// The QC download: the firmware question, the unit, sensor and QC blocks,
// the report, and the end of the program once the operator has closed it.
// Closing the question, or any failure, leaves the program running with the
// search-results window's Configure open for another try. Always 0.
int VU_QCDownload(frmDownload& window, int modelCode);

}  // namespace fenlor
