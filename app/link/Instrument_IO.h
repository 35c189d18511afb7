#pragma once
#include <QString>

namespace fenlor {

// The box that tells the user how to put the instrument into communication
// mode: 1 when answered OK, 2 when cancelled. The QC station skips it.
int PromptInfraredLinkSteps(const QString& instrumentName);

}  // namespace fenlor
