/*
 * Runs the QC download of a Vexa Ultra or Vexa Plus and turns what it receives into the QC report.
 * VU_QCDownload asks the operator which firmware the unit has and sets the shared block sizes from
 * that answer. QcTransfer then connects and receives the unit block, the block of each fitted
 * sensor and the QC block, which VU_DecodeQCData unpacks. Listing turns the decoded unit, sensors
 * and QC block into coloured display lines plus a parallel list of values for "Diag.xls".
 * VU_QCReport shows those lines and writes both files into the QC folder, and the program ends
 * once the operator closes the report.
 */
#include "families/vexaultra_kiroultra/VexaUltra_QC.h"

#include "core/File_IO.h"
#include "core/File_IO_Numeric.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "core/frmMain.h"
#include "families/vexaultra_kiroultra/VexaUltra_Config.h"
#include "families/vexaultra_kiroultra/VexaUltra_Link.h"
#include "families/vexaultra_kiroultra/VexaUltra_SetTime.h"
#include "link/Instrument_IO_Codec.h"
#include "link/Instrument_IO_Image.h"
#include "link/Instrument_IO_Serial.h"
#include "link/frmDebug.h"
#include "link/frmDownload.h"
#include "link/frmQCMessage.h"
#include "platform/AnsiText.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "platform/Format.h"
#include "platform/Forms.h"
#include "platform/SafeFile.h"
#include "platform/SerialPort.h"
#include "platform/WaitCursor.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QPushButton>
#include <QTextEdit>

namespace fenlor {

namespace {

constexpr quint32 Black = 0, Red = 255, Green = 0x8000, DarkRed = 128, DarkBlue = 0x800000;
// Full scale of the progress bar; the transfer steps move it from 10 to 120 of this.
constexpr int ProgressMax = 130;
const QString CRLF = QStringLiteral("\r\n");

// True for the word offsets whose raw value goes through ClampInt16Min: the prove readings 0-4,
// 12-16, 24-28 and 36-40 (the first five bytes of each 12-byte group below 48) and the burn
// readings 52-74. For example 26 % 12 = 2 is clamped, 6 % 12 = 6 is not, and 48 and 50 fall in
// neither range.
bool IsClamped(int offset) {
    const int inGroup = offset % 12;
    return (offset < 48 && inGroup <= 4) || (offset >= 52 && offset <= 74);
}

// Lookup key for the gas tables, uppercased so that "h2s" and "H2S" find the same entry.
QString GasKey(const QString& name) { return DecodeSensorNameUpToNul(name).toUpper(); }

// Raw readings are in tenths: 209 with "0.0" gives 20.9.
QString Tenths(qint32 raw, const QString& format) { return Format(raw / 10.0, format); }

// The QC report, line by line, as the display window and "Diag.xls" get it.
class Listing {
public:
    // Holds references to its inputs, so it must not outlive them. A sensor whose decoded name is
    // empty is labelled O2, LEL, TOX1 or TOX2 by its slot.
    Listing(const QString& model, const VUUnitData& unit, const std::array<VUSensorData, 4>& sensors,
            const VUQCData& qc)
        : model_(model), unit_(unit), sensors_(sensors), qc_(qc) {
        const char* defaults[] = {"O2", "LEL", "TOX1", "TOX2"};
        for (std::size_t s = 0; s < 4; ++s) {
            const QString name = DecodeSensorNameUpToNul(QString::fromLatin1(sensors[s].SensorName));
            names_[s] = name.isEmpty() ? QString::fromLatin1(defaults[s]) : name;
        }
    }

