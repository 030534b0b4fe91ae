#include "KtDwgFileHandle.h"
#include "TavoEntSelectorEx.h"
#include "TavoFileChecker.h"
#include "TavoFileSelectContext.h"
#include "TavoOpenDwgFileUtil.h"
#include "TavoOpenFileCtx.h"
#include "TavoOpenFileHelper.h"
#include "TavoRtCodes.h"
#include "TavoSaveFileHelper.h"
#include "TavoUserPreference.h"

#include <cstdlib>
#include <cwchar>
#include <cwctype>

#include "CKtUiPathname.h"
#include "CTavoDwgDoc.h"

bool TavoOpenFileHelper::s_bUseQuickNewTemplate = false;

int TavoOpenFileHelper::openDrawing(const wchar_t *, bool, const wchar_t *)
{
    return 0;
}

int TavoOpenFileHelper::createDrawingByTemplate(const wchar_t *, bool, bool)
{
    return 0;
}

// Re-binding a saved file: no handle is opened yet.

int TavoOpenFileHelper::openToUpdDrawing(const CKtUiPathname &, KtDwgFileHandle *&handle)
{
    handle = nullptr;
    return 8;
}

// The object selection of saving: nothing is selected yet.

bool TavoEntSelectorEx::executeSelection(const TavoEntSelectorRequest &)
{
    return false;
}

// The file-level steps of opening and the file-name checks and requests, as the open context
// and the template rules reach them until they are built.

int TavoOpenDwgFileUtil::CheckFileValidity(TavoOpenFileCtx *, wchar_t *, KtDwgFileHandle *&handle,
                                           bool, bool, bool &)
{
    handle = nullptr;
    return kInitFailed;
}

void TavoOpenDwgFileUtil::evalFullPath(const CKtUiPathname &path, KtString &fullName, bool, bool)
{
    CStdStr<wchar_t> full;
    fullName = path.GetFullPath(full) ? full.c_str() : L"";
}

bool TavoOpenDwgFileUtil::CheckFileType(const wchar_t *name, bool &isTemplate)
{
    isTemplate = false;
    CKtUiPathname path;
    if (!name || path.Parse(name) != kPathOk)
        return false;
    isTemplate = path.VerifyExtension(L"dwt");
    return isTemplate || path.VerifyExtension(L"dwg");
}

int TavoOpenDwgFileUtil::CreateFileHandle(const wchar_t *name, bool readOnly,
                                          KtDwgFileHandle *&handle)
{
    handle = nullptr;
    if (KtDwgFileHandle::open(name, handle, readOnly ? 48 : 16) == Tavo::eOk && handle)
        return kInitDwgReady;
    if (handle)
        (void)KtDwgFileHandle::close(handle);
    return kInitFailed;
}

bool TavoOpenDwgFileUtil::askOpenReadOnly(bool, const wchar_t *, int, bool)
{
    return false;
}

void TavoOpenDwgFileUtil::promptErrorMsg(int, const wchar_t *) {}

int TavoOpenDwgFileUtil::OpenAllFormatDrawing(TavoOpenFileCtx *, const wchar_t *,
                                              KtDwgFileHandle *&handle)
{
    handle = nullptr;
    return kInitFailed;
}

int TavoOpenDwgFileUtil::CreateDatabase(CTavoDwgDoc *, int, const wchar_t *)
{
    return -1;
}

int TavoOpenDwgFileUtil::GetFileDia()
{
    return 1;
}

int TavoOpenDwgFileUtil::SetFileDia(int)
{
    return 0;
}

bool TavoOpenDwgFileUtil::HasScriptRuning()
{
    return false;
}

// File-name requests: no dialog yet, so every request goes to the command line; names are
// checked only for a file part and get the first extension of the list.

TavoFileChecker::TavoFileChecker(int openFileFlag, const wchar_t *fileName,
                                 const wchar_t *prefixName, const wchar_t *extName)
    : m_openFileFlag(openFileFlag),
      m_fileName(fileName ? fileName : L""),
      m_prefixName(prefixName ? prefixName : L""),
      m_extName(extName ? extName : L"")
{}

