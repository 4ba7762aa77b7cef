#include "platform/database/transaction.h"

#include "platform/database/connection.h"

#include <atomic>

namespace vl {

namespace {
std::atomic<int> g_savepointCounter{0};
}

Transaction::Transaction(Connection &cn) : m_cn(cn), m_name(QStringLiteral("vl_tx_%1").arg(++g_savepointCounter))
{
    m_cn.execScript(QStringLiteral("SAVEPOINT %1").arg(m_name));
}

Transaction::~Transaction()
{
    if (!m_done) {
        try {
            rollback();
        } catch (...) {
            // A destructor must not throw; the connection reports the next failure itself.
        }
    }
}

void Transaction::commit()
{
    if (m_done)
        return;
    m_cn.execScript(QStringLiteral("RELEASE SAVEPOINT %1").arg(m_name));
    m_done = true;
}

void Transaction::rollback()
{
    if (m_done)
        return;
    m_done = true;
    if (!m_cn.isOpen())
        return;
    // After a full disk or an I/O error SQLite has already rolled the whole transaction back, but only in
    // memory: the file keeps what the failed writes added (up to the whole free space) and its journal stays
    // hot until the next read plays it back. That read comes here, so a failed import leaves the catalogue at
    // its size, not at the next start.
    if (m_cn.inTransaction())
        m_cn.execScript(QStringLiteral("ROLLBACK TO SAVEPOINT %1; RELEASE SAVEPOINT %1").arg(m_name));
    if (!m_cn.inTransaction())
        m_cn.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
}

} // namespace vl
