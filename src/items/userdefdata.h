#pragma once

#include <QString>
#include <optional>

namespace vl {

class Connection;

// Reads and writes custom items for their editor. Database failures throw DbError.
class UserDefData
{
public:
    // The stored title; nothing when there is no such item.
    static std::optional<QString> Load(Connection &cn, qint32 id);
    // Inserts the title, blanks trimmed; 0 when a custom item of that title exists (letter case ignored).
    static qint32 Insert(Connection &cn, const QString &title);
    // Stores the trimmed title; no duplicate test. False when the item is gone.
    static bool Update(Connection &cn, qint32 id, const QString &title);
};

} // namespace vl
