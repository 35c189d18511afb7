/*
 * Dialog for the comment stored with the session of the current instrument's graph family. The
 * constructor builds one line edit and calls Form_Load, which fills it from the family's Session.
 * done runs Form_Unload on every close, which hands the text to StoreComment only when it differs
 * from the stored comment.
 */
#include "graphs/frmGraphDescription.h"

#include <QLineEdit>

#include "core/Global.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "graphs/GraphFamilies.h"
#include "platform/WaitCursor.h"

namespace fenlor {

namespace {

constexpr int CommentLength = 80;

const GraphFamily* FamilyShown() { return FindGraphFamily(CurrentInstrumentType); }

// The comment stored with the session shown.
QString StoredComment() {
    const GraphFamily* family = FamilyShown();
    // No family, or one without a Session callback, gives an empty comment.
    return family && family->Session ? family->Session().GraphComment : QString();
}

}  // namespace

frmGraphDescription::frmGraphDescription(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName("frmGraphDescription");
    setWindowTitle("Enter Session Comment");
    setFixedSize(560, 40);
    txt_Graph_Description = new QLineEdit(this);
    txt_Graph_Description->setObjectName("txt_Graph_Description");
    txt_Graph_Description->setGeometry(8, 8, 544, 24);
    txt_Graph_Description->setMaxLength(CommentLength);
    desktop::KeepOnly(*txt_Graph_Description, CommentField());
    Form_Load();
}

void frmGraphDescription::LoadFormTranslation() { setWindowTitle(UITexts[120]); }

void frmGraphDescription::Form_Load() {
    WaitCursor wait;
    CenterForm(this);
    LoadFormTranslation();
    // The stored comment, selected whole so that typing replaces it.
    const QString comment = StoredComment().trimmed();
    txt_Graph_Description->setText(comment);
    if (!comment.isEmpty()) SelectAllText(txt_Graph_Description);
}

void frmGraphDescription::Form_Unload() {
    const GraphFamily* family = FamilyShown();
    if (!family || !family->StoreComment) return;
    // Both texts go through the same PadPrintable and 80-character cut, so they are compared in
    // the form that would be stored.
    const QString comment = PadPrintable(txt_Graph_Description->text(), CommentLength).left(CommentLength);
    // A close without a change keeps the session as it was.
    if (comment != PadPrintable(StoredComment(), CommentLength).left(CommentLength)) family->StoreComment(comment);
}

// Accept, reject, Escape and the close button all end here, so Form_Unload runs whichever way the
// dialog closes.
void frmGraphDescription::done(int result) {
    Form_Unload();
    QDialog::done(result);
}

}  // namespace fenlor
