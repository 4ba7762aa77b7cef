#pragma once

#include "platform/richtext/rtfkeywords.h"
#include "platform/richtext/rtfreader.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QTextCharFormat>
#include <optional>
#include <string_view>
#include <vector>

class QTextCursor;
class QTextList;

namespace vl {

// The reader's state while it walks one RTF text. Its work is split by job: rtftokenizer.cpp reads groups,
// control words and symbols; rtfdestinations.cpp puts text, fonts, colours and paragraphs where they belong,
// rtfpictures.cpp pictures and rtflists.cpp list paragraphs; rtfkeywords.cpp holds the table of control
// words.
class RtfParser
{
public:
    RtfParser(const QByteArray &input, QTextCursor &cursor, bool wholeDocument);
    RtfReadResult run();

private:
    enum class Dest { Body, Drop, FontTable, ColorTable, Picture, ListNumbering, ListMarker };

    struct CharProps
    {
        int font = -1; // -1: the default font
        int halfPoints = 24;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strike = false;
        bool hidden = false;
        int fg = 0;
        int bg = 0;
        int valign = 0; // 1 super, -1 sub
        bool operator==(const CharProps &) const = default;
    };

    struct ParaProps
    {
        Qt::Alignment align = Qt::AlignLeft;
        int li = 0, ri = 0, fi = 0, sb = 0, sa = 0; // twips
        int listStyle = 0;                          // a QTextListFormat::Style; 0: not from a numbering group
        int listStart = 1;
        int listId = 0; // \ls: a list of the list table; 0: none
        int listLevel = 0;
    };

    struct State
    {
        CharProps chr;
        ParaProps para;
        int uc = 1;
        Dest dest = Dest::Body;
        bool inObject = false;
    };

    struct Picture
    {
        int kind = -1;                                            // 1 PNG, 2 JPEG, 0 another kind, -1 not given
        int width = 0, height = 0, goalWidth = 0, goalHeight = 0; // pixels; twips
        int scaleX = 100, scaleY = 100;
        QByteArray data;
        int high = -1; // the first hex digit of a byte
    };

    // What makes consecutive list items one list. Neither the list-table reference nor the start is part of
    // it: our writer states neither in a way that keeps two touching lists apart, and a file must read the
    // same after we wrote it.
    struct ListKey
    {
        int style = 0, indent = 0;
        bool operator==(const ListKey &) const = default;
    };

    struct Font
    {
        QString name;
        int charset = 1;
        int codePage = 0; // 0: from the charset
    };

    State &st() { return m_stack.back(); }
    // The root group's own content is never skipped as a whole, even after a misplaced destination word.
    bool inSubGroup() const { return m_stack.size() > (m_rootOpened ? 2u : 1u); }

    // The value of a hex digit; -1 for another character.
    static int hexValue(char c);
    void fault(const QString &problem);
    void openGroup();
    void closeGroup();
    // Windows editors may add blanks or NULs after the document; anything else means a stray brace.
    void afterRoot();
    // Skips the rest of the current group and closes it.
    void skipGroup();
    void skipBinary(int n);
    // An optional signed decimal number, clamped to the int range.
    std::optional<int> number();
    void control();
    void symbol(char c);
    void textByte(char c);

    // A text byte in the current destination.
    void byte(char c);
    int codePageOf(int fontIndex) const;
    void flushBytes();
    // A character from \u, a control symbol or a special word.
    void unicode(char16_t c);
    // Characters a text document gives a meaning of its own, or that are no characters at all.
    static bool reserved(char16_t c);
    void resolveSurrogate();
    // Appends one character to the pending run; characters a text document reserves are left out.
    void put(char16_t c, const CharProps &props);
    void flushAll();
    void emitRun();
    QTextCharFormat charFormat(const CharProps &p);
    static QTextBlockFormat blockFormat(const ParaProps &p, bool listItem);
    void closeBlock(const State &s);
    // Runs after a group closed, with the state it had.
    void afterGroup(const State &closed);

    void pictureWord(const RtfKeywordInfo &word, int n);
    void pictureByte(char c);
    void pictureBinary(int n);
    void finishPicture(const State &closed);

    // Whether the paragraph is a list item; its list's key when it is.
    std::optional<ListKey> listOf(const ParaProps &p) const;
    void numberingWord(const RtfKeywordInfo &word, int n);
    void joinList(const ParaProps &p);
    void paragraph();
    void finish();
    QString fontNameSoFar() const;
    void endFontEntry();
    void keyword(std::string_view word, std::optional<int> param);

    const char *m_p;
    const char *m_end;
    QTextCursor &m_cursor;
    bool m_whole;
    RtfReadResult m_result;

    std::vector<State> m_stack;
    int m_overflow = 0;
    bool m_groupStart = false;
    bool m_ignorable = false;
    bool m_rootOpened = false;
    bool m_rootClosed = false;
    State m_final;
    int m_skip = 0;

    int m_ansiCpg = 1252;
    int m_deff = 0;
    QHash<int, Font> m_fonts;
    int m_fontNumber = -1;
    Font m_fontEntry;
    QByteArray m_fontName;
    QString m_fontUnicode;
    QList<QColor> m_colors;
    bool m_colorSet = false;
    int m_red = 0, m_green = 0, m_blue = 0;

    QByteArray m_bytes;
    CharProps m_bytesProps;
    char16_t m_high = 0;
    CharProps m_highProps;
    QString m_run;
    CharProps m_runProps;
    CharProps m_lastProps;
    QTextCharFormat m_lastFormat;
    bool m_haveLastFormat = false;
    int m_paragraphs = 0;
    QTextBlockFormat m_closedFormat;
    QTextCharFormat m_closedCharFormat;
    bool m_atParagraphEnd = false;

    Picture m_picture;
    QString m_marker; // the shown marker of the paragraph being read
    bool m_markerSeen = false;
    QTextList *m_list = nullptr;
    ListKey m_listKey;
    int m_listStart = 1;
    int m_listItems = 0;
};

} // namespace vl
