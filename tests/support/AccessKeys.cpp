#include "support/AccessKeys.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcutEvent>
#include <QTabBar>
#include <QTest>

namespace accesskeys {

namespace {

// The key a caption shows ("&Alarms..." shows A), or 0.
int ShownKey(const QString& caption) {
    const QKeySequence mnemonic = QKeySequence::mnemonic(caption);
    return mnemonic.isEmpty() ? 0 : int(mnemonic[0].key());
}

QString KeyName(int key, Qt::KeyboardModifiers modifiers) {
    return QKeySequence(QKeyCombination(modifiers, Qt::Key(key))).toString();
}

// What takes a key: a control, one tab of a tab bar, a menu entry or item.
struct Place {
    QPointer<QObject> object;
    int tab = -1;
    bool operator==(const Place& other) const { return object == other.object && tab == other.tab; }
};

QString Caption(const Place& place) {
    QObject* object = place.object;
    if (auto* tabs = qobject_cast<QTabBar*>(object)) return tabs->tabText(place.tab);
    if (auto* button = qobject_cast<QAbstractButton*>(object)) return button->text();
    if (auto* label = qobject_cast<QLabel*>(object)) return label->text();
    if (auto* box = qobject_cast<QGroupBox*>(object)) return box->title();
    if (auto* action = qobject_cast<QAction*>(object)) return action->text();
    return QString();
}

QString Describe(const Place& place) {
    QObject* object = place.object;
    if (!object) return QStringLiteral("(gone)");
    QString name = object->objectName();
    if (auto* action = qobject_cast<QAction*>(object); action && name.isEmpty() && action->menu())
        name = action->menu()->objectName();
    if (name.isEmpty()) name = QString::fromLatin1(object->metaObject()->className());
    if (place.tab >= 0) name += QStringLiteral(" tab %1").arg(place.tab);
    const QString caption = Caption(place);
    return caption.isEmpty() ? name : QStringLiteral("%1 \"%2\"").arg(name, caption);
}

QString Describe(const QList<Place>& places) {
    QStringList names;
    for (const Place& place : places) names << Describe(place);
    return names.join(QStringLiteral(", "));
}

// A place the user can use, with the key its caption shows; `byFocus` when
// a press Qt calls ambiguous only gives it the focus (a button), so it is
// reached in a clash only if it takes the focus.
struct Shown {
    Place place;
    int key = 0;
    bool byFocus = false;
    bool focusable = true;
};

QList<Shown> ShownInWindow(QWidget& window) {
    QList<Shown> shown;
    const auto add = [&shown](QObject* object, int tab, const QString& caption, bool byFocus, bool focusable) {
        if (const int key = ShownKey(caption)) shown.append({{object, tab}, key, byFocus, focusable});
    };
    const auto usable = [](const QWidget* widget) { return widget->isVisible() && widget->isEnabled(); };
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (widget->window() != &window || !usable(widget)) continue;
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            add(button, -1, button->text(), true, button->focusPolicy() != Qt::NoFocus);
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            // A label's key is its buddy's, and only while the buddy can take it.
            if (label->buddy() && usable(label->buddy())) add(label, -1, label->text(), false, true);
        } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
            add(box, -1, box->title(), false, true);
        } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
            for (int tab = 0; tab < tabs->count(); ++tab)
                if (tabs->isTabVisible(tab) && tabs->isTabEnabled(tab)) add(tabs, tab, tabs->tabText(tab), false, true);
        } else if (auto* bar = qobject_cast<QMenuBar*>(widget)) {
            for (QAction* entry : bar->actions())
                if (entry->isVisible() && entry->isEnabled() && !entry->isSeparator())
                    add(entry, -1, entry->text(), false, true);
        }
    }
    return shown;
}

// Every key a test presses: the letters and digits, and any other key a
// caption shows.
QList<int> KeysToPress(const QList<Shown>& shown, const QList<int>& more = {}) {
    QList<int> keys;
    for (int key = Qt::Key_0; key <= Qt::Key_9; ++key) keys << key;
    for (int key = Qt::Key_A; key <= Qt::Key_Z; ++key) keys << key;
    for (const Shown& s : shown)
        if (!keys.contains(s.key)) keys << s.key;
    for (int key : more)
        if (!keys.contains(key)) keys << key;
    return keys;
}

// Notes each shortcut Qt hands out while it lives. A menu bar or a tab bar
// is left to act, so the entry it opens or the tab it shows tells which of
// its entries took the key; anything else would act at once (a button
// pressed, a box ticked), and what took the key is all a test needs.
class ShortcutCatcher : public QObject {
public:
    struct Delivery {
        QPointer<QObject> receiver;
        bool ambiguous = false;
    };

    ShortcutCatcher() { qApp->installEventFilter(this); }
    ~ShortcutCatcher() override { qApp->removeEventFilter(this); }
    QList<Delivery> deliveries;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() != QEvent::Shortcut) return false;
        deliveries.append({receiver, static_cast<QShortcutEvent*>(event)->isAmbiguous()});
        return !(qobject_cast<QMenuBar*>(receiver) || qobject_cast<QTabBar*>(receiver));
    }
};

