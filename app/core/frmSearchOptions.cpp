/*
 * The options dialog: it builds seven tabs of controls, and each time it is shown it copies the
 * settings in force into an editing copy and fills the controls from that copy. The controls write
 * only into the copy, so Cancel leaves the globals untouched. OK copies the copy back to the
 * globals, calls WriteIniFileOrSay and, only if the user clicked a language, switches help and
 * texts and announces the change. The logo controls read a picture file and show it scaled, and
 * the download-time spinners step a 12-hour clock with its AM/PM half.
 */
#include "core/frmSearchOptions.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/File_IO.h"
#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "core/LanguageChange.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "platform/Beep.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/SpinButton.h"
#include "platform/TypingRules.h"
#include "platform/WaitCursor.h"

namespace fenlor {

namespace {

// Most characters of the company description; it also sets the field's width, measured as this
// many capital Ws.
constexpr int DescriptionLength = 25;
// Most characters of the download prefix, used both to limit typing and to size the field.
constexpr int PrefixLength = 10;
// Fixed pixel size of the logo box; a loaded picture is scaled into it keeping its aspect ratio.
constexpr int LogoWidth = 160;
constexpr int LogoHeight = 96;

// The tabs in order, with their captions (text numbers) and help contexts.
struct OptionsTab {
    // A text number given to UIText for the tab's caption.
    int caption;
    // Set as the HelpContextID property, only when a help file exists, as the tab becomes current.
    int helpContext;
};
// The order must match the order BuildControls adds the pages, because one index serves for both
// the caption and the help context of a tab.
constexpr OptionsTab Tabs[] = {{821, 1010}, {822, 1011}, {823, 1012}, {824, 1013},
                               {825, 1014}, {1208, 1078}, {805, 1081}};

// Visits each setting of the editing copy with its global, in one list for
// both directions of the copy.
template <class Visit>
void ForEachEditedSetting(EditedOptions& o, Visit visit) {
    // The visitor receives each field of the copy with its global. The copy-in assigns the global
    // to the field, and the copy-out assigns the field to the global. A field of EditedOptions
    // missing from this list is neither loaded nor saved.
    visit(o.VexaUltraDetect, VexaUltraDetect);
    visit(o.KiroUltraDetect, KiroUltraDetect);
    visit(o.Vexa5Detect, Vexa5Detect);
    visit(o.PrintSummaryType, PrintSummaryType);
    visit(o.ShowPrintPreview, ShowPrintPreview);
    visit(o.UserLogo, UserLogo);
    visit(o.UserDescription, UserDescription);
    visit(o.FileExportType, FileExportType);
    visit(o.ExportAlarmLegend, ExportAlarmLegend);
    visit(o.SetKiroTimeDuringConfigurationUpload, SetKiroTimeDuringConfigurationUpload);
    visit(o.Language, Language);
    visit(o.AutoDLHours, AutoDLHours);
    visit(o.AutoDLMinutes, AutoDLMinutes);
    visit(o.AutoDLAMPM, AutoDLAMPM);
    visit(o.AutoDLPrefix, AutoDLPrefix);
    visit(o.MinimizeFenlor, MinimizeFenlor);
    visit(o.LaunchInfraredMonitor, LaunchInfraredMonitor);
    visit(o.InfraredTransferMode, InfraredTransferMode);
}

// Passed unchanged to ShowFileDialog as the logo dialog's filter, written as description|patterns
// pairs.
const QString LogoFilter = QStringLiteral(
    "JPEG File Interchange Format (*.jpg),*.jpeg|*.jpg;*.jpeg|Bitmaps (*.bmp)|*.bmp|GIF (*.gif)|*.gif|"
    "All Picture Files|*.jpg;*.jpeg;*.bmp;*.gif");
// Passed unchanged to ShowFileDialog as its flags.
constexpr int LogoDialogFlags = 532482;

// Compares endings in upper case, so "logo.Jpg" matches ".JPG". Only the name is checked; ShowLogo
// later finds out whether the content is really a picture.
bool IsPictureFileName(const QString& path) {
    const QString upper = path.toUpper();
    for (const char* ending : {".JPG", ".JPEG", ".BMP", ".GIF"})
        if (upper.endsWith(QLatin1String(ending))) return true;
    return false;
}

// Creates a control owned by the parent and named, without placing it in any layout.
template <class Control>
Control* Named(QWidget* parent, const QString& name) {
    auto* control = new Control(parent);
    control->setObjectName(name);
    return control;
}

// Adds a group box to the page's layout and gives it a vertical layout of its own, so AddTo can
// append to it; the page must already have a layout, as NewPage gives.
QGroupBox* Frame(QWidget* page, const QString& name) {
    auto* frame = Named<QGroupBox>(page, name);
    page->layout()->addWidget(frame);
    new QVBoxLayout(frame);
    return frame;
}

// The container must already have a layout, since the control is appended to it.
template <class Control>
Control* AddTo(QWidget* container, const QString& name) {
    auto* control = Named<Control>(container, name);
    container->layout()->addWidget(control);
    return control;
}

// The page is made without a parent; addTab takes it over. Top alignment keeps short pages from
// spreading their controls down the tab.
QWidget* NewPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setAlignment(Qt::AlignTop);
    return page;
}

}  // namespace

