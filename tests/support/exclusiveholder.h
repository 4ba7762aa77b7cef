#pragma once

#include <QString>
#include <sqlite3.h>

namespace vl::test {

// Another program's connection that holds a database file as a database tool or another copy of the program
// does: exclusive locking, taken by a write and kept while this lives; or, with writing set, a write
// transaction left open (others may still read the file), rolled back when this ends.
class ExclusiveHolder
{
public:
    explicit ExclusiveHolder(const QString &path, bool writing = false)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return;
        m_holding = sqlite3_exec(m_db,
                                 writing ? "BEGIN IMMEDIATE; CREATE TABLE HolderMark (x);"
                                         : "PRAGMA locking_mode = EXCLUSIVE; BEGIN; CREATE TABLE HolderMark (x); "
                                           "DROP TABLE HolderMark; COMMIT;",
                                 nullptr, nullptr, nullptr)
                 == SQLITE_OK;
    }
    ~ExclusiveHolder() { sqlite3_close(m_db); }
    ExclusiveHolder(const ExclusiveHolder &) = delete;
    ExclusiveHolder &operator=(const ExclusiveHolder &) = delete;

    bool holding() const { return m_holding; }

private:
    sqlite3 *m_db = nullptr;
    bool m_holding = false;
};

} // namespace vl::test
