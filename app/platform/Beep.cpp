/*
 * Sends each beep to the listener kept in a function-local static while one is set, else to the
 * system beep.
 */
#include "platform/Beep.h"

#include <QApplication>

namespace fenlor {

namespace {
BeepListener& beepListener() {
    static BeepListener listener;
    return listener;
}
}  // namespace

void Beep() {
    if (beepListener())
        beepListener()();
    else
        QApplication::beep();
}

void SetBeepListener(BeepListener listener) { beepListener() = std::move(listener); }

}  // namespace fenlor
