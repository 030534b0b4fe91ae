#include "CloneTools.h"

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbExtents.h"
#include "KtDbFunctions.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbIdMapping.h"
#include "KtDbLongTransaction.h"
#include "KtDbObject.h"
#include "KtDbProxyEntity.h"
#include "KtDbRay.h"
#include "KtDbSortentsTable.h"
#include "KtDbXline.h"
#include "KtRxModuleGlobal.h"
#include "PvException.h"
#include "TavoRtCodes.h"
#include "TavoTickCount.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "IOrelIOManager.h"
#include "IOrelSysvarManager.h"
#include "OrelInterfaceGetters.h"

namespace CloneTools {

const wchar_t *const kDimAssocDictionaryName = L"ACAD_DIMASSOC";

} // namespace CloneTools

namespace {

// The cancel key is asked for at most this often, in milliseconds.
constexpr std::uint32_t kCloneCancelInterval = 1001;
constexpr int kCloneFullPercent = 100;
// Of a run with a reactor, the clone pass takes 90 percent of the range, the reactor pass 10.
constexpr int kCloneFirstPassShare = 90;
constexpr int kCloneSecondPassShare = 10;

// A 16-bit variable through the interface layer's service; otherwise when it cannot be read.
int cloneReadInt(IOrelSysvarManager *variables, const wchar_t *name, int otherwise)
{
    int value = otherwise;
    if (variables->getVar(name, value, nullptr) != RTNORM)
        return otherwise;
    return value;
}

// The messages of a run go through the interface layer's printing, when there is one.
void clonePrint(IOrelIOManager *printer, const wchar_t *text)
{
    OrelPrintfProc print = printer ? printer->orelPrintf() : nullptr;
    if (print)
        (void)print(L"%ls", text);
}

// The model space (model true) or current paper space of db; null when the table does not open.
KtDbObjectId cloneSpaceOf(KtDbDatabase *db, bool model)
{
    KtDbBlockTable *table = nullptr;
    if (!db || db->getBlockTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return KtDbObjectId();
    const KtDbObjectId id = model ? table->modelSpaceId() : table->paperSpaceId();
    (void)table->close();
    return id;
}

// Sorts ids into the draw order of the space of db that TILEMODE names.
void cloneSortByDrawOrder(KtDbDatabase *db, bool model, KtArray<KtDbObjectId> &ids)
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, cloneSpaceOf(db, model), KtDb::kForWrite) != Tavo::eOk
        || !object)
        return;
    KtDbBlockTableRecord *space = KtDbBlockTableRecord::cast(object);
    KtDbObject *sortents = nullptr;
    if (space && space->getSortentsTable(sortents, KtDb::kForRead) == Tavo::eOk && sortents) {
        if (KtDbSortentsTable *table = KtDbSortentsTable::cast(sortents))
            (void)table->getRelativeDrawOrder(ids);
        (void)sortents->close();
    }
    (void)object->close();
}

bool cloneIsLive(const KtDbObjectId &id)
{
    return !id.isNull() && id.isValid() && !id.isErased();
}

// Whether the object of id opens and is a T.
template <class T> bool cloneObjectIs(const KtDbObjectId &id)
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk || !object)
        return false;
    const bool is = T::cast(object) != nullptr;
    (void)object->close();
    return is;
}

bool cloneIsProxyEntity(const KtDbObjectId &id)
{
    return cloneObjectIs<KtDbProxyEntity>(id);
}

// The index of the last id of work from on that a run will clone (a live one, and no proxy
// entity when skipProxies); -1 when there is none. Its clone ends the deferred translation.
int cloneLastToClone(const KtArray<KtDbObjectId> &work, int from, bool skipProxies)
{
    for (int j = work.length() - 1; j >= from; --j) {
        if (cloneIsLive(work[j]) && !(skipProxies && cloneIsProxyEntity(work[j])))
            return j;
    }
    return -1;
}

