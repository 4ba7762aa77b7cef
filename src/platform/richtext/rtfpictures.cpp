#include "platform/richtext/rtfparser.h"

#include "platform/values/twips.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImageReader>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>

namespace vl {

namespace {

constexpr int kMaxScale = 1000;          // percent
constexpr double kMaxShownPixels = 2112; // 22 inches, the largest picture Windows editors lay out

} // namespace

void RtfParser::pictureWord(const RtfKeywordInfo &word, int n)
{
    Picture &p = m_picture;
    const int size = std::clamp(n, 0, 1 << 20);
    switch (word.kw) {
    case RtfKeyword::Blip:
        p.kind = word.ch;
        break;
    case RtfKeyword::PicW:
        p.width = size;
        break;
    case RtfKeyword::PicH:
        p.height = size;
        break;
    case RtfKeyword::PicWGoal:
        p.goalWidth = size;
        break;
    case RtfKeyword::PicHGoal:
        p.goalHeight = size;
        break;
    // A scale of 0 or less is no scale (100 %).
    case RtfKeyword::PicScaleX:
        p.scaleX = n > 0 ? std::min(n, kMaxScale) : 100;
        break;
    case RtfKeyword::PicScaleY:
        p.scaleY = n > 0 ? std::min(n, kMaxScale) : 100;
        break;
    default:
        break;
    }
}

void RtfParser::pictureByte(char c)
{
    const int v = hexValue(c);
    if (v < 0)
        return; // blanks between the digits
    if (m_picture.high < 0) {
        m_picture.high = v;
        return;
    }
    m_picture.data.append(char(m_picture.high * 16 + v));
    m_picture.high = -1;
}

void RtfParser::pictureBinary(int n)
{
    const char *from = m_p;
    skipBinary(n);
    if (m_p - from == n)
        m_picture.data.append(from, n);
}

// A PNG or JPEG picture whose header reads goes into the document with its bytes as they were, so a save
// writes it back unchanged; any other picture is counted as left out.
void RtfParser::finishPicture(const State &closed)
{
    const Picture p = std::exchange(m_picture, Picture{});
    const State &here = st();
    if (here.dest != Dest::Body || here.chr.hidden)
        return; // an object's data, the fallback of a shape, hidden text
    QSize size;
    if (p.kind == 1 || p.kind == 2) {
        QByteArray data = p.data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, p.kind == 1 ? "png" : "jpeg");
        size = reader.size();
    }
    if (size.isEmpty()) {
        // An object's picture belongs to the object, which is counted already.
        if (!closed.inObject)
            ++m_result.unkeptPictures;
        return;
    }
    flushAll();
    const QString name = QStringLiteral("rtfpicture:")
                       + QString::fromLatin1(QCryptographicHash::hash(p.data, QCryptographicHash::Sha1).toHex());
    m_cursor.document()->addResource(QTextDocument::ImageResource, QUrl(name), p.data);
    QTextImageFormat f;
    f.setName(name);
    const auto shown = [](int goalTwips, int pixels, int scale) {
        // At least one twip, so that the size written back is a size.
        return std::clamp((goalTwips > 0 ? goalTwips / double(TwipsPerPixel) : double(pixels)) * scale / 100.0,
                          1.0 / TwipsPerPixel, kMaxShownPixels);
    };
    f.setWidth(shown(p.goalWidth, size.width(), p.scaleX));
    f.setHeight(shown(p.goalHeight, size.height(), p.scaleY));
    m_cursor.insertImage(f);
    m_atParagraphEnd = false;
}

} // namespace vl
