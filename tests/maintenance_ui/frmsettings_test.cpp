/*
 * Exercises the settings dialog frmSettings from its controls down to the global settings records
 * and the settings file. Most edits wait for Apply or OK, which write them to the file and update
 * the records. Colours differ: a pick changes ColorSettings and repaints open windows at once, and
 * closing with unapplied changes brings the stored colours back. Fake windows, a fake registry and
 * a fake main window record what the dialog tells them, ui holds queued answers and the messages
 * shown, and keys stands in for the password keyring. The fixture installs the fakes as globals
 * and withdraws them before they are destroyed.
 */
#include "maintenance/ui/frmsettings.h"
#include "maintenance/ui/settingscolorspage.h"
#include "maintenance/ui/settingshtmlpage.h"
#include "maintenance/ui/settingsmiscpage.h"

#include "core/configfile.h"
#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/icardwindow.h"
#include "core/nullwindowfactory.h"
#include "core/iwindowregistry.h"
#include "core/iworkwindow.h"
#include "settingstest.h"
#include "support/diskflushfailure.h"
#include "support/modalscripts.h"
#include "support/recordingmainwindow.h"
#include "support/widgetfinder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTabBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>

using namespace vl;
using test::WidgetFinder;

namespace {

// A card or work window that counts its repaints.
class FakeColouredWindow final : public IFormWindow, public ICardWindow, public IWorkWindow
{
public:
    explicit FakeColouredWindow(QString name) : m_name(std::move(name)) {}
    QString formName() const override { return m_name; }
    QString formTag() const override { return QStringLiteral("1#Cps"); }
    void bringToFront() override {}
    bool isMinimized() const override { return false; }
    void restoreNormal() override {}
    void setUpdatesSuspended(bool) override {}
    // Every fake offers both the card and the work interface and has the same tag, so only
    // formName() sets one apart from another. The dialog must not repaint a window merely because
    // it has these interfaces.
    ICardWindow *cardWindow() override { return this; }
    IWorkWindow *workWindow() override { return this; }
    // The colour is copied at the moment of the call, which shows that ColorSettings was already
    // set when the window was told to repaint.
    void LeggiColoriForm() override
    {
        ++repaints;
        seenCpsBC = ColorSettings.CpsBC;
    }
    int repaints = 0;
    qint32 seenCpsBC = 0;

private:
    QString m_name;
};

class FakeRegistry final : public IWindowRegistry
{
public:
    QList<IFormWindow *> loadedWindows() const override { return windows; }
    // Not owned: the pointers belong to the fixture's unique_ptr members.
    QList<IFormWindow *> windows;
};

class BackgroundMain final : public test::RecordingMainWindow
{
public:
    // Keeps each colour in order of arrival, so a test can check both the values and that no
    // further call was made.
    void setBackgroundColor(qint32 colour) override { backgrounds << colour; }
    QList<qint32> backgrounds;
};

class KeysFactory final : public NullWindowFactory
{
public:
    bool keys(qint32 language) override
    {
        languages << language;
        return saved;
    }
    // The result handed back to the caller of keys().
    bool saved = true;
    QList<qint32> languages;
};

class SettingsDialogTest : public test::SettingsTest
{
protected:
    // Writes the default settings and reads them back, so each test starts from the same file and
    // the same global records.
    void SetUp() override
    {
        SettingsTest::SetUp();
        ASSERT_TRUE(WriteDefaultSettings());
        ReadAllSettings();
        ASSERT_TRUE(folders.isValid());
        card = std::make_unique<FakeColouredWindow>(QStringLiteral("frmItem"));
        work = std::make_unique<FakeColouredWindow>(QStringLiteral("frmWork"));
        other = std::make_unique<FakeColouredWindow>(QStringLiteral("frmQuery"));
        // The window that must not repaint stands between the two that must, so a loop that gave
        // up at the first unsuitable window would miss the work window.
        registry.windows = {card.get(), other.get(), work.get()};
        setWindowRegistry(&registry);
        setMainWindow(&main);
    }
    // The globals point to members of this fixture, so they are cleared first, before the base
    // class cleans up and the members are destroyed.
    void TearDown() override
    {
        setMainWindow(nullptr);
        setWindowRegistry(nullptr);
        SettingsTest::TearDown();
    }

    // A loaded dialog, as the launcher shows it.
    std::unique_ptr<frmSettings> open(qint16 tab = 0)
    {
        auto d = std::make_unique<frmSettings>();
        // Set before show(), so that the dialog already opens on this tab.
        d->TabToShow = tab;
        d->show();
        return d;
    }
    static QPushButton *apply(frmSettings &d) { return WidgetFinder::button(d, QStringLiteral("cmdApply")); }

