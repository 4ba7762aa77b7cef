#include "core/configfile.h"
#include "core/globals.h"
#include "core/listrow.h"
#include "core/referencelist.h"
#include "online/adapters/searchstate.h"
#include "online/adapters/siteadapter.h"
#include "online/search/ui/frmqueryweb.h"
#include "online/search/ui/querywebsearch.h"
#include "platform/recordset.h"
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

using namespace vl;
using test::WidgetFinder;

namespace {

// The cover address the fake adapters give their items.
QString g_coverUrl;

// Answers every GET on the loopback interface with one fixed body.
class CoverServer : public QObject
{
public:
    explicit CoverServer(QByteArray body, QByteArray type) : m_body(std::move(body)), m_type(std::move(type))
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    ++requests;
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + m_type + "\r\nContent-Length: " +
                                  QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body);
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/cover.jpg").arg(m_server.serverPort()); }
    int requests = 0;

private:
    QTcpServer m_server;
    QByteArray m_body;
    QByteArray m_type;
};

QByteArray pngOf(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(120, 40, 40));
    QPainter p(&image);
    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("Serif"), w / 10));
    p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("TOSCA"));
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
    enum class Mode { Store, List, Hang, Refuse };

    FakeAdapter(SearchState &state, QList<SiteIndex> sites, Mode mode, bool twoStage)
        : SiteAdapter(state), m_sites(std::move(sites)), m_mode(mode), m_twoStage(twoStage)
    {
        QObject::connect(&state, &SearchState::searchAbortRequested, &m_context, [this] { abortDetail(); });
    }

    QList<SiteIndex> sites() const override { return m_sites; }
    bool twoStage() const override { return m_twoStage; }

    void StopMe() override
    {
        ++stops;
        for (SiteIndex i : m_sites)
            if (m_state.SiteState(i) == kSiteRunning) {
                m_state.SetSiteStatus(SiteTable()[i].caption + QStringLiteral(" - Stopped"), i);
                m_state.setSiteState(i, kSiteFinished);
            }
    }

    int starts = 0;
    int stops = 0;
    int detailQueries = 0;
    bool storeOnDetail = true;
    QString lastTitle, lastArtist, lastBarcode;
    bool lastBarcodeSearch = false;

protected:
    void startList() override
    {
        ++starts;
        lastTitle = m_title;
        lastArtist = m_artist;
        lastBarcode = m_barcode;
        lastBarcodeSearch = m_barcodeSearch;
        for (SiteIndex i : m_sites) {
            const QString key = SiteTable()[i].key;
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
            QTimer::singleShot(30, &m_context, [this, i, key] { finishList(i, key); });
        }
    }

    void startDetail(const QString &url, DetailDone done) override
    {
        ++detailQueries;
        m_pending = std::move(done);
        m_pendingUrl = url;
        QTimer::singleShot(150, &m_context, [this] {
            if (!m_pending)
                return;
            DetailDone done = std::move(m_pending);
            m_pending = nullptr;
            if (!storeOnDetail) {
                done(DetailOutcome{});
                return;
            }
            const qint64 id = m_results->storeItem(item(QStringLiteral("Detail of ") + m_pendingUrl, 1));
            done(DetailOutcome{id, SiteNodeIcon(true, true)});
        });
    }

private:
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
        if (m_state.SiteState(i) != kSiteRunning)
            return;
        for (int n = 1; n <= 2; ++n) {
            const QString title = QStringLiteral("%1 item %2").arg(SiteTable()[i].caption).arg(n);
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
        m_state.setSiteState(i, kSiteFinished);
    }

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

class QueryWebWindow : public test::FreshCatalogueTest
{
protected:
    void SetUp() override
    {
        FreshCatalogueTest::SetUp();
        ConfigFile = programFile(QStringLiteral("vrc.cfg"));
        QueryWebSearch::setAdapterFactory([this](SearchState &state) {
            std::vector<std::unique_ptr<SiteAdapter>> made;
            auto add = [&](QList<SiteIndex> sites, FakeAdapter::Mode mode, bool twoStage) {
                auto a = std::make_unique<FakeAdapter>(state, std::move(sites), mode, twoStage);
                adapters << a.get();
                made.push_back(std::move(a));
            };
            add({0, 1, 2, 3, 4, 5}, productMode, false);
            add({6}, FakeAdapter::Mode::List, true);
            for (SiteIndex i = 7; i < kSiteCount; ++i)
                add({i}, i == 11 ? lastMode : FakeAdapter::Mode::Store, i != 8);
            return made;
        });
    }
    void TearDown() override
    {
        g_coverUrl.clear();
        QueryWebSearch::setAdapterFactory({});
        FreshCatalogueTest::TearDown();
    }

    void checks(const char *stored) { WriteIni(QStringLiteral("Checks"), QStringLiteral("Sites"), QString::fromLatin1(stored), ConfigFile); }
    QString ini(const char *section, const char *key) { return ReadIni(QString::fromLatin1(section), QString::fromLatin1(key), ConfigFile); }

    // Opens a window and hands it to the script.
    void run(test::ModalScripts &scripts, test::ModalScripts::Script script)
    {
        scripts.on(QStringLiteral("frmQueryWeb"), std::move(script));
        frmQueryWeb window;
        window.runModal();
    }

    static QTreeWidget *lv(QWidget &w, const char *name) { return WidgetFinder::child<QTreeWidget>(w, QString::fromLatin1(name)); }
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
        l->scrollToItem(it);
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(it).center());
    }
    // A transfer-window script: waits for the search to end, then closes.
    static test::ModalScripts::Script waitDone()
    {
        return [](QDialog &d) {
            auto *button = WidgetFinder::button(d, QStringLiteral("cmdDoneStop"));
            EXPECT_TRUE(QTest::qWaitFor([&] { return button->text() == QStringLiteral("Close"); }, 5000));
            QTest::mouseClick(button, Qt::LeftButton);
        };
    }

    QList<FakeAdapter *> adapters;
    FakeAdapter::Mode productMode = FakeAdapter::Mode::Store;
    FakeAdapter::Mode lastMode = FakeAdapter::Mode::Store;
};

