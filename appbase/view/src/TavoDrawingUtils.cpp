#include "TavoDrawingUtils.h"

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDate.h"
#include "KtDbEntity.h"
#include "KtDbFileDependencyManager.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayoutManager.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSymbolTableExIterator.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDbSystemInternals.h"
#include "KtEdFlatFunctions.h"
#include "KtGsModel.h"
#include "KtRxModuleGlobal.h"
#include "KtString.h"
#include "PvGsGripManager.h"
#include "TavoDocContext.h"
#include "TavoFindPathNameUtil.h"
#include "TavoGraphics.h"
#include "TavoInternalServices.h"

#include <cwchar>
#include <memory>

PvInvokeMTextEditorProc g_invokeMTextEditorPtr = nullptr;
PvInvokeDataTypeDialogProc g_invokeDataTypeDialogPtr = nullptr;
PvInvokeTextStyleDialogProc g_invokeTextStyleDialogPtr = nullptr;

namespace {

const wchar_t kXrefFeature[] = L"ACAD:XRef";

/// Copies text into buffer when it is shorter than capacity characters.
Tavo::ErrorStatus copyWhenRoom(const wchar_t *text, wchar_t *buffer, int capacity)
{
    if (!buffer || capacity <= 0)
        return Tavo::eInvalidInput;
    const std::size_t length = text ? std::wcslen(text) : 0;
    if (length >= static_cast<std::size_t>(capacity))
        return Tavo::eBufferTooSmall;
    std::wmemcpy(buffer, text ? text : L"", length);
    buffer[length] = 0;
    return Tavo::eOk;
}

} // namespace

std::int32_t tavoFileTimeStamp(int year, int month, int day, int hour, int minute, int second)
{
    // Unsigned arithmetic wraps as the stamp's 32-bit scale does.
    std::uint32_t stamp =
            static_cast<std::uint32_t>(year) * 12u + static_cast<std::uint32_t>(month);
    stamp = stamp * 31u + static_cast<std::uint32_t>(day);
    stamp = stamp * 24u + static_cast<std::uint32_t>(hour);
    stamp = stamp * 60u + static_cast<std::uint32_t>(minute);
    stamp = stamp * 60u + static_cast<std::uint32_t>(second & ~1);
    stamp += 785725440u;
    return static_cast<std::int32_t>(stamp);
}

Tavo::ErrorStatus getXrefFileDependencyInfo(KtDbBlockTableRecord *block, bool skipUpdate,
                                            KtFileDependencyInfo *&info)
{
    KtDbDatabase *xref =
            block && block->isFromExternalReference() ? block->xrefDatabase(false) : nullptr;
    const KtDbImpDatabase *xrefImp = xref ? KtDbSystemInternals::getImpDatabase(xref) : nullptr;
    if (!xrefImp)
        return Tavo::eInvalidInput;
    const wchar_t *original = xrefImp->originalXrefFullPath();
    const KtString path(original ? original : L"");

    KtDbObjectId blockId = block->objectId();
    KtDbDatabase *host = blockId.convertToRedirectedId().database();
    if (!host)
        return Tavo::eInvalidInput;
    KtDbFileDependencyManager *manager = host->fileDependencyManager();
    if (!manager)
        return Tavo::eKeyNotFound;
    const Tavo::ErrorStatus found =
            manager->getEntry(kXrefFeature, path.kwszPtr(), info, skipUpdate);
    if (found != Tavo::eKeyNotFound)
        return found;
    const int index = manager->createEntry(kXrefFeature, path.kwszPtr(), false, false);
    if (index == 0) {
        info = nullptr;
        return Tavo::eNotImplementedYet;
    }
    if (manager->getEntry(index, info, false) != Tavo::eOk)
        info = nullptr;
    return Tavo::eKeyNotFound;
}

bool externalReferenceModified(KtDbBlockTableRecord *block, bool skipUpdate, bool &modified)
{
    modified = true;
    if (!block || !block->isFromExternalReference())
        return false;
    KtFileDependencyInfo *info = nullptr;
    const Tavo::ErrorStatus status = getXrefFileDependencyInfo(block, skipUpdate, info);
    if (status == Tavo::eNotImplementedYet)
        return true;
    if (status != Tavo::eOk)
        return false;
    if (!info)
        return true;
    KtDbObjectId blockId = block->objectId();
    KtDbDatabase *host = blockId.convertToRedirectedId().database();
    if (host) {
        const KtDbDate update = host->tdupdate();
        short month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0, milli = 0;
        update.getDate(month, day, year);
        update.getTime(hour, minute, second, milli);
        const std::int32_t hostStamp = tavoFileTimeStamp(year, month, day, hour, minute, second);
        const std::int64_t newer = std::int64_t(info->timeStamp) - std::int64_t(hostStamp);
        modified = newer > 10;
    }
    return info->isModified;
}

