/*
 * Shows the search result the user picked on three pages, lets them correct it and fetches its
 * cover. The constructor builds and wires the controls, layout() gives them their final places and
 * sets up the specification rows, and ClearPreview() followed by ShowItem() replaces one item's
 * data with the next. ShowItem reads from QueryWebSearch by item id; edits change the list rows
 * and are not written back there. The cover arrives asynchronously: DownloadCover starts it,
 * m_coverReply names the one request that still counts, and coverArrived stores the picture. Check
 * marks and artist roles feed UpdateKeepButton.
 */
#include "online/search/ui/querywebpreview.h"

#include "core/iconregistry.h"
#include "core/ui/listviewhelpers.h"
#include "online/search/searchrules.h"
#include "online/search/ui/frmquerywebrows.h"
#include "online/search/ui/querywebcontrols.h"
#include "online/search/ui/querywebsearch.h"
#include "platform/net/httpclient.h"
#include "platform/net/httpfetch.h"
#include "platform/values/twips.h"

#include <QBuffer>
#include <QCheckBox>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QTreeWidget>

namespace vl {

using namespace querywebcontrols;
using namespace querywebrows;

namespace {

// 8388608 bytes. The limit is applied twice: while the data comes in, and again on what
// coverArrived reads.
constexpr qint64 kCoverMaxBytes = 8 * 1024 * 1024;
// Qt counts this from the last progress, not from the start, so a slow cover that keeps moving may
// take longer than 20 seconds.
constexpr int kCoverTimeoutMs = 20000;

} // namespace

// Positions and sizes are in twips. A left edge of 0 on a Set button, or 0, 0 on a foot button,
// only holds the place until layout() knows the page size.
QueryWebPreview::QueryWebPreview(QWidget &window, QueryWebSearch &search, QLabel &statusPanel, QWidget *specsPage,
                                 QWidget *artistsPage, QWidget *tracksPage)
    : m_window(window), m_search(search), m_sbPanel(statusPanel), m_pages{specsPage, artistsPage, tracksPage}
{
    // Preview: specifications
    QWidget *p1 = specsPage;
    m_lvDataPrev = list(p1, QStringLiteral("LvDataPrev"), {QStringLiteral("Data"), QStringLiteral("Value")}, false);
    m_txtDataPrev = new QLineEdit(p1);
    m_txtDataPrev->setObjectName(QStringLiteral("txtDataPrev"));
    place(m_txtDataPrev, 1320, 2880, 1550, 315);
    // Routes Enter in the box to the Set button, see eventFilter.
    m_txtDataPrev->installEventFilter(this);
    m_cmdDataPrevSet = button(p1, QStringLiteral("cmdDataPrevSet"), QStringLiteral("Set"), 0, 2880, 675, 315);
    m_cmdDataPrevSet->setToolTip(QStringLiteral("Apply the changes"));
    auto *shape = new QFrame(p1);
    shape->setObjectName(QStringLiteral("ShapeCover"));
    shape->setFrameShape(QFrame::Box);
    shape->setAutoFillBackground(true);
    shape->setBackgroundRole(QPalette::Base);
    place(shape, 60, 2880, 1200, 1200);
    // Sits inside the white box: 60 twips in from its left and top, and 1095 wide against 1200.
    // Scaled contents fit a cover of whatever size into that square.
    m_imgCover = label(p1, QString(), 120, 2940, 1095, 1095, QStringLiteral("imgCover"));
    m_imgCover->setScaledContents(true);
    m_imgCover->installEventFilter(this);
    m_cmdDataSelect = button(p1, QStringLiteral("cmdDataSelect"), QStringLiteral("Select all"), 0, 0, 1155, 345);
    // The number in the object name is one higher than the array index. No click is connected
    // here; the owner of the window reaches the button through keepButton().
    m_cmdCapitalize[0] = button(p1, QStringLiteral("cmdCapitalize(1)"), QStringLiteral("Keep specs"), 0, 0, 2145, 345);

    // Preview: artists
    QWidget *p2 = artistsPage;
    m_lvArtistPrev =
        list(p2, QStringLiteral("LvArtistPrev"), {QStringLiteral("Last Name"), QStringLiteral("First Name")}, true);
    label(p2, QStringLiteral("Last Name:"), 60, 2100, 810, 195, QStringLiteral("Label4"));
    label(p2, QStringLiteral("First Name:"), 1480, 2100, 825, 195, QStringLiteral("Label5"));
    for (int i = 0; i < 2; ++i) {
        m_txtArtistPrev[i] = new QLineEdit(p2);
        m_txtArtistPrev[i]->setObjectName(QStringLiteral("txtArtistPrev(%1)").arg(i));
        place(m_txtArtistPrev[i], i == 0 ? 60 : 1480, 2340, 1380, 315);
        m_txtArtistPrev[i]->installEventFilter(this);
    }
    m_cmdArtistPrevSet = button(p2, QStringLiteral("cmdArtistPrevSet"), QStringLiteral("Set"), 0, 2340, 675, 315);
    // Filled with its own background because the etched line that layout() draws at 2800 runs
    // behind it: the label covers 2700 to 2895.
    auto *shapeArtist =
        label(p2, QStringLiteral(" Selected items: "), 120, 2700, 1155, 195, QStringLiteral("lblShapeArtist"));
    shapeArtist->setAutoFillBackground(true);
    m_checkSwap = new QCheckBox(QStringLiteral("Swap"), p2);
    m_checkSwap->setObjectName(QStringLiteral("CheckSwap"));
    place(m_checkSwap, 840, 3030, 855, 255);
    m_cmdArtistSplit = button(p2, QStringLiteral("cmdArtistSplit"), QStringLiteral("Split"), 1800, 3000, 675, 315);
    m_cmdArtistRemove = button(p2, QStringLiteral("cmdArtistRemove"), QStringLiteral("Remove"), 2520, 3000, 975, 315);
    label(p2, QString(), 1485, 3390, 240, 240, QStringLiteral("imgCps"))
        ->setPixmap(IconRegistry::picture(ImageList::IL16, QStringLiteral("c")));
    m_cmdArtistSetCps =
        button(p2, QStringLiteral("cmdArtistSetCps"), QStringLiteral("Set as composers"), 1800, 3360, 1695, 315);
    label(p2, QString(), 1485, 3750, 240, 240, QStringLiteral("imgPfr"))
        ->setPixmap(IconRegistry::picture(ImageList::IL16, QStringLiteral("p")));
    m_cmdArtistSetPfr =
        button(p2, QStringLiteral("cmdArtistSetPfr"), QStringLiteral("Set as performers"), 1800, 3720, 1695, 315);
    m_cmdArtistSelect = button(p2, QStringLiteral("cmdArtistSelect"), QStringLiteral("Select all"), 0, 0, 1155, 345);
    m_cmdCapitalize[1] =
        button(p2, QStringLiteral("cmdCapitalize(2)"), QStringLiteral("Keep artists"), 0, 0, 2145, 345);

    // Preview: tracks
    QWidget *p3 = tracksPage;
    m_lvTracksPrev = list(p3, QStringLiteral("LvTracksPrev"),
                          {QStringLiteral("#"), QStringLiteral("Title"), QStringLiteral("Time")}, false);
    m_txtTracksPrev = new QLineEdit(p3);
    m_txtTracksPrev->setObjectName(QStringLiteral("txtTracksPrev"));
    place(m_txtTracksPrev, 60, 3720, 2835, 315);
    m_txtTracksPrev->installEventFilter(this);
    m_cmdTracksPrevSet = button(p3, QStringLiteral("cmdTracksPrevSet"), QStringLiteral("Set"), 0, 3720, 675, 315);
    m_cmdCapitalize[2] = button(p3, QStringLiteral("cmdCapitalize(3)"), QStringLiteral("Keep tracks"), 0, 0, 2145, 345);

    // The handlers are connected after all the controls exist, since they use the lists, boxes and
    // buttons of their page without testing for null.
    connect(m_lvDataPrev, &QTreeWidget::itemClicked, this, [this] { LvDataPrev_Click(); });
    // itemChanged also fires when code changes a row, so ticking a box and setting a text both
    // refresh the keep button.
    connect(m_lvDataPrev, &QTreeWidget::itemChanged, this, [this] { UpdateKeepButton(1); });
    connect(m_cmdDataPrevSet, &QPushButton::clicked, this, [this] { cmdDataPrevSet_Click(); });
    connect(m_cmdDataSelect, &QPushButton::clicked, this, [this] { SelectToggle(m_cmdDataSelect, m_lvDataPrev); });
    connect(m_lvArtistPrev, &QTreeWidget::itemClicked, this, [this] { LvArtistPrev_Click(); });
    connect(m_lvArtistPrev, &QTreeWidget::itemChanged, this, [this] { UpdateKeepButton(2); });
    connect(m_lvArtistPrev, &QTreeWidget::itemSelectionChanged, this, [this, shapeArtist] {
        shapeArtist->setText(QStringLiteral(" Selected items: %1").arg(m_lvArtistPrev->selectedItems().size()));
    });
    connect(m_cmdArtistPrevSet, &QPushButton::clicked, this, [this] { cmdArtistPrevSet_Click(); });
    connect(m_cmdArtistSplit, &QPushButton::clicked, this, [this] { SplitArtistNames(); });
    connect(m_cmdArtistSetCps, &QPushButton::clicked, this, [this] { SetArtistRole(QStringLiteral("c")); });
    connect(m_cmdArtistSetPfr, &QPushButton::clicked, this, [this] { SetArtistRole(QStringLiteral("p")); });
    connect(m_cmdArtistRemove, &QPushButton::clicked, this, [this] { cmdArtistRemove_Click(); });
    connect(m_cmdArtistSelect, &QPushButton::clicked, this,
            [this] { SelectToggle(m_cmdArtistSelect, m_lvArtistPrev); });
    connect(m_lvTracksPrev, &QTreeWidget::itemClicked, this, [this] { LvTracksPrev_Click(); });
    connect(m_cmdTracksPrevSet, &QPushButton::clicked, this, [this] { cmdTracksPrevSet_Click(); });
}

QueryWebPreview::~QueryWebPreview() = default;

// Has to run before the first ShowItem: ShowItemData writes into the specification rows by index
// and needs them to be there.
void QueryWebPreview::layout()
{
    // Preview pages: list on top, editors, then the buttons at the foot.
    auto foot = [](QWidget *page, QPushButton *keep, QPushButton *select, const QString &l0, const QString &l1) {
        // Works in twips, counted from the right and bottom edges. On a page 4000 wide the keep
        // button starts at 4000 - 2145 - 60 = 1795, and its height of 345 leaves 55 free below it.
        const int sw = pxToTwips(page->width());
        const int sh = pxToTwips(page->height());
        etched(page, l0, l1, sh - 550);
        place(keep, sw - 2145 - 60, sh - 400, 2145, 345);
        if (select)
            place(select, 60, sh - 400, 1155, 345);
    };
    auto rightOf = [](QPushButton *b, const QWidget *page) {
        // Moves in pixels but reckons in twips, so the gap of 60 matches the one foot() uses.
        b->move(twipsToPx(pxToTwips(page->width()) - pxToTwips(b->width()) - 60), b->y());
    };
    place(m_lvDataPrev, 60, 60, pxToTwips(m_pages[0]->width()) - 120, 2700);
    frameOf(m_lvDataPrev, QStringLiteral("lblDataPrev"));
    foot(m_pages[0], m_cmdCapitalize[0], m_cmdDataSelect, QStringLiteral("LineData1(0)"),
         QStringLiteral("LineData1(1)"));
    rightOf(m_cmdDataPrevSet, m_pages[0]);
    // Stretches the box up to 60 twips before the Set button, so the button must already have been
    // moved by rightOf.
    m_txtDataPrev->setGeometry(m_txtDataPrev->x(), m_txtDataPrev->y(),
                               m_cmdDataPrevSet->x() - m_txtDataPrev->x() - twipsToPx(60), m_txtDataPrev->height());

    place(m_lvArtistPrev, 60, 60, pxToTwips(m_pages[1]->width()) - 120, 2000);
    frameOf(m_lvArtistPrev, QStringLiteral("lblArtistPrev"));
    foot(m_pages[1], m_cmdCapitalize[1], m_cmdArtistSelect, QStringLiteral("LineData2(0)"),
         QStringLiteral("LineData2(1)"));
    etched(m_pages[1], QStringLiteral("LineData2(2)"), QStringLiteral("LineData2(3)"), 2800);
    // Brings the caption in front of the etched lines, which would otherwise strike through its
    // text.
    m_pages[1]->findChild<QLabel *>(QStringLiteral("lblShapeArtist"))->raise();
    rightOf(m_cmdArtistPrevSet, m_pages[1]);

    place(m_lvTracksPrev, 60, 60, pxToTwips(m_pages[2]->width()) - 120, 3500);
    frameOf(m_lvTracksPrev, QStringLiteral("lblTracksPrev"));
    foot(m_pages[2], m_cmdCapitalize[2], nullptr, QStringLiteral("LineData3(0)"), QStringLiteral("LineData3(1)"));
    rightOf(m_cmdTracksPrevSet, m_pages[2]);
    m_txtTracksPrev->setGeometry(m_txtTracksPrev->x(), m_txtTracksPrev->y(),
                                 m_cmdTracksPrevSet->x() - m_txtTracksPrev->x() - twipsToPx(60),
                                 m_txtTracksPrev->height());

    // Tag "0" says that everything counts as checked and the next click unchecks; ShowItemData and
    // ShowItemArtists set the same state.
    m_cmdDataSelect->setProperty("Tag", QStringLiteral("0"));
    m_cmdDataSelect->setText(QStringLiteral("Uncheck all"));
    m_cmdArtistSelect->setProperty("Tag", QStringLiteral("0"));
    m_cmdArtistSelect->setText(QStringLiteral("Uncheck all"));

    sizeColumns(m_lvDataPrev, {1400, -1700});
    AddDataRows(m_lvDataPrev, true);
    // Check boxes and this font take more room than the design's captions had.
    fitCaptionColumn(m_lvDataPrev);
    sizeColumns(m_lvArtistPrev, {1700, -2000});
    sizeColumns(m_lvTracksPrev, {300, -1500, 700});
}

// Makes Enter in an edit box press the Set button of its page, and a double click on the small
// cover open the large one.
bool QueryWebPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            QPushButton *target = nullptr;
            if (watched == m_txtDataPrev)
                target = m_cmdDataPrevSet;
            else if (watched == m_txtArtistPrev[0] || watched == m_txtArtistPrev[1])
                target = m_cmdArtistPrevSet;
            else if (watched == m_txtTracksPrev)
                target = m_cmdTracksPrevSet;
            if (target) {
                // A disabled button is not pressed, but the key is swallowed all the same, so
                // Enter does not travel on to the window and trigger a default button there.
                if (target->isEnabled())
                    target->click();
                return true;
            }
        }
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == m_imgCover) {
        ShowCoverPreview(&m_window, m_cover);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// abort() makes the reply emit finished(), so coverArrived still runs, forgets the reply and
// leaves the cover as it was.
void QueryWebPreview::abortCover()
{
    if (m_coverReply)
        m_coverReply->abort();
}

// ---- details ----

void QueryWebPreview::ClearPreview()
{
    ClearDataRows(m_lvDataPrev);
    m_lvArtistPrev->clear();
    // Clearing a tree widget emits no itemChanged, so the button has to be disabled by hand.
    m_cmdCapitalize[1]->setEnabled(false);
    m_lvTracksPrev->clear();
    // Ended before the picture is dropped, so that a late reply cannot put the old item's cover
    // back.
    if (m_coverReply)
        m_coverReply->abort();
    m_cover = QImage();
    m_coverTip.clear();
    m_imgCover->clear();
    m_imgCover->setToolTip(QString());
    m_txtDataPrev->clear();
    m_txtArtistPrev[0]->clear();
    m_txtArtistPrev[1]->clear();
    m_txtTracksPrev->clear();
    m_sbPanel.clear();
}

// Expects ClearPreview to have run: the artist and track rows are appended, so without it they
// would pile up under those of the previous item.
void QueryWebPreview::ShowItem(qint32 itemId)
{
    ShowItemData(itemId);
    ShowItemArtists(itemId);
    ShowItemTracks(itemId);
}

// Fills the specification page and starts the cover download. An id the search does not know
// leaves the page untouched.
void QueryWebPreview::ShowItemData(qint32 itemId)
{
    const auto preview = m_search.preview(itemId);
    if (!preview)
        return;
    // The order must be that of the list's rows, as each value goes to the row with the same
    // index.
    const QStringList values{preview->title, preview->support, preview->label,       preview->prodNbr,
                             preview->units, preview->price,   preview->releaseDate, preview->barcode};
    for (int r = 0; r < values.size(); ++r)
        m_lvDataPrev->topLevelItem(r)->setText(1, values[r]);
    const bool hasCover = !preview->imageUrl.isEmpty();
    // The row constants count from 1, the tree from 0.
    m_lvDataPrev->topLevelItem(RowImage - 1)->setText(1, hasCover ? QStringLiteral("Yes") : QStringLiteral("No"));
    setAllChecked(m_lvDataPrev, true);
    m_cmdDataSelect->setText(QStringLiteral("Uncheck all"));
    m_cmdDataSelect->setProperty("Tag", QStringLiteral("0"));
    // Comes after setAllChecked, which ticks the image row too: an item without a cover ends with
    // every row ticked but this one.
    m_lvDataPrev->topLevelItem(RowImage - 1)->setCheckState(0, hasCover ? Qt::Checked : Qt::Unchecked);
    if (hasCover)
        DownloadCover(preview->imageUrl);
}

// Each name goes whole into the last name column with the first name left empty; SplitArtistNames
// divides it when the user asks.
void QueryWebPreview::ShowItemArtists(qint32 itemId)
{
    const auto preview = m_search.preview(itemId);
    if (preview)
        for (const QString &name : preview->artists)
            addRow(m_lvArtistPrev, {name, QString()}, true);
    setAllChecked(m_lvArtistPrev, true);
    m_cmdArtistSelect->setText(QStringLiteral("Uncheck all"));
    m_cmdArtistSelect->setProperty("Tag", QStringLiteral("0"));
    // Also needed when the item has no artists, as no row change would then refresh the button.
    UpdateKeepButton(2);
}

// The search has already put a heading entry before each group of tracks of one disc; here it
// becomes a bold blue row such as "DISC 2".
void QueryWebPreview::ShowItemTracks(qint32 itemId)
{
    const auto preview = m_search.preview(itemId);
    if (!preview)
        return;
    QFont bold = m_lvTracksPrev->font();
    bold.setBold(true);
    for (const QueryWebSearch::PreviewTrack &t : preview->tracks) {
        if (t.header) {
            auto *it = addRow(m_lvTracksPrev, {QString(), QStringLiteral("DISC %1").arg(t.disc), QString()}, false);
            it->setFont(1, bold);
            it->setForeground(1, kBlue);
        } else {
            auto *it = addRow(m_lvTracksPrev, {t.number, t.name, t.time}, false);
            // The disc number doubles as the mark of an editable row, see LvTracksPrev_Click.
            // Headings are given no tag.
            setNumericTag(it, t.disc);
        }
    }
}

void QueryWebPreview::DownloadCover(const QString &address)
{
    // Only web addresses; the picture stays in memory and is read by its content.
    const QUrl url(address);
    if (!IsWebAddress(url))
        return;
    // Created with the first cover and then reused; being a child of this object, it goes with it.
    if (!m_net)
        m_net = new QNetworkAccessManager(this);
    m_sbPanel.setText(QStringLiteral("Retieving cover..."));
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(kCoverTimeoutMs);
    HttpClient::askUncompressed(request);
    QNetworkReply *reply = m_net->get(request);
    // Replaces an earlier request that may still be running. That one is not aborted here, but
    // coverArrived will see that it is no longer the current one and drop it.
    m_coverReply = reply;
    // Goes by the bytes that really came in and ignores the announced total, which a server may
    // leave out or get wrong.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kCoverMaxBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { coverArrived(reply); });
}

// Runs for success, failure, timeout and abort alike. Whatever fails ends quietly, with m_cover
// keeping what it held.
void QueryWebPreview::coverArrived(QNetworkReply *reply)
{
    // Deferred, because the reply is still emitting its signal at this point. It stands before the
    // first return so that outdated replies are freed too.
    reply->deleteLater();
    if (reply != m_coverReply)
        return;
    m_coverReply = nullptr;
    // Clears only the message DownloadCover put there, so another text shown since then survives.
    // Both literals must stay the same, letter for letter.
    if (m_sbPanel.text() == QLatin1String("Retieving cover..."))
        m_sbPanel.clear();
    if (reply->error() != QNetworkReply::NoError)
        return;
    // Asks for one byte more than allowed to tell a full-size cover from one that is too big:
    // 8388608 bytes pass, 8388609 do not.
    const QByteArray bytes = reply->read(kCoverMaxBytes + 1);
    if (bytes.size() > kCoverMaxBytes || HttpClient::cutShort(*reply, bytes.size()))
        return;
    QBuffer buffer;
    buffer.setData(bytes);
    // The buffer is not opened by hand; QImageReader opens a closed device for reading itself.
    QImageReader reader(&buffer);
    // At four bytes a pixel, 4000 x 4000 needs about 61 MB and is read, while 5000 x 5000 needs
    // about 95 MB and gives a null image.
    reader.setAllocationLimit(64); // megabytes: no decompression bomb
    const QImage picture = reader.read();
    if (picture.isNull())
        return;
    // Kept in full size for cover() and the large view; only the label scales it down.
    m_cover = picture;
    m_imgCover->setPixmap(QPixmap::fromImage(picture));
    m_coverTip = CoverInfoText(bytes.size(), picture.width(), picture.height());
    m_imgCover->setToolTip(m_coverTip);
}

// ---- preview editing ----

void QueryWebPreview::UpdateKeepButton(int which)
{
    switch (which) {
    case 1:
        // The count serves as a yes or no: one checked row is enough.
        m_cmdCapitalize[0]->setEnabled(LvCheckedCount(*m_lvDataPrev));
        break;
    case 2: {
        // Collects check mark and role of each row, as KeepArtistsEnabled decides on the two
        // together.
        QList<ArtistMark> rows;
        for (int i = 0; i < m_lvArtistPrev->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *it = m_lvArtistPrev->topLevelItem(i);
            rows << ArtistMark{checked(it), roleOf(it)};
        }
        m_cmdCapitalize[1]->setEnabled(KeepArtistsEnabled(rows));
        break;
    }
    case 3:
        m_cmdCapitalize[2]->setEnabled(m_lvTracksPrev->topLevelItemCount() > 0);
        break;
    default:
        break;
    }
}

// Switches a whole list between checked and unchecked. The state is held in the button's Tag, not
// read from the rows, so rows ticked one by one do not alter what the next click does. An empty
// list leaves caption and Tag alone.
void QueryWebPreview::SelectToggle(QPushButton *button, QTreeWidget *lv)
{
    if (lv->topLevelItemCount() == 0)
        return;
    // Without this, each row changed would emit itemChanged and run UpdateKeepButton once more.
    const QSignalBlocker block(lv);
    if (button->property("Tag").toString() == QLatin1String("0")) {
        button->setText(QStringLiteral("Check all"));
        setAllChecked(lv, false);
        button->setProperty("Tag", QStringLiteral("1"));
    } else {
        button->setText(QStringLiteral("Uncheck all"));
        setAllChecked(lv, true);
        button->setProperty("Tag", QStringLiteral("0"));
    }
    lv->viewport()->update();
}

void QueryWebPreview::LvDataPrev_Click()
{
    m_txtDataPrev->clear();
    const QTreeWidgetItem *it = m_lvDataPrev->currentItem();
    // The image row shows only Yes or No, which is not for editing, so the box stays empty. The
    // row is known by its caption, here and in cmdDataPrevSet_Click.
    if (it && it->text(0) != QLatin1String("Image:"))
        m_txtDataPrev->setText(it->text(1));
}

void QueryWebPreview::cmdDataPrevSet_Click()
{
    QTreeWidgetItem *it = m_lvDataPrev->currentItem();
    if (!it) {
        m_txtDataPrev->clear();
        return;
    }
    if (it->text(0) == QLatin1String("Image:"))
        return;
    QString value = m_txtDataPrev->text().trimmed();
    const int row = m_lvDataPrev->indexOfTopLevelItem(it) + 1;
    // A cleared number of units falls back to "1"; the other rows may be left empty.
    if (row == RowUnits && value.isEmpty())
        value = QStringLiteral("1");
    it->setText(1, value);
    UpdateKeepButton(1);
    m_txtDataPrev->clear();
}

void QueryWebPreview::LvArtistPrev_Click()
{
    const QTreeWidgetItem *it = m_lvArtistPrev->currentItem();
    if (!it)
        return;
    m_txtArtistPrev[0]->setText(it->text(0));
    m_txtArtistPrev[1]->setText(it->text(1));
}

void QueryWebPreview::cmdArtistPrevSet_Click()
{
    // A row can stay current after it has been deselected, so both are tested. With several rows
    // selected only the current one is changed, since the boxes hold a single name.
    if (QTreeWidgetItem *it = m_lvArtistPrev->currentItem(); it && it->isSelected()) {
        it->setText(0, m_txtArtistPrev[0]->text().trimmed());
        it->setText(1, m_txtArtistPrev[1]->text().trimmed());
    }
    m_txtArtistPrev[0]->clear();
    m_txtArtistPrev[1]->clear();
}

// Works on the selected rows and reads only the last name column. A name that cannot be split
// stays as it is; otherwise both columns are overwritten, with the Swap box passed on to the rule
// that divides them.
void QueryWebPreview::SplitArtistNames()
{
    for (int i = 0; i < m_lvArtistPrev->topLevelItemCount(); ++i) {
        QTreeWidgetItem *it = m_lvArtistPrev->topLevelItem(i);
        if (!it->isSelected())
            continue;
        if (const auto split = SplitArtistName(it->text(0), m_checkSwap->isChecked())) {
            it->setText(0, split->last);
            it->setText(1, split->first);
        }
    }
}

void QueryWebPreview::SetArtistRole(const QString &role)
{
    for (QTreeWidgetItem *it : m_lvArtistPrev->selectedItems())
        setRole(it, role);
    // The role counts towards whether artists can be kept, so the button is worked out anew.
    UpdateKeepButton(2);
}

void QueryWebPreview::cmdArtistRemove_Click()
{
    // Runs from the end because taking a row moves those below it up: going forward, removing row
    // 2 would put row 3 in its place and skip it.
    for (int i = m_lvArtistPrev->topLevelItemCount() - 1; i >= 0; --i)
        if (m_lvArtistPrev->topLevelItem(i)->isSelected())
            delete m_lvArtistPrev->takeTopLevelItem(i);
}

void QueryWebPreview::LvTracksPrev_Click()
{
    m_txtTracksPrev->clear();
    const QTreeWidgetItem *it = m_lvTracksPrev->currentItem();
    // A tag other than 0 marks a track; for a heading the box stays empty and Set is disabled.
    const bool editable = it && numericTag(it) != 0;
    m_cmdTracksPrevSet->setEnabled(editable);
    if (editable)
        m_txtTracksPrev->setText(it->text(1));
}

// Does not ask what kind of row it changes: LvTracksPrev_Click disables Set when a heading is
// clicked, and eventFilter respects that for Enter.
void QueryWebPreview::cmdTracksPrevSet_Click()
{
    if (QTreeWidgetItem *it = m_lvTracksPrev->currentItem())
        it->setText(1, m_txtTracksPrev->text().trimmed());
    m_txtTracksPrev->clear();
}

} // namespace vl
