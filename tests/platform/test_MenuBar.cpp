// A window's menu bar and menus take a key only for an entry or item the
// user can use: a hidden menu leaves Alt and its letter to the button that
// shows it, a disabled one takes the key for nothing, and a disabled item
// never keeps the one usable item showing its letter from running.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "platform/MenuBar.h"

using namespace fenlor;

namespace {

// A window as the session summary builds it: a File menu, a menu nothing
// shows, a Help menu, and an "&Alarms..." button.
struct Window {
    Window() {
        auto* layout = new QVBoxLayout(&window);
        bar = new MenuBar(&window);
        layout->setMenuBar(bar);
        file = bar->addMenu("&File");
        file->addAction("E&xit");
        alarms = bar->addMenu("&Alarm Display");
        alarms->menuAction()->setVisible(false);
        help = bar->addMenu("&Help");
        help->addAction("&About...");
        button = new QPushButton("&Alarms...", &window);
        other = new QPushButton("&Table...", &window);
        layout->addWidget(button);
        layout->addWidget(other);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        other->setFocus();
    }
    ~Window() {
        while (QApplication::activePopupWidget()) QApplication::activePopupWidget()->close();
    }
    void Press(Qt::Key key) { QTest::keyClick(&window, key, Qt::AltModifier); }

    QWidget window;
    MenuBar* bar = nullptr;
    QMenu* file = nullptr;
    QMenu* alarms = nullptr;
    QMenu* help = nullptr;
    QPushButton* button = nullptr;
    QPushButton* other = nullptr;
};


}  // namespace

TEST(MenuBar, AHiddenMenuLeavesItsKeyToTheButtonShowingIt) {
    Window w;
    QSignalSpy clicked(w.button, &QPushButton::clicked);
    for (int press = 1; press <= 3; ++press) {
        w.Press(Qt::Key_A);
        ASSERT_TRUE(clicked.count() == press || clicked.wait(2000)) << "press " << press;
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
    EXPECT_EQ(w.bar->actions(), (QList<QAction*>{w.file->menuAction(), w.help->menuAction()}));

    // Shown again, the menu is back in its place and opens on its key, which
    // the button then shares.
    w.alarms->menuAction()->setVisible(true);
    EXPECT_EQ(w.bar->actions(),
              (QList<QAction*>{w.file->menuAction(), w.alarms->menuAction(), w.help->menuAction()}));
    w.alarms->menuAction()->setVisible(false);
    EXPECT_EQ(w.bar->actions(), (QList<QAction*>{w.file->menuAction(), w.help->menuAction()}));
    w.Press(Qt::Key_H);
    EXPECT_EQ(QApplication::activePopupWidget(), w.help);
}

TEST(MenuBar, AMenuAddedHiddenTakesNoKeyAndComesBackInItsPlace) {
    Window w;
    QMenu* late = new QMenu("&Late", w.bar);
    late->menuAction()->setVisible(false);
    w.bar->insertAction(w.help->menuAction(), late->menuAction());
    EXPECT_EQ(w.bar->actions(), (QList<QAction*>{w.file->menuAction(), w.help->menuAction()}));
    w.Press(Qt::Key_L);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(w.bar->activeAction(), nullptr);
    late->menuAction()->setVisible(true);
    w.alarms->menuAction()->setVisible(true);
    EXPECT_EQ(w.bar->actions(), (QList<QAction*>{w.file->menuAction(), w.alarms->menuAction(),
                                                 late->menuAction(), w.help->menuAction()}));
}

TEST(MenuBar, ADisabledMenuTakesNoKey) {
    Window w;
    w.file->menuAction()->setEnabled(false);
    w.Press(Qt::Key_F);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(w.bar->activeAction(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), w.other);
    // Enabled again, it opens on its key.
    w.file->menuAction()->setEnabled(true);
    w.Press(Qt::Key_F);
    EXPECT_EQ(QApplication::activePopupWidget(), w.file);
}

// The French Help menu: "&Aide du logiciel" is off until the help file is
// found, "&A propos..." shows the same letter.
TEST(MenuBar, ADisabledItemLeavesItsLetterToTheUsableItemShowingIt) {
    Window w;
    QMenu& menu = *w.help;
    menu.clear();
    menu.addAction("&Aide du logiciel")->setEnabled(false);
    menu.addAction("&Thèmes et Index")->setEnabled(false);
    QAction* about = menu.addAction("&A propos...");
    QSignalSpy ran(about, &QAction::triggered);
    w.Press(Qt::Key_H);
    ASSERT_EQ(QApplication::activePopupWidget(), &menu);
    QTest::keyClick(&menu, Qt::Key_A);
    EXPECT_EQ(ran.count(), 1);
    EXPECT_FALSE(menu.isVisible());
    // A letter only the disabled item shows does nothing.
    w.Press(Qt::Key_H);
    QAction* selected = menu.activeAction();
    QTest::keyClick(&menu, Qt::Key_T);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(menu.activeAction(), selected);
    EXPECT_EQ(ran.count(), 1);
}

TEST(MenuBar, UsableItemsSharingALetterAreMovedBetweenInASubMenuAddedLater) {
    Window w;
    QMenu* sub = w.file->addMenu("&Vexa...");
    QAction* lite = sub->addAction("Vexa &Lite...");
    sub->addAction("&Locked")->setEnabled(false);
    QAction* link = sub->addAction("Configuration &Liaison...");
    QSignalSpy ranLite(lite, &QAction::triggered), ranLink(link, &QAction::triggered);
    sub->popup(QPoint(0, 0));
    QTest::keyClick(sub, Qt::Key_L);
    EXPECT_EQ(sub->activeAction(), lite);
    QTest::keyClick(sub, Qt::Key_L);
    EXPECT_EQ(sub->activeAction(), link);
    QTest::keyClick(sub, Qt::Key_L);
    EXPECT_EQ(sub->activeAction(), lite);
    EXPECT_EQ(ranLite.count() + ranLink.count(), 0);
    // The one item a letter names runs at once, however the menu was built.
    QTest::keyClick(sub, Qt::Key_Return);
    EXPECT_EQ(ranLite.count(), 1);
}

// A context menu opened on its own follows the same rule.
TEST(MenuBar, AContextMenuKeepsItsLettersForUsableItems) {
    QMenu menu;
    KeepKeysForUsableItems(&menu);
    menu.addAction("&Open...")->setEnabled(false);
    QAction* options = menu.addAction("&Options...");
    QSignalSpy ran(options, &QAction::triggered);
    menu.popup(QPoint(0, 0));
    QTest::keyClick(&menu, Qt::Key_O);
    EXPECT_EQ(ran.count(), 1);
}
