#pragma once
#include <QByteArray>
#include <QString>

namespace romsmith::sim {

// A firmware image file of `size` bytes: a pattern of image bytes, then (when
// the file is long enough) the trailer with a build date, the version text
// and the instrument type code at their offsets.
QByteArray MakeSampleImage(const QByteArray& version = "1.31", quint8 typeCode = 13, int size = 61186);

// Writes a registry file naming COM `port` as the infrared port, the way a
// PC without an infrared socket stack names it. False when it cannot.
bool WriteInfraredPortRegistry(const QString& path, int port);

}  // namespace romsmith::sim