    // The call order fixes both the screen order and the column order of "Diag.xls". The coloured
    // opening details are display only, the sections feed the file, and the closing block with the
    // download time is display only. Build moves out_ away, so call it once per Listing.
    VUQCListing Build() {
        DetailLines(true);
        Identity();
        Counts();
        Prove();
        Burn();
        BurnNames();
        AutoCal();
        Line("__________Details____________", Red, true);
        DetailLines(false);
        Closing();
        return std::move(out_);
    }

private:
    // Every line is shown; toFile also makes its whole text a "Diag.xls" entry, which only the
    // details header and the closing copy of the details use.
    void Line(const QString& text, quint32 colour, bool toFile = false) {
        out_.lines.append({text, colour});
        if (toFile) out_.diag << text;
    }
    // File adds a value to "Diag.xls" without showing it; FileNumber pads the number with a space
    // on each side.
    void File(const QString& value) { out_.diag << value; }
    void FileNumber(qint32 value) { out_.diag << " " + QString::number(value) + " "; }

    // A decoded version of 0 stands for firmware older than 1.82; any other value is in
    // hundredths, so 182 lists as 1.82 and 300 as 3.
    QString FirmwareLine() const {
        const int hundredths = VU_DecodeFirmwareVersion(quint32(unit_.FirmwareWord));
        return hundredths == 0 ? QStringLiteral("Firmware Version = <1.82")
                               : "Firmware Version = " + QString::number(hundredths / 100.0);
    }

    // The opening lines in their colours, or the closing copy in black and
    // in the file, with the serial number.
    void DetailLines(bool opening) {
        // With opening false every coloured line turns black and, through !opening, also goes to
        // the file; the LEL name is black in both copies.
        const auto colour = [opening](quint32 c) { return opening ? c : Black; };
        if (opening) Line("__________Details____________", Red);
        Line("Fenlor Version = " + VersionString + " Rev: " + Format(ProgramRevision, "0"), colour(Green), !opening);
        Line("Instrument = " + model_, colour(DarkRed), !opening);
        Line(FirmwareLine(), colour(DarkRed), !opening);
        Line("O2 Name = " + names_[0], colour(DarkBlue), !opening);
        Line("LEL Name = " + names_[1], Black, !opening);
        Line("TOX1 Name = " + names_[2], colour(DarkRed), !opening);
        Line("TOX2 Name = " + names_[3], colour(Green), !opening);
        if (opening) {
            Line(" ", Red);
            return;
        }
        // Serials outside 1 to 99998, such as 0 or 99999, list as N/A.
        const quint32 serial = unit_.SerialNumber;
        Line("Serial Number = " + (serial < 1 || serial > 99998 ? QStringLiteral("N/A") : QString::number(serial)), Black,
             true);
    }

    QString Serial(int s) const { return FilterFileNameChars(QString::fromLatin1(sensors_[std::size_t(s)].SensorSerial)); }
    QString Expiry(int s) const { return FormatPackedMonthYear(sensors_[std::size_t(s)].ExpiryMonthYear); }

    void Identity() {
        // LEL is listed before O2, and the file receives the values in this same order.
        Line("LEL Part Number = 00480", Black);
        File("00480");
        Line("LEL Serial  # = " + Serial(1), Black);
        File(Serial(1));
        Line("LEL Expiration date = " + Expiry(1), Black);
        Line("O2 Part Number = 00490", DarkBlue);
        File("00490");
        Line("O2 Serial   # = " + Serial(0), DarkBlue);
        File(Serial(0));
        Line("O2 Expiration date = " + Expiry(0), DarkBlue);
        File(Expiry(0));
        const quint32 colours[] = {DarkRed, Green};
        for (int s = 2; s <= 3; ++s) {
            const QString& name = names_[std::size_t(s)];
            // TOX part numbers come from the raw sensor name through VU_GasPartNumber, so an
            // unknown gas gives a single blank.
            const QString part = VU_GasPartNumber(QString::fromLatin1(sensors_[std::size_t(s)].SensorName));
            Line(name + " Part Number = " + part, colours[s - 2]);
            File(part);
            Line(name + " Serial # = " + Serial(s), colours[s - 2]);
            File(Serial(s));
            Line(name + " Expiration date = " + Expiry(s), colours[s - 2]);
            File(Expiry(s));
        }
    }

