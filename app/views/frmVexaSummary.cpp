/*
 * Builds the session summary dialog and routes its commands to the SummaryFamily found for the
 * current model name. The constructor lays out every widget in twips from the constants below,
 * then Form_Load translates the captions and ApplyModelLayout shows, hides, moves or greys boxes
 * for the model. Session changes, printing, graphs and the file commands store the typed comment
 * first and then call the family's function members; an empty member makes the command say it is
 * not available. State is shared through globals such as CurrentSessionIndex, SessionCount,
 * FormBusy, SessionDataSaved and SessionCommentsModified, and FormBusy, set by BusyScope, makes
 * Form_Unload refuse to close while a command runs.
 */
#include "views/frmVexaSummary.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTime>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "core/AutoDownload.h"
#include "core/DataOperations.h"
#include "core/File_IO.h"
#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "core/LanguageChange.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "core/frmSearchOptions.h"
#include "link/frmDownload.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/MenuBar.h"
#include "platform/RuntimeError.h"
#include "platform/Twips.h"
#include "platform/WaitCursor.h"
#include "platform/WidgetColours.h"
#include "views/SummaryFamilies.h"
#include "views/frmSessionAlarmSummary.h"
#include "views/frmVexaAlarms.h"
#include "views/frmShowAlarmSymbols.h"
#include "views/frmVexaLiteDtable.h"

namespace fenlor {

namespace {

using namespace Bgr;

// Places are kept in twips, as the layout was drawn; 15 twips make a pixel.
// Each box is as wide as the longest text it can hold at our dialog font (the
// design's widths suit a narrower font), and what stands to its right moves
// along with it.

constexpr int BoxHeight = 288;
// Margin is also taken twice off the session frame's width to size the session list, and starts
// the sensor grid's first column.
constexpr int Margin = 120;  // between a frame's edge and its first control, and between frames

// The selected session: the identity boxes hold 31 wide capitals (the Kiro
// Ultra's unit ID), the temperature boxes a signed temperature word in both
// scales.
constexpr int IdentityLabelLeft = Margin, IdentityLabelWidth = 1200;
// Each left is the previous left plus its width, so widening one box moves everything to its
// right: IdentityBoxLeft = 120 + 1200 = 1320.
constexpr int IdentityBoxLeft = IdentityLabelLeft + IdentityLabelWidth, IdentityBoxWidth = 5400;
// 1320 + 5400 + 120 = 6840, and TemperatureBoxLeft below is 6840 + 1100 = 7940.
constexpr int TemperatureLabelLeft = IdentityBoxLeft + IdentityBoxWidth + Margin, TemperatureLabelWidth = 1100;
constexpr int TemperatureBoxLeft = TemperatureLabelLeft + TemperatureLabelWidth, TemperatureBoxWidth = 2280;
constexpr int SelectedSessionLeft = Margin;
// The frame closes one margin past its last box: 7940 + 2280 + 120 = 10340 twips.
constexpr int SelectedSessionWidth = TemperatureBoxLeft + TemperatureBoxWidth + Margin;

// Session times: the boxes hold the latest stamp ("12/31/2053 12:59:59 PM")
// and the longest duration.
constexpr int TimeLabelLeft = 90, TimeLabelWidth = 1440;
// TimeBoxLeft = 90 + 1440 = 1530; the time boxes share TimeBoxWidth with the grid's two
// calibration date columns, since both hold a full stamp.
constexpr int TimeBoxLeft = TimeLabelLeft + TimeLabelWidth, TimeBoxWidth = 2280;
// The time frame starts one margin to the right of the selected-session frame: 120 + 10340 + 120 =
// 10580.
constexpr int SessionTimeLeft = SelectedSessionLeft + SelectedSessionWidth + Margin;
// The 90-twip inset is repeated on the right: 1530 + 2280 + 90 = 3900.
constexpr int SessionTimeWidth = TimeBoxLeft + TimeBoxWidth + TimeLabelLeft;

// Rows of the sensor grid and their design tops.
struct GridRow {
    const char* name;
    // Top in twips inside the sensor frame; rows sit 300 twips apart, from 480 for O2 to 1980 for
    // TOX3.
    int top;
};
// Order matters: GridRows[0] is the O2 row, whose top KP_KVL_SetAvailableControls hands to TOX1.
constexpr GridRow GridRows[] = {{"O2", 480}, {"LEL", 780}, {"HC", 1080}, {"TOX1", 1380}, {"TOX2", 1680}, {"TOX3", 1980}};
// These equal the TOX2 and TOX3 entries of GridRows; SwapTOX2AndTOX3FormPosition trades the two
// rows between these tops, so a change to one table must be made in the other too.
constexpr int TOX2Top = 1680;
constexpr int TOX3Top = 1980;

// Columns of the sensor grid, side by side 60 twips apart: name, width, left.
// Names hold five wide capitals (bold), serials six, the value columns a
// signed statistic word in ppm, the dates the latest stamp (the Kiro models
// show the time of their calibrations too).
struct GridColumn {
    const char* name;
    int width;
    // Zero until SideBySide fills it in.
    int left = 0;
};
constexpr int GridGap = 60;
// Runs at compile time: each column's left is the previous left plus the previous width plus
// GridGap, starting at Margin, so Name sits at 120, Serial_Num at 120 + 1110 + 60 = 1290 and Peak
// at 1290 + 1200 + 60 = 2550.
constexpr std::array<GridColumn, 9> SideBySide(std::array<GridColumn, 9> columns) {
    int left = Margin;
    for (GridColumn& column : columns) {
        column.left = left;
        left += column.width + GridGap;
    }
    return columns;
}
// With these widths the last column, Last_Span_Cal, ends up at left 11700 with width 2280.
constexpr std::array<GridColumn, 9> GridColumns = SideBySide({{
    {"Name", 1110},
    {"Serial_Num", 1200},
    {"Peak", 1320},
    {"Min", 1320},
    {"Peak_Stel", 1290},
    {"Twa", 1290},
    {"Ave", 1290},
    {"Last_Zero_Cal", TimeBoxWidth},
    {"Last_Span_Cal", TimeBoxWidth},
}});
// 11700 + 2280 + 95 = 14075 twips.
constexpr int SensorInformationWidth = GridColumns.back().left + GridColumns.back().width + 95;

// max(10580 + 3900, 120 + 14075) + 45 = 14480 + 45 = 14525 twips; with these constants the session
// time frame sets the width.
constexpr int SummaryWidth = std::max(SessionTimeLeft + SessionTimeWidth, Margin + SensorInformationWidth) + 45;
// Fixed height; the comment row, wrap text, picture and command frame below are placed at absolute
// tops within it, the command frame ending at 5280 + 990 = 6270.
constexpr int SummaryHeight = 6285;

// Looks a column up by name; a name not in GridColumns falls back to the Name column, so a
// misspelt name puts its box at the left instead of failing.
const GridColumn& Column(const QString& name) {
    for (const auto& column : GridColumns)
        if (name == QLatin1String(column.name)) return column;
    return GridColumns[0];
}

// The boxes each row has, by column; the O2 row's "Min" place holds txt_O2_Low.
QStringList RowColumns(const QString& row) {
    // O2 has no STEL, TWA or span date; the pnl_Sensor panels fill those three places in its row.
    if (row == "O2") return {"Name", "Serial_Num", "Peak", "Low", "Ave", "Last_Zero_Cal"};
    // LEL has no Min, STEL or TWA boxes; txt_LEL_PPM_Min, _Max and _Ave take those places.
    if (row == "LEL") return {"Name", "Serial_Num", "Peak", "Ave", "Last_Zero_Cal", "Last_Span_Cal"};
    // Every other row gets all nine columns in GridColumns order, the order the toxRows member
    // table in BuildControls relies on.
    return {"Name", "Serial_Num", "Peak", "Min", "Peak_Stel", "Twa", "Ave", "Last_Zero_Cal", "Last_Span_Cal"};
}

// True for Last_Zero_Cal and Last_Span_Cal, whose boxes are centred.
bool IsDateColumn(const QString& column) { return column.startsWith("Last_"); }

// Sets a flag for the life of the scope.
class BusyScope {
public:
    // The flag is set, not counted, so a nested BusyScope would clear it on leaving while the
    // outer scope is still open.
    explicit BusyScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyScope() { flag_ = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    // Refers to the caller's flag, such as FormBusy, which must outlive the scope.
    bool& flag_;
};

// A window that may not exist in this version: unloaded by its name.
void UnloadFormNamed(const QString& name) {
    // Every top-level widget with that object name is closed and then deleted by the event loop;
    // when none matches, nothing happens.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == name) {
            window->close();
            window->deleteLater();
        }
}

// The table windows of the session shown: once another session, a file or
// no session is shown, neither may come back with the old session's rows.
void UnloadSessionTables() {
    // Both table windows go, whichever one the shown family opened.
    UnloadForm<frmVexaLiteDtable>();
    UnloadFormNamed("frmKIRODtable");
}

// Names the missing feature and ProgramTitle; used when a family member or command is empty.
void NotAvailable(const QString& what) {
    MsgBox(QStringLiteral("%1 is not available in this version of %2.").arg(what, ProgramTitle), Mb::Information,
           ProgramTitle);
}

// Runs a family command, or says that this version has none.
void RunOrSayPending(const std::function<void()>& command, const QString& what) {
    // An empty std::function tests false, so a family without this member gets the message instead
    // of a call.
    if (command)
        command();
    else
        NotAvailable(what);
}

}  // namespace

void SessionComboBox::showPopup() {
    // The signal goes out before the list opens, so ListDroppedDown is already set when a choice
    // made in the list changes the index.
    emit droppedDown();
    QComboBox::showPopup();
}

// ---- Construction -------------------------------------------------------------------

frmVexaSummary::frmVexaSummary(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName("frmVexaSummary");
    // Placeholder title; ApplyModelLayout calls UpdateCaption for any model it knows.
    setWindowTitle("Vexa Session Data");
    // The layout was drawn for a small dialog font.
    QFont small = font();
    // Eight points, the size the twip widths above were chosen for.
    small.setPointSize(8);
    setFont(small);
    // The controls must exist before Form_Load, which translates them and lays them out for the
    // model.
    BuildControls();
    Form_Load();
    // Registered after loading, so a language change only redraws a window that is already set up.
    OnLanguageChange(this, [this] { ShowInNewLanguage(); });
}

// The captions are loaded again and the session shown is drawn again, so its
// words and the boxes the captions share with it (the combustible sensor's
// name) follow the new language; the comment typed so far stays with it.
void frmVexaSummary::ShowInNewLanguage() {
    LoadFormTranslation();
    const QString modelName = ModelName();
    SummaryFamily* family = FindSummaryFamily(modelName);
    // An unknown model, or a family without ShowSession, gets the new captions only.
    if (!family || !family->ShowSession) return;
    // Stored before ShowSession, so the typed comment is already with the session when it is drawn
    // again.
    SaveComments(modelName);
    family->ShowSession();
}

// The box belongs to the given frame, so its place is relative to that frame; it is read-only and
// shows " N/A" until a session fills it.
QLineEdit* frmVexaSummary::NewBox(QWidget* parent, const QString& name, int left, int top, int width) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setText(" N/A");
    box->setGeometry(TwipsRect(left, top, width, BoxHeight));
    return box;
}

