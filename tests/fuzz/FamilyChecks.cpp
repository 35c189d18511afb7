/*
 * Shared fuzz checks for the Vexa Lite and Halvex 3 models. Each check either resets the family's
 * globals or feeds input to a decoder, the file codec or the table builder, and it aborts through
 * Require when accepted data does not survive. Every file check goes through RequireFileReads,
 * which encodes the data as a file of the model and decodes it again. ReadFileAndBuildTables calls
 * ResetFamilyState first because storing a file and building tables read the globals it clears.
 */
#include "FamilyChecks.h"

#include "families/vexalite_halvex/VexaLite_HVX3_AlarmSymbols.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Files.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Table.h"
#include "views/SessionViews.h"
#include "views/frmVexaLiteDtable.h"

namespace fenlor::fuzz {

void ResetFamilyState() {
    SessionCount = 0;
    TotalRecordCount = 0;
    CurrentSessionIndex = 0;
    HVX3VLCurrentSession = {};
    // A flash version that knows every session option, methane included.
    FirmwareVersion = 2.0f;
    // Clears the table state and every gas name, so each input's table build starts from the same
    // globals.
    SessionPointCount = 0;
    TableDataReady = false;
    for (QString* name : {&GasNameO2, &GasNameLEL, &GasNameHC, &GasNameTOX1, &GasNameTOX2, &GasNameTOX3, &GasNameCO2})
        name->clear();
}

namespace {

HVX3VLDataFileContent RequireFileReads(int model, const HVX3VLDatalogger& data) {
    // Encodes, then decodes; any outcome other than Read aborts the run.
    const HVX3VLDataFileContent read = HVX3_VL_DecodeDataFile(model, HVX3_VL_EncodeDataFile(model, data));
    Require(read.outcome == HVX3VLDataFileContent::Read, "a file the program writes reads back");
    return read;
}

}  // namespace

void RequireFileReadsBack(int model, const HVX3VLDatalogger& data) {
    const HVX3VLDataFileContent first = RequireFileReads(model, data);
    // The second round starts from what the first decoded, not from the input. Data changed by the
    // first round passes as long as the second keeps it.
    const HVX3VLDataFileContent second = HVX3_VL_DecodeDataFile(model, HVX3_VL_EncodeDataFile(model, first.data));
    Require(second.outcome == HVX3VLDataFileContent::Read && second.data.Sessions == first.data.Sessions &&
                second.data.Records == first.data.Records,
            "a file read and saved again reads the same");
}

void RequireHeaderKept(int model, const HVX3VLSessionHeader& header) {
    // The layout is computed for every header. A header whose point count the store cannot hold is
    // not written to a file.
    HVX3_VL_GetRecordLayout(model, header, false);
    if (HVX3_VL_RecordCountFits(header.PointCount)) RequireFileReads(model, {{header}, {}});
}

void DecodeRecordAndKeepIt(int model, Input& input) {
    // The first byte chooses the groups; the remaining bytes, as uppercase hex, are the record.
    const HVX3VLRecordLayout layout = LayoutOfBits(input.Byte());
    const QString hex = HexOf(input.Rest());
    HVX3VLDataloggerRecord record;
    // Halvex 3 uses its own decoder and any other model the Vexa Lite one; both get 1 and the
    // layout alike.
    const bool decoded = model == Halvex3Model ? HVX3_DecodeDataloggerRecord(record, hex, 1, layout)
                                               : VL_DecodeDataloggerRecord(record, hex, 1, layout);
    // A record that fails to decode ends this input without further checks.
    if (!decoded) return;
    HVX3_VL_RecordAlarmSymbols(model, record);
    HVX3VLSessionHeader header;
    // One session of one point holding one record, so the file carries exactly the decoded record.
    header.PointCount = 1;
    header.RecordCount = 1;
    RequireFileReads(model, {{header}, {record}});
}

HVX3VLRecordLayout LayoutOfBits(quint8 bits) {
    HVX3VLRecordLayout layout;
    bool* groups[] = {&layout.O2, &layout.LEL, &layout.HC, &layout.TOX1, &layout.TOX2, &layout.TOX3, &layout.CO2};
    // Bit 0 sets O2 and bit 6 CO2. Bit 7 is not read, so 0x80 and 0x00 give the same layout.
    for (int bit = 0; bit < 7; ++bit) *groups[bit] = (bits >> bit) & 1;
    return layout;
}

void ReadFileAndBuildTables(int model, const QByteArray& bytes) {
    ResetFamilyState();
    const HVX3VLDataFileContent content = HVX3_VL_DecodeDataFile(model, bytes);
    // A file that does not read is not checked further.
    if (content.outcome != HVX3VLDataFileContent::Read) return;
    Require(HVX3_VL_StoreDatalogger(content.data), "a file that reads fits the stores");
    // Sessions in HVX3VLSessions count from 1; each table is built with its header's own point
    // count.
    for (int session = 1; session <= SessionCount; ++session) {
        const HVX3VLSessionHeader& header = HVX3VLSessions[std::size_t(session)];
        SessionPointCount = header.PointCount;
        HVX3_VL_BuildTableModel(model, header, HVX3VLDataloggerRecords, session);
    }
    RequireFileReadsBack(model, content.data);
}

}  // namespace fenlor::fuzz
