// Romsmith's registry file: every value its writer puts in reads back as
// written, and a file written by hand keeps every value it names.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "RomsmithTest.h"
#include "platform/RegistryFile.h"
#include "support/HostileTexts.h"

using namespace romsmith;

namespace {

const QString OneWireKey = QStringLiteral("Software\\Romsmith\\OneWire");
const QString OneWireEntry = QStringLiteral("hkey_local_machine\\software\\romsmith\\onewire\\owserver");

// The registry file in a folder of its own while it lives.
class RegistryFile {
public:
    explicit RegistryFile(const QByteArray& text) : old_(qgetenv("ROMSMITH_REGISTRY")) {
        const QString path = dir_.filePath("registry.ini");
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) file.write(text);
        qputenv("ROMSMITH_REGISTRY", path.toUtf8());
    }
    ~RegistryFile() { qputenv("ROMSMITH_REGISTRY", old_); }

private:
    QTemporaryDir dir_;
    QByteArray old_;
};

TEST(Registry, EveryValueReadsBackAsWrittenOnItsOwnLine) {
    for (const auto& [name, text] : fenlor::test::HostileTexts()) {
        SCOPED_TRACE(name);
        const QString line = RegistryValueLine("OwServer", text);
        EXPECT_FALSE(line.contains('\r') || line.contains('\n'));
        const bool standsAsItIs = !text.contains('\r') && !text.contains('\n') && text.trimmed() == text;
        EXPECT_EQ(line == "OwServer=" + text, standsAsItIs);
        const QString file = "[HKEY_LOCAL_MACHINE\\" + OneWireKey + "]\r\n" + line + "\r\n";
        EXPECT_EQ(ParseRegistryText(file).value(OneWireEntry), text);
        const RegistryFile written(file.toUtf8());
        EXPECT_EQ(RegistryReadString(HKeyLocalMachine, OneWireKey, "OwServer"), text);
    }
}

// Junk is passed over; blanks around names and values are no part of them;
// "\", ";" and "#" inside a value are; an encoded line gives its value.
TEST(Registry, AHandWrittenFileKeepsEveryValueItNames) {
    const QHash<QString, QString> values = ParseRegistryText(
        "a line that is no value\r\n"
        "Orphan=before any key\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Romsmith\\OneWire]\r\n"
        "=no name\r\n"
        "  OwServer =  host:4304  \r\n"
        "Notes=a;b # c [d] \"e\" C:\\Program Files\\\r\n"
        "; OwServer=commented out\r\n"
        "# OwServer=commented out\r\n"
        "Encoded*=%20two%0D%0Alines%09\r\n"
        "Literal=100%25\r\n");
    const QString key = "hkey_local_machine\\software\\romsmith\\onewire\\";
    EXPECT_EQ(values.value(key + "owserver"), "host:4304");
    EXPECT_EQ(values.value(key + "notes"), "a;b # c [d] \"e\" C:\\Program Files\\");
    EXPECT_EQ(values.value(key + "encoded"), " two\r\nlines\t");
    EXPECT_EQ(values.value(key + "literal"), "100%25");
    EXPECT_FALSE(values.contains("\\orphan"));
}

// A file of any size is read: a line far longer than any value is passed
// over, and the values before and after it keep their meaning.
TEST(Registry, AFileOfAnySizeKeepsItsValues) {
    const QByteArray junk = "; " + QByteArray(3 * 1024 * 1024, 'x') + "\r\n";
    const RegistryFile written("[HKEY_LOCAL_MACHINE\\" + OneWireKey.toUtf8() + "]\r\n" + junk +
                               "OwServer=host:4304\r\n" + junk + "=not a value\r\nOther=1");
    EXPECT_EQ(RegistryReadString(HKeyLocalMachine, OneWireKey, "OwServer"), "host:4304");
    EXPECT_EQ(RegistryReadString(HKeyLocalMachine, OneWireKey, "Other"), "1");
}

}  // namespace
