/*
 * A one-line editor dialog for a user or location name. The base class builds the line edit and
 * the OK and Cancel buttons, and each subclass binds it to one global string and a caption text
 * number. The constructor copies the bound string into the box and selects all of it. OK writes
 * the box back to that string; Cancel leaves the string as it was.
 */
#include "core/frmEditName.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "core/SearchResultsWindow.h"
#include "core/UITexts.h"
#include "core/Utilities.h"

namespace fenlor {

namespace {

// These are the model codes whose names are limited to EditedNameLength characters.
bool KeepsShortNames(int model) { return model == 1 || model == 3 || model == 4 || model == 5; }

}  // namespace

frmEditName::frmEditName(const QString& formName, const QString& boxName, int captionText, QString& edited,
                         QWidget* parent)
    : QDialog(parent), captionText_(captionText), edited_(edited) {
    setObjectName(formName);
    text_ = new QLineEdit(this);
    text_->setObjectName(boxName);
    const int model = SelectedFoundModel();
    // Other models get no maximum here, so the box keeps the line edit's default limit.
    if (KeepsShortNames(model)) text_->setMaxLength(EditedNameLength);
    // Room for a whole name of wide capitals.
    text_->setMinimumWidth(text_->fontMetrics().horizontalAdvance(QString(EditedNameLength, QLatin1Char('W'))) + 12);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int index : {0, 1}) {
        CB[index] = new QPushButton(this);
        CB[index]->setObjectName(QStringLiteral("CB(%1)").arg(index));
        buttons->addWidget(CB[index]);
        // Each button passes its own index, so one handler tells OK (0) from Cancel (1).
        connect(CB[index], &QPushButton::clicked, this, [this, index] { CB_Click(index); });
    }
    CB[0]->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    LoadFormTranslation();
    SetFormIconForType(this, model);
    if (HelpFileExists) setProperty("HelpContextID", 1024);
    // edited_ refers to the caller's string, and only OK writes through it.
    text_->setText(edited_);
    SelectAllText(text_);
}

void frmEditName::LoadFormTranslation() {
    setWindowTitle(UIText(captionText_));
    CB[0]->setText(OkCaption);
    CB[1]->setText(CancelCaption);
}

void frmEditName::PlaceBelow(const QWidget* list) {
    const QPoint listTop = list->mapToGlobal(QPoint(0, 0));
    // For example, a list whose top is at y 300 and which is 80 high puts the editor at y 460,
    // level with the list's left edge.
    move(listTop.x(), listTop.y() + 2 * list->height());
}

void frmEditName::CB_Click(int index) {
    if (index == 0) {
        // The text is stored before accept(), so the caller can read it as soon as the modal run
        // returns.
        edited_ = text_->text();
        accept();
    } else {
        reject();
    }
}

frmEditUserName::frmEditUserName(QWidget* parent)
    : frmEditName(QStringLiteral("frmEditUserName"), QStringLiteral("txt_EditedUserName"), 110, EditedUserName,
                  parent) {
    // txt_EditedUserName is the same line edit the base class built, kept under the subclass's
    // member name.
    txt_EditedUserName = TextBox();
}

frmEditLocation::frmEditLocation(QWidget* parent)
    : frmEditName(QStringLiteral("frmEditLocation"), QStringLiteral("txt_EditedLocation"), 100, EditedLocation,
                  parent) {
    txt_EditedLocation = TextBox();
}

}  // namespace fenlor
