// The work lock keeps Stop usable wherever Stop sits and nothing else, and gives everything back afterwards.
// Input goes through the top-level windows, as the window system gives it, while the "work" lets events run.
#include "core/ui/workinputlock.h"
#include "support/helpprobe.h"
#include "support/windowinput.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vl::test {
namespace {

enum class Placement { OwnedDialog, MdiChild, Parentless };
enum class Input { Click, Space, Enter, Esc, CloseBox, OwnerCloseBox, WindowOpens, HelpKey };

struct LockCase
{
    const char *name;
    Placement placement;
    Input input;
};

void PrintTo(const LockCase &c, std::ostream *os)
{
    *os << c.name;
}

// A main window with a menu, a child-window area and a control disabled by its window; a parentless window
// elsewhere; and the work's window with Stop, another button and a text box, placed as the case says.
class WorkInputLockTest : public ::testing::TestWithParam<LockCase>
{
protected:
    void SetUp() override
    {
        main = std::make_unique<QMainWindow>();
        main->setObjectName(QStringLiteral("main"));
        main->menuBar()->addMenu(QStringLiteral("File"))->addAction(QStringLiteral("Open"));
        area = new QMdiArea;
        main->setCentralWidget(area);
        auto *mainPanel = new QWidget;
        mainButton = new QPushButton(QStringLiteral("Main"), mainPanel);
        mainDisabled = new QPushButton(QStringLiteral("Off"), mainPanel);
        mainDisabled->setEnabled(false);
        auto *mainLayout = new QVBoxLayout(mainPanel);
        mainLayout->addWidget(mainButton);
        mainLayout->addWidget(mainDisabled);
        area->addSubWindow(mainPanel)->setGeometry(0, 0, 200, 150);
        main->resize(800, 600);
        main->show();

        elsewhere = std::make_unique<QWidget>();
        elsewhere->setObjectName(QStringLiteral("elsewhere"));
        elseButton = new QPushButton(QStringLiteral("Else"), elsewhere.get());
        elsewhere->show();

        auto *form = new QWidget;
        stop = new QPushButton(QStringLiteral("Stop"), form);
        other = new QPushButton(QStringLiteral("Other"), form);
        text = new QLineEdit(form);
        auto *layout = new QVBoxLayout(form);
        layout->addWidget(text);
        layout->addWidget(other);
        layout->addWidget(stop);
        switch (GetParam().placement) {
        case Placement::OwnedDialog: {
            auto *dialog = new QDialog(main.get());
            dialog->setObjectName(QStringLiteral("dialog"));
            auto *l = new QVBoxLayout(dialog);
            l->addWidget(form);
            dialog->show();
            break;
        }
        case Placement::MdiChild:
            sub = area->addSubWindow(form);
            sub->setGeometry(220, 0, 300, 250);
            sub->show();
            break;
        case Placement::Parentless:
            parentless.reset(form);
            form->show();
            break;
        }
        QObject::connect(stop, &QPushButton::clicked, [this] { ++stops; });
        QObject::connect(other, &QPushButton::clicked, [this] { ++otherClicks; });
        QObject::connect(mainButton, &QPushButton::clicked, [this] { ++otherClicks; });
        QObject::connect(elseButton, &QPushButton::clicked, [this] { ++otherClicks; });
        WindowInput::key(text, Qt::Key_Shift);
    }

    void TearDown() override
    {
        parentless.reset();
        elsewhere.reset();
        main.reset();
    }

    std::map<QWidget *, bool> enabledStates() const
    {
        std::map<QWidget *, bool> out;
        for (QWidget *w : QApplication::allWidgets())
            out[w] = w->isEnabled();
        return out;
    }

    // A click on a window that is not the active one, as when a person clicks another window; the lock keeps
    // it from turning active, so it is not made active first.
    static void clickInPassing(QWidget *control)
    {
        QTest::mouseClick(control->window()->windowHandle(), Qt::LeftButton, {},
                          control->mapTo(control->window(), control->rect().center()));
    }

