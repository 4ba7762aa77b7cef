/*
 * Checks the functions that save settings by comparing the exact key lines they leave in the
 * configuration text, then the small helpers that validate or format a user's choice. The writer
 * tests share a fixture that supplies that text and `keys`, a keyring object whose secrets and
 * call count a test can set and inspect. The read functions fill global records such as
 * ProxySettings, so a test that reads twice clears the record in between, or old values could pass
 * for new ones.
 */
#include "maintenance/settingstabs.h"

#include "core/configfile.h"
#include "core/globals.h"
#include "settingstest.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

class SettingsTabsTest : public test::SettingsTest
{
protected:
    // The lines of one section of vrc.cfg, in file order.
    QStringList section(const QString &name) const
    {
        QStringList lines;
        bool inside = false;
        // Only CR LF ends a line here, so a lone LF would stay inside the line and make a
        // comparison fail.
        for (const QString &line : configText().split(QStringLiteral("\r\n"))) {
            // Each header sets the flag anew, so the next section ends the collection. The whole
            // header must match, and an absent section gives an empty list.
            if (line.startsWith(QLatin1Char('[')))
                inside = line == QLatin1Char('[') + name + QLatin1Char(']');
            else if (inside && !line.isEmpty())
                lines << line;
        }
        return lines;
    }
};

TEST_F(SettingsTabsTest, WritersPutTheirKeysInTheFileOrderWithTrimmedTexts)
{
    ASSERT_TRUE(WriteDataFolders({QStringLiteral(" /d/Velloran_Images "), QStringLiteral("/d/Velloran_Docs"),
                                  QStringLiteral("/d/Velloran_Labels")}));
    EXPECT_EQ(
        section(QStringLiteral("Data folders")),
        (QStringList{u"Images=/d/Velloran_Images"_s, u"Documents=/d/Velloran_Docs"_s, u"Labels=/d/Velloran_Labels"_s}));

    // The destination folder is kept as typed, also while the copy is off.
    ASSERT_TRUE(WriteMaintenanceSettings({1, 0, 0, QStringLiteral("/backup/ ")}));
    EXPECT_EQ(section(QStringLiteral("Maintenance")),
              (QStringList{u"Compact=1"_s, u"Backup=0"_s, u"CopyDb=0"_s, u"DestFolder=/backup/ "_s}));

    // The numbers 1, 4 and 0 all differ, so two swapped keys would show up in the comparison.
    ASSERT_TRUE(WriteMiscSettings({QStringLiteral(" cddb.example.org "), 1, 4, 0}));
    EXPECT_EQ(section(QStringLiteral("Misc")),
              (QStringList{u"FreeDB=cddb.example.org"_s, u"Menu=1"_s, u"WKey=4"_s, u"WorkInBold=0"_s}));

    ReportValues r;
    r.backgroundColor = 16766975;
    r.backgroundImage = QStringLiteral(" file:///home/a/b.jpg ");
    r.textFontSize = 9;
    r.textFontType = QStringLiteral("DejaVu Sans");
    // This is 0x80000005 read as a signed 32-bit number; the file must keep the minus sign.
    r.textFontColor = -2147483643;
    r.headerFontSize = 14;
    r.outputDir = QStringLiteral("/site/Velloran_Html");
    // Only the outer spaces may go: the inner spaces, the quotes, the ampersand and the non-ASCII
    // letter have to survive both the write and the read back below.
    r.mainPageTitle = QStringLiteral("  Das Büro & \"Co\"  ");
    r.signature = 0;
    ASSERT_TRUE(WriteReportSettings(r));
    EXPECT_EQ(section(QStringLiteral("Reports")),
              (QStringList{u"BackgroundColor=16766975"_s, u"BackgroundImage=file:///home/a/b.jpg"_s,
                           u"TextFontSize=9"_s, u"TextFontType=DejaVu Sans"_s, u"TextFontColor=-2147483643"_s,
                           u"HeaderFontSize=14"_s, u"OutputDir=/site/Velloran_Html"_s,
                           QString::fromUtf8("MainPageTitle=Das Büro & \"Co\""), u"Signature=0"_s}));
    ReadReportSettings();
    EXPECT_EQ(ReportSettings.MainPageTitle, QString::fromUtf8("Das Büro & \"Co\""));
}

