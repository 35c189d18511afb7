#pragma once
#include <QColor>
#include <QList>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include "core/Global.h"
#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Summary.h"
#include "support/HVX3VLSessionFixtures.h"
#include "views/SessionViews.h"

namespace fenlor::test {

// A session header of firmware 2.00 and structure 2 (so a Halvex 3 session
// with a combustible channel also carries HC) with the given channels.
inline HVX3VLSessionHeader AlarmTestSession(quint8 logged) {
    HVX3VLSessionHeader h;
    h.SensorOptions[3] = logged;
    h.FirmwareText = QStringLiteral("2.00");
    h.StructureVersion = 2;
    h.O2GasName = QStringLiteral("O2");
    h.TOX1GasName = QStringLiteral("CO");
    h.TOX2GasName = QStringLiteral("H2S");
    h.TOX3GasName = QStringLiteral("NO2");
    h.TOX1SerialNumber = QStringLiteral("T10001");
    h.TOX2SerialNumber = QStringLiteral("T20002");
    h.TOX3SerialNumber = QStringLiteral("T30003");
    return h;
}

// Makes the header the session shown, as the summary fill does: the working
// copy, the model of the data, its channel names and its alarm letters.
inline void ShowAlarmTestSession(int model, const HVX3VLSessionHeader& header, const QString& symbols) {
    HVX3VLCurrentSession = header;
    CurrentInstrumentType = model;
    GasNameO2 = header.O2GasName.text().trimmed();
    GasNameTOX1 = header.TOX1GasName.text().trimmed();
    GasNameTOX2 = header.TOX2GasName.text().trimmed();
    GasNameTOX3 = header.TOX3GasName.text().trimmed();
    SessionAlarmSymbols = symbols;
}

// One line of a rich-text box with the colour it is written in.
struct ColouredLine {
    QString text;
    QColor colour;
    bool operator==(const ColouredLine&) const = default;
};

// The box's lines, each with the colour of its first character (the empty
// block after the last line break is left out).
inline QList<ColouredLine> LinesOf(const QTextEdit& box) {
    QList<ColouredLine> lines;
    const QTextDocument* document = box.document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (!block.next().isValid() && block.text().isEmpty()) break;
        QColor colour;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            colour = it.fragment().charFormat().foreground().color();
            break;
        }
        lines.append({block.text(), colour});
    }
    return lines;
}

}  // namespace fenlor::test
