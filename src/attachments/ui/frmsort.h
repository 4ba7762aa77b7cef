#pragma once

#include "core/ui/placeddialog.h"

#include <QList>
#include <QString>

#include <array>

class QFrame;
class QPushButton;
class QStatusBar;
class QTreeWidget;

namespace vl {

class HeaderBand;

// The sort dialog: the titles of a card's documents or pictures in their order, moved one place per click;
// "Done" hands back the ids in the new order. It writes nothing itself.
class frmSort : public PlacedDialog
{
    Q_OBJECT
public:
    enum class Table { Cards, Images };
    // cardCaption: the ShortCaption of the card that opens it.
    frmSort(QWidget *owner, Table table, const QString &cardCaption);

    qint32 ItemId = 0;
    QString Tipo;
    bool RetBool = false;
    QList<qint64> ArrSorted;

    QTreeWidget *list() const { return m_lv; }
    // The buttons: 0 Move up, 1 Move down, 2 Cancel, 3 Done, 4 Report, 5 Help.
    void cmdArr_Click(int index);

protected:
    void onLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void loadRows();
    void move(int by);
    void report();
    void layoutForm();

    Table m_table;
    QString m_cardCaption;
    QString m_rowIconKey;
    HeaderBand *m_picForm = nullptr;
    QFrame *m_frame = nullptr;
    QFrame *m_frame1 = nullptr;
    QTreeWidget *m_lv = nullptr;
    QStatusBar *m_sb = nullptr;
    std::array<QPushButton *, 6> m_cmd{};
};

struct SortResult
{
    bool RetBool = false;
    QList<qint64> ArrSorted;
};
// Shows the sort dialog modal over owner on the card's rows of that table.
SortResult openSort(QWidget *owner, frmSort::Table table, qint32 itemId, const QString &tipo,
                    const QString &cardCaption);

} // namespace vl
