#pragma once
#include <QString>

namespace fenlor {

// The folder the program keeps its files in, without a trailing "/":
// FENLOR_APPDIR when set, else the program's own folder when it is writable,
// else the per-user data folder.
QString ApplicationPath();

// The factory QC folder, with a trailing "/": FENLOR_QC_DIR when set, else
// "QC/" in the user's home folder.
QString QcDirectory();

// The folder the program file itself lies in (icons and help files ship there).
QString ProgramFolder();

// "C:\a\b" and "C:/a/b" both become "C:/a/b".
QString NormalizeSeparators(QString path);

// Appends "/" when the path does not already end in a separator.
QString WithTrailingSlash(QString path);

}  // namespace fenlor
