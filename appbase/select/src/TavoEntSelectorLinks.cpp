// The selection prompt's links to the selection sets, the selection context and its modes, the
// selector inputs, the mode-string parameters and the window request.
#include "TavoEntSelectorLinks.h"

#include "TavoAcquireInput.h"
#include "TavoEntSelector.h"
#include "TavoSelectSet.h"

#include <vector>

// ---- Mode-string parameters --------------------------------------------------------------------

int entSelectorParamsMark(const TavoSelectorParamsEx *)
{
    return -1;
}

KtString entSelectorParamsLiteral(const TavoSelectorParamsEx *)
{
    return KtString();
}

const double *entSelectorParamsFirstPoint(const TavoSelectorParamsEx *)
{
    return nullptr;
}

const double *entSelectorParamsSecondPoint(const TavoSelectorParamsEx *)
{
    return nullptr;
}

resbuf *entSelectorParamsFilter(const TavoSelectorParamsEx *)
{
    return nullptr;
}

const KtArray<KtGePoint3d> *entSelectorParamsPoints(const TavoSelectorParamsEx *)
{
    return nullptr;
}

KtDbObjectId entSelectorParamsGroup(const TavoSelectorParamsEx *)
{
    return KtDbObjectId();
}

void entSelectorParamsDropMark(TavoSelectorParamsEx *) {}

// ---- Selection sets ----------------------------------------------------------------------------

void entSelectorSetAppendId(TavoSelectSet &set, const KtDbObjectId &id)
{
    KtDbObjectId held;
    for (int i = 0; i < set.length(); ++i)
        if (set.getAt(i, held) && held == id)
            return;
    set.append(id);
}

void entSelectorSetMerge(TavoSelectSet &target, const TavoSelectSet &source)
{
    if (&target == &source)
        return;
    KtDbObjectId id;
    for (int i = 0; i < source.length(); ++i)
        if (source.getAt(i, id))
            entSelectorSetAppendId(target, id);
}

int entSelectorSetFindEntry(const TavoSelectSet &set, const TavoSelectSet &from, int index)
{
    KtDbObjectId wanted;
    if (!from.getAt(index, wanted))
        return -1;
    KtDbObjectId held;
    for (int i = 0; i < set.length(); ++i)
        if (set.getAt(i, held) && held == wanted)
            return i;
    return -1;
}

void entSelectorSetAppendEntry(TavoSelectSet &set, const TavoSelectSet &from, int index)
{
    KtDbObjectId id;
    if (from.getAt(index, id))
        set.append(id);
}

void entSelectorSetRemoveAt(TavoSelectSet &set, int index)
{
    std::vector<KtDbObjectId> kept;
    KtDbObjectId id;
    for (int i = 0; i < set.length(); ++i)
        if (i != index && set.getAt(i, id))
            kept.push_back(id);
    set.clear();
    for (const KtDbObjectId &k : kept)
        set.append(k);
}

const TavoSelectSet *entSelectorNamedSet(const long long *)
{
    return nullptr;
}

int entSelectorPreloadGroup(TavoSelectSet &, const KtDbObjectId &)
{
    return 0;
}

// ---- Selection context and modes ---------------------------------------------------------------

TavoDoEntSelectContext *entSelectorNewContext(TavoEntSelectParameter &, TavoAcquireInput *)
{
    return nullptr;
}

void entSelectorDeleteContext(TavoDoEntSelectContext *) {}

void entSelectorContextSetQueryFlags(TavoDoEntSelectContext *, int) {}

void entSelectorContextResetCounts(TavoDoEntSelectContext *) {}

void entSelectorContextSetFilter(TavoDoEntSelectContext *, resbuf *) {}

void entSelectorContextSetPickPoint(TavoDoEntSelectContext *, const KtGePoint3d &) {}

void entSelectorContextSetFound(TavoDoEntSelectContext *, int) {}

int entSelectorContextUpdateSelType(TavoDoEntSelectContext *, TavoAcquireInput *input)
{
    if (input && input->pickedSelectionSet())
        return 5;
    return input && input->isShiftHolding() ? 9 : 10;
}

const TavoSelectSet *entSelectorContextResult(TavoDoEntSelectContext *)
{
    return nullptr;
}

void entSelectorContextCounts(TavoDoEntSelectContext *, EntSelectorCounts &counts)
{
    counts = EntSelectorCounts();
}

TavoSelectSet &entSelectorContextGroupSet(TavoDoEntSelectContext *, TavoSelectSet &fallback)
{
    return fallback;
}

const TavoSelectSet *entSelectorRunMode(TavoEntSelector &, TavoDoEntSelectContext *, int,
                                        const TavoEntSelectorRequest &)
{
    return nullptr;
}

// ---- Selector inputs and the window request ----------------------------------------------------

int entSelectorAskInput(TavoEntSelector &selector, int selType)
{
    if (selType == 14 || selType == 17 || selType == 22) {
        selector.setStatus(5100);
        return 5100;
    }
    selector.setSelType(7);
    selector.setStatus(-5005);
    return 5100;
}

int entSelectorGetWindow(TavoAcquireInput *, const KtGePoint3d &, KtGePoint3d &)
{
    return -5002;
}

bool entSelectorShouldDisplayMessage()
{
    return true;
}
