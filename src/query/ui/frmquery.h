#pragma once

#include "core/ui/mdichild.h"
#include "query/querycriteria.h"

#include <QHash>
#include <QPointer>
#include <QStringList>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace vl {

class ItemListView;
class Splitter;

// "Query and Reports": the tree of fixed criteria beside either one list (a criterion that lists a whole
// kind) or a list of values over the items that match the value chosen in it. Rows of cards open their card,
// media rows their file; the list on show prints as a list report. It only reads the catalogue.
class frmQuery : public MdiChild
{
    Q_OBJECT
public:
    explicit frmQuery(QWidget *parent = nullptr);

    QTreeWidget *tree() const { return m_tv1; }
    ItemListView *lv1() const { return m_lv1; }
    ItemListView *lv2() const { return m_lv2; }
    ItemListView *lv3() const { return m_lv3; }
    QLineEdit *searchBox() const { return m_txtSearch; }
    QRadioButton *option(int index) const { return index == 0 ? m_optAll : m_optFilter; }
    QPushButton *button(int index) const { return m_cmdArr[index]; }
    QTreeWidgetItem *node(const QString &key) const { return m_nodes.value(key); }
    // The list the Report button prints: "LV1", "LV3" or "" before any criterion.
    QString reportTarget() const { return m_reportTarget; }
    // Whether the value list and the result list are in front (else the single list).
    bool valueListsShown() const;
    QString statusText() const;
    bool filterApplied() const { return m_filterApplied; }
    // Row of the value list drawn as the chosen value; -1 when none.
    int chosenValueRow() const;
    // The icon a row shows: "Dummy" once its file was found missing.
    QString rowIcon(ItemListView *lv, int row) const;

    // What choosing a node does: sets up and fills the lists of its criterion.
    void SelectCriterion(QTreeWidgetItem *node);
    // The selected row of the value list becomes the chosen value; the result list is filled for it.
    void ChooseValue();
    void MakeListReport();
    // kind 1 composer, 2 performer, 3 recording, 4 custom item.
    void OpenQueryCard(int kind, qint32 id);
    void OpenSelectedMediaFile(ItemListView *lv);
    bool IsCriterionNodeSelected() const;
    // The report's title and lines for the list on show, as the Report button prints them.
    QString reportTitle() const { return m_reportTitle; }
    QStringList reportSubTitles() const { return m_reportSubTitles; }
    void CriterionCaption();

protected:
    void onLoad() override;
    void onClosing() override;
    void onActivated() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildCriteriaTree();
    // The failure's message; empty when the list was read.
    QString setUpCriterion(QTreeWidgetItem *node, const QString &key);
    QString LoadCriterionResults();
    static void SetColumnHeaders(ItemListView *lv, const QStringList &headers);
    // The chosen value and the missing files of a list are forgotten when it is filled again.
    void forgetRows(ItemListView *lv);
    // A long list is painted as soon as its first screen is read; the rest is read and added after it, in the
    // same call, so that no click (a header's sort among them) comes before the list is whole.
    void fillList(ItemListView *lv, ValueList list);
    void optionClicked(int index);
    // All chosen: the search box empty and disabled, Apply filter disabled; nothing reloaded.
    void resetSearch();
    void searchChanged();
    void applyFilter();
    void openRow(ItemListView *lv);
    void listClicked(ItemListView *lv);
    // Row the commands act on: the current row when selected, else the first selected; -1 when none.
    static int selectedRow(const ItemListView *lv);
    void reportFailure(const QString &text);

    QFrame *m_frame1;
    QTreeWidget *m_tv1;
    QFrame *m_frame4;
    QRadioButton *m_optAll;
    QRadioButton *m_optFilter;
    QLineEdit *m_txtSearch;
    QPushButton *m_cmdArr[3];
    QStackedWidget *m_panels;
    QFrame *m_frame2;
    ItemListView *m_lv1;
    Splitter *m_picToSplit;
    ItemListView *m_lv2;
    ItemListView *m_lv3;
    QLabel *m_sb = nullptr;

    QHash<QString, QTreeWidgetItem *> m_nodes;
    QString m_optionTag;    // key of the node for which All was last reset
    QString m_reportTarget; // "LV1", "LV3" or ""
    QString m_reportTitle;
    QStringList m_reportSubTitles;
    bool m_filterApplied = false;
    bool m_treeMouse = false; // a left button is down on the tree
    bool m_tabAdded = false;
};

// Opens the query window in the main window's child area (or on its own without one).
void openQueryWindow(QWidget *mdiArea);

} // namespace vl
