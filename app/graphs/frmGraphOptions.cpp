/*
 * Graph options dialog working on WorkingGraphOptions, a copy of GraphOptions taken at
 * construction. The Build methods create five tabs, and ConnectHandlers makes each control write
 * its field of the working copy. SetControls then fills the controls with their signals blocked,
 * so that order is required. kGases maps each gas slot to the record fields its check and limit
 * boxes show; building, connecting and filling all walk it, with control names from BoxName and
 * LimitName. Limit boxes are checked when focus leaves them and again on OK, which forces peak
 * series, copies the working record into GraphOptions and writes the ini file, while Cancel only
 * clears GraphOptions.Changed before closing.
 */
#include "graphs/frmGraphOptions.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/Forms.h"
#include "platform/WaitCursor.h"

namespace fenlor {

namespace {

using R = GraphOptionsRecord;
using Box = frmGraphOptions::Box;
using Limit = frmGraphOptions::Limit;

// Each gas's name in the control names, the switches its boxes show and the
// Longs its limit boxes show.
struct GasSpec {
    const char* gas;
    // A null entry means the gas has no such series, and no check box is built for it.
    std::array<bool R::*, frmGraphOptions::BoxCount> switches;
    // In Max, Min, tick interval order, matching LimitName's suffixes.
    std::array<int R::*, frmGraphOptions::LimitCount> limits;
};

// Indexed by GraphSlot, so the entries keep the slot order; O2, LEL and HC have no STEL or TWA.
constexpr GasSpec kGases[GraphSlot::Count] = {
    {"O2",
     {&R::ShowO2Peak, &R::ShowO2MaxData, &R::ShowO2Average, nullptr, nullptr, &R::ShowO2FahrenheitTemperature,
      &R::ShowO2CelsiusTemperature, &R::ShowO2Voltage},
     {&R::O2GraphMax, &R::O2GraphMin, &R::O2GraphTickInterval}},
    {"LEL",
     {&R::ShowLELPeak, &R::ShowLELMin, &R::ShowLELAverage, nullptr, nullptr, &R::ShowLELFahrenheitTemperature,
      &R::ShowLELCelsiusTemperature, &R::ShowLELVoltage},
     {&R::LELGraphMax, &R::LELGraphMin, &R::LELGraphTickInterval}},
    {"HC",
     {&R::ShowHCPeak, &R::ShowHCMin, &R::ShowHCAverage, nullptr, nullptr, &R::ShowHCFahrenheitTemperature,
      &R::ShowHCCelsiusTemperature, &R::ShowHCVoltage},
     {&R::HCGraphMax, &R::HCGraphMin, &R::HCGraphTickInterval}},
    {"TOX1",
     {&R::ShowTOX1Peak, &R::ShowTOX1Min, &R::ShowTOX1Average, &R::ShowTOX1STEL, &R::ShowTOX1TWA,
      &R::ShowTOX1FahrenheitTemperature, &R::ShowTOX1CelsiusTemperature, &R::ShowTOX1Voltage},
     {&R::TOX1GraphMax, &R::TOX1GraphMin, &R::TOX1GraphTickInterval}},
    {"TOX2",
     {&R::ShowTOX2Peak, &R::ShowTOX2Min, &R::ShowTOX2Average, &R::ShowTOX2STEL, &R::ShowTOX2TWA,
      &R::ShowTOX2FahrenheitTemperature, &R::ShowTOX2CelsiusTemperature, &R::ShowTOX2Voltage},
     {&R::TOX2GraphMax, &R::TOX2GraphMin, &R::TOX2GraphTickInterval}},
    {"TOX3",
     {&R::ShowTOX3Peak, &R::ShowTOX3Min, &R::ShowTOX3Average, &R::ShowTOX3STEL, &R::ShowTOX3TWA,
      &R::ShowTOX3FahrenheitTemperature, &R::ShowTOX3CelsiusTemperature, &R::ShowTOX3Voltage},
     {&R::TOX3GraphMax, &R::TOX3GraphMin, &R::TOX3GraphTickInterval}},
};

// Names matter beyond display, since layouts hide and disable boxes by them. TOX1's peak is
// "chk_TOX1_PEAKGraph", and O2's second box, bound to ShowO2MaxData, is "chk_O2MinData".
QString BoxName(int gas, int box) {
    const QString g = QString::fromLatin1(kGases[gas].gas);
    switch (box) {
    case Box::Peak: return "chk_" + g + "_PEAKGraph";
    case Box::Second: return gas == GraphSlot::O2 ? QStringLiteral("chk_O2MinData") : "chk_" + g + "_MINGraph";
    case Box::Average: return "chk_" + g + "_Average";
    case Box::STEL: return "chk_" + g + "_STELGraph";
    case Box::TWA: return "chk_" + g + "_TWAGraph";
    case Box::Fahrenheit: return "chk_" + g + "_TemperatureF";
    case Box::Celsius: return "chk_" + g + "_Temperature_Celsius";
    default: return "chk_" + g + "_Battery_Voltage";
    }
}

// LEL's limit 2, for example, is named "txt_LEL_Graph_Tick_Interval".
QString LimitName(int gas, int limit) {
    static const char* const suffixes[] = {"_Graph_Max", "_Graph_Min", "_Graph_Tick_Interval"};
    return "txt_" + QString::fromLatin1(kGases[gas].gas) + QString::fromLatin1(suffixes[limit]);
}

// The series of a gas whose being on spares its peak from being forced:
// every box but the peak, except the LEL and HC minimum.
bool CountsForForcing(int gas, int box) {
    if (box == Box::Peak) return false;
    // With only the LEL minimum on, no counting series is on, so the LEL peak is forced.
    return box != Box::Second || (gas != GraphSlot::LEL && gas != GraphSlot::HC);
}

// Sets the object name and hands back the same pointer with its type, so creation and naming fit
// in one expression.
template <class W>
W* Named(W* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

// Tabs start untitled; LoadFormTranslation titles them by index, so the order of the Build calls
// decides which text each tab gets.
QWidget* NewTab(QTabWidget* tabs) {
    auto* page = new QWidget;
    tabs->addTab(page, QString());
    return page;
}

QGroupBox* Frame(QWidget* parent, const QString& name, const QRect& place) {
    auto* frame = Named(new QGroupBox(parent), name);
    frame->setGeometry(place);
    return frame;
}

// Button ids equal array indices, and entries below first are never built, so opt_GridStyle[0]
// stays unset. Buttons belong to the frame and the group to owner; names read like
// "opt_Scaling(2)".
template <std::size_t N>
QButtonGroup* OptionGroup(QWidget* owner, std::array<QRadioButton*, N>& options, QGroupBox* frame,
                          const char* name, int first, const std::function<QRect(int)>& place) {
    auto* group = new QButtonGroup(owner);
    for (int i = first; i < int(N); ++i) {
        auto* option = Named(new QRadioButton(frame), QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i));
        option->setGeometry(place(i));
        group->addButton(option, i);
        options[std::size_t(i)] = option;
    }
    return group;
}

// Selects option `id`; a value outside the group selects none.
void SelectOption(QButtonGroup* group, int id) {
    // An exclusive group will not let its checked button be unchecked, so exclusivity is lifted
    // while every button is set; a GridStyle of 0 then shows no option, as its ids start at 1.
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons()) button->setChecked(group->id(button) == id);
    group->setExclusive(true);
}

// "Numeric": an optional sign, digits, and an optional "." with digits.
std::optional<double> DialogNumber(const QString& text) {
    // Accepts "-12", "+3.5" and, after trimming, " 7 "; rejects ".5", "5.", "1e3" and empty text.
    static const QRegularExpression numeric(QStringLiteral("^[+-]?\\d+(\\.\\d+)?$"));
    const QString trimmed = text.trimmed();
    if (!numeric.match(trimmed).hasMatch()) return std::nullopt;
    return trimmed.toDouble();
}

// Every descendant, button groups included, stays blocked until the returned vector is destroyed.
std::vector<std::unique_ptr<QSignalBlocker>> BlockSignalsBelow(QObject* root) {
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
    for (QObject* child : root->findChildren<QObject*>()) blockers.push_back(std::make_unique<QSignalBlocker>(child));
    return blockers;
}

// English puts the name before the text; other languages put the text, a space, then the name.
QString FrameCaption(const QString& name) {
    return Language.toUpper() == QLatin1String("ENGLISH") ? name + UITexts[173] : UITexts[173] + " " + name;
}

constexpr int Row = 19;

}  // namespace

