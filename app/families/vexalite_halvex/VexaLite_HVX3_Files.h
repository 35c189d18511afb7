#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/DataFileItems.h"
#include "families/vexalite_halvex/VexaLite_HVX3.h"

namespace fenlor {

// The ".vlt" (Vexa Lite) and ".hx3" (Halvex 3) data files: comma-separated
// items, numbers as plain decimal text, texts between double quotes (a quote
// inside a text is written as an apostrophe and a line break as a blank, so
// what is written reads back and keeps its line), lines ended by CR LF,
// Windows-1252. Readers go item by item and do not care
// where the lines end. Only the Halvex 3 file starts with a format number (2;
// files of format 1 lack the HC items).

constexpr int HVX3DataFileFormat = 2;

void VL_WriteSessionHeader(DataFileItemWriter& file, const HVX3VLSessionHeader& header);
void HVX3_WriteSessionHeader(DataFileItemWriter& file, const HVX3VLSessionHeader& header);
void VL_WriteDataloggerRecord(DataFileItemWriter& file, const HVX3VLDataloggerRecord& record);
void HVX3_WriteDataloggerRecord(DataFileItemWriter& file, const HVX3VLDataloggerRecord& record);

void VL_ReadSessionHeader(DataFileItemReader& file, HVX3VLSessionHeader& header);
void HVX3_ReadSessionHeader(DataFileItemReader& file, int formatNumber, HVX3VLSessionHeader& header);
void VL_ReadDataloggerRecord(DataFileItemReader& file, HVX3VLDataloggerRecord& record);
void HVX3_ReadDataloggerRecord(DataFileItemReader& file, int formatNumber, HVX3VLDataloggerRecord& record);

// The whole file of `data` for model 1 or 3.
QByteArray HVX3_VL_EncodeDataFile(int model, const HVX3VLDatalogger& data);

// What reading a whole file gave.
struct HVX3VLDataFileContent {
    enum Outcome {
        Read,          // every session and record
        SessionsEnded, // the file ended before all sessions
        RecordsEnded,  // the file ended before all records
        Error,         // an item could not be read (ErrorNumber, ErrorDescription)
    };
    Outcome outcome = Error;
    HVX3VLDatalogger data;
    int formatNumber = 0;
    int errorNumber = 0;
    QString errorDescription;
};

// The largest file the readers take: a full datalogger (1,000 sessions,
// 10,000 records) with every number and text at its widest is about 10 MB.
constexpr qint64 HVX3VLDataFileMaxBytes = qint64(32) << 20;

// Reads a whole file of model 1 or 3. `progress` (may be empty) receives the
// reader's progress texts. Nothing global is touched. Besides items that do
// not read, a file is an Error when its counts exceed the stores (a session's
// PointCount included) or a firmware text reads as a number no whole number
// holds.
HVX3VLDataFileContent HVX3_VL_DecodeDataFile(int model, const QByteArray& bytes,
                                             const std::function<void(const QString&)>& progress = {});

}  // namespace fenlor
