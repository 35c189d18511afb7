#pragma once
#include <QString>

namespace fenlor {

// Tells the user that this version does not have `what` ("The configuration report").
void SayNotAvailable(const QString& what);

}  // namespace fenlor