// Covers every gas, shown or not: if none of its counting switches is on, its peak switch is
// turned on. TOX1 with only Fahrenheit on keeps its peak as it was, since temperature counts.
void ForcePeakSeries(GraphOptionsRecord& options) {
    for (int gas = 0; gas < GraphSlot::Count; ++gas) {
        const GasSpec& spec = kGases[gas];
        bool anyOther = false;
        for (int box = 0; box < frmGraphOptions::BoxCount; ++box)
            if (spec.switches[std::size_t(box)] && CountsForForcing(gas, box))
                anyOther = anyOther || options.*spec.switches[std::size_t(box)];
        if (!anyOther) options.*spec.switches[Box::Peak] = true;
    }
}

void OpenGraphOptionsDialog() { ShowModal(LoadedForm<frmGraphOptions>()); }

// ---- Construction -----------------------------------------------------------------------------

frmGraphOptions::frmGraphOptions(QWidget* parent) : QDialog(parent) {
    WaitCursor wait;
    setObjectName("frmGraphOptions");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    setFixedSize(836, 632);
    // Controls edit this copy; GraphOptions itself is replaced only when OK copies it back.
    WorkingGraphOptions = GraphOptions;

    sst_Graph_Options = Named(new QTabWidget(this), "sst_Graph_Options");
    sst_Graph_Options->setGeometry(8, 8, 820, 576);
    BuildGraphDataTab();
    BuildScalingTab();
    BuildGridTab();
    BuildThicknessTab();
    BuildColorTab();
    // CB(0) is OK and CB(1) is Cancel, as LoadFormTranslation captions them and CB_Click reads the
    // index.
    for (int i = 0; i < int(CB.size()); ++i) {
        CB[std::size_t(i)] = Named(new QPushButton(this), QStringLiteral("CB(%1)").arg(i));
        CB[std::size_t(i)]->setGeometry(640 + i * 96, 592, 88, 30);
        connect(CB[std::size_t(i)], &QPushButton::clicked, this, [this, i] { CB_Click(i); });
    }
    // Handlers are connected before SetControls, which blocks their signals while it fills the
    // controls, so filling writes nothing back.
    ConnectHandlers();

    CenterForm(this);
    LoadFormTranslation();
    // Only the [Graph] section is read again: no other setting is reset.
    ReadGraphSettings();
    SetControls();
    // The first tab's help topic; changing tab moves it to 1042 plus the tab index.
    if (HelpFileExists) HelpContextID = 1042;
}

