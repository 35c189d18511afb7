// Every family's printed session summary set beside its summary window: the
// family fills the window from a session at its longest texts or from one
// that lacks readings (no TWA, no span, no serial, readings not available),
// the window's Print button prints it, and the PDF read back must print in
// each header and sensor field what the window's box shows, blank or "N/A"
// where the window greys or hides the box.
#include <gtest/gtest.h>

#include <QPushButton>
#include <array>
#include <functional>

#include "core/Global.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Kiro.h"
#include "families/vexa5/Vexa5.h"
#include "families/vexa5/Vexa5_Link.h"
#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "families/vexaultra_kiroultra/KiroUltra_Codec.h"
#include "families/vexaultra_kiroultra/KiroUltra_Sessions.h"
#include "families/vexaultra_kiroultra/VexaUltra.h"
#include "families/vexaultra_kiroultra/VexaUltra_Link.h"
#include "platform/Forms.h"
#include "reports/ReportDatabase.h"
#include "reports/ReportTestSupport.h"
#include "support/LongestSessions.h"
#include "support/SummaryOnPaper.h"
#include "views/SummaryFamilies.h"
#include "views/frmVexaSummary.h"

using namespace fenlor;
using namespace fenlor::test;

namespace {

// Every byte of the packed timestamp set: the builders below store it where a session should carry
// no calibration date, as the Dorrun builder's own comment puts it.
constexpr PackedTimestamp NoDate{0xFF, 0xFF, 0xFF, 0xFF};

// A family's session in memory, the design and database its summary prints
// with, and the window row of a design's one "Sensor_" column.
struct PaperCase {
    // Case name, printed by PrintTo and used as the generated test name, so each must be unique
    // and made only of letters, digits and underscores.
    const char* what;
    // Made the current instrument type and used to look up the summary family that shows and
    // prints the session.
    int model;
    // Design file name, joined to ReportsDir for the printed check; all seven names appear in the
    // fixture's ReportFolderScope list.
    const char* design;
    // Database name handed to ReportDatabase::PathOf; the HVX3 design shares the VexaLiteSum
    // database.
    const char* database;
    // Puts the session into the family's globals before the window is shown; every store path sets
    // SessionCount to 1.
    std::function<void()> store;
    // Passed to SummaryPaperMismatches; only the KiroUltra cases set it, to "TOX1" or "O2".
    const char* sensorRow = "";
};

// Found by gtest through the anonymous namespace, so failure messages show the case name instead
// of the struct's bytes, std::function included.
void PrintTo(const PaperCase& c, std::ostream* out) { *out << c.what; }

// ---- Sessions that lack readings ------------------------------------------------------------

HVX3VLSessionHeader HVX3VLWithoutReadings(int model) {
    // Starts from the longest header, so only the fields changed below differ from the longest
    // case.
    HVX3VLSessionHeader h = LongestHVX3VLHeader(model, false);
    // Six readings across O2, TOX1, TOX2, TOX3 and LEL set to the no-reading mark, mixing peak,
    // minimum, STEL, TWA and average fields.
    for (qint32* v : {&h.O2Peak, &h.TOX1Min, &h.TOX2STEL, &h.TOX2TWA, &h.TOX3Average, &h.LELPeak})
        *v = Longest::NoReading;
    for (FixedText<6>* serial : {&h.O2SerialNumber, &h.LELSerialNumber, &h.TOX1SerialNumber})
        *serial = QString();
    // One chained assignment gives all three calibration stamps the all-set date.
    h.LELSpanCalStamp = h.TOX1SpanCalStamp = h.O2ZeroCalStamp = NoDate;
    // Clearing both alarm flag sets and the session alarm byte leaves this case with no alarms
    // besides its missing readings.
    h.AlarmFlags = h.AlarmFlags2 = {};
    h.SessionAlarmByte = 0;
    return h;
}

// Without TWA (its alarms off), STEL from a Sableon's firmware 3.40 on, no
// readings in places, no calibration dates.
DRSBSessionHeader DorrunWithoutReadings(const QString& firmware) {
    DRSBSessionHeader h = LongestDorrunHeader();
    h.FirmwareText = firmware;
    // Clears only the high bit of the third sensor flag byte; together with the zero TWAs below
    // this makes the case without TWA that the comment above describes.
    h.SensorFlags[2] &= quint8(~0x80);
    h.TOX1TWA = h.TOX2TWA = 0;
    h.O2Low = h.LELMin = h.TOX2Peak = Longest::NoReading;
    // The least value still kept as a reading, set next to the fields marked NoReading so both
    // edges print in one session.
    h.TOX1Min = Longest::LeastReading;
    h.O2LastSpanCal = h.O2LastZeroCal = h.TOX2LastSpanCal = NoDate;
    h.AlarmFlags = {};
    h.AlarmFlags2 = 0;
    return h;
}

// Only sensor type, firmware text and the two STEL values vary between Kiro cases; the other
// readings are fixed short values and alarms are cleared.
KPSessionHeader KiroSession(qint32 sensorType, const QString& firmware, qint32 peakStel, qint32 stel) {
    KPSessionHeader h = LongestKiroHeader();
    h.SensorType = sensorType;
    h.FirmwareText = firmware;
    h.PeakReading = 365, h.MinReading = 0, h.AverageReading = 120, h.TwaReading = 80;
    h.PeakStel = peakStel;
    h.StelReading = stel;
    h.AlarmFlags = {};
    return h;
}

V5SessionHeader Vexa5WithoutReadings() {
    V5SessionHeader h = LongestVexa5Header();
    h.O2Low = h.LELPeak = h.TOX1TWA = h.TOX2PeakSTEL = Longest::NoReading;
    // Six blanks; the VexaUltra case empties its serials with six NUL bytes instead, so both forms
    // of an empty serial are printed.
    h.LELSerial = h.TOX1Serial = QByteArray(6, ' ');
    h.LELSpanCal = h.TOX2SpanCal = NoDate;
    return h;
}

void StoreVexa5(const V5SessionHeader& h) {
    // The longest session supplies the datalogger records, and only slot 1 of its session list is
    // replaced.
    V5Logged logged = LongestVexa5Session();
    logged.sessions[1] = h;
    V5Sessions = logged.sessions;
    V5DataloggerRecords = logged.records;
    SessionCount = 1;
}

// Header is stored and noted before the single session, the same pair of calls the fixture's
// destructor makes to reset it.
void StoreKiroUltra(const KUHeaderData& header, KUSession session) {
    KUHeader = header;
    KU_NoteModel(header);
    KUSessions = {std::move(session)};
    SessionCount = 1;
}

void StoreHVX3VL(const HVX3VLSessionHeader& h) {
    HVX3VLSessions[1] = h;
    SessionCount = 1;
}

void StoreDorrun(const DRSBSessionHeader& h) {
    // Fills the rest of the Dorrun store from the longest session first, then slot 1 is
    // overwritten with the case's header.
    StoreLongestDorrunSession(12);
    DRSBSessions[1] = h;
    SessionCount = 1;
}

void StoreKiro(const KPSessionHeader& h) {
    StoreLongestKiroSession(12);
    KPSessions[1] = h;
    SessionCount = 1;
}

// Each case runs with English tables and a fresh summary window; the instrument type and the seven
// gas names are saved at construction and put back at destruction, since the case's window may
// change them.
class SummaryOnPaper : public ::testing::TestWithParam<PaperCase> {
protected:
    SummaryOnPaper()
        : model_(CurrentInstrumentType),
          names_{GasNameO2, GasNameLEL, GasNameHC, GasNameTOX1, GasNameTOX2, GasNameTOX3, GasNameCO2} {
        LoadEnglishTables();
        // Unloading first means each case's ShowSession builds a new window instead of reusing one
        // from an earlier case.
        UnloadForm<frmVexaSummary>();
    }
    ~SummaryOnPaper() override {
        // The window goes before the globals are restored and every family's session store is
        // emptied, so the next case starts with no sessions of any family.
        UnloadForm<frmVexaSummary>();
        CurrentInstrumentType = model_;
        GasNameO2 = names_[0], GasNameLEL = names_[1], GasNameHC = names_[2], GasNameTOX1 = names_[3];
        GasNameTOX2 = names_[4], GasNameTOX3 = names_[5], GasNameCO2 = names_[6];
        ForgetLongestSessions();
        // Leaves one empty entry, not an empty list, in both Vexa5 lists.
        V5Sessions.assign(1, {});
        V5DataloggerRecords.assign(1, {});
        KUHeader = {};
        // Noting the emptied header keeps what is derived from it in step with the reset, as
        // StoreKiroUltra does on the way in.
        KU_NoteModel(KUHeader);
        KUSessions.clear();
        SessionCount = 0;
        CurrentSessionIndex = 0;
        CurrentDataFilePath.clear();
    }

