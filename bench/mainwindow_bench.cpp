// The main window on a large catalogue: start to a filled composer list, the switch to the recording list (to
// the whole list and to its first screen painted), a sort of that list and a find by prefix, each as a ratio to
// the raw SQLite query for the same rows; then the Card menu opened over the card with the longest recordings
// panel, "Go to Card" on ten selected recordings (the card windows are stand-ins that load their item's row
// and list, until the card exists), "Delete" on a thousand selected recordings, confirmed, to the list
// showing what is left, and the shared-lists manager's Remove of 60,000 labels (to the window answering again,
// and that time after the deletion's last part):
//   vlbench_mainwindow [--benchmark_filter=...]
// The catalogue is generated once per run with the generator's default counts; VL_BENCH_SCALE=10 generates
// one ten times as large, VL_BENCH_CATALOGUE=file runs on one vlgencat wrote before.
#include "benchcatalogue.h"
#include "catalogue_generator.h"
#include "core/cardcommands.h"
#include "core/cardkeys.h"
#include "core/catalogueschema.h"
#include "core/nullwindowfactory.h"
#include "core/ui/mdichild.h"
#include "core/globals.h"
#include "core/ui/itemlistview.h"
#include "core/launchers.h"
#include "firstpaintclock.h"
#include "items/cmit.h"
#include "mainwin/ui/frmmanagefull.h"
#include "mainwin/ui/mdi.h"
#include "mainwin/ui/toolboxpane.h"
#include "platform/database/connection.h"
#include "platform/desktop/iinteractive.h"
#include "platform/files/programfolder.h"
#include "platform/database/recordset.h"
#include "rawquery.h"
#include "widgetbenchmain.h"

#include <QApplication>
#include <QChildEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

vl::Connection &catalogue()
{
    vl::Connection &cn = vl::bench::sizedCatalogue();
    static const bool pane = [] {
        vl::ToolboxSettings = {-1, true, 3500};
        return true;
    }();
    (void)pane;
    return cn;
}

void readRaw(vl::Connection &cn, const QString &sql)
{
    vl::bench::readRawQuery(cn, sql);
}

QString listSql(qint16 kind)
{
    return vl::bench::itemListSql(kind);
}

template <typename Prepare, typename Body>
void measure(benchmark::State &state, const std::string &key, bool raw, Prepare prepare, Body body)
{
    catalogue();
    vl::bench::measureAgainstRaw(state, key, raw, prepare, body);
}

vl::MDI *g_window = nullptr;

vl::MDI &window()
{
    if (!g_window) {
        catalogue(); // the window opens on the catalogue, as the program's does
        g_window = new vl::MDI;
        g_window->show();
        QApplication::processEvents();
    }
    return *g_window;
}

vl::ItemListView &lv2()
{
    return *window().findChild<vl::ItemListView *>(QStringLiteral("LV2"));
}

void BM_RawComposers(benchmark::State &state)
{
    measure(
        state, "composers", true, [] {}, [] { readRaw(catalogue(), listSql(1)); });
}

void BM_StartToComposerList(benchmark::State &state)
{
    measure(
        state, "composers", false,
        [] {
            delete g_window;
            g_window = nullptr;
        },
        [] { window(); });
}

void BM_RawRecordings(benchmark::State &state)
{
    measure(
        state, "recordings", true, [] {}, [] { readRaw(catalogue(), listSql(3)); });
}

// To the whole list (ms, ratio_to_raw) and to its first screen painted (first_screen_ms, first_screen_ratio).
void BM_SwitchToRecordings(benchmark::State &state)
{
    vl::bench::FirstPaintClock clock;
    lv2().viewport()->installEventFilter(&clock);
    measure(
        state, "recordings", false, [] { window().toolboxPane()->chooseKind(1); },
        [&clock] {
            clock.arm();
            window().toolboxPane()->chooseKind(3);
            QApplication::processEvents();
        });
    lv2().viewport()->removeEventFilter(&clock);
    state.counters["first_screen_ms"] = clock.mean() * 1000;
    if (vl::bench::rawMeans().count("recordings"))
        state.counters["first_screen_ratio"] = clock.mean() / vl::bench::rawMeans()["recordings"];
}

void BM_RawRecordingsSorted(benchmark::State &state)
{
    measure(
        state, "sorted", true, [] {}, [] { readRaw(catalogue(), listSql(3) + QStringLiteral(" DESC")); });
}

void BM_SortRecordings(benchmark::State &state)
{
    measure(
        state, "sorted", false, [] { window().toolboxPane()->chooseKind(3); },
        [] {
            lv2().sortLvColumn(0);
            QApplication::processEvents();
        });
}

void BM_RawPrefix(benchmark::State &state)
{
    measure(
        state, "prefix", true, [] {},
        [] {
            readRaw(catalogue(), QStringLiteral("SELECT RecID, RecTitle FROM Rec WHERE RecTitle LIKE 'Sym%' "
                                                "ORDER BY RecTitle LIMIT 1"));
        });
}