frmGraphOptions::~frmGraphOptions() { ReleaseFormSlot(this); }

void frmGraphOptions::BuildGraphDataTab() {
    QWidget* page = NewTab(sst_Graph_Options);
    fra_Graph_Data = Frame(page, "fra_Graph_Data", QRect(4, 4, 806, 536));
    for (int gas = 0; gas < GraphSlot::Count; ++gas) {
        GasControls& c = Gases[std::size_t(gas)];
        const QString g = QString::fromLatin1(kGases[gas].gas);
        // Two frames per row: TOX1, gas 3, sits at x 406, y 172.
        c.fra_Displayed_Data = Frame(fra_Graph_Data, "fra_" + g + "_Displayed_Data",
                                     QRect(8 + gas % 2 * 398, 20 + gas / 2 * 152, 390, 146));
        // Frames stay hidden until ApplyLayout shows the gases the layout lists.
        c.fra_Displayed_Data->hide();
        // Its title stands below the line of the frame around it.
        c.fra_Temperture = Frame(c.fra_Displayed_Data, "fra_" + g + "_Temperture", QRect(240, 20, 144, 62));
        // Peak, second extreme, average, voltage, STEL, TWA down the left side.
        static constexpr int rows[] = {0, 1, 2, 4, 5, -1, -1, 3};
        for (int box = 0; box < BoxCount; ++box) {
            // Skipping a null switch leaves that c.boxes entry empty, and later loops over the
            // boxes skip it.
            if (!kGases[gas].switches[std::size_t(box)]) continue;
            const bool temperature = box == Box::Fahrenheit || box == Box::Celsius;
            QWidget* parent = temperature ? static_cast<QWidget*>(c.fra_Temperture) : c.fra_Displayed_Data;
            auto* check = Named(new QCheckBox(parent), BoxName(gas, box));
            check->setGeometry(temperature ? QRect(6, 18 + (box - Box::Fahrenheit) * Row, 134, Row)
                                           : QRect(8, 18 + rows[box] * Row, 230, Row));
            c.boxes[std::size_t(box)] = check;
        }
    }
    // These are two check boxes, not radio buttons, for the HC unit; ConnectHandlers makes
    // checking one uncheck the other. They sit in the HC frame below its temperature frame.
    for (int i = 0; i < 2; ++i) {
        chk_HC_Graph_Percent_By_Volume[std::size_t(i)] =
            Named(new QCheckBox(i == 0 ? QStringLiteral("% by volume") : QStringLiteral("PPM"),
                                Gases[GraphSlot::HC].fra_Displayed_Data),
                  QStringLiteral("chk_HC_Graph_Percent_By_Volume(%1)").arg(i));
        chk_HC_Graph_Percent_By_Volume[std::size_t(i)]->setGeometry(246, 84 + i * Row, 130, Row);
    }
    fra_Commnets = Frame(fra_Graph_Data, "fra_Commnets", QRect(8, 478, 788, 50));
    fra_Commnets->setTitle(QStringLiteral("Display Comments"));
    // These three captions are set here in English and are not retranslated in
    // LoadFormTranslation.
    comments_ = OptionGroup(this, opt_Comments, fra_Commnets, "opt_Comments", 0,
                            [](int i) { return QRect(12 + i * 260, 20, 250, Row + 2); });
    const char* const comments[] = {"No", "Right side of graph", "As Title"};
    for (int i = 0; i < 3; ++i) opt_Comments[std::size_t(i)]->setText(QString::fromLatin1(comments[i]));
}

