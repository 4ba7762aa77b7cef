/*
 * Answers dialog requests from one queue per kind of answer, filled by the test. Each request is
 * recorded, then its answer comes from the front of the matching queue; an empty queue gives a
 * cancel-like fallback and, except for an OK-only message, raises a counter. The object installs
 * itself as the interactive seam when constructed and leaves the seam null when destroyed.
 */
#include "support/scriptedinteractive.h"

namespace vl::test {

namespace {

template <typename T, typename D>
T take(std::deque<T> &queue, const D &fallback, int &unexpected)
{
    if (queue.empty()) {
        ++unexpected;
        return fallback;
    }
    // Moved out before the pop, which destroys the front element.
    T v = std::move(queue.front());
    queue.pop_front();
    return v;
}

} // namespace

ScriptedInteractive::ScriptedInteractive()
{
    setInteractive(this);
}

ScriptedInteractive::~ScriptedInteractive()
{
    setInteractive(nullptr);
}

void ScriptedInteractive::answerFiles(QStringList files, int filterIndex)
{
    FileDialogResult r;
    r.accepted = true;
    r.files = std::move(files);
    r.filterIndex = filterIndex;
    m_files.push_back(r);
}

QStringList ScriptedInteractive::messages() const
{
    QStringList out;
    for (const Shown &s : m_shown)
        if (s.kind == QLatin1String("message"))
            out << s.text;
    return out;
}

// Forgets what was recorded but keeps the queued answers, so answers scripted earlier still apply
// afterwards.
void ScriptedInteractive::clear()
{
    m_shown.clear();
    m_fileRequests.clear();
    m_colorRequests.clear();
    m_fontRequests.clear();
    m_printRequests.clear();
    m_unexpected = 0;
}

// An OK box still uses up a queued answer if there is one: with only Yes queued, an OK box shown
// before the real question takes it, and the question then gets the dismiss answer and counts as
// unexpected.
MsgResult ScriptedInteractive::message(const MessageRequest &r)
{
    m_shown.append({QStringLiteral("message"), r.text, r.title, r.icon, r.buttons, r.defaultButton});
    // A box with only OK needs no script.
    if (r.buttons == MsgButtons::Ok && m_messages.empty())
        return MsgResult::Ok;
    return take(m_messages, dismissAnswer(r.buttons), m_unexpected);
}

// A queued empty optional is a scripted cancel and is not counted; an empty queue returns the same
// value but raises the count.
std::optional<QString> ScriptedInteractive::input(const InputRequest &r)
{
    m_shown.append({QStringLiteral("input"), r.prompt, r.title});
    return take(m_inputs, std::optional<QString>(), m_unexpected);
}

FileDialogResult ScriptedInteractive::fileDialog(const FileDialogRequest &r)
{
    m_shown.append({QStringLiteral("file"), r.title, r.title});
    m_fileRequests.append(r);
    return take(m_files, FileDialogResult{}, m_unexpected);
}

std::optional<QString> ScriptedInteractive::folder(const FolderRequest &r)
{
    m_shown.append({QStringLiteral("folder"), r.title, r.title});
    return take(m_folders, std::optional<QString>(), m_unexpected);
}

std::optional<QColor> ScriptedInteractive::color(const QColor &, const QString &title)
{
    m_shown.append({QStringLiteral("color"), title, title});
    return take(m_colors, std::optional<QColor>(), m_unexpected);
}

std::optional<QFont> ScriptedInteractive::font(const QFont &initial, const QString &title)
{
    m_shown.append({QStringLiteral("font"), title, title});
    m_fontRequests.append(initial);
    return take(m_fonts, std::optional<QFont>(), m_unexpected);
}

// Shares the answer queue and the shown entry of the plain color call; only this path also keeps
// the full request.
std::optional<QColor> ScriptedInteractive::colorDialog(const ColorRequest &r)
{
    m_colorRequests.append(r);
    return color(r.initial, r.title);
}

PrintResult ScriptedInteractive::print(const PrintRequest &r)
{
    m_shown.append({QStringLiteral("print"), r.title, r.title});
    m_printRequests.append(r);
    return take(m_prints, PrintResult{}, m_unexpected);
}

} // namespace vl::test
