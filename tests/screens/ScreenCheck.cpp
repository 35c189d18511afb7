/*
 * Saves a picture of each window the screen tests show, and fails the test for texts that do not
 * fit and for typed boxes tied to no field's rule. WalkSessionWindows installs a responder for
 * modal dialogs and then calls the caller's showSummary. From inside each dialog it opens the
 * further windows, checking each and naming it after the family, the window's object name and an
 * optional state.
 */
#include "ScreenCheck.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QAbstractSpinBox>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QAction>
#include <QPushButton>
#include <QRegularExpression>

#include "core/Global.h"
#include "desktop/OneLineBoxes.h"
#include "platform/Dialogs.h"
#include "support/Responders.h"
#include "support/TextFit.h"
#include "views/frmEventTable.h"
#include "views/frmKIRODtable.h"
#include "views/frmVexaLiteDtable.h"
#include "views/frmVexaSummary.h"

namespace fenlor::test {

namespace {

QString ScreensDir() {
    // FENLOR_SCREENS_DIR, or else "screens" under the working folder; the folder is created on
    // each call if missing.
    QString dir = qEnvironmentVariable("FENLOR_SCREENS_DIR", QDir::current().filePath("screens"));
    QDir().mkpath(dir);
    return dir;
}

// Each run of characters other than letters, digits, _, . and - becomes one underscore, so "Halvex
// 3 tab/1" gives Halvex_3_tab_1.
QString FileName(QString name) { return name.replace(QRegularExpression("[^A-Za-z0-9_.-]+"), "_"); }

// The summary's commands that open a window: alarm summary, alarm settings,
// data table, graphs, event list.
constexpr int SummaryWindowButtons[] = {0, 6, 3, 4, 8};

// The boxes of the window the user can type into that are tied to no field's
// rule: each must say what its field keeps (a spin box keeps a number by
// itself).
QStringList BoxesFeedingNoField(QWidget& window) {
    QStringList unruled;
    for (QLineEdit* box : window.findChildren<QLineEdit*>()) {
        // Read-only boxes take no typing, and the line edit inside a spin box is skipped because
        // the spin box keeps a number itself.
        if (box->isReadOnly() || qobject_cast<QAbstractSpinBox*>(box->parent())) continue;
        if (!desktop::FeedsAField(*box)) unruled << box->objectName();
    }
    return unruled;
}

}  // namespace

void SaveScreen(QWidget& window, const QString& name) {
    // Pending events are handled first, so the grab shows the window as last laid out.
    QApplication::processEvents();
    const QPixmap picture = window.grab();
    EXPECT_FALSE(picture.isNull()) << name.toStdString();
    EXPECT_TRUE(picture.save(ScreensDir() + "/" + FileName(name) + ".png")) << name.toStdString();
}

void CheckScreen(QWidget& window, const QString& name) {
    SaveScreen(window, name);
    const QStringList faults = TextsThatDoNotFit(window);
    EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ":\n  " << faults.join("\n  ").toStdString();
    const QStringList unruled = BoxesFeedingNoField(window);
    EXPECT_TRUE(unruled.isEmpty()) << name.toStdString() << ": boxes tied to no field: " << unruled.join(", ").toStdString();
}

QStringList WalkSessionWindows(const QString& family, const std::function<void()>& showSummary) {
    QStringList checked;
    const auto check = [&](QWidget& window, const QString& state = QString()) {
        // The picture name carries the family, while the list returned leaves it out.
        const QString name = family + " " + window.objectName() + (state.isEmpty() ? QString() : " " + state);
        CheckScreen(window, name);
        checked << window.objectName() + (state.isEmpty() ? QString() : " " + state);
    };
    ModalResponderScope walk([&](QDialog& dialog) {
        check(dialog);
        if (auto* summary = qobject_cast<frmVexaSummary*>(&dialog)) {
            // Only visible, enabled commands are clicked, so a window the family lacks is skipped.
            for (int button : SummaryWindowButtons) {
                QPushButton* command = summary->CB[std::size_t(button)];
                if (command->isVisibleTo(summary) && command->isEnabled()) command->click();
            }
        } else if (auto* table = qobject_cast<frmVexaLiteDtable*>(&dialog)) {
            // Moves the table to its last page for a second check before opening the alarm legend.
            table->TableBottom(CurrentInstrumentType);
            check(dialog, "last page");
            table->mnu_FileItem[0]->trigger();  // the alarm legend
        } else if (auto* events = qobject_cast<frmEventTable*>(&dialog)) {
            // Widened to half again its width, for example from 400 to 600 pixels, to check the
            // texts at the larger size.
            events->resize(events->width() * 3 / 2, events->height());
            check(dialog, "widened");
        }
        // Each dialog is hidden once checked, and the responder is given 0.
        dialog.hide();
        return 0;
    });
    showSummary();
    return checked;
}

}  // namespace fenlor::test
