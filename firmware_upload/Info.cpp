/*
 * Fills the version block from values fixed at build time, then splits the file version into its
 * four dot-separated fields.
 */
#include "Info.h"

#include <QFileInfo>
#include <QStringList>

namespace romsmith {

QString VersionField(const QString& version, int n) {
    const QStringList fields = version.split('.');
    // qBound clamps n to 1..count, so n of 0 or less gives the first field and a large n the last:
    // "1.2" with n = 4 gives "2".
    return fields.value(qBound(1, n, int(fields.size())) - 1);
}

void TEPInfoExe::ReadVersionInfo() {
    FileVersion = ROMSMITH_FILE_VERSION;
    ProductVersion = ROMSMITH_PRODUCT_VERSION;
    FileDescription = ROMSMITH_FILE_DESCRIPTION;
    ProductName = ROMSMITH_PRODUCT_NAME;
    InternalName = ROMSMITH_INTERNAL_NAME;
    OriginalFilename = QFileInfo(ExeName).fileName();
    MajorVersion = VersionField(FileVersion, 1);
    MinorVersion = VersionField(FileVersion, 2);
    Release = VersionField(FileVersion, 3);
    Build = VersionField(FileVersion, 4);
}

}  // namespace romsmith