void frmGraphOptions::BuildScalingTab() {
    QWidget* page = NewTab(sst_Graph_Options);
    fra_Graph_Scaling = Frame(page, "fra_Graph_Scaling", QRect(4, 4, 806, 56));
    scaling_ = OptionGroup(this, opt_Scaling, fra_Graph_Scaling, "opt_Scaling", 0,
                           [](int i) { return QRect(12 + i * 260, 22, 250, Row + 2); });
    for (int gas = 0; gas < GraphSlot::Count; ++gas) {
        GasControls& c = Gases[std::size_t(gas)];
        c.fra_User_Defined = Frame(page, "fra_" + QString::fromLatin1(kGases[gas].gas) + "_User_Defined",
                                   QRect(4 + gas % 3 * 270, 70 + gas / 3 * 120, 262, 112));
        c.fra_User_Defined->hide();
        for (int limit = 0; limit < LimitCount; ++limit) {
            auto* label = Named(new QLabel(c.fra_User_Defined),
                                QStringLiteral("lbl_%1_Limit(%2)").arg(QLatin1String(kGases[gas].gas)).arg(limit));
            label->setGeometry(12, 24 + limit * 28, 60, 22);
            auto* box = Named(new QLineEdit(c.fra_User_Defined), LimitName(gas, limit));
            box->setGeometry(76, 22 + limit * 28, 90, 24);
            box->setMaxLength(6);
            desktop::KeepOnly(*box, SignedDecimalField());
            // The filter routes this box's focus changes to eventFilter for select-all and
            // validation.
            box->installEventFilter(this);
            c.limits[std::size_t(limit)] = box;
        }
    }
}

void frmGraphOptions::BuildGridTab() {
    QWidget* page = NewTab(sst_Graph_Options);
    chk_Display_Grid = Named(new QCheckBox(page), "chk_Display_Grid");
    chk_Display_Grid->setGeometry(12, 10, 300, Row + 2);
    fra_Grid_Style = Frame(page, "fra_Grid_Style", QRect(4, 40, 200, 112));
    // Ids start at 1 so that they equal the stored GridStyle values.
    gridStyle_ = OptionGroup(this, opt_GridStyle, fra_Grid_Style, "opt_GridStyle", 1,
                             [](int i) { return QRect(12, 22 + (i - 1) * 26, 180, Row + 2); });
    fra_Tick_Style = Frame(page, "fra_Tick_Style", QRect(212, 40, 200, 112));
    tickStyle_ = OptionGroup(this, opt_TickStyle, fra_Tick_Style, "opt_TickStyle", 0,
                             [](int i) { return QRect(12, 22 + i * 26, 180, Row + 2); });
    fra_Line_Style = Frame(page, "fra_Line_Style", QRect(420, 40, 226, 160));
    gridLineStyle_ = OptionGroup(this, opt_GridLineStyle, fra_Line_Style, "opt_GridLineStyle", 0,
                                 [](int i) { return QRect(12, 22 + i * 26, 200, Row + 2); });
}

