// The Dorrun, Sableon and Kiro data files and the event-list file: the first
// byte picks the reader, the rest is the file. A file that reads writes back
// to a file that reads the same, and its sessions' data tables build.
#include "FuzzInput.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Files.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Table.h"

using namespace fenlor;

namespace {

void DorrunSableon(int model, const QByteArray& bytes) {
    DRSBDataFile data;
    // Only a file whose read outcome is Read goes on; any other outcome ends the check with
    // nothing required.
    if (DR_SB_DecodeDataFile(model, "Dorrun", bytes, data).outcome != DRKPFileReadResult::Read) return;
    const QByteArray written = DR_SB_EncodeDataFile(model, data);
    DRSBDataFile again;
    fuzz::Require(DR_SB_DecodeDataFile(model, "Dorrun", written, again).outcome == DRKPFileReadResult::Read,
                  "a file read writes back to a file that reads");
    // The check starts from the first rewrite, not from the input, so input bytes the writer does
    // not keep as they came are allowed; a second decode and encode must then reproduce the
    // rewrite exactly.
    fuzz::Require(DR_SB_EncodeDataFile(model, again) == written, "a file written reads back to the same file");
    // Session 0 never builds a table, and a file with one session or none builds no table at all.
    for (int s = 1; s < int(data.Sessions.size()); ++s)
        DR_SB_BuildTableModel(model, data.Sessions[s], data.Records, qint32(data.Records.size() - 1), s);
}

void Kiro(int model, const QByteArray& bytes) {
    KPDataFile data;
    if (KP_KVL_KVR_DecodeDataFile(model, bytes, data).outcome != DRKPFileReadResult::Read) return;
    const QByteArray written = KP_KVL_KVR_EncodeDataFile(model, data);
    KPDataFile again;
    fuzz::Require(KP_KVL_KVR_DecodeDataFile(model, written, again).outcome == DRKPFileReadResult::Read,
                  "a file read writes back to a file that reads");
    fuzz::Require(KP_KVL_KVR_EncodeDataFile(model, again) == written, "a file written reads back to the same file");
    for (int s = 1; s < int(data.Sessions.size()); ++s)
        KP_KVL_KVR_BuildTableModel(model, data.Sessions[s], data.Records, qint32(data.Records.size() - 1), s);
}

void EventList(const QByteArray& bytes) {
    KPUnitData unit;
    std::vector<KPEventRecord> events;
    int model = 0;
    // The reader sets `model` itself from the file's contents, so it starts at 0 and is checked
    // only after a successful read.
    if (KL_DecodeEventListFile(bytes, unit, events, model).outcome != DRKPFileReadResult::Read) return;
    fuzz::Require(model == KiroProModel || model == KiroLtdModel || model == KiroVisionEXModel ||
                      model == KiroVisionIRModel,
                  "an event list opens under a Kiro model");
    KPUnitData unitAgain;
    std::vector<KPEventRecord> eventsAgain;
    int modelAgain = 0;
    // Only the model and the number of events must survive the save; the events' contents and the
    // unit data are not compared.
    const QByteArray written = KL_EncodeEventListFile(unit, events);
    fuzz::Require(KL_DecodeEventListFile(written, unitAgain, eventsAgain, modelAgain).outcome ==
                          DRKPFileReadResult::Read &&
                      modelAgain == model && eventsAgain.size() == events.size(),
                  "an event list keeps its model and events through a save");
}

}  // namespace

// The application is started once for the whole run, before any input is read.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    const quint8 choice = input.Byte();
    const QByteArray file = input.Rest();
    constexpr int Models[] = {DorrunModel, SableonModel, KiroProModel, KiroVisionEXModel, KiroVisionIRModel};
    // The choice byte modulo 6 picks the reader: 0 is Dorrun, 1 is Sableon, 2 to 4 are the Kiro
    // models and 5 is the event list. For example, 9 % 6 = 3 reads the file as a KiroVisionEXModel
    // data file.
    switch (choice % 6) {
    case 0:
    case 1: DorrunSableon(Models[choice % 6], file); break;
    case 5: EventList(file); break;
    // Only remainders 2, 3 and 4 reach this branch, so the index stays inside Models.
    default: Kiro(Models[choice % 6], file); break;
    }
    return 0;
}
