/*
 * Fills the toolbars from the button table and keeps the card buttons, position boxes, zoom box
 * and tab strip in step with the open windows. wireToolbarButtons finds toolbars, menus and menu
 * items by object name, so these must exist first; it names each new action by its key, and the
 * enabling methods find the buttons by that key later. Most buttons run the command of a menu
 * item. A tab stores its window's form tag, which is the only link between the two.
 */
#include "mainwin/ui/mdi.h"

#include "core/cardcommands.h"
#include "core/cardkeys.h"
#include "core/configfile.h"
#include "core/iconregistry.h"
#include "core/iwindowregistry.h"
#include "core/launchers.h"
#include "mainwin/ui/mdimenus.h"
#include "mainwin/ui/mdiparts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

// The card toolbars, the zoom box and the tab strip of open windows.

namespace vl {

namespace {

// The buttons of the two card toolbars.
const char *const cardButtons[] = {"Images", "Back1", "Forward1", "Docs", "Back2", "Forward2"};

} // namespace

// ---- Toolbars ----

void MDI::wireToolbarButtons()
{
    // Buttons are appended as the table is read, so the order of its rows is the order on each
    // bar.
    for (const MdiToolbarButton &b : mdiToolbarButtons()) {
        auto *bar = findChild<QToolBar *>(QString::fromUtf16(b.toolbar));
        if (!bar)
            continue;
        const QString key = QString::fromUtf16(b.key);
        const QString item = QString::fromUtf16(b.item);
        const ImageList list = bar->objectName() == QLatin1String("tbrRadar") ? ImageList::ILRadar : ImageList::IL16;
        // The continue statements inside this switch move the loop on to the next button, so
        // separators and placeholders never reach the action code below.
        switch (b.style) {
        case MdiButtonStyle::Separator:
            bar->addSeparator();
            continue;
        // addWidget returns an action wrapping the widget. It is named with the Holder suffix so
        // that a search for the plain key does not return it. Any key other than the two text
        // boxes places the zoom box.
        case MdiButtonStyle::Placeholder:
            if (key == QLatin1String("txtImage"))
                bar->addWidget(m_txtImage)->setObjectName(key + QStringLiteral("Holder"));
            else if (key == QLatin1String("txtDoc"))
                bar->addWidget(m_txtDoc)->setObjectName(key + QStringLiteral("Holder"));
            else
                bar->addWidget(m_cboPic)->setObjectName(key + QStringLiteral("Holder"));
            continue;
        default:
            break;
        }
        auto *a =
            new QAction(IconRegistry::icon(list, QString::fromUtf16(b.image)), QString::fromUtf16(b.caption), bar);
        a->setObjectName(key);
        a->setToolTip(QString::fromUtf16(b.tooltip));
        a->setEnabled(!b.disabled);
        if (b.style == MdiButtonStyle::DropDown) {
            auto *button = new QToolButton(bar);
            button->setDefaultAction(a);
            button->setPopupMode(QToolButton::MenuButtonPopup);
            button->setAutoRaise(true);
            button->setObjectName(key + QStringLiteral("Button"));
            // The menu is found by the item's name plus Menu, so mnuCardImages leads to
            // mnuCardImagesMenu. The result may be null, which showDropDown checks.
            QMenu *menu = findChild<QMenu *>(item + QStringLiteral("Menu"));
            // Qt's own drop-down would not run the family's enabling first; ours does, below the band.
            connect(button, &QToolButton::triggered, this, [this, button, menu, key](QAction *chosen) {
                // The button's triggered signal also reports actions chosen from its menu. The
                // name test lets through only a click on the button itself, and only Images and
                // Docs open their menu that way.
                if (chosen->objectName() == key && (key == QLatin1String("Images") || key == QLatin1String("Docs")))
                    showDropDown(button, menu);
            });
            // setMenu does not take ownership, so the menu stays with its own parent.
            button->setMenu(menu);
            bar->addWidget(button);
            continue;
        }
        if (b.style == MdiButtonStyle::Check) {
            a->setCheckable(true);
            bar->addAction(a);
            // The bar creates the tool button when the action is added, so the widget can be
            // looked up only after addAction.
            if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(a)))
                button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            continue;
        }
        bar->addAction(a);
        // Unlike the other buttons, this one checks on each click that a frmItem window is active
        // and does nothing otherwise.
        if (key == QLatin1String("ToolsAmazon")) {
            connect(a, &QAction::triggered, this, [this, item] {
                IFormWindow *child = activeChild();
                if (child && child->formName() == QLatin1String("frmItem"))
                    runMenuItem(item);
            });
        } else if (QAction *menuItem = findChild<QAction *>(item)) {
            // The button runs its item's command even while the item waits for its menu's enabling.
            connect(a, &QAction::triggered, menuItem, [menuItem] {
                // trigger does nothing on a disabled action, so the item is enabled for the length
                // of the call and then put back as it was.
                const bool was = menuItem->isEnabled();
                menuItem->setEnabled(true);
                menuItem->trigger();
                menuItem->setEnabled(was);
            });
        }
    }
    // The toolbox switch.
    if (QAction *toggle = findChild<QAction *>(QStringLiteral("PicToolboxHideShow"))) {
        // toggled also fires when code changes the switch, so the tooltip follows every change.
        // Showing and hiding hang on triggered below, which setChecked does not emit.
        connect(toggle, &QAction::toggled, this, [toggle](bool on) {
            toggle->setToolTip(on ? QStringLiteral("Hide toolbox") : QStringLiteral("Show toolbox"));
        });
        connect(toggle, &QAction::triggered, this, [this](bool on) { on ? ShowToolbox() : HideToolbox(); });
    }
    m_radarButton = findChild<QAction *>(QStringLiteral("Radar"));
    if (m_radarButton) {
        // What the pointer over the released switch reads.
        m_radarButton->setToolTip(QStringLiteral("Enable RADAR"));
        connect(m_radarButton, &QAction::triggered, this, &MDI::setRadarOn);
    }
    for (QToolBar *bar : findChildren<QToolBar *>())
        bar->adjustSize();
}

