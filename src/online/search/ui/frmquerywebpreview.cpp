#include "online/search/ui/frmqueryweb.h"

#include "core/iconregistry.h"
#include "core/ui/frmcoverpreview.h"
#include "core/ui/listviewhelpers.h"
#include "online/search/searchrules.h"
#include "online/search/ui/frmquerywebrows.h"
#include "online/search/ui/querywebsearch.h"
#include "platform/httpfetch.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTreeWidget>

namespace vl {

using namespace querywebrows;

namespace {

constexpr qint64 kCoverMaxBytes = 8 * 1024 * 1024;
constexpr int kCoverTimeoutMs = 20000;

} // namespace

// ---- result tree and details ----

void frmQueryWeb::TV_NodeClick(QTreeWidgetItem *node)
{
    if (!node || !node->parent() || m_detailQueryRunning)
        return;
    m_detailQueryRunning = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    EnableSearchInputs(false);
    ClearPreview();

    const QVariant tag = node->data(0, LvTagRole);
    if (tag.typeId() == QMetaType::Int) {
        ShowItem(tag.toInt());
        FinishNodeClick();
        return;
    }
    // Details still to be fetched: the address becomes the page the link opens.
    const QString address = tag.toString();
    const QString site = node->parent()->data(0, LvTagRole).toString();
    node->setData(0, QueryWebSearch::NodeKeyRole, address);
    m_detailNode = node;
    const bool started = m_search->queryDetail(site, address, [this, node](std::optional<qint32> itemId, const QString &image, bool aborted) {
        m_sbPanel->clear();
        if (node != m_detailNode) // the tree was cleared meanwhile
            return;
        m_detailNode = nullptr;
        if (itemId) {
            node->setData(0, LvTagRole, *itemId);
            node->setData(0, LvIconKeyRole, image);
            node->setIcon(0, IconRegistry::icon(ImageList::IL16, image));
            ShowItem(*itemId);
        } else if (!aborted) {
            m_sbPanel->setText(QStringLiteral("No details could be read from this page."));
        }
        FinishNodeClick();
    });
    if (started)
        m_sbPanel->setText(QStringLiteral("Retrieving data....Press ESC to Abort"));
    else {
        m_detailNode = nullptr;
        FinishNodeClick();
    }
}

void frmQueryWeb::FinishNodeClick()
{
    UpdateKeepButton(1);
    UpdateKeepButton(3);
    EnableSearchInputs(true);
    QApplication::restoreOverrideCursor();
    m_detailQueryRunning = false;
}

void frmQueryWeb::ClearPreview()
{
    ClearDataRows(m_lvDataPrev);
    m_lvArtistPrev->clear();
    m_cmdCapitalize[1]->setEnabled(false);
    m_lvTracksPrev->clear();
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
    m_sbPanel->clear();
}

void frmQueryWeb::EnableSearchInputs(bool enabled)
{
    const QList<QWidget *> inputs{m_tsChoose,      m_tsSites,       m_tsData,        m_tsImport,  m_stSites,
                                  m_stData,        m_stImport,      m_picChoose[0],  m_picChoose[1], m_picButtons[0],
                                  m_picButtons[1], m_checkAll,      m_picGoto,       m_checkSynchro};
    for (QWidget *w : inputs)
        w->setEnabled(enabled);
}

void frmQueryWeb::ShowItem(qint32 itemId)
{
    ShowItemData(itemId);
    ShowItemArtists(itemId);
    ShowItemTracks(itemId);
}

void frmQueryWeb::ShowItemData(qint32 itemId)
{
    const auto preview = m_search->preview(itemId);
    if (!preview)
        return;
    const QStringList values{preview->title, preview->support, preview->label, preview->prodNbr,
                             preview->units, preview->price, preview->releaseDate, preview->barcode};
    for (int r = 0; r < values.size(); ++r)
        m_lvDataPrev->topLevelItem(r)->setText(1, values[r]);
    const bool hasCover = !preview->imageUrl.isEmpty();
    m_lvDataPrev->topLevelItem(RowImage - 1)->setText(1, hasCover ? QStringLiteral("Yes") : QStringLiteral("No"));
    setAllChecked(m_lvDataPrev, true);
    m_cmdDataSelect->setText(QStringLiteral("Uncheck all"));
    m_cmdDataSelect->setProperty("Tag", QStringLiteral("0"));
    m_lvDataPrev->topLevelItem(RowImage - 1)->setCheckState(0, hasCover ? Qt::Checked : Qt::Unchecked);
    if (hasCover)
        DownloadCover(preview->imageUrl);
}

void frmQueryWeb::ShowItemArtists(qint32 itemId)
{
    const auto preview = m_search->preview(itemId);
    if (preview)
        for (const QString &name : preview->artists)
            addRow(m_lvArtistPrev, {name, QString()}, true);
    setAllChecked(m_lvArtistPrev, true);
    m_cmdArtistSelect->setText(QStringLiteral("Uncheck all"));
    m_cmdArtistSelect->setProperty("Tag", QStringLiteral("0"));
    UpdateKeepButton(2);
}

void frmQueryWeb::ShowItemTracks(qint32 itemId)
{
    const auto preview = m_search->preview(itemId);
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
            setNumericTag(it, t.disc);
        }
    }
}

