/*
 * Writes catalogue rows directly in SQL, without the name checks of the code under test, so that
 * tests can also build states such as repeated or leftover memberships. The item, category and
 * sub-category helpers go through add, which returns the new row's id for use in later calls.
 * Writing, reading back and forcing failures share one connection, which the caller must keep
 * alive.
 */
#pragma once

#include "platform/database/connection.h"
#include "platform/database/recordset.h"

#include <QStringList>
#include <QVariant>

namespace vl::test {

// Adds items, categories, sub-categories and memberships of any kind ("Cps" unless given) to a catalogue,
// and reads the membership tables back.
struct ClassRows
{
    Connection &cn;

    // The id is read before another insert can replace it, and is cut to 32 bits.
    qint32 add(const QString &sql, const QVariantList &values)
    {
        cn.exec(sql, values);
        return qint32(cn.lastInsertId());
    }
    qint32 composer(const QString &last, const QString &first = {}, const QString &years = {})
    {
        return add(QStringLiteral("INSERT INTO Cps (CpsLname, CpsFname, CpsY) VALUES (?, ?, ?)"), {last, first, years});
    }
    qint32 performer(const QString &last, const QString &first = {})
    {
        return add(QStringLiteral("INSERT INTO Pfr (PfrLname, PfrFname) VALUES (?, ?)"), {last, first});
    }
    qint32 recording(const QString &title)
    {
        return add(QStringLiteral("INSERT INTO Rec (RecTitle, LabelID, SupportID, SourceID) VALUES (?, 0, 0, 0)"),
                   {title});
    }
    qint32 custom(const QString &title)
    {
        return add(QStringLiteral("INSERT INTO UserDef (UserDefTitle) VALUES (?)"), {title});
    }
    qint32 category(const QString &name, const QString &kind = QStringLiteral("Cps"))
    {
        // arg() puts kind in for both %1 marks, so "Pfr" gives PfrClass and PfrClassName. It
        // becomes part of the statement, unlike the bound name, and must be a real table prefix.
        return add(QStringLiteral("INSERT INTO %1Class (%1ClassName) VALUES (?)").arg(kind), {name});
    }
    qint32 subCategory(qint32 cat, const QString &name, const QString &kind = QStringLiteral("Cps"))
    {
        return add(QStringLiteral("INSERT INTO %1SubCat (%1SubCatName, %1ClassID) VALUES (?, ?)").arg(kind),
                   {name, cat});
    }
    void join(qint32 sub, qint32 item, const QString &kind = QStringLiteral("Cps"))
    {
        cn.exec(QStringLiteral("INSERT INTO %1SubCatJoin (%1SubCatID, %1ID) VALUES (?, ?)").arg(kind), {sub, item});
    }
    int count(const QString &sql, const QVariantList &params = {}) { return cn.scalar(sql, params).toInt(); }
    // The rows of a membership table as "sub:item", in table order.
    QStringList joins(const QString &kind = QStringLiteral("Cps"))
    {
        QStringList out;
        Recordset rs = cn.query(QStringLiteral("SELECT %1SubCatID, %1ID FROM %1SubCatJoin ORDER BY rowid").arg(kind));
        while (rs.next())
            out << QStringLiteral("%1:%2").arg(rs.integer(0)).arg(rs.integer(1));
        return out;
    }
    // Makes every DELETE, INSERT or UPDATE of the table fail from now on.
    void failOn(const QString &statement, const QString &table)
    {
        // A temporary trigger lasts as long as the connection unless dropped by name, for example
        // fail_DELETE_CpsClass. ABORT undoes the failing statement but leaves earlier ones of the
        // same transaction, so a test can see whether the caller rolls those back.
        cn.execScript(QStringLiteral("CREATE TEMP TRIGGER fail_%1_%2 BEFORE %1 ON %2 "
                                     "BEGIN SELECT RAISE(ABORT, 'injected'); END")
                          .arg(statement, table));
    }
};

} // namespace vl::test