    QTemporaryDir folders;
    FakeRegistry registry;
    BackgroundMain main;
    std::unique_ptr<FakeColouredWindow> card, work, other;
};

TEST_F(SettingsDialogTest, OpensOnTheAskedTabWithItsHeaderAndHelp)
{
    // A number outside 1 to 6 falls back to the first tab, as 0 and 9 do. The help topic is 10140
    // plus the tab shown, so tab 6 gives 10146.
    const struct
    {
        qint16 tabToShow;
        int shown;
        const char *title;
        qint32 help;
    } cases[] = {{0, 1, "Colors", 10141}, {6, 6, "Html pages parameters", 10146}, {9, 1, "Colors", 10141}};
    for (const auto &c : cases) {
        auto d = open(c.tabToShow);
        EXPECT_EQ(d->shownTab(), c.shown);
        EXPECT_EQ(WidgetFinder::child<QLabel>(*d, QStringLiteral("LabelForm(0)"))->text(), QLatin1String(c.title));
        EXPECT_EQ(d->helpTopic(), c.help);
        EXPECT_TRUE(d->findChild<QWidget *>(QStringLiteral("picArr(%1)").arg(c.shown))->isVisible());
    }
    auto d = open();
    // The tab bar counts from 0, so index 2 is tab 3 and its help topic 10143.
    d->findChild<QTabBar *>(QStringLiteral("TS"))->setCurrentIndex(2);
    EXPECT_EQ(d->helpTopic(), 10143);
    EXPECT_EQ(WidgetFinder::child<QLabel>(*d, QStringLiteral("LabelForm(0)"))->text(),
              QStringLiteral("Security behaviour"));
}

TEST_F(SettingsDialogTest, NothingIsWrittenWithoutAChangeAndRestoringATextDisablesApply)
{
    const QString before = configText();
    auto d = open();
    EXPECT_FALSE(apply(*d)->isEnabled());
    const QString title = ReportSettings.MainPageTitle;
    WidgetFinder::type(*d, QStringLiteral("txtMainPageTitle"), QStringLiteral("Mine"));
    EXPECT_TRUE(apply(*d)->isEnabled());
    // Apply depends on comparing the value with the stored one, not on whether the box was ever
    // touched, so typing the old title again disables it.
    WidgetFinder::type(*d, QStringLiteral("txtMainPageTitle"), title);
    EXPECT_FALSE(apply(*d)->isEnabled());
    WidgetFinder::click(*d, QStringLiteral("cmdOk"));
    EXPECT_FALSE(d->isVisible());
    // Only the window's place is saved.
    EXPECT_EQ(configText().section(QStringLiteral("[Forms]"), 0, 0), before);
}

TEST_F(SettingsDialogTest, ApplyWritesTheChangedSectionsAndReadsThemBack)
{
    auto d = open();
    WidgetFinder::type(*d, QStringLiteral("txtFreeDb"), QStringLiteral("cddb.example.org"));
    // The lists show sizes with a unit and a remark, but the file gets the bare number, "14" in
    // this case.
    d->findChild<QComboBox *>(QStringLiteral("cboHeader"))->setCurrentIndex(4); // "14pt (Default)"
    d->findChild<QComboBox *>(QStringLiteral("cboText"))->setCurrentIndex(1);   // "9pt"
    WidgetFinder::child<QCheckBox>(*d, QStringLiteral("CheckSignature"))->click();
    // The click above is still waiting for Apply, so this reads the old value although the box has
    // already changed.
    const qint32 signatureBefore = ReportSettings.Signature;
    WidgetFinder::click(*d, QStringLiteral("cmdApply"));
    EXPECT_FALSE(apply(*d)->isEnabled());
    EXPECT_EQ(MiscSettings.FreeDB, QStringLiteral("cddb.example.org"));
    EXPECT_EQ(ReadIni(QStringLiteral("Reports"), QStringLiteral("HeaderFontSize"), ConfigFile), QStringLiteral("14"));
    EXPECT_EQ(ReportSettings.TextFontSize, 9);
    EXPECT_EQ(ReportSettings.Signature, signatureBefore ? 0 : 1);
    EXPECT_TRUE(ui.messages().isEmpty());

    // The applied values are the new reference: setting one back to its opening value is a change to apply.
    WidgetFinder::type(*d, QStringLiteral("txtFreeDb"), DefaultFreeDbHost());
    EXPECT_TRUE(apply(*d)->isEnabled());
    WidgetFinder::click(*d, QStringLiteral("cmdOk"));
    EXPECT_EQ(MiscSettings.FreeDB, DefaultFreeDbHost());
}

// A settings file whose write takes nothing is a full disk: Apply says so (it once gave the reason of whatever
// call had failed before), and the file stays as it was.
TEST_F(SettingsDialogTest, ApplyOnADiskThatTakesNothingSaysTheDiskIsFull)
{
    QFile file(ConfigFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    // Closed here because the same object is opened again at the end to read the file a second
    // time.
    file.close();
    auto d = open();
    WidgetFinder::type(*d, QStringLiteral("txtFreeDb"), QStringLiteral("cddb.example.org"));
    int cut = 0;
    {
        // Limited to the folder of the settings file and to this block, so the file can be read
        // normally afterwards.
        test::ShortWrites cutting(QFileInfo(ConfigFile).absolutePath());
        // Plants the error of an unrelated earlier call. If the dialog reported errno without
        // setting it for the short write, the message would say "Permission denied".
        errno = EACCES;
        WidgetFinder::click(*d, QStringLiteral("cmdApply"));
        cut = cutting.shortened();
    }
    // Makes sure that a write really was cut short; without that the checks below would not test
    // the full disk.
    EXPECT_GT(cut, 0);
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages().first().endsWith(QStringLiteral(".\nThe settings file %1 cannot be written: No space "
                                                              "left on device.")
                                                   .arg(QDir::toNativeSeparators(ConfigFile))))
        << ui.messages().first().toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

TEST_F(SettingsDialogTest, AColourShowsAtOnceAndCloseBringsTheStoredOnesBack)
{
    const qint32 stored = ColorSettings.CpsBC;
    auto d = open();
    ui.answerColor(QColor(1, 2, 3));
    d->colorsPage()->PickGridColor(0);
    ASSERT_EQ(ui.colorRequests().size(), 1);
    EXPECT_EQ(ui.colorRequests().first().initial, QColor(178, 34, 34)); // the dialog starts on the cell's colour
    // Colours are stored with red in the lowest byte and blue in the highest, so red 1, green 2
    // and blue 3 give 0x030201.
    EXPECT_EQ(ColorSettings.CpsBC, 0x030201);
    EXPECT_EQ(card->repaints, 1);
    EXPECT_EQ(work->repaints, 1); // every card colour repaints both kinds
    EXPECT_EQ(other->repaints, 0);
    EXPECT_EQ(card->seenCpsBC, 0x030201);
    EXPECT_TRUE(apply(*d)->isEnabled());

    // The pick was not applied, so closing puts the stored colour back and repaints the windows
    // with it. The background is sent to the main window as well, although it was never changed.
    WidgetFinder::click(*d, QStringLiteral("cmdClose"));
    EXPECT_EQ(ColorSettings.CpsBC, stored);
    EXPECT_EQ(card->seenCpsBC, stored);
    EXPECT_EQ(main.backgrounds, QList<qint32>{ColorSettings.MdiBack});
    // The pick reached only the record in memory; the file still holds the old number.
    EXPECT_EQ(ReadIni(QStringLiteral("Colors"), QStringLiteral("CpsBC"), ConfigFile), QString::number(stored));
}

TEST_F(SettingsDialogTest, TheCloseBoxRestoresColoursOnlyWhileSomethingIsUnapplied)
{
    const qint32 stored = ColorSettings.WkcBC;
    {
        auto d = open();
        ui.answerColor(QColor(9, 9, 9));
        d->colorsPage()->PickGridColor(19);
        d->close();
        EXPECT_TRUE(ui.messages().isEmpty()); // unapplied edits go unasked
        EXPECT_EQ(ColorSettings.WkcBC, stored);
        // One repaint for the pick and one for bringing the stored colour back.
        EXPECT_EQ(work->repaints, 2);
    }
    {
        auto d = open();
        ui.answerColor(QColor(9, 9, 9));
        d->colorsPage()->PickGridColor(19);
        WidgetFinder::click(*d, QStringLiteral("cmdApply"));
        d->close();
        EXPECT_EQ(ColorSettings.WkcBC, 0x090909);
        // 592137 is 0x090909 in decimal, which is how the file stores a colour.
        EXPECT_EQ(ReadIni(QStringLiteral("Colors"), QStringLiteral("WkcBC"), ConfigFile), QStringLiteral("592137"));
        // The counter runs on from the first block: 2 from there and 1 for this pick. Neither
        // Apply nor closing repaints, because nothing is left to restore.
        EXPECT_EQ(work->repaints, 3); // the pick only
    }
}

TEST_F(SettingsDialogTest, SpecialCellsAndTheUnchangedColour)
{
    auto d = open();
    // The same colour again: nothing happens.
    ui.answerColor(QColor(178, 34, 34));
    d->colorsPage()->PickGridColor(0);
    EXPECT_EQ(card->repaints, 0);
    EXPECT_FALSE(apply(*d)->isEnabled());
    // Works on recordings: the record changes, no window repaints.
    ui.answerColor(QColor(0, 0, 255));
    d->colorsPage()->PickGridColor(17);
    // Pure blue, with 255 in the highest byte, is stored as 0xFF0000.
    EXPECT_EQ(ColorSettings.WksFC, 0xFF0000);
    EXPECT_EQ(card->repaints, 0);
    EXPECT_TRUE(main.backgrounds.isEmpty());
    // The application background: the main window only.
    ui.answerColor(QColor(0, 255, 0));
    d->colorsPage()->PickGridColor(16);
    EXPECT_EQ(main.backgrounds, QList<qint32>{0x00FF00});
    EXPECT_EQ(card->repaints, 0);
    // A cancelled dialog keeps the cell.
    ui.answerColor(std::nullopt);
    d->colorsPage()->PickGridColor(5);
    EXPECT_EQ(d->colorsPage()->cellColor(5), ColorSettings.PfrFC);
}

TEST_F(SettingsDialogTest, DefaultButtonsRestoreTheirRowFromTheFactoryColours)
{
    // Replaces one factory colour with text that is no number, so that the row's button has one
    // cell it cannot restore.
    ASSERT_TRUE(
        WriteIni(QStringLiteral("DefColors"), QStringLiteral("CpsHC"), QStringLiteral("no number"), ConfigFile));
    // None of the four keeps its factory value, so each cell that the button restores shows it by
    // changing. This has to come before open(), as the dialog takes its cells from the record.
    ColorSettings.CpsBC = ColorSettings.CpsFC = ColorSettings.CpsHC = ColorSettings.CpsLC = 7;
    auto d = open();
    WidgetFinder::click(*d, QStringLiteral("cmdDefault(0)"));
    // 2237106 is 0x2222B2, that is red 178, green 34, blue 34. The 65535 below is 0x00FFFF, red
    // and green at full, which is yellow.
    EXPECT_EQ(ColorSettings.CpsBC, 2237106);
    EXPECT_EQ(ColorSettings.CpsFC, 65535);
    EXPECT_EQ(ColorSettings.CpsHC, 7); // its factory value is unreadable: the cell stays
    EXPECT_EQ(ColorSettings.CpsLC, 65535);
    // Three cells changed, but the windows repaint once for the whole row.
    EXPECT_EQ(card->repaints, 1);
    EXPECT_EQ(work->repaints, 1);
    EXPECT_TRUE(apply(*d)->isEnabled());
    WidgetFinder::click(*d, QStringLiteral("cmdDefault(4)"));
    // 8421504 is 0x808080, a middle grey. This row concerns the main window's background, so the
    // cards keep their single repaint from before.
    EXPECT_EQ(main.backgrounds, QList<qint32>{8421504});
    EXPECT_EQ(card->repaints, 1);
}

TEST_F(SettingsDialogTest, ThePickerSwitchChoosesTheHtmlPicker)
{
    test::ModalScripts modal;
    modal.on(QStringLiteral("frmWebColors"), [](QDialog &w) { w.reject(); });
    auto d = open();
    WidgetFinder::child<QCheckBox>(*d, QStringLiteral("CheckColor1"))->click();
    // The switch takes effect with the click and does not wait for Apply, so the next pick already
    // uses it.
    EXPECT_EQ(RuntimeSettings.HtmlColor1, 1);
    d->colorsPage()->PickGridColor(0);
    EXPECT_EQ(modal.shownCount(QStringLiteral("frmWebColors")), 1);
    // The ordinary colour dialog was not asked for; the choice went to frmWebColors alone.
    EXPECT_TRUE(ui.colorRequests().isEmpty());
    EXPECT_FALSE(apply(*d)->isEnabled()); // cancelled: unchanged

    // The Html tab has its own switch.
    d->findChild<QTabBar *>(QStringLiteral("TS"))->setCurrentIndex(5);
    ui.answerColor(QColor(0, 0, 0));
    // setChecked() does not emit clicked(), so the setting behind the switch is also put to 0
    // directly on the next line.
    WidgetFinder::child<QCheckBox>(*d, QStringLiteral("CheckColor2"))->setChecked(false);
    RuntimeSettings.HtmlColor2 = 0;
    WidgetFinder::click(*d, QStringLiteral("cmdRepTextColor"));
    // The first request of this test: the earlier pick used the Html picker, so this one comes
    // from cmdRepTextColor.
    EXPECT_EQ(ui.colorRequests().size(), 1);
}

TEST_F(SettingsDialogTest, DataFoldersKeepTheirNameAndMissingOnesShowRed)
{
    // The folder "gone" was never created, so the stored path leads nowhere and must be shown in
    // red. It is set before open(), which loads it into the box.
    DataFolders.Images = folders.filePath(QStringLiteral("gone/Velloran_Images"));
    auto d = open(2);
    QLineEdit *images = WidgetFinder::box(*d, QStringLiteral("txtFolder(0)"));
    EXPECT_EQ(images->palette().color(QPalette::Text), QColor(255, 0, 0));

    // Differs from the required name only in letter case, which is enough for a refusal. The box
    // then keeps the path it had.
    ui.answerFolder(folders.path() + QStringLiteral("/velloran_images/"));
    WidgetFinder::click(*d, QStringLiteral("cmdFolder(0)"));
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Invalid folder!\nThe folder must be named exactly "
                                                        "\"Velloran_Images\" (letter case counts): choose or create a "
                                                        "folder of that name.")});
    EXPECT_EQ(images->text(), DataFolders.Images);

    const QString good = folders.path() + QStringLiteral("/new/Velloran_Images");
    // The answer ends with a slash, which the box must drop so that the path ends with the
    // folder's name.
    ui.answerFolder(good + QLatin1Char('/'));
    WidgetFinder::click(*d, QStringLiteral("cmdFolder(0)"));
    EXPECT_EQ(images->text(), good);
    // With an accepted folder the red of the missing one gives way to the box's blue.
    EXPECT_EQ(images->palette().color(QPalette::Text), QColor(0, 0, 192));
    WidgetFinder::click(*d, QStringLiteral("cmdOk"));
    EXPECT_EQ(DataFolders.Images, good);
}

