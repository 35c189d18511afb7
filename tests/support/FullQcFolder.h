#pragma once
// The QC folder on a full disk, where a QC dump's save fails for want of
// room, and the box a QC dump says a failed save in.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <functional>

#include "support/FullDisk.h"

namespace fenlor::test {

// Runs `dump` with the QC folder (FENLOR_QC_DIR) the folder of `disk`, full.
inline void DumpOntoFullDisk(const FullDisk& disk, const std::function<void()>& dump) {
    const QByteArray qcFolder = qgetenv("FENLOR_QC_DIR");
    qputenv("FENLOR_QC_DIR", QFile::encodeName(disk.folder() + "/"));
    {
        const auto full = disk.fill();
        dump();
    }
    qputenv("FENLOR_QC_DIR", qcFolder);
}

// The text of the box a QC dump shows when its save fails with error
// `number` for `reason`.
inline QString QcFileErrorPrompt(int number, const QString& reason) {
    return "Error was #: " + QString::number(number) + "\r\nDescription: " + reason +
           "\r\n\r\n Please Contact Your Supervisor for assistance";
}

}  // namespace fenlor::test
