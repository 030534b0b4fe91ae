/*
 * Runs one selection request according to its numeric type: createDoEntSelect() picks a mode class
 * for the type held in a shared context, and doSelect() fills the context's result set. In the
 * base sequence a mode collects entities into a local set, widens them to their groups, removes
 * those that the exclusion rules reject, merges the rest into the result and runs a closing step.
 * Modes differ mainly in applySelect(), which may ask the graphics, the pickfirst set, the
 * requester or the database. postDoSelect() stands outside that sequence and acts on the selector.
 */
#include "ITavoDoEntSelect.h"
#include "KtDbAppSystemVariables.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbEntity.h"
#include "KtDbGroup.h"
#include "KtDbGroupUtil.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLayout.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbViewport.h"
#include "KtRxModuleGlobal.h"
#include "TavoAcquireInput.h"
#include "TavoDoEntSelectContext.h"
#include "TavoDocContext.h"
#include "TavoEntExcludeHandler.h"
#include "TavoEntSelectParameter.h"
#include "TavoEntSelector.h"
#include "TavoGraphics.h"
#include "TavoPickfirstProc.h"
#include "TavoPromptStatus.h"
#include "TavoResBuf.h"
#include "TavoSelectSet.h"
#include "TavoSelectSpace.h"
#include "TavoSelectedEntInfo.h"
#include "TavoSelectorParamsEx.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace {

KtDbDatabase *tavoDoSelectWorkingDb()
{
    return s_pServices ? s_pServices->workingDatabase() : nullptr;
}

// Bit 0 of PICKSTYLE turns group selection on; without application variables it is taken as
// set, its value in a new host.
bool tavoDoSelectGroupsPicked()
{
    KtDbAppSystemVariables *variables = s_pServices ? s_pServices->appSystemVariables() : nullptr;
    return variables ? (variables->pickstyle & 1) != 0 : true;
}

// A new information record of kind 5 (group) copied from model, or with the initial values.
TavoSelectedEntInfo *tavoDoSelectGroupInfo(const TavoSelectedEntInfo *model)
{
    TavoSelectedEntInfo *info = TavoSelectedEntInfo::create();
    if (!info)
        return nullptr;
    if (model) {
        info->selType = model->selType;
        info->selMode = model->selMode;
        info->value = model->value;
        info->points = model->points;
    }
    // Set after the copy, because the model brings its own selType: a model of type 10 still gives
    // a record of type 5.
    info->selType = 5;
    return info;
}

bool tavoDoSelectHolds(TavoSelectSet &set, const KtDbObjectId &id)
{
    return set.findMain(id).isValid();
}

// Whether id is an entity of one of db's layouts, found by comparing ids only.
bool tavoDoSelectIsLayoutEntity(KtDbDatabase *db, const KtDbObjectId &id)
{
    KtDbDictionary *layouts = nullptr;
    if (!db || db->getLayoutDictionary(layouts, KtDb::kForRead) != Tavo::eOk || !layouts)
        return false;
    bool found = false;
    KtDbDictionaryIterator *it = layouts->newIterator();
    // The walk stops at the first match. Layouts and blocks that cannot be opened are passed over,
    // so an entity in one of them counts as not found.
    for (; it && !it->done() && !found; it->next()) {
        KtDbLayout *layout = nullptr;
        if (ktdbOpenObjectAs(it->objectId(), layout, KtDb::kForRead) != Tavo::eOk || !layout)
            continue;
        const KtDbObjectId blockId = layout->getBlockTableRecordId();
        (void)layout->close();
        KtDbBlockTableRecord *block = nullptr;
        if (ktdbOpenObjectAs(blockId, block, KtDb::kForRead) != Tavo::eOk || !block)
            continue;
        KtDbBlockTableRecordIterator *entities = nullptr;
        if (block->newIterator(entities) == Tavo::eOk && entities) {
            for (entities->start(); !entities->done() && !found; entities->step()) {
                KtDbObjectId entity;
                found = entities->getEntityId(entity) == Tavo::eOk && entity == id;
            }
            delete entities;
        }
        (void)block->close();
    }
    delete it;
    (void)layouts->close();
    return found;
}

