#include "views/TablePrint.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <map>

#include "core/Utilities.h"
#include "platform/Forms.h"
#include "views/SessionViews.h"
#include "views/frmVexaSummary.h"

namespace fenlor {

namespace {

std::map<int, TablePrint>& Registry() {
    static std::map<int, TablePrint> prints;
    return prints;
}

}  // namespace

void RegisterTablePrint(int model, TablePrint print) { Registry()[model] = std::move(print); }

const TablePrint* FindTablePrint(int model) {
    const auto found = Registry().find(model);
    return found == Registry().end() || !found->second ? nullptr : &found->second;
}

void ClearTablePrints() { Registry().clear(); }

PrintedSession PrintedSessionValues() {
    PrintedSession session;
    session.Started = SessionStartedText;
    session.Completed = SessionCompletedText;
    session.FileName = FileNameFromPath(CurrentDataFilePath);
    if (!IsLoaded<frmVexaSummary>()) return session;
    const frmVexaSummary& summary = LoadedForm<frmVexaSummary>();
    session.Serial = summary.lbl_Serial_Num_Value->text().trimmed();
    session.User = summary.txt_User_ID->text().trimmed();
    session.Location = summary.txt_Location->text().trimmed();
    session.Caption = summary.fra_Selected_Session->title().trimmed();
    return session;
}

QString CutKeepingAlarmMark(const QString& text, int width) {
    const QString cut = text.left(width);
    return text.endsWith(QLatin1Char('*')) && !cut.endsWith(QLatin1Char('*')) ? cut + QLatin1Char('*') : cut;
}

}  // namespace fenlor
