// The upload window's hidden dock controls, driven by name against a fake
// 1-Wire network.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include "Docks.h"
#include "FlashUpload.h"
#include "RomsmithTest.h"
#include "sim/kirovision/FakeMicroLan.h"

using namespace romsmith;
using namespace romsmith::test;

namespace {

const QString TextSelectDock = "Please select the Tarn Dock you want to use in the Flash Upload!";

// A TForm1 whose 1-Wire component uses a fake MicroLAN holding a Tarn network of docks with the
// given roles. boxes is declared first, so it is constructed before the window. Role 4 is the one
// the window accepts as a KiroVision EX dock.
class DockWindow {
public:
    explicit DockWindow(const QList<int>& dockRoles = {2, 4, 3}, bool irdaCapable = true)
        : lan(std::make_shared<sim::FakeMicroLan>()), network(sim::AddTarnNetwork(*lan, dockRoles, irdaCapable)) {
        form.OneWire1->SetBus(lan);
        form.show();
    }
    template <typename T>
    T* control(const char* name) {
        // Widgets are found by object name, so a renamed control comes back null.
        return form.findChild<T*>(name);
    }
    QString status() { return control<QLabel>("StatusLabel")->text(); }
    QCheckBox* useTarn() { return control<QCheckBox>("CheckBox1"); }
    QComboBox* docks() { return control<QComboBox>("ComboBox1"); }
    // Presses each dock's button in turn until the window numbers it.
    bool sortInOrder(const QList<int>& order) {
        int position = 0;
        for (int index : order) {
            // Raising a dock's sort line stands for pressing its button. The window should then
            // announce it as the next number, and the line is lowered before the next dock. The
            // wait also ends early if the select-dock question appears.
            lan->SetLevels(network.docks[index].sort, true, false);
            const QString numbered = QString("Initializing Tarn Dock %1").arg(++position);
            if (!WaitUntil([&] { return status() == numbered || boxes.saw(TextSelectDock); })) return false;
            lan->SetLevels(network.docks[index].sort, false, false);
        }
        // After the last dock, sorting counts as done only once the select-dock question has been
        // shown.
        return WaitUntil([&] { return boxes.saw(TextSelectDock); });
    }
    void choose(int index) {
        docks()->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, the signal for a user's choice, so it is
        // emitted by hand.
        emit docks()->activated(index);
    }

