#include "support/TextFit.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>

namespace fenlor::test {

namespace {

// The text as drawn: a single "&" marks the shortcut letter and takes no room.
QString Drawn(QString text) {
    text.replace(QLatin1String("&&"), QString(QChar(0x1)));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(0x1), QLatin1Char('&'));
    return text;
}

int Advance(const QWidget& control, const QString& text) {
    return QFontMetrics(control.font()).horizontalAdvance(Drawn(text));
}

// What is left of a button's width for its text once its own parts are drawn.
int TextRoom(const QAbstractButton& button) {
    const QStyle* style = button.style();
    if (qobject_cast<const QCheckBox*>(&button))
        return button.width() - style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &button) -
               style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &button);
    if (qobject_cast<const QRadioButton*>(&button))
        return button.width() - style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, &button) -
               style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, &button);
    return button.width() - 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &button);
}

// A framed label keeps half an "x" free inside its frame.
int TextRoom(const QLabel& label) {
    const int indent = label.frameWidth() > 0 ? QFontMetrics(label.font()).horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    return label.contentsRect().width() - 2 * label.margin() - indent;
}

// A text box draws inside its frame and a small margin on each side.
int TextRoom(const QLineEdit& box) {
    const int frame = box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &box) : 0;
    return box.width() - 2 * frame - 2 * 2 - box.textMargins().left() - box.textMargins().right();
}

}  // namespace

QStringList TextsThatDoNotFit(const QWidget& window) {
    QStringList misfits;
    auto report = [&](const QWidget& control, const QString& text) {
        misfits << control.objectName() + ": \"" + text + "\"";
    };
    auto shown = [&](const QWidget* control) { return control->isVisibleTo(&window); };

    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (!shown(label) || label->text().isEmpty()) continue;
        const bool fits = label->wordWrap() ? label->heightForWidth(label->width()) <= label->height()
                                            : Advance(*label, label->text()) <= TextRoom(*label);
        if (!fits) report(*label, label->text());
    }
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (shown(button) && !button->text().isEmpty() && Advance(*button, button->text()) > TextRoom(*button))
            report(*button, button->text());
    for (const QGroupBox* frame : window.findChildren<QGroupBox*>())
        if (shown(frame) && frame->width() < frame->minimumSizeHint().width()) report(*frame, frame->title());
    for (const QLineEdit* box : window.findChildren<QLineEdit*>())
        if (shown(box) && Advance(*box, box->text()) > TextRoom(*box)) report(*box, box->text());
    for (const QPlainTextEdit* box : window.findChildren<QPlainTextEdit*>())
        if (shown(box) && box->verticalScrollBar()->maximum() > 0) report(*box, box->toPlainText());
    for (const QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
        if (!shown(tabs)) continue;
        const QTabBar* bar = tabs->tabBar();
        for (int i = 0; i < bar->count(); ++i)
            if (Advance(*bar, bar->tabText(i)) > bar->tabRect(i).width() ||
                bar->tabRect(i).right() > bar->width())
                report(*tabs, bar->tabText(i));
    }
    return misfits;
}

}  // namespace fenlor::test
