/*
 * Creates the card's child controls once, from the constructor. Apart from the panel label they
 * get no place here; Form_Resize sets that later. The object names matter, as cardState reports
 * the focused control by its name.
 */
#include "card/ui/frmitem.h"

#include "card/ui/cardheadertabs.h"
#include "card/ui/cardpanelhosts.h"
#include "card/ui/cardwidgets.h"
#include "card/ui/frmitemparts.h"

// The card window's controls and their signals.

namespace vl {

using namespace cardwin;

// ---- Controls ----

void frmItem::buildControls()
{
    m_header = std::make_unique<CardHeaderTabs>(*this, m_kind);

    m_statusBar = new QWidget(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_labelBar = new CardLabel(m_statusBar);
    m_labelBar->setObjectName(QStringLiteral("LabelBar"));
    m_labelBar->setFont(cardFont("Tahoma", 8.25, true));
    // toggleSidePanel compares this very text to learn whether the panel is shown, so a change
    // here must be made there too.
    m_labelBar->setText(QStringLiteral("Hide panel"));
    m_labelBar->setCursor(Qt::PointingHandCursor);
    // Relative to the status bar, so the label moves along when Form_Resize moves the bar.
    setGeometryTwips(m_labelBar, 180, 60, 975, 195);
    connect(m_labelBar, &CardLabel::clicked, this, [this] { toggleSidePanel(); });

    m_picBar = new QWidget(this);
    m_picBar->setObjectName(QStringLiteral("PicBar"));
    m_lblImageName = plainLabel(m_picBar, QStringLiteral("lblImageName"));
    m_lblImageName->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_lblImageName->setWordWrap(true);
    m_imageBar = new QLabel(m_picBar);
    m_imageBar->setObjectName(QStringLiteral("ImageBar"));
    m_imageBar->setAlignment(Qt::AlignCenter);

    m_lblRight = plainLabel(this, QStringLiteral("lblRight"));

    m_panels = std::make_unique<CardPanelHosts>(*this, m_id, m_kind);
}

} // namespace vl
