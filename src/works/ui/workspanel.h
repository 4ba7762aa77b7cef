#pragma once

#include "core/cardcommands.h"

#include <QHash>
#include <QWidget>

namespace vl {

class ItemListView;

// The works panel of a composer's card: the list LV1 of the composer's works and the commands on them.
// The card hands it the commands it answers and reads its part of the card's state.
class WorksPanel : public QWidget, public ICardCommandTarget
{
    Q_OBJECT
public:
    explicit WorksPanel(QWidget *parent = nullptr);

    // The composer (the card's id) and the name the catalogue window is given.
    void setComposer(qint32 cpsId, const QString &shortCaption);
    ItemListView *list() const { return m_lv; }

    void LoadCompositions();
    // Loads the list the first time only.
    void SwitchToCompositions();
    void New_Work();
    void Edit_Work();
    void Remove_Work();
    void Manage_Catalog();
    void ShowWorkAsCard();

    // New_Work, Edit_Work, Remove_Work, Manage_Catalog, ShowWorkAsCard, LoadCompositions and
    // SwitchToCompositions; false for any other.
    bool runCardCommand(const CardCommandCall &call) override;
    // The works part of the card's state: name "frmItem", Status "Comp", LV1's count and selected work.
    CardState cardState() const override;
    // Writes the works part into a card's state.
    void fillCardState(CardState &state) const;

    // The look of each work's row, by id.
    struct RowLook
    {
        bool inCollection = false;
        bool description = false;
    };

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    qint32 m_cpsId = 0;
    QString m_shortCaption;
    ItemListView *m_lv;
    QHash<qint32, RowLook> m_looks;
    bool m_loaded = false;
};

} // namespace vl
