/*
 * Gives the members of the two save helpers fixed answers, so that callers link and take their
 * refusal path. The yes-or-no steps ignore their arguments and return false, which leaves any path
 * passed by reference as the caller set it. No step calls another or keeps state, so the order of
 * calls makes no difference here.
 */
#include "TavoOpenFileCtx.h"
#include "TavoSaveFileHelper.h"
#include "TavoSelectFileUtility.h"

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

// Answers with the same version whatever was set before, as setDocSaveFormat stores nothing that
// this could read.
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
