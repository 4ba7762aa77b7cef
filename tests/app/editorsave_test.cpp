// What a person enters in an editor is what is saved, whichever way they save it, and the keys they press
// last do what the window says: through the assembled program, with keys and clicks given to the window.
#include "app/programroadtest.h"

#include "core/launchers.h"
#include "core/ui/itemlistmodel.h"
#include "core/ui/itemlistview.h"
#include "mainwin/ui/toolboxpane.h"
#include "platform/ui/qtinteractive.h"
#include "support/scriptedinteractive.h"
#include "works/workdata.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

#include <functional>

namespace vl::test {
namespace {

// Fixture for the editor tests. A test registers a script for a dialog by its name with
// modals->on, then picks the menu command that opens it. The script works the dialog while it is
// open, and after pick the test reads what was stored through cn.
class EditorSaveTest : public ProgramRoadTest
{
protected:
    void SetUp() override
    {
        ProgramRoadTest::SetUp();
        openMainWindow();
    }
    // The first column of the main window's list LV2, row by row. The test for lv stands in the
    // loop condition, so a missing list gives an empty result and a later contains check fails
    // instead of crashing.
    QStringList mainListTexts() const
    {
        auto *lv = frame->findChild<ItemListView *>(QStringLiteral("LV2"));
        QStringList out;
        for (int r = 0; lv && r < lv->count(); ++r)
            out << lv->listModel()->row(r).text(0);
        return out;
    }
    // Runs one INSERT and returns its new id. The id is read at once on the same connection,
    // before another insert can replace it; callers use it as the key of the rows that depend on
    // it.
    qint32 insert(const QString &sql, const QVariantList &values = {})
    {
        cn.exec(sql, values);
        return qint32(cn.lastInsertId());
    }
    // The card of an item, opened as the program opens it and made the active child.
    void openCard(qint32 id, const QString &kind)
    {
        OpenCard(id, kind);
        // Lets the event loop run for a moment, so that events posted by the opening are handled
        // before a test picks a command for the card.
        QTest::qWait(20);
    }
    QString text(const QString &sql, const QVariantList &params = {}) { return cn.scalar(sql, params).toString(); }
    // Text typed into whatever has the window's focus, as the keyboard gives it.
    static void typeHere(QDialog &d, const QString &text)
    {
        // A fatal assertion leaves only this helper, not the script that called it. It keeps a
        // null focus widget from being typed into.
        ASSERT_TRUE(d.focusWidget());
        WindowInput::type(d.focusWidget(), text);
    }
};

// The composer or performer editor, filled from the keyboard as people do: each field, Tab to the next; the
// last field filled is Dead, and the way the editor is saved varies.
TEST_F(EditorSaveTest, TheDateNoteIsBuiltFromTheYearsAsTheyAreSavedHoweverTheEditorIsSaved)
{
    struct Case
    {
        const char *name;
        const char *kind; // "Cps" or "Pfr"
        const char *last; // last name
        // Called with the focus still in txtArr(3), the Dead box, whose text has been typed but
        // not yet left.
        std::function<void(QDialog &)> save;
    };
    const auto enter = [](QDialog &d) { WindowInput::keyToWindow(&d, Qt::Key_Return); };
    const Case cases[] = {
        {"Enter from Dead", "Cps", "Brahms", enter},
        {"Save clicked", "Cps", "Bruckner",
         [](QDialog &d) { WindowInput::clickButton(d, QStringLiteral("cmdArr(1)")); }},
        {"Tab, then Enter", "Cps", "Borodin",
         [enter](QDialog &d) {
             // The Tab leaves the Dead box first, so the note can be built by that leave. In the
             // Enter cases the box still has the focus when the save begins.
             WindowInput::keyToWindow(&d, Qt::Key_Tab);
             enter(d);
         }},
        {"a performer, Enter from Dead", "Pfr", "Joachim", enter},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const bool composer = QLatin1String(c.kind) == QLatin1String("Cps");
        // Registered anew in each round and before pick, which opens the dialog. The script holds
        // c by reference, which is sound because pick runs it within the same round.
        modals->on(QStringLiteral("frmNewCps_Pfr"), [&](QDialog &d) {
            WindowInput::type(box(d, QStringLiteral("txtArr(0)")), QString::fromLatin1(c.last));
            for (const auto &[field, text] :
                 {std::pair("txtArr(1)", "Johannes"), std::pair("txtArr(2)", "1833"), std::pair("txtArr(3)", "1897")}) {
                WindowInput::keyToWindow(&d, Qt::Key_Tab);
                // Proves that Tab goes from txtArr(0) through 1 and 2 to 3. On a mismatch the
                // script stops without saving, and the checks of the stored row then fail too.
                ASSERT_EQ(d.focusWidget(), box(d, QString::fromLatin1(field)));
                typeHere(d, QString::fromLatin1(text));
            }
            c.save(d);
            EXPECT_FALSE(d.isVisible()) << "saved and closed";
        });
        pick(composer ? QStringLiteral("mnuFileCps") : QStringLiteral("mnuFilePfr"));
        if (composer) {
            // In SQL, || gives NULL as soon as one operand is NULL, so one comparison covers the
            // note and both years. For Brahms the row has to read 1833-1897|1833|1897.
            EXPECT_EQ(text(QStringLiteral("SELECT CpsY || '|' || CpsB || '|' || CpsD FROM Cps WHERE CpsLname = ?"),
                           {QString::fromLatin1(c.last)}),
                      QStringLiteral("1833-1897|1833|1897"));
            // The list has to show the saved note as well, without being reopened: for Brahms the
            // row is "Brahms, Johannes (1833-1897)".
            EXPECT_TRUE(mainListTexts().contains(QString::fromLatin1(c.last) + QStringLiteral(", Johannes (1833-1897)")))
                << mainListTexts().join(u'\n').toStdString();
        } else {
            EXPECT_EQ(text(QStringLiteral("SELECT PfrB || '|' || PfrD FROM Pfr WHERE PfrLname = ?"),
                           {QString::fromLatin1(c.last)}),
                      QStringLiteral("1833|1897"));
        }
    }
}

// A date note the person typed, or one stored with the composer, stays while the years stay; a year changed
// and saved with Enter gives the note of the new years.
TEST_F(EditorSaveTest, ATypedOrStoredDateNoteStaysUntilTheYearsChange)
{
    // The edits further down select the composer by id in LV2 and use the toolbox's Edit command,
    // so the toolbox has to be on composers.
    frame->toolboxPane()->chooseKind(ItemKind::Composer);
    modals->on(QStringLiteral("frmNewCps_Pfr"), [](QDialog &d) {
        WindowInput::type(box(d, QStringLiteral("txtArr(0)")), QStringLiteral("Haydn"));
        WindowInput::type(box(d, QStringLiteral("txtArr(2)")), QStringLiteral("1732"));
        WindowInput::keyToWindow(&d, Qt::Key_Tab);
        WindowInput::type(box(d, QStringLiteral("txtArr(3)")), QStringLiteral("1809"));
        WindowInput::keyToWindow(&d, Qt::Key_Tab); // the note shows the years
        // Typed after both years have been left, so it takes the place of the built note
        // 1732-1809. The Enter that follows must save this text and not build the note again.
        WindowInput::typeInto(d, QStringLiteral("txtArr(4)"), QStringLiteral("c.1732-1809"));
        WindowInput::keyToWindow(&d, Qt::Key_Return);
    });
    pick(QStringLiteral("mnuFileCps"));
    const qint32 haydn = qint32(cn.scalar(QStringLiteral("SELECT CpsID FROM Cps WHERE CpsLname = 'Haydn'")).toInt());
    // A row that was not saved reads as id 0. The edits below need a real id to select, so the
    // test ends here without one.
    ASSERT_GT(haydn, 0);
    EXPECT_EQ(text(QStringLiteral("SELECT CpsY FROM Cps WHERE CpsID = ?"), {haydn}), QStringLiteral("c.1732-1809"));

    // Opens the editor on the stored composer and runs script in it. The script replaces the one
    // registered before, and the row must be selected before the command is picked, since Edit
    // works on the selection.
    const auto edit = [&](const std::function<void(QDialog &)> &script) {
        modals->on(QStringLiteral("frmNewCps_Pfr"), script);
        auto *lv = frame->findChild<ItemListView *>(QStringLiteral("LV2"));
        ASSERT_TRUE(lv);
        lv->selectById(haydn);
        pick(QStringLiteral("mnuToolboxEdit"));
    };
    // Changes the first name alone. Both years stay, so the stored c.1732-1809 must come through
    // the save unchanged.
    edit([](QDialog &d) {
        WindowInput::typeInto(d, QStringLiteral("txtArr(1)"), QStringLiteral("Joseph"));
        WindowInput::keyToWindow(&d, Qt::Key_Return);
    });
    EXPECT_EQ(text(QStringLiteral("SELECT CpsFname || '|' || CpsY FROM Cps WHERE CpsID = ?"), {haydn}),
              QStringLiteral("Joseph|c.1732-1809"));
    // Death year 1809 becomes 1810 and Enter is pressed with the focus still in that box. The note
    // kept so far gives way to 1732-1810.
    edit([](QDialog &d) {
        WindowInput::typeInto(d, QStringLiteral("txtArr(3)"), QStringLiteral("1810"));
        WindowInput::keyToWindow(&d, Qt::Key_Return);
    });
    EXPECT_EQ(text(QStringLiteral("SELECT CpsY FROM Cps WHERE CpsID = ?"), {haydn}), QStringLiteral("1732-1810"));
}

// A year refused when its box is left keeps the focus and gives no date note; the next leave that is allowed
// builds the note from the years then shown.
TEST_F(EditorSaveTest, ARefusedYearLeavesTheDateNoteAsItWas)
{
    // Shows that the script ran to its end. The count of 0 at the end would also hold if the
    // editor had never opened.
    bool ran = false;
    modals->on(QStringLiteral("frmNewCps_Pfr"), [&ran](QDialog &d) {
        QLineEdit *born = box(d, QStringLiteral("txtArr(2)"));
        QLineEdit *note = box(d, QStringLiteral("txtArr(4)"));
        WindowInput::type(box(d, QStringLiteral("txtArr(0)")), QStringLiteral("Borodin"));
        WindowInput::keyToWindow(&d, Qt::Key_Tab);
        WindowInput::keyToWindow(&d, Qt::Key_Tab);
        ASSERT_EQ(d.focusWidget(), born);
        typeHere(d, QStringLiteral("18x3"));
        WindowInput::keyToWindow(&d, Qt::Key_Tab);
        QTest::qWait(20); // the focus is taken back at the next turn of the loop
        EXPECT_EQ(d.focusWidget(), born);
        EXPECT_EQ(born->palette().color(QPalette::Text), QColor(255, 0, 0));
        EXPECT_EQ(note->text(), QString());

        // Selects the refused 18x3, so that the typing replaces it instead of adding to it.
        WindowInput::keyToWindow(&d, Qt::Key_A, Qt::ControlModifier);
        typeHere(d, QStringLiteral("1833"));
        WindowInput::keyToWindow(&d, Qt::Key_Tab);
        QTest::qWait(20);
        EXPECT_EQ(d.focusWidget(), box(d, QStringLiteral("txtArr(3)")));
        // The death year is still empty, and the note shows a question mark in its place.
        EXPECT_EQ(note->text(), QStringLiteral("1833-?"));
        // Leaves the editor without saving; the count after pick confirms that no Borodin was
        // stored.
        WindowInput::clickButton(d, QStringLiteral("cmdArr(2)"));
        ran = true;
    });
    pick(QStringLiteral("mnuFileCps"));
    EXPECT_TRUE(ran);
    EXPECT_EQ(text(QStringLiteral("SELECT count(*) FROM Cps WHERE CpsLname = 'Borodin'")), QStringLiteral("0"));
}

// "Do you want to remove this description?" as the person sees it: Return and Esc keep the description, only
// OK removes it.
TEST_F(EditorSaveTest, ReturnInTheRemoveDescriptionQuestionKeepsTheDescription)
{
    // The rows are made in the order of their links: the work needs the composer's id, the card
    // the work's id. The work's Descr then points back to the card, whose id also names the
    // description file.
    const qint32 cps = insert(QStringLiteral("INSERT INTO Cps (CpsLname) VALUES ('Verdi')"));
    const qint32 work = insert(QStringLiteral("INSERT INTO Compositions (CompTitle, CpsID) VALUES ('Aida', ?)"), {cps});
    const qint32 card = insert(QStringLiteral("INSERT INTO Cards (CardTitle, RelatedID, RelatedCat, OrderNbr) "
                                              "VALUES ('Aida', ?, 'Comp', 1)"),
                               {work});
    cn.exec(QStringLiteral("UPDATE Compositions SET Descr = ? WHERE CompID = ?"), {card, work});
    {
        // The inner block closes the file, and so writes out its buffer, before the program opens
        // the card and may read it.
        QFile f(WorkData::DescriptionFile(DataFolders.Documents, card));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\\rtf1\\ansi Celeste Aida\\par}");
    }
    openCard(cps, QStringLiteral("Cps"));
    pick(QStringLiteral("mnuShowComp"));
    ItemListView *works = nullptr;
    // Several lists can exist in the frame. The one tagged Comp that is visible is taken, and a
    // list that does not match leaves the earlier find in place.
    for (ItemListView *lv : frame->findChildren<ItemListView *>())
        works = lv->Tag() == QLatin1String("Comp") && lv->isVisible() ? lv : works;
    ASSERT_TRUE(works);
    works->selectById(work);

