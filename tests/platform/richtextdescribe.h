/*
 * Turns a QTextDocument into one string that a test can compare with a literal. describe walks the
 * blocks in order, puts describeBlock's prefix before each, then adds every fragment's text after
 * its describeFormat tag. The functions keep no state and are inline, so several test sources can
 * include them.
 */
#pragma once

#include <QColor>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

// A compact picture of a document's formatting, so a test states what a reader must produce in one line:
// blocks are separated by '|', a block starts with its alignment and margins in twips ("<c li300>"), and each
// run is "[family size flags]text".
inline QString describeFormat(const QTextCharFormat &f)
{
    QStringList parts;
    const QStringList families = f.fontFamilies().toStringList();
    // The dash holds the family's place, so the size is always second: 12 point bold without a
    // family gives "- 12 b".
    parts << (families.isEmpty() ? QStringLiteral("-") : families.first());
    parts << QString::number(f.fontPointSize());
    if (f.fontWeight() >= QFont::DemiBold)
        parts << QStringLiteral("b");
    if (f.fontItalic())
        parts << QStringLiteral("i");
    if (f.fontUnderline())
        parts << QStringLiteral("u");
    if (f.fontStrikeOut())
        parts << QStringLiteral("s");
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        parts << QStringLiteral("sup");
    if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        parts << QStringLiteral("sub");
    // Asks whether a colour was set, not which: explicit black prints "#000000", while an unset
    // one prints nothing.
    if (f.hasProperty(QTextFormat::ForegroundBrush))
        parts << f.foreground().color().name();
    if (f.hasProperty(QTextFormat::BackgroundBrush))
        parts << QStringLiteral("bg") + f.background().color().name();
    return parts.join(QLatin1Char(' '));
}

inline QString describeBlock(const QTextBlockFormat &f)
{
    QStringList parts;
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    // Left alignment adds nothing, so a left-aligned block without margins has no prefix at all.
    if (a & Qt::AlignHCenter)
        parts << QStringLiteral("c");
    else if (a & Qt::AlignRight)
        parts << QStringLiteral("r");
    else if (a & Qt::AlignJustify)
        parts << QStringLiteral("j");
    const auto twips = [&](qreal px, const char *name) {
        // At 96 pixels an inch a pixel is 1440 / 96 = 15 twips: 20 px gives "li300", and an indent
        // of -24 px gives "fi-360". Values that round to zero are left out.
        if (const int t = qRound(px * 15))
            parts << QLatin1String(name) + QString::number(t);
    };
    twips(f.leftMargin(), "li");
    twips(f.rightMargin(), "ri");
    twips(f.textIndent(), "fi");
    twips(f.topMargin(), "sb");
    twips(f.bottomMargin(), "sa");
    return parts.isEmpty() ? QString() : QLatin1Char('<') + parts.join(QLatin1Char(' ')) + QLatin1Char('>');
}

inline QString describe(const QTextDocument &doc)
{
    QStringList blocks;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QString s = describeBlock(b.blockFormat());
        // An empty block has no fragments and adds only its prefix, so two plain empty paragraphs
        // give "|".
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            s += QLatin1Char('[') + describeFormat(fr.charFormat()) + QLatin1Char(']') + fr.text();
        }
        blocks << s;
    }
    return blocks.join(QLatin1Char('|'));
}
