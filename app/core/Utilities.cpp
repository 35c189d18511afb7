#include "core/Utilities.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QThread>
#include <QVariant>
#include <QWidget>

#include "core/Global.h"
#include "platform/Registry.h"

namespace fenlor {

// ---- Waits and windows ------------------------------------------------------

void DelayMs(int ms) {
    // The monotonic clock cannot wrap during a wait, so the loop always ends.
    QElapsedTimer clock;
    clock.start();
    const qint64 until = qint64(ms) + 1;
    do {
        QCoreApplication::processEvents();
        QThread::yieldCurrentThread();
    } while (clock.elapsed() < until);
}

void CenterForm(QWidget* form) {
    if (form->isMinimized()) return;
    const QScreen* screen = form->screen();
    if (screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    const QSize size = form->frameGeometry().size();
    form->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

// ---- Registry and system ----------------------------------------------------

QString ReadLocalMachineValue(const QString& keyPath, const QString& valueName) {
    const QVariant value = RegistryRead(HKeyLocalMachine, keyPath, valueName);
    // Only string and number values have a text; others read as empty.
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toString();
    default:
        return {};
    }
}

QString GetSystemDirectoryPath() { return QStringLiteral("/usr/lib"); }

// ---- Ports ------------------------------------------------------------------

bool IsInfraredComPort(int port) {
    // On NT-family systems every port from COM4 upward counts as infrared.
    if (WindowsName == QLatin1String("Windows_NT") && port > 3) return true;
    if (!InfraredInstalled) return false;
    return InfraredPortName.contains(QString::number(port));
}

}  // namespace fenlor
