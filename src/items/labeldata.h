#pragma once

#include "platform/database/dberror.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <optional>

namespace vl {

class Connection;

// A logo file that could not be written, or a labels folder that takes none: a DbError to its callers, told in
// its own words rather than as a database error.
class LogoFileError : public DbError
{
public:
    explicit LogoFileError(const QString &why);
};

struct LabelValues
{
    QString name;
    QString url;
};

// Reads and writes record labels and their logo files for the label editor. A logo is a BMP file named by
// the label id, without extension, in the labels folder. Database failures throw DbError, file failures
// LogoFileError.
class LabelData
{
public:
    enum class Outcome { Saved, Duplicate, Missing };

    static std::optional<LabelValues> Load(Connection &cn, qint32 id);
    static QString LogoFile(const QString &labelsFolder, qint32 id);
    // Where the preview shows a logo of the given size (twips): at most 1200 twips on each side, keeping its
    // proportions, centred on the point (3100, 700).
    static QRect FitLogo(QSize logoTwips);

    // Inserts the label (name and address trimmed) and, when logo is not null, writes it as its logo file
    // before the row is committed. Duplicate when a label of that name exists (letter case ignored).
    static Outcome InsertLabel(Connection &cn, const QString &labelsFolder, const LabelValues &values,
                               const QImage &logo, qint32 &newId);
    // Writes the label; a name that differs from loadedName is tested against the others first. A logo that
    // is not null is written beside the logo file first and replaces it (a link itself, never its target) once
    // the change is committed; when that fails, the row is put back as it was. Missing when the row is gone.
    static Outcome UpdateLabel(Connection &cn, const QString &labelsFolder, qint32 id, const QString &loadedName,
                               const LabelValues &values, const QImage &logo);
};

} // namespace vl