    void Count(const QString& label, int offset, quint32 colour) {
        // Each count word goes through LongToUnsigned16 before it is both shown and filed.
        const qint32 n = LongToUnsigned16(qc_.At(offset));
        Line(label + QString::number(n), colour);
        FileNumber(n);
    }

    // The counts sit at offsets 84 to 98; offset 96 is not listed.
    void Counts() {
        Line("__________Diagnostic Counts____________", Red);
        Count("O2 = ", 84, DarkBlue);
        Count("LEL = ", 86, Black);
        Count(names_[2] + "  ", 88, DarkRed);
        Count(names_[3] + "  ", 90, Green);
        Count("Battery = ", 92, Red);
        Count("Pump Off = ", 94, DarkBlue);
        Count("Temperature = ", 98, Black);
    }

    void PairLine(const QString& label, int first, int second, quint32 colour) {
        // Shows the value at first, then the one at second, both in tenths. Prove passes O2's
        // offsets as 2 then 0, and the other sensors' offsets in ascending order.
        Line(label + Tenths(qc_.At(first), "#####0.0") + "     " + Tenths(qc_.At(second), "#####0.0"), colour);
    }

    void Prove() {
        Line("__________Prove (Min/Max)____________", Red);
        PairLine("O2" + QString(9, ' '), 2, 0, DarkBlue);
        PairLine("LEL" + QString(7, ' '), 12, 14, Black);
        PairLine(names_[2] + QString(5, ' '), 24, 26, DarkRed);
        PairLine(names_[3] + QString(5, ' '), 36, 38, Green);
        // Only the second reading of LEL, TOX1 and TOX2 goes to the file; O2's prove values are
        // shown only.
        for (int offset : {14, 26, 38}) File(Tenths(qc_.At(offset), "0.0"));
        // -8888 and -9999 get their own lines, and any other negative value means no prove
        // session. 1111 is announced only for a model other than the Vexa Ultra, and other
        // non-negative values add no line.
        const qint32 status = qc_.At(VUQCData::ProveStatus);
        if (status == -8888) Line("********** PROVE SESSION BEFORE CAL **********", Red);
        else if (status == -9999) Line("********** PROVE SESSION BEFORE BURN **********", Red);
        else if (status < 0) Line("********** PROVE SESSION NOT FOUND **********", Red);
        else if (status == 1111 && model_ != VUModelName) Line("********** PROVE SESSION FOUND **********", Green);
    }

    // Slot s follows the report's order O2, LEL, TOX1, TOX2, using the flags of the decoded unit.
    bool Installed(int s) const {
        const VUFlagArray& f = unit_.SensorFlags;
        const bool fitted[] = {VU_IsO2Installed(f), VU_IsLELInstalled(f), VU_IsTOX1Installed(f), VU_IsTOX2Installed(f)};
        return fitted[s];
    }