// Keeps every action of the window from running and each checkable one as
// it was, while it lives: a menu entry a key reaches is only noted.
class ActionsHeld {
public:
    explicit ActionsHeld(const QList<QAction*>& actions) {
        for (QAction* action : actions) {
            held_.append({action, action->signalsBlocked(), action->isChecked()});
            action->blockSignals(true);
        }
    }
    ~ActionsHeld() {
        for (const Held& held : held_) {
            if (!held.action) continue;
            if (held.action->isCheckable()) held.action->setChecked(held.checked);
            held.action->blockSignals(held.blocked);
        }
    }
    ActionsHeld(const ActionsHeld&) = delete;
    ActionsHeld& operator=(const ActionsHeld&) = delete;

private:
    struct Held {
        QPointer<QAction> action;
        bool blocked = false;
        bool checked = false;
    };
    QList<Held> held_;
};

void CloseMenus() {
    for (int i = 0; i < 10 && QApplication::activePopupWidget(); ++i) QApplication::activePopupWidget()->close();
    QApplication::processEvents();
}

struct Press {
    QList<Place> reached;
    bool ambiguous = false;
};

// What the presses of one key reached against what shows it. `what` names
// the menu the key was pressed in, if any ("menu mnuFile "&File": ").
void Compare(const QString& window, const QString& what, int key, Qt::KeyboardModifiers modifiers,
             const QList<Shown>& shownAll, const QList<Press>& presses, Findings& findings) {
    QList<Shown> shown;
    for (const Shown& s : shownAll)
        if (s.key == key) shown << s;
    QList<Place> expected, reached;
    for (const Shown& s : shown) expected << s.place;
    for (const Press& press : presses) reached += press.reached;
    const QString head = QStringLiteral("%1: %2%3: ").arg(window, what, KeyName(key, modifiers));

    QList<Place> unexpected = reached;
    for (const Place& place : expected) {
        const qsizetype at = unexpected.indexOf(place);
        if (at < 0) findings.faults << head + QStringLiteral("misses %1").arg(Describe(place));
        else unexpected.removeAt(at);
    }
    for (const Place& place : unexpected)
        findings.faults << head + QStringLiteral("reaches %1, which %2").arg(Describe(place),
                                                                             expected.contains(place)
                                                                                 ? QStringLiteral("it reaches already")
                                                                                 : QStringLiteral("does not show it"));
    if (shown.size() == 1) {
        for (const Press& press : presses)
            if (press.ambiguous && press.reached.contains(shown[0].place) && shown[0].byFocus)
                findings.faults << head + QStringLiteral("only moves the focus to %1, the one control showing it")
                                              .arg(Describe(shown[0].place));
    }
    if (shown.size() > 1) {
        findings.clashes << QStringLiteral("%1%2: %3").arg(what, KeyName(key, modifiers), Describe(expected));
        for (const Shown& s : shown)
            if (s.byFocus && !s.focusable)
                findings.faults << head + QStringLiteral("%1 takes no focus, so it cannot be reached in the clash")
                                              .arg(Describe(s.place));
    }
}

// ---- The window's own keys ------------------------------------------------------------

class WindowKeys {
public:
    explicit WindowKeys(QWidget& window) : window_(window) {
        for (QTabBar* tabs : window.findChildren<QTabBar*>())
            if (tabs->window() == &window) tabs_.append(tabs);
    }

    // What one press of Alt with `key` reached.
    Press Once(int key) {
        QList<int> before;
        for (QTabBar* tabs : tabs_) before << tabs->currentIndex();
        QWidget* focus = window_.focusWidget();
        catcher_.deliveries.clear();
        QTest::keyClick(&window_, Qt::Key(key), Qt::AltModifier);
        Press press;
        for (const ShortcutCatcher::Delivery& delivery : catcher_.deliveries) {
            press.ambiguous = press.ambiguous || delivery.ambiguous;
            QObject* receiver = delivery.receiver;
            if (auto* bar = qobject_cast<QMenuBar*>(receiver)) {
                if (QAction* entry = bar->activeAction()) press.reached << Place{entry};
                CloseMenus();
                // A menu opened by its key leaves the bar taking the keys that follow.
                if (bar->hasFocus()) QTest::keyClick(bar, Qt::Key_Escape);
            } else if (auto* tabs = qobject_cast<QTabBar*>(receiver)) {
                const int was = before.value(tabs_.indexOf(tabs), -1);
                const int now = tabs->currentIndex();
                if (now != was || ShownKey(tabs->tabText(now)) == key) press.reached << Place{tabs, now};
            } else if (receiver) {
                press.reached << Place{receiver};
            }
        }
        // Back to the page and the focus the window had.
        for (qsizetype i = 0; i < tabs_.size(); ++i)
            if (tabs_[i] && tabs_[i]->currentIndex() != before[i]) tabs_[i]->setCurrentIndex(before[i]);
        if (QApplication::activeWindow() != &window_) {
            window_.activateWindow();
            if (!QTest::qWaitForWindowActive(&window_)) press.reached << Place{nullptr};
        }
        if (focus) focus->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        return press;
    }

private:
    QWidget& window_;
    QList<QPointer<QTabBar>> tabs_;
    ShortcutCatcher catcher_;
};

