/*
 * Exercises the settings file from first start to failed write, through the global settings
 * structures and the file named by the global `ConfigFile`. `LoadSettings` creates a missing file
 * with defaults or adds missing keys to an older one, and then fills the globals;
 * `ReadAllSettings` does the reading alone. `WriteIni` and `ReadIni` work on single values, and a
 * value the file could not take is held in memory and returned by later reads until it is written
 * or `ForgetHeldSettings` runs. Tests therefore look at three places: the globals, the values as
 * read, and the bytes on disk. The proxy password is the exception, since it belongs in the
 * keyring.
 */
#include "core/configfile.h"

#include "core/globals.h"
#include "core/programend.h"
#include "core/settingstest.h"
#include "platform/files/programfolder.h"
#include "platform/settings/inifile.h"
#include "support/diskflushfailure.h"
#include "support/withoutfileoverride.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace vl::test {
namespace {

class ConfigFileTest : public SettingsTest
{
protected:
    // Makes a new `IniFile` for each call instead of going through `ReadIni`, so a test can
    // compare what the file contains with what the program reads. An absent key gives no value,
    // which differs from a key with an empty one.
    std::optional<QString> fileValue(const char *section, const char *key) const
    {
        return IniFile(ConfigFile).value(QString::fromLatin1(section), QString::fromLatin1(key));
    }
};

TEST_F(ConfigFileTest, FirstStartWritesEveryDefaultThenTheAddedKeys)
{
    // The first start records this path as the file's `Database` value, so it is set before
    // loading.
    DataFolders.Database = programFile(QStringLiteral("Velloran.vlb"));
    LoadSettings();

    const IniFile ini(ConfigFile);
    EXPECT_EQ(ini.sectionNames(),
              (QStringList{u"DefColors"_s, u"Colors"_s, u"Reports"_s, u"Proxy settings"_s, u"Data folders"_s,
                           u"Maintenance"_s, u"Misc"_s, u"Toolbox"_s, u"Runtime"_s}));
    // The two colour sections must hold the same keys in the same order; list comparison makes the
    // order part of the check.
    const QStringList colourKeys = {u"MdiBack"_s, u"CpsBC"_s, u"PfrBC"_s, u"RecBC"_s, u"CusBC"_s,
                                    u"CpsFC"_s,   u"PfrFC"_s, u"RecFC"_s, u"CusFC"_s, u"CpsLC"_s,
                                    u"PfrLC"_s,   u"RecLC"_s, u"CusLC"_s, u"CpsHC"_s, u"PfrHC"_s,
                                    u"RecHC"_s,   u"CusHC"_s, u"WksFC"_s, u"WkcFC"_s, u"WkcBC"_s};
    EXPECT_EQ(ini.keyNames(QStringLiteral("Colors")), colourKeys);
    EXPECT_EQ(ini.keyNames(QStringLiteral("DefColors")), colourKeys);
    // TextFontType, CopyDb and DestFolder come from the upgrade that follows the defaults.
    EXPECT_EQ(ini.keyNames(QStringLiteral("Reports")),
              (QStringList{u"BackgroundColor"_s, u"BackgroundImage"_s, u"HeaderFontSize"_s, u"TextFontSize"_s,
                           u"TextFontColor"_s, u"OutputDir"_s, u"Signature"_s, u"TextFontType"_s}));
    EXPECT_EQ(ini.keyNames(QStringLiteral("Maintenance")),
              (QStringList{u"Compact"_s, u"Backup"_s, u"CopyDb"_s, u"DestFolder"_s}));
    EXPECT_EQ(ini.keyNames(QStringLiteral("Runtime")),
              (QStringList{u"ClassCps"_s, u"ClassPfr"_s, u"ClassRec"_s, u"ClassCus"_s, u"ShowCps"_s, u"ShowPfr"_s,
                           u"ShowRec"_s, u"ShowCus"_s, u"HtmlColor1"_s, u"HtmlColor2"_s}));
    EXPECT_EQ(fileValue("Toolbox", "Visible"), QStringLiteral("-1"));
    EXPECT_EQ(fileValue("Data folders", "Database"), programFile(QStringLiteral("Velloran.vlb")));
    EXPECT_EQ(fileValue("Reports", "OutputDir"), programFile(QStringLiteral("Velloran_Html")));
    EXPECT_FALSE(fileValue("Reports", "MainPageTitle").has_value());
    // Pins the line ends as CR LF and shows that no blank stands around the equals sign.
    EXPECT_TRUE(configText().contains(QStringLiteral("[Colors]\r\nMdiBack=8421504\r\n")));

    EXPECT_EQ(ColorSettings.MdiBack, 8421504);
    EXPECT_EQ(ColorSettings.CpsBC, 2237106);
    EXPECT_EQ(ColorSettings.WkcBC, 32896);
    EXPECT_EQ(ReportSettings.TextFontType, QStringLiteral("Verdana"));
    EXPECT_EQ(ReportSettings.HeaderFontSize, 14);
    EXPECT_EQ(MaintenanceSettings.Compact, 1);
    EXPECT_EQ(MaintenanceSettings.CopyDb, 0);
    EXPECT_EQ(MiscSettings.FreeDB, DefaultFreeDbHost());
    EXPECT_EQ(MiscSettings.WKey, 1);
    // This key is not among those `WriteDefaultSettings` writes; like `TextFontType`, it is added
    // by the step that follows.
    EXPECT_EQ(fileValue("Misc", "AmazonAccessKey"), DefaultProductSearchAccessKey());
    EXPECT_FALSE(fileValue("Misc", "AmazonHost").has_value());
    EXPECT_EQ(ToolboxSettings.Position, -1);
    // The file holds -1 here, and a nonzero number reads as true.
    EXPECT_TRUE(ToolboxSettings.Visible);
    EXPECT_EQ(ToolboxSettings.Width, 3800);
    EXPECT_EQ(RuntimeSettings.HtmlColor2, 1);
    // The file has no key for this one in its Runtime section, so -1 has to come from the
    // program's own default.
    EXPECT_EQ(RuntimeSettings.WorkComboIndex, -1);
    EXPECT_EQ(DataFolders.Images, programFile(QStringLiteral("Velloran_Images")));

    EXPECT_EQ(registry->value(RegistryScope::CurrentUser, RegistryInfoKey(), QStringLiteral("InstallPath")),
              ProgramFolder::path());
    EXPECT_TRUE(registry->value(RegistryScope::LocalMachine, RegistryInfoKey(), QStringLiteral("Version")).has_value());
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(ConfigFileTest, OlderFileGetsItsMissingKeysAndFixes)
{
    // Each section here is incomplete in a different way: a colour list with one key, an empty
    // `WKey`, a `FreeDB` host that is to be replaced, a proxy without a port and a Maintenance
    // section that already has `CopyDb`.
    writeConfig("[Colors]\r\nMdiBack=1\r\n[DefColors]\r\nMdiBack=1\r\n[Misc]\r\nFreeDB=www.example.org\r\nWKey=\r\n"
                "[Proxy settings]\r\nEnabled=1\r\nAddress=proxy.local\r\nPort=\r\n[Maintenance]\r\nCopyDb=1\r\n");
    LoadSettings();
    EXPECT_EQ(fileValue("Colors", "WkcFC"), QStringLiteral("16777215"));
    EXPECT_EQ(fileValue("DefColors", "WkcBC"), QStringLiteral("32896"));
    // A key that is present but empty is filled as if it were missing.
    EXPECT_EQ(fileValue("Misc", "WKey"), QStringLiteral("1"));
    EXPECT_EQ(fileValue("Misc", "AmazonAccessKey"), DefaultProductSearchAccessKey());
    EXPECT_EQ(fileValue("Misc", "FreeDB"), DefaultFreeDbHost());
    EXPECT_EQ(MiscSettings.FreeDB, DefaultFreeDbHost());
    // The file says 1, but its port is empty, so the proxy reads as switched off. With the port
    // filled in, as in the keyring test, the 1 stands.
    EXPECT_EQ(ProxySettings.Enabled, 0);
    // CopyDb was there, so DestFolder is not added.
    EXPECT_FALSE(fileValue("Maintenance", "DestFolder").has_value());
    EXPECT_EQ(fileValue("Data folders", "Database"), programFile(QStringLiteral("Velloran.vlb")));
}

TEST_F(ConfigFileTest, AFileWithoutTheDatabaseKeepsTheOneStartUpLocated)
{
    // What a file that could not take the added key reads like.
    writeConfig("[Data folders]\r\nImages=/pictures\r\n");
    // Stands for the path found at start-up. `ReadDataFolders` must not overwrite it with an empty
    // value when the file has no `Database` key, whereas a path in the file does replace it.
    DataFolders.Database = programFile(QStringLiteral("Velloran.vlb"));
    ReadDataFolders();
    EXPECT_EQ(DataFolders.Database, programFile(QStringLiteral("Velloran.vlb")));
    EXPECT_EQ(DataFolders.Images, QStringLiteral("/pictures"));

    writeConfig("[Data folders]\r\nDatabase=/elsewhere/Velloran.vlb\r\n");
    ReadDataFolders();
    EXPECT_EQ(DataFolders.Database, QStringLiteral("/elsewhere/Velloran.vlb"));
}

// Paths follow a copied or moved program folder; a path the user set elsewhere stays, and so does every path
// of a file that does not name its folder (a drive not mounted looks like a moved folder). "{here}" is this
// program folder, "{old}" the one the file was written in.
struct FolderMoveCase
{
    const char *name;
    // Text of the settings file, with the two placeholders still in it; the test body fills them
    // in before writing.
    const char *config;
    // State of the old folder on disk: `Gone` means it does not exist, `ProgramFolder` that it
    // exists and holds a `vrc.cfg`, and `PlainFolder` that it exists without one.
    enum class Old { Gone, ProgramFolder, PlainFolder } old;
    bool follows; // the catalogue and pictures paths name this folder afterwards
};

void PrintTo(const FolderMoveCase &c, std::ostream *os)
{
    *os << c.name;
}

class FollowProgramFolderTest : public ConfigFileTest, public ::testing::WithParamInterface<FolderMoveCase>
{
protected:
    // Holds the old folder outside this program folder. It is a fixture member so that the
    // directory lives until the test ends and is then removed.
    QTemporaryDir elsewhere;
};

TEST_P(FollowProgramFolderTest, PathsInsideTheOldFolderFollowAndOthersStay)
{
    const FolderMoveCase &c = GetParam();
    const QString old = elsewhere.filePath(QStringLiteral("Velloran"));
    if (c.old != FolderMoveCase::Old::Gone) {
        ASSERT_TRUE(QDir().mkpath(old));
    }
    if (c.old == FolderMoveCase::Old::ProgramFolder) {
        // Creating the empty file is all that is wanted; the temporary `QFile` closes it at the
        // end of the expression.
        ASSERT_TRUE(QFile(old + QStringLiteral("/vrc.cfg")).open(QIODevice::WriteOnly));
    }
    QString text = QString::fromLatin1(c.config);
    text.replace(QStringLiteral("{here}"), programFolder()).replace(QStringLiteral("{old}"), old);
    writeConfig(text.toUtf8());

    FollowProgramFolder();
    // The expected base is either this folder or the old one for both paths, so a case where one
    // path follows and the other stays would fail.
    const QString base = c.follows ? programFolder() : old;
    EXPECT_EQ(fileValue("Data folders", "Database"), base + QStringLiteral("/Velloran.vlb"));
    EXPECT_EQ(fileValue("Data folders", "Images"), base + QStringLiteral("/Velloran_Images"));
    EXPECT_EQ(fileValue("Reports", "OutputDir"), QStringLiteral("/srv/site"));
    // Holds in every case, including files that had no such key: once the call has run, the file
    // names this folder, and a later move can be recognised.
    EXPECT_EQ(fileValue("Data folders", "ProgramFolder"), programFolder());
}

// What decides is the `ProgramFolder` key, not the state of the old folder. If it names another
// folder, paths below that folder follow, whether the folder is gone or still a program folder,
// and a trailing slash in the key makes no difference. If it names this folder already, a path
// elsewhere is the user's choice. Without the key nothing moves. `OutputDir` lies outside the old
// folder in each case and so stays.
INSTANTIATE_TEST_SUITE_P(
    Files, FollowProgramFolderTest,
    ::testing::Values(FolderMoveCase{"named_and_moved",
                                     "[Data folders]\nImages={old}/Velloran_Images\nDatabase={old}/Velloran.vlb\n"
                                     "ProgramFolder={old}\n[Reports]\nOutputDir=/srv/site\n",
                                     FolderMoveCase::Old::Gone, true},
                      FolderMoveCase{"named_and_copied",
                                     "[Data folders]\nImages={old}/Velloran_Images\nDatabase={old}/Velloran.vlb\n"
                                     "ProgramFolder={old}/\n[Reports]\nOutputDir=/srv/site\n",
                                     FolderMoveCase::Old::ProgramFolder, true},
                      FolderMoveCase{"set_elsewhere_by_the_user",
                                     "[Data folders]\nImages={old}/Velloran_Images\nDatabase={old}/Velloran.vlb\n"
                                     "ProgramFolder={here}\n[Reports]\nOutputDir=/srv/site\n",
                                     FolderMoveCase::Old::ProgramFolder, false},
                      FolderMoveCase{"older_file_moved",
                                     "[Data folders]\nImages={old}/Velloran_Images\nDatabase={old}/Velloran.vlb\n"
                                     "[Reports]\nOutputDir=/srv/site\n",
                                     FolderMoveCase::Old::Gone, false},
                      FolderMoveCase{"older_file_copied",
                                     "[Data folders]\nImages={old}/Velloran_Images\nDatabase={old}/Velloran.vlb\n"
                                     "[Reports]\nOutputDir=/srv/site\n",
                                     FolderMoveCase::Old::ProgramFolder, false},
                      FolderMoveCase{"older_file_naming_a_plain_folder",
                                     "[Data folders]\nImages={old}/Velloran_Images\nDatabase={old}/Velloran.vlb\n"
                                     "[Reports]\nOutputDir=/srv/site\n",
                                     FolderMoveCase::Old::PlainFolder, false}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

// Fallback is decided key by key, so one bad value leaves its neighbours as read. The fields do
// not share one rule: an unreadable colour or font size takes its default, while a Runtime number
// without leading digits becomes 0.
TEST_F(ConfigFileTest, AValueThatDoesNotConvertFallsBackToItsOwnDefault)
{
    writeConfig(
        "[Colors]\nMdiBack=12abc\nCpsBC=\nPfrBC=7\nWksFC=blue\n[Reports]\nHeaderFontSize=99999\nTextFontSize=12\n"
        "[Toolbox]\nPosition= 1\nVisible=maybe\nWidth=4000\n[Runtime]\nClassCps= 0\nShowRec=x\n");
    ReadAllSettings();
    EXPECT_EQ(ColorSettings.MdiBack, 12); // read as its leading number
    EXPECT_EQ(ColorSettings.CpsBC, 2237106);
    EXPECT_EQ(ColorSettings.PfrBC, 7);
    // A text without a leading number gives the default, where "12abc" above still gave 12.
    EXPECT_EQ(ColorSettings.WksFC, 16744448);
    EXPECT_EQ(ColorSettings.CusHC, 6824719);      // a missing key reads empty and falls back too
    EXPECT_EQ(ReportSettings.HeaderFontSize, 14); // beyond a 16-bit field
    EXPECT_EQ(ReportSettings.TextFontSize, 12);
    EXPECT_EQ(ToolboxSettings.Position, 1);
    // "maybe" is neither a number nor True or False, so the default, visible, is used.
    EXPECT_TRUE(ToolboxSettings.Visible);
    EXPECT_EQ(ToolboxSettings.Width, 4000);
    EXPECT_EQ(RuntimeSettings.ClassCps, 0);
    EXPECT_EQ(RuntimeSettings.ShowRec, 0); // numbers never fail: no leading number is 0
}

// Writes through the save functions, checks the exact text, then reads it back. A number that is
// not negative is written with a blank in the place of the sign, so 1 becomes " 1" and -1 stays
// "-1"; the readers have to accept both, as they have to accept the word False.
TEST_F(ConfigFileTest, RuntimeAndToolboxAreWrittenInTheFormsTheReadersAccept)
{
    LoadSettings();
    RuntimeSettings.ClassCps = 1;
    RuntimeSettings.ShowPfr = -1;
    RuntimeSettings.LastDirDocs = programFolder();
    SaveRuntimeSettings();
    WriteToolboxSettings(4200, false, 1);
    EXPECT_TRUE(configText().contains(QStringLiteral("ClassCps= 1\r\n")));
    EXPECT_TRUE(configText().contains(QStringLiteral("ShowPfr=-1\r\n")));
    EXPECT_TRUE(configText().contains(QStringLiteral("Visible=False\r\nPosition= 1\r\n")));

    // Clears the globals so that the values checked below can only have come from reading.
    RuntimeSettings = {};
    ToolboxSettings = {};
    ReadAllSettings();
    EXPECT_EQ(RuntimeSettings.ClassCps, 1);
    EXPECT_EQ(RuntimeSettings.ShowPfr, -1);
    EXPECT_EQ(RuntimeSettings.LastDirDocs, programFolder());
    EXPECT_EQ(ToolboxSettings.Width, 4200);
    EXPECT_FALSE(ToolboxSettings.Visible);
    EXPECT_EQ(ToolboxSettings.Position, 1);
}

// The file a first start writes, as writing its values one by one would leave it, but in one write.
TEST_F(ConfigFileTest, ANewFileGetsEveryDefaultInOneWrite)
{
    DataFolders.Database = programFile(QStringLiteral("Velloran.vlb"));
    // The counter is taken before the write and compared after it. Setting the keys one at a time
    // through the file would read it again for each key and raise the count.
    const quint64 reads = IniFile::fileReads();
    ASSERT_TRUE(WriteDefaultSettings());
    EXPECT_EQ(IniFile::fileReads(), reads) << "no value was written by reading the file back";
    const QString colours = QStringLiteral("MdiBack=8421504\n"
                                           "CpsBC=2237106\n"
                                           "PfrBC=6824719\n"
                                           "RecBC=25600\n"
                                           "CusBC=9109643\n"
                                           "CpsFC=65535\n"
                                           "PfrFC=65535\n"
                                           "RecFC=8454143\n"
                                           "CusFC=65535\n"
                                           "CpsLC=65535\n"
                                           "PfrLC=8454143\n"
                                           "RecLC=16777215\n"
                                           "CusLC=16777215\n"
                                           "CpsHC=6824719\n"
                                           "PfrHC=128\n"
                                           "RecHC=128\n"
                                           "CusHC=6824719\n"
                                           "WksFC=16744448\n"
                                           "WkcFC=16777215\n"
                                           "WkcBC=32896\n");
    // Compares the whole file, so section order, key order and values all count. Both colour
    // sections start with the same text. The keys that come from the later upgrade, such as
    // `TextFontType` and `CopyDb`, are absent because `WriteDefaultSettings` runs alone here. `%1`
    // stands for the program folder, and the line ends become CR LF in a last step.
    const QString expected = QString(QStringLiteral("[DefColors]\n") + colours + QStringLiteral("[Colors]\n") + colours
                                     + QStringLiteral("[Reports]\n"
                                                      "BackgroundColor=16766975\n"
                                                      "BackgroundImage=\n"
                                                      "HeaderFontSize=14\n"
                                                      "TextFontSize=10\n"
                                                      "TextFontColor=4194432\n"
                                                      "OutputDir=%1/Velloran_Html\n"
                                                      "Signature=1\n"
                                                      "[Proxy settings]\n"
                                                      "Enabled=0\n"
                                                      "Address=\n"
                                                      "Port=\n"
                                                      "User=\n"
                                                      "Password=\n"
                                                      "[Data folders]\n"
                                                      "Images=%1/Velloran_Images\n"
                                                      "Documents=%1/Velloran_Docs\n"
                                                      "Labels=%1/Velloran_Labels\n"
                                                      "Media=%1/Velloran_Media\n"
                                                      "Database=%1/Velloran.vlb\n"
                                                      "ProgramFolder=%1\n"
                                                      "[Maintenance]\n"
                                                      "Compact=1\n"
                                                      "Backup=1\n"
                                                      "[Misc]\n"
                                                      "FreeDB=gnudb.gnudb.org\n"
                                                      "Menu=0\n"
                                                      "Version=1\n"
                                                      "WKey=1\n"
                                                      "WorkInBold=1\n"
                                                      "[Toolbox]\n"
                                                      "Visible=-1\n"
                                                      "Position=-1\n"
                                                      "Width=3800\n"
                                                      "[Runtime]\n"
                                                      "ClassCps=1\n"
                                                      "ClassPfr=1\n"
                                                      "ClassRec=1\n"
                                                      "ClassCus=1\n"
                                                      "ShowCps=1\n"
                                                      "ShowPfr=1\n"
                                                      "ShowRec=1\n"
                                                      "ShowCus=1\n"
                                                      "HtmlColor1=0\n"
                                                      "HtmlColor2=1\n"))
                                 .arg(programFolder())
                                 .replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    EXPECT_EQ(configText(), expected);

    // Over a file that is there the defaults replace their own keys and keep the others.
    writeConfig("[Misc]\r\nMenu=1\r\nOwn=x\r\n");
    // `Menu` goes back from 1 to 0 and `Own`, which has no default, survives. The call therefore
    // resets settings and must not be used merely to fill gaps in an existing file.
    ASSERT_TRUE(WriteDefaultSettings());
    EXPECT_EQ(fileValue("Misc", "Menu"), QStringLiteral("0"));
    EXPECT_EQ(fileValue("Misc", "Own"), QStringLiteral("x"));
    EXPECT_EQ(fileValue("Runtime", "HtmlColor2"), QStringLiteral("1"));
}

TEST_F(ConfigFileTest, LongValuesAreReadBackCut)
{
    writeConfig("[Reports]\nMainPageTitle=" + QByteArray(300, 'x') + "\n");
    // 300 characters go in and 255 come back; the cut is made on reading, as the file was written
    // directly with the full text.
    EXPECT_EQ(ReadIni(QStringLiteral("Reports"), QStringLiteral("MainPageTitle"), ConfigFile).size(), 255);
    EXPECT_EQ(ReadIni(QStringLiteral("Reports"), QStringLiteral("Missing"), ConfigFile), QString());
    EXPECT_EQ(
        ReadIni(QStringLiteral("Reports"), QStringLiteral("MainPageTitle"), programFile(QStringLiteral("none.cfg"))),
        QString());
}

// Which file and why go to the standard error stream, for whoever looks into it.
TEST_F(ConfigFileTest, AFileThatCannotBeCreatedEndsTheProgram)
{
    // The parent folder does not exist, and starting does not create it, so making the file fails
    // with a reason that is known in advance.
    ConfigFile = programFile(QStringLiteral("missing-folder/vrc.cfg"));
    ::testing::internal::CaptureStderr();
    // `ProgramEnd` is thrown rather than the process ended, which lets the test go on and look at
    // the message. The user sees a general text; the path and the system's reason go to the error
    // stream.
    EXPECT_THROW(LoadSettings(), ProgramEnd);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Unable to create the configuration file!\nCannot continue")});
    EXPECT_EQ(ui.shown().value(0).icon, MsgIcon::Critical);
    EXPECT_NE(said.find(ConfigFile.toStdString() + ": No such file or directory"), std::string::npos) << said;
}

// A value the file cannot take holds for the run: a start follows the paths it settled on, not the file's old
// ones. A write that goes in later ends the hold; a refused value (a line break) was never the file's problem.
TEST_F(ConfigFileTest, AValueTheFileCannotTakeHoldsForTheRun)
{
    // Three separate situations follow: a failed write to a file other than `ConfigFile`, a value
    // refused for its content, and a failed write to `ConfigFile` itself that later succeeds for
    // another key.
    const QString unwritable = programFile(QStringLiteral("missing-folder/vrc.cfg"));
    EXPECT_FALSE(
        WriteIni(QStringLiteral("Data folders"), QStringLiteral("Images"), QStringLiteral("/here"), unwritable));
    // A held value is found whatever the case of section and key and despite blanks around them,
    // as a lookup in the file would find it.
    EXPECT_EQ(ReadIni(QStringLiteral(" data folders"), QStringLiteral("IMAGES "), unwritable), QStringLiteral("/here"));
    // Held values belong to one file: the same section and key in `ConfigFile` still read as
    // empty.
    EXPECT_EQ(ReadIni(QStringLiteral("Data folders"), QStringLiteral("Images"), ConfigFile), QString());
    EXPECT_TRUE(ConfigFileWriteFailure().isEmpty()) << "another file's failure";

    writeConfig("[Data folders]\nImages=/there\n");
    EXPECT_FALSE(
        WriteIni(QStringLiteral("Data folders"), QStringLiteral("Images"), QStringLiteral("a\nb"), ConfigFile));
    // The refused text is not held. If it were, the read would return it instead of the value in
    // the file.
    EXPECT_EQ(ReadIni(QStringLiteral("Data folders"), QStringLiteral("Images"), ConfigFile), QStringLiteral("/there"));
    EXPECT_TRUE(ConfigFileWriteFailure().isEmpty());

    ConfigFile = unwritable;
    EXPECT_FALSE(WriteIni(QStringLiteral("Misc"), QStringLiteral("Menu"), QStringLiteral("1"), ConfigFile));
    EXPECT_EQ(ConfigFileWriteFailure(), QStringLiteral("No such file or directory"));
    // Making the folder removes the obstacle, so the next write succeeds and creates the file.
    ASSERT_TRUE(QDir().mkpath(programFile(QStringLiteral("missing-folder"))));
    EXPECT_TRUE(WriteIni(QStringLiteral("Data folders"), QStringLiteral("Images"), QStringLiteral("/now"), ConfigFile));
    // The earlier "/here" held for this file must not hide the newly written value.
    EXPECT_EQ(ReadIni(QStringLiteral("Data folders"), QStringLiteral("Images"), ConfigFile), QStringLiteral("/now"));
    // The successful write ended the hold for `Images` alone. `Menu` is still answered from
    // memory, as the read after `ForgetHeldSettings` shows: it comes back empty because the key
    // never reached the file.
    EXPECT_EQ(ReadIni(QStringLiteral("Misc"), QStringLiteral("Menu"), ConfigFile), QStringLiteral("1"));

    ForgetHeldSettings();
    EXPECT_EQ(ReadIni(QStringLiteral("Misc"), QStringLiteral("Menu"), ConfigFile), QString());
    EXPECT_TRUE(ConfigFileWriteFailure().isEmpty());
}

// A settings file its owner made read-only is not replaced, though its folder is writable: what an action writes is
// held for the run, as for a file in a read-only folder, and one line per action names the file and the reason.
TEST_F(ConfigFileTest, AReadOnlyFileStaysAsItIsAndItsValuesHoldForTheRun)
{
    const QByteArray text = "[Runtime]\r\nClassCps=1\r\n[Misc]\r\nMenu=0\r\nmy.host=127.0.0.1\r\n";
    writeConfig(text);
    const QByteArray path = QFile::encodeName(ConfigFile);
    ASSERT_EQ(::chmod(path.constData(), 0444), 0);
    // Has to come after the file is prepared and protected. A process with the right to override
    // permissions would write the file in spite of mode 0444.
    WithoutFileOverride asUser;
    // `AT_EACCESS` asks with the effective ids, the ones that count when the file is opened. If
    // writing is still allowed, the failure cannot be produced and the test is skipped instead of
    // failing.
    if (::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) == 0)
        GTEST_SKIP() << "this process writes a write-protected file";

    RuntimeSettings.ClassCps = 0;
    RuntimeSettings.LastDirDocs = u"/docs"_s;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(WriteDefaultSettings());
    SaveRuntimeSettings();
    const std::string said = ::testing::internal::GetCapturedStderr();
    // Two actions give two lines, although each of them writes many keys; a line per value would
    // flood the stream.
    EXPECT_EQ(said, "Velloran: cannot write " + ConfigFile.toStdString() + ": Permission denied\n"
                        + "Velloran: cannot write " + ConfigFile.toStdString() + ": Permission denied\n");
    EXPECT_EQ(configText().toUtf8(), text);
    struct stat st
    {};
    ASSERT_EQ(::stat(path.constData(), &st), 0);
    // The unchanged mode, together with the unchanged text, shows that no new file was put in
    // place of the protected one. A writable folder would have allowed that.
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_EQ(ConfigFileWriteFailure(), u"Permission denied"_s);
    // Both actions wrote this key, the defaults with 1 and the save with 0. The later value wins,
    // and it is held in the written form, with its leading blank.
    EXPECT_EQ(ReadIni(u"Runtime"_s, u"ClassCps"_s, ConfigFile), u" 0"_s);
    EXPECT_EQ(ReadIni(u"Runtime"_s, u"LastDirDocs"_s, ConfigFile), u"/docs"_s);
    // The file has no `FreeDB` key, so this value comes from the defaults that could not be
    // written.
    EXPECT_EQ(ReadIni(u"Misc"_s, u"FreeDB"_s, ConfigFile), DefaultFreeDbHost());
}

// A disk that reports the write's failure only at the flush (a network share over quota): the first start cannot
// make the file and says so as it says for a folder it cannot write; a start that adds keys to a file that is there
// leaves it byte for byte, with the reason once. Before, the start left the file empty.
TEST_F(ConfigFileTest, AWriteTheDiskDoesNotTakeLeavesTheFileAsItWas)
{
    DataFolders.Database = programFile(u"Velloran.vlb"_s);
    {
        // Limits the simulated failure to this block, so that the checks and the file written
        // afterwards work on a normal disk.
        DiskFlushFailure failing(EDQUOT);
        ::testing::internal::CaptureStderr();
        EXPECT_THROW(LoadSettings(), ProgramEnd);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(ConfigFile.toStdString() + ": Disk quota exceeded"), std::string::npos) << said;
    }
    EXPECT_EQ(ui.messages(), QStringList{u"Unable to create the configuration file!\nCannot continue"_s});
    EXPECT_FALSE(QFileInfo::exists(ConfigFile));
    // Looks for leftovers besides the file itself. `QDir::Hidden` is needed to see a partly
    // written file whose name starts with a dot.
    EXPECT_EQ(QDir(programFolder()).entryList(QDir::Files | QDir::Hidden).filter(u"vrc"_s), QStringList());

    ui.clear();
    // The failed start left its defaults held in memory. Without this call they would hide the
    // contents of the older file in the second half.
    ForgetHeldSettings();
    const QByteArray older = "[Data folders]\r\nDatabase=/music/Velloran.vlb\r\n[Misc]\r\nmy.host=127.0.0.1\r\n";
    writeConfig(older);
    {
        DiskFlushFailure failing(EIO);
        ::testing::internal::CaptureStderr();
        // No exception this time: a file exists and can be read, so the program goes on and merely
        // warns that changes will not be kept.
        LoadSettings();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "Velloran: cannot write " + ConfigFile.toStdString() + ": Input/output error\n");
    }
    EXPECT_EQ(configText().toUtf8(), older);
    EXPECT_EQ(ui.messages(), QStringList{u"The configuration file "_s + ConfigFile
                                         + u" cannot be written: Input/output error.\nSettings changed while Velloran "
                                           "runs are not kept."_s});
    // Existing values still come from the file, and `WorkInBold`, which it lacks, has its default
    // for this run although the key could not be added.
    EXPECT_EQ(DataFolders.Database, u"/music/Velloran.vlb"_s);
    EXPECT_EQ(MiscSettings.WorkInBold, 1);
}

// The values of one action are read back before its save; a value refused for its line break ends no scope.
TEST_F(ConfigFileTest, AWriteScopeSavesItsValuesTogether)
{
    writeConfig("[Misc]\r\nMenu=0\r\n");
    {
        // While the scope is open, writes are gathered and not yet saved. `ReadIni` already
        // returns the new value, but the file on disk keeps its old bytes until `commit`.
        SettingsWriteScope scope;
        EXPECT_TRUE(WriteIni(u"Misc"_s, u"Menu"_s, u"1"_s, ConfigFile));
        EXPECT_FALSE(WriteIni(u"Misc"_s, u"Bad"_s, u"a\nb"_s, ConfigFile));
        EXPECT_TRUE(WriteIni(u"Toolbox"_s, u"Width"_s, u"4000"_s, ConfigFile));
        EXPECT_EQ(ReadIni(u"Misc"_s, u"Menu"_s, ConfigFile), u"1"_s);
        EXPECT_EQ(configText(), u"[Misc]\r\nMenu=0\r\n"_s);
        // True although one value was refused: the refusal is reported by its own `WriteIni` call
        // and does not keep the other two from being saved.
        EXPECT_TRUE(scope.commit());
    }
    EXPECT_EQ(configText(), u"[Misc]\r\nMenu=1\r\n[Toolbox]\r\nWidth=4000\r\n"_s);
    EXPECT_TRUE(ConfigFileWriteFailure().isEmpty());
}

TEST_F(ConfigFileTest, ProxyPasswordLivesInTheKeyring)
{
    writeConfig("[Proxy settings]\nEnabled=1\nAddress=proxy.local\nPort=8080\nUser=me\nPassword=secret\n");
    ReadProxySettings();
    // An old password in the file moves to the keyring and leaves the file.
    EXPECT_EQ(ProxySettings.Password, QStringLiteral("secret"));
    EXPECT_EQ(keys.secrets.value(QStringLiteral("Proxy settings/Password")), QStringLiteral("secret"));
    // The comparison needs a value to be present, so the key stays in the file with nothing behind
    // it; an absent key would fail here.
    EXPECT_EQ(fileValue("Proxy settings", "Password"), QString());
    EXPECT_EQ(ProxySettings.Enabled, 1);

    // Clears the globals so that the second read has to fetch the password from the keyring, the
    // file's own entry now being empty.
    ProxySettings = {};
    ReadProxySettings();
    EXPECT_EQ(ProxySettings.Password, QStringLiteral("secret"));

    // Without a keyring the user is told once, and the password is kept for the run only.
    keys.available = false;
    // Two writes in a row, to show that the warning is not repeated while the newer password still
    // takes effect in the globals.
    WriteProxyPassword(QStringLiteral("new"));
    WriteProxyPassword(QStringLiteral("newer"));
    EXPECT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ProxySettings.Password, QStringLiteral("newer"));
    EXPECT_FALSE(configText().contains(QStringLiteral("newer")));
}