// The second AM/PM name is chosen only when amPm is 1; 0 or any other value takes the first.
QString DownloadTimeText(int hours, int minutes, int amPm) {
    return Format(hours, " ##00:") + Format(minutes, "##00:") + AmPmNames[amPm == 1 ? 1 : 0];
}

// The controls must exist before ConnectEditing connects them and before LoadFormTranslation sets
// their texts. adjustSize runs before CenterForm so the centring uses the final size. The wait
// cursor lasts only while the controls are built.
frmSearchOptions::frmSearchOptions(QWidget* parent) : QDialog(parent) {
    setObjectName("frmSearchOptions");
    WaitCursor hourglass;
    BuildControls();
    ConnectEditing();
    LoadFormTranslation();
    if (HelpFileExists) setProperty("HelpContextID", Tabs[0].helpContext);
    adjustSize();
    CenterForm(this);
}

// ---- Controls -------------------------------------------------------------------

void frmSearchOptions::BuildControls() {
    tbs_Options = Named<QTabWidget>(this, "tbs_Options");
    // Every tab shows its whole caption: the dialog is as wide as they need.
    tbs_Options->setUsesScrollButtons(false);
    tbs_Options->setElideMode(Qt::ElideNone);
    for (QWidget* page : {BuildDetectionTab(), BuildPrintingTab(), BuildExportTab(), BuildKiroTab(),
                          BuildLanguageTab(), BuildAutoDownloadTab(), BuildInfraredTab()})
        tbs_Options->addTab(page, QString());
    // currentChanged gives -1 when no tab is current, hence the check; any other index relies on
    // the tab count equalling the size of Tabs.
    connect(tbs_Options, &QTabWidget::currentChanged, this, [this](int index) {
        if (HelpFileExists && index >= 0) tbs_Options->setProperty("HelpContextID", Tabs[index].helpContext);
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // CB(0) and CB(1) are OK and Cancel under the tabs; CB_Click tells every button apart by this
    // index.
    for (int index : {0, 1}) {
        CB[index] = Named<QPushButton>(this, QStringLiteral("CB(%1)").arg(index));
        buttons->addWidget(CB[index]);
        connect(CB[index], &QPushButton::clicked, this, [this, index] { CB_Click(index); });
    }
    // Return in the dialog presses OK.
    CB[0]->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tbs_Options);
    layout->addLayout(buttons);
    // A fixed size constraint keeps the dialog at its layout's size, so the widest tab captions
    // set its width.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QWidget* frmSearchOptions::BuildDetectionTab() {
    QWidget* page = NewPage();
    fra_Detection = Frame(page, "fra_Detection");
    chk_Vexa5Detect = AddTo<QCheckBox>(fra_Detection, "chk_Vexa5Detect");
    chk_VexaUltraDetect = AddTo<QCheckBox>(fra_Detection, "chk_VexaUltraDetect");
    chk_KiroUltraDetect = AddTo<QCheckBox>(fra_Detection, "chk_KiroUltraDetect");
    return page;
}

QWidget* frmSearchOptions::BuildPrintingTab() {
    QWidget* page = NewPage();
    fra_Summary_Printing = Frame(page, "fra_Summary_Printing");
    for (int i = 0; i < 2; ++i)
        opt_KIRO_Summary_Print[i] =
            AddTo<QRadioButton>(fra_Summary_Printing, QStringLiteral("opt_KIRO_Summary_Print(%1)").arg(i));
    chk_Show_Print_Preview = AddTo<QCheckBox>(fra_Summary_Printing, "chk_Show_Print_Preview");

    fra_Reports_Options = Named<QGroupBox>(page, "fra_Reports_Options");
    page->layout()->addWidget(fra_Reports_Options);
    auto* grid = new QGridLayout(fra_Reports_Options);
    lbl_Company_Logo = Named<QLabel>(fra_Reports_Options, "lbl_Company_Logo");
    img_User_Logo = Named<QLabel>(fra_Reports_Options, "img_User_Logo");
    img_User_Logo->setFixedSize(LogoWidth, LogoHeight);
    img_User_Logo->setFrameShape(QFrame::Box);
    img_User_Logo->setAlignment(Qt::AlignCenter);
    auto* logoButtons = new QVBoxLayout;
    // Adding 4 before 3 puts Browse above Clear.
    for (int index : {4, 3}) {
        CB[index] = Named<QPushButton>(fra_Reports_Options, QStringLiteral("CB(%1)").arg(index));
        logoButtons->addWidget(CB[index]);
        connect(CB[index], &QPushButton::clicked, this, [this, index] { CB_Click(index); });
    }
    logoButtons->addStretch();
    lbl_Company_Description = Named<QLabel>(fra_Reports_Options, "lbl_Company_Description");
    txt_Company_Description = Named<QLineEdit>(fra_Reports_Options, "txt_Company_Description");
    txt_Company_Description->setMaxLength(DescriptionLength);
    // The settings file keeps any text, and reports print it as it is.
    desktop::KeepOnly(*txt_Company_Description, desktop::EveryCharacter());
    // Room for the longest description of wide capitals.
    txt_Company_Description->setMinimumWidth(txt_Company_Description->fontMetrics().horizontalAdvance(
                                                 QString(DescriptionLength, QLatin1Char('W'))) + 12);
    grid->addWidget(lbl_Company_Logo, 0, 0, 1, 2);
    grid->addWidget(img_User_Logo, 1, 0);
    grid->addLayout(logoButtons, 1, 1);
    grid->addWidget(lbl_Company_Description, 2, 0, 1, 2);
    grid->addWidget(txt_Company_Description, 3, 0, 1, 2);
    return page;
}

QWidget* frmSearchOptions::BuildExportTab() {
    QWidget* page = NewPage();
    fra_Export_Format = Frame(page, "fra_Export_Format");
    for (int i = 1; i <= 2; ++i)
        opt_Data_Export_File_Format[i] =
            AddTo<QRadioButton>(fra_Export_Format, QStringLiteral("opt_Data_Export_File_Format(%1)").arg(i));
    chkExportAlarmLegend = AddTo<QCheckBox>(page, "chkExportAlarmLegend");
    return page;
}

QWidget* frmSearchOptions::BuildKiroTab() {
    QWidget* page = NewPage();
    chk_KIRO_Upload_Set_Time = AddTo<QCheckBox>(page, "chk_KIRO_Upload_Set_Time");
    return page;
}

QWidget* frmSearchOptions::BuildLanguageTab() {
    QWidget* page = NewPage();
    fra_Languages = Frame(page, "fra_Languages");
    for (int i = 0; i < int(opt_Language.size()); ++i)
        opt_Language[i] = AddTo<QRadioButton>(fra_Languages, QStringLiteral("opt_Language(%1)").arg(i));
    return page;
}

QWidget* frmSearchOptions::BuildAutoDownloadTab() {
    QWidget* page = NewPage();
    fra_Download_Time = Named<QGroupBox>(page, "fra_Download_Time");
    page->layout()->addWidget(fra_Download_Time);
    auto* time = new QHBoxLayout(fra_Download_Time);
    lbl_Download_Time = Named<QLabel>(fra_Download_Time, "lbl_Download_Time");
    QFont bold = lbl_Download_Time->font();
    bold.setBold(true);
    lbl_Download_Time->setFont(bold);
    lbl_Download_Time->setFrameShape(QFrame::Panel);
    lbl_Download_Time->setFrameShadow(QFrame::Sunken);
    // Wide enough for the widest time, 12:59 with the second AM/PM name, measured in the bold font
    // the label uses.
    lbl_Download_Time->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(DownloadTimeText(12, 59, 1)) + 12);
    time->addWidget(lbl_Download_Time);
    // The arrows are two thirds as wide as the label is tall, and 8 pixels taller than the label.
    const int arrowsWidth = lbl_Download_Time->sizeHint().height() * 2 / 3;
    for (auto [spinner, name] : {std::pair{&spn_DL_Hours, "spn_DL_Hours"}, std::pair{&spn_DL_Min, "spn_DL_Min"}}) {
        *spinner = Named<SpinButton>(fra_Download_Time, name);
        (*spinner)->setFixedSize(arrowsWidth, lbl_Download_Time->sizeHint().height() + 8);
        time->addWidget(*spinner);
    }
    time->addStretch();
    connect(spn_DL_Hours, &SpinButton::SpinUp, this, &frmSearchOptions::spn_DL_Hours_SpinUp);
    connect(spn_DL_Hours, &SpinButton::SpinDown, this, &frmSearchOptions::spn_DL_Hours_SpinDown);
    connect(spn_DL_Min, &SpinButton::SpinUp, this, &frmSearchOptions::spn_DL_Min_SpinUp);
    connect(spn_DL_Min, &SpinButton::SpinDown, this, &frmSearchOptions::spn_DL_Min_SpinDown);

    auto* prefix = new QHBoxLayout;
    lbl_Prefix = Named<QLabel>(page, "lbl_Prefix");
    txt_4_Letter_Prefix = Named<QLineEdit>(page, "txt_4_Letter_Prefix");
    // LimitTyping caps the field at PrefixLength characters, and KeepOnly keeps only characters
    // that FileNamePartField allows.
    LimitTyping(*txt_4_Letter_Prefix, PrefixLength);
    desktop::KeepOnly(*txt_4_Letter_Prefix, FileNamePartField());
    // A ".." would be taken out of the file name.
    CheckTyping(*txt_4_Letter_Prefix, {[](const QString& text) {
                                           return text.contains(QLatin1String("..")) ? std::nullopt
                                                                                      : std::optional(text);
                                       },
                                       [](const QString&) { Beep(); }});
    txt_4_Letter_Prefix->setMinimumWidth(
        txt_4_Letter_Prefix->fontMetrics().horizontalAdvance(QString(PrefixLength, QLatin1Char('W'))) + 12);
    prefix->addWidget(lbl_Prefix);
    prefix->addWidget(txt_4_Letter_Prefix);
    prefix->addStretch();
    // The page's layout is the QVBoxLayout that NewPage made, so it can take a nested layout.
    static_cast<QVBoxLayout*>(page->layout())->addLayout(prefix);
    chk_Minimize_Fenlor = AddTo<QCheckBox>(page, "chk_Minimize_Fenlor");
    return page;
}

