/*
 * Creates the two read-only position boxes and the zoom box, and keeps them and the card buttons
 * in the state that callers pass in. Position texts and button states flow inward through the
 * public methods; a choice in the zoom box flows outward as a ResizeForm command, provided the
 * active child is a frmPic window. The items of the zoom menu are worked out from that same child
 * and the box's current index.
 */
#include "mainwin/ui/cardtoolbars.h"

#include "core/cardcommands.h"
#include "core/cardkeys.h"
#include "core/configfile.h"
#include "core/iformwindow.h"
#include "mainwin/ui/ichildwindows.h"
#include "mainwin/ui/mainwinactions.h"
#include "mainwin/ui/mdiparts.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>

namespace vl {

namespace {

// The buttons of the two card toolbars.
QAction *MainWinActions::*const cardButtons[] = {
    &MainWinActions::imagesButton, &MainWinActions::back1Button, &MainWinActions::forward1Button,
    &MainWinActions::docsButton,   &MainWinActions::back2Button, &MainWinActions::forward2Button,
};

} // namespace

CardToolbars::CardToolbars(QObject *parent, const MainWinActions &actions, const IChildWindows &children)
    : QObject(parent), m_actions(actions), m_children(children)
{
    m_txtImage = new QLineEdit;
    m_txtImage->setObjectName(QStringLiteral("txtImage"));
    m_txtDoc = new QLineEdit;
    m_txtDoc->setObjectName(QStringLiteral("txtDoc"));
    for (QLineEdit *e : {m_txtImage, m_txtDoc}) {
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignCenter);
        e->setFixedWidth(twipsToPx(800));
        e->setFocusPolicy(Qt::NoFocus);
    }
    m_cboPic = new QComboBox;
    m_cboPic->setObjectName(QStringLiteral("cboPic"));
    m_cboPic->setToolTip(QStringLiteral("Resize active picture-box"));
    m_cboPic->setFixedWidth(twipsToPx(800) + 12);
    connect(m_cboPic, &QComboBox::activated, this, &CardToolbars::zoomChosen);
    // The menu pointer is read right here, so it must be set before this object is constructed,
    // unlike the buttons, which are looked up at each call.
    connect(actions.toolsZoomMenu, &QMenu::aboutToShow, this, &CardToolbars::EnableMnuZoom);
}

QWidget *CardToolbars::editor(const QString &key) const
{
    if (key == QLatin1String("txtImage"))
        return m_txtImage;
    if (key == QLatin1String("txtDoc"))
        return m_txtDoc;
    return m_cboPic;
}

// ---- Card toolbars ----

void CardToolbars::EnableTbrsCard()
{
    for (QAction *MainWinActions::*button : cardButtons)
        (m_actions.*button)->setEnabled(true);
    m_txtImage->setEnabled(true);
    m_txtDoc->setEnabled(true);
}

void CardToolbars::DisableAllTbrButtons()
{
    m_txtImage->clear();
    m_txtDoc->clear();
    for (QAction *MainWinActions::*button : cardButtons)
        (m_actions.*button)->setEnabled(false);
    m_txtImage->setEnabled(false);
    m_txtDoc->setEnabled(false);
}

void CardToolbars::ManageImagesDocsTextBox(const QString &imagePos, const QString &docPos, bool back1, bool forward1,
                                           bool back2, bool forward2)
{
    // A position of "-1" leaves its box blank; other text is shown as it comes, so "3" stays "3".
    const auto shown = [](const QString &t) { return t == QLatin1String("-1") ? QString() : t; };
    m_txtImage->setText(shown(imagePos));
    m_txtDoc->setText(shown(docPos));
    setItemsEnabled({{m_actions.back1Button, back1},
                     {m_actions.forward1Button, forward1},
                     {m_actions.back2Button, back2},
                     {m_actions.forward2Button, forward2}});
}

// ---- Zoom box and menu ----

void CardToolbars::EnableMnuZoom()
{
    IFormWindow *child = m_children.activeChild();
    const bool pic = child && child->formName() == QLatin1String("frmPic");
    // At index 1 zooming in is off and at index 10 zooming out is off; at index 5 both are on.
    // Without an active frmPic window all three items are off.
    const int index = m_cboPic->currentIndex();
    setItemsEnabled({{m_actions.toolsZoomIn, pic && index != 1},
                     {m_actions.toolsZoomOut, pic && index != 10},
                     {m_actions.toolsZoomNone, pic}});
}

void CardToolbars::FillZoomBox(const QStringList &entries, int selected)
{
    // Refilling moves the current index more than once (clearing, adding, selecting); the blocker
    // keeps the box's signals quiet until the function returns.
    const QSignalBlocker quiet(m_cboPic);
    m_cboPic->clear();
    m_cboPic->addItems(entries);
    m_cboPic->setCurrentIndex(selected);
}

void CardToolbars::EnableZoomBox(bool on)
{
    m_cboPic->setEnabled(on);
}

void CardToolbars::zoomChosen()
{
    IFormWindow *child = m_children.activeChild();
    if (!child || child->formName() != QLatin1String("frmPic"))
        return;
    // The window test comes first, so a choice made with no frmPic window active leaves the lock
    // set for a later one.
    if (LockCboPic) {
        LockCboPic = false;
        return;
    }
    CardCommandCall call{CardCommand::ResizeForm};
    call.zoom = qint16(LeadingNumber(m_cboPic->currentText()));
    call.index = qint16(m_cboPic->currentIndex());
    RunCardMenuCommand(call);
}

} // namespace vl
