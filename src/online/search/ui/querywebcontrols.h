#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QImage;
class QLabel;
class QPushButton;
class QTreeWidget;
class QWidget;

namespace vl {

// Controls of the online search window, placed in the twips of its design.
namespace querywebcontrols {

void place(QWidget *w, int left, int top, int width, int height);
// The control fills the page but for a margin of 60 twips.
void fillPage(QWidget *control, const QWidget *page);
QPushButton *button(QWidget *parent, const QString &name, const QString &caption, int l, int t, int w, int h);
QLabel *label(QWidget *parent, const QString &caption, int l, int t, int w, int h, const QString &name = {});
QTreeWidget *list(QWidget *parent, const QString &name, const QStringList &columns, bool multi);
// Column widths in twips; a negative width is the list's width less that much.
void sizeColumns(QTreeWidget *lv, const QList<int> &widths);
// The one-pixel frame of a list: a label behind it.
void frameOf(QWidget *control, const QString &labelName);
// Widens a list's caption column to its longest caption, taking the room from the value column.
void fitCaptionColumn(QTreeWidget *lv);
// An etched rule across a page at height y (twips), in two lines 17 twips apart.
void etched(QWidget *page, const QString &upper, const QString &lower, int y);
// The cover at full size over the window; nothing for no picture.
void ShowCoverPreview(QWidget *window, const QImage &picture);

} // namespace querywebcontrols
} // namespace vl