void frmGraphOptions::BuildThicknessTab() {
    QWidget* page = NewTab(sst_Graph_Options);
    fra_Line_Thickness = Frame(page, "fra_Line_Thickness", QRect(4, 4, 320, 176));
    lineThickness_ = OptionGroup(this, opt_LineThickness, fra_Line_Thickness, "opt_LineThickness", 0,
                                 [](int i) { return QRect(12, 22 + i * 30, 40, Row + 2); });
    for (int i = 0; i < 5; ++i) {
        // A sample line as wide as the thickness the option stands for.
        auto* sample = Named(new QFrame(fra_Line_Thickness), QStringLiteral("lin_Thickness(%1)").arg(i));
        // Sample i is i+1 pixels high, the thickness option i selects, and it rises by i/2 so its
        // centre lines up with its option: sample 4 and option 4 both centre at 152.5.
        sample->setGeometry(60, 32 + i * 30 - i / 2, 240, i + 1);
        sample->setAutoFillBackground(true);
        QPalette palette = sample->palette();
        palette.setColor(QPalette::Window, Qt::black);
        sample->setPalette(palette);
    }
}

void frmGraphOptions::BuildColorTab() {
    QWidget* page = NewTab(sst_Graph_Options);
    fra_Graph_Color = Frame(page, "fra_Graph_Color", QRect(4, 4, 320, 80));
    graphColor_ = OptionGroup(this, opt_GraphColor, fra_Graph_Color, "opt_GraphColor", 0,
                              [](int i) { return QRect(12, 22 + i * 26, 290, Row + 2); });
}

void frmGraphOptions::ConnectHandlers() {
    GraphOptionsRecord& w = WorkingGraphOptions;
    for (int gas = 0; gas < GraphSlot::Count; ++gas) {
        GasControls& c = Gases[std::size_t(gas)];
        for (int box = 0; box < BoxCount; ++box) {
            QCheckBox* check = c.boxes[std::size_t(box)];
            if (!check) continue;
            bool R::*field = kGases[gas].switches[std::size_t(box)];
            // w refers to the member WorkingGraphOptions, so these lambdas stay valid for the
            // dialog's life; each box writes its own switch directly.
            connect(check, &QCheckBox::toggled, this, [&w, field](bool on) { w.*field = on; });
        }
        // The two temperature scales of a gas exclude each other.
        QCheckBox* fahrenheit = c.boxes[Box::Fahrenheit];
        QCheckBox* celsius = c.boxes[Box::Celsius];
        // Unchecking the other box fires its own handler too, which clears its switch; both boxes
        // may end up unchecked.
        connect(fahrenheit, &QCheckBox::toggled, this, [celsius](bool on) { if (on) celsius->setChecked(false); });
        connect(celsius, &QCheckBox::toggled, this, [fahrenheit](bool on) { if (on) fahrenheit->setChecked(false); });
        // Programmatic setText fires this as well; SetControls blocks it and clears the flags
        // afterwards, so only typing marks a box edited.
        for (int limit = 0; limit < LimitCount; ++limit)
            connect(c.limits[std::size_t(limit)], &QLineEdit::textChanged, this,
                    [this, gas, limit] { LimitBoxEdited[std::size_t(gas * LimitCount + limit)] = true; });
    }
    for (int i = 0; i < 2; ++i) {
        QCheckBox* other = chk_HC_Graph_Percent_By_Volume[std::size_t(1 - i)];
        // Unchecking a box directly stores nothing, so ViewHCDataByVolume keeps the last checked
        // unit even when neither box shows checked.
        connect(chk_HC_Graph_Percent_By_Volume[std::size_t(i)], &QCheckBox::toggled, this, [&w, i, other](bool on) {
            if (!on) return;
            w.ViewHCDataByVolume = i == 0;
            other->setChecked(false);
        });
    }
    connect(chk_Display_Grid, &QCheckBox::toggled, this, [this, &w](bool on) {
        w.ShowGrid = on;
        EnableGridChoices(on);
    });
    const auto onSelect = [this](QButtonGroup* group, std::function<void(int)> store) {
        // idToggled fires both for the button turned off and for the one turned on; only the
        // latter stores.
        connect(group, &QButtonGroup::idToggled, this, [store = std::move(store)](int id, bool on) {
            if (on) store(id);
        });
    };
    // Ids: 0 is high point, 1 sets neither flag, 2 is user defined, which also enables the limit
    // boxes.
    onSelect(scaling_, [this, &w](int id) {
        w.HighPoint = id == 0;
        w.UserDefined = id == 2;
        EnableLimits(id == 2);
    });
    // Any id but 0 or 2 is stored as 1.
    onSelect(comments_, [&w](int id) { w.GraphCommentsDisplay = id == 0 || id == 2 ? id : 1; });
    onSelect(gridStyle_, [&w](int id) { w.GridStyle = id; });
    onSelect(tickStyle_, [&w](int id) { w.TickStyle = id; });
    onSelect(gridLineStyle_, [&w](int id) { w.GridLineStyle = id; });
    // Ids 0 to 4 store thicknesses 1 to 5.
    onSelect(lineThickness_, [&w](int id) { w.LineThickness = id + 1; });
    onSelect(graphColor_, [&w](int id) { w.GraphColor = id; });
    connect(sst_Graph_Options, &QTabWidget::currentChanged, this, [this](int tab) { HelpContextID = 1042 + tab; });
}

