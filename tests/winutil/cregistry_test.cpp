/*
 * Tests the registry class on a store kept in temporary ini files. A cRegistry picks its target by
 * root, section and value name; setValue then writes by ValueType, and Value reads back and sets
 * ValueType to the stored type. Tests usually write with one object and read with another, or look
 * into the store directly, so that nothing is taken from the writer's own state. File type
 * registration is checked through the keys it leaves behind. The theme colour test at the end is
 * separate and works on shared variables.
 */
#include "platform/settings/registrystore.h"
#include "winutil/cregistry.h"
#include "winutil/modxpcolors.h"

#include "support/qtprinters.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using vl::cRegistry;

namespace {

class cRegistryTest : public ::testing::Test
{
protected:
    // Returns a new object on the same store each time: data is shared between the objects, while
    // Default and ValueType are not.
    cRegistry reg(const QString &value = QStringLiteral("v"))
    {
        cRegistry r(&store);
        r.ClassKey = cRegistry::HKEY_CURRENT_USER;
        r.SectionKey = QStringLiteral("Software\\Maker\\Program");
        r.ValueKey = value;
        return r;
    }

    // dir has to stay ahead of store, because the paths for store are made from dir and members
    // are built in the order they are declared.
    QTemporaryDir dir;
    vl::RegistryStore store{dir.filePath(QStringLiteral("u.ini")), dir.filePath(QStringLiteral("m.ini"))};
};

// A miss returns Default and leaves ValueType as the caller set it. Reading does not create the
// key either.
TEST_F(cRegistryTest, MissingValueGivesDefaultAndKeepsType)
{
    cRegistry r = reg();
    r.Default = QStringLiteral("fallback");
    r.ValueType = cRegistry::REG_BINARY;
    EXPECT_EQ(r.Value(), QVariant(QStringLiteral("fallback")));
    EXPECT_EQ(r.ValueType, cRegistry::REG_BINARY);
    EXPECT_FALSE(r.KeyExists());
}

// One write and what a later read must find. writeType and storedType are separate because the
// class may store another type than the one asked for.
struct WriteCase
{
    const char *name;
    qint32 writeType;
    QVariant value;
    qint32 storedType; // 0: nothing stored
    QVariant readBack;
};

// GoogleTest finds this by its name and prints the case's short name instead of the raw bytes of
// the struct.
void PrintTo(const WriteCase &c, std::ostream *os)
{
    *os << c.name;
}

// WithParamInterface adds the parameter to the existing fixture, so these tests keep its store and
// the reg helper.
class cRegistryWriteTest : public cRegistryTest, public ::testing::WithParamInterface<WriteCase>
{};

TEST_P(cRegistryWriteTest, StoresByTypeAndValueKind)
{
    // Set in the process environment for the case that reads "%VLTEST_FOLDER%/x" back as
    // "/data/x".
    qputenv("VLTEST_FOLDER", "/data");
    cRegistry w = reg();
    w.ValueType = GetParam().writeType;
    w.setValue(GetParam().value);
    // A second object, so the ValueType checked below comes from the read and not from the write.
    cRegistry r = reg();
    r.Default = QStringLiteral("none");
    const QVariant back = r.Value();
    if (GetParam().storedType == 0) {
        EXPECT_EQ(back, QVariant(QStringLiteral("none")));
        return;
    }
    EXPECT_EQ(r.ValueType, GetParam().storedType);
    EXPECT_EQ(back, GetParam().readBack);
}

// Text with a name between two percent signs is stored as type 2 and expanded on reading; one
// sign, or two side by side, keeps type 1. Type 5 is written as type 4 with the same number. A
// value of the wrong kind is not converted: the text "42" is refused for a number. The last lambda
// supplies the test names, which must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Writes, cRegistryWriteTest,
    ::testing::Values(WriteCase{"PlainString", 1, QStringLiteral("C:\\Program"), 1, QStringLiteral("C:\\Program")},
                      WriteCase{"SinglePercentStaysPlain", 1, QStringLiteral("100% sure"), 1,
                                QStringLiteral("100% sure")},
                      WriteCase{"AdjacentPercentsStayPlain", 1, QStringLiteral("a%%b"), 1, QStringLiteral("a%%b")},
                      WriteCase{"VariableBecomesExpandableAndReadsExpanded", 1, QStringLiteral("%VLTEST_FOLDER%/x"), 2,
                                QStringLiteral("/data/x")},
                      WriteCase{"NumberAsLong", 4, QVariant(qint32(42)), 4, QVariant(qint32(42))},
                      WriteCase{"BigEndianWritesLittleEndian", 5, QVariant(qint32(258)), 4, QVariant(qint32(258))},
                      WriteCase{"NumberRefusesText", 4, QStringLiteral("42"), 0, {}},
                      WriteCase{"BytesRoundTrip", 3, QByteArray("\x01\x02\x03", 3), 3, QByteArray("\x01\x02\x03", 3)},
                      WriteCase{"BytesRefuseText", 3, QStringLiteral("abc"), 0, {}},
                      WriteCase{"MultiStringIsNotWritten", 7, QStringLiteral("a"), 0, {}}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

TEST_F(cRegistryTest, BigEndianAndMultiStringValuesRead)
{
    // These values go straight into the store, because setValue writes neither type 5 nor type 7.
    // The bytes 00 00 01 02 are read with the highest first and give 0x0102, or 258.
    ASSERT_TRUE(store.setTypedValue(vl::RegistryScope::CurrentUser, QStringLiteral("Software\\Maker\\Program"),
                                    QStringLiteral("be"), {5, QByteArray("\x00\x00\x01\x02", 4)}));
    ASSERT_TRUE(store.setTypedValue(vl::RegistryScope::CurrentUser, QStringLiteral("Software\\Maker\\Program"),
                                    QStringLiteral("multi"), {7, QByteArray("a\0b\0", 4)}));
    cRegistry r = reg(QStringLiteral("be"));
    EXPECT_EQ(r.Value(), QVariant(qint32(0x0102)));
    EXPECT_EQ(r.ValueType, 5);
    r.ValueKey = QStringLiteral("multi");
    // The closing NUL is dropped and the one between the strings stays, so four bytes become three
    // characters. The lengths are given because a plain literal would end at the first NUL.
    EXPECT_EQ(r.Value().toString(), QString::fromUtf8("a\0b", 3));
}

TEST_F(cRegistryTest, KeysValuesAndEnumerations)
{
    cRegistry r = reg(QStringLiteral("InstallPath"));
    r.ValueType = cRegistry::REG_SZ;
    r.setValue(QStringLiteral("/opt/velloran"));
    r.ValueKey = QStringLiteral("Version");
    r.setValue(QStringLiteral("0.1.0"));
    QStringList names;
    // Starts at -1 so that a count that was not written would be noticed.
    int count = -1;
    EXPECT_TRUE(r.EnumerateValues(names, count));
    EXPECT_EQ(names, (QStringList{QStringLiteral("InstallPath"), QStringLiteral("Version")}));
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(r.DeleteValue());
    // The value is already gone, so a second delete reports false.
    EXPECT_FALSE(r.DeleteValue());

    cRegistry parent = reg();
    parent.SectionKey = QStringLiteral("Software\\Maker");
    EXPECT_TRUE(parent.EnumerateSections(names, count));
    // The list still held two value names; the call replaces them instead of adding to them.
    EXPECT_EQ(names, QStringList{QStringLiteral("Program")});
    // A key that still has a subkey is not deleted.
    EXPECT_FALSE(parent.DeleteKey());
    parent.SectionKey = QStringLiteral("Software\\Nothing");
    EXPECT_FALSE(parent.EnumerateSections(names, count));
    EXPECT_EQ(count, 0);
}

TEST_F(cRegistryTest, FileTypeRegistration)
{
    cRegistry r(&store);
    // Blanks around the program path are trimmed and quotes added in the commands, and the
    // extension gets its leading dot.
    r.CreateEXEAssociation(QStringLiteral(" /opt/v/velloran "), QStringLiteral("Velloran.Catalog"),
                           QStringLiteral("Catalogue file"), QStringLiteral("vlcg"), {}, true);
    const auto machine = vl::RegistryScope::LocalMachine;
    EXPECT_EQ(store.value(machine, QStringLiteral("SOFTWARE\\Classes\\.vlcg"), {}), QStringLiteral("Velloran.Catalog"));
    EXPECT_EQ(store.value(machine, QStringLiteral("SOFTWARE\\Classes\\Velloran.Catalog\\shell\\open"), {}),
              QStringLiteral("&Open"));
    EXPECT_EQ(store.value(machine, QStringLiteral("SOFTWARE\\Classes\\Velloran.Catalog\\shell\\open\\command"), {}),
              QStringLiteral("\"/opt/v/velloran\" \"%1\""));
    EXPECT_EQ(store.value(machine, QStringLiteral("SOFTWARE\\Classes\\Velloran.Catalog\\shell\\print\\command"), {}),
              QStringLiteral("\"/opt/v/velloran\" /p \"%1\""));
    EXPECT_FALSE(store.keyExists(machine, QStringLiteral("SOFTWARE\\Classes\\Velloran.Catalog\\shell\\new")));
    EXPECT_EQ(r.ClassKey, cRegistry::HKEY_LOCAL_MACHINE);

    // The key is looked for under the current root, which the registration left at the machine.
    r.CreateAdditionalEXEAssociations(QStringLiteral("Velloran.Catalog"),
                                      {QStringLiteral("play"), QStringLiteral("&Play"), QStringLiteral("cmd")});
    EXPECT_FALSE(store.keyExists(machine, QStringLiteral("SOFTWARE\\Classes\\Velloran.Catalog\\shell\\play")));
    // Keys under the classes root end up in SOFTWARE\Classes of the machine scope, which is where
    // the last check finds them.
    r.ClassKey = cRegistry::HKEY_CLASSES_ROOT;
    // Four items are not triples: nothing is written.
    r.CreateAdditionalEXEAssociations(
        QStringLiteral("Velloran.Catalog"),
        {QStringLiteral("play"), QStringLiteral("&Play"), QStringLiteral("cmd"), QStringLiteral("x")});
    EXPECT_FALSE(store.keyExists(machine, QStringLiteral("SOFTWARE\\Classes\\Velloran.Catalog\\shell\\play")));
    // One triple is the verb, its menu text and its command.
    r.CreateAdditionalEXEAssociations(QStringLiteral("Velloran.Catalog"),
                                      {QStringLiteral("play"), QStringLiteral("&Play"), QStringLiteral("cmd")});
    EXPECT_EQ(store.value(machine, QStringLiteral("SOFTWARE\\Classes\\Velloran.Catalog\\shell\\play\\command"), {}),
              QStringLiteral("cmd"));
}

// The colours are shared variables, so the order of calls matters: the 0x98 expected after the
// unknown scheme is left over from "HomeStead".
TEST(ThemeColoursTest, ClassicAndSchemeColours)
{
    vl::ApplyXpColors(false, {});
    EXPECT_EQ(vl::XpColor1, 0xB5B5B5);
    EXPECT_EQ(vl::XpColor2, qint32(0x80000008u));
    EXPECT_EQ(vl::XpColor3, 0xB5B5B5);
    vl::ApplyXpColors(true, QStringLiteral("HomeStead"));
    EXPECT_EQ(vl::XpColor1, 0xC8D0D4);
    EXPECT_EQ(vl::XpColor2, 0x98);
    EXPECT_EQ(vl::XpColor3, 0xA2D2C6);
    // A scheme it does not know (or an empty name) leaves the second and third colour alone.
    vl::ApplyXpColors(true, QStringLiteral("normalcolor"));
    EXPECT_EQ(vl::XpColor2, 0x98);
    vl::ApplyXpColors(true, QStringLiteral("Metallic"));
    EXPECT_EQ(vl::XpColor3, 0xC56A31);
}

} // namespace
