#pragma once

#include "core/ui/placeddialog.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vl {

class Splitter;

// Breaks a long text up into one value per line and saves the result as a text file, which the wizard
// takes as its source.
class frmBreakUp : public PlacedDialog
{
    Q_OBJECT
public:
    explicit frmBreakUp(QWidget *owner = nullptr);

    QString FilePath;
    bool RetBool() const { return m_retBool; }

protected:
    void onLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cmdBreak();
    void cmdSave();

    QLineEdit *m_txtChar;
    QPushButton *m_break;
    QPushButton *m_save;
    Splitter *m_split;
    QPlainTextEdit *m_textA;
    QPlainTextEdit *m_textB;
    bool m_retBool = false;
};

} // namespace vl
