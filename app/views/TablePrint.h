#pragma once
#include <QString>
#include <QStringList>
#include <functional>

#include "core/ReportTables.h"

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

// A printed table's labels table: the file name and report header fields,
// the caption fields named (Text 25 each), the logo and the description.
ReportTable TableLabelsTable(const QStringList& captions);

// The caption a printed table's label field holds ("lbl_Run": "Run"), for
// the column and session captions the table reports share; "" for any other
// field.
QString TableCaption(const QString& field);

// The points of the table model a print takes: the session's point count,
// never past what the model holds.
int PrintedPointCount();

// A table model cell as printed: the text the grid shows, trimmed and
// whole, its marks included.
QString PrintedCell(int column, int point);

// A temperature cell as printed: its text and the degree sign, trimmed.
QString PrintedTemperature(int column, int point);

// The text, or one blank when it is empty.
QString OrBlank(const QString& text);

}  // namespace fenlor
