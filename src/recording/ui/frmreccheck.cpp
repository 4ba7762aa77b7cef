/*
 * Shows which parts each recording has, as a list filled on request. RunRecCheck() reads the
 * result in one call, turns it into list rows and hands them to the model in batches, letting
 * events run between batches so that the window repaints. Because those events can include user
 * input, m_checking is shared by the methods that must not run meanwhile: a second check, the
 * report, opening a card and closing the window. The first column's width is read in onLoad(),
 * reapplied after a check and written back in done().
 */
#include "recording/ui/frmreccheck.h"

#include "core/configfile.h"
#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/iconregistry.h"
#include "core/imainwindow.h"
#include "core/launchers.h"
#include "core/reports.h"
#include "core/ui/headerband.h"
#include "core/ui/itemlistview.h"
#include "platform/desktop/eventpump.h"
#include "platform/values/twips.h"
#include "recording/reclistsdata.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QHash>
#include <QHeaderView>
#include <QPushButton>
#include <QStatusBar>

#include <cmath>
#include <utility>

namespace vl {

namespace {

// These three sizes are in twips, like the stored column width, and go through twipsToPx() before
// use.
constexpr int MinWidth = 7700;
constexpr int MinHeight = 5400;
constexpr int DefaultFirstWidth = 2000;
// Rows added between two repaints of the progress.
constexpr int StepRows = 500;
// The window is repainted at most this often while rows are added: each paint lays out every row so far, so
// a paint per step made a long check quadratic.
constexpr qint64 RepaintMs = 100;

// Both states get a picture; the red colour is added just for a missing part, so a present one
// keeps the cell's default colour.
ListCell flagCell(bool present)
{
    ListCell c;
    c.icon = present ? QStringLiteral("CheckGreen") : QStringLiteral("CheckRed");
    if (!present)
        c.color = QColor(255, 0, 0);
    return c;
}

QString flagText(bool present)
{
    return present ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

frmRecCheck::frmRecCheck(QWidget *owner) : PlacedDialog(owner, QStringLiteral("frmRecCheck"), false)
{
    setSizeGripEnabled(true);
    setMinimumSize(twipsToPx(MinWidth), twipsToPx(MinHeight));
    resize(twipsToPx(9000), twipsToPx(6600));
    setWindowTitle(QStringLiteral("  "));
    setWindowIcon(IconRegistry::icon(ImageList::IL16, QStringLiteral("MissedRec")));
    m_band = new HeaderBand(this);
    m_band->setObjectName(QStringLiteral("PicForm"));
    m_band->setIconKey(QStringLiteral("MissedRec"));
    m_band->setTitle(QStringLiteral("Incomplete recordings"));
    m_band->setHint(QStringLiteral("Show the status of all the parts of the recordings"));
    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("Frame"));
    m_frame->setFrameShape(QFrame::StyledPanel);
    m_lv = new ItemListView(m_frame);
    m_lv->setObjectName(QStringLiteral("LV"));
    m_lv->setTag(QStringLiteral("Rec"));
    ItemListModel *m = m_lv->listModel();
    m->setColumnCount(5);
    const std::array<const char *, 5> headers = {"Recordings", "Composers", "Performers", "Works", "Tracks"};
    for (int c = 0; c < 5; ++c)
        m->setHeaderText(c, QString::fromLatin1(headers[size_t(c)]));
    connect(m_lv, &ItemListView::openRequested, this, [this](qint32 id) { openCard(id); });

    // The four buttons are children of this strip, so disabling the strip during a check disables
    // them together.
    m_btn = new QWidget(this);
    m_btn->setObjectName(QStringLiteral("picBtn"));
    const std::array<std::pair<const char *, const char *>, 4> buttons = {
        {{"cmdCheck", "Check"}, {"cmdReport", "Report"}, {"cmdHelp", "Help"}, {"cmdClose", "Close"}}};
    std::array<QPushButton *, 4> b{};
    for (size_t k = 0; k < buttons.size(); ++k) {
        b[k] = new QPushButton(QString::fromLatin1(buttons[k].second), m_btn);
        b[k]->setObjectName(QString::fromLatin1(buttons[k].first));
        b[k]->setAutoDefault(false);
        b[k]->setGeometry(twipsToPx(int(k) * 1080), 0, twipsToPx(1000), twipsToPx(360));
    }
    // The last button starts at 3 * 1080 = 3240 and is 1000 wide, so the strip ends with it at
    // 4240, without the 80 gap that separates the buttons.
    m_btn->resize(twipsToPx(4 * 1080 - 80), twipsToPx(360));
    m_check = b[0];
    m_report = b[1];
    connect(b[0], &QPushButton::clicked, this, [this] { RunRecCheck(); });
    connect(b[1], &QPushButton::clicked, this, [this] { MakeRecCheckReport(); });
    connect(b[2], &QPushButton::clicked, this, [this] { sendHelpKey(); });
    connect(b[3], &QPushButton::clicked, this, [this] { reject(); });
    m_sb = new QStatusBar(this);
    m_sb->setObjectName(QStringLiteral("SB"));
    m_sb->setSizeGripEnabled(false);
    setHelpTopic(HelpContext::IncompleteRecordings);
}

void frmRecCheck::onLoad()
{
    bool ok = false;
    // A missing or unreadable number gives 0, which means no stored width. Zero and negative
    // values make the column start at DefaultFirstWidth.
    const qint32 w = ReadIni(QStringLiteral("Misc"), QStringLiteral("LastCheckWidth"), ConfigFile).trimmed().toInt(&ok);
    m_storedWidth = ok ? w : 0;
    m_lv->setColumnWidth(0, twipsToPx(m_storedWidth > 0 ? m_storedWidth : DefaultFirstWidth));
    layoutControls();
}

void frmRecCheck::RunRecCheck()
{
    // LetEventsRun() below can deliver a request for another check while this one is still in its
    // loop.
    if (m_checking)
        return;
    m_checking = true;
    m_btn->setEnabled(false);
    ItemListModel *m = m_lv->listModel();
    QList<RecCheckRow> found;
    bool failed = false;
    try {
        // Read before the list is touched. On failure found stays empty, so the old rows are
        // cleared, the loop does nothing and the status bar reports the error.
        found = RecListsData::CheckRows(*Cn);
    } catch (const std::exception &) {
        failed = true;
    }
    m->clear();
    m->setHeaderText(0, QStringLiteral("Recordings"));
    IMainWindow *mw = mainWindow();
    // Both the main window and its progress bar may be absent; the check then fills the list
    // without showing progress.
    IProgressBar *pb = mw ? mw->mainProgressBar() : nullptr;
    if (!found.isEmpty() && pb) {
        pb->setMin(0);
        pb->setMax(qint32(found.size()));
        pb->setText(QString());
        pb->setValue(0);
        mw->setProgressHolderVisible(true);
    }
    // Each step's rows go to the model as they are, and the list sorts once at the end: handing the
    // model every row so far at each step would copy and re-sort them all again and again.
    QList<ItemListRow> step;
    step.reserve(StepRows);
    // Every row shares the two flag cells and texts, and each support's picture is looked up once.
    const std::array<ListCell, 2> flagCells = {flagCell(false), flagCell(true)};
    const std::array<QString, 2> flagTexts = {flagText(false), flagText(true)};
    QHash<QString, bool> knownIcons;
    QElapsedTimer sincePaint;
    sincePaint.start();
    for (qsizetype i = 0; i < found.size(); ++i) {
        const RecCheckRow &r = found.at(i);
        ItemListRow row;
        row.id = r.recId;
        // One registry lookup per distinct icon name. A name the registry lacks is remembered as
        // false, and its rows get an empty icon.
        auto known = knownIcons.constFind(r.icon);
        if (known == knownIcons.constEnd())
            known = knownIcons.insert(r.icon, IconRegistry::contains(ImageList::IL16, r.icon));
        row.icon = *known ? r.icon : QString();
        // The order must match the header texts set in the constructor, where column 0 is the
        // recording and these follow as columns 1 to 4.
        const std::array<bool, 4> flags = {r.composers, r.performers, r.works, r.tracks};
        row.texts.reserve(5);
        row.cells.reserve(5);
        row.texts << r.text;
        row.cells << ListCell{};
        for (bool f : flags) {
            row.texts << flagTexts[f ? 1 : 0];
            row.cells << flagCells[f ? 1 : 0];
        }
        step.append(std::move(row));
        // True after each full batch and after the last row: 1200 rows are handed over at 500,
        // 1000 and 1200. Without the second test the final 200 would stay in step.
        const bool stepEnd = (i + 1) % StepRows == 0 || i + 1 == found.size();
        if (!stepEnd)
            continue;
        // The exchange leaves step as a new empty list, so its capacity has to be reserved again.
        m->appendRows(std::exchange(step, {}));
        step.reserve(StepRows);
        m->setHeaderText(0, QStringLiteral("Recordings: ") + QString::number(i + 1));
        if (pb) {
            pb->setValue(qint32(i + 1));
            pb->setText(QStringLiteral("Progress: ") + QString::number(std::nearbyint(pb->percent()))
                        + QLatin1Char('%'));
        }
        // The last batch lets events run whatever the timer says, so the final count and 100% can
        // be painted before the sort.
        if (i + 1 == found.size() || sincePaint.elapsed() >= RepaintMs) {
            LetEventsRun(QEventLoop::AllEvents);
            sincePaint.restart();
        }
    }
    if (!found.isEmpty()) {
        // The batches were appended in the order read, so sorting waits until the list is
        // complete.
        m->resort();
        m_lv->autoSizeColumns();
        // autoSizeColumns() has just changed the first column, so the stored width is put back.
        // With none stored, the automatic width stays.
        if (m_storedWidth > 0)
            m_lv->setColumnWidth(0, twipsToPx(m_storedWidth));
    }
    // Also runs when no rows were found and the progress was not shown by this check.
    if (mw)
        mw->setProgressHolderVisible(false);
    if (failed)
        m_sb->showMessage(QStringLiteral("The recordings could not be read."));
    else
        m_sb->clearMessage();
    m_lv->setToolTip(m->rowCount() > 0 ? QStringLiteral("Double-click to load the Card") : QString());
    m_btn->setEnabled(true);
    m_checking = false;
}

void frmRecCheck::MakeRecCheckReport()
{
    // During a check the model holds just the batches added so far, so a report would be
    // incomplete; an empty list has nothing to print.
    if (m_checking || m_lv->count() == 0)
        return;
    ListReport(QStringLiteral("Incomplete recordings"),
               {QStringLiteral("List of the status of all the parts of all recordings")}, *m_lv->listModel());
}

void frmRecCheck::openCard(qint32 id)
{
    // A card opened while the check adds rows would run its own loads inside the check's loop.
    if (m_checking || id == 0)
        return;
    OpenCard(id, QStringLiteral("Rec"));
}

void frmRecCheck::done(int result)
{
    // The check's loop still uses the window.
    if (m_checking)
        return;
    // Converted back to twips, the unit onLoad() expects, and written before the base class closes
    // the dialog.
    WriteIni(QStringLiteral("Misc"), QStringLiteral("LastCheckWidth"), QString::number(pxToTwips(m_lv->columnWidth(0))),
             ConfigFile);
    PlacedDialog::done(result);
}

void frmRecCheck::resizeEvent(QResizeEvent *event)
{
    PlacedDialog::resizeEvent(event);
    layoutControls();
}

void frmRecCheck::layoutControls()
{
    const int band = m_band->height();
    const int sb = m_sb->sizeHint().height();
    // The button strip plus 200 twips of space: 100 between it and the frame, 100 below it.
    const int btnH = m_btn->height() + twipsToPx(200);
    m_band->setGeometry(0, 0, width(), band);
    // The frame takes the height left by the band, the button strip and the status bar. The list
    // and the strip are placed from the frame's new geometry, so this must come first.
    m_frame->setGeometry(twipsToPx(120), band, width() - twipsToPx(240), height() - band - sb - btnH);
    m_lv->setGeometry(twipsToPx(30), twipsToPx(130), m_frame->width() - twipsToPx(60),
                      m_frame->height() - twipsToPx(170));
    m_btn->move(width() - m_btn->width() - twipsToPx(120), m_frame->y() + m_frame->height() + twipsToPx(100));
    m_sb->setGeometry(0, height() - sb, width(), sb);
}

} // namespace vl