// ---- Captions ---------------------------------------------------------------------------------

void frmGraphOptions::LoadFormTranslation() {
    setWindowTitle(UITexts[130]);
    CB[0]->setText(OkCaption);
    CB[1]->setText(CancelCaption);
    for (int tab = 0; tab < 5; ++tab) sst_Graph_Options->setTabText(tab, UITexts[131 + tab]);
    fra_Graph_Data->setTitle(UITexts[136]);
    for (int gas = 0; gas < GraphSlot::Count; ++gas) {
        GasControls& c = Gases[std::size_t(gas)];
        // Boxes that were never built, such as the STEL and TWA boxes of O2, LEL and HC, are
        // skipped.
        const auto caption = [&c](int box, const QString& text) {
            if (c.boxes[std::size_t(box)]) c.boxes[std::size_t(box)]->setText(text);
        };
        const bool o2 = gas == GraphSlot::O2;
        caption(Box::Peak, UITexts[o2 ? 137 : 144]);
        caption(Box::Second, o2 ? UITexts[138] : QStringLiteral("Min Data"));
        caption(Box::Average, UITexts[139]);
        caption(Box::Voltage, UITexts[140]);
        caption(Box::Fahrenheit, UITexts[142]);
        caption(Box::Celsius, UITexts[143]);
        caption(Box::STEL, UITexts[145]);
        caption(Box::TWA, UITexts[146]);
        c.fra_Temperture->setTitle(UITexts[141]);
        // The label is found by the same name BuildScalingTab gave it, so the two name formats
        // must stay alike.
        for (int limit = 0; limit < LimitCount; ++limit)
            c.fra_User_Defined->findChild<QLabel*>(QStringLiteral("lbl_%1_Limit(%2)")
                                                       .arg(QLatin1String(kGases[gas].gas))
                                                       .arg(limit))
                ->setText(UITexts[151 + limit]);
    }
    fra_Graph_Scaling->setTitle(UITexts[147]);
    for (int i = 0; i < 3; ++i) opt_Scaling[std::size_t(i)]->setText(UITexts[148 + i]);
    chk_Display_Grid->setText(UITexts[154]);
    fra_Grid_Style->setTitle(UITexts[155]);
    // Grid style options start at 1, as opt_GridStyle[0] is never built.
    for (int i = 1; i <= 3; ++i) opt_GridStyle[std::size_t(i)]->setText(UITexts[155 + i]);
    fra_Tick_Style->setTitle(UITexts[159]);
    for (int i = 0; i < 3; ++i) opt_TickStyle[std::size_t(i)]->setText(UITexts[160 + i]);
    fra_Line_Style->setTitle(UITexts[163]);
    for (int i = 0; i < 5; ++i) opt_GridLineStyle[std::size_t(i)]->setText(UITexts[164 + i]);
    fra_Line_Thickness->setTitle(UITexts[169]);
    fra_Graph_Color->setTitle(UITexts[170]);
    for (int i = 0; i < 2; ++i) opt_GraphColor[std::size_t(i)]->setText(UITexts[171 + i]);
}

