#include "attachments/ui/frmrtb.h"

#include "platform/desktop/iinteractive.h"
#include "platform/ui/focuskeeper.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include <cmath>
#include <functional>
#include <optional>

namespace vl {

namespace {

// Whether every character of the selection (the caret's format without one) satisfies the test.
template <typename Test>
bool wholeSelection(const QTextCursor &cursor, Test test)
{
    if (!cursor.hasSelection())
        return test(cursor.charFormat());
    const int start = cursor.selectionStart(), end = cursor.selectionEnd();
    for (QTextBlock b = cursor.document()->findBlock(start); b.isValid() && b.position() < end; b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.position() + f.length() <= start || f.position() >= end)
                continue;
            if (!test(f.charFormat()))
                return false;
        }
    return true;
}

// The one value of a property over the selection; none when it varies.
template <typename Value>
std::optional<Value> uniformValue(const QTextCursor &cursor, Value (*get)(const QTextCharFormat &))
{
    std::optional<Value> first;
    bool mixed = false;
    wholeSelection(cursor, [&](const QTextCharFormat &f) {
        const Value v = get(f);
        if (!first)
            first = v;
        else if (!(*first == v))
            mixed = true;
        return !mixed;
    });
    return mixed ? std::nullopt : first;
}

double pointSize(const QTextCharFormat &f)
{
    return f.fontPointSize() > 0 ? f.fontPointSize() : 8.0;
}
// The number typed in the font-size box; "nan" and "inf", which a conversion takes, are no size.
std::optional<double> typedSize(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}
QRgb colorOf(const QTextCharFormat &f)
{
    return f.foreground().color().rgb();
}

// Whether two formats show the text alike; a property one leaves unset is the document's. The underline is
// asked apart: the format keeps it as a style the font does not carry.
bool looksAlike(const QTextCharFormat &a, const QTextCharFormat &b, const QFont &base)
{
    return a.font().resolve(base) == b.font().resolve(base) && a.fontUnderline() == b.fontUnderline()
        && colorOf(a) == colorOf(b);
}

} // namespace

void frmRTB::selectionChanged()
{
    const QTextCursor c = m_rtb->textCursor();
    // -1 while the selection mixes alignments; left, justified and "leading" all show as left.
    int alignment = 0;
    const int start = c.selectionStart(), end = c.selectionEnd();
    for (QTextBlock b = m_rtb->document()->findBlock(start); b.isValid(); b = b.next()) {
        const int a = int(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask);
        const int shown = (a == int(Qt::AlignRight) || a == int(Qt::AlignHCenter)) ? a : int(Qt::AlignLeft);
        if (alignment == 0)
            alignment = shown;
        else if (alignment != shown)
            alignment = -1;
        if (b.position() + b.length() > end)
            break;
    }
    m_buttons.value(QStringLiteral("Align Left"))->setChecked(alignment == int(Qt::AlignLeft));
    m_buttons.value(QStringLiteral("Center"))->setChecked(alignment == int(Qt::AlignHCenter));
    m_buttons.value(QStringLiteral("Align Right"))->setChecked(alignment == int(Qt::AlignRight));
    m_buttons.value(QStringLiteral("Bold"))->setChecked(wholeSelection(c, [](const QTextCharFormat &f) {
        return f.fontWeight() >= QFont::Bold;
    }));
    m_buttons.value(QStringLiteral("Italic"))->setChecked(wholeSelection(c, [](const QTextCharFormat &f) {
        return f.fontItalic();
    }));
    m_buttons.value(QStringLiteral("Underline"))->setChecked(wholeSelection(c, [](const QTextCharFormat &f) {
        return f.fontUnderline();
    }));
    // A size the person typed stays until it is applied or they change it.
    if (const auto size = uniformValue<double>(c, &pointSize); size && !m_sizeTyped) {
        const QSignalBlocker quiet(m_cbo);
        m_cbo->setEditText(QString::number(*size));
    }
    m_buttons.value(QStringLiteral("Cut"))->setEnabled(CanCopy());
    m_buttons.value(QStringLiteral("Copy"))->setEnabled(CanCopy());
}

