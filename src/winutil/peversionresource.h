#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace vl::pe {

// The version resource of a Windows program or library image, found through its resource directory.
// Every offset is checked against the image, so a damaged file gives nothing instead of a crash.
std::optional<QByteArray> versionResource(QByteArrayView image);

// Looks a value up in a version resource by a path of block keys ("\\", "\\VarFileInfo\\Translation",
// "\\StringFileInfo\\040904B0\\CompanyName"); keys compare without regard to case.
std::optional<QByteArray> queryValue(QByteArrayView resource, const QString &path);

// A text value of the string table; empty when the key is missing or has no text.
QString queryText(QByteArrayView resource, const QString &path);

} // namespace vl::pe
