#pragma once
#include <QString>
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

using DesktopResponder = std::function<void(const DesktopRequest&)>;
void SetDesktopResponder(DesktopResponder responder);

}  // namespace fenlor
