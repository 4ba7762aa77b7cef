#pragma once

#include "attachments/mediastore.h"
#include "card/ui/icardpart.h"
#include "core/ui/fileiconlist.h"

#include <QPointer>
#include <QSet>

namespace vl {

class ItemListView;

// The media panel of a card: the list LV5 and the media commands of the Card menu.
class CardMedia : public ICardPart
{
public:
    CardMedia(ICardContext &card, ItemListView *lv);
    ~CardMedia() override;

    bool fillPanel(CardPanel panel) override;
    bool runCardCommand(const CardCommandCall &call) override;
    void addToState(CardState &state) const override;

    void LoadMedia();
    void ImportMediaFromFile();
    void ImportMediaFromClipboard();
    void Rename_Media();
    void Remove_Media();
    void Update_Media();
    void OpenMediaFile();
    void ExploreMedia();
    void ShowMediaProperties();

    // The list's own picture list: the seven drive pictures, then one per file icon of the last fill.
    const KeyedImageList &images() const { return m_images; }

private:
    void importFiles(const QList<MediaFileRef> &files);
    void writeHeader();
    // The selected row's model row; -1 when none.
    int selectedRow() const;
    QString selectedPath() const;

    ICardContext &m_card;
    QPointer<ItemListView> m_lv;
    KeyedImageList m_images;
    QSet<qint32> m_missing;
};

// The media part of every card (nullptr when the card has no LV5).
std::unique_ptr<ICardPart> makeMediaCardPart(ICardContext &card);

// The row the card's commands act on: the current row when it is selected, else the first selected row;
// -1 when none is selected.
int selectedListRow(const ItemListView *lv);

// One list row of a media row: the six cells, the file icon (or "Dummy"), missing rows in grey.
ItemListRow mediaListRow(const MediaRow &row, const QString &iconKey);

} // namespace vl