void frmVexaSummary::BuildControls() {
    // Labels take a pixel rectangle that the caller has already converted from twips.
    auto label = [](QWidget* parent, const QString& name, const QString& text, QRect place) {
        auto* l = new QLabel(text, parent);
        l->setObjectName(name);
        l->setGeometry(place);
        return l;
    };

    // Menus: File, and the alarm display menu that nothing shows.
    mnuBar = new MenuBar(this);
    mnuBar->setObjectName("mnuBar");
    mnuFile = mnuBar->addMenu("&File");
    mnuFile->setObjectName("mnuFile");
    // One action per mnuFileItem slot; indices 1, 4, 6 and 8 are separators, whose clicks
    // mnuFileItem_Click ignores, and the rest get their texts in LoadFormTranslation.
    for (int i = 0; i < int(mnuFileItem.size()); ++i) {
        QAction* item = mnuFile->addAction(QString());
        item->setObjectName(QStringLiteral("mnuFileItem(%1)").arg(i));
        if (i == 1 || i == 4 || i == 6 || i == 8) item->setSeparator(true);
        // The index is captured by value, so each item calls mnuFileItem_Click with its own slot.
        connect(item, &QAction::triggered, this, [this, i] { mnuFileItem_Click(i); });
        mnuFileItem[i] = item;
    }
    // Save starts disabled; ApplyModelLayout enables it from DataFileAvailable, and a successful
    // save enables it again.
    mnuFileItem[2]->setEnabled(false);
    mnuAlarmDisplay = mnuBar->addMenu("&Alarm Display");
    mnuAlarmDisplay->setObjectName("mnuAlarmDisplay");
    // Nothing in this file makes this menu visible.
    mnuAlarmDisplay->menuAction()->setVisible(false);
    connect(mnuAlarmDisplay->menuAction(), &QAction::triggered, this,
            [] { ShowModal(LoadedForm<frmShowAlarmSymbols>()); });

    canvas = new QWidget(this);
    canvas->setObjectName("canvas");
    // Fixed to the whole summary frame, 14525 by 6285 twips, so the fixed-size layout takes the
    // dialog's size from here.
    canvas->setFixedSize(TwipsToPixels(SummaryWidth), TwipsToPixels(SummaryHeight));

    fra_Session_Summary = new QGroupBox(canvas);
    fra_Session_Summary->setObjectName("fra_Session_Summary");
    fra_Session_Summary->setGeometry(TwipsRect(0, 0, SummaryWidth, SummaryHeight));

    // The selected session: list and identity.
    fra_Selected_Session = new QGroupBox(fra_Session_Summary);
    fra_Selected_Session->setObjectName("fra_Selected_Session");
    fra_Selected_Session->setGeometry(TwipsRect(SelectedSessionLeft, 240, SelectedSessionWidth, 1640));
    cbo_DL_Sessions = new SessionComboBox(fra_Selected_Session);
    cbo_DL_Sessions->setObjectName("cbo_DL_Sessions");
    cbo_DL_Sessions->setToolTip("Available Sessions displayed in a list format");
    // Spans the frame less one margin on each side: 10340 - 240 = 10100 twips.
    cbo_DL_Sessions->setGeometry(TwipsRect(Margin, 300, SelectedSessionWidth - 2 * Margin, 330));
    connect(cbo_DL_Sessions, &SessionComboBox::droppedDown, this, &frmVexaSummary::cbo_DL_Sessions_DropDown);
    // Every change of the list's selection is a Click; only one after a
    // drop-down loads a session.
    connect(cbo_DL_Sessions, &QComboBox::currentIndexChanged, this, &frmVexaSummary::cbo_DL_Sessions_Click);
    connect(cbo_DL_Sessions, &QComboBox::activated, this, &frmVexaSummary::cbo_DL_Sessions_Click);

    // Labels sit to the left of their boxes in two columns; the rows differ only in their tops:
    // 720, 1020 and 1320.
    const auto identity = [&](const char* labelName, const int top) {
        return label(fra_Selected_Session, labelName, QString(),
                     TwipsRect(IdentityLabelLeft, top, IdentityLabelWidth, BoxHeight));
    };
    const auto temperature = [&](const char* labelName, const int top) {
        return label(fra_Selected_Session, labelName, QString(),
                     TwipsRect(TemperatureLabelLeft, top, TemperatureLabelWidth, BoxHeight));
    };
    lbl_Serial_Num = identity("lbl_Serial_Num", 720);
    // A label, not a box, narrower than the identity boxes; it is framed and filled so that it
    // looks like the boxes around it.
    lbl_Serial_Num_Value = label(fra_Selected_Session, "lbl_Serial_Num_Value", " N/A",
                                 TwipsRect(IdentityBoxLeft, 720, 1500, BoxHeight));
    lbl_Serial_Num_Value->setFrameShape(QFrame::Box);
    lbl_Serial_Num_Value->setAutoFillBackground(true);
    SetForeColour(lbl_Serial_Num_Value, QPalette::Window, 0xFFFFFF);
    lbl_UserID = identity("lbl_UserID", 1020);
    txt_User_ID = NewBox(fra_Selected_Session, "txt_User_ID", IdentityBoxLeft, 1020, IdentityBoxWidth);
    lbl_Location = identity("lbl_Location", 1320);
    txt_Location = NewBox(fra_Selected_Session, "txt_Location", IdentityBoxLeft, 1320, IdentityBoxWidth);
    lbl_Maximum = temperature("lbl_Maximum", 720);
    txt_Peak_Temp = NewBox(fra_Selected_Session, "txt_Peak_Temp", TemperatureBoxLeft, 720, TemperatureBoxWidth);
    lbl_Min = temperature("lbl_Min", 1020);
    txt_Low_Temp = NewBox(fra_Selected_Session, "txt_Low_Temp", TemperatureBoxLeft, 1020, TemperatureBoxWidth);
    lbl_SW_Version = temperature("lbl_SW_Version", 1320);
    txt_SW_Version = NewBox(fra_Selected_Session, "txt_SW_Version", TemperatureBoxLeft, 1320, TemperatureBoxWidth);
    // Hidden here; ApplyModelLayout shows the version only for the models whose branch calls
    // showVersion.
    lbl_SW_Version->setVisible(false);
    txt_SW_Version->setVisible(false);

    // Session times.
    fra_Session_Time = new QGroupBox(fra_Session_Summary);
    fra_Session_Time->setObjectName("fra_Session_Time");
    fra_Session_Time->setGeometry(TwipsRect(SessionTimeLeft, 240, SessionTimeWidth, 1640));
    // Member pointers and names are listed in the same order, so row i of both tables is one label
    // and box pair.
    const std::array<std::pair<QLabel**, QLineEdit**>, 5> times{{{&lbl_Started, &txt_Started},
                                                                 {&lbl_Completed, &txt_Completed},
                                                                 {&lbl_Interval, &txt_DL_Interval},
                                                                 {&lbl_Duration, &txt_Duration},
                                                                 {&lbl_Data_Points, &txt_Session_Data_Points}}};
    const char* timeNames[5][2] = {{"lbl_Started", "txt_Started"},
                                   {"lbl_Completed", "txt_Completed"},
                                   {"lbl_Interval", "txt_DL_Interval"},
                                   {"lbl_Duration", "txt_Duration"},
                                   {"lbl_Data_Points", "txt_Session_Data_Points"}};
    for (int i = 0; i < 5; ++i) {
        // Tops 240, 510, 780, 1050 and 1320, each 270 twips below the last.
        const int top = 240 + i * 270;
        *times[i].first =
            label(fra_Session_Time, timeNames[i][0], QString(), TwipsRect(TimeLabelLeft, top, TimeLabelWidth, BoxHeight));
        *times[i].second = NewBox(fra_Session_Time, timeNames[i][1], TimeBoxLeft, top, TimeBoxWidth);
    }

    // The sensor grid.
    fra_Sensor_Information = new QGroupBox(fra_Session_Summary);
    fra_Sensor_Information->setObjectName("fra_Sensor_Information");
    fra_Sensor_Information->setGeometry(TwipsRect(Margin, 1920, SensorInformationWidth, 3090));
    // Each heading's second name picks its GridColumn, so the heading is centred over the boxes
    // below it.
    const char* headings[9][2] = {{"lbl_Sensor", "Name"},     {"lbl_SerialNum", "Serial_Num"},
                                  {"lbl_PEAK", "Peak"},       {"lbl_LOW", "Min"},
                                  {"lbl_PeakStel", "Peak_Stel"}, {"lbl_TWA", "Twa"},
                                  {"lbl_Average", "Ave"},     {"lbl_LastZero", "Last_Zero_Cal"},
                                  {"lbl_LastSpan", "Last_Span_Cal"}};
    std::array<QLabel**, 9> headingMembers{&lbl_Sensor, &lbl_SerialNum, &lbl_PEAK,    &lbl_LOW,     &lbl_PeakStel,
                                           &lbl_TWA,    &lbl_Average,   &lbl_LastZero, &lbl_LastSpan};
    for (int i = 0; i < 9; ++i) {
        const GridColumn& column = Column(headings[i][1]);
        *headingMembers[i] = label(fra_Sensor_Information, headings[i][0], QString(),
                                   TwipsRect(column.left, 220, column.width, 240));
        (*headingMembers[i])->setAlignment(Qt::AlignCenter);
    }
    for (const GridRow& row : GridRows) {
        for (const QString& columnName : RowColumns(row.name)) {
            // The O2 row's Low box sits in the Min column but keeps the name txt_O2_Low.
            const GridColumn& column = Column(columnName == "Low" ? QStringLiteral("Min") : columnName);
            // The txt_<row>_<column> object names are how RowBoxes, ApplyModelLayout and the
            // member lookups below find the boxes again, so all of them must use the same
            // spelling.
            QLineEdit* box = NewBox(fra_Sensor_Information, QStringLiteral("txt_%1_%2").arg(row.name, columnName),
                                    column.left, row.top, column.width);
            // Names go left, calibration dates centred and numbers right.
            box->setAlignment(columnName == "Name"       ? Qt::AlignLeft
                              : IsDateColumn(columnName) ? Qt::AlignCenter
                                                         : Qt::AlignRight);
        }
        const QString name = QStringLiteral(" %1").arg(row.name);
        // Found by name just after it was made; the row's Name box gets the row name with a
        // leading space, in bold.
        QLineEdit* nameBox = fra_Sensor_Information->findChild<QLineEdit*>(QStringLiteral("txt_%1_Name").arg(row.name));
        nameBox->setText(name);
        QFont bold = nameBox->font();
        bold.setBold(true);
        nameBox->setFont(bold);
    }
    // The three LEL ppm boxes fill the LEL row's empty Min, STEL and TWA places, at the LEL top of
    // 780.
    for (const char* name : {"txt_LEL_PPM_Min", "txt_LEL_PPM_Max", "txt_LEL_PPM_Ave"}) {
        const GridColumn& column = Column(QString(name) == "txt_LEL_PPM_Min"   ? "Min"
                                          : QString(name) == "txt_LEL_PPM_Max" ? "Peak_Stel"
                                                                               : "Twa");
        QLineEdit* box = NewBox(fra_Sensor_Information, name, column.left, 780, column.width);
        box->setAlignment(Qt::AlignRight);
        box->setAutoFillBackground(true);
        SetForeColour(box, QPalette::Base, LightGrey);
    }
    // Panels 3, 5 and 9 cover the O2 row's empty STEL, TWA and span places, at its top of 480.
    for (int index : {3, 5, 9}) {
        auto* panel = new QFrame(fra_Sensor_Information);
        panel->setObjectName(QStringLiteral("pnl_Sensor(%1)").arg(index));
        const GridColumn& column = Column(index == 3 ? "Peak_Stel" : index == 5 ? "Twa" : "Last_Span_Cal");
        panel->setGeometry(TwipsRect(column.left, 480, column.width, BoxHeight));
        panel->setAutoFillBackground(true);
        SetForeColour(panel, QPalette::Window, LightGrey);
        panel->setFrameShape(QFrame::Panel);
        pnl_Sensor[index] = panel;
    }
    // Looked up after creation; a misspelt name yields null.
    auto box = [this](const char* name) { return fra_Sensor_Information->findChild<QLineEdit*>(name); };
    txt_O2_Name = box("txt_O2_Name");
    txt_O2_Serial_Num = box("txt_O2_Serial_Num");
    txt_O2_Peak = box("txt_O2_Peak");
    txt_O2_Low = box("txt_O2_Low");
    txt_O2_Ave = box("txt_O2_Ave");
    txt_O2_Last_Zero_Cal = box("txt_O2_Last_Zero_Cal");
    txt_LEL_Name = box("txt_LEL_Name");
    txt_LEL_Serial_Num = box("txt_LEL_Serial_Num");
    txt_LEL_Peak = box("txt_LEL_Peak");
    txt_LEL_Ave = box("txt_LEL_Ave");
    txt_LEL_Last_Zero_Cal = box("txt_LEL_Last_Zero_Cal");
    txt_LEL_Last_Span_Cal = box("txt_LEL_Last_Span_Cal");
    txt_LEL_PPM_Min = box("txt_LEL_PPM_Min");
    txt_LEL_PPM_Max = box("txt_LEL_PPM_Max");
    txt_LEL_PPM_Ave = box("txt_LEL_PPM_Ave");
    // Each array lists its members in the order RowColumns gives for these rows, so position i
    // receives column i.
    const std::array<std::pair<const char*, std::array<QLineEdit**, 9>>, 4> toxRows{{
        {"HC",
         {&txt_HC_Name, &txt_HC_Serial_Num, &txt_HC_Peak, &txt_HC_Min, &txt_HC_Peak_Stel, &txt_HC_Twa, &txt_HC_Ave,
          &txt_HC_Last_Zero_Cal, &txt_HC_Last_Span_Cal}},
        {"TOX1",
         {&txt_TOX1_Name, &txt_TOX1_Serial_Num, &txt_TOX1_Peak, &txt_TOX1_Min, &txt_TOX1_Peak_Stel, &txt_TOX1_Twa,
          &txt_TOX1_Ave, &txt_TOX1_Last_Zero_Cal, &txt_TOX1_Last_Span_Cal}},
        {"TOX2",
         {&txt_TOX2_Name, &txt_TOX2_Serial_Num, &txt_TOX2_Peak, &txt_TOX2_Min, &txt_TOX2_Peak_Stel, &txt_TOX2_Twa,
          &txt_TOX2_Ave, &txt_TOX2_Last_Zero_Cal, &txt_TOX2_Last_Span_Cal}},
        {"TOX3",
         {&txt_TOX3_Name, &txt_TOX3_Serial_Num, &txt_TOX3_Peak, &txt_TOX3_Min, &txt_TOX3_Peak_Stel, &txt_TOX3_Twa,
          &txt_TOX3_Ave, &txt_TOX3_Last_Zero_Cal, &txt_TOX3_Last_Span_Cal}},
    }};
    for (const auto& [row, members] : toxRows) {
        const QStringList columns = RowColumns(row);
        for (int i = 0; i < columns.size(); ++i)
            *members[i] = fra_Sensor_Information->findChild<QLineEdit*>(QStringLiteral("txt_%1_%2").arg(row, columns[i]));
    }
    // Design greys: the O2 and LEL averages and the HC STEL, TWA and average.
    for (QLineEdit* grey : {txt_O2_Ave, txt_LEL_Ave, txt_HC_Peak_Stel, txt_HC_Twa, txt_HC_Ave}) {
        // Background and text get the same colour, so nothing these boxes hold shows.
        SetForeColour(grey, QPalette::Base, LightGrey);
        SetForeColour(grey, QPalette::Text, LightGrey);
    }
    // The HC and TOX3 rows appear only for the models that have them.
    for (QLineEdit* hidden : RowBoxes("HC")) hidden->setVisible(false);
    for (QLineEdit* hidden : RowBoxes("TOX3")) hidden->setVisible(false);

    // Hidden below; RemoveHCControls hides these two again along with the HC row.
    lbl_HC_Cal_Gas_Type = label(fra_Sensor_Information, "lbl_HC_Cal_Gas_Type", QString(), TwipsRect(120, 2400, 4500, 255));
    lbl_HC_Cal_Gas_Ratio = label(fra_Sensor_Information, "lbl_HC_Cal_Gas_Ratio", QString(), TwipsRect(4740, 2400, 4600, 255));
    lbl_SessionInfo = label(fra_Sensor_Information, "lbl_SessionInfo", QString(), TwipsRect(120, 2700, 9200, 255));
    for (QLabel* hidden : {lbl_HC_Cal_Gas_Type, lbl_HC_Cal_Gas_Ratio, lbl_SessionInfo}) hidden->setVisible(false);

    // Comment, wrap text, picture and commands.
    lbl_Comments = label(fra_Session_Summary, "lbl_Comments", QString(), TwipsRect(240, 5040, 1400, BoxHeight));
    // Made directly rather than through NewBox, because it must be editable and start empty.
    txt_Comments = new QLineEdit(fra_Session_Summary);
    txt_Comments->setObjectName("txt_Comments");
    txt_Comments->setGeometry(TwipsRect(1680, 5040, 7920, BoxHeight));
    txt_Comments->setToolTip("Enter comments about the session up to a maximum of 80 characters");
    txt_Comments->setMaxLength(80);
    desktop::KeepOnly(*txt_Comments, CommentField());
    // The dialog sees this box's focus-in through eventFilter.
    txt_Comments->installEventFilter(this);

    // Form_Load clears this text straight away.
    lblWrapInfo = label(fra_Session_Summary, "lblWrapInfo", "Datalogger Wrapping Info", TwipsRect(960, 5400, 2820, 600));
    lblWrapInfo->setAlignment(Qt::AlignCenter);
    lblWrapInfo->setWordWrap(true);
    SetForeColour(lblWrapInfo, QPalette::WindowText, 255);
    QFont boldWrap = lblWrapInfo->font();
    boldWrap.setBold(true);
    lblWrapInfo->setFont(boldWrap);

    img_Instrument = label(fra_Session_Summary, "img_Instrument", QString(), TwipsRect(240, 5520, 615, 615));
    img_Instrument->setScaledContents(true);

    fra_Command_Buttons = new QGroupBox(fra_Session_Summary);
    fra_Command_Buttons->setObjectName("fra_Command_Buttons");
    fra_Command_Buttons->setGeometry(TwipsRect(3840, 5280, 5760, 990));
    // Index 7 has no caption, so no button is made and CB[7] stays null; the other loops over CB
    // either check for null or stop at 6.
    const char* captions[9] = {"&Details...", "&Next >>", "<< P&revious", "&Table",        "&Graphs",
                               "&Print",      "&Alarms",  nullptr,        "Peak Info..."};
    const char* tips[9] = {"list special events(alarm, etc..) occurring during the session",
                           "Next session",
                           "Previous session",
                           "Displays session data in table format",
                           "Shows graphs for each installed sensor",
                           "Print the current session",
                           "Displays the alarm set points during the session",
                           nullptr,
                           ""};
    // place counts only the buttons made, so the skipped index leaves no gap: CB(8) is place 7, at
    // left 60 + 3 × 1420 = 4320 and top 180 + 390 = 570.
    int place = 0;
    for (int i = 0; i < int(CB.size()); ++i) {
        if (!captions[i]) continue;
        auto* button = new QPushButton(captions[i], fra_Command_Buttons);
        button->setObjectName(QStringLiteral("CB(%1)").arg(i));
        button->setToolTip(tips[i]);
        button->setGeometry(TwipsRect(60 + (place % 4) * 1420, 180 + (place / 4) * 390, 1380, 360));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, i] { CB_Click(i); });
        CB[i] = button;
        ++place;
    }
    // The Details and Peak Info buttons are hidden, though CB_Click still handles 0 and 8.
    CB[0]->setVisible(false);
    CB[8]->setVisible(false);

    // Status bar: action, alarm and clock panels.
    stb_Main = new QStatusBar(this);
    stb_Main->setObjectName("stb_Main");
    stb_Main->setSizeGripEnabled(false);
    // Panels 1 to 3 are used; slot 0 of stb_Panels is left alone here.
    for (int i = 1; i <= 3; ++i) {
        stb_Panels[i] = new QLabel(stb_Main);
        stb_Panels[i]->setObjectName(QStringLiteral("stb_Main.Panels(%1)").arg(i));
        stb_Panels[i]->setFrameShape(QFrame::StyledPanel);
    }
    stb_Panels[1]->setToolTip("Current Action");
    stb_Panels[2]->setToolTip("Alarm Condition");
    // The action panel stretches three times as much as the alarm panel, and the clock stays at
    // the right.
    stb_Main->addWidget(stb_Panels[1], 3);
    stb_Main->addWidget(stb_Panels[2], 1);
    stb_Main->addPermanentWidget(stb_Panels[3]);
    SetForeColour(stb_Panels[2], QPalette::WindowText, 255);
    auto* clock = new QTimer(this);
    // Twelve-hour time with AM or PM; it is also set once straight away, so the panel is not empty
    // for the first second.
    auto showTime = [this] { stb_Panels[3]->setText(QTime::currentTime().toString("h:mm AP")); };
    connect(clock, &QTimer::timeout, this, showTime);
    showTime();
    clock->start(1000);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(mnuBar);
    layout->addWidget(canvas);
    layout->addWidget(stb_Main);
    // SetFixedSize makes the dialog take exactly the size the menu, canvas and status bar ask for.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// ---- Loading, activation and closing -------------------------------------------------

