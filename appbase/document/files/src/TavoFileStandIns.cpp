#include "TavoOpenFileCtx.h"
#include "TavoOpenFileHelper.h"
#include "TavoSaveFileHelper.h"
#include "TavoSelectFileUtility.h"

bool TavoOpenFileHelper::s_bUseQuickNewTemplate = false;

int TavoOpenFileHelper::openDrawing(const wchar_t *, bool, const wchar_t *)
{
    return 0;
}

int TavoOpenFileHelper::createDrawingByTemplate(const wchar_t *, bool, bool)
{
    return 0;
}

// The write through a temporary file: nothing is written yet.

bool TavoSaveFileBaseHelper::beginSaveFile()
{
    return false;
}

bool TavoSaveFileBaseHelper::postForSaveFile(bool, bool, const wchar_t *)
{
    return false;
}

bool TavoSaveFileBaseHelper::saveDrawing(const wchar_t *, int, KtDb::KtDbDwgVersion)
{
    return false;
}

bool TavoSaveFileBaseHelper::renameTempFileName(const wchar_t *, const wchar_t *)
{
    return false;
}

bool TavoSaveFileBaseHelper::renameFile(const wchar_t *, const wchar_t *, bool)
{
    return false;
}

bool TavoSaveFileBaseHelper::hasUniqueName(const wchar_t *, CKtUiPathname &)
{
    return false;
}

bool TavoSaveFileBaseHelper::hasRenameFile(const wchar_t *)
{
    return false;
}

// Autosave: nothing is saved yet.

TavoAutoSaveFileHelper::~TavoAutoSaveFileHelper() = default;

bool TavoAutoSaveFileHelper::doSaveFile()
{
    return false;
}

bool TavoAutoSaveFileHelper::processDocSaveEnd(bool)
{
    return false;
}

bool TavoAutoSaveFileHelper::beginSaveFile()
{
    return false;
}

bool TavoAutoSaveFileHelper::postForSaveFile(bool, bool, const wchar_t *)
{
    return false;
}

void TavoAutoSaveFileHelper::setDocSaveFormat() {}

KtDb::KtDbDwgVersion TavoAutoSaveFileHelper::getDwgVerBySaveFmt()
{
    return KtDb::kDwgAC1027;
}

int TavoAutoSaveFileHelper::getFileFormatBySaveType()
{
    return 0;
}

bool TavoAutoSaveFileHelper::generateAutoSavePath(CKtUiPathname &)
{
    return false;
}

// The file-level steps of opening and the file-name checks and requests, as the open context
// and the template rules reach them until they are built.

#include "KtDwgFileHandle.h"
#include "TavoFileChecker.h"
#include "TavoFileSelectContext.h"
#include "TavoOpenDwgFileUtil.h"

#include <cstdlib>
#include <cwchar>

#include "CKtUiPathname.h"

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

TavoFileChecker::TavoFileChecker(int openFileFlag, const wchar_t *fileName,
                                 const wchar_t *prefixName, const wchar_t *extName)
    : m_openFileFlag(openFileFlag),
      m_fileName(fileName ? fileName : L""),
      m_prefixName(prefixName ? prefixName : L""),
      m_extName(extName ? extName : L"")
{}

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
    name.setEmpty();
    return -4;
}
