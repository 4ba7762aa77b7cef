/*
 * Tests the input box from the launcher function to the returned string. ask calls
 * OpenNewFormInputBox, the factory installed in SetUp answers with openInputBox, and the script
 * given to onModal then acts on the open dialog. The script has to be set before ask, because ask
 * returns once the dialog is finished. Checks inside a script look at the widgets, those after ask
 * at the answer.
 */
#include "dialogtest.h"

#include "core/launchers.h"
#include "core/nullwindowfactory.h"
#include "core/ui/coreopeners.h"
#include "core/ui/frminputbox.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace vl::test {
namespace {

class InputBox : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        setWindowFactory(&factory);
    }
    void TearDown() override
    {
        // The factory is a member of the fixture, so its pointer is taken back before the fixture
        // goes away.
        setWindowFactory(nullptr);
        DialogTest::TearDown();
    }
    QString ask(const QString &initial, bool okEnabled, qint16 length = 50)
    {
        return OpenNewFormInputBox(QStringLiteral("Add"), QStringLiteral("New genre"), QStringLiteral("Genre name"),
                                   length, initial, QStringLiteral("Genre"), QStringLiteral("Add a new global genre"),
                                   okEnabled);
    }
    static QLineEdit *field(QDialog &d) { return child<QLineEdit>(d, QStringLiteral("txtInput")); }
    static QPushButton *ok(QDialog &d) { return child<QPushButton>(d, QStringLiteral("cmdOK")); }

    class CountingFactory : public NullWindowFactory
    {
    public:
        // Passes the request on to the real dialog, without a parent, while charMap below just
        // counts.
        QString inputBox(const InputBoxArgs &args) override { return openInputBox(nullptr, args); }
        void charMap() override { ++charMaps; }
        int charMaps = 0;
    } factory;
};

TEST_F(InputBox, ShowsItsTextsInTheHeaderAndCaption)
{
    onModal([](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral(" New genre"));
        EXPECT_EQ(child<QLabel>(d, QStringLiteral("LabelForm(0)"))->text(), QStringLiteral("Add a new global genre"));
        EXPECT_EQ(child<QLabel>(d, QStringLiteral("LabelForm(1)"))->text(),
                  QStringLiteral("Genre name:   (max. 50 characters)"));
        EXPECT_FALSE(child<QLabel>(d, QStringLiteral("ImageForm"))->pixmap().isNull());
        EXPECT_FALSE(child<QLabel>(d, QStringLiteral("imgCharmap"))->pixmap().isNull());
        EXPECT_EQ(child<QLabel>(d, QStringLiteral("lblCharmap"))->toolTip(), QStringLiteral("Special characters"));
        EXPECT_EQ(field(d)->maxLength(), 50);
    });
    ask(QString(), true);
    // Catches a script that did not run, whose checks would otherwise be missed in silence.
    EXPECT_EQ(modalRuns(), 1);
}

TEST_F(InputBox, NewValueWithEmptyStartMayBeAnsweredAtOnce)
{
    onModal([](QDialog &d) {
        EXPECT_TRUE(ok(d)->isEnabled());
        QTest::mouseClick(ok(d), Qt::LeftButton);
    });
    // An accepted empty text compares equal to what a cancelled dialog returns, so a caller cannot
    // tell the two apart by comparing.
    EXPECT_EQ(ask(QString(), true), QString());
}

// okEnabled is the flag passed to the launcher, and enabled the state expected of OK after typed
// has replaced initial.
struct OkCase
{
    bool okEnabled;
    const char *initial;
    const char *typed;
    bool enabled;
};

class OkState : public InputBox, public ::testing::WithParamInterface<OkCase>
{};

TEST_P(OkState, FollowsTheTypedText)
{
    const OkCase c = GetParam();
    onModal([&](QDialog &d) {
        field(d)->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(ok(d)->isEnabled(), c.enabled) << c.initial << " -> '" << c.typed << "'";
    });
    ask(QString::fromUtf8(c.initial), c.okEnabled);
}

// With the flag false, OK needs a text that is not blank and differs, once trimmed, from the
// starting text. Case counts, so "opus" passes against "Opus", but "Opus " does not. The starting
// text itself is not trimmed, so " Opus" and a typed "Opus" differ. With the flag true an
// unchanged text is accepted, a blank one still refused.
INSTANTIATE_TEST_SUITE_P(Texts, OkState,
                         ::testing::Values(OkCase{false, "Opus", "opus", true}, OkCase{false, "Opus", "Opus ", false},
                                           OkCase{false, "Opus", "", false}, OkCase{false, "Opus", "   ", false},
                                           OkCase{false, "Opus", "Op. ", true}, OkCase{false, " Opus", "Opus", true},
                                           OkCase{true, "Opus", "Opus", true}, OkCase{true, "", "   ", false},
                                           OkCase{true, "", "x", true}));

