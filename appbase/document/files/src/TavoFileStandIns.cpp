#include "TavoOpenFileCtx.h"
#include "TavoOpenFileHelper.h"
#include "TavoSaveFileHelper.h"

bool TavoOpenFileHelper::s_bUseQuickNewTemplate = false;

int TavoOpenFileHelper::openDrawing(const wchar_t *, bool, const wchar_t *)
{
    return 0;
}

int TavoOpenFileHelper::createDrawingByTemplate(const wchar_t *, bool, bool)
{
    return 0;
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
