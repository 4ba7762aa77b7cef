#pragma once

#include "core/listrow.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <Qt>

#include <optional>

namespace vl {

// The number a cell stands for in a column sorted by number: the number its text starts with (of its first
// 31 characters), "," read as the decimal separator as well; an empty cell is 0. Nothing when the text does
// not start with a number ("n/a").
std::optional<double> ListCellNumber(const QString &text);
// Number order of two cells: a cell that is no number comes after every number, in either direction.
bool ListNumberBefore(const std::optional<double> &a, const std::optional<double> &b, bool ascending);
// Text order of list cells: the catalogue's own collation, so a list sorts as the database does.
QByteArray ListTextKey(const QString &text);
// The same order on a cell's UTF-8: for plain ASCII, key bytes appended (compared as bytes between two such
// cells) and true; otherwise false, and the cell compares through ListTextCompare.
bool ListAsciiKey(QByteArrayView utf8, QByteArray &key);
int ListTextCompare(QByteArrayView a, QByteArrayView b);

} // namespace vl