TEST_F(QueryWebWindow, OpensWithItsLayoutCaptionsAndDataRows)
{
    test::ModalScripts scripts;
    run(scripts, [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral(" Web import recordings"));
        for (const char *name : {"cmdDataSelect", "cmdArtistSelect"}) {
            auto *b = WidgetFinder::button(d, QString::fromLatin1(name));
            EXPECT_EQ(b->text(), QStringLiteral("Uncheck all"));
            EXPECT_EQ(b->property("Tag").toString(), QStringLiteral("0"));
        }
        const QStringList rows{"Title:", "Support:", "Label:", "Prod #:", "Units:", "Price:", "Release Date:", "Barcode:", "Image:"};
        EXPECT_EQ(column(lv(d, "LvDataPrev"), 0), rows);
        EXPECT_EQ(column(lv(d, "LvData"), 0), rows);
        QTreeWidget *sites = lv(d, "LVSites");
        EXPECT_TRUE(sites->isHeaderHidden());
        EXPECT_EQ(sites->topLevelItemCount(), 12);
        EXPECT_EQ(sites->topLevelItem(6)->text(0), SiteTable()[6].caption);
        EXPECT_EQ(sites->topLevelItem(6)->data(0, LvTagRole).toString(), QStringLiteral("tower"));
        EXPECT_NEAR(sites->columnWidth(0), sites->width() - 40, 1);
        const QStringList tabs{"Specifications", "Artists", "Tracks", "Cover"};
        auto *ts = WidgetFinder::child<QTabBar>(d, QStringLiteral("TsImport"));
        ASSERT_EQ(ts->count(), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(ts->tabText(i), tabs[i]);
        // On the Cover page the frame is the Tracks page's list frame and the picture is centred.
        auto *frameLabel = WidgetFinder::child<QLabel>(d, QStringLiteral("lblLvTracks"));
        EXPECT_EQ(WidgetFinder::child<QFrame>(d, QStringLiteral("ShapeCoverLarge"))->geometry(), frameLabel->geometry());
        auto *cover = WidgetFinder::child<QLabel>(d, QStringLiteral("imgCoverLarge"));
        const QWidget *page = cover->parentWidget();
        EXPECT_NEAR(cover->x() * 2 + cover->width(), page->width(), 2);
        // The kept tracks hide their selection without the focus; the others keep showing it.
        const QPalette tracks = lv(d, "LvTracks")->palette();
        EXPECT_EQ(tracks.color(QPalette::Inactive, QPalette::Highlight), tracks.color(QPalette::Base));
        const QPalette data = lv(d, "LvData")->palette();
        EXPECT_NE(data.color(QPalette::Inactive, QPalette::Highlight), data.color(QPalette::Base));
    });
}

TEST_F(QueryWebWindow, StartFollowsSitesAndCriteria)
{
    checks("0,0,0,0,0,0,1");
    test::ModalScripts scripts;
    run(scripts, [](QDialog &d) {
        auto *start = WidgetFinder::button(d, QStringLiteral("cmdStartSearch"));
        auto *type = WidgetFinder::child<QTabBar>(d, QStringLiteral("TsChoose"));
        const struct
        {
            int tab;
            const char *title, *artist, *barcode;
            bool enabled;
        } cases[] = {
            {0, "", "Callas", "", true},      {0, "  ", " ", "", false},       {0, "Tosca", "", "", true},
            {1, "Tosca", "", "12345678901", false}, {1, "", "", "123456789012", true},
            {1, "", "", "12345678901a", false}, {1, "", "", "+1234567890.", false},
        };
        for (const auto &c : cases) {
            type->setCurrentIndex(c.tab);
            for (int i = 0; i < 3; ++i)
                WidgetFinder::box(d, QStringLiteral("txtArr(%1)").arg(i))->setText(QString::fromLatin1(i == 0 ? c.title : i == 1 ? c.artist : c.barcode));
            EXPECT_EQ(start->isEnabled(), c.enabled) << c.tab << c.title << "/" << c.artist << "/" << c.barcode;
        }
        EXPECT_FALSE(WidgetFinder::box(d, QStringLiteral("txtArr(0)"))->isEnabled()); // barcode tab shown
        WidgetFinder::box(d, QStringLiteral("txtArr(2)"))->setText(QStringLiteral("123456789012"));
        // No site checked: never.
        lv(d, "LVSites")->topLevelItem(6)->setCheckState(0, Qt::Unchecked);
        EXPECT_FALSE(start->isEnabled());
        auto *all = WidgetFinder::child<QCheckBox>(d, QStringLiteral("CheckAll"));
        all->click();
        EXPECT_EQ(all->text(), QStringLiteral("Uncheck all"));
        EXPECT_TRUE(start->isEnabled());
        all->click();
        EXPECT_EQ(all->text(), QStringLiteral("Check all"));
        EXPECT_FALSE(start->isEnabled());
    });
}

TEST_F(QueryWebWindow, WrongCheckDigitTurnsTheBarcodeRedUntilEdited)
{
    checks("0,0,0,0,0,0,1");
    WriteIni(QStringLiteral("Runtime"), QStringLiteral("QueryWebType"), QStringLiteral("2"), ConfigFile);
    test::ModalScripts scripts;
    run(scripts, [this](QDialog &d) {
        auto *start = WidgetFinder::button(d, QStringLiteral("cmdStartSearch"));
        QLineEdit *barcode = WidgetFinder::box(d, QStringLiteral("txtArr(2)"));
        EXPECT_EQ(WidgetFinder::child<QTabBar>(d, QStringLiteral("TsChoose"))->currentIndex(), 1);
        EXPECT_FALSE(WidgetFinder::box(d, QStringLiteral("txtArr(1)"))->isEnabled());
        barcode->setText(QStringLiteral("4006381333932"));
        ASSERT_TRUE(start->isEnabled());
        QTest::mouseClick(start, Qt::LeftButton);
        EXPECT_FALSE(start->isEnabled());
        EXPECT_TRUE(barcode->styleSheet().contains(QStringLiteral("255, 0, 0")));
        EXPECT_EQ(adapters[1]->starts, 0);
        WidgetFinder::type(d, QStringLiteral("txtArr(2)"), QStringLiteral("4006381333931"));
        EXPECT_TRUE(start->isEnabled());
        EXPECT_TRUE(barcode->styleSheet().isEmpty());
    });
    EXPECT_EQ(scripts.shownCount(QStringLiteral("frmQueryWebTransfer")), 0);
}

