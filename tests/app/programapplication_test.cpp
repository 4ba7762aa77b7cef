#include "app/programapplication.h"
#include "support/scriptedinteractive.h"

#include <QKeyEvent>
#include <QWidget>
#include <gtest/gtest.h>

using namespace vl;

namespace {

class FailsOnKey : public QWidget
{
protected:
    void keyPressEvent(QKeyEvent *) override { throw DbError(5, QStringLiteral("database is locked")); }
};

// A database error that escapes a window's event handler ends that event with the program's message; the
// program goes on to the next event.
TEST(ProgramApplication, ShowsADatabaseErrorThatEscapesAnEventHandler)
{
    test::ScriptedInteractive ui;
    FailsOnKey window;
    window.show();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    const bool handled = ProgramApplication::deliverGuarded([&] { return QApplication::sendEvent(&window, &press); });
    EXPECT_FALSE(handled);
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(ui.shown().at(0).text, QStringLiteral("Database error #5: database is locked"));
    EXPECT_EQ(ui.shown().at(0).icon, MsgIcon::Critical);

    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_NO_THROW(ProgramApplication::deliverGuarded([&] { return QApplication::sendEvent(&window, &release); }));
    EXPECT_EQ(ui.shown().size(), 1);
}

} // namespace
