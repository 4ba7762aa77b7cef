#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace vl {

// Text files as the catalogue keeps them: written as UTF-8; read as UTF-8, or as Windows-1252 when the
// bytes are not valid UTF-8 (files made on Windows).
class TextFile
{
public:
    static std::optional<QString> read(const QString &path);
    static QString decode(const QByteArray &bytes);
    // As decode, and UTF-16 (either byte order) when the bytes start with its byte-order mark.
    static QString decodeAny(const QByteArray &bytes);
    static bool hasUtf16Bom(const QByteArray &bytes);
    static QString decodeWindows1252(const QByteArray &bytes);
    // Nothing when the text holds a character that the code page lacks.
    static std::optional<QByteArray> encodeWindows1252(const QString &text);
    // Writes through a temporary file and a rename: the old file stays whole until the new one is. systemError,
    // when given, receives the system's error number of a failure.
    static bool write(const QString &path, const QString &text, int *systemError = nullptr);
};

} // namespace vl
