/*
 * Builds the steps for putting an instrument into infrared communication mode, shows them in one
 * OK/Cancel information box and maps the answer to 1 (OK) or 2 (anything else). The QC edition
 * returns 1 at once and shows nothing.
 */
#include "link/Instrument_IO.h"

#include "core/Global.h"
#include "core/UITexts.h"
#include "platform/Dialogs.h"

namespace fenlor {

int PromptInfraredLinkSteps(const QString& instrumentName) {
    if (QcEdition) return 1;
    QString name = instrumentName;
    QString lcdLine;
    // The three spellings of one family share one display name and LCD hint; any model without its
    // own hint gets the general line from UITexts.
    if (name == "KiroPro" || name == "KiroLtd" || name == "KiroPro/Ltd") {
        name = "KiroPro/Ltd";
        lcdLine = "    until 'IrdA' is displayed on LCD and appears in the Taskbar.";
    } else if (name == "Dorrun" || name == "Sableon") {
        lcdLine = "    until 'PC CONNECT' is displayed on LCD and appears in the Taskbar.";
    } else if (name == "KiroVision EX") {
        lcdLine = "    until 'PC' is displayed on LCD and appears in the Taskbar.";
    } else {
        lcdLine = UITexts[45];
    }
    const QString crlf = "\r\n";
    const QString text = UITexts[40] + name + ":" + crlf + crlf + UITexts[41] + name + UITexts[42] + crlf + UITexts[43] +
                         name + UITexts[44] + crlf + lcdLine + crlf + UITexts[46] + name + UITexts[37] + crlf +
                         UITexts[47];
    const int answer = MsgBox(text, Mb::OKCancel | Mb::Information, UITexts[48]);
    return answer == Mb::OK ? 1 : 2;
}

}  // namespace fenlor
