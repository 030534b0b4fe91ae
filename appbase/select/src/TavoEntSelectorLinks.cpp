// The selection prompt's links to the selection sets, the selection context and its modes, the
// selector inputs, the mode-string parameters and the window request.
#include "TavoEntSelectorLinks.h"

#include "ITavoDoEntSelect.h"
#include "KtDbGroup.h"
#include "KtDbOpenObjectAs.h"
#include "PvMorvaResource.h"
#include "TavoAcquireInput.h"
#include "TavoDoEntSelectContext.h"
#include "TavoEntSelector.h"
#include "TavoEntitySelectorInput.h"
#include "TavoGraphics.h"
#include "TavoResourceManager.h"
#include "TavoSelectSet.h"
#include "TavoSelectSetList.h"
#include "TavoSelectedEntInfo.h"
#include "TavoSelectorParamsEx.h"

#include <memory>

// ---- Mode-string parameters --------------------------------------------------------------------

int entSelectorParamsMark(const TavoSelectorParamsEx *params)
{
    return params ? int(params->mark) : -1;
}

KtString entSelectorParamsLiteral(const TavoSelectorParamsEx *params)
{
    return params ? params->literal : KtString();
}

const double *entSelectorParamsFirstPoint(const TavoSelectorParamsEx *params)
{
    return params ? params->firstPoint : nullptr;
}

const double *entSelectorParamsSecondPoint(const TavoSelectorParamsEx *params)
{
    return params ? params->secondPoint : nullptr;
}

resbuf *entSelectorParamsFilter(const TavoSelectorParamsEx *params)
{
    return params ? params->filter : nullptr;
}

const KtArray<KtGePoint3d> *entSelectorParamsPoints(const TavoSelectorParamsEx *params)
{
    return params ? &params->points : nullptr;
}

KtDbObjectId entSelectorParamsGroup(const TavoSelectorParamsEx *params)
{
    return params ? params->group : KtDbObjectId();
}

void entSelectorParamsDropMark(TavoSelectorParamsEx *params)
{
    if (!params)
        return;
    params->mark = TavoSelUtil::kMarkNone;
    params->literal = KtString();
}

// ---- Selection sets ----------------------------------------------------------------------------

namespace {

// The entry at index of a set that is only read; reading compacts the set, which changes
// nothing that a reader sees.
const selected_entity *entSelectorEntry(const TavoSelectSet &set, int index)
{
    return const_cast<TavoSelectSet &>(set).getAt(index);
}

} // namespace

void entSelectorSetAppendId(TavoSelectSet &set, const KtDbObjectId &id)
{
    set.append(id);
}

void entSelectorSetMerge(TavoSelectSet &target, const TavoSelectSet &source)
{
    if (&target == &source)
        return;
    target.merge(&target, &source);
}

int entSelectorSetFindEntry(const TavoSelectSet &set, const TavoSelectSet &from, int index)
{
    const selected_entity *entry = entSelectorEntry(from, index);
    if (!entry)
        return -1;
    return set.find(entry->mainId, entry->subentId, entry->gsMarker);
}

void entSelectorSetAppendEntry(TavoSelectSet &set, const TavoSelectSet &from, int index)
{
    if (const selected_entity *entry = entSelectorEntry(from, index))
        (void)set.append(entry);
}

void entSelectorSetRemoveAt(TavoSelectSet &set, int index)
{
    (void)set.removeAt(index);
}

const TavoSelectSet *entSelectorNamedSet(const long long *name)
{
    TavoSelectSet *set = nullptr;
    if (!name || ktdbGetSelectionSetByHqsName(&set, name) != 1)
        return nullptr;
    return set;
}

int entSelectorPreloadGroup(TavoSelectSet &output, const KtDbObjectId &group)
{
    if (group.isNull())
        return 0;
    KtDbGroup *opened = nullptr;
    if (ktdbOpenObjectAs(group, opened, KtDb::kForRead) != Tavo::eOk || !opened)
        return 0;
    KtArray<KtDbObjectId> members;
    (void)opened->allEntityIds(members);
    (void)opened->close();
    int count = 0;
    for (int i = 0; i < members.length(); ++i) {
        const KtDbObjectId id = members[i];
        if (id.isNull() || id.isErased() || output.findMain(id).isValid())
            continue;
        KtDbObject *member = nullptr;
        if (ktdbOpenKtDbObject(member, id, KtDb::kForRead, false) != Tavo::eOk || !member)
            continue;
        (void)member->close();
        TavoSelectedEntInfo *info = TavoSelectedEntInfo::create();
        if (info)
            info->selType = 5;
        output.select(id, KtDbObjectId(), -1, info, nullptr);
        ++count;
    }
    return count;
}

// ---- Selection context and modes ---------------------------------------------------------------

