/*
 * Provides the foreign side of X clipboard and drag tests by starting the test's own executable
 * again as a second program. In the test process, constructors launch that copy with a marker
 * argument and wait for its report; in the copy, isAsked recognises the marker and run plays the
 * clipboard owner, the unanswering owner or the drag source. The two talk through the copy's
 * standard output: "held" when it is ready, "asked" lines for requests, and two numbers when a
 * drag ends. A line on its standard input lets a held drag go. Destructors kill the copy, as it
 * goes on serving its data until then.
 */
#include "support/testxserver.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QSocketNotifier>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include <unistd.h>

namespace vl::test {

namespace {
constexpr const char *OwnerArgument = "--vl-own-clipboard";
constexpr const char *DragArgument = "--vl-drag-text";
constexpr const char *HeldDragArgument = "--vl-drag-text-held";
constexpr const char *SilentArgument = "--vl-silent-clipboard";
// These go after the silent marker. Without one of them the copy's list of formats stays empty and
// it answers no request at all.
constexpr const char *FormatsArgument = "formats";
constexpr const char *PictureFormatsArgument = "picture";
constexpr const char *FileFormatsArgument = "files";

// The X server's pointer, as XTEST moves and presses it: waits for the server's answer to a request sent after
// it, so that the input has arrived when it returns.
void fakePointer(xcb_connection_t *x, uint8_t type, uint8_t detail, QPoint at = {})
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    // For a motion, detail 0 makes the coordinates absolute; for a button, detail is the button's
    // number and the event happens wherever the pointer already is. A press therefore needs a
    // motion before it.
    xcb_test_fake_input(x, type, detail, XCB_CURRENT_TIME, root, int16_t(at.x()), int16_t(at.y()), 0);
    std::free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));
}

// An owner that offers no formats counts the same as no owner.
bool holdsData(QClipboard::Mode mode)
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(mode);
    return data && !data->formats().isEmpty();
}

bool ownsClipboard(ForeignClipboardOwner::Holds what)
{
    return what != ForeignClipboardOwner::Holds::SelectionOnly;
}

bool ownsSelection(ForeignClipboardOwner::Holds what)
{
    return what != ForeignClipboardOwner::Holds::ClipboardOnly;
}

// This program learns of a new owner from the X server's notes, which come with its events. With `text`, the
// owner must also have handed over the text itself: a paste asks for that, not only for the formats.
bool waitUntil(bool clipboard, bool selection, const QString &text = {})
{
    // Both ways round matter: a mode that should have no owner must really be empty. With
    // ClipboardOnly, a selection still held by someone keeps this false. The text is compared only
    // for a mode that should be owned.
    const auto served = [&text](bool owned, QClipboard::Mode mode) {
        return holdsData(mode) == owned
            && (!owned || text.isEmpty() || QGuiApplication::clipboard()->text(mode) == text);
    };
    // 500 rounds of 10 ms make about 5 s, plus the time that reading the text takes.
    for (int i = 0; i < 500; ++i) {
        if (served(clipboard, QClipboard::Clipboard) && served(selection, QClipboard::Selection))
            return true;
        // Waits by running the event loop; a plain sleep would keep Qt from hearing of the new
        // owner.
        QTest::qWait(10);
    }
    return false;
}
} // namespace

std::optional<QPoint> placeOnScreen(xcb_connection_t *x, xcb_window_t window)
{
    // The reply is null when the window no longer exists, which counts as not shown. Viewable also
    // requires that the window's ancestors are mapped, such as a window manager's frame around it.
    xcb_get_window_attributes_reply_t *a =
        xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, window), nullptr);
    const bool shown = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(a);
    if (!shown)
        return std::nullopt;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    // Translates the window's own 0,0 to the root window. Its geometry would not do, since that is
    // relative to the parent, which is the frame once a window manager has put the window in one.
    xcb_translate_coordinates_reply_t *r =
        xcb_translate_coordinates_reply(x, xcb_translate_coordinates(x, window, root, 0, 0), nullptr);
    std::optional<QPoint> at;
    if (r && r->same_screen)
        at = QPoint(r->dst_x, r->dst_y);
    std::free(r);
    return at;
}

bool CrashOnPurpose::isAsked(int argc, char **argv)
{
    return argc == 2 && std::strcmp(argv[1], Argument) == 0;
}

void CrashOnPurpose::run()
{
    const TestXProcesses pids = testXProcesses();
    std::printf("x %d %d\n", int(pids.server), int(pids.windowManager));
    // abort need not write out buffered output, so the line could be lost without this flush.
    std::fflush(stdout);
    std::abort();
}