TEST_F(QueryWebWindow, SettingsAreRestoredAndWrittenOnClosing)
{
    checks("1,x,1,0,0,0,0,0,0,0,0,1,1");
    WriteIni(QStringLiteral("Checks"), QStringLiteral("Synchro"), QStringLiteral("1"), ConfigFile);
    WriteIni(QStringLiteral("Runtime"), QStringLiteral("QueryWebType"), QStringLiteral("7"), ConfigFile);
    test::ModalScripts scripts;
    run(scripts, [](QDialog &d) {
        QTreeWidget *sites = lv(d, "LVSites");
        EXPECT_EQ(sites->topLevelItem(0)->checkState(0), Qt::Checked);
        EXPECT_EQ(sites->topLevelItem(1)->checkState(0), Qt::Unchecked);
        EXPECT_EQ(sites->topLevelItem(2)->checkState(0), Qt::Checked);
        EXPECT_EQ(sites->topLevelItem(11)->checkState(0), Qt::Checked);
        EXPECT_EQ(WidgetFinder::child<QTabBar>(d, QStringLiteral("TsChoose"))->currentIndex(), 0);
        // Synchronised tab strips: Cover shows Specifications, Tracks shows Tracks.
        auto *data = WidgetFinder::child<QTabBar>(d, QStringLiteral("TsData"));
        auto *import = WidgetFinder::child<QTabBar>(d, QStringLiteral("TsImport"));
        import->setCurrentIndex(2);
        EXPECT_EQ(data->currentIndex(), 2);
        import->setCurrentIndex(3);
        EXPECT_EQ(data->currentIndex(), 0);
        data->setCurrentIndex(1);
        EXPECT_EQ(import->currentIndex(), 1);
        sites->topLevelItem(4)->setCheckState(0, Qt::Checked);
        WidgetFinder::child<QCheckBox>(d, QStringLiteral("CheckSynchro"))->setChecked(false);
        WidgetFinder::child<QTabBar>(d, QStringLiteral("TsChoose"))->setCurrentIndex(1);
    });
    EXPECT_EQ(ini("Checks", "Sites"), QStringLiteral("1,0,1,0,1,0,0,0,0,0,0,1"));
    EXPECT_EQ(ini("Checks", "Synchro"), QStringLiteral("0"));
    EXPECT_EQ(ini("Runtime", "QueryWebType"), QStringLiteral("2"));
}

TEST_F(QueryWebWindow, SitesWithoutAnAdapterAreGreyedAndKeepTheirMarks)
{
    QueryWebSearch::setAdapterFactory({});
    checks("1,0,0,0,0,0,1");
    test::ModalScripts scripts;
    run(scripts, [](QDialog &d) {
        QTreeWidget *sites = lv(d, "LVSites");
        EXPECT_TRUE(sites->topLevelItem(6)->isDisabled());
        EXPECT_FALSE(sites->topLevelItem(6)->toolTip(0).isEmpty());
        EXPECT_EQ(sites->topLevelItem(6)->checkState(0), Qt::Checked);
        WidgetFinder::type(d, QStringLiteral("txtArr(0)"), QStringLiteral("Tosca"));
        EXPECT_FALSE(WidgetFinder::button(d, QStringLiteral("cmdStartSearch"))->isEnabled());
    });
    EXPECT_EQ(ini("Checks", "Sites"), QStringLiteral("1,0,0,0,0,0,1,0,0,0,0,0"));
}

TEST_F(QueryWebWindow, SearchRunsTheCheckedSitesAndShowsTheirProgress)
{
    checks("1,0,1,0,0,0,1,0,1,0,0,1");
    lastMode = FakeAdapter::Mode::Refuse;
    test::ModalScripts scripts;
    scripts.on(QStringLiteral("frmQueryWebTransfer"), [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral(" Search status for: Tosca Callas"));
        auto *button = WidgetFinder::button(d, QStringLiteral("cmdDoneStop"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return button->text() == QStringLiteral("Close"); }, 5000));
        auto *bar = WidgetFinder::child<cProgressBar>(d, QStringLiteral("picProgress"));
        EXPECT_EQ(bar->Value(), 100);
        EXPECT_EQ(bar->Text(), QStringLiteral("Progress:  100%. Done"));
        auto *row1 = WidgetFinder::child<QLabel>(d, QStringLiteral("LabelArr(1)"));
        EXPECT_EQ(row1->text(), QStringLiteral("Amazon US - Found 2 items 100%"));
        EXPECT_EQ(WidgetFinder::child<QLabel>(d, QStringLiteral("imgArr(1)"))->property("IconKey").toString(),
                  QStringLiteral("CheckGreen"));
        EXPECT_EQ(WidgetFinder::child<QLabel>(d, QStringLiteral("imgArr(12)"))->property("IconKey").toString(),
                  QStringLiteral("CheckRed"));
        // A site not taking part keeps its caption, greyed.
        auto *row2 = WidgetFinder::child<QLabel>(d, QStringLiteral("LabelArr(2)"));
        EXPECT_FALSE(row2->isEnabled());
        EXPECT_EQ(row2->text(), SiteTable()[1].caption);
        WidgetFinder::snapshot(d, QStringLiteral("queryweb-transfer.png"));
        QTest::mouseClick(button, Qt::LeftButton);
    });
    run(scripts, [this](QDialog &d) {
        WidgetFinder::type(d, QStringLiteral("txtArr(0)"), QStringLiteral(" Tosca "));
        WidgetFinder::type(d, QStringLiteral("txtArr(1)"), QStringLiteral("Callas"));
        QTest::keyClick(WidgetFinder::box(d, QStringLiteral("txtArr(1)")), Qt::Key_Return);
        EXPECT_EQ(WidgetFinder::box(d, QStringLiteral("txtArr(1)"))->text(), QStringLiteral("Callas"));
        // One product-search adapter for both of its countries; the others one each.
        EXPECT_EQ(adapters[0]->starts, 1);
        EXPECT_EQ(adapters[0]->lastTitle, QStringLiteral("Tosca"));
        EXPECT_EQ(adapters[1]->starts, 1); // Towerrecords
        EXPECT_EQ(adapters[2]->starts, 0);
        EXPECT_EQ(adapters[3]->starts, 1);
        EXPECT_EQ(adapters[6]->starts, 1);
        EXPECT_TRUE(adapters[6]->lastBarcode.isEmpty());
        QTreeWidget *tv = tree(d);
        ASSERT_EQ(tv->topLevelItemCount(), 5);
        EXPECT_EQ(tv->topLevelItem(0)->text(0), QStringLiteral("Amazon US"));
        EXPECT_EQ(tv->topLevelItem(1)->text(0), QStringLiteral("Amazon DE"));
        EXPECT_EQ(tv->topLevelItem(0)->childCount(), 2);
        EXPECT_EQ(tv->topLevelItem(4)->childCount(), 0);
        EXPECT_EQ(WidgetFinder::child<QTabBar>(d, QStringLiteral("TsSites"))->currentIndex(), 1);
        const QString log = WidgetFinder::child<QPlainTextEdit>(d, QStringLiteral("RTB"))->toPlainText();
        EXPECT_TRUE(log.contains(QStringLiteral("Search started")));
        EXPECT_TRUE(log.contains(QStringLiteral("Search completed.")));
        EXPECT_TRUE(log.contains(QStringLiteral("Elapsed time: 00.00.0")));
        EXPECT_EQ(WidgetFinder::button(d, QStringLiteral("cmdStartSearch"))->text(), QStringLiteral("Start"));
    });
}

