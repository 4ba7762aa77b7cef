/*
 * Lets the search window run without the network, using a local cover server, an adapter that
 * makes up items and two fixtures that open and drive the window. QueryWebWindow installs a
 * factory, so the search works with FakeAdapter objects, which report progress through SearchState
 * and deliver their items from timers, later than the call that started them. PreviewTest builds
 * on it and runs a test body after a search, with an item selected. Cover address, adapter modes
 * and site checks are read while the window and its search run, so tests set them first.
 */
#pragma once

#include "core/configfile.h"
#include "core/globals.h"
#include "core/listrow.h"
#include "core/referencelist.h"
#include "online/adapters/searchstate.h"
#include "online/adapters/siteadapter.h"
#include "online/search/ui/frmqueryweb.h"
#include "online/search/ui/querywebsearch.h"
#include "platform/database/recordset.h"
#include "support/freshcatalogue.h"
#include "support/modalscripts.h"
#include "support/recordingwindowfactory.h"
#include "support/widgetfinder.h"
#include "core/ui/cprogressbar.h"

#include <QBuffer>
#include <QCheckBox>
#include <QPainter>
#include <QTcpServer>
#include <QTcpSocket>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

// The search window against made-up sites: a loopback cover server, adapters that store items on a timer,
// and fixtures that open the window through its modal scripts.
namespace querywebtest {

using namespace vl;
using vl::test::WidgetFinder;

// The cover address the fake adapters give their items.
inline QString g_coverUrl;

// Answers every GET on the loopback interface with one fixed body.
class CoverServer : public QObject
{
public:
    explicit CoverServer(QByteArray body, QByteArray type) : m_body(std::move(body)), m_type(std::move(type))
    {
        // With no port given the system picks a free one, which url() reads back, so tests running
        // side by side do not collide.
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    // Counted when a reply is sent, so a test can wait until the fetch has reached
                    // the server.
                    ++requests;
                    // The type is whatever the test claims, even when it contradicts the body; the
                    // length is the true size of the body.
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + m_type + "\r\nContent-Length: "
                                  + QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body);
                    // Closes only after the waiting bytes have been written, so the body is not
                    // cut short.
                    socket->disconnectFromHost();
                });
                // The server would keep its sockets until it is destroyed itself. deleteLater
                // frees each one sooner, yet not while its own signal is still running.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    // Ends in .jpg whatever the body is, so the name says nothing about the content.
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/cover.jpg").arg(m_server.serverPort()); }
    int requests = 0;

private:
    QTcpServer m_server;
    QByteArray m_body;
    QByteArray m_type;
};

// Draws and encodes a real PNG, so that the size can be checked after decoding: pngOf(300, 300)
// gives a 300 x 300 picture with 30-point text (w / 10).
inline QByteArray pngOf(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(120, 40, 40));
    QPainter p(&image);
    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("Serif"), w / 10));
    p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("TOSCA"));
    // The painter has to let go of the image before it is saved.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A site adapter that stores made-up items on a timer, never touching the network.
class FakeAdapter : public SiteAdapter
{
public:
    // Store saves whole items and links them by ID. List adds bare addresses, which need a detail
    // query. Hang leaves its sites running until StopMe. Refuse finishes them at once without
    // results.
    enum class Mode { Store, List, Hang, Refuse };

    FakeAdapter(SearchState &state, QList<SiteIndex> sites, Mode mode, bool twoStage)
        : SiteAdapter(state), m_sites(std::move(sites)), m_mode(mode), m_twoStage(twoStage)
    {
        // m_context is the receiver here and for the timers, so both end with the adapter and
        // cannot call into a deleted one.
        QObject::connect(&state, &SearchState::searchAbortRequested, &m_context, [this] { abortDetail(); });
    }

    QList<SiteIndex> sites() const override { return m_sites; }
    bool twoStage() const override { return m_twoStage; }

