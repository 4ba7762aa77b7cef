#include "platform/settings/inifile.h"

#include "platform/files/commitsavefile.h"
#include "platform/files/descriptorcopy.h"
#include "platform/files/regularfile.h"
#include "platform/files/savefile.h"
#include "platform/files/textfile.h"
#include "platform/files/wholewritedevice.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <memory>
#include <cstdlib>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <QStringDecoder>
#include <QStringEncoder>

namespace vl {

namespace {

enum class Encoding { Utf8, Utf8Bom, Windows1252, Utf16Le };

bool isTrimChar(QChar c)
{
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\r' || u == '\n' || u == '\v' || u == '\f' || u == 0x1A;
}

QString rightTrimmed(const QString &s)
{
    qsizetype end = s.size();
    while (end > 0 && isTrimChar(s.at(end - 1)))
        --end;
    return s.left(end);
}

QString leftTrimmed(const QString &s)
{
    qsizetype start = 0;
    while (start < s.size() && isTrimChar(s.at(start)))
        ++start;
    return s.mid(start);
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool hasLineBreak(const QString &s)
{
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

// What one line of the file is, after trimming.
struct Parsed
{
    enum Kind { Blank, Section, Key, Comment } kind = Blank;
    QString name;
    bool hasValue = false;
    QString value;
};

Parsed parse(const QString &line)
{
    Parsed p;
    const QString t = IniFile::trimmed(line);
    if (t.isEmpty())
        return p;
    if (t.startsWith(QLatin1Char('['))) {
        const qsizetype close = t.lastIndexOf(QLatin1Char(']'));
        if (close > 0) {
            p.kind = Parsed::Section;
            p.name = IniFile::trimmed(t.mid(1, close - 1));
            return p;
        }
        // A header without its bracket is read as a key line, as the profile functions do.
    }
    if (t.startsWith(QLatin1Char(';'))) {
        p.kind = Parsed::Comment;
        return p;
    }
    p.kind = Parsed::Key;
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq < 0) {
        p.name = t;
        return p;
    }
    p.name = rightTrimmed(t.left(eq));
    p.hasValue = true;
    p.value = leftTrimmed(t.mid(eq + 1));
    return p;
}

QString stripQuotes(const QString &v)
{
    if (v.size() >= 2) {
        const QChar first = v.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && v.back() == first)
            return v.mid(1, v.size() - 2);
    }
    return v;
}

} // namespace

struct IniFile::Document
{
    struct Line
    {
        QString text;
        QString eol; // "\r\n" or "\n", or empty for a last line without one
    };
    QList<Line> lines;
    Encoding encoding = Encoding::Utf8;
    QString newline = QStringLiteral("\r\n");

    // The lines parsed once, as read; the writers change lines only after their last lookup.
    struct Index
    {
        QList<Parsed> parsed;
        QList<qsizetype> headers;                    // line numbers of the section headers, ascending
        QHash<QString, qsizetype> firstHeaderByName; // case-folded name -> first header's line
    };
    mutable std::shared_ptr<const Index> index;

    const Index &indexed() const
    {
        if (!index) {
            auto ix = std::make_shared<Index>();
            ix->parsed.reserve(lines.size());
            for (qsizetype i = 0; i < lines.size(); ++i) {
                ix->parsed.append(parse(lines.at(i).text));
                if (ix->parsed.last().kind == Parsed::Section) {
                    ix->headers.append(i);
                    const QString name = ix->parsed.last().name.toCaseFolded();
                    if (!ix->firstHeaderByName.contains(name))
                        ix->firstHeaderByName.insert(name, i);
                }
            }
            index = std::move(ix);
        }
        return *index;
    }

    const Parsed &parsedAt(qsizetype i) const { return indexed().parsed.at(i); }

    // Index of the first header of that section, -1 when absent; end is one past its last line.
    qsizetype findSection(const QString &name, qsizetype *end = nullptr) const
    {
        const Index &ix = indexed();
        const auto it = ix.firstHeaderByName.constFind(name.toCaseFolded());
        if (it == ix.firstHeaderByName.cend())
            return -1;
        const qsizetype i = *it;
        if (end) {
            const auto next = std::upper_bound(ix.headers.cbegin(), ix.headers.cend(), i);
            *end = next == ix.headers.cend() ? lines.size() : *next;
        }
        return i;
    }

