#pragma once
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>

namespace desktop {

// The "key=value" lines of a program's settings and registry files, written
// so that every value reads back as it was, whatever it holds.
//
// A value the file keeps as it stands is written as it stands, "key=value",
// exactly as it always was: no CR or LF, and whatever else the file's own
// test (`keptAsItIs`) asks, such as only characters its code page holds.
// Any other value goes on a line whose key ends in "*", its UTF-8 bytes
// percent-encoded as in HTTP's extended parameters: "%", the blank and every
// byte outside printable ASCII become "%" and two hex digits, so
//   UserDescription*=ACMEL1%0D%0AL2%09X
// Only values that would add a line or change on the way are written so; a
// reader that does not know the form (the Windows predecessor) passes the
// line over as an unknown key and keeps its default.
// `keptAsItIs` may be empty: any value without a line break then stands.
QString SettingLine(const QString& key, const QString& value,
                    const std::function<bool(const QString& value)>& keptAsItIs);

struct SettingText {
    QString key;
    QString value;
};

// The key and value of a line split at its first "=" (the value may hold
// "="), a "key*" line decoded under its plain key. With `trimmed`, blanks
// around the key and the value are not part of them. Nothing for a line
// without "=".
std::optional<SettingText> ParseSettingLine(QStringView line, bool trimmed = false);

// No CR or LF: a value that cannot break its line.
bool HoldsNoLineBreak(const QString& value);

}  // namespace desktop
