#include "app/webbrowsermodule.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QLoggingCategory>
#include <QOpenGLContext>
#include <memory>

// QtGui's setter of the context every GL context shares; exported, declared only in a private header
// (qopenglcontext_p.h), so not part of Qt's promise. Checked on Qt 6.4.2 (Debian 12), where libQt6Gui exports
// it as _Z30qt_gl_set_global_share_contextP14QOpenGLContext@@Qt_6; check it again on any other Qt version.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace vl {

namespace {

Q_LOGGING_CATEGORY(lcBrowserModule, "vl.browser")

using CreateBrowser = IEmbeddedBrowser *(*)(QWidget *parent);

QOpenGLContext *g_shared = nullptr;

void dropSharedContext()
{
    qt_gl_set_global_share_context(nullptr);
    delete g_shared;
    g_shared = nullptr;
}

void shareGlContexts()
{
    if (QOpenGLContext::globalShareContext())
        return;
    // Set even when it cannot be made (no GL at all): QtWebEngine reads its format and then draws in software.
    g_shared = new QOpenGLContext;
    g_shared->create();
    qt_gl_set_global_share_context(g_shared);
    qAddPostRoutine(dropSharedContext);
}

struct ModuleState
{
    QString path;
    bool tried = false;
    CreateBrowser create = nullptr;
};

} // namespace

EmbeddedBrowserFactory webBrowserModuleFactory(const QString &modulePath)
{
    auto state = std::make_shared<ModuleState>();
    state->path = modulePath;
    return [state](QWidget *parent) -> std::unique_ptr<IEmbeddedBrowser> {
        if (!state->tried) {
            state->tried = true;
            if (QFileInfo::exists(state->path)) {
                // Before the load: QtWebEngine looks for the shared context as it is loaded.
                shareGlContexts();
                QLibrary module(state->path);
                state->create = reinterpret_cast<CreateBrowser>(module.resolve("vlCreateWebBrowser"));
                if (!state->create)
                    qCWarning(lcBrowserModule, "no embedded browser: %s", qPrintable(module.errorString()));
            } else {
                qCWarning(lcBrowserModule, "no embedded browser: %s is missing", qPrintable(state->path));
            }
        }
        return state->create ? std::unique_ptr<IEmbeddedBrowser>(state->create(parent)) : nullptr;
    };
}

QString webBrowserModulePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/libvlwebbrowser.so");
}

} // namespace vl
