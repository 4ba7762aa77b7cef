#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vl {

class ButtonSeparator;
class HeaderBand;

// The one-line text entry dialog. Inputs are set before it is shown; Stringa holds the answer afterwards:
// the trimmed text after OK, "" after Cancel, and the starting text when the window's close box was used.
class frmInputBox : public QDialog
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

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load();
    void updateOk();
    void pressOk();

    HeaderBand *m_band;
    QLabel *m_charIcon;
    QLabel *m_charLink;
    QLineEdit *m_text;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    ButtonSeparator *m_sep;
    QString m_initial;
    bool m_loading = false;
    bool m_loaded = false;
};

} // namespace vl
