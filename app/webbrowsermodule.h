#pragma once

#include "platform/ui/iembeddedbrowser.h"

#include <QString>

namespace vl {

// The embedded browser from its module (modulePath), loaded when a window first asks for one: QtWebEngine and
// the OpenGL context it shares with the widgets then cost nothing to a run that never shows a web page. Just
// before the load, the context every GL context shares is made, as QtWebEngine would have it made at start.
// A module that cannot be loaded gives no browser (every navigation fails) and a warning naming the cause.
EmbeddedBrowserFactory webBrowserModuleFactory(const QString &modulePath);

// The module's file beside the program.
QString webBrowserModulePath();

} // namespace vl
