#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace fenlor {

// Web pages and the help file open in the desktop's own viewers. Tests
// install a responder that records the request instead.
struct DesktopRequest {
    enum Kind { WebPage, HelpContents, HelpIndex, HelpQuit } kind = WebPage;
    QString target;  // the address or the help file
};

void OpenWebLink(const QString& address);
void ShowHelp(DesktopRequest::Kind kind, const QString& helpFile);

// Starts a program of the system without waiting for it. Returns 0, or the
// run-time error number of the failure: 53 (file not found) when there is no
// such program, 70 (permission denied) when it could not be started.
int StartProgram(const QString& program, const QStringList& arguments);

using DesktopResponder = std::function<void(const DesktopRequest&)>;
void SetDesktopResponder(DesktopResponder responder);

}  // namespace fenlor