    qsizetype findKey(qsizetype begin, qsizetype end, const QString &key) const
    {
        for (qsizetype i = begin; i < end; ++i) {
            const Parsed &p = parsedAt(i);
            if (p.kind == Parsed::Key && sameName(p.name, key))
                return i;
        }
        return -1;
    }

    // Makes sure the last line ends, so that appended lines start on their own.
    void closeLastLine()
    {
        if (!lines.isEmpty() && lines.last().eol.isEmpty())
            lines.last().eol = newline;
    }
};

namespace {

// The file as last read, kept while the file on disk is unchanged, so that the dozens of
// settings read at start-up cost one read of the file.
struct FileStamp
{
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    qint64 mtimeNs = 0;
    qint64 ctimeNs = 0;
    bool operator==(const FileStamp &) const = default;
};

std::optional<FileStamp> stampOf(const QString &path)
{
    struct stat st
    {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return FileStamp{st.st_dev, st.st_ino, st.st_size, qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                     qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

constexpr qint64 RecentChangeNs = 100'000'000;

qint64 nowNs()
{
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

struct CachedFile
{
    FileStamp stamp;
    IniFile::Document doc;
};

QMutex g_cacheMutex;
QHash<QString, CachedFile> g_cache;
std::atomic<quint64> g_fileReads{0};

// The files changed in this thread's open write scope, by absolute path, with the path they were named by.
struct PendingFile
{
    QString path;
    IniFile::Document doc;
};
struct OpenScope
{
    int depth = 0;
    QHash<QString, PendingFile> files;
    QStringList order; // saved in the order first written
};
thread_local OpenScope t_scope;

QString absoluteOf(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

bool IniFile::exists() const
{
    return QFileInfo(m_path).isFile();
}

QString IniFile::trimmed(const QString &s)
{
    return leftTrimmed(rightTrimmed(s));
}

quint64 IniFile::fileReads()
{
    return g_fileReads.load();
}

std::optional<IniFile::Document> IniFile::load() const
{
    const QString key = absoluteOf(m_path);
    if (t_scope.depth > 0)
        if (const auto pending = t_scope.files.constFind(key); pending != t_scope.files.cend())
            return pending->doc;
    const auto before = stampOf(m_path);
    {
        QMutexLocker lock(&g_cacheMutex);
        const auto it = g_cache.constFind(key);
        if (before && it != g_cache.cend() && it->stamp == *before)
            return it->doc;
        if (it != g_cache.cend())
            g_cache.remove(key);
    }
    Document doc;
    QByteArray bytes;
    errno = 0;
    switch (RegularFile::read(m_path, bytes)) {
    case RegularFile::Status::Ok:
        break;
    case RegularFile::Status::Missing:
        return doc;
    case RegularFile::Status::NotRegular:
        // Nothing is written over what is not a file of settings either.
        m_error = qt_error_string(EINVAL);
        return std::nullopt;
    default:
        m_error = qt_error_string(errno != 0 ? errno : EIO);
        return std::nullopt;
    }
    ++g_fileReads;
    QString text;
    if (bytes.startsWith("\xFF\xFE")) {
        doc.encoding = Encoding::Utf16Le;
        text = QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    } else {
        if (bytes.startsWith("\xEF\xBB\xBF")) {
            doc.encoding = Encoding::Utf8Bom;
            bytes.remove(0, 3);
        }
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8.decode(bytes);
        if (utf8.hasError()) {
            doc.encoding = Encoding::Windows1252;
            text = TextFile::decodeWindows1252(bytes);
        }
    }
    doc.lines.reserve(text.count(QLatin1Char('\n')) + 1);
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype lf = text.indexOf(QLatin1Char('\n'), start);
        if (lf < 0) {
            doc.lines.append({text.mid(start), QString()});
            break;
        }
        const bool crlf = lf > start && text.at(lf - 1) == QLatin1Char('\r');
        doc.lines.append(
            {text.mid(start, lf - start - (crlf ? 1 : 0)), crlf ? QStringLiteral("\r\n") : QStringLiteral("\n")});
        start = lf + 1;
    }
    // New lines follow the file's own line ends.
    if (!doc.lines.isEmpty() && doc.lines.first().eol == QStringLiteral("\n"))
        doc.newline = QStringLiteral("\n");
    // Kept only when the file did not change while it was read, and not when it changed so recently that a
    // second change within the file system's clock tick could leave the same stamp.
    if (before && stampOf(m_path) == before && before->mtimeNs < nowNs() - RecentChangeNs) {
        doc.indexed();
        QMutexLocker lock(&g_cacheMutex);
        g_cache.insert(key, {*before, doc});
    }
    return doc;
}

bool IniFile::save(const Document &doc) const
{
    m_error.clear();
    if (t_scope.depth == 0)
        return saveNow(doc);
    const QString key = absoluteOf(m_path);
    if (!t_scope.files.contains(key))
        t_scope.order.append(key);
    PendingFile &pending = t_scope.files[key];
    pending.path = m_path;
    pending.doc = doc;
    // The lines changed since they were indexed; reads in the scope share the new index.
    pending.doc.index.reset();
    pending.doc.indexed();
    return true;
}

bool IniFile::saveNow(const Document &doc) const
{
    m_error.clear();
    QString text;
    for (const auto &l : doc.lines)
        text += l.text + l.eol;
    QByteArray bytes;
    switch (doc.encoding) {
    case Encoding::Utf16Le:
        bytes = QByteArray("\xFF\xFE") + QByteArray(QStringEncoder(QStringEncoder::Utf16LE).encode(text));
        break;
    case Encoding::Windows1252:
        // A value the code page cannot hold turns the file into UTF-8 rather than losing characters.
        if (const auto b = TextFile::encodeWindows1252(text)) {
            bytes = *b;
            break;
        }
        bytes = text.toUtf8();
        break;
    case Encoding::Utf8Bom:
        bytes = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        break;
    case Encoding::Utf8:
        bytes = text.toUtf8();
        break;
    }
    // A new file beside the old one, flushed to disk and renamed over it: a reader, or the next start after a
    // crash, finds the old file or the new one, never half of one.
    {
        QMutexLocker lock(&g_cacheMutex);
        g_cache.remove(absoluteOf(m_path));
    }
    SaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = file.errorString();
        return false;
    }
    // A file that is there keeps its own mode and owner at the commit, unless this process may not write it.
    if (file.replacesFile() && !file.mayWriteOld()) {
        m_error = qt_error_string(errno);
        file.cancelWriting();
        return false;
    }
    if (!file.replacesFile())
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // A save file that is not committed is dropped when it goes out of scope.
    // A file in place whose folder could not be flushed holds the new values: "cannot write" would be false.
    QString why;
    if (const int error = WholeWriteDevice::writeAll(file, bytes.constData(), bytes.size()); error != 0) {
        why = qt_error_string(error);
    } else {
        const FileCommit commit = CommitSaveFile(file);
        if (commit.inPlace())
            return true;
        why = commit.why.isEmpty() ? file.errorString() : commit.why;
    }
    m_error = why.isEmpty() ? qt_error_string(EIO) : why;
    return false;
}

IniWriteScope::IniWriteScope() : m_outer(t_scope.depth == 0)
{
    ++t_scope.depth;
}

IniWriteScope::~IniWriteScope()
{
    commit();
    --t_scope.depth;
}

bool IniWriteScope::commit()
{
    m_failures.clear();
    if (!m_outer)
        return true;
    // Taken out first: the saves below must go to the disk, not back into the scope.
    const QHash<QString, PendingFile> files = std::exchange(t_scope.files, {});
    const QStringList order = std::exchange(t_scope.order, {});
    const int depth = std::exchange(t_scope.depth, 0);
    for (const QString &key : order) {
        const PendingFile &pending = files[key];
        IniFile file(pending.path);
        if (!file.saveNow(pending.doc))
            m_failures.append({key, file.errorString()});
    }
    t_scope.depth = depth;
    return m_failures.isEmpty();
}

std::optional<QString> IniFile::value(const QString &section, const QString &key) const
{
    const auto doc = load();
    if (!doc)
        return std::nullopt;
    qsizetype end = 0;
    const qsizetype s = doc->findSection(trimmed(section), &end);
    if (s < 0)
        return std::nullopt;
    const qsizetype k = doc->findKey(s + 1, end, trimmed(key));
    if (k < 0)
        return std::nullopt;
    const Parsed &p = doc->parsedAt(k);
    if (!p.hasValue)
        return std::nullopt;
    return stripQuotes(p.value);
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue,
                            int bufferSize) const
{
    QString v = value(section, key).value_or(rightTrimmed(defaultValue));
    if (bufferSize > 0 && v.size() > bufferSize - 1)
        v.truncate(bufferSize - 1);
    return v;
}

QStringList IniFile::sectionNames() const
{
    QStringList out;
    const auto doc = load();
    if (!doc)
        return out;
    for (const auto &l : doc->lines) {
        const Parsed p = parse(l.text);
        if (p.kind == Parsed::Section)
            out << p.name;
    }
    return out;
}

bool IniFile::hasSection(const QString &section) const
{
    const auto doc = load();
    return doc && doc->findSection(trimmed(section)) >= 0;
}

namespace {

// The key lines of a section (comments left out), in file order.
QList<Parsed> keyLines(const std::optional<IniFile::Document> &doc, const QString &section)
{
    QList<Parsed> out;
    if (!doc)
        return out;
    qsizetype end = 0;
    const qsizetype s = doc->findSection(IniFile::trimmed(section), &end);
    for (qsizetype i = s + 1; s >= 0 && i < end; ++i) {
        const Parsed &p = doc->parsedAt(i);
        if (p.kind == Parsed::Key)
            out << p;
    }
    return out;
}

} // namespace

QStringList IniFile::keyNames(const QString &section) const
{
    QStringList out;
    for (const Parsed &p : keyLines(load(), section))
        if (p.hasValue)
            out << p.name;
    return out;
}

QStringList IniFile::sectionLines(const QString &section) const
{
    QStringList out;
    for (const Parsed &p : keyLines(load(), section))
        out << (p.hasValue ? p.name + QLatin1Char('=') + p.value : p.name);
    return out;
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    m_error.clear();
    const QString sec = trimmed(section);
    const QString k = trimmed(key);
    if (sec.isEmpty() || k.isEmpty() || hasLineBreak(sec) || hasLineBreak(k) || hasLineBreak(value))
        return false;
    auto doc = load();
    if (!doc)
        return false;
    qsizetype end = 0;
    const qsizetype s = doc->findSection(sec, &end);
    if (s < 0) {
        doc->closeLastLine();
        doc->lines.append({QLatin1Char('[') + sec + QLatin1Char(']'), doc->newline});
        doc->lines.append({k + QLatin1Char('=') + value, doc->newline});
        return save(*doc);
    }
    const qsizetype at = doc->findKey(s + 1, end, k);
    if (at >= 0) {
        // The key keeps the spelling the file gave it.
        const QString line = parse(doc->lines.at(at).text).name + QLatin1Char('=') + value;
        if (line == doc->lines.at(at).text)
            return true;
        doc->lines[at].text = line;
        if (doc->lines.at(at).eol.isEmpty())
            doc->lines[at].eol = doc->newline;
        return save(*doc);
    }
    // New keys go after the section's last line that is not blank.
    qsizetype last = end - 1;
    while (last > s && parse(doc->lines.at(last).text).kind == Parsed::Blank)
        --last;
    if (doc->lines.at(last).eol.isEmpty())
        doc->lines[last].eol = doc->newline;
    doc->lines.insert(last + 1, {k + QLatin1Char('=') + value, doc->newline});
    return save(*doc);
}

bool IniFile::removeLines(
    const QString &section,
    const std::function<std::pair<qsizetype, qsizetype>(const Document &, qsizetype, qsizetype)> &range)
{
    m_error.clear();
    auto doc = load();
    if (!doc)
        return false;
    qsizetype end = 0;
    const qsizetype s = doc->findSection(trimmed(section), &end);
    if (s < 0)
        return true;
    const auto [from, count] = range(*doc, s, end);
    if (from < 0)
        return true;
    doc->lines.remove(from, count);
    return save(*doc);
}

bool IniFile::deleteKey(const QString &section, const QString &key)
{
    return removeLines(section, [&key](const Document &doc, qsizetype s, qsizetype end) {
        return std::pair<qsizetype, qsizetype>(doc.findKey(s + 1, end, trimmed(key)), 1);
    });
}

bool IniFile::deleteSection(const QString &section)
{
    return removeLines(section, [](const Document &, qsizetype s, qsizetype end) {
        return std::pair<qsizetype, qsizetype>(s, end - s);
    });
}

bool IniFile::addSection(const QString &section)
{
    m_error.clear();
    const QString sec = trimmed(section);
    if (sec.isEmpty() || hasLineBreak(sec))
        return false;
    auto doc = load();
    if (!doc)
        return false;
    if (doc->findSection(sec) >= 0)
        return true;
    doc->closeLastLine();
    doc->lines.append({QLatin1Char('[') + sec + QLatin1Char(']'), doc->newline});
    return save(*doc);
}

} // namespace vl