// Erases the clones a run recorded in mapping: through the database while the mapping still
// clones (its references not yet translated), one by one afterwards.
void cloneEraseClones(KtDbDatabase *destination, KtDbIdMapping &mapping)
{
    destination->abortDeepClone(mapping);
    std::vector<KtDbObjectId> clones;
    KtDbIdMappingIter iter(mapping);
    for (iter.start(); !iter.done(); iter.next()) {
        KtDbIdPair pair;
        if (!iter.getMap(pair))
            break;
        if (pair.isCloned() && cloneIsLive(pair.value()))
            clones.push_back(pair.value());
    }
    // Entities first, so that the records they use are no longer in use when erased.
    std::stable_partition(clones.begin(), clones.end(), cloneObjectIs<KtDbEntity>);
    for (const KtDbObjectId &id : clones) {
        KtDbObject *clone = nullptr;
        if (ktdbOpenKtDbObject(clone, id, KtDb::kForWrite) != Tavo::eOk || !clone)
            continue;
        (void)clone->erase(true);
        (void)clone->close();
    }
}

// The mappings of one run: a proxy entity that fails to clone retires the current one, whose
// clones stay until the run ends.
class CloneRunMappings
{
public:
    explicit CloneRunMappings(KtDbDatabase *destination) : m_destination(destination) { renew(); }

    KtDbIdMapping &current() { return *m_mappings.back(); }

    // The clone of the pair's key in whichever mapping of the run made it, newest first.
    void compute(KtDbIdPair &pair) const
    {
        for (auto it = m_mappings.rbegin(); it != m_mappings.rend(); ++it) {
            if ((*it)->compute(pair) && !pair.value().isNull())
                return;
        }
    }

    void renew()
    {
        m_mappings.push_back(std::make_unique<KtDbIdMapping>());
        (void)m_mappings.back()->setDestDb(m_destination);
    }

    void eraseClones()
    {
        for (auto it = m_mappings.rbegin(); it != m_mappings.rend(); ++it)
            cloneEraseClones(m_destination, **it);
    }

private:
    KtDbDatabase *m_destination;
    std::vector<std::unique_ptr<KtDbIdMapping>> m_mappings;
};

} // namespace