    void StopMe() override
    {
        ++stops;
        // Only running sites are touched, so a site that has already finished keeps its own status
        // text. This is also what ends a search in Hang mode.
        for (SiteIndex i : m_sites)
            if (m_state.SiteState(i) == kSiteRunning) {
                m_state.SetSiteStatus(SiteTable()[i].caption + QStringLiteral(" - Stopped"), i);
                m_state.setSiteState(i, kSiteFinished);
            }
    }

    // The counters and the last values show a test how often the adapter was used and with which
    // search fields.
    int starts = 0;
    int stops = 0;
    int detailQueries = 0;
    // When false, a detail query ends with an empty outcome and stores nothing.
    bool storeOnDetail = true;
    QString lastTitle, lastArtist, lastBarcode;
    bool lastBarcodeSearch = false;

protected:
    // In Store and List mode this returns before there is any result, since finishList runs later
    // from the event loop.
    void startList() override
    {
        ++starts;
        lastTitle = m_title;
        lastArtist = m_artist;
        lastBarcode = m_barcode;
        lastBarcodeSearch = m_barcodeSearch;
        for (SiteIndex i : m_sites) {
            const QString key = SiteTable()[i].key;
            // A site whose root is not expanded gets neither a status nor a timer.
            if (!m_tvDest->expandSiteRoot(key))
                continue;
            m_state.setSiteFound(i, 0);
            m_state.SetSiteStatus(SiteTable()[i].caption + QStringLiteral(" - Searching"), i);
            if (m_mode == Mode::Refuse) {
                m_state.SetSiteStatus(SiteTable()[i].caption + QStringLiteral(" - No barcode search"), i);
                m_state.setSiteState(i, kSiteFinished);
                continue;
            }
            if (m_mode == Mode::Hang) {
                m_state.setSiteFound(i, 40);
                continue;
            }
            // Each site has its own timer, with i and key captured by value because the loop has
            // moved on when it fires.
            QTimer::singleShot(30, &m_context, [this, i, key] { finishList(i, key); });
        }
    }

    void startDetail(const QString &url, DetailDone done) override
    {
        ++detailQueries;
        // The callback waits here until the timer or abortDetail takes it; whichever comes first
        // answers the caller.
        m_pending = std::move(done);
        m_pendingUrl = url;
        QTimer::singleShot(150, &m_context, [this] {
            // Empty when the abort has already answered.
            if (!m_pending)
                return;
            // Moved out and reset before it is called, so it runs once, and a new query started
            // from inside it does not have its own callback wiped.
            DetailDone finish = std::move(m_pending);
            m_pending = nullptr;
            if (!storeOnDetail) {
                finish(DetailOutcome{});
                return;
            }
            // One disc here against two in the list results, so the item from a detail query can
            // be told apart.
            const qint64 id = m_results->storeItem(item(QStringLiteral("Detail of ") + m_pendingUrl, 1));
            finish(DetailOutcome{id, SiteNodeIcon(true, true)});
        });
    }

private:
    // Makes two tracks for each disc: with 2 discs "Track 1.1", "Track 1.2", "Track 2.1" and
    // "Track 2.2", with lengths "4:01" and "4:02" on each. Artists are single strings with the
    // last name first, which the window has to split.
    static FoundItem item(const QString &title, int discs)
    {
        FoundItem f;
        f.item.Title = title;
        f.item.Support = QStringLiteral("CD");
        f.item.Manufacturer = QStringLiteral("Harmonia Mundi");
        f.item.Barcode = QStringLiteral("4006381333931");
        f.item.Units = QString::number(discs);
        f.item.ImageUrl = g_coverUrl;
        for (int d = 1; d <= discs; ++d)
            for (int t = 1; t <= 2; ++t) {
                FoundTrack row;
                row.Disc = d;
                row.TrackNbr = t;
                row.TrackName = QStringLiteral("Track %1.%2").arg(d).arg(t);
                row.TrackLen = QStringLiteral("4:0%1").arg(t);
                f.tracks << row;
            }
        f.artists << QStringLiteral("Bach Johann Sebastian") << QStringLiteral("Callas Maria");
        return f;
    }