TEST_F(QueryWebWindow, StopAndEscFinishAHangingSearch)
{
    checks("1,0,0,0,0,0,0,0,0,0,0,1");
    productMode = FakeAdapter::Mode::Hang;
    lastMode = FakeAdapter::Mode::Hang;
    for (bool byEsc : {false, true}) {
        test::ModalScripts scripts;
        scripts.on(QStringLiteral("frmQueryWebTransfer"), [byEsc](QDialog &d) {
            auto *button = WidgetFinder::button(d, QStringLiteral("cmdDoneStop"));
            auto *row = WidgetFinder::child<QLabel>(d, QStringLiteral("LabelArr(1)"));
            EXPECT_TRUE(QTest::qWaitFor([&] { return row->text() == QStringLiteral("Amazon US - Searching 40%"); }, 5000));
            auto *bar = WidgetFinder::child<cProgressBar>(d, QStringLiteral("picProgress"));
            EXPECT_EQ(bar->Value(), 0); // 40 % is not finished
            if (byEsc)
                QTest::keyClick(&d, Qt::Key_Escape);
            else
                QTest::mouseClick(button, Qt::LeftButton);
            EXPECT_TRUE(d.isVisible()); // Esc does not close it
            EXPECT_TRUE(QTest::qWaitFor([&] { return button->text() == QStringLiteral("Close"); }, 4000));
            QTest::mouseClick(button, Qt::LeftButton);
        });
        run(scripts, [&](QDialog &d) {
            WidgetFinder::type(d, QStringLiteral("txtArr(0)"), QStringLiteral("Tosca"));
            WidgetFinder::click(d, QStringLiteral("cmdStartSearch"));
            // The adapters live as long as the window.
            EXPECT_GE(adapters[0]->stops, 1) << byEsc;
            EXPECT_GE(adapters[6]->stops, 1) << byEsc; // the discography site is stopped too
        });
        adapters.clear();
    }
}

TEST_F(QueryWebWindow, ClosingTheProgressWindowStopsTheSitesStillRunning)
{
    checks("0,0,0,0,0,0,0,0,0,0,0,1");
    lastMode = FakeAdapter::Mode::Hang;
    test::ModalScripts scripts;
    scripts.on(QStringLiteral("frmQueryWebTransfer"), [](QDialog &d) {
        QTest::qWait(100);
        d.close();
    });
    run(scripts, [&](QDialog &d) {
        WidgetFinder::type(d, QStringLiteral("txtArr(0)"), QStringLiteral("Tosca"));
        WidgetFinder::click(d, QStringLiteral("cmdStartSearch"));
        EXPECT_EQ(adapters[6]->stops, 1);
        // No completion lines in a log of a window closed early.
        const QString log = WidgetFinder::child<QPlainTextEdit>(d, QStringLiteral("RTB"))->toPlainText();
        EXPECT_TRUE(log.contains(QStringLiteral("Search started")));
        EXPECT_FALSE(log.contains(QStringLiteral("Search completed.")));
    });
}

TEST_F(QueryWebWindow, ClickedItemFillsThePreviews)
{
    checks("1");
    test::ModalScripts scripts;
    scripts.on(QStringLiteral("frmQueryWebTransfer"), waitDone());
    run(scripts, [](QDialog &d) {
        WidgetFinder::type(d, QStringLiteral("txtArr(0)"), QStringLiteral("Tosca"));
        WidgetFinder::click(d, QStringLiteral("cmdStartSearch"));
        QTreeWidget *tv = tree(d);
        // A site root shows nothing.
        clickItem(tv, tv->topLevelItem(0));
        EXPECT_EQ(lv(d, "LvDataPrev")->topLevelItem(0)->text(1), QString());
        QTreeWidgetItem *node = tv->topLevelItem(0)->child(1);
        clickItem(tv, node);
        QTreeWidget *data = lv(d, "LvDataPrev");
        EXPECT_EQ(column(data, 1), QStringList({"Amazon US item 2", "CD", "Harmonia Mundi", "", "2", "", "", "4006381333931", "No"}));
        for (int r = 0; r < 8; ++r)
            EXPECT_EQ(data->topLevelItem(r)->checkState(0), Qt::Checked) << r;
        EXPECT_EQ(data->topLevelItem(8)->checkState(0), Qt::Unchecked); // no cover address
        EXPECT_EQ(column(lv(d, "LvArtistPrev"), 0), QStringList({"Bach Johann Sebastian", "Callas Maria"}));
        EXPECT_FALSE(WidgetFinder::button(d, QStringLiteral("cmdCapitalize(2)"))->isEnabled());
        QTreeWidget *tracks = lv(d, "LvTracksPrev");
        EXPECT_EQ(column(tracks, 1), QStringList({"DISC 1", "Track 1.1", "Track 1.2", "DISC 2", "Track 2.1", "Track 2.2"}));
        EXPECT_EQ(column(tracks, 2), QStringList({"", "4.01", "4.02", "", "4.01", "4.02"}));
        EXPECT_EQ(tracks->topLevelItem(4)->data(0, LvTagRole).toInt(), 2);
        EXPECT_TRUE(tracks->topLevelItem(3)->font(1).bold());
        EXPECT_TRUE(WidgetFinder::button(d, QStringLiteral("cmdCapitalize(1)"))->isEnabled());
        EXPECT_TRUE(WidgetFinder::button(d, QStringLiteral("cmdCapitalize(3)"))->isEnabled());
        WidgetFinder::snapshot(d, QStringLiteral("queryweb-results.png"));
        // The node's page opens through Go to page; the tree's tip names the node under the pointer.
        QTest::mouseMove(tv->viewport(), tv->visualItemRect(node).center());
        EXPECT_TRUE(QTest::qWaitFor([&] { return tv->toolTip() == node->text(0); }, 2000));
    });
}

