#include "platform/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QGroupBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include "platform/LongText.h"

namespace fenlor {

namespace {

MsgBoxResponder& msgBoxResponder() {
    static MsgBoxResponder responder;
    return responder;
}
ModalResponder& modalResponder() {
    static ModalResponder responder;
    return responder;
}
InputBoxResponder& inputBoxResponder() {
    static InputBoxResponder responder;
    return responder;
}
FileDialogResponder& fileDialogResponder() {
    static FileDialogResponder responder;
    return responder;
}
PrinterDialogResponder& printerDialogResponder() {
    static PrinterDialogResponder responder;
    return responder;
}

struct ButtonChoice {
    QMessageBox::StandardButton button;
    int answer;
};

QList<ButtonChoice> ButtonsFor(int buttons) {
    switch (buttons & 0x7) {
        case Mb::OKCancel: return {{QMessageBox::Ok, Mb::OK}, {QMessageBox::Cancel, Mb::Cancel}};
        case Mb::AbortRetryIgnore:
            return {{QMessageBox::Abort, Mb::Abort}, {QMessageBox::Retry, Mb::Retry}, {QMessageBox::Ignore, Mb::Ignore}};
        case Mb::YesNoCancel:
            return {{QMessageBox::Yes, Mb::Yes}, {QMessageBox::No, Mb::No}, {QMessageBox::Cancel, Mb::Cancel}};
        case Mb::YesNo: return {{QMessageBox::Yes, Mb::Yes}, {QMessageBox::No, Mb::No}};
        case Mb::RetryCancel: return {{QMessageBox::Retry, Mb::Retry}, {QMessageBox::Cancel, Mb::Cancel}};
        default: return {{QMessageBox::Ok, Mb::OK}};
    }
}

QMessageBox::Icon IconFor(int buttons) {
    switch (buttons & 0x70) {
        case Mb::Critical: return QMessageBox::Critical;
        case Mb::Question: return QMessageBox::Question;
        case Mb::Exclamation: return QMessageBox::Warning;
        case Mb::Information: return QMessageBox::Information;
        default: return QMessageBox::NoIcon;
    }
}

// The longest run of characters a box shows whole: a Halvex 3 unit block
// command, wrapped, is well within a screen. A longer one shows its start
// and its end, and the box's details hold the whole text, where it scrolls.
constexpr int LongestShownRun = 1100;

}  // namespace

std::unique_ptr<QMessageBox> MessageBoxFor(const MsgBoxCall& call) {
    auto box = std::make_unique<QMessageBox>(IconFor(call.buttons),
                                             call.title.isEmpty() ? QApplication::applicationName() : call.title,
                                             QString());
    // A message is text, whatever characters an instrument's reply or a
    // path puts in it.
    box->setTextFormat(Qt::PlainText);
    const ShownText shown = ShownInBox(call.prompt, LongestShownRun);
    box->setText(shown.text);
    if (ShortenedRuns(call.prompt, LongestShownRun) != call.prompt) box->setDetailedText(call.prompt);
    CopyAsWritten(*box, shown, call.prompt);
    const auto choices = ButtonsFor(call.buttons);
    for (const auto& choice : choices) box->addButton(choice.button);
    const int defaultIndex = (call.buttons & Mb::DefaultButton3) ? 2 : (call.buttons & Mb::DefaultButton2) ? 1 : 0;
    if (defaultIndex < choices.size()) box->setDefaultButton(choices[defaultIndex].button);
    return box;
}

int MsgBox(const QString& prompt, int buttons, const QString& title) {
    const MsgBoxCall call{prompt, buttons, title};
    if (msgBoxResponder()) return msgBoxResponder()(call);

    const int clicked = MessageBoxFor(call)->exec();
    const auto choices = ButtonsFor(buttons);
    for (const auto& choice : choices)
        if (choice.button == clicked) return choice.answer;
    // Closing the box counts as its cancel answer, else its only answer.
    for (const auto& choice : choices)
        if (choice.answer == Mb::Cancel) return Mb::Cancel;
    return choices.back().answer;
}

void SetMsgBoxResponder(MsgBoxResponder responder) { msgBoxResponder() = std::move(responder); }

int ShowModal(QDialog& dialog) {
    if (modalResponder()) {
        dialog.show();
        QApplication::processEvents();
        return modalResponder()(dialog);
    }
    return dialog.exec();
}

void SetModalResponder(ModalResponder responder) { modalResponder() = std::move(responder); }

int RunMessageWindow(QDialog& window, const MsgBoxCall& call) {
    if (msgBoxResponder()) return msgBoxResponder()(call);
    // The window's own result tells, whether it ran modally or was driven.
    window.setResult(QDialog::Rejected);
    ShowModal(window);
    return window.result() == QDialog::Accepted ? Mb::OK : Mb::Cancel;
}

QStringList FileDialogNameFilters(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i].trimmed();
        // A name that already shows a pattern list shows the one the dialog
        // filters by instead, so that no list appears twice.
        if (name.endsWith(')') && name.contains('(')) name = name.left(name.lastIndexOf('(')).trimmed();
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        filters << name + " (" + patterns + ")";
    }
    return filters;
}

