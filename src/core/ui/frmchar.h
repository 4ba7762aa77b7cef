#pragma once

#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vl {

// The character map: 70 accented Latin letters a keyboard may lack. The user collects letters in the copy
// field and puts them on the clipboard with "Copy"; the clipboard is the window's only output.
class frmChar : public QDialog
{
    Q_OBJECT
public:
    explicit frmChar(QWidget *owner = nullptr);

    // The character of cell k (0 to 69).
    static QChar cellCharacter(int k);
    void run();
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load();
    void showMagnifier(int cell);
    void appendCharacter(QChar c);

    QWidget *m_grid;
    QLabel *m_frame;
    QList<QLabel *> m_cells;
    QLabel *m_magnifier;
    QLineEdit *m_copy;
    QPushButton *m_cmdCopy;
    bool m_loaded = false;
};

} // namespace vl
