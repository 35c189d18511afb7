/*
 * Writes the alarm state of the session held in HVX3VLCurrentSession into two windows. The alarm
 * summary runs the channel blocks in a fixed order through SummaryWriter. The writer looks up each
 * line's code letter in SessionAlarmSymbols, writes the matching lines in the block's colour and
 * hands back a short text per block for HVX3VLAlarmTexts. The alarm-settings window is filled from
 * the header's alarm levels: FillO2LELFrame builds the shared O2/combustible/HC frame and
 * FillToxFrame fills each TOX frame. Both views take the record layout from
 * HVX3_VL_GetRecordLayout, so a channel the session does not log is hidden or marked not
 * available.
 */
#include "families/vexalite_halvex/VexaLite_HVX3_AlarmViews.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <span>

#include "core/Settings.h"
#include "core/UITexts.h"
#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Codec.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Summary.h"
#include "platform/Format.h"
#include "platform/Forms.h"
#include "platform/WidgetColours.h"
#include "views/SessionViews.h"
#include "views/frmSessionAlarmSummary.h"
#include "views/frmVexaAlarms.h"

namespace fenlor {

namespace {

using namespace Bgr;

// The pump codes of the Halvex 3 and its TOX3 block follow the exact name.
bool IsNamedHalvex3(const QString& modelName) { return modelName == u"Halvex 3"; }

// Compares after upper-casing Language, so any letter case of the setting counts. The result
// decides whether a gas name goes before or after a heading text.
bool IsEnglish() { return Language.toUpper() == u"ENGLISH"; }

// The combustible channel is named CH4 when the current session's sensor options enable it, else
// UIText(360). FillO2LELFrame compares against "CH4" to pick the CH4 scale, so the two must stay
// in step.
QString CombustibleName(int model) {
    return HVX3_VL_IsCH4Enabled(model, HVX3VLCurrentSession.SensorOptions) ? QStringLiteral("CH4") : UIText(360);
}

// ---- Alarm summary ------------------------------------------------------------------

// A UI text that ends in "(" opening the symbol, without that last character.
QString WithoutLastCharacter(const QString& text) { return text.left(qMax(qsizetype(0), text.size() - 1)); }

// The first text goes in alone and later ones after " | ", so two lines give "a | b".
void AppendReturned(QString& returned, const QString& text) {
    returned = returned.isEmpty() ? text : returned + " | " + text;
}

// One line of a block: the code that writes it, its UI text and its symbol.
struct AlarmLine {
    // The letter looked up in the session's alarm symbols; the line is written only when that
    // letter is present.
    char16_t code;
    int text;
    // Written after the text and before the closing ")".
    const char16_t* symbol;
    bool withoutChannelName = false;  // the line is the text alone
    // Put before the text in the block's returned short text only, never in the displayed line, as
    // "HC" for the HC line of code '!'.
    const char16_t* returnedPrefix = u"";
};

// Downscale (B) is an O2 alarm like the others, so its line belongs here too.
constexpr AlarmLine kO2Lines[] = {
    {u'n', 1074, u"©"}, {u'A', 1075, u"*"}, {u'B', 1076, u"D"}, {u'D', 1077, u"T"}, {u'E', 1078, u"MX"},
    {u')', 1222, u"AO2L"},
};
// The 'M' line is written without the combustible name in front.
constexpr AlarmLine kLELLines[] = {
    {u'o', 1074, u"©"},  {u'F', 1075, u"*"},   {u'G', 1076, u"D"},   {u'I', 1077, u"T"},
    {u'M', 1079, u"O2LX", true}, {u'J', 1078, u"MX"}, {u'H', 1080, u"LFX"}, {u'K', 1081, u"ORX"},
    {u'L', 1082, u"L"},
};
constexpr AlarmLine kHCLines[] = {
    {u'?', 1074, u"©"}, {u'!', 1075, u"*", false, u"HC"}, {u'@', 1084, u"*"}, {u'*', 1085, u"*"},
};

// The eight TOX lines in their order; each channel gives its own codes.
constexpr int kToxTexts[] = {1074, 1075, 1084, 1085, 1076, 1086, 1077, 1078};
// Parallel to kToxTexts: index i of both arrays makes the i-th line of every TOX block.
constexpr const char16_t* kToxSymbols[] = {u"©", u"*", u"*", u"*", u"D", u"R", u"T", u"MX"};

// The literal holds eight letters plus its terminator, so codes[8] is never read. Letter i gets
// the i-th text and symbol; for u"pNCdOPQR" the first line is 'p' with text 1074 and symbol ©.
std::array<AlarmLine, 8> ToxLines(const char16_t (&codes)[9]) {
    std::array<AlarmLine, 8> lines{};
    for (std::size_t i = 0; i < lines.size(); ++i) lines[i] = {codes[i], kToxTexts[i], kToxSymbols[i]};
    return lines;
}

// Every battery line stands alone, so Battery can pass an empty channel name.
constexpr AlarmLine kBatteryLines[] = {
    {u'Z', 1090, u"LB", true}, {u'a', 1091, u"DB", true}, {u'b', 1092, u"DBS", true},
};

// Twenty asterisks, written under every block heading.
const QString Asterisks = QStringLiteral("********************");

// Writes blocks into frmSessionAlarmSummary in the order its methods are called. symbols_ is a
// reference, so the string passed in must outlive the writer; the local copy in
// HVX3_VL_ShowSessionAlarmSummary does.
class SummaryWriter {
public:
    SummaryWriter(frmSessionAlarmSummary& form, const QString& symbols) : form_(form), symbols_(symbols) {}