    void finishList(SiteIndex i, const QString &key)
    {
        // StopMe may have finished the site within the 30 ms; without this check a stopped site
        // would still receive results.
        if (m_state.SiteState(i) != kSiteRunning)
            return;
        for (int n = 1; n <= 2; ++n) {
            const QString title = QStringLiteral("%1 item %2").arg(SiteTable()[i].caption).arg(n);
            // A List node carries a page address and no stored ID, while a Store node carries the
            // ID of the item just saved.
            if (m_mode == Mode::List) {
                m_tvDest->addResultNode(key, ResultNode{QString(), title, QStringLiteral("CDARROW"),
                                                        QStringLiteral("http://127.0.0.1/%1/%2").arg(key).arg(n)});
            } else {
                const qint64 id = m_results->storeItem(item(title, 2));
                m_tvDest->addResultNode(key, ResultNode{QStringLiteral("http://127.0.0.1/p/%1").arg(id), title,
                                                        SiteNodeIcon(true, true), QString::number(id)});
            }
        }
        m_state.setSiteFound(i, 100);
        m_state.SetSiteStatus(SiteTable()[i].caption + QStringLiteral(" - Found 2 items"), i);
        m_state.AddToSearchLog(SiteTable()[i].caption + QStringLiteral(" - Found 2 items"));
        // Comes last, so that nodes, status and log are in place when the site turns finished.
        m_state.setSiteState(i, kSiteFinished);
    }

    // Answers a waiting caller with an empty outcome instead of dropping its callback.
    void abortDetail()
    {
        if (!m_pending)
            return;
        DetailDone done = std::move(m_pending);
        m_pending = nullptr;
        done(DetailOutcome{});
    }

    QList<SiteIndex> m_sites;
    Mode m_mode;
    bool m_twoStage;
    QObject m_context;
    DetailDone m_pending;
    QString m_pendingUrl;
};

// Opens the window on a fresh catalogue with fake adapters. run() blocks until the window closes,
// so the work on an open window belongs in the script given to it.
class QueryWebWindow : public test::FreshCatalogueTest
{
protected:
    void SetUp() override
    {
        FreshCatalogueTest::SetUp();
        ConfigFile = programFile(QStringLiteral("vrc.cfg"));
        // The factory captures the fixture, so TearDown has to take it back. It reads productMode
        // and lastMode when it is called, not when it is installed, so a test can still change
        // them before opening a window.
        QueryWebSearch::setAdapterFactory([this](SearchState &state) {
            std::vector<std::unique_ptr<SiteAdapter>> made;
            auto add = [&](QList<SiteIndex> sites, FakeAdapter::Mode mode, bool twoStage) {
                auto a = std::make_unique<FakeAdapter>(state, std::move(sites), mode, twoStage);
                // Plain pointers for tests to look at. Ownership goes to the returned vector, so
                // they are valid only as long as the adapters handed over there.
                adapters << a.get();
                made.push_back(std::move(a));
            };
            // One adapter serves sites 0 to 5, site 6 only lists, and from 7 on each site has its
            // own. After one factory call adapters[0] is the shared one, adapters[1] serves site 6
            // and adapters[2] site 7.
            add({0, 1, 2, 3, 4, 5}, productMode, false);
            add({6}, FakeAdapter::Mode::List, true);
            for (SiteIndex i = 7; i < kSiteCount; ++i)
                add({i}, i == 11 ? lastMode : FakeAdapter::Mode::Store, i != 8);
            return made;
        });
    }
    void TearDown() override
    {
        // A global outlives the test, so an address left here would reach the items of the next
        // one.
        g_coverUrl.clear();
        QueryWebSearch::setAdapterFactory({});
        FreshCatalogueTest::TearDown();
    }