KtDbBlockTableRecord *ktdbGetCurSpace()
{
    KtDbDatabase *db = ktdbWorkingDatabase();
    KtDbBlockTable *table = nullptr;
    if (!db || db->getBlockTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return nullptr;
    const wchar_t *name = db->tilemode() ? L"*Model_Space" : L"*Paper_Space";
    KtDbBlockTableRecord *block = nullptr;
    if (table->getAt(name, block, KtDb::kForRead, false) != Tavo::eOk)
        block = nullptr;
    (void)table->close();
    return block;
}

Tavo::ErrorStatus getSymbolId(KtDbSymbolUtilities::eSymbolTblType kind, const wchar_t *name,
                              KtDbObjectId &id, KtDbDatabase *database)
{
    const KtDbSymbolUtilities::Services *services = ktdbGetSymbolSvc();
    if (!name || !database || !services)
        return Tavo::eInvalidInput;
    std::unique_ptr<KtDbSymbolUtilities::SymbolTableExIterator> it(
            KtDbSymbolUtilities::newSymbolTableExIterator(kind, database, 0, nullptr, false));
    if (!it)
        return Tavo::eInvalidInput;
    (void)it->createIterator(database);
    it->prepare(nullptr);
    bool found = false;
    for (; !found && !it->done(); it->step()) {
        KtDbSymbolTableRecord *record = nullptr;
        if (it->record(record, KtDb::kForRead) != Tavo::eOk || !record)
            continue;
        const wchar_t *recordName = nullptr;
        if (record->getName(recordName) == Tavo::eOk && recordName
            && services->compareSymbolName(recordName, name) == 0) {
            id = record->objectId();
            found = true;
        }
        (void)record->close();
    }
    (void)it->close();
    // Finding nothing is no success: the caller would go on with an id it never got.
    return found ? Tavo::eOk : Tavo::eKeyNotFound;
}

void tavoEraseEntity(KtDbObjectId id)
{
    KtDbEntity *entity = nullptr;
    if (ktdbOpenObjectAs(id, entity, KtDb::kForRead) != Tavo::eOk || !entity)
        return;
    if (TavoGraphics *graphics = GetActiveGraphics()) {
        if (ITavoGripManager *grips = graphics->gripManager())
            (void)grips->removeDrawableGrip(entity->drawable());
    }
    if (entity->upgradeOpen() != Tavo::eOk) {
        (void)entity->close();
        return;
    }
    if (entity->erase(true) != Tavo::eOk) {
        (void)entity->downgradeOpen();
        (void)entity->close();
        return;
    }
    KtDbDatabase *db = entity->database();
    KtDbObjectId ownerId = entity->ownerId();
    KtGsModel *model = db ? db->gsModel() : nullptr;
    if (model && !ownerId.isNull()) {
        KtDbDatabase *ownerDb = ownerId.database();
        KtDbBlockTable *table = nullptr;
        if (ownerDb && ownerDb->getBlockTable(table, KtDb::kForRead) == Tavo::eOk && table) {
            KtDbObjectId parent = ownerId;
            // An entity of an external reference's model space is drawn under the reference's
            // block of the host drawing.
            if (ownerDb != db && !ownerDb->xrefBlockId().isNull()
                && ownerId == table->modelSpaceId())
                parent = ownerDb->xrefBlockId();
            (void)table->close();
            model->onErased(entity->drawable(), parent);
        }
    }
    (void)entity->close();
}

KtDbLock *pvGetDbLockFromCurDatabase()
{
    KtDbDatabase *db = ktdbWorkingDatabase();
    const KtDbImpDatabase *imp = db ? KtDbSystemInternals::getImpDatabase(db) : nullptr;
    return imp ? imp->lock() : nullptr;
}

int ktedConvertLW2PixelWidth(KtDb::LineWeight lineweight)
{
    return convertLWtoPixel(static_cast<int>(lineweight));
}

Tavo::ErrorStatus getTavoStartInDir(wchar_t *buffer, int capacity)
{
    TavoInternalServices *internal = s_pServices ? s_pServices->tavoInternalServices() : nullptr;
    const wchar_t *folder = internal ? internal->getWorkingProgramDirectory() : nullptr;
    return copyWhenRoom(folder, buffer, capacity);
}

Tavo::ErrorStatus searchFileUsingTavoPath(const wchar_t *name, const wchar_t *ext, int capacity,
                                          wchar_t *result)
{
    if (!name)
        return Tavo::eInvalidInput;
    wchar_t url[2048] = {};
    if (s_pServices && s_pServices->isRemoteFile(name, url))
        return copyWhenRoom(name, result, capacity);
    KtString found;
    if (!TavoFindPathNameUtil::SearchFile(2, name, ext, found, 7))
        return Tavo::eFilerError;
    return copyWhenRoom(found.kwszPtr(), result, capacity);
}

int invokeMTextEditorForTable(KtDbMText *&mtext, int &result)
{
    return g_invokeMTextEditorPtr ? g_invokeMTextEditorPtr(mtext, KtDbObjectId(), true, result) : 0;
}

int invokeDataTypeDialog(KtValue &value, KtDbDatabase *database, CWnd *parent)
{
    return g_invokeDataTypeDialogPtr ? g_invokeDataTypeDialogPtr(value, database, parent) : 0;
}

int invokeTextStyleDialog(KtDbDatabase *database, CStdStr<wchar_t> name)
{
    return g_invokeTextStyleDialogPtr ? g_invokeTextStyleDialogPtr(database, name) : 0;
}

void ktutBuildLogicalPalette(TavoWinData *) {}

void enableMainWnds(bool, bool) {}

void _setHasScrollBars(bool) {}

int tavoShowGripTips(CPoint &, const wchar_t *)
{
    return 0;
}