TEST_F(SettingsDialogTest, TheBackupFolderIsNeverTheCataloguesOwn)
{
    QDir(folders.path()).mkpath(QStringLiteral("db"));
    // The database file lies in "db", so that is the folder the backup may not use.
    DataFolders.Database = folders.filePath(QStringLiteral("db/Velloran.vlb"));
    auto d = open(3);
    // The location box is visible only while this switch is on.
    WidgetFinder::child<QCheckBox>(*d, QStringLiteral("Check(2)"))->click();
    QLineEdit *location = WidgetFinder::box(*d, QStringLiteral("txtLocation"));
    EXPECT_TRUE(location->isVisible());
    const QString before = location->text();
    // Two spellings of the database's own folder. The second differs as text, so comparing plain
    // strings would let it through.
    for (const QString &same : {folders.filePath(QStringLiteral("db/")), folders.filePath(QStringLiteral("db/./"))}) {
        ui.answerFolder(same);
        WidgetFinder::click(*d, QStringLiteral("cmdLocation"));
    }
    EXPECT_EQ(ui.messages(),
              QStringList(2, QStringLiteral("Backup folder and current database folder cannot be the same!")));
    EXPECT_EQ(location->text(), before);
    ui.answerFolder(folders.filePath(QStringLiteral("copies/")));
    WidgetFinder::click(*d, QStringLiteral("cmdLocation"));
    // Unlike the data folders above, the backup folder keeps its closing slash, in the box and
    // later in the settings.
    EXPECT_EQ(location->text(), folders.filePath(QStringLiteral("copies/")));
    // Stored also while the copy is switched off again.
    WidgetFinder::child<QCheckBox>(*d, QStringLiteral("Check(2)"))->click();
    EXPECT_FALSE(location->isVisible());
    WidgetFinder::click(*d, QStringLiteral("cmdOk"));
    EXPECT_EQ(MaintenanceSettings.DestFolder, folders.filePath(QStringLiteral("copies/")));
    EXPECT_EQ(MaintenanceSettings.CopyDb, 0);
}