// ---- The keys of one menu -------------------------------------------------------------

QList<Shown> ShownInMenu(QMenu& menu) {
    QList<Shown> shown;
    for (QAction* item : menu.actions())
        if (item->isVisible() && item->isEnabled() && !item->isSeparator())
            if (const int key = ShownKey(item->text())) shown.append({{item}, key, false, true});
    return shown;
}

// The menus the user can open from these: their sub-menus shown and enabled.
QList<QMenu*> WithSubMenus(const QList<QMenu*>& menus) {
    QList<QMenu*> all;
    for (QMenu* menu : menus) {
        all << menu;
        QList<QMenu*> subs;
        for (QAction* item : menu->actions())
            if (item->menu() && item->isVisible() && item->isEnabled()) subs << item->menu();
        all += WithSubMenus(subs);
    }
    return all;
}

// The item a menu runs: its selected item when it closes, which an item
// that runs closes it for (the item's own signals are held).
class RunItemWatcher : public QObject {
public:
    explicit RunItemWatcher(QMenu& menu) : menu_(menu) { menu.installEventFilter(this); }
    ~RunItemWatcher() override { menu_.removeEventFilter(this); }
    QPointer<QAction> ran;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide) ran = menu_.activeAction();
        return false;
    }

private:
    QMenu& menu_;
};

void CheckMenu(QMenu& menu, const QString& window, Findings& findings) {
    const QString what = QStringLiteral("menu %1: ").arg(Describe(Place{menu.menuAction()}));
    const QList<Shown> shown = ShownInMenu(menu);
    QList<int> keysOfItems;
    for (QAction* item : menu.actions())
        if (const int key = ShownKey(item->text())) keysOfItems << key;
    RunItemWatcher watcher(menu);
    for (const int key : KeysToPress(shown, keysOfItems)) {
        qsizetype expected = 0;
        for (const Shown& s : shown) expected += s.key == key ? 1 : 0;
        menu.popup(QPoint(0, 0));
        QApplication::processEvents();
        QList<Press> presses;
        for (qsizetype i = 0; i < std::max<qsizetype>(1, expected); ++i) {
            QAction* current = menu.activeAction();
            watcher.ran = nullptr;
            QTest::keyClick(&menu, Qt::Key(key));
            Press press;
            if (!menu.isVisible()) {
                if (watcher.ran) press.reached << Place{watcher.ran.data()};
            } else if (QAction* now = menu.activeAction(); now && now != current) {
                // A key several items show only selects the next of them;
                // one item's selects it and opens its sub-menu.
                press.reached << Place{now};
                press.ambiguous = !now->menu();
            }
            presses << press;
            if (!menu.isVisible()) break;
        }
        CloseMenus();
        Compare(window, what, key, {}, shown, presses, findings);
        if (expected == 1 && !presses.isEmpty() && presses[0].ambiguous)
            findings.faults << QStringLiteral("%1: %2%3: only selects the one item showing it")
                                   .arg(window, what, KeyName(key, {}));
    }
}

}  // namespace

Findings CheckAccessKeys(QWidget& window, const QString& name, const QList<QMenu*>& menus) {
    Findings findings;
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) {
        findings.faults << name + QStringLiteral(": the window could not be made the active one");
        return findings;
    }
    ActionsHeld held(window.findChildren<QAction*>());
    // What a key reaches does not depend on drawing, and a window with a big
    // grid would otherwise draw itself again after every press.
    const bool drawn = window.updatesEnabled();
    window.setUpdatesEnabled(false);

    const QList<Shown> shown = ShownInWindow(window);
    WindowKeys keys(window);
    for (const int key : KeysToPress(shown)) {
        qsizetype expected = 0;
        for (const Shown& s : shown) expected += s.key == key ? 1 : 0;
        QList<Press> presses;
        for (qsizetype i = 0; i < std::max<qsizetype>(1, expected); ++i) presses << keys.Once(key);
        Compare(name, QString(), key, Qt::AltModifier, shown, presses, findings);
    }

    QList<QMenu*> open = menus;
    for (QMenuBar* bar : window.findChildren<QMenuBar*>()) {
        if (bar->window() != &window || !bar->isVisible() || !bar->isEnabled()) continue;
        for (QAction* entry : bar->actions())
            if (entry->menu() && entry->isVisible() && entry->isEnabled()) open << entry->menu();
    }
    for (QMenu* menu : WithSubMenus(open)) {
        ActionsHeld items(menu->actions());
        CheckMenu(*menu, name, findings);
    }
    window.setUpdatesEnabled(drawn);
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        findings.faults << name + QStringLiteral(": the window could not be made the active one again");
    return findings;
}

}  // namespace accesskeys
