// The entity container closed by a sequence end: admitted classes, the SEQEND's creation,
// filing, DXF output, navigation, property propagation and audit.

#include "KtDb2dVertex.h"
#include "KtDb3dPolylineVertex.h"
#include "KtDbAttribute.h"
#include "KtDbAuditInfo.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbEntityContainer.h"
#include "KtDbEntityImp.h"
#include "KtDbFaceRecord.h"
#include "KtDbFunctions.h"
#include "KtDbImpObject.h"
#include "KtDbPolyFaceMeshVertex.h"
#include "KtDbPolygonMeshVertex.h"
#include "KtDbSequenceEnd.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "KtString.h"

#include <algorithm>

KtDbEntitySeqEndContainer::KtDbEntitySeqEndContainer(unsigned pageCapacity)
    : KtDbEntityContainer(pageCapacity)
{}

KtDbEntitySeqEndContainer::~KtDbEntitySeqEndContainer() = default;

bool KtDbEntitySeqEndContainer::isValidSubentityClass(const KtRxClass *cls) const
{
    if (!cls)
        return false;
    const KtRxClass *accepted[] = {KtDb3dPolylineVertex::desc(),  KtDb2dVertex::desc(),
                                   KtDbPolygonMeshVertex::desc(), KtDbPolyFaceMeshVertex::desc(),
                                   KtDbAttribute::desc(),         KtDbBlockTableRecord::desc(),
                                   KtDbBlockReference::desc(),    KtDbFaceRecord::desc()};
    return std::any_of(std::begin(accepted), std::end(accepted),
                       [cls](const KtRxClass *base) { return base && cls->isDerivedFrom(base); });
}

bool KtDbEntitySeqEndContainer::seqendShouldPresent() const
{
    return !firstSubEntId().isNull();
}

Tavo::ErrorStatus KtDbEntitySeqEndContainer::openSequenceEnd(KtDbSequenceEnd *&seqEnd,
                                                             KtDb::OpenMode mode) const
{
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es =
            ktdbOpenKtDbObject(object, m_seqEndId, mode, KtDbSequenceEnd::desc(), false);
    seqEnd = es == Tavo::eOk ? static_cast<KtDbSequenceEnd *>(object) : nullptr;
    return es;
}

void KtDbEntitySeqEndContainer::addSeqEndIfNotPresent()
{
    if (!m_seqEndId.isNull())
        return;
    const KtDbObjectId owner = ownerId();
    if (owner.isNull() || owner.isErased() || !ownerObject())
        return;
    KtDbDatabase *db = owner.database();
    if (!db)
        return;
    auto *seqEnd = new KtDbSequenceEnd;
    seqEnd->setDatabaseDefaults(ownerObject()->database());
    seqEnd->setOwnerId(owner);
    KtDbObjectId id;
    if (db->addKtDbObject(id, seqEnd) != Tavo::eOk) {
        delete seqEnd;
        return;
    }
    m_seqEndId = id;
    // An owner that is new itself records its append at its first close, which undoes the
    // sequence end with it; an owner that was there before does not, and the sequence end then
    // records its own append, so that undoing the change takes it away again.
    const KtDbImpObject *ownerImp = KtDbSystemInternals::getImpObject(ownerObject());
    if (ownerImp && ownerImp->isNewObject())
        KtDbSystemInternals::getImpObject(seqEnd)->clearNewObjectMark();
    (void)seqEnd->close();
}

template <class Call> void KtDbEntitySeqEndContainer::onSeqEnd(Call call)
{
    KtDbSequenceEnd *seqEnd = nullptr;
    if (openSequenceEnd(seqEnd, KtDb::kForWrite) != Tavo::eOk || !seqEnd)
        return;
    call(seqEnd);
    (void)seqEnd->close();
}

