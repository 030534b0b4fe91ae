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

TavoSaveFileBaseHelper::TavoSaveFileBaseHelper(KtDbDatabase *db) : m_pDatabase(db) {}

TavoSaveFileBaseHelper::~TavoSaveFileBaseHelper() = default;

bool TavoSaveFileBaseHelper::doSaveFile()
{
    return false;
}
