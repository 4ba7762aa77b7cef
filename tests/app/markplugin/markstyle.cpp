// A style plugin of the key "vlmark" that only marks its loading.
#include "loadmark.h"

#include <QObject>
#include <QtPlugin>

namespace {
const vl::test::LoadMark mark;
}

class MarkStylePlugin : public QObject
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QStyleFactoryInterface" FILE "vlmark.json")
};

#include "markstyle.moc"
