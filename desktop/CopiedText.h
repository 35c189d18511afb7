#pragma once
#include <QList>
#include <QString>

namespace desktop {

// One character of the document of a view that shows a text (a label, a
// text box), where a line break ("\r\n", "\r" or "\n") is one: the
// characters [first, end) of the shown text it stands for, and what Qt's copy
// of a selection makes of it (a line break, a paragraph or line separator
// "\n", a no-break space a plain one). A view that puts its own text on the
// clipboard in place of Qt's copy tells Qt's copy by these.
struct DocumentCharacter {
    qsizetype first;
    qsizetype end;
    QChar copied;
};

QList<DocumentCharacter> DocumentCharacters(const QString& shown);

}  // namespace desktop
