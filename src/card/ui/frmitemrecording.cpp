/*
 * Fills a recording card's four lists from the database and shows the logo of its label. Each load
 * replaces the rows of its own list, so it can be repeated to refresh the card. The logo passes
 * several checks before it replaces the one shown. The rest opens the card of a selected artist or
 * relation and runs the dialogs that edit the item.
 */
#include "card/ui/frmitem.h"

#include "card/recordingcontents.h"
#include "card/ui/cardlistview.h"
#include "card/ui/frmitemparts.h"
#include "core/cardkeys.h"
#include "core/globals.h"
#include "core/itemkind.h"
#include "core/launchers.h"
#include "items/cmit.h"
#include "items/ui/frmnewrelations.h"
#include "items/ui/programitems.h"
#include "platform/iinteractive.h"
#include "platform/regularfile.h"

#include <QFile>
#include <QImageReader>
#include <QLabel>

// The recording card's contents, its label's logo, and the artists' and relations' cards.

namespace vl {

using namespace cardwin;

namespace {

// Larger logo files are not read: the logo keeps what it showed.
constexpr qint64 MaxLogoBytes = 8 * 1024 * 1024;
// Bounds the memory a small but highly compressed file can claim: at four bytes a pixel, 4000 by
// 4000 takes 64,000,000 bytes.
constexpr int MaxLogoSide = 4000;

} // namespace

void frmItem::LoadRecSpecs()
{
    if (!Cn)
        return;
    const RecSpecs specs = RecSpecsInLv(*Cn, m_id);
    // A recording that is not found leaves the list and the logo as they were.
    if (!specs.found)
        return;
    list(CardList::LvRec0)->listModel()->setRows(specs.rows);
    list(CardList::LvRec0)->resizeColumnToContents(0);
    // Follows the new rows and the column width, so the pane is laid out with the final list
    // contents.
    layoutUpperPane();
    // Ids of 0 or less mean no label; no file is looked for and a logo already shown stays.
    if (specs.labelId > 0)
        showLabelLogo(specs.labelId);
}

void frmItem::LoadRecArtists()
{
    if (Cn)
        list(CardList::LvRec1)->listModel()->setRows(RecArtistsInLv(*Cn, m_id));
}

void frmItem::LoadRecContents()
{
    if (!Cn)
        return;
    CardListView *lv = list(CardList::LvRec2);
    lv->listModel()->setRows(RecContentsInLv(*Cn, m_id));
    lv->autoSizeColumns();
    // Set after autoSizeColumns, which could otherwise replace this fixed width.
    lv->setColumnWidth(0, px(400));
}

void frmItem::LoadRecTracks()
{
    if (!Cn)
        return;
    CardListView *lv = list(CardList::LvRec3);
    lv->listModel()->setRows(RecTracksInLv(*Cn, m_id, false));
    lv->autoSizeColumns();
    lv->setColumnWidth(0, px(400));
}

void frmItem::RefreshRecordingContents()
{
    LoadRecData();
    LoadRecSpecs();
    LoadRecArtists();
    LoadRecContents();
    LoadRecTracks();
}

void frmItem::showLabelLogo(qint32 labelId)
{
    const QString path = LabelLogoFile(DataFolders.Labels, labelId);
    QFile file;
    // The file's size is checked before a byte of the picture is decoded.
    if (!RegularFile::openOrTell(path, file) || file.size() > MaxLogoBytes)
        return;
    // Read by content, whatever the file's name says; a file that is no picture keeps the previous logo.
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    // Asks for the dimensions without decoding the image. A format that cannot tell them gives an
    // invalid size and is refused, as is a picture of 4001 by 10, while 4000 by 4000 passes.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > MaxLogoSide || size.height() > MaxLogoSide)
        return;
    const QImage image = reader.read();
    // A damaged file can announce a valid size and still fail to decode; m_logo is assigned only
    // after this test.
    if (image.isNull())
        return;
    m_logo = QPixmap::fromImage(image);
    FitLabelLogo();
}

void frmItem::FitLabelLogo()
{
    // The calculation works in twips on both sides, so the pixmap's pixels are converted on the
    // way in and the rectangle on the way out.
    const LogoRect r = vl::FitLabelLogo(pxToTwips(m_logo.width()), pxToTwips(m_logo.height()));
    m_imgLabel->setPixmap(m_logo);
    m_imgLabel->setGeometry(twipsToPx(r.left), twipsToPx(r.top), twipsToPx(r.width), twipsToPx(r.height));
}

bool frmItem::CountArtists() const
{
    const ItemListModel *m = list(CardList::LvRec1)->listModel();
    QList<ItemListRow> rows;
    // Copies the rows out of the model, since the free CountArtists works on a plain list.
    for (int r = 0; r < m->rowCount(); ++r)
        rows << m->row(r);
    return vl::CountArtists(rows);
}

void frmItem::GoToArtistCard()
{
    const QString tag = list(CardList::LvRec1)->selectedTag();
    // The tag carries both the number and the kind of the card to open; with nothing selected it
    // is empty and no card opens.
    if (!tag.isEmpty())
        OpenCard(qint32(KeyNumber(tag)), TipoFromKey(tag));
}

void frmItem::GoToRelationCard()
{
    const QString tag = list(CardList::LV7)->selectedTag();
    if (!tag.isEmpty())
        OpenCard(qint32(KeyNumber(tag)), TipoFromKey(tag));
}

void frmItem::Manage_Relations()
{
    frmNewRelations dialog(QWidget::window() != this ? QWidget::window() : nullptr);
    dialog.Id = m_id;
    dialog.Tipo = m_tipo;
    // The caption comes from LoadItemData, so the dialog shows the name as last loaded.
    dialog.Nome = m_caption.trimmed();
    dialog.runModal();
    if (dialog.RetBool)
        LoadRelations();
}

void frmItem::ModificaItem()
{
    const qint16 kind = ItemKind::fromCardKind(m_tipo);
    if (kind == 0)
        return;
    skipFailingStep([this, kind] { ProgramItems().ModificaItem(kind, m_id, QString()); });
}

} // namespace vl
