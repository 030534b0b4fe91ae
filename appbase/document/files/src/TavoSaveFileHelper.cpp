#include "TavoSaveFileHelper.h"

#include "KtDbHostApplicationServices.h"
#include "KtRxModuleGlobal.h"

#include "CTavoDwgDoc.h"

TavoSaveFileBaseHelper::TavoSaveFileBaseHelper(KtDbDatabase *db)
    : m_pDatabase(db),
      m_pDocument(nullptr),
      m_docFormat(KtAp::k2013Dwg),
      m_saveFormat(KtAp::k2013Dwg),
      m_dwgVersion(KtDb::kDwgAC1027),
      m_maintenance(KtDb::kMaintenanceReleaseCurrent),
      m_ownFile(false),
      m_unnamedDefault(false),
      m_typedName(false),
      m_wasNamed(false),
      m_formatAsked(false),
      m_saveFileType(0),
      m_onlineRequest(0),
      m_formats(0, 8),
      m_saveToCloud(false)
{
    if (!m_pDatabase && s_pServices)
        m_pDatabase = s_pServices->workingDatabase();
    if (ITavoAppInterface *app = GetTavoAppInterface())
        m_pDocument = app->ActiveTavoDocument();
}

TavoSaveFileBaseHelper::~TavoSaveFileBaseHelper() = default;
TavoQSaveFileHelper::~TavoQSaveFileHelper() = default;
TavoSaveAsFileHelper::~TavoSaveAsFileHelper() = default;

void TavoSaveFileBaseHelper::setDocSaveFormat() {}

int TavoSaveFileBaseHelper::getFileFormatBySaveType() const
{
    return fileFormatOfSaveType(m_saveFormat);
}

bool TavoSaveFileBaseHelper::selectSaveFileByCmdLin(int &result)
{
    result = -4;
    return false;
}

KtDb::KtDbDwgVersion TavoSaveFileBaseHelper::getDwgVerBySaveFmt()
{
    return m_dwgVersion;
}

bool TavoSaveFileBaseHelper::selectSaveFile()
{
    return false;
}

void TavoSaveFileBaseHelper::addAllSaveFmts() {}

void TavoSaveFileBaseHelper::addSaveFmt(SaveFormat) {}

KtString TavoSaveFileBaseHelper::requireDefaultFileName()
{
    return KtString();
}

KtString TavoSaveFileBaseHelper::requireDocDefName()
{
    return KtString();
}

bool TavoSaveFileBaseHelper::doSelectSaveFile(int &result, const wchar_t *, const wchar_t *)
{
    result = -4;
    return false;
}

bool TavoSaveFileBaseHelper::processSaveFilePath(int)
{
    return false;
}

bool TavoSaveFileBaseHelper::isSaveFileNotEmpty()
{
    return false;
}

bool TavoSaveFileBaseHelper::repalceExsitFile()
{
    return false;
}

KtString TavoSaveFileBaseHelper::getDefFileNameBySaveFmt()
{
    return KtString();
}

bool TavoSaveFileBaseHelper::selectFileSaveasVerByCmdLin()
{
    return false;
}

void TavoSaveFileBaseHelper::doAndPrintfSaveCmdLin() {}

void TavoSaveFileBaseHelper::acquireCurSaveTypeFmtStr(KtString &, KtString &) {}

bool TavoSaveFileBaseHelper::testSecurityParams(KtDbDatabase *, SaveFormat)
{
    return true;
}

void TavoSaveFileBaseHelper::closeAndReopenDrawing(bool, bool) {}

int TavoSaveFileBaseHelper::getSaveFormatIndex() const
{
    return -1;
}

TavoSaveFileBaseHelper::SaveFormat TavoSaveFileBaseHelper::getSaveFormatByIndex(int, int) const
{
    return KtAp::k2013Dwg;
}

int TavoSaveFileBaseHelper::getDefaultSaveFlag() const
{
    return kDefaultSaveFlags;
}

bool TavoSaveFileBaseHelper::checkExtName(const CKtUiPathname &, const wchar_t *) const
{
    return false;
}

bool TavoSaveFileBaseHelper::requireIsDefFile()
{
    return false;
}

bool TavoSaveFileBaseHelper::wasFileOpened(const wchar_t *) const
{
    return false;
}

int TavoSaveFileBaseHelper::fileFormatOfSaveType(int)
{
    return 0;
}

bool TavoSaveFileBaseHelper::prepareSave()
{
    return false;
}

bool TavoSaveFileBaseHelper::finishSave()
{
    return false;
}

void TavoSaveFileBaseHelper::finishDocSaveEnd(bool) {}

void TavoSaveFileBaseHelper::fireSaveComplete() {}

bool TavoQSaveFileHelper::doSaveFile()
{
    return false;
}

bool TavoQSaveFileHelper::processDocSaveEnd(bool)
{
    return false;
}

bool TavoQSaveFileHelper::toQuickSaveFile()
{
    return false;
}

bool TavoSaveAsFileHelper::doSaveFile()
{
    return false;
}

bool TavoSaveAsFileHelper::processDocSaveEnd(bool)
{
    return false;
}

bool TavoSaveAsFileHelper::selectSaveFileByCmdLin(int &result)
{
    return TavoSaveFileBaseHelper::selectSaveFileByCmdLin(result);
}