// The catalogue file and the exit's copy cannot be chosen in the dialog; the tabs that show them say how.
TEST_F(SettingsDialogTest, TheHelpOfTheFoldersAndMaintenanceTabsSaysHowToUseAnotherCatalogueAndWhereItsCopyGoes)
{
    const struct
    {
        qint16 tab;
        QStringList phrases;
    } cases[] = {
        {2,
         {QStringLiteral("close the program"), QStringLiteral("<code>vrc.cfg</code>"),
          QStringLiteral("<code>Database=</code>")}},
        {3,
         {QStringLiteral("<code>Velloran.vlb</code>"), QStringLiteral("without a question"),
          QStringLiteral("the copy of another catalogue")}},
    };
    for (const auto &c : cases) {
        // Adds the tab number to each failure message from this turn of the loop.
        SCOPED_TRACE(c.tab);
        auto d = open(c.tab);
        // The result has the form page#anchor. The part before the # is the file's name, the part
        // after it marks the tab's section within the page.
        const QString target = helpPage(d->helpTopic());
        QFile page(QStringLiteral(VL_SOURCE_DIR "/help/") + target.section(QLatin1Char('#'), 0, 0));
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        // The page is read from the source tree, so a change to the help text that drops one of
        // the phrases makes this test fail.
        const QString html = QString::fromUtf8(page.readAll());
        // The tab's own section: from its anchor to the next heading.
        const QString section = html.section(QStringLiteral("name=\"%1\"").arg(target.section(QLatin1Char('#'), 1)), 1)
                                    .section(QStringLiteral("<h2>"), 0, 0)
                                    .simplified();
        for (const QString &phrase : c.phrases)
            EXPECT_TRUE(section.contains(phrase)) << phrase.toStdString();
    }
    // Where the backup folder is chosen, the window says it too.
    auto d = open(3);
    auto *note = WidgetFinder::child<QLabel>(*d, QStringLiteral("lblLocationNote"));
    EXPECT_FALSE(note->isVisible());
    WidgetFinder::child<QCheckBox>(*d, QStringLiteral("Check(2)"))->click();
    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(note->text().contains(QStringLiteral("\"Velloran.vlb\"")));
    // Lets the layout settle after the note appeared; before that its width and height would not
    // be final. The next line compares the height the text needs at this width with the height it
    // has.
    QApplication::processEvents();
    EXPECT_LE(note->heightForWidth(note->width()), note->height()) << "the note is cut off";
}

