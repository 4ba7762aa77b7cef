#pragma once

#include "core/nullwindowfactory.h"

#include <QList>
#include <QSet>
#include <QStringList>

namespace vl::test {

// The window factory while it lives: records the card windows asked for ("id#kind") and the character maps,
// and answers input boxes with the names queued, then with nothing (cancel).
class RecordingWindowFactory : public NullWindowFactory
{
public:
    RecordingWindowFactory() { setWindowFactory(this); }
    ~RecordingWindowFactory() override { setWindowFactory(nullptr); }
    RecordingWindowFactory(const RecordingWindowFactory &) = delete;
    RecordingWindowFactory &operator=(const RecordingWindowFactory &) = delete;

    bool openCardWindow(qint32 id, const QString &kind) override
    {
        opened << QStringLiteral("%1#%2").arg(id).arg(kind);
        return true;
    }
    void charMap() override { ++charMaps; }
    bool canOpen(const QString &formName) const override { return openable.contains(formName); }
    QString inputBox(const InputBoxArgs &args) override
    {
        asked << args;
        return names.isEmpty() ? QString() : names.takeFirst();
    }

    // The windows the menus may offer.
    QSet<QString> openable{QStringLiteral("frmItem"), QStringLiteral("frmChar"), QStringLiteral("frmManageFull"),
                           QStringLiteral("frmInputBox")};
    QStringList opened;
    int charMaps = 0;
    QStringList names;
    QList<InputBoxArgs> asked;
};

} // namespace vl::test
