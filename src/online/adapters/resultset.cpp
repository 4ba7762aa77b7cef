/*
 * Keeps the items, tracks and artists of a search in three flat lists joined by ItemID. storeItem
 * fills all three under one lock, so no single call sees a half-stored item. Readers get copies,
 * which later stores do not change.
 */
#include "online/adapters/resultset.h"

#include <algorithm>

namespace vl {

qint64 ResultSet::SearchItemId() const
{
    std::lock_guard lock(m_mutex);
    return m_nextId;
}

qint64 ResultSet::storeItem(const FoundItem &found)
{
    std::lock_guard lock(m_mutex);
    // The first item gets 1 and leaves 2 for the next. Any ItemID already in the item or its
    // tracks is overwritten.
    const qint64 id = m_nextId++;
    ItemRow item = found.item;
    item.ItemID = id;
    m_items.append(item);
    for (FoundTrack t : found.tracks) {
        t.ItemID = id;
        m_tracks.append(t);
    }
    for (const QString &name : found.artists)
        m_artists.append(ArtistRow{id, name});
    return id;
}

QList<ItemRow> ResultSet::RsItems() const
{
    std::lock_guard lock(m_mutex);
    return m_items;
}

QList<FoundTrack> ResultSet::rsTracks() const
{
    std::lock_guard lock(m_mutex);
    return m_tracks;
}

QList<ArtistRow> ResultSet::RsArtists() const
{
    std::lock_guard lock(m_mutex);
    return m_artists;
}

std::optional<ItemRow> ResultSet::item(qint64 itemId) const
{
    std::lock_guard lock(m_mutex);
    for (const ItemRow &r : m_items) {
        if (r.ItemID == itemId)
            return r;
    }
    return std::nullopt;
}

QList<FoundTrack> ResultSet::tracksOf(qint64 itemId) const
{
    QList<FoundTrack> out;
    {
        // Held for the scan only; the sort works on the local copy.
        std::lock_guard lock(m_mutex);
        for (const FoundTrack &t : m_tracks) {
            if (t.ItemID == itemId)
                out.append(t);
        }
    }
    // Null sorts first, as the recordset's sort did.
    std::stable_sort(out.begin(), out.end(), [](const FoundTrack &a, const FoundTrack &b) {
        // Disc decides before TrackNbr: (1, 9) precedes (2, 1). Equal pairs keep their stored
        // order.
        return std::pair(a.Disc.value_or(LLONG_MIN), a.TrackNbr.value_or(LLONG_MIN))
             < std::pair(b.Disc.value_or(LLONG_MIN), b.TrackNbr.value_or(LLONG_MIN));
    });
    return out;
}

QStringList ResultSet::artistsOf(qint64 itemId) const
{
    std::lock_guard lock(m_mutex);
    QStringList out;
    for (const ArtistRow &a : m_artists) {
        // A Null name still yields an entry, as an empty text.
        if (a.ItemID == itemId)
            out.append(a.ArtistName.value_or(QString()));
    }
    return out;
}

} // namespace vl
