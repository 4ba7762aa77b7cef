#pragma once

#include <QFrame>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vl {

class frmRec;

// The chooser panel ("picHidden") at the right of the recording editor: one list, by kind, from which the
// tabs pick supports, sources and labels (and, later, artists, works, performers and personages). The window
// shows it by widening itself; the kind stays after it closes.
class RecChooser : public QFrame
{
    Q_OBJECT
public:
    RecChooser(frmRec &editor, QWidget *parent);

    // The current kind ("Support", "Source", "Label" ...), empty before the first opening.
    QString kind() const { return m_kind; }
    // Fills the list for a kind of the first tab and opens the panel.
    void openFor(const QString &kind);
    // OK is enabled exactly while the list has a selected row.
    void UpdateChooserOk();
    void setNewEnabled(bool enabled);
    // OK and New as the tab wants them (shown on tabs 1 and 2, New hidden on tab 4).
    void showButtonsForTab(int tab);
    QTreeWidget &list() const { return *m_list; }

signals:
    // OK on a single-choice kind: the row's id and text.
    void chosen(const QString &kind, qint32 id, const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fill();
    void search(const QString &text);
    void ok();
    void addNew();

    frmRec &m_editor;
    QString m_kind;
    QLabel *m_bar;
    QToolButton *m_close;
    QWidget *m_listPage;
    QWidget *m_worksPage;
    QLineEdit *m_search;
    QTreeWidget *m_list;
    QCheckBox *m_checkAll;
    QPushButton *m_new;
    QPushButton *m_ok;
};

} // namespace vl
