// The selection functions of the function interface that the selection code answers itself:
// selecting by mode string, picking one entity and picking one entity nested in references.
#include "KtDbBlockReference.h"
#include "KtDbDatabase.h"
#include "KtDbDimension.h"
#include "KtDbEntity.h"
#include "KtDbGroup.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbUcsConversion.h"
#include "KtEdFlatFunctions.h"
#include "KtEdInputPointManager.h"
#include "KtGeMatrix3d.h"
#include "KtRxModuleGlobal.h"
#include "PvMorvaResource.h"
#include "PvSysvarAccess.h"
#include "PvSysvarValue.h"
#include "TavoAcquireInput.h"
#include "TavoDocContext.h"
#include "TavoEntSelectorEx.h"
#include "TavoGlobalVars.h"
#include "TavoObtainSelectionSet.h"
#include "TavoPromptStatus.h"
#include "TavoResBuf.h"
#include "TavoResourceManager.h"
#include "TavoSelectSetList.h"
#include "TavoSelectorParamsEx.h"

int ktedSSGetImpl(const wchar_t *mode, const void *firstPoint, const void *secondPoint,
                  const resbuf *filter, long long name[2], int initialExclusion)
{
    if (!name)
        return Tavo::RTREFUSED;
    TavoAppResourceScope strings;
    TavoObtainSelectionSet selection(TavoSSGetArgument::raw(firstPoint),
                                     TavoSSGetArgument::raw(secondPoint), mode, filter);
    if (initialExclusion)
        (void)selection.addInitRejectFlag(initialExclusion);
    // The engine answers RTNONE only for a null reply.
    const int status = selection.doObtainSelectionSet();
    if (status != Tavo::RTNORMAL)
        return status;
    TavoSSListSmartPtr *handle = TavoSelectSetListManager::getInstance();
    TavoSelectSetList *list = handle ? handle->getDataPtr() : nullptr;
    const TavoSelectSet *named = list ? list->addSelectSet(&selection.result(), name) : nullptr;
    TavoSelectSetListManager::unlock();
    return named ? Tavo::RTNORMAL : Tavo::RTFAILED;
}

namespace {

/// The default prompt of a pick: "\nSelect object: ".
KtString ssPickPrompt(const wchar_t *prompt)
{
    return prompt ? KtString(prompt) : pvGetMorvaResourceString(5286);
}

void ssResetInput()
{
    if (TavoAcquireInput *input = tavoGetAcquireInput(GetTavoAppCtxActiveDocContext()))
        input->resetContext();
}

void ssCopyMatrix(const KtGeMatrix3d &matrix, double xform[4][4])
{
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            xform[row][column] = matrix(row, column);
    }
}

/// Puts the entity name of id in front of the chain.
void ssPrependName(resbuf *&chain, const KtDbObjectId &id)
{
    resbuf *name = ktutNewRb(RB_ENAME);
    if (!name)
        return;
    if (ktdbGetHqsName(name->resval.rlname, id) != Tavo::eOk)
        ktdbInitHqsNameKey(name->resval.rlname);
    name->rbnext = chain;
    chain = name;
}

/// The transform of an entity that places other entities: a block reference or a dimension;
/// false for any other.
bool ssContainerTransform(const KtDbObjectId &id, KtGeMatrix3d &xform, bool anyEntity)
{
    KtDbEntity *entity = nullptr;
    if (ktdbOpenObjectAs(id, entity, KtDb::kForRead) != Tavo::eOk || !entity)
        return false;
    const bool container = anyEntity || KtDbBlockReference::cast(entity) != nullptr
                           || KtDbDimension::cast(entity) != nullptr;
    const bool made = container && entity->getCompoundObjectTransform(xform) == Tavo::eOk;
    (void)entity->close();
    return made;
}

} // namespace

