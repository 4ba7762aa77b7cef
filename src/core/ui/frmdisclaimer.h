#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace vl {

// A small modal notice: an icon, a text, an optional "Don't show me again" box and OK. The owner decides
// whether to show it; the dialog reports the box in Checked once it has closed.
class frmDisclaimer : public QDialog
{
    Q_OBJECT
public:
    explicit frmDisclaimer(QWidget *parent = nullptr);

    // Inputs, set before the dialog is shown.
    QString Title;
    QString Message;
    float fWidth = 0;
    float fHeight = 0;
    QString fIcon;
    bool ShowCheck = false;

    // Read after the dialog has closed.
    bool Checked = false;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void done(int result) override;

private:
    void Form_Load();
    void placeSeparator();

    bool m_loaded = false;
    QLabel *m_message = nullptr;
    QLabel *m_icon = nullptr;
    QCheckBox *m_check = nullptr;
    QPushButton *m_ok = nullptr;
    QWidget *m_sepDark = nullptr;
    QWidget *m_sepLight = nullptr;
};

} // namespace vl