    void Burn() {
        Line("__________Burn(Min/Max)____________", Red);
        PairLine("O2" + QString(9, ' '), 52, 54, DarkBlue);
        PairLine("LEL" + QString(7, ' '), 56, 58, Black);
        PairLine(names_[2] + QString(5, ' '), 60, 62, DarkRed);
        PairLine(names_[3] + QString(5, ' '), 64, 66, Green);
        // The TOX limits come from the burn gas names, not the sensor names, and are applied from
        // -limit to +limit.
        const int tox1 = VU_BurnLimit(QString::fromLatin1(qc_.Tox1BurnName));
        const int tox2 = VU_BurnLimit(QString::fromLatin1(qc_.Tox2BurnName));
        const struct {
            const char* name;
            int minLimit, maxLimit;
            const char* code;
        } verdicts[] = {{"O2", 204, 214, "O"}, {"LEL", -50, 50, "L"}, {"TOX1", -tox1, tox1, "1"}, {"TOX2", -tox2, tox2, "2"}};
        // The code stays Y when every fitted sensor passes. Each failing sensor overwrites it, so
        // the last failure in O2, LEL, TOX1, TOX2 order wins. For example, an O2 min of 200 (below
        // 204) together with a TOX2 max of 30 on an H2S burn gas (above 25) gives code 2.
        QString code = QStringLiteral("Y");
        for (int s = 0; s < 4; ++s) {
            if (!Installed(s)) continue;
            const auto& v = verdicts[s];
            const QString name = QString::fromLatin1(v.name);
            // Min is checked first, so a sensor failing both lists only its min line. Sensor s is
            // read at 52 + 4s and 54 + 4s, for example TOX1 at 60 and 62, the same offsets listed
            // above.
            if (qc_.At(52 + 4 * s) < v.minLimit) Line("***** " + name + " BURN MIN OUT OF RANGE *****", Red);
            else if (qc_.At(54 + 4 * s) > v.maxLimit) Line("***** " + name + " BURN MAX OUT OF RANGE *****", Red);
            else continue;
            code = QString::fromLatin1(v.code);
        }
        out_.burnCode = code;
        Line(" ", Red);
        Line("Burn Code = " + code, Black);
        File(code);
        // Checked after the verdicts, so a missing burn session still gets a code.
        if (qc_.At(VUQCData::BurnStatus) < 0) Line("********** BURN SESSION NOT FOUND **********", Red);
    }

    void BurnNames() {
        const QByteArray blank(5, ' ');
        // A TOX slot labelled "TOX1" or "TOX2", as the default label gives, takes five blanks
        // instead of the block's burn gas name.
        const QString tox1 = DecodeSensorNameUpToNul(QString::fromLatin1(names_[2] == "TOX1" ? blank : qc_.Tox1BurnName));
        const QString tox2 = DecodeSensorNameUpToNul(QString::fromLatin1(names_[3] == "TOX2" ? blank : qc_.Tox2BurnName));
        Line("Tox1 Burn Name = " + tox1, DarkRed);
        File(tox1);
        Line("Tox2 Burn Name = " + tox2, Green);
        File(tox2);
    }

    void AutoCal() {
        Line("__________Auto Cal Gases____________", Red);
        const QString labels[] = {"LEL = ", names_[2] + "  = ", names_[3] + "  = "};
        const quint32 colours[] = {Black, DarkRed, Green};
        // O2 has no auto-cal gas, so only slots 1 to 3 are listed; levels are in tenths.
        for (int s = 1; s <= 3; ++s) {
            const QString level = Tenths(sensors_[std::size_t(s)].AutoCalGasLevel, "0.0");
            Line(labels[s - 1] + level, colours[s - 1]);
            File(level);
        }
    }

    void Closing() {
        // The download time comes from VUSetTimeClock; this block is shown but not filed.
        const QDateTime now = VUSetTimeClock();
        Line("************************* QC Data Download Date ******************************", DarkRed);
        Line("**", DarkRed);
        Line("** Date = " + FormatDateTime(now, "dddd, mmmm d, yyyy"), DarkRed);
        Line("** Time = " + FormatDateTime(now, "h:mm:ss AM/PM"), DarkRed);
        Line("**", DarkRed);
        Line(QString(78, '*'), DarkRed);
    }

