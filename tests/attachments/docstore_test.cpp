#include "attachmentstest.h"

#include "attachments/docstore.h"
#include "platform/richtext.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace vl;

namespace {

class DocStoreTest : public test::AttachmentStoreTest
{
protected:
    DocStore store() { return DocStore(cn, folders().documents); }
    static std::unique_ptr<QTextDocument> text(const QString &plain)
    {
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
    bold.setFontFamilies({"Verdana"});
    bold.setFontPointSize(10);
    c.insertText("Première ", bold);
    QTextCharFormat plain;
    plain.setFontFamilies({"Verdana"});
    plain.setFontPointSize(8);
    c.insertText("partie — Dvořák", plain);
    c.insertBlock();
    c.insertText("second line", plain);

    QString error;
    const auto row = store().add(cps, "Cps", "Notes", doc, &error);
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
    at.setPosition(14);
    EXPECT_EQ(at.charFormat().fontWeight(), QFont::Normal);
    EXPECT_EQ(at.charFormat().fontPointSize(), 8);
    // Saving what was read gives the same file again.
    ASSERT_TRUE(store().rewrite(row->ID, back, nullptr));
    EXPECT_EQ(bytesOf(store().fileOf(row->ID)), first);
    EXPECT_EQ(count("Cards"), 1);
}

TEST_F(DocStoreTest, FailuresLeaveRowsAndFilesAsTheyWere)
{
    const auto kept = store().add(cps, "Cps", "Kept", *text("old"), nullptr);
    ASSERT_TRUE(kept);
    const QByteArray before = bytesOf(store().fileOf(kept->ID));

    failOn("INSERT", "Cards");
    QString error;
    EXPECT_FALSE(store().add(cps, "Cps", "New", *text("new"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(count("Cards"), 1);
    EXPECT_EQ(filesIn(folders().documents).size(), 1);

    failOn("DELETE", "Cards");
    EXPECT_FALSE(store().remove(kept->ID, nullptr));
    EXPECT_EQ(bytesOf(store().fileOf(kept->ID)), before);

    plainFileInstead(folders().documents);
    EXPECT_FALSE(store().rewrite(kept->ID, *text("changed"), &error));
    EXPECT_TRUE(error.contains("missing"));
    EXPECT_EQ(count("Cards"), 1);
}

TEST_F(DocStoreTest, TheCardReadsByNumberAndTheListInTheDatabasesOrder)
{
    const qint32 c = insert("Cards", {"CardTitle", "RelatedID", "RelatedCat", "OrderNbr"}, {"C", cps, "Cps", 1});
    const qint32 a = insert("Cards", {"CardTitle", "RelatedID", "RelatedCat", "OrderNbr"}, {"A", cps, "Cps", 3});
    const qint32 b = insert("Cards", {"CardTitle", "RelatedID", "RelatedCat", "OrderNbr"}, {"B", cps, "Cps", 2});
    insert("Cards", {"CardTitle", "RelatedID", "RelatedCat", "OrderNbr"}, {"Description", cps, "Comp", 1});
    QList<qint64> ordered, listed;
    for (const ImageDocRow &r : DocumentRows(cn, cps, "Cps"))
        ordered << r.ID;
    for (const ImageDocRow &r : DocumentRowsUnordered(cn, cps, "Cps"))
        listed << r.ID;
    EXPECT_EQ(ordered, (QList<qint64>{c, b, a}));
    EXPECT_EQ(listed, (QList<qint64>{c, a, b}));

    ASSERT_TRUE(store().sort(cps, "Cps", {a}, nullptr));
    EXPECT_EQ(cn.scalar("SELECT OrderNbr FROM Cards WHERE CardID = ?", {a}).toInt(), 1);
    const auto added = store().add(cps, "Cps", "Next", *text("x"), nullptr);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->OrderNbr, 3) << "after the highest number, 2";
}

} // namespace
