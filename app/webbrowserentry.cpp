// The entry of the embedded-browser module, which the program loads when it first shows a web page.
#include "app/qtwebbrowser.h"

extern "C" Q_DECL_EXPORT vl::IEmbeddedBrowser *vlCreateWebBrowser(QWidget *parent)
{
    return vl::QtWebBrowser::create(parent).release();
}
