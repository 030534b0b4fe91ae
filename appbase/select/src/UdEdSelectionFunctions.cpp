// The selection functions of the internal interface layer.
#include "UdEdSelectionFunctions.h"

#include "KtApImpDocument.h"
#include "KtDbEntity.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbObjectPointer.h"
#include "KtEdFlatFunctions.h"
#include "KtRxModuleGlobal.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoGraphics.h"
#include "TavoPickfirstProc.h"
#include "TavoPromptStatus.h"
#include "TavoResBuf.h"
#include "TavoSelectSet.h"
#include "TavoSelectSetList.h"

#include <memory>
#include <string>
#include <vector>

#include "IOrelSysvarManager.h"
#include "OrelInterfaceGetters.h"
#include "TgString.h"
#include "UdEdSelectionSet.h"

namespace {

// The pickfirst process's clear action.
constexpr int kSSGetPickfirstClear = 7;

KtDbDatabase *ssgetWorkingDatabase()
{
    return s_pServices ? s_pServices->workingDatabase() : nullptr;
}

// The named set of the application's list, or null.
TavoSelectSet *ssgetNamedSet(const long long name[2])
{
    TavoSelectSet *set = nullptr;
    return ktdbGetSelectionSetByHqsName(&set, name) ? set : nullptr;
}

void ssgetDeleteNamedSet(const long long name[2])
{
    // The unlock below runs on each path, also when the list is missing, so no early return may be
    // put between it and getInstance.
    TavoSSListSmartPtr *handle = TavoSelectSetListManager::getInstance();
    if (TavoSelectSetList *list = handle ? handle->getDataPtr() : nullptr)
        list->delSelectSet(name);
    TavoSelectSetListManager::unlock();
}

// The entity an entry stands for: the entity picked inside its main entity, else the main one.
KtDbObjectId ssgetEntityId(const KtDbObjectId &mainId, const KtDbObjectId &subentId)
{
    return subentId.isNull() ? mainId : subentId;
}

// A system variable read as an integer; false when it cannot be read.
bool ssgetIntVar(const wchar_t *name, int &value)
{
    IOrelSysvarManager *sysvars = getSysvarManager();
    return sysvars && sysvars->getVar(name, value, nullptr) == Tavo::RTNORMAL;
}

// A new facade on database that owns a copy of set.
UdEdSelectionSet *ssgetOwningCopy(KtDbDatabase *database, const TavoSelectSet &set)
{
    // Made without a set, the facade gets an empty one of its own, which is then filled by
    // assignment. Passing set to createObject would only borrow it and leave the facade pointing
    // at a deleted set later.
    UdEdSelectionSet *facade = UdEdSelectionSet::createObject(database, nullptr);
    if (facade && facade->getSrcSelectSet())
        *facade->getSrcSelectSet() = set;
    return facade;
}

// Drops the entries whose entity lies on a locked layer (unless takeLocked) or, else, on a layer
// that is off (unless takeOff).
void ssgetDropByLayerState(TavoSelectSet &result, bool takeOff, bool takeLocked)
{
    // Matches are collected first and removed after the walk, because removing during it would
    // shift the later positions and skip entries. An entry stays when its id is null or erased, or
    // when its entity or layer cannot be opened.
    std::vector<std::pair<KtDbObjectId, KtDbObjectId>> marked;
    for (std::int32_t position = 0; position < result.length(); ++position) {
        KtDbObjectId mainId;
        KtDbObjectId subentId;
        if (!result.getAt(position, mainId, subentId))
            continue;
        const KtDbObjectId entityId = ssgetEntityId(mainId, subentId);
        if (entityId.isNull() || entityId.isErased())
            continue;
        KtDbObjectPointer<KtDbEntity> entity(entityId, KtDb::kForRead);
        if (entity.openStatus() != Tavo::eOk)
            continue;
        KtDbObjectPointer<KtDbLayerTableRecord> layer(entity->layerId(), KtDb::kForRead);
        if (layer.openStatus() != Tavo::eOk)
            continue;
        if ((!takeLocked && layer->isLocked()) || (!takeOff && layer->isOff()))
            marked.emplace_back(mainId, subentId);
    }
    for (const auto &entry : marked)
        (void)result.remove(entry.first, entry.second);
}

} // namespace

