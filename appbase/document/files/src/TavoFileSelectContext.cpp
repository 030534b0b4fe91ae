#include "TavoFileSelectContext.h"

#include "KtDbHostApplicationServices.h"
#include "KtRxModuleGlobal.h"
#include "PvSysvarAccess.h"
#include "PvSysvarValue.h"
#include "PvUser32.h"
#include "TavoActiveDocument.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoFileChecker.h"
#include "TavoFileDialogContext.h"
#include "TavoInternalServices.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"
#include "TavoScriptInput.h"
#include "TavoSelectFileUtility.h"

#include <cwctype>

#include "CKtUiPathname.h"
#include "CTavoDwgDoc.h"

namespace {

// The request that forces a dialog whatever FILEDIA or a script says.
constexpr int kForceDialogFlag = 0x80000;
// Bits of the document data's script and command-line state word during which no dialog may
// open: a LISP evaluation (0x01) and an input-layer request (0x04).
constexpr std::uint32_t kNoDialogStateBits = 0x01 | 0x04;
// Simple statuses of command-line answers.
constexpr int kSimpleNoInput = -1;
constexpr int kSimpleCancel = -4;
constexpr int kSimpleFailed = -15;

int s_nNumFileDlgOff = 0;
HWND s_hWndPopupOwner = nullptr;

CTavoDwgDoc *activeShellDocument()
{
    ITavoAppInterface *app = GetTavoAppInterface();
    return app ? app->ActiveTavoDocument() : nullptr;
}

// The selection utility's answer for one request; the chosen names go to names.
int runDialogRequest(TavoFileSelectContext &request, const wchar_t *caption, const wchar_t *defName,
                     const wchar_t *extNames, int flags, KtArray<KtString> *names, int *formatIndex,
                     const wchar_t *filterList, const wchar_t *dialogName)
{
    request.setDialogCaption(caption);
    request.setDefFileName(defName);
    request.setExtNameLst(extNames);
    request.setFileDialogFlag(flags);
    request.setFileFilterLst(filterList);
    request.setFileNames(names);
    request.setDialogName(dialogName);
    if (formatIndex)
        request.setSaveFormatIndex(*formatIndex);
    TavoSelectFileUtility utility;
    utility.setFileContext(&request);
    return utility.selectFileNameFromDlg();
}

} // namespace

int getFileNameByFileDialog(const wchar_t *caption, const wchar_t *defName, const wchar_t *extNames,
                            int flags, KtArray<KtString> *names, bool *readOnly, int *formatIndex,
                            const wchar_t *filterList, const wchar_t *dialogName)
{
    TavoFileSelectContext request;
    const int result = runDialogRequest(request, caption, defName, extNames, flags, names,
                                        formatIndex, filterList, dialogName);
    if (readOnly)
        *readOnly = request.readOnly();
    if (formatIndex)
        *formatIndex = request.saveFormatIndex();
    return result;
}

int getFileNameByFileDialog(const wchar_t *caption, const wchar_t *defName, const wchar_t *extNames,
                            int flags, KtString &name, bool *readOnly, int *formatIndex,
                            const wchar_t *filterList, const wchar_t *dialogName)
{
    KtArray<KtString> names(0, 8);
    TavoFileSelectContext request;
    const int result = runDialogRequest(request, caption, defName, extNames, flags, &names,
                                        formatIndex, filterList, dialogName);
    if (readOnly)
        *readOnly = request.readOnly();
    if (formatIndex)
        *formatIndex = request.saveFormatIndex();
    if (!names.isEmpty())
        name = names[0];
    else if (result == 0)
        name = request.selectedFileName();
    return result;
}