TEST_F(SettingsTabsTest, ColoursAreWrittenFromTheRecordInFileOrder)
{
    // WriteColorSettings takes no argument and reads this global record. The three fields set here
    // land on the first, second and last lines, so a shift in the order would show.
    ColorSettings.MdiBack = -2147483636; // a system colour
    ColorSettings.CpsBC = 255;
    ColorSettings.WkcBC = 32896;
    ASSERT_TRUE(WriteColorSettings());
    const QStringList lines = section(QStringLiteral("Colors"));
    // Stops the test on a wrong count, because first(), at(1) and last() below need a filled list.
    ASSERT_EQ(lines.size(), 20);
    QStringList names;
    for (const QString &l : lines)
        names << l.section(QLatin1Char('='), 0, 0);
    EXPECT_EQ(names, ColorKeysInFileOrder());
    EXPECT_EQ(lines.first(), QStringLiteral("MdiBack=-2147483636"));
    EXPECT_EQ(lines.at(1), QStringLiteral("CpsBC=255"));
    EXPECT_EQ(lines.last(), QStringLiteral("WkcBC=32896"));
}

TEST_F(SettingsTabsTest, TheProxyPasswordGoesToTheKeyringNeverToTheFile)
{
    ASSERT_TRUE(WriteProxySettings(
        {1, QStringLiteral("proxy.lan"), QStringLiteral("3128"), QStringLiteral("me"), QStringLiteral("s3cret")}));
    EXPECT_EQ(
        section(QStringLiteral("Proxy settings")),
        (QStringList{u"Enabled=1"_s, u"Address=proxy.lan"_s, u"Port=3128"_s, u"User=me"_s, u"PasswordInKeyring=1"_s}));
    // Searches the whole text, not just the proxy section, so the password can't hide under
    // another heading.
    EXPECT_FALSE(configText().contains(QStringLiteral("s3cret")));
    EXPECT_EQ(keys.secrets.values(), QStringList{QStringLiteral("s3cret")});
    // The file holds only the PasswordInKeyring mark, so the password read here has to come from
    // the keyring.
    ReadProxySettings();
    EXPECT_EQ(ProxySettings.Password, QStringLiteral("s3cret"));
    EXPECT_EQ(ProxySettings.Enabled, 1);

    // An emptied password leaves the keyring too.
    ASSERT_TRUE(WriteProxySettings({0, QStringLiteral("proxy.lan"), QString(), QString(), QString()}));
    EXPECT_TRUE(keys.secrets.isEmpty());
}

