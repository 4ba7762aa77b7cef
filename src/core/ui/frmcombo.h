#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QComboBox;
class QPushButton;

namespace vl {

class ButtonSeparator;
class HeaderBand;

// Asks the user to pick one entry of a list the caller gives as parallel arrays of ids and texts. RetId is
// the id of the chosen entry after OK, 0 otherwise.
class frmCombo : public QDialog
{
    Q_OBJECT
public:
    explicit frmCombo(QWidget *owner = nullptr);
    ~frmCombo() override;

    QString Titolo;
    QString Simbolo;
    QString TestoLabel1;
    QString TestoLabel2;
    qint32 CallingFormContextId = 0;
    QList<qint32> ArrId;
    QStringList ArrString;

    qint32 RetId() const { return m_retId; }

    // Runs the dialog modally and returns RetId.
    qint32 ask();
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void load();

    HeaderBand *m_band;
    QComboBox *m_cbo;
    QPushButton *m_cmd[3];
    ButtonSeparator *m_sep;
    qint32 m_retId = 0;
    bool m_loaded = false;
};

} // namespace vl
