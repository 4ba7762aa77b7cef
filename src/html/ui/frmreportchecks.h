#pragma once

#include "core/ui/placeddialog.h"

#include <QList>
#include <QStringList>
#include <QVariant>

#include <array>

class QAbstractItemModel;
class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace vl {

class HeaderBand;
class NumericBox;

// " Report settings": which columns (the first always) and which rows From..To of a list go into its report.
class frmReportChecks : public PlacedDialog
{
    Q_OBJECT
public:
    explicit frmReportChecks(QWidget *owner = nullptr);

    QString Titolo;        // kept, not used
    QVariant Intestazione; // kept, not used
    const QAbstractItemModel *objLv = nullptr;
    bool FromCard = false; // kept, not used

    bool RetBool() const { return m_retBool; }
    const QStringList &RetHeaders() const { return m_retHeaders; }
    // The chosen columns of the list, in column order.
    const QList<int> &RetColumns() const { return m_retColumns; }
    qint32 RowFrom() const { return m_rowFrom; }
    qint32 RowTo() const { return m_rowTo; }
    qint32 RetCount() const { return m_retCount; }
    // The chosen cells, column position first: n columns (those past the chosen ones empty) by the rows.
    QList<QStringList> RetData() const;

protected:
    void onLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // What is wrong with the range, and the box to mend (0 From, 1 To); "" when the range fits the list.
    QString rangeProblem(int &box) const;
    void showRangeProblem();
    void placeColumnChecks();
    void cmdArr_Click(int index);

    HeaderBand *m_band = nullptr;
    std::array<NumericBox *, 2> m_range{};
    QLabel *m_rangeHint = nullptr;
    std::array<QPushButton *, 4> m_cmd{};
    QScrollArea *m_columnsArea = nullptr;
    QWidget *m_columns = nullptr;
    QList<QCheckBox *> m_checks;
    bool m_retBool = false;
    QStringList m_retHeaders;
    QList<int> m_retColumns;
    qint32 m_rowFrom = 1;
    qint32 m_rowTo = 0;
    qint32 m_listRows = 0;
    qint32 m_retCount = 0;
};

} // namespace vl
