#pragma once
#include <QList>
#include <QString>

class QLabel;
class QMessageBox;

namespace romsmith {

// A text as a word-wrapping label or box can wrap it: a run of characters
// too long for a line (a reply, a path) may break anywhere instead of being
// cut. `source` gives, for each character of `text`, the character of the
// text as written that it shows, or -1 for a break the wrapping added.
struct Wrappable {
    QString text;
    QList<qsizetype> source;
};
Wrappable WrappableFor(const QString& text);

// The text of WrappableFor alone: what it reads stays the same.
QString WrappableText(const QString& text);

// Shows what the label's one line holds of the text, ending in "…" when it
// is cut, and then the whole text in the label's tool tip.
void ShowFitted(QLabel* label, const QString& text);

// What the user copies out of the label, which shows `shown` for `written`,
// is the text as written: the breaks the wrapping added left out and each
// line break as written ("\r\n"), whether he copies with the keys, from the
// label's context menu (Copy, Select All) or by selecting it where the
// window system keeps the selection.
void CopyAsWritten(QLabel* label, const Wrappable& shown, const QString& written);
// The same for a message box whose text shows `shown`; and the copy key with
// nothing selected where it lands copies the whole message, as a desktop
// message box does.
void CopyAsWritten(QMessageBox* box, const Wrappable& shown, const QString& written);

}  // namespace romsmith
