#pragma once
// What a simulated instrument heard and which boxes an operation showed, as
// the window tests of every infrared family read them.
#include <QByteArray>
#include <QList>
#include <QStringList>

#include "platform/Dialogs.h"
#include "sim/lib/InfraredInstrument.h"

namespace fenlor::test {

// The letters of every command, the link's keep-alives left out.
inline QList<QByteArray> HeardLetters(const sim::InfraredInstrument& line) {
    QList<QByteArray> heard = line.commandLetters();
    heard.removeAll("ENQ");
    return heard;
}

// The hex text of every command with the given letters.
inline QStringList HeardHexOf(const sim::InfraredInstrument& line, const QByteArray& letters) {
    QStringList hex;
    for (const QByteArray& body : line.commands())
        if (body.startsWith(letters)) hex << QString::fromLatin1(body.toHex().toUpper());
    return hex;
}

// The boxes after the connect's instructions.
inline QList<MsgBoxCall> OperationBoxes(QList<MsgBoxCall> shown) {
    if (!shown.isEmpty() && shown.front().prompt.startsWith("Use the following steps")) shown.removeFirst();
    return shown;
}

inline QStringList PromptsOf(const QList<MsgBoxCall>& shown) {
    QStringList prompts;
    for (const MsgBoxCall& box : shown) prompts << box.prompt;
    return prompts;
}

}  // namespace fenlor::test