    const QString model_;
    const VUUnitData& unit_;
    const std::array<VUSensorData, 4>& sensors_;
    const VUQCData& qc_;
    std::array<QString, 4> names_;
    VUQCListing out_;
};

// A file of the QC folder, written whole or not at all; a failed write is
// numbered by its cause, as every file error is (a full disk 61).
bool WriteQcFile(const QString& name, const QStringList& lines, const QString& model) {
    int systemError = 0;
    QString error;
    // The lines are joined with CRLF, with one more CRLF after the last, converted to ANSI and
    // handed to WriteFileSafely under the QC folder path.
    if (WriteFileSafely(QcDirectory() + name, ToAnsi(lines.join(CRLF) + CRLF), &error, &systemError)) return true;
    MsgBox(UITexts[442] + Str(FileErrorNumber(systemError)) + CRLF + UITexts[443] + error + CRLF + CRLF +
               " Please Contact Your Supervisor for assistance",
           Mb::Critical, model + " QC File File");
    return false;
}

// ---- The download ------------------------------------------------------------------------

// The operator's answer to the firmware question; -1 when the window was closed.
int AskFirmware(const QString& model) {
    // Only the model other than the Vexa Ultra is told to press MODE as well.
    const QString instruction =
        model == VUModelName
            ? QStringLiteral("After making your selection, hold the ALM button down until the unit beeps.")
            : QStringLiteral("After making your selection, hold the ALM button down and press MODE.  Keep ALM down "
                             "until the unit beeps.");
    // The question travels through the shared Qc* globals that frmQCMessage reads. QcMessageAnswer
    // is preset to 1, so closing the window without a choice leaves 1, which is returned as -1.
    QcMessageTitle = model + " QC Download";
    QcMessageText = "What firmware does the " + model + " have?" + CRLF + CRLF + instruction;
    QcMessageAlert = false;
    QcMessageAnswer = 1;
    {
        WaitCursor arrow(Qt::ArrowCursor);
        // Unloaded before showing so no earlier state remains, and again afterwards; the arrow
        // cursor applies only while the dialog is modal.
        UnloadForm<frmQCMessage>();
        ShowModal(LoadedForm<frmQCMessage>());
        UnloadForm<frmQCMessage>();
    }
    return QcMessageAnswer == 1 ? -1 : QcMessageAnswer;
}

void ApplyFirmwareAnswer(int answer) {
    // 20 is the answer for firmware 3.00 and later, and any other answer selects the older format.
    // VU_BlockSizes is global and read by QcTransfer::Receive, so this must run before the
    // transfer.
    VUFirmwareBelow300 = answer != 20;
    const VUBlockSizes sizes = VU_BlockSizesOf(VUFirmwareBelow300);
    VU_BlockSizes = {sizes.Unit, sizes.Sensor};
}

// One QC transfer over the port in CommPort: connect, send "UQ", then receive the unit block, each
// fitted sensor block and the QC block, in that order. Every failure goes through Failed and stops
// the chain, and the received data is read back through Read and Qc.
class QcTransfer {
public:
    QcTransfer(frmDownload& window, const QString& model, int blockSize)
        : window_(window), model_(model), blockSize_(blockSize) {}

    bool Run() {
        window_.ShowDownloadProgressBar(model_, 0);
        // Any connect result other than 1 ends the transfer without going through Failed, since
        // VU_Connect reports its own failures.
        if (VU_Connect(window_) != 1) return false;
        window_.ClearCOMLights();
        window_.Connection_Established();
        window_.DisplayStatusLine(true, Black, UITexts[993] + model_ + "...");
        TraceLine(UITexts[692], "[]");
        // UQ must be acknowledged before any block arrives; any other docked answer is a failure.
        if (ExchangeDockedRequest("UQ", 75) != DockedAnswer::Ack) {
            TraceLine(UITexts[689], "()");
            return Failed(UITexts[998], UITexts[959], UITexts[982]);
        }
        return ReceiveBlocks();
    }