// One text with the result of each of the three converters. `leading` has no empty state because
// that conversion gives 0 where there is no number; the other two report a text they cannot
// convert as no value, which lets a caller choose a default.
struct ConversionCase
{
    const char *text;
    qint64 leading;
    std::optional<qint64> whole;
    std::optional<bool> boolean;
};

void PrintTo(const ConversionCase &c, std::ostream *os)
{
    *os << '"' << c.text << '"';
}

class ConversionTest : public ::testing::TestWithParam<ConversionCase>
{};

TEST_P(ConversionTest, ReadersConvertLikeTheFileExpects)
{
    const QString t = QString::fromLatin1(GetParam().text);
    EXPECT_EQ(LeadingNumber(t), GetParam().leading);
    EXPECT_EQ(WholeNumber(t), GetParam().whole);
    EXPECT_EQ(BooleanValue(t), GetParam().boolean);
}

// `WholeNumber` wants the entire text to be a number and rounds halves to the even neighbour, so
// 2.5 gives 2 and 3.5 gives 4. "12abc" shows the difference: 12 as a leading number, nothing as a
// whole one. `BooleanValue` takes True and False in either case shown, and otherwise a number,
// where anything but 0 is true.
INSTANTIATE_TEST_SUITE_P(Texts, ConversionTest,
                         ::testing::Values(ConversionCase{"1", 1, 1, true}, ConversionCase{" 1", 1, 1, true},
                                           ConversionCase{"-1", -1, -1, true}, ConversionCase{"0", 0, 0, false},
                                           ConversionCase{"", 0, std::nullopt, std::nullopt},
                                           ConversionCase{"12abc", 12, std::nullopt, std::nullopt},
                                           ConversionCase{"2.5", 2, 2, true}, ConversionCase{"3.5", 4, 4, true},
                                           ConversionCase{"True", 0, std::nullopt, true},
                                           ConversionCase{"false", 0, std::nullopt, false},
                                           ConversionCase{"abc", 0, std::nullopt, std::nullopt}));

} // namespace
} // namespace vl::test
