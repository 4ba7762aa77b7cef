/*
 * Checks that a document store keeps its Cards rows and its files in the documents folder in step,
 * through a save and reload, refused database statements and a lost folder. Each test starts from
 * the fixture's catalogue and composer, acts through a store built afresh for each call, then
 * looks at the table and the folder directly. What carries over between calls is therefore the
 * connection and the folder.
 */
#include "attachmentstest.h"

#include "attachments/docstore.h"
#include "platform/richtext/richtext.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

class DocStoreTest : public test::AttachmentStoreTest
{
protected:
    DocStore store() { return DocStore(cn, folders().documents); }
    static std::unique_ptr<QTextDocument> text(const QString &plain)
    {
        // On the heap because a QTextDocument cannot be copied; in a call such as `*text(...)` the
        // temporary lives until the full expression ends.
        auto doc = std::make_unique<QTextDocument>();
        doc->setPlainText(plain);
        return doc;
    }
};

TEST_F(DocStoreTest, ASavedDocumentReopensUnchanged)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setFontFamilies({u"Verdana"_s});
    bold.setFontPointSize(10);
    c.insertText(u"Première "_s, bold);
    QTextCharFormat plain;
    plain.setFontFamilies({u"Verdana"_s});
    plain.setFontPointSize(8);
    c.insertText(u"partie — Dvořák"_s, plain);
    c.insertBlock();
    c.insertText(u"second line"_s, plain);

    QString error;
    const auto row = store().add(cps, u"Cps"_s, u"Notes"_s, doc, &error);
    ASSERT_TRUE(row) << error.toStdString();
    EXPECT_EQ(row->OrderNbr, 1);
    const QByteArray first = bytesOf(store().fileOf(row->ID));

    QTextDocument back;
    ASSERT_TRUE(RichText::loadFile(store().fileOf(row->ID), back));
    EXPECT_EQ(RichText::plainText(back), RichText::plainText(doc));
    QTextCursor at(&back);
    at.setPosition(2);
    EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(at.charFormat().fontPointSize(), 10);
    // A cursor reports the format of the character before it: "Première " fills positions 0 to 8,
    // so 2 reads a bold letter and 14 the "i" of "partie".
    at.setPosition(14);
    EXPECT_EQ(at.charFormat().fontWeight(), QFont::Normal);
    EXPECT_EQ(at.charFormat().fontPointSize(), 8);
    // Saving what was read gives the same file again.
    ASSERT_TRUE(store().rewrite(row->ID, back, nullptr));
    EXPECT_EQ(bytesOf(store().fileOf(row->ID)), first);
    EXPECT_EQ(count(u"Cards"_s), 1);
}

TEST_F(DocStoreTest, FailuresLeaveRowsAndFilesAsTheyWere)
{
    const auto kept = store().add(cps, u"Cps"_s, u"Kept"_s, *text(u"old"_s), nullptr);
    ASSERT_TRUE(kept);
    const QByteArray before = bytesOf(store().fileOf(kept->ID));

    // The trigger stays for the rest of the test, so the card to be kept has to be added before
    // it.
    failOn(u"INSERT"_s, u"Cards"_s);
    QString error;
    EXPECT_FALSE(store().add(cps, u"Cps"_s, u"New"_s, *text(u"new"_s), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(count(u"Cards"_s), 1);
    // The refused row must not leave its document file behind.
    EXPECT_EQ(filesIn(folders().documents).size(), 1);

    failOn(u"DELETE"_s, u"Cards"_s);
    EXPECT_FALSE(store().remove(kept->ID, nullptr));
    EXPECT_EQ(bytesOf(store().fileOf(kept->ID)), before);

    // Comes last: once the folder is a plain file, the kept document can no longer be read back
    // for comparison.
    plainFileInstead(folders().documents);
    EXPECT_FALSE(store().rewrite(kept->ID, *text(u"changed"_s), &error));
    EXPECT_TRUE(error.contains(u"missing"_s));
    EXPECT_EQ(count(u"Cards"_s), 1);
}

TEST_F(DocStoreTest, TheCardReadsByNumberAndTheListInTheDatabasesOrder)
{
    // Inserted as C, A, B but numbered 1, 3, 2, so the ordered list (C, B, A) differs from the
    // unordered one (C, A, B).
    const qint32 c = insert(u"Cards"_s, {u"CardTitle"_s, u"RelatedID"_s, u"RelatedCat"_s, u"OrderNbr"_s},
                            {u"C"_s, cps, u"Cps"_s, 1});
    const qint32 a = insert(u"Cards"_s, {u"CardTitle"_s, u"RelatedID"_s, u"RelatedCat"_s, u"OrderNbr"_s},
                            {u"A"_s, cps, u"Cps"_s, 3});
    const qint32 b = insert(u"Cards"_s, {u"CardTitle"_s, u"RelatedID"_s, u"RelatedCat"_s, u"OrderNbr"_s},
                            {u"B"_s, cps, u"Cps"_s, 2});
    // Same related ID under another category: it must appear in neither list.
    insert(u"Cards"_s, {u"CardTitle"_s, u"RelatedID"_s, u"RelatedCat"_s, u"OrderNbr"_s},
           {u"Description"_s, cps, u"Comp"_s, 1});
    QList<qint64> ordered, listed;
    for (const ImageDocRow &r : DocumentRows(cn, cps, u"Cps"_s))
        ordered << r.ID;
    for (const ImageDocRow &r : DocumentRowsUnordered(cn, cps, u"Cps"_s))
        listed << r.ID;
    EXPECT_EQ(ordered, (QList<qint64>{c, b, a}));
    EXPECT_EQ(listed, (QList<qint64>{c, a, b}));

    // Only A is named, so it goes from 3 to 1 while B keeps 2, which makes the next number 3.
    ASSERT_TRUE(store().sort(cps, u"Cps"_s, {a}, nullptr));
    EXPECT_EQ(cn.scalar(u"SELECT OrderNbr FROM Cards WHERE CardID = ?"_s, {a}).toInt(), 1);
    const auto added = store().add(cps, u"Cps"_s, u"Next"_s, *text(u"x"_s), nullptr);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->OrderNbr, 3) << "after the highest number, 2";
}

} // namespace