void getFullTransAndFullPath(const selected_entity &member, KtGeMatrix3d &xform,
                             resbuf *&containers)
{
    xform = KtGeMatrix3d::kIdentity;
    containers = nullptr;
    KtGeMatrix3d step;
    if (!member.nestedPath.isEmpty()) {
        // From the outermost container inwards; the list runs from the innermost outwards.
        for (const KtDbObjectId &id : member.nestedPath) {
            if (!ssContainerTransform(id, step, false))
                continue;
            xform.postMultBy(step);
            ssPrependName(containers, id);
        }
    } else if (ssContainerTransform(member.mainId, step, true)) {
        xform.postMultBy(step);
    }
}

int ktedEntSel(const wchar_t *prompt, long long name[2], double point[3])
{
    if (!name || !point)
        return Tavo::RTFAILED;
    TavoAppResourceScope strings;
    const KtString text = ssPickPrompt(prompt);
    TavoObtainSelectionSet selection;
    int status = selection.doSingleSelectionSet(text.kwszPtr(), name, point);
    if (status == Tavo::RTNONE)
        status = Tavo::RTFAILED;
    ssResetInput();
    return status;
}

int ktedNEntSelBaseImpl(const wchar_t *prompt, long long name[2], double point[3],
                        const double *pickPoint, double xform[4][4], resbuf **containers,
                        unsigned int extraFlags, std::int32_t *gsMarker)
{
    if (!name || !point || !xform || !containers)
        return Tavo::RTFAILED;
    if (ktedIsDragging())
        return Tavo::RTREFUSED;
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    if (!context)
        return Tavo::RTFAILED;
    *containers = nullptr;
    TavoAppResourceScope strings;

    TavoEntSelectorEx selector;
    selector.SetSelectorQueryFlags(0xB000);
    const KtString text = ssPickPrompt(prompt);
    TavoAcquireInput *documentInput = tavoGetAcquireInput(context);
    const std::wstring keywords = documentInput ? documentInput->keywordList() : std::wstring();
    // A given point is picked without asking.
    TavoSelectorParamsEx given(nullptr, TavoSelUtil::kMarkPoint, pickPoint);
    given.literal = L".";
    TavoEntSelectorRequest request(text.kwszPtr(), keywords.c_str(), 257, 1022,
                                   pickPoint ? &given : nullptr);
    if (selector.doAcquireUserInput(request) == 3) {
        ssResetInput();
        if (selector.getInputKeyWordsIdx() > 0)
            return Tavo::RTKWORD;
        if (selector.isUserInputCancel()) {
            tavoSetErrno(52);
            return Tavo::RTCANCELLED;
        }
        if (selector.wasNullInput()) {
            tavoSetErrno(52);
            return Tavo::RTNONE;
        }
        return Tavo::RTFAILED;
    }

    request.updateQueryExcludeOption(0xB000, 768);
    TavoSelectSet &selected = selector.currentSet();
    // The query answers how many kinds of outcome the pick had: none is "nothing found", one is
    // a hit, more cannot be handed back as a single entity.
    const int outcomes = selector.doQuerySelectSet(&selected, request);
    const selected_entity *member = nullptr;
    if (outcomes > 0 && selected.length() > 0)
        member = selected.getAt(selected.length() - 1);
    if (!member || member->mainId.isNull()) {
        tavoSetErrno(7);
        ssResetInput();
        return Tavo::RTFAILED;
    }
    if (outcomes > 1) {
        ssResetInput();
        return Tavo::RTFAILED;
    }

    if (gsMarker)
        *gsMarker = std::int32_t(member->gsMarker);
    const KtDbObjectId hit = member->subentId.isNull() ? member->mainId : member->subentId;
    if (ktdbGetHqsName(name, hit) != Tavo::eOk) {
        ssResetInput();
        return Tavo::RTFAILED;
    }
    const KtGePoint3d &picked = selector.lastPickPoint();
    point[0] = picked.x;
    point[1] = picked.y;
    point[2] = picked.z;

    KtGeMatrix3d matrix;
    resbuf *path = nullptr;
    getFullTransAndFullPath(*member, matrix, path);
    if (extraFlags == 1) {
        KtDbDatabase *db = s_pServices ? s_pServices->workingDatabase() : nullptr;
        const KtDbObjectId viewport = db ? ktdbGetCurVportId(db) : KtDbObjectId();
        if (!viewport.isNull()) {
            resbuf *last = nullptr;
            ssPrependName(last, viewport);
            ktutInsertResBuf(path, last);
        }
    }
    ssCopyMatrix(matrix, xform);
    *containers = path;

    if (KtEdImpInputPointManager *points = ktedInputPointManagerOf(context->document()))
        points->notifyEndNentsel(Tavo::RTNORMAL, hit, picked, matrix, path, nullptr);
    ssResetInput();
    return Tavo::RTNORMAL;
}