// A pick that found nothing with the automatic window on: the next point is a window corner.
void tavoDoSelectOpenWindowAfterMiss(TavoEntSelector *selector)
{
    if (selector && selector->isAutoWindow())
        selector->setPointMode(false);
}

// The pickfirst set answers the request without asking.
void tavoDoSelectEndInput(TavoEntSelector *selector)
{
    if (selector)
        selector->setStatus(Tavo::RTNONE);
}

// Whether the pickfirst mode hands the set over (or clears it): without parameters, or for a
// mark of none, ":$", ":K" or ":L" without points.
bool tavoDoSelectHandsPickfirstOver(const TavoSelectorParamsEx *params)
{
    if (!params)
        return true;
    const bool plainMark = params->mark == TavoSelUtil::kMarkNone
                           || params->mark == TavoSelUtil::kMarkPrompts
                           || params->mark == TavoSelUtil::kMarkKeywords
                           || params->mark == TavoSelUtil::kMarkLocked;
    const bool points =
            params->hasFirstPoint() || params->hasSecondPoint() || params->points.length() > 0;
    return plainMark && !points;
}

// Whether the All mode takes entities of frozen layers (mark "X").
bool tavoDoSelectTakesFrozen(const TavoSelectorParamsEx *params)
{
    return params && params->mark == TavoSelUtil::kMarkX;
}

} // namespace

// ---- TavoDoEntSelectContext -------------------------------------------------------------------

TavoDoEntSelectContext::TavoDoEntSelectContext(TavoEntSelectParameter *parameter)
    : m_parameter(parameter)
{
    m_groupIds.setGrowLength(8);
}

TavoDoEntSelectContext::~TavoDoEntSelectContext()
{
    m_resultSet.clear();
    m_groupSet.clear();
}

// Derives the type of a pick from the requester. A status of RTPICKS is tested first and gives 5,
// so shift matters only without it; shift gives 9, and everything else, a missing requester
// included, gives 10. createDoEntSelect() sends 5 to the delivered set and both 9 and 10 to the
// single pick.
int TavoDoEntSelectContext::updateSelType()
{
    if (m_requester && m_requester->status() == Tavo::RTPICKS)
        m_selType = 5;
    else if (m_requester && m_requester->isShiftHolding())
        m_selType = 9;
    else
        m_selType = 10;
    return m_selType;
}

// ---- ITavoDoEntSelect -------------------------------------------------------------------------

ITavoDoEntSelect::ITavoDoEntSelect(TavoDoEntSelectContext &context) : m_context(context) {}

ITavoDoEntSelect::~ITavoDoEntSelect() = default;

// Maps the context's selection type to a mode object made with new, which the caller has to
// delete. Several types share a class, for example 18, 19 and 20 the fence. A type without a case,
// such as 7, gets the dummy mode and not a null pointer.
ITavoDoEntSelect *ITavoDoEntSelect::createDoEntSelect(TavoDoEntSelectContext &context)
{
    switch (context.selType()) {
    case 4:
        return new TavoDoPickfirstEntSelect(context);
    case 5:
        return new TavoDoCurEntSSetSelect(context);
    case 6:
        return new TavoDoEntInputEntSelect(context);
    case 8:
        return new TavoDoPreviousEntSelect(context);
    case 9:
    case 10:
        return new TavoDoSingleEntSelect(context);
    case 13:
    case 15:
    case 16:
        return new TavoDoMultipleEntSelect(context);
    case 14:
        return new TavoDoLastEntSelect(context);
    case 17:
    case 22:
        return new TavoDoAllEntSelect(context);
    case 18:
    case 19:
    case 20:
        return new TavoDoFenceEntSelect(context);
    case 21:
        return new TavoDoGroupEntSelect(context);
    default:
        return new TavoDummyEntSelect(context);
    }
}