// The counts include the program's name. An owner has marker, text and holds, so 4. A drag has
// marker, text, html and answers, then two numbers for each point: one point gives 7, two give 9,
// hence odd and at least 7. A silent owner has its marker and perhaps a list name.
bool ForeignClipboardOwner::isAsked(int argc, char **argv)
{
    return (argc == 4 && std::strcmp(argv[1], OwnerArgument) == 0)
        || (argc >= 7 && argc % 2 == 1
            && (std::strcmp(argv[1], DragArgument) == 0 || std::strcmp(argv[1], HeldDragArgument) == 0))
        || ((argc == 2 || argc == 3) && std::strcmp(argv[1], SilentArgument) == 0);
}

// Expects arguments that isAsked has accepted. The other two kinds are sent on first, because
// argv[3] holds the number of a Holds value only in the owner's form, and a silent copy may have
// no argv[2].
int ForeignClipboardOwner::run(int argc, char **argv)
{
    if (std::strcmp(argv[1], DragArgument) == 0 || std::strcmp(argv[1], HeldDragArgument) == 0)
        return ForeignTextDrag::run(argc, argv);
    if (std::strcmp(argv[1], SilentArgument) == 0)
        return SilentClipboardOwner::run(argc, argv);
    const QString text = QString::fromUtf8(argv[2]);
    const auto what = Holds(std::atoi(argv[3]));
    QApplication app(argc, argv);
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (ownsClipboard(what))
        clipboard->setText(text, QClipboard::Clipboard);
    if (ownsSelection(what))
        clipboard->setText(text, QClipboard::Selection);
    // Said once the X server has both: the other side reads them only then.
    QTimer::singleShot(0, [] {
        std::fputs("held\n", stdout);
        std::fflush(stdout);
    });
    // The requests for the text are answered from this event loop, so the copy must stay in it for
    // as long as it is to own anything.
    return QApplication::exec();
}

ForeignClipboardOwner::ForeignClipboardOwner(const QString &text, Holds holds)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(OwnerArgument), text, QString::number(int(holds))});
    // Each wait lasts up to 10 s. If the copy ends or stays quiet that long, m_holds remains false
    // and the test sees it through holds().
    while (m_process.waitForReadyRead(10000))
        if (m_process.readAll().contains("held\n")) {
            // The copy's word is not enough: this process must have seen the change of owner and
            // read the text itself before a test relies on it.
            m_holds = waitUntil(ownsClipboard(holds), ownsSelection(holds), text);
            break;
        }
}

ForeignClipboardOwner::~ForeignClipboardOwner()
{
    m_process.kill();
    m_process.waitForFinished(10000);
    // The owner is gone: nobody owns the clipboard or the selection now.
    waitUntil(false, false);
}

SilentClipboardOwner::SilentClipboardOwner(Answers answers) : m_answers(answers)
{
    QStringList arguments = {QString::fromLatin1(SilentArgument)};
    if (answers == Answers::Formats)
        arguments << QString::fromLatin1(FormatsArgument);
    else if (answers == Answers::PictureFormats)
        arguments << QString::fromLatin1(PictureFormatsArgument);
    else if (answers == Answers::FileFormats)
        arguments << QString::fromLatin1(FileFormatsArgument);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QCoreApplication::applicationFilePath(), arguments);
    // The output is collected in m_said rather than dropped after the check, as "asked" lines can
    // arrive together with "held" and are counted later.
    while (!m_said.contains("held\n") && m_process.waitForReadyRead(10000))
        m_said += m_process.readAllStandardOutput();
    m_holds = m_said.contains("held\n");
}

SilentClipboardOwner::~SilentClipboardOwner()
{
    m_process.kill();
    m_process.waitForFinished(10000);
    waitUntil(false, false);
}

// Reads until 50 ms pass with no new output, so that a request still on its way is counted. m_said
// is never cleared, so the count runs from the copy's start, and "asked " matches both kinds of
// line.
int SilentClipboardOwner::requests()
{
    while (m_process.waitForReadyRead(50))
        m_said += m_process.readAllStandardOutput();
    m_said += m_process.readAllStandardOutput();
    return int(m_said.count("asked "));
}

int SilentClipboardOwner::dataRequests()
{
    // Called for its reading of new output into m_said; its count is not needed here.
    requests();
    return int(m_said.count("asked data\n"));
}

int SilentClipboardOwner::waits()
{
    // After two asks for formats and one for data this gives 3 for an owner that answers nothing,
    // but 1 for one that lists its formats, since those two asks were answered.
    return m_answers == Answers::Nothing ? requests() : dataRequests();
}

