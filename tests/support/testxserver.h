#pragma once

#include <QList>
#include <QPoint>
#include <QProcess>
#include <QString>

#include <sys/types.h>
#include <xcb/xcb.h>

#include <functional>
#include <optional>

namespace vl::test {

// A test program that declares a namespace-scope TestXServerRequest runs on an X server of its own (Xvfb,
// started by the test main and ended with it) instead of the offscreen platform: for what the offscreen
// platform does not have, the X clipboard and selection among them. Nothing owns either at the start.
class TestXServerRequest
{
public:
    TestXServerRequest();
};

// A test program that declares a namespace-scope TestWindowManagerRequest has a window manager too (openbox) on
// that X server, as a desktop has: it stacks and decorates the windows and gives them the input focus.
class TestWindowManagerRequest
{
public:
    TestWindowManagerRequest();
    // Whether the test program declared one: known once static initialisation is over, so a parameterised
    // test's generator may ask (it runs then, for the list of tests as for the run).
    static bool isDeclared();
};

// The window's top left corner on the screen as the X server has it at this moment, wherever a window manager
// moved it (or its frame) since; nullopt while it is not shown.
std::optional<QPoint> placeOnScreen(xcb_connection_t *x, xcb_window_t window);

// The X server and the window manager the test main started (0 where none). Both end with the test process,
// however it ends, and write nothing into its output.
struct TestXProcesses
{
    pid_t server = 0;
    pid_t windowManager = 0;
};
TestXProcesses testXProcesses();

// The test program started again with this argument ends by SIGABRT once its X server (and window manager)
// runs, having written "x <server pid> <window manager pid>" on a line of its own: a crash under the test main.
class CrashOnPurpose
{
public:
    static constexpr const char *Argument = "--vl-crash-on-purpose";
    static bool isAsked(int argc, char **argv);
    [[noreturn]] static void run();
};

// Another program on the test's X server that owns the clipboard and the selection, both holding the text, as
// the program a person copied from does. It is this test program started again; it holds them until it ends.
class ForeignClipboardOwner
{
public:
    // What it owns: a person who copied and selected nothing, or selected and copied nothing, leaves the other
    // one to nobody.
    enum class Holds { Both, ClipboardOnly, SelectionOnly };

    explicit ForeignClipboardOwner(const QString &text, Holds holds = Holds::Both);
    ~ForeignClipboardOwner();
    ForeignClipboardOwner(const ForeignClipboardOwner &) = delete;
    ForeignClipboardOwner &operator=(const ForeignClipboardOwner &) = delete;

    // True once the other program owns what it was asked to.
    bool holds() const { return m_holds; }

    // Run by the test main in the started copy: owns them until it is ended, or runs a ForeignTextDrag.
    static int run(int argc, char **argv);
    static bool isAsked(int argc, char **argv);

private:
    QProcess m_process;
    bool m_holds = false;
};

// Another program on the test's X server that owns the clipboard and the selection and never answers for them, as
// a program stopped by the system or a debugger: whoever asks for either waits out its timeout. It counts the asks.
class SilentClipboardOwner
{
public:
    // What it still answers: nothing, or the list of its formats (text, a PNG picture, or files copied in a file
    // manager) but never the data itself, as a program that hangs once it is asked for the data.
    enum class Answers { Nothing, Formats, PictureFormats, FileFormats };

    explicit SilentClipboardOwner(Answers answers = Answers::Nothing);
    ~SilentClipboardOwner();
    SilentClipboardOwner(const SilentClipboardOwner &) = delete;
    SilentClipboardOwner &operator=(const SilentClipboardOwner &) = delete;

    // True once the other program owns the clipboard and the selection.
    bool holds() const { return m_holds; }
    // How many requests for the formats or data of either reached it so far.
    int requests();
    // How many of them asked for data: each one keeps the asker waiting out its timeout.
    int dataRequests();
    // How many kept the asker waiting out its timeout: each one, when it answers nothing; else those for data.
    int waits();

    static int run(int argc, char **argv);

private:
    QProcess m_process;
    QByteArray m_said;
    Answers m_answers;
    bool m_holds = false;
};

// Another program on the test's X server that drags data out of itself, as a person drags a word out of a text
// box there (a move where the target allows it), over points of the screen in turn, and lets it go over the
// last. It is this test program started again; it presses, moves and lets go the X server's pointer (XTEST), so
// that its drag follows the pointer as a person's does.
class ForeignTextDrag
{
public:
    // How the other program answers the asks for the dragged data (the X server's requests for the drag's
    // selection): at once; with nothing the first time (an empty text), or every time; busy for 12 s when first
    // asked, or answering the first ask 7 s late (a hung or busy program, past the asker's timeout); or with
    // "CHANGED" from the second ask on, as a program whose text changes while it is dragged.
    enum class Answers { AtOnce, NothingFirst, Nothing, BusyFirst12s, LateFirst7s, ChangedAfterFirst };

    // Returns once the other program's drag has ended; this program's events go on meanwhile, so its windows
    // answer the drag. The other program stays until this ends, so a window that took the drop can read it.
    // With html, the data offers it beside the text, as a browser's or word processor's drag does.
    ForeignTextDrag(const QString &text, const QList<QPoint> &way, const QString &html = {});
    // As a person who moves onto the last point once and holds still there, the button down, while whileHeld
    // runs (what the window does meanwhile on its own, Qt's scrolling near a box's edge); then lets go.
    ForeignTextDrag(const QString &text, const QList<QPoint> &way, const std::function<void()> &whileHeld);
    ForeignTextDrag(const QString &text, const QList<QPoint> &way, Answers answers);
    ~ForeignTextDrag();
    ForeignTextDrag(const ForeignTextDrag &) = delete;
    ForeignTextDrag &operator=(const ForeignTextDrag &) = delete;

    // What the drag reported: the action taken by the window under the point (a move tells a text box there to
    // take the text out), Qt::IgnoreAction when none took it; Qt::ActionMask when it said nothing.
    Qt::DropAction action() const { return m_action; }
    // How many asks for the data reached the other program while its drag ran.
    int asks() const { return m_asks; }

    static int run(int argc, char **argv);

private:
    void start(const char *argument, const QString &text, const QList<QPoint> &way, const QString &html,
               const std::function<void()> &whileHeld, Answers answers = Answers::AtOnce);

    QProcess m_process;
    Qt::DropAction m_action = Qt::ActionMask;
    int m_asks = -1;
};

} // namespace vl::test