TEST_F(QueryWebWindow, DetailPagesAreFetchedOnceAndEscAbortsOnlyTheQuery)
{
    checks("0,0,0,0,0,0,1");
    test::ModalScripts scripts;
    scripts.on(QStringLiteral("frmQueryWebTransfer"), waitDone());
    run(scripts, [this](QDialog &d) {
        WidgetFinder::type(d, QStringLiteral("txtArr(0)"), QStringLiteral("Tosca"));
        WidgetFinder::click(d, QStringLiteral("cmdStartSearch"));
        QTreeWidget *tv = tree(d);
        QTreeWidgetItem *node = tv->topLevelItem(0)->child(0);
        ASSERT_NE(node, nullptr);
        auto *panel = WidgetFinder::child<QLabel>(d, QStringLiteral("SBPanel1"));
        const QString address = QStringLiteral("http://127.0.0.1/tower/1");

        // Esc: nothing shown, the node keeps its address, the window stays open.
        clickItem(tv, node);
        EXPECT_EQ(panel->text(), QStringLiteral("Retrieving data....Press ESC to Abort"));
        EXPECT_FALSE(WidgetFinder::button(d, QStringLiteral("cmdStartSearch"))->isEnabled());
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(node->data(0, LvTagRole).toString(), address);
        EXPECT_EQ(node->data(0, QueryWebSearch::NodeKeyRole).toString(), address);
        EXPECT_TRUE(panel->text().isEmpty());
        EXPECT_TRUE(WidgetFinder::button(d, QStringLiteral("cmdNewSearch"))->isEnabled());

        // Retry: the item is stored and the node takes its ItemID.
        clickItem(tv, node);
        EXPECT_TRUE(QTest::qWaitFor([&] { return lv(d, "LvDataPrev")->topLevelItem(0)->text(1) == QStringLiteral("Detail of ") + address; }, 3000));
        EXPECT_EQ(node->data(0, LvTagRole).typeId(), QMetaType::Int);
        EXPECT_EQ(node->data(0, LvIconKeyRole).toString(), QStringLiteral("CDAT"));
        EXPECT_EQ(adapters[1]->detailQueries, 2);
        clickItem(tv, node);
        EXPECT_EQ(adapters[1]->detailQueries, 2);

        // A page that stores nothing leaves the address and says so.
        adapters[1]->storeOnDetail = false;
        QTreeWidgetItem *second = tv->topLevelItem(0)->child(1);
        clickItem(tv, second);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !panel->text().startsWith(QStringLiteral("Retrieving")); }, 3000));
        EXPECT_EQ(second->data(0, LvTagRole).toString(), QStringLiteral("http://127.0.0.1/tower/2"));
        EXPECT_FALSE(panel->text().isEmpty());
        EXPECT_EQ(lv(d, "LvDataPrev")->topLevelItem(0)->text(1), QString());
    });
}

// A window after a search with the first stored item shown.
class PreviewTest : public QueryWebWindow
{
protected:
    void withItem(std::function<void(QDialog &)> body)
    {
        checks("1");
        test::ModalScripts scripts;
        scripts.on(QStringLiteral("frmQueryWebTransfer"), waitDone());
        run(scripts, [&](QDialog &d) {
            WidgetFinder::type(d, QStringLiteral("txtArr(0)"), QStringLiteral("Tosca"));
            WidgetFinder::click(d, QStringLiteral("cmdStartSearch"));
            QTreeWidget *tv = tree(d);
            clickItem(tv, tv->topLevelItem(0)->child(0));
            body(d);
        });
    }
    static void select(QTreeWidget *l, int row)
    {
        clickItem(l, l->topLevelItem(row));
    }
    // Both found artists split into last and first name; Bach a composer, Callas a performer.
    static void splitAndGiveRoles(QDialog &d)
    {
        QTreeWidget *prev = lv(d, "LvArtistPrev");
        prev->selectAll();
        WidgetFinder::click(d, QStringLiteral("cmdArtistSplit"));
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
        l->setCurrentItem(it);
        emit l->itemDoubleClicked(it, 1);
    }
};

TEST_F(PreviewTest, CoverIsReadByItsContentAndKeptInMemory)
{
    const struct
    {
        QByteArray body, type;
        bool picture;
    } cases[] = {
        {pngOf(300, 300), "image/jpeg", true}, // named a JPEG, read as what it is
        {"<html><body>Not found</body></html>", "text/html", false},
        {QByteArray(5000, '\xff'), "image/png", false},
    };
    for (const auto &c : cases) {
        CoverServer server(c.body, c.type);
        g_coverUrl = server.url();
        withItem([&](QDialog &d) {
            auto *cover = WidgetFinder::child<QLabel>(d, QStringLiteral("imgCover"));
            QTreeWidget *data = lv(d, "LvDataPrev");
            EXPECT_EQ(data->topLevelItem(8)->text(1), QStringLiteral("Yes"));
            EXPECT_EQ(data->topLevelItem(8)->checkState(0), Qt::Checked);
            EXPECT_TRUE(QTest::qWaitFor([&] { return server.requests > 0 && !WidgetFinder::child<QLabel>(d, QStringLiteral("SBPanel1"))->text().startsWith(QStringLiteral("Retieving")); }, 5000));
            if (c.picture) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return !cover->pixmap().isNull(); }, 3000));
                EXPECT_TRUE(cover->toolTip().startsWith(QStringLiteral("File size: ")));
                EXPECT_TRUE(cover->toolTip().endsWith(QStringLiteral("; 300 x 300 pixel. Double-Click to preview")));
                WidgetFinder::snapshot(d, QStringLiteral("queryweb-cover.png"));
                // Kept with the specifications, tip and all.
                WidgetFinder::click(d, QStringLiteral("cmdCapitalize(1)"));
                auto *large = WidgetFinder::child<QLabel>(d, QStringLiteral("imgCoverLarge"));
                EXPECT_FALSE(large->pixmap().isNull());
                EXPECT_EQ(large->toolTip(), cover->toolTip());
            } else {
                QTest::qWait(100);
                EXPECT_TRUE(cover->pixmap().isNull());
                EXPECT_TRUE(cover->toolTip().isEmpty());
            }
        });
    }
    // Only web addresses are fetched.
    g_coverUrl = QStringLiteral("file:///etc/hostname");
    withItem([](QDialog &d) {
        QTest::qWait(100);
        EXPECT_TRUE(WidgetFinder::child<QLabel>(d, QStringLiteral("imgCover"))->pixmap().isNull());
    });
}

