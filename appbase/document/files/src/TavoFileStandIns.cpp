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
