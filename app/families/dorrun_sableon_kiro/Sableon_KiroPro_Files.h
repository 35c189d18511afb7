#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

#include "families/dorrun_sableon_kiro/Sableon_KiroPro.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Kiro.h"

namespace fenlor {

// The family's data files as pure functions from records to bytes and back:
// the Dorrun (".drr") and Sableon (".sb1") file, the Kiro file (".kxp",
// ".kvl", ".kir") and the event-list file (".kxl"). Nothing global is read
// or written here; the file commands commit what a read gave.

// The Dorrun and Sableon file is written as format 3 and read as 1, 2 or 3.
constexpr int DRSBDataFileFormat = 3;
constexpr int KPDataFileFormat = 1;
constexpr int KLEventListFileFormat = 1;

// The tables are 1-based like the family's stores: element 0 is unused and
// a table of n entries has size n + 1.
struct DRSBDataFile {
    std::vector<DRSBSessionHeader> Sessions{1};
    std::vector<DRSBDataloggerRecord> Records{1};  // the sessions' records in order
    std::vector<DREventRecord> Events{1};          // Dorrun only
    qint32 InstrumentSerialNumber = 0;             // Dorrun only
};

struct KPDataFile {
    KPUnitData Unit;  // written and read for every model but the KiroPro
    std::vector<KPSessionHeader> Sessions{1};
    std::vector<KPDataloggerRecord> Records{1};
    std::vector<KPEventRecord> Events{1};
};

// What reading a file gave. A file is refused whole when it ends early, its
// counts exceed what the stores hold, or its format is unknown; an item that
// does not read takes a default (readings -999, other numbers 0, texts
// empty) and is reported once, by the kind of statement it was in.
struct DRKPFileReadResult {
    enum Outcome {
        Read,
        SessionsEnded,  // the file ended before all session headers
        RecordsEnded,   // the file ended before all records or events
        Refused,        // errorNumber, errorDescription
    };
    Outcome outcome = Refused;
    int errorNumber = 0;
    QString errorDescription;
    // The first item that took a default, and where ("Session Record",
    // "Datalogger Record", "Event Record"); empty when every item read.
    QString itemPlace;
    int itemErrorNumber = 0;
    QString itemErrorDescription;
};

using DRKPProgress = std::function<void(const QString&)>;

// The largest data or event-list file the readers take: the fullest
// (every session, record and the 32,767 events a count holds) with every
// number and text at its widest is about 12 MB.
constexpr qint64 DRKPDataFileMaxBytes = qint64(32) << 20;

// model 12 (Dorrun, with its events) or 8 (Sableon).
QByteArray DR_SB_EncodeDataFile(int model, const DRSBDataFile& data);
DRKPFileReadResult DR_SB_DecodeDataFile(int model, const QString& modelName, const QByteArray& bytes,
                                        DRSBDataFile& data, const DRKPProgress& progress = {});

// model 9, 13 or 14.
QByteArray KP_KVL_KVR_EncodeDataFile(int model, const KPDataFile& data);
DRKPFileReadResult KP_KVL_KVR_DecodeDataFile(int model, const QByteArray& bytes, KPDataFile& data,
                                             const DRKPProgress& progress = {});

// The event-list file keeps the unit's identifying fields and the events.
QByteArray KL_EncodeEventListFile(const KPUnitData& unit, const std::vector<KPEventRecord>& events);
// The model is the stored UnitType when it names a Kiro (9, 10, 13, 14);
// a file of another type is a KiroVision IR (14) when its model name says
// so, else a KiroLtd (10) named "KiroLtd".
DRKPFileReadResult KL_DecodeEventListFile(const QByteArray& bytes, KPUnitData& unit,
                                          std::vector<KPEventRecord>& events, int& model,
                                          const DRKPProgress& progress = {});

}  // namespace fenlor
