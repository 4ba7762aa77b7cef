#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace vl {

class frmSplash;

struct StartupOptions
{
    // Builds the main window that EndSplash shows; it owns the program from then on.
    std::function<QWidget *()> createMainWindow;
    // Folder of the single-instance lock; empty: the user's runtime folder.
    QString lockFolder;
};

// The start-up of the program, up to the point where the splash timer takes over. Nothing: go on with the
// event loop. A value: the program must end with that exit code (the user was told why, or, for a second
// copy, nothing is said).
std::optional<int> Main(const StartupOptions &options);

// Closes the splash window and shows the main window.
void EndSplash();

// The splash window of this start-up while it is open.
frmSplash *startupSplash();
// Ends the run: releases the single-instance lock and forgets the splash.
void EndStartup();

} // namespace vl
