/*
 * Runs the window in which a composer is searched, the work list fetched, edited and saved.
 * SearchComposers() and FetchWorkList() each lock the input, start a job on m_site and return;
 * searchDone() and fetchDone() take the results and unlock it again. A finished search fills the
 * combo box, and a finished fetch copies its rows to m_stored, from which FillWorkList() builds
 * the tree. Deleting, replacing and saving work on the tree alone, so m_stored stays as fetched
 * and Reload can restore it. The m_busy flag pairs each wait cursor with one restore, whichever
 * way a job or the window ends.
 */
#include "online/adapters/ui/frmallmusic.h"

#include "core/helpcontexts.h"
#include "core/iconregistry.h"
#include "core/imainwindow.h"
#include "core/launchers.h"
#include "core/listrow.h"
#include "core/ui/headerband.h"
#include "core/ui/listviewhelpers.h"
#include "core/ui/viewclicks.h"
#include "online/adapters/clsallmusic.h"
#include "online/adapters/ui/frmallmusicreplace.h"
#include "platform/desktop/iinteractive.h"
#include "platform/desktop/shell.h"
#include "platform/values/twips.h"
#include "platform/values/vbhelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>

namespace vl {

namespace {

// Sizes in twips, 1440 to the inch, turned into pixels by twipsToPx() where they are used.
constexpr int kMinWidthTwips = 7700;
constexpr int kMinHeightTwips = 5400;
constexpr int kFrameTopTwips = 1600;
constexpr int kButtonWidthTwips = 1080;
constexpr int kButtonHeightTwips = 375;
constexpr int kMaxFileNameChars = 100;

// Gives null when there is no main window, so callers test the result each time before showing
// progress.
IProgressBar *mainBar()
{
    IMainWindow *mw = mainWindow();
    return mw ? mw->mainProgressBar() : nullptr;
}

} // namespace

// m_site is built on m_searchState, which the class declares first: it therefore exists before the
// site object and is destroyed after it. Keep that order of the two members.
frmAllmusic::frmAllmusic(QWidget *owner)
    : PlacedDialog(owner, QStringLiteral("frmAllmusic"), false), m_site(std::make_unique<clsAllmusic>(m_searchState))
{
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setMinimumSize(twipsToPx(kMinWidthTwips), twipsToPx(kMinHeightTwips));
    resize(twipsToPx(9600), twipsToPx(7200));
    setHelpTopic(HelpContext::WorklistImport);
    // The resize() above acts on a window that is still hidden, so Qt holds its resize event back
    // until the window is shown. That is why layoutControls() does not meet null control pointers
    // here.
    buildControls();
}

// Covers a window destroyed during a job without passing through done(). After done() m_busy is
// false, so the cursor is not restored a second time.
frmAllmusic::~frmAllmusic()
{
    m_site->CancelWorklist();
    if (m_busy)
        QApplication::restoreOverrideCursor();
}

bool frmAllmusic::busy() const
{
    return m_busy;
}

void frmAllmusic::buildControls()
{
    m_band = new HeaderBand(this);
    m_band->setObjectName(QStringLiteral("PicForm"));
    m_band->image()->setObjectName(QStringLiteral("ImageForm"));
    m_band->title()->setObjectName(QStringLiteral("LabelForm(0)"));
    m_band->hint()->setObjectName(QStringLiteral("LabelForm(1)"));
    m_band->image()->setCursor(Qt::PointingHandCursor);
    m_band->image()->installEventFilter(this);

    m_picUp = new QWidget(this);
    m_picUp->setObjectName(QStringLiteral("picUp"));
    m_txtSearch = new QLineEdit(m_picUp);
    m_txtSearch->setObjectName(QStringLiteral("txtSearch"));
    connect(m_txtSearch, &QLineEdit::textChanged, this, [this] { txtSearch_Change(); });
    // Return takes the same path as the Search button. Testing isEnabled() also covers the missing
    // site address, which txtSearch_Change() includes in the button's state.
    connect(m_txtSearch, &QLineEdit::returnPressed, this, [this] {
        if (m_txtSearch->text().trimmed().size() >= 3 && m_cmdSearch->isEnabled()) {
            m_cmdSearch->setFocus();
            SearchComposers();
        }
    });
    m_checkExisting = new QCheckBox(QStringLiteral("Existing one"), m_picUp);
    m_checkExisting->setObjectName(QStringLiteral("CheckExisting"));
    connect(m_checkExisting, &QCheckBox::clicked, this, [this] { CheckExisting_Click(); });
    m_cmdSearch = new QPushButton(QStringLiteral("Search"), m_picUp);
    m_cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    m_cmdSearch->setEnabled(false);
    // A push button in a dialog is auto-default unless told otherwise, and Return in a text field
    // could then press it on top of the field's own handler.
    m_cmdSearch->setAutoDefault(false);
    connect(m_cmdSearch, &QPushButton::clicked, this, [this] { SearchComposers(); });
    m_cbo = new QComboBox(m_picUp);
    m_cbo->setObjectName(QStringLiteral("cbo"));
    m_cbo->setEditable(false);
    // The handler uses m_cmdGet, which is created just below. The index cannot change before a
    // search adds entries, so the pointer is set by the time it runs.
    connect(m_cbo, &QComboBox::currentIndexChanged, this,
            [this] { m_cmdGet->setEnabled(!m_cbo->currentText().isEmpty()); });
    m_cmdGet = new QPushButton(QStringLiteral("Get worklist"), m_picUp);
    m_cmdGet->setObjectName(QStringLiteral("cmdGet"));
    m_cmdGet->setEnabled(false);
    m_cmdGet->setAutoDefault(false);
    connect(m_cmdGet, &QPushButton::clicked, this, [this] { FetchWorkList(); });

    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("Frame"));
    m_frame->setFrameShape(QFrame::StyledPanel);
    m_lv = new QTreeWidget(m_frame);
    m_lv->setObjectName(QStringLiteral("LV"));
    m_lv->setColumnCount(4);
    m_lv->setHeaderLabels({QStringLiteral("Title"), QStringLiteral("Year"), QStringLiteral("Catalog Genre"),
                           QStringLiteral("Global Genre")});
    m_lv->setColumnWidth(0, twipsToPx(3000));
    m_lv->setRootIsDecorated(false);
    m_lv->setUniformRowHeights(true);
    m_lv->setAllColumnsShowFocus(true);
    m_lv->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lv->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lv->setIconSize(QSize(16, 16));
    m_lv->header()->setSectionsClickable(true);
    m_lv->header()->setStretchLastSection(false);
    m_lv->installEventFilter(this);
    connect(m_lv->header(), &QHeaderView::sectionClicked, this, [this](int c) { SortLvColumn(*m_lv, c); });
    // m_sbPanel is created further down; the list has no rows to select until then.
    connect(m_lv, &QTreeWidget::itemSelectionChanged, this, [this] { ShowSelectedCount(*m_lv, *m_sbPanel); });
    RightDoubleClickIsAPress(*m_lv);
    connect(m_lv, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (m_lv->topLevelItemCount() > 0)
            ReplaceGenreInList();
    });

    m_picBtn = new QWidget(this);
    m_picBtn->setObjectName(QStringLiteral("picBtn"));
    m_checkSave = new QCheckBox(QStringLiteral("Save as text file"), m_picBtn);
    m_checkSave->setObjectName(QStringLiteral("CheckSave"));
    // Makes a button of the lower row, with auto-default off for the same reason as the buttons
    // above.
    auto button = [this](const QString &caption, const QString &name) {
        auto *b = new QPushButton(caption, m_picBtn);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    m_cmdDelete = button(QStringLiteral("Delete"), QStringLiteral("cmdDelete"));
    m_cmdDelete->setEnabled(false);
    m_cmdReload = button(QStringLiteral("Reload"), QStringLiteral("cmdReload"));
    m_cmdSave = button(QStringLiteral("Save"), QStringLiteral("cmdSave"));
    m_cmdSave->setToolTip(QStringLiteral("Save the current worklist to file"));
    m_cmdSave->setEnabled(false);
    m_cmdClose = button(QStringLiteral("Close"), QStringLiteral("cmdClose"));
    m_cmdHelp = button(QStringLiteral("Help"), QStringLiteral("cmdHelp"));
    connect(m_cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(m_cmdReload, &QPushButton::clicked, this, [this] { cmdReload_Click(); });
    connect(m_cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(m_cmdClose, &QPushButton::clicked, this, [this] { close(); });
    connect(m_cmdHelp, &QPushButton::clicked, this, [this] { sendHelpKey(); });

    m_sb = new QStatusBar(this);
    m_sb->setObjectName(QStringLiteral("SB"));
    m_sb->setSizeGripEnabled(false);
    m_sbPanel = new QLabel(m_sb);
    m_sbPanel->setObjectName(QStringLiteral("SB.Panel(1)"));
    m_sb->addWidget(m_sbPanel, 1);

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    // The timer runs only between EnableInput(false) and EnableInput(true). The progress text is
    // thus redrawn twice a second, however often the fetch reports a percentage.
    m_timer1->setInterval(500);
    connect(m_timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
}

void frmAllmusic::onLoad()
{
    setWindowIcon(IconRegistry::icon(ImageList::IL16, QStringLiteral("Catalog")));
    setWindowTitle(QStringLiteral(" Import worklists from the web"));
    m_band->setIconKey(QStringLiteral("Catalog"));
    // The texts stand beside the picture, wherever its width puts them.
    const int imageTwips = pxToTwips(m_band->image()->sizeHint().width());
    m_band->setTextLefts(imageTwips + 300, imageTwips + 600);
    m_band->setTitle(QStringLiteral("Import worklists from the web"));
    m_band->setHint(QStringLiteral("Query the allmusic website. Retrieved data are only for personal use."));
    // Without a site address txtSearch_Change() keeps Search disabled, so the tooltip tells the
    // user why. The picture loses its hand cursor because openSitePage() does nothing in that
    // case.
    if (m_site->base().isEmpty()) {
        m_cmdSearch->setToolTip(QStringLiteral("Searching needs the address of the music guide "
                                               "(setting AllmusicHost of section Misc)"));
        m_band->image()->setCursor(Qt::ArrowCursor);
    }
    layoutControls();
    // Sets the first state of the Search button, since no text change has done so yet.
    txtSearch_Change();
}

void frmAllmusic::resizeEvent(QResizeEvent *event)
{
    PlacedDialog::resizeEvent(event);
    layoutControls();
}

// Places all controls by hand from the current window size. Heights are the larger of a twips
// value and the size hint, so a style with tall controls pushes the list down instead of clipping
// them; the list takes the height that remains.
void frmAllmusic::layoutControls()
{
    const int w = width();
    const int h = height();
    const int left = twipsToPx(120);
    m_band->setGeometry(0, 0, w, twipsToPx(900));

    // Two rows of controls as tall as this style draws them; the list starts below them.
    const int upWidth = w - 2 * left;
    const int rowH = std::max({twipsToPx(345), m_cmdSearch->sizeHint().height(), m_txtSearch->sizeHint().height(),
                               m_cbo->sizeHint().height()});
    const int rowGap = twipsToPx(60);
    m_picUp->setGeometry(left, twipsToPx(960), upWidth, 2 * rowH + rowGap);
    const int buttonW = twipsToPx(1380);
    m_cmdSearch->setGeometry(upWidth - buttonW, 0, buttonW, rowH);
    m_checkExisting->setGeometry(upWidth - buttonW - twipsToPx(1500), 0, twipsToPx(1440), rowH);
    // Counted from the right edge, the first row holds the button (1380 twips), a gap of 60, the
    // check box (1440), a gap of 120 and then the search field, which gets the rest: 1380 + 1620
    // twips are taken off its width.
    m_txtSearch->setGeometry(0, 0, upWidth - buttonW - twipsToPx(1620), rowH);
    m_cmdGet->setGeometry(upWidth - buttonW, rowH + rowGap, buttonW, rowH);
    m_cbo->setGeometry(0, rowH + rowGap, upWidth - buttonW - twipsToPx(120), rowH);

    const int sbHeight = m_sb->sizeHint().height();
    m_sb->setGeometry(0, h - sbHeight, w, sbHeight);
    const int btnHeight = std::max(twipsToPx(kButtonHeightTwips), m_cmdSave->sizeHint().height());
    // The list begins 120 twips below the control rows. With rows of 345 twips these end near 960
    // + 2 * 345 + 60 = 1710, so the list begins near 1830.
    const int frameTop = std::max(twipsToPx(kFrameTopTwips), m_picUp->geometry().bottom() + twipsToPx(120));
    const int gap = twipsToPx(100);
    // The two gaps lie above and below the button row. The lower bound of 600 twips keeps the
    // height positive in a very low window.
    const int frameHeight = std::max(twipsToPx(600), h - frameTop - sbHeight - btnHeight - 2 * gap);
    m_frame->setGeometry(left, frameTop, w - 2 * left, frameHeight);
    m_lv->setGeometry(twipsToPx(30), twipsToPx(30), m_frame->width() - twipsToPx(60), frameHeight - twipsToPx(60));

    const int bw = twipsToPx(kButtonWidthTwips);
    const int step = bw + twipsToPx(60);
    const int checkW = twipsToPx(1800);
    // This is 1800 + 5 * (1080 + 60) = 7500 twips. With the margin of 120 it still fits the
    // minimum width of 7700; another button or a wider one needs a larger kMinWidthTwips.
    const int btnWidth = checkW + 5 * step;
    m_picBtn->setGeometry(w - btnWidth - left, frameTop + frameHeight + gap, btnWidth, btnHeight);
    m_checkSave->setGeometry(0, (btnHeight - twipsToPx(285)) / 2, checkW, twipsToPx(285));
    int x = checkW;
    // The order here is the order on screen, and the number of buttons must match the factor 5 in
    // btnWidth.
    for (QPushButton *b : {m_cmdDelete, m_cmdReload, m_cmdSave, m_cmdClose, m_cmdHelp}) {
        b->setGeometry(x, 0, bw, btnHeight);
        x += step;
    }
}

// Escape is not passed to the base class, because a dialog's default answer to that key is to
// reject and close.
void frmAllmusic::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // SearchAbort: ends the job under way, never the window.
        m_site->CancelWorklist();
        event->accept();
        return;
    }
    PlacedDialog::keyPressEvent(event);
}

// Watches two controls: a click on the band's picture opens the site, and the Delete key in the
// list removes the selected rows. Both events are consumed. The list's loss of focus only clears
// the selection count and is then passed on.
bool frmAllmusic::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_band->image() && event->type() == QEvent::MouseButtonRelease) {
        openSitePage();
        return true;
    }
    if (watched == m_lv) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
            cmdDelete_Click();
            return true;
        }
        if (event->type() == QEvent::FocusOut)
            m_sbPanel->clear();
    }
    return PlacedDialog::eventFilter(watched, event);
}

