#pragma once

#include "core/ui/placeddialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vl {

class ButtonSeparator;

// Asks which genre of a work-list row to replace (its catalogue or its global genre) and by what text,
// typed or picked from the catalogue's genres. Set CatalogGenre, GlobalGenre and Id before it is shown;
// after it has closed read RetBool and, when true, Id (0 catalogue genre, 1 global genre) and RetString.
class frmAllmusicReplace : public PlacedDialog
{
public:
    explicit frmAllmusicReplace(QWidget *owner = nullptr);
    ~frmAllmusicReplace() override;

    void setGlobalGenre(const QString &text) { m_globalGenre = text; }
    void setCatalogGenre(const QString &text) { m_catalogGenre = text; }
    // In: the composer whose catalogue genres the picker lists (0 none). Out after OK: the chosen column.
    qint32 Id = 0;
    QString RetString;
    bool RetBool = false;

protected:
    void onLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Opt_Click(int index);
    void PickExistingGenre();
    void cmdOk_Click();

    QLineEdit *m_txtGenre = nullptr;
    QRadioButton *m_opt[2] = {};
    QLabel *m_label2 = nullptr;
    QLineEdit *m_txtReplace = nullptr;
    QPushButton *m_cmdGenre = nullptr;
    QPushButton *m_cmdOk = nullptr;
    QPushButton *m_cmdCancel = nullptr;
    ButtonSeparator *m_lineSep = nullptr;
    QString m_globalGenre;
    QString m_catalogGenre;
};

} // namespace vl
