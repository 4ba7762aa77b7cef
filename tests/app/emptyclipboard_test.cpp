// A paste into a text box of the program on a real X server, where after a login, or once the program a person
// copied from has quit, nobody owns the clipboard or the selection: Ctrl+V, Shift+Insert and the middle button
// do nothing there and the program runs on (Qt 6.4 ended it); with text on them they paste it.
#include "app/programroadtest.h"

#include "core/launchers.h"
#include "support/scriptedinteractive.h"
#include "support/testxserver.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <functional>

namespace vl::test {
namespace {

const TestXServerRequest xServer;

enum class Input { CtrlV, ShiftInsert, MiddleButton };

QString textOf(QWidget *box)
{
    if (auto *rich = qobject_cast<QTextEdit *>(box))
        return rich->toPlainText();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(box))
        return plain->toPlainText();
    return {};
}

void give(Input input, QWidget *box)
{
    switch (input) {
    case Input::CtrlV:
        WindowInput::key(box, Qt::Key_V, Qt::ControlModifier);
        break;
    case Input::ShiftInsert:
        WindowInput::key(box, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case Input::MiddleButton:
        // The text control pastes the selection where the button goes up: on the box's text area.
        WindowInput::click(qobject_cast<QAbstractScrollArea *>(box)->viewport(), Qt::MiddleButton);
        break;
    }
    QApplication::processEvents();
}

// Where the person pastes: the window as the program opens it, handed to the check with its text box.
struct PasteBox
{
    const char *name;
    const char *window; // the modal window that holds the box
    const char *box;
};

const PasteBox boxes[] = {
    {"Document", "frmRTB", "RTB"},
    {"WorkDescription", "frmRTB", "RTB"},
    {"BreakUpSource", "frmBreakUp", "TextA"},
    {"BreakUpResult", "frmBreakUp", "TextB"},
};

void PrintTo(const PasteBox &b, std::ostream *os)
{
    *os << b.name;
}

class EmptyClipboardTest : public ProgramRoadTest, public ::testing::WithParamInterface<PasteBox>
{
protected:
    void SetUp() override
    {
        ProgramRoadTest::SetUp();
        openMainWindow();
    }

    // The window of the row, opened through the main window's menus as a person opens it; check runs in it.
    void openAndCheck(const std::function<void(QDialog &)> &check)
    {
        const PasteBox &b = GetParam();
        const QString name = QString::fromLatin1(b.name);
        bool ran = false;
        modals->on(QString::fromLatin1(b.window), [&](QDialog &d) {
            check(d);
            ran = true;
            ui->answerMessage(MsgResult::No); // what was pasted is not kept
            WindowInput::closeBox(&d);
        });
        if (name == QLatin1String("Document") || name == QLatin1String("WorkDescription")) {
            cn.exec(QStringLiteral("INSERT INTO Cps (CpsLname, CpsFname) VALUES ('Bach', 'Johann Sebastian')"));
            OpenCard(qint32(cn.lastInsertId()), QStringLiteral("Cps"));
            QTest::qWait(20);
        }
        if (name == QLatin1String("Document")) {
            pick(QStringLiteral("mnuShowDoc"));
            pick(QStringLiteral("mnuCardDocAdd"));
        } else if (name == QLatin1String("WorkDescription")) {
            modals->on(QStringLiteral("frmNewComposition"), [](QDialog &d) {
                // A work that is stored shows its other tabs.
                WindowInput::typeInto(d, QStringLiteral("txtArr(0)"), QStringLiteral("Goldberg Variations"));
                WindowInput::clickButton(d, QStringLiteral("cmdSave"));
                auto *tabs = d.findChild<QTabBar *>(QStringLiteral("TS"));
                ASSERT_TRUE(tabs);
                WindowInput::click(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center()); // Description
                WindowInput::clickButton(d, QStringLiteral("cmdDescrNew"));
                WindowInput::closeBox(&d);
            });
            pick(QStringLiteral("mnuShowComp"));
            pick(QStringLiteral("mnuCardCompManageAdd"));
        } else {
            const QString source = programFile(QStringLiteral("genres.txt"));
            QFile f(source);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("Opera; Lied;;Symphony ;");
            f.close();
            pick(QStringLiteral("mnuToolsImport"));
            QMdiSubWindow *sub = frame->mdiArea()->activeSubWindow();
            ASSERT_TRUE(sub);
            QWidget *wiz = sub->widget();
            wiz->findChild<QComboBox *>(QStringLiteral("IC1"))->setCurrentIndex(4); // genres
            ui->answerFiles({source});
            WindowInput::clickButton(*wiz, QStringLiteral("cmdFile"));
            WindowInput::clickButton(*wiz, QStringLiteral("cmdBreakUp"));
        }
        EXPECT_TRUE(ran) << "the window with the box did not open";
    }
};

TEST_P(EmptyClipboardTest, APasteFromNobodyDoesNothingAndOneFromAProgramPastes)
{
    const QString pasted = QStringLiteral("Copied in another program");
    openAndCheck([&](QDialog &d) {
        auto *box = d.findChild<QWidget *>(QString::fromLatin1(GetParam().box));
        ASSERT_TRUE(box);
        ASSERT_TRUE(box->isVisible() && box->isEnabled());
        for (const Input input : {Input::CtrlV, Input::ShiftInsert, Input::MiddleButton}) {
            SCOPED_TRACE(int(input));
            const QString before = textOf(box);
            give(input, box);
            EXPECT_EQ(textOf(box), before) << "nobody owns the clipboard: nothing to paste";
            {
                ForeignClipboardOwner owner(pasted);
                ASSERT_TRUE(owner.holds());
                give(input, box);
                EXPECT_EQ(textOf(box).count(pasted), before.count(pasted) + 1) << textOf(box).toStdString();
            }
            // The owner has quit: the clipboard and the selection are empty again.
            const QString after = textOf(box);
            give(input, box);
            EXPECT_EQ(textOf(box), after);
        }
    });
}

INSTANTIATE_TEST_SUITE_P(TextBoxes, EmptyClipboardTest, ::testing::ValuesIn(boxes),
                         [](const ::testing::TestParamInfo<PasteBox> &row) { return std::string(row.param.name); });

} // namespace
} // namespace vl::test
