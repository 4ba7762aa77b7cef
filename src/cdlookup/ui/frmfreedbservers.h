#pragma once

#include "core/ui/placeddialog.h"

class QFrame;
class QTreeWidget;

namespace vl {

class HeaderBand;

// Lets the user pick a CDDB server from the mirror sites the default server publishes. The list is fetched
// when the dialog is made; show it only when Success() is true. A double-click on a row chooses its host
// and closes the dialog.
class frmFreeDbServers : public PlacedDialog
{
public:
    explicit frmFreeDbServers(QWidget *parent = nullptr);

    // The host of the row double-clicked; empty when the dialog closed without a choice.
    QString NomeServer() const { return m_chosenHost; }
    // True when the list holds at least one server.
    bool Success() const { return m_listFilled; }

    // "host  (description)" from one site line: host, protocol, port, address, latitude, longitude,
    // description.
    static QString RowText(const QString &siteLine);
    static QString HostFromCaption(const QString &caption);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void FillServerList();
    void LV_DblClick();
    void layoutControls();

    HeaderBand *m_band = nullptr;
    QFrame *m_frame = nullptr;
    QTreeWidget *m_lv = nullptr;

    QString m_chosenHost;
    bool m_listFilled = false;
};

} // namespace vl
