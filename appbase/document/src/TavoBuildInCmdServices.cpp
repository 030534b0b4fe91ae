#include "PvMorvaResource.h"
#include "TavoFontReplaceMapping.h"
#include "TavoOpenFileCtx.h"
#include "TavoOpenFileHelper.h"
#include "TavoResourceManager.h"
#include "TavoSaveFileHelper.h"

TavoResourceManager::~TavoResourceManager() = default;

bool TavoResourceManager::setCurrentResource(const wchar_t *moduleName)
{
    if (!moduleName || !*moduleName)
        return false;
    if (!SetCurrentResourceName(moduleName))
        return false;
    m_names.emplace_back(moduleName);
    return true;
}

const wchar_t *TavoResourceManager::restorePreviousResource()
{
    if (m_names.empty())
        return nullptr;
    m_left = m_names.back();
    m_names.pop_back();
    RestorePreviousResource();
    return m_left.c_str();
}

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
