#pragma once

#include "core/ui/placeddialog.h"
#include "maintenance/alignment.h"

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vl {

class HeaderBand;
class ItemListView;

// Lists the rows of an attachment table without their file, or the files of its data folder without their
// row, and removes them.
class frmAlign : public PlacedDialog
{
    Q_OBJECT
public:
    explicit frmAlign(QWidget *owner = nullptr);

    ItemListView &list() const { return *m_lv; }
    // The combos' choices, as choosing an entry runs them (-1: none).
    void chooseKind(int index);
    void chooseAction(int index);
    // Remove, as its button runs it.
    void remove();

private:
    void resetList();
    void LoadAlignRecords();
    void LoadAlignFiles();
    void ListOrphanRecords();
    void ListOrphanFiles();
    void RemoveOrphanRecords();
    void RemoveOrphanFiles();
    bool SaveOrphanFiles();
    void showEntries(int count);
    void showRed(const QString &text);
    void showFolderProblem();

    HeaderBand *m_band;
    std::array<QComboBox *, 2> m_ic{};
    std::array<QLineEdit *, 2> m_txt{};
    QLabel *m_hidden;
    ItemListView *m_lv;
    QPushButton *m_remove;
    std::optional<Align::AttachmentKind> m_kind;
    QString m_folder;
    QList<Align::Record> m_records;
    QStringList m_files;
    QString m_folderProblem; // why the folder's listing cannot be trusted; nothing is listed or removed then
};

} // namespace vl
