// The Kiro Ultra configuration pieces on any bytes: the ".cfg" reader (text
// and old form) and its writer, the off-display name decoder, and the
// configuration dialog filled from any header an instrument might send and
// closed with Upload without edits. No crash, a file read back as written,
// and an untouched header comes back unchanged but for the upload's own
// preparation.
#include <QApplication>
#include <cstdint>
#include <cstdlib>

#include "FuzzInput.h"
#include "config_editor/frmKIROConfig.h"
#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "core/UITexts.h"
#include "families/vexaultra_kiroultra/KiroUltra_Config.h"
#include "families/vexaultra_kiroultra/KiroUltra_ConfigFile.h"
#include "families/vexaultra_kiroultra/KiroUltra_Configure.h"
#include "families/vexaultra_kiroultra/KiroUltra_Segment.h"
#include "platform/Dialogs.h"

#include <QPushButton>

using namespace fenlor;

namespace {

void Require(bool condition) {
    if (!condition) abort();
}

void SetUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    fuzz::StartWidgetApplication();
    InitInstrumentTables();
    // Every question answered No: the upload goes on without asking again.
    SetMsgBoxResponder([](const MsgBoxCall& call) { return int(call.buttons & Mb::YesNo ? Mb::Yes : Mb::OK); });
}

void CheckFile(const QByteArray& bytes) {
    const std::optional<KUHeaderData> read = KU_ReadConfigFile(bytes);
    if (!read) return;
    const QByteArray text = KU_ConfigFileText(*read);
    const std::optional<KUHeaderData> again = KU_ReadConfigFile(text);
    Require(again.has_value());
    Require(KU_ConfigFileText(*again) == text);
}

void CheckOffName(const QByteArray& bytes) {
    const QString name = KU_DecodeOffName(bytes);
    Require(name.size() <= 4);
    Require(KU_DecodeOffName(KU_EncodeOffName(name)) == name);
}

// One dialog for the run, bound to `edited`, filled again for each header
// as a configuration opened from a file fills it.
void CheckDialog(const QByteArray& bytes) {
    static KUHeaderData edited;
    static frmKIROConfig* form = new frmKIROConfig(KU_ConfigBinding(edited));
    KUHeaderData read = KU_AssignHeaderData(bytes);
    edited = read;
    form->KU_LoadConfigurationForm();
    form->CB[0]->click();
    // Upload prepares the beep bit and the off-display name, nothing else.
    KU_PrepareConfiguration(read, KU_DecodeOffName(read.OffName).trimmed());
    Require(KU_ConfigFileText(edited) == KU_ConfigFileText(read));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpOnce();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    CheckFile(bytes);
    CheckFile("NewFormat\r\n" + bytes);
    CheckOffName(bytes.left(8));
    CheckDialog(bytes);
    return 0;
}