TEST_F(SettingsDialogTest, TheProxyPasswordStaysInTheKeyringAndBadPortsAreRefused)
{
    auto d = open(4);
    QLineEdit *address = WidgetFinder::box(*d, QStringLiteral("txtProxy(0)"));
    EXPECT_FALSE(address->isEnabled());
    WidgetFinder::child<QCheckBox>(*d, QStringLiteral("chkProxy"))->click();
    EXPECT_TRUE(address->isEnabled());
    WidgetFinder::type(*d, QStringLiteral("txtProxy(0)"), QStringLiteral("proxy.lan"));
    // Typed key by key, and the letter is dropped on the way: "31a28" leaves 3128.
    WidgetFinder::type(*d, QStringLiteral("txtProxy(1)"), QStringLiteral("31a28"));
    EXPECT_EQ(WidgetFinder::box(*d, QStringLiteral("txtProxy(1)"))->text(), QStringLiteral("3128"));
    WidgetFinder::type(*d, QStringLiteral("txtProxy(3)"), QStringLiteral("pa55"));

    // 70000 consists of digits, so the box takes it and only the range check on OK can refuse it.
    WidgetFinder::box(*d, QStringLiteral("txtProxy(1)"))->setText(QStringLiteral("70000"));
    WidgetFinder::click(*d, QStringLiteral("cmdOk"));
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("The proxy port must be a whole number from 1 to 65535.")});
    // A bad port holds back the whole tab: the valid address is not written either.
    EXPECT_TRUE(ReadIni(QStringLiteral("Proxy settings"), QStringLiteral("Address"), ConfigFile).isEmpty());

    WidgetFinder::box(*d, QStringLiteral("txtProxy(1)"))->setText(QStringLiteral("3128"));
    WidgetFinder::click(*d, QStringLiteral("cmdOk"));
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(ProxySettings.Enabled, 1);
    EXPECT_EQ(ProxySettings.Password, QStringLiteral("pa55"));
    // The password went to the keyring and to the record in memory. The settings file must not
    // contain it anywhere.
    EXPECT_EQ(keys.secrets.values(), QStringList{QStringLiteral("pa55")});
    EXPECT_FALSE(configText().contains(QStringLiteral("pa55")));
}