void frmAllmusic::done(int result)
{
    // Closing ends a running search or fetch; the site object waits for its worker when it goes.
    m_site->CancelWorklist();
    m_timer1->stop();
    // Clearing m_busy here keeps the destructor, and a late EnableInput(true), from restoring the
    // cursor again. Override cursors form a stack, so an extra restore would remove one set by
    // other code.
    if (m_busy) {
        m_busy = false;
        QApplication::restoreOverrideCursor();
        if (IMainWindow *mw = mainWindow())
            mw->setProgressHolderVisible(false);
    }
    PlacedDialog::done(result);
}

// Either way the text and the remembered composer Id are dropped together, so a typed name never
// carries the Id of an earlier choice. While the box is checked the field is read-only, which
// keeps the name and m_searchTag in step.
void frmAllmusic::CheckExisting_Click()
{
    m_txtSearch->clear();
    m_searchTag.clear();
    if (!m_checkExisting->isChecked()) {
        m_txtSearch->setReadOnly(false);
        m_txtSearch->setStyleSheet({});
        return;
    }
    m_txtSearch->setReadOnly(true);
    m_txtSearch->setStyleSheet(QStringLiteral("QLineEdit { background: palette(button); }"));
    ChooseExistingComposer();
}

// Id 0 means nothing was chosen: the field stays empty and Search disabled. Otherwise setText()
// fires txtSearch_Change(), which enables the button, and the Id is kept for the genre picker in
// ReplaceGenreInList().
void frmAllmusic::ChooseExistingComposer()
{
    const ChooseItemResult chosen = OpenNewFormChooseItem(QStringLiteral("Cps"));
    if (chosen.Id == 0)
        return;
    m_txtSearch->setText(chosen.RetValue1 + u' ' + chosen.RetValue2);
    m_searchTag = QString::number(chosen.Id);
}

