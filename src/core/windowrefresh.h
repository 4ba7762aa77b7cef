#pragma once

#include <QString>

namespace vl {

// Loading progress in the main window's status area: 0 starts (with the total), 1.. steps, below 0 ends.
void ShowLoadingProgress(qint32 value, qint32 maximum = 0);
// Text of the first status-bar panel.
void SetStatusText(const QString &text);
// Refills the main item list when it shows items of this kind (1 to 4) and is visible, selecting selectId.
void RefreshMainList(qint16 itemKind, qint32 selectId);
// Reloads an open card after its item changed elsewhere; only recording cards reload their parts.
void RefreshOpenCard(const QString &kind, qint32 id);
// Every open card and work window repaints itself from ColorSettings.
void RecolorOpenWindows();
// Reloads an open work window.
void RefreshOpenWorkWindow(qint32 workId);

} // namespace vl
