/*
 * Shows a recording's details in two panes of a splitter and fills them from the database through
 * the Load methods. The upper pane has the logo, the specifications (list 0) and the artists (list
 * 1); the lower one has two tabs over a stack with works (list 2) and tracks (list 3). A tab click
 * recolours the tabs, switches the stack and remembers the index, which ShowLastRecTab uses later.
 * Pane resizes come in through eventFilter, which recomputes positions in twips.
 */
#include "card/ui/cardrecordingview.h"

#include "card/recordingcontents.h"
#include "card/ui/cardlistview.h"
#include "card/ui/cardwidgets.h"
#include "card/ui/frmitemparts.h"
#include "core/cardkeys.h"
#include "core/globals.h"
#include "core/launchers.h"
#include "core/ui/splitter.h"
#include "platform/files/regularfile.h"

#include <QEvent>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QStackedWidget>

#include <algorithm>

// The recording card's contents, its label's logo, and the artists' cards.

namespace vl {

using namespace cardwin;

namespace {

// Larger logo files are not read: the logo keeps what it showed.
constexpr qint64 MaxLogoBytes = 8 * 1024 * 1024;
// Checked against the size the file declares, before the picture is decoded, so a small file that
// unfolds into a huge image is not expanded in memory.
constexpr int MaxLogoSide = 4000;

// The split view's list captions before the card's colours are read.
const QColor CaptionBlue = QColor(0xC0, 0xC0, 0xFF); // &H00FFC0C0

// The twips of the window's design.
constexpr int LogoSquare = 1800;
constexpr int SpecsHeight = 1550;

} // namespace

// The view is a child of its host, which deletes it. The panes get their filters before they have
// content, so later resizes reach the layout methods.
CardRecordingView::CardRecordingView(QWidget *host) : QObject(host)
{
    m_picToSplit = new Splitter(host, 1);
    m_picToSplit->setObjectName(QStringLiteral("picToSplit"));
    m_picUp3 = new QWidget;
    m_picUp3->setObjectName(QStringLiteral("picUp3"));
    m_picBottom3 = new QWidget;
    m_picBottom3->setObjectName(QStringLiteral("picBottom3"));
    m_picToSplit->setPanes(m_picUp3, m_picBottom3);
    m_picToSplit->setSplitterPos(DefaultRecSplitterPos);
    m_picUp3->installEventFilter(this);
    m_picBottom3->installEventFilter(this);
    m_imgLabel = new QLabel(m_picUp3);
    m_imgLabel->setObjectName(QStringLiteral("imgLabel"));
    m_imgLabel->setScaledContents(true);
    const std::array<const char *, 2> lvCaptions = {"   Recording specifications", "   Artists on recording"};
    for (int i = 0; i < 2; ++i) {
        m_lblLv[size_t(i)] = plainLabel(m_picUp3, indexed("lblLv", i), QString::fromLatin1(lvCaptions[size_t(i)]));
        m_lblLv[size_t(i)]->setFont(cardFont("Verdana", 9));
        setControlColors(m_lblLv[size_t(i)], CaptionBlue, Qt::black);
        m_lists[size_t(i)] = new CardListView(m_picUp3);
    }
    m_picLv = new QWidget(m_picBottom3);
    m_picLv->setObjectName(QStringLiteral("picLv"));
    const std::array<const char *, 2> recTabs = {"Works", "Tracks"};
    for (int i = 0; i < 2; ++i) {
        m_shapeRec[size_t(i)] = new TabShape(m_picLv);
        m_shapeRec[size_t(i)]->setObjectName(indexed("ShapeRec", i));
        // The second tab starts at 60 + 1260 = 1320 twips; PrepareTabs later moves the visible
        // ones to the left edge.
        setGeometryTwips(m_shapeRec[size_t(i)], 60 + i * 1260, 60, CardTabWidth, CardTabHeight);
        auto *l = new CardLabel(m_picLv);
        l->setObjectName(indexed("lblShapeRec", i));
        l->setFont(cardFont("Tahoma", 8.25));
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        l->setText(QString::fromLatin1(recTabs[size_t(i)]));
        l->setCursor(Qt::PointingHandCursor);
        connect(l, &CardLabel::clicked, this, [this, i] { lblShapeRec_Click(qint16(i)); });
        m_lblShapeRec[size_t(i)] = l;
    }
    m_recLists = new QStackedWidget(m_picBottom3);
    m_recLists->setObjectName(QStringLiteral("LvRecStack"));
    // The stack holds lists 2 and 3 as pages 0 and 1, so a tab's index is also its page index.
    for (int i = 2; i < 4; ++i) {
        auto *lv = new CardListView(m_recLists);
        m_lists[size_t(i)] = lv;
        m_recLists->addWidget(lv);
    }
}

// ---- Tabs and colours ----

void CardRecordingView::PrepareTabs()
{
    int x = 0;
    for (int i = 0; i < 2; ++i) {
        TabShape *s = m_shapeRec[size_t(i)];
        // The test is isHidden and not isVisible, because a tab in a window not yet shown is not
        // visible either. A hidden tab takes no room: with the first hidden, the second moves to 0
        // instead of CardTabWidth + 45.
        if (s->isHidden())
            continue;
        s->move(px(x), s->y());
        x = x + CardTabWidth + 45;
        // The label follows its shape but starts 30 twips lower, so it must be placed after the
        // move.
        m_lblShapeRec[size_t(i)]->setGeometry(s->x(), s->y() + px(30), s->width(), s->height() - px(30));
    }
}

void CardRecordingView::setColors(const CardColors &c)
{
    for (QLabel *l : m_lblLv)
        setControlColors(l, c.HC, c.FC);
    setControlColors(m_picLv, c.HC);
    for (int i = 0; i < 2; ++i) {
        m_shapeRec[size_t(i)]->setFillColor(c.HC);
        setControlColors(m_lblShapeRec[size_t(i)], {}, c.LC);
    }
}

void CardRecordingView::InvertiColoriLinguetteRec(qint16 index)
{
    // The colours are read afresh from the settings of the Rec kind. The active tab swaps the two:
    // LC fills it and HC writes its text, while the other has them the opposite way round.
    const CardColors rec = vl::LeggiColoriForm(ColorSettings, CardKind::Rec);
    for (int i = 0; i < 2; ++i) {
        // A hidden tab is not marked active, even when its index is the one asked for.
        const bool active = i == index && !m_lblShapeRec[size_t(i)]->isHidden();
        m_shapeRec[size_t(i)]->setFillColor(active ? rec.LC : rec.HC);
        setControlColors(m_lblShapeRec[size_t(i)], {}, active ? rec.HC : rec.LC);
    }
}

void CardRecordingView::lblShapeRec_Click(qint16 index)
{
    skipFailingStep([this, index] { InvertiColoriLinguetteRec(index); });
    if (index == 0 || index == 1)
        m_recLists->setCurrentIndex(index);
    // The index is remembered after the switch, for LastStateRec and ShowLastRecTab to read.
    m_lastStateRec = index;
}

void CardRecordingView::ShowLastRecTab()
{
    // The remembered value can be set from outside, so whatever is not 1 falls back to the first
    // page.
    const qint16 tab = m_lastStateRec == 1 ? 1 : 0;
    InvertiColoriLinguetteRec(m_lastStateRec);
    m_recLists->setCurrentIndex(tab);
}

// ---- Layout ----

bool CardRecordingView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == m_picUp3)
            skipFailingStep([this] { layoutUpperPane(); });
        if (watched == m_picBottom3)
            skipFailingStep([this] { layoutLowerPane(); });
    }
    return QObject::eventFilter(watched, event);
}