TEST_F(SettingsDialogTest, AKeyringThatDoesNotAnswerIsNamedAndThePasswordKeptForTheRun)
{
    keys.answers = false;
    const QString noAnswer = QStringLiteral("The password keyring did not answer in time.\n"
                                            "The proxy password is kept only until the program ends.");
    // Two rounds with different passwords show that the message comes each time and that the newer
    // password replaces the older one in memory.
    for (const char *password : {"pa55", "w0rd"}) {
        auto d = open(4);
        auto *use = WidgetFinder::child<QCheckBox>(*d, QStringLiteral("chkProxy"));
        // In the second round the proxy is already switched on from the first, and a click would
        // switch it off.
        if (!use->isChecked())
            use->click();
        WidgetFinder::type(*d, QStringLiteral("txtProxy(0)"), QStringLiteral("proxy.lan"));
        WidgetFinder::type(*d, QStringLiteral("txtProxy(1)"), QStringLiteral("3128"));
        WidgetFinder::type(*d, QStringLiteral("txtProxy(3)"), QLatin1String(password));
        // Drops earlier messages, so the list compared below holds only what this click on OK
        // caused.
        ui.clear();
        WidgetFinder::click(*d, QStringLiteral("cmdOk"));
        EXPECT_FALSE(d->isVisible());
        // Said each time: the keyring may answer again later.
        EXPECT_EQ(ui.messages(), QStringList{noAnswer}) << password;
        EXPECT_EQ(ProxySettings.Password, QLatin1String(password));
    }
    EXPECT_TRUE(keys.secrets.isEmpty());
    EXPECT_FALSE(configText().contains(QStringLiteral("w0rd")));
    // The mark must not be set, since nothing was stored in the keyring that a later start could
    // fetch.
    EXPECT_NE(ReadIni(QStringLiteral("Proxy settings"), QStringLiteral("PasswordInKeyring"), ConfigFile),
              QStringLiteral("1"));
}