int getFileNameLoop(const wchar_t *caption, const wchar_t *defName, const wchar_t *extNames,
                    int flags, const wchar_t *prompt, KtString &name, bool *fromCmdLine,
                    bool *readOnly, int *formatIndex, const wchar_t *filterList,
                    const wchar_t *dialogName)
{
    KtArray<KtString> names(0, 8);
    TavoFileSelectContext request;
    request.setDialogCaption(caption);
    request.setDefFileName(defName);
    request.setExtNameLst(extNames);
    request.setFileDialogFlag(flags);
    request.setCmdLinPrompt(prompt);
    request.setFileFilterLst(filterList);
    request.setFileNames(&names);
    request.setDialogName(dialogName);
    if (formatIndex)
        request.setSaveFormatIndex(*formatIndex);
    TavoSelectFileUtility utility;
    utility.setFileContext(&request);
    const int result = utility.selectFileName();
    if (fromCmdLine)
        *fromCmdLine = request.selectedFromCmdLine();
    if (readOnly)
        *readOnly = request.readOnly();
    if (formatIndex)
        *formatIndex = request.saveFormatIndex();
    name = request.selectedFileName();
    return result;
}

int toGetFielNameByFileDialog(int flags, const wchar_t *caption, const wchar_t *startFolder,
                              const wchar_t *startName, const wchar_t *extNames, KtString &name,
                              int *formatIndex, bool *readOnly, const wchar_t *filterList,
                              KtArray<KtString> *names, const wchar_t *dialogName)
{
    TavoFileDialogContext dialog;
    dialog.m_flags = flags;
    dialog.m_dialogCaption = caption;
    dialog.m_initialDir = startFolder;
    dialog.m_defFileName = startName;
    dialog.m_extNameLst = extNames;
    dialog.m_pathName = name;
    dialog.m_filterIndex = formatIndex ? *formatIndex : -1;
    dialog.m_fileFilterLst = filterList;
    dialog.m_pFileNames = names;
    dialog.m_dialogName = dialogName;
    dialog.m_hOwner = s_hWndPopupOwner;
    (void)dialog.selectFileNameFromDlg();

    int result = 0;
    if (dialog.m_dlgResult == 1) {
        if (readOnly)
            *readOnly = dialog.m_readOnly;
        if (formatIndex)
            *formatIndex = dialog.m_filterIndex;
        name = dialog.m_pathName;
    } else {
        name = L"";
        if (TavoInternalServices *services =
                    s_pServices ? s_pServices->tavoInternalServices() : nullptr)
            services->pvedCommandCancelled();
        result = kFileReqCancelled;
    }
    EnablePopupOwnerWnd(true);
    return result;
}

bool allowShowFileDialog(int flags)
{
    if (flags & kForceDialogFlag)
        return true;
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    if (!GetTavoAppCtxActiveKtApDocument() || !context)
        return false;
    ITavoScriptInput *script = tavoGetScriptInput(context);
    return script && showFileDialog(script);
}

bool showFileDialog(ITavoScriptInput *scriptInput)
{
    short fileDia = 1;
    if (tavoGetShortSysvar(L"FILEDIA", fileDia) && fileDia == 0)
        return false;
    if (scriptInput && scriptInput->scriptWorking())
        return false;
    const TavoDocData *data = GetTavoAppCtxActiveDocData();
    return !data || (data->_scriptCmdLineState & kNoDialogStateBits) == 0;
}

int setFileDlgOff(bool off)
{
    short fileDia = 1;
    if (tavoGetShortSysvar(L"FILEDIA", fileDia) && fileDia != 1)
        return 0;
    if (off)
        ++s_nNumFileDlgOff;
    else if (s_nNumFileDlgOff > 0)
        --s_nNumFileDlgOff;
    return s_nNumFileDlgOff;
}

int getNumOfFileDlgOff()
{
    return s_nNumFileDlgOff;
}

void SetPopupOwnerWnd(HWND owner)
{
    s_hWndPopupOwner = owner;
}

void EnablePopupOwnerWnd(bool enable)
{
    if (!s_hWndPopupOwner)
        return;
    (void)PvUser32::EnableWindow(s_hWndPopupOwner, enable ? TRUE : FALSE);
    if (enable)
        (void)PvUser32::SetFocus(s_hWndPopupOwner);
}