TavoDoEntSelectContext *entSelectorNewContext(TavoEntSelectParameter &parameter,
                                              TavoAcquireInput *input)
{
    auto *context = new TavoDoEntSelectContext(&parameter);
    context->setRequester(input);
    return context;
}

void entSelectorDeleteContext(TavoDoEntSelectContext *context)
{
    delete context;
}

void entSelectorContextSetQueryFlags(TavoDoEntSelectContext *context, int flags)
{
    if (context)
        context->setQueryFlags(flags);
}

void entSelectorContextResetCounts(TavoDoEntSelectContext *context)
{
    if (!context)
        return;
    context->setFoundCount(0);
    context->setNotInCurrentSpaceCount(0);
    context->setOverallViewportCount(0);
    context->excludeContext().reset();
}

void entSelectorContextSetFilter(TavoDoEntSelectContext *context, resbuf *filter)
{
    if (context)
        context->excludeContext().setFilterRb(filter);
}

void entSelectorContextSetPickPoint(TavoDoEntSelectContext *context, const KtGePoint3d &point)
{
    if (context)
        context->setPickPoint(point);
}

void entSelectorContextSetFound(TavoDoEntSelectContext *context, int found)
{
    if (context)
        context->setFoundCount(found);
}

int entSelectorContextUpdateSelType(TavoDoEntSelectContext *context, TavoAcquireInput *input)
{
    if (context)
        return context->updateSelType();
    if (input && input->pickedSelectionSet())
        return 5;
    return input && input->isShiftHolding() ? 9 : 10;
}

const TavoSelectSet *entSelectorContextResult(TavoDoEntSelectContext *context)
{
    return context ? &context->resultSet() : nullptr;
}

void entSelectorContextCounts(TavoDoEntSelectContext *context, EntSelectorCounts &counts)
{
    counts = EntSelectorCounts();
    if (!context)
        return;
    const TavoEntExcludeContext &exclusion = context->excludeContext();
    counts.found = context->foundCount();
    counts.locked = exclusion.excludeCounts(TavoSelUtil::kExcludeLayerLocked);
    counts.filtered = exclusion.excludeCounts(TavoSelUtil::kExcludeApplyFilter);
    counts.xref = exclusion.excludeCounts(TavoSelUtil::kExcludeExtRef);
    counts.minsert = exclusion.excludeCounts(TavoSelUtil::kExcludeMinsertBlk);
    counts.notExplodable = exclusion.excludeCounts(TavoSelUtil::kExcludeExplodable);
    counts.notInSpace = context->notInCurrentSpaceCount();
    counts.bigViewport = context->overallViewportCount();
    counts.groups = context->groupIds().length();
}

TavoSelectSet &entSelectorContextGroupSet(TavoDoEntSelectContext *context, TavoSelectSet &fallback)
{
    return context ? context->groupSet() : fallback;
}

const TavoSelectSet *entSelectorRunMode(TavoEntSelector &selector, TavoDoEntSelectContext *context,
                                        int selType, const TavoEntSelectorRequest &request)
{
    if (!context)
        return nullptr;
    context->setExclusionOptions(request.exclusionOptions);
    context->setQueryFlags(request.queryFlags);
    context->setSelType(selType);
    std::unique_ptr<ITavoDoEntSelect> mode(ITavoDoEntSelect::createDoEntSelect(*context));
    if (!mode)
        return nullptr;
    mode->setSelectorParams(request.params);
    TavoSelectSet &result = mode->doSelect();
    mode->postDoSelect(result, &selector);
    return &context->resultSet();
}

// ---- Selector inputs and the window request ----------------------------------------------------

int entSelectorAskInput(TavoEntSelector &selector, int selType)
{
    std::unique_ptr<TavoEntitySelectorInput> input(TavoEntitySelectorInput::createSelectorInput(
            selType, selector.acquireInput(), &selector.entSelectParameter()));
    if (!input)
        return -5001;
    return input->askInput(selector);
}

int entSelectorGetWindow(TavoAcquireInput *input, const KtGePoint3d &first, KtGePoint3d &corner)
{
    if (!input)
        return -5002;
    const double from[3] = {first.x, first.y, first.z};
    double to[3] = {0.0, 0.0, 0.0};
    const int status = input->getWindow(from, to, false);
    if (status == 5100)
        corner.set(to[0], to[1], to[2]);
    return status;
}

bool entSelectorShouldDisplayMessage()
{
    // The graphics object decides once it can say so; until then result lines are always shown.
    return true;
}

// The text of string id of the application string module.
std::wstring entSelectorText(unsigned id)
{
    TavoAppResourceScope resources;
    const KtString text = pvGetMorvaResourceString(id);
    return text.kwszPtr() ? std::wstring(text.kwszPtr()) : std::wstring();
}

int entSelectorViewNumber()
{
    TavoGraphics *graphics = tavoGetActiveGraphics();
    return graphics ? graphics->activeViewNumber() : -1;
}