void frmQueryWeb::DownloadCover(const QString &address)
{
    // Only web addresses; the picture stays in memory and is read by its content.
    const QUrl url(address);
    if (!IsWebAddress(url))
        return;
    if (!m_net)
        m_net = new QNetworkAccessManager(this);
    m_sbPanel->setText(QStringLiteral("Retieving cover..."));
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(kCoverTimeoutMs);
    QNetworkReply *reply = m_net->get(request);
    m_coverReply = reply;
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kCoverMaxBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { coverArrived(reply); });
}

void frmQueryWeb::coverArrived(QNetworkReply *reply)
{
    reply->deleteLater();
    if (reply != m_coverReply)
        return;
    m_coverReply = nullptr;
    if (m_sbPanel->text() == QLatin1String("Retieving cover..."))
        m_sbPanel->clear();
    if (reply->error() != QNetworkReply::NoError)
        return;
    const QByteArray bytes = reply->read(kCoverMaxBytes + 1);
    if (bytes.size() > kCoverMaxBytes)
        return;
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(64); // megabytes: no decompression bomb
    const QImage picture = reader.read();
    if (picture.isNull())
        return;
    m_cover = picture;
    m_imgCover->setPixmap(QPixmap::fromImage(picture));
    m_coverTip = CoverInfoText(bytes.size(), picture.width(), picture.height());
    m_imgCover->setToolTip(m_coverTip);
}

// ---- preview editing ----

void frmQueryWeb::UpdateKeepButton(int which)
{
    switch (which) {
    case 1:
        m_cmdCapitalize[0]->setEnabled(LvCheckedCount(*m_lvDataPrev));
        break;
    case 2: {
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

void frmQueryWeb::SelectToggle(QPushButton *button, QTreeWidget *lv)
{
    if (lv->topLevelItemCount() == 0)
        return;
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

void frmQueryWeb::LvDataPrev_Click()
{
    m_txtDataPrev->clear();
    const QTreeWidgetItem *it = m_lvDataPrev->currentItem();
    if (it && it->text(0) != QLatin1String("Image:"))
        m_txtDataPrev->setText(it->text(1));
}

void frmQueryWeb::cmdDataPrevSet_Click()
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
    if (row == RowUnits && value.isEmpty())
        value = QStringLiteral("1");
    it->setText(1, value);
    UpdateKeepButton(1);
    m_txtDataPrev->clear();
}

void frmQueryWeb::LvArtistPrev_Click()
{
    const QTreeWidgetItem *it = m_lvArtistPrev->currentItem();
    if (!it)
        return;
    m_txtArtistPrev[0]->setText(it->text(0));
    m_txtArtistPrev[1]->setText(it->text(1));
}

void frmQueryWeb::cmdArtistPrevSet_Click()
{
    if (QTreeWidgetItem *it = m_lvArtistPrev->currentItem(); it && it->isSelected()) {
        it->setText(0, m_txtArtistPrev[0]->text().trimmed());
        it->setText(1, m_txtArtistPrev[1]->text().trimmed());
    }
    m_txtArtistPrev[0]->clear();
    m_txtArtistPrev[1]->clear();
}

void frmQueryWeb::SplitArtistNames()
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

void frmQueryWeb::SetArtistRole(const QString &role)
{
    for (QTreeWidgetItem *it : m_lvArtistPrev->selectedItems())
        setRole(it, role);
    UpdateKeepButton(2);
}

void frmQueryWeb::cmdArtistRemove_Click()
{
    for (int i = m_lvArtistPrev->topLevelItemCount() - 1; i >= 0; --i)
        if (m_lvArtistPrev->topLevelItem(i)->isSelected())
            delete m_lvArtistPrev->takeTopLevelItem(i);
}

void frmQueryWeb::LvTracksPrev_Click()
{
    m_txtTracksPrev->clear();
    const QTreeWidgetItem *it = m_lvTracksPrev->currentItem();
    const bool editable = it && numericTag(it) != 0;
    m_cmdTracksPrevSet->setEnabled(editable);
    if (editable)
        m_txtTracksPrev->setText(it->text(1));
}

void frmQueryWeb::cmdTracksPrevSet_Click()
{
    if (QTreeWidgetItem *it = m_lvTracksPrev->currentItem())
        it->setText(1, m_txtTracksPrev->text().trimmed());
    m_txtTracksPrev->clear();
}

void frmQueryWeb::ShowCoverPreview(const QImage &picture)
{
    if (picture.isNull())
        return;
    frmCoverPreview preview(this);
    preview.objPicture = picture;
    preview.run();
}

} // namespace vl