TEST_F(PreviewTest, DataEditsFollowTheirRowRules)
{
    withItem([](QDialog &d) {
        QTreeWidget *data = lv(d, "LvDataPrev");
        QLineEdit *box = WidgetFinder::box(d, QStringLiteral("txtDataPrev"));
        select(data, 4);
        EXPECT_EQ(box->text(), QStringLiteral("2"));
        WidgetFinder::type(d, QStringLiteral("txtDataPrev"), QStringLiteral("   "));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(data->topLevelItem(4)->text(1), QStringLiteral("1"));
        EXPECT_TRUE(box->text().isEmpty());
        select(data, 8);
        EXPECT_TRUE(box->text().isEmpty());
        box->setText(QStringLiteral("Yes please"));
        WidgetFinder::click(d, QStringLiteral("cmdDataPrevSet"));
        EXPECT_EQ(data->topLevelItem(8)->text(1), QStringLiteral("No"));
        EXPECT_EQ(box->text(), QStringLiteral("Yes please"));

        auto *toggle = WidgetFinder::button(d, QStringLiteral("cmdDataSelect"));
        WidgetFinder::click(d, QStringLiteral("cmdDataSelect"));
        EXPECT_EQ(toggle->text(), QStringLiteral("Check all"));
        EXPECT_EQ(data->topLevelItem(0)->checkState(0), Qt::Unchecked);
        WidgetFinder::click(d, QStringLiteral("cmdDataSelect"));
        EXPECT_EQ(toggle->text(), QStringLiteral("Uncheck all"));
        EXPECT_EQ(data->topLevelItem(8)->checkState(0), Qt::Checked);
    });
}

TEST_F(PreviewTest, ArtistsAreSplitGivenRolesAndKept)
{
    withItem([](QDialog &d) {
        QTreeWidget *artists = lv(d, "LvArtistPrev");
        auto *keep = WidgetFinder::button(d, QStringLiteral("cmdCapitalize(2)"));
        artists->selectAll();
        WidgetFinder::child<QCheckBox>(d, QStringLiteral("CheckSwap"))->setChecked(false);
        WidgetFinder::click(d, QStringLiteral("cmdArtistSplit"));
        EXPECT_EQ(column(artists, 0), QStringList({"Bach", "Callas"}));
        EXPECT_EQ(column(artists, 1), QStringList({"Johann Sebastian", "Maria"}));
        EXPECT_FALSE(keep->isEnabled());
        artists->clearSelection();
        artists->topLevelItem(0)->setSelected(true);
        WidgetFinder::click(d, QStringLiteral("cmdArtistSetCps"));
        EXPECT_FALSE(keep->isEnabled()); // Callas is checked and has no role
        artists->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
        EXPECT_TRUE(keep->isEnabled());
        artists->topLevelItem(1)->setCheckState(0, Qt::Checked);
        artists->clearSelection();
        artists->topLevelItem(1)->setSelected(true);
        WidgetFinder::click(d, QStringLiteral("cmdArtistSetPfr"));
        EXPECT_TRUE(keep->isEnabled());
        // A one-word name stays whole.
        select(artists, 1);
        WidgetFinder::type(d, QStringLiteral("txtArtistPrev(0)"), QStringLiteral(" Callas "));
        WidgetFinder::type(d, QStringLiteral("txtArtistPrev(1)"), QStringLiteral(""));
        WidgetFinder::click(d, QStringLiteral("cmdArtistPrevSet"));
        artists->topLevelItem(1)->setSelected(true);
        WidgetFinder::click(d, QStringLiteral("cmdArtistSplit"));
        EXPECT_EQ(artists->topLevelItem(1)->text(0), QStringLiteral("Callas"));
        EXPECT_EQ(artists->topLevelItem(1)->text(1), QString());
        EXPECT_EQ(artists->topLevelItem(1)->data(0, LvIconKeyRole).toString(), QStringLiteral("p"));
    });
}

TEST_F(PreviewTest, TrackHeadersCannotBeEdited)
{
    withItem([](QDialog &d) {
        QTreeWidget *tracks = lv(d, "LvTracksPrev");
        auto *set = WidgetFinder::button(d, QStringLiteral("cmdTracksPrevSet"));
        select(tracks, 0);
        EXPECT_FALSE(set->isEnabled());
        EXPECT_TRUE(WidgetFinder::box(d, QStringLiteral("txtTracksPrev"))->text().isEmpty());
        select(tracks, 1);
        EXPECT_TRUE(set->isEnabled());
        EXPECT_EQ(WidgetFinder::box(d, QStringLiteral("txtTracksPrev"))->text(), QStringLiteral("Track 1.1"));
        WidgetFinder::type(d, QStringLiteral("txtTracksPrev"), QStringLiteral("Recondita armonia "));
        QTest::keyClick(WidgetFinder::box(d, QStringLiteral("txtTracksPrev")), Qt::Key_Enter);
        EXPECT_EQ(tracks->topLevelItem(1)->text(1), QStringLiteral("Recondita armonia"));
    });
}

