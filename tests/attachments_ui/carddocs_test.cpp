/*
 * Drives the documents part of a card through its commands, with the real editor and list windows
 * and scripted answers to messages, file choices and input boxes. Handlers given to modals run
 * while the named dialog is open, so their checks happen inside the run call that opens it.
 * Afterwards the tests compare three things that must agree: the Cards rows, the files on disk and
 * what the card shows. Answers have to be queued before the step that asks for them.
 */
#include "attachmentsuitest.h"

#include "attachments/ui/carddocs.h"
#include "attachments/ui/frmdoclist.h"
#include "attachments/ui/frmrtb.h"
#include "core/globals.h"
#include "platform/richtext/richtext.h"
#include "support/diskflushfailure.h"
#include "support/windowinput.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

#include <cerrno>
#include <optional>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

class CardDocsTest : public test::AttachmentsUiTest
{
protected:
    void SetUp() override
    {
        AttachmentsUiTest::SetUp();
        cps = addComposer(u"Verdi"_s, u"Giuseppe"_s);
    }
    QTextEdit *text(frmItem &card) { return card.findChild<QTextEdit *>(u"VBARTB1"_s); }
    QLabel *title(frmItem &card) { return card.findChild<QLabel *>(u"lblCardTitle"_s); }
    static QTextEdit *rtb(QDialog &d) { return d.findChild<QTextEdit *>(u"RTB"_s); }
    // Finds the action by its object name; a wrong name gives a null pointer and crashes the test
    // instead of failing it.
    static void press(QDialog &d, const char *key) { d.findChild<QAction *>(QString::fromLatin1(key))->trigger(); }
    // Reads the document back from disk, so it shows what was saved and not what a window holds.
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
    // The document with order number 2 is inserted first, so showing them by row id would put
    // "Second" at the front.
    const qint32 second = addDoc(cps, u"Cps"_s, u"Second"_s, 2, u"two"_s);
    addDoc(cps, u"Cps"_s, u"First"_s, 1, u"one"_s);
    frmItem *card = open(cps, u"Cps"_s);
    ASSERT_TRUE(card);
    EXPECT_EQ(nav(*card).docPos, u"1 of 2"_s);
    EXPECT_EQ(title(*card)->text(), u"  First"_s);
    EXPECT_EQ(text(*card)->toPlainText(), u"one"_s);
    EXPECT_EQ(card->cardState().docCount, 2);
    snapshot(*card, u"CardWithDocument.png"_s);

    // Just the file goes and the row stays. The document therefore still counts and can be
    // reached, with an empty text and an error message, and stepping back from it works.
    QFile::remove(docFile(second));
    run(*card, CardCommand::NextDoc);
    EXPECT_EQ(ui->messages(), QStringList{u"File not found!"_s});
    EXPECT_EQ(ui->shown().last().icon, MsgIcon::Critical);
    EXPECT_EQ(nav(*card).docPos, u"2 of 2"_s);
    EXPECT_TRUE(nav(*card).back2);
    EXPECT_FALSE(nav(*card).forward2);
    EXPECT_TRUE(text(*card)->toPlainText().isEmpty());
    run(*card, CardCommand::PreviousDoc);
    EXPECT_EQ(text(*card)->toPlainText(), u"one"_s);
}

TEST_F(CardDocsTest, ADamagedFileShowsWhatCouldBeReadAndSaysSoBesideTheTitle)
{
    // The row is inserted directly because addDoc would write a well-formed file.
    const qint32 id = insert(u"Cards"_s, {u"CardTitle"_s, u"RelatedID"_s, u"RelatedCat"_s, u"OrderNbr"_s},
                             {u"Cut"_s, cps, u"Cps"_s, 1});
    QFile f(docFile(id));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Neither the italic group nor the outer one is closed, so the reader meets the end of the
    // file too early, after text it could already use.
    f.write("{\\rtf1\\ansi {\\b readable} text {\\i cut off");
    f.close();
    frmItem *card = open(cps, u"Cps"_s);
    ASSERT_TRUE(card);
    EXPECT_TRUE(text(*card)->toPlainText().startsWith(u"readable text"_s));
    EXPECT_TRUE(title(*card)->text().startsWith(u"  Cut   (damaged file"_s));
}

