#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <mutex>
#include <optional>

namespace vl {

// A field the adapter did not give stays empty (Null), which is not the same as an empty text.
using OptText = std::optional<QString>;

// One row of RsItems.
struct ItemRow
{
    qint64 ItemID = 0;
    OptText Asin, Title, DetailPageUrl, ImageUrl, Support, Barcode, Manufacturer, ReleaseDate, Units, Price, ProdNbr;
};

// One row of rsTracks: a track of a found item.
struct FoundTrack
{
    qint64 ItemID = 0;
    std::optional<qint64> Disc, TrackNbr;
    OptText TrackName, TrackLen;
};

// One row of RsArtists.
struct ArtistRow
{
    qint64 ItemID = 0;
    OptText ArtistName;
};

// An item as an adapter read it, stored in one step.
struct FoundItem
{
    ItemRow item;             // ItemID is assigned on storing
    QList<FoundTrack> tracks; // ItemIDs assigned on storing
    QStringList artists;
};

// The results of one search: items, tracks and artists of every site. A new set starts at ItemID 1
// (SearchItemId); each stored item takes the next id, across sites. Locked, so stores never interleave.
class ResultSet
{
public:
    // The ItemID the next stored item receives.
    qint64 SearchItemId() const;
    // Stores the item with its tracks and artists under SearchItemId, then advances it; returns the id.
    qint64 storeItem(const FoundItem &found);

    QList<ItemRow> RsItems() const;
    QList<FoundTrack> rsTracks() const;
    QList<ArtistRow> RsArtists() const;

    std::optional<ItemRow> item(qint64 itemId) const;
    // The item's tracks ordered by Disc, TrackNbr.
    QList<FoundTrack> tracksOf(qint64 itemId) const;
    QStringList artistsOf(qint64 itemId) const;

private:
    mutable std::mutex m_mutex;
    qint64 m_nextId = 1;
    QList<ItemRow> m_items;
    QList<FoundTrack> m_tracks;
    QList<ArtistRow> m_artists;
};

} // namespace vl