QString frmVexaSummary::ModelName() {
    // Types outside 1 to InstrumentTypeCount give an empty name, which ApplyModelLayout's list
    // does not hold.
    if (CurrentInstrumentType < 1 || CurrentInstrumentType > InstrumentTypeCount) return QString();
    return InstrumentTypeNames[CurrentInstrumentType];
}

void frmVexaSummary::Form_Load() {
    // The busy cursor stays up for the whole load.
    WaitCursor wait;
    const QString modelName = ModelName();
    LoadFormTranslation();
    lblWrapInfo->setText(QString());
    // Help context ids are set only when a help file exists; a zero in contexts leaves that button
    // without one, as for slots 7 and 8.
    if (HelpFileExists) {
        setProperty("HelpContextID", 1038);
        cbo_DL_Sessions->setProperty("HelpContextID", 1037);
        const int contexts[9] = {1038, 1050, 1050, 1048, 1040, 1051, 1039, 0, 0};
        for (int i = 0; i < int(CB.size()); ++i)
            if (CB[i] && contexts[i]) CB[i]->setProperty("HelpContextID", contexts[i]);
    }
    // Action 20 clears the panel and ignores the text.
    UpdateACTIONPanel(20, " ");
    SessionCommentsModified = false;
    {
        // FormBusy stays set while the icon and layout are applied, so Form_Unload refuses any
        // close tried in the meantime.
        BusyScope busy(FormBusy);
        SetFormIconForType(this, CurrentInstrumentType);
        ApplyModelLayout(modelName);
    }
    SummaryWindowOpen = true;
    // Graph and table data are marked not ready for the newly loaded window.
    GraphDataReady = false;
    TableDataReady = false;
}

