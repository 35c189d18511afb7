#pragma once
#include <functional>

class QObject;

namespace fenlor {

// Windows that copy their captions from the text table reload them when the
// user chooses another language. Each window subscribes once, when it is
// built, with the routine that reloads its texts and redraws what it shows in
// words; the subscription ends with the window. Windows of any layer
// subscribe here, so the options dialog never needs to know them.
void OnLanguageChange(QObject* window, std::function<void()> reload);

// Runs the routine of every window still there, in the order they subscribed.
void AnnounceLanguageChange();

}  // namespace fenlor
