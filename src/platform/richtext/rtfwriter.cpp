/*
 * Turns a text document into RTF that the parser in this directory can read back. Writer walks the
 * blocks and appends paragraph words, list markers, text runs and pictures to a body, and on the
 * way collects the fonts and colours it meets; the header with both tables is then put in front.
 * Character properties are written as differences from the last ones written, so the order of
 * output matters. m_needDelimiter is shared by all writing methods and tells whether the last
 * control word still needs a blank before plain text.
 */
#include "platform/richtext/rtfwriter.h"

#include "platform/richtext/displayparagraphs.h"

#include "platform/richtext/codepage.h"
#include "platform/richtext/rtfreader.h"
#include "platform/values/twips.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QImageReader>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <QUrl>
#include <algorithm>

namespace vl {

namespace {

// The character properties in force at a point of the output. The defaults are those of plain text
// before any control word; halfPoints 24 is 12 pt, and fg and bg count from 1 in the colour table,
// with 0 for the default colour.
struct Props
{
    int font = 0;
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int fg = 0;
    int bg = 0;
    int valign = 0;
};

// Gives readers without the font a hint for a substitute. Whole names are compared, so "arial" is
// \fswiss but "Arial Narrow" falls through to \fnil.
QByteArray familyTag(const QString &family)
{
    static const QStringList swiss{QStringLiteral("Verdana"),         QStringLiteral("Tahoma"),
                                   QStringLiteral("Arial"),           QStringLiteral("Helvetica"),
                                   QStringLiteral("MS Sans Serif"),   QStringLiteral("Segoe UI"),
                                   QStringLiteral("Calibri"),         QStringLiteral("DejaVu Sans"),
                                   QStringLiteral("Liberation Sans"), QStringLiteral("Sans Serif")};
    static const QStringList roman{QStringLiteral("Times New Roman"),  QStringLiteral("Times"),
                                   QStringLiteral("Georgia"),          QStringLiteral("Garamond"),
                                   QStringLiteral("Cambria"),          QStringLiteral("DejaVu Serif"),
                                   QStringLiteral("Liberation Serif"), QStringLiteral("Serif"),
                                   QStringLiteral("Book Antiqua"),     QStringLiteral("Palatino Linotype")};
    static const QStringList modern{QStringLiteral("Courier New"),      QStringLiteral("Courier"),
                                    QStringLiteral("Consolas"),         QStringLiteral("Lucida Console"),
                                    QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono"),
                                    QStringLiteral("Monospace")};
    if (swiss.contains(family, Qt::CaseInsensitive))
        return "\\fswiss";
    if (roman.contains(family, Qt::CaseInsensitive))
        return "\\froman";
    if (modern.contains(family, Qt::CaseInsensitive))
        return "\\fmodern";
    return "\\fnil";
}

// Serves one run(): the tables and the delimiter flag build up while writing and are not reset for
// a second one. It refers to the document without copying it.
class Writer
{
public:
    explicit Writer(const QTextDocument &doc) : m_doc(doc), m_cp(1252)
    {
        m_defaultFamily = doc.defaultFont().family();
        // pointSizeF() is not positive for a font sized in pixels; 12 pt then stands in.
        const qreal pt = doc.defaultFont().pointSizeF();
        m_defaultPoints = pt > 0 ? pt : 12;
    }

