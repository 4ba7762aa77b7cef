// A platform theme plugin of the key "vlmark" that only marks its loading.
#include "loadmark.h"

#include <QObject>
#include <QtPlugin>

namespace {
const vl::test::LoadMark mark;
}

class MarkThemePlugin : public QObject
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QPA.QPlatformThemeFactoryInterface.5.1" FILE "vlmark.json")
};

#include "marktheme.moc"