    // The close button of a child window's title bar, where a person clicks it.
    static QPoint closeButtonOf(QMdiSubWindow *window)
    {
        QStyleOptionTitleBar option;
        option.initFrom(window);
        option.subControls = QStyle::SC_All;
        option.titleBarFlags = window->windowFlags();
        option.titleBarState = int(window->windowState());
        const int height = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, window);
        option.rect = QRect(0, 0, window->width(), height);
        return window->style()
            ->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarCloseButton, window)
            .center();
    }

    void give(Input input)
    {
        switch (input) {
        case Input::Click:
            WindowInput::click(stop);
            break;
        case Input::Space:
            WindowInput::key(stop, Qt::Key_Space);
            break;
        case Input::Enter:
            WindowInput::key(stop, Qt::Key_Return);
            break;
        case Input::Esc:
            WindowInput::keyToWindow(stop, Qt::Key_Escape);
            break;
        case Input::CloseBox:
            if (sub)
                WindowInput::click(sub, Qt::LeftButton, {}, closeButtonOf(sub));
            else
                WindowInput::closeBox(stop);
            break;
        case Input::OwnerCloseBox:
            WindowInput::closeBox(main.get());
            break;
        case Input::WindowOpens:
            windowOpens();
            break;
        case Input::HelpKey:
            helpOpens();
            break;
        }
    }

    // F1 during the work opens the program's help of Stop's window, as anywhere; the help window is locked with
    // the rest and leaves the focus on Stop, so Esc still stops.
    void helpOpens()
    {
        WindowInput::key(stop, Qt::Key_F1);
        ASSERT_TRUE(QTest::qWaitFor([] { return helpWindow() && helpWindow()->isVisible(); }, 2000));
        opened = helpWindow();
        EXPECT_FALSE(opened->isEnabled());
        EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == stop->window(); }, 2000));
        EXPECT_TRUE(stop->hasFocus());
        WindowInput::keyToWindow(stop, Qt::Key_Escape);
    }

    // A window that opens during the work (as Help on F1, owned by the window it was asked in) is locked and
    // gives the activation back; a modal question the work asks is answered as usual; Esc then still stops.
    void windowOpens()
    {
        opened = new QWidget(stop->window(), Qt::Window);
        opened->setObjectName(QStringLiteral("opened"));
        auto *openedButton = new QPushButton(QStringLiteral("Opened"), opened);
        QObject::connect(openedButton, &QPushButton::clicked, [this] { ++otherClicks; });
        opened->show();
        opened->activateWindow();
        QTest::qWait(20);
        EXPECT_FALSE(opened->isEnabled());
        EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == stop->window(); }, 2000));
        EXPECT_TRUE(stop->hasFocus());
        clickInPassing(openedButton);

        auto *question = new QDialog(main.get());
        question->setObjectName(QStringLiteral("question"));
        question->setAttribute(Qt::WA_DeleteOnClose);
        auto *answer = new QPushButton(QStringLiteral("OK"), question);
        QObject::connect(answer, &QPushButton::clicked, question, &QDialog::accept);
        QPointer<QDialog> alive(question);
        question->setWindowModality(Qt::ApplicationModal);
        question->show();
        EXPECT_TRUE(question->isEnabled());
        WindowInput::click(answer);
        EXPECT_TRUE(QTest::qWaitFor([&alive] { return !alive; }, 2000)) << "the work's question was not answered";

        WindowInput::keyToWindow(stop, Qt::Key_Escape);
    }

    std::unique_ptr<QMainWindow> main;
    std::unique_ptr<QWidget> elsewhere, parentless;
    QMdiArea *area = nullptr;
    QMdiSubWindow *sub = nullptr;
    QPushButton *mainButton = nullptr, *mainDisabled = nullptr, *elseButton = nullptr;
    QPushButton *stop = nullptr, *other = nullptr;
    QLineEdit *text = nullptr;
    QPointer<QWidget> opened;
    HelpProbe help;
    int stops = 0, otherClicks = 0;
};