    QByteArray run()
    {
        // The tables come first in the file but are filled while the body is written.
        QByteArray body;
        body.reserve(m_doc.characterCount() * 2);
        // Lives across paragraphs, because \pard resets paragraph properties but leaves the
        // character properties in force.
        Props current;
        bool first = true;
        for (QTextBlock block = m_doc.begin(); block.isValid(); block = block.next()) {
            // A long paragraph may be shown as several blocks. A paragraph shown in three blocks
            // gets one \pard before the first and one \par after the last, so the parts join again
            // in the file.
            const bool continues = DisplayParagraphs::continuesPrevious(block);
            if (!continues) {
                body += "\\pard";
                paragraph(body, DisplayParagraphs::paragraphFormat(block));
            }
            if (first) {
                // Fix the starting font and size rather than rely on a reader's defaults.
                const Props p =
                    props(block.begin() != block.end() ? block.begin().fragment().charFormat() : block.charFormat());
                // The first props() call fills entry 0 of the font table, so this writes \f0, in
                // line with \deff0 in the header. Storing both values in current keeps switch_()
                // from repeating them.
                body += "\\f" + QByteArray::number(p.font) + "\\fs" + QByteArray::number(p.halfPoints);
                current.font = p.font;
                current.halfPoints = p.halfPoints;
                first = false;
            }
            // Comes after the paragraph words, because it overrides their indents, and before the
            // text, where the marker group belongs. Later parts of a split item get no marker of
            // their own.
            if (const QTextList *list = block.textList(); list && !continues)
                listItem(body, *list, block, current.font);
            bool empty = true;
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment frag = it.fragment();
                if (!frag.isValid())
                    continue;
                if (frag.charFormat().isImageFormat()) {
                    // Equal pictures side by side can share one fragment, with one placeholder
                    // character for each.
                    for (int i = 0; i < frag.length(); ++i)
                        picture(body, frag.charFormat().toImageFormat());
                    empty = false;
                    continue;
                }
                switch_(body, current, props(frag.charFormat()));
                text(body, frag.text());
                empty = false;
            }
            // An empty paragraph has no fragment to take properties from; its block format keeps
            // the font and size of the empty line.
            if (empty)
                switch_(body, current, props(block.charFormat()));
            if (!DisplayParagraphs::continuesPrevious(block.next()))
                body += "\\par\r\n";
        }

        // \ansicpg1252 must agree with the code page of m_cp, which produces the \'xx codes in
        // text().
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl";
        for (int i = 0; i < m_fonts.size(); ++i) {
            out += "{\\f" + QByteArray::number(i) + familyTag(m_fonts.at(i)) + "\\fcharset0 ";
            // The blank after \fcharset0 already ends that word. A flag left set by the body would
            // add a second blank, which would become part of the font name.
            m_needDelimiter = false;
            text(out, m_fonts.at(i));
            out += ";}";
        }
        out += "}\r\n";
        if (!m_colors.isEmpty()) {
            // The lone semicolon is entry 0, the default colour, so the first colour in m_colors
            // gets number 1, as colorIndex() returns it.
            out += "{\\colortbl ;";
            for (QRgb c : std::as_const(m_colors))
                out += "\\red" + QByteArray::number(qRed(c)) + "\\green" + QByteArray::number(qGreen(c)) + "\\blue"
                     + QByteArray::number(qBlue(c)) + ';';
            out += "}\r\n";
        }
        out += "\\viewkind4\\uc1";
        out += body;
        out += "}\r\n";
        return out;
    }

private:
    // A name that the font table cannot hold as it is (';' ends an entry) is cleaned first.
    static QString tableName(QString family)
    {
        // Line and paragraph separators must go too, since text() would write them as \line inside
        // the table entry.
        family.removeIf([](QChar c) {
            return c == QLatin1Char(';') || c.unicode() < 0x20 || c == QChar::ObjectReplacementCharacter
                || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
        });
        return family.trimmed();
    }

    // Entries are appended and not moved, so a number already written in the body stays right when
    // the table is output.
    int fontIndex(const QString &family)
    {
        QString f = tableName(family);
        if (f.isEmpty())
            f = tableName(m_defaultFamily);
        qsizetype i = m_fonts.indexOf(f);
        if (i < 0) {
            m_fonts.append(f);
            i = m_fonts.size() - 1;
        }
        return static_cast<int>(i);
    }

    // Returns 0 for no brush and otherwise the position plus 1. Explicit black is thus an entry of
    // its own, distinct from the default colour.
    int colorIndex(const QBrush &brush)
    {
        if (brush.style() == Qt::NoBrush)
            return 0;
        // Without the alpha bits, colours that differ just in opacity share an entry; the table
        // has no place for opacity.
        const QRgb rgb = brush.color().rgb() & 0xFFFFFF;
        qsizetype i = m_colors.indexOf(rgb);
        if (i < 0) {
            m_colors.append(rgb);
            i = m_colors.size() - 1;
        }
        return static_cast<int>(i) + 1;
    }

