// The instrument's identity (Unit ID, serial number, firmware) and its user
// and location lists with their editors.
#include "config_editor/frmVexaConfig.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <optional>

#include "config_editor/ConfigFamilies.h"
#include "core/OneLineEditors.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "link/Instrument_IO_Codec.h"
#include "link/Instrument_IO_Config.h"
#include "platform/Beep.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/TypingRules.h"
#include "platform/WidgetColours.h"

namespace fenlor {

namespace {

constexpr qint64 HighestUnitID = 25000;

// A name as the instrument keeps it: its leading run of codes 32 to 126, cut
// or padded with blanks to the field's length.
QString FixedName(const QString& text, int length) { return StorableName(text, length).leftJustified(length, u' '); }

constexpr int CurrentNameLength = 15;

}  // namespace

// ---- Firmware and serial captions -----------------------------------------------------

void frmVexaConfig::DisplayRealSerialNum(qint32 serial) {
    if (serial > 0) fra_InstrumentTimeDate->setTitle("Instrument -(SN#: " + FormatSerialNumber(serial) + ")");
}

void frmVexaConfig::ShowPinNumber(qint32 pin) {
    txtPinNum->setText(QString::number(pin));
    lblPinNum->show();
    txtPinNum->show();
}

void frmVexaConfig::DisplayFirmwareVersion(float version, const QString& flavour) {
    lbl_FW_Version->setText(version > 0 ? "Firmware:  v " + Format(version, "0.00").trimmed() + flavour
                                        : QStringLiteral("Firmware:  N/A"));
}

void frmVexaConfig::DisplayOTPVersion(float version) {
    lbl_OTP_Version->setText(version == 0 ? QStringLiteral("OTP:  N/A")
                                          : "OTP:  v " + Format(version, "0.00").trimmed());
}

// ---- Unit ID and serial number ------------------------------------------------------------

// A refused entry: a beep, the message, the stored value back in the box (by
// an edit, so Undo brings back what the user typed), and the focus kept there
// with the text selected.
bool frmVexaConfig::RefuseIdentity(QLineEdit& box, const QString& storedText, const QString& message, int buttons,
                                   const QString& title) {
    Beep();
    MsgBox(message, buttons | Mb::Critical, title);
    ShowByEdit(box, storedText);
    box.setFocus();
    box.selectAll();
    return false;
}

QString frmVexaConfig::StoredSerialText() const {
    const ConfigFamily* family = Family();
    return family && family->SerialNumber ? family->SerialNumber().trimmed() : QString();
}

// The Vexa models keep the Unit ID typed here (0 to 25000); the others show
// their serial number in the box.
bool frmVexaConfig::txt_Serial_Number_Validate() {
    const ConfigFamily* family = Family();
    if (IsMultiGas()) {
        if (!family || !family->UnitID) return true;
        const QString stored = QString::number(*family->UnitID);
        const std::optional<qint64> value = DigitsOnlyNumber(txt_Serial_Number->text());
        if (!value) return RefuseIdentity(*txt_Serial_Number, stored, UIText(451), Mb::OKCancel, UIText(452));
        if (*value > HighestUnitID)
            return RefuseIdentity(*txt_Serial_Number, stored, UIText(453) + Str(HighestUnitID) + UIText(454),
                                  Mb::OKCancel, UIText(106));
        MarkIf(*family->UnitID != *value);
        *family->UnitID = static_cast<qint32>(*value);
        return true;
    }
    if (!IsDorrunSableon() && !IsKiro()) return true;
    const bool accepted = SerialNumValidate(SelectedModelCode, *txt_Serial_Number);
    for (QLineEdit* copy : {txt_Real_Serial_Number, txt_SCV_SerNum}) copy->setText(txt_Serial_Number->text());
    setWindowTitle(SelectedInstrumentName + UIText(354) + CaptionSerialSuffix());
    return accepted;
}

bool frmVexaConfig::SerialNumValidate(int modelCode, QLineEdit& box) {
    const QString stored = StoredSerialText();
    const std::optional<qint64> value = DigitsOnlyNumber(box.text());
    if (!value) return RefuseIdentity(box, stored, UIText(39), Mb::OKCancel, UIText(452));
    if (!IsAcceptableSerialNumber(modelCode, *value)) {
        const QString range = UIText(105) + Str(SerialNumberLimitFor(modelCode)) + UIText(454);
        if (modelCode == 9 || modelCode == 10)
            return RefuseIdentity(box, stored,
                                  range + "  Note: '999999' is a reserved serial number and cannot be used.",
                                  Mb::OKOnly, UIText(452));
        return RefuseIdentity(box, stored, range, Mb::OKCancel, UIText(452));
    }
    const ConfigFamily* family = Family();
    if (family && family->StoreSerialNumber && DigitsOnlyNumber(stored) != value) {
        family->StoreSerialNumber(*value);
        ShowModifiedStatus();
    }
    // Only where the Unit ID box shows the serial number does it take the copy.
    if (&box != txt_Serial_Number && !IsMultiGas()) txt_Serial_Number->setText(box.text());
    return true;
}

// The hidden copies of the serial number check it as the visible box does.
bool frmVexaConfig::SerialCopy_LostFocus(QLineEdit* copy) {
    const bool accepted = SerialNumValidate(SelectedModelCode, *copy);
    QLineEdit* other = copy == txt_Real_Serial_Number ? txt_SCV_SerNum : txt_Real_Serial_Number;
    other->setText(copy->text());
    return accepted;
}

// The Vexa Ultra keeps its current user and location in fixed 15-character fields.
void frmVexaConfig::CurrentName_LostFocus(QLineEdit* box) {
    const ConfigFamily* family = Family();
    if (!IsName({"Vexa Ultra"}) || !family) return;
    QString* field = box == txt_Current_User ? family->CurrentUser : family->CurrentLocation;
    if (field) *field = FixedName(box->text(), CurrentNameLength);
}

bool frmVexaConfig::LeaveIdentityBox(QLineEdit* box) {
    if (validatingIdentity_) return true;
    validatingIdentity_ = true;
    bool accepted = true;
    if (box == txt_Serial_Number)
        accepted = txt_Serial_Number_Validate();
    else if (box == txt_Real_Serial_Number || box == txt_SCV_SerNum)
        accepted = SerialCopy_LostFocus(box);
    else if (box == txt_Current_User || box == txt_Current_Location)
        CurrentName_LostFocus(box);
    validatingIdentity_ = false;
    return accepted;
}

bool frmVexaConfig::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && event->type() == QEvent::FocusIn && box != txt_Serial_Number) {
        SelectAllText(box);
    } else if (box && event->type() == QEvent::FocusOut) {
        // A window taking the activation (a message box) is not the user leaving.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) LeaveIdentityBox(box);
    }
    return QDialog::eventFilter(watched, event);
}

