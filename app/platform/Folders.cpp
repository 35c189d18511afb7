/*
 * Works out the folders the program uses. Environment variables come first, and separators are
 * normalised to "/". ApplicationPath has no trailing slash, while QcDirectory always ends in one.
 */
#include "platform/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace fenlor {

QString NormalizeSeparators(QString path) { return path.replace('\\', '/'); }

QString WithTrailingSlash(QString path) {
    path = NormalizeSeparators(path);
    if (!path.endsWith('/')) path += '/';
    return path;
}

QString ProgramFolder() {
    QString folder = QCoreApplication::applicationDirPath();
    // When Qt gives no program folder, the working folder stands in.
    if (folder.isEmpty()) folder = QDir::currentPath();
    return folder;
}

QString ApplicationPath() {
    const QString fromEnvironment = qEnvironmentVariable("FENLOR_APPDIR");
    if (!fromEnvironment.isEmpty()) {
        QString path = NormalizeSeparators(fromEnvironment);
        while (path.size() > 1 && path.endsWith('/')) path.chop(1);
        return path;
    }
    const QString program = ProgramFolder();
    if (QFileInfo(program).isWritable()) return program;
    // The per-user folder is created here, so files written into it later have a folder to go to.
    QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(data);
    return data;
}

QString QcDirectory() {
    const QString fromEnvironment = qEnvironmentVariable("FENLOR_QC_DIR");
    if (!fromEnvironment.isEmpty()) return WithTrailingSlash(fromEnvironment);
    return WithTrailingSlash(QDir::homePath() + "/QC");
}

}  // namespace fenlor
