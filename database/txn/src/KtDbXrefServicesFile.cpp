// The xref services the file loading uses: the internal services, XLOADCTL, the host's own file
// name and the path of an xref block.

#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbXrefServices.h"
#include "KtRxModuleGlobal.h"
#include "TavoInternalServices.h"
#include "TavoResBuf.h"

namespace {

/// The result code of ktedGetSystemVar for a variable that was read.
constexpr int kXrefServicesSysvarRead = 5100;

/// The block name of path as the internal services give it, their buffer freed.
KtString xrefServicesBlockName(TavoInternalServices *internal, const wchar_t *path)
{
    wchar_t *name = internal->ObtainNameFromBlockPath(path);
    KtString result(name ? name : L"");
    delete[] name;
    return result;
}

} // namespace

TavoInternalServices *KtDbXrefServices::getTavoInternalServices()
{
    return s_pServices ? s_pServices->tavoInternalServices() : nullptr;
}

int KtDbXrefServices::xrefLoadControl()
{
    TavoInternalServices *internal = getTavoInternalServices();
    if (!internal)
        return 0;
    resbuf value{};
    if (internal->ktedGetSystemVar(L"XLOADCTL", &value) != kXrefServicesSysvarRead)
        return 0;
    return value.resval.rint;
}

bool KtDbXrefServices::isHostDbFileName(const wchar_t *path, KtDbDatabase *database)
{
    TavoInternalServices *internal = getTavoInternalServices();
    if (!internal || !database || !path)
        return false;
    KtString hostName;
    if (s_pServices && database == s_pServices->workingDatabase()) {
        internal->getDocumentFileName(hostName);
    } else {
        const wchar_t *fileName = nullptr;
        if (database->getFilename(fileName) != Tavo::eOk || !fileName)
            return false;
        hostName = xrefServicesBlockName(internal, fileName);
    }
    const KtString pathName = xrefServicesBlockName(internal, path);
    return !hostName.isEmpty() && hostName.compareNoCase(pathName) == 0;
}

Tavo::ErrorStatus KtDbXrefServices::setXrefFullPath(KtDbImpBlockTableRecord *record,
                                                    const wchar_t *path, bool full)
{
    if (!record)
        return Tavo::eNullObjectPointer;
    if (full && path && s_pServices) {
        wchar_t url[4096] = {0};
        if (!s_pServices->isRemoteFile(path, url)) {
            if (TavoInternalServices *internal = getTavoInternalServices()) {
                KtString folder;
                KtString name;
                KtString extension;
                (void)internal->separatePathName(path, folder, name, extension);
            }
        }
    }
    return record->setPathName(path);
}