void CardRecordingView::layoutUpperPane()
{
    // For a pane of 9000 by 6000 twips, the specifications are 7200 wide and run from y 300 to
    // 1850, the artists' caption ends at 2150, and their list gets 6000 - 2150 - 30 = 3820. The
    // 1800 left free at the side is the logo's.
    const int w = pxToTwips(m_picUp3->width());
    const int h = pxToTwips(m_picUp3->height());
    setGeometryTwips(m_lblLv[0], LogoSquare, 0, w - LogoSquare, 300);
    int y = 300;
    CardListView *specs = list(0);
    setGeometryTwips(specs, LogoSquare, y, w - LogoSquare, SpecsHeight);
    // The second column takes the width the first leaves, less 300 twips, and a narrow pane gives
    // 0 instead of a negative width.
    specs->setColumnWidth(1, std::max(0, specs->width() - specs->columnWidth(0) - px(300)));
    y += SpecsHeight;
    setGeometryTwips(m_lblLv[1], 0, y, w, 300);
    y += 300;
    setGeometryTwips(list(1), 0, y, w, h - y - 30);
}

void CardRecordingView::layoutLowerPane()
{
    const int w = pxToTwips(m_picBottom3->width());
    const int h = pxToTwips(m_picBottom3->height());
    setGeometryTwips(m_picLv, 0, 0, w, 300);
    const int y = 300 + 100;
    setGeometryTwips(m_recLists, 0, y, w, h - y);
    // The stack sizes only its current page, so both lists are resized here and the hidden one
    // already fits when its tab is clicked.
    for (int i = 0; i < m_recLists->count(); ++i)
        m_recLists->widget(i)->resize(m_recLists->size());
}

