#pragma once

#include "core/ui/itemlistmodel.h"

#include <QTreeView>

namespace vl {

// A report-view item list over ItemListModel. Its Tag is the kind code of its items ("Cps" ...); each row's
// tag is the item id. A click on a column header sorts by that column, the order turning on every click
// (the first click sorts descending, the header showing "ChDown", then "ChUp"). Double-click or Enter on a
// list with items asks to open the current item.
class ItemListView : public QTreeView
{
    Q_OBJECT
public:
    explicit ItemListView(QWidget *parent = nullptr);

    ItemListModel *listModel() const { return m_model; }
    QString Tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }
    // No sorting by header click (the shared-lists manager's entries view).
    void setHeaderSortEnabled(bool on) { m_headerSort = on; }

    int count() const { return m_model->rowCount(); }
    // Id of the current item; 0 when there is none.
    qint32 currentId() const;
    QList<qint32> selectedIds() const; // in list order
    QStringList selectedTexts() const; // in list order
    bool hasSelection() const;
    // Selects only the item with that id, makes it current, scrolls to it and gives the list the focus;
    // with no match nothing stays selected.
    void selectById(qint32 id);
    // Selects the items with those ids and no others, the first of them in list order current.
    void selectIds(const QList<qint32> &ids);
    void selectRow(int row);
    // Sorts by a column the way a header click does.
    void sortLvColumn(int column);
    // Each column as wide as its header and the contents of the rows in sight.
    void autoSizeColumns();
    // The first rows of a long list, sized and painted at once while the rest is read; the whole list replaces
    // them.
    void paintFirstScreen(const QList<ItemListRow> &rows);
    void paintFirstScreen(ItemListBytes rows);

signals:
    void openRequested(qint32 id);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void requestOpen();
    void showFirstScreen();

    ItemListModel *m_model;
    QString m_tag;
    bool m_headerSort = true;
};

} // namespace vl
