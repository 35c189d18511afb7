// Romsmith's windows take Alt and a letter only for a visible, enabled
// control whose caption shows it, and each menu item its letter likewise:
// the upload window before and during an upload, its context menu, the
// trace window and each box the upload shows.
#include <gtest/gtest.h>

#include <QMenu>

#include "UploadBench.h"
#include "support/AccessKeys.h"

using namespace romsmith;
using namespace romsmith::test;

TEST(AccessKeys, EveryWindowTakesOnlyTheKeysItShows) {
    UploadBench bench;
    TForm1& form = *bench.form;
    QStringList faults, clashes, checked;
    const auto check = [&](QWidget& window, const QString& name, const QList<QMenu*>& menus = {}) {
        const accesskeys::Findings found = accesskeys::CheckAccessKeys(window, name, menus);
        faults += found.faults;
        for (const QString& clash : found.clashes) clashes << name + ": " + clash;
        checked << name;
    };
    check(form, "TForm1", {form.PopupMenu1});
    form.Form2->show();
    check(*form.Form2, "TForm2");
    form.Form2->hide();
    // The image is chosen with the instrument on line: Start off, Stop on.
    bench.chooseFile = [&] {
        check(form, "TForm1 uploading", {form.PopupMenu1});
        return bench.image;
    };
    ASSERT_TRUE(bench.RunToEnd());
    for (const MsgBoxCall& call : bench.boxes.calls()) {
        const auto box = BoxFor(call);
        box->show();
        check(*box, call.text.left(30));
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    EXPECT_TRUE(clashes.isEmpty()) << clashes.join("\n").toStdString();
    EXPECT_EQ(checked.mid(0, 3), (QStringList{"TForm1", "TForm2", "TForm1 uploading"}));
    EXPECT_GE(checked.size(), 6);  // the two notices and the outcome at least
}
