#include "link/Instrument_IO_Image.h"
#include "link/Instrument_IO_Serial.h"

#include <QString>

namespace fenlor {

QByteArray BuildLetteredFrame(const char* letters, const QByteArray& payload, char endByte) {
    const quint16 sum = SerialBlockSum(payload);
    QByteArray frame(letters, 2);
    for (quint32 word : {quint32(payload.size()), quint32(sum)}) {
        frame.append(static_cast<char>(word >> 8));
        frame.append(static_cast<char>(word));
    }
    frame.append(payload);
    frame.append(endByte);
    FrameSize = static_cast<int>(payload.size());
    FrameChecksum = sum;
    return frame;
}

int DecodeHexFirmwareHundredths(quint32 firmwareWord) {
    const QString digits = QString::number(firmwareWord, 16).mid(1);
    for (QChar c : digits)
        if (!c.isDigit()) return 0;
    return digits.isEmpty() ? 0 : digits.toInt();
}

}  // namespace fenlor
