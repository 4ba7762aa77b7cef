#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace vl {

// One element of a parsed page. Tag names are lower case; attribute names as the parser gives them.
class HtmlElement
{
public:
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
    void collect(const QString &lowerTag, QList<const HtmlElement *> &out) const;
    void appendText(QString &out) const;

    QString m_tag;
    QList<QPair<QString, QString>> m_attributes;
    mutable std::optional<QString> m_innerText;
    const HtmlElement *m_parent = nullptr;
    // Children in order: an element, or a text when element is null.
    std::vector<std::pair<std::unique_ptr<HtmlElement>, QString>> m_children;
};

// A page parsed the way browsers parse HTML5, broken markup included. Bytes are read as UTF-8 when they
// are valid UTF-8, else as ISO-8859-1.
class HtmlDocument
{
public:
    static HtmlDocument parse(const QByteArray &bytes);

    const HtmlElement &root() const { return *m_root; }
    QString text() const { return m_root->text(); }
    QList<const HtmlElement *> elementsByTag(const QString &tag) const { return m_root->elementsByTag(tag); }

private:
    std::shared_ptr<HtmlElement> m_root = std::make_shared<HtmlElement>();
};

} // namespace vl
