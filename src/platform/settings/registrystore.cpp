/*
 * Keeps a registry-shaped tree of keys and typed values in INI files, one per scope. A key path
 * becomes a section name through normalKey, a value name becomes an INI key through nameKey, and
 * encode writes the value as a type tag plus text that decode reads back. The plain text calls go
 * through the typed ones, so one line format serves both. The store itself holds just the two file
 * paths, and the tree of keys is worked out from the section names. A separate global pointer
 * holds the store in use.
 */
#include "platform/settings/registrystore.h"

#include "platform/files/filefolders.h"
#include "platform/settings/inifile.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace vl {

namespace {

// Owns nothing: whoever installs a store keeps it alive for as long as it can be fetched.
IRegistryStore *g_store = nullptr;

// Key paths: backslash-separated, no empty parts, "]" and "%" escaped so the path can be a section name.
QString normalKey(const QString &key)
{
    QStringList parts;
    for (const QString &p : key.split(QLatin1Char('\\'), Qt::SkipEmptyParts))
        parts << p;
    QString k = parts.join(QLatin1Char('\\'));
    // The percent sign goes first, so the one brought in by "%5D" is not escaped again: "a]%"
    // gives "a%5D%25".
    k.replace(QLatin1String("%"), QLatin1String("%25"));
    k.replace(QLatin1String("]"), QLatin1String("%5D"));
    return k;
}

// Undoes both normalKey and nameKey. "%25" has to be decoded last: the name "%3D" is stored as
// "%253D", which none of the codes matches, and ends as "%3D" again; with "%25" first it would
// turn into "=".
QString unescape(QString s)
{
    static const std::pair<const char *, const char *> codes[] = {{"%3D", "="},  {"%3B", ";"},  {"%5B", "["},
                                                                  {"%5D", "]"},  {"%40", "@"},  {"%20", " "},
                                                                  {"%09", "\t"}, {"%0D", "\r"}, {"%0A", "\n"}};
    for (const auto &[code, ch] : codes)
        s.replace(QLatin1String(code), QLatin1String(ch), Qt::CaseInsensitive);
    return s.replace(QLatin1String("%25"), QLatin1String("%"));
}

// Value names as INI key names: the key's default value ("") is "@"; what the INI syntax would read
// differently is escaped.
QString nameKey(const QString &name)
{
    // A value really named "@" is stored as "%40", so it stays apart from the default value.
    if (name.isEmpty())
        return QStringLiteral("@");
    QString n = name;
    n.replace(QLatin1String("%"), QLatin1String("%25"));
    n.replace(QLatin1String("="), QLatin1String("%3D"));
    n.replace(QLatin1String("\r"), QLatin1String("%0D"));
    n.replace(QLatin1String("\n"), QLatin1String("%0A"));
    if (n.startsWith(QLatin1Char(';')) || n.startsWith(QLatin1Char('[')) || n.startsWith(QLatin1Char('@')))
        n = (n.front() == QLatin1Char(';')   ? QStringLiteral("%3B")
             : n.front() == QLatin1Char('[') ? QStringLiteral("%5B")
                                             : QStringLiteral("%40"))
          + n.mid(1);
    // IniFile trims names, so blanks at the ends would be lost. At the front one turn is enough,
    // because the name then starts with "%". At the end each trailing blank is converted: "a" and
    // two blanks give "a%20%20".
    while (!n.isEmpty() && (n.front() == QLatin1Char(' ') || n.front() == QLatin1Char('\t')))
        n = (n.front() == QLatin1Char(' ') ? QStringLiteral("%20") : QStringLiteral("%09")) + n.mid(1);
    qsizetype end = n.size();
    QString tail;
    while (end > 0 && (n.at(end - 1) == QLatin1Char(' ') || n.at(end - 1) == QLatin1Char('\t'))) {
        tail.prepend(n.at(end - 1) == QLatin1Char(' ') ? QStringLiteral("%20") : QStringLiteral("%09"));
        --end;
    }
    return n.left(end) + tail;
}

QString nameFromKey(const QString &k)
{
    return k == QLatin1String("@") ? QString() : unescape(k);
}

// Makes a text fit on one INI line: writeString refuses line breaks, so they become escapes, and
// the quotes keep blanks at the ends from being trimmed. The quotes survive reading because encode
// puts a tag before them, so they do not surround the whole value.
QString quote(const QString &s)
{
    QString out = QStringLiteral("\"");
    for (QChar c : s) {
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '"':
            out += QLatin1String("\\\"");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        case 0:
            out += QLatin1String("\\0");
            break;
        default:
            out += c;
        }
    }
    return out + QLatin1Char('"');
}

