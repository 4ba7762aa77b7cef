/*
 * Holds one edit operation with two numbers and a text whose meaning depends on the operation, and
 * turns it into a short line for reading. Unused arguments stay zero or empty.
 */
#pragma once

#include <QString>

#include <utility>

namespace vl::test {

// One step of an edit script, its places resolved on the editor's document as it stands.
struct EditStep
{
    // The values index the name table in describe, so a new one needs its name at the same place
    // there.
    enum class Op {
        Caret,
        Type,
        Enter,
        Backspace,
        Delete,
        WordBackspace,
        WordDelete,
        ShiftLeft,
        ShiftRight,
        ShiftUp,
        ShiftDown,
        PartEnd,
        TripleClick,
        Cut,
        Copy,
        Paste,
        PasteText,
        Drop,
        Bold,
        Align,
        Undo,
        Redo,
    };

    // Not explicit, so that a function returning a step can write just {Op::Enter}.
    EditStep(Op o, int first = 0, int second = 0, QString words = {})
        : op(o), a(first), b(second), text(std::move(words))
    {}
    Op op;
    int a = 0;
    int b = 0;
    QString text;

    QString describe() const
    {
        static const char *names[] = {"Caret",          "Type",        "Enter",       "Backspace",   "Delete",
                                      "Ctrl+Backspace", "Ctrl+Delete", "Shift+Left",  "Shift+Right", "Shift+Up",
                                      "Shift+Down",     "PartEnd",     "TripleClick", "Cut",         "Copy",
                                      "Paste",          "PasteText",   "Drop",        "Bold",        "Align",
                                      "Undo",           "Redo"};
        // Typing "abc" gives Type(0,0,"abc" 3). The text is cut to 12 characters but the number is
        // its full length, and it is filled in last so that a "%1" inside it is not replaced.
        return QStringLiteral("%1(%2,%3%4)")
            .arg(QString::fromLatin1(names[int(op)]))
            .arg(a)
            .arg(b)
            .arg(text.isEmpty()
                     ? QString()
                     : QStringLiteral(",\"") + text.left(12) + QStringLiteral("\" ") + QString::number(text.size()));
    }
};

} // namespace vl::test