TEST_P(WorkInputLockTest, OnlyStopTakesInputAndEverythingComesBackAfter)
{
    const LockCase &c = GetParam();
    ASSERT_TRUE(text->hasFocus());
    const std::map<QWidget *, bool> before = enabledStates();
    QWidget *closeAsked = nullptr;
    {
        WorkInputLock lock({stop}, [this] { ++stops; });
        // Held: Stop and the windows on its way usable, everything else not.
        EXPECT_TRUE(stop->isEnabled());
        EXPECT_TRUE(stop->window()->isEnabled());
        EXPECT_TRUE(stop->hasFocus());
        EXPECT_FALSE(other->isEnabled());
        EXPECT_FALSE(text->isEnabled());
        EXPECT_FALSE(main->menuBar()->isEnabled());
        EXPECT_FALSE(mainButton->isEnabled());
        EXPECT_FALSE(elsewhere->isEnabled());
        WindowInput::click(other);
        clickInPassing(mainButton);
        clickInPassing(elseButton);
        elsewhere->windowHandle()->close();
        EXPECT_TRUE(elsewhere->isVisible()) << "another window's close box waits";
        EXPECT_EQ(stops, 0);

        // The work: events run until it is stopped; the person's input comes in among them.
        QTimer::singleShot(0, [this, &c] { give(c.input); });
        QElapsedTimer ran;
        ran.start();
        while (stops == 0 && ran.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        closeAsked = lock.closeAsked();
    }
    EXPECT_GE(stops, 1);
    EXPECT_EQ(otherClicks, 0);
    EXPECT_TRUE(stop->isVisible()) << "the work's window stays until the work has ended";
    EXPECT_TRUE(main->isVisible());
    if (c.input == Input::OwnerCloseBox)
        EXPECT_EQ(closeAsked, main.get());
    else if (c.input == Input::CloseBox)
        EXPECT_EQ(closeAsked, sub ? static_cast<QWidget *>(sub) : stop->window());
    else
        EXPECT_EQ(closeAsked, nullptr);

    // Restored: what was enabled is again, what its window had disabled stays so, the focus is back, and
    // input reaches every window again, with Esc no longer a stop.
    EXPECT_TRUE(text->hasFocus());
    const std::map<QWidget *, bool> after = enabledStates();
    for (const auto &[w, enabled] : before)
        if (after.count(w)) {
            EXPECT_EQ(after.at(w), enabled) << w->metaObject()->className() << " " << w->objectName().toStdString();
        }
    EXPECT_FALSE(mainDisabled->isEnabled());
    if (opened) {
        EXPECT_TRUE(opened->isEnabled());
        opened->close();
    }
    WindowInput::click(other);
    WindowInput::click(mainButton);
    WindowInput::click(elseButton);
    EXPECT_EQ(otherClicks, 3);
    const int stopsAfter = stops;
    WindowInput::keyToWindow(stop, Qt::Key_Escape);
    EXPECT_EQ(stops, stopsAfter);
    WindowInput::closeBox(elsewhere.get());
    EXPECT_FALSE(elsewhere->isVisible());
}

// Every placement with every input, and the owner's close box where Stop's window has one above it.
std::vector<LockCase> lockCases()
{
    static const std::pair<const char *, Placement> placements[] = {{"OwnedDialog", Placement::OwnedDialog},
                                                                    {"MdiChild", Placement::MdiChild},
                                                                    {"Parentless", Placement::Parentless}};
    static const std::pair<const char *, Input> inputs[] = {{"Click", Input::Click},
                                                            {"Space", Input::Space},
                                                            {"Enter", Input::Enter},
                                                            {"Esc", Input::Esc},
                                                            {"CloseBox", Input::CloseBox},
                                                            {"MainWindowCloseBox", Input::OwnerCloseBox},
                                                            {"WindowOpens", Input::WindowOpens},
                                                            {"HelpKey", Input::HelpKey}};
    static std::vector<std::string> names;
    std::vector<LockCase> out;
    names.reserve(std::size(placements) * std::size(inputs));
    for (const auto &[placementName, placement] : placements)
        for (const auto &[inputName, input] : inputs) {
            if (input == Input::OwnerCloseBox && placement == Placement::Parentless)
                continue;
            names.push_back(std::string(placementName) + inputName);
            out.push_back(LockCase{names.back().c_str(), placement, input});
        }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Placements, WorkInputLockTest, ::testing::ValuesIn(lockCases()),
                         [](const ::testing::TestParamInfo<LockCase> &row) { return std::string(row.param.name); });

} // namespace
} // namespace vl::test