std::optional<QString> unquote(const QString &s)
{
    if (s.size() < 2 || s.front() != QLatin1Char('"') || s.back() != QLatin1Char('"'))
        return std::nullopt;
    QString out;
    for (qsizetype i = 1; i < s.size() - 1; ++i) {
        QChar c = s.at(i);
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        // The closing quote cannot be used up by an escape: in the four characters "a\" the
        // backslash is at index 2, the next index, 3, equals size - 1, and the text is rejected.
        if (++i >= s.size() - 1)
            return std::nullopt;
        switch (s.at(i).unicode()) {
        case '\\':
            out += QLatin1Char('\\');
            break;
        case '"':
            out += QLatin1Char('"');
            break;
        case 'n':
            out += QLatin1Char('\n');
            break;
        case 'r':
            out += QLatin1Char('\r');
            break;
        case 't':
            out += QLatin1Char('\t');
            break;
        case '0':
            out += QChar(0);
            break;
        default:
            return std::nullopt;
        }
    }
    return out;
}

// A key comes with the keys above it, as in the registry, so each one stays when a subkey is deleted.
bool addKeyPath(IniFile &ini, const QString &k)
{
    // For "A\B\C" this adds "A", "A\B" and "A\B\C" in that order and stops at the first failure.
    const QStringList parts = k.split(QLatin1Char('\\'));
    for (qsizetype i = 1; i <= parts.size(); ++i)
        if (!ini.addSection(parts.mid(0, i).join(QLatin1Char('\\'))))
            return false;
    return true;
}

// True for keys at any depth below the given one, not for the key itself. The added backslash
// keeps "Software" from counting as a child of "Soft"; an empty key is the root, which holds every
// section.
bool isUnder(const QString &section, const QString &key)
{
    return key.isEmpty() || section.startsWith(key + QLatin1Char('\\'), Qt::CaseInsensitive);
}

} // namespace

RegistryStore::RegistryStore(QString userFile, QString machineFile)
    : m_user(std::move(userFile)), m_machine(std::move(machineFile))
{}

RegistryStore RegistryStore::standard()
{
    const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // The list includes the user's own folder, which must go so that the machine scope does not
    // land in the user's file.
    QStringList system = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    system.removeAll(user);
    const QString machine = system.isEmpty() ? QStringLiteral("/etc/xdg") : system.first();
    return RegistryStore(user + QStringLiteral("/Velloran/registry.ini"),
                         machine + QStringLiteral("/Velloran/registry.ini"));
}

QString RegistryStore::file(RegistryScope scope) const
{
    return scope == RegistryScope::CurrentUser ? m_user : m_machine;
}

QString RegistryStore::encode(const RegistryValue &v)
{
    switch (v.type) {
    case 1:
        return QStringLiteral("sz:") + quote(QString::fromUtf8(v.data));
    case 2:
        return QStringLiteral("expand:") + quote(QString::fromUtf8(v.data));
    case 7:
        return QStringLiteral("multi:") + quote(QString::fromUtf8(v.data));
    case 4:
        // The bytes are little-endian, so folding starts at the highest one: 2a 00 00 00 becomes
        // "dword:0000002a". Data of another length falls through to the hex form, which keeps its
        // bytes and type.
        if (v.data.size() == 4) {
            quint32 n = 0;
            for (int i = 3; i >= 0; --i)
                n = (n << 8) | quint8(v.data.at(i));
            return QStringLiteral("dword:%1").arg(n, 8, 16, QLatin1Char('0'));
        }
        break;
    default:
        break;
    }
    // The cast to quint8 keeps bytes above 7f from turning negative. Empty data of type 3 gives
    // "hex(3):", which decode reads as empty data again.
    QStringList bytes;
    for (char c : v.data)
        bytes << QStringLiteral("%1").arg(quint8(c), 2, 16, QLatin1Char('0'));
    return QStringLiteral("hex(%1):").arg(v.type) + bytes.join(QLatin1Char(','));
}

std::optional<RegistryValue> RegistryStore::decode(const QString &text)
{
    // The first colon ends the tag; later ones, as in a stored "C:\Data", belong to the body.
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return std::nullopt;
    const QString tag = text.left(colon);
    const QString body = text.mid(colon + 1);
    const int stringType = tag == QLatin1String("sz")     ? 1
                         : tag == QLatin1String("expand") ? 2
                         : tag == QLatin1String("multi")  ? 7
                                                          : 0;
    if (stringType) {
        const auto s = unquote(body);
        if (!s)
            return std::nullopt;
        return RegistryValue{stringType, s->toUtf8()};
    }
    if (tag == QLatin1String("dword")) {
        bool ok = false;
        const quint32 n = body.toUInt(&ok, 16);
        if (!ok || body.size() != 8)
            return std::nullopt;
        QByteArray b(4, '\0');
        for (int i = 0; i < 4; ++i)
            b[i] = char((n >> (8 * i)) & 0xFF);
        return RegistryValue{4, b};
    }
    if (tag.startsWith(QLatin1String("hex(")) && tag.endsWith(QLatin1Char(')'))) {
        bool ok = false;
        const int type = tag.mid(4, tag.size() - 5).toInt(&ok);
        if (!ok)
            return std::nullopt;
        QByteArray b;
        for (const QString &h : body.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const uint byte = h.toUInt(&ok, 16);
            if (!ok || byte > 0xFF)
                return std::nullopt;
            b.append(char(byte));
        }
        return RegistryValue{type, b};
    }
    return std::nullopt;
}

