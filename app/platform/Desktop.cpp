/*
 * Opens web addresses and help files in the desktop's viewers and starts programs without waiting
 * for them. While a responder is set, it takes every web and help request and the desktop is not
 * asked. StartProgram never goes through the responder.
 */
#include "platform/Desktop.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "platform/RuntimeError.h"

namespace fenlor {

namespace {
DesktopResponder& responder() {
    static DesktopResponder current;
    return current;
}
}  // namespace

void OpenWebLink(const QString& address) {
    if (responder()) return responder()({DesktopRequest::WebPage, address});
    QDesktopServices::openUrl(QUrl(address));
}

void ShowHelp(DesktopRequest::Kind kind, const QString& helpFile) {
    // The responder gets HelpQuit requests too, which the desktop path ignores.
    if (responder()) return responder()({kind, helpFile});
    // The desktop's viewer has no separate index page nor a quit request.
    if (kind == DesktopRequest::HelpQuit) return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(helpFile));
}

int StartProgram(const QString& program, const QStringList& arguments) {
    if (QStandardPaths::findExecutable(program).isEmpty()) return ErrorNumber::FileNotFound;
    return QProcess::startDetached(program, arguments) ? 0 : ErrorNumber::PermissionDenied;
}

void SetDesktopResponder(DesktopResponder r) { responder() = std::move(r); }

}  // namespace fenlor