// Opening a desktop keyring can ask the user to create one: a start opens it only when a password may be in it.
TEST_F(SettingsTabsTest, AStartOpensTheKeyringOnlyWhenItMayHoldThePassword)
{
    // In the third row the file has no mark and the keyring is empty: the first start asks once
    // and finds nothing, the second asks zero times. The file isn't rewritten between the two
    // reads, so the first read itself has to leave its finding behind.
    const struct
    {
        const char *name;
        const char *mark;            // PasswordInKeyring in the file; nullptr: a file older than the mark
        const char *stored;          // in the keyring; nullptr: nothing
        int firstStart, secondStart; // keyring calls of each start
        const char *password;
    } cases[] = {
        {"never typed", "0", nullptr, 0, 0, ""},
        {"stored", "1", "pa55", 1, 1, "pa55"},
        {"older file, none stored", nullptr, nullptr, 1, 0, ""},
        {"older file, one stored", nullptr, "pa55", 1, 1, "pa55"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Password is blank in each case, so a password that turns up after reading can't have
        // come from this line.
        QByteArray file = "[Proxy settings]\r\nEnabled=1\r\nAddress=proxy.lan\r\nPort=3128\r\nUser=me\r\nPassword=\r\n";
        if (c.mark)
            file += "PasswordInKeyring=" + QByteArray(c.mark) + "\r\n";
        writeConfig(file);
        keys.secrets.clear();
        // The keyring entry is named by section and key, joined with a slash.
        if (c.stored)
            keys.secrets.insert(QStringLiteral("Proxy settings/Password"), QString::fromLatin1(c.stored));
        keys.calls = 0;
        ProxySettings = {};
        ReadProxySettings();
        EXPECT_EQ(keys.calls, c.firstStart);
        EXPECT_EQ(ProxySettings.Password, QString::fromLatin1(c.password));
        // Count and record are both reset, so the second start is measured alone and can't pass
        // with the password left from the first.
        keys.calls = 0;
        ProxySettings = {};
        ReadProxySettings();
        EXPECT_EQ(keys.calls, c.secondStart);
        EXPECT_EQ(ProxySettings.Password, QString::fromLatin1(c.password));
    }
}

TEST_F(SettingsTabsTest, AValueWithALineBreakIsNotReportedAsWritten)
{
    // The file holds one key per line, so a break inside a value would spill into a line of its
    // own. A lone LF is refused just as CR LF is.
    ReportValues r;
    r.mainPageTitle = QStringLiteral("two\nlines");
    EXPECT_FALSE(WriteReportSettings(r));
    EXPECT_FALSE(WriteMiscSettings({QStringLiteral("a\r\nb"), 0, 1, 0}));
}

TEST(SettingsTabs, DataFoldersMustBearTheirNameExactly)
{
    // The index picks the required last folder name: 0 for Velloran_Images, 1 for Velloran_Docs, 2
    // for Velloran_Labels; 3 is out of range and refused. Case counts, a longer name with the
    // right ending fails, and an accepted path loses its trailing slash.
    const struct
    {
        int index;
        const char *chosen;
        const char *stored; // "" refused
    } cases[] = {
        {0, "/home/u/Velloran_Images/", "/home/u/Velloran_Images"},
        {0, "/home/u/Velloran_Images", "/home/u/Velloran_Images"},
        {0, "/home/u/velloran_images/", ""},
        {0, "/home/u/MyVelloran_Images/", ""},
        {0, "/home/u/Velloran_Docs/", ""},
        {1, "/mnt/data/Velloran_Docs/", "/mnt/data/Velloran_Docs"},
        {2, "/Velloran_Labels/", "/Velloran_Labels"},
        {3, "/x/Velloran_Labels/", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AcceptDataFolder(c.index, QString::fromUtf8(c.chosen)), QString::fromUtf8(c.stored)) << c.chosen;
}

TEST(SettingsTabs, ProxyPortsFrom1To65535OrNone)
{
    // Blank text, even a single space, means no port and is valid. The longest number doesn't fit
    // in 32 bits and must be refused, not wrapped into range.
    const std::pair<const char *, bool> cases[] = {
        {"", true},   {" ", true},      {"1", true},   {"8080", true}, {"65535", true},
        {"0", false}, {"65536", false}, {"-1", false}, {"80a", false}, {"99999999999", false}};
    for (const auto &[port, ok] : cases)
        EXPECT_EQ(ProxyPortValid(QString::fromLatin1(port)), ok) << port;
}

TEST(SettingsTabs, SwatchTooltipsNameTheColourOrGiveItsHexText)
{
    // Red sits in the lowest byte: 2237106 is 0x2222B2, giving red 0xB2 = 178, green 34 and blue
    // 34. The hex text puts red first, so 0x010203 reads #030201.
    const std::pair<qint32, const char *> cases[] = {
        {2237106, "(Fire Brick)  - RGB: 178,34,34"},
        {0x010203, "(#030201)  - RGB: 3,2,1"},
        {0, "(Black)  - RGB: 0,0,0"},
    };
    for (const auto &[colour, text] : cases)
        EXPECT_EQ(ColorDescription(colour), QString::fromLatin1(text));
}

TEST(SettingsTabs, ChosenFilesAndFoldersBecomeTheStoredTexts)
{
    EXPECT_EQ(BackgroundImageText(QStringLiteral("/home/a/Back.jpg")), QStringLiteral("file:///home/a/Back.jpg"));
    EXPECT_EQ(BackgroundImageText(QStringLiteral("/home/a/with space.jpg")),
              QStringLiteral("file:///home/a/with space.jpg"));
    // The chosen folder is taken as the parent, so Velloran_Html is appended even when the choice
    // already ends in that name.
    EXPECT_EQ(OutputFolderFor(QStringLiteral("/srv/site/")), QStringLiteral("/srv/site/Velloran_Html"));
    EXPECT_EQ(OutputFolderFor(QStringLiteral("/srv/Velloran_Html/")),
              QStringLiteral("/srv/Velloran_Html/Velloran_Html"));
}

} // namespace
