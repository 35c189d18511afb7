#pragma once
#include <QList>
#include <QString>
#include <utility>

class QLabel;
class QMessageBox;
class QPlainTextEdit;
class QTextEdit;
class QWidget;

namespace fenlor {

// The break opportunity that takes no room: a label wrapping at word
// boundaries may break a line there.
inline constexpr QChar BreakOpportunity = QChar(0x200B);

// The text with a break opportunity between the characters of every run
// too long to be sure of fitting a line (a command's hex, a reply, a path),
// so that a word-wrapping label wraps it instead of cutting it. Ordinary
// words stay whole; what the text reads is unchanged.
QString BreakableText(const QString& text);

// The text with each run longer than `longest` characters shown by its
// start and its end around "…".
QString ShortenedRuns(const QString& text, int longest);

// The text as it was before BreakableText.
QString WithoutBreakOpportunities(QString text);

// A text as a view shows it, and where each of its characters comes from in
// the text as written: the written characters [first, second) it stands
// for. A character stands for itself; a break opportunity for none, at its
// place; the "…" of a shortened run for the characters it leaves out.
struct ShownText {
    QString text;
    QList<std::pair<qsizetype, qsizetype>> from;
};

// What a message box shows of a text: its runs longer than `longest`
// shortened, then made breakable.
ShownText ShownInBox(const QString& written, int longest);

// Keeps what the user copies out of `view`, which shows `shown`, the text
// as written: Qt copies a selection as the view holds it, break
// opportunities and "…" included and each line break a bare "\n". Whichever
// way the copy reaches the clipboard (the keys, the context menu, the
// selection the window system keeps), the part of `written` the selection
// shows replaces it, for as long as the view lives.
void CopyAsWritten(QLabel& view, const ShownText& shown, const QString& written);
void CopyAsWritten(QTextEdit& view, const QString& written);
// The same for a message box whose text shows `shown` (and whose details,
// when it has them, `written`); and the copy key with nothing selected where
// it lands copies the whole message, as a desktop message box does.
void CopyAsWritten(QMessageBox& box, const ShownText& shown, const QString& written);
// The same for a window of the program that serves as a message box and
// shows its message as written in the text box `text`. Called again for the
// window's next message, it copies that one. Once the user edits the text,
// what the box then holds is copied as it stands.
void CopyAsWritten(QWidget& window, QPlainTextEdit& text, const QString& written);

}  // namespace fenlor
