#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QAbstractItemModel;

namespace vl {

// Prints a list as an HTML report: the title, the lines under it, then the model's columns and rows in display
// order. Windows call this without linking the report library; the program installs the implementation.
void ListReport(const QString &title, const QStringList &subTitles, const QAbstractItemModel &model);

using ListReporter =
    std::function<void(const QString &title, const QStringList &subTitles, const QAbstractItemModel &model)>;
// Replaces the reporter (an empty one puts back the plain page); returns the previous one.
ListReporter SetListReporter(ListReporter reporter);

} // namespace vl
