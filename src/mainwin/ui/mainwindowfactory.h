#pragma once

#include "core/ui/corewindowfactory.h"

namespace vl {

// The windows of the application core and of the main window's subsystem: the shared-lists manager.
class MainWindowFactory : public CoreWindowFactory
{
public:
    using CoreWindowFactory::CoreWindowFactory;
    void manageFull(const QString &listKind) override;
};

} // namespace vl
