/*
 * Decides which entities drop out of a selection. buildExcluder() links the rules named by the
 * flag bits into a chain, and doCheckExcludeEnt() opens one entity and runs it through that chain
 * until a rule rejects it. A rule returns true to keep the entity and false to exclude it,
 * although its name begins with exclude. The filter and the selection type have to be set in the
 * context before the check, while the current space is looked up on demand.
 */
#include "KtDbBlockReference.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbEntity.h"
#include "KtDbFunctions.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbViewport.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "KtRxObject.h"
#include "TavoEntExcludeContext.h"
#include "TavoEntExcludeHandler.h"
#include "TavoSelectSpace.h"

namespace {

// Class tests by the runtime class name: a class that is not registered in this process
// matches nothing.
bool tavoExcludeIsExactly(const KtDbEntity *entity, const wchar_t *name)
{
    const KtRxClass *cls = ktrxFindClass(name);
    // Compares the class objects themselves, so an entity of a derived class does not match.
    return cls && entity->isA() == cls;
}

bool tavoExcludeIsDerivedFrom(const KtDbEntity *entity, const wchar_t *name)
{
    const KtRxClass *cls = ktrxFindClass(name);
    const KtRxClass *own = entity->isA();
    return cls && own && own->isDerivedFrom(cls);
}

bool tavoExcludeIsExactlyOneOf(const KtDbEntity *entity, const wchar_t *const *names, int count)
{
    for (int i = 0; i < count; ++i) {
        if (tavoExcludeIsExactly(entity, names[i]))
            return true;
    }
    return false;
}

// Block references, multiple inserts and attributes are edges and boundaries only of these
// selection types: a single pick, a crossing, a fence.
bool tavoExcludeTypeTakesInserts(int selType)
{
    return selType == 10 || selType == 15 || selType == 18;
}

// The position in this table fixes the flag bit, because buildExcluder() gives rule i the flag 1
// << i: the locked layer rule has 1, the filter rule 2, the external reference rule 4 and the long
// transaction rule, at index 10, has 1024. The position also fixes the order of the checks. Moving
// or inserting a rule changes the meaning of the flags that callers pass.
const TavoEntExcludeRule kTavoExcludeRules[TavoEntExcludeContext::kRuleCount] = {
        &TavoEntExcludeHandler::_excludeLayerLocked,   &TavoEntExcludeHandler::_excludeApplyFilter,
        &TavoEntExcludeHandler::_excludeExtRef,        &TavoEntExcludeHandler::_excludeMinsertBlk,
        &TavoEntExcludeHandler::_excludeExplodable,    &TavoEntExcludeHandler::_excludeNoXclip,
        &TavoEntExcludeHandler::_excludeEdgeTrim,      &TavoEntExcludeHandler::_excludeNoViewport,
        &TavoEntExcludeHandler::_excludePspacevport,   &TavoEntExcludeHandler::_excludeNoSpace,
        &TavoEntExcludeHandler::_excludeNoInLongTrans,
};

} // namespace

// ---- TavoEntExcludeContext --------------------------------------------------------------------

TavoEntExcludeContext::TavoEntExcludeContext() = default;

TavoEntExcludeContext::~TavoEntExcludeContext()
{
    delete[] m_table;
}

// Makes the table on the first call and relinks the same records on later ones. Counts are not
// touched here and go on adding up until reset(). Example: flags of 5 link the records with the
// flags 1 and 4, in that order. It returns false when no bit names a rule, and the chain is then
// empty.
bool TavoEntExcludeContext::buildExcluder(int flags)
{
    if (!m_table) {
        m_table = new TavoEntExcludeRecord[kRuleCount];
        for (int i = 0; i < kRuleCount; ++i) {
            m_table[i].flag = 1 << i;
            m_table[i].rule = kTavoExcludeRules[i];
        }
    }
    m_head = nullptr;
    TavoEntExcludeRecord *last = nullptr;
    for (int i = 0; i < kRuleCount; ++i) {
        TavoEntExcludeRecord &record = m_table[i];
        record.next = nullptr;
        if (!(flags & record.flag))
            continue;
        if (last)
            last->next = &record;
        else
            m_head = &record;
        last = &record;
    }
    return m_head != nullptr;
}

// Zeroes the counts and empties the chain, so buildExcluder() has to run again before the rules
// take effect; with an empty chain an entity that can be opened is kept. The filter, the selection
// type and the current space stay.
void TavoEntExcludeContext::reset()
{
    if (m_table) {
        for (int i = 0; i < kRuleCount; ++i) {
            m_table[i].count = 0;
            m_table[i].next = nullptr;
        }
    }
    m_head = nullptr;
}

void TavoEntExcludeContext::setFilterRb(const resbuf *filter)
{
    // Only the pointer is kept and the destructor does not free it, so the filter list has to
    // outlive its use here.
    m_filter = filter;
}