// Runs the selection, which leaves its result as a named set in the application's list, drops
// entries by layer state, updates the active set and hands out an owning copy. The named set is
// only a carrier: it is copied first and freed afterwards. On RTNORMAL the caller owns output.
int orelSelectEntities(const wchar_t *mode, const void *firstPoint, const double *secondPoint,
                       const resbuf *filter, KtDbDatabase *database, UdEdSelectionSet *&output,
                       bool takeOff, bool takeLocked, bool, bool merge,
                       const PvVector<SubentityData> *,
                       const std::map<KtDbObjectId, KtDbObjectId> *, bool, bool)
{
    output = nullptr;
    // ":R" (or ":r") asks for the entities on locked layers as well: at the start it is cut off
    // and nothing is excluded; elsewhere it is cut out and the take-locked flag decides.
    std::wstring selectMode = mode ? mode : L"";
    int exclusion = takeLocked ? 0 : 0x1;
    if (selectMode.compare(0, 2, L":r") == 0 || selectMode.compare(0, 2, L":R") == 0) {
        selectMode.erase(0, 2);
        exclusion = 0;
    } else {
        std::size_t at = selectMode.find(L":R");
        if (at == std::wstring::npos)
            at = selectMode.find(L":r");
        if (at != std::wstring::npos)
            selectMode.erase(at, 2);
    }

    long long name[2] = {0, 0};
    const int status = ktedSSGetImpl(mode ? selectMode.c_str() : nullptr, firstPoint, secondPoint,
                                     filter, name, exclusion);
    TavoSelectSet *named = status == Tavo::RTNORMAL ? ssgetNamedSet(name) : nullptr;
    // The database is tested only after the selection has run, so a named set may already exist
    // and has to be freed here. A status other than RTNORMAL also ends here as RTFAILED.
    if (!database || !named) {
        if (named)
            ssgetDeleteNamedSet(name);
        return Tavo::RTFAILED;
    }

    if (!takeOff || !takeLocked)
        ssgetDropByLayerState(*named, takeOff, takeLocked);
    // With merge the picks are added to the active set, otherwise they replace its contents.
    // output is copied from named in either case, so after a merge it holds the new picks and not
    // the whole active set.
    if (TavoSelectSet *active = GetActiveSelectionSetNoConst()) {
        if (merge)
            active->merge(active, named);
        else
            *active = *named;
    }
    output = ssgetOwningCopy(database, *named);
    ssgetDeleteNamedSet(name);
    return output ? Tavo::RTNORMAL : Tavo::RTFAILED;
}

// Gives the result of orelSelectEntities a fresh name in the application's list. The facade is a
// go-between that is deleted on return, and name is written only on success, so a caller's preset
// value survives a failure.
int udedSSGet(const wchar_t *mode, const void *firstPoint, const double *secondPoint,
              const resbuf *filter, std::int64_t name[2], bool takeOff, bool takeLocked, bool merge,
              bool longTransactionCheck)
{
    // A named set without a name to hand out could never be freed.
    if (!name)
        return Tavo::RTFAILED;
    try {
        UdEdSelectionSet *facade = nullptr;
        const int status = orelSelectEntities(
                mode, firstPoint, secondPoint, filter, ssgetWorkingDatabase(), facade, takeOff,
                takeLocked, false, merge, nullptr, nullptr, longTransactionCheck, false);
        std::unique_ptr<UdEdSelectionSet> owned(facade);
        if (status != Tavo::RTNORMAL || !owned)
            return status;
        TavoSelectSet *source = owned->getSrcSelectSet();
        TavoSSListSmartPtr *handle = TavoSelectSetListManager::getInstance();
        TavoSelectSetList *list = handle ? handle->getDataPtr() : nullptr;
        long long newName[2] = {0, 0};
        const TavoSelectSet *added = list && source ? list->addSelectSet(source, newName) : nullptr;
        TavoSelectSetListManager::unlock();
        if (!added)
            return Tavo::RTFAILED;
        name[0] = newName[0];
        name[1] = newName[1];
        return Tavo::RTNORMAL;
    } catch (...) {
        return Tavo::RTFAILED;
    }
}

namespace {

// marker must be given in upper case, since only text is folded. The folding covers a to z and
// does not depend on the locale: "_x:u" becomes "_X:U" and contains ":U".
bool ssgetContainsNoCase(const wchar_t *text, const wchar_t *marker)
{
    std::wstring upper = text ? text : L"";
    for (wchar_t &c : upper)
        c = c >= L'a' && c <= L'z' ? wchar_t(c - L'a' + L'A') : c;
    return upper.find(marker) != std::wstring::npos;
}

// The pickfirst set as the selection: RTNORM with output holding what PICKFIRST lets through.
int ssgetFromPickfirst(const resbuf *filter, UdEdSelectionSet *&output)
{
    // The pickfirst set is emptied only when something was taken from it. With PICKFIRST at 0 or
    // unreadable nothing is copied and the call fails. output can then be a non-null empty facade,
    // which is still the caller's to delete.
    TavoPickfirstProc *process = tavoGetPickfirstProc();
    TavoSelectSet *pickfirst = process ? process->pickfirstSet() : nullptr;
    if (!pickfirst || pickfirst->isEmpty())
        return Tavo::RTFAILED;
    KtDbObjectId first;
    (void)pickfirst->getAt(0, first);
    // This facade borrows the pickfirst set, so its deletion at the end leaves the set alone. The
    // first entry's main id supplies the database.
    std::unique_ptr<UdEdSelectionSet> pickfirstFacade(
            UdEdSelectionSet::createObject(first.database(), pickfirst));
    output = UdEdSelectionSet::createObject(ssgetWorkingDatabase(), nullptr);
    if (!pickfirstFacade || !output)
        return Tavo::RTFAILED;

    int pickfirstOn = 0;
    if (ssgetIntVar(L"PICKFIRST", pickfirstOn) && pickfirstOn != 0) {
        if (!filter) {
            output->append(pickfirstFacade.get(), nullptr);
        } else {
            for (std::int32_t position = 0; position < pickfirst->length(); ++position) {
                KtDbObjectId mainId;
                KtDbObjectId subentId;
                if (!pickfirst->getAt(position, mainId, subentId))
                    continue;
                const KtDbObjectId entityId = ssgetEntityId(mainId, subentId);
                if (entityId.isNull() || entityId.isErased())
                    continue;
                {
                    KtDbObjectPointer<KtDbEntity> entity(entityId, KtDb::kForRead);
                    if (entity.openStatus() != Tavo::eOk)
                        continue;
                }
                if (pickfirstFacade->entityMatchFilter(entityId, filter))
                    (void)output->append(mainId, subentId);
            }
        }
    }
    if (output->isEmpty())
        return Tavo::RTFAILED;
    (void)process->doAction(kSSGetPickfirstClear);
    pickfirst->clear();
    return Tavo::RTNORMAL;
}

} // namespace

