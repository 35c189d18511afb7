#pragma once
#include <QList>
#include <QPrinter>
#include <QString>
#include <QTemporaryDir>
#include <functional>

#include "core/Global.h"
#include "platform/Dialogs.h"
#include "support/QtPrinters.h"

namespace fenlor::test {

// Answers every message box while it lives and records each one.
// The default answer is the box's first button (OK or Yes).
class MsgBoxRecorder {
public:
    explicit MsgBoxRecorder(std::function<int(const MsgBoxCall&)> answer = {});
    ~MsgBoxRecorder();
    MsgBoxRecorder(const MsgBoxRecorder&) = delete;
    MsgBoxRecorder& operator=(const MsgBoxRecorder&) = delete;

    const QList<MsgBoxCall>& calls() const { return calls_; }
    // Answers the following boxes in order; when the list runs out, the default.
    void queueAnswers(QList<int> answers) { answers_ = std::move(answers); }

private:
    QList<MsgBoxCall> calls_;
    QList<int> answers_;
    std::function<int(const MsgBoxCall&)> answer_;
};

// Answers every modal dialog with the given function while it lives.
class ModalResponderScope {
public:
    explicit ModalResponderScope(ModalResponder responder) { SetModalResponder(std::move(responder)); }
    ~ModalResponderScope() { SetModalResponder({}); }
};

// Answers every file dialog while it lives: the path the function gives
// (empty: the user cancelled). Each request is kept.
class FileDialogScope {
public:
    explicit FileDialogScope(std::function<QString(const FileDialogRequest&)> answer = {}) {
        SetFileDialogResponder([this, answer = std::move(answer)](const FileDialogRequest& request) {
            requests << request;
            return answer ? answer(request) : QString();
        });
    }
    ~FileDialogScope() { SetFileDialogResponder({}); }
    QList<FileDialogRequest> requests;
};

// Answers every printer dialog while it lives with printing `copies` copies
// to the PDF file `path`, as a user who ticks printing to a file does; the
// flags of each dialog shown are kept.
class PrintToFileScope {
public:
    PrintToFileScope(const QString& path, int copies) {
        SetPrinterDialogResponder([this, path, copies](QPrinter& printer, int flags) {
            shownFlags << flags;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            printer.setCopyCount(copies);
            return true;
        });
    }
    ~PrintToFileScope() { SetPrinterDialogResponder({}); }
    PrintToFileScope(const PrintToFileScope&) = delete;
    PrintToFileScope& operator=(const PrintToFileScope&) = delete;
    QList<int> shownFlags;
};

// Points AppDir at a folder while it lives.
class AppDirScope {
public:
    explicit AppDirScope(const QString& dir) : old_(AppDir) { AppDir = dir + "/"; }
    ~AppDirScope() { AppDir = old_; }
    AppDirScope(const AppDirScope&) = delete;
    AppDirScope& operator=(const AppDirScope&) = delete;

private:
    QString old_;
};

// A temporary application folder: FENLOR_APPDIR, FENLOR_QC_DIR and
// FENLOR_REGISTRY point into it while it lives.
class TempAppDir {
public:
    TempAppDir();
    ~TempAppDir();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }
    // Writes a file below the folder, creating its folders.
    void write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const;

private:
    QTemporaryDir dir_;
    QByteArray oldAppDir_, oldQcDir_, oldRegistry_;
};

// English texts and the fixed model and gas tables, as start-up loads them.
void LoadEnglishTables();

// Empties every family registry and registers the program's families again,
// so a test that put stand-ins in them leaves them as start-up made them.
void RestoreFamilyRegistries();

// The bytes of a file in tests/fixtures.
QByteArray Fixture(const QString& name);

// The number of the RuntimeError the call raises, 0 when it raises none.
int ErrorOf(const std::function<void()>& call);

}  // namespace fenlor::test
