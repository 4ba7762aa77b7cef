#pragma once

#include "platform/html/htmltreeformat.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <atomic>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace vl {

// One element of a parsed page. Tag names are lower case; attribute names as the parser gives them.
class HtmlElement
{
public:
    HtmlElement() = default;
    // Elements live in their document; a copy would outlive the children it points to.
    HtmlElement(const HtmlElement &) = delete;
    HtmlElement &operator=(const HtmlElement &) = delete;

    QString tag() const { return m_tag; }
    QString attribute(const QString &name) const;
    QString className() const { return attribute(QStringLiteral("class")); }
    QString id() const { return attribute(QStringLiteral("id")); }
    // The element this one stands in; null for the document's root.
    const HtmlElement *parent() const { return m_parent; }
    // The text as a browser renders it: markup gone, character references decoded, runs of white space one
    // blank, trimmed; script and style contents left out.
    QString text() const;
    // The text line by line as a page shows it: BR ends a line, P stands apart by a blank line, DIV, TR and
    // LI on lines of their own, table cells apart by a blank; other runs of white space one blank, none at
    // the ends of a line; lines end in CR LF. Kept after the first call.
    QString innerText() const;
    // Every element inside this one with that tag (any case), in document order; "*" gives them all.
    QList<const HtmlElement *> elementsByTag(const QString &tag) const;

private:
    friend class HtmlDocument;
    struct Node;

    // Visits what lies inside this element in document order with a stack of its own (pages nest deeply):
    // open(child) and close(child) around each element, text(string) for each text.
    template <class Open, class Close, class Text>
    void walk(Open open, Close close, Text text) const;

    QString m_tag;
    QList<QPair<QString, QString>> m_attributes;
    mutable std::optional<QString> m_innerText;
    const HtmlElement *m_parent = nullptr;
    // Children in order: an element, or a text when element is null. The document owns them all.
    std::vector<std::pair<const HtmlElement *, QString>> m_children;
};

// How a parse ended. A page that is not Read is an empty document.
enum class HtmlReading {
    Read,
    TooLarge, // past a cap (depth, nodes, attributes, size), or the parser past its time or memory
    Stopped,  // the stop flag was raised while parsing
    Broken,   // markup the parser gives up on, or its process failed
    NoReader, // the page reader is missing from the program folder or cannot be run
};

// A page parsed the way browsers parse HTML5, broken markup included. Bytes are read as UTF-8 when they
// are valid UTF-8, else as ISO-8859-1. The parser runs in a process of its own (HtmlReaderProcess); a page
// past a cap of platform/html/htmltreeformat.h, or whose document would take more than kMaxDocumentBytes, is
// refused whole.
class HtmlDocument
{
public:
    // `stop`, when given, may be raised from another thread; the parse then ends soon, with nothing read.
    static HtmlDocument parse(const QByteArray &bytes, const std::atomic_bool *stop = nullptr);
    // The document the page reader's output describes: Broken when the bytes do not read as a tree, TooLarge
    // past a cap, Stopped when `stop` is raised meanwhile. `pageBytes` is the size of the page the tree was
    // read from, for the caps that grow with it; without it (-1) only the fixed ones apply.
    static HtmlDocument fromTree(const QByteArray &tree, const std::atomic_bool *stop = nullptr,
                                 qsizetype pageBytes = -1);
    // What one document may take in memory, about.
    static constexpr qsizetype kMaxDocumentBytes = qsizetype(64) << 20;

    HtmlReading reading() const { return m_reading; }
    bool isRead() const { return m_reading == HtmlReading::Read; }

    const HtmlElement &root() const { return m_elements->front(); }
    QString text() const { return root().text(); }
    QList<const HtmlElement *> elementsByTag(const QString &tag) const { return root().elementsByTag(tag); }

private:
    // Every element, the root first; children point into it, so the tree is freed without walking it.
    std::shared_ptr<std::deque<HtmlElement>> m_elements = std::make_shared<std::deque<HtmlElement>>(1);
    HtmlReading m_reading = HtmlReading::Read;
};

} // namespace vl
