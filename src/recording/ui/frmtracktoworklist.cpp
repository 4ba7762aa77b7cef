/*
 * Lets the user choose one composer and edit a list of track titles, and hands both back in the
 * Ret fields. Composers must be added before setTitles is called, because it counts them to
 * preselect a lone one. A change of composer or title runs canAccept through UpdateOkButton, and
 * the OK click runs it once more before it writes the results. Cancel writes nothing but RetBool.
 */
#include "recording/ui/frmtracktoworklist.h"

#include "core/ui/headerband.h"
#include "recording/ui/reclayout.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>

namespace vl {

namespace {
// The list takes 4800 - 1300 - 650 = 2850 of the height and so ends at 4150; the buttons start
// below it, at 4280.
constexpr int Width = 6600;
constexpr int Height = 4800;
} // namespace

frmTrackToWorklist::frmTrackToWorklist(QWidget *owner) : PlacedDialog(owner, QStringLiteral("frmTrackToWorklist"), true)
{
    makeFixed(Width, Height);
    setWindowTitle(QStringLiteral(" Tracks to worklist"));
    auto *band = new HeaderBand(this);
    band->setIconKey(QStringLiteral("TrackToWork"));
    band->setTitle(QStringLiteral("Tracks to Worklist"));
    band->setHint(QStringLiteral("Edit each track appropriately and choose the composer."));
    captionTw(this, QStringLiteral("Label1"), QStringLiteral("Composer"), 150, 850, 1000);
    m_cps = new QComboBox(this);
    m_cps->setObjectName(QStringLiteral("cboCps"));
    m_cps->setToolTip(QStringLiteral("Select the Composer to which assigning the works"));
    placeTw(m_cps, 1150, 850, Width - 1300, 315);
    connect(m_cps, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            UpdateOkButton();
    });
    m_list = recListView(this, QStringLiteral("LV"), 1, true);
    m_list->setHeaderHidden(true);
    m_list->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::SelectedClicked);
    placeTw(m_list, 150, 1300, Width - 300, Height - 1300 - 650);
    connect(m_list, &QTreeWidget::itemChanged, this, [this] { UpdateOkButton(); });

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOk"));
    m_ok->setDefault(true);
    m_ok->setEnabled(false);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setAutoDefault(false);
    placeTw(m_ok, Width - 2450, Height - 520, 1100, 360);
    placeTw(cancel, Width - 1250, Height - 520, 1100, 360);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (!canAccept())
            return;
        RetId = m_cps->currentData().toInt();
        RetName = m_cps->currentText();
        // Titles go out as typed. Spaces around them are ignored only in the blank test of
        // canAccept.
        RetValues.clear();
        for (int i = 0; i < m_list->topLevelItemCount(); ++i)
            RetValues << m_list->topLevelItem(i)->text(0);
        RetBool = true;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        RetBool = false;
        reject();
    });
}

void frmTrackToWorklist::addComposer(const QString &text, qint32 cpsId)
{
    // The first item added to an empty combo box becomes current by itself, so the index is put
    // back to -1. The flag keeps both changes from reaching UpdateOkButton.
    m_loading = true;
    m_cps->addItem(text, cpsId);
    m_cps->setCurrentIndex(-1);
    m_loading = false;
}

void frmTrackToWorklist::setTitles(const QStringList &titles)
{
    // With two or more composers the index stays as addComposer left it, so the user has to
    // choose.
    if (m_cps->count() == 1)
        m_cps->setCurrentIndex(0);
    m_list->clear();
    for (const QString &t : titles) {
        auto *item = new QTreeWidgetItem(m_list, {t});
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    UpdateOkButton();
}

bool frmTrackToWorklist::canAccept() const
{
    if (m_cps->currentIndex() < 0 || m_cps->currentText().isEmpty())
        return false;
    // A list without rows passes, so the composer alone decides then.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (m_list->topLevelItem(i)->text(0).trimmed().isEmpty())
            return false;
    return true;
}

void frmTrackToWorklist::UpdateOkButton()
{
    m_ok->setEnabled(canAccept());
}

} // namespace vl
