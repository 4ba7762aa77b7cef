#pragma once

#include "core/iwindowfactory.h"

#include <QString>

namespace vl {

// Brings the open card window of the item to the front, or opens one: each item has at most one card
// window. Id 0 does nothing.
void OpenCard(qint32 id, const QString &kind);
// The same for the work window of a work.
void OpenWorkCard(qint32 workId);

// Modal windows, each a fresh instance shown over the main window.
// True when a web link was saved.
bool OpenNewFormNewWeb(qint32 cardId, const QString &cardKind, const QString &cardTitle, qint32 webId);
// The answer; empty when cancelled.
QString OpenNewFormInputBox(const QString &icon, const QString &title, const QString &message, qint16 length,
                            const QString &initialText, const QString &symbol, const QString &symbolText,
                            bool okEnabled);
void OpenNewFormRtb(const QString &key, const QString &title, quintptr callerHandle, bool editExisting,
                    const QString &mode);
// The recording the user chose; 0 when none.
qint32 OpenNewFormRecList(qint32 workId, const QString &workTitle);
// Does nothing while a character map is loaded (a minimised one is restored).
void OpenNewFormChar();
// True when something in the catalogue was changed.
bool OpenNewFormCatMainWks(qint32 cpsId, const QString &cpsName);
void OpenNewFormManageFull(const QString &listKind);
// The musical-key names of one language (1 to 5); true when they were saved.
bool OpenNewFormKeys(qint32 language);

// The item picker: one item of a kind chosen from a searchable list; Id 0 when cancelled.
ChooseItemResult OpenNewFormChooseItem(const QString &tipo, qint32 id = 0, bool onlyRecTitle = false);

// The tool windows of the main window's menus, modal over it unless said otherwise.
// The item chosen in the quick search; RetId 0 when none.
QuickSearchResult OpenNewFormQuick();
void OpenNewFormClass();
void OpenNewFormSearchAllCps(const QString &tipo);
void OpenNewFormUpload();
void OpenNewFormDownload();
void OpenNewFormCatList();
void OpenNewFormAllmusic();
void OpenNewFormQueryWeb();
void OpenNewFormFreeDB();
// A fresh web-import dialog, modal over the main window; its answers once it has closed.
ImportRecWebResult OpenNewFormImportRecWeb(bool discSet, const QString &title);
// Modeless and single: an open wizard is only restored when minimised.
void OpenFormImportWiz();
// Modeless and single: an open query window is restored and brought to the front.
void OpenFormQuery();
void OpenNewFormWeb();
void OpenNewFormStat();
void OpenNewFormRecCheck();
void OpenNewFormAlign();
// The media path updater on the selected media rows (ids and their folders), on every row when none are
// given; true once its OK was pressed.
bool OpenNewFormMediaPath(const QList<qint32> &ids = {}, const QStringList &folders = {});
// True when the clean-up asks for the program to restart (MustRestart).
bool OpenNewFormCleanup();
// tabToShow: the 1-based tab selected when it opens (6 is "Html"); 0 the first.
void OpenFormSettings(qint32 tabToShow = 0);
void OpenNewFormMassChanges(const QString &tipo, qint32 id);

// Not modal; several picture windows may be open.
void OpenNewFormPic(const QString &text1, const QString &text2, const QString &text3, float number1, float number2);

} // namespace vl

namespace vl {

// The properties window of an existing file; nothing for a missing one.
void ShowFileProperties(const QString &path);

} // namespace vl
