/*
 * Keeps a dialog's settings and its last outcome in one object. Callers fill the public fields and
 * the flag bits, call ShowOpen or ShowSave, look at DlgError, and then read the path, name and
 * list accessors. Filename serves both ways: it is the name proposed to the dialog and, after
 * success, the name chosen. The flag accessors share one word, m_flags, through has and set.
 */
#pragma once

#include "winutil/clsdlgerror.h"

#include <QString>
#include <QStringList>
#include <QWindow>

namespace vl {

// Open and save dialogs made for choosing many files at once. Errors, a cancel included, are reported
// through DlgError, never raised.
class clsGSFileDialog
{
public:
    // Counted in characters and including two terminators, so a result of up to 32766 characters
    // is accepted.
    static constexpr int BufferSize = 32768;
    // Stored in DlgError's number when the chosen names do not fit BufferSize.
    static constexpr int FNERR_BUFFERTOOSMALL = 12291;

    void ShowOpen(WId hwndOwner = 0);
    void ShowSave(WId hwndOwner = 0);

    // The number found in DlgError after a cancel; it equals DialogError::Cancel, so callers can
    // test one value for both ways of reporting.
    qint32 CancelError() const { return 32755; }

    // The accessors from here to Flag_AllowMultiselect read or change one bit of m_flags and leave
    // the others alone.
    bool Flag_LongNames() const { return has(0x200000); }
    void setFlag_LongNames(bool on) { set(0x200000, on); }
    bool Flag_NoDereferenceLinks() const { return has(0x100000); }
    void setFlag_NoDereferenceLinks(bool on) { set(0x100000, on); }
    bool Flag_NoLongNames() const { return has(0x40000); }
    void setFlag_NoLongNames(bool on) { set(0x40000, on); }
    // Spelled differently from its getter below, yet both use bit 0x20000.
    void setFlag_NoNoetworkButton(bool on) { set(0x20000, on); }
    bool Flag_NoNetWorkButton() const { return has(0x20000); }
    bool Flag_Explorer() const { return has(0x80000); }
    void setFlag_Explorer(bool on) { set(0x80000, on); }
    bool Flag_HelpButton() const { return has(0x10); }
    void setFlag_HelpButton(bool on) { set(0x10, on); }
    bool Flag_ShareAware() const { return has(0x4000); }
    void setFlag_ShareAware(bool on) { set(0x4000, on); }
    bool Flag_ReadOnly() const { return has(0x1); }
    void setFlag_ReadOnly(bool on) { set(0x1, on); }
    bool Flag_OverwritePrompt() const { return has(0x2); }
    void setFlag_OverwritePrompt(bool on) { set(0x2, on); }
    bool Flag_PathMustExist() const { return has(0x800); }
    void setFlag_PathMustExist(bool on) { set(0x800, on); }
    bool Flag_NoValidate() const { return has(0x100); }
    void setFlag_NoValidate(bool on) { set(0x100, on); }
    bool Flag_NoReadOnlyReturn() const { return has(0x8000); }
    void setFlag_NoReadOnlyReturn(bool on) { set(0x8000, on); }
    bool Flag_NoChangeDir() const { return has(0x8); }
    void setFlag_NoChangeDir(bool on) { set(0x8, on); }
    bool Flag_HideReadOnly() const { return has(0x4); }
    void setFlag_HideReadOnly(bool on) { set(0x4, on); }
    bool Flag_FileMustExist() const { return has(0x1000); }
    void setFlag_FileMustExist(bool on) { set(0x1000, on); }
    bool Flag_CreatePrompt() const { return has(0x2000); }
    void setFlag_CreatePrompt(bool on) { set(0x2000, on); }
    // Decides whether ShowOpen asks for one file or several, and whether several returned files
    // are reported as a list.
    bool Flag_AllowMultiselect() const { return has(0x200); }
    void setFlag_AllowMultiselect(bool on) { set(0x200, on); }

    // The flags word the dialog is shown with.
    qint32 flags() const { return m_flags; }

    QString DialogTitle;
    // One-based position in Filter; values below 1 are sent to the dialog as 1.
    qint32 FilterIndex = 0;
    QString InitDir;
    QString DefaultExt;
    QString Filter;

    QString FilePath() const { return m_filePath; }
    // After a multiple choice this is the folder and the names joined by NUL characters, not a
    // usable path; use FilePath with FileList then.
    QString Filename() const { return m_filename; }
    // Cuts the proposed name to 260 characters. A dialog result is assigned to m_filename directly
    // and may be longer.
    void setFilename(const QString &name) { m_filename = name.left(260); }
    // The chosen name without its folder; empty after a multiple choice.
    QString FileTitle;
    bool MultiSelect() const { return m_multiSelect; }
    // Bare names to be joined to FilePath; empty unless MultiSelect is true.
    const QStringList &FileList() const { return m_fileList; }
    clsDlgError &DlgError() { return m_error; }
    const clsDlgError &DlgError() const { return m_error; }

private:
    void ShowFileDialog(bool save);
    bool has(qint32 flag) const { return (m_flags & flag) != 0; }
    // Turning off 0x200 in 0x201 leaves 0x1; turning on a bit that is already set changes nothing.
    void set(qint32 flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }

    qint32 m_flags = 0;
    QString m_filePath;
    QString m_filename;
    bool m_multiSelect = false;
    QStringList m_fileList;
    clsDlgError m_error;
};

// The text of a dialog error number from a string-resource library; empty when there is none.
QString GetCommonDialogErrorText(qint32 number, const QString &library);

} // namespace vl
