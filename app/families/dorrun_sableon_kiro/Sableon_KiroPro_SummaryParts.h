#pragma once
#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <functional>

#include "core/UITexts.h"
#include "platform/Dialogs.h"
#include "platform/RuntimeError.h"
#include "platform/Twips.h"
#include "platform/WidgetColours.h"
#include "views/frmVexaAlarms.h"
#include "views/frmVexaSummary.h"

namespace fenlor::summary_parts {

// Pieces the family's summary and alarm settings fills share.

// The system's window colour behind a box that shows a value.
constexpr quint32 White = 0xFFFFFF;

inline void SetFore(QLineEdit* box, quint32 bgr) { SetForeColour(box, QPalette::Text, bgr); }
inline void SetBack(QLineEdit* box, quint32 bgr) { SetForeColour(box, QPalette::Base, bgr); }

// A level of 0 means the alarm is off.
inline void ShowLevel(QLineEdit* box, qint32 level, const QString& text) {
    box->setText(level == 0 ? UITexts[411] : text);
    SetFore(box, level == 0 ? Bgr::Red : Bgr::Black);
}

// The window ends `gap` twips below the last frame shown.
inline void FitBelow(frmVexaAlarms& form, QWidget* frame, int gap = 200) {
    const int bottom = frame->y() + frame->height();
    form.setFixedHeight(bottom + form.CB->height() + TwipsToPixels(600));
    form.CB->move(form.CB->x(), bottom + TwipsToPixels(gap));
}

// A frame heading: English puts the name before "Alarms".
inline QString Heading(const QString& name, bool english) {
    return english ? name + UITexts[940] : UITexts[940] + " " + name;
}

// Runs a summary fill; a run-time error ends it with the fill's error box.
// The window is repainted either way.
inline void RunSummaryFill(frmVexaSummary& form, const std::function<void()>& fill) {
    try {
        fill();
    } catch (const RuntimeError& error) {
        MsgBox(UITexts[602] + QString::number(error.Number) + " (" + error.Description + UITexts[630] + "\r\n" +
                   UITexts[604] + "\r\n" + UITexts[605],
               Mb::Critical, QStringLiteral("Error Initializing Session Sumary Form"));
    }
    form.update();
    QCoreApplication::processEvents();
}

}  // namespace fenlor::summary_parts