bool isDefDevName(const wchar_t *name)
{
    if (!name)
        return false;
    std::wstring upper(name);
    for (wchar_t &ch : upper)
        ch = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(ch)));
    for (const wchar_t *reserved : {L"AUX", L"CLOCK$", L"CON", L"NUL", L"PRN"}) {
        if (upper == reserved)
            return true;
    }
    // LPT1, COM2x and the like: the device prefix and a digit, whatever follows.
    return upper.size() >= 4
           && (upper.compare(0, 3, L"LPT") == 0 || upper.compare(0, 3, L"COM") == 0)
           && upper[3] >= L'0' && upper[3] <= L'9';
}

int ProperFilename(const wchar_t *name, const wchar_t *, const wchar_t *extNames, int mode, int)
{
    TavoFileChecker checker(mode + 10, name, nullptr, extNames);
    return checker.checkFileName(nullptr) == 0 ? 0 : -1;
}

void GetDocDefNameByExtName(const wchar_t *extName, KtString &name)
{
    name = L"";
    const CKtUiPathname *docName = getDocUiPathName();
    if (!docName || docName->type() == PT_EMPTY)
        return;
    CKtUiPathname path(*docName);
    if (path.ReplaceExtensionAlways(extName ? extName : L"") != kPathOk)
        return;
    CStdStr<wchar_t> full;
    if (path.GetFullPath(full))
        name = full.c_str();
}

bool isDocNamed(KtApDocument *document)
{
    CTavoDwgDoc *shellDoc = document ? document->cDoc() : nullptr;
    return shellDoc && shellDoc->IsNamedDrawing();
}

bool isCurDocNamed()
{
    return isDocNamed(GetTavoAppCtxActiveKtApDocument());
}

CKtUiPathname *getDocUiPathName()
{
    CTavoDwgDoc *doc = activeShellDocument();
    return doc ? doc->GetDocumentName() : nullptr;
}

KtString getMorvaDocName()
{
    const CKtUiPathname *name = getDocUiPathName();
    const wchar_t *text = name ? name->GetPathString() : nullptr;
    return KtString(text ? text : L"");
}

bool spltFileName(const wchar_t *path, KtString &folder, KtString &name, KtString &ext)
{
    CKtUiPathname parsed;
    if (!path || parsed.Parse(path) != kPathOk)
        return false;
    CStdStr<wchar_t> fileName;
    parsed.GetFilename(fileName);
    if (fileName.empty())
        return false;
    CStdStr<wchar_t> extension;
    parsed.GetExtension(extension);
    CKtUiPathname parent;
    parsed.GetParent(parent);
    CStdStr<wchar_t> parentText;
    if (parent.type() != PT_EMPTY)
        (void)parent.GetFullPath(parentText);
    if (!parentText.empty() && parentText[parentText.size() - 1] != parsed.GetSeparator())
        parentText += parsed.GetSeparator();
    folder = parentText.c_str();
    name = fileName.c_str();
    ext = extension.empty() ? KtString(L"")
                            : KtString((L"." + std::wstring(extension.c_str())).c_str());
    return true;
}

void spltFileDir(KtString &folder, const wchar_t *path)
{
    KtString name;
    KtString ext;
    if (!spltFileName(path, folder, name, ext))
        folder = L"";
}

void splitFileExt(KtString &ext, const wchar_t *path)
{
    KtString folder;
    KtString name;
    if (!spltFileName(path, folder, name, ext))
        ext = L"";
}

int selectDxfSaveFmtByCmdLin(KtApDocument::SaveFormat &format)
{
    TavoSaveDxfFmtUtil options(format);
    const bool answered = options.selectDxfSaveFmt();
    format = options.format();
    return answered ? 1 : 0;
}

int getSmplStaFrmRtSta(int resultCode)
{
    switch (resultCode) {
    case RTNONE:
        return kSimpleNoInput;
    case RTCAN:
        return kSimpleCancel;
    case RTERROR:
        return kSimpleFailed;
    default:
        return 0;
    }
}

bool findAccurateFullFile(const wchar_t *, KtString &)
{
    return false;
}

bool isInternetFile(const wchar_t *)
{
    return false;
}

HWND getOwnerWndByFileDlgFlg(int)
{
    return nullptr;
}
