#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QTreeWidget;

namespace vl {

// Lets the user pick a CDDB server from the mirror sites the default server publishes. The list is fetched
// when the dialog is made; show it only when Success() is true. A double-click on a row chooses its host
// and closes the dialog.
class frmFreeDbServers : public QDialog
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

    // Every way of closing ends here; the placement is saved for the next time.
    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void FillServerList();
    void LV_DblClick();
    void layoutControls();

    QWidget *m_picForm = nullptr;
    QLabel *m_imageForm = nullptr;
    QLabel *m_labelForm[2] = {nullptr, nullptr};
    QFrame *m_lines[2] = {nullptr, nullptr};
    QFrame *m_frame = nullptr;
    QTreeWidget *m_lv = nullptr;

    QString m_chosenHost;
    bool m_listFilled = false;
};

} // namespace vl
