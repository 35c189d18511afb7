/*
 * Shows an information box, titled with ProgramTitle, saying that the named feature is not in this
 * version.
 */
#include "core/PendingFeatures.h"

#include "core/Global.h"
#include "core/UITexts.h"
#include "core/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"

namespace fenlor {

void SayNotAvailable(const QString& what) {
    MsgBox(QStringLiteral("%1 is not available in this version of %2.").arg(what, ProgramTitle), Mb::Information,
           ProgramTitle);
}

}  // namespace fenlor