    BoxRecorder boxes;
    std::shared_ptr<sim::FakeMicroLan> lan;
    sim::TarnNetwork network;
    TForm1 form;
};

TEST(DockControls, AreThereButHidden) {
    DockWindow window;
    for (const char* name : {"CheckBox1", "ComboBox1", "UseWeb"}) {
        QWidget* control = window.control<QWidget>(name);
        ASSERT_NE(control, nullptr) << name;
        EXPECT_FALSE(control->isVisible()) << name;
    }
    EXPECT_EQ(window.useTarn()->text(), "Use Tarn System");
    EXPECT_FALSE(window.docks()->isEnabled());
    EXPECT_EQ(window.lan->SessionStarts(), 0);  // nothing asks the network until the box is checked
}

TEST(DockControls, SetUpFailuresGiveTheControlsBack) {
    struct Case {
        const char* what;
        std::function<void(DockWindow&)> setUp;
        QList<int> roles;
        bool irda;
        QString box, status;
    };
    // Every failure should end with one critical box, the check box unchecked but enabled, Button1
    // usable, no monitor thread and the arrow cursor on Stop. The status shows how far setup got.
    const QList<Case> cases = {
        {"no network", [](DockWindow& w) { w.lan->SetNoDriver(true); }, {2}, true,
         "Tarn Controller not installed, or not properly connected!", "Initializing Tarn Controller"},
        {"controller without infrared", {}, {4}, false, "This Controller is not IrDA Capable!", "Waiting"},
        {"no docks", {}, {}, true, "No docks detected on the controller!", "Waiting"},
    };
    for (const Case& c : cases) {
        DockWindow window(c.roles, c.irda);
        if (c.setUp) c.setUp(window);
        window.useTarn()->click();
        EXPECT_EQ(window.boxes.texts(), QStringList{c.box}) << c.what;
        EXPECT_EQ(window.boxes.calls().value(0).icon, QMessageBox::Critical) << c.what;
        EXPECT_EQ(window.status(), c.status) << c.what;
        EXPECT_FALSE(window.useTarn()->isChecked()) << c.what;
        EXPECT_TRUE(window.useTarn()->isEnabled()) << c.what;
        EXPECT_TRUE(window.control<QPushButton>("Button1")->isEnabled()) << c.what;
        EXPECT_FALSE(window.form.TarnSysConfig1->MonitorStarted()) << c.what;
        EXPECT_EQ(window.form.Stop->cursor().shape(), Qt::ArrowCursor) << c.what;
    }
}

// "Use Tarn System" with a controller and three docks: the buttons number
// the docks, the list shows them, and only the KiroVision EX dock is taken.
TEST(DockControls, SortFillsTheListAndOnlyAKiroVisionDockIsTaken) {
    DockWindow window({2, 4, 3});
    // Shown here, used as a user would use them.
    window.useTarn()->show();
    window.docks()->show();
    window.useTarn()->click();
    EXPECT_EQ(window.status(), "Initializing Tarn Docks");
    EXPECT_FALSE(window.useTarn()->isEnabled());
    EXPECT_EQ(window.form.Stop->cursor().shape(), Qt::BusyCursor);
    // Buttons are pressed for network docks 2, 0 and 1 in that order. So list entry 1 is dock 2
    // (role 3), entry 2 is dock 0 (role 2) and entry 3 is dock 1 (role 4).
    ASSERT_TRUE(window.sortInOrder({2, 0, 1}));

    EXPECT_EQ(window.boxes.texts(), QStringList{TextSelectDock});
    EXPECT_EQ(window.status(), "Waiting");
    QStringList lines;
    for (int i = 0; i < window.docks()->count(); ++i) lines << window.docks()->itemText(i);
    EXPECT_EQ(lines, (QStringList{"Dock 1 [D3] TYPE3", "Dock 2 [D1] TYPE2", "Dock 3 [D2] TYPE4"}));
    EXPECT_TRUE(window.docks()->isEnabled());
    EXPECT_TRUE(window.useTarn()->isEnabled());
    EXPECT_EQ(window.form.Stop->cursor().shape(), Qt::ArrowCursor);

    window.boxes.clear();
    // Entry 0 is the role-3 dock and is refused: the selection is cleared to -1 and SelectedDock
    // stays 0.
    window.choose(0);
    EXPECT_EQ(window.boxes.texts(), QStringList{"This is not a KiroVisionEX Dock!"});
    EXPECT_EQ(window.docks()->currentIndex(), -1);
    EXPECT_EQ(window.form.SelectedDock, 0);

    window.choose(2);
    // Entry 2 is the role-4 dock, and SelectedDock holds 3, its number in the list.
    EXPECT_EQ(window.form.SelectedDock, 3);
    // The monitoring thread lights the dock's processing lamp (PIO-A 1).
    const RomCode lamp = window.network.docks[1].inProcess;
    EXPECT_TRUE(WaitUntil([&] { return window.lan->StatusWrites(lamp).contains(0x3F); }));
    EXPECT_TRUE(window.form.TarnSysConfig1->MonitorStarted());
}

TEST(DockControls, ChoosingAnotherDockPutsOutTheFirstOnesLamp) {
    DockWindow window({4, 4});
    window.useTarn()->click();
    ASSERT_TRUE(window.sortInOrder({0, 1}));
    window.choose(0);
    window.choose(1);
    TTarnSysConfig& system = *window.form.TarnSysConfig1;
    // SortedDocks is indexed by dock number from 1. After entry 0 (dock 1) and then entry 1 (dock
    // 2) are chosen, only dock 2's lamp stays lit.
    EXPECT_FALSE(system.SortedDocks[1]->ProcessingLED());
    EXPECT_TRUE(system.SortedDocks[2]->ProcessingLED());
}

// Unchecking the box while the window's question is open stops the
// monitoring thread at once; closing the window does too.
TEST(DockControls, UncheckingOrClosingEndsTheThread) {
    DockWindow window({4});
    bool stoppedInsideBox = false;
    // This recorder answers the select-dock question by unchecking the box from inside it. It
    // records whether the thread had already stopped before the box returns.
    BoxRecorder boxes([&](const MsgBoxCall& call) {
        if (call.text == TextSelectDock) {
            window.useTarn()->click();
            stoppedInsideBox = !window.form.TarnSysConfig1->MonitorStarted();
        }
        return QMessageBox::Ok;
    });
    window.useTarn()->click();
    window.lan->SetLevels(window.network.docks[0].sort, true, false);
    ASSERT_TRUE(WaitUntil([&] { return stoppedInsideBox; }));
    EXPECT_FALSE(window.useTarn()->isChecked());
    EXPECT_FALSE(window.docks()->isEnabled());
    EXPECT_TRUE(window.control<QPushButton>("Button1")->isEnabled());

    // The sort line left raised above is lowered. Then setup runs again so there is a running
    // monitor for close to stop.
    window.lan->SetLevels(window.network.docks[0].sort, false, false);
    window.useTarn()->click();
    ASSERT_TRUE(window.form.TarnSysConfig1->MonitorStarted());
    window.form.close();
    EXPECT_FALSE(window.form.TarnSysConfig1->MonitorStarted());
}

}  // namespace
