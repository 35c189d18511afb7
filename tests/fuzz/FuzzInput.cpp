#include "FuzzInput.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "core/UITexts.h"
#include "platform/Dialogs.h"

namespace fenlor::fuzz {

quint8 Input::Byte() { return taken_ < bytes_.size() ? quint8(bytes_[taken_++]) : 0; }

QString HexOf(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex().toUpper()); }

QString AcknowledgedReply(const QByteArray& bytes) { return QStringLiteral("41434B") + HexOf(bytes); }

void StartApplication() {
    static int argc = 1;
    static char name[] = "fenlor-fuzz";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    LoadUITexts();
    SetMsgBoxResponder([](const MsgBoxCall&) { return Mb::OK; });
}

void StartWidgetApplication() {
    static int argc = 1;
    static char name[] = "fenlor-fuzz";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
    LoadUITexts();
    SetMsgBoxResponder([](const MsgBoxCall&) { return Mb::OK; });
}

QByteArray RepeatedImage(const QByteArray& bytes, int offset, int size) {
    if (bytes.isEmpty()) return QByteArray(size, '\0');
    QByteArray image;
    while (image.size() < offset + size) image += bytes;
    return image.mid(offset, size);
}

QString ScratchFolder() {
    static const QTemporaryDir folder(QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm/fenlor-fuzz-XXXXXX")
                                                                  : QDir::tempPath() + "/fenlor-fuzz-XXXXXX");
    return folder.path() + "/";
}

void WriteScratchFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the scratch folder can be written");
    file.write(bytes);
}

void Require(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "Broken promise: %s\n", promise);
    std::abort();
}

}  // namespace fenlor::fuzz