// Speaks to the X server directly, without a QApplication, because Qt's clipboard would answer the
// requests by itself.
int SilentClipboardOwner::run(int argc, char **argv)
{
    const char *lists = argc == 3 ? argv[2] : "";
    xcb_connection_t *x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x))
        return 1;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const xcb_window_t window = xcb_generate_id(x);
    // The window is never shown; it exists because a selection's owner has to be a window.
    xcb_create_window(x, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const auto atom = [x](const char *name) {
        xcb_intern_atom_reply_t *reply =
            xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return a;
    };
    const xcb_atom_t clipboard = atom("CLIPBOARD"), targets = atom("TARGETS");
    std::vector<xcb_atom_t> formats;
    if (std::strcmp(lists, FormatsArgument) == 0)
        formats = {targets, atom("UTF8_STRING"), XCB_ATOM_STRING, atom("text/plain;charset=utf-8")};
    else if (std::strcmp(lists, PictureFormatsArgument) == 0)
        formats = {targets, atom("image/png")};
    else if (std::strcmp(lists, FileFormatsArgument) == 0)
        formats = {targets, atom("text/uri-list"), atom("x-special/gnome-copied-files")};
    if (clipboard == XCB_ATOM_NONE)
        return 1;
    // The selection too, as a person selects what they copy.
    for (const xcb_atom_t held : {clipboard, xcb_atom_t(XCB_ATOM_PRIMARY)}) {
        xcb_set_selection_owner(x, window, held, XCB_CURRENT_TIME);
        // Taking a selection has no reply of its own, so the owner is read back. This also makes
        // sure that the server has processed the change before "held" is written.
        xcb_get_selection_owner_reply_t *owner =
            xcb_get_selection_owner_reply(x, xcb_get_selection_owner(x, held), nullptr);
        const bool owns = owner && owner->owner == window;
        std::free(owner);
        if (!owns)
            return 1;
    }
    std::fputs("held\n", stdout);
    std::fflush(stdout);
    // Ends only when the connection breaks; otherwise the copy runs until it is killed.
    while (xcb_generic_event_t *e = xcb_wait_for_event(x)) {
        // The top bit only marks events sent by another client, so it is masked off before the
        // type is compared.
        if ((e->response_type & 0x7f) == XCB_SELECTION_REQUEST) {
            const auto *request = reinterpret_cast<const xcb_selection_request_event_t *>(e);
            const bool forFormats = request->target == targets;
            std::fputs(forFormats ? "asked formats\n" : "asked data\n", stdout);
            // Standard output is a pipe here and would be buffered; without the flush the test
            // would count too few requests.
            std::fflush(stdout);
            // A request for data gets no reply of any kind, not even a refusal, which is what
            // leaves the asker waiting for its timeout.
            if (forFormats && !formats.empty()) {
                // A requestor may leave the property empty; by the X convention the target's atom
                // then names it.
                const xcb_atom_t property = request->property != XCB_ATOM_NONE ? request->property : request->target;
                xcb_change_property(x, XCB_PROP_MODE_REPLACE, request->requestor, property, XCB_ATOM_ATOM, 32,
                                    uint32_t(formats.size()), formats.data());
                // The asker reads the property only once this notice names it, so the property has
                // to be written first.
                xcb_selection_notify_event_t told{};
                told.response_type = XCB_SELECTION_NOTIFY;
                told.time = request->time;
                told.requestor = request->requestor;
                told.selection = request->selection;
                told.target = request->target;
                told.property = property;
                xcb_send_event(x, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                               reinterpret_cast<const char *>(&told));
                xcb_flush(x);
            }
        }
        std::free(e);
    }
    return 0;
}

ForeignTextDrag::ForeignTextDrag(const QString &text, const QList<QPoint> &way, const QString &html)
{
    start(DragArgument, text, way, html, {});
}

ForeignTextDrag::ForeignTextDrag(const QString &text, const QList<QPoint> &way, const std::function<void()> &whileHeld)
{
    start(HeldDragArgument, text, way, {}, whileHeld);
}

ForeignTextDrag::ForeignTextDrag(const QString &text, const QList<QPoint> &way, Answers answers)
{
    start(DragArgument, text, way, {}, {}, answers);
}

