/*
 * Turns the numbers of a Windows version record into a short code, stops start-up on codes that
 * are too old, and supplies the temporary folder's path. CheckOsVersion compares the exact strings
 * that OsCodeFor returns, so a code changed in one must be changed in the other. An empty code
 * means the system was not recognised, and it passes the check.
 */
#include "core/osversion.h"

#include "core/programend.h"
#include "platform/desktop/iinteractive.h"

#include <QDir>

namespace vl {

QString OsCodeFor(int platformId, int major, int minor, const QString &servicePack)
{
    // Only the first 128 characters count; a letter beyond them does not affect the 9x codes
    // below.
    const QString csd = servicePack.left(128);
    switch (platformId) {
    case 0:
        return QStringLiteral("Windows 3.x");
    case 1:
        if (major != 4)
            return {};
        // The letter is matched in upper case anywhere in the text: 4.0 with " C" gives "95OSR2",
        // with " B" plain "95".
        if (minor == 0)
            return csd.contains(QLatin1Char('C')) ? QStringLiteral("95OSR2") : QStringLiteral("95");
        if (minor == 10)
            return csd.contains(QLatin1Char('A')) ? QStringLiteral("98SE") : QStringLiteral("98");
        if (minor == 90)
            return QStringLiteral("ME");
        return {};
    case 2:
        if (major == 3) {
            switch (minor) {
            case 0:
                return QStringLiteral("NT3");
            case 1:
                return QStringLiteral("NT31");
            case 5:
                return QStringLiteral("NT35");
            case 51:
                return QStringLiteral("NT351");
            default:
                return {};
            }
        }
        if (major == 4)
            return QStringLiteral("NT4");
        // 5.0 and 5.1 have codes; another minor such as 5.2 gives an empty one.
        if (major == 5)
            return minor == 0 ? QStringLiteral("2000") : minor == 1 ? QStringLiteral("XP") : QString();
        // The minor number is not looked at here, so 6.0 and 6.1 both give "VISTA".
        if (major == 6)
            return QStringLiteral("VISTA");
        return {};
    default:
        return {};
    }
}

QString GetOsCode()
{
    return {};
}

void CheckOsVersion(const QString &osCode)
{
    QString needs;
    if (osCode == QLatin1String("95") || osCode == QLatin1String("95OSR2"))
        needs = QStringLiteral("Windows 98");
    else if (osCode == QLatin1String("NT3") || osCode == QLatin1String("NT31") || osCode == QLatin1String("NT35")
             || osCode == QLatin1String("NT351"))
        needs = QStringLiteral("Windows NT 4");
    // Leaves before any message for every code not listed above, including the empty one from
    // GetOsCode.
    if (needs.isEmpty())
        return;
    MessageRequest r;
    r.text = QStringLiteral("Cannot continue!\nThis program require at least ") + needs + QLatin1Char('!');
    r.icon = MsgIcon::Critical;
    r.systemModal = true;
    interactive().message(r);
    // Thrown after the message so that the user learns the reason first; the default exit code is
    // 1.
    throw ProgramEnd{};
}

QString GetTempFolder()
{
    return TrimNull(QDir::tempPath()) + QLatin1Char('/');
}

QString TrimNull(const QString &text)
{
    // Text without a NUL comes back whole; text that begins with one comes back empty.
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

} // namespace vl
