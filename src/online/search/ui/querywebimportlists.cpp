/*
 * Holds what the user keeps from a previewed recording and passes it to the import. The Keep
 * methods copy data from the preview into three lists and a cover image, then the Match methods
 * look the names up and store the ids found as numeric tags on the rows. Double-clicks let the
 * user replace a name by an existing one. cmdImport_Click gathers the texts, tags and cover into
 * one WebImportData and writes the resulting ids back. The rows of the data list are created by
 * layout, so it has to run before anything is kept, matched or imported.
 */
#include "online/search/ui/querywebimportlists.h"

#include "core/globals.h"
#include "core/launchers.h"
#include "core/referencelist.h"
#include "core/ui/listviewhelpers.h"
#include "core/ui/viewclicks.h"
#include "online/search/importmatching.h"
#include "online/search/searchrules.h"
#include "online/search/webimport.h"
#include "online/search/ui/frmquerywebrows.h"
#include "online/search/ui/querywebcontrols.h"
#include "online/search/ui/querywebpreview.h"
#include "online/search/ui/querywebsearch.h"
#include "platform/values/twips.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTreeWidget>

namespace vl {

using namespace querywebcontrols;
using namespace querywebrows;

// The page order fixes the indexes used throughout: 0 for the data, 1 for the artists, 2 for the
// tracks and 3 for the cover. The window and the search are held by reference and must outlive
// this object.
QueryWebImportLists::QueryWebImportLists(QWidget &window, QueryWebSearch &search, QWidget *specsPage,
                                         QWidget *artistsPage, QWidget *tracksPage, QWidget *coverPage)
    : m_window(window), m_search(search), m_pages{specsPage, artistsPage, tracksPage, coverPage}
{
    m_lvData = list(m_pages[0], QStringLiteral("LvData"), {QStringLiteral("Data"), QStringLiteral("Value")}, false);
    m_lvArtist =
        list(m_pages[1], QStringLiteral("LvArtist"), {QStringLiteral("Last Name"), QStringLiteral("First Name")}, true);
    m_lvTracks = list(m_pages[2], QStringLiteral("LvTracks"),
                      {QStringLiteral("#"), QStringLiteral("Title"), QStringLiteral("Time")}, false);
    // The kept tracks hide their selection without the focus; the other lists go on showing it.
    QPalette tracksPal = m_lvTracks->palette();
    tracksPal.setColor(QPalette::Inactive, QPalette::Highlight, tracksPal.color(QPalette::Base));
    tracksPal.setColor(QPalette::Inactive, QPalette::HighlightedText, tracksPal.color(QPalette::Text));
    m_lvTracks->setPalette(tracksPal);
    // Created before the cover label, so that the label is stacked above it.
    auto *shapeLarge = new QFrame(m_pages[3]);
    shapeLarge->setObjectName(QStringLiteral("ShapeCoverLarge"));
    shapeLarge->setFrameShape(QFrame::Box);
    m_imgCoverLarge = label(m_pages[3], QString(), 0, 0, 3200, 3200, QStringLiteral("imgCoverLarge"));
    m_imgCoverLarge->setScaledContents(true);
    m_imgCoverLarge->installEventFilter(this);
    // Without tracking, Qt sends mouse moves only while a button is down, and the tooltips set in
    // eventFilter would not follow. The filter sits on the viewport because that is the widget
    // that receives a list's mouse events.
    m_lvArtist->viewport()->setMouseTracking(true);
    m_lvArtist->viewport()->installEventFilter(this);
    m_lvData->viewport()->setMouseTracking(true);
    m_lvData->viewport()->installEventFilter(this);

    RightDoubleClickIsAPress(*m_lvArtist);
    connect(m_lvArtist, &QTreeWidget::itemDoubleClicked, this, [this] { LvArtist_DblClick(); });
    RightDoubleClickIsAPress(*m_lvData);
    connect(m_lvData, &QTreeWidget::itemDoubleClicked, this, [this] { LvData_DblClick(); });
}

QueryWebImportLists::~QueryWebImportLists() = default;

// The order matters: lists get their size first, then their columns, whose negative widths are
// taken from it. Meant to run once, since AddDataRows appends its rows on each call.
void QueryWebImportLists::layout()
{
    fillPage(m_lvData, m_pages[0]);
    frameOf(m_lvData, QStringLiteral("lblLvData"));
    fillPage(m_lvArtist, m_pages[1]);
    frameOf(m_lvArtist, QStringLiteral("lblLvArtist"));
    fillPage(m_lvTracks, m_pages[2]);
    frameOf(m_lvTracks, QStringLiteral("lblLvTracks"));
    {
        QWidget *page = m_pages[3];
        auto *shapeLarge = page->findChild<QFrame *>(QStringLiteral("ShapeCoverLarge"));
        // The cover's frame takes its geometry from the tracks list's frame, so that one has to be
        // made first.
        if (auto *frameLabel = m_pages[2]->findChild<QLabel *>(QStringLiteral("lblLvTracks")))
            shapeLarge->setGeometry(frameLabel->geometry());
        const int sw = pxToTwips(page->width());
        const int sh = pxToTwips(page->height());
        // Centres the cover: on a page 5000 twips wide the left edge is at (5000 - 3200) / 2 =
        // 900.
        place(m_imgCoverLarge, (sw - 3200) / 2, (sh - 3200) / 2, 3200, 3200);
    }
    sizeColumns(m_lvData, {1400, -1700});
    AddDataRows(m_lvData, false);
    // Has to follow AddDataRows, as it measures the captions.
    fitCaptionColumn(m_lvData);
    sizeColumns(m_lvArtist, {1700, -2000});
    sizeColumns(m_lvTracks, {300, -1500, 700});
}

bool QueryWebImportLists::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        if (watched == m_lvArtist->viewport()) {
            if (m_lvArtist->topLevelItemCount() > 0)
                m_lvArtist->setToolTip(QStringLiteral("Double-click to set the exact name"));
        } else if (watched == m_lvData->viewport()) {
            QTreeWidgetItem *it = m_lvData->currentItem();
            // The tip depends on the selected row, not on the one under the pointer. Rows count
            // from 1 here, which leaves 0 for no selection and so for an empty tip.
            const int row = it && it->isSelected() ? m_lvData->indexOfTopLevelItem(it) + 1 : 0;
            m_lvData->setToolTip(row == 1   ? QStringLiteral("DoubleClick to change the title")
                                 : row == 2 ? QStringLiteral("DoubleClick to get an existing support")
                                 : row == 3 ? QStringLiteral("DoubleClick to get an existing label")
                                            : QString());
        }
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == m_imgCoverLarge) {
        ShowCoverPreview(&m_window, m_coverLarge);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// ---- keeping and matching ----

void QueryWebImportLists::KeepSpecs(const QueryWebPreview &preview)
{
    // Rows are paired by position, so both lists must hold the same captions in the same order.
    // Unticked rows leave the value kept earlier as it is.
    const QTreeWidget *specsPrev = preview.LvDataPrev();
    const QImage cover = preview.cover();
    for (int r = 0; r < specsPrev->topLevelItemCount() && r < m_lvData->topLevelItemCount(); ++r)
        if (checked(specsPrev->topLevelItem(r)))
            m_lvData->topLevelItem(r)->setText(1, specsPrev->topLevelItem(r)->text(1));
    // The cover goes with the tick of the image row. If that row is ticked but the preview has no
    // cover, the one kept earlier is removed.
    if (checked(specsPrev->topLevelItem(RowImage - 1))) {
        m_coverLarge = cover;
        if (cover.isNull())
            m_imgCoverLarge->clear();
        else
            m_imgCoverLarge->setPixmap(QPixmap::fromImage(cover));
        m_imgCoverLarge->setToolTip(preview.coverTip());
    }
    // Runs whether or not these two rows were ticked, so their tags are looked up again from the
    // text now in the list.
    MatchLabel();
    MatchSupport();
}

void QueryWebImportLists::MatchLabel()
{
    // The Row constants count from 1 and tree rows from 0, hence the - 1 here and elsewhere.
    QTreeWidgetItem *row = m_lvData->topLevelItem(RowLabel - 1);
    const qint32 id = Cn ? FindLabelId(*Cn, row->text(1)) : 0;
    // Written even when nothing was found, so that the id of an earlier label does not stay behind
    // under a new text.
    setNumericTag(row, id);
    if (id > 0)
        row->setForeground(1, kBlue);
}

void QueryWebImportLists::MatchSupport()
{
    QTreeWidgetItem *row = m_lvData->topLevelItem(RowSupport - 1);
    const qint32 id = Cn ? FindSupportId(*Cn, row->text(1)) : 0;
    setNumericTag(row, id);
    if (id > 0)
        row->setForeground(1, kBlue);
}

bool QueryWebImportLists::IsArtistListed(const QString &last, const QString &first) const
{
    for (int i = 0; i < m_lvArtist->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = m_lvArtist->topLevelItem(i);
        // Both names must agree exactly, including case. The role is not compared, so a name
        // listed once is not added again under another role.
        if (it->text(0) == last && it->text(1) == first)
            return true;
    }
    return false;
}

// Adds to the artists already kept, so several previews can be combined; unticked and listed names
// are passed over.
void QueryWebImportLists::KeepArtists(const QueryWebPreview &preview)
{
    const QTreeWidget *artistsPrev = preview.LvArtistPrev();
    for (int i = 0; i < artistsPrev->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *prev = artistsPrev->topLevelItem(i);
        if (!checked(prev) || IsArtistListed(prev->text(0), prev->text(1)))
            continue;
        auto *it = addRow(m_lvArtist, {prev->text(0), prev->text(1)}, false);
        setRole(it, roleOf(prev));
    }
    MatchArtists();
}

// Goes through the whole list, including rows matched before. A row for which nothing is found
// keeps its tag and colour.
void QueryWebImportLists::MatchArtists()
{
    if (!Cn)
        return;
    for (int i = 0; i < m_lvArtist->topLevelItemCount(); ++i) {
        QTreeWidgetItem *it = m_lvArtist->topLevelItem(i);
        const QString role = roleOf(it);
        const QString last = it->text(0);
        const QString first = it->text(1);
        if (role == QLatin1String("c")) {
            if (const qint32 id = FindComposerId(*Cn, last, first)) {
                setRowColour(it, kBlue);
                setNumericTag(it, id);
                // A catalogue match replaces an earlier reference-list one.
                it->setData(1, LvCellTagRole, QVariant());
            } else if (const qint32 ref = m_search.refList().find(last, first)) {
                setRowColour(it, kDarkRed);
                setNumericTag(it, ref);
                it->setData(1, LvCellTagRole, QStringLiteral("VRC"));
            }
        } else if (role == QLatin1String("p")) {
            if (const qint32 id = FindPerformerId(*Cn, last, first)) {
                setRowColour(it, kBlue);
                setNumericTag(it, id);
            }
        }
    }
}

// Replaces the kept tracks as a whole, unlike KeepArtists, which adds. A preview without tracks
// leaves the kept ones alone.
void QueryWebImportLists::KeepTracks(const QueryWebPreview &preview)
{
    const QTreeWidget *tracksPrev = preview.LvTracksPrev();
    if (tracksPrev->topLevelItemCount() == 0)
        return;
    m_lvTracks->clear();
    for (int i = 0; i < tracksPrev->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *prev = tracksPrev->topLevelItem(i);
        auto *it = addRow(m_lvTracks, {prev->text(0), prev->text(1), prev->text(2)}, false);
        setNumericTag(it, numericTag(prev));
        it->setFont(1, prev->font(1));
    }
}

void QueryWebImportLists::LvArtist_DblClick()
{
    QTreeWidgetItem *it = m_lvArtist->currentItem();
    if (!it)
        return;
    // Any role other than "c" opens the performer choice.
    const QString kind = roleOf(it) == QLatin1String("c") ? QStringLiteral("Cps") : QStringLiteral("Pfr");
    const ChooseItemResult chosen = OpenNewFormChooseItem(kind);
    // Without a chosen id the row stays as it was.
    if (chosen.Id <= 0)
        return;
    setNumericTag(it, chosen.Id);
    it->setText(0, chosen.RetValue1);
    it->setText(1, chosen.RetValue2);
    setRowColour(it, kBlue);
    // The tag is now a catalogue id, so a reference-list mark from an earlier match has to go, or
    // the import would read the id as a reference-list number.
    it->setData(1, LvCellTagRole, QVariant());
}

// The title is free text and is edited, while the support and the label are picked from existing
// ones and bring their id along. Other rows do not react.
void QueryWebImportLists::LvData_DblClick()
{
    QTreeWidgetItem *it = m_lvData->currentItem();
    if (!it)
        return;
    const int row = m_lvData->indexOfTopLevelItem(it) + 1;
    if (row == RowTitle) {
        RenameImportTitle();
    } else if (row == RowSupport || row == RowLabel) {
        const ChooseItemResult chosen =
            OpenNewFormChooseItem(row == RowSupport ? QStringLiteral("Support") : QStringLiteral("Label"));
        if (chosen.Id > 0) {
            it->setText(1, chosen.RetValue1);
            it->setForeground(1, kBlue);
            setNumericTag(it, chosen.Id);
        }
    }
}

void QueryWebImportLists::RenameImportTitle()
{
    const QString title =
        OpenNewFormInputBox(QStringLiteral("Recordings"), QStringLiteral("  Rename recording"),
                            QStringLiteral("Recording title"), 250, m_lvData->topLevelItem(RowTitle - 1)->text(1),
                            QStringLiteral("Recordings"), QStringLiteral("Change the title of the recording"), false);
    // An empty answer keeps the old title, so the title cannot be blanked this way.
    if (!title.isEmpty())
        m_lvData->topLevelItem(RowTitle - 1)->setText(1, title);
}

// ---- import ----

bool QueryWebImportLists::cmdImport_Click()
{
    if (!Cn)
        return false;
    WebImportData data;
    // Takes the one-based Row constants and reads the value column.
    auto value = [this](int row) { return m_lvData->topLevelItem(row - 1)->text(1); };
    data.title = value(RowTitle);
    data.support = value(RowSupport);
    // A tag of 0 tells that the support was not matched to an existing one; the label's tag works
    // the same way.
    data.supportId = numericTag(m_lvData->topLevelItem(RowSupport - 1));
    data.label = value(RowLabel);
    data.labelId = numericTag(m_lvData->topLevelItem(RowLabel - 1));
    data.prodNbr = value(RowProdNbr);
    data.units = value(RowUnits);
    data.price = value(RowPrice);
    data.relDate = value(RowReleaseDate);
    data.barcode = value(RowBarcode);
    data.image = value(RowImage);
    data.cover = m_coverLarge;
    for (int i = 0; i < m_lvArtist->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = m_lvArtist->topLevelItem(i);
        // The mark left by MatchArtists becomes a flag here, because the id alone does not show
        // which list it belongs to.
        data.artists << WebImportArtist{it->text(0), it->text(1), roleOf(it), numericTag(it),
                                        it->data(1, LvCellTagRole).toString() == QLatin1String("VRC")};
    }
    for (int i = 0; i < m_lvTracks->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = m_lvTracks->topLevelItem(i);
        data.tracks << WebImportTrack{it->text(0), it->text(1), it->text(2), numericTag(it)};
    }

    // The data is read again after this call, as the import may fill in ids. The artists are still
    // in list order, which lets the loop below pair them with their rows by index.
    const WebImportResult result = WebImportCommand(
        *Cn, WebImportPlaces{DataFolders.Images, ReferenceList::path(ReferenceList::Kind::Composers)}, data);

    // Rows created by the import now name their catalogue rows, so a repeated import links them.
    setNumericTag(m_lvData->topLevelItem(RowSupport - 1), data.supportId);
    setNumericTag(m_lvData->topLevelItem(RowLabel - 1), data.labelId);
    for (int i = 0; i < m_lvArtist->topLevelItemCount() && i < data.artists.size(); ++i) {
        QTreeWidgetItem *it = m_lvArtist->topLevelItem(i);
        setNumericTag(it, data.artists[i].id);
        // An artist no longer flagged now carries a catalogue id, so the mark is dropped; for one
        // still flagged it has to stay with its number.
        if (!data.artists[i].fromReferenceList)
            it->setData(1, LvCellTagRole, QVariant());
    }
    return result.newSearch;
}

// ---- clearing ----

void QueryWebImportLists::clearAll()
{
    // Empties the values but keeps the rows, which the other methods reach by fixed position.
    // Artists and tracks have no fixed rows and are removed entirely.
    ClearDataRows(m_lvData);
    m_lvArtist->clear();
    m_lvTracks->clear();
    m_coverLarge = QImage();
    m_imgCoverLarge->clear();
    m_imgCoverLarge->setToolTip(QString());
}

// Tabs count from 1, in the order of the pages; any other number does nothing.
void QueryWebImportLists::cmdClearData_Click(int tab)
{
    switch (tab) {
    case 1:
        ClearDataRows(m_lvData);
        break;
    case 2:
        m_lvArtist->clear();
        break;
    case 3:
        m_lvTracks->clear();
        break;
    case 4:
        // The stored image must be dropped together with the displayed one, since the import and
        // the full-size preview both use m_coverLarge.
        m_coverLarge = QImage();
        m_imgCoverLarge->setToolTip(QString());
        m_imgCoverLarge->clear();
        break;
    default:
        break;
    }
}

void QueryWebImportLists::cmdDeleteData_Click()
{
    // Runs backwards because taking a row out moves the later ones up, and a forward loop would
    // skip the row after each deleted one. The item taken belongs to the caller, hence the delete.
    for (int i = m_lvArtist->topLevelItemCount() - 1; i >= 0; --i)
        if (m_lvArtist->topLevelItem(i)->isSelected())
            delete m_lvArtist->takeTopLevelItem(i);
}

} // namespace vl
