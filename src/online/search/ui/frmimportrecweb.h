#pragma once

#include "core/iwindowfactory.h"
#include "core/ui/placeddialog.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace vl {

class HeaderBand;

// Asks whether a found recording goes into the catalogue as a new recording or into an existing one, lets
// the user correct its title and, for one disc of a set, asks which disc of how many it is. Set DiscSet and
// Title before it is shown; read the results after it has closed.
class frmImportRecWeb : public PlacedDialog
{
public:
    explicit frmImportRecWeb(QWidget *owner = nullptr);

    void setDiscSet(bool discSet) { m_discSet = discSet; }
    void setTitle(const QString &title) { m_title = title; }

    bool RetBool() const { return m_result.RetBool; }
    ImportRecWebResult result() const { return m_result; }

    // A box's text read as the old Val() read it, rounded half to even; 0 when it is no number or out of
    // range.
    static qint32 BoxNumber(const QString &text);

protected:
    void onLoad() override;

private:
    void OptArr_Click(int index);
    void ChooseRecording();
    void LoadRecUnits(qint32 recId);
    static bool RecordingExists(qint32 recId);
    void txtDisc_Change(int index);
    void ValidateInput();
    void cmdOk_Click();

    HeaderBand *m_band = nullptr;
    QRadioButton *m_opt[3] = {};
    QLineEdit *m_txtTitle = nullptr;
    QWidget *m_picHidden = nullptr;
    QLineEdit *m_txtDisc[2] = {};
    QPushButton *m_cmdOk = nullptr;
    QPushButton *m_cmdCancel = nullptr;

    bool m_discSet = false;
    QString m_title;
    QString m_lastTitle;
    qint32 m_lastSet = 0;
    qint32 m_lastId = 0;
    QString m_titleTag; // RecID of the recording chosen to update, as text; empty until one is chosen
    ImportRecWebResult m_result;
};

// Shows a fresh dialog modally over the owner and hands back its answers.
ImportRecWebResult openImportRecWeb(QWidget *owner, bool discSet, const QString &title);

} // namespace vl