QWidget* frmSearchOptions::BuildInfraredTab() {
    QWidget* page = NewPage();
    chk_INFRARED_LaunchMonitor = AddTo<QCheckBox>(page, "chk_INFRARED_LaunchMonitor");
    fra_Connection_Mode = Frame(page, "fra_Connection_Mode");
    for (int i = 0; i < 2; ++i)
        opt_Connection_Mode[i] =
            AddTo<QRadioButton>(fra_Connection_Mode, QStringLiteral("opt_Connection_Mode(%1)").arg(i));
    // The link chooses the transfer mode by itself; the frame only shows it.
    fra_Connection_Mode->setEnabled(false);
    // The infrared page holds the monitor check box and the connection-mode frame, whose two
    // buttons stay disabled.
    return page;
}

// toggled fires both for the button that turns off and for the one that turns on; only the one
// turning on writes, so a change within a group writes the copy once.
void frmSearchOptions::ConnectChoice(QRadioButton* option, std::function<void()> choose) {
    connect(option, &QRadioButton::toggled, this, [choose = std::move(choose)](bool on) {
        if (on) choose();
    });
}

// Each control writes only its place of the editing copy.
void frmSearchOptions::ConnectEditing() {
    // Each check box is paired with the bool member of the copy that it sets.
    const std::pair<QCheckBox*, bool EditedOptions::*> checks[] = {
        {chk_Vexa5Detect, &EditedOptions::Vexa5Detect},
        {chk_VexaUltraDetect, &EditedOptions::VexaUltraDetect},
        {chk_KiroUltraDetect, &EditedOptions::KiroUltraDetect},
        {chk_Show_Print_Preview, &EditedOptions::ShowPrintPreview},
        {chkExportAlarmLegend, &EditedOptions::ExportAlarmLegend},
        {chk_KIRO_Upload_Set_Time, &EditedOptions::SetKiroTimeDuringConfigurationUpload},
        {chk_Minimize_Fenlor, &EditedOptions::MinimizeFenlor},
        {chk_INFRARED_LaunchMonitor, &EditedOptions::LaunchInfraredMonitor},
    };
    for (const auto& [box, field] : checks)
        connect(box, &QCheckBox::toggled, this, [this, field = field](bool on) { editing_.*field = on; });
    for (int i = 0; i < 2; ++i) {
        // The summary buttons store 0 or 1 and the export buttons, indexed 1 and 2, store 1 or 2.
        // Connection mode stores true only for button 1.
        ConnectChoice(opt_KIRO_Summary_Print[i], [this, i] { editing_.PrintSummaryType = i; });
        // Export buttons are indexed 1 and 2, so i + 1 selects the button and is also the value
        // written to FileExportType.
        ConnectChoice(opt_Data_Export_File_Format[i + 1], [this, i] { editing_.FileExportType = i + 1; });
        ConnectChoice(opt_Connection_Mode[i], [this, i] { editing_.InfraredTransferMode = i == 1; });
    }
    for (int i = 0; i < int(opt_Language.size()); ++i) {
        // A language button stores its entry of LanguageChoices. toggled also fires when
        // LoadControls checks a button; clicked does not, so only a click sets languageChanged_.
        ConnectChoice(opt_Language[i], [this, i] { editing_.Language = LanguageChoices[i]; });
        // Only the user's click counts as a change of language.
        connect(opt_Language[i], &QRadioButton::clicked, this, [this] { languageChanged_ = true; });
    }
    connect(txt_Company_Description, &QLineEdit::textChanged, this,
            [this](const QString& text) { editing_.UserDescription = text; });
    connect(txt_4_Letter_Prefix, &QLineEdit::textChanged, this,
            [this](const QString& text) { editing_.AutoDLPrefix = text; });
}