// A missing value and a line that decode cannot read both give nothing, so a caller cannot tell
// them apart.
std::optional<RegistryValue> RegistryStore::typedValue(RegistryScope scope, const QString &key,
                                                       const QString &name) const
{
    const auto text = IniFile(file(scope)).value(normalKey(key), nameKey(name));
    if (!text)
        return std::nullopt;
    return decode(*text);
}

bool RegistryStore::setTypedValue(RegistryScope scope, const QString &key, const QString &name, const RegistryValue &v)
{
    const QString k = normalKey(key);
    if (k.isEmpty())
        return false;
    // IniFile creates a missing file but not its folder, so the folder has to come first.
    MakeFolderPath(QFileInfo(file(scope)).absolutePath());
    IniFile ini(file(scope));
    return addKeyPath(ini, k) && ini.writeString(k, nameKey(name), encode(v));
}

std::optional<QString> RegistryStore::value(RegistryScope scope, const QString &key, const QString &name) const
{
    // Type 2 comes back unexpanded; numbers and bytes count as no value here, though typedValue
    // returns them.
    const auto v = typedValue(scope, key, name);
    if (!v || (v->type != 1 && v->type != 2 && v->type != 7))
        return std::nullopt;
    return QString::fromUtf8(v->data);
}

bool RegistryStore::setValue(RegistryScope scope, const QString &key, const QString &name, const QString &value)
{
    return setTypedValue(scope, key, name, RegistryValue{1, value.toUtf8()});
}

bool RegistryStore::deleteValue(RegistryScope scope, const QString &key, const QString &name)
{
    IniFile ini(file(scope));
    const QString k = normalKey(key);
    if (!ini.value(k, nameKey(name)))
        return false;
    return ini.deleteKey(k, nameKey(name));
}

bool RegistryStore::deleteKey(RegistryScope scope, const QString &key)
{
    const QString k = normalKey(key);
    // A key with subkeys is refused, so a tree is deleted from the leaves up. Both helpers get the
    // raw key because they normalise it themselves: passing k would escape twice, "50%25" becoming
    // "50%2525".
    if (k.isEmpty() || !keyExists(scope, key) || !subKeys(scope, key).isEmpty())
        return false;
    return IniFile(file(scope)).deleteSection(k);
}

bool RegistryStore::keyExists(RegistryScope scope, const QString &key) const
{
    const QString k = normalKey(key);
    const QStringList sections = IniFile(file(scope)).sectionNames();
    if (k.isEmpty())
        return QFileInfo(file(scope)).isFile();
    // A key also exists when only a deeper section names it: "A\B" alone makes "A" exist.
    for (const QString &s : sections)
        if (s.compare(k, Qt::CaseInsensitive) == 0 || isUnder(s, k))
            return true;
    return false;
}

QStringList RegistryStore::subKeys(RegistryScope scope, const QString &key) const
{
    const QString k = normalKey(key);
    QStringList out;
    for (const QString &s : IniFile(file(scope)).sectionNames()) {
        if (!isUnder(s, k))
            continue;
        // Cuts off the parent and its backslash, then keeps the first part: under "A", the section
        // "A\B\C" gives "B". Deeper sections repeat a child, so it is listed once, in the spelling
        // met first.
        const QString rest = k.isEmpty() ? s : s.mid(k.size() + 1);
        const QString child = unescape(rest.section(QLatin1Char('\\'), 0, 0));
        if (!child.isEmpty() && !out.contains(child, Qt::CaseInsensitive))
            out << child;
    }
    return out;
}

QStringList RegistryStore::valueNames(RegistryScope scope, const QString &key) const
{
    QStringList out;
    for (const QString &n : IniFile(file(scope)).keyNames(normalKey(key)))
        out << nameFromKey(n);
    return out;
}

bool RegistryStore::createKey(RegistryScope scope, const QString &key)
{
    const QString k = normalKey(key);
    if (k.isEmpty())
        return false;
    // An existing key is a success and leaves the file untouched.
    if (keyExists(scope, key))
        return true;
    MakeFolderPath(QFileInfo(file(scope)).absolutePath());
    IniFile ini(file(scope));
    return addKeyPath(ini, k);
}

IRegistryStore *registryStore()
{
    return g_store;
}

// The store installed before is not deleted; null leaves none installed.
void setRegistryStore(IRegistryStore *store)
{
    g_store = store;
}

} // namespace vl
