#pragma once
#include <QString>

namespace fenlor {

// Settings of "Fenlor.ini", each a global named after its key.
inline QString Language = QStringLiteral("English");
inline QString HelpFileName = QStringLiteral("Fenlor.hlp");

}  // namespace fenlor