int TavoFileChecker::checkFileName(CKtUiPathname *path)
{
    if (m_fileName.isEmpty())
        return -1;
    CKtUiPathname parsed;
    if (parsed.Parse(m_fileName.kwszPtr()) != 0)
        return 1;
    CStdStr<wchar_t> name;
    parsed.GetFilename(name);
    if (name.empty())
        return 1;
    if (!m_extName.isEmpty())
        (void)parsed.AddExtensionIfNoMatch(m_extName.kwszPtr());
    if (path)
        *path = parsed;
    return 0;
}

int TavoFileChecker::checkOpenFile(wchar_t **resolvedName)
{
    if (resolvedName)
        *resolvedName = nullptr;
    if (m_fileName.isEmpty())
        return -1;
    if (resolvedName) {
        const std::size_t size = std::size_t(m_fileName.length()) + 1;
        *resolvedName = static_cast<wchar_t *>(std::malloc(size * sizeof(wchar_t)));
        if (*resolvedName)
            std::wmemcpy(*resolvedName, m_fileName.kwszPtr(), size);
    }
    return 0;
}

int ProperFilename(const wchar_t *name, const wchar_t *, const wchar_t *, int, int)
{
    return name && name[0] != L'\0' ? 0 : -1;
}

int getFileNameByFileDialog(const wchar_t *, const wchar_t *, const wchar_t *, int, KtString &name,
                            bool *, int *, const wchar_t *, const wchar_t *)
{
    // With FILEDIA 0 the caller asks on the command line; otherwise the dialog is cancelled.
    name.setEmpty();
    return g_tavoUserPreference.FILEDIA == 0 ? kFileReqUseCmdLine : kFileReqCancelled;
}

bool isDefDevName(const wchar_t *name)
{
    if (!name)
        return false;
    std::wstring upper;
    for (const wchar_t *c = name; *c; ++c)
        upper += static_cast<wchar_t>(std::towupper(*c));
    if (upper == L"AUX" || upper == L"CLOCK$" || upper == L"CON" || upper == L"NUL"
        || upper == L"PRN")
        return true;
    return upper.size() >= 4
           && (upper.compare(0, 3, L"LPT") == 0 || upper.compare(0, 3, L"COM") == 0)
           && std::iswdigit(upper[3]);
}

KtString getMorvaDocName()
{
    ITavoAppInterface *app = GetTavoAppInterface();
    CTavoDwgDoc *doc = app ? app->ActiveTavoDocument() : nullptr;
    if (!doc)
        return KtString(L"");
    CKtUiPathname *path = doc->GetDocumentName();
    if (path && path->GetPathString())
        return KtString(path->GetPathString());
    return KtString(doc->GetTitle());
}

void GetDocDefNameByExtName(const wchar_t *extName, KtString &name)
{
    name.setEmpty();
    ITavoAppInterface *app = GetTavoAppInterface();
    CTavoDwgDoc *doc = app ? app->ActiveTavoDocument() : nullptr;
    CKtUiPathname *path = doc ? doc->GetDocumentName() : nullptr;
    if (!path || !doc->IsNamedDrawing())
        return;
    CKtUiPathname copy(*path);
    (void)copy.ReplaceExtensionAlways(extName);
    if (copy.GetPathString())
        name = copy.GetPathString();
}

int selectDxfSaveFmtByCmdLin(KtApDocument::SaveFormat &)
{
    return 1;
}

int getSmplStaFrmRtSta(int resultCode)
{
    switch (resultCode) {
    case RTNONE:
        return -1;
    case RTCAN:
        return -4;
    case RTERROR:
        return -15;
    default:
        return 0;
    }
}

// SAVE: nothing is saved yet.

TavoSaveFileHelper::~TavoSaveFileHelper() = default;

bool TavoSaveFileHelper::doSaveFile()
{
    return false;
}

bool TavoSaveFileHelper::processDocSaveEnd(bool)
{
    return false;
}

bool TavoSaveFileHelper::selectSaveFileByCmdLin(int &result)
{
    return TavoSaveFileBaseHelper::selectSaveFileByCmdLin(result);
}

KtDb::KtDbDwgVersion TavoSaveFileHelper::getDwgVerBySaveFmt()
{
    return TavoSaveFileBaseHelper::getDwgVerBySaveFmt();
}

KtString TavoSaveFileHelper::getSelectFileName(const wchar_t *caption, const wchar_t *defaultName)
{
    return TavoSaveFileBaseHelper::getSelectFileName(caption, defaultName);
}

KtString TavoSaveFileBaseHelper::getSelectFileName(const wchar_t *, const wchar_t *)
{
    return KtString();
}
