/*
 * Turns a firmware word into hundredths by reading its hex digits, after dropping the first, as
 * decimal.
 */
#include "link/Instrument_IO_Image.h"

#include <QString>

namespace fenlor {

int DecodeHexFirmwareHundredths(quint32 firmwareWord) {
    const QString digits = QString::number(firmwareWord, 16).mid(1);
    for (QChar c : digits)
        if (!c.isDigit()) return 0;
    return digits.isEmpty() ? 0 : digits.toInt();
}

}  // namespace fenlor
