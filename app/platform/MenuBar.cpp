#include "platform/MenuBar.h"

#include <QActionEvent>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QShortcutEvent>

namespace fenlor {

namespace {

// The key a caption shows ("&File" shows F), or 0.
int ShownKey(const QString& caption) {
    const QKeySequence mnemonic = QKeySequence::mnemonic(caption);
    return mnemonic.isEmpty() ? 0 : int(mnemonic[0].key());
}

// Watches one menu for the letters only disabled items would take, and
// for the sub-menus added to it.
class UsableItemKeys : public QObject {
public:
    explicit UsableItemKeys(QMenu* menu) : QObject(menu) {
        setObjectName(QStringLiteral("UsableItemKeys"));
        menu->installEventFilter(this);
        for (QAction* item : menu->actions())
            if (item->menu()) KeepKeysForUsableItems(item->menu());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* menu = static_cast<QMenu*>(watched);
        if (event->type() == QEvent::ActionAdded) {
            if (QMenu* sub = static_cast<QActionEvent*>(event)->action()->menu()) KeepKeysForUsableItems(sub);
            return false;
        }
        if (event->type() != QEvent::KeyPress) return false;
        const auto* press = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = press->modifiers();
        // The presses a menu takes as an item's letter.
        if ((modifiers != Qt::NoModifier && modifiers != Qt::AltModifier && modifiers != Qt::ShiftModifier) ||
            press->text().size() != 1)
            return false;
        return TakeLetter(*menu, press->text().at(0).toUpper().unicode());
    }

private:
    // What the letter does when a disabled item shows it too: the one
    // usable item showing it runs (or opens), several are moved between,
    // none does nothing. Otherwise the menu's own handling is right.
    static bool TakeLetter(QMenu& menu, int letter) {
        QList<QAction*> usable;
        bool disabledShows = false;
        for (QAction* item : menu.actions()) {
            if (!item->isVisible() || item->isSeparator() || ShownKey(item->text()) != letter) continue;
            if (item->isEnabled()) usable << item;
            else disabledShows = true;
        }
        if (!disabledShows) return false;
        if (usable.size() == 1) {
            menu.setActiveAction(usable[0]);
            if (!usable[0]->menu()) {
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(&menu, &enter);
            }
        } else if (!usable.isEmpty()) {
            menu.setActiveAction(usable[(usable.indexOf(menu.activeAction()) + 1) % usable.size()]);
        }
        return true;
    }
};

}  // namespace

MenuBar::MenuBar(QWidget* parent) : QMenuBar(parent), follower_(new QObject(this)) {}

void MenuBar::actionEvent(QActionEvent* event) {
    QMenuBar::actionEvent(event);
    if (placing_) return;
    QAction* entry = event->action();
    if (event->type() == QEvent::ActionAdded) {
        const qsizetype before = entries_.indexOf(event->before());
        entries_.insert(before < 0 ? entries_.size() : before, entry);
        connect(entry, &QAction::visibleChanged, follower_, [this, entry] { Place(entry); });
        if (entry->menu()) KeepKeysForUsableItems(entry->menu());
        Place(entry);
    } else if (event->type() == QEvent::ActionRemoved) {
        entries_.removeAll(entry);
        disconnect(entry, &QAction::visibleChanged, follower_, nullptr);
    }
}

// A shown entry goes back before the next shown entry that follows it; a
// hidden one leaves Qt's bar, which then takes no key for it.
void MenuBar::Place(QAction* entry) {
    const bool inBar = actions().contains(entry);
    if (entry->isVisible() == inBar) return;
    placing_ = true;
    if (inBar) {
        removeAction(entry);
    } else {
        QAction* next = nullptr;
        for (qsizetype i = entries_.indexOf(entry) + 1; i < entries_.size() && !next; ++i)
            if (entries_[i] && actions().contains(entries_[i])) next = entries_[i];
        insertAction(next, entry);
    }
    placing_ = false;
}

bool MenuBar::Usable(const QKeySequence& key) const {
    for (const QAction* entry : actions())
        if (entry->isVisible() && entry->isEnabled() && QKeySequence::mnemonic(entry->text()) == key) return true;
    return false;
}

bool MenuBar::event(QEvent* event) {
    if (event->type() == QEvent::Shortcut && !Usable(static_cast<QShortcutEvent*>(event)->key())) return true;
    return QMenuBar::event(event);
}

void KeepKeysForUsableItems(QMenu* menu) {
    if (!menu->findChild<UsableItemKeys*>(QStringLiteral("UsableItemKeys"), Qt::FindDirectChildrenOnly))
        new UsableItemKeys(menu);
}

}  // namespace fenlor