// ---- Filling ----------------------------------------------------------------------------------

void frmGraphOptions::ApplyLayout(const GraphOptionsLayout& layout) {
    for (int gas = 0; gas < GraphSlot::Count; ++gas) {
        GasControls& c = Gases[std::size_t(gas)];
        c.fra_Displayed_Data->setVisible(layout.shown[std::size_t(gas)]);
        c.fra_User_Defined->setVisible(layout.shown[std::size_t(gas)]);
        const QString& name = layout.names[std::size_t(gas)];
        // An empty name keeps the frame's current title, while its visibility is still applied.
        if (name.isEmpty()) continue;
        c.fra_Displayed_Data->setTitle(FrameCaption(name));
        c.fra_User_Defined->setTitle(FrameCaption(name));
    }
    // Names that match no child are ignored.
    for (const QString& name : layout.hidden)
        if (auto* control = findChild<QWidget*>(name)) control->hide();
}

void frmGraphOptions::SetControls() {
    // Blocking keeps the handlers from writing into WorkingGraphOptions or marking limit boxes
    // edited while the controls are filled.
    const auto blocked = BlockSignalsBelow(this);
    GraphOptionsRecord& w = WorkingGraphOptions;
    const GraphFamily* family = FindGraphFamily(CurrentInstrumentType);
    // Without a family or a layout callback, a default layout is applied.
    const GraphOptionsLayout layout =
        family && family->OptionsLayout ? family->OptionsLayout() : GraphOptionsLayout();
    ApplyLayout(layout);

    for (int gas = 0; gas < GraphSlot::Count; ++gas) {
        GasControls& c = Gases[std::size_t(gas)];
        for (int box = 0; box < BoxCount; ++box)
            if (QCheckBox* check = c.boxes[std::size_t(box)]) check->setChecked(w.*kGases[gas].switches[std::size_t(box)]);
        for (int limit = 0; limit < LimitCount; ++limit)
            c.limits[std::size_t(limit)]->setText(QString::number(w.*kGases[gas].limits[std::size_t(limit)]));
    }
    chk_HC_Graph_Percent_By_Volume[w.ViewHCDataByVolume ? 0 : 1]->setChecked(true);
    // Boxes of series the model lacks show unchecked; their switches stay.
    for (const QString& name : layout.disabled)
        if (auto* check = findChild<QCheckBox*>(name)) {
            // Signals are still blocked, which is why unchecking here leaves the switch in the
            // record.
            check->setEnabled(false);
            if (layout.disabledShowUnchecked) check->setChecked(false);
        }

    // HighPoint wins when both flags are set, and UserDefined is cleared to match.
    if (w.HighPoint) {
        w.UserDefined = false;
        SelectOption(scaling_, 0);
    } else if (!w.UserDefined) {
        SelectOption(scaling_, 1);
    } else {
        SelectOption(scaling_, 2);
    }
    EnableLimits(w.UserDefined);

    chk_Display_Grid->setChecked(w.ShowGrid);
    EnableGridChoices(w.ShowGrid);
    SelectOption(tickStyle_, w.TickStyle);
    SelectOption(gridLineStyle_, w.GridLineStyle);
    SelectOption(gridStyle_, w.GridStyle);
    // Thickness 3 selects option 2; a value outside 1 to 5 selects none.
    SelectOption(lineThickness_, w.LineThickness - 1);
    SelectOption(graphColor_, w.GraphColor);
    SelectOption(comments_, w.GraphCommentsDisplay);
    // The flags are cleared so that no box counts as edited until the user types in it.
    LimitBoxEdited.fill(false);
}

void frmGraphOptions::EnableLimits(bool enabled) {
    for (GasControls& c : Gases) {
        c.fra_User_Defined->setEnabled(enabled);
        for (QLineEdit* box : c.limits) box->setEnabled(enabled);
    }
}

