#include "core/frmMessageBox.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTextLayout>

#include "core/InstrumentTables.h"
#include "core/LanguageChange.h"
#include "core/SearchResultsWindow.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "platform/Dialogs.h"
#include "platform/LongText.h"
#include "platform/Twips.h"
#include "platform/WidgetColours.h"

namespace fenlor {

namespace {

constexpr int Margin = 12;
constexpr int TextWidth = 360;
constexpr int MaxTextHeight = 300;
constexpr int ButtonGap = 50;  // twips between OK and Cancel

}  // namespace

frmMessageBox::frmMessageBox(QWidget* parent) : QDialog(parent) {
    setObjectName("frmMessageBox");
    txt_Message = new QPlainTextEdit(this);
    txt_Message->setObjectName("txt_Message");
    txt_Message->setReadOnly(true);
    txt_Message->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    SetForeColour(txt_Message, QPalette::Text, Bgr::Red);
    for (int index : {0, 1}) {
        CB[index] = new QPushButton(this);
        CB[index]->setObjectName(QStringLiteral("CB(%1)").arg(index));
        connect(CB[index], &QPushButton::clicked, this, [this, index] { CB_Click(index); });
    }
    CB[0]->setDefault(true);
    CB[1]->hide();
    // Return in the text presses OK rather than adding a line to the message.
    txt_Message->installEventFilter(this);
    LoadFormTranslation();
    SetFormIconForType(this, SelectedFoundModel());
    // It stays loaded between messages, so its buttons follow the language.
    OnLanguageChange(this, [this] { LoadFormTranslation(); });
}

void frmMessageBox::LoadFormTranslation() {
    CB[0]->setText(OkCaption);
    CB[1]->setText(CancelCaption);
}

// The lines the text takes at this width, wrapped as the text box wraps it:
// between words, and anywhere within a run longer than a line.
int frmMessageBox::WrappedLineCount(int width) const {
    QTextOption option;
    option.setWrapMode(txt_Message->wordWrapMode());
    int lines = 0;
    for (const QString& paragraph : txt_Message->toPlainText().split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, txt_Message->font());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            ++lines;
        }
        layout.endLayout();
    }
    return lines;
}

// The box is as tall as its text needs (up to a limit, beyond which it
// scrolls); OK sits in the middle under it and Cancel just right of OK.
void frmMessageBox::FitToText() {
    const int frame = 2 * txt_Message->frameWidth() + 2 * int(txt_Message->document()->documentMargin());
    const int needed = WrappedLineCount(TextWidth - frame - 4) * txt_Message->fontMetrics().lineSpacing();
    const int textHeight = qMin(needed + frame + 4, MaxTextHeight);
    txt_Message->setGeometry(Margin, Margin, TextWidth, textHeight);
    int buttonWidth = 0;
    for (QPushButton* button : CB) buttonWidth = qMax(buttonWidth, button->sizeHint().width());
    const int buttonHeight = CB[0]->sizeHint().height();
    const int boxWidth = TextWidth + 2 * Margin;
    const int buttonTop = txt_Message->geometry().bottom() + 1 + Margin;
    CB[0]->setGeometry((boxWidth - buttonWidth) / 2, buttonTop, buttonWidth, buttonHeight);
    CB[1]->setGeometry(CB[0]->geometry().right() + 1 + TwipsToPixels(ButtonGap), buttonTop, buttonWidth, buttonHeight);
    setFixedSize(boxWidth, buttonTop + buttonHeight + Margin);
}

void frmMessageBox::PlaceOver(QWidget* over) {
    if (!over) {
        CenterForm(this);
        return;
    }
    const QRect area = over->frameGeometry();
    const QSize size = frameGeometry().size();
    move(area.left() + area.width() / 2 - size.width() / 2, area.top() + area.height() / 2 - size.height() / 2);
}

void frmMessageBox::ShowMessage(QWidget* over, const QString& caption, const QString& text) {
    // The box stays loaded for the next message, however it was loaded.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(caption);
    txt_Message->setPlainText(text);
    // Copied as a message box copies its text: whole on the copy key with
    // nothing selected, and as written (the box's own copy makes every line
    // break a bare "\n").
    CopyAsWritten(*this, *txt_Message, text);
    FitToText();
    PlaceOver(over);
    const int answer = RunMessageWindow(*this, {text, Mb::OKOnly, caption});
    TextValue = answer == Mb::OK ? txt_Message->toPlainText() : QString();
}

void frmMessageBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (LockedFlag) return;
    txt_Message->setReadOnly(false);
    txt_Message->setFocus();
}

// Both buttons leave the text read-only and Cancel hidden for the next
// message, and hide the box without unloading it.
void frmMessageBox::CB_Click(int index) {
    txt_Message->setReadOnly(true);
    CB[1]->hide();
    setResult(index == 0 ? Accepted : Rejected);
    hide();
}

bool frmMessageBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txt_Message && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            CB_Click(0);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Escape answers as the buttons shown do: Cancel when a caller shows it,
// else OK.
void frmMessageBox::reject() { CB_Click(CB[1]->isHidden() ? 0 : 1); }

void frmMessageBox::closeEvent(QCloseEvent* event) {
    CB_Click(1);
    event->ignore();
}

}  // namespace fenlor
