#pragma once
#include <QLineEdit>
#include <QString>
#include <QWidget>

#include "core/UITexts.h"
#include "platform/Twips.h"
#include "platform/WidgetColours.h"
#include "views/frmVexaAlarms.h"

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

}  // namespace fenlor::summary_parts