void frmVexaSummary::ApplyModelLayout(const QString& modelName) {
    // A model outside this list keeps the layout as built and the placeholder title.
    static const QStringList knownModels{"Halvex 3", "Vexa 5",       "Vexa Lite",     "Vexa Ultra",
                                         "KiroPro",  "KiroLtd",      "KiroVision EX", "KiroVision IR",
                                         "Dorrun",   "Sableon",      "Kiro/Ozvi Ultra"};
    if (!knownModels.contains(modelName)) return;
    UpdateCaption(modelName);
    // Min is left out, so showRow never shows a Min box; those of HC and TOX3 stay hidden as
    // built.
    const QStringList shownColumns{"Name", "Serial_Num", "Peak", "Peak_Stel", "Twa", "Ave", "Last_Zero_Cal",
                                   "Last_Span_Cal"};
    auto showRow = [&](const QString& row) {
        for (const QString& column : shownColumns) findChild<QLineEdit*>(QStringLiteral("txt_%1_%2").arg(row, column))->show();
    };
    auto showVersion = [&] {
        lbl_SW_Version->show();
        txt_SW_Version->show();
    };
    // kiro covers every listed name that starts with Kiro except the last one in the list.
    const bool kiro = modelName.startsWith("Kiro") && modelName != "Kiro/Ozvi Ultra";
    // Only these two branches show HC or TOX3: the first shows both rows and the version, the
    // second shows TOX3 and the version.
    if (modelName == "Halvex 3") {
        showRow("TOX3");
        showRow("HC");
        showVersion();
    } else if (modelName == "Vexa 5") {
        showRow("TOX3");
        showVersion();
    } else if (modelName == "Vexa Lite" || kiro || modelName == "Dorrun" || modelName == "Sableon") {
        showVersion();
    }
    // These models show no user or location.
    if (kiro || modelName == "Dorrun" || modelName == "Sableon")
        for (QWidget* hidden : std::initializer_list<QWidget*>{lbl_Location, txt_Location, lbl_UserID, txt_User_ID})
            hidden->hide();
    // TOX1 moves up into the O2 row's place.
    if (kiro) KP_KVL_SetAvailableControls();
    // This model also hides the temperatures, the version, the LEL and TOX2 rows and the LEL ppm
    // boxes, and greys some O2 and TOX1 boxes.
    if (modelName == "Kiro/Ozvi Ultra") {
        for (QWidget* hidden : std::initializer_list<QWidget*>{lbl_Location, txt_Location, lbl_Maximum, txt_Peak_Temp,
                                                               lbl_Min, txt_Low_Temp, lbl_SW_Version, txt_SW_Version,
                                                               txt_LEL_PPM_Min, txt_LEL_PPM_Max, txt_LEL_PPM_Ave})
            hidden->hide();
        for (QLineEdit* hidden : RowBoxes("LEL")) hidden->hide();
        for (QLineEdit* hidden : RowBoxes("TOX2")) hidden->hide();
        for (QLineEdit* grey : {txt_O2_Serial_Num, txt_O2_Low, txt_O2_Ave, txt_TOX1_Serial_Num, txt_TOX1_Min})
            SetForeColour(grey, QPalette::Base, LightGrey);
    }
    // Whatever the model, these two Min boxes stay hidden.
    txt_TOX3_Min->hide();
    txt_HC_Min->hide();
    txt_Comments->setMaxLength(80);
    mnuFileItem[2]->setEnabled(DataFileAvailable);
}

