#include "mdistandin.h"

#include "core/configfile.h"
#include "core/globals.h"
#include "platform/registrystore.h"
#include "support/fakekeyring.h"
#include "support/freshcatalogue.h"

#include <QFile>
#include <QPointer>
#include <gtest/gtest.h>

namespace vl::test {
namespace {

class MdiStandInTest : public FreshCatalogueTest
{
protected:
    void SetUp() override
    {
        FreshCatalogueTest::SetUp();
        registry = std::make_unique<RegistryStore>(programFile(QStringLiteral("u.ini")), programFile(QStringLiteral("m.ini")));
        setRegistryStore(registry.get());
        setKeyring(&keys);
        setInteractive(ui.get());
        ConfigFile = programFile(QStringLiteral("vrc.cfg"));
        DataFolders.Database = cataloguePath();
        LoadSettings();
        frame = new MdiStandIn;
        frame->show();
    }
    void TearDown() override
    {
        // Goes first, while the stores and dialogs are still installed; the QPointer is null if
        // the window is already gone, and deleting null does nothing.
        delete frame.data();
        // A global one test turns on; left true, it would carry into the next test.
        ExitWithoutPrompt = false;
        setInteractive(nullptr);
        setKeyring(nullptr);
        setRegistryStore(nullptr);
        ConfigFile.clear();
        DataFolders = {};
        FreshCatalogueTest::TearDown();
    }
    QByteArray config() const
    {
        QFile f(ConfigFile);
        // Opened without text mode, so the \r\n endings the tests look for survive. A file that
        // cannot be opened reads as empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::unique_ptr<RegistryStore> registry;
    FakeKeyring keys;
    QPointer<MdiStandIn> frame;
};

TEST_F(MdiStandInTest, NoToTheExitQuestionKeepsEverythingAsItWas)
{
    const QByteArray before = config();
    // Set before close(), as the question is asked and answered within that call.
    ui->answerMessage(MsgResult::No);
    frame->close();
    EXPECT_TRUE(frame && frame->isVisible());
    EXPECT_EQ(config(), before);
    EXPECT_TRUE(cn.isOpen());
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown().first().text, QStringLiteral("Exit the program?"));
    EXPECT_EQ(ui->shown().first().buttons, MsgButtons::YesNo);
    EXPECT_EQ(ui->shown().first().icon, MsgIcon::Question);
}

TEST_F(MdiStandInTest, YesSavesTheStateRunsTheMaintenanceAndClosesTheCatalogue)
{
    RuntimeSettings.LastDirDocs = programFolder();
    ToolboxSettings.Visible = true;
    const qint64 sizeBefore = QFileInfo(cataloguePath()).size();
    // Dropping a table normally leaves its pages free inside the SQLite file, so these 200000
    // bytes would keep it above sizeBefore unless closing compacts it.
    cn.exec(QStringLiteral("CREATE TABLE Scratch (x)"));
    cn.exec(QStringLiteral("INSERT INTO Scratch VALUES (zeroblob(200000))"));
    cn.exec(QStringLiteral("DROP TABLE Scratch"));
    ui->answerMessage(MsgResult::Yes);
    frame->close();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_FALSE(cn.isOpen());
    const QString text = QString::fromUtf8(config());
    EXPECT_TRUE(text.contains(QStringLiteral("ClassCps= 1\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("LastDirDocs=") + programFolder()));
    EXPECT_TRUE(text.contains(QStringLiteral("Visible=True\r\n")));
    EXPECT_LE(QFileInfo(cataloguePath()).size(), sizeBefore); // compacted on the way out
    EXPECT_EQ(ui->messages(), QStringList{QStringLiteral("Exit the program?")});
}

TEST_F(MdiStandInTest, AfterTheCleanUpItClosesWithoutAsking)
{
    ExitWithoutPrompt = true;
    frame->close();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(ui->shown().isEmpty());
    EXPECT_FALSE(cn.isOpen());
}

} // namespace
} // namespace vl::test
