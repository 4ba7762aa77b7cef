#pragma once

#include "core/iformwindow.h"
#include "core/iprogressbar.h"

#include <QSize>
#include <QString>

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
    // Inner size of the area that holds the child windows.
    virtual QSize clientAreaSize() const = 0;
    // What the child windows tell the main window: becoming the active child, no longer being it, and
    // closing (after their own clean-up). A main window that keeps nothing per child ignores them.
    virtual void childActivated(IFormWindow &child) { (void)child; }
    virtual void childDeactivated(IFormWindow &child) { (void)child; }
    virtual void childClosed(IFormWindow &child) { (void)child; }
    // The active child window, which the Card menu acts on; nullptr when there is none.
    virtual IFormWindow *activeChild() const { return nullptr; }
};

IMainWindow *mainWindow(); // nullptr until the main window is up
void setMainWindow(IMainWindow *window);

} // namespace vl
