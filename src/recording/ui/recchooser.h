#pragma once

#include <QFrame>
#include <QList>
#include <QString>
#include <QTreeWidgetItem>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vl {

class frmRec;
class RecWorksChooser;

// The chooser panel ("picHidden") at the right of the recording editor: one list, by kind, from which the
// tabs pick supports, sources, labels, composers, performers, the works a performer plays, the performers
// and personages of a work; and the works page for the Works tab. The window shows it by widening itself;
// the kind stays after it closes.
class RecChooser : public QFrame
{
    Q_OBJECT
public:
    RecChooser(frmRec &editor, QWidget *parent);

    // The current kind ("Support", "Cps", "WksOnPfr", "Works" ...), empty before the first opening.
    QString kind() const { return m_kind; }
    // Fills the list from the catalogue for "Support", "Source", "Label", "Cps" or "Pfr" and opens the panel.
    void openFor(const QString &kind);
    // Opens the panel on the list as the caller filled it, for "WksOnPfr", "PfrOnWks" or "Pers".
    void openFilled(const QString &kind, const QString &caption);
    // Opens the works page ("Works").
    void openWorks();
    void setCaption(const QString &caption);
    // OK is enabled exactly while the page's list has a selected row.
    void UpdateChooserOk();
    void setNewEnabled(bool enabled);
    // The list and "Check all", so that no tick can be made that would not be saved.
    void setListEnabled(bool enabled);
    // OK and New as the tab wants them (shown on tabs 1 and 2, New hidden on tab 4).
    void showButtonsForTab(int tab);
    // Selects the first row with that id (the Artists tab's click).
    void selectId(qint32 id);
    // Refills the list of "Cps" or "Pfr" (FillComposerChooser, FillPerformerChooser).
    void fillArtists(const QString &kind);
    QTreeWidget &list() const { return *m_list; }
    RecWorksChooser &worksPage() const { return *m_worksPage; }

signals:
    // OK on a single-choice kind: the row's id and text.
    void chosen(const QString &kind, qint32 id, const QString &text);
    // OK on a several-choice kind: the selected rows in list order.
    void chosenRows(const QString &kind, const QList<QTreeWidgetItem *> &rows);
    // OK on the works page.
    void worksChosen();
    // A check mark of "WksOnPfr" changed (once for "Check all").
    void checksChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showKind(const QString &kind, const QString &caption);
    void fill();
    void search(const QString &text);
    void ok();
    void addNew();
    void checkAll();

    frmRec &m_editor;
    QString m_kind;
    QLabel *m_bar;
    QToolButton *m_close;
    QWidget *m_listPage;
    RecWorksChooser *m_worksPage;
    QLineEdit *m_search;
    QTreeWidget *m_list;
    QCheckBox *m_checkAll;
    QPushButton *m_new;
    QPushButton *m_ok;
    bool m_checkingAll = false;
};

} // namespace vl