// The order of the arguments must match what run reads: marker, text, html, answers, then x and y
// of each point. Returns once the copy has reported the drag's end or the wait for it has run out.
void ForeignTextDrag::start(const char *argument, const QString &text, const QList<QPoint> &way, const QString &html,
                            const std::function<void()> &whileHeld, Answers answers)
{
    QStringList arguments = {QString::fromLatin1(argument), text, html, QString::number(int(answers))};
    for (const QPoint &p : way)
        arguments << QString::number(p.x()) << QString::number(p.y());
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QCoreApplication::applicationFilePath(), arguments);
    QByteArray said;
    // Waits up to about 30 s for a whole line. It runs the event loop meanwhile, since the drag
    // may be over this process's own windows, which have to answer it.
    const auto readLine = [&] {
        for (int i = 0; i < 3000 && !said.contains('\n'); ++i) {
            QTest::qWait(10);
            said += m_process.readAllStandardOutput();
        }
    };
    readLine();
    if (whileHeld && said.startsWith("held\n")) {
        // Takes off the 5 characters of "held" and its line end; otherwise the next readLine would
        // find that line end and return before the report came.
        said.remove(0, 5);
        whileHeld();
        m_process.write("\n");
        readLine();
    }
    // The action, then the count of asks.
    const QList<QByteArray> told = said.trimmed().split(' ');
    // A report of "2 1" means a move and one ask. A missing or unreadable number leaves its member
    // at the starting value, Qt::ActionMask or -1, so silence can be told from a real result.
    bool read = false;
    const int action = told.value(0).toInt(&read);
    if (read)
        m_action = Qt::DropAction(action);
    const int asks = told.value(1).toInt(&read);
    if (read)
        m_asks = asks;
}

ForeignTextDrag::~ForeignTextDrag()
{
    m_process.kill();
    m_process.waitForFinished(10000);
}

namespace {

// A box that starts the drag when the pointer's button goes down on it.
class DragSource : public QWidget
{
public:
    explicit DragSource(std::function<void()> drag) : m_drag(std::move(drag)) {}

protected:
    void mousePressEvent(QMouseEvent *) override
    {
        // Empties the member before the call: the drag runs an event loop of its own, and another
        // press during it must not start a second drag.
        if (m_drag)
            std::exchange(m_drag, nullptr)();
    }

private:
    std::function<void()> m_drag;
};

// The drag's data, answered as told: the asks are counted as they reach this program, before Qt answers them.
class AnsweringData : public QMimeData, public QAbstractNativeEventFilter
{
public:
    AnsweringData(ForeignTextDrag::Answers answers, xcb_atom_t selection, xcb_atom_t formats)
        : m_answers(answers), m_selection(selection), m_formats(formats)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~AnsweringData() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    AnsweringData(const AnsweringData &) = delete;
    AnsweringData &operator=(const AnsweringData &) = delete;
    int asks() const { return m_asks; }

    // Returns false in every case, so Qt still handles the event. It only counts, and delays,
    // requests for the drag's data.
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *e = static_cast<const xcb_generic_event_t *>(message);
        if ((e->response_type & 0x7f) != XCB_SELECTION_REQUEST)
            return false;
        const auto *request = static_cast<const xcb_selection_request_event_t *>(message);
        // Asking which formats there are is not an ask for the data, so it does not count.
        if (request->selection != m_selection || request->target == m_formats)
            return false;
        // Counted before Qt calls retrieveData, which therefore sees 1 while the first ask is
        // being answered.
        ++m_asks;
        using Answers = ForeignTextDrag::Answers;
        // Sleeping here stops the copy's whole event loop, so its drag stands still along with the
        // answer. Later asks are not delayed.
        if (m_asks == 1 && m_answers == Answers::BusyFirst12s)
            QThread::sleep(12);
        if (m_asks == 1 && m_answers == Answers::LateFirst7s)
            QThread::sleep(7);
        return false;
    }

protected:
    // Picks the answer by the count the filter has reached. NothingFirst gives an empty text at
    // counts 0 and 1 and the real one from 2 on; ChangedAfterFirst gives the real one up to 1 and
    // "CHANGED" from 2 on.
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override
    {
        using Answers = ForeignTextDrag::Answers;
        if (m_answers == Answers::Nothing || (m_answers == Answers::NothingFirst && m_asks <= 1))
            return QByteArray("");
        if (m_answers == Answers::ChangedAfterFirst && m_asks > 1)
            return QByteArray("CHANGED");
        return QMimeData::retrieveData(mimeType, type);
    }

private:
    ForeignTextDrag::Answers m_answers;
    xcb_atom_t m_selection, m_formats;
    int m_asks = 0;
};

