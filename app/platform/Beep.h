#pragma once
#include <functional>

namespace fenlor {

// Sounds the PC beep that tells the user a value stopped at a limit or an
// entry was refused. While a listener is installed it hears the beep instead.
void Beep();

using BeepListener = std::function<void()>;
void SetBeepListener(BeepListener listener);

}  // namespace fenlor
