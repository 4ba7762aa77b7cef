#pragma once

#include "card/cardheader.h"
#include "card/cardkind.h"
#include "core/cardpanel.h"

#include <QObject>

#include <array>
#include <optional>

class QLabel;
class QWidget;

namespace vl {

class CardBand;
class CardLabel;
class TabShape;
class frmItem;

// The card's header band: the item's caption, subtitle and classification, and the tabs of its panels.
class CardHeaderTabs : public QObject
{
    Q_OBJECT
public:
    CardHeaderTabs(frmItem &card, std::optional<CardKind> kind);

    CardLabel *labelUp() const { return m_labelUp; }
    QLabel *labelRecSubTitle() const { return m_labelRecSubTitle; }
    QLabel *labelClass() const { return m_labelClass; }

    // The band across the card's width (twips), its tabs from tabsLeft on.
    void layout(int width, int tabsLeft);
    void ArrangeTabs();
    void setColors(const CardColors &c);
    // Marks a panel's tab active.
    void InvertiColoriLinguette(qint16 index);
    // A tab's click: the main window's Show handler of that panel.
    void lblShow_Click(qint16 index);

private:
    frmItem &m_card;
    std::optional<CardKind> m_kind;

    CardBand *m_picUp = nullptr;
    CardLabel *m_labelUp = nullptr;
    QLabel *m_labelRecSubTitle = nullptr;
    QLabel *m_labelClass = nullptr;
    QWidget *m_picShow = nullptr;
    std::array<TabShape *, CardPanelCount> m_shape{};
    std::array<CardLabel *, CardPanelCount> m_lblShow{};
};

} // namespace vl
