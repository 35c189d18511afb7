// Every one-line box of Romsmith holds exactly what it shows, by the same
// rule as Fenlor's: a text pasted or dropped into it, or put in by the
// program, goes in as one line, as an undo step of its own.
#include <QFileDialog>

#include "platform/OneLineBoxes.h"
#include "support/OneLineBoxes.h"

ONE_LINE_BOX_TESTS(romsmith::OneLineText)

// Romsmith's own one-line box is the name box of the dialog it opens a
// firmware image with.
TEST(OneLineBoxes, TheFileDialogsNameBoxTakesAPasteAsOneLine) {
    QFileDialog dialog(nullptr, QString(), QDir::tempPath(), "Flash Images (*.bin)");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.show();
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setFocus();
    QGuiApplication::clipboard()->setText("KVEX\r\nimage.bin");
    QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(name->text(), "KVEX image.bin");
}