void frmRTB::toggleAttribute(const QString &key)
{
    QTextCursor c = m_rtb->textCursor();
    std::function<bool(const QTextCharFormat &)> has;
    std::function<void(QTextCharFormat &, bool)> set;
    if (key == QLatin1String("Bold")) {
        has = [](const QTextCharFormat &f) { return f.fontWeight() >= QFont::Bold; };
        set = [](QTextCharFormat &f, bool on) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); };
    } else if (key == QLatin1String("Italic")) {
        has = [](const QTextCharFormat &f) { return f.fontItalic(); };
        set = [](QTextCharFormat &f, bool on) { f.setFontItalic(on); };
    } else {
        has = [](const QTextCharFormat &f) { return f.fontUnderline(); };
        set = [](QTextCharFormat &f, bool on) { f.setFontUnderline(on); };
    }
    const bool all = wholeSelection(c, has);
    const bool none = wholeSelection(c, [&has](const QTextCharFormat &f) { return !has(f); });
    if (all || none) {
        QTextCharFormat f;
        set(f, !all);
        mergeFormat(f);
    }
    selectionChanged();
    m_rtb->setFocus();
}

// Every format command changes the text through mergeFormat or align: once, and not at all where nothing
// would look different, so that each Undo takes back a change the user can see.
void frmRTB::mergeFormat(const QTextCharFormat &f)
{
    const QTextCursor c = m_rtb->textCursor();
    const QFont base = m_rtb->document()->defaultFont();
    const bool unchanged = c.hasSelection() && wholeSelection(c, [&](const QTextCharFormat &have) {
                               QTextCharFormat merged = have;
                               merged.merge(f);
                               return looksAlike(merged, have, base);
                           });
    if (!unchanged)
        m_rtb->mergeCurrentCharFormat(f); // without a selection only the caret's format, no undo step
}

void frmRTB::align(Qt::Alignment a)
{
    const QTextCursor c = m_rtb->textCursor();
    bool unchanged = true;
    for (QTextBlock b = m_rtb->document()->findBlock(c.selectionStart()); b.isValid() && unchanged; b = b.next()) {
        unchanged = (b.blockFormat().alignment() & Qt::AlignHorizontal_Mask) == a;
        if (b.position() + b.length() > c.selectionEnd())
            break;
    }
    if (!unchanged)
        m_rtb->setAlignment(a);
    selectionChanged();
    m_rtb->setFocus();
}

void frmRTB::textColor()
{
    const QTextCursor c = m_rtb->textCursor();
    const auto one = uniformValue<QRgb>(c, &colorOf);
    const QColor initial = one ? QColor(*one) : QColor(Qt::black);
    const std::optional<QColor> chosen = interactive().color(initial, QString());
    if (!chosen)
        return;
    QTextCharFormat f;
    f.setForeground(*chosen);
    mergeFormat(f);
}

void frmRTB::applySize(const QString &text)
{
    m_sizeTyped = false;
    const std::optional<double> v = typedSize(text);
    if (!v)
        return;
    const double size = std::nearbyint(*v); // halves to the even neighbour
    if (size < 1 || size > 1638)
        return;
    QTextCharFormat f;
    f.setFontPointSize(size);
    mergeFormat(f);
}

bool frmRTB::sizeBoxEvent(QEvent &event)
{
    if (event.type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent &>(event).key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        applySize(m_cbo->currentText());
        return true;
    }
    return false;
}

void frmRTB::keepSizeBoxFocus()
{
    // The box's own list or a menu opening, or another window taking the keys, does not leave it: a size typed
    // in would otherwise change the text behind a question the window asks.
    new FocusKeeper(
        m_cbo, [this] { return typedSize(m_cbo->currentText()).has_value(); },
        [this] { applySize(m_cbo->currentText()); });
    connect(m_cbo->lineEdit(), &QLineEdit::textEdited, this, [this] { m_sizeTyped = true; });
}

} // namespace vl
