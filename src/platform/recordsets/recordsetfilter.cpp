/*
 * Turns a filter expression into a tree of nodes once, then evaluates that tree against one row at
 * a time. The constructor runs a recursive descent parser that looks one token ahead and resolves
 * field names to column positions, so a row must hold its values in the order of the fields given
 * to the constructor. Errors in the expression throw RecordsetError during parsing; matching only
 * answers true or false. The finished tree is const and shared, so copies of a filter use the same
 * nodes.
 */
#include "platform/recordsets/recordsetfilter.h"

#include "platform/recordsets/recordseterror.h"
#include "platform/values/textcollation.h"

namespace vl {

// And and Or nodes use only children; Equal nodes use field and value; Like nodes are matched by
// field and pattern.
struct RecordsetFilter::Node
{
    enum Kind { And, Or, Equal, Like } kind = Equal;
    QList<std::shared_ptr<const Node>> children; // of And and Or
    // Position of the column in a row; stays -1 in And and Or nodes.
    qsizetype field = -1;
    QVariant value;  // QString or double
    QString pattern; // LIKE pattern in the collation's own syntax
};

namespace {

using Node = RecordsetFilter::Node;
using NodePtr = std::shared_ptr<const Node>;

// pos is where the token starts, kept for error messages. For Text, text is the content without
// its outer quotes and with doubled quotes already reduced to one.
struct Token
{
    enum Kind { End, Name, Text, Number, Open, Close, Equal, And, Or, Like } kind = End;
    QString text;
    qsizetype pos = 0;
};

// Precedence comes from the call order: orExpr calls andExpr, which calls factor, which returns to
// orExpr inside parentheses. Each starts with m_tok on its first token and leaves it on the first
// token it did not use. The expression and the fields are held by reference and must outlive the
// parser.
class Parser
{
public:
    Parser(const QString &expr, const QList<PersistedField> &fields) : m_s(expr), m_fields(fields) { advance(); }

    NodePtr parse()
    {
        NodePtr n = orExpr();
        // Without this check "a = 1 b = 2" would be taken as "a = 1" and the rest silently
        // dropped.
        if (m_tok.kind != Token::End)
            error(QStringLiteral("unexpected text"));
        return n;
    }

private:
    [[noreturn]] void error(const QString &what) const
    {
        // All texts go in with one arg() call, so a "%1" inside the expression, likely enough in a
        // LIKE pattern, is not itself replaced. The position shown counts from 1.
        throw RecordsetError(QStringLiteral("The filter \"%1\" cannot be evaluated: %2 at position %3.")
                                 .arg(m_s, what, QString::number(m_tok.pos + 1)));
    }

    NodePtr orExpr() { return chain(Node::Or, Token::Or, &Parser::andExpr); }
    NodePtr andExpr() { return chain(Node::And, Token::And, &Parser::factor); }

    // Operands joined by one operator, kept in one node so that long chains do not nest.
    NodePtr chain(Node::Kind kind, Token::Kind op, NodePtr (Parser::*operand)())
    {
        NodePtr n = (this->*operand)();
        // A lone operand gets no node around it: "a = 1 AND b = 2 OR c = 3" becomes an Or of two
        // children, the And and the last comparison.
        if (m_tok.kind != op)
            return n;
        auto joined = std::make_shared<Node>();
        joined->kind = kind;
        joined->children.append(n);
        while (m_tok.kind == op) {
            advance();
            joined->children.append((this->*operand)());
        }
        return joined;
    }

