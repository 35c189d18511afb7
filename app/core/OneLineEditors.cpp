/*
 * Builds the user-name and location editors on a shared base dialog. The base lays out a
 * fixed-size box and OK and Cancel buttons in twips, sizes the box by model, sets the icon, help
 * context and captions, and then loads the box from the global it is bound to by reference. Each
 * subclass passes its form and box names, its global and its caption text number, and exposes the
 * box under its own field name.
 */
#include "core/OneLineEditors.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "platform/Twips.h"

namespace fenlor {

namespace {

constexpr int NameFieldLength = 15;
constexpr int HelpContext = 1024;

bool KeepsFifteenCharacterNames(int modelCode) {
    return modelCode == 1 || modelCode == 3 || modelCode == 4 || modelCode == 5;
}

}  // namespace

OneLineEditor::OneLineEditor(const char* formName, const char* boxName, QString& edited, int captionText,
                             int modelCode, const QWidget* list)
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      edited_(edited),
      captionText_(captionText) {
    setObjectName(QString::fromLatin1(formName));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    setFont(font);
    setFixedSize(TwipsToPixels(3900), TwipsToPixels(1200));
    box_ = new QLineEdit(this);
    box_->setObjectName(QString::fromLatin1(boxName));
    box_->setGeometry(TwipsRect(120, 120, 3660, 315));
    // The validator limits typing and pasting to the codes 0x20 to 0x7E; it does not check text
    // set by code.
    box_->setValidator(new QRegularExpressionValidator(QRegularExpression("[\\x20-\\x7E]*"), box_));
    // The name goes to the instrument as its leading run of printable ASCII.
    desktop::KeepOnly(*box_, GraphicAsciiNameField());
    // The limit is set before setText below, so a longer stored name is shown cut to its first 15
    // characters.
    if (KeepsFifteenCharacterNames(modelCode)) box_->setMaxLength(NameFieldLength);
    for (int i = 0; i < 2; ++i) {
        CB[i] = new QPushButton(this);
        CB[i]->setObjectName(QStringLiteral("CB(%1)").arg(i));
        CB[i]->setGeometry(TwipsRect(i == 0 ? 600 : 2100, 600, 1200, 420));
    }
    CB[0]->setDefault(true);
    // OK writes the box's text through the reference into the global. Cancel rejects without
    // touching the global.
    connect(CB[0], &QPushButton::clicked, this, [this] {
        edited_ = box_->text();
        accept();
    });
    connect(CB[1], &QPushButton::clicked, this, &QDialog::reject);

    SetFormIconForType(this, modelCode);
    if (HelpFileExists) setProperty("HelpContextID", HelpContext);
    // This must run after the buttons exist, because it sets their captions.
    LoadFormTranslation();
    box_->setText(edited_);
    box_->selectAll();
    if (list) {
        // The point is the list's top-left moved down by twice its height. A list 100 pixels tall
        // puts the editor 100 pixels below the list's bottom.
        const QPoint below = list->mapToGlobal(QPoint(0, 2 * list->height()));
        move(below);
    }
}

void OneLineEditor::LoadFormTranslation() {
    setWindowTitle(UIText(captionText_));
    CB[0]->setText(OkCaption);
    CB[1]->setText(CancelCaption);
}

frmEditUserName::frmEditUserName(int modelCode, const QWidget* list)
    : OneLineEditor("frmEditUserName", "txt_EditedUserName", EditedUserName, 110, modelCode, list) {
    txt_EditedUserName = box_;
}

frmEditLocation::frmEditLocation(int modelCode, const QWidget* list)
    : OneLineEditor("frmEditLocation", "txt_EditedLocation", EditedLocation, 100, modelCode, list) {
    txt_EditedLocation = box_;
}

}  // namespace fenlor