void frmGraphOptions::EnableGridChoices(bool enabled) {
    for (QGroupBox* frame : {fra_Grid_Style, fra_Line_Style, fra_Tick_Style}) frame->setEnabled(enabled);
    for (QButtonGroup* group : {gridStyle_, gridLineStyle_, tickStyle_})
        for (QAbstractButton* option : group->buttons()) option->setEnabled(enabled);
}

// ---- Limit boxes ------------------------------------------------------------------------------

bool frmGraphOptions::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    // Anything but a line edit's focus change goes to the base filter.
    if (!box || (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut))
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        // The selection waits for the event loop, until the focus change and any click that caused
        // it have been handled.
        QTimer::singleShot(0, box, [box] { SelectAllText(box); });
        return false;
    }
    // Leaving the window (to a message box, another program) is not leaving the box.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
    // The box is found among the limit boxes to learn which gas and limit it holds.
    for (int gas = 0; gas < GraphSlot::Count; ++gas)
        for (int limit = 0; limit < LimitCount; ++limit)
            if (Gases[std::size_t(gas)].limits[std::size_t(limit)] == box) ValidateLimitBox(gas, Limit(limit));
    // Returning false lets the box still receive the focus event.
    return false;
}

bool frmGraphOptions::ValidateLimitBox(int gas, Limit limit) {
    bool& edited = LimitBoxEdited[std::size_t(gas * LimitCount + limit)];
    // An unedited box passes unchecked, and its field in the record is left as it is.
    if (!edited) return true;
    GasControls& c = Gases[std::size_t(gas)];
    QLineEdit* box = c.limits[std::size_t(limit)];
    const std::optional<double> value = DialogNumber(box->text());
    // Max and Min are compared as they would be stored: whole numbers.
    const auto stored = [](double v) { return RoundHalfEven(v); };
    // The other box's text counts as 0 when it is not a number.
    const auto otherBox = [&c, &stored](Limit other) {
        return stored(DialogNumber(c.limits[std::size_t(other)]->text()).value_or(0));
    };
    int refusal = 0;
    // Max must stay above Min and Min below Max, both compared rounded. The tick interval is
    // compared unrounded and must lie from 0 to 30, so 30.4 is refused and 0.4 passes. Each
    // refusal number is the UITexts entry shown.
    if (limit == Max)
        refusal = !value ? 176 : otherBox(Min) < stored(*value) ? 0 : 174;
    else if (limit == Min)
        refusal = !value ? 178 : stored(*value) < otherBox(Max) ? 0 : 177;
    else
        refusal = !value ? 180 : *value >= 0 && *value <= 30 ? 0 : 179;
    if (refusal != 0) {
        MsgBox(UITexts[refusal], Mb::Information, UITexts[175]);
        // Focus returns to the box on the next turn of the event loop, so a refused box is entered
        // again.
        QTimer::singleShot(0, box, [box] { box->setFocus(); });
        return false;
    }
    // The tick interval is stored rounded as well. The edit flag clears only on success, so a
    // refused box is checked again next time.
    WorkingGraphOptions.*kGases[gas].limits[std::size_t(limit)] = int(stored(*value));
    edited = false;
    return true;
}

// ---- Buttons ----------------------------------------------------------------------------------

void frmGraphOptions::CB_Click(int index) {
    // Cancel leaves GraphOptions as it was, apart from clearing Changed.
    if (index == 1) {
        GraphOptions.Changed = false;
        close();
        return;
    }
    // A box the user edited and is still in is checked as leaving it would be.
    for (int gas = 0; gas < GraphSlot::Count; ++gas)
        for (int limit = 0; limit < LimitCount; ++limit)
            if (!ValidateLimitBox(gas, Limit(limit))) return;
    // Peaks are forced before the copy, so every gas then has its peak or a counting series on.
    ForcePeakSeries(WorkingGraphOptions);
    WorkingGraphOptions.Changed = true;
    GraphOptions = WorkingGraphOptions;
    QString error;
    // A failed write is reported, but GraphOptions is already updated and the dialog still closes.
    if (!WriteIniFile(&error))
        MsgBox(QStringLiteral("The settings could not be saved to %1.\r\n\r\n%2").arg(IniPath, error), Mb::Critical,
               ProgramTitle);
    close();
}

void frmGraphOptions::closeEvent(QCloseEvent* event) {
    ReleaseFormSlot(this);
    QDialog::closeEvent(event);
}

}  // namespace fenlor