    const VUConfigRead& Read() const { return read_; }
    const VUQCData& Qc() const { return qc_; }

private:
    bool ReceiveBlocks() {
        window_.DisplayStatusLine(true, Black, " " + UITexts[1007]);
        window_.UpdateDownloadProgressBar(model_, 10, ProgressMax, {});
        // The unit block must come first, after DockedWait succeeds, because the sensor flags are
        // decoded from it.
        if (!DockedWait(6000) || !Receive(read_.Unit, VU_BlockSizes.Unit)) {
            const QString box = UITexts[1008] + model_ + UITexts[1006];
            TraceLine(box, "()");
            return Failed(box, UITexts[959], UITexts[991]);
        }
        window_.DisplayStatusLine(true, Black, UITexts[1010] + model_ + "...");
        TraceLine(UITexts[1010] + model_ + "...", "<>");
        window_.ClearCOMLights();
        window_.UpdateDownloadProgressBar(model_, 20, ProgressMax, {});
        return ReceiveSensors() && ReceiveQc();
    }

    bool ReceiveSensors() {
        static constexpr int Trace[] = {683, 684, 685, 686};
        static constexpr int Received[] = {1011, 1015, 1018, 1021};
        static constexpr int Failure[] = {1012, 1016, 1019, 1022};
        static constexpr int FailureStatus[] = {1013, 1017, 1020, 1023};
        // The flags come from the unit block just received. Sensors that are not fitted are
        // skipped, so their payloads stay empty and VU_QCDownload leaves them undecoded.
        const VUFlagArray flags = VU_DecodeUnitData(read_.Unit, VUFirmwareBelow300).SensorFlags;
        const bool fitted[] = {VU_IsO2Installed(flags), VU_IsLELInstalled(flags), VU_IsTOX1Installed(flags),
                               VU_IsTOX2Installed(flags)};
        for (int s = 0; s < 4; ++s) {
            if (!fitted[s]) continue;
            TraceLine(UITexts[Trace[s]], "[]");
            // Progress climbs 20 per slot, to 30 + 20s before each sensor and 40 + 20s after it,
            // so TOX2 (s = 3) moves it from 90 to 100.
            window_.UpdateDownloadProgressBar(model_, 30 + 20 * s, ProgressMax, {});
            if (!Receive(read_.Sensors[std::size_t(s)], VU_BlockSizes.Sensor)) {
                // Only the O2 failure box names the model.
                const QString box = s == 0 ? UITexts[Failure[s]] + model_ + UITexts[1006] : UITexts[Failure[s]];
                return Failed(box, UITexts[959], UITexts[FailureStatus[s]] + model_ + UITexts[1014]);
            }
            const QString text = UITexts[Received[s]] + (s == 0 ? "..." : "");
            window_.DisplayStatusLine(true, Black, text);
            TraceLine(text, "<>");
            window_.ClearCOMLights();
            window_.UpdateDownloadProgressBar(model_, 40 + 20 * s, ProgressMax, {});
        }
        return true;
    }

    bool ReceiveQc() {
        window_.DisplayStatusLine(true, Black, "Downloading QC Data from " + model_ + "...");
        TraceLine(QStringLiteral("Getting QC Data..."), "[]");
        window_.UpdateDownloadProgressBar(model_, 110, ProgressMax, {});
        QByteArray block;
        int tries = 200;
        if (ReceiveCheckedSerialBlock(model_, block, blockSize_, tries) != 1) {
            const QString box = "Error Recieiving QC Data from " + model_;
            TraceLine(box, "()");
            return Failed(box, QStringLiteral("QC Data Error"), " QC Data from " + model_ + " not received");
        }
        window_.DisplayStatusLine(true, Black, " QC Data received from " + model_);
        window_.UpdateDownloadProgressBar(model_, 120, ProgressMax, {});
        // Unlike the unit and sensor blocks, the QC block is decoded from the raw block rather
        // than through DockedReplyPayload.
        VU_DecodeQCData(qc_, block.mid(6), blockSize_);
        return true;
    }

    bool Receive(QByteArray& payload, int size) {
        QByteArray block;
        int tries = 200;
        if (ReceiveCheckedSerialBlock(model_, block, size, tries) != 1) return false;
        // Unit and sensor payloads are kept as DockedReplyPayload extracts them and decoded later
        // by VU_QCDownload.
        payload = DockedReplyPayload(block);
        return true;
    }