// Adds to selection the other members of the selectable groups that its entries belong to. New
// members gather in groupSet, and groupIds receives each group that gave at least one. When the
// no-widening flag is set or PICKSTYLE turns groups off, it returns before the clearing, so both
// outputs keep their earlier content. Example: a pick of A in the group A, B, C gives a groupSet
// of B and C and a selection of all three.
void ITavoDoEntSelect::_handleGroupAndHatchMembers(TavoSelectSet &selection,
                                                   TavoSelectSet &groupSet,
                                                   KtArray<KtDbObjectId> &groupIds, int queryFlags)
{
    if ((queryFlags & TavoDoEntSelectContext::kNoGroupWidening) || !tavoDoSelectGroupsPicked())
        return;
    groupSet.clear();
    groupIds.setLogicalLength(0);
    // Selection does not grow during the loop, so members brought in by a group are not themselves
    // widened to further groups.
    const int count = selection.length();
    for (int i = 0; i < count; ++i) {
        KtDbObjectId mainId;
        if (!selection.getAt(i, mainId))
            continue;
        KtArray<KtDbObjectId> groups;
        if (KtDbGroupUtil::findAccessableGroupIdArrayByElement(mainId, groups) != Tavo::eOk)
            groups.setLogicalLength(0);
        for (int g = 0; g < groups.length(); ++g) {
            KtDbGroup *group = nullptr;
            if (ktdbOpenObjectAs(groups[g], group, KtDb::kForRead) != Tavo::eOk || !group)
                continue;
            if (!group->isSelectable()) {
                (void)group->close();
                continue;
            }
            KtArray<KtDbObjectId> members;
            (void)group->allEntityIds(members);
            int given = 0;
            for (int m = 0; m < members.length(); ++m) {
                const KtDbObjectId &member = members[m];
                // Members already picked, or already given by an earlier group, are passed over,
                // so overlapping groups add a shared member once.
                if (member.isNull() || tavoDoSelectHolds(groupSet, member)
                    || tavoDoSelectHolds(selection, member))
                    continue;
                // The new member takes mode, value and points from the entry that brought it in,
                // when that entry has a record.
                const selected_entity *entry = selection.getAt(i);
                groupSet.select(member, KtDbObjectId(), -1,
                                tavoDoSelectGroupInfo(entry ? entry->info : nullptr), nullptr);
                ++given;
            }
            (void)group->close();
            if (given > 0 && !groupIds.contains(groups[g]))
                groupIds.append(groups[g]);
        }
        if (groups.length() > 0) {
            selected_entity *entry = selection.getAt(i);
            if (entry && entry->info)
                entry->info->selType = 5;
        }
    }
    // Merged only now, since the loop above reads selection by position.
    if (!groupSet.isEmpty())
        selection.merge(&selection, &groupSet);
}

// ---- TavoBaseEntSelect ------------------------------------------------------------------------

TavoSelectSet &TavoBaseEntSelect::doSelect()
{
    // When no graphics is active the base preparation fails, and the result set returned here has
    // already been cleared.
    if (!prepareDoEntSelectEnv())
        return m_context.resultSet();
    TavoSelectSet set;
    applySelect(set);
    // Groups are widened before the exclusion, so that members brought in by a group pass the same
    // rules as entities picked directly.
    doGroup(set);
    (void)doExclude(set);
    actionAfterExclude(set);
    return m_context.resultSet();
}

void TavoBaseEntSelect::applySelect(TavoSelectSet &) {}

void TavoBaseEntSelect::doGroup(TavoSelectSet &set)
{
    if (set.isEmpty())
        return;
    _handleGroupAndHatchMembers(set, m_context.groupSet(), m_context.groupIds(),
                                m_context.queryFlags());
}

TavoSelectSet &TavoBaseEntSelect::doExclude(TavoSelectSet &set)
{
    TavoSelectSet &result = m_context.resultSet();
    if (set.isEmpty())
        return result;
    // Counted before the rules run: five found entities that are all excluded leave a found count
    // of 5 and add nothing to the result. TavoDoSingleEntSelect::postDoSelect() uses this to tell
    // a filtered pick from a miss.
    m_context.setFoundCount(set.length());
    _checkSSExclude(set, m_context.exclusionOptions());
    if (!set.isEmpty())
        result.merge(&result, &set);
    return result;
}

void TavoBaseEntSelect::postDoSelect(TavoSelectSet &, TavoEntSelector *) {}

// Clears the result of an earlier run before anything can fail, then stores the active graphics
// for the picking modes. Without active graphics the run stops here.
bool TavoBaseEntSelect::prepareDoEntSelectEnv()
{
    m_context.resultSet().clear();
    m_graphics = tavoGetActiveGraphics();
    return m_graphics != nullptr;
}