// Blanks at the ends do not count: " ab " has two characters and leaves the button disabled.
void frmAllmusic::txtSearch_Change()
{
    m_cmdSearch->setEnabled(m_txtSearch->text().trimmed().size() >= 3 && !m_site->base().isEmpty());
}

// Locks or unlocks the window around a job. The two panels and the list frame are disabled as
// parents, so each child keeps its own enabled state and shows it again after the job.
void frmAllmusic::EnableInput(bool enabled)
{
    m_picUp->setEnabled(enabled);
    m_picBtn->setEnabled(enabled);
    m_frame->setEnabled(enabled);
    if (enabled)
        m_timer1->stop();
    else
        m_timer1->start();
    if (IMainWindow *mw = mainWindow())
        mw->setProgressHolderVisible(!enabled);
    // Equality marks a real change: locking while idle (both false) sets the wait cursor,
    // unlocking while busy (both true) restores it. A repeated call finds the values different and
    // leaves the cursor stack alone.
    if (enabled == m_busy) {
        if (enabled)
            QApplication::restoreOverrideCursor();
        else
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    m_busy = !enabled;
    // Focus goes to the window itself, as the controls are disabled now; Escape then reaches
    // keyPressEvent() and can cancel the job.
    if (!enabled)
        setFocus();
}

// Empties both the composer box and the list, but not m_stored, so Reload can still bring back the
// last fetched rows.
void frmAllmusic::SearchComposers()
{
    if (m_busy)
        return;
    const QString name = m_txtSearch->text().trimmed();
    m_cbo->clear();
    m_lv->clear();
    m_lv->headerItem()->setText(0, QStringLiteral("Title"));
    UpdateListButtons();
    if (IProgressBar *bar = mainBar()) {
        bar->setValue(0);
        bar->setText(QStringLiteral("Queriyng...ESC to abort"));
    }
    // The lock comes before the start, so the unlock in searchDone() always follows it. If the job
    // does not start, the lock is undone right here.
    EnableInput(false);
    if (!m_site->SearchComposer(name, [this](qint32 count, const QString &error) { searchDone(count, error); }))
        EnableInput(true);
}

// Ends a search, with or without hits. The loop is bounded by both the reported count and the
// list's real size, so a count that is too high cannot index past the end.
void frmAllmusic::searchDone(qint32 count, const QString &error)
{
    const QStringList composers = m_site->ComposersList();
    IProgressBar *bar = mainBar();
    for (qint32 i = 0; i < count && i < composers.size(); ++i) {
        m_cbo->addItem(composers[i]);
        if (bar) {
            // The percentage is that of the entries before this one: four composers give 0, 25, 50
            // and 75. Halves go to the even number, so with eight composers the second gives 12.5
            // and shows 12. The loop body runs only for a count above 0, which rules out a
            // division by zero.
            const qint32 value = vb::CLng(vb::RoundHalfEven(double(i) * 100.0 / double(count)));
            bar->setValue(value);
            bar->setText(QStringLiteral("Progress ") + QString::number(value) + u'%');
        }
    }
    if (m_cbo->count() > 0)
        m_cbo->setCurrentIndex(0);
    // Set explicitly because the first entry added already becomes current, and setCurrentIndex(0)
    // then emits no signal.
    m_cmdGet->setEnabled(!m_cbo->currentText().isEmpty());
    // Unlocking comes before the message box, so the message does not appear under a wait cursor.
    EnableInput(true);
    if (!error.isEmpty())
        msgBox(error, MsgButtons::Ok, MsgIcon::Exclamation);
}

// Does nothing during a job or without a chosen composer. m_fetching tells the timer that
// m_percent is meaningful; during a search it is false.
void frmAllmusic::FetchWorkList()
{
    if (m_busy || m_cbo->currentIndex() < 0)
        return;
    m_fetching = true;
    m_percent = 0;
    if (IProgressBar *bar = mainBar()) {
        bar->setText({});
        bar->setValue(0);
        bar->setMax(100);
    }
    m_lv->clear();
    m_lv->headerItem()->setText(0, QStringLiteral("Title"));
    EnableInput(false);
    // The composer is passed as a combo box index, and searchDone() filled the box in the order of
    // ComposersList(), so the box must not be sorted. The progress callback only stores a number,
    // which the timer displays.
    const bool started = m_site->GetWorks(
        m_cbo->currentIndex(), [this](qint32 percent) { m_percent = percent; },
        [this](const QString &note) { fetchDone(note); });
    // A fetch that did not start goes through the same ending, which resets m_fetching and unlocks
    // the window. The empty note suppresses the message.
    if (!started)
        fetchDone({});
}

// Ends a fetch. When no rows came, m_stored keeps the previous list and the tree stays empty with
// "Title (0)". A note is shown even if rows arrived, after the window is unlocked.
void frmAllmusic::fetchDone(const QString &note)
{
    if (!m_site->Works().isEmpty()) {
        m_stored = m_site->Works();
        FillWorkList();
    }
    m_fetching = false;
    m_lv->headerItem()->setText(0, QStringLiteral("Title (%1)").arg(m_lv->topLevelItemCount()));
    EnableInput(true);
    UpdateListButtons();
    if (!note.isEmpty())
        msgBox(note, MsgButtons::Ok, MsgIcon::Exclamation);
}

// During a search this returns at once, leaving the text set by SearchComposers() or searchDone()
// in the bar.
void frmAllmusic::Timer1_Timer()
{
    if (!m_fetching)
        return;
    if (IProgressBar *bar = mainBar()) {
        bar->setValue(m_percent);
        bar->setText(QStringLiteral("Progress ") + QString::number(m_percent) + QStringLiteral("%. ESC to abort"));
    }
}

// Appends the stored rows to the tree without emptying it, so callers clear the tree first.
// Repainting is off until the rows are in, sorted and sized.
void frmAllmusic::FillWorkList()
{
    m_lv->setUpdatesEnabled(false);
    const QIcon comp = IconRegistry::icon(ImageList::IL16, QStringLiteral("Comp"));
    QList<QTreeWidgetItem *> items;
    items.reserve(m_stored.size());
    for (const WorklistRow &r : std::as_const(m_stored)) {
        // The guide's own heading rows.
        if (r.Title.startsWith(QLatin1String("Work")))
            continue;
        auto *item = new QTreeWidgetItem({r.Title, r.Year, r.CatalogGenre, r.GlobalGenre});
        item->setIcon(0, comp);
        item->setData(0, LvIconKeyRole, QStringLiteral("Comp"));
        items.append(item);
    }
    // The tree takes ownership of the items here.
    m_lv->addTopLevelItems(items);
    LvKeepSort(*m_lv);
    LvAutoSizeColumns(*m_lv);
    m_lv->setUpdatesEnabled(true);
    UpdateListButtons();
}

// Must run after any change to the number of rows, since Save, Delete and the tooltip depend on
// whether there are any.
void frmAllmusic::UpdateListButtons()
{
    const bool rows = m_lv->topLevelItemCount() > 0;
    m_cmdSave->setEnabled(rows);
    m_cmdDelete->setEnabled(rows);
    m_lv->setToolTip(rows ? QStringLiteral("Double-click to quick replace a genre name") : QString());
}

void frmAllmusic::cmdDelete_Click()
{
    if (m_lv->topLevelItemCount() == 0)
        return;
    // Runs backwards because taking a row moves the later ones up. With rows 1 and 2 selected, a
    // forward loop would take row 1 and then step over the old row 2. takeTopLevelItem() hands the
    // item back to the caller, hence the delete.
    for (int i = m_lv->topLevelItemCount() - 1; i >= 0; --i)
        if (m_lv->topLevelItem(i)->isSelected())
            delete m_lv->takeTopLevelItem(i);
    UpdateListButtons();
}

// Brings back deleted rows and undoes replaced genres without a new download, as those edits never
// touch m_stored.
void frmAllmusic::cmdReload_Click()
{
    if (m_stored.isEmpty())
        return;
    // The list shows the stored rows once, not after the rows it still holds.
    m_lv->clear();
    FillWorkList();
}

// Replaces a genre in every row whose text equals that of the current row exactly, selected or
// not. An empty genre matches the other empty ones in its column, and an empty replacement blanks
// the cells.
void frmAllmusic::ReplaceGenreInList()
{
    QTreeWidgetItem *current = m_lv->currentItem();
    if (!current)
        return;
    // Copies are needed: the loop below rewrites the current row too, and later rows must still be
    // compared with its former text.
    const QString old[2] = {current->text(2), current->text(3)};
    frmAllmusicReplace dialog(this);
    dialog.setCatalogGenre(old[0]);
    dialog.setGlobalGenre(old[1]);
    // Id goes in as the composer's Id, or 0 when none was chosen from the catalogue, and comes
    // back as the chosen genre.
    dialog.Id = vb::CLng(vb::Val(m_searchTag));
    dialog.runModal();
    if (!dialog.RetBool)
        return;
    // Id 1 gives k = 1 and tree column 3, the global genre; Id 0 gives column 2, the catalog
    // genre. Columns 0 and 1 hold title and year, hence the offset of 2.
    const int k = dialog.Id == 1 ? 1 : 0;
    const int column = k + 2;
    for (int i = 0; i < m_lv->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_lv->topLevelItem(i);
        if (item->text(column) == old[k])
            item->setText(column, dialog.RetString);
    }
}

// The column order here must match the one in which FillWorkList() creates the items.
QList<WorklistRow> frmAllmusic::shownRows() const
{
    QList<WorklistRow> rows;
    rows.reserve(m_lv->topLevelItemCount());
    for (int i = 0; i < m_lv->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = m_lv->topLevelItem(i);
        rows.append({it->text(0), it->text(1), it->text(2), it->text(3)});
    }
    return rows;
}

// For example, "Bach, J.S./1685" becomes "Bach,_J.S.1685.amwl". If nothing usable is left, as with
// no composer chosen, the name is "Worklist".
QString frmAllmusic::WorklistFileName(const QString &composerEntry, bool asText)
{
    QString name;
    for (const QChar c : composerEntry) {
        if (c == u' ')
            name += u'_';
        else if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
                 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            continue;
        else
            name += c;
    }
    // Leading dots go after the separators have been dropped: "../x" is "..x" by now and ends as
    // "x".
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    // The limit applies to the name without its extension, so the extension is never cut off.
    name.truncate(kMaxFileNameChars);
    if (name.isEmpty())
        name = QStringLiteral("Worklist");
    return name + (asText ? QStringLiteral(".txt") : QStringLiteral(".amwl"));
}

// Saves the rows as the tree shows them. The check box decides both the extension and the form,
// which must agree because WorklistFile::read() tells the form by the extension.
void frmAllmusic::cmdSave_Click()
{
    const bool asText = m_checkSave->isChecked();
    const QString fileName = WorklistFileName(m_cbo->currentText(), asText);
    QString folder;
    if (!BrowseForFolder(
            QStringLiteral("Saving: ") + fileName + QStringLiteral("\r\nPlease select the destination folder"), folder))
        return;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    const std::optional<QString> failure = WorklistFile::save(
        folder + fileName, shownRows(), asText ? WorklistFile::Form::Text : WorklistFile::Form::Recordset);
    // A value here is the error text; an empty optional means the file was written.
    if (failure) {
        msgBox(QStringLiteral("Error: ") + *failure, MsgButtons::Ok, MsgIcon::Critical);
        return;
    }
    msgBox(QStringLiteral("The following file: \r\n") + fileName + QStringLiteral("\r\nhas been created successfully."),
           MsgButtons::Ok, MsgIcon::Information);
}

void frmAllmusic::openSitePage()
{
    // The path is appended as it stands, so the base address has to end in a slash.
    const QUrl base = m_site->base();
    if (!base.isEmpty())
        ShellOpen(base.toString() + QStringLiteral("cg/amg.dll?p=amg&sql=73:c"));
}

// The window lives on the stack, so it and its site object are destroyed before this returns.
void openAllmusic(QWidget *owner)
{
    frmAllmusic window(owner);
    window.runModal();
}

} // namespace vl