    NodePtr factor()
    {
        if (m_tok.kind == Token::Open) {
            // Every level of parentheses nests several calls here and can nest the tree that
            // evaluate() walks, so the limit bounds the stack. Closed ones are subtracted again:
            // only the 201st open at once fails.
            if (++m_depth > 200)
                error(QStringLiteral("too many parentheses"));
            advance();
            NodePtr n = orExpr();
            if (m_tok.kind != Token::Close)
                error(QStringLiteral("a closing parenthesis is missing"));
            advance();
            --m_depth;
            return n;
        }
        if (m_tok.kind != Token::Name)
            error(QStringLiteral("a field name is expected"));
        auto c = std::make_shared<Node>();
        // Resolved before advance(), so that an unknown name is reported at its own position.
        c->field = fieldIndex(m_tok.text);
        advance();
        if (m_tok.kind == Token::Equal)
            c->kind = Node::Equal;
        else if (m_tok.kind == Token::Like)
            c->kind = Node::Like;
        else
            error(QStringLiteral("\"=\" or LIKE is expected"));
        advance();
        // The type stored here, QString or double, later decides how equal() compares. LIKE takes
        // only quoted text.
        if (m_tok.kind == Token::Text)
            c->value = m_tok.text;
        else if (m_tok.kind == Token::Number && c->kind == Node::Equal)
            c->value = m_tok.text.toDouble();
        else
            error(QStringLiteral("a value is expected"));
        // Must come before advance(), which replaces the token the pattern is read from.
        if (c->kind == Node::Like)
            c->pattern = likePattern(m_tok.text);
        advance();
        return c;
    }

    qsizetype fieldIndex(const QString &name) const
    {
        for (qsizetype i = 0; i < m_fields.size(); ++i)
            if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        error(QStringLiteral("there is no field \"%1\"").arg(name));
    }

    // '%' and '*' are the wildcards; everything else, '_' included, stands for itself.
    static QString likePattern(const QString &p)
    {
        QString out;
        out.reserve(p.size());
        for (QChar ch : p) {
            // For example, a_b* becomes a\_b%. The backslash has to be the escape character that
            // evaluate() passes to TextCollation::like().
            if (ch == QLatin1Char('%') || ch == QLatin1Char('*'))
                out += QLatin1Char('%');
            else if (ch == QLatin1Char('_') || ch == QLatin1Char('\\'))
                out += QLatin1Char('\\') + QString(ch);
            else
                out += ch;
        }
        return out;
    }

    // Replaces m_tok with the next token and leaves m_i just behind it. At the end of the text the
    // token is End, however often this is called.
    void advance()
    {
        while (m_i < m_s.size() && m_s[m_i].isSpace())
            ++m_i;
        m_tok = Token{};
        // Set before anything below can throw, so that an unclosed quote is reported where the
        // text began.
        m_tok.pos = m_i;
        if (m_i >= m_s.size())
            return;
        const QChar ch = m_s[m_i];
        if (ch == QLatin1Char('(')) {
            m_tok.kind = Token::Open;
            ++m_i;
        } else if (ch == QLatin1Char(')')) {
            m_tok.kind = Token::Close;
            ++m_i;
        } else if (ch == QLatin1Char('=')) {
            m_tok.kind = Token::Equal;
            ++m_i;
        } else if (ch == QLatin1Char('\'')) {
            ++m_i;
            QString text;
            for (;;) {
                if (m_i >= m_s.size())
                    error(QStringLiteral("a closing quote is missing"));
                if (m_s[m_i] == QLatin1Char('\'')) {
                    // A doubled quote adds one quote and the text goes on; a single one ends it:
                    // 'it''s' reads as it's.
                    if (m_i + 1 < m_s.size() && m_s[m_i + 1] == QLatin1Char('\'')) {
                        text += QLatin1Char('\'');
                        m_i += 2;
                        continue;
                    }
                    ++m_i;
                    break;
                }
                text += m_s[m_i++];
            }
            m_tok.kind = Token::Text;
            m_tok.text = text;
        } else if (ch == QLatin1Char('[')) {
            // The name runs to the first closing bracket and is not checked for keywords, so a
            // field called "and" can be written as [and].
            const qsizetype end = m_s.indexOf(QLatin1Char(']'), m_i + 1);
            if (end < 0)
                error(QStringLiteral("a closing bracket is missing"));
            m_tok.kind = Token::Name;
            m_tok.text = m_s.mid(m_i + 1, end - m_i - 1);
            m_i = end + 1;
        } else if (ch.isDigit()
                   || ((ch == QLatin1Char('-') || ch == QLatin1Char('+') || ch == QLatin1Char('.'))
                       && m_i + 1 < m_s.size() && (m_s[m_i + 1].isDigit() || m_s[m_i + 1] == QLatin1Char('.')))) {
            // A sign or point starts a number only if a digit or point follows; -.5 is read, a
            // lone "-" is refused further down.
            const qsizetype start = m_i++;
            while (m_i < m_s.size() && (m_s[m_i].isDigit() || m_s[m_i] == QLatin1Char('.')))
                ++m_i;
            m_tok.text = m_s.mid(start, m_i - start);
            bool ok = false;
            // The loop above takes any run of digits and points, so 1.2.3 arrives as one token and
            // is refused here.
            m_tok.text.toDouble(&ok);
            if (!ok)
                error(QStringLiteral("\"%1\" is not a number").arg(m_tok.text));
            m_tok.kind = Token::Number;
        } else if (ch.isLetter() || ch == QLatin1Char('_')) {
            const qsizetype start = m_i;
            while (m_i < m_s.size() && (m_s[m_i].isLetterOrNumber() || m_s[m_i] == QLatin1Char('_')))
                ++m_i;
            m_tok.text = m_s.mid(start, m_i - start);
            if (m_tok.text.compare(QLatin1String("AND"), Qt::CaseInsensitive) == 0)
                m_tok.kind = Token::And;
            else if (m_tok.text.compare(QLatin1String("OR"), Qt::CaseInsensitive) == 0)
                m_tok.kind = Token::Or;
            else if (m_tok.text.compare(QLatin1String("LIKE"), Qt::CaseInsensitive) == 0)
                m_tok.kind = Token::Like;
            else
                m_tok.kind = Token::Name;
        } else {
            error(QStringLiteral("\"%1\" is not understood").arg(ch));
        }
    }