    // Lists the seven designs the cases print with; its file() also supplies the path of the PDF
    // printed for the check.
    ReportFolderScope folders_{{"VexaLiteSum.rpt", "HVX3Sum.rpt", "SBSum.rpt", "KPSum.rpt", "Vexa5Sum.rpt",
                                "VexaSum.rpt", "KiroSum.rpt"}};
    // Records any message box during a case; no case here inspects it.
    MsgBoxRecorder boxes_;

private:
    int model_;
    std::array<QString, 7> names_;
};

TEST_P(SummaryOnPaper, EveryFieldPrintsWhatItsBoxShows) {
    const PaperCase& c = GetParam();
    // Store runs before the instrument type is set and the family is looked up, so ShowSession
    // finds the session already in place.
    c.store();
    CurrentInstrumentType = c.model;
    SummaryFamily* family = FindSummaryFamilyOfModel(c.model);
    ASSERT_NE(family, nullptr);
    // Zero-based families show index 0 and the others index 1, matching the VexaUltra and
    // KiroUltra stores that fill index 0 and the rest that fill slot 1.
    CurrentSessionIndex = family->ZeroBasedSessions ? 0 : 1;
    family->ShowSession();
    frmVexaSummary& window = LoadedForm<frmVexaSummary>();

    PreviewToPdfScope previews;
    // CB[5] is the window's Print button; the preview scope turns its preview into a PDF, and
    // exactly one is required.
    window.CB[5]->click();
    ASSERT_EQ(previews.pdfs.size(), 1) << "nothing was printed";
    const QString design = ReportsDir + c.design;
    // Prints the design again with the case's database into paper.pdf and reads the page back for
    // the comparison with the window.
    const PrintedReport paper = PrintForLayout(design, ReportDatabase::PathOf(c.database),
                                               folders_.file(QStringLiteral("paper.pdf")));
    // Any header or sensor field whose printed text differs from its window box comes back as one
    // line of the failure message.
    const QStringList mismatches = SummaryPaperMismatches(window, paper, design, c.sensorRow);
    EXPECT_TRUE(mismatches.isEmpty()) << mismatches.join('\n').toStdString();
    // A second check on the same paper: fields FieldsRunTogether finds at the ColumnGapPoints gap
    // fail the case, one per line.
    const QStringList runs = FieldsRunTogether(paper, ColumnGapPoints);
    EXPECT_TRUE(runs.isEmpty()) << runs.join('\n').toStdString();
}

// Each family appears with its longest texts and, mostly, a session lacking readings; the Dorrun
// and Sableon models share SBSum, and the Kiro models share KPSum.
const PaperCase Cases[] = {
    {"VexaLiteLongest", VexaLiteModel, "VexaLiteSum.rpt", "VexaLiteSum",
     [] { StoreHVX3VL(LongestHVX3VLHeader(VexaLiteModel, false)); }},
    {"VexaLiteWithoutReadings", VexaLiteModel, "VexaLiteSum.rpt", "VexaLiteSum",
     [] { StoreHVX3VL(HVX3VLWithoutReadings(VexaLiteModel)); }},
    {"Halvex3LongestMethane", Halvex3Model, "HVX3Sum.rpt", "VexaLiteSum",
     [] { StoreHVX3VL(LongestHVX3VLHeader(Halvex3Model, true)); }},
    {"Halvex3WithoutReadings", Halvex3Model, "HVX3Sum.rpt", "VexaLiteSum",
     [] { StoreHVX3VL(HVX3VLWithoutReadings(Halvex3Model)); }},
    {"DorrunLongest", DorrunModel, "SBSum.rpt", "SBSum", [] { StoreDorrun(LongestDorrunHeader()); }},
    {"DorrunWithoutTwaOrSpans", DorrunModel, "SBSum.rpt", "SBSum",
     [] { StoreDorrun(DorrunWithoutReadings("2.10")); }},
    {"SableonLongest", SableonModel, "SBSum.rpt", "SBSum", [] { StoreDorrun(LongestDorrunHeader()); }},
    {"SableonFirmware340", SableonModel, "SBSum.rpt", "SBSum", [] { StoreDorrun(DorrunWithoutReadings("3.40")); }},
    {"KiroProLongest", KiroProModel, "KPSum.rpt", "KPSum", [] { StoreKiro(LongestKiroHeader()); }},
    {"KiroProBefore692", KiroProModel, "KPSum.rpt", "KPSum", [] { StoreKiro(KiroSession(1, "6.91", 300, 90)); }},
    {"KiroProFirmwareNotANumber", KiroProModel, "KPSum.rpt", "KPSum",
     [] { StoreKiro(KiroSession(1, "?.??", 300, 90)); }},
    {"KiroLtdOxygen", KiroLtdModel, "KPSum.rpt", "KPSum", [] { StoreKiro(KiroSession(0, "7.92", 300, 90)); }},
    {"KiroLtdNoStel", KiroLtdModel, "KPSum.rpt", "KPSum",
     [] { StoreKiro(KiroSession(2, "6.00", Longest::NoReading, 90)); }},
    {"KiroVisionEXMethane", KiroVisionEXModel, "KPSum.rpt", "KPSum",
     [] {
         KPSessionHeader h = KiroSession(13, "1.40", 300, 90);
         // On top of a sensor-type-13 session, only the first option byte changes.
         h.OptionBytes[0] = 0x01;
         StoreKiro(h);
     }},
    {"KiroVisionEXLongest", KiroVisionEXModel, "KPSum.rpt", "KPSum", [] { StoreKiro(LongestKiroHeader()); }},
    {"KiroVisionIRCarbonDioxide", KiroVisionIRModel, "KPSum.rpt", "KPSum",
     [] { StoreKiro(KiroSession(15, "1.40", 300, 90)); }},
    {"Vexa5Longest", V5ModelCode, "Vexa5Sum.rpt", "Vexa5Sum", [] { StoreVexa5(LongestVexa5Header()); }},
    {"Vexa5WithoutReadings", V5ModelCode, "Vexa5Sum.rpt", "Vexa5Sum", [] { StoreVexa5(Vexa5WithoutReadings()); }},
    {"VexaUltraLongest", VUModelCode, "VexaSum.rpt", "VexaSum", [] {
         // The VexaUltra store does not set the session count, so each VexaUltra case sets it
         // itself.
         StoreLongestVexaUltraSession();
         SessionCount = 1;
     }},
    {"VexaUltraLongestMethane", VUModelCode, "VexaSum.rpt", "VexaSum", [] {
         StoreLongestVexaUltraSession(true);
         SessionCount = 1;
     }},
    {"VexaUltraWithoutReadings", VUModelCode, "VexaSum.rpt", "VexaSum", [] {
         StoreLongestVexaUltraSession();
         // Edits the stored session in place at index 0, where the longest VexaUltra session was
         // put.
         VUSessionHeader& h = VUSessions[0];
         h.O2Low = h.LELPeak = h.TOX1TWA = h.TOX2STEL = Longest::NoReading;
         h.O2Serial = h.TOX2Serial = QByteArray(6, '\0');
         h.LELSpanCal = h.TOX1ZeroCal = NoDate;
         SessionCount = 1;
     }},
    {"KiroUltraLongest", KUModelCode, "KiroSum.rpt", "KiroSum",
     [] { StoreKiroUltra(LongestKiroUltraHeader(false), LongestKiroUltraSession(LongestKiroUltraHeader(false))); },
     "TOX1"},
    {"KiroUltraWithoutExposures", KUModelCode, "KiroSum.rpt", "KiroSum",
     [] {
         // Logged more than a minute apart for less than a quarter-hour: no STEL, no TWA.
         const KUHeaderData h = LongestKiroUltraHeader(false);
         // Three readings 120 seconds apart span 240 seconds, under the 900 of a quarter-hour, as
         // the comment above needs.
         StoreKiroUltra(h, KUTestSession({100, 120, 90}, 120, h));
     },
     "TOX1"},
    {"OzviUltraLongest", KUModelCode, "KiroSum.rpt", "KiroSum",
     [] { StoreKiroUltra(LongestKiroUltraHeader(true), LongestKiroUltraSession(LongestKiroUltraHeader(true))); },
     "O2"},
};

// The case name becomes the test name suffix, for example
// Families/SummaryOnPaper.EveryFieldPrintsWhatItsBoxShows/KiroLtdNoStel.
INSTANTIATE_TEST_SUITE_P(Families, SummaryOnPaper, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<PaperCase>& info) { return std::string(info.param.what); });

}  // namespace