    // Besides converting the format, this enters its font and colours in the tables, so a call has
    // an effect even if the result goes unused.
    Props props(const QTextCharFormat &f)
    {
        Props p;
        QString family;
        const QStringList families = f.fontFamilies().toStringList();
        if (!families.isEmpty())
            family = families.first();
        // A format without a family list may still carry the single-family property. If that is
        // empty as well, fontIndex() takes the default family.
        if (family.isEmpty())
            family = f.stringProperty(QTextFormat::FontFamily);
        p.font = fontIndex(family);
        const qreal pt = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : m_defaultPoints;
        // Sizes are in half points: 10.5 pt becomes 21, and 10.3 pt is rounded to 21 too. The
        // lower bound keeps a tiny size from becoming 0.
        p.halfPoints = std::max(1, qRound(pt * 2));
        // RTF knows bold or not bold, so weights from DemiBold up count as bold and lighter ones
        // are lost.
        p.bold = f.fontWeight() >= QFont::DemiBold;
        p.italic = f.fontItalic();
        p.underline = f.fontUnderline();
        p.strike = f.fontStrikeOut();
        p.fg = f.hasProperty(QTextFormat::ForegroundBrush) ? colorIndex(f.foreground()) : 0;
        p.bg = f.hasProperty(QTextFormat::BackgroundBrush) ? colorIndex(f.background()) : 0;
        const auto va = f.verticalAlignment();
        p.valign = va == QTextCharFormat::AlignSuperScript ? 1 : va == QTextCharFormat::AlignSubScript ? -1 : 0;
        return p;
    }

    static void flag(QByteArray &out, bool from, bool to, const char *on, const char *off)
    {
        if (from != to)
            out += to ? on : off;
    }

    static void number(QByteArray &out, int from, int to, const char *word)
    {
        if (from != to)
            out += word + QByteArray::number(to);
    }

    // Writes the control words that turn the current character properties into p.
    void switch_(QByteArray &out, Props &current, const Props &p)
    {
        // Going from plain 12 pt to bold 14 pt writes "\fs28\b", and text() then adds the blank:
        // "\fs28\b Hi". The words need none between them, because the next backslash ends the one
        // before.
        const qsizetype before = out.size();
        number(out, current.font, p.font, "\\f");
        number(out, current.halfPoints, p.halfPoints, "\\fs");
        flag(out, current.bold, p.bold, "\\b", "\\b0");
        flag(out, current.italic, p.italic, "\\i", "\\i0");
        flag(out, current.underline, p.underline, "\\ul", "\\ulnone");
        flag(out, current.strike, p.strike, "\\strike", "\\strike0");
        number(out, current.fg, p.fg, "\\cf");
        number(out, current.bg, p.bg, "\\highlight");
        if (current.valign != p.valign)
            out += p.valign > 0 ? "\\super" : p.valign < 0 ? "\\sub" : "\\nosupersub";
        current = p;
        // A delimiter still pending from an earlier word, such as \tab, must stay pending even if
        // nothing was written here.
        m_needDelimiter = m_needDelimiter || out.size() != before;
    }

    void paragraph(QByteArray &out, const QTextBlockFormat &f)
    {
        // Left alignment and zero distances are not written, because the \pard before them has
        // already set these.
        const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignHCenter)
            out += "\\qc";
        else if (a & Qt::AlignRight)
            out += "\\qr";
        else if (a & Qt::AlignJustify)
            out += "\\qj";
        // Converts pixels to twips. Negative values are kept, as a hanging first line needs one.
        const auto twips = [&](qreal px, const char *word) {
            const int t = qRound(px * TwipsPerPixel);
            if (t != 0)
                out += word + QByteArray::number(t);
        };
        twips(f.leftMargin(), "\\li");
        twips(f.rightMargin(), "\\ri");
        twips(f.textIndent(), "\\fi");
        twips(f.topMargin(), "\\sb");
        twips(f.bottomMargin(), "\\sa");
        m_needDelimiter = true;
    }