    // Shows real message boxes, so that keys and default buttons can be tested. It is put in place
    // just around the click that asks the question.
    QtInteractive realDialogs(QStringLiteral("Velloran"));
    QStringList defaults;
    // Answers the question with a key or a click once it is up, and notes which button it offered.
    const auto answerWith = [&defaults](const std::function<void(QMessageBox &)> &answer) {
        // Must be started before the click, because the question blocks the caller until it is
        // answered; the timer fires inside the box's own event loop. It is on the heap since it
        // outlives this call.
        auto *poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, poll, [poll, answer, &defaults] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                // Stopped before the answer is given, so it cannot fire again while the answer is
                // handled. Deletion is deferred because the timer is still running its own slot.
                poll->deleteLater();
                poll->stop();
                defaults << (box->defaultButton() ? box->defaultButton()->text() : QString());
                answer(*box);
            }
        });
        poll->start(10);
    };
    struct Case
    {
        const char *name;
        std::function<void(QMessageBox &)> answer;
        bool removed;
    };
    // OK has to come last: it removes the description, and the rounds before it need the Remove
    // button enabled and the text still there.
    const Case cases[] = {
        {"Return", [](QMessageBox &b) { WindowInput::keyToWindow(&b, Qt::Key_Return); }, false},
        {"Esc", [](QMessageBox &b) { WindowInput::keyToWindow(&b, Qt::Key_Escape); }, false},
        {"OK", [](QMessageBox &b) { WindowInput::click(b.button(QMessageBox::Ok)); }, true},
    };
    modals->on(QStringLiteral("frmNewComposition"), [&](QDialog &d) {
        auto *tabs = child<QTabBar>(d, QStringLiteral("TS"));
        WindowInput::click(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        auto *shown = child<QTextEdit>(d, QStringLiteral("RTBComp"));
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            ASSERT_TRUE(button(d, QStringLiteral("cmdDescrRemove"))->isEnabled());
            setInteractive(&realDialogs);
            answerWith(c.answer);
            WindowInput::clickButton(d, QStringLiteral("cmdDescrRemove"));
            // The click returns once the question has been answered, so the scripted answers can
            // take over again for whatever the editor asks later.
            setInteractive(ui.get());
            EXPECT_EQ(shown->toPlainText().isEmpty(), c.removed);
            EXPECT_EQ(button(d, QStringLiteral("cmdSave"))->isEnabled(), c.removed) << "a removal to apply";
        }
        WindowInput::clickButton(d, QStringLiteral("cmdSave"));
        WindowInput::clickButton(d, QStringLiteral("cmdClose"));
    });
    pick(QStringLiteral("mnuCardCompManageEdit"));
    // Three entries mean that each of the three clicks brought up a question, and Cancel was the
    // default button in each.
    EXPECT_EQ(defaults, QStringList(3, QStringLiteral("Cancel")));
    // Both NULL and 0 read as 0 here, so either counts as a work without a description.
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT Descr FROM Compositions WHERE CompID = ?"), {work}).toInt(), 0);
}

