#include "TavoFontReplaceMapping.h"
#include "TavoOpenFileCtx.h"
#include "TavoOpenFileHelper.h"
#include "TavoSaveFileHelper.h"

TavoFontReplaceMapping *TavoFontReplaceMapping::instance()
{
    static TavoFontReplaceMapping s_fontReplaceMapping;
    return &s_fontReplaceMapping;
}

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
