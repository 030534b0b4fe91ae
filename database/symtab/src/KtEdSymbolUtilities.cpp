// Editor-side name services over the symbol services.

#include "KtEdSymbolUtilities.h"

#include "KtDbSymbolUtilities.h"
#include "TavoMemory.h"

namespace {

// What the flat interface answers for a request it cannot serve.
constexpr int kEdFlatError = -5001;

// Copies a services buffer into text and frees the buffer.
void edTakeText(KtString &text, wchar_t *&buffer)
{
    text = buffer ? buffer : L"";
    void *p = buffer;
    ktutDelBuffer(p);
    buffer = nullptr;
}

} // namespace

namespace KtEdSymbolUtilities {

Services::~Services() = default;

int KtEdSymbolServicesImp::version() const
{
    return 100;
}

int KtEdSymbolServicesImp::getCompatibleSymbolString(wchar_t *&, const wchar_t *, bool,
                                                     KtDbDatabase *db) const
{
    (void)ktdbGetSymbolSvc()->compatibilityMode(db);
    return kEdFlatError;
}

int KtEdSymbolServicesImp::getSymbolString(wchar_t *&, const wchar_t *, bool, bool) const
{
    return kEdFlatError;
}

int KtEdSymbolServicesImp::getSymbolStringFromInput(wchar_t *&, const wchar_t *, bool, bool) const
{
    return kEdFlatError;
}

Tavo::ErrorStatus getBlockNameFromInsertPathName(KtString &blockName, const wchar_t *path)
{
    wchar_t *buffer = nullptr;
    const Tavo::ErrorStatus es = ktdbGetSymbolSvc()->getBlockNameFromInsertPathName(buffer, path);
    edTakeText(blockName, buffer);
    return es;
}

Tavo::ErrorStatus getInsertPathNameFromBlockName(KtString &path, const wchar_t *blockName)
{
    wchar_t *buffer = nullptr;
    const Tavo::ErrorStatus es =
            ktdbGetSymbolSvc()->getInsertPathNameFromBlockName(buffer, blockName);
    edTakeText(path, buffer);
    return es;
}

Tavo::ErrorStatus preValidateSymbolName(KtString &name, bool extendedNames)
{
    wchar_t *buffer = nullptr;
    Tavo::ErrorStatus es = ktutNewString(name.kwszPtr(), buffer);
    if (es != Tavo::eOk)
        return es;
    es = ktdbGetSymbolSvc()->preValidateSymbolName(buffer, extendedNames);
    if (es == Tavo::eOk)
        name = buffer;
    void *p = buffer;
    ktutDelBuffer(p);
    return es;
}

Tavo::ErrorStatus validateCompatibleSymbolName(KtString &name, bool limitExtendedNames,
                                               bool allowVerticalBar, KtDbDatabase *db)
{
    const KtDbSymbolUtilities::Services *services = ktdbGetSymbolSvc();
    const bool extendedNames = services->compatibilityMode(db);
    const Tavo::ErrorStatus es = preValidateSymbolName(name, extendedNames);
    if (es != Tavo::eOk)
        return es;
    return services->validateCompatibleSymbolName(name.kwszPtr(), limitExtendedNames,
                                                  allowVerticalBar, extendedNames);
}

} // namespace KtEdSymbolUtilities