void TavoBaseEntSelect::actionAfterExclude(TavoSelectSet &) {}

void TavoBaseEntSelect::_checkSSExclude(TavoSelectSet &set, int flags)
{
    TavoEntExcludeContext &exclusion = m_context.excludeContext();
    // With no active rule every entry stays, so the ids need not be read.
    if (!exclusion.buildExcluder(flags))
        return;
    // The edge rule asks for the selection type, so it has to be set before the rules run.
    exclusion.setSelType(m_context.selType());
    // Every entry is read before the first removal: a positional read after a removal compacts
    // the whole set, so reading and removing in turn would compact it once per excluded entry.
    const std::int32_t count = set.length();
    std::vector<std::pair<KtDbObjectId, KtDbObjectId>> entries;
    entries.reserve(std::size_t(count));
    for (std::int32_t i = 0; i < count; ++i) {
        KtDbObjectId mainId;
        KtDbObjectId subentId;
        if (set.getAt(i, mainId, subentId))
            entries.emplace_back(mainId, subentId);
    }
    // Each excluded entry is removed on its own (a set that is not unique may hold an id more
    // than once); the set compacts once at the end.
    bool removed = false;
    for (const auto &entry : entries) {
        // The call to remove() stands first so that the short circuit of || cannot skip it once
        // removed is true.
        if (TavoEntExcludeHandler::doCheckExcludeEnt(entry.first, exclusion))
            removed = set.remove(entry.first, entry.second) || removed;
    }
    if (removed)
        set.updateIndex();
}

// ---- Picks and areas --------------------------------------------------------------------------

namespace {

// The selector's parameter, or a plain one when the context has none.
const TavoEntSelectParameter &tavoDoSelectParameter(const TavoDoEntSelectContext &context)
{
    static const TavoEntSelectParameter plain;
    return context.parameter() ? *context.parameter() : plain;
}

} // namespace

void TavoDoSingleEntSelect::applySelect(TavoSelectSet &set)
{
    if (m_graphics)
        (void)m_graphics->selectByPick(tavoDoSelectParameter(m_context), m_context.pickPoint(),
                                       &set, m_multiple);
}

void TavoDoSingleEntSelect::postDoSelect(TavoSelectSet &set, TavoEntSelector *selector)
{
    // Both tests are needed: an empty set with a found count above 0 means that something was hit
    // and then excluded, and no window is opened for that.
    if (set.isEmpty() && m_context.foundCount() == 0)
        tavoDoSelectOpenWindowAfterMiss(selector);
}

void TavoDoFenceEntSelect::applySelect(TavoSelectSet &set)
{
    if (m_graphics)
        (void)m_graphics->selectByParameter(tavoDoSelectParameter(m_context), &set, m_multiple);
}

// A fence that catches nothing does not open a window, unlike a single pick.
void TavoDoFenceEntSelect::postDoSelect(TavoSelectSet &, TavoEntSelector *) {}

void TavoDoMultipleEntSelect::applySelect(TavoSelectSet &set)
{
    if (m_graphics)
        (void)m_graphics->selectByParameter(tavoDoSelectParameter(m_context), &set, m_multiple);
}

// ---- Pickfirst --------------------------------------------------------------------------------

void TavoDoPickfirstEntSelect::applySelect(TavoSelectSet &set)
{
    TavoPickfirstProc *pickfirst = tavoGetPickfirstProc();
    if (pickfirst)
        (void)pickfirst->getPickfirst(set);
}

void TavoDoPickfirstEntSelect::postDoSelect(TavoSelectSet &, TavoEntSelector *selector)
{
    tavoDoSelectEndInput(selector);
}

// Works on the set left after the exclusion, so a pickfirst set whose entries were all excluded
// takes the clearing branch. Grips are cleared in both branches. Survivors lead to the transfer
// action, an empty set to the clear action and an invalidated display. When the parameters carry
// points or another mark, nothing is touched.
void TavoDoPickfirstEntSelect::actionAfterExclude(TavoSelectSet &set)
{
    if (!tavoDoSelectHandsPickfirstOver(m_params))
        return;
    if (m_graphics)
        m_graphics->clearGrips();
    TavoPickfirstProc *pickfirst = tavoGetPickfirstProc();
    if (!set.isEmpty()) {
        if (pickfirst)
            pickfirst->doAction(TavoPickfirstProc::kTransferCurrent);
        return;
    }
    if (pickfirst)
        pickfirst->doAction(TavoPickfirstProc::kClear);
    if (m_graphics)
        m_graphics->invalidate(true, true, true);
}