// Each format command of the document editor is one step of Undo: one press takes it back, whichever way the
// command was given; a command that changes nothing adds no step.
TEST_F(EditorSaveTest, OneUndoTakesBackEachFormatCommandOfTheDocumentEditor)
{
    const qint32 cps = insert(QStringLiteral("INSERT INTO Cps (CpsLname) VALUES ('Schumann')"));
    openCard(cps, QStringLiteral("Cps"));
    pick(QStringLiteral("mnuShowDoc"));
    bool ran = false;
    modals->on(QStringLiteral("frmRTB"), [&](QDialog &d) {
        auto *rtb = child<QTextEdit>(d, QStringLiteral("RTB"));
        auto *toolbar = child<QToolBar>(d, QStringLiteral("Toolbar1"));
        auto *size = child<QComboBox>(d, QStringLiteral("cbo"));
        // Finds the toolbar's action by its object name and returns the button that shows it, so
        // that a click goes through the widget and not through the action directly.
        const auto tool = [toolbar](const char *key) {
            return toolbar->widgetForAction(toolbar->findChild<QAction *>(QString::fromLatin1(key)));
        };
        // Makes a command that presses k with Ctrl in the text. The box and the key are captured
        // by value, since the command runs later, from the table.
        const auto ctrl = [rtb](Qt::Key k) { return [rtb, k] { WindowInput::key(rtb, k, Qt::ControlModifier); }; };
        WindowInput::type(rtb, QStringLiteral("Kinderszenen"));
        WindowInput::key(rtb, Qt::Key_Return);
        WindowInput::type(rtb, QStringLiteral("Von fremden Laendern"));

        struct Case
        {
            const char *name;
            std::function<void()> command;
            bool changes;
        };
        // Each command that changes something is undone before the next one, so every row starts
        // from the same plain text. That is why Ctrl+L finds left-aligned text after Align Right,
        // and why black is "the same color again" although the row before chose red.
        const Case cases[] = {
            {"Ctrl+B", ctrl(Qt::Key_B), true},
            {"Bold button", [&] { WindowInput::click(tool("Bold")); }, true},
            {"Ctrl+I", ctrl(Qt::Key_I), true},
            {"Italic button", [&] { WindowInput::click(tool("Italic")); }, true},
            {"Ctrl+U", ctrl(Qt::Key_U), true},
            {"Underline button", [&] { WindowInput::click(tool("Underline")); }, true},
            {"Ctrl+E", ctrl(Qt::Key_E), true},
            {"Align Right button", [&] { WindowInput::click(tool("Align Right")); }, true},
            {"Ctrl+L on left text", ctrl(Qt::Key_L), false},
            {"Text color",
             [&] {
                 ui->answerColor(QColor(200, 0, 0));
                 WindowInput::click(tool("TextColor"));
             },
             true},
            {"the same color again",
             [&] {
                 ui->answerColor(QColor(0, 0, 0));
                 WindowInput::click(tool("TextColor"));
             },
             false},
            {"size typed, Enter, the box left",
             [&] {
                 // Enter applies the size and Tab then leaves the box. The two together may add
                 // one step, so leaving must not apply the same size a second time.
                 WindowInput::key(size->lineEdit(), Qt::Key_A, Qt::ControlModifier);
                 WindowInput::type(size->lineEdit(), QStringLiteral("12"));
                 WindowInput::key(size->lineEdit(), Qt::Key_Return);
                 WindowInput::keyToWindow(&d, Qt::Key_Tab);
             },
             true},
            {"size box entered and left unchanged",
             [&] {
                 WindowInput::click(size->lineEdit());
                 WindowInput::keyToWindow(&d, Qt::Key_Tab);
             },
             false},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            // The second paragraph selected, the first left as it is.
            QTextCursor select(rtb->document());
            select.movePosition(QTextCursor::NextBlock);
            select.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            rtb->setTextCursor(select);
            const QString before = rtb->document()->toHtml();
            const int steps = rtb->document()->availableUndoSteps();
            c.command();
            // With 5 steps before, a command that changes the text must give 6 and one that does
            // not must leave 5. The HTML comparison below shows whether the document itself
            // changed.
            EXPECT_EQ(rtb->document()->availableUndoSteps(), steps + (c.changes ? 1 : 0));
            EXPECT_EQ(rtb->document()->toHtml() != before, c.changes);
            // An Undo here would take back an earlier step, such as the typing, and spoil the text
            // for the rows that follow.
            if (!c.changes)
                continue;
            WindowInput::key(rtb, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(rtb->document()->toHtml(), before) << "one Undo takes the command back";
            EXPECT_EQ(rtb->document()->availableUndoSteps(), steps);
        }
        ran = true;
        // The answer is set before the close, because closing with unsaved text asks the question
        // at once.
        ui->answerMessage(MsgResult::No); // the typed text is not kept
        WindowInput::closeBox(&d);
    });
    pick(QStringLiteral("mnuCardDocAdd"));
    EXPECT_TRUE(ran);
}

} // namespace
} // namespace vl::test
