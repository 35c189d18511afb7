// What the print says of the company logo it leaves out: why its file cannot
// be read (the system's reason, or why it is no file to read), or that it
// holds no picture.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/File_IO.h"
#include "reports/ReportPrint.h"
#include "reports/ReportTestSupport.h"
#include "support/RefusedFiles.h"

using namespace fenlor;

TEST(LogoProblems, EachLogoThatCannotBePrintedSaysWhy) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    const QString picture = write("logo.png", test::PngPicture(Qt::darkGreen));
    const QString text = write("logo.txt", "not a picture");
    const QString gone = folder.filePath("gone.png");
    QList<test::RefusedFile> cases = test::MakeRefusedFiles(folder.path(), "logo", ".png", UserLogoMaxBytes);
    cases += {{gone, QStringLiteral("No such file or directory")}};
    for (const test::RefusedFile& refused : cases) {
        SCOPED_TRACE(refused.path.toStdString());
        EXPECT_EQ(ReportLogoProblem(refused.path), QStringLiteral("The company logo %1 cannot be read: %2.")
                                                       .arg(QDir::toNativeSeparators(refused.path), refused.reason));
    }
    EXPECT_EQ(ReportLogoProblem(text), "The company logo " + QDir::toNativeSeparators(text) + " is not a picture.");
    for (const QString& printed : {picture, QString("NONE"), QString("None")})
        EXPECT_EQ(ReportLogoProblem(printed), "") << printed.toStdString();
}