// A mode with ":U" or ":V" and no usable prompt is answered from the pickfirst set at once.
// Otherwise the selection goes through the form above that returns a name; that named set is
// unhighlighted on request, copied into output and freed. The caller owns output.
int udedSSGet(const wchar_t *prompt, const wchar_t *mode, const void *firstPoint,
              const double *secondPoint, const resbuf *filter, UdEdSelectionSet *&output,
              bool takeOff, bool takeLocked, bool merge, bool removeProxies, bool *unhighlighted,
              bool, bool unhighlight, bool longTransactionCheck)
{
    if (unhighlighted)
        *unhighlighted = false;
    output = nullptr;

    const bool pickfirstMode = ssgetContainsNoCase(mode, L":U") || ssgetContainsNoCase(mode, L":V");
    // A mode that already holds ":$" brings its own prompt arguments, so nothing is added to it. A
    // usable prompt wins over the pickfirst route, as it is tested first below.
    const bool promptMode =
            prompt && *prompt && !(mode && std::wstring(mode).find(L":$") != std::wstring::npos);

    // The prompt reaches the ":$" option as the add prompt of a two-string list; the remove
    // prompt is empty. The mode is joined without a length limit.
    std::wstring selectMode = mode ? mode : L"";
    resbuf *prompts = nullptr;
    if (promptMode) {
        selectMode += L":$";
        prompts = ktutBuildList(RB_STRING, prompt, RB_STRING, L"", 0);
        if (!prompts)
            return Tavo::RTFAILED;
        // The first-point argument doubles as the carrier of the prompt list, so the caller's own
        // first point is not passed on. The list must live until the selection returns.
        firstPoint = prompts;
    } else if (pickfirstMode) {
        return ssgetFromPickfirst(filter, output);
    }

    std::int64_t name[2] = {0, 0};
    // With the prompt "Pick" and a null mode the text passed is ":$"; null is passed when there is
    // neither a usable prompt nor a mode. The prompt list is released before the status is looked
    // at, so a failed selection does not leak it.
    const int status =
            udedSSGet(promptMode || mode ? selectMode.c_str() : nullptr, firstPoint, secondPoint,
                      filter, name, takeOff, takeLocked, merge, longTransactionCheck);
    (void)ktutRelRb(prompts);
    if (status != Tavo::RTNORMAL)
        return status;
    // std::int64_t and long long can be distinct types of the same width, so the name is copied by
    // value and not cast through a pointer.
    const long long namedName[2] = {name[0], name[1]};
    TavoSelectSet *named = ssgetNamedSet(namedName);
    if (!named)
        return Tavo::RTNORMAL;

    int highlight = 0;
    TavoGraphics *graphics = GetActiveGraphics();
    // Bit 0 of HIGHLIGHT decides. The named set has to be unhighlighted while it still exists, and
    // unhighlighted reports true only if the call was really made.
    if (unhighlight && ssgetIntVar(L"HIGHLIGHT", highlight) && (highlight & 1) && graphics) {
        graphics->highlightSelectionSet(named, false);
        if (unhighlighted)
            *unhighlighted = true;
    }
    output = ssgetOwningCopy(ssgetWorkingDatabase(), *named);
    ssgetDeleteNamedSet(namedName);
    if (TavoPickfirstProc *process = tavoGetPickfirstProc())
        (void)process->doAction(kSSGetPickfirstClear);
    // Removal by name compares DXF names: proxy entities go by theirs.
    if (removeProxies && output)
        (void)output->remove(TgString(L"ACAD_PROXY_ENTITY"));
    return output ? Tavo::RTNORMAL : Tavo::RTFAILED;
}

// Gives null as soon as one link of the chain is missing. The result points at the list kept in
// the document's data, so the caller must not delete it.
KtArray<KtDbObjectId> *tavoLastErasedEntityList(KtApDocument *document)
{
    KtApImpDocument *imp = document ? KtApImpDocument::cast(document) : nullptr;
    TavoDocContext *context = imp ? imp->getDocContext() : nullptr;
    TavoDocData *data = context ? ktedDocDataByDocContext(context) : nullptr;
    return data ? &data->lastErasedEntityList() : nullptr;
}
