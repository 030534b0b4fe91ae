// A request for a file name, the functions that fill and run such requests, the rules for
// showing a file dialog, and the small helpers around documents' names and path pieces.
#pragma once

#include "KtApDocument.h"
#include "KtArray.h"
#include "KtString.h"
#include "PvAppBaseExport.h"
#include "PvWin32Types.h"

class CKtUiPathname;
class ITavoScriptInput;

/// Simple statuses of the file-name requests.
enum : int {
    kFileReqCancelled = -4,  ///< the user cancelled
    kFileReqUseCmdLine = -10 ///< no dialog may be shown; the caller asks on the command line
};

/// One request for a file name: what to ask and, after the request, the answer. A plain record
/// whose fields the selection utility and the dialog context read and write directly.
class PVAPPBASE_EXPORT TavoFileSelectContext
{
public:
    TavoFileSelectContext() = default;

    void setDialogCaption(const KtString &text) { m_dialogCaption = text; }

    void setDefFileName(const KtString &text) { m_defFileName = text; }

    void setExtNameLst(const KtString &text) { m_extNameLst = text; }

    void setCmdLinPrompt(const KtString &text) { m_cmdLinPrompt = text; }

    void setDialogName(const KtString &text) { m_dialogName = text; }

    void setFileFilterLst(const KtString &text) { m_fileFilterLst = text; }

    void setSelectedFileName(const KtString &text) { m_selectedFileName = text; }

    /// The caller's array that receives every chosen name (null: not used); not owned.
    void setFileNames(KtArray<KtString> *names) { m_pFileNames = names; }

    void setSaveFormatIndex(int index) { m_saveFormatIndex = index; }

    /// Replaces the flags.
    void setFileDialogFlag(int flags) { m_fileDialogFlag = flags; }

    void addFileDialogFlag(int bits) { m_fileDialogFlag |= bits; }

    void removeFileDialogFlag(int bits) { m_fileDialogFlag &= ~bits; }

    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    void setSelectedFromCmdLine(bool fromCmdLine) { m_selectedFromCmdLine = fromCmdLine; }

    void setTestExist(bool testExist) { m_testExist = testExist; }

    KtArray<KtString> *fileNames() const { return m_pFileNames; }

    const KtString &dialogCaption() const { return m_dialogCaption; }

    const KtString &defFileName() const { return m_defFileName; }

    const KtString &extNameLst() const { return m_extNameLst; }

    const KtString &cmdLinPrompt() const { return m_cmdLinPrompt; }

    const KtString &dialogName() const { return m_dialogName; }

    const KtString &fileFilterLst() const { return m_fileFilterLst; }

    const KtString &selectedFileName() const { return m_selectedFileName; }

    int saveFormatIndex() const { return m_saveFormatIndex; }

    bool readOnly() const { return m_readOnly; }

    bool selectedFromCmdLine() const { return m_selectedFromCmdLine; }

    bool testExist() const { return m_testExist; }

    int fileDialogFlag() const { return m_fileDialogFlag; }

    KtArray<KtString> *m_pFileNames = nullptr;
    KtString m_dialogCaption;
    KtString m_defFileName;
    /// Extensions without dots joined by ";", e.g. "dwg;dxf;dwt".
    KtString m_extNameLst;
    KtString m_cmdLinPrompt;
    KtString m_dialogName;
    /// Filter entries joined by "|".
    KtString m_fileFilterLst;
    /// The answer.
    KtString m_selectedFileName;
    /// In and out: the position of the chosen filter; -1 for none.
    int m_saveFormatIndex = -1;
    bool m_readOnly = false;
    bool m_selectedFromCmdLine = false;
    bool m_testExist = false;
    int m_fileDialogFlag = 0;
};

/// One dialog request through the selection utility; several chosen names go to names (may be
/// null). readOnly and formatIndex are handed back when given; a given formatIndex is also the
/// filter preselected. The utility's result: 0 chosen, -4 cancelled, -10 ask on the command line.
PVAPPBASE_EXPORT int getFileNameByFileDialog(const wchar_t *caption, const wchar_t *defName,
                                             const wchar_t *extNames, int flags,
                                             KtArray<KtString> *names, bool *readOnly,
                                             int *formatIndex, const wchar_t *filterList,
                                             const wchar_t *dialogName);
/// As above with one answer: the first chosen name, or the selected name when none was listed.
PVAPPBASE_EXPORT int getFileNameByFileDialog(const wchar_t *caption, const wchar_t *defName,
                                             const wchar_t *extNames, int flags, KtString &name,
                                             bool *readOnly, int *formatIndex,
                                             const wchar_t *filterList, const wchar_t *dialogName);
