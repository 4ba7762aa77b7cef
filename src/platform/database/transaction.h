#pragma once

#include <QString>

namespace vl {

class Connection;

// All of a multi-statement write lands or none of it: rolls back unless commit() was called.
// Nests through savepoints, so a service can open one inside a caller's transaction.
class Transaction
{
public:
    explicit Transaction(Connection &cn);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    void rollback();

private:
    Connection &m_cn;
    QString m_name;
    bool m_done = false;
};

} // namespace vl
