#pragma once

#include <QString>

namespace vl {

class Connection;

// The words a web search looks for, read from the item of a card key ("12#Pfr"): last name "+" first name of
// a composer or performer, the title of a recording or custom item. Each word is percent-encoded, so that a
// "&", "#" or "?" in a name stays inside the query. Empty for another kind or an item that is not there.
QString SearchWords(Connection &cn, const QString &cardKey);
// The web or image search address of the words.
QString WebSearchAddress(const QString &words, bool images);
// The shop's search address of the words.
QString ShopSearchAddress(const QString &words);

} // namespace vl