TEST_F(CardDocsTest, TheEditorWritesANewDocumentThroughTheCardAndAFailedSaveKeepsTheText)
{
    addDoc(cps, u"Cps"_s, u"Old"_s, 1, u"old text"_s);
    frmItem *card = open(cps, u"Cps"_s);
    ASSERT_TRUE(card);

    // The first save fails (the catalogue refuses the row): the editor keeps the text as modified, closing
    // with Yes fails again and stays open; the second save stores it.
    failOn(u"INSERT"_s, u"Cards"_s);
    // One title for each attempt to store the new document: the first Save, the save on closing
    // and the Save after the trigger is gone. The last save rewrites an existing document and
    // needs no title.
    windows->answers << u"Notes"_s << u"Notes"_s << u"Notes"_s;
    modals->on(u"frmRTB"_s, [&](QDialog &d) {
        auto &editor = static_cast<frmRTB &>(d);
        EXPECT_EQ(d.windowTitle(), u" New document"_s);
        rtb(d)->insertPlainText(u"Written in the editor"_s);
        EXPECT_TRUE(editor.isModified());
        press(d, "Save");
        EXPECT_TRUE(editor.isModified());
        // Both counts stay at the one old document: the refused row must not leave its file behind
        // either.
        EXPECT_EQ(count(u"Cards"_s), 1);
        EXPECT_EQ(docFiles(), 1);
        // Answers the question that closing a modified document raises. The save it asks for fails
        // as well, so the dialog has to stay open or the text would be lost.
        ui->answerMessage(MsgResult::Yes);
        d.close();
        EXPECT_TRUE(d.isVisible()) << "the save closing asked for did not happen";
        // From here on the catalogue accepts the row, and the same text can be stored without
        // typing it again.
        cn.exec(u"DROP TRIGGER fail_INSERT"_s);
        press(d, "Save");
        EXPECT_FALSE(editor.isModified());
        EXPECT_EQ(d.windowTitle(), u"Notes"_s);
        snapshot(d, u"DocumentEditor.png"_s);
        // A second save rewrites the document the first one created.
        rtb(d)->insertPlainText(u" again"_s);
        press(d, "Save");
        d.close();
    });
    run(*card, CardCommand::New_Doc);
    ASSERT_EQ(windows->rtbs.size(), 1);
    EXPECT_EQ(windows->rtbs[0].mode, u"Doc"_s);
    EXPECT_TRUE(ui->messages().first().startsWith(u"The document could not be saved."_s));
    // Two saves succeeded, yet there is just one new row and one new file, since the second save
    // went to the document made by the first.
    EXPECT_EQ(count(u"Cards"_s), 2);
    EXPECT_EQ(docFiles(), 2);
    EXPECT_EQ(nav(*card).docPos, u"2 of 2"_s);
    EXPECT_EQ(title(*card)->text(), u"  Notes"_s);
    EXPECT_EQ(text(*card)->toPlainText(), u"Written in the editor again"_s);
    const qint64 id = cn.scalar(u"SELECT CardID FROM Cards WHERE CardTitle = 'Notes'"_s).toLongLong();
    EXPECT_EQ(cn.scalar(u"SELECT OrderNbr FROM Cards WHERE CardID = ?"_s, {id}).toInt(), 2);
    EXPECT_EQ(fileText(id), u"Written in the editor again"_s);
}

