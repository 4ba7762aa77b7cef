#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace vl {

// Values made once per key and found again by the key's bytes, for the handful of keys a long list repeats
// (its icon keys): comparing the bytes with each key seen costs less than hashing every row's key.
template <typename T>
class FewKeys
{
public:
    // The key's value, made by make() the first time the key is seen; valid until the next new key.
    template <typename Make>
    const T &value(QByteArrayView key, Make make)
    {
        for (const Entry &e : m_entries)
            if (e.key == key)
                return e.value;
        m_entries.append({key.toByteArray(), make()});
        return m_entries.constLast().value;
    }

private:
    struct Entry
    {
        QByteArray key;
        T value;
    };
    QList<Entry> m_entries;
};

} // namespace vl