// Most texts come from UIText numbers in the current language; the others are fixed English
// strings. The constructor calls it once to give every control its first text.
void frmSearchOptions::LoadFormTranslation() {
    setWindowTitle(UIText(820));
    for (int i = 0; i < int(std::size(Tabs)); ++i) tbs_Options->setTabText(i, UIText(Tabs[i].caption));
    CB[0]->setText(OkCaption);
    CB[1]->setText(CancelCaption);
    CB[4]->setText(QStringLiteral("&Browse"));
    CB[3]->setText(QStringLiteral("&Clear"));
    fra_Detection->setTitle(UIText(826));
    chk_Vexa5Detect->setText(QStringLiteral("Vexa&5"));
    chk_VexaUltraDetect->setText(QStringLiteral("&Vexa Ultra"));
    chk_KiroUltraDetect->setText(QStringLiteral("Kiro/Ozvi Ultra"));
    fra_Summary_Printing->setTitle(UIText(828));
    opt_KIRO_Summary_Print[0]->setText(UIText(829));
    opt_KIRO_Summary_Print[1]->setText(UIText(830));
    chk_Show_Print_Preview->setText(UIText(831));
    fra_Reports_Options->setTitle(QStringLiteral("Reports Options"));
    lbl_Company_Logo->setText(QStringLiteral("Company Logo"));
    lbl_Company_Description->setText(QStringLiteral("Company Description"));
    fra_Export_Format->setTitle(UIText(832));
    opt_Data_Export_File_Format[1]->setText(UIText(834));
    opt_Data_Export_File_Format[2]->setText(UIText(835));
    chkExportAlarmLegend->setText(QStringLiteral("Export Alarm Legend"));
    chk_KIRO_Upload_Set_Time->setText(UIText(836));
    fra_Languages->setTitle(UIText(837));
    // Language buttons take consecutive text numbers starting at 838.
    for (int i = 0; i < int(opt_Language.size()); ++i) opt_Language[i]->setText(UIText(838 + i));
    fra_Download_Time->setTitle(UIText(1209));
    lbl_Prefix->setText(UIText(1210));
    chk_Minimize_Fenlor->setText(UIText(1211));
    chk_INFRARED_LaunchMonitor->setText(UIText(806));
    fra_Connection_Mode->setTitle(QStringLiteral("Connection Mode"));
    opt_Connection_Mode[0]->setText(QStringLiteral("HEX"));
    opt_Connection_Mode[1]->setText(QStringLiteral("Binary"));
}