    // A list paragraph as rich-text boxes write one: the marker shown by readers without lists, the old
    // numbering group, and a hanging indent.
    void listItem(QByteArray &out, const QTextList &list, const QTextBlock &block, int font)
    {
        const QTextListFormat f = list.format();
        const QByteArray fontWord = "\\f" + QByteArray::number(font);
        // Repeated words override earlier ones, so this replaces the indents paragraph() wrote.
        // Indent 2 gives \li1440; beyond nine levels it stays at \li6480.
        out += "\\fi-360\\li" + QByteArray::number(720 * std::clamp(f.indent(), 1, RtfMaxListIndent));
        QByteArray numbering;
        QString marker;
        const int start = f.hasProperty(RtfListStartProperty) ? f.intProperty(RtfListStartProperty) : 1;
        switch (f.style()) {
        case QTextListFormat::ListDecimal:
            numbering = "\\pnlvlbody\\pndec";
            // itemNumber() counts from 0: in a list starting at 5 the third item is 5 + 2, so
            // "7.". The number is built here to take in the stored start.
            marker = QString::number(start + list.itemNumber(block)) + QLatin1Char('.');
            break;
        case QTextListFormat::ListLowerAlpha:
            numbering = "\\pnlvlbody\\pnlcltr";
            break;
        case QTextListFormat::ListUpperAlpha:
            numbering = "\\pnlvlbody\\pnucltr";
            break;
        case QTextListFormat::ListLowerRoman:
            numbering = "\\pnlvlbody\\pnlcrm";
            break;
        case QTextListFormat::ListUpperRoman:
            numbering = "\\pnlvlbody\\pnucrm";
            break;
        default:
            break;
        }
        // Any style without a numbering word, so discs, circles and squares are all written as the
        // same bullet.
        const bool bullet = numbering.isEmpty();
        if (!bullet && marker.isEmpty())
            marker = list.itemText(block);
        if (bullet)
            marker = QString(QChar(0x2022));
        // The group limits the font word to the marker, so the caller's current properties still
        // hold after it.
        out += "{\\pntext" + fontWord;
        m_needDelimiter = true;
        text(out, marker);
        out += "\\tab}{\\*\\pn" + (bullet ? QByteArray("\\pnlvlblt") : numbering) + "\\pnf" + QByteArray::number(font)
             + "\\pnindent0";
        if (!bullet)
            out += "\\pnstart" + QByteArray::number(start);
        out += bullet ? "{\\pntxtb" : "{\\pntxta";
        m_needDelimiter = true;
        text(out, bullet ? marker : QStringLiteral("."));
        out += "}}";
        // A closing brace has ended the last word; a blank added now would appear as text.
        m_needDelimiter = false;
    }