void BM_FindByPrefix(benchmark::State &state)
{
    auto *txt = window().findChild<QLineEdit *>(QStringLiteral("txtList"));
    measure(
        state, "prefix", false,
        [txt] {
            if (window().listKind() != 3)
                window().toolboxPane()->chooseKind(3);
            txt->clear();
        },
        [txt] {
            txt->setText(QStringLiteral("Sym"));
            QApplication::processEvents();
        });
}

// A card as the main window meets it: it loads its item's recordings into a list once, and answers the
// main window's state from what it shows, without walking the list.
class StandInCard : public vl::MdiChild, public vl::ICardCommandTarget
{
public:
    StandInCard(qint32 id, const QString &kind) : MdiChild(QStringLiteral("frmItem"), QStringLiteral("Item"))
    {
        setFormTag(vl::CardKey(id, kind));
        m_list = new QTreeWidget(this);
        m_list->setObjectName(QStringLiteral("LV3"));
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(m_list);
        const QString sql = kind == QLatin1String("Rec")
                              ? QStringLiteral("SELECT RecID, RecTitle FROM Rec WHERE RecID = ?")
                              : QStringLiteral("SELECT Rec.RecID, Rec.RecTitle FROM Rec JOIN PfrOnRec "
                                               "ON PfrOnRec.RecID = Rec.RecID WHERE PfrOnRec.PfrID = ?");
        vl::Recordset rs = vl::Cn->query(sql, {id});
        QList<QTreeWidgetItem *> rows;
        while (rs.next()) {
            auto *row = new QTreeWidgetItem(QStringList{rs.text(1)});
            row->setData(0, Qt::UserRole, rs.text(0));
            rows << row;
        }
        m_list->addTopLevelItems(rows);
        if (!rows.isEmpty())
            m_list->setCurrentItem(rows.first());
    }
    bool runCardCommand(const vl::CardCommandCall &) override { return true; }
    vl::CardState cardState() const override
    {
        vl::CardState s;
        s.name = objectName();
        s.Tag = formTag();
        s.Status = QStringLiteral("Rec");
        s.lv3Count = m_list->topLevelItemCount();
        if (QTreeWidgetItem *cur = m_list->currentItem())
            s.selectedRecordingTag = cur->data(0, Qt::UserRole).toString();
        return s;
    }

private:
    QTreeWidget *m_list;
};

// Opens the stand-in cards in the main window's child area.
class StandInFactory : public vl::NullWindowFactory
{
public:
    bool canOpen(const QString &formName) const override { return formName == QLatin1String("frmItem"); }
    bool openCardWindow(qint32 id, const QString &kind) override
    {
        auto *card = new StandInCard(id, kind);
        window().mdiArea()->addSubWindow(card);
        card->show();
        return true;
    }
};

StandInFactory &standInFactory()
{
    static StandInFactory f;
    vl::setWindowFactory(&f);
    return f;
}

void closeCards()
{
    window().mdiArea()->closeAllSubWindows();
    QApplication::processEvents();
}

void BM_CardMenuOnLongestRecordingsCard(benchmark::State &state)
{
    standInFactory();
    const qint32 performer = qint32(catalogue()
                                        .scalar(QStringLiteral("SELECT PfrID FROM PfrOnRec GROUP BY PfrID "
                                                               "ORDER BY COUNT(*) DESC LIMIT 1"))
                                        .toInt());
    closeCards();
    vl::OpenCard(performer, QStringLiteral("Pfr"));
    QApplication::processEvents();
    auto *menu = window().findChild<QMenu *>(QStringLiteral("mnuCard"));
    state.counters["recordings"] = double(window().activeChild() && window().activeChild()->commandTarget()
                                              ? window().activeChild()->commandTarget()->cardState().lv3Count
                                              : 0);
    measure(
        state, "cardmenu", false, [] {}, [menu] { emit menu->aboutToShow(); });
    closeCards();
}

