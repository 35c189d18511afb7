#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace romsmith {

namespace {

QString EntryName(const QString& keyPath, const QString& valueName) {
    return (keyPath + '\\' + valueName).toLower();
}

}  // namespace

QString RegistryFilePath() {
    const QString chosen = qEnvironmentVariable("ROMSMITH_REGISTRY");
    if (!chosen.isEmpty()) return chosen;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)).filePath("Romsmith/registry.ini");
}

QHash<QString, QString> ParseRegistryText(const QString& text) {
    QHash<QString, QString> values;
    QString section;
    for (QString line : text.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#')) continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals < 0 || section.isEmpty()) continue;
        values.insert(EntryName(section, line.left(equals).trimmed()), line.mid(equals + 1).trimmed());
    }
    return values;
}

QString RegistryReadString(const QString& root, const QString& keyPath, const QString& valueName) {
    QFile file(RegistryFilePath());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return ParseRegistryText(QString::fromUtf8(file.readAll())).value(EntryName(root + '\\' + keyPath, valueName));
}

}  // namespace romsmith
