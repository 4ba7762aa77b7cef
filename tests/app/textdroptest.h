#pragma once

// Drags on a real X server into the document editor's box, from another program and from the box itself, with
// the steps of the pointer and keyboard a person gives.
#include "app/textboxwindowtest.h"
#include "app/xdisplay.h"

#include "attachments/ui/frmrtb.h"
#include "support/testxserver.h"

#include <QScopeGuard>
#include <QTextBlock>
#include <QTimer>

#include <cstddef>
#include <functional>
#include <iterator>
#include <optional>
#include <type_traits>
#include <vector>

namespace vl::test {

// The paragraphs the drags go over: one at the editor's limit, which takes nothing more, and a short one.
enum class Paragraph { Full, Short };

inline const QString fullText = QStringLiteral("Opening words of the document");
inline const QString shortText = QStringLiteral("A note");

inline constexpr xcb_keysym_t ControlKey = 0xffe3; // the left Ctrl

class TextDropTest : public TextBoxWindowTest
{
protected:
    void TearDown() override
    {
        frmRTB::setParagraphLimitForTests(0);
        TextBoxWindowTest::TearDown();
    }

    // Types the two paragraphs into the box; the first is then as long as the limit. The window is then where
    // the window manager put it, so that points of the box can be aimed at.
    void typeParagraphs(QDialog &d, QTextEdit *box)
    {
        WindowInput::type(box, fullText);
        WindowInput::key(box, Qt::Key_Return);
        WindowInput::type(box, shortText);
        ASSERT_EQ(box->toPlainText(), fullText + QLatin1Char('\n') + shortText);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        ASSERT_TRUE(x.waitUntilPlaced(&d)) << "the window was not placed";
        frmRTB::setParagraphLimitForTests(fullText.size());
    }

    static QString paragraph(QTextEdit *box, Paragraph p)
    {
        return box->document()->findBlockByNumber(p == Paragraph::Full ? 0 : 1).text();
    }

    // The point of the screen over a point of the control (its centre unless given), where the X server has its
    // window now.
    QPoint onScreen(QWidget *control, QPoint at = QPoint(-1, -1))
    {
        const std::optional<QPoint> point = x.onScreen(control, at);
        EXPECT_TRUE(point) << "the window is not shown";
        return point.value_or(QPoint());
    }
    // The point of the screen over the character at pos.
    QPoint onScreen(QTextEdit *box, int pos)
    {
        QTextCursor at(box->document());
        at.setPosition(pos);
        return onScreen(box->viewport(), box->cursorRect(at).center());
    }
    QPoint onScreen(QTextEdit *box, Paragraph p)
    {
        const QTextBlock block = box->document()->findBlockByNumber(p == Paragraph::Full ? 0 : 1);
        // Near the end of the full one: clear of the word the box's own drag takes from its start.
        return onScreen(box, block.position() + (p == Paragraph::Full ? block.length() - 4 : block.length() / 2));
    }

    // The X server's pointer and keyboard, a step at a time: the drag runs events of its own meanwhile. The
    // button and Ctrl are let go however the steps end.
    // With holdUntil, the steps wait before the step `holdBefore` until it holds, the pointer still.
    void runSteps(const std::vector<std::function<void()>> &steps, const std::function<bool()> &holdUntil = {},
                  std::size_t holdBefore = 0)
    {
        std::size_t done = 0;
        const auto letGo = qScopeGuard([&] {
            if (done < steps.size()) {
                x.leftButton(false);
                x.key(ControlKey, false);
            }
        });
        QTimer stepper;
        QObject::connect(&stepper, &QTimer::timeout, [&] {
            if (done < steps.size() && (done != holdBefore || !holdUntil || holdUntil()))
                steps[done++]();
        });
        stepper.start(100);
        ASSERT_TRUE(QTest::qWaitFor([&] { return done == steps.size(); }, 20000));
    }

    XDisplay x;
};

// The rows this test program runs: all of them on the bare X server; with a window manager the ways a person
// drops most, so that the drops are not all run twice.
template <typename Rows>
auto rowsHere(const Rows &rows)
{
    std::vector<std::decay_t<decltype(*std::begin(rows))>> here;
    for (const auto &row : rows)
        if (row.alsoWithWindowManager || !TestWindowManagerRequest::isDeclared())
            here.push_back(row);
    return here;
}

} // namespace vl::test