QString frmVexaSummary::ModelWord(const QString& modelName) {
    // A family's own word wins; otherwise the two names on the next line share one combined word,
    // and any other name is used as it is.
    if (const SummaryFamily* family = FindSummaryFamily(modelName); family && family->ModelWord)
        return family->ModelWord();
    if (modelName == "KiroPro" || modelName == "KiroLtd") return QStringLiteral("KiroPro/Ltd");
    return modelName;
}

void frmVexaSummary::UpdateCaption(const QString& modelName, int summaryText) {
    // The model word, then the summary text, then " - " and the file name if a file path is set;
    // for example, with path /x/run.dat the caption ends in " - run.dat".
    QString caption = ModelWord(modelName) + UITexts[summaryText];
    if (!CurrentDataFilePath.isEmpty()) caption += " - " + FileNameFromPath(CurrentDataFilePath);
    setWindowTitle(caption);
}

void frmVexaSummary::LoadFormTranslation() {
    const QString modelName = ModelName();
    mnuFile->setTitle(UITexts[18]);
    // Pairs of menu slot and UITexts index; the separators get no text.
    const std::array<std::pair<int, int>, 6> items{{{0, 19}, {2, 775}, {3, 302}, {5, 21}, {7, 776}, {9, 23}}};
    for (const auto& [item, text] : items) mnuFileItem[item]->setText(UITexts[text]);
    if (modelName == "Vexa Ultra" || modelName == "Vexa 5") {
        // Only these two models number the session in the frame title: one adds one to the stored
        // index and the other shows it as stored, so index 2 of 5 reads as 3 and as 2.
        const int shown = modelName == "Vexa Ultra" ? CurrentSessionIndex + 1 : CurrentSessionIndex;
        fra_Selected_Session->setTitle(" " + UITexts[943] + " " + QString::number(shown) + UITexts[574] +
                                       QString::number(SessionCount));
        UpdateCaption(modelName);
    }
    fra_Session_Summary->setTitle(UITexts[777]);
    lbl_Location->setText(UITexts[732]);
    lbl_Maximum->setText(UITexts[733]);
    lbl_Min->setText(UITexts[734]);
    lbl_SW_Version->setText(UITexts[728]);
    fra_Session_Time->setTitle(UITexts[735]);
    lbl_Started->setText(UITexts[736]);
    lbl_Completed->setText(UITexts[737]);
    lbl_Duration->setText(UITexts[1334]);
    lbl_Interval->setText(UITexts[739]);
    lbl_Data_Points->setText(UITexts[740]);
    fra_Sensor_Information->setTitle(UITexts[741]);
    const std::array<QLabel*, 9> headings{lbl_Sensor, lbl_SerialNum, lbl_PEAK,    lbl_LOW,     lbl_PeakStel,
                                          lbl_TWA,    lbl_Average,   lbl_LastZero, lbl_LastSpan};
    // The headings take nine consecutive texts starting at 742, in column order.
    for (int i = 0; i < 9; ++i) headings[i]->setText(UITexts[742 + i]);
    lbl_Comments->setText(UITexts[751]);
    // Buttons 0 to 6 take texts 778 to 784; CB(8) keeps the caption it was built with.
    for (int i = 0; i <= 6; ++i) CB[i]->setText(UITexts[778 + i]);
    txt_LEL_Name->setText(" " + UITexts[360]);

    // The identity label texts depend on the model; the last branch covers every other model,
    // unknown ones included.
    if (modelName == "KiroPro" || modelName == "KiroLtd") {
        lbl_Serial_Num->setText(UITexts[743]);
    } else if (modelName == "Dorrun" || modelName == "Sableon") {
        lbl_UserID->setText(UITexts[863]);
        lbl_Serial_Num->setText(UITexts[743]);
    } else if (modelName == "Kiro/Ozvi Ultra") {
        lbl_UserID->setText(UITexts[863]);
        lbl_Serial_Num->setText(UITexts[892]);
    } else {
        lbl_UserID->setText(UITexts[731]);
        lbl_Serial_Num->setText(UITexts[892]);
    }
}

