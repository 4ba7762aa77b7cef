/*
 * Fills a generated catalogue with pictures and formatted documents, and draws a small bitmap for
 * each label. writeAttachmentFiles goes through four kinds of item, clears an item's picture and
 * document rows and adds new ones through ImageStore and DocStore, with contents from
 * samplePicture and sampleDocumentHtml. A seed that goes up by one per attachment gives each its
 * own contents. A failed add or save is reported on stderr and the loop goes on.
 */
#include "attachmentfiles_generator.h"

#include "attachments/docstore.h"
#include "attachments/imagestore.h"
#include "platform/database/connection.h"
#include "platform/database/recordset.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QTextDocument>

#include <cstdio>

namespace vl::bench {

QImage samplePicture(int width, int height, unsigned seed)
{
    // All draws below come from this one generator, so adding or moving one changes the later
    // colours and positions for the same seed.
    QRandomGenerator rng(seed);
    QImage picture(width, height, QImage::Format_RGB32);
    QPainter p(&picture);
    QLinearGradient g(0, 0, width, height);
    g.setColorAt(0, QColor::fromHsv(int(rng.bounded(360)), 90, 230));
    g.setColorAt(1, QColor::fromHsv(int(rng.bounded(360)), 160, 120));
    p.fillRect(picture.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 12; ++i) {
        QColor c = QColor::fromHsv(int(rng.bounded(360)), 120, 240);
        c.setAlpha(110);
        p.setBrush(c);
        p.setPen(Qt::NoPen);
        // The radius runs from width / 12 to width / 12 + width / 4, so 30 to 120 for a width of
        // 360. The + 1 keeps the bound above zero for widths under 4.
        const int r = int(rng.bounded(width / 4 + 1)) + width / 12;
        p.drawEllipse(QPoint(int(rng.bounded(width)), int(rng.bounded(height))), r, r);
    }
    return picture;
}

QString sampleDocumentHtml(int bytes, unsigned seed)
{
    static const char *const words[] = {"allegro",  "andante",   "sonata",      "concerto", "orchestra",
                                        "quartet",  "aria",      "cantata",     "overture", "movement",
                                        "theme",    "variation", "recording",   "score",    "premiere",
                                        "première", "Dvořák",    "Saint-Saëns", "tempo",    "cadenza"};
    QRandomGenerator rng(seed);
    QString html = QStringLiteral("<p><b>Notes</b></p>");
    // The size counts characters, markup included, and is tested only between paragraphs, so the
    // text runs over by up to one paragraph.
    while (html.size() < bytes) {
        html += QStringLiteral("<p>");
        for (int w = 0; w < 60; ++w) {
            const QString word = QString::fromUtf8(words[rng.bounded(int(std::size(words)))]);
            // Words 3, 20, 37 and 54 of the 60 are in italics. Both branches are made QString
            // because string concatenations can have differing types, and the conditional needs a
            // common one.
            html += w % 17 == 3 ? QString(QStringLiteral("<i>") + word + QStringLiteral("</i> "))
                                : QString(word + QLatin1Char(' '));
        }
        html += QStringLiteral("</p>");
    }
    return html;
}

void writeAttachmentFiles(Connection &cn, const QString &imagesFolder, const QString &documentsFolder, int owners)
{
    ImageStore images(cn, imagesFolder);
    DocStore docs(cn, documentsFolder);
    const struct
    {
        const char *kind;
        const char *table;
    } kinds[] = {{"Cps", "Cps"}, {"Pfr", "Pfr"}, {"Rec", "Rec"}, {"UserDef", "UserDef"}};
    const char *const pictureTitles[] = {"Portrait", "Autograph score", "Concert poster"};
    const char *const docTitles[] = {"Biography", "Notes on the works"};
    // Carried across kinds and items: each item uses five seeds, three for pictures and two for
    // documents.
    unsigned seed = 1;
    for (const auto &k : kinds) {
        const QString kind = QString::fromLatin1(k.kind);
        Recordset rs = cn.query(
            QStringLiteral("SELECT %1ID FROM %2 ORDER BY %1ID LIMIT ?").arg(kind, QString::fromLatin1(k.table)),
            {owners});
        QList<qint32> ids;
        while (rs.next())
            ids << rs.value(0).toInt();
        // The ids are already copied out, so the finished query is let go before the rows are
        // changed.
        rs = Recordset();
        for (const qint32 id : ids) {
            cn.exec(QStringLiteral("DELETE FROM Images WHERE RelatedID = ? AND RelatedCat = ?"), {id, kind});
            cn.exec(QStringLiteral("DELETE FROM Cards WHERE RelatedID = ? AND RelatedCat = ?"), {id, kind});
            QString error;
            for (const char *title : pictureTitles) {
                // Taken from the seed before it goes up: seed 1 gives 420 x 400, seed 2 gives 480
                // x 320.
                const int w = 360 + int(seed % 5) * 60, h = 480 - int(seed % 3) * 80;
                if (!images.add(id, kind, QString::fromLatin1(title), samplePicture(w, h, seed++), &error))
                    std::fprintf(stderr, "vlgencat: %s\n", qPrintable(error));
            }
            for (const char *title : docTitles) {
                QTextDocument doc;
                doc.setDefaultFont(QFont(QStringLiteral("Verdana"), 8));
                doc.setHtml(sampleDocumentHtml(3000, seed++));
                if (!docs.add(id, kind, QString::fromLatin1(title), doc, &error))
                    std::fprintf(stderr, "vlgencat: %s\n", qPrintable(error));
            }
        }
    }
}

void writeLabelLogos(Connection &cn, const QString &labelsFolder)
{
    Recordset rs = cn.query(QStringLiteral("SELECT LabelID FROM Labels ORDER BY LabelID"));
    while (rs.next()) {
        const qint32 id = rs.value(0).toInt();
        // The file name is the bare id without a suffix, so the format has to be named.
        if (!samplePicture(140, 80, unsigned(id)).save(labelsFolder + QLatin1Char('/') + QString::number(id), "BMP"))
            std::fprintf(stderr, "vlgencat: logo %d not written\n", id);
    }
}

} // namespace vl::bench
