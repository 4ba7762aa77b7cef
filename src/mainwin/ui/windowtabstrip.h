#pragma once

#include <QTabBar>

namespace vl {

// The tab strip of open windows in the main window's bottom band: one tab per card, work or query window,
// found again by the window's tag; a click brings its window to the front.
class WindowTabStrip : public QTabBar
{
    Q_OBJECT
public:
    explicit WindowTabStrip(QWidget *parent = nullptr);

    // Adds a tab; the caption is shown literally.
    void AddWindowTab(const QString &caption, const QString &tag, const QString &iconKey);
    void AttivaTab(const QString &tag);
    void RimuoviTab(const QString &tag);

private:
    void tabClicked(int index);
};

} // namespace vl
