#pragma once

#include "works/chooserworks.h"

#include <QWidget>

class QComboBox;
class QTreeWidget;

namespace vl {

// The works page of the chooser ("picChooser(0)"): the works of one of the recording's composers, all at
// once or by catalogue genre or main work; works in the collection in the works colour.
class RecWorksChooser : public QWidget
{
    Q_OBJECT
public:
    explicit RecWorksChooser(QWidget *parent);

    // ResetWorksPage: the composers of the Artists tab (text, id), none chosen, no works.
    void reset(const QList<std::pair<QString, qint32>> &composers);
    bool hasComposer() const;
    qint32 composerId() const;
    QString composerText() const;
    QString prefix() const { return m_works.prefix; }
    QTreeWidget &list() const { return *m_list; }
    // CreateChooserWork: the work editor for the chosen composer; the new work is listed and selected.
    bool createWork();

signals:
    // The list's selection or content changed (OK follows it).
    void listChanged();
    // A double-click or Enter on a work.
    void activated();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void chooseComposer();
    void chooseShow();
    void chooseCategory();
    void loadComposer(qint32 cpsId);
    // FillWorksList over the works whose genre (show 1) or main work (show 2) is the id; all for show 0.
    void fillWorks(int show, qint32 categoryId);

    QComboBox *m_cps;
    QComboBox *m_show;
    QComboBox *m_cat;
    QTreeWidget *m_list;
    ChooserWorks m_works;
    bool m_loading = false;
};

} // namespace vl