    // A PNG or JPEG picture as its own bytes; any other image the document holds is written as PNG.
    void picture(QByteArray &out, const QTextImageFormat &f)
    {
        // The reader stores pictures as resources of raw bytes, and such a PNG or JPEG goes out
        // unchanged. An image put in by other code may be held as a QImage instead.
        const QVariant resource = m_doc.resource(QTextDocument::ImageResource, QUrl(f.name()));
        QByteArray bytes;
        if (resource.userType() == QMetaType::QByteArray)
            bytes = resource.toByteArray();
        // The kind is told from the leading bytes, not from the resource name.
        const bool png = bytes.startsWith("\x89PNG\r\n\x1a\n");
        const bool jpeg = bytes.startsWith("\xFF\xD8\xFF");
        QImage image;
        if (!png && !jpeg) {
            if (resource.userType() == QMetaType::QByteArray)
                image.loadFromData(bytes);
            else
                image = qvariant_cast<QImage>(resource);
            if (image.isNull())
                return; // nothing the document could show
            bytes.clear();
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
        }
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        // Obtains the size from the data instead of decoding the whole picture. Data that yields
        // no size is dropped, even if its first bytes looked right.
        const QSize size = QImageReader(&buffer).size();
        if (size.isEmpty())
            return;
        // \picw and \pich are the picture's own pixels, the goal sizes what is shown, in twips. A
        // format without a size shows the picture at its own.
        const auto twips = [](qreal shown, int pixels) {
            return QByteArray::number(qRound((shown > 0 ? shown : pixels) * TwipsPerPixel));
        };
        out += "{\\pict" + QByteArray(jpeg ? "\\jpegblip" : "\\pngblip") + "\\picw" + QByteArray::number(size.width())
             + "\\pich" + QByteArray::number(size.height()) + "\\picwgoal" + twips(f.width(), size.width())
             + "\\pichgoal" + twips(f.height(), size.height()) + "\r\n";
        const QByteArray hex = bytes.toHex();
        // Lines of 128 digits hold 64 bytes each. The line breaks carry no data, and the reader
        // passes over them.
        for (qsizetype i = 0; i < hex.size(); i += 128)
            out += hex.mid(i, 128) + "\r\n";
        out += '}';
        m_needDelimiter = false;
    }

    // Writes text so that the result is pure ASCII, escaping what RTF treats as markup. It also
    // writes font names and list markers, so m_needDelimiter must be right before each call.
    void text(QByteArray &out, const QString &s)
    {
        for (qsizetype i = 0; i < s.size(); ++i) {
            const char16_t c = s.at(i).unicode();
            if (c >= 0x20 && c < 0x80) {
                // Without the blank, "\tab" followed by "le" would read as the word "\table", and
                // "\b" followed by "0" would switch bold off. A blank in the text needs it too, or
                // the reader would take it as the delimiter.
                if (m_needDelimiter) {
                    out += ' ';
                    m_needDelimiter = false;
                }
                if (c == '\\' || c == '{' || c == '}')
                    out += '\\';
                out += static_cast<char>(c);
                continue;
            }
            switch (c) {
            case '\t':
                word(out, "\\tab");
                continue;
            case QChar::LineSeparator:
            case QChar::ParagraphSeparator:
                word(out, "\\line");
                continue;
            case QChar::Nbsp:
                symbol(out, "\\~");
                continue;
            case 0x00AD:
                symbol(out, "\\-");
                continue;
            case 0x2011:
                symbol(out, "\\_");
                continue;
            case QChar::ObjectReplacementCharacter:
                continue; // pictures are written from their format
            default:
                break;
            }
            // The remaining control characters have no counterpart written here and are left out.
            if (c < 0x20)
                continue;
            const int b = m_cp.encode(c);
            if (b >= 0) {
                static const char hex[] = "0123456789abcdef";
                out += "\\'";
                out += hex[b >> 4];
                out += hex[b & 15];
            } else {
                // Signed 16-bit as the format wants it; a surrogate pair is two of these.
                out += "\\u" + QByteArray::number(static_cast<qint16>(c)) + '?';
            }
            // Both forms end by themselves, after the second hex digit or the '?', so a blank here
            // would be text.
            m_needDelimiter = false;
        }
    }

    // For control words, which run on through letters and digits. symbol() is for a backslash with
    // one other character, which ends by itself; a blank after that would be kept as text.
    void word(QByteArray &out, const char *w)
    {
        out += w;
        m_needDelimiter = true;
    }

    void symbol(QByteArray &out, const char *s)
    {
        out += s;
        m_needDelimiter = false;
    }

    const QTextDocument &m_doc;
    CodePage m_cp;
    QString m_defaultFamily;
    qreal m_defaultPoints;
    // The position of a name is its \f number.
    QStringList m_fonts;
    // A colour's number in the file is its position plus 1.
    QList<QRgb> m_colors;
    bool m_needDelimiter = false;
};

} // namespace

QByteArray RtfWriter::write(const QTextDocument &doc)
{
    return Writer(doc).run();
}

} // namespace vl