    bool Failed(const QString& box, const QString& title, const QString& status) {
        // Returns VU_FailStep's result, which each step hands straight back as its own outcome.
        return VU_FailStep(window_, {box, title, status});
    }

    frmDownload& window_;
    const QString model_;
    const int blockSize_;
    VUConfigRead read_;
    VUQCData qc_;
};

}  // namespace

// Reads 50 signed words for offsets 0 to 98, clamping only those IsClamped selects, then the four
// dwords.
void VU_DecodeQCData(VUQCData& qc, const QByteArray& bytes, int size) {
    ImageReader reader(bytes);
    for (int offset = 0; offset < 100; offset += 2) {
        qint32 word = 0;
        reader.signedWord(word);
        qc.Words[std::size_t(offset / 2)] = IsClamped(offset) ? ClampInt16Min(word) : word;
    }
    for (quint32& value : qc.Longs) reader.dword(value);
    // The burn names are reset to blanks first, so a short block or a reused VUQCData never keeps
    // earlier names; only a VUQCBlockLong block then reads the two 5-byte names.
    qc.Tox1BurnName = qc.Tox2BurnName = QByteArray(5, ' ');
    if (size != VUQCBlockLong) return;
    reader.text(qc.Tox1BurnName, 5);
    reader.text(qc.Tox2BurnName, 5);
}

// Looked up through GasKey, so "co" finds CO's part number.
QString VU_GasPartNumber(const QString& gasName) {
    static const QHash<QString, QString> parts{
        {"CO", "0401"},  {"H2S", "0402"},  {"SO2", "0403"}, {"NH3", "0404"}, {"CO+", "0405"},
        {"NO", "0406"},  {"CL2", "0408"},  {"NO2", "0409"}, {"HCN", "0410"}, {"CLO2", "0412"},
        {"PH3", "0413"}, {"H2S+", "0405"}};
    return parts.value(GasKey(gasName), QStringLiteral(" "));
}

// For "h2s" GasKey gives H2S, so Burn accepts raw TOX readings from -25 to 25.
int VU_BurnLimit(const QString& gasName) {
    static const QHash<QString, int> limits{{"CO", 100}, {"PH3", 100}, {"CO+", 100}, {"H2S", 25},
                                            {"NO", 25},  {"H2S+", 25}, {"SO2", 10},  {"CL2", 5},
                                            {"NO2", 5},  {"NH3", 50}};
    return limits.value(GasKey(gasName), 100);
}

VUQCListing VU_QCListing(const QString& modelName, const VUUnitData& unit, const std::array<VUSensorData, 4>& sensors,
                         const VUQCData& qc) {
    // The Listing lives only for this call, so its references to the arguments stay valid.
    return Listing(modelName, unit, sensors, qc).Build();
}

void VU_QCReport(const QString& modelName, const VUUnitData& unit, const std::array<VUSensorData, 4>& sensors,
                 const VUQCData& qc) {
    // Unloaded first so the window starts empty.
    UnloadForm<frmQCDownloadDisplay>();
    frmQCDownloadDisplay& window = LoadedForm<frmQCDownloadDisplay>();
    const VUQCListing listing = VU_QCListing(modelName, unit, sensors, qc);
    for (const VUQCLine& line : listing.lines) window.DisplayData(line.text, line.colour);
    // Without the QC folder nothing is written. "Diag.xls" is written first, and the text report
    // only if that succeeds.
    if (!QFileInfo(QcDirectory()).isDir()) {
        MsgBox(QStringLiteral("QC Directory NOT Available.  Contact your Supervisor for proper QC Installation"),
               Mb::OKOnly);
    } else if (WriteQcFile(QStringLiteral("Diag.xls"), listing.diag, modelName)) {
        // The text report is the window's plain text split into lines; the empty piece left by a
        // final newline is dropped so WriteQcFile does not add a blank line.
        QStringList shown = window.rtb_Display->toPlainText().split('\n');
        if (!shown.isEmpty() && shown.last().isEmpty()) shown.removeLast();
        WriteQcFile(modelName == VUModelName ? QStringLiteral("VexaUltraQC.txt") : QStringLiteral("VexaPlusQC.txt"),
                    shown, modelName);
    }
    {
        WaitCursor arrow(Qt::ArrowCursor);
        // The window stays modal until the operator closes it, whatever happened with the files.
        ShowModal(window);
    }
    UnloadForm<frmQCDownloadDisplay>();
}

int VU_QCDownload(frmDownload& window, int modelCode) {
    // Model 4 is the Vexa Ultra; any other code is treated as the Vexa Plus.
    const QString model = modelCode == VUModelCode ? VUModelName : QStringLiteral("Vexa Plus");
    const int answer = AskFirmware(model);
    // Closing the question leaves the port untouched and re-enables Configure for another try.
    if (answer < 0) {
        window.DisplayStatusLine(true, Red, " " + model + " QC Download cancelled");
        window.CBConfigure->setEnabled(true);
        return 0;
    }
    ApplyFirmwareAnswer(answer);
    // The hourglass holds until this function returns; the dialogs below switch to the arrow
    // themselves.
    WaitCursor hourglass;
    // QcTransfer talks over the global CommPort, so it is pointed at the main window's port first.
    CommPort = LoadedForm<frmMain>().MhComm1;
    // The same answer picks the QC block size: 125 for 3.00 and later, 115 otherwise.
    QcTransfer transfer(window, model, answer == 20 ? VUQCBlockLong : VUQCBlockShort);
    if (!transfer.Run()) {
        // A failed transfer still ends the docked operation before Configure is re-enabled.
        EndDockedOperation(window, model);
        window.CBConfigure->setEnabled(true);
        return 0;
    }
    const VUConfigRead& read = transfer.Read();
    const VUUnitData unit = VU_DecodeUnitData(read.Unit, VUFirmwareBelow300);
    std::array<VUSensorData, 4> sensors;
    for (std::size_t s = 0; s < 4; ++s)
        if (!read.Sensors[s].isEmpty()) sensors[s] = VU_DecodeSensorData(read.Sensors[s], VUFirmwareBelow300);
    VUQCData qc = transfer.Qc();
    // A burn gas the block does not name is the sensor's own.
    if (DecodeSensorNameUpToNul(QString::fromLatin1(qc.Tox1BurnName)).isEmpty()) qc.Tox1BurnName = sensors[2].SensorName.leftJustified(5, ' ', true);
    // leftJustified pads the name to five characters with blanks and cuts longer names, matching
    // the five-byte burn name field.
    if (DecodeSensorNameUpToNul(QString::fromLatin1(qc.Tox2BurnName)).isEmpty()) qc.Tox2BurnName = sensors[3].SensorName.leftJustified(5, ' ', true);
    window.DisplayStatusLine(true, Black, "Displaying QC Data from " + model + "...");
    TraceLine("Displaying QC Data from " + model + "...", "{}");
    // Lets the status line repaint before the disconnect and the modal report.
    QCoreApplication::processEvents();
    window.RemoveDownloadProgressBar(model);
    // With the 3.00 answer the instrument ends the session by itself.
    if (answer != 20 && VU_Disconnect(window) != 1) {
        // A failed disconnect is reported, but the report is still produced.
        ReportDockedFailure(UITexts[1037], UITexts[959]);
        window.DisplayStatusLine(true, Red, UITexts[1038] + model + UITexts[1039]);
    }
    EndDockedOperation(window, model);
    VU_QCReport(model, unit, sensors, qc);
    // The program ends once the report window is closed; every path returns 0.
    EndProgram();
    return 0;
}

}  // namespace fenlor
