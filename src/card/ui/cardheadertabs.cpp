/*
 * Builds and runs the top band of a card window: title, subtitle, class text and a strip of
 * clickable panel tabs. The constructor creates the widgets and connects the mouse signals, layout
 * places the band, and ArrangeTabs shows and places the tabs for the card's kind. A tab is a
 * TabShape with a CardLabel over it, held at the same index in two arrays, and that index is also
 * the panel's number. A click recolours the tabs, then switches the panel through the main window
 * or directly on the card.
 */
#include "card/ui/cardheadertabs.h"

#include "card/cardlists.h"
#include "card/ui/cardwidgets.h"
#include "card/ui/frmitem.h"
#include "card/ui/frmitemparts.h"
#include "core/globals.h"
#include "core/imainwindow.h"
#include "core/ui/windowhelpers.h"

#include <QMdiSubWindow>

// The card window's header band and its panel tabs.

namespace vl {

using namespace cardwin;

namespace {

// The twips of the window's design.
constexpr int TabStripHeight = 360;

} // namespace

CardHeaderTabs::CardHeaderTabs(frmItem &card, std::optional<CardKind> kind) : m_card(card), m_kind(kind)
{
    // The widgets are owned through their Qt parents: the band belongs to the card, and the labels
    // and the tab strip to the band, so they are deleted with it.
    m_picUp = new CardBand(&card);
    m_picUp->setObjectName(QStringLiteral("picUp"));
    m_labelUp = new CardLabel(m_picUp);
    m_labelUp->setObjectName(QStringLiteral("LabelUp"));
    m_labelUp->setFont(cardFont("Tahoma", 15.75));
    m_labelRecSubTitle = plainLabel(m_picUp, QStringLiteral("LabelRecSubTitle"));
    m_labelRecSubTitle->setFont(cardFont("Tahoma", 8.25));
    m_labelClass = plainLabel(m_picUp, QStringLiteral("LabelClass"));
    m_labelClass->setFont(cardFont("Verdana", 8.25));
    m_labelClass->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_labelClass->setWordWrap(true);
    m_picShow = new QWidget(m_picUp);
    m_picShow->setObjectName(QStringLiteral("picShow"));
    for (int i = 0; i < CardPanelCount; ++i) {
        m_shape[size_t(i)] = new TabShape(m_picShow);
        m_shape[size_t(i)]->setObjectName(indexed("Shape", i));
        auto *l = new CardLabel(m_picShow);
        l->setObjectName(indexed("lblShow", i));
        l->setFont(cardFont("Tahoma", 8.25));
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        l->setText(cardPanelCaption(CardPanel(i)));
        l->setCursor(Qt::PointingHandCursor);
        // The index is captured by value, so each label keeps its own panel number after the loop
        // has ended.
        connect(l, &CardLabel::clicked, this, [this, i] { lblShow_Click(qint16(i)); });
        m_lblShow[size_t(i)] = l;
    }
    connect(m_picUp, &CardBand::doubleClicked, this, [this] {
        skipFailingStep([this] {
            // The cast gives null when the card's parent is not an MDI subwindow, and the double
            // click then does nothing.
            if (auto *sub = qobject_cast<QMdiSubWindow *>(m_card.parentWidget()))
                FitFormToMdi(*sub);
        });
    });
    connect(m_picUp, &CardBand::rightPressed, this, [] {
        if (IMainWindow *mw = mainWindow())
            skipFailingStep([mw] { mw->ShowCardPopup(CardMenu::Window); });
    });
    connect(m_labelUp, &CardLabel::doubleClicked, this, [this] { m_card.ModificaItem(); });
    connect(m_labelUp, &CardLabel::rightPressed, this, [] {
        if (IMainWindow *mw = mainWindow())
            skipFailingStep([mw] { mw->ShowCardPopup(CardMenu::Show); });
    });
}

void CardHeaderTabs::layout(int width, int tabsLeft)
{
    const int w = width;
    skipFailingStep([&] { setGeometryTwips(m_picUp, 0, 0, w, CardHeaderHeight); });
    // The title is only moved here; its size is not set, unlike that of the other parts.
    skipFailingStep([&] { m_labelUp->move(px(300), px(200)); });
    skipFailingStep([&] { setGeometryTwips(m_labelRecSubTitle, 600, 600, w, 300); });
    // Leaves 300 twips free on both sides: at a width of 9000 the text is 8400 wide and ends at
    // 8700.
    skipFailingStep([&] { setGeometryTwips(m_labelClass, 300, 900, w - 600, 600); });
    const int tabsWidth = 7 * (CardTabWidth + 45) + 60;
    // The strip sits on the band's lower edge, and its width follows from the tab width, not from
    // the window's.
    skipFailingStep(
        [&] { setGeometryTwips(m_picShow, tabsLeft, CardHeaderHeight - TabStripHeight, tabsWidth, TabStripHeight); });
}

void CardHeaderTabs::ArrangeTabs()
{
    // A card of an unknown kind shows the tabs every kind has, as a custom item does.
    for (const CardTab &tab : vl::ArrangeTabs(m_kind.value_or(CardKind::UserDef))) {
        const auto i = size_t(static_cast<int>(tab.panel));
        m_shape[i]->setVisible(tab.visible);
        m_lblShow[i]->setVisible(tab.visible);
        setGeometryTwips(m_shape[i], tab.left, CardTabTop, CardTabWidth, CardTabHeight);
        // The label starts 30 twips below the shape's top and is 30 shorter, so both end at the
        // same lower edge.
        setGeometryTwips(m_lblShow[i], tab.left, CardTabTop + 30, CardTabWidth, CardTabHeight - 30);
        // Keeps the caption above its shape, where it stays readable and receives the click.
        m_lblShow[i]->raise();
    }
}

void CardHeaderTabs::setColors(const CardColors &c)
{
    for (QWidget *w : {static_cast<QWidget *>(m_picUp), static_cast<QWidget *>(m_labelClass),
                       static_cast<QWidget *>(m_labelRecSubTitle), m_picShow})
        setControlColors(w, c.BC);
    // Gives every tab its inactive colours, so a highlighted tab loses its mark until
    // InvertiColoriLinguette runs again.
    for (int i = 0; i < CardPanelCount; ++i) {
        m_shape[size_t(i)]->setFillColor(c.BC);
        setControlColors(m_lblShow[size_t(i)], {}, c.LC);
    }
    for (QWidget *w : {static_cast<QWidget *>(m_labelUp), static_cast<QWidget *>(m_labelClass),
                       static_cast<QWidget *>(m_labelRecSubTitle)})
        setControlColors(w, {}, c.FC);
}

void CardHeaderTabs::InvertiColoriLinguette(qint16 index)
{
    // The colours are loaded by kind, so a card without one keeps its tabs as they are.
    if (!m_kind)
        return;
    const CardColors c = vl::LeggiColoriForm(ColorSettings, *m_kind);
    for (int i = 0; i < CardPanelCount; ++i) {
        // isHidden() tells whether the tab itself was hidden, even while the window is not yet on
        // screen, when isVisible() would be false for all tabs. An index that belongs to a hidden
        // tab leaves no tab highlighted.
        const bool active = i == index && !m_lblShow[size_t(i)]->isHidden();
        // The active tab swaps the two colours, LC as fill and BC as text. All tabs are painted on
        // each call, so the previously active one goes back to normal.
        m_shape[size_t(i)]->setFillColor(active ? c.LC : c.BC);
        setControlColors(m_lblShow[size_t(i)], {}, active ? c.BC : c.LC);
    }
}

void CardHeaderTabs::lblShow_Click(qint16 index)
{
    const std::optional<CardPanel> panel = cardPanelFromIndex(index);
    if (!panel)
        return;
    skipFailingStep([this, index] { InvertiColoriLinguette(index); });
    // The Show handlers act on the active child: this card, once the main window knows it as such.
    IMainWindow *mw = mainWindow();
    // The main window is used only if its active child is this card; otherwise ShowPanel could
    // switch another card. The separate null check keeps two null pointers from counting as a
    // match.
    if (mw && mw->activeChild() && mw->activeChild() == m_card.form())
        skipFailingStep([mw, panel] { mw->ShowPanel(*panel); });
    else
        SwitchCardPanel(m_card, *panel);
}

} // namespace vl