void MDI::showDropDown(QToolButton *button, QMenu *menu)
{
    // The menu opens at the button's lower left corner: for a button 24 pixels high, 24 below its
    // top edge. exec returns only once the menu has closed.
    if (menu)
        menu->exec(button->mapToGlobal(QPoint(0, button->height())));
}

// ---- Card toolbars ----

void MDI::EnableTbrsCard()
{
    // Turns on all the buttons, Back and Forward included. ManageImagesDocsTextBox has to come
    // after this to narrow them to what the card allows.
    for (const char *key : cardButtons)
        if (QAction *a = findChild<QAction *>(QString::fromLatin1(key)))
            a->setEnabled(true);
    m_txtImage->setEnabled(true);
    m_txtDoc->setEnabled(true);
}

void MDI::DisableAllTbrButtons()
{
    // Clears the Show marks and both position texts too, so nothing of the last card stays
    // readable on the greyed bars.
    UncheckMnuShow();
    m_txtImage->clear();
    m_txtDoc->clear();
    for (const char *key : cardButtons)
        if (QAction *a = findChild<QAction *>(QString::fromLatin1(key)))
            a->setEnabled(false);
    m_txtImage->setEnabled(false);
    m_txtDoc->setEnabled(false);
}

void MDI::ManageImagesDocsTextBox(const QString &imagePos, const QString &docPos, bool back1, bool forward1, bool back2,
                                  bool forward2)
{
    // A position of "-1" means there is none and shows as an empty box; any other text, such as
    // "2", is shown unchanged.
    const auto shown = [](const QString &t) { return t == QLatin1String("-1") ? QString() : t; };
    m_txtImage->setText(shown(imagePos));
    m_txtDoc->setText(shown(docPos));
    // EnableMnuCard reads these four states back for the menu's Back and Forward items.
    setItemsEnabled(*this, {{"Back1", back1}, {"Forward1", forward1}, {"Back2", back2}, {"Forward2", forward2}});
}

// ---- Zoom box ----

void MDI::FillZoomBox(const QStringList &entries, int selected)
{
    // Clearing and refilling the box changes its current index; the blocker keeps those changes
    // from being signalled as if the user had chosen a zoom. It lifts when the method returns.
    const QSignalBlocker quiet(m_cboPic);
    m_cboPic->clear();
    m_cboPic->addItems(entries);
    m_cboPic->setCurrentIndex(selected);
}

void MDI::EnableZoomBox(bool on)
{
    m_cboPic->setEnabled(on);
}

void MDI::zoomChosen(int)
{
    IFormWindow *child = activeChild();
    if (!child || child->formName() != QLatin1String("frmPic"))
        return;
    // A one-shot lock: a set flag swallows a single change and is reset, so the next choice goes
    // through.
    if (LockCboPic) {
        LockCboPic = false;
        return;
    }
    CardCommandCall call{CardCommand::ResizeForm};
    // The call carries both the number read from the entry's text and the entry's index.
    call.zoom = qint16(LeadingNumber(m_cboPic->currentText()));
    call.index = qint16(m_cboPic->currentIndex());
    runCardItem(call);
}

// ---- Tab strip ----

void MDI::AddWindowTab(const QString &caption, const QString &tag, const QString &iconKey)
{
    QString shown = caption;
    // A single ampersand in a tab's text marks a shortcut letter and is not drawn, so "Duos &
    // Trios" is stored as "Duos && Trios".
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // Line breaks and other control characters would break the strip's single line.
    for (QChar &c : shown)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    const int i = m_ts->addTab(IconRegistry::icon(ImageList::IL16, iconKey), shown);
    // The tag is what AttivaTab, RimuoviTab and tabClicked compare; the caption is never used to
    // find a tab.
    m_ts->setTabData(i, tag);
    // The tooltip takes the caption as it came, without the doubled ampersands.
    m_ts->setTabToolTip(i, caption);
}

void MDI::AttivaTab(const QString &tag)
{
    // An unknown tag leaves the current tab as it is. The loop runs to the end, so with equal tags
    // the last one would be chosen.
    for (int i = 0; i < m_ts->count(); ++i)
        if (m_ts->tabData(i).toString() == tag)
            m_ts->setCurrentIndex(i);
}

void MDI::RimuoviTab(const QString &tag)
{
    for (int i = 0; i < m_ts->count(); ++i) {
        if (m_ts->tabData(i).toString() == tag) {
            // Removal shifts the later tabs down by one, so the loop stops here instead of going
            // on with old indexes.
            m_ts->removeTab(i);
            return;
        }
    }
}

void MDI::tabClicked(int index)
{
    // A negative index stands for no tab.
    if (index < 0)
        return;
    const QString tag = m_ts->tabData(index).toString();
    for (IFormWindow *w : windowRegistry().loadedWindows()) {
        // The form name is tested along with the tag, so a window of an untabbed kind with an
        // equal tag is not raised. If no loaded window matches, the click does nothing.
        if (isTabbedWindow(w->formName()) && w->formTag() == tag) {
            w->bringToFront();
            return;
        }
    }
}

} // namespace vl
