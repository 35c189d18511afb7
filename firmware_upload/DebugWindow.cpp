#include "DebugWindow.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace romsmith {

TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setObjectName("TForm2");
    setWindowTitle("Debug Window");
    resize(536, 348);
    Debug = new QPlainTextEdit(this);
    Debug->setObjectName("Debug");
    Debug->setReadOnly(true);
    Debug->setLineWrapMode(QPlainTextEdit::NoWrap);
    Debug->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Debug->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Debug);
}

}  // namespace romsmith
