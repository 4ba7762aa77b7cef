#pragma once

#include "core/globals.h"
#include "platform/desktop/iinteractive.h"
#include "platform/ui/iembeddedbrowser.h"
#include "support/programfoldertest.h"
#include "support/scriptedinteractive.h"
#include "support/widgetfinder.h"

#include <QDeadlineTimer>
#include <QDialog>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace vl::test {

// Answers "/page.asp" with a small page and everything else with 404.
class WebEnginePageServer : public QTcpServer
{
public:
    WebEnginePageServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [s] {
                    const QByteArray request = s->readAll();
                    const bool page = request.startsWith("GET /page.asp ") || request.startsWith("GET /Uploads.asp ");
                    const QByteArray body = page ? "<html><body><h1>Shared catalogs</h1></body></html>"
                                                 : "<html><body>Not found</body></html>";
                    s->write((page ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n")
                             + QByteArray("Content-Type: text/html\r\nConnection: close\r\nContent-Length: ")
                             + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    s->disconnectFromHost();
                });
            }
        });
    }
};

// The exchange windows against the loopback server as the program's web site, with the dialog seam scripted;
// each test installs the browser factory it tries.
class WebEngineWindowTest : public ProgramFolderTest, protected WidgetFinder
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        setInteractive(&ui);
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
        MiscSettings.MakerSite = QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
    }
    void TearDown() override
    {
        setEmbeddedBrowserFactory({});
        MiscSettings.MakerSite.clear();
        setInteractive(nullptr);
        ProgramFolderTest::TearDown();
    }
    // True once the window shows its browser in place of the notice (30 s at most).
    static bool showsBrowser(QDialog &d)
    {
        QWidget *wb = child<QWidget>(d, QStringLiteral("WB"));
        QDeadlineTimer deadline(30000);
        while (!wb->isVisibleTo(&d) && !deadline.hasExpired())
            QTest::qWait(50);
        return wb->isVisibleTo(&d);
    }

    ScriptedInteractive ui;
    WebEnginePageServer server;
};

} // namespace vl::test
