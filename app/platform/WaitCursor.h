#pragma once
#include <QApplication>

namespace fenlor {

// The given pointer (the hourglass unless told) while the scope lives; the
// previous pointer comes back at its end, whichever way the scope is left.
class WaitCursor {
public:
    explicit WaitCursor(Qt::CursorShape shape = Qt::WaitCursor) { QApplication::setOverrideCursor(shape); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace fenlor
