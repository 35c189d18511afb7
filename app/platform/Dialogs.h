#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "desktop/OneLineBoxes.h"

class QDialog;
class QMessageBox;
class QPrinter;
class QWidget;

namespace fenlor {

// Message box buttons, icons and answers, with the values the program's
// callers combine and test.
namespace Mb {
constexpr int OKOnly = 0;
constexpr int OKCancel = 1;
constexpr int AbortRetryIgnore = 2;
constexpr int YesNoCancel = 3;
constexpr int YesNo = 4;
constexpr int RetryCancel = 5;
constexpr int Critical = 16;
constexpr int Question = 32;
constexpr int Exclamation = 48;
constexpr int Information = 64;
constexpr int DefaultButton2 = 256;
constexpr int DefaultButton3 = 512;

constexpr int OK = 1;
constexpr int Cancel = 2;
constexpr int Abort = 3;
constexpr int Retry = 4;
constexpr int Ignore = 5;
constexpr int Yes = 6;
constexpr int No = 7;
}  // namespace Mb

struct MsgBoxCall {
    QString prompt;
    int buttons = Mb::OKOnly;
    QString title;
};

// Shows a message box and returns the answer (Mb::OK, Mb::Yes ...). While a
// responder is installed, the box is not shown: the responder answers it.
int MsgBox(const QString& prompt, int buttons = Mb::OKOnly, const QString& title = QString());

// The box MsgBox shows for a call when no responder answers it: its icon,
// title and buttons, and its text wrapped within the screen, an unbroken
// run of characters (a command's hex, a path) included.
std::unique_ptr<QMessageBox> MessageBoxFor(const MsgBoxCall& call);

using MsgBoxResponder = std::function<int(const MsgBoxCall&)>;
void SetMsgBoxResponder(MsgBoxResponder responder);

// Runs a dialog modally and returns its result code. While a responder is
// installed the dialog is shown modeless and handed to the responder, which
// drives its controls and returns the result (and may close the dialog).
int ShowModal(QDialog& dialog);

using ModalResponder = std::function<int(QDialog&)>;
void SetModalResponder(ModalResponder responder);

// Runs a window of the program that serves as its own message box (its text
// and title are `call`) and returns Mb::OK when it was accepted, else
// Mb::Cancel. To a test it is a message box: while a message box responder is
// installed the responder answers `call` and the window is not shown.
int RunMessageWindow(QDialog& window, const MsgBoxCall& call);

// An input box: the text the user typed, or no value when the user cancelled.
// Its box takes in only what `field` keeps of what is typed (see
// desktop::KeepOnly). Without a responder it is a modal window (ShowModal).
struct InputBoxCall {
    QString prompt;
    QString title;
    QString defaultText;
    desktop::FieldRule field;
};
std::optional<QString> InputBox(const QString& prompt, const QString& title = QString(),
                                const QString& defaultText = QString(), desktop::FieldRule field = {});

using InputBoxResponder = std::function<std::optional<QString>(const InputBoxCall&)>;
void SetInputBoxResponder(InputBoxResponder responder);

// One request of the common file dialog.
struct FileDialogRequest {
    QWidget* parent = nullptr;
    QString initialDirectory;
    QString title;
    QString defaultExtension;
    QString filter;  // "Text|*.txt|All|*.*" pairs
    int filterIndex = 1;
    int flags = 0;
    int action = 1;  // 1 open, 2 save as
    QString fileName;
};

// The chosen path, or an empty text when the user cancelled.
QString RunFileDialog(const FileDialogRequest& request);
// The dialog's filter list from a filter in the "Name|*.a;*.b|Other|*.c"
// form: "Name (*.a *.b)", "Other (*.c)"; a name that shows a pattern list
// of its own shows the dialog's instead, so each name shows one list.
QStringList FileDialogNameFilters(const QString& filter);

using FileDialogResponder = std::function<QString(const FileDialogRequest&)>;
void SetFileDialogResponder(FileDialogResponder responder);

// Flags of the printer dialog, as the program combines them.
namespace Pd {
constexpr int NoSelection = 0x4;
constexpr int NoPageNums = 0x8;
constexpr int HidePrintToFile = 0x100000;
// The print lays itself out on the paper, orientation and margins the user
// sets up, so the dialog offers them (its Properties). Without it the page
// layout is the document's own and the dialog offers none of them.
constexpr int FollowsPageSetup = 0x40000000;
}  // namespace Pd

// The printer dialog on the printer: true when the user chose to print; the
// printer then holds the choice, its copy count and page order included. It
// offers no page numbers (page range, odd or even pages) with NoPageNums,
// whatever the printing system could do with them.
bool ShowPrinterDialog(QPrinter& printer, int flags, QWidget* parent = nullptr);

using PrinterDialogResponder = std::function<bool(QPrinter& printer, int flags)>;
void SetPrinterDialogResponder(PrinterDialogResponder responder);

}  // namespace fenlor