namespace CloneTools {

SmartCloneSession::SmartCloneSession() : m_status(RTERROR), m_pPrinter(getIOManagerInterface()) {}

SmartCloneSession::~SmartCloneSession()
{
    (void)stopSmartCloneProgressBar();
}

void SmartCloneSession::setSmartCloneReactor(SmartCloneReactorInterface *reactor)
{
    m_pReactor = reactor;
}

int SmartCloneSession::startSmartCloneProgressBar(const wchar_t *)
{
    m_percent = 0;
    m_lastTick = tavoTickCount();
    return RTNORM;
}

int SmartCloneSession::setSmartCloneProgressBarPercent(int percent)
{
    m_percent = percent;
    return RTNORM;
}

int SmartCloneSession::stopSmartCloneProgressBar()
{
    m_percent = 0;
    m_lastTick = 0;
    if (!m_progressStopped) {
        if (m_status == RTNORM)
            m_percent = kCloneFullPercent;
        m_progressStopped = 1;
    }
    return RTNORM;
}

bool SmartCloneSession::hasContinue(int percent, std::uint32_t &lastTick)
{
    m_percent = percent;
    const std::uint32_t now = tavoTickCount();
    if (now - lastTick < kCloneCancelInterval)
        return true;
    lastTick = now;
    m_lastTick = now;
    if (s_pServices && s_pServices->userBreak(true)) {
        m_status = RTCAN;
        return false;
    }
    return true;
}

bool SmartCloneSession::cancelCheck(int percent)
{
    return hasContinue(percent, m_lastTick);
}

int SmartCloneSession::smartCloneToDb(KtDbDatabase *source, const KtArray<KtDbObjectId> &ids,
                                      KtDbDatabase *&destination, KtArray<KtDbObjectId> &clonedIds)
{
    return smartCloneToDb(0, kCloneFullPercent, source, ids, destination, clonedIds);
}

int SmartCloneSession::smartCloneToDb(int firstPercent, int lastPercent, KtDbDatabase *source,
                                      const KtArray<KtDbObjectId> &ids, KtDbDatabase *&destination,
                                      KtArray<KtDbObjectId> &clonedIds)
{
    m_status = RTNORM;
    KtArray<KtDbObjectId> work(ids);
    if (!source || !destination) {
        m_status = RTERROR;
        clonedIds.setLogicalLength(0);
        return m_status;
    }
    if (work.length() > 1) {
        IOrelSysvarManager *variables = getSysvarManager();
        if (!variables) {
            m_status = RTERROR;
            clonedIds.setLogicalLength(0);
            return m_status;
        }
        cloneSortByDrawOrder(destination, cloneReadInt(variables, L"TILEMODE", 1) == 1, work);
    }
    if (lastPercent == kCloneFullPercent)
        (void)startSmartCloneProgressBar(L"Objects are cloning, press ESC for cancel");
    IOrelSysvarManager *variables = getSysvarManager();
    if (!variables) {
        m_status = RTERROR;
        clonedIds.setLogicalLength(0);
        return m_status;
    }
    const int tilemode = cloneReadInt(variables, L"TILEMODE", 1);
    const bool floatingViewport = tilemode == 0 && cloneReadInt(variables, L"CVPORT", 1) > 1;
    const KtDbObjectId owner =
            cloneSpaceOf(destination, floatingViewport || destination->tilemode());

    CloneRunMappings mappings(destination);
    const bool sameDatabase = source == destination;
    const int range = lastPercent - firstPercent;
    const int n = work.length();
    bool proxyFailed = false;
    // The references of the clones are translated with the last clone of the run; an id
    // skipped at the end must not leave them pointing into the source.
    int lastToClone = cloneLastToClone(work, 0, false);
    KtDbLongTransaction *noTransaction = nullptr;
    // Ends the run without its clones; the answer is the status.
    const auto fail = [&](int status) {
        m_status = status;
        clonedIds.setLogicalLength(0);
        mappings.eraseClones();
        return m_status;
    };

    for (int i = 0; i < n && m_status == RTNORM; ++i) {
        const KtDbObjectId id = work[i];
        if (!cloneIsLive(id))
            continue;
        const bool proxy = cloneIsProxyEntity(id);
        if (proxyFailed && proxy) {
            clonePrint(m_pPrinter, L"");
            (void)mappings.current().setDestDb(destination);
            continue;
        }
        KtArray<KtDbObjectId> one;
        one.append(id);
        const bool defer = i != lastToClone;
        bool cloned = false;
        try {
            const Tavo::ErrorStatus es =
                    sameDatabase ? source->deepCloneObjects(one, owner, mappings.current(), defer)
                                 : destination->wblockCloneObjects(one, owner, mappings.current(),
                                                                   KtDb::kDrcIgnore, defer);
            cloned = es == Tavo::eOk;
        } catch (const PvErrorStatus &) {
            if (sameDatabase || proxyFailed || !proxy) {
                (void)fail(RTERROR);
                throw;
            }
        }
        if (!cloned) {
            if (sameDatabase || proxyFailed || !proxy)
                return fail(RTERROR);
            // The failed proxy's clones stay recorded in the retired mapping.
            proxyFailed = true;
            mappings.renew();
            lastToClone = cloneLastToClone(work, i + 1, true);
            continue;
        }
        int percent;
        if (m_pReactor) {
            percent = firstPercent + ((i * kCloneFirstPassShare) / 100 * range) / n;
        } else {
            KtDbIdPair pair(id, KtDbObjectId(), true, true);
            mappings.compute(pair);
            if (!postProcessing(pair, ids, clonedIds, noTransaction, destination, sameDatabase))
                return fail(RTERROR);
            percent = firstPercent + (i * range) / n;
        }
        if (!cancelCheck(percent))
            break;
    }

    if (m_pReactor && m_status == RTNORM) {
        for (int j = 0; j < n && m_status == RTNORM; ++j) {
            const KtDbObjectId id = work[j];
            if (!cloneIsLive(id))
                continue;
            KtDbIdPair pair(id, KtDbObjectId(), true, true);
            mappings.compute(pair);
            if (!postProcessing(pair, ids, clonedIds, noTransaction, destination, sameDatabase))
                return fail(RTERROR);
            const int percent =
                    firstPercent
                    + range * ((n * kCloneFirstPassShare) / 100 + (j * kCloneSecondPassShare) / 100)
                              / n;
            if (!cancelCheck(percent))
                break;
        }
    }

    if (m_status == RTNORM)
        return RTNORM;
    return fail(m_status);
}

bool SmartCloneSession::postProcessing(const KtDbIdPair &pair, const KtArray<KtDbObjectId> &,
                                       KtArray<KtDbObjectId> &clonedIds,
                                       KtDbLongTransaction *&transaction, KtDbDatabase *, bool)
{
    if (!cloneIsLive(pair.key()))
        return false;
    const KtDbObjectId clone = pair.value();
    if (clone.isNull() || !clone.isValid() || clone.isErased()) {
        if (!cloneIsProxyEntity(pair.key()))
            return false;
        clonePrint(m_pPrinter, L"");
        return true;
    }
    // A clone made while an xref is edited in place joins the edit's work set, so that it is
    // brought back into the xref with the rest.
    if (transaction && transaction->type() == KtDbLongTransaction::kXrefDb
        && !transaction->workSetHas(clone, false))
        (void)transaction->addToWorkSet(clone);
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, clone, KtDb::kForRead) != Tavo::eOk || !object)
        return true;
    const bool entity = KtDbEntity::cast(object) != nullptr;
    (void)object->close();
    if (!entity)
        return true;
    clonedIds.append(clone);
    if (m_pReactor)
        m_pReactor->entityWasCloned(pair.key(), clone, false);
    return true;
}

