#include "attachmentsuitest.h"

#include "attachments/ui/carddocs.h"
#include "attachments/ui/frmdoclist.h"
#include "attachments/ui/frmrtb.h"
#include "core/globals.h"
#include "platform/richtext.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

using namespace vl;

namespace {

class CardDocsTest : public test::AttachmentsUiTest
{
protected:
    void SetUp() override
    {
        AttachmentsUiTest::SetUp();
        cps = addComposer("Verdi", "Giuseppe");
    }
    QTextEdit *text(frmItem &card) { return card.findChild<QTextEdit *>("VBARTB1"); }
    QLabel *title(frmItem &card) { return card.findChild<QLabel *>("lblCardTitle"); }
    static QTextEdit *rtb(QDialog &d) { return d.findChild<QTextEdit *>("RTB"); }
    static void press(QDialog &d, const char *key) { d.findChild<QAction *>(key)->trigger(); }
    QString fileText(qint64 id)
    {
        QTextDocument doc;
        RichText::loadFile(docFile(id), doc);
        return RichText::plainText(doc);
    }
    qint32 cps = 0;
};

TEST_F(CardDocsTest, ACardShowsItsDocumentsInOrderAndSaysWhenAFileIsMissing)
{
    const qint32 second = addDoc(cps, "Cps", "Second", 2, "two");
    addDoc(cps, "Cps", "First", 1, "one");
    frmItem *card = open(cps, "Cps");
    ASSERT_TRUE(card);
    EXPECT_EQ(nav(*card).docPos, "1 of 2");
    EXPECT_EQ(title(*card)->text(), "  First");
    EXPECT_EQ(text(*card)->toPlainText(), "one");
    EXPECT_EQ(card->cardState().docCount, 2);
    snapshot(*card, "CardWithDocument.png");

    QFile::remove(docFile(second));
    run(*card, CardCommand::NextDoc);
    EXPECT_EQ(ui->messages(), QStringList{"File not found!"});
    EXPECT_EQ(ui->shown().last().icon, MsgIcon::Critical);
    EXPECT_EQ(nav(*card).docPos, "2 of 2");
    EXPECT_TRUE(nav(*card).back2);
    EXPECT_FALSE(nav(*card).forward2);
    EXPECT_TRUE(text(*card)->toPlainText().isEmpty());
    run(*card, CardCommand::PreviousDoc);
    EXPECT_EQ(text(*card)->toPlainText(), "one");
}

TEST_F(CardDocsTest, ADamagedFileShowsWhatCouldBeReadAndSaysSoBesideTheTitle)
{
    const qint32 id = insert("Cards", {"CardTitle", "RelatedID", "RelatedCat", "OrderNbr"}, {"Cut", cps, "Cps", 1});
    QFile f(docFile(id));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\\rtf1\\ansi {\\b readable} text {\\i cut off");
    f.close();
    frmItem *card = open(cps, "Cps");
    ASSERT_TRUE(card);
    EXPECT_TRUE(text(*card)->toPlainText().startsWith("readable text"));
    EXPECT_TRUE(title(*card)->text().startsWith("  Cut   (damaged file"));
}

TEST_F(CardDocsTest, TheEditorWritesANewDocumentThroughTheCardAndAFailedSaveKeepsTheText)
{
    addDoc(cps, "Cps", "Old", 1, "old text");
    frmItem *card = open(cps, "Cps");
    ASSERT_TRUE(card);

    // The first save fails (the catalogue refuses the row): the editor keeps the text as modified, closing
    // with Yes fails again and stays open; the second save stores it.
    failOn("INSERT", "Cards");
    windows->answers << "Notes"
                     << "Notes"
                     << "Notes";
    modals->on("frmRTB", [&](QDialog &d) {
        auto &editor = static_cast<frmRTB &>(d);
        EXPECT_EQ(d.windowTitle(), " New document");
        rtb(d)->insertPlainText("Written in the editor");
        EXPECT_TRUE(editor.isModified());
        press(d, "Save");
        EXPECT_TRUE(editor.isModified());
        EXPECT_EQ(count("Cards"), 1);
        EXPECT_EQ(docFiles(), 1);
        ui->answerMessage(MsgResult::Yes);
        d.close();
        EXPECT_TRUE(d.isVisible()) << "the save closing asked for did not happen";
        cn.exec("DROP TRIGGER fail_INSERT");
        press(d, "Save");
        EXPECT_FALSE(editor.isModified());
        EXPECT_EQ(d.windowTitle(), "Notes");
        snapshot(d, "DocumentEditor.png");
        // A second save rewrites the document the first one created.
        rtb(d)->insertPlainText(" again");
        press(d, "Save");
        d.close();
    });
    run(*card, CardCommand::New_Doc);
    ASSERT_EQ(windows->rtbs.size(), 1);
    EXPECT_EQ(windows->rtbs[0].mode, "Doc");
    EXPECT_TRUE(ui->messages().first().startsWith("The document could not be saved."));
    EXPECT_EQ(count("Cards"), 2);
    EXPECT_EQ(docFiles(), 2);
    EXPECT_EQ(nav(*card).docPos, "2 of 2");
    EXPECT_EQ(title(*card)->text(), "  Notes");
    EXPECT_EQ(text(*card)->toPlainText(), "Written in the editor again");
    const qint64 id = cn.scalar("SELECT CardID FROM Cards WHERE CardTitle = 'Notes'").toLongLong();
    EXPECT_EQ(cn.scalar("SELECT OrderNbr FROM Cards WHERE CardID = ?", {id}).toInt(), 2);
    EXPECT_EQ(fileText(id), "Written in the editor again");
}

TEST_F(CardDocsTest, EditingRewritesTheCurrentDocumentAndImportsRefuseBinaryFiles)
{
    const qint32 id = addDoc(cps, "Cps", "Program", 1, "first");
    frmItem *card = open(cps, "Cps");
    ASSERT_TRUE(card);
    const QString binary = programFile("old.doc");
    QFile f(binary);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0\0", 11));
    f.close();
    modals->on("frmRTB", [&](QDialog &d) {
        auto &editor = static_cast<frmRTB &>(d);
        EXPECT_EQ(d.windowTitle(), "Program");
        EXPECT_EQ(rtb(d)->toPlainText(), "first");
        EXPECT_FALSE(editor.isModified());
        ui->answerFiles({binary});
        EXPECT_FALSE(editor.mnuFileOpen_Click());
        EXPECT_TRUE(ui->messages().last().contains("neither RTF nor text"));
        EXPECT_EQ(rtb(d)->toPlainText(), "first");
        EXPECT_FALSE(editor.isNewDocument());

        QTextCursor c = rtb(d)->textCursor();
        c.movePosition(QTextCursor::End);
        rtb(d)->setTextCursor(c);
        QTest::keyClicks(rtb(d), " and second");
        d.findChild<QMenu *>("mnuEdit")->popup(QPoint(0, 0));
        EXPECT_EQ(d.findChild<QAction *>("mnuEditUndo")->text(), "&Undo Typing");
        d.findChild<QMenu *>("mnuEdit")->hide();
        ui->answerMessage(MsgResult::Yes);
        d.close();
    });
    run(*card, CardCommand::Edit_Doc);
    EXPECT_EQ(windows->rtbs[0].key, QString::number(id));
    EXPECT_TRUE(windows->rtbs[0].editExisting);
    EXPECT_EQ(fileText(id), "first and second");
    EXPECT_EQ(text(*card)->toPlainText(), "first and second");
    EXPECT_EQ(count("Cards"), 1);
}

TEST_F(CardDocsTest, PastesTakeVerdanaEightAndSizesRoundToEven)
{
    frmRTB editor(nullptr, RtbArgs{{}, {}, 0, false, "Doc"});
    editor.show();
    QTextEdit *box = editor.RTB();
    QTextCursor c(box->document());
    QTextCharFormat big;
    big.setFontFamilies({"Courier"});
    big.setFontPointSize(20);
    big.setFontWeight(QFont::Bold);
    c.insertText("bold big", big);
    QGuiApplication::clipboard()->setText(" pasted");
    box->moveCursor(QTextCursor::End);
    editor.Paste();
    EXPECT_EQ(box->toPlainText(), "bold big pasted");
    EXPECT_EQ(box->textCursor().position(), 0);
    QTextCursor at(box->document());
    at.setPosition(2);
    EXPECT_EQ(at.charFormat().fontPointSize(), 8);
    EXPECT_EQ(at.charFormat().fontFamilies().toStringList(), QStringList{"Verdana"});
    EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(editor.UndoName(editor.UndoType()), "Paste");

    auto *cbo = editor.findChild<QComboBox *>("cbo");
    const struct
    {
        const char *typed;
        double size;
    } sizes[] = {{"10.5", 10}, {"11.5", 12}, {"9", 9}};
    for (const auto &s : sizes) {
        box->selectAll();
        cbo->setEditText(s.typed);
        QTest::keyClick(cbo->lineEdit(), Qt::Key_Return);
        at.setPosition(2);
        EXPECT_EQ(at.charFormat().fontPointSize(), s.size) << s.typed;
    }
    EXPECT_EQ(frmRTB::UndoName(6), "");
    editor.hide();
}

TEST_F(CardDocsTest, TheListMakesADocumentCurrentAndRemovingShowsTheNextOne)
{
    addDoc(cps, "Cps", "A", 1, "a");
    const qint32 b = addDoc(cps, "Cps", "B", 3, "b");
    addDoc(cps, "Cps", "C", 2, "c");
    frmItem *card = open(cps, "Cps");
    ASSERT_TRUE(card);
    modals->on("frmDocList", [&](QDialog &d) {
        auto *lv = d.findChild<QTreeWidget *>("LV");
        ASSERT_EQ(lv->topLevelItemCount(), 3);
        EXPECT_EQ(lv->topLevelItem(1)->text(0), "B") << "in the database's order";
        snapshot(d, "DocumentList.png");
        lv->setCurrentItem(lv->topLevelItem(1));
        QTest::mouseDClick(lv->viewport(), Qt::LeftButton, {}, QPoint(5, lv->viewport()->height() - 3));
    });
    run(*card, CardCommand::LoadDocList);
    EXPECT_EQ(title(*card)->text(), "  B");
    EXPECT_EQ(nav(*card).docPos, "3 of 3");

    modals->on("frmDocList", [](QDialog &) {});
    run(*card, CardCommand::LoadDocList);
    EXPECT_EQ(title(*card)->text(), "  B") << "closed without a choice";

    ui->answerMessage(MsgResult::Ok);
    run(*card, CardCommand::Remove_Doc);
    EXPECT_EQ(count("Cards"), 2);
    EXPECT_FALSE(QFile::exists(docFile(b)));
    EXPECT_EQ(title(*card)->text(), "  C");
    EXPECT_EQ(nav(*card).docPos, "2 of 2");

    windows->answers << "Renamed \"C\"";
    run(*card, CardCommand::Rename_Doc);
    EXPECT_EQ(windows->inputs.last().length, 100);
    EXPECT_EQ(cn.scalar("SELECT CardTitle FROM Cards WHERE OrderNbr = 2").toString(), "Renamed \"C\"");

    const QString chosen = programFile("notes.RTF");
    ui->answerFiles({chosen});
    run(*card, CardCommand::ExportDocToFile);
    QTextDocument back;
    ASSERT_TRUE(RichText::loadFile(chosen + ".rtf", back));
    EXPECT_EQ(RichText::plainText(back), "c");
}

} // namespace