    // Heading, asterisks, the lines of the codes present (or "None"); returns
    // the short text of the block.
    QString Lines(const QString& heading, const QString& channelName, quint32 colour,
                  std::span<const AlarmLine> lines) {
        form_.DisplayData(heading, colour);
        form_.DisplayData(Asterisks, colour);
        QString returned;
        bool any = false;
        for (const AlarmLine& line : lines) {
            if (!symbols_.contains(QChar(line.code))) continue;
            any = true;
            const QString text = UIText(line.text);
            const QString symbol = QString::fromUtf16(line.symbol);
            // Example: in the O2 block with 'A' present, this writes GasNameO2 + UIText(1075) +
            // "*)", and UIText(1075) without its last character joins the returned text.
            form_.DisplayData((line.withoutChannelName ? text : channelName + text) + symbol + ")", colour);
            AppendReturned(returned, QString::fromUtf16(line.returnedPrefix) + WithoutLastCharacter(text));
        }
        // When no letter of the block is present, the block shows UIText(1083) and returns that
        // same text as its short text.
        if (!any) {
            form_.DisplayData(UIText(1083), colour);
            returned = UIText(1083);
        }
        return returned;
    }

    QString Channel(bool present, const QString& name, quint32 colour, std::span<const AlarmLine> lines) {
        // A channel absent from the layout writes nothing, not even a blank line, and returns a
        // single space rather than an empty string.
        if (!present) return QStringLiteral(" ");
        // English puts the gas name before UIText(940); other languages put it after.
        const QString heading = IsEnglish() ? name + " " + UIText(940) : UIText(940) + " " + name;
        const QString returned = Lines(heading, name, colour, lines);
        BlankLine(colour);
        return returned;
    }

    // Each pump code found replaces the returned text, so the last one wins.
    QString Pump(bool halvex3) {
        struct PumpLine {
            char16_t code;
            int text;
            const char16_t* symbol;
        };
        constexpr PumpLine kHalvex3PumpLines[] = {
            {u'-', 1223, u"PF"}, {u'^', 1220, u"DP"}, {u'&', 1221, u"DPLF"}, {u'=', 1224, u"DPF"},
        };
        // The pump block is always written in grey, even for a model with no pump codes.
        form_.DisplayData(UIText(1087), Grey);
        form_.DisplayData(Asterisks, Grey);
        QString returned;
        bool any = false;
        auto write = [&](int text, const char16_t* symbol) {
            any = true;
            // The displayed text is trimmed. The returned one is not trimmed and only loses its
            // last character.
            form_.DisplayData(UIText(text).trimmed() + QString::fromUtf16(symbol) + ")", Grey);
            returned = WithoutLastCharacter(UIText(text));
        };
        // 'Y' is checked for both models, and its line is followed by a blank line before any
        // Halvex 3 pump line.
        if (symbols_.contains(u'Y')) {
            write(1088, u"PLF");
            BlankLine(Grey);
        }
        // The lines are checked in table order, so with both '-' and '=' present the returned text
        // is the one for '='.
        if (halvex3)
            for (const PumpLine& line : kHalvex3PumpLines)
                if (symbols_.contains(QChar(line.code))) write(line.text, line.symbol);
        if (!any) {
            form_.DisplayData(UIText(1083), Grey);
            returned = UIText(1083);
        }
        BlankLine(Grey);
        return returned;
    }