// ---- Opening ------------------------------------------------------------------

void frmSearchOptions::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Form_Activate();
}

// The copy is taken from the settings in force, not read again from the file:
// the file holds nothing newer, and reading it would drop what the program
// keeps only until it ends (the last folders used, the alarm symbols shown).
void frmSearchOptions::Form_Activate() {
    // Cleared first, so only a click made during this showing triggers the language switch.
    languageChanged_ = false;
    CopyCurrentSettingsForEditing();
    LoadControls();
}

void frmSearchOptions::CopyCurrentSettingsForEditing() {
    ForEachEditedSetting(editing_, [](auto& mine, const auto& setting) { mine = setting; });
}

void frmSearchOptions::CopyEditingSettingsToCurrent() {
    ForEachEditedSetting(editing_, [](const auto& mine, auto& setting) { setting = mine; });
}

void frmSearchOptions::LoadControls() {
    // Filling a control writes the value it shows into the copy, so each takes
    // its value from a snapshot of the copy.
    const EditedOptions shown = editing_;
    chk_VexaUltraDetect->setChecked(shown.VexaUltraDetect);
    chk_KiroUltraDetect->setChecked(shown.KiroUltraDetect);
    chk_Vexa5Detect->setChecked(shown.Vexa5Detect);
    chk_Show_Print_Preview->setChecked(shown.ShowPrintPreview);
    chk_KIRO_Upload_Set_Time->setChecked(shown.SetKiroTimeDuringConfigurationUpload);
    chk_Minimize_Fenlor->setChecked(shown.MinimizeFenlor);
    chk_INFRARED_LaunchMonitor->setChecked(shown.LaunchInfraredMonitor);
    // A value outside the buttons' range checks none of them, and the copy keeps that value unless
    // the user picks one.
    if (shown.PrintSummaryType == 0 || shown.PrintSummaryType == 1)
        opt_KIRO_Summary_Print[shown.PrintSummaryType]->setChecked(true);
    if (shown.FileExportType == 1 || shown.FileExportType == 2)
        opt_Data_Export_File_Format[shown.FileExportType]->setChecked(true);
    // The language match ignores case; with no match no button is checked.
    for (int i = 0; i < int(LanguageChoices.size()); ++i)
        if (shown.Language.toUpper() == LanguageChoices[i].toUpper()) opt_Language[i]->setChecked(true);
    // false checks button 0 (HEX) and true checks button 1 (Binary).
    opt_Connection_Mode[shown.InfraredTransferMode ? 1 : 0]->setChecked(true);
    chkExportAlarmLegend->setChecked(shown.ExportAlarmLegend);
    // A logo that cannot be shown is dropped from the copy only; every other
    // control is still filled, so OK never writes a control left empty.
    if (shown.UserLogo.toUpper() != QLatin1String("NONE")) {
        // ShowLogo has already cleared the box and shown the error; only the copy forgets the
        // path.
        if (!ShowLogo(shown.UserLogo)) editing_.UserLogo = QStringLiteral("NONE");
    } else {
        img_User_Logo->clear();
    }
    // setText fires textChanged, which writes the same text back into the copy.
    txt_Company_Description->setText(shown.UserDescription);
    txt_4_Letter_Prefix->setText(shown.AutoDLPrefix);
    // The label is built from the copy, which the spinners change while the dialog is open.
    ShowDownloadTime();
    // Every showing opens on the first tab.
    tbs_Options->setCurrentIndex(0);
}

