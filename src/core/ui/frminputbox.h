#pragma once

#include "core/ui/placeddialog.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vl {

class ButtonSeparator;
class HeaderBand;

// The one-line text entry dialog. Inputs are set before it is shown; Stringa holds the answer afterwards:
// the trimmed text after OK, "" after Cancel, and the starting text when the window's close box was used.
class frmInputBox : public PlacedDialog
{
    Q_OBJECT
public:
    explicit frmInputBox(QWidget *owner = nullptr);
    ~frmInputBox() override;

    QString Stringa;
    QString Icona;        // kept, not used
    QString Simbolo;      // IL32 key of the header icon
    QString TestoSimbolo; // header title
    QString Titolo;       // caption
    QString Messaggio;    // header hint
    qint16 Lunghezza = 0; // greatest length; 0 for none
    bool OkEnabled = false;

    // Runs the dialog modally and returns Stringa.
    QString ask();

protected:
    void onLoad() override;
    void resizeEvent(QResizeEvent *event) override;
    // Esc is the Cancel button.
    void reject() override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateOk();
    void pressOk();
    void pressCancel();
    bool m_closeBox = false;

    HeaderBand *m_band;
    QLabel *m_charIcon;
    QLabel *m_charLink;
    QLineEdit *m_text;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    ButtonSeparator *m_sep;
    QString m_initial;
    bool m_loading = false;
};

} // namespace vl
