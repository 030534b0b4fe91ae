// The xref services the table mergers use: dependents marked resolved, and whether a nested
// xref leads back to the host drawing.

#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtDbXrefMergeUtil.h"
#include "KtDbXrefServices.h"
#include "KtRxModuleGlobal.h"
#include "TavoInternalServices.h"

namespace {

/// A name array the internal services made, freed with it.
struct XrefServicesNameArray
{
    // Takes over text, which must come from new[] or be null.
    explicit XrefServicesNameArray(wchar_t *text) : m_text(text) {}

    ~XrefServicesNameArray() { delete[] m_text; }

    // A copy would free the same buffer a second time.
    XrefServicesNameArray(const XrefServicesNameArray &) = delete;
    XrefServicesNameArray &operator=(const XrefServicesNameArray &) = delete;

    const wchar_t *text() const { return m_text; }

    wchar_t *m_text;
};

// A null or empty first name matches nothing, so two drawings whose names are both unknown do not
// count as the same one.
bool xrefServicesSameNoCase(const wchar_t *a, const wchar_t *b)
{
    return a != nullptr && b != nullptr && *a != L'\0' && KtString(a).compareNoCase(b) == 0;
}

} // namespace

// On success a dependent record comes back open and the caller closes it. On the other early ways
// out the record is closed here and the caller's pointer set to null, so callers test the pointer
// and not the status before closing.
Tavo::ErrorStatus KtDbXrefServices::recordOnlyDependentsResolved(KtDbSymbolTableRecord *&record,
                                                                 KtDbObjectId xrefBlockId)
{
    if (record == nullptr)
        return Tavo::eNullObjectPointer;
    if (record->database() != xrefBlockId.database()) {
        (void)record->close();
        record = nullptr;
        return Tavo::eWrongDatabase;
    }
    // A record that is not dependent has nothing to resolve; this counts as success, though the
    // pointer is null afterwards.
    if (!record->isDependent()) {
        (void)record->close();
        record = nullptr;
        return Tavo::eOk;
    }
    Tavo::ErrorStatus es = Tavo::eOk;
    (void)xrefMergeUpgrade(record, es);
    if (es != Tavo::eOk) {
        (void)record->close();
        record = nullptr;
        return es;
    }
    KtDbSymbolTableRecordImp *imp = xrefMergeRecordImp(record);
    if (!record->isResolved())
        (void)imp->setFlags(
                static_cast<std::uint16_t>(imp->flags() | KtDbSymbolTableRecordImp::kResolved));
    return imp->setXrefBlockId(xrefBlockId);
}

// The type is checked before anything is changed, so an id of another kind of record is closed
// untouched.
Tavo::ErrorStatus KtDbXrefServices::textStyleDependentsResolved(KtDbObjectId textStyleId,
                                                                KtDbObjectId xrefBlockId)
{
    KtDbSymbolTableRecord *record = nullptr;
    Tavo::ErrorStatus es = xrefMergeOpenRecord(textStyleId, record, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    if (KtDbTextStyleTableRecord::cast(record) == nullptr) {
        (void)record->close();
        return Tavo::eWrongObjectType;
    }
    es = recordOnlyDependentsResolved(record, xrefBlockId);
    if (record != nullptr)
        (void)record->close();
    return es;
}

// Resolves the linetype first and then the text styles its dashes take shapes from. The first
// style that fails ends the loop, and those before it stay resolved.
Tavo::ErrorStatus KtDbXrefServices::lineTypeDependentsResolved(KtDbObjectId linetypeId,
                                                               KtDbObjectId xrefBlockId)
{
    if (xrefBlockId.isNull())
        return Tavo::eNullObjectId;
    KtDbSymbolTableRecord *record = nullptr;
    Tavo::ErrorStatus es = xrefMergeOpenRecord(linetypeId, record, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    const auto *linetype = KtDbLinetypeTableRecord::cast(record);
    if (linetype == nullptr) {
        (void)record->close();
        return Tavo::eWrongObjectType;
    }
    // The styles are gathered up front because recordOnlyDependentsResolved may close the record,
    // after which linetype can no longer be read. A style used by two dashes is listed twice; the
    // second pass sets the same block id again.
    KtArray<KtDbObjectId> shapeStyles;
    for (int i = 0; i < linetype->numDashes(); ++i) {
        const KtDbObjectId style = linetype->shapeStyleAt(i);
        if (!style.isNull())
            shapeStyles.append(style);
    }
    es = recordOnlyDependentsResolved(record, xrefBlockId);
    for (int i = 0; es == Tavo::eOk && i < shapeStyles.length(); ++i)
        es = textStyleDependentsResolved(shapeStyles[i], xrefBlockId);
    if (record != nullptr)
        (void)record->close();
    return es;
}

// Compares the drawing name of the record's path with the host's, ignoring case, and then tries
// the address the host was opened from. Whatever cannot be found out, such as an empty path or
// missing services, gives false.
bool KtDbXrefServices::isReferenceToHostDatabase(const KtDbBlockTableRecord *record,
                                                 KtDbDatabase *host)
{
    if (record == nullptr || host == nullptr || s_pServices == nullptr)
        return false;
    TavoInternalServices *services = s_pServices->tavoInternalServices();
    if (services == nullptr)
        return false;
    const wchar_t *path = nullptr;
    if (record->pathName(path) != Tavo::eOk || path == nullptr || *path == L'\0')
        return false;
    const XrefServicesNameArray blockName(services->ObtainDwgName(path));
    KtString hostName;
    // Only a host that is not the working database is asked for its file name; for the working one
    // the services know the current name. If neither gives a name, hostName stays empty and the
    // comparison below fails.
    if (host != s_pServices->workingDatabase()) {
        const wchar_t *file = nullptr;
        if (host->getFilename(file) == Tavo::eOk && file != nullptr && *file != L'\0') {
            const XrefServicesNameArray name(services->ObtainDwgName(file));
            if (name.text() != nullptr)
                hostName = name.text();
        }
    } else {
        services->getCurrentDwgFileName(hostName);
    }
    if (xrefServicesSameNoCase(blockName.text(), hostName.kwszPtr()))
        return true;
    // A host opened from an address: its local copy may be what the path names.
    const wchar_t *document = services->getDocName();
    if (document == nullptr || !s_pServices->isURL(path))
        return false;
    wchar_t address[1024] = {};
    if (!s_pServices->isRemoteFile(document, address))
        return false;
    // The path may name the host either by its document name or by the address that isRemoteFile
    // filled in, so one match is enough.
    return xrefServicesSameNoCase(path, document) || xrefServicesSameNoCase(path, address);
}