void frmVexaSummary::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Activation work runs once the window is up, from the event loop.
    QTimer::singleShot(0, this, &frmVexaSummary::Form_Activate);
}

void frmVexaSummary::LoadPEAKRESETInfo() {
    // AlarmSummaryMode is set to 20 before the window is loaded, unlike the 10 that CB_Click sets.
    AlarmSummaryMode = 20;
    frmSessionAlarmSummary& note = LoadedForm<frmSessionAlarmSummary>();
    // The window's earlier text is cleared before this note is added.
    note.rtb_Session_Alarms->clear();
    note.DisplayData(UITexts[1269], 255);
}

void frmVexaSummary::Form_Activate() {
    // Only an unattended download acts here, and only if the window is still visible when the
    // queued call runs.
    if (!AutoDownloadMode || !isVisible()) return;
    try {
        // The path is built from WriteDirectory, AutoDLPrefix and the type; the session is then
        // saved through the Save item and the window closed, and in this mode the close asks
        // nothing about an unsaved session.
        CurrentDataFilePath = BuildDownloadFileName(WriteDirectory, AutoDLPrefix, CurrentInstrumentType);
        UpdateACTIONPanel(10, UITexts[721] + CurrentDataFilePath);
        mnuFileItem_Click(2);
        close();
        // Cleared after the close, so the session list counts as unfilled for the next run.
        SessionListFilled = false;
    } catch (const RuntimeError& error) {
        // A RuntimeError from building the name, saving or closing is reported here and not passed
        // on.
        MsgBox("Error: " + QString::number(error.Number) + "\r\n\r\nDescription: " + error.Description, Mb::Critical,
               "Error in Session Sumary Activate Event");
    }
}

bool frmVexaSummary::Form_Unload() {
    // No close while a command holds FormBusy; closeEvent then ignores the event.
    if (FormBusy) return false;
    if (!SessionDataSaved) {
        // An unattended download has nobody to ask: its results file tells
        // of the failed save, and the next instrument's turn comes.
        if (!AutoDownloadMode && MsgBox(UITexts[790], Mb::YesNo | Mb::Question, UITexts[791]) == Mb::No)
            return false;
    } else if (SessionCommentsModified) {
        // A saved session whose comment was touched asks too; entering the comment box is enough
        // to count as touching it.
        if (MsgBox(UITexts[792], Mb::YesNo | Mb::Question, UITexts[793]) == Mb::No) return false;
    }
    CurrentDataFilePath.clear();
    SummaryWindowOpen = false;
    // Resets the download window's status line, if that window is loaded.
    if (IsLoaded<frmDownload>()) LoadedForm<frmDownload>().DisplayStatusLine(true, 0, " ");
    // The main window is repainted by its object name.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == "frmMain") window->update();
    // The table windows go with the summary.
    UnloadSessionTables();
    return true;
}

void frmVexaSummary::closeEvent(QCloseEvent* event) {
    if (!Form_Unload()) {
        event->ignore();
        return;
    }
    // While QDialog::closeEvent runs it calls reject; the flag sends that call to QDialog::reject
    // instead of back into close, which would ask the questions again.
    Unloading = true;
    QDialog::closeEvent(event);
    Unloading = false;
    // The slot is released only for a close that was accepted.
    if (!event->isAccepted()) return;
    ReleaseFormSlot(this);
}

// Escape closes the window like its close box, with the same questions.
void frmVexaSummary::reject() {
    if (Unloading)
        QDialog::reject();
    else
        close();
}

// ---- Status panels and buttons ------------------------------------------------------------

void frmVexaSummary::UpdateACTIONPanel(int action, const QString& text) {
    // 10 sets the text, 20 clears it and ignores the text, and any other action does nothing.
    if (action == 10)
        stb_Panels[1]->setText(text);
    else if (action == 20)
        stb_Panels[1]->setText(QString());
}

void frmVexaSummary::UpdateALARMPanel(int action, const QString& text) {
    // The alarm panel is visible only while it holds text.
    if (action == 10) {
        stb_Panels[2]->setText(text);
        stb_Panels[2]->setVisible(true);
    } else if (action == 20) {
        stb_Panels[2]->setText(QString());
        stb_Panels[2]->setVisible(false);
    }
}

void frmVexaSummary::CommandBtnDisable() {
    // The null CB[7] is skipped; the File menu is disabled with the buttons, so no file command
    // can start while another command runs.
    for (QPushButton* button : CB)
        if (button) button->setEnabled(false);
    mnuFile->setEnabled(false);
}

