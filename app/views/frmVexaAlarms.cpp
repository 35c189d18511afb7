/*
 * Builds a fixed-size, read-only view of alarm levels: one O2/LEL frame and three TOX frames
 * stacked in a column, each holding label-over-box pairs that are placed from the style's
 * group-box metrics and the window's bold font. On first show, Form_Load asks the summary family
 * of CurrentInstrumentType to fill the window and supply its model name. The family's filler uses
 * the shared functions at the end of the file: a disabled level shows in red, an absent channel
 * reads N/A in green, and the window height is cut to the last frame filled. FillO2AlarmLevels
 * must run before FillCombustibleAlarmLevel, because the second reads the frame title that the
 * first sets. OK closes the window and schedules its deletion.
 */
#include "views/frmVexaAlarms.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionGroupBox>

#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "link/Instrument_IO_Codec.h"
#include "platform/Forms.h"
#include "platform/Twips.h"
#include "platform/WidgetColours.h"
#include "views/SummaryFamilies.h"

namespace fenlor {

namespace {

// Frames stacked in one column, each with two columns of label-over-box pairs.
constexpr int FrameLeft = 60;
// Frame and box sizes are in twips. The second column of pairs starts at 2520.
constexpr int FrameWidth = 4572;
constexpr int FrameHeight = 1572;
constexpr int ColumnLeft[2] = {240, 2520};
constexpr int ColumnGap = 120;
constexpr int BoxWidth = 1212;
constexpr int BoxHeight = 288;
// Between a box and the label of the next row.
constexpr int RowGap = 4;

// Where the rows of a frame go, at the window's font: the first label under
// the frame's title, each box under its label, each row clear of the box above.
struct PairRows {
    int firstTop;
    int labelHeight;
    int pitch;
};

// Measures where a titled group box's contents begin, using a sample title and the frame's own
// style and font. Rows therefore line up even though the frames get their real titles later.
PairRows RowsOf(const QGroupBox& frame) {
    QStyleOptionGroupBox titled;
    titled.initFrom(&frame);
    titled.text = QStringLiteral("O2/LEL Alarms");
    titled.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    titled.lineWidth = 1;
    const int contentsTop =
        frame.style()->subControlRect(QStyle::CC_GroupBox, &titled, QStyle::SC_GroupBoxContents, &frame).top();
    const int labelHeight = frame.fontMetrics().height();
    // Rows start one pixel inside the contents. Each row advances by label height + 1 + box height
    // + RowGap, so with a 13-pixel label row 2 starts 2 × (14 + box + 4) below row 0.
    return {contentsTop + 1, labelHeight, labelHeight + 1 + TwipsToPixels(BoxHeight) + RowGap};
}

QGroupBox* AddFrame(QWidget* parent, const char* name, int top) {
    auto* frame = new QGroupBox(parent);
    frame->setObjectName(name);
    frame->setGeometry(TwipsToPixels(FrameLeft), TwipsToPixels(top), TwipsToPixels(FrameWidth),
                       TwipsToPixels(FrameHeight));
    return frame;
}

// One label-over-box pair at (column, row) of its frame; the box is locked.
// A label takes the width of its column, so a long gas name shows whole; the
// second column's ends at the frame's border, which would cut it.
void AddPair(QGroupBox* frame, int column, int row, const char* labelName, const QString& caption,
             QLabel*& label, const char* boxName, QLineEdit*& box) {
    const PairRows rows = RowsOf(*frame);
    const int left = TwipsToPixels(ColumnLeft[column]);
    // A first-column label ends 120 twips before the second column (2400 twips, so 2160 wide). A
    // second-column label runs to the right edge of the frame's contents.
    const int right = column == 0 ? TwipsToPixels(ColumnLeft[1] - ColumnGap) : frame->contentsRect().right() + 1;
    const int labelWidth = right - left;
    const int top = rows.firstTop + row * rows.pitch;
    label = new QLabel(caption, frame);
    label->setObjectName(labelName);
    label->setGeometry(left, top, labelWidth, rows.labelHeight);
    box = new QLineEdit(frame);
    box->setObjectName(boxName);
    box->setReadOnly(true);
    // The box goes one pixel under its label, in the same left column.
    box->setGeometry(left, top + rows.labelHeight + 1, TwipsToPixels(BoxWidth), TwipsToPixels(BoxHeight));
}

// The members are references to the form's pointers, so AddPair writes each new widget straight
// into the form's member.
struct ToxControls {
    QLabel*& ceilingLabel;
    QLineEdit*& ceiling;
    QLabel*& warningLabel;
    QLineEdit*& warning;
    QLabel*& stelLabel;
    QLineEdit*& stel;
    QLabel*& twaLabel;
    QLineEdit*& twa;
};

QGroupBox* AddToxFrame(QWidget* parent, int number, int top, ToxControls c) {
    const QString channel = QStringLiteral("TOX%1").arg(number);
    // Builds names such as "fra_TOX2Alarms". Each temporary QByteArray lives until the end of the
    // full call, which covers the use of constData.
    auto name = [&](const char* pattern) { return QString::fromLatin1(pattern).arg(channel).toLatin1(); };
    QGroupBox* frame = AddFrame(parent, name("fra_%1Alarms").constData(), top);
    // Ceiling and Warning go in the first column, STEL and TWA in the second.
    AddPair(frame, 0, 0, name("lbl_%1Ceiling").constData(), channel + " Ceiling", c.ceilingLabel,
            name("txt_%1_Ceiling").constData(), c.ceiling);
    AddPair(frame, 0, 1, name("lbl_%1Warning").constData(), channel + " Warning", c.warningLabel,
            name("txt_%1_Warning").constData(), c.warning);
    AddPair(frame, 1, 0, name("lbl_%1Stel").constData(), channel + " STEL", c.stelLabel,
            name("txt_%1_Stel").constData(), c.stel);
    AddPair(frame, 1, 1, name("lbl_%1Twa").constData(), channel + " TWA", c.twaLabel,
            name("txt_%1_Twa").constData(), c.twa);
    return frame;
}

}  // namespace

frmVexaAlarms::frmVexaAlarms(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("frmVexaAlarms");
    setWindowTitle("Vexa Session Alarms");
    // The bold font is set before any AddPair, because RowsOf measures rows with the window's
    // font.
    QFont bold(QStringLiteral("MS Sans Serif"));
    bold.setPointSizeF(7.8);
    bold.setBold(true);
    setFont(bold);
    setFixedSize(TwipsToPixels(4788), TwipsToPixels(6876));

    fra_O2LELAlarms = AddFrame(this, "fra_O2LELAlarms", 120);
    AddPair(fra_O2LELAlarms, 0, 0, "lbl_O2High", "O2 High", lbl_O2High, "txt_O2_High", txt_O2_High);
    AddPair(fra_O2LELAlarms, 0, 1, "lbl_LELCeiling", "LEL Ceiling", lbl_LELCeiling, "txt_LEL_Ceiling",
            txt_LEL_Ceiling);
    AddPair(fra_O2LELAlarms, 0, 2, "lbl_HC_STEL", "HC STEL", lbl_HC_STEL, "txt_HC_Stel", txt_HC_Stel);
    AddPair(fra_O2LELAlarms, 1, 0, "lbl_O2Low", "O2 Low", lbl_O2Low, "txt_O2_Low", txt_O2_Low);
    AddPair(fra_O2LELAlarms, 1, 1, "lbl_HC_Ceiling", "HC Ceiling", lbl_HC_Ceiling, "txt_HC_Ceiling",
            txt_HC_Ceiling);
    AddPair(fra_O2LELAlarms, 1, 2, "lbl_HC_Twa", "HC TWA", lbl_HC_Twa, "txt_HC_Twa", txt_HC_Twa);
    // HC STEL and HC TWA start hidden, and none of the fillers below shows them.
    for (QWidget* hidden : std::initializer_list<QWidget*>{lbl_HC_STEL, txt_HC_Stel, lbl_HC_Twa, txt_HC_Twa})
        hidden->setVisible(false);

    // The frames start at 120, 1685, 3245 and 4805 twips, 1560 apart, while each frame is 1572
    // high.
    fra_TOX1Alarms = AddToxFrame(this, 1, 1685,
                                 {lbl_TOX1Ceiling, txt_TOX1_Ceiling, lbl_TOX1Warning, txt_TOX1_Warning,
                                  lbl_TOX1Stel, txt_TOX1_Stel, lbl_TOX1Twa, txt_TOX1_Twa});
    fra_TOX2Alarms = AddToxFrame(this, 2, 3245,
                                 {lbl_TOX2Ceiling, txt_TOX2_Ceiling, lbl_TOX2Warning, txt_TOX2_Warning,
                                  lbl_TOX2Stel, txt_TOX2_Stel, lbl_TOX2Twa, txt_TOX2_Twa});
    fra_TOX3Alarms = AddToxFrame(this, 3, 4805,
                                 {lbl_TOX3Ceiling, txt_TOX3_Ceiling, lbl_TOX3Warning, txt_TOX3_Warning,
                                  lbl_TOX3Stel, txt_TOX3_Stel, lbl_TOX3Twa, txt_TOX3_Twa});
    // TOX3 starts hidden. FillToxAlarmLevels shows it when channel 3 is installed.
    fra_TOX3Alarms->setVisible(false);

    CB = new QPushButton(this);
    CB->setObjectName("CB");
    CB->setGeometry(TwipsToPixels(3480), TwipsToPixels(6480), TwipsToPixels(1200), TwipsToPixels(372));
    connect(CB, &QPushButton::clicked, this, [this] { CB_Click(); });
}

void frmVexaAlarms::LoadFormTranslation() { CB->setText(OkCaption); }

// Runs once, from the first showEvent.
void frmVexaAlarms::Form_Load() {
    LoadFormTranslation();
    if (HelpFileExists) HelpContextID = 1039;
    // The model of the data in memory, not of the instrument selected in the
    // search results: the two differ once another instrument is found.
    const int model = CurrentInstrumentType;
    const SummaryFamily* family = FindSummaryFamilyOfModel(model);
    // A family without a filler leaves the window as designed.
    if (family && family->FillAlarmSettings) family->FillAlarmSettings(*this);
    // The family's own model name is used when it gives one. Otherwise the name comes from the
    // model code.
    const QString name =
        family && family->AlarmSettingsModelName ? family->AlarmSettingsModelName() : GetInstrumentName(model);
    setWindowTitle(" " + name + UIText(650));
}

void frmVexaAlarms::showEvent(QShowEvent* event) {
    // loaded_ keeps filling and placing to the first show, so a later show keeps the values and
    // any move the user made.
    if (!loaded_) {
        loaded_ = true;
        Form_Load();
        // Centres the window on the owner's frame, or on the screen when there is no owner.
        if (QWidget* owner = parentWidget())
            move(owner->frameGeometry().center() - rect().center());
        else
            CenterForm(this);
    }
    QDialog::showEvent(event);
}

void frmVexaAlarms::closeEvent(QCloseEvent* event) {
    QDialog::closeEvent(event);
    // The slot is released only when the close is accepted.
    if (event->isAccepted()) ReleaseFormSlot(this);
}

void frmVexaAlarms::CB_Click() {
    // Releasing the slot and deleting the window mean the next request builds and fills a fresh
    // window.
    done(Accepted);
    ReleaseFormSlot(this);
    deleteLater();
}

// Channels 1 and 2 map to their own controls. Any other number maps to TOX3.
frmVexaAlarms::ToxControls frmVexaAlarms::ToxChannel(int channel) const {
    switch (channel) {
    case 1: return {fra_TOX1Alarms, lbl_TOX1Ceiling, lbl_TOX1Stel, lbl_TOX1Twa, txt_TOX1_Ceiling, txt_TOX1_Stel, txt_TOX1_Twa};
    case 2: return {fra_TOX2Alarms, lbl_TOX2Ceiling, lbl_TOX2Stel, lbl_TOX2Twa, txt_TOX2_Ceiling, txt_TOX2_Stel, txt_TOX2_Twa};
    default: return {fra_TOX3Alarms, lbl_TOX3Ceiling, lbl_TOX3Stel, lbl_TOX3Twa, txt_TOX3_Ceiling, txt_TOX3_Stel, txt_TOX3_Twa};
    }
}

// ---- Pieces the multi-gas families' fillers share ----------------------------------

namespace {

// Compares case-insensitively by upper-casing the language setting.
bool IsEnglish() { return Language.toUpper() == u"ENGLISH"; }

// "gas word" in English, "word gas" in the other languages; `joint` goes
// between them in English.
QString Caption(const QString& gas, int text, const QString& joint = {}) {
    // Caption("CO", 361, " ") gives "CO " followed by the text in English, and the text followed
    // by " CO" in any other language. With no joint, the English gas runs straight into the text.
    return IsEnglish() ? gas + joint + UITexts[text] : UITexts[text] + " " + gas;
}

void Hide(std::initializer_list<QWidget*> widgets) {
    for (QWidget* w : widgets) w->setVisible(false);
}

}  // namespace

void ShowAlarmLevel(QLineEdit* box, const AlarmLevelText& level, const QString& disabledText) {
    // Level 0 means the alarm is disabled. The box then shows disabledText in red instead of the
    // level's text in black.
    const bool disabled = level.level == 0;
    box->setText(disabled ? disabledText : level.text);
    SetForeColour(box, QPalette::Text, disabled ? Bgr::Red : Bgr::Black);
}

void ShowAlarmsNotAvailable(std::initializer_list<QLineEdit*> boxes) {
    for (QLineEdit* box : boxes) {
        // The text has a leading space and is coloured green.
        box->setText(QStringLiteral(" N/A"));
        SetForeColour(box, QPalette::Text, Bgr::Green);
    }
}

// The height is the frame's bottom plus the button's height plus 600 twips, with the button 200
// twips under the frame. A frame at 120 twips, 1572 high, puts the button at 1892 twips. Each call
// overwrites the last.
void FitAlarmWindowToFrame(frmVexaAlarms& form, const QGroupBox* frame) {
    const int bottom = frame->y() + frame->height();
    form.setFixedHeight(bottom + form.CB->height() + TwipsToPixels(600));
    form.CB->move(form.CB->x(), bottom + TwipsToPixels(200));
}

void FillO2AlarmLevels(frmVexaAlarms& form, bool installed, const QString& gas, const AlarmLevelText& low,
                       const AlarmLevelText& high, const QString& disabledText) {
    // An absent O2 sensor gets N/A boxes, which are then hidden with their labels. It returns
    // before the fit, so the window keeps its current height.
    if (!installed) {
        ShowAlarmsNotAvailable({form.txt_O2_Low, form.txt_O2_High});
        Hide({form.txt_O2_Low, form.txt_O2_High, form.lbl_O2Low, form.lbl_O2High});
        return;
    }
    // The title set here is what FillCombustibleAlarmLevel later reads to tell that O2 was filled
    // first.
    form.fra_O2LELAlarms->setTitle(IsEnglish() ? " " + gas + " " + UITexts[940] : " " + UITexts[940] + " " + gas);
    form.lbl_O2Low->setText(Caption(gas, 937));
    form.lbl_O2High->setText(Caption(gas, 938));
    ShowAlarmLevel(form.txt_O2_Low, low, disabledText);
    ShowAlarmLevel(form.txt_O2_High, high, disabledText);
    FitAlarmWindowToFrame(form, form.fra_O2LELAlarms);
}

void FillCombustibleAlarmLevel(frmVexaAlarms& form, bool installed, const QString& name, const QString& o2Gas,
                               const AlarmLevelText& ceiling, const QString& disabledText, bool fitWhenDisabled) {
    if (!installed) {
        ShowAlarmsNotAvailable({form.txt_LEL_Ceiling});
        Hide({form.txt_LEL_Ceiling, form.lbl_LELCeiling});
        return;
    }
    form.lbl_LELCeiling->setText(IsEnglish() ? " " + name + UITexts[939] : " " + UITexts[939] + " " + name);
    // A non-empty title means O2 was already filled, so the frame is retitled for both gases
    // ("O2/name"). Otherwise it is titled for the combustible gas alone.
    const bool afterO2 = !form.fra_O2LELAlarms->title().isEmpty();
    const QString gases = afterO2 ? o2Gas + "/" + name : name;
    form.fra_O2LELAlarms->setTitle(IsEnglish() ? " " + gases + UITexts[940]
                                               : (afterO2 ? "" : " ") + UITexts[940] + " " + gases);
    ShowAlarmLevel(form.txt_LEL_Ceiling, ceiling, disabledText);
    // With the ceiling disabled, the window is fitted only when fitWhenDisabled asks for it, and
    // otherwise keeps the height set before.
    if (ceiling.level != 0 || fitWhenDisabled) FitAlarmWindowToFrame(form, form.fra_O2LELAlarms);
}

void FillToxAlarmLevels(frmVexaAlarms& form, int channel, bool installed, const ToxAlarmLevels& levels,
                        const QString& disabledText) {
    const frmVexaAlarms::ToxControls t = form.ToxChannel(channel);
    if (!installed) {
        // The frame is hidden. Its boxes still get N/A and the green colour.
        t.frame->setVisible(false);
        ShowAlarmsNotAvailable({t.ceiling, t.stel, t.twa});
        return;
    }
    // The frame is shown explicitly, because TOX3 starts hidden.
    t.frame->setVisible(true);
    t.frame->setTitle(Caption(levels.gas, 940));
    t.ceilingLabel->setText(Caption(levels.gas, 939));
    t.stelLabel->setText(Caption(levels.gas, 361, " "));
    t.twaLabel->setText(Caption(levels.gas, 362, " "));
    ShowAlarmLevel(t.ceiling, levels.ceiling, disabledText);
    ShowAlarmLevel(t.stel, levels.stel, disabledText);
    ShowAlarmLevel(t.twa, levels.twa, disabledText);
    // Fills run frame by frame down the window, so the window ends under the last installed
    // channel filled.
    FitAlarmWindowToFrame(form, t.frame);
}

}  // namespace fenlor
