#pragma once
#include <QString>
#include <functional>

namespace fenlor {

// The printed session data tables, by model code: what the data table's
// Print button runs for the model of the data shown. A family registers an
// entry for each model whose table it prints, from its registration file; a
// model without an entry prints nothing and says nothing. The entry reports
// its own failures; a RuntimeError it lets through is shown by the window.
using TablePrint = std::function<void(int model)>;

void RegisterTablePrint(int model, TablePrint print);
// The entry of a model, or nullptr.
const TablePrint* FindTablePrint(int model);
void ClearTablePrints();

// The session values every printed table repeats, as the summary window shows
// them (trimmed), and the data file's name ("" when downloaded and not saved).
struct PrintedSession {
    QString Serial;
    QString User;
    QString Location;
    QString Caption;
    QString Started;
    QString Completed;
    QString FileName;
};
PrintedSession PrintedSessionValues();

// A printed column's "cut": the first `width` characters, except that an
// alarm mark "*" ending the text is never cut off.
QString CutKeepingAlarmMark(const QString& text, int width);

}  // namespace fenlor