// ---- Filing ---------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbEntitySeqEndContainer::dwgInFields(KtDbDwgFiler *filer)
{
    if (KtDbEntityContainer::dwgInFields(filer) != Tavo::eOk)
        return filer->filerStatus();
    KtDbHardOwnershipId id;
    if (filer->readHardOwnershipId(&id) == Tavo::eOk)
        m_seqEndId = id;
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbEntitySeqEndContainer::dwgOutFields(KtDbDwgFiler *filer) const
{
    if (KtDbEntityContainer::dwgOutFields(filer) != Tavo::eOk)
        return filer->filerStatus();
    // A copy never shares the SEQEND of its source.
    (void)filer->writeHardOwnershipId(filer->filerType() == KtDb::kCopyFiler ? KtDbObjectId()
                                                                             : m_seqEndId);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbEntitySeqEndContainer::dxfOut(KtDbDxfFiler *filer, bool allXdata,
                                                    KtDbSymbolTable *regApps) const
{
    if (filer->filerType() != KtDb::kFileFiler)
        return Tavo::eOk;
    (void)KtDbEntityContainer::dxfOut(filer, allXdata, regApps);
    KtDbSequenceEnd *seqEnd = nullptr;
    if (openSequenceEnd(seqEnd, KtDb::kForRead) == Tavo::eOk && seqEnd) {
        (void)seqEnd->dxfOut(filer, allXdata);
        (void)seqEnd->close();
    }
    return Tavo::eOk;
}

void KtDbEntitySeqEndContainer::recvPropagateModify(const KtDbObject *, const KtDbObject *) {}

// ---- Navigation -----------------------------------------------------------------------------

KtDbObjectId KtDbEntitySeqEndContainer::entNext(const KtDbObjectId &id)
{
    if (!m_seqEndId.isNull() && id == m_seqEndId)
        return KtDbObjectId();
    const KtDbObjectId next = KtDbEntityContainer::entNext(id);
    return next.isNull() ? m_seqEndId : next;
}

// ---- Property propagation -------------------------------------------------------------------

namespace {
KtDbEntityImp *seqEndContainerImpOf(KtDbEntity *entity)
{
    return static_cast<KtDbEntityImp *>(KtDbSystemInternals::getImpObject(entity));
}
} // namespace

void KtDbEntitySeqEndContainer::setSubentsColorIndex(unsigned short index)
{
    KtDbEntityContainer::setSubentsColorIndex(index);
    onSeqEnd([&](KtDbSequenceEnd *e) { (void)e->setColorIndex(index, false); });
}

void KtDbEntitySeqEndContainer::setSubentsColor(const KtCmColor &color)
{
    KtDbEntityContainer::setSubentsColor(color);
    onSeqEnd([&](KtDbSequenceEnd *e) { (void)e->setColor(color, false); });
}

void KtDbEntitySeqEndContainer::setSubentsTransparency(const KtCmTransparency &transparency)
{
    KtDbEntityContainer::setSubentsTransparency(transparency);
    onSeqEnd([&](KtDbSequenceEnd *e) { (void)e->setTransparency(transparency, false); });
}

void KtDbEntitySeqEndContainer::setSubentsDatabaseDefaults(KtDbDatabase *db)
{
    KtDbEntityContainer::setSubentsDatabaseDefaults(db);
    onSeqEnd([&](KtDbSequenceEnd *e) { seqEndContainerImpOf(e)->setDatabaseDefaults(db, false); });
}

void KtDbEntitySeqEndContainer::setSubentsColorId(KtDbObjectId id)
{
    KtDbEntityContainer::setSubentsColorId(id);
    onSeqEnd([&](KtDbSequenceEnd *e) { (void)seqEndContainerImpOf(e)->setColorId(id, false); });
}

void KtDbEntitySeqEndContainer::setSubentsLayer(KtDbObjectId id)
{
    KtDbEntityContainer::setSubentsLayer(id);
    onSeqEnd([&](KtDbSequenceEnd *e) { (void)e->setLayer(id, false, true); });
}

void KtDbEntitySeqEndContainer::setSubentsLinetype(KtDbObjectId id)
{
    KtDbEntityContainer::setSubentsLinetype(id);
    onSeqEnd([&](KtDbSequenceEnd *e) { (void)e->setLinetype(id, false); });
}

void KtDbEntitySeqEndContainer::setSubentsMaterial(KtDbObjectId id)
{
    KtDbEntityContainer::setSubentsMaterial(id);
    onSeqEnd([&](KtDbSequenceEnd *e) { (void)e->setMaterial(id, false); });
}

void KtDbEntitySeqEndContainer::setSubentsVisualStyle(KtDbObjectId id, int type)
{
    KtDbEntityContainer::setSubentsVisualStyle(id, type);
    onSeqEnd([&](KtDbSequenceEnd *e) {
        (void)seqEndContainerImpOf(e)->setVisualStyle(id, type, false);
    });
}

void KtDbEntitySeqEndContainer::setSubentsPlotStyleName(KtDb::PlotStyleNameType type,
                                                        KtDbObjectId id)
{
    KtDbEntityContainer::setSubentsPlotStyleName(type, id);
    onSeqEnd([&](KtDbSequenceEnd *e) { (void)e->setPlotStyleName(type, id, false); });
}

void KtDbEntitySeqEndContainer::setSubentsMaterialMapper(const KtGiMapper *mapper)
{
    // Entities keep no material mapper yet (see the base).
    KtDbEntityContainer::setSubentsMaterialMapper(mapper);
}

void KtDbEntitySeqEndContainer::setSubentsLinetypeScale(double scale)
{
    KtDbEntityContainer::setSubentsLinetypeScale(scale);
    onSeqEnd([&](KtDbSequenceEnd *e) { (void)e->setLinetypeScale(scale, false); });
}

void KtDbEntitySeqEndContainer::setSubentsVisibility(int visibility)
{
    KtDbEntityContainer::setSubentsVisibility(visibility);
    onSeqEnd([&](KtDbSequenceEnd *e) { (void)e->setVisibility(visibility, false); });
}

void KtDbEntitySeqEndContainer::setSubentsLineWeight(KtDb::LineWeight weight)
{
    KtDbEntityContainer::setSubentsLineWeight(weight);
    onSeqEnd([&](KtDbSequenceEnd *e) { (void)e->setLineWeight(weight, false); });
}

void KtDbEntitySeqEndContainer::setSubentsPropertiesFrom(const KtDbEntity *source)
{
    KtDbEntityContainer::setSubentsPropertiesFrom(source);
    onSeqEnd([&](KtDbSequenceEnd *e) { (void)e->setPropertiesFrom(source, false); });
}

// ---- Newer data for older versions ----------------------------------------------------------

Tavo::ErrorStatus KtDbEntitySeqEndContainer::composeSubents(KtDbObject *object, int fileType,
                                                            KtDb::KtDbDwgVersion version)
{
    (void)KtDbEntityContainer::composeSubents(object, fileType, version);
    onSeqEnd([&](KtDbSequenceEnd *e) {
        (void)seqEndContainerImpOf(e)->composeForLoad(object, fileType, version);
    });
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbEntitySeqEndContainer::decomposeSubents(KtDb::KtDbDwgVersion version,
                                                              KtDbObject *&replaceObj,
                                                              KtDbObjectId &replaceId,
                                                              bool &exchangeXData)
{
    (void)KtDbEntityContainer::decomposeSubents(version, replaceObj, replaceId, exchangeXData);
    onSeqEnd([&](KtDbSequenceEnd *e) {
        (void)seqEndContainerImpOf(e)->decomposeForSave(version, replaceObj, replaceId,
                                                        exchangeXData);
        (void)e->downgradeOpen();
    });
    return Tavo::eOk;
}

// ---- Audit ----------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbEntitySeqEndContainer::audit(KtDbAuditInfo *auditInfo)
{
    const Tavo::ErrorStatus listResult = KtDbEntityContainer::audit(auditInfo);
    if (listResult == Tavo::eUnrecoverableErrors || !auditInfo || !seqendShouldPresent())
        return listResult;
    Tavo::ErrorStatus seqEndResult = Tavo::eOk;
    KtDbSequenceEnd *seqEnd = nullptr;
    if (openSequenceEnd(seqEnd, KtDb::kForRead) == Tavo::eOk && seqEnd) {
        (void)seqEnd->close();
    } else {
        auditInfo->errorsFound(1);
        KtString message;
        message.format(L"Entry object %ls", L"SEQEND");
        auditInfo->printError(ownerObject(), message.kwszPtr(), L"Invalid", L"Created");
        seqEndResult = Tavo::eLeftErrorsUnfixed;
        if (auditInfo->fixErrors()) {
            m_seqEndId = KtDbObjectId();
            addSeqEndIfNotPresent();
            auditInfo->errorsFixed(1);
            seqEndResult = Tavo::eFixedAllErrors;
        }
    }
    return std::max(listResult, seqEndResult);
}
