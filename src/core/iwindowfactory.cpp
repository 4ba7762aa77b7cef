/*
 * Keeps an unowned pointer to the window factory and falls back to a NullWindowFactory while it is
 * null.
 */
#include "core/iwindowfactory.h"

#include "core/nullwindowfactory.h"

namespace vl {

namespace {
IWindowFactory *g_factory = nullptr;
} // namespace

IWindowFactory &windowFactory()
{
    static NullWindowFactory none;
    return g_factory ? *g_factory : none;
}

void setWindowFactory(IWindowFactory *factory)
{
    g_factory = factory;
}

} // namespace vl
