#pragma once

#include "core/cardpanel.h"
#include "core/iformwindow.h"
#include "core/iprogressbar.h"

#include <QSize>
#include <QString>
#include <QStringList>

namespace vl {

// What the shared procedures use of the main window. Installed by the main window when it loads.
class IMainWindow
{
public:
    virtual ~IMainWindow() = default;
    virtual qint16 listKind() const = 0;        // the ItemKind the item list shows
    virtual bool isItemListVisible() const = 0; // the item list LV2 is shown
    virtual void PopolaLV2(qint32 selectId) = 0;
    virtual IProgressBar *mainProgressBar() = 0;
    virtual void setProgressHolderVisible(bool visible) = 0;
    virtual void setStatusText(const QString &text) = 0;
    // The background of the window area, a colour value as ColorSettings holds it.
    virtual void setBackgroundColor(qint32 colour) { (void)colour; }
    // Inner size of the area that holds the child windows.
    virtual QSize clientAreaSize() const = 0;
    // What the child windows tell the main window: becoming the active child, no longer being it, and
    // closing (after their own clean-up). A main window that keeps nothing per child ignores them.
    virtual void childActivated(IFormWindow &child) { (void)child; }
    virtual void childDeactivated(IFormWindow &child) { (void)child; }
    virtual void childClosed(IFormWindow &child) { (void)child; }
    // The active child window, which the Card menu acts on; nullptr when there is none.
    virtual IFormWindow *activeChild() const { return nullptr; }

    // What a card window asks of the main window. Each does nothing by default, for a main window that
    // has no such menu, toolbar or strip.
    // Enables the Card menu items and card toolbar buttons from the active child's state.
    virtual void EnableMnuCard() {}
    // Checks the Show item whose panel key is the active child's Status; UncheckMnuShow clears all seven.
    virtual void CheckMnuShow() {}
    virtual void UncheckMnuShow() {}
    // Enables every button of the image and document toolbars.
    virtual void EnableTbrsCard() {}
    // Unchecks the Show items, empties the position boxes, disables the image and document toolbars.
    virtual void DisableAllTbrButtons() {}
    // The active card's picture and document positions ("-1" shows as empty) and its four navigation
    // buttons (Back1, Forward1 of the images; Back2, Forward2 of the documents).
    virtual void ManageImagesDocsTextBox(const QString &imagePos, const QString &docPos, bool back1, bool forward1,
                                         bool back2, bool forward2)
    {
        (void)imagePos, (void)docPos, (void)back1, (void)forward1, (void)back2, (void)forward2;
    }
    // The tab strip of open windows: add a tab (caption shown literally), select and remove by tag.
    virtual void AddWindowTab(const QString &caption, const QString &tag, const QString &iconKey)
    {
        (void)caption, (void)tag, (void)iconKey;
    }
    virtual void AttivaTab(const QString &tag) { (void)tag; }
    virtual void RimuoviTab(const QString &tag) { (void)tag; }
    // The active picture window's zoom entries ("100%" ...) in the main window's zoom box, the selected one
    // shown without resizing anything.
    virtual void FillZoomBox(const QStringList &entries, int selected) { (void)entries, (void)selected; }
    // The zoom box answers only while a picture window is active; it keeps its entries while off.
    virtual void EnableZoomBox(bool on) { (void)on; }
    // Shows one of the main window's menus as a popup at the pointer; returns once it has closed.
    virtual void ShowCardPopup(CardMenu menu) { (void)menu; }
    // The Show handlers, also run by a card's tabs. The default switches the active child's panel
    // (nothing when it already shows it) without touching any menu.
    virtual void ShowPanel(CardPanel panel);
    // Builds the browse pane's classification tree again from the catalogue and refills its item list,
    // after categories or memberships changed elsewhere.
    virtual void ReloadBrowsePane() {}
};

// The panel switch of the Show handlers on one window: nothing when target already shows panel; else marks
// its tab and loads or brings forward the panel. False when nothing was switched.
class ICardCommandTarget;
bool SwitchCardPanel(ICardCommandTarget &target, CardPanel panel);

IMainWindow *mainWindow(); // nullptr until the main window is up
void setMainWindow(IMainWindow *window);

} // namespace vl
