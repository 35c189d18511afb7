#pragma once
#include <QString>

#include "link/frmDebug.h"
#include "link/frmDownload.h"
#include "platform/WidgetColours.h"

namespace fenlor {

// The search-results window's status line as a Vexa Lite or Halvex 3
// operation uses it: a command's text also goes to the trace window in "()",
// an accepted reply's in "{}"; the last text and colour shown are kept for
// the messages that repeat them.
class HVX3VLStatusLine {
public:
    explicit HVX3VLStatusLine(frmDownload& window) : window_(window) {}

    void Show(quint32 colour, const QString& text) {
        window_.DisplayStatusLine(true, colour, text);
        lastText_ = text;
        lastColour_ = colour;
    }
    void Sending(const QString& text) {
        Show(Bgr::Green, text);
        TraceLine(text, "()");
    }
    void Received(const QString& text, quint32 colour = Bgr::Green) {
        Show(colour, text);
        TraceLine(text, "{}");
    }
    // The red line the failed operation ends on.
    void Failed(const QString& text) {
        window_.DisplayFailureStatus(text);
        lastText_ = text;
        lastColour_ = Bgr::Red;
    }

    const QString& LastText() const { return lastText_; }
    quint32 LastColour() const { return lastColour_; }

private:
    frmDownload& window_;
    QString lastText_;
    quint32 lastColour_ = Bgr::Black;
};

}  // namespace fenlor
