#include "PvCloseDocument.h"
#include "PvMorvaResource.h"
#include "TavoFileChecker.h"
#include "TavoFileSelectContext.h"
#include "TavoOpenFileCtx.h"
#include "TavoSaveFileHelper.h"

#include <cstdlib>
#include <cwchar>

#include "CKtUiPathname.h"
#include "QPvMessageCenter.h"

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

// The file-name checks and requests, as the open road reaches them until they are built.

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

int getFileNameLoop(const wchar_t *, const wchar_t *, const wchar_t *, int, const wchar_t *,
                    KtString &name, bool *, bool *, int *, const wchar_t *, const wchar_t *)
{
    name.setEmpty();
    return -4;
}

// The save question of a modified drawing and its save, until the close code is built.

int messageBoxAskIfSaveModifiedDoc(const wchar_t *name)
{
    KtString text;
    text.format(pvGetMorvaResourceString(1241).kwszPtr(), name && *name ? name : L"Drawing.dwg");
    return AfxMessageBox(text.kwszPtr(), MB_YESNOCANCEL | MB_ICONWARNING, 0);
}

void saveCurrentDoc(int &result)
{
    result = kCloseSaveCancel;
}
