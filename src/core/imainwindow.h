#pragma once

#include <QSize>
#include <QString>

namespace vl {

// The main window's progress bar as long operations drive it.
class IProgressBar
{
public:
    virtual ~IProgressBar() = default;
    virtual void setMin(qint32 v) = 0;
    virtual void setMax(qint32 v) = 0;
    virtual void setValue(qint32 v) = 0;
    virtual void setText(const QString &text) = 0;
    // Position between Min and Max in percent, not rounded.
    virtual double percent() const = 0;
};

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
};

IMainWindow *mainWindow(); // nullptr until the main window is up
void setMainWindow(IMainWindow *window);

} // namespace vl