// ---- The modes without graphics ---------------------------------------------------------------

bool TavoDoBaseEntSelectWithPrepareEnv::prepareDoEntSelectEnv()
{
    // No graphics is asked for, so these modes also run when none is active. The result still has
    // to be cleared, because doExclude() merges into it.
    m_context.resultSet().clear();
    return true;
}

void TavoDoCurEntSSetSelect::applySelect(TavoSelectSet &set)
{
    const TavoSelectSet *delivered =
            m_context.requester() ? m_context.requester()->pickedSelectionSet() : nullptr;
    if (delivered)
        set = *delivered;
}

// The delivered set is taken as it is: no group members are added, whatever PICKSTYLE says.
void TavoDoCurEntSSetSelect::doGroup(TavoSelectSet &) {}

void TavoDoEntInputEntSelect::applySelect(TavoSelectSet &set)
{
    if (!m_context.requester())
        return;
    // The delivered name carries the entity in its first word; its check word is made afresh.
    long long name[2] = {m_context.requester()->pickedEntity(), 0};
    ktdbInitHqsNameKey(name);
    KtDbObjectId id;
    if (ktdbGetObjectId(id, name) != Tavo::eOk || id.isNull())
        return;
    // The word came from outside (a script or a plug-in may deliver any number): it is taken
    // only when it names an entity of the drawing's layouts, never opened before that.
    if (tavoDoSelectIsLayoutEntity(tavoDoSelectWorkingDb(), id))
        set.append(id);
}

// Looks for the last entity of the current space, telling the search whether the active view shows
// model space. getLastEntIdFromBTR() reports success with 0, and the id is tested for null as
// well. Without a working database or an active view nothing is selected.
void TavoDoLastEntSelect::applySelect(TavoSelectSet &set)
{
    KtDbDatabase *db = tavoDoSelectWorkingDb();
    TavoGraphics *graphics = tavoGetActiveGraphics();
    KtGsView *view = graphics ? graphics->activeGsView() : nullptr;
    if (!db || !view)
        return;
    const bool modelSpace = !graphics->isPaperSpaceView(view);
    KtDbObjectId last;
    if (getLastEntIdFromBTR(modelSpace, tavoCurrentSpaceIdFromEditorLevel(db), last) == 0
        && !last.isNull())
        set.append(last);
}

// Has its own sequence in place of the base one: the members must already be in the context's
// group set, no widening is done, and the result is cleared first because doExclude() merges into
// it. The rules work on the group set itself, so excluded members are gone from it afterwards.
TavoSelectSet &TavoDoGroupEntSelect::doSelect()
{
    TavoSelectSet &result = m_context.resultSet();
    result.clear();
    TavoSelectSet &members = m_context.groupSet();
    applySelect(members);
    (void)doExclude(members);
    actionAfterExclude(members);
    return result;
}

void TavoDoGroupEntSelect::applySelect(TavoSelectSet &)
{
    m_context.setNotInCurrentSpaceCount(0);
    m_context.setOverallViewportCount(0);
}

void TavoDoGroupEntSelect::actionAfterExclude(TavoSelectSet &set)
{
    TavoSelectSet &result = m_context.resultSet();
    for (int i = 0; i < set.length(); ++i) {
        KtDbObjectId member;
        if (!set.getAt(i, member))
            continue;
        result.select(member, KtDbObjectId(), -1, tavoDoSelectGroupInfo(nullptr), nullptr);
    }
}

// Without an active set the selection stays empty, and so does the result.
void TavoDoPreviousEntSelect::applySelect(TavoSelectSet &set)
{
    if (const TavoSelectSet *active = GetActiveSelectionSet())
        set = *active;
}

