#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

namespace vl {

// An INI file read and written one value at a time, with the rules of the Windows profile functions that the
// program's files were made with: names compared without regard to case and trimmed, the first section and
// the first key of a name win, quotes around a value dropped, values written exactly as given, every line the
// program does not touch kept as it was. A file is read once and kept while it stays unchanged on disk (same
// inode, size and change times), so a change made by hand is seen at the next read.
class IniFile
{
public:
    explicit IniFile(QString path);

    QString path() const { return m_path; }
    bool exists() const;

    // The value, or the default (with its trailing blanks removed) when the file, section or key is missing.
    // bufferSize > 0 cuts the result to bufferSize - 1 characters, as a fixed buffer of that size would.
    QString readString(const QString &section, const QString &key, const QString &defaultValue = {},
                       int bufferSize = 0) const;
    // The value, or nothing when the file, section or key is missing (a key line without "=" has no value).
    std::optional<QString> value(const QString &section, const QString &key) const;

    QStringList sectionNames() const;
    bool hasSection(const QString &section) const;
    // Names of the keys that have a value, in file order (comments and lines without "=" left out).
    QStringList keyNames(const QString &section) const;
    // Every line of the section as the file holds it, trimmed, comments left out ("key=value" or "key").
    QStringList sectionLines(const QString &section) const;

    // Writes the value verbatim (leading blanks included): replaces the first key of that name in place,
    // or appends the key at the end of its section, or the section at the end of the file. Creates the file
    // when missing (its folder must exist). False when the file cannot be written or a name or the value
    // holds a line break, which would change the file's structure.
    bool writeString(const QString &section, const QString &key, const QString &value);
    bool deleteKey(const QString &section, const QString &key);
    bool deleteSection(const QString &section);
    // An empty section header, unless the section is there already.
    bool addSection(const QString &section);

    // Why the last write of this object failed (the system's reason), empty when it did not fail or a name or the
    // value was refused.
    QString errorString() const { return m_error; }

    // How many times a file was read from disk, for all files of the run.
    static quint64 fileReads();

    // Trimming as the profile functions do it: blanks, tabs, CR and ^Z at both ends.
    static QString trimmed(const QString &s);

    struct Document;

private:
    std::optional<Document> load() const;
    // Into the write scope when one is open on this thread, else to the disk.
    bool save(const Document &doc) const;
    // Through a new file committed over the old one (CommitSaveFile), never over a file this process may not
    // write.
    bool saveNow(const Document &doc) const;
    // Removes the lines that range gives (first, count) within the section's header and end; nothing when
    // the section or the first line is missing.
    bool
    removeLines(const QString &section,
                const std::function<std::pair<qsizetype, qsizetype>(const Document &, qsizetype, qsizetype)> &range);

    QString m_path;
    mutable QString m_error;

    friend class IniWriteScope;
};

// While one is open, the writes of this thread to INI files stay in memory, reads see them, and each file changed
// is saved once when the scope commits or ends: the values of one action reach the disk in one save, each save
// flushing the file and its folder. A scope opened inside another leaves the saves to the outer one.
class IniWriteScope
{
public:
    IniWriteScope();
    ~IniWriteScope();
    IniWriteScope(const IniWriteScope &) = delete;
    IniWriteScope &operator=(const IniWriteScope &) = delete;

    // Saves the files changed so far. False when one could not take its values: that file stays as it was, what
    // was written to it is dropped, and failures() names it. An inner scope saves nothing and says true.
    bool commit();
    // The files of the last commit that could not be saved (absolute paths), each with the system's reason.
    QList<std::pair<QString, QString>> failures() const { return m_failures; }

private:
    bool m_outer = false;
    QList<std::pair<QString, QString>> m_failures;
};

} // namespace vl