int TavoEntExcludeContext::excludeCounts(TavoSelUtil::eExcludeFlag flag) const
{
    for (const TavoEntExcludeRecord *record = m_head; record; record = record->next) {
        if (record->flag == int(flag))
            return record->count;
    }
    return 0;
}

KtDbObjectId TavoEntExcludeContext::currentSpaceId()
{
    // Looked up on first use and kept once it is not null; after a null answer the next call asks
    // again.
    if (m_currentSpaceId.isNull()) {
        KtDbDatabase *db = s_pServices ? s_pServices->workingDatabase() : nullptr;
        m_currentSpaceId = tavoCurrentSpaceIdFromEditorLevel(db);
    }
    return m_currentSpaceId;
}

// ---- CAutoRestoreSubEntsParent ----------------------------------------------------------------

CAutoRestoreSubEntsParent::CAutoRestoreSubEntsParent(KtDbEntity *entity) : m_entity(entity)
{
    if (!entity)
        return;
    // Vertices, face records, sequence ends and attributes are judged by their owner.
    static const wchar_t *const kSubEntityClasses[] = {L"AcDbVertex", L"AcDbSequenceEnd",
                                                       L"AcDbAttribute"};
    bool sub = false;
    for (const wchar_t *name : kSubEntityClasses)
        sub = sub || tavoExcludeIsDerivedFrom(entity, name);
    if (!sub)
        return;
    KtDbEntity *parent = nullptr;
    if (ktdbOpenObjectAs(entity->ownerId(), parent, KtDb::kForRead) == Tavo::eOk && parent) {
        m_parent = parent;
        m_parentOpened = true;
    }
}

CAutoRestoreSubEntsParent::~CAutoRestoreSubEntsParent()
{
    // Closes only the owner that the constructor opened; the entity itself stays open for the
    // caller, who closes it.
    if (m_parentOpened && m_parent)
        (void)m_parent->close();
}

// ---- TavoEntExcludeHandler --------------------------------------------------------------------

bool TavoEntExcludeHandler::doCheckExcludeEnt(const KtDbObjectId &id,
                                              TavoEntExcludeContext &context)
{
    // A null id, or an entity that cannot be opened, is excluded without being counted under a
    // rule.
    if (id.isNull())
        return true;
    KtDbEntity *entity = nullptr;
    if (ktdbOpenObjectAs(id, entity, KtDb::kForRead) != Tavo::eOk || !entity)
        return true;
    bool excluded = false;
    for (TavoEntExcludeRecord *record = context.activeChain(); record; record = record->next) {
        if (record->rule && !record->rule(entity, context)) {
            // Only the first rejecting rule counts the entity. With flags of 513 an entity on a
            // locked layer outside the current space adds 1 to the locked layer rule and nothing
            // to the space rule.
            ++record->count;
            excluded = true;
            break;
        }
    }
    (void)entity->close();
    return excluded;
}

bool TavoEntExcludeHandler::_excludeLayerLocked(KtDbEntity *entity, TavoEntExcludeContext &)
{
    if (!entity)
        return false;
    KtDbLayerTableRecord *layer = nullptr;
    if (ktdbOpenObjectAs(entity->layerId(), layer, KtDb::kForRead) != Tavo::eOk || !layer)
        return true;
    const bool locked = layer->isLocked();
    (void)layer->close();
    return !locked;
}

bool TavoEntExcludeHandler::_excludeApplyFilter(KtDbEntity *entity, TavoEntExcludeContext &context)
{
    // With this rule active and no filter set every entity is excluded, so setFilterRb() has to
    // come first.
    if (!entity || !context.filterRb())
        return false;
    return applyFilter(entity, context.filterRb());
}

bool TavoEntExcludeHandler::_excludeExtRef(KtDbEntity *entity, TavoEntExcludeContext &)
{
    if (!entity)
        return false;
    KtDbBlockReference *reference = KtDbBlockReference::cast(entity);
    if (!reference)
        return true;
    KtDbBlockTableRecord *block = nullptr;
    // A block that cannot be opened excludes its reference, whereas the locked layer rule keeps an
    // entity whose layer cannot be opened.
    if (ktdbOpenObjectAs(reference->blockTableRecord(), block, KtDb::kForRead) != Tavo::eOk
        || !block)
        return false;
    const bool external = block->isFromExternalReference() || block->isDependent();
    (void)block->close();
    return !external;
}

bool TavoEntExcludeHandler::_excludeMinsertBlk(KtDbEntity *entity, TavoEntExcludeContext &)
{
    if (!entity)
        return false;
    if (!entity->isA())
        return true;
    return !tavoExcludeIsDerivedFrom(entity, L"AcDbMInsertBlock");
}

