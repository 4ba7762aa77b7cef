#pragma once

#include "core/ui/placeddialog.h"

#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vl {

// The character map: 70 accented Latin letters a keyboard may lack. The user collects letters in the copy
// field and puts them on the clipboard with "Copy"; the clipboard is the window's only output.
class frmChar : public PlacedDialog
{
    Q_OBJECT
public:
    explicit frmChar(QWidget *owner = nullptr);

    // The character of cell k (0 to 69).
    static QChar cellCharacter(int k);
    void run() { runModal(); }

protected:
    void onLoad() override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showMagnifier(int cell);
    void appendCharacter(QChar c);

    QWidget *m_grid;
    QLabel *m_frame;
    QList<QLabel *> m_cells;
    QLabel *m_magnifier;
    QLineEdit *m_copy;
    QPushButton *m_cmdCopy;
};

} // namespace vl