int ktedNEntSelPEx(const wchar_t *prompt, long long name[2], double point[3], int pick,
                   double xform[4][4], resbuf **containers, unsigned int extraFlags,
                   std::int32_t *gsMarker)
{
    return ktedNEntSelBaseImpl(prompt, name, point, pick && point ? point : nullptr, xform,
                               containers, extraFlags, gsMarker);
}

int ktedNEntSelP(const wchar_t *prompt, long long name[2], double point[3], int pick,
                 double xform[4][4], resbuf **containers)
{
    return ktedNEntSelPEx(prompt, name, point, pick, xform, containers, 0, nullptr);
}

int ktedNEntSel(const wchar_t *prompt, long long name[2], double point[3], double xform[4][3],
                resbuf **containers)
{
    if (!xform)
        return Tavo::RTFAILED;
    double full[4][4] = {};
    const int status =
            ktedNEntSelBaseImpl(prompt, name, point, nullptr, full, containers, 0, nullptr);
    if (status == Tavo::RTNORMAL) {
        // Row i holds column i of the whole matrix.
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 3; ++column)
                xform[row][column] = full[column][row];
        }
    }
    return status;
}

namespace {

/// Writes a 16-bit system variable through the variable table; false when it is refused.
bool ssSetShortVar(const wchar_t *name, short value)
{
    resbuf number{};
    number.restype = RB_SHORT;
    number.resval.rint = value;
    const PvSysvarLink *row = tavoFindSysvarData(name);
    return row && tavoSetSysvar(row, &number) == RS_NORMAL;
}

} // namespace

int ktedRemoveEntsFromGroup(const KtDbObjectId &group, long long set[2])
{
    // Members are picked one by one, not through their group.
    short pickstyle = 0;
    const bool restore = tavoGetShortSysvar(L"PICKSTYLE", pickstyle) && pickstyle != 0
                         && ssSetShortVar(L"PICKSTYLE", 0);

    KtArray<KtDbObjectId> members(0, 8);
    KtDbGroup *opened = nullptr;
    if (ktdbOpenObjectAs(group, opened, KtDb::kForRead) == Tavo::eOk && opened) {
        (void)opened->allEntityIds(members);
        (void)opened->close();
    }
    TavoSelectorParamsEx params;
    params.group = group;
    TavoEntSelectorRequest request(TavoEntSelectorRequest::kModeGroupRemove, 512, 0, nullptr,
                                   nullptr, nullptr, &params);
    TavoEntSelectorEx selector;
    const TavoSelectSet *kept = selector.executeEntSelection(request);
    if (kept && set) {
        // What the user took out: the members the selection no longer holds.
        TavoSSListSmartPtr *handle = TavoSelectSetListManager::getInstance();
        TavoSelectSetList *list = handle ? handle->getDataPtr() : nullptr;
        if (TavoSelectSet *removed = list ? list->newSelectSet(set) : nullptr) {
            for (int i = 0; i < members.length(); ++i) {
                if (!const_cast<TavoSelectSet *>(kept)->findMain(members[i]).isValid())
                    removed->append(members[i]);
            }
        }
        TavoSelectSetListManager::unlock();
    }
    selector.dehlSelected(true);
    if (restore)
        (void)ssSetShortVar(L"PICKSTYLE", pickstyle);
    return 1;
}