void TavoDoAllEntSelect::applySelect(TavoSelectSet &set)
{
    // Zeroed before the walk, so that a failed walk does not leave the numbers of an earlier run.
    m_context.setNotInCurrentSpaceCount(0);
    m_context.setOverallViewportCount(0);
    KtArray<KtDbObjectId> ids;
    int total = 0;
    int notInCurrentSpace = 0;
    int locked = 0;
    int overall = 0;
    if (!_getAllEntFromSpace(ids, total, notInCurrentSpace, locked, overall))
        return;
    m_context.setNotInCurrentSpaceCount(notInCurrentSpace);
    m_context.setOverallViewportCount(overall);
    for (int i = 0; i < ids.length(); ++i)
        set.append(ids[i]);
}

// Gathers the entities of all layouts that can be opened and returns false without a database, a
// layout dictionary or a layout. total counts what was taken, the other counters parts of it.
// Example: three entities in the current layout and two in another, none frozen and one of the two
// on a locked layer, give total 5, notInCurrentSpace 2 and lockedNotInCurrentSpace 1. total and
// lockedNotInCurrentSpace are added to without being zeroed, so the caller passes them as 0.
bool TavoDoAllEntSelect::_getAllEntFromSpace(KtArray<KtDbObjectId> &ids, int &total,
                                             int &notInCurrentSpace, int &lockedNotInCurrentSpace,
                                             int &overallViewports)
{
    KtDbDatabase *db = tavoDoSelectWorkingDb();
    if (!db)
        return false;
    const KtDbObjectId currentSpace = tavoCurrentSpaceIdFromEditorLevel(db);
    KtDbDictionary *layouts = nullptr;
    if (db->getLayoutDictionary(layouts, KtDb::kForRead) != Tavo::eOk || !layouts)
        return false;
    KtDbDictionaryIterator *it = layouts->numEntries() > 0 ? layouts->newIterator() : nullptr;
    // The dictionary is already open and has to be closed on this way out too.
    if (!it) {
        (void)layouts->close();
        return false;
    }
    notInCurrentSpace = 0;
    overallViewports = 0;
    ids.setLogicalLength(0);
    const bool takeFrozen = tavoDoSelectTakesFrozen(m_params);
    for (; !it->done(); it->next()) {
        KtDbLayout *layout = nullptr;
        if (ktdbOpenObjectAs(it->objectId(), layout, KtDb::kForRead) != Tavo::eOk || !layout)
            continue;
        const KtDbObjectId blockId = layout->getBlockTableRecordId();
        (void)layout->close();
        const bool current = blockId == currentSpace;
        KtDbBlockTableRecord *block = nullptr;
        if (ktdbOpenObjectAs(blockId, block, KtDb::kForRead) != Tavo::eOk || !block)
            continue;
        KtDbBlockTableRecordIterator *entities = nullptr;
        if (block->newIterator(entities) == Tavo::eOk && entities) {
            for (entities->start(); !entities->done(); entities->step()) {
                KtDbEntity *entity = nullptr;
                if (entities->getEntity(entity, KtDb::kForRead) != Tavo::eOk || !entity)
                    continue;
                // A layer that cannot be opened counts as neither frozen nor locked, so its entity
                // is taken.
                bool frozen = false;
                bool locked = false;
                KtDbLayerTableRecord *layer = nullptr;
                if (ktdbOpenObjectAs(entity->layerId(), layer, KtDb::kForRead) == Tavo::eOk
                    && layer) {
                    frozen = layer->isFrozen();
                    locked = layer->isLocked();
                    (void)layer->close();
                }
                if (!frozen || takeFrozen) {
                    ++total;
                    // The cast gives null for anything but a viewport; number 1 is the overall
                    // viewport of a paper space layout.
                    KtDbViewport *viewport = KtDbViewport::cast(entity);
                    if (viewport && viewport->number() == 1)
                        ++overallViewports;
                    ids.append(entity->objectId());
                    if (!current) {
                        ++notInCurrentSpace;
                        if (locked)
                            ++lockedNotInCurrentSpace;
                    }
                }
                (void)entity->close();
            }
            delete entities;
        }
        (void)block->close();
    }
    delete it;
    (void)layouts->close();
    return true;
}

// The preparation is run only to clear the result, so an unknown selection type returns an empty
// set and not that of an earlier run.
TavoSelectSet &TavoDummyEntSelect::doSelect()
{
    (void)prepareDoEntSelectEnv();
    return m_context.resultSet();
}
