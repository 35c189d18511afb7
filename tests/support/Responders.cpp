/*
 * Implements the test scopes that stand in for the user's answers and for the environment. Each
 * constructor installs a responder or swaps environment variables, and each destructor clears or
 * restores them, so a scope's effect lasts exactly as long as the scope. The free helpers reload
 * the English tables, rebuild the family registries, read fixture files and turn a raised
 * RuntimeError into its number.
 */
#include "support/Responders.h"

#include "platform/RuntimeError.h"

#include "config_editor/ConfigFamilies.h"
#include "core/InstrumentTables.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/frmMain.h"
#include "graphs/GraphFamilies.h"
#include "families/Families.h"
#include "link/PortScan.h"
#include "link/frmDownload.h"
#include "reports/SummaryPrint.h"
#include "views/TablePrint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace fenlor::test {

MsgBoxRecorder::MsgBoxRecorder(std::function<int(const MsgBoxCall&)> answer) : answer_(std::move(answer)) {
    // The lambda captures this, so the destructor must clear the responder before the recorder
    // goes away. An answer is chosen in this order: queued answers first, then the given function,
    // then a default that depends on the button set.
    SetMsgBoxResponder([this](const MsgBoxCall& call) {
        calls_.append(call);
        if (!answers_.isEmpty()) return answers_.takeFirst();
        if (answer_) return answer_(call);
        // The low three bits of the flags pick the button set.
        const int kind = call.buttons & 0x7;
        if (kind == Mb::YesNo || kind == Mb::YesNoCancel) return Mb::Yes;
        if (kind == Mb::RetryCancel) return Mb::Retry;
        if (kind == Mb::AbortRetryIgnore) return Mb::Abort;
        return Mb::OK;
    });
}

MsgBoxRecorder::~MsgBoxRecorder() { SetMsgBoxResponder({}); }

namespace {
QByteArray swapEnv(const char* name, const QByteArray& value) {
    QByteArray old = qgetenv(name);
    qputenv(name, value);
    return old;
}
void restoreEnv(const char* name, const QByteArray& old) {
    // qgetenv gives an empty value both for an unset variable and for an empty one, so both are
    // restored as unset.
    if (old.isEmpty())
        qunsetenv(name);
    else
        qputenv(name, old);
}
}  // namespace

TempAppDir::TempAppDir() {
    oldAppDir_ = swapEnv("FENLOR_APPDIR", dir_.path().toUtf8());
    oldQcDir_ = swapEnv("FENLOR_QC_DIR", (dir_.path() + "/QC-absent").toUtf8());
    oldRegistry_ = swapEnv("FENLOR_REGISTRY", (dir_.path() + "/registry.ini").toUtf8());
}

TempAppDir::~TempAppDir() {
    restoreEnv("FENLOR_APPDIR", oldAppDir_);
    restoreEnv("FENLOR_QC_DIR", oldQcDir_);
    restoreEnv("FENLOR_REGISTRY", oldRegistry_);
}

void TempAppDir::write(const QString& name, const QByteArray& bytes) const {
    const QString path = file(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile out(path);
    // When the file cannot be opened, nothing is written and no error is reported.
    if (out.open(QIODevice::WriteOnly)) out.write(bytes);
}

QByteArray TempAppDir::read(const QString& name) const {
    QFile in(file(name));
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

void LoadEnglishTables() {
    Language = "English";
    LoadUITexts();
    InitInstrumentTables();
}

void RestoreFamilyRegistries() {
    ClearFamilyOperations();
    ClearPortDetectors();
    frmMain::ClearDataFileReaders();
    ClearConfigFamilies();
    ClearSummaryReports();
    ClearTablePrints();
    ClearGraphFamilies();
    PlugInFamilies();
}

QByteArray Fixture(const QString& name) {
    QFile in(QStringLiteral(FENLOR_TEST_FIXTURES) + "/" + name);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// Only RuntimeError is caught; any other exception passes through to the caller.
int ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const RuntimeError& error) {
        return error.Number;
    }
    return 0;
}

}  // namespace fenlor::test
