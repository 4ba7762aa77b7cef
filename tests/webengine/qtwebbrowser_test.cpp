/*
 * Drives the Qt WebEngine browser against a loopback web server, first alone in a plain window and
 * then inside the download dialog. The first test sends one browser through four addresses in turn
 * and reads the outcome from its two signals. The second installs the browser's factory and lets
 * the dialog create the browser itself, with a scripted handler checking the dialog while it is
 * open. The fixture's teardown removes the factory again.
 */
#include "app/qtwebbrowser.h"
#include "core/globals.h"
#include "support/modalscripts.h"
#include "support/programfoldertest.h"
#include "support/scriptedinteractive.h"
#include "support/widgetfinder.h"
#include "webengine/webenginepageserver.h"
#include "works/ui/frmexchange.h"

#include <QCoreApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

// QtWebEngine shares its GL contexts with the widgets; the attribute must be set before the application.
const bool shareContexts = [] {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

TEST(QtWebBrowser, ReportsLoadedPagesAndFailsOnErrorStatusClosedPortsAndOtherSchemes)
{
    (void)shareContexts;
    test::ScriptedInteractive ui;
    setInteractive(&ui);
    test::WebEnginePageServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 closedPort = closed.serverPort();
    // Closing the listener leaves a port number that was free a moment ago and that nobody answers
    // on, so a connection to it is refused.
    closed.close();

    QWidget window;
    window.resize(400, 300);
    std::unique_ptr<IEmbeddedBrowser> browser = QtWebBrowser::create(&window);
    ASSERT_NE(browser->widget(), nullptr);
    window.show();
    QSignalSpy loaded(browser.get(), &IEmbeddedBrowser::loaded);
    QSignalSpy failed(browser.get(), &IEmbeddedBrowser::failed);
    const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());

    struct Case
    {
        QString url;
        bool ok;
    };
    const Case cases[] = {
        {base + u"page.asp"_s, true},
        {base + u"missing.asp"_s, false},
        {QStringLiteral("http://127.0.0.1:%1/page.asp").arg(closedPort), false},
        {QStringLiteral("file:///etc/passwd"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        loaded.clear();
        failed.clear();
        browser->navigate(QUrl(c.url));
        QSignalSpy &expected = c.ok ? loaded : failed;
        // The count is looked at first because wait() only sees signals emitted after it starts;
        // one that already came during navigate() would otherwise cost the full 30 s and fail the
        // case.
        EXPECT_TRUE(expected.count() > 0 || expected.wait(30000));
        EXPECT_EQ((c.ok ? failed : loaded).count(), 0);
    }
    browser->stop();
    // Done by hand so that the browser is gone before the next line withdraws ui; left to the end
    // of the scope it would outlive that.
    browser.reset();
    setInteractive(nullptr);
}

class DownloadWindow : public test::WebEngineWindowTest
{};

TEST_F(DownloadWindow, ShowsTheLoopbackPageInPlaceOfTheNotice)
{
    setEmbeddedBrowserFactory(&QtWebBrowser::create);
    test::ModalScripts modals(true);
    modals.on(QStringLiteral("frmDownload"), [&](QDialog &d) {
        ASSERT_TRUE(showsBrowser(d));
        QTest::qWait(300);
        snapshot(d, QStringLiteral("frmDownload.png"));
        EXPECT_EQ(child<QLabel>(d, QStringLiteral("lblHidden"))->text(), u"Connecting...please wait"_s);
    });
    openCatalogDownloads(nullptr);
    // The checks above run only if the dialog opens, so without this count a dialog that never
    // appeared would pass.
    EXPECT_EQ(modals.shownCount(QStringLiteral("frmDownload")), 1);
}

} // namespace
