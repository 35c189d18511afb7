/*
 * Keeps a table of print entries by model code and gives the printed data tables the parts they
 * share: session values taken from the loaded summary window and from globals, a labels-table
 * layout, caption texts by label field, the number of points to print and cell texts as printed.
 * The entries live in one map that is created on first use. Registering replaces any earlier
 * entry, and a lookup treats an empty function like a missing one. The helpers read the globals
 * each time they are called, so they follow whatever session is loaded at that moment.
 */
#include "views/TablePrint.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <map>

#include "core/UITexts.h"
#include "core/Utilities.h"
#include "platform/Forms.h"
#include "views/SessionViews.h"
#include "views/frmVexaLiteDtable.h"
#include "views/frmVexaSummary.h"

namespace fenlor {

namespace {

std::map<int, TablePrint>& Registry() {
    static std::map<int, TablePrint> prints;
    return prints;
}

}  // namespace

// operator[] creates the slot if needed and the move-assignment overwrites it, so registering a
// model a second time replaces the first entry.
void RegisterTablePrint(int model, TablePrint print) { Registry()[model] = std::move(print); }

const TablePrint* FindTablePrint(int model) {
    const auto found = Registry().find(model);
    // An entry holding an empty function counts as absent, so a caller can invoke any pointer it
    // gets back. ClearTablePrints makes the pointer invalid.
    return found == Registry().end() || !found->second ? nullptr : &found->second;
}

void ClearTablePrints() { Registry().clear(); }

PrintedSession PrintedSessionValues() {
    PrintedSession session;
    session.Started = SessionStartedText;
    session.Completed = SessionCompletedText;
    session.FileName = FileNameFromPath(CurrentDataFilePath);
    // Without a loaded summary window the serial, user, location and caption stay empty, while the
    // times and the file name are still filled.
    if (!IsLoaded<frmVexaSummary>()) return session;
    const frmVexaSummary& summary = LoadedForm<frmVexaSummary>();
    session.Serial = summary.lbl_Serial_Num_Value->text().trimmed();
    session.User = summary.txt_User_ID->text().trimmed();
    session.Location = summary.txt_Location->text().trimmed();
    session.Caption = summary.fra_Selected_Session->title().trimmed();
    return session;
}

ReportTable TableLabelsTable(const QStringList& captions) {
    ReportTable t{QStringLiteral("LabelsTable"),
                  {{"lbl_File_Name", FieldType::Text, 100}, {"File_Name", FieldType::Text, 254},
                   {"lbl_Report_Header", FieldType::Text, 35}}};
    // Field order is the file name label, the file name and the report header, then one Text 25
    // field per caption in the order given, then the logo and the description.
    for (const QString& name : captions) t.Fields.push_back({name, FieldType::Text, 25});
    t.Fields.push_back({"User_Logo", FieldType::LongBinary, 0});
    t.Fields.push_back({"User_Description", FieldType::Text, 25});
    return t;
}

QString TableCaption(const QString& field) {
    static const std::map<QString, int> texts{
        {"lbl_Serial_Num", 730}, {"lbl_User_ID", 731}, {"lbl_Location", 732}, {"lbl_Started", 736},
        {"lbl_Stopped", 737},    {"lbl_Run", 368},     {"lbl_Time", 369},     {"lbl_Time2", 369},
        {"lbl_Peak", 744},       {"lbl_Max", 367},     {"lbl_Min", 363},      {"lbl_Average", 364},
        {"lbl_STEL", 361},       {"lbl_TWA", 362},     {"lbl_Battery", 365},  {"lbl_Page", 366}};
    // The pump label is the only one with a fixed text instead of a UIText entry.
    if (field == u"lbl_Pump") return QStringLiteral("P");
    const auto found = texts.find(field);
    return found == texts.end() ? QString() : UIText(found->second);
}

int PrintedPointCount() {
    // The count is one less than the TableRuntimes entries and at least 0. For example, 11
    // runtimes and SessionPointCount 15 give 10, and a negative count gives 0.
    const qint64 held = std::max<qint64>(qint64(TableRuntimes.size()) - 1, 0);
    return int(std::clamp<qint64>(SessionPointCount, 0, held));
}

QString PrintedCell(int column, int point) {
    // Both indices must lie within TableColumnCells, because this function makes no range check.
    return TableColumnCells[std::size_t(column)][std::size_t(point)].Text.trimmed();
}

QString PrintedTemperature(int column, int point) {
    // The sign is appended before trimming, so blanks at the end of the cell stay in place: "12.5
    // " gives "12.5 °". An empty cell gives the sign alone.
    return (TableColumnCells[std::size_t(column)][std::size_t(point)].Text + QChar(0xB0)).trimmed();
}

QString OrBlank(const QString& text) { return text.isEmpty() ? QStringLiteral(" ") : text; }

}  // namespace fenlor
