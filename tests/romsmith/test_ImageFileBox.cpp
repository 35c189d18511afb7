// Romsmith's own one-line box is the name box of the dialog it opens a
// firmware image with: it holds what it shows, as every box of the kit does.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>

#include "support/OneLineBoxes.h"

TEST(ImageFileBox, TheFileDialogsNameBoxTakesAPasteAsOneLine) {
    QFileDialog dialog(nullptr, QString(), QDir::tempPath(), "Flash Images (*.bin)");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.show();
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setFocus();
    PasteWithKeys(name, "KVEX\r\nimage.bin");
    EXPECT_EQ(name->text(), "KVEX image.bin");
}
