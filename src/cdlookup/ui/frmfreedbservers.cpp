/*
 * Builds a modal picker whose constructor does nearly all the work: it creates the band, frame and
 * list, fetches the sites, then places the controls. Each site line becomes one caption through
 * RowText, and the caption is the only record of the host, so HostFromCaption has to undo what
 * RowText puts together. A fetch without sites leaves m_listFilled false, which the caller reads
 * through Success() before showing the dialog.
 */
#include "cdlookup/ui/frmfreedbservers.h"

#include "cdlookup/clsfreedb.h"
#include "cdlookup/splitatblanks.h"
#include "core/iconregistry.h"
#include "core/ui/headerband.h"
#include "core/ui/viewclicks.h"
#include "platform/values/twips.h"

#include <QFrame>
#include <QHeaderView>
#include <QTreeWidget>

namespace vl {

namespace {

// The band is taller here than in the other dialogs.
constexpr int kBandTwips = 1020;

} // namespace

frmFreeDbServers::frmFreeDbServers(QWidget *parent) : PlacedDialog(parent, QStringLiteral("frmFreeDbServers"), false)
{
    resize(twipsToPx(7200), twipsToPx(5400));
    setWindowIcon(IconRegistry::icon(ImageList::IL16, QStringLiteral("FreeDB")));
    setWindowTitle(QStringLiteral(" FreeDB servers"));

    m_band = new HeaderBand(this);
    m_band->setFixedHeight(twipsToPx(kBandTwips));
    m_band->setTextLefts(1800, 2100);
    m_band->setIconKey(QStringLiteral("FreeDB"));
    m_band->setTitle(QStringLiteral("List of FreeDB servers"));
    m_band->setHint(QStringLiteral("Double-click on item to choose the server"));

    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("Frame"));
    m_frame->setFrameShape(QFrame::StyledPanel);

    m_lv = new QTreeWidget(m_frame);
    m_lv->setObjectName(QStringLiteral("LV"));
    m_lv->setColumnCount(1);
    m_lv->setHeaderHidden(true);
    m_lv->setRootIsDecorated(false);
    m_lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lv->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lv->setIconSize(QSize(16, 16));
    RightDoubleClickIsAPress(*m_lv);
    connect(m_lv, &QTreeWidget::doubleClicked, this, [this] { LV_DblClick(); });

    FillServerList();
    layoutControls();
}

QString frmFreeDbServers::RowText(const QString &siteLine)
{
    // Fields 0 to 5 are host, protocol, port, address, latitude and longitude, so the description
    // starts at index 6 and is joined again from its separate words.
    const QStringList parts = splitAtBlanks(siteLine, 15);

    QString description;
    for (qsizetype i = 6; i < parts.size(); ++i)
        description += u' ' + parts[i];
    return parts[0] + QStringLiteral("  (") + description.trimmed() + u')';
}

QString frmFreeDbServers::HostFromCaption(const QString &caption)
{
    // RowText puts two blanks and "(" after the host, so "host  (Some City)" is cut at the bracket
    // and trimmed to "host". A caption without a bracket is used whole.
    const qsizetype p = caption.indexOf(u'(');
    return (p < 0 ? caption : caption.left(p)).trimmed();
}

void frmFreeDbServers::FillServerList()
{
    clsFreeDb client;
    QStringList sites;
    const int n = client.GetServerSites(sites);
    if (n < 1)
        return;
    m_listFilled = true;
    const QIcon icon = IconRegistry::icon(ImageList::IL16, QStringLiteral("FreeDB"));
    for (const QString &line : std::as_const(sites)) {
        auto *item = new QTreeWidgetItem(m_lv, {RowText(line)});
        item->setIcon(0, icon);
    }
}

void frmFreeDbServers::LV_DblClick()
{
    if (m_lv->topLevelItemCount() == 0 || m_lv->selectedItems().isEmpty())
        return;
    // The host is stored before accept() closes the dialog, so NomeServer() already has it when
    // the caller resumes.
    m_chosenHost = HostFromCaption(m_lv->selectedItems().first()->text(0));
    accept();
}

void frmFreeDbServers::resizeEvent(QResizeEvent *event)
{
    PlacedDialog::resizeEvent(event);
    layoutControls();
}

// Needs all three widgets, so the constructor calls it last. The list's coordinates are relative
// to the frame, its parent.
void frmFreeDbServers::layoutControls()
{
    const int band = m_band->height();
    m_frame->setGeometry(twipsToPx(120), band, width() - twipsToPx(240), height() - band);
    m_lv->setGeometry(twipsToPx(30), twipsToPx(130), m_frame->width() - twipsToPx(60),
                      m_frame->height() - twipsToPx(170));
    // Set after the list's geometry, because the viewport width follows from it.
    m_lv->setColumnWidth(0, m_lv->viewport()->width());
}

} // namespace vl