// ---- Contents ----

void CardRecordingView::LoadRecSpecs(Connection &cn, qint32 recId)
{
    const RecSpecs specs = RecSpecsInLv(cn, recId);
    // Without a matching recording, the rows and logo shown before stay as they are.
    if (!specs.found)
        return;
    list(0)->listModel()->setRows(specs.rows);
    // The first column must be fitted before layoutUpperPane runs, because the second column's
    // width is computed from it.
    list(0)->resizeColumnToContents(0);
    layoutUpperPane();
    if (specs.labelId > 0)
        showLabelLogo(specs.labelId);
}

void CardRecordingView::LoadRecArtists(Connection &cn, qint32 recId)
{
    list(1)->listModel()->setRows(RecArtistsInLv(cn, recId));
}

void CardRecordingView::LoadRecContents(Connection &cn, qint32 recId)
{
    CardListView *lv = list(2);
    lv->listModel()->setRows(RecContentsInLv(cn, recId));
    lv->autoSizeColumns();
    // This comes after the automatic sizing, which would otherwise replace the fixed width of the
    // first column.
    lv->setColumnWidth(0, px(400));
}

void CardRecordingView::LoadRecTracks(Connection &cn, qint32 recId)
{
    CardListView *lv = list(3);
    lv->listModel()->setRows(RecTracksInLv(cn, recId, false));
    lv->autoSizeColumns();
    lv->setColumnWidth(0, px(400));
}

void CardRecordingView::showLabelLogo(qint32 labelId)
{
    const QString path = LabelLogoFile(DataFolders.Labels, labelId);
    QFile file;
    // A file of exactly 8 MB is still read. The size is tested on the opened file, so it belongs
    // to the same file the reader gets.
    if (!RegularFile::openOrTell(path, file) || file.size() > MaxLogoBytes)
        return;
    // Read by content, whatever the file's name says; a file that is no picture keeps the previous logo.
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    // An image format that cannot state its size before decoding gives an invalid size here and is
    // turned down.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > MaxLogoSide || size.height() > MaxLogoSide)
        return;
    const QImage image = reader.read();
    if (image.isNull())
        return;
    m_logo = QPixmap::fromImage(image);
    FitLabelLogo();
}

void CardRecordingView::FitLabelLogo()
{
    // The free function of the same name works in twips, so the pixmap's size is converted on the
    // way in and the rectangle on the way out. The label scales its contents, so the rectangle
    // decides the size the logo is drawn at.
    const LogoRect r = vl::FitLabelLogo(pxToTwips(m_logo.width()), pxToTwips(m_logo.height()));
    m_imgLabel->setPixmap(m_logo);
    m_imgLabel->setGeometry(twipsToPx(r.left), twipsToPx(r.top), twipsToPx(r.width), twipsToPx(r.height));
}

bool CardRecordingView::CountArtists() const
{
    // The rows are copied out of the model because the free function judges a plain list, so the
    // answer reflects what the artists' list holds now, not the database.
    const ItemListModel *m = list(1)->listModel();
    QList<ItemListRow> rows;
    for (int r = 0; r < m->rowCount(); ++r)
        rows << m->row(r);
    return vl::CountArtists(rows);
}

void CardRecordingView::GoToArtistCard()
{
    // As with relations, the tag supplies both the id and the kind, so the card opened depends on
    // the row and not on this view.
    const QString tag = list(1)->selectedTag();
    if (!tag.isEmpty())
        OpenCard(qint32(KeyNumber(tag)), TipoFromKey(tag));
}

} // namespace vl
