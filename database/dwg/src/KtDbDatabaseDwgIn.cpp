// The database's entry for reading a DWG file (stand-in until the database reads drawings: it
// prepares the loader and answers the loader's status).
#include "KtDbDatabase.h"
#include "KtDbFilerController.h"
#include "KtDbImpDatabase.h"
#include "KtDwgFileHandle.h"

#include <memory>

Tavo::ErrorStatus KtDbDatabase::readDwgFile(const wchar_t *path, int shareMode,
                                            bool allowCodePageConversion, const wchar_t *password)
{
    std::unique_ptr<KtDwgFileHandle> handle(createDwgFileHandle());
    // The opening status is not looked at: a handle that did not open is not ready to read,
    // which the read reports.
    (void)handle->prepareDwgReading(path, shareMode, allowCodePageConversion, password);
    if (const KtDbFilerController *controller = handle->controller())
        m_pImpl->setOriginalFileVersion(controller->dwgVersion(), controller->maintenanceRelease());
    return readDwgFile(handle.get(), nullptr, true, allowCodePageConversion, password);
}

Tavo::ErrorStatus KtDbDatabase::readDwgFile(KtDwgFileHandle *handle, bool allowCodePageConversion,
                                            const wchar_t *password)
{
    return readDwgFile(handle, nullptr, true, allowCodePageConversion, password);
}

Tavo::ErrorStatus KtDbDatabase::readDwgFile(KtDwgFileHandle *handle, KtDbAuditInfo *auditInfo, bool,
                                            bool allowCodePageConversion, const wchar_t *password)
{
    if (!handle || !handle->isReadyToRead())
        return Tavo::eFilerError;
    KtDbFilerController *controller = handle->controller();
    controller->setAuditInfo(auditInfo);
    controller->setPassword(password);
    controller->setConvertCodePage(allowCodePageConversion);
    const Tavo::ErrorStatus es = controller->startDbLoading(this, nullptr);
    if (es != Tavo::eOk)
        return es;
    // The drawing's header, object map and repairs are not read into the database yet.
    return Tavo::eNotImplementedYet;
}
