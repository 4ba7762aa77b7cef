#pragma once

#include <QString>
#include <QTextDocumentFragment>
#include <QtGlobal>

#include <optional>

class QMimeData;
class QTextCursor;

namespace vl {

// Data going into a rich-text box by a paste or a drop, measured before it goes in: the paragraphs Qt's
// QTextEdit makes of it (Qt 6.4's insertFromMimeData: Markdown when that is the data's first format, else HTML,
// else plain text), joined with the text before and after the place it goes in. A line break (<br>, RTF \line,
// Shift+Enter) stays inside its paragraph; a paragraph of the data ends one.
class InsertedParagraphs
{
public:
    // The data in place of the selection of `at`: a paste, or a drop from elsewhere (at a cursor without one).
    InsertedParagraphs(const QMimeData &data, const QTextCursor &at, bool richText);
    // A drag of `moved`'s selection within its own box: Qt takes the selection out first, then puts the data in
    // at `dropAt` (a position in the document as it was before).
    InsertedParagraphs(const QMimeData &data, const QTextCursor &moved, int dropAt, bool richText);

    // The same data at another place, as a drag passes: the data is read once, and only the paragraphs it
    // would join there are measured again.
    void placeAt(const QTextCursor &at);
    void placeMoved(const QTextCursor &moved, int dropAt);

    // Whether each paragraph the insertion makes or changes has at most `limit` characters.
    bool fits(qsizetype limit);
    // The longest of those paragraphs.
    qsizetype longest();
    // What Qt puts in for the data; empty when it takes nothing from it.
    QTextDocumentFragment fragment();
    // Whether the data brought nothing to put in.
    bool nothing() const { return m_nothing; }

private:
    // The lengths of the pieces the inserted text breaks into at paragraph ends.
    struct Pieces
    {
        qsizetype first = 0;
        qsizetype last = 0;
        qsizetype inner = 0; // the longest between the first and the last
        qsizetype count = 1;
    };

    static Pieces piecesOf(QStringView text, bool plainText);
    void read(const QMimeData &data, const QTextDocument &into, bool richText);
    qsizetype joined() const;
    bool startsWithListItem();

    std::optional<QTextDocumentFragment> m_fragment;
    QString m_plainText;
    bool m_rich = false;
    bool m_nothing = true;
    Pieces m_pieces;
    qsizetype m_head = 0;
    qsizetype m_tail = 0;
    bool m_intoList = false;
    // A paragraph a move makes where it takes its text out, apart from the one the text goes into.
    qsizetype m_left = 0;
    std::optional<qsizetype> m_longest;
    std::optional<bool> m_startsWithListItem;
};

} // namespace vl