// Atoms belong to the server, not to a connection, so those fetched here can be compared with the
// ones in events from Qt's connection.
xcb_atom_t atomOf(xcb_connection_t *x, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return a;
}

} // namespace

int ForeignTextDrag::run(int argc, char **argv)
{
    const QString text = QString::fromUtf8(argv[2]);
    const QString html = QString::fromUtf8(argv[3]);
    const auto answers = Answers(std::atoi(argv[4]));
    QList<QPoint> way;
    for (int i = 5; i + 1 < argc; i += 2)
        way << QPoint(std::atoi(argv[i]), std::atoi(argv[i + 1]));
    QApplication app(argc, argv);
    // A connection of its own beside Qt's, for the pointer input and the questions to the server.
    xcb_connection_t *x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x))
        return 1;
    // The pointer stops over each point for a few moves, so that the window there has answered the drag before it
    // goes on, and is let go over the last. Held, it moves onto the last once and is let go when told.
    const bool held = std::strcmp(argv[1], HeldDragArgument) == 0;
    // Shifts x by a pixel in turn, because a pointer moved to where it already is causes no
    // motion. The point 100,50 becomes 101,50, then 100,50, and both again; as the last point of a
    // held drag it is only 101,50.
    QList<QPoint> moves;
    for (qsizetype at = 0; at < way.size(); ++at)
        for (int i = 1; i <= (held && at == way.size() - 1 ? 1 : 4); ++i)
            moves << way[at] + QPoint(i % 2, 0);
    QSocketNotifier told(STDIN_FILENO, QSocketNotifier::Read);
    told.setEnabled(false);
    QObject::connect(&told, &QSocketNotifier::activated, [&] {
        // The byte is never read, so standard input stays readable and the notifier would fire
        // over and over if it stayed on.
        told.setEnabled(false);
        fakePointer(x, XCB_BUTTON_RELEASE, 1);
    });
    QTimer mover;
    // Makes one move at each tick of 150 ms, so a point with four moves takes 600 ms. The tick
    // after the last move lets the button go, or reports the hold and starts listening for the
    // word to let go.
    QObject::connect(&mover, &QTimer::timeout, [&] {
        if (!moves.isEmpty()) {
            fakePointer(x, XCB_MOTION_NOTIFY, 0, moves.takeFirst());
            return;
        }
        mover.stop();
        if (!held) {
            fakePointer(x, XCB_BUTTON_RELEASE, 1);
            return;
        }
        std::fputs("held\n", stdout);
        std::fflush(stdout);
        told.setEnabled(true);
    });
    DragSource box([&] {
        auto *drag = new QDrag(QApplication::instance());
        auto *data = new AnsweringData(answers, atomOf(x, "XdndSelection"), atomOf(x, "TARGETS"));
        data->setText(text);
        if (!html.isEmpty())
            data->setHtml(html);
        drag->setMimeData(data);
        // Has to start before exec, which returns only when the drag is over; the moves that lead
        // to the drop come from this timer while exec runs its event loop.
        mover.start(150);
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
        // The target reads the data from here after the drop: this program stays until it is ended.
        std::printf("%d %d\n", int(action), data->asks());
        std::fflush(stdout);
    });
    // A small window in the screen's corner, clear of the program's windows, above them where they reach it.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.setGeometry(0, 0, 60, 30);
    box.show();
    if (!QTest::qWaitForWindowExposed(&box))
        return 1;
    // Pressed where the X server has the box, once a window manager has stopped moving it: Qt may not have heard
    // of its last move yet.
    std::optional<QPoint> corner;
    // Settled means that two readings in a row agree. The first never does, as corner is still
    // empty, and a window that is not shown does not count even if it was not shown the time
    // before.
    const bool placed = QTest::qWaitFor(
        [&] {
            const std::optional<QPoint> now = placeOnScreen(x, xcb_window_t(box.winId()));
            const bool settled = now && now == corner;
            corner = now;
            return settled;
        },
        10000);
    if (!placed)
        return 1;
    // Runs once the event loop below has started. The motion comes first because the press lands
    // where the pointer is, and 10 pixels in from the corner is inside the 60 by 30 box.
    QTimer::singleShot(0, &box, [&] {
        fakePointer(x, XCB_MOTION_NOTIFY, 0, *corner + QPoint(10, 10));
        fakePointer(x, XCB_BUTTON_PRESS, 1);
    });
    // The press reaches the box in this loop and starts the drag from there. The loop goes on
    // after the drop, until the test kills the copy.
    const int exit = QApplication::exec();
    xcb_disconnect(x);
    return exit;
}

} // namespace vl::test
