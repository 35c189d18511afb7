#pragma once
// What a window's access keys do when a user presses them. Plain Qt: both
// programs' tests use it.
#include <QList>
#include <QString>
#include <QStringList>

class QMenu;
class QWidget;

namespace accesskeys {

struct Findings {
    // One line a fault, naming the window, the key and the controls: a key
    // that reaches a control or menu that does not show it (hidden,
    // disabled, on another page), that misses one that shows it, or that
    // only moves the focus to the one control showing it.
    QStringList faults;
    // One line a key that several usable controls of one page (or items of
    // one menu) show, which Qt moves through in turn, without the window's
    // name: "Alt+E: CB(5) "&Edit...", CB(8) "N&ew..."", or for a menu
    // "menu mnuFile "&File": O: mnuFileItem(0) "&Open...", ...".
    QStringList clashes;

    Findings& operator+=(const Findings& more) {
        faults += more.faults;
        clashes += more.clashes;
        return *this;
    }
};

// Presses Alt with each letter and digit (and any other key a caption shows)
// in the shown window, made the active one, and compares what Qt hands each
// press to with the visible, enabled buttons, boxes, labels, tabs and
// menu-bar entries whose captions show that key. Then opens each menu of
// its menu bar that the user can open, and each menu of `menus` (context
// menus), and does the same in it with the letters alone. What the keys
// reach is only noted: no button is pressed and no menu item runs; the
// window is left on the page and with the focus it had.
Findings CheckAccessKeys(QWidget& window, const QString& name, const QList<QMenu*>& menus = {});

}  // namespace accesskeys