// Keeps an entity whose class is itself in the first list or derives from a class in the second. A
// multiple insert is kept through the second list, being derived from the block reference, while a
// line or a circle is in neither and is excluded.
bool TavoEntExcludeHandler::_excludeExplodable(KtDbEntity *entity, TavoEntExcludeContext &)
{
    if (!entity)
        return false;
    static const wchar_t *const kExactly[] = {
            L"AcDbAttribute",    L"AcDb2dPolyline",     L"AcDb3dPolyline", L"AcDbPolygonMesh",
            L"AcDbPolyFaceMesh", L"AcDbBlockReference", L"AcDbSpline",     L"AcDb3dSolid",
            L"AcDbMText",        L"AcDbRegion",         L"AcDbHatch",      L"AcDbOleFrame",
            L"AcDbTable",        L"AcDbLeader",         L"AcDbMLeader",    L"AcDbXline",
            L"AcDbRay",          L"AcDbEllipse",        L"AcDbPolyline",   L"AcDbMline",
            L"AcDbFcf"};
    static const wchar_t *const kDerivedFrom[] = {L"AcDbDimension", L"AcDbBlockReference",
                                                  L"AcDbRasterImage", L"AcDbSurface",
                                                  L"AcDbProxyEntity"};
    if (tavoExcludeIsExactlyOneOf(entity, kExactly, int(sizeof kExactly / sizeof *kExactly)))
        return true;
    for (const wchar_t *name : kDerivedFrom) {
        if (tavoExcludeIsDerivedFrom(entity, name))
            return true;
    }
    return false;
}

bool TavoEntExcludeHandler::_excludeNoXclip(KtDbEntity *entity, TavoEntExcludeContext &)
{
    return entity && KtDbBlockReference::cast(entity) != nullptr;
}

// Tests the entity that the parent guard hands back, by its exact class. Classes of the first list
// pass for every selection type. Inserts and attributes pass only for the types 10, 15 and 18, so
// a block reference taken with type 13 is excluded.
bool TavoEntExcludeHandler::_excludeEdgeTrim(KtDbEntity *entity, TavoEntExcludeContext &context)
{
    if (!entity)
        return false;
    CAutoRestoreSubEntsParent parent(entity);
    const KtDbEntity *tested = parent.EntityToCheck();
    static const wchar_t *const kAlways[] = {
            L"AcDbLine",     L"AcDbText",        L"AcDbMText",      L"AcDbArc",
            L"AcDbCircle",   L"AcDbEllipse",     L"AcDbRay",        L"AcDbXline",
            L"AcDbViewport", L"AcDb2dPolyline",  L"AcDb3dPolyline", L"AcDbPolyline",
            L"AcDbSpline",   L"AcDbMline",       L"AcDbMLeader",    L"AcDbLeader",
            L"AcDbFcf",      L"AcDbRasterImage", L"AcDbOleFrame",   L"AcDbRegion"};
    static const wchar_t *const kInserts[] = {L"AcDbBlockReference", L"AcDbMInsertBlock",
                                              L"AcDbAttribute"};
    if (tavoExcludeIsExactlyOneOf(tested, kAlways, int(sizeof kAlways / sizeof *kAlways)))
        return true;
    if (tavoExcludeIsExactlyOneOf(tested, kInserts, int(sizeof kInserts / sizeof *kInserts)))
        return tavoExcludeTypeTakesInserts(context.selType());
    return false;
}

bool TavoEntExcludeHandler::_excludeNoViewport(KtDbEntity *entity, TavoEntExcludeContext &)
{
    if (!entity)
        return false;
    // The viewport test is made, and every entity is kept whatever it answers.
    (void)tavoExcludeIsDerivedFrom(entity, L"AcDbViewport");
    return true;
}

// Excludes only viewport number 1 outside model space. Entities that are not viewports, viewports
// owned by the model space block and viewports with another number, for example 2, are kept.
bool TavoEntExcludeHandler::_excludePspacevport(KtDbEntity *entity, TavoEntExcludeContext &)
{
    if (!entity)
        return false;
    KtDbViewport *viewport = KtDbViewport::cast(entity);
    if (!viewport)
        return true;
    KtDbDatabase *db = entity->database();
    if (db && entity->ownerId() == ktdbGetSymbolSvc()->blockModelSpaceId(db))
        return true;
    return viewport->number() != 1;
}

bool TavoEntExcludeHandler::_excludeNoSpace(KtDbEntity *entity, TavoEntExcludeContext &context)
{
    if (!entity)
        return false;
    const KtDbObjectId space = context.currentSpaceId();
    // When the current space is not known the rule excludes nothing.
    return space.isNull() || entity->ownerId() == space;
}

bool TavoEntExcludeHandler::_excludeNoInLongTrans(KtDbEntity *entity, TavoEntExcludeContext &)
{
    if (!entity)
        return false;
    return !ktdbIsInLongTransaction(entity->objectId());
}