TEST_F(PreviewTest, KeepingMatchesNamesAndShowsItByColour)
{
    cn.exec(QStringLiteral("INSERT INTO Labels (LabelName) VALUES ('harmonia mundi')"));
    cn.exec(QStringLiteral("INSERT INTO Pfr (PfrLname, PfrFname) VALUES ('Callas', 'Maria')"));
    cn.exec(QStringLiteral("INSERT INTO Cps (CpsLname, CpsFname) VALUES ('Puccini', 'Giacomo')"));
    ReferenceList::fromSource(ReferenceList::Kind::Composers,
                              QStringLiteral("ID\tLastName\tFirstName\tBorn\tDeath\tDateNote\tCatalogue\n"
                                             "99\tBach\tJohann Sebastian\t1685\t1750\t\tBWV\n"))
        .save(ReferenceList::path(ReferenceList::Kind::Composers));
    withItem([this](QDialog &d) {
        const qint32 label = cn.scalar(QStringLiteral("SELECT LabelID FROM Labels")).toInt();
        WidgetFinder::child<QTabBar>(d, QStringLiteral("TsData"))->setCurrentIndex(0);
        WidgetFinder::click(d, QStringLiteral("cmdCapitalize(1)"));
        QTreeWidget *data = lv(d, "LvData");
        EXPECT_EQ(data->topLevelItem(0)->text(1), QStringLiteral("Amazon US item 1"));
        EXPECT_EQ(data->topLevelItem(2)->text(1), QStringLiteral("Harmonia Mundi")); // its own letter case
        EXPECT_EQ(data->topLevelItem(2)->data(0, LvTagRole).toInt(), label);
        EXPECT_EQ(data->topLevelItem(2)->foreground(1).color(), QColor(0, 0, 255));
        EXPECT_EQ(data->topLevelItem(1)->data(0, LvTagRole).toInt(), 1); // "CD"

        splitAndGiveRoles(d);
        WidgetFinder::child<QTabBar>(d, QStringLiteral("TsData"))->setCurrentIndex(1);
        WidgetFinder::click(d, QStringLiteral("cmdCapitalize(2)"));
        WidgetFinder::click(d, QStringLiteral("cmdCapitalize(2)")); // kept once
        QTreeWidget *artists = lv(d, "LvArtist");
        ASSERT_EQ(artists->topLevelItemCount(), 2);
        // Bach is only in the reference list: dark red, its list ID and the mark.
        EXPECT_EQ(artists->topLevelItem(0)->data(0, LvTagRole).toInt(), 99);
        EXPECT_EQ(artists->topLevelItem(0)->foreground(1).color(), QColor(128, 0, 0));
        EXPECT_EQ(artists->topLevelItem(0)->data(1, LvCellTagRole).toString(), QStringLiteral("VRC"));
        EXPECT_EQ(artists->topLevelItem(1)->foreground(0).color(), QColor(0, 0, 255));
        EXPECT_EQ(artists->topLevelItem(1)->data(0, LvTagRole).toInt(),
                  cn.scalar(QStringLiteral("SELECT PfrID FROM Pfr")).toInt());

        WidgetFinder::child<QTabBar>(d, QStringLiteral("TsData"))->setCurrentIndex(2);
        WidgetFinder::click(d, QStringLiteral("cmdCapitalize(3)"));
        EXPECT_EQ(column(lv(d, "LvTracks"), 1), column(lv(d, "LvTracksPrev"), 1));

        WidgetFinder::child<QTabBar>(d, QStringLiteral("TsImport"))->setCurrentIndex(1);
        WidgetFinder::snapshot(d, QStringLiteral("queryweb-kept.png"));
        // Clear empties only the list of the import tab shown; Delete removes the selected artists.
        auto *import = WidgetFinder::child<QTabBar>(d, QStringLiteral("TsImport"));
        import->setCurrentIndex(1);
        artists->clearSelection();
        WidgetFinder::click(d, QStringLiteral("cmdDeleteData"));
        EXPECT_EQ(artists->topLevelItemCount(), 2);
        artists->topLevelItem(0)->setSelected(true);
        WidgetFinder::click(d, QStringLiteral("cmdDeleteData"));
        EXPECT_EQ(artists->topLevelItemCount(), 1);
        import->setCurrentIndex(0);
        WidgetFinder::click(d, QStringLiteral("cmdClearData"));
        EXPECT_EQ(data->topLevelItem(2)->text(1), QString());
        EXPECT_EQ(data->topLevelItem(2)->data(0, LvTagRole).toInt(), 0);
        EXPECT_EQ(artists->topLevelItemCount(), 1);
        // New keeps the site marks and the search type and empties the rest.
        WidgetFinder::click(d, QStringLiteral("cmdNewSearch"));
        EXPECT_EQ(artists->topLevelItemCount(), 0);
        EXPECT_EQ(lv(d, "LvTracks")->topLevelItemCount(), 0);
        EXPECT_EQ(tree(d)->topLevelItemCount(), 0);
        EXPECT_TRUE(WidgetFinder::box(d, QStringLiteral("txtArr(0)"))->text().isEmpty());
        EXPECT_EQ(lv(d, "LVSites")->topLevelItem(0)->checkState(0), Qt::Checked);
    });
}

// The choice dialog, the item picker and the input box answered from the test.
class ImportWindows : public test::RecordingWindowFactory
{
public:
    ImportRecWebResult importRecWeb(bool, const QString &) override { return answer; }
    ChooseItemResult chooseItem(const ChooseItemArgs &args) override
    {
        pickerKinds << args.Tipo;
        return chosen;
    }
    ImportRecWebResult answer;
    ChooseItemResult chosen;
    QStringList pickerKinds;
};

