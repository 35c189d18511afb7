#pragma once
#include <QString>

class QWidget;

namespace fenlor {

// ---- Waits and windows ------------------------------------------------------

// Waits at least ms + 1 milliseconds while pumping pending events on every
// turn, so timers, serial events and clicks keep running during the wait.
void DelayMs(int ms);

// Centres the window on the available area of its screen unless it is minimised.
void CenterForm(QWidget* form);

// ---- Registry and system ----------------------------------------------------

// A value under HKEY_LOCAL_MACHINE as text: strings as they are, numbers as
// their decimal digits; a missing key or value gives an empty text.
QString ReadLocalMachineValue(const QString& keyPath, const QString& valueName);

// The system's library folder, without a trailing separator.
QString GetSystemDirectoryPath();

// ---- Ports ------------------------------------------------------------------

// True when the COM port is the infrared port, which the serial search and
// the instrument menus skip.
bool IsInfraredComPort(int port);

}  // namespace fenlor
