/*
 * Guards a run of database changes with a savepoint, set on construction and released by commit;
 * the destructor undoes it when neither commit nor rollback has finished it. A process-wide
 * counter gives each guard its own name.
 */
#include "platform/transaction.h"

#include "platform/connection.h"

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
    // Set only after the release: if that throws, the destructor still rolls back.
    m_done = true;
}

void Transaction::rollback()
{
    if (m_done)
        return;
    // Set first, so the destructor does not repeat a rollback that threw.
    m_done = true;
    // Rolling back leaves the savepoint standing; the release removes it.
    if (m_cn.isOpen())
        m_cn.execScript(QStringLiteral("ROLLBACK TO SAVEPOINT %1; RELEASE SAVEPOINT %1").arg(m_name));
}

} // namespace vl
