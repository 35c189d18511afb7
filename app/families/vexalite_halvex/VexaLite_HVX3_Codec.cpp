#include "families/vexalite_halvex/VexaLite_HVX3_Codec.h"

namespace fenlor {

QString HexMessageToRaw(const QString& hexMessage) {
    QString raw;
    for (int i = 0; i + 1 < hexMessage.size(); i += 2) raw += QChar(hexMessage.mid(i, 2).toUShort(nullptr, 16));
    return raw;
}

QString RawReplyToHex(const QString& rawReply) {
    const QString upper = rawReply.toUpper();
    for (const char* refusal :
         {"NOT A DATALOGGER INSTRUMENT", "ERROR WRITING TO EEPROM", "DATA NOT FOUND", "SESSION NOT FOUND"})
        if (upper.contains(QLatin1String(refusal))) return rawReply;
    QString hex = rawReply.left(3);
    for (int i = 3; i < rawReply.size(); ++i)
        hex += QStringLiteral("%1").arg(rawReply[i].unicode() & 0xFF, 2, 16, QChar('0')).toUpper();
    return hex;
}

}  // namespace fenlor
