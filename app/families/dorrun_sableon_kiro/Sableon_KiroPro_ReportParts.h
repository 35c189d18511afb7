#pragma once
#include <QDateTime>
#include <QString>
#include <utility>

#include "core/ReportTables.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/RuntimeError.h"
#include "reports/ReportJob.h"
#include "views/SessionViews.h"

namespace fenlor::report_parts {

// What the family's printed reports share.

// The marker the designs hide a caption, column or row by.
inline const QString Suppress = QStringLiteral("SUPRESS");
// What a column of an absent sensor holds.
inline const QString Absent = QStringLiteral("  ");

inline void Put(ReportRow& row, const QString& field, const QVariant& value) { row.emplace_back(field, value); }

// Adds Text fields of one size.
inline void AddText(ReportTable& table, std::initializer_list<const char*> names, int size) {
    for (const char* name : names) table.Fields.push_back({QString::fromLatin1(name), FieldType::Text, size});
}
inline void AddField(ReportTable& table, const char* name, FieldType type, int size = 0) {
    table.Fields.push_back({QString::fromLatin1(name), type, size});
}

// The data file's name, or "Downloaded - Not Saved".
inline QString PrintedFileName() {
    const QString name = FileNameFromPath(CurrentDataFilePath);
    return name.isEmpty() ? QStringLiteral("Downloaded - Not Saved") : name;
}

// The company description as printed; the setting keeps its own text.
inline QString PrintedDescription() {
    QString description = UserDescription;
    TrimOrBlank(description);
    return description;
}

inline QString PrintDate(const QDateTime& now) { return FormatDateTime(now, QStringLiteral("dddd, mmmm dd, yyyy")); }
inline QString PrintTime(const QDateTime& now) { return FormatDateTime(now, QStringLiteral("hh:nn AM/PM")); }

// A sensor's alarm caption: English names the gas first.
inline QString AlarmCaption(const QString& gas) {
    return Language.toUpper() == u"ENGLISH" ? gas + " " + UIText(1185) : UIText(1185) + " " + gas;
}

// The message of a print that failed for a reason of its own, titled as given.
inline void ShowPrintFailure(const RuntimeError& error, const QString& designPath, const QString& title) {
    if (ShowCommonReportError(error, designPath)) return;
    const QString crLf = QStringLiteral("\r\n");
    MsgBox(QStringLiteral("        ") + UIText(442) + Str(error.Number) + crLf + UIText(443) + error.Description + crLf +
               crLf + UIText(604) + crLf + UIText(605),
           Mb::Critical, title);
}

}  // namespace fenlor::report_parts