TEST_F(InputBox, RenameStartsWithOkDisabled)
{
    onModal([](QDialog &d) {
        EXPECT_FALSE(ok(d)->isEnabled());
        EXPECT_EQ(field(d)->text(), QStringLiteral("Opera"));
    });
    ask(QStringLiteral("Opera"), false);
}

TEST_F(InputBox, AnswerIsTrimmedOfBlanks)
{
    onModal([](QDialog &d) {
        field(d)->setText(QStringLiteral("  Chamber music  "));
        QTest::mouseClick(ok(d), Qt::LeftButton);
    });
    EXPECT_EQ(ask(QString(), true), QStringLiteral("Chamber music"));
}

TEST_F(InputBox, EnterAnswersOnlyWhileOkIsEnabled)
{
    onModal([](QDialog &d) {
        // The text still equals the starting one, so OK is disabled and Return must leave the
        // dialog open.
        QTest::keyClick(field(d), Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        field(d)->setText(QStringLiteral("Lieder"));
        QTest::keyClick(field(d), Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(ask(QStringLiteral("Songs"), false), QStringLiteral("Lieder"));
}

TEST_F(InputBox, CancelAndEscGiveEmptyAndCloseBoxGivesTheStartingText)
{
    // The three ways out are tried with changed text, so the result shows whether the typed text,
    // the starting text or nothing comes back.
    onModal([](QDialog &d) {
        field(d)->setText(QStringLiteral("typed"));
        click(d, QStringLiteral("cmdCancel"));
    });
    EXPECT_EQ(ask(QStringLiteral("Opus"), false), QString());

    onModal([](QDialog &d) {
        field(d)->setText(QStringLiteral("typed"));
        d.close();
    });
    EXPECT_EQ(ask(QStringLiteral("Opus"), false), QStringLiteral("Opus"));

    onModal([](QDialog &d) {
        field(d)->setText(QStringLiteral("typed"));
        QTest::keyClick(field(d), Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(ask(QStringLiteral("Opus"), false), QString());
}

TEST_F(InputBox, LengthZeroMeansNoLimit)
{
    onModal([](QDialog &d) {
        // The label states the limit as given, even 0, though the field then takes 500 characters.
        EXPECT_EQ(child<QLabel>(d, QStringLiteral("LabelForm(1)"))->text(),
                  QStringLiteral("Genre name:   (max. 0 characters)"));
        field(d)->setText(QString(500, QLatin1Char('x')));
        EXPECT_EQ(field(d)->text().size(), 500);
    });
    ask(QString(), true, 0);

    onModal([](QDialog &d) {
        // Typed key by key, the text stops at the limit of five, and the last three letters are
        // dropped.
        QTest::keyClicks(field(d), QStringLiteral("abcdefgh"));
        EXPECT_EQ(field(d)->text(), QStringLiteral("abcde"));
    });
    ask(QString(), true, 5);
}

TEST_F(InputBox, MissingHeaderIconIsNoError)
{
    onModal([](QDialog &d) { EXPECT_TRUE(child<QLabel>(d, QStringLiteral("ImageForm"))->pixmap().isNull()); });
    OpenNewFormInputBox({}, QStringLiteral("t"), QStringLiteral("m"), 10, {}, QStringLiteral("NoSuchIcon"), {}, true);
    EXPECT_TRUE(ui->shown().isEmpty());
}

TEST_F(InputBox, LinkOpensTheCharacterMap)
{
    onModal([](QDialog &d) {
        // Two clicks on two different labels, with one opening expected in total.
        QTest::mouseClick(child<QLabel>(d, QStringLiteral("imgCharmap")), Qt::LeftButton);
        QTest::mouseClick(child<QLabel>(d, QStringLiteral("lblCharmap")), Qt::LeftButton);
    });
    ask(QString(), true);
    EXPECT_EQ(factory.charMaps, 1);
}

TEST_F(InputBox, ReopensWhereItWasClosed)
{
    QPoint where;
    onModal([&](QDialog &d) {
        // The position is read back after the move, as the window system need not grant the one
        // requested.
        d.move(40, 60);
        where = d.pos();
        d.close();
    });
    ask(QString(), true);
    onModal([&](QDialog &d) {
        EXPECT_EQ(d.pos(), where);
        EXPECT_EQ(d.size(), QSize(368, 163));
    });
    ask(QString(), true);
}

} // namespace
} // namespace vl::test
