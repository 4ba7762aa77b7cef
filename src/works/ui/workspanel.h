#pragma once

#include "core/cardcommands.h"
#include "core/ui/itemlistview.h"

#include <QObject>
#include <QPointer>

namespace vl {

// The works panel of a composer's card: fills the card's list LV1 with the composer's works and runs the
// commands on them. The card hands it the commands it answers and reads its part of the card's state.
class WorksPanel : public QObject, public ICardCommandTarget
{
    Q_OBJECT
public:
    // lv: the card's works list, set up here (columns, looks). withGestures: the list's own keys (Enter, F2,
    // Delete) and its popup run the commands from here.
    WorksPanel(ItemListView *lv, bool withGestures, QObject *parent = nullptr);

    // The composer (the card's id) and the name the catalogue window is given.
    void setComposer(qint32 cpsId, const QString &shortCaption);
    ItemListView *list() const { return m_lv; }

    void LoadCompositions();
    // Loads the list the first time only.
    void SwitchToCompositions();
    bool isLoaded() const { return m_loaded; }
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    qint32 m_cpsId = 0;
    QString m_shortCaption;
    QPointer<ItemListView> m_lv;
    bool m_loaded = false;
};

} // namespace vl
