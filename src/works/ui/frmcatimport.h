#pragma once

#include "core/ui/placeddialog.h"

class QPushButton;

namespace vl {

class HeaderBand;
class ItemListView;
class PersistedRecordset;

// Shows the works of a catalogue file before it is imported; Import confirms.
class frmCatImport : public PlacedDialog
{
    Q_OBJECT
public:
    explicit frmCatImport(QWidget *owner = nullptr);

    QString Intestazione;                       // in: the header text; " preview" follows it
    const PersistedRecordset *RsFile = nullptr; // in: the opened file, read only
    bool RetBool = false;                       // out: Import was pressed

    // Fills the list from RsFile. A failure says why and closes the dialog: false.
    bool FillGrid();
    void MakePreviewReport();

protected:
    void onLoad() override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    HeaderBand *m_band;
    ItemListView *m_lv;
    QPushButton *m_import;
};

} // namespace vl