TEST_F(SettingsDialogTest, TheKeyringIsOpenedOnlyForAPasswordToStoreChangeOrRemove)
{
    // Changes one box in a fresh dialog and confirms it, so each call stands for one separate
    // visit to the tab.
    const auto applyProxy = [this](const QString &box, const QString &text) {
        auto d = open(4);
        auto *use = WidgetFinder::child<QCheckBox>(*d, QStringLiteral("chkProxy"));
        if (!use->isChecked())
            use->click();
        WidgetFinder::type(*d, box, text);
        WidgetFinder::click(*d, QStringLiteral("cmdOk"));
        EXPECT_FALSE(d->isVisible());
    };
    // Imitates a new start of the program: the record is emptied and filled again from the
    // settings file and, if one is stored, with the password from the keyring.
    const auto restart = [] {
        ProxySettings = {};
        ReadProxySettings();
    };
    // No password ever typed: neither Apply nor a later start opens the keyring.
    applyProxy(QStringLiteral("txtProxy(0)"), QStringLiteral("proxy.lan"));
    applyProxy(QStringLiteral("txtProxy(1)"), QStringLiteral("3128"));
    restart();
    EXPECT_EQ(ProxySettings.Enabled, 1);
    EXPECT_EQ(keys.calls, 0);

    // From here keys.calls is a running total: storing the password makes it 1, changing the user
    // leaves it at 1, the start that reads the password makes it 2 and removing the password makes
    // it 3.
    applyProxy(QStringLiteral("txtProxy(3)"), QStringLiteral("pa55"));
    EXPECT_EQ(keys.calls, 1);
    // Another change of the tab leaves the stored password alone.
    applyProxy(QStringLiteral("txtProxy(2)"), QStringLiteral("me"));
    EXPECT_EQ(keys.calls, 1);
    restart();
    EXPECT_EQ(keys.calls, 2);
    EXPECT_EQ(ProxySettings.Password, QStringLiteral("pa55"));

    // An empty box means that the stored password is to be removed, which needs the keyring once
    // more.
    applyProxy(QStringLiteral("txtProxy(3)"), QString());
    EXPECT_EQ(keys.calls, 3);
    EXPECT_TRUE(keys.secrets.isEmpty());
    restart();
    // With the password gone, the settings file no longer sends a start to the keyring, so the
    // total stays at 3.
    EXPECT_EQ(keys.calls, 3);
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(SettingsDialogTest, ServerListAndKeyNamesAreScripted)
{
    KeysFactory factory;
    // The factory is a local object, so the global must be cleared before the test ends, as its
    // last line does.
    setWindowFactory(&factory);
    MiscSettings.WKey = 1;
    auto d = open(5);
    // Replaces the server list with a function that returns the choice, so no window opens.
    d->miscPage()->setServerChooser([] { return QStringLiteral("mirror.example.org"); });
    WidgetFinder::click(*d, QStringLiteral("cmdFreeDb"));
    EXPECT_EQ(WidgetFinder::box(*d, QStringLiteral("txtFreeDb"))->text(), QStringLiteral("mirror.example.org"));
    // An empty name means that nothing was chosen, and the box keeps the server it had.
    d->miscPage()->setServerChooser([] { return QString(); });
    WidgetFinder::click(*d, QStringLiteral("cmdFreeDb"));
    EXPECT_EQ(WidgetFinder::box(*d, QStringLiteral("txtFreeDb"))->text(), QStringLiteral("mirror.example.org"));

    auto *languages = d->findChild<QComboBox *>(QStringLiteral("cboKeys"));
    EXPECT_EQ(languages->currentText(), QStringLiteral("English"));
    // Languages are numbered from 1 and the list from 0, so index 2 is language 3.
    languages->setCurrentIndex(2);
    WidgetFinder::click(*d, QStringLiteral("cmdKeys"));
    // The key window gets the language selected in the list, not the stored one, which is still 1.
    EXPECT_EQ(factory.languages, QList<qint32>{3});
    EXPECT_EQ(MiscSettings.WKey, 1); // the list's choice waits for Apply
    WidgetFinder::click(*d, QStringLiteral("cmdOk"));
    EXPECT_EQ(MiscSettings.WKey, 3);
    EXPECT_EQ(MiscSettings.FreeDB, QStringLiteral("mirror.example.org"));
    setWindowFactory(nullptr);
}

TEST_F(SettingsDialogTest, HtmlTabChoosesImageAndOutputFolder)
{
    auto d = open(6);
    // A plain path is chosen, but the box receives it as a file URL, ready for use in an Html
    // page.
    ui.answerFiles({QStringLiteral("/pictures/Back.jpg")});
    WidgetFinder::click(*d, QStringLiteral("cmdRepImage"));
    EXPECT_EQ(WidgetFinder::box(*d, QStringLiteral("txtRepImage"))->text(),
              QStringLiteral("file:///pictures/Back.jpg"));
    // The usual filter first, then every picture the program reads.
    ASSERT_EQ(ui.fileRequests().size(), 1);
    // The filter alternates description and pattern, separated by bars. Four parts are thus two
    // filters, and part 3 is the pattern of the second.
    const QStringList filter = ui.fileRequests().first().filter.split(QLatin1Char('|'));
    ASSERT_EQ(filter.size(), 4);
    EXPECT_EQ(filter.at(0), QStringLiteral("Images (*.bmp;*.jpg;*.gif)"));
    for (const char *kind : {"*.bmp", "*.gif", "*.jpeg", "*.jpg", "*.png"})
        EXPECT_TRUE(filter.at(3).split(QLatin1Char(';')).contains(QLatin1String(kind))) << kind;
    ui.answerFolder(QStringLiteral("/srv/site/"));
    WidgetFinder::click(*d, QStringLiteral("cmdOutputDir"));
    // The chosen folder is only the parent: the dialog adds Velloran_Html to it.
    EXPECT_EQ(WidgetFinder::box(*d, QStringLiteral("txtOutputDir"))->text(), QStringLiteral("/srv/site/Velloran_Html"));
    EXPECT_TRUE(apply(*d)->isEnabled());
    WidgetFinder::click(*d, QStringLiteral("cmdApply"));
    EXPECT_EQ(ReportSettings.BackgroundImage, QStringLiteral("file:///pictures/Back.jpg"));
    EXPECT_EQ(ReportSettings.OutputDir, QStringLiteral("/srv/site/Velloran_Html"));
}

TEST_F(SettingsDialogTest, StoredFontAndSizesTheListsCannotShowAreKept)
{
    // A font that is not installed and two sizes the lists do not offer. They are set before
    // open(), which then finds no entry to select and leaves each list at -1.
    ReportSettings.TextFontType = QStringLiteral("No Such Font 1234");
    ReportSettings.HeaderFontSize = 11;
    ReportSettings.TextFontSize = 7;
    auto d = open(6);
    for (const char *list : {"cboTextType", "cboHeader", "cboText"})
        EXPECT_EQ(d->findChild<QComboBox *>(QLatin1String(list))->currentIndex(), -1) << list;
    // A list without a selection must not count as an edit, or the dialog would open with Apply
    // already enabled.
    EXPECT_FALSE(d->htmlPage()->isChanged());
    EXPECT_FALSE(apply(*d)->isEnabled());
    // Another change of the tab writes the stored font back as it was, not an empty one.
    WidgetFinder::type(*d, QStringLiteral("txtMainPageTitle"), QStringLiteral("Mine"));
    WidgetFinder::click(*d, QStringLiteral("cmdApply"));
    EXPECT_EQ(ReadIni(QStringLiteral("Reports"), QStringLiteral("TextFontType"), ConfigFile),
              QStringLiteral("No Such Font 1234"));
    EXPECT_EQ(ReportSettings.TextFontType, QStringLiteral("No Such Font 1234"));
    // Apply wrote the section because of the title, yet the sizes keep their stored values
    // although their lists have nothing selected.
    EXPECT_EQ(ReadIni(QStringLiteral("Reports"), QStringLiteral("HeaderFontSize"), ConfigFile), QStringLiteral("11"));
    EXPECT_EQ(ReadIni(QStringLiteral("Reports"), QStringLiteral("TextFontSize"), ConfigFile), QStringLiteral("7"));
    EXPECT_EQ(ReportSettings.HeaderFontSize, 11);
    EXPECT_EQ(ReportSettings.TextFontSize, 7);
    EXPECT_EQ(ReportSettings.MainPageTitle, QStringLiteral("Mine"));
}

TEST_F(SettingsDialogTest, Screenshots)
{
    auto d = open();
    for (int tab = 1; tab <= 6; ++tab) {
        // The pictures are numbered from 1 and the tab bar from 0, hence the difference of one.
        d->findChild<QTabBar *>(QStringLiteral("TS"))->setCurrentIndex(tab - 1);
        // Switches the backup copy on, so that its location box and note are visible in the
        // picture.
        if (tab == 3)
            WidgetFinder::child<QCheckBox>(*d, QStringLiteral("Check(2)"))->click();
        WidgetFinder::snapshot(*d, QStringLiteral("Settings%1.png").arg(tab));
    }
}

} // namespace