TEST_F(CardDocsTest, EditingRewritesTheCurrentDocumentAndImportsRefuseBinaryFiles)
{
    const qint32 id = addDoc(cps, u"Cps"_s, u"Program"_s, 1, u"first"_s);
    frmItem *card = open(cps, u"Cps"_s);
    ASSERT_TRUE(card);
    const QString binary = programFile(u"old.doc"_s);
    QFile f(binary);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The length is given because the data contains zero bytes, at which a plain C string would
    // end.
    f.write(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0\0", 11));
    f.close();
    modals->on(u"frmRTB"_s, [&](QDialog &d) {
        auto &editor = static_cast<frmRTB &>(d);
        EXPECT_EQ(d.windowTitle(), u"Program"_s);
        EXPECT_EQ(rtb(d)->toPlainText(), u"first"_s);
        EXPECT_FALSE(editor.isModified());
        ui->answerFiles({binary});
        // The refused import must leave the editor as it was: same text, and still tied to the
        // existing document, so that a later save rewrites that one instead of adding another.
        EXPECT_FALSE(editor.mnuFileOpen_Click());
        EXPECT_TRUE(ui->messages().last().contains(u"neither RTF nor text"_s));
        EXPECT_EQ(rtb(d)->toPlainText(), u"first"_s);
        EXPECT_FALSE(editor.isNewDocument());

        // Typing goes in at the cursor, so it is moved to the end first; otherwise the new words
        // could land before "first".
        QTextCursor c = rtb(d)->textCursor();
        c.movePosition(QTextCursor::End);
        rtb(d)->setTextCursor(c);
        QTest::keyClicks(rtb(d), u" and second"_s);
        // Opening the menu makes Qt emit aboutToShow, so the caption is read in the state a user
        // would see.
        d.findChild<QMenu *>(u"mnuEdit"_s)->popup(QPoint(0, 0));
        EXPECT_EQ(d.findChild<QAction *>(u"mnuEditUndo"_s)->text(), u"&Undo Typing"_s);
        d.findChild<QMenu *>(u"mnuEdit"_s)->hide();
        // Yes on closing saves the change, which the checks after the command find in the file and
        // on the card.
        ui->answerMessage(MsgResult::Yes);
        d.close();
    });
    run(*card, CardCommand::Edit_Doc);
    EXPECT_EQ(windows->rtbs[0].key, QString::number(id));
    EXPECT_TRUE(windows->rtbs[0].editExisting);
    EXPECT_EQ(fileText(id), u"first and second"_s);
    EXPECT_EQ(text(*card)->toPlainText(), u"first and second"_s);
    EXPECT_EQ(count(u"Cards"_s), 1);
}

TEST_F(CardDocsTest, PastesTakeVerdanaEightAndSizesRoundToEven)
{
    // Built directly, without a card, since nothing is saved here.
    frmRTB editor(nullptr, RtbArgs{{}, {}, 0, false, u"Doc"_s});
    editor.show();
    QTextEdit *box = editor.RTB();
    QTextCursor c(box->document());
    QTextCharFormat big;
    big.setFontFamilies({u"Courier"_s});
    big.setFontPointSize(20);
    big.setFontWeight(QFont::Bold);
    c.insertText(u"bold big"_s, big);
    QGuiApplication::clipboard()->setText(u" pasted"_s);
    // The cursor that inserted the text is separate from the box's own, which has to be at the end
    // for the paste to follow the old text.
    box->moveCursor(QTextCursor::End);
    editor.Paste();
    EXPECT_EQ(box->toPlainText(), u"bold big pasted"_s);
    EXPECT_EQ(box->textCursor().position(), 0);
    QTextCursor at(box->document());
    // charFormat gives the format of the character before the cursor, here the "o" of "bold". That
    // is text from before the paste: Paste sets the whole document to Verdana 8 but leaves its
    // weight alone.
    at.setPosition(2);
    EXPECT_EQ(at.charFormat().fontPointSize(), 8);
    EXPECT_EQ(at.charFormat().fontFamilies().toStringList(), QStringList{u"Verdana"_s});
    EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(editor.UndoName(editor.UndoType()), u"Paste"_s);

    auto *cbo = editor.findChild<QComboBox *>(u"cbo"_s);
    // Halves go to the even neighbour: 10.5 becomes 10 and 11.5 becomes 12, where ordinary
    // rounding would make the first 11.
    const struct
    {
        const char *typed;
        double size;
    } sizes[] = {{"10.5", 10}, {"11.5", 12}, {"9", 9}};
    for (const auto &s : sizes) {
        box->selectAll();
        cbo->setEditText(QString::fromLatin1(s.typed));
        // Enter as the window gives it: to the box, which hands it on to its line edit.
        vl::test::WindowInput::key(cbo->lineEdit(), Qt::Key_Return);
        at.setPosition(2);
        EXPECT_EQ(at.charFormat().fontPointSize(), s.size) << s.typed;
    }
    // A number without a name gives an empty text.
    EXPECT_EQ(frmRTB::UndoName(6), u""_s);
    editor.hide();
}

TEST_F(CardDocsTest, TheListMakesADocumentCurrentAndRemovingShowsTheNextOne)
{
    // Row ids run A, B, C but order numbers run A, C, B. The list window follows the first and the
    // card the second, so B is the second row in the list and yet "3 of 3" on the card.
    addDoc(cps, u"Cps"_s, u"A"_s, 1, u"a"_s);
    const qint32 b = addDoc(cps, u"Cps"_s, u"B"_s, 3, u"b"_s);
    addDoc(cps, u"Cps"_s, u"C"_s, 2, u"c"_s);
    frmItem *card = open(cps, u"Cps"_s);
    ASSERT_TRUE(card);
    modals->on(u"frmDocList"_s, [&](QDialog &d) {
        auto *lv = d.findChild<QTreeWidget *>(u"LV"_s);
        ASSERT_EQ(lv->topLevelItemCount(), 3);
        EXPECT_EQ(lv->topLevelItem(1)->text(0), u"B"_s) << "in the database's order";
        snapshot(d, u"DocumentList.png"_s);
        lv->setCurrentItem(lv->topLevelItem(1));
        // The click lands 3 pixels above the lower edge of the list, away from the rows at the
        // top, so the current item decides and not the one under the pointer.
        QTest::mouseDClick(lv->viewport(), Qt::LeftButton, {}, QPoint(5, lv->viewport()->height() - 3));
    });
    run(*card, CardCommand::LoadDocList);
    EXPECT_EQ(title(*card)->text(), u"  B"_s);
    EXPECT_EQ(nav(*card).docPos, u"3 of 3"_s);

    // A handler that chooses nothing: the card must keep the document it showed.
    modals->on(u"frmDocList"_s, [](QDialog &) {});
    run(*card, CardCommand::LoadDocList);
    EXPECT_EQ(title(*card)->text(), u"  B"_s) << "closed without a choice";

    // Confirms the removal. B was the last document, so the card falls back to C, the new last
    // one, and the position becomes "2 of 2".
    ui->answerMessage(MsgResult::Ok);
    run(*card, CardCommand::Remove_Doc);
    EXPECT_EQ(count(u"Cards"_s), 2);
    EXPECT_FALSE(QFile::exists(docFile(b)));
    EXPECT_EQ(title(*card)->text(), u"  C"_s);
    EXPECT_EQ(nav(*card).docPos, u"2 of 2"_s);

    // The quotation marks must reach the table unchanged.
    windows->answers << u"Renamed \"C\""_s;
    run(*card, CardCommand::Rename_Doc);
    EXPECT_EQ(windows->inputs.last().length, 100);
    EXPECT_EQ(cn.scalar(u"SELECT CardTitle FROM Cards WHERE OrderNbr = 2"_s).toString(), u"Renamed \"C\""_s);

    // The ending is compared with its case, so a name in capitals gets another ending and the file
    // is notes.RTF.rtf.
    const QString chosen = programFile(u"notes.RTF"_s);
    ui->answerFiles({chosen});
    run(*card, CardCommand::ExportDocToFile);
    QTextDocument back;
    ASSERT_TRUE(RichText::loadFile(chosen + u".rtf"_s, back));
    EXPECT_EQ(RichText::plainText(back), u"c"_s);
}

// A failed export says the system's error number with the system's words for it (it once said "Path/File access
// error" for any failure, a full disk too), offers Retry, and leaves no file behind.
TEST_F(CardDocsTest, AFailedExportSaysTheSystemsNumberAndReason)
{
    addDoc(cps, u"Cps"_s, u"A"_s, 1, u"a"_s);
    frmItem *card = open(cps, u"Cps"_s);
    ASSERT_TRUE(card);
    const QString folder = programFile(u"exports"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    // The folder "gone" is never made, which gives error 2. The other two faults act on writes
    // inside the existing folder, and both must be reported as error 28.
    enum class Fault { NoFolder, DiskFull, TakesNothing };
    const struct
    {
        Fault fault;
        QString said;
    } cases[] = {
        {Fault::NoFolder, u"Error nr. 2  No such file or directory."_s},
        {Fault::DiskFull, u"Error nr. 28  No space left on device."_s},
        {Fault::TakesNothing, u"Error nr. 28  No space left on device."_s},
    };
    for (const auto &c : cases) {
        const QString chosen = (c.fault == Fault::NoFolder ? folder + u"/gone"_s : folder) + u"/notes.rtf"_s;
        // Drops the messages of the case before, so that the exact comparison below sees this case
        // alone.
        ui->clear();
        ui->answerFiles({chosen});
        // Retry makes the export run again and fail again, and Abort ends it; hence the same
        // message is expected twice.
        ui->answerMessage(MsgResult::Retry);
        ui->answerMessage(MsgResult::Abort);
        {
            // At most one of the two is filled, and both end with this block, so the fault is
            // lifted before the folder is inspected.
            std::optional<test::FailingWrites> refusing;
            std::optional<test::ShortWrites> cutting;
            if (c.fault == Fault::DiskFull)
                refusing.emplace(folder, ENOSPC);
            else if (c.fault == Fault::TakesNothing)
                cutting.emplace(folder);
            run(*card, CardCommand::ExportDocToFile);
        }
        const QString message = c.said + u"\nFile: "_s + QDir::toNativeSeparators(chosen);
        EXPECT_EQ(ui->messages(), (QStringList{message, message}));
        EXPECT_EQ(ui->shown().last().title, u"Export document"_s);
        // A file that was begun before the write failed must be gone, after the retry too.
        EXPECT_TRUE(QDir(folder).isEmpty()) << c.said.toStdString();
    }
}

} // namespace
