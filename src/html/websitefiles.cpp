#include "html/websitebuilder.h"

#include "core/class1.h"
#include "html/websiteparts.h"
#include "platform/files/regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <sys/stat.h>

namespace vl {

// The site's fixed pictures, its background and the cards' pictures and logos copied in.

using namespace webbuild;

namespace {

struct SiteGif
{
    qint16 resId;
    const char *name;
};
// File names in the case the pages link them.
constexpr SiteGif SiteGifs[] = {{102, "Logo"}, {103, "valid-html401"}, {104, "CD"},      {105, "Cassette"},
                                {106, "DAT"},  {107, "DVD"},           {108, "VHS"},     {109, "Vinyl"},
                                {110, "PCM"},  {111, "Minidisc"},      {112, "Support"}, {113, "heart"},
                                {114, "Sacd"}, {115, "BluRay"},        {116, "HdDvd"}};

// The background's name in the site: ASCII, and never one of the site's other picture names.
QString backgroundName(const QString &path)
{
    QString name = QFileInfo(path).fileName();
    for (QChar &c : name)
        if (!(c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-'))))
            c = QLatin1Char('_');
    return QStringLiteral("background-") + name;
}

} // namespace

bool webbuild::isPublishable(const QString &folder, const QString &path, QString &why)
{
    struct stat st
    {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    if (S_ISLNK(st.st_mode)) {
        why = QStringLiteral("it is a link");
    } else if (!S_ISREG(st.st_mode)) {
        why = QStringLiteral("it is not a regular file");
    } else if (st.st_nlink > 1) {
        // Another name of the same file may be anywhere on the disk, as a link's target may.
        why = QStringLiteral("it has other hard links");
    } else {
        const QString inside = QFileInfo(folder).canonicalFilePath();
        const QString file = QFileInfo(path).canonicalFilePath();
        if (!inside.isEmpty() && file.startsWith(inside + QLatin1Char('/')))
            return true;
        why = QStringLiteral("it is not inside the folder ") + QDir::toNativeSeparators(folder);
    }
    return false;
}

bool webbuild::isSupportIconName(const QString &name)
{
    for (const SiteGif &g : SiteGifs)
        if (g.resId != 102 && g.resId != 103 && g.resId != 113 && name == QLatin1String(g.name))
            return true;
    return false;
}

bool WebSiteBuilder::prepare(QString &error)
{
    const QString images = m_siteFolder + QStringLiteral("/images");
    if (!m_writer->makeFolder(QStringLiteral("images"))) {
        error = QStringLiteral("The folder ") + images + QStringLiteral(" cannot be created.");
        return false;
    }
    for (const SiteGif &g : SiteGifs) {
        QByteArray bytes;
        try {
            bytes = ResLib().GifToFile(g.resId);
        } catch (const std::exception &e) {
            error = QString::fromLocal8Bit(e.what());
            return false;
        }
        const QString name = QLatin1String(g.name) + QStringLiteral(".gif");
        if (const QString why = m_writer->write(QStringLiteral("images/") + name, bytes); !why.isEmpty()) {
            error = cannotWrite(images + QLatin1Char('/') + name, why);
            return false;
        }
        m_bytes += bytes.size();
    }
    // The pages name the copy in the site, never a file on the builder's disk.
    const QString bg = m_env.settings.BackgroundImage.trimmed();
    if (!bg.isEmpty()) {
        const QString source = bg.startsWith(QLatin1String("file:"), Qt::CaseInsensitive) ? QUrl(bg).toLocalFile() : bg;
        // Only a regular file is copied: a FIFO or a device would hang or flood the build.
        QByteArray bytes;
        if (RegularFile::read(source, bytes) == RegularFile::Status::Ok) {
            const QString name = backgroundName(source);
            if (const QString why = m_writer->write(QStringLiteral("images/") + name, bytes); !why.isEmpty()) {
                error = cannotWrite(images + QLatin1Char('/') + name, why);
                return false;
            }
            m_site.BackgroundImage = QStringLiteral("images/") + name;
        }
    }
    return true;
}

bool WebSiteBuilder::copyAttachments()
{
    // Pictures and logos first, so that a page links only to a copy that is there.
    QList<std::pair<QString, QString>> copies; // source, name in images/
    QList<std::pair<bool, qint32>> what;       // logo?, id
    for (const QString &kind :
         {QStringLiteral("Cps"), QStringLiteral("Pfr"), QStringLiteral("Rec"), QStringLiteral("Cus")}) {
        const QString cat = ownerCategory(kind);
        for (qint32 id : pagesOf(kind)) {
            const auto image = m_snap.firstImage.constFind(attachmentKey(cat, id));
            if (image == m_snap.firstImage.cend())
                continue;
            copies << std::pair<QString, QString>{m_env.folders.Images + QLatin1Char('/') + QString::number(image->id),
                                                  QString::number(image->id)};
            what << std::pair{false, image->id};
        }
    }
    QSet<qint32> labels;
    for (qint32 id : m_pagesRec)
        if (const qint32 label = m_snap.rec.value(id).LabelID; label != 0)
            labels.insert(label);
    for (qint32 label : labels) {
        copies << std::pair<QString, QString>{m_env.folders.Labels + QLatin1Char('/') + QString::number(label),
                                              QString::number(label) + QStringLiteral("Lab")};
        what << std::pair{true, label};
    }
    std::vector<char> copied(size_t(copies.size()), 0);
    std::atomic<qsizetype> next{0};
    const QString images = m_siteFolder + QStringLiteral("/images/");
    const auto work = [&] {
        for (qsizetype i = next++; i < copies.size() && !m_cancel && !m_failed; i = next++) {
            QString why;
            if (!isPublishable(what[i].first ? m_env.folders.Labels : m_env.folders.Images, copies[i].first, why)) {
                if (!why.isEmpty())
                    skipped(copies[i].first, why);
                continue;
            }
            // A file that cannot be read is left out, as a missing one is; one that cannot be written ends the build.
            QByteArray bytes;
            if (RegularFile::read(copies[i].first, bytes) != RegularFile::Status::Ok)
                continue;
            if (const QString failed = m_writer->write(QStringLiteral("images/") + copies[i].second, bytes);
                !failed.isEmpty()) {
                fail(cannotWrite(images + copies[i].second, failed));
                return;
            }
            copied[size_t(i)] = 1;
            m_bytes += bytes.size();
        }
    };
    runPool(m_env.workers, work);
    for (qsizetype i = 0; i < copies.size(); ++i)
        if (copied[size_t(i)])
            (what[i].first ? m_copiedLogos : m_copiedImages).insert(what[i].second);
    return !m_cancel && !m_failed;
}

} // namespace vl
