#pragma once

#include "items/cmit.h"
#include "support/freshcatalogue.h"

#include <QVariantList>

namespace vl::test {

// A fresh catalogue with helpers that add rows and attachment files the way the program stores them.
class ItemTest : public FreshCatalogueTest
{
protected:
    void SetUp() override;

    ItemFolders folders() const;
    qint32 insert(const QString &table, const QStringList &columns, const QVariantList &values);
    qint32 count(const QString &table, const QString &where = QStringLiteral("1 = 1"), const QVariantList &params = {});

    qint32 addComposer(const QString &last, const QString &first = {}, const QString &dateNote = {});
    qint32 addPerformer(const QString &last, const QString &first = {});
    qint32 addRecording(const QString &title, qint32 labelId = 0, qint32 supportId = 0, qint32 sourceId = 0);
    qint32 addCustom(const QString &title);
    qint32 addWork(qint32 cpsId, const QString &title);
    // A work on a recording; returns the CompOnRecID.
    qint32 addWorkOnRec(qint32 compId, qint32 recId, qint32 cpsId);
    // Image and document rows with their files, a media and a web row, all owned by the card.
    void addAttachments(qint32 id, const QString &kind);
    void relate(qint32 userDefId, qint32 itemId, const QString &itemType);
    // Relations rows as "custom item-kind card", sorted.
    QStringList relationRows();
    // Reference lists in the program folder: composers Vivaldi (3), Bach J. S. (1), Bach C. P. E. (2),
    // D'Anglebert (5), Offenbach (4); the performers Argerich (7) and Berliner Philharmoniker (8).
    void writeReferenceLists() const;
    QString imageFile(qint64 id) const;
    QString docFile(qint64 id) const;
    QString logoFile(qint64 id) const;
    void touch(const QString &path) const;
};

} // namespace vl::test
