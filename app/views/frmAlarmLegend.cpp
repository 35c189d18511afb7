/*
 * Builds the alarm legend dialog in code. It has six frames placed in twips: a left and a right
 * column plus a full-width strip at the bottom. Each frame holds pairs of a bold symbol label and
 * a white, bordered definition label. The labels are found again only through their object names
 * "<array>(<index>)", so they must be created under those names before LoadFormTranslation and
 * SetControls look them up. The constructor builds the frames and labels and sets three fixed
 * definitions. It then calls LoadFormTranslation for the caption, frame titles and translated
 * definitions, and SetControls for the symbols and two special fonts.
 */
#include "views/frmAlarmLegend.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>

#include "core/Global.h"
#include "core/UITexts.h"
#include "platform/Forms.h"
#include "platform/Twips.h"
#include "core/Utilities.h"

namespace fenlor {

namespace {

// A definition holds the longest of them ("'O2 to Low for LEL/CH4 to
// Operate' Alarm") in bold; the frames and the window follow its width.
constexpr int SymbolWidth = 612;
constexpr int DefinitionWidth = 4500;
constexpr int LabelHeight = 300;
constexpr int Margin = 120;
// 120 + 612 + 4500 + 120 = 5352 twips: one symbol and definition pair with a margin on each side.
constexpr int FrameWidth = Margin + SymbolWidth + DefinitionWidth + Margin;
// 120 + 5352 + 120 = 5592 twips from the window's left edge.
constexpr int RightLeft = Margin + FrameWidth + Margin;  // the right-hand column of frames


// One line of the legend: its index in the label arrays and its place.
struct Entry {
    // The index becomes part of the labels' object names; symbolLeft and top are twips inside the
    // frame.
    int index;
    int symbolLeft;
    int top;
};

QGroupBox* Frame(QWidget* parent, const char* name, QRect place) {
    // The frame is parented to the dialog, which owns it; its geometry is already in pixels.
    auto* frame = new QGroupBox(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setGeometry(place);
    return frame;
}

// The symbol label and the white, bordered definition beside it.
void AddEntry(QGroupBox* frame, const QString& symbolArray, const QString& definitionArray, const Entry& entry) {
    QFont bold = frame->font();
    bold.setBold(true);
    auto* symbol = new QLabel(frame);
    // This name, for example "lbl_LEL_Alarms(2)", is the only way Symbol and Definition find the
    // label later.
    symbol->setObjectName(QStringLiteral("%1(%2)").arg(symbolArray).arg(entry.index));
    symbol->setFont(bold);
    symbol->setGeometry(TwipsRect(entry.symbolLeft, entry.top, SymbolWidth, LabelHeight));
    auto* definition = new QLabel(frame);
    definition->setObjectName(QStringLiteral("%1(%2)").arg(definitionArray).arg(entry.index));
    definition->setFont(bold);
    definition->setAutoFillBackground(true);
    definition->setStyleSheet(QStringLiteral("QLabel { background: white; border: 1px solid black; }"));
    // The definition starts at symbolLeft + 612, so it sits directly against the symbol.
    definition->setGeometry(TwipsRect(entry.symbolLeft + SymbolWidth, entry.top, DefinitionWidth, LabelHeight));
}

void AddColumn(QGroupBox* frame, const QString& symbolArray, const QString& definitionArray,
               std::initializer_list<int> indicesTopDown) {
    // A row's place in the list, not its index, decides its height: row n starts at 240 + 360n
    // twips. The seven general alarms end at 2400 + 300 = 2700, the full height of their frame,
    // and the four LEL rows end at 1620, the height of theirs.
    int top = 240;
    for (int index : indicesTopDown) {
        AddEntry(frame, symbolArray, definitionArray, {index, Margin, top});
        top += 360;
    }
}

// The models whose legend carries their name.
QString LegendModelName(int model) {
    switch (model) {
    case 1: return QStringLiteral("Vexa Lite");
    case 3: return QStringLiteral("Halvex 3");
    case 5: return QStringLiteral("Vexa 5");
    case 8: return QStringLiteral("Sableon");
    case 9: return QStringLiteral("KiroPro");
    case 10: return QStringLiteral("KiroLtd");
    case 12: return QStringLiteral("Dorrun");
    case 13: return QStringLiteral("KiroVision EX");
    case 14: return QStringLiteral("KiroVision IR");
    // Any other model code gives an empty name, and the window keeps the plain English title.
    default: return QString();
    }
}

}  // namespace

frmAlarmLegend::frmAlarmLegend(QWidget* parent) : QDialog(parent) {
    setObjectName("frmAlarmLegend");
    setWindowTitle(QStringLiteral("Alarm Legend"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    // Fixed at 5592 + 5352 + 120 = 11064 by 5040 twips.
    setFixedSize(TwipsToPixels(RightLeft + FrameWidth + Margin), TwipsToPixels(5040));

    fra_O2_Alarm_Legend = Frame(this, "fra_O2_Alarm_Legend", TwipsRect(Margin, 0, FrameWidth, 2700));
    fra_LEL_Alarm_Legend = Frame(this, "fra_LEL_Alarm_Legend", TwipsRect(Margin, 2760, FrameWidth, 1620));
    fra_Main_Pump_Alarms = Frame(this, "fra_Main_Pump_Alarms", TwipsRect(RightLeft, 0, FrameWidth, 1380));
    fra_Dilution_Pump_Alarms = Frame(this, "fra_Dilution_Pump_Alarms", TwipsRect(RightLeft, 1430, FrameWidth, 1290));
    fra_Battery_Alarms = Frame(this, "fra_Battery_Alarms", TwipsRect(RightLeft, 2760, FrameWidth, 1620));
    // The strip runs from the left margin to the right column's right edge: 5592 + 5352 - 120 =
    // 10824 twips wide.
    fra_MISC_Alarm_Legend =
        Frame(this, "fra_MISC_Alarm_Legend", TwipsRect(Margin, 4440, RightLeft + FrameWidth - Margin, 600));
    // LoadFormTranslation gives no title to this frame, so it keeps this English one.
    fra_Battery_Alarms->setTitle(QStringLiteral("Battery Alarms"));

    // The general alarms stand in the order 0, 6, 2, 3, 4, 1, 5 from the top.
    AddColumn(fra_O2_Alarm_Legend, "lbl_General_Sensor_Alarms", "lbl_General_Sensor_Alarms_Def",
              {0, 6, 2, 3, 4, 1, 5});
    // The pump definition arrays are not named "<symbol array>_Def", and Definition maps the
    // symbol array names to them.
    AddColumn(fra_LEL_Alarm_Legend, "lbl_LEL_Alarms", "lbl_LEL_Alarms_Def", {0, 1, 2, 3});
    AddColumn(fra_Main_Pump_Alarms, "lbl_Main_PUMP_Alarms", "lbl_PUMP_Alarms_Def", {0, 1, 2});
    AddColumn(fra_Dilution_Pump_Alarms, "lbl_Dil_PUMP_Alarms", "lbl_Dil_Pump_Alarms_Def", {0, 1, 2});
    AddColumn(fra_Battery_Alarms, "lbl_BATTERY_Alarms", "lbl_BATTERY_Alarms_Def", {0, 1, 2});
    // The strip holds two entries side by side at the same top: index 0 under the left column and
    // index 1 under the right one.
    AddEntry(fra_MISC_Alarm_Legend, "lbl_MISC_Alarms", "lbl_MISC_Alarms_Def", {0, Margin, 240});
    AddEntry(fra_MISC_Alarm_Legend, "lbl_MISC_Alarms", "lbl_MISC_Alarms_Def", {1, RightLeft, 240});

    // Texts the window keeps from its design.
    Definition("lbl_General_Sensor_Alarms", 6)->setText(QStringLiteral(" Warning Alarm"));
    Definition("lbl_Dil_PUMP_Alarms", 0)->setText(QStringLiteral(" Pump On"));
    Definition("lbl_MISC_Alarms", 1)->setText(QStringLiteral(" Data Logged During SPAN Cal"));

    // The translation table covers none of the three labels set above, so they keep their fixed
    // texts.
    LoadFormTranslation();
    // SetControls uses the labels it finds without checking them, so every name in its table must
    // have been created above.
    SetControls();
    CenterForm(this);
}

// The slot is released both here and in closeEvent, so it is freed whether the dialog is closed or
// destroyed without closing.
frmAlarmLegend::~frmAlarmLegend() { ReleaseFormSlot(this); }

void frmAlarmLegend::closeEvent(QCloseEvent* event) {
    ReleaseFormSlot(this);
    QDialog::closeEvent(event);
}

// findChild searches all descendants by default, so labels inside the frames are found; an unknown
// name gives nullptr.
QLabel* frmAlarmLegend::Label(const QString& name) const { return findChild<QLabel*>(name); }

QLabel* frmAlarmLegend::Symbol(const QString& array, int index) const {
    return Label(QStringLiteral("%1(%2)").arg(array).arg(index));
}

QLabel* frmAlarmLegend::Definition(const QString& array, int index) const {
    // The definition arrays are named after their symbol arrays, with two exceptions.
    QString definitions = array + "_Def";
    // For example, "lbl_Main_PUMP_Alarms" with index 1 looks up "lbl_PUMP_Alarms_Def(1)".
    if (array == QLatin1String("lbl_Main_PUMP_Alarms")) definitions = QStringLiteral("lbl_PUMP_Alarms_Def");
    if (array == QLatin1String("lbl_Dil_PUMP_Alarms")) definitions = QStringLiteral("lbl_Dil_Pump_Alarms_Def");
    return Label(QStringLiteral("%1(%2)").arg(definitions).arg(index));
}

void frmAlarmLegend::SetControls() {
    const struct {
        const char* array;
        int index;
        const char* symbol;
    } symbols[] = {
        {"lbl_General_Sensor_Alarms", 0, "*"},     {"lbl_General_Sensor_Alarms", 6, "W:"},
        {"lbl_General_Sensor_Alarms", 2, "T:"},    {"lbl_General_Sensor_Alarms", 3, "R:"},
        {"lbl_General_Sensor_Alarms", 4, "MX:"},   {"lbl_General_Sensor_Alarms", 1, "\u00A9"},
        {"lbl_General_Sensor_Alarms", 5, "AO2L:"}, {"lbl_LEL_Alarms", 0, "O2LX:"},
        {"lbl_LEL_Alarms", 1, "L:"},               {"lbl_LEL_Alarms", 2, "ORX:"},
        {"lbl_LEL_Alarms", 3, "LFX:"},             {"lbl_Main_PUMP_Alarms", 0, "P:"},
        {"lbl_Main_PUMP_Alarms", 1, "PLF:"},       {"lbl_Main_PUMP_Alarms", 2, "PF:"},
        {"lbl_Dil_PUMP_Alarms", 0, "DP:"},         {"lbl_Dil_PUMP_Alarms", 1, "DPLF:"},
        {"lbl_Dil_PUMP_Alarms", 2, "DPF:"},        {"lbl_BATTERY_Alarms", 0, "LB:"},
        {"lbl_BATTERY_Alarms", 1, "DB:"},          {"lbl_BATTERY_Alarms", 2, "DBS:"},
        {"lbl_MISC_Alarms", 0, "N/A:"},            {"lbl_MISC_Alarms", 1, " ! : "},
    };
    // The texts are read as UTF-8 because one symbol is not ASCII.
    for (const auto& s : symbols) Symbol(s.array, s.index)->setText(QString::fromUtf8(s.symbol));

    QLabel* asterisk = Symbol("lbl_General_Sensor_Alarms", 0);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(7.8);
    arial.setBold(true);
    // The asterisk gets its own Arial 7.8 pt bold font instead of the frame's font.
    asterisk->setFont(arial);
    QLabel* spanCal = Symbol("lbl_MISC_Alarms", 1);
    QFont larger = spanCal->font();
    // The span-cal symbol keeps its font family but is enlarged to 9.6 pt.
    larger.setPointSizeF(9.6);
    spanCal->setFont(larger);
}

void frmAlarmLegend::LoadFormTranslation() {
    const QString model = LegendModelName(CurrentInstrumentType);
    // The model name and text 1268 are joined with no separator added here.
    setWindowTitle(model.isEmpty() ? QStringLiteral("Alarm Legend") : model + UITexts[1268]);

    fra_O2_Alarm_Legend->setTitle(UITexts[1250]);
    fra_LEL_Alarm_Legend->setTitle(UITexts[1255]);
    fra_Main_Pump_Alarms->setTitle(UITexts[1226]);
    fra_Dilution_Pump_Alarms->setTitle(UITexts[1228]);
    fra_MISC_Alarm_Legend->setTitle(UITexts[1260]);

    const struct {
        const char* array;
        int index;
        int text;
    } definitions[] = {
        {"lbl_General_Sensor_Alarms", 0, 1251}, {"lbl_General_Sensor_Alarms", 2, 1252},
        {"lbl_General_Sensor_Alarms", 3, 1253}, {"lbl_General_Sensor_Alarms", 4, 1254},
        {"lbl_General_Sensor_Alarms", 1, 1267}, {"lbl_General_Sensor_Alarms", 5, 1225},
        {"lbl_LEL_Alarms", 0, 1256},            {"lbl_LEL_Alarms", 1, 1257},
        {"lbl_LEL_Alarms", 2, 1258},            {"lbl_LEL_Alarms", 3, 1259},
        {"lbl_Main_PUMP_Alarms", 0, 1261},      {"lbl_Main_PUMP_Alarms", 1, 1262},
        {"lbl_Main_PUMP_Alarms", 2, 1227},      {"lbl_Dil_PUMP_Alarms", 1, 1262},
        {"lbl_Dil_PUMP_Alarms", 2, 1229},       {"lbl_BATTERY_Alarms", 0, 1263},
        {"lbl_BATTERY_Alarms", 1, 1264},        {"lbl_BATTERY_Alarms", 2, 1265},
        {"lbl_MISC_Alarms", 0, 1266},
    };
    // The entries name the symbol arrays; Definition maps them to the definition arrays. Both pump
    // frames' index 1 use text 1262.
    for (const auto& d : definitions) Definition(d.array, d.index)->setText(UITexts[d.text]);
}

}  // namespace fenlor