QString RunFileDialog(const FileDialogRequest& request) {
    if (fileDialogResponder()) return fileDialogResponder()(request);

    const QStringList filters = FileDialogNameFilters(request.filter);
    QFileDialog dialog(request.parent, request.title, request.initialDirectory);
    dialog.setNameFilters(filters);
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.filterIndex - 1]);
    dialog.setDefaultSuffix(request.defaultExtension);
    if (request.action == 2) {
        // A save dialog always lets the user name a new file.
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().first();
}

std::optional<QString> InputBox(const QString& prompt, const QString& title, const QString& defaultText,
                                desktop::FieldRule field) {
    if (inputBoxResponder()) return inputBoxResponder()({prompt, title, defaultText, field});
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(title.isEmpty() ? QApplication::applicationName() : title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    if (auto* box = dialog.findChild<QLineEdit*>()) desktop::KeepOnly(*box, std::move(field));
    if (ShowModal(dialog) != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

void SetInputBoxResponder(InputBoxResponder responder) { inputBoxResponder() = std::move(responder); }

void SetFileDialogResponder(FileDialogResponder responder) { fileDialogResponder() = std::move(responder); }

namespace {

// Qt's printer dialog shows a page range and odd or even pages whenever the
// printing system could take them, whatever its options say; a PDF file
// would not follow them. So, without page numbers, they are hidden each time
// the dialog has shown its controls.
class PrinterDialog : public QPrintDialog {
public:
    PrinterDialog(QPrinter& printer, int flags, QWidget* parent) : QPrintDialog(&printer, parent), flags_(flags) {
        setOption(PrintSelection, !(flags & Pd::NoSelection));
        setOption(PrintPageRange, !(flags & Pd::NoPageNums));
        setOption(PrintToFile, !(flags & Pd::HidePrintToFile));
        setOption(PrintCollateCopies, false);
        setOption(PrintShowPageSize, (flags & Pd::FollowsPageSetup) != 0);
    }

    void setVisible(bool visible) override {
        QPrintDialog::setVisible(visible);
        if (visible && (flags_ & Pd::NoPageNums)) HidePageNumbers();
    }

private:
    // The range group holds the page range, the pages typed, and odd or
    // even pages beside "Print all", the selection and the current page.
    void HidePageNumbers() {
        auto* range = findChild<QGroupBox*>(QStringLiteral("gbPrintRange"));
        if (!range) return;
        bool choices = false;
        for (auto* control : range->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QString name = control->objectName();
            if (name == u"printAll") continue;
            if (name == u"printSelection" || name == u"printCurrentPage")
                choices = choices || control->isVisibleTo(range);
            else
                control->hide();
        }
        // "Print all" alone is no choice.
        range->setVisible(choices);
    }

    int flags_;
};

}  // namespace

bool ShowPrinterDialog(QPrinter& printer, int flags, QWidget* parent) {
    if (printerDialogResponder()) return printerDialogResponder()(printer, flags);
    PrinterDialog dialog(printer, flags, parent);
    return dialog.exec() == QDialog::Accepted;
}

void SetPrinterDialogResponder(PrinterDialogResponder responder) { printerDialogResponder() = std::move(responder); }

}  // namespace fenlor
