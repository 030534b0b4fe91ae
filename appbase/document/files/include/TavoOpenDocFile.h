// Which drawing files may be opened or saved, and the process-wide object that asks for such a
// file with the platform's open and save dialogs and reads a DWG file straight into a database.
#pragma once

#include "KtString.h"
#include "PvAppBaseExport.h"
#include "TavoErrorStatus.h"

#include <string>

class KtDbDatabase;
class TavoDocContext;

/// The options of one open or save request: flags, a filter of descriptions and patterns
/// separated by "|" and ending with "||", and a password (empty: none).
class PVAPPBASE_EXPORT TavoOpenFileContext
{
public:
    /// Flag read by the direct open: code pages may be converted.
    static constexpr unsigned int kAllowCodePageConversion = 0x40;

    /// The open defaults (open true) or the save defaults.
    explicit TavoOpenFileContext(bool open);
    /// The open defaults; then bit 0 = b1, bit 3 = b2, bit 4 = b3, bit 5 = b4, bit 1 = b5 and
    /// filter (empty for null).
    TavoOpenFileContext(bool b1, bool b2, bool b3, bool b4, bool b5, const wchar_t *filter);
    /// The save defaults; then bit 0 = b1, bit 2 = b2, bit 5 = b3 and filter (empty for null).
    TavoOpenFileContext(bool b1, bool b2, bool b3, const wchar_t *filter);
    /// Copies flags and filter; the new password is empty.
    TavoOpenFileContext(const TavoOpenFileContext &other);
    /// Copies flags and filter; the password stays.
    TavoOpenFileContext &operator=(const TavoOpenFileContext &other);

    /// Replace the flags and the filter; the password stays.
    void SetAsOpenDefault();
    void SetAsSaveDefault();

    const wchar_t *FirstExtFilter() const { return m_extFilter.kwszPtr(); }

    const wchar_t *ExtFilter() const { return m_extFilter.kwszPtr(); }

    /// A context holds one filter: null.
    const wchar_t *NextExtFilter(const wchar_t *previous) const;

    unsigned int flags() const { return m_flags; }

    void setFlags(unsigned int flags) { m_flags = flags; }

    const KtString &password() const { return m_password; }

    void setPassword(const wchar_t *password) { m_password = password ? password : L""; }

private:
    unsigned int m_flags = 0;
    KtString m_extFilter;
    KtString m_password;
};

/// Answers the open or save dialog of TavoOpenDocFile in place of the user: receives whether
/// it is the save dialog and the filter it shows, returns the chosen name (empty: cancelled).
using TavoDocFileDialogAnswerHook = std::wstring (*)(bool saveDialog, const std::wstring &filter);

/// Installs hook (null removes it) and returns the one installed before. For tests and
/// unattended runs.
PVAPPBASE_EXPORT TavoDocFileDialogAnswerHook
tavoSetDocFileDialogAnswerHook(TavoDocFileDialogAnswerHook hook);

/// One per process: the open defaults, the last file type, the share choice and the DWG
/// version for output; asks for input and output names and reads DWG files directly.
class PVAPPBASE_EXPORT TavoOpenDocFile
{
public:
    /// Document file types; kReadOnly is added to a read-only drawing's type.
    enum eFileType : int { kDwg = 1, kDxf = 2, kDwf = 4, kReadOnly = 0x8000 };

    /// Characters of the name buffers, terminator included.
    static constexpr int kNameBufferSize = 512;

    /// The object, made with the defaults on the first call.
    static TavoOpenDocFile *GetInstance();
    /// Destroys the object; the next GetInstance makes a new one.
    static void ReleaseInstance();

    virtual ~TavoOpenDocFile();

    /// Clears name pending; false.
    bool requireInputFileName(TavoOpenFileContext *context);
    /// A name from pending command-line input of the document context (the active one for
    /// null), else from the open dialog; null when cancelled or refused. Points into a buffer
    /// valid until the next call.
    const wchar_t *selectInputFileName(TavoOpenFileContext *context, TavoDocContext *docContext);
    /// False.
    bool requireOutputFileName(TavoOpenFileContext *context);
    /// A name from the save dialog with the context's filter (the object's own for null),
    /// ".dwg" added unless it ends in ".dwg" or ".dwt"; null when cancelled or refused.
    const wchar_t *selectOutputFileName(TavoOpenFileContext *context);
    /// 31.
    int requireOutputDwgVersion(TavoOpenFileContext *context);
    int selectOutputDwgVersion(TavoOpenFileContext *context);
    /// eNoDatabase without a database; otherwise clears name pending: eOpenFileCancelled.
    Tavo::ErrorStatus openFileDirectlyOnConsol(KtDbDatabase *database,
                                               TavoOpenFileContext *context);
    /// Asks for an input name and reads that DWG file into database.
    Tavo::ErrorStatus openFileDirectlyOnGUI(KtDbDatabase *database, TavoOpenFileContext *context);
    /// Lower-cases text in place; "dwg", "dxf" and "dwf" set the last type.
    void UpdateLastType(wchar_t *text);

    bool namePending() const { return m_namePending; }

    const TavoOpenFileContext &openFileContext() const { return m_openFileContext; }

    eFileType lastType() const { return m_lastType; }

    int shared() const { return m_shared; }

    void setShared(int shared) { m_shared = shared; }

    int outputDwgVersion() const { return m_outputDwgVersion; }

private:
    TavoOpenDocFile();
    TavoOpenDocFile(const TavoOpenDocFile &) = delete;
    TavoOpenDocFile &operator=(const TavoOpenDocFile &) = delete;

    bool m_namePending = true;
    TavoOpenFileContext m_openFileContext{true};
    eFileType m_lastType = kDwg;
    int m_shared = 1;
    int m_outputDwgVersion = 31;

    static TavoOpenDocFile *s_pInstance;
};