KtGePoint3d findInsertPoint(const KtArray<KtDbObjectId> &ids)
{
    KtGePoint3d point(0.0, 0.0, 0.0);
    bool collected = false;
    const auto collect = [&](const KtGePoint3d &p) {
        if (!collected) {
            point = p;
            collected = true;
            return;
        }
        point.x = std::min(point.x, p.x);
        point.y = std::min(point.y, p.y);
        point.z = std::min(point.z, p.z);
    };
    for (int i = 0; i < ids.length(); ++i) {
        KtDbEntity *entity = nullptr;
        if (ktdbOpenKtDbEntity(entity, ids[i], KtDb::kForRead) != Tavo::eOk || !entity)
            continue;
        KtDbExtents extents;
        if (entity->getGeomExtents(extents) == Tavo::eOk) {
            collect(extents.minPoint());
            collect(extents.maxPoint());
        } else if (const KtDbXline *xline = KtDbXline::cast(entity)) {
            collect(xline->basePoint());
        } else if (const KtDbRay *ray = KtDbRay::cast(entity)) {
            collect(ray->basePoint());
        }
        (void)entity->close();
    }
    point.z = 0.0;
    KtGePoint3d origin;
    IOrelSysvarManager *variables = getSysvarManager();
    if (variables && variables->getVar(L"UCSORG", origin, nullptr) == RTNORM)
        point.z = origin.z;
    return point;
}

int copyTableRecords(KtDbDatabase *, KtDbDatabase *)
{
    return RTNORM;
}

int createGroupForCopy(const KtArray<KtDbObjectId> &)
{
    return RTNORM;
}

int disassociateClonedEntity(const KtDbObjectId &)
{
    return 0;
}

int disassociateDimassoc(const KtDbObjectId &)
{
    return 0;
}

} // namespace CloneTools

KtDbObjectId addColorBookEntry(KtDbDatabase *, const KtCmColor &)
{
    return KtDbObjectId();
}