    // The last block: no blank line after it.
    QString Battery() { return Lines(UIText(1089), QString(), Black, kBatteryLines); }

private:
    void BlankLine(quint32 colour) { form_.DisplayData(QStringLiteral(" "), colour); }

    frmSessionAlarmSummary& form_;
    const QString& symbols_;
};

// ---- Alarm settings -------------------------------------------------------------------

void ShowLevelText(QLineEdit* box, const QString& text) {
    box->setText(text);
    SetForeColour(box, QPalette::Text, Black);
}

void ShowDisabled(QLineEdit* box) {
    box->setText(UIText(411));
    SetForeColour(box, QPalette::Text, Red);
}

// A level of 0 is an alarm switched off.
void ShowLevel(QLineEdit* box, qint32 level, double divisor, const QString& pattern, const QString& unit = {}) {
    // The division is done in double, so only a level of exactly 0 counts as switched off. A level
    // of 235 with divisor 10 shows as " 23.5" plus the unit.
    if (level / divisor == 0)
        ShowDisabled(box);
    else
        ShowLevelText(box, Format(level / divisor, pattern) + unit);
}

// gasName and serial are references, so they stay valid only while the global name and the session
// header they point at do.
struct ToxSettings {
    QGroupBox* frame;
    QLabel* ceilingLabel;
    QLabel* stelLabel;
    QLabel* twaLabel;
    QLineEdit* ceiling;
    QLineEdit* stel;
    QLineEdit* twa;
    const QString& gasName;
    const FixedText<6>& serial;
    qint32 ceilingLevel, stelLevel, twaLevel;
};

// `namedLabels`: the gas name stands in the labels as well as the caption.
void FillToxFrame(frmVexaAlarms& form, bool present, const ToxSettings& t, bool namedLabels) {
    // A channel that is not logged hides its whole frame, and its three boxes get the
    // not-available text.
    if (!present) {
        t.frame->setVisible(false);
        ShowAlarmsNotAvailable({t.ceiling, t.stel, t.twa});
        return;
    }
    t.frame->setVisible(true);
    const bool english = IsEnglish();
    // English gives name, separator and text; other languages give text, a space and the name, and
    // ignore the separator.
    auto caption = [&](const QString& text, const QString& separator) {
        return english ? t.gasName + separator + text : text + " " + t.gasName;
    };
    t.frame->setTitle(caption(UIText(940), QString()));
    if (namedLabels) {
        t.ceilingLabel->setText(caption(UIText(939), QString()));
        t.stelLabel->setText(caption(UIText(361), QStringLiteral(" ")));
        t.twaLabel->setText(caption(UIText(362), QStringLiteral(" ")));
    } else {
        t.ceilingLabel->setText(UIText(939));
        t.stelLabel->setText(UIText(361));
        t.twaLabel->setText(UIText(362));
    }
    // A serial holding "X" marks a sensor that reads hundredths.
    const bool hundredths = t.serial.text().contains(u'X');
    const double divisor = hundredths ? 100 : 10;
    const QString pattern = hundredths ? QStringLiteral(" #0.00 ppm") : QStringLiteral(" #0.0 ppm");
    ShowLevel(t.ceiling, t.ceilingLevel, divisor, pattern);
    ShowLevel(t.stel, t.stelLevel, divisor, pattern);
    ShowLevel(t.twa, t.twaLevel, divisor, pattern);
    FitAlarmWindowToFrame(form, t.frame);
}

void FillO2LELFrame(frmVexaAlarms& form, int model, const HVX3VLRecordLayout& layout) {
    const HVX3VLSessionHeader& s = HVX3VLCurrentSession;
    const bool english = IsEnglish();
    QGroupBox* frame = form.fra_O2LELAlarms;
    // Start from an empty caption whatever the window held, so a session
    // without O2 never builds on a stale one.
    frame->setTitle(QString());

    // The O2 part writes the frame caption first, so the combustible part below can tell from an
    // empty caption that O2 is absent.
    if (layout.O2) {
        form.lbl_O2Low->setText(GasNameO2 + UIText(937));
        form.lbl_O2High->setText(GasNameO2 + UIText(938));
        frame->setTitle(" " + GasNameO2 + " " + UIText(940));
        ShowLevel(form.txt_O2_Low, s.O2LowAlarm, 10, QStringLiteral(" #0.0"), QStringLiteral("%"));
        ShowLevel(form.txt_O2_High, s.O2HighAlarm, 10, QStringLiteral(" #0.0"), QStringLiteral("%"));
        FitAlarmWindowToFrame(form, frame);
    } else {
        ShowAlarmsNotAvailable({form.txt_O2_Low, form.txt_O2_High});
    }

    if (layout.LEL) {
        const QString name = CombustibleName(model);
        frame->setVisible(true);
        form.lbl_LELCeiling->setText(" " + name + UIText(939));
        const QString caption = frame->title();
        // An empty caption means O2 was not logged. English then gives " " + name + UIText(940);
        // with O2 it appends "/" + name + UIText(940). Other languages rebuild the caption from
        // GasNameO2 when O2 is present.
        if (english)
            frame->setTitle(caption.isEmpty() ? " " + name + UIText(940) : caption + "/" + name + UIText(940));
        else
            frame->setTitle(caption.isEmpty() ? " " + UIText(940) + " " + name
                                              : " " + UIText(940) + " " + GasNameO2 + "/" + name);
        // A value of 0 is switched off. A CH4 level is divided by 200 and shown with one decimal,
        // so 1000 shows " 5.0%". Any other combustible level is divided by 10 and shown whole, so
        // 250 shows " 25%".
        if (s.LELCeilingAlarm == 0)
            ShowDisabled(form.txt_LEL_Ceiling);
        else if (name == u"CH4")
            ShowLevelText(form.txt_LEL_Ceiling, Format(s.LELCeilingAlarm / 200.0, QStringLiteral(" #0.0")) + "%");
        else
            ShowLevelText(form.txt_LEL_Ceiling, Format(s.LELCeilingAlarm / 10.0, QStringLiteral(" #0")) + "%");

        // HC is handled only inside the combustible branch, since HVX3_VL_GetRecordLayout never
        // sets HC without LEL.
        if (layout.HC) {
            form.lbl_HC_Ceiling->setVisible(true);
            form.txt_HC_Ceiling->setVisible(true);
            frame->setTitle(english ? frame->title() + "/HC" + UIText(940)
                                    : " " + UIText(940) + " " + GasNameO2 + "/HC");
            // Any level below 1 counts as off; otherwise the stored value is shown multiplied by
            // ten, so 50 shows " 500 ppm".
            if (s.HCCeilingAlarm < 1)
                ShowDisabled(form.txt_HC_Ceiling);
            else
                ShowLevelText(form.txt_HC_Ceiling, Format(s.HCCeilingAlarm * 10.0, QStringLiteral(" 0")) + " ppm");
        }
        FitAlarmWindowToFrame(form, frame);
    } else {
        ShowAlarmsNotAvailable({form.txt_LEL_Ceiling});
    }

    // Only the Halvex 3 has an HC channel, and only beside its combustible one.
    if (!layout.HC) {
        ShowAlarmsNotAvailable({form.txt_HC_Ceiling});
        form.lbl_HC_Ceiling->setVisible(false);
        form.txt_HC_Ceiling->setVisible(false);
    }
    // The shared frame is hidden only when neither O2 nor a combustible channel is logged.
    frame->setVisible(layout.O2 || layout.LEL);
}

}  // namespace

// The blocks are written in this order: O2, combustible, HC, TOX1, TOX2, TOX3, pump, battery. Each
// assignment fills the matching member of texts, and an absent channel's member gets a single
// space.
void HVX3_VL_ShowSessionAlarmSummary(const QString& modelName, HVX3VLAlarmTexts& texts) {
    const int model = HVX3_VL_ModelOfName(modelName);
    const HVX3VLRecordLayout layout = HVX3_VL_GetRecordLayout(model, HVX3VLCurrentSession, false);
    auto& form = LoadedForm<frmSessionAlarmSummary>();
    form.rtb_Session_Alarms->clear();

    // Built once, on the first call. Each literal's eight letters are that TOX channel's codes in
    // kToxTexts order.
    static const auto kTOX1Lines = ToxLines(u"pNCdOPQR");
    static const auto kTOX2Lines = ToxLines(u"qSceTUVW");
    static const auto kTOX3Lines = ToxLines(u"rglmhijk");

    // A copy that outlives the writer, which keeps only a reference to it.
    const QString symbols = SessionAlarmSymbols;
    SummaryWriter w(form, symbols);
    texts.O2 = w.Channel(layout.O2, GasNameO2, Red, kO2Lines);
    texts.LEL = w.Channel(layout.LEL, CombustibleName(model), Green, kLELLines);
    texts.HC = w.Channel(layout.HC, QStringLiteral("HC"), DarkRed, kHCLines);
    texts.TOX1 = w.Channel(layout.TOX1, GasNameTOX1, Blue, kTOX1Lines);
    texts.TOX2 = w.Channel(layout.TOX2, GasNameTOX2, Magenta, kTOX2Lines);
    // TOX3 and the pump codes also need the exact model name, beyond the layout's model number.
    texts.TOX3 = w.Channel(layout.TOX3 && IsNamedHalvex3(modelName), GasNameTOX3, DarkBlue, kTOX3Lines);
    texts.Pump = w.Pump(IsNamedHalvex3(modelName));
    texts.Battery = w.Battery();
}

// Fills the program's loaded instance of the window.
void HVX3_VL_ReadAlarmSettings(const QString& modelName) {
    HVX3_VL_ReadAlarmSettings(LoadedForm<frmVexaAlarms>(), modelName);
}

void HVX3_VL_ReadAlarmSettings(frmVexaAlarms& form, const QString& modelName) {
    const int model = HVX3_VL_ModelOfName(modelName);
    const HVX3VLSessionHeader& s = HVX3VLCurrentSession;

    // These models have no warning level.
    for (QWidget* w : std::initializer_list<QWidget*>{form.txt_TOX1_Warning, form.lbl_TOX1Warning, form.txt_TOX2_Warning,
                                                     form.lbl_TOX2Warning, form.txt_TOX3_Warning, form.lbl_TOX3Warning})
        w->setVisible(false);

    const HVX3VLRecordLayout layout = HVX3_VL_GetRecordLayout(model, s, false);
    FillO2LELFrame(form, model, layout);
    FillToxFrame(form, layout.TOX1,
                 {form.fra_TOX1Alarms, form.lbl_TOX1Ceiling, form.lbl_TOX1Stel, form.lbl_TOX1Twa, form.txt_TOX1_Ceiling,
                  form.txt_TOX1_Stel, form.txt_TOX1_Twa, GasNameTOX1, s.TOX1SerialNumber, s.TOX1CeilingAlarm,
                  s.TOX1STELAlarm, s.TOX1TWAAlarm},
                 false);
    FillToxFrame(form, layout.TOX2,
                 {form.fra_TOX2Alarms, form.lbl_TOX2Ceiling, form.lbl_TOX2Stel, form.lbl_TOX2Twa, form.txt_TOX2_Ceiling,
                  form.txt_TOX2_Stel, form.txt_TOX2_Twa, GasNameTOX2, s.TOX2SerialNumber, s.TOX2CeilingAlarm,
                  s.TOX2STELAlarm, s.TOX2TWAAlarm},
                 false);
    // Only the TOX3 frame puts its gas name in the three labels as well as in the caption.
    FillToxFrame(form, layout.TOX3,
                 {form.fra_TOX3Alarms, form.lbl_TOX3Ceiling, form.lbl_TOX3Stel, form.lbl_TOX3Twa, form.txt_TOX3_Ceiling,
                  form.txt_TOX3_Stel, form.txt_TOX3_Twa, GasNameTOX3, s.TOX3SerialNumber, s.TOX3CeilingAlarm,
                  s.TOX3STELAlarm, s.TOX3TWAAlarm},
                 true);
}

}  // namespace fenlor
