#pragma once
#include <QList>
#include <QMenuBar>
#include <QPointer>

class QMenu;

namespace fenlor {

// A window's menu bar, in which only an entry the user can use takes its
// access key. Qt's bar takes the key of every entry it holds, shown or not,
// enabled or not: a hidden menu would take Alt and its letter from a button
// that shows the same letter (Qt then only moves the focus to the button),
// and a disabled one would take the key to open nothing. So an entry the
// window hides is kept out of Qt's bar until it is shown again, in its place
// among the others, and a key that only disabled entries show is let go.
// Its menus take their letters as KeepKeysForUsableItems says.
class MenuBar : public QMenuBar {
public:
    explicit MenuBar(QWidget* parent = nullptr);

protected:
    void actionEvent(QActionEvent* event) override;
    bool event(QEvent* event) override;

private:
    void Place(QAction* entry);
    bool Usable(const QKeySequence& key) const;

    // Every entry in its order, hidden ones included.
    QList<QPointer<QAction>> entries_;
    // Follows the entries' visibility: Qt's bar drops every connection of an
    // entry to the bar itself when the entry leaves it.
    QObject* follower_ = nullptr;
    bool placing_ = false;
};

// Lets only the visible, enabled items of `menu`, and of the sub-menus it
// holds now or later, take the letters their captions show. Qt's menu
// counts a disabled item that shows a letter among the items it moves
// between on that letter, so the one usable item showing it would only be
// selected, never run.
void KeepKeysForUsableItems(QMenu* menu);

}  // namespace fenlor
