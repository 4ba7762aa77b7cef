#pragma once

#include "core/ui/placeddialog.h"

#include <QList>
#include <QString>
#include <array>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vl {

class HeaderBand;

// Relates custom items to composers, performers and recordings, from either side: for a custom item the
// user checks cards of one type; for a card, the custom items of one sub-category at a time.
class frmNewRelations : public PlacedDialog
{
    Q_OBJECT
public:
    explicit frmNewRelations(QWidget *owner = nullptr);

    qint32 Id = 0;
    QString Tipo;         // "Cps", "Pfr", "Rec" or "UserDef"
    QString Nome;         // shown under "Current card:"
    bool RetBool = false; // closed through Save and stored

protected:
    void onLoad() override;

private:
    bool cardMode() const { return Tipo != QLatin1String("UserDef"); }
    void showCardType(int k);
    void MarkStoredRelations(int k);
    void LoadSubCategories();
    void ListSubCategoryItems();
    void MarkChosenCustomItems();
    void itemChanged(int list, QTreeWidgetItem *item);
    void save();

    HeaderBand *m_band;
    QLineEdit *m_name;
    std::array<QRadioButton *, 3> m_options{};
    std::array<QComboBox *, 2> m_combos{};
    std::array<QFrame *, 4> m_frames{};
    std::array<QTreeWidget *, 4> m_lists{};
    std::array<bool, 3> m_listLoaded{};
    QList<qint32> ChosenCustomItems;
    bool m_filling = false;
};

} // namespace vl
