/*
 * Checks how stored settings reach the CD lookup: the names sent in the CDDB hello, the proxy, and
 * the placement of the server list window. The fixture points the global ConfigFile at a vrc.cfg
 * in a test folder, and each test writes that file or lets the dialog write it. ConfigFile,
 * ProxySettings, the default server and the hello source are shared by the whole process, so
 * TearDown has to reset them.
 */
#include "cdlookup/clsfreedb.h"
#include "cdlookup/proxyfromsettings.h"
#include "cdlookup/ui/frmfreedbservers.h"
#include "support/cddbtestserver.h"
#include "core/configfile.h"
#include "core/globals.h"
#include "support/programfoldertest.h"
#include "support/scriptedinteractive.h"

#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace vl;
using vl::test::CddbTestServer;

namespace {

// A vrc.cfg of the test's own.
class CddbSettings : public test::ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        // Must name the same file that writeFile creates in the tests. The base SetUp runs first.
        ConfigFile = programFile(QStringLiteral("vrc.cfg"));
        ProxySettings = {};
        // As start-up installs it.
        clsFreeDb::setHelloSource([] { return clsFreeDb::Hello::fromSettings(ConfigFile); });
    }
    void TearDown() override
    {
        ConfigFile.clear();
        ProxySettings = {};
        clsFreeDb::setDefaultServer({});
        clsFreeDb::setHelloSource({});
        ProgramFolderTest::TearDown();
    }

    test::ScriptedInteractive ui;
    CddbTestServer server;
};

TEST_F(CddbSettings, HelloNamesComeFromTheConfigurationFile)
{
    // The four hello parts are user, host, client name and version. They are sent separated by
    // spaces, so the space in "Registered Name" has to become an underscore.
    const std::pair<QByteArray, QStringList> cases[] = {
        {"[Misc]\r\nFreeDB=gnudb.gnudb.org\r\nFreeDBUser=collector@example.org\r\nFreeDBHost=study\r\n"
         "FreeDBClient=Registered Name\r\n",
         {QStringLiteral("collector@example.org"), QStringLiteral("study"), QStringLiteral("Registered_Name"),
          QStringLiteral("0.1.0")}},
        // Absent or blank: the defaults.
        {"[Misc]\r\nFreeDBUser=   \r\n",
         {QStringLiteral("me"), QStringLiteral("you"), QStringLiteral("Velloran"), QStringLiteral("0.1.0")}},
    };
    for (const auto &[config, hello] : cases) {
        // The hello source reads ConfigFile when it is called, so the rewritten file takes effect
        // without installing the source again.
        writeFile(QStringLiteral("vrc.cfg"), config);
        // A server per case: a request the network layer repeats late must not count for the next case.
        CddbTestServer caseServer;
        clsFreeDb db;
        db.FreeDbServer(caseServer.host());
        // With false the lookup goes on to ask the server; the check below needs that request.
        db.LookupMediaByToc(QStringLiteral("150 17358 31203 52275"), false);
        ASSERT_FALSE(caseServer.requests.isEmpty());
        EXPECT_EQ(caseServer.requests[0].hello, hello) << config.toStdString();
    }
}

TEST_F(CddbSettings, ProxyOnlyWhenEnabledWithAddressAndPort)
{
    // The port is checked apart from the enabled flag, since a disabled proxy may still carry a
    // valid one.
    struct Case
    {
        ProxySettingsRec settings;
        bool enabled;
        quint16 port;
    };
    // The proxy counts as enabled only with the switch at 1, an address and a usable port. 99999
    // does not fit into 16 bits and gives port 0, which disables it. Spaces around the address and
    // the port are dropped.
    const Case cases[] = {
        {{1, QStringLiteral("proxy.lan"), QStringLiteral("3128"), QStringLiteral("me"), QStringLiteral("secret")},
         true,
         3128},
        {{0, QStringLiteral("proxy.lan"), QStringLiteral("3128"), {}, {}}, false, 3128},
        {{1, QString(), QStringLiteral("3128"), {}, {}}, false, 3128},
        {{1, QStringLiteral("proxy.lan"), QString(), {}, {}}, false, 0},
        {{1, QStringLiteral("proxy.lan"), QStringLiteral("99999"), {}, {}}, false, 0},
        {{1, QStringLiteral(" proxy.lan "), QStringLiteral(" 8080 "), {}, {}}, true, 8080},
    };
    for (const Case &c : cases) {
        const HttpProxy p = ProxyFromSettings(c.settings);
        EXPECT_EQ(p.enabled, c.enabled) << c.settings.Address.toStdString() << ":" << c.settings.Port.toStdString();
        EXPECT_EQ(p.port, c.port) << c.settings.Port.toStdString();
        EXPECT_EQ(p.address, c.settings.Address.trimmed());
        EXPECT_EQ(p.user, c.settings.User);
        EXPECT_EQ(p.password, c.settings.Password);
    }
}

TEST_F(CddbSettings, ServerListRemembersWhereItWas)
{
    clsFreeDb::setDefaultServer(server.host());
    server.setSites({QStringLiteral("mirror1 http 80 /~cddb/cddb.cgi N037.23 W122.01 Random server")});
    QPoint pos;
    {
        frmFreeDbServers dlg;
        dlg.show();
        dlg.move(40, 50);
        dlg.resize(520, 330);
        // Read back after the move instead of assuming 40, 50, as the window system may place the
        // window differently.
        pos = dlg.pos();
        dlg.close();
    }
    // Closing the first dialog must already have written the entry that the second one reads.
    EXPECT_FALSE(ReadIni(QStringLiteral("Forms"), QStringLiteral("FreeDbServers"), ConfigFile).isEmpty());
    frmFreeDbServers again;
    again.show(); // the placement is restored as the window first shows
    EXPECT_EQ(again.size(), QSize(520, 330));
    EXPECT_EQ(again.pos(), pos);
}

} // namespace
