#include "app/webbrowsermodule.h"
#include "support/modalscripts.h"
#include "webengine/webenginepageserver.h"
#include "works/ui/frmexchange.h"

#include <QLabel>
#include <QOpenGLContext>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

class BrowserModule : public test::WebEngineWindowTest
{};

// The program's way to the browser: no shared GL context until the first page, then the module's browser in
// the download window; a module that is not there leaves the window's notice.
TEST_F(BrowserModule, LoadsOnTheFirstPageAndShowsIt)
{
    setEmbeddedBrowserFactory(webBrowserModuleFactory(programFile(QStringLiteral("no-such-module.so"))));
    {
        test::ModalScripts modals(true);
        modals.on(QStringLiteral("frmDownload"), [&](QDialog &d) {
            auto *notice = child<QLabel>(d, QStringLiteral("lblHidden"));
            EXPECT_TRUE(QTest::qWaitFor([&] { return notice->text() == u"Unable to connect"_s; }, 10000));
            EXPECT_FALSE(child<QWidget>(d, QStringLiteral("WB"))->isVisibleTo(&d));
        });
        openCatalogDownloads(nullptr);
        EXPECT_EQ(modals.shownCount(QStringLiteral("frmDownload")), 1);
    }

    setEmbeddedBrowserFactory(webBrowserModuleFactory(QStringLiteral(VL_BROWSER_MODULE)));
    EXPECT_EQ(QOpenGLContext::globalShareContext(), nullptr) << "no GL context before a page is shown";
    {
        test::ModalScripts modals(true);
        modals.on(QStringLiteral("frmDownload"), [&](QDialog &d) {
            ASSERT_TRUE(showsBrowser(d));
            QTest::qWait(300);
            snapshot(d, QStringLiteral("frmDownload-module.png"));
        });
        openCatalogDownloads(nullptr);
        EXPECT_EQ(modals.shownCount(QStringLiteral("frmDownload")), 1);
    }
    EXPECT_NE(QOpenGLContext::globalShareContext(), nullptr);
}

} // namespace
