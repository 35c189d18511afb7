/*
 * Writes the alarm summary of the session shown, reading which alarms occurred from the session's
 * letter string and printing one coloured block per sensor into the summary window's text box.
 * Each line table pairs a letter with a UI text and a symbol, and BlockWriter tests every letter
 * against the string and prints the lines it finds. Absent sensors get no block, but the pump and
 * battery blocks always appear.
 */
#include "families/vexa5/Vexa5_AlarmSummary.h"

#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "families/vexa5/Vexa5.h"
#include "families/vexa5/Vexa5_Scaling.h"
#include "platform/Forms.h"
#include "platform/WidgetColours.h"
#include "views/frmSessionAlarmSummary.h"

#include <QTextEdit>
#include <span>

namespace fenlor {

namespace {

using namespace Bgr;

// One line of a block: its letter, UI text and symbol; some lines are the
// text alone, without the sensor's name in front.
struct AlarmLine {
    char letter;
    int text;
    const char* symbol;
    bool textAlone = false;
};

// Each table's order is the order its lines print in, which need not follow the letter order of
// the string.
constexpr AlarmLine kO2Lines[] = {{'n', 1074, "©"}, {'A', 1075, "*"}, {'B', 1076, "D"}, {'D', 1077, "T"},
                                  {'E', 1078, "MX"}};
constexpr AlarmLine kLELLines[] = {{'o', 1074, "©"}, {'F', 1075, "*"},   {'G', 1076, "D"},
                                   {'I', 1077, "T"}, {'M', 1079, "O2LX", true}, {'J', 1078, "MX"},
                                   {'H', 1080, "LFX"}, {'K', 1081, "ORX"}, {'L', 1082, "L"}};
constexpr AlarmLine kPumpLines[] = {{'Y', 1088, "PLF", true}};
constexpr AlarmLine kBatteryLines[] = {{'Z', 1090, "LB", true}, {'a', 1091, "DB", true}, {'b', 1092, "DBS", true}};

// The TOX lines in their order: needs cal, ceiling, STEL, TWA, downscale,
// overrange, temperature, missing sensor; each sensor gives its letters.
std::array<AlarmLine, 8> ToxLines(const char (&letters)[9]) {
    // Entry i of each array pairs with letters[i], so the letters given must follow this order:
    // "pNCdOPQR" gives TOX1 'p' for needs cal and 'R' for missing sensor.
    constexpr int texts[] = {1074, 1075, 1084, 1085, 1076, 1086, 1077, 1078};
    constexpr const char* symbols[] = {"©", "*", "*", "*", "D", "R", "T", "MX"};
    std::array<AlarmLine, 8> lines{};
    for (std::size_t i = 0; i < lines.size(); ++i) lines[i] = {letters[i], texts[i], symbols[i]};
    return lines;
}

class BlockWriter {
public:
    // letters_ is held by reference, so the string passed must outlive the writer.
    BlockWriter(frmSessionAlarmSummary& form, const QString& letters) : form_(form), letters_(letters) {}

    void Block(const QString& heading, const QString& name, quint32 colour, std::span<const AlarmLine> lines,
               bool blankAfter = true) {
        form_.DisplayData(heading, colour);
        form_.DisplayData(QStringLiteral("********************"), colour);
        bool any = false;
        for (const AlarmLine& line : lines) {
            if (!letters_.contains(QLatin1Char(line.letter))) continue;
            any = true;
            const QString text = UIText(line.text);
            // Lines marked textAlone drop the name and the text's outer blanks, while the rest
            // print the name and then the text; every line closes with its symbol and ")".
            form_.DisplayData((line.textAlone ? text.trimmed() : name + text) + QString::fromUtf8(line.symbol) + ")",
                              colour);
            if (line.letter == 'Y') form_.DisplayData(QStringLiteral(" "), colour);
        }
        // A block with no matching letter still prints, with UI text 1083 in place of its lines.
        if (!any) form_.DisplayData(UIText(1083), colour);
        if (blankAfter) form_.DisplayData(QStringLiteral(" "), colour);
    }

    void Sensor(bool present, const QString& name, quint32 colour, std::span<const AlarmLine> lines) {
        if (!present) return;
        // The heading's word order follows the language: with English, the name and then UI text
        // 940; otherwise UI text 940 and then the name.
        const bool english = Language.toUpper() == u"ENGLISH";
        Block(english ? name + " " + UIText(940) : UIText(940) + " " + name, name, colour, lines);
    }

private:
    frmSessionAlarmSummary& form_;
    const QString& letters_;
};

}  // namespace

void V5_ShowSessionAlarmSummary() {
    frmSessionAlarmSummary& form = LoadedForm<frmSessionAlarmSummary>();
    form.rtb_Session_Alarms->clear();
    const V5SessionHeader& s = V5CurrentSession;
    BlockWriter w(form, V5SessionAlarmSymbols);
    w.Sensor(V5_IsO2Installed(s.SensorFlags), GasNameO2, Red, kO2Lines);
    // The LEL block is titled CH4 when the session reads methane, and UI text 360 otherwise.
    w.Sensor(V5_IsLELInstalled(s.SensorFlags), V5_ReadsMethane(s) ? QStringLiteral("CH4") : UIText(360), Green,
             kLELLines);
    w.Sensor(V5_IsTOX1Installed(s.SensorFlags), GasNameTOX1, Blue, ToxLines("pNCdOPQR"));
    w.Sensor(V5_IsTOX2Installed(s.SensorFlags), GasNameTOX2, Magenta, ToxLines("qSceTUVW"));
    // TOX3's presence comes from its slot number, not from a sensor flag.
    w.Sensor(V5SessionTOX3Slot != 0, GasNameTOX3, DarkRed, ToxLines("rglmhijk"));
    // Pump and battery go through Block directly, so they appear even without alarms; their lines
    // all stand alone, so the empty name is never printed, and only the last block skips the
    // trailing blank.
    w.Block(UIText(1087), QString(), Grey, kPumpLines);
    w.Block(UIText(1089), QString(), Black, kBatteryLines, false);
}

}  // namespace fenlor