void frmVexaSummary::CommandBtnEnable() {
    for (QPushButton* button : CB)
        if (button) button->setEnabled(true);
    mnuFile->setEnabled(true);
}

// ---- Sensor rows -----------------------------------------------------------------------------

std::vector<QLineEdit*> frmVexaSummary::RowBoxes(const QString& row) const {
    // One entry per column of the row, in RowColumns order: six for O2 and LEL, nine for the
    // others.
    std::vector<QLineEdit*> boxes;
    for (const QString& column : RowColumns(row))
        boxes.push_back(findChild<QLineEdit*>(QStringLiteral("txt_%1_%2").arg(row, column)));
    return boxes;
}

void frmVexaSummary::RemoveRow(const QString& row) {
    // Each box is hidden, set to one space and given Green text.
    for (QLineEdit* box : RowBoxes(row)) {
        box->setVisible(false);
        SetForeColour(box, QPalette::Text, Green);
        box->setText(" ");
        // Only the calibration date boxes lose their tool tips.
        if (box->objectName().contains("_Last_")) box->setToolTip(QString());
    }
}

void frmVexaSummary::RemoveO2Controls() {
    RemoveRow("O2");
    // The three O2 panels are hidden as well.
    for (int index : {3, 5, 9}) pnl_Sensor[index]->setVisible(false);
}

void frmVexaSummary::RemoveLELControls() {
    RemoveRow("LEL");
    for (QLineEdit* box : {txt_LEL_PPM_Min, txt_LEL_PPM_Max, txt_LEL_PPM_Ave}) box->setVisible(false);
}

void frmVexaSummary::RemoveHCControls() {
    RemoveRow("HC");
    lbl_HC_Cal_Gas_Type->setVisible(false);
    lbl_HC_Cal_Gas_Ratio->setVisible(false);
}

void frmVexaSummary::RemoveTOX1Controls() {
    RemoveRow("TOX1");
    txt_TOX1_Peak_Stel->setToolTip(QString());
}

void frmVexaSummary::RemoveTOX2Controls() {
    RemoveRow("TOX2");
    txt_TOX2_Peak_Stel->setToolTip(QString());
}

void frmVexaSummary::RemoveTOX3Controls() {
    RemoveRow("TOX3");
    txt_TOX3_Peak_Stel->setToolTip(QString());
}

void frmVexaSummary::SetRowTop(const QString& row, int top) {
    // Keeps each box's x and sets its top inside the sensor frame; for example, 480 twips is 32
    // pixels at 15 twips a pixel.
    for (QLineEdit* box : RowBoxes(row)) box->move(box->x(), TwipsToPixels(top));
}

// TOX1 is moved to GridRows[0].top, 480, the O2 row's place.
void frmVexaSummary::KP_KVL_SetAvailableControls() { SetRowTop("TOX1", GridRows[0].top); }

void frmVexaSummary::SwapTOX2AndTOX3FormPosition(bool swap) {
    // With swap set, TOX2 goes to 1980 and TOX3 to 1680; without it, both go back to their own
    // tops.
    SetRowTop("TOX2", swap ? TOX3Top : TOX2Top);
    SetRowTop("TOX3", swap ? TOX2Top : TOX3Top);
}

// ---- Comment --------------------------------------------------------------------------------------

void frmVexaSummary::SaveComments(const QString& modelName) {
    SummaryFamily* family = FindSummaryFamily(modelName);
    // Families without StoreComment keep no comment.
    if (!family || !family->StoreComment) return;
    // The stored text is cut to at most 80 characters after PadPrintable.
    family->StoreComment(PadPrintable(txt_Comments->text(), 80).left(80));
}

// Entering the box counts as changing the comment, whether or not it is then edited.
void frmVexaSummary::txt_Comments_GotFocus() {
    SessionCommentsModified = true;
    // Selected once the box has placed its cursor for the click that entered it.
    QTimer::singleShot(0, this, [this] {
        if (txt_Comments->hasFocus()) SelectAllText(txt_Comments);
    });
}

bool frmVexaSummary::eventFilter(QObject* watched, QEvent* event) {
    // Focus-in on the comment box marks the comment changed; the event is passed on, not consumed.
    if (watched == txt_Comments && event->type() == QEvent::FocusIn) txt_Comments_GotFocus();
    return QDialog::eventFilter(watched, event);
}

// ---- Choosing the session shown ---------------------------------------------------------------------

void frmVexaSummary::cbo_DL_Sessions_DropDown() { ListDroppedDown = true; }

void frmVexaSummary::cbo_DL_Sessions_Click() {
    // Changes that do not follow a drop-down, such as the setCurrentIndex in StepSession, return
    // here; the first signal after a drop-down clears the flag, so the second signal for the same
    // choice returns as well.
    if (!ListDroppedDown) return;
    ListDroppedDown = false;
    const int listIndex = cbo_DL_Sessions->currentIndex();
    const QString modelName = ModelName();
    SummaryFamily* family = FindSummaryFamily(modelName);
    // The table and graph data are marked not ready even when nothing is loaded.
    TableDataReady = false;
    GraphDataReady = false;
    if (!family || listIndex < 0) return;
    WaitCursor wait;
    // The comment typed for the session being left is kept with it.
    SaveComments(modelName);
    // The list is always zero-based; a one-based family stores the list index plus one, so the
    // third entry is session 3.
    CurrentSessionIndex = qint16(family->ZeroBasedSessions ? listIndex : listIndex + 1);
    if (family->ShowSession) family->ShowSession();
    // Unloaded after the new session is shown.
    UnloadSessionTables();
}

void frmVexaSummary::StepSession(int step) {
    WaitCursor wait;
    // Cleared first, so the list change made at the end is ignored.
    ListDroppedDown = false;
    TableDataReady = false;
    GraphDataReady = false;
    const QString modelName = ModelName();
    SaveComments(modelName);
    SummaryFamily* family = FindSummaryFamily(modelName);
    // The comment is already stored when this check returns; with no family or no sessions, the
    // table windows stay.
    if (!family || SessionCount < 1) return;
    UnloadSessionTables();
    // Both directions wrap around; with one session they show it again.
    const int first = family->ZeroBasedSessions ? 0 : 1;
    // For example, one-based with SessionCount 5: first is 1 and last is 5; stepping on from 5
    // gives 6, which wraps to 1, and the list shows entry 0.
    const int last = first + SessionCount - 1;
    int index = CurrentSessionIndex + step;
    if (index > last) index = first;
    if (index < first) index = last;
    CurrentSessionIndex = qint16(index);
    if (family->ShowSession) family->ShowSession();
    // The list index is the session index less first.
    cbo_DL_Sessions->setCurrentIndex(index - first);
}

// ---- Commands ------------------------------------------------------------------------------------------

void frmVexaSummary::RefreshPointCount(const SummaryFamily* family) {
    // Without this member, SessionPointCount keeps its last value.
    if (family && family->SessionPoints) SessionPointCount = family->SessionPoints();
}

void frmVexaSummary::ShowDataTable(SummaryFamily& family) {
    // Tables start again from the first record.
    TableFirstRecord = 0;
    if (family.ShowLoadedTable) {
        // A table window of the family's own, still loaded, is shown as it was.
        if (family.ShowLoadedTable()) return;
    } else {
        // Without a ShowLoadedTable member, a loaded table window is unloaded first, so the family
        // builds a new one.
        UnloadForm<frmVexaLiteDtable>();
    }
    RunOrSayPending(family.ShowDataTable, "The session data table");
}

void frmVexaSummary::PrintSummary(const SummaryFamily* family, int printCode) {
    // A model without a print code prints nothing and says nothing.
    if (!family || printCode == 0) return;
    if (family->PrintSummary)
        family->PrintSummary(printCode);
    else
        NotAvailable("The printed session summary");
}

