/*
 * Builds test firmware images and the registry file for an infrared port; each function works
 * alone and shares no state.
 */
#include "sim/kirovision/SampleImage.h"

#include <QFile>

#include "platform/RegistryFile.h"

namespace romsmith::sim {

namespace {
constexpr int kTrailerOffset = 61124;
}

QByteArray MakeSampleImage(const QByteArray& version, quint8 typeCode, int size) {
    QByteArray image(size, '\0');
    // Bytes before the trailer offset follow an index pattern, e.g. i=300 gives (2100+1)&0xFF =
    // 53.
    for (int i = 0; i < qMin(size, kTrailerOffset); ++i) image[i] = char((i * 7 + i / 251) & 0xFF);
    const QByteArray trailer =
        QByteArray("2026-03-14 10:20:30") + ' ' + version.leftJustified(4, ' ', true) + ' ' + char(typeCode);
    // The trailer is the fixed build-date text, the version padded or cut to four characters and
    // the type byte, clipped so a short file gets only part of it or none.
    for (int i = 0; i < trailer.size() && kTrailerOffset + i < size; ++i) image[kTrailerOffset + i] = trailer[i];
    return image;
}

bool WriteInfraredPortRegistry(const QString& path, int port) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const QByteArray text = "[HKEY_LOCAL_MACHINE\\Software\\PIE_IrDA Infrared\\1.0\\Parameters]\r\n" +
                            RegistryValueLine("IrComm", "COM" + QString::number(port)).toUtf8() + "\r\n";
    // True only when every byte of the text was written.
    return file.write(text) == text.size();
}

}  // namespace romsmith::sim