TEST_F(PreviewTest, ImportWritesTheKeptListsAndWritesTheirNewIdsBack)
{
    ReferenceList::fromSource(ReferenceList::Kind::Composers,
                              QStringLiteral("ID\tLastName\tFirstName\tBorn\tDeath\tDateNote\tCatalogue\n"
                                             "99\tBach\tJohann Sebastian\t1685\t1750\t\tBWV\n"))
        .save(ReferenceList::path(ReferenceList::Kind::Composers));
    ImportWindows windows;
    withItem([&](QDialog &d) {
        auto *data = WidgetFinder::child<QTabBar>(d, QStringLiteral("TsData"));
        WidgetFinder::click(d, QStringLiteral("cmdCapitalize(1)"));
        splitAndGiveRoles(d);
        data->setCurrentIndex(1);
        WidgetFinder::click(d, QStringLiteral("cmdCapitalize(2)"));
        data->setCurrentIndex(2);
        WidgetFinder::click(d, QStringLiteral("cmdCapitalize(3)"));

        // Double-clicks: the title through the input box, an artist and the label through the picker.
        auto *import = WidgetFinder::child<QTabBar>(d, QStringLiteral("TsImport"));
        import->setCurrentIndex(0);
        QTreeWidget *kept = lv(d, "LvData");
        windows.names << QStringLiteral("Tosca (1953)");
        doubleClick(kept, 0);
        EXPECT_EQ(kept->topLevelItem(0)->text(1), QStringLiteral("Tosca (1953)"));
        doubleClick(kept, 2);
        EXPECT_EQ(windows.pickerKinds, QStringList{QStringLiteral("Label")}); // cancelled: unchanged
        EXPECT_EQ(kept->topLevelItem(2)->text(1), QStringLiteral("Harmonia Mundi"));
        import->setCurrentIndex(1);
        QTreeWidget *artists = lv(d, "LvArtist");
        ASSERT_EQ(artists->topLevelItemCount(), 2);
        EXPECT_EQ(artists->topLevelItem(0)->data(1, LvCellTagRole).toString(), QStringLiteral("VRC"));

        windows.answer = ImportRecWebResult{true, 0, QStringLiteral("Tosca (1953)"), 0};
        ui->answerMessage(MsgResult::No);
        WidgetFinder::click(d, QStringLiteral("cmdImport"));

        const QVariant recId = cn.scalar(QStringLiteral("SELECT RecID FROM Rec WHERE RecTitle = 'Tosca (1953)'"));
        ASSERT_TRUE(recId.isValid());
        EXPECT_EQ(windows.opened, QStringList{QStringLiteral("%1#Rec").arg(recId.toInt())});
        // The label and the composer made by the import are now the rows' ids; the reference mark is gone.
        EXPECT_EQ(kept->topLevelItem(2)->data(0, LvTagRole).toInt(),
                  cn.scalar(QStringLiteral("SELECT LabelID FROM Labels WHERE LabelName = 'Harmonia Mundi'")).toInt());
        EXPECT_EQ(artists->topLevelItem(0)->data(0, LvTagRole).toInt(),
                  cn.scalar(QStringLiteral("SELECT CpsID FROM Cps WHERE CpsLname = 'Bach'")).toInt());
        EXPECT_TRUE(artists->topLevelItem(0)->data(1, LvCellTagRole).toString().isEmpty());
        EXPECT_EQ(cn.scalar(QStringLiteral("SELECT count(*) FROM Tracks WHERE RecID = ?"), {recId}).toInt(), 4);
    });
}

TEST_F(PreviewTest, UpdatingARecordingLinksANewPerformerWithoutCreditingItOnTheWorks)
{
    // A recording with two works, its performer credited on both and placed third.
    auto id = [this](const QString &sql, const QVariantList &values = {}) {
        cn.exec(sql, values);
        return qint32(cn.lastInsertId());
    };
    const qint32 puccini = id(QStringLiteral("INSERT INTO Cps (CpsLname, CpsFname) VALUES ('Puccini', 'Giacomo')"));
    const qint32 gobbi = id(QStringLiteral("INSERT INTO Pfr (PfrLname, PfrFname) VALUES ('Gobbi', 'Tito')"));
    const qint32 rec = id(QStringLiteral("INSERT INTO Rec (RecTitle, UnitsNbr) VALUES ('Tosca', 2)"));
    cn.exec(QStringLiteral("INSERT INTO CpsOnRec (RecID, CpsID) VALUES (?, ?)"), {rec, puccini});
    cn.exec(QStringLiteral("INSERT INTO PfrOnRec (RecID, PfrID, Pos) VALUES (?, ?, 3)"), {rec, gobbi});
    for (const char *title : {"Tosca", "Edgar"}) {
        const qint32 work = id(QStringLiteral("INSERT INTO Compositions (CompTitle, CpsID) VALUES (?, ?)"),
                               {QString::fromLatin1(title), puccini});
        const qint32 onRec = id(QStringLiteral("INSERT INTO CompOnRec (CompID, RecID, CpsID, Pos) VALUES (?, ?, ?, 1)"),
                                {work, rec, puccini});
        cn.exec(QStringLiteral("INSERT INTO CompOnRecPfr (CompOnRecID, PfrID, PersonageID) VALUES (?, ?, 0)"),
                {onRec, gobbi});
    }
    auto rows = [this](const char *sql) {
        QStringList out;
        Recordset rs = cn.query(QString::fromLatin1(sql));
        while (rs.next()) {
            QStringList cells;
            for (int c = 0; c < rs.fieldCount(); ++c)
                cells << rs.text(c);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    };
    const QStringList credits = rows("SELECT CompOnRecID, PfrID, PersonageID FROM CompOnRecPfr ORDER BY 1, 2");
    const QStringList works = rows("SELECT CompOnRecID, CompID, RecID, CpsID, Pos FROM CompOnRec ORDER BY 1");

    ImportWindows windows;
    withItem([&](QDialog &d) {
        splitAndGiveRoles(d);
        WidgetFinder::child<QTabBar>(d, QStringLiteral("TsData"))->setCurrentIndex(1);
        WidgetFinder::click(d, QStringLiteral("cmdCapitalize(2)"));
        windows.answer = ImportRecWebResult{true, rec, QStringLiteral("Tosca"), 1};
        ui->answerMessage(MsgResult::Ok); // the summary
        ui->answerMessage(MsgResult::No); // no new search
        WidgetFinder::click(d, QStringLiteral("cmdImport"));
    });

    const qint32 callas = cn.scalar(QStringLiteral("SELECT PfrID FROM Pfr WHERE PfrLname = 'Callas'")).toInt();
    ASSERT_NE(callas, 0);
    // The new performer is linked to the recording at the column's default place, on none of its works;
    // the old link keeps its place and the old credits and works are as they were.
    EXPECT_EQ(rows("SELECT PfrID, Pos FROM PfrOnRec ORDER BY PfrID"),
              (QStringList{QStringLiteral("%1|3").arg(gobbi), QStringLiteral("%1|0").arg(callas)}));
    EXPECT_EQ(rows("SELECT CompOnRecID, PfrID, PersonageID FROM CompOnRecPfr ORDER BY 1, 2"), credits);
    EXPECT_EQ(rows("SELECT CompOnRecID, CompID, RecID, CpsID, Pos FROM CompOnRec ORDER BY 1"), works);
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT count(*) FROM CpsOnRec WHERE RecID = ?"), {rec}).toInt(), 2);
}

} // namespace