/// A request that asks in the dialog or on the command line, as the selection utility decides;
/// its result (-4 cancelled, 0 from the dialog, an input result code from the command line).
/// The out pointers that are given receive the answer's flags.
PVAPPBASE_EXPORT int getFileNameLoop(const wchar_t *caption, const wchar_t *defName,
                                     const wchar_t *extNames, int flags, const wchar_t *prompt,
                                     KtString &name, bool *fromCmdLine, bool *readOnly,
                                     int *formatIndex, const wchar_t *filterList,
                                     const wchar_t *dialogName);
/// The dialog itself through a file dialog context: 0, or -4 when cancelled (name emptied and the
/// command reported cancelled). name is in and out.
PVAPPBASE_EXPORT int toGetFielNameByFileDialog(int flags, const wchar_t *caption,
                                               const wchar_t *startFolder, const wchar_t *startName,
                                               const wchar_t *extNames, KtString &name,
                                               int *formatIndex, bool *readOnly,
                                               const wchar_t *filterList, KtArray<KtString> *names,
                                               const wchar_t *dialogName);

/// Whether a dialog may be shown for a request with flags: always with the force bit (0x80000);
/// never without an active document or its script input, or with FILEDIA 0; otherwise when no
/// script is working and the document's input state allows it.
PVAPPBASE_EXPORT bool allowShowFileDialog(int flags);
/// The same test for the given script input (null: no script), without the first two steps.
PVAPPBASE_EXPORT bool showFileDialog(ITavoScriptInput *scriptInput);
/// Raises (off) or lowers the dialog-off counter and answers it; with FILEDIA set to anything but
/// 1 nothing changes and the answer is 0.
PVAPPBASE_EXPORT int setFileDlgOff(bool off);
PVAPPBASE_EXPORT int getNumOfFileDlgOff();
/// The window that dialogs disable and enable again (null: none).
PVAPPBASE_EXPORT void SetPopupOwnerWnd(HWND owner);
/// Enables or disables the popup owner; enabling also gives it the focus.
PVAPPBASE_EXPORT void EnablePopupOwnerWnd(bool enable);

/// AUX, CLOCK$, CON, NUL, PRN in any case, and LPT or COM followed by a digit whatever comes
/// after it.
PVAPPBASE_EXPORT bool isDefDevName(const wchar_t *name);
/// 0 when the name passes the file-name checker (mode + 10), -1 otherwise; prefix and the last
/// argument are not read.
PVAPPBASE_EXPORT int ProperFilename(const wchar_t *name, const wchar_t *prefix,
                                    const wchar_t *extNames, int mode, int unused = 0);
/// The full path of the active document's name with extName ("dxf" or ".dxf") in place of its
/// extension; empty when the active document has no name object.
PVAPPBASE_EXPORT void GetDocDefNameByExtName(const wchar_t *extName, KtString &name);
/// Whether the document (or the active one) has a file name of its own.
PVAPPBASE_EXPORT bool isDocNamed(KtApDocument *document);
PVAPPBASE_EXPORT bool isCurDocNamed();
/// The active document's name object; null without an active document or name.
PVAPPBASE_EXPORT CKtUiPathname *getDocUiPathName();
/// The active document's path text; "" without a document.
PVAPPBASE_EXPORT KtString getMorvaDocName();
/// Splits path into its folder with a final separator, its file name without extension and "."
/// with the extension (empty without one); false, outputs untouched, when the path does not
/// parse or has no file name.
PVAPPBASE_EXPORT bool spltFileName(const wchar_t *path, KtString &folder, KtString &name,
                                   KtString &ext);
/// The folder or the extension piece of spltFileName; empty when the path does not split.
PVAPPBASE_EXPORT void spltFileDir(KtString &folder, const wchar_t *path);
PVAPPBASE_EXPORT void splitFileExt(KtString &ext, const wchar_t *path);
/// The DXF options on the command line for format (in and out); the options' result (1 when
/// they ended with an answer, 0 when cancelled).
PVAPPBASE_EXPORT int selectDxfSaveFmtByCmdLin(KtApDocument::SaveFormat &format);
/// RTNOINPUT -1, RTCANCEL -4, RTFAILED -15, any other code 0.
PVAPPBASE_EXPORT int getSmplStaFrmRtSta(int resultCode);
/// No search is made: false.
PVAPPBASE_EXPORT bool findAccurateFullFile(const wchar_t *name, KtString &fullName);
/// No name is an internet file: false.
PVAPPBASE_EXPORT bool isInternetFile(const wchar_t *name);
/// No owner window: null.
PVAPPBASE_EXPORT HWND getOwnerWndByFileDlgFlg(int flags);