void BM_GoToCardTenRecordings(benchmark::State &state)
{
    standInFactory();
    measure(
        state, "gotocard", false,
        [] {
            closeCards();
            if (window().listKind() != 3)
                window().toolboxPane()->chooseKind(3);
            vl::ItemListView &list = lv2();
            list.clearSelection();
            QItemSelection pick;
            for (int r = 0; r < 10; ++r)
                pick.select(list.model()->index(r * 100, 0), list.model()->index(r * 100, 0));
            list.selectionModel()->select(pick, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        },
        [] {
            window().findChild<QAction *>(QStringLiteral("mnuToolboxGoto"))->trigger();
            QApplication::processEvents();
        });
    state.counters["ms_per_card"] = state.counters["ms"] / 10;
    closeCards();
}

// The person answers Yes to the question and Ok to a note.
class YesInteractive final : public vl::IInteractive
{
public:
    vl::MsgResult message(const vl::MessageRequest &r) override
    {
        return r.buttons == vl::MsgButtons::YesNo || r.buttons == vl::MsgButtons::YesNoCancel ? vl::MsgResult::Yes
                                                                                              : vl::MsgResult::Ok;
    }
    std::optional<QString> input(const vl::InputRequest &) override { return std::nullopt; }
    vl::FileDialogResult fileDialog(const vl::FileDialogRequest &) override { return {}; }
    std::optional<QString> folder(const vl::FolderRequest &) override { return std::nullopt; }
    std::optional<QColor> color(const QColor &, const QString &) override { return std::nullopt; }
    std::optional<QFont> font(const QFont &, const QString &) override { return std::nullopt; }
};

// A thousand recordings spread over the whole list (every 40th row), deleted with their tracks and joins; the
// catalogue loses them for good, so this runs last. The generator writes without syncing; here every commit
// is made durable as the program's catalogue makes it.
void BM_DeleteSelectedRecordings(benchmark::State &state)
{
    catalogue().execScript(QStringLiteral("PRAGMA synchronous = FULL; PRAGMA journal_mode = DELETE;"));
    static YesInteractive yes;
    vl::setInteractive(&yes);
    closeCards();
    measure(
        state, "delete", false,
        [] {
            if (window().listKind() != 3)
                window().toolboxPane()->chooseKind(3);
            vl::ItemListView &list = lv2();
            list.clearSelection();
            QItemSelection pick;
            for (int r = 0; r < 1000; ++r)
                pick.select(list.model()->index(r * 40, 0), list.model()->index(r * 40, 0));
            list.selectionModel()->select(pick, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        },
        [] {
            window().findChild<QAction *>(QStringLiteral("mnuToolboxDelete"))->trigger();
            QApplication::processEvents();
        });
    state.counters["items_per_s"] = 1000 / (state.counters["ms"] / 1000);
    vl::setInteractive(nullptr);
}

// The moment the deletion's progress window goes: its last part has ended.
class LastPartClock : public QObject
{
public:
    std::chrono::steady_clock::time_point at;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded)
            connect(static_cast<QChildEvent *>(event)->child(), &QObject::destroyed, this, [this](QObject *gone) {
                if (gone->objectName() == QLatin1String("frmStopProgress"))
                    at = std::chrono::steady_clock::now();
            });
        return QObject::eventFilter(watched, event);
    }
};

// Labels of their own, each used by no recording, all selected in the manager's entries view and removed,
// confirmed: the whole Remove (s) and the time from the end of the deletion's last part (its progress window
// gone) until the window takes input again (after_last_part_s).
void BM_ManagerRemoveLabels(benchmark::State &state)
{
    constexpr int Labels = 60000;
    vl::Connection &cn = catalogue();
    static YesInteractive yes;
    vl::setInteractive(&yes);
    using Clock = std::chrono::steady_clock;
    double total = 0, after = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int before = cn.scalar(QStringLiteral("SELECT count(*) FROM Labels")).toInt();
        const qint32 first = cn.scalar(QStringLiteral("SELECT coalesce(max(LabelID), 0) + 1 FROM Labels")).toInt();
        cn.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %1) "
                               "INSERT INTO Labels (LabelID, LabelName) SELECT %2 + i, printf('Bench label %05d', i) "
                               "FROM n")
                    .arg(Labels)
                    .arg(first));
        QList<qint32> ids;
        for (qint32 id = first; id < first + Labels; ++id)
            ids << id;
        vl::frmManageFull manager;
        manager.Tipo = QStringLiteral("Label");
        manager.show();
        QApplication::processEvents();
        manager.list()->setFocus();
        manager.list()->selectIds(ids);
        LastPartClock lastPart;
        manager.installEventFilter(&lastPart);
        state.ResumeTiming();
        const auto start = Clock::now();
        manager.DeleteListEntries();
        QApplication::processEvents();
        const auto end = Clock::now();
        state.PauseTiming();
        if (manager.list()->count() != before)
            state.SkipWithError("the list does not show what is left");
        total += std::chrono::duration<double>(end - start).count();
        after += std::chrono::duration<double>(end - lastPart.at).count();
        state.ResumeTiming();
    }
    state.counters["s"] = total / double(state.iterations());
    state.counters["after_last_part_s"] = after / double(state.iterations());
    vl::setInteractive(nullptr);
}

BENCHMARK(BM_RawComposers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToComposerList)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RawRecordings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchToRecordings)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_RawRecordingsSorted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortRecordings)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_RawPrefix)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindByPrefix)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_CardMenuOnLongestRecordingsCard)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_GoToCardTenRecordings)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ManagerRemoveLabels)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_DeleteSelectedRecordings)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return vl::bench::runWidgetBenchmarks(argc, argv, [] { delete g_window; });
}
