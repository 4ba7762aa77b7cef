#include "core/schemaupgrade.h"
#include "core/startupdata.h"
#include "platform/connection.h"
#include "platform/iinteractive.h"
#include "platform/programfolder.h"
#include "platform/ui/qtinteractive.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velloran"));
    vl::QtInteractive seam(QStringLiteral("Velloran"));
    vl::setInteractive(&seam);

    vl::Connection cn;
    try {
        cn.open(vl::ProgramFolder::file(QStringLiteral("Velloran.vlb")));
    } catch (const vl::DbError &e) {
        vl::MessageRequest r;
        r.text = QStringLiteral("Database error #%1").arg(e.code());
        r.icon = vl::MsgIcon::Critical;
        r.systemModal = true;
        vl::interactive().message(r);
        return 1;
    }
    const auto env = vl::UpgradeEnv::standard(vl::ProgramFolder::file(QStringLiteral("Velloran_Media")),
                                              vl::ProgramFolder::file(QStringLiteral("WKeys.dat")));
    if (vl::UpgradeDatabase(cn, env) == vl::UpgradeOutcome::EndProgram)
        return 1;
    vl::LoadDefaultSupportIcons(cn);

    // Stand-in frame until the main window arrives.
    QMainWindow frame;
    frame.setWindowTitle(QStringLiteral("Velloran"));
    frame.resize(1024, 700);
    frame.show();
    return app.exec();
}