    const QString &m_s;
    const QList<PersistedField> &m_fields;
    qsizetype m_i = 0;
    int m_depth = 0;
    Token m_tok;
};

// Cell types that equal() compares as numbers even against quoted text; a bool takes part as 1 or
// 0.
bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool equal(const QVariant &cell, const QVariant &value)
{
    // A number on either side compares as numbers when the other side reads as one.
    if (value.typeId() == QMetaType::Double || isNumber(cell)) {
        bool okA = false, okB = false;
        const double a = cell.toDouble(&okA);
        // The value may be quoted text: ' 5.0 ' is trimmed and equals an integer cell holding 5.
        // If either side does not convert, the texts are compared instead.
        const double b = value.toString().trimmed().toDouble(&okB);
        if (okA && okB)
            return a == b;
    }
    return TextCollation::compare(cell.toString(), value.toString()) == 0;
}

// The grammar has no negation, so the false given for a null cell is never turned into a match.
// And and Or stop at the first child that settles the result.
bool evaluate(const Node &n, const QVariantList &row)
{
    switch (n.kind) {
    case Node::And:
        return std::all_of(n.children.begin(), n.children.end(), [&](const auto &c) { return evaluate(*c, row); });
    case Node::Or:
        return std::any_of(n.children.begin(), n.children.end(), [&](const auto &c) { return evaluate(*c, row); });
    case Node::Equal:
    case Node::Like: {
        // A row shorter than the field list fails the comparison instead of being read past its
        // end.
        if (n.field >= row.size())
            return false;
        const QVariant &cell = row[n.field];
        if (cell.isNull())
            return false;
        if (n.kind == Node::Equal)
            return equal(cell, n.value);
        return TextCollation::like(n.pattern, cell.toString(), QLatin1Char('\\'));
    }
    }
    return false;
}

} // namespace

RecordsetFilter::RecordsetFilter(const QString &expression, const QList<PersistedField> &fields)
{
    // An empty or blank expression leaves m_root null, which matches() takes as letting every row
    // through.
    if (!expression.trimmed().isEmpty())
        m_root = Parser(expression, fields).parse();
}

bool RecordsetFilter::matches(const QVariantList &row) const
{
    return !m_root || evaluate(*m_root, row);
}

} // namespace vl
