// Test main: offscreen Qt, and a home of its own so no test touches the user's files or settings.
#include "support/programstateguard.h"
#include "support/testscreen.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSize>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QSize &requestedScreen()
{
    static QSize size;
    return size;
}
} // namespace

vl::test::TestScreenRequest::TestScreenRequest(int width, int height)
{
    requestedScreen() = QSize(width, height);
}

int main(int argc, char **argv)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/vltest-home-XXXXXX"));
    const QByteArray h = home.path().toUtf8();
    QByteArray platform = "offscreen";
    if (const QSize s = requestedScreen(); s.isValid()) {
        QFile config(home.path() + QStringLiteral("/offscreen.json"));
        if (config.open(QIODevice::WriteOnly))
            config.write(QStringLiteral(R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": %1, "height": %2}]})")
                             .arg(s.width())
                             .arg(s.height())
                             .toUtf8());
        platform += ":configfile=" + config.fileName().toUtf8();
    }
    qputenv("QT_QPA_PLATFORM", platform);
    qputenv("HOME", h);
    qputenv("XDG_CONFIG_HOME", h + "/.config");
    qputenv("XDG_DATA_HOME", h + "/.local/share");
    qputenv("XDG_CACHE_HOME", h + "/.cache");
    // The one-copy lock lives here: the user's running copy must neither stop a test nor be stopped by one.
    qputenv("XDG_STATE_HOME", h + "/.local/state");
    qputenv("XDG_CONFIG_DIRS", h + "/etc-xdg");
    qputenv("XDG_RUNTIME_DIR", h + "/runtime");
    QDir().mkpath(home.path() + QStringLiteral("/runtime"));
    QFile::setPermissions(home.path() + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velloran"));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new vl::test::ProgramStateGuard);
    return RUN_ALL_TESTS();
}
