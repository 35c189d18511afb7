#pragma once
// Checks the Vexa Lite and Halvex 3 targets share: what a decoder or a file
// reader accepts must survive what the program then does with it.
#include <QByteArray>
#include <QString>
#include <optional>

#include "FuzzInput.h"
#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Codec.h"

namespace fenlor::fuzz {

// The family's globals as at start, so that no input depends on an earlier one.
void ResetFamilyState();

// The data, written as a file of the model, reads back, and reads the same
// again once saved: what a download or a file open stores is never lost.
void RequireFileReadsBack(int model, const HVX3VLDatalogger& data);

// A decoded session header as a download keeps it (the download refuses a
// session whose points the store cannot hold): its record layout is known
// and a file of it reads back.
void RequireHeaderKept(int model, const HVX3VLSessionHeader& header);

// One datalogger record of the model: the groups it carries (the first
// byte, as LayoutOfBits reads it), then its bytes. A record that decodes
// gives its alarm symbols, and a file of one session holding it reads back.
void DecodeRecordAndKeepIt(int model, Input& input);

// The groups a record carries, from bit 0 up: O2, LEL, HC, TOX1, TOX2, TOX3, CO2.
HVX3VLRecordLayout LayoutOfBits(quint8 bits);

// Reads a whole data file of the model; when it reads, stores it, builds the
// data table of every session and saves it again.
void ReadFileAndBuildTables(int model, const QByteArray& bytes);

// An image the decoder takes encodes back to the very reply it came from.
template <class Record, class Decode, class Encode>
void RequireImageEncodesBack(const QByteArray& bytes, Decode decode, Encode encode) {
    const QString reply = AcknowledgedReply(bytes);
    Record record;
    if (!decode(record, reply)) return;
    const std::optional<QString> image = encode(record);
    Require(image && QStringLiteral("41434B") + *image == reply, "a decoded image encodes back to itself");
}

}  // namespace fenlor::fuzz
