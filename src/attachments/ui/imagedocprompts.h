#pragma once

#include <QString>

#include <optional>

namespace vl {

class ICardContext;
struct CardNavigation;

// The questions and messages the image and document commands share.

// An open-file dialog starting in the last folder of that kind; the file chosen, its folder remembered.
std::optional<QString> ChooseFileToOpen(const QString &title, const QString &filter, const QString &folderKind);
// "Do you want to delete / title / from card?" with OK and Cancel; true on OK.
bool ConfirmRemoval(const QString &title, const QString &cardCaption, const QString &boxTitle, int defaultButton);
// A failed store: what failed, then why.
void ReportFailure(const QString &what, const QString &why, const QString &boxTitle);
// The caption of the card's window.
QString CardCaption(ICardContext &card);
// Stores the card's navigation and shows it in the main window.
void ShowNavigation(ICardContext &card, const CardNavigation &nav);

} // namespace vl
