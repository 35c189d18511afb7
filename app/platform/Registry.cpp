#include "platform/Registry.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace fenlor {

namespace {

// "HKEY_LOCAL_MACHINE" + "Software\Harnwick\Fenlor\" + "Location" becomes the
// settings key "HKEY_LOCAL_MACHINE/Software/Harnwick/Fenlor/Location"; key
// paths are not case sensitive, as in the registry.
QString SettingsKey(const QString& root, const QString& keyPath, const QString& valueName) {
    QStringList parts{root.toUpper()};
    for (const QString& part : QString(keyPath).replace('\\', '/').split('/', Qt::SkipEmptyParts))
        parts << part.toLower();
    parts << (valueName.isEmpty() ? QStringLiteral("(Default)") : valueName.toLower());
    return parts.join('/');
}

}  // namespace

QString RegistryFilePath() {
    const QString fromEnvironment = qEnvironmentVariable("FENLOR_REGISTRY");
    if (!fromEnvironment.isEmpty()) return fromEnvironment;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Fenlor/registry.ini";
}

QVariant RegistryRead(const QString& root, const QString& keyPath, const QString& valueName) {
    const QString file = RegistryFilePath();
    if (!QFileInfo::exists(file)) return {};
    QSettings store(file, QSettings::IniFormat);
    return store.value(SettingsKey(root, keyPath, valueName));
}

bool RegistryWrite(const QString& root, const QString& keyPath, const QString& valueName, const QVariant& value) {
    const QString file = RegistryFilePath();
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSettings store(file, QSettings::IniFormat);
    store.setValue(SettingsKey(root, keyPath, valueName), value);
    store.sync();
    return store.status() == QSettings::NoError;
}

}  // namespace fenlor