    void checks(const char *stored)
    {
        WriteIni(QStringLiteral("Checks"), QStringLiteral("Sites"), QString::fromLatin1(stored), ConfigFile);
    }
    QString ini(const char *section, const char *key)
    {
        return ReadIni(QString::fromLatin1(section), QString::fromLatin1(key), ConfigFile);
    }

    // Opens a window and hands it to the script.
    void run(test::ModalScripts &scripts, test::ModalScripts::Script script)
    {
        // Registered first, because runModal does not return until the window has closed.
        scripts.on(QStringLiteral("frmQueryWeb"), std::move(script));
        frmQueryWeb window;
        window.runModal();
    }

    static QTreeWidget *lv(QWidget &w, const char *name)
    {
        return WidgetFinder::child<QTreeWidget>(w, QString::fromLatin1(name));
    }
    static QTreeWidget *tree(QWidget &w) { return lv(w, "TV"); }
    static QStringList column(QTreeWidget *l, int c)
    {
        QStringList out;
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            out << l->topLevelItem(i)->text(c);
        return out;
    }
    static void clickItem(QTreeWidget *l, QTreeWidgetItem *it)
    {
        // An item out of view has no spot in the viewport to click, so it is scrolled in first.
        // The mouse event then makes the tree change its selection as it would for a user.
        l->scrollToItem(it);
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(it).center());
    }
    // A transfer-window script: waits for the search to end, then closes.
    static test::ModalScripts::Script waitDone()
    {
        return [](QDialog &d) {
            auto *button = WidgetFinder::button(d, QStringLiteral("cmdDoneStop"));
            // The caption turns to "Close" when the search has ended, and clicking the button then
            // closes the transfer window.
            EXPECT_TRUE(QTest::qWaitFor([&] { return button->text() == QStringLiteral("Close"); }, 5000));
            QTest::mouseClick(button, Qt::LeftButton);
        };
    }

    QList<FakeAdapter *> adapters;
    FakeAdapter::Mode productMode = FakeAdapter::Mode::Store;
    FakeAdapter::Mode lastMode = FakeAdapter::Mode::Store;
};

// A window after a search with the first stored item shown.
class PreviewTest : public QueryWebWindow
{
protected:
    void withItem(std::function<void(QDialog &)> body)
    {
        checks("1");
        test::ModalScripts scripts;
        // The search click below opens this window and returns once the script has closed it, so
        // the tree is already filled when its first result is clicked.
        scripts.on(QStringLiteral("frmQueryWebTransfer"), waitDone());
        run(scripts, [&](QDialog &d) {
            WidgetFinder::type(d, QStringLiteral("txtArr(0)"), QStringLiteral("Tosca"));
            WidgetFinder::click(d, QStringLiteral("cmdStartSearch"));
            QTreeWidget *tv = tree(d);
            clickItem(tv, tv->topLevelItem(0)->child(0));
            body(d);
        });
    }
    static void select(QTreeWidget *l, int row) { clickItem(l, l->topLevelItem(row)); }
    // Both found artists split into last and first name; Bach a composer, Callas a performer.
    static void splitAndGiveRoles(QDialog &d)
    {
        QTreeWidget *prev = lv(d, "LvArtistPrev");
        prev->selectAll();
        WidgetFinder::click(d, QStringLiteral("cmdArtistSplit"));
        // Roles go to the selected rows, so the selection is cleared before each one is given;
        // otherwise Callas would become a composer too.
        prev->clearSelection();
        prev->topLevelItem(0)->setSelected(true);
        WidgetFinder::click(d, QStringLiteral("cmdArtistSetCps"));
        prev->clearSelection();
        prev->topLevelItem(1)->setSelected(true);
        WidgetFinder::click(d, QStringLiteral("cmdArtistSetPfr"));
    }
    static void doubleClick(QTreeWidget *l, int row)
    {
        QTreeWidgetItem *it = l->topLevelItem(row);
        // The signal below skips the mouse, so the current item is set by hand, as a real
        // double-click would have done.
        l->setCurrentItem(it);
        emit l->itemDoubleClicked(it, 1);
    }
};

} // namespace querywebtest