// ---- Logo ----------------------------------------------------------------------

bool frmSearchOptions::ShowLogo(const QString& path) {
    QString reason;
    // reason is filled when the file is refused before it is read; no bytes give a null image,
    // which is handled like a file that is not a picture.
    const std::optional<QByteArray> bytes = ReadUserLogo(path, &reason);
    const QImage picture = bytes ? QImage::fromData(*bytes) : QImage();
    if (picture.isNull()) {
        img_User_Logo->clear();
        SayLogoCannotBeLoaded(reason);
        return false;
    }
    // Scaled to the box's contents rectangle, inside its frame, with smooth scaling.
    img_User_Logo->setPixmap(QPixmap::fromImage(
        picture.scaled(img_User_Logo->contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    return true;
}

void frmSearchOptions::SayLogoCannotBeLoaded(const QString& reason) {
    // A file refused before it was read says why, as File > Open does.
    const QString why = reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(reason);
    MsgBox(QStringLiteral("The selected graphic file could not be loaded%1.  Please try a different file.").arg(why),
           Mb::Critical, QStringLiteral("Graph File Error (Error: 481)"));
}

// "NONE" marks no logo; LoadControls compares it ignoring case.
void frmSearchOptions::ClearImage() {
    img_User_Logo->clear();
    editing_.UserLogo = QStringLiteral("NONE");
}

// An empty path means the dialog was cancelled, and the copy then keeps its logo.
void frmSearchOptions::LoadNewImage() {
    const QString path =
        ShowFileDialog(this, AppDir, QStringLiteral("Open"), QStringLiteral("JPG"), LogoFilter, 1, LogoDialogFlags, 1,
                       QString());
    if (path.isEmpty()) return;
    // The name is checked before reading, so a wrong ending gets its own message and leaves the
    // copy's logo as it was.
    if (!IsPictureFileName(path)) {
        MsgBox(FileNameFromPath(path).toUpper() + " is NOT Graphic File!\r\n\r\nPlease select a graphic file!",
               Mb::Critical, QStringLiteral("File NOT a Graphic File!"));
        return;
    }
    // A picture that fails to load sets "NONE", dropping any logo chosen before.
    editing_.UserLogo = ShowLogo(path) ? path : QStringLiteral("NONE");
}

// ---- Scheduled download time --------------------------------------------------------

void frmSearchOptions::ShowDownloadTime() {
    lbl_Download_Time->setText(DownloadTimeText(editing_.AutoDLHours, editing_.AutoDLMinutes, editing_.AutoDLAMPM));
    // Processing pending events lets the label repaint at once, before the next step of the
    // spinner.
    QCoreApplication::processEvents();
}

// Noon and midnight come after 11: stepping onto 12 up, or onto 11 down,
// passes from one half of the day to the other.
void frmSearchOptions::spn_DL_Hours_SpinUp() {
    // Up from 11 gives 12 and flips the half, so 11 PM becomes 12 AM; up from 12 gives 1 with no
    // flip. Any value above 12 also wraps to 1.
    editing_.AutoDLHours = editing_.AutoDLHours >= 12 ? 1 : editing_.AutoDLHours + 1;
    if (editing_.AutoDLHours == 12) editing_.AutoDLAMPM = 1 - editing_.AutoDLAMPM;
    ShowDownloadTime();
}

void frmSearchOptions::spn_DL_Hours_SpinDown() {
    // Down from 12 gives 11 and flips the half; down from 1 gives 12 with no flip. Any value below
    // 1 wraps to 12.
    editing_.AutoDLHours = editing_.AutoDLHours <= 1 ? 12 : editing_.AutoDLHours - 1;
    if (editing_.AutoDLHours == 11) editing_.AutoDLAMPM = 1 - editing_.AutoDLAMPM;
    ShowDownloadTime();
}

void frmSearchOptions::spn_DL_Min_SpinUp() {
    // Minutes wrap between 59 and 0 without changing the hour.
    editing_.AutoDLMinutes = editing_.AutoDLMinutes >= 59 ? 0 : editing_.AutoDLMinutes + 1;
    ShowDownloadTime();
}

void frmSearchOptions::spn_DL_Min_SpinDown() {
    editing_.AutoDLMinutes = editing_.AutoDLMinutes <= 0 ? 59 : editing_.AutoDLMinutes - 1;
    ShowDownloadTime();
}

// ---- Buttons ------------------------------------------------------------------------

void frmSearchOptions::CB_Click(int index) {
    // OK stores into the globals, writes the settings and applies a clicked language before
    // closing; Cancel closes with the globals untouched; 3 and 4 act on the logo and leave the
    // dialog open.
    switch (index) {
    case 0:
        // Read from the field itself as well, although textChanged already keeps the copy up to
        // date.
        editing_.UserDescription = txt_Company_Description->text();
        CopyEditingSettingsToCurrent();
        WriteIniFileOrSay();
        if (languageChanged_) ApplyLanguageChange();
        accept();
        break;
    case 1: reject(); break;
    case 3: ClearImage(); break;
    case 4: LoadNewImage(); break;
    default: break;
    }
}

// The help of the old language closes; the texts of the new one are loaded
// and every window there reloads its own.
void frmSearchOptions::ApplyLanguageChange() {
    // The old help is closed under the old file name before a new file is chosen for the new
    // language.
    ShowHelp(DesktopRequest::HelpQuit, AppDir + HelpFileName);
    ChooseHelpFileForLanguage();
    LoadUITexts();
    AnnounceLanguageChange();
}

void ShowOptionsDialog() {
    // A new dialog for each call, destroyed on return, so every showing starts from the
    // constructor's state.
    frmSearchOptions dialog;
    // The dialog shows the normal pointer whatever the caller shows.
    WaitCursor normal(Qt::ArrowCursor);
    ShowModal(dialog);
}

}  // namespace fenlor
