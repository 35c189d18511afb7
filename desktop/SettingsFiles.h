#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <sys/types.h>

namespace desktop {

// One line of a settings file as ReadSettingsLines hands it over: where it
// lies in the file, [start, end) with its line end (CR LF, LF or CR) and its
// `length` without; and its bytes without the line end. A line longer than
// the reader holds comes without its bytes (`passedOver`), since no setting
// is that long.
struct SettingsFileLine {
    qint64 start = 0;
    qint64 end = 0;
    qint64 length = 0;
    bool passedOver = false;
    QByteArray bytes;
};

enum class SettingsFileRead {
    Whole,    // every line was handed over
    Missing,  // there is no such file (yet)
    Failed,   // it is not a file, or it could not be read
};

// Reads the settings file at `path` line by line in one pass, whatever its
// size, holding no more than one line of at most `longestLine` bytes: `take`
// gets each line in turn. A name that is not a file (a folder, a pipe, a
// device) is not opened, so a pipe never blocks. On failure *reason says why
// in a sentence for the user and *cause holds the system's error number (0
// for a name that is not a file); lines taken before a read error stay taken.
SettingsFileRead ReadSettingsLines(const QString& path, qint64 longestLine,
                                   const std::function<void(const SettingsFileLine&)>& take, QString* reason = nullptr,
                                   int* cause = nullptr);

// What a name is when it is not a file, for a message ("Fenlor.ini is a
// pipe, not a file"); empty for a file.
QString NotAFile(mode_t mode, const QString& name);

}  // namespace desktop