// ---- User and location lists ------------------------------------------------------------

struct frmVexaConfig::NameListKind {
    QComboBox* list;
    QPushButton* newButton;
    bool* full;
    int newCaption;
};

frmVexaConfig::NameListKind frmVexaConfig::NameKind(bool users) const {
    return users ? NameListKind{cbo_UserList, CB[7], &UserListFull, 353}
                 : NameListKind{cbo_LocationsList, CB[8], &LocationListFull, 352};
}

// The slots of each family's lists.
int frmVexaConfig::NameSlotCount(bool users) const {
    if (IsName({"Vexa 5"})) return users ? 11 : 16;
    if (IsName({"Vexa Ultra"})) return users ? 10 : 15;
    if (IsName({"Vexa Lite", "Halvex 3"})) return users ? 15 : 20;
    return 0;
}

// A name from the one-line editor, or the text given when it is cancelled.
// A caption given replaces the editor's own.
QString frmVexaConfig::AskForName(bool users, const QString& caption, const QString& text) {
    QString& edited = users ? EditedUserName : EditedLocation;
    edited = text;
    std::unique_ptr<OneLineEditor> editor;
    if (users)
        editor = std::make_unique<frmEditUserName>(SelectedModelCode, cbo_UserList);
    else
        editor = std::make_unique<frmEditLocation>(SelectedModelCode, cbo_LocationsList);
    if (!caption.isEmpty()) editor->setWindowTitle(caption);
    ShowModal(*editor);
    return edited;
}

// The list is full when none of its slots is empty; New is usable only then.
void frmVexaConfig::UpdateListFull(bool users) {
    const NameListKind kind = NameKind(users);
    const int count = std::min(NameSlotCount(users), kind.list->count());
    *kind.full = true;
    for (int slot = 0; slot < count; ++slot)
        if (kind.list->itemText(slot).trimmed().isEmpty()) *kind.full = false;
    kind.newButton->setEnabled(!*kind.full);
}

void frmVexaConfig::EditName(bool users) {
    const NameListKind kind = NameKind(users);
    const int index = kind.list->currentIndex();
    if (index < 0 || index >= kind.list->count()) return;
    const QString old = kind.list->itemText(index);
    const QString name = AskForName(users, users ? UIText(356) : QString(), old);
    kind.list->removeItem(index);
    kind.list->insertItem(index, name);
    kind.list->setCurrentIndex(index);
    UpdateListFull(users);
    kind.list->update();
    MarkIf(name != old);
    QCoreApplication::processEvents();
}

// A new name goes into the first empty slot, which becomes the one chosen.
// Without a name (the editor cancelled or left empty) nothing changes.
void frmVexaConfig::NewName(bool users) {
    const NameListKind kind = NameKind(users);
    const int count = std::min(NameSlotCount(users), kind.list->count());
    int target = -1;
    for (int slot = 0; slot < count && target < 0; ++slot)
        if (kind.list->itemText(slot).trimmed().isEmpty()) target = slot;
    if (target < 0) return;
    const QString name = AskForName(users, UIText(kind.newCaption), QString());
    if (!name.trimmed().isEmpty()) {
        kind.list->removeItem(target);
        kind.list->insertItem(target, name);
        kind.list->setCurrentIndex(target);
        (users ? txt_Current_User : txt_Current_Location)->setText(name);
        ShowModifiedStatus();
    }
    UpdateListFull(users);
    kind.list->update();
    QCoreApplication::processEvents();
}

void frmVexaConfig::VU_EditUserName() { EditName(true); }
void frmVexaConfig::VU_EditLocation() { EditName(false); }
void frmVexaConfig::VU_NewUserName() { NewName(true); }
void frmVexaConfig::VU_NewLocation() { NewName(false); }

void frmVexaConfig::ConnectIdentityEvents() {
    for (QLineEdit* box : {txt_Serial_Number, txt_Real_Serial_Number, txt_SCV_SerNum, txt_Current_User,
                           txt_Current_Location})
        box->installEventFilter(this);
    for (QLineEdit* serial : {txt_Serial_Number, txt_Real_Serial_Number, txt_SCV_SerNum})
        connect(serial, &QLineEdit::textEdited, this, [serial] { SetForeColour(serial, QPalette::Text, Bgr::Red); });
}

}  // namespace fenlor