void frmVexaSummary::ShowEventList(SummaryFamily& family) {
    // With no logged events, the list is not loaded at all.
    if (EventCount < 1) {
        MsgBox("There are no logged events for this instrument", Mb::Exclamation, "No Events Logged");
        return;
    }
    QDialog* list = family.LoadEventList();
    // A family whose loader returns null shows nothing.
    if (!list) return;
    // Opened from here, the list offers no file commands of its own.
    if (auto* menu = list->findChild<QMenu*>(QStringLiteral("mnuFile"))) menu->menuAction()->setVisible(false);
    if (family.EventListCaption)
        if (const QString caption = family.EventListCaption(); !caption.isEmpty()) list->setWindowTitle(caption);
    ShowModal(*list);
}

void frmVexaSummary::CB_Click(int index) {
    // Next and Previous step the session before the BusyScope below, so FormBusy is not set for
    // them.
    if (index == 1 || index == 2) {
        StepSession(index == 1 ? 1 : -1);
        return;
    }
    // FormBusy is held for the rest of the command, modal windows included, so the summary refuses
    // to close until the command returns.
    BusyScope busy(FormBusy);
    // Every command sets mode 10; case 0 sets it again.
    AlarmSummaryMode = 10;
    const QString modelName = ModelName();
    SummaryFamily* family = FindSummaryFamily(modelName);
    switch (index) {
    case 0:
        AlarmSummaryMode = 10;
        UpdateACTIONPanel(10, "Displaying Alarm Summary...");
        // The family prepares the alarm summary window's contents before it is shown.
        if (family && family->PrepareAlarmSummary) family->PrepareAlarmSummary(modelName);
        ShowModal(LoadedForm<frmSessionAlarmSummary>());
        UpdateACTIONPanel(20, " ");
        break;
    case 3: {
        WaitCursor wait;
        CommandBtnDisable();
        UpdateACTIONPanel(20, " ");
        RefreshPointCount(family);
        // The table needs at least 1 data point; the graphs below need at least 2.
        if (SessionPointCount < 1) {
            MsgBox("A minimum of 1 data point is required before showing the data table", Mb::Exclamation,
                   "Data Table Error");
        } else if (family) {
            ShowDataTable(*family);
        }
        UpdateACTIONPanel(20, " ");
        CommandBtnEnable();
        break;
    }
    case 4:
        CommandBtnDisable();
        SaveComments(modelName);
        RefreshPointCount(family);
        if (SessionPointCount < 2)
            MsgBox(UITexts[786], Mb::Exclamation, UITexts[582]);
        else if (family)
            RunOrSayPending(family->ShowGraphs, "The session graphs");
        UpdateACTIONPanel(20, " ");
        CommandBtnEnable();
        break;
    case 5:
        UpdateACTIONPanel(10, "Printing Session Summary, Please Wait...");
        CommandBtnDisable();
        SaveComments(modelName);
        // SummaryPrintCode picks the code; a zero prints nothing.
        PrintSummary(family, SummaryPrintCode(modelName));
        UpdateACTIONPanel(20, " ");
        CommandBtnEnable();
        break;
    case 6: {
        // The KiroPro and KiroLtd keep their own names here, unlike in the caption.
        const QString word = family && family->ModelWord ? family->ModelWord() : modelName;
        CommandBtnDisable();
        UpdateACTIONPanel(10, UITexts[787] + word + UITexts[788]);
        ShowModal(LoadedForm<frmVexaAlarms>());
        UpdateACTIONPanel(20, " ");
        CommandBtnEnable();
        break;
    }
    case 8:
        // Families with an event list show it; the others show the peak reset note in the alarm
        // summary window.
        if (family && family->LoadEventList) {
            ShowEventList(*family);
        } else {
            UpdateACTIONPanel(10, UITexts[181]);
            LoadPEAKRESETInfo();
            ShowModal(LoadedForm<frmSessionAlarmSummary>());
            UpdateACTIONPanel(20, " ");
        }
        break;
    default:
        break;
    }
}

void frmVexaSummary::mnuFileItem_Click(int index) {
    // Separator slots do nothing.
    if (index == 1 || index == 4 || index == 6 || index == 8) return;
    const QString modelName = ModelName();
    SummaryFamily* family = FindSummaryFamily(modelName);
    if (index == 9) {
        // A refused exit keeps the session shown.
        const qint16 shown = CurrentSessionIndex;
        // CurrentSessionIndex is zeroed before the close and restored if the close is refused, for
        // example by No to the unsaved-session question; FormBusy is cleared because Form_Unload
        // refuses any close while it is set.
        CurrentSessionIndex = 0;
        FormBusy = false;
        if (!close()) CurrentSessionIndex = shown;
        return;
    }
    // Every file command other than Exit runs with FormBusy set and after the comment is stored,
    // including the two option dialogs.
    BusyScope busy(FormBusy);
    SaveComments(modelName);
    switch (index) {
    case 0: {
        WaitCursor wait;
        GraphDataReady = false;
        TableDataReady = false;
        CommandBtnDisable();
        if (family && family->OpenDataFile) {
            // Each open bumps DataOperationNumber before the family reads the file.
            ++DataOperationNumber;
            family->OpenDataFile();
            // Only families that set this flag close the summary when the opened file holds no
            // sessions; FormBusy is cleared first so that Form_Unload lets the close through.
            if (family->CloseWhenOpenLeavesNoSession && SessionCount == 0) {
                // The file held only events, and its reader showed them.
                FormBusy = false;
                close();
                return;
            }
            // The caption gets the family's own text for an opened file, and the table windows of
            // the old session go.
            UpdateCaption(ModelName(), family->OpenCaptionText);
            UnloadSessionTables();
        } else {
            NotAvailable("Opening a data file here");
        }
        CommandBtnEnable();
        break;
    }
    case 2: {
        WaitCursor wait;
        CommandBtnDisable();
        // With no file path, there is nothing to save to, so Save is disabled again.
        if (CurrentDataFilePath.isEmpty()) {
            MsgBox(UITexts[789]);
            mnuFileItem[2]->setEnabled(false);
        } else if (family && family->SaveDataFile) {
            // Only a written file counts as saved.
            const bool saved = family->SaveDataFile();
            // A failed save leaves SessionDataSaved and the comment flag as they were, so closing
            // still asks.
            if (saved) {
                DataFileAvailable = true;
                mnuFileItem[2]->setEnabled(true);
                SessionDataSaved = true;
                SessionCommentsModified = false;
                UpdateCaption(modelName);
            }
            // The entry names the file on one line, whatever its name holds.
            const QString path = WithoutLineBreaks(CurrentDataFilePath);
            // In unattended mode, one results line records success or failure for the file.
            if (AutoDownloadMode) WriteAutoDLResultsFile(saved ? UITexts[455] + path : path + UITexts[456], 1);
        } else if (!AutoDownloadMode) {
            NotAvailable("Saving a data file");
        }
        CommandBtnEnable();
        break;
    }
    case 3: {
        WaitCursor wait;
        CommandBtnDisable();
        if (family && family->SaveDataFileAs) {
            // Save As leaves DataFileAvailable as it was, unlike Save.
            if (family->SaveDataFileAs()) {
                UpdateCaption(modelName, family->SaveAsCaptionText);
                SessionDataSaved = true;
                mnuFileItem[2]->setEnabled(true);
                SessionCommentsModified = false;
            }
        } else {
            NotAvailable("Saving a data file");
        }
        CommandBtnEnable();
        break;
    }
    case 5:
        // Options open through ShowOptionsDialog with the comment already stored.
        ShowOptionsDialog();
        break;
    case 7:
        // The graph options dialog may be empty, in which case it is reported as not available.
        RunOrSayPending(ShowGraphOptionsDialog, "The graph options dialog");
        break;
    default:
        break;
    }
}

}  // namespace fenlor
