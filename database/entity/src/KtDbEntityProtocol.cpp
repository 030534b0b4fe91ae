// The entity protocol defaults, the entity audit and the common LIST lines.

#include "KtCmColor.h"
#include "KtDbAnnotationScale.h"
#include "KtDbAnnotativeObjectPE.h"
#include "KtDbAuditInfo.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCloneHooks.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDictionaryWithDefault.h"
#include "KtDbEntity.h"
#include "KtDbEntityDrawHooks.h"
#include "KtDbEntityImp.h"
#include "KtDbExUtil.h"
#include "KtDbExtents.h"
#include "KtDbFunctions.h"
#include "KtDbHeaderVar.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbIdMapping.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbListOutput.h"
#include "KtDbMaterial.h"
#include "KtDbObject.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtGiDrawableTraits.h"
#include "KtGiWorldDraw.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "KtString.h"
#include "TavoResBuf.h"

#include <cmath>
#include <cwchar>
#include <cwctype>
#include <memory>

namespace {

// Supplies the default behaviour of database entities: write opening, audit, listing, trait
// output, extents, grip moves, hand-over of an id, cloning, explosion and break-up into a block.
// Many defaults call back through facade(), the public object this implementation stands behind.
// Extents, explosion and line intersection are left to one process-wide table of hooks, created on
// first use; while a hook is null, the methods that need it answer with an error status. Objects
// built here belong to the method that built them until an append, a hand-over or the return
// passes them on.
PvDbEntityDrawHooks &entityProtocolHooks()
{
    static PvDbEntityDrawHooks hooks;
    return hooks;
}

/// Whether id opens as an object of class desc.
bool entityProtocolOpensAs(KtDbObjectId id, KtRxClass *desc)
{
    if (id.isNull())
        return false;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk || !object)
        return false;
    // The class is compared while the object is still open, because the pointer may not be used
    // after close(). Classes derived from desc count as well, and a null desc gives false.
    const bool kind = desc && object->isA() && object->isA()->isDerivedFrom(desc);
    (void)object->close();
    return kind;
}

bool entityProtocolEqualsNoCase(const wchar_t *a, const wchar_t *b)
{
    for (; *a && *b; ++a, ++b) {
        if (std::towlower(*a) != std::towlower(*b))
            return false;
    }
    // The loop also stops when just one string has ended, so the final characters decide: "abc"
    // against "abcd" compares the terminator with 'd' and gives false. Neither pointer may be
    // null.
    return *a == *b;
}

} // namespace

// The reference is to the shared table itself, so a later install() changes what its holder sees.
const PvDbEntityDrawHooks &PvDbEntityDrawHooks::current()
{
    return entityProtocolHooks();
}

// Returns the former table by value, so a caller can put it back by passing the address of that
// copy to a second call. A null argument resets the table to a default-constructed one.
PvDbEntityDrawHooks PvDbEntityDrawHooks::install(const PvDbEntityDrawHooks *hooks)
{
    // This must be a copy: a reference would show the new hooks after the assignment below.
    const PvDbEntityDrawHooks former = entityProtocolHooks();
    entityProtocolHooks() = hooks ? *hooks : PvDbEntityDrawHooks();
    return former;
}

// The result tells whether the index was good on entry: a repaired index still gives false, which
// callers use to count the error. Without auditInfo the index is only tested, and nothing is
// reported or changed.
bool ktdbAuditColorIndex(short &index, KtDbAuditInfo *auditInfo, KtDbHostApplicationServices *)
{
    // The cast folds both limits into one test: -1 becomes 65535 and fails, while 0 to 256 pass.
    if (static_cast<unsigned short>(index) < 257)
        return true;
    if (auditInfo) {
        auditInfo->errorsFound(1);
        const KtString value = ktdbFormatErrMessage(L"Color index %d", static_cast<int>(index));
        auditInfo->printError(static_cast<const KtDbObject *>(nullptr), value.kwszPtr(),
                              L"Not 1..255, ByBlock, or ByLayer", L"Set to ByLayer");
        if (auditInfo->fixErrors()) {
            index = 256;
            auditInfo->errorsFixed(1);
        }
    }
    return false;
}

bool ktdbAuditColor(KtCmColor &color, KtDbAuditInfo *auditInfo,
                    KtDbHostApplicationServices *services)
{
    // Only a colour given by index has an index to check; the other colour methods pass as good.
    if (color.colorMethod() != KtCmEntityColor::kByACI)
        return true;
    // The index is a local copy, so the repair made by ktdbAuditColorIndex does not reach the
    // colour; the method is switched to by-layer below instead.
    short index = color.colorIndex();
    const bool good = ktdbAuditColorIndex(index, auditInfo, services);
    if (!good && auditInfo && auditInfo->fixErrors())
        (void)color.setColorMethod(KtCmEntityColor::kByLayer);
    return good;
}

namespace {

// eOk when the layer of layerId is open to a write, else the status that refuses it: out of
// line, so that the read opens, which never ask, take no part of its set-up.
__attribute__((noinline)) Tavo::ErrorStatus entityLayerTakesWrite(KtDbObjectId layerId)
{
    KtDbObject *object = nullptr;
    Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, layerId, KtDb::kForNotify, true);
    if (es != Tavo::eOk)
        return es;
    const KtDbLayerTableRecord *layer = KtDbLayerTableRecord::cast(object);
    // The lock state is read before close(). After that, layer is only tested for null and not
    // followed.
    const bool locked = layer && layer->isLocked();
    (void)object->close();
    if (!layer)
        return Tavo::eNotThatKindOfClass;
    if (locked)
        return Tavo::eOnLockedLayer;
    return Tavo::eOk;
}

} // namespace

Tavo::ErrorStatus KtDbEntityImp::subOpen(KtDb::OpenMode mode)
{
    // Only an ordinary write open is subject to the layer lock. Other modes, an entity marked to
    // ignore locked layers and one with a null layer id go straight to the base class.
    if (mode != KtDb::kForWrite || isMarkOpenIgnoreLockedLayer() || m_layerId.isNull())
        return KtDbImpObject::subOpen(mode);
    // The layer is asked before the base class opens anything, so a refused write needs no
    // undoing.
    const Tavo::ErrorStatus es = entityLayerTakesWrite(m_layerId);
    return es != Tavo::eOk ? es : KtDbImpObject::subOpen(KtDb::kForWrite);
}

// The base audit runs first, then plot style, colour, linetype scale, linetype, layer and material
// are checked in turn. Each failed check raises found, prints a message and passes its correction
// to repair(), which raises fixed only when it could run.
Tavo::ErrorStatus KtDbEntityImp::audit(KtDbAuditInfo *auditInfo)
{
    const Tavo::ErrorStatus objectStatus = KtDbImpObject::audit(auditInfo);
    // Without auditInfo there is nowhere to report to, and after an unrecoverable error the
    // properties are not looked at; the base status stands in both cases.
    if (objectStatus == Tavo::eUnrecoverableErrors || !auditInfo)
        return objectStatus;
    const bool fix = auditInfo->fixErrors();
    KtDbDatabase *db = database();
    int found = 0;
    int fixed = 0;
    // A repair that cannot have write access leaves its error unfixed.
    auto repair = [&](auto &&apply) {
        if (!fix)
            return;
        // The access object lives until the lambda returns, so it spans apply(). Each repair makes
        // its own, and one refusal does not stop the later repairs.
        KtDbAuditRepairAccess access(facade());
        if (!access.writable())
            return;
        apply();
        ++fixed;
    };

    KtDbObjectId plotStyleId;
    // Only a plot style given by id has an object behind it to verify.
    if (getPlotStyleNameId(plotStyleId) == KtDb::kPlotStyleNameById) {
        bool good = false;
        if (db && entityProtocolOpensAs(plotStyleId, KtDbObject::desc())) {
            KtDbDictionaryWithDefault *dict = nullptr;
            if (db->getPlotStyleNameDictionary(dict, KtDb::kForRead) == Tavo::eOk && dict) {
                // Opening is not enough: the id must also be an entry of the drawing's plot style
                // dictionary. When that dictionary cannot be read, good stays false and the id is
                // reported.
                good = dict->has(plotStyleId);
                (void)dict->close();
            }
        }
        if (!good) {
            ++found;
            const KtString value = ktdbFormatErrMessage(L"PlotStyleNameId %ls",
                                                        ktdbGetObjectHNameI(plotStyleId).kwszPtr());
            auditInfo->printError(facade(), value.kwszPtr(), L"Invalid", L"Set to ByLayer");
            repair([&] {
                (void)assertWriteEnabled(true, true);
                (void)setPlotStyleName(KtDb::kPlotStyleNameByLayer, KtDbObjectId(), false);
            });
        }
    }

    if (m_color.colorMethod() == KtCmEntityColor::kByACI) {
        // A copy of the index: with fixing on, the check below sets it to 256, and the repair then
        // writes that value into m_color.
        short index = m_color.colorIndex();
        if (!ktdbAuditColorIndex(index, auditInfo, nullptr)) {
            ++found;
            auditInfo->printError(facade(), L"Color value", L"", L"");
            repair([&] {
                (void)assertWriteEnabled(true, true);
                (void)m_color.setColorIndex(index);
                // The link to a named colour is dropped too, since it would no longer match the
                // index just written.
                storeColorId(KtDbObjectId());
                markGraphicsModified();
            });
        }
    }

    const double scale = linetypeScale();
    // Written as a negated comparison so that NaN fails as well; scale <= 0.0 would let it
    // through.
    if (!(scale > 0.0)) {
        ++found;
        const KtString value = ktdbFormatErrMessage(L"%ls - %g", L"LinetypeScale", scale);
        const KtString proposal = ktdbFormatErrMessage(L"Set to %g", 1.0);
        auditInfo->printError(facade(), value.kwszPtr(), L"Not >0", proposal.kwszPtr());
        repair([&] { (void)setLinetypeScale(1.0, false); });
    }

    const KtDbObjectId linetype = linetypeId();
    // A null id fails this test too, so an entity without a linetype is reported like one whose id
    // leads to another kind of object.
    if (!entityProtocolOpensAs(linetype, KtDbLinetypeTableRecord::desc())) {
        ++found;
        const KtString value =
                ktdbFormatErrMessage(L"LinetypeId %ls", ktdbGetObjectHNameI(linetype).kwszPtr());
        auditInfo->printError(facade(), value.kwszPtr(), L"Invalid",
                              L"Set to default linetype \"ByLayer\"");
        repair([&] {
            (void)assertWriteEnabled(true, true);
            (void)setLinetype(db ? db->byLayerLinetype() : KtDbObjectId(), false);
        });
    }

    if (!entityProtocolOpensAs(m_layerId, KtDbLayerTableRecord::desc())) {
        ++found;
        const KtString value =
                ktdbFormatErrMessage(L"LayerId %ls", ktdbGetObjectHNameI(m_layerId).kwszPtr());
        auditInfo->printError(facade(), value.kwszPtr(), L"Invalid", L"Set to default layer \"0\"");
        repair([&] { (void)setLayer(db ? db->layerZero() : KtDbObjectId(), false, false); });
    }

    // A material that does not open is left alone; one that does must be the drawing's own.
    const KtDbObjectId material = materialId();
    if (db && entityProtocolOpensAs(material, KtDbMaterial::desc())) {
        bool held = false;
        KtDbDictionary *dict = nullptr;
        if (db->getMaterialDictionary(dict, KtDb::kForRead) == Tavo::eOk && dict) {
            // The material has already opened as the right class; this asks whether the drawing's
            // own material dictionary lists it. A dictionary that cannot be read counts as not
            // holding it.
            held = dict->has(material);
            (void)dict->close();
        }
        if (!held) {
            ++found;
            const KtString value = ktdbFormatErrMessage(L"MaterialId %ls",
                                                        ktdbGetObjectHNameI(material).kwszPtr());
            auditInfo->printError(facade(), value.kwszPtr(), L"Invalid", L"Set to ByLayer");
            repair([&] {
                (void)assertWriteEnabled(true, true);
                storeMaterialId(db->byLayerMaterial());
                // The material type bits are cleared together with the id, so that no earlier type
                // stays beside the new by-layer material.
                m_flags = static_cast<std::uint8_t>(m_flags & ~kMaterialTypeMask);
            });
        }
    }

    Tavo::ErrorStatus status = Tavo::eOk;
    if (found > 0) {
        auditInfo->errorsFound(found);
        if (fix && fixed > 0)
            auditInfo->errorsFixed(fixed);
        // With three errors found and two fixed the status is eLeftErrorsUnfixed; it is
        // eFixedAllErrors only when the two counts agree. With fixing off, a single error is
        // enough for eLeftErrorsUnfixed.
        status = fix && fixed == found ? Tavo::eFixedAllErrors : Tavo::eLeftErrorsUnfixed;
    }
    // The statuses are compared by their enum values and the larger one is returned, so the base
    // class result is kept unless the checks here give a higher one.
    return objectStatus > status ? objectStatus : status;
}

void KtDbEntityImp::list() const
{
    const KtDbEntity *entity = static_cast<const KtDbEntity *>(facade());
    if (!entity)
        return;
    KtRxClass *desc = entity->isA();
    list_printfDxfName(desc ? desc->dxfName() : L"");
    list_printfStr(KtString(objectId().handle()).kwszPtr(), 11002);

    if (KtDbDatabase *db = database()) {
        const KtDbHeaderVar &header = KtDbSystemInternals::getImpDatabase(db)->headerVar();
        // The owning block is compared with the two space ids of the header. An entity in another
        // block, or in none, gets no line about its space.
        const KtDbObjectId block = entity->blockId();
        if (!block.isNull() && block == header.modelSpace())
            list_printfStr(11004u, 11003);
        else if (!block.isNull() && block == header.paperSpace())
            list_printfStr(11005u, 11003);
    }

    // The name comes as an array that the caller owns, released with delete[] after printing. The
    // linetype and material names below follow the same rule, and a null name prints as empty or
    // not at all.
    wchar_t *layerName = entity->layer();
    list_printfStr(layerName ? layerName : L"", 11006);
    delete[] layerName;
    list_printfStr(convertColorIndexToStr(entityColor()).kwszPtr(), 11007);
    wchar_t *linetypeName = entity->linetype();
    list_printfStr(linetypeName ? linetypeName : L"", 11008);
    delete[] linetypeName;
    list_printfStr(convertLineWeightToStr(lineWeight()).kwszPtr(), 11009);
    const double scale = linetypeScale();
    // The scale is listed only when it differs from 1 by more than 1e-10: 0.5 gets a line,
    // 1.000000000001 does not.
    if (std::fabs(scale - 1.0) > 1e-10)
        list_printfReal(scale, 11012);
    wchar_t *materialName = entity->material();
    // A by-layer material is the ordinary case and gets no line, in whatever letter case the name
    // is written.
    if (materialName && *materialName && !entityProtocolEqualsNoCase(materialName, L"BYLAYER"))
        list_printfStr(materialName, 11013);
    delete[] materialName;

    // The scale shown is the drawing's current one, not one of the entity's own scales.
    auto *object = const_cast<KtDbEntity *>(entity);
    // The extension is queried on a non-const pointer, hence the cast above; an entity without it,
    // or one that is not annotative, ends its listing here.
    auto *annotative = KtDbAnnotativeObjectPE::cast(object->queryX(KtDbAnnotativeObjectPE::desc()));
    if (annotative && annotative->annotative(object)) {
        list_printfStr(10014u, 11014);
        if (KtDbDatabase *db = database()) {
            // The scale object returned belongs to this method, and the unique_ptr frees it
            // however the block is left.
            std::unique_ptr<KtDbAnnotationScale> current(db->cannoscale());
            KtString name;
            if (current && current->getName(name) == Tavo::eOk && !name.isEmpty())
                list_printfStr(name.kwszPtr(), 11015);
        }
    }
}

// Null traits are allowed: nothing is set then, but the flags are still worked out. On top of the
// base flags, 1 is added in every case and 16 when visibility() is not zero, so base flags of 0
// give 1 or 17.
std::uint32_t KtDbEntityImp::setAttributes(KtGiDrawableTraits *traits)
{
    std::uint32_t flags = KtDbImpObject::setAttributes(traits);
    if (traits) {
        // A layer or linetype that was redirected (bound, merged) draws as its successor.
        KtDbObjectId layer = m_layerId;
        // The redirection is applied to a local copy, which leaves m_layerId as it was; drawing
        // must not change the entity.
        traits->setLayer(layer.convertToRedirectedId());
        // As color() gives it; without a named colour, without making the copy of one, which
        // every entity drawn would pay for.
        KtCmEntityColor drawnColor;
        // The cheap path copies the colour word directly. A named colour, or a word that setColor
        // rejects, falls back to the full color().
        if (!rareColorId().isNull() || drawnColor.setColor(m_color.color()) != Tavo::eOk)
            drawnColor = color().entityColor();
        traits->setTrueColor(drawnColor);
        KtDbObjectId linetype = linetypeId();
        traits->setLineType(linetype.convertToRedirectedId());
        traits->setLineWeight(lineWeight());
        traits->setLineTypeScale(linetypeScale());
        traits->setThickness(thickness());
        KtDbObjectId plotStyleId;
        // This call fills plotStyleId, so it has to finish before the next statement passes the id
        // on. Nested in that argument list, the order of the two would not be guaranteed.
        const int type = getPlotStyleNameId(plotStyleId);
        traits->setPlotStyleName(static_cast<KtDb::PlotStyleNameType>(type), plotStyleId);
        // Unresolved: the vectoriser takes a by-layer or by-block value from the layer or the
        // reference, as it does the colour.
        traits->setTransparency(transparency());
    }
    flags |= 1;
    if (visibility())
        flags |= 16;
    return flags;
}

// The caller's extents are written only on success, because the hook collects into a local box. A
// missing hook and a hook that returns false both give eInvalidExtents.
Tavo::ErrorStatus KtDbEntityImp::getGeomExtents(KtDbExtents &extents) const
{
    assertReadEnabled();
    const PvDbEntityDrawHooks &hooks = PvDbEntityDrawHooks::current();
    if (!hooks.extents)
        return Tavo::eInvalidExtents;
    // An entity outside a database is measured against the working database. Without host services
    // the hook receives a null database.
    KtDbDatabase *db = database();
    if (!db)
        db = s_pServices ? s_pServices->workingDatabase() : nullptr;
    KtDbExtents collected;
    if (!hooks.extents(static_cast<const KtDbEntity *>(facade()), db, collected))
        return Tavo::eInvalidExtents;
    extents = collected;
    return Tavo::eOk;
}

// The index values are not used: a non-empty list, whatever it names, moves the whole entity by
// offset. Only an empty list is refused.
Tavo::ErrorStatus KtDbEntityImp::moveGripPointsAt(const KtArray<int> &indices,
                                                  const KtGeVector3d &offset)
{
    if (indices.isEmpty())
        return Tavo::eInvalidInput;
    return static_cast<KtDbEntity *>(facade())->transformBy(KtGeMatrix3d::translation(offset));
}

// The grip points double as stretch points; the snap modes and geometry ids that come with them
// are discarded.
Tavo::ErrorStatus KtDbEntityImp::getStretchPoints(KtArray<KtGePoint3d> &stretchPoints) const
{
    KtArray<int> osnapModes;
    KtArray<int> geomIds;
    return static_cast<const KtDbEntity *>(facade())->getGripPoints(stretchPoints, osnapModes,
                                                                    geomIds);
}

// The index list is ignored altogether, so unlike moveGripPointsAt an empty one still moves the
// entity.
Tavo::ErrorStatus KtDbEntityImp::moveStretchPointsAt(const KtArray<int> &,
                                                     const KtGeVector3d &offset)
{
    return static_cast<KtDbEntity *>(facade())->transformBy(KtGeMatrix3d::translation(offset));
}

Tavo::ErrorStatus KtDbEntityImp::subHandOverTo(KtDbObject *newObject)
{
    const Tavo::ErrorStatus es = KtDbImpObject::subHandOverTo(newObject);
    // eIsAnEntity is not a failure here: it is the base class's sign that the owner has still to
    // be passed on, which is done below.
    if (es != Tavo::eOk && es != Tavo::eIsAnEntity)
        return es;
    KtDbEntity *self = KtDbEntity::cast(facade());
    KtDbEntity *newEntity = KtDbEntity::cast(newObject);
    // Both sides must be entities and qualify for the exchange before the owner, the links or the
    // defaults are touched.
    if (!self || !newEntity || !ktdbCheckHandOverToQualification(self, newEntity))
        return Tavo::eIllegalReplacement;
    auto *other = static_cast<KtDbEntityImp *>(KtDbSystemInternals::getImpObject(newEntity));
    // The new entity takes the owner before this one gives it up; in the reverse order ownerId()
    // would already be null.
    if (es == Tavo::eIsAnEntity) {
        (void)other->setOwnerId(ownerId(), false);
        (void)setOwnerId(KtDbObjectId(), false);
    }
    // An entity of an R13 to R2000 file that is still being loaded carries the links to its
    // neighbours in its block; the block follows them through whichever object holds the id.
    if (const auto links = chainLinks()) {
        // A replacement that has links of its own keeps them, and this entity's links then stay
        // where they are. Otherwise they are copied first and dropped afterwards.
        if (!other->chainLinks()) {
            other->attachEntityStub(links->previous, links->next);
            dropChainLinks();
        }
    }
    other->setDatabaseDefaults(database(), true);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbEntityImp::appendToOwner(KtDbIdPair &pair, KtDbObject *owner,
                                               KtDbIdMapping &idMap)
{
    KtDbBlockTableRecord *block = KtDbBlockTableRecord::cast(owner);
    // Only a block table record keeps an entity list; other owners are served by the base class.
    if (!block)
        return KtDbImpObject::appendToOwner(pair, owner, idMap);
    // A translated owner means there is nothing left to append, and a second append would enter
    // the clone twice.
    if (pair.isOwnerXlated())
        return Tavo::eOk;
    // A clone made through a reference still names the owner it was given then; it enters the
    // block's entity list as a fresh member.
    (void)setOwnerId(KtDbObjectId(), false);
    return block->appendKtDbEntity(KtDbEntity::cast(facade()));
}

// On every failure copy is null. On success the caller owns the clone, which this method adds to
// no database.
Tavo::ErrorStatus KtDbEntityImp::getTransformedCopy(const KtGeMatrix3d &xform,
                                                    KtDbEntity *&copy) const
{
    assertReadEnabled();
    copy = nullptr;
    KtDbEntity *clone = KtDbEntity::cast(facade()->clone());
    if (!clone)
        return Tavo::eCopyFailed;
    const Tavo::ErrorStatus es = clone->transformBy(xform);
    if (es != Tavo::eOk) {
        // The clone is still owned here when the transformation fails, so it is deleted and the
        // transformation's status is returned.
        delete clone;
        return es;
    }
    copy = clone;
    return Tavo::eOk;
}

void KtDbEntityImp::saveAs(KtGiWorldDraw *worldDraw, KtDb::SaveType)
{
    auto *entity = static_cast<KtDbEntity *>(facade());
    if (!worldDraw || !entity)
        return;
    (void)entity->worldDraw(worldDraw);
    (void)worldDraw->regenType();
}

// Refusal by class comes before the test for a hook, so a line gives eNotApplicable even while no
// explode hook is installed.
Tavo::ErrorStatus KtDbEntityImp::explode(KtArray<KtRxObject *> &entitySet) const
{
    assertReadEnabled();
    const KtDbEntity *entity = static_cast<const KtDbEntity *>(facade());
    // The simple entities are pieces already; classes derived from them are not refused here.
    static const wchar_t *const kSimple[] = {L"AcDbLine",
                                             L"AcDbPoint",
                                             L"AcDbCircle",
                                             L"AcDbArc",
                                             L"AcDbRay",
                                             L"AcDbXline",
                                             L"AcDbEllipse",
                                             L"AcDbSpline",
                                             L"AcDbFcf",
                                             L"AcDbText",
                                             L"AcDbAttributeDefinition"};
    if (KtRxClass *desc = entity->isA()) {
        for (const wchar_t *name : kSimple) {
            // The names are compared exactly instead of asking isDerivedFrom, which would also
            // refuse the derived classes.
            if (std::wcscmp(desc->name(), name) == 0)
                return Tavo::eNotApplicable;
        }
    }
    const PvDbEntityDrawHooks &hooks = PvDbEntityDrawHooks::current();
    if (!hooks.explode)
        return Tavo::eNotImplementedYet;
    return hooks.explode(entity, entitySet);
}

Tavo::ErrorStatus KtDbEntityImp::intersectWith(const KtDbEntity *, const KtDbEntity *,
                                               KtDb::Intersect, int, int, KtArray<KtGePoint3d> &,
                                               std::intptr_t, std::intptr_t) const
{
    // The default has no geometry to work with, and the point array is left as it came.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbEntityImp::intersectWith(const KtDbEntity *, const KtDbEntity *,
                                               KtDb::Intersect, int, int, const KtGePlane &,
                                               KtArray<KtGePoint3d> &, std::intptr_t, std::intptr_t,
                                               bool) const
{
    return Tavo::eNotImplementedYet;
}

// Stands in for an exact intersection by crossing the edges of this entity's extents box with
// other. Points are added behind those already in the array; on failure the array is cut back to
// its former length.
Tavo::ErrorStatus KtDbEntityImp::boundingBoxIntersectWith(const KtDbEntity *other,
                                                          KtDb::Intersect intType,
                                                          const KtGePlane *projPlane,
                                                          KtArray<KtGePoint3d> &points,
                                                          std::intptr_t otherGsMarker) const
{
    KtDbExtents box;
    Tavo::ErrorStatus es = static_cast<const KtDbEntity *>(facade())->getGeomExtents(box);
    if (es != Tavo::eOk)
        return es;
    // The box edges are never extended: only the argument may be.
    const KtDb::Intersect edgeType =
            intType == KtDb::kExtendArgument || intType == KtDb::kExtendBothOperands
                    ? KtDb::kExtendArgument
                    : KtDb::kExtendNeither;
    const KtGePoint3d lo = box.minPoint();
    const KtGePoint3d hi = box.maxPoint();
    // Four edges run along x, four along y and four along z, each written from its lower end to
    // its upper end.
    const KtGePoint3d edges[12][2] = {
            {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}}, {{lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}},
            {{lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}}, {{lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}},
            {{lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}}, {{hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}},
            {{lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}}, {{hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}},
            {{lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}}, {{hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}},
            {{lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}}, {{hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}}};
    // Marks where the caller's own points end. Neither the rollback nor the removal of duplicates
    // reaches below this index.
    const int entryLength = points.length();
    const PvDbEntityDrawHooks &hooks = PvDbEntityDrawHooks::current();
    for (const auto &edge : edges) {
        // A flat box has edges without length or direction. With lo.z equal to hi.z the four z
        // edges are skipped, and the top edges repeat the bottom ones; the doubled points are
        // removed further down.
        if (edge[0].isEqualTo(edge[1]))
            continue;
        es = hooks.lineIntersect ? hooks.lineIntersect(edge[0], edge[1], other, edgeType, projPlane,
                                                       points, otherGsMarker)
                                 : Tavo::eNotImplementedYet;
        // eOutOfRange does not end the walk: the remaining edges are still tried. Other errors
        // undo the points of the earlier edges as well.
        if (es != Tavo::eOk && es != Tavo::eOutOfRange) {
            points.setLogicalLength(entryLength);
            return es;
        }
    }
    // A corner or edge point met by several edges stays once: its earliest copy.
    for (int i = points.length() - 1; i > entryLength; --i) {
        // Walking backwards keeps removeAt from shifting entries not yet visited. With two points
        // on entry and five now, i takes 4 and 3, and index 2 is only compared against, so the
        // first copy survives.
        for (int j = entryLength; j < i; ++j) {
            if (points[i].isEqualTo(points[j])) {
                points.removeAt(i);
                break;
            }
        }
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbEntityImp::explodeToBlock(KtDbBlockTableRecord *block,
                                                KtArray<KtDbObjectId> *ids)
{
    if (!block)
        return Tavo::eNullObjectPointer;
    KtDbEntity *entity = static_cast<KtDbEntity *>(facade());
    KtArray<KtRxObject *> pieces;
    Tavo::ErrorStatus es = entity->explode(pieces);
    if (es != Tavo::eOk)
        return es;
    // The list belongs to this method and is released once at the end; the pieces are given it
    // before they are appended.
    resbuf *xdata = entity->xData(nullptr);
    const KtDbCloneHooks &cloneHooks = KtDbCloneHooks::current();
    for (int i = 0; i < pieces.length(); ++i) {
        KtDbEntity *piece = KtDbEntity::cast(pieces[i]);
        if (!piece) {
            // Only entities go into a block.
            delete pieces[i];
            continue;
        }
        if (xdata)
            (void)piece->setXData(xdata);
        // A successful append gives the piece to the block, so it is only closed afterwards. A
        // refused piece is still owned here and is deleted, and the loop goes on with the next.
        es = cloneHooks.appendEntity ? cloneHooks.appendEntity(block, piece)
                                     : Tavo::eNotImplementedYet;
        if (es != Tavo::eOk) {
            delete piece;
            continue;
        }
        // The id is read before the piece is closed and after the append that made it part of the
        // database.
        if (ids)
            ids->append(piece->objectId());
        (void)piece->close();
    }
    if (xdata)
        (void)ktutRelRb(xdata);
    return es;
}

namespace {

/// The database that takes back an entity handed over to its pieces once its file is written:
/// null outside a save's decomposing walk (a file read keeps the pieces, and a caller of its own
/// frees the entity).
KtDbImpDatabase *breakToBlockSaving(const KtDbEntity *entity)
{
    KtDbImpDatabase *db = KtDbImpDatabase::of(entity->database());
    return db && db->isDecomposingForSave() ? db : nullptr;
}

/// The anonymous block holding pieces and a reference to it with the properties of entity;
/// null (every piece deleted) when entity's database has no block table to add the block to.
/// madeId: the block's id.
KtDbBlockReference *breakToBlockReference(KtDbEntity *entity, const KtArray<KtDbEntity *> &pieces,
                                          KtDbObjectId &madeId)
{
    KtDbDatabase *db = entity->database();
    KtDbBlockTable *table = nullptr;
    KtDbBlockTableRecord *record = nullptr;
    KtDbObjectId recordId;
    if (db && db->getBlockTable(table, KtDb::kForWrite) == Tavo::eOk) {
        record = new KtDbBlockTableRecord;
        if (record->setName(L"*X") != Tavo::eOk || table->add(recordId, record) != Tavo::eOk) {
            // The table did not take the record, so it is still owned here. The null pointer then
            // makes the loop below delete the pieces.
            delete record;
            record = nullptr;
        }
        (void)table->close();
    }
    for (int i = 0; i < pieces.length(); ++i) {
        // This loop runs even without a record, because the pieces were passed in to be consumed:
        // each ends up either closed in the block or deleted.
        if (record && record->appendKtDbEntity(pieces[i]) == Tavo::eOk)
            (void)pieces[i]->close();
        else
            delete pieces[i];
    }
    if (!record)
        return nullptr;
    (void)record->close();
    madeId = recordId;
    // The reference is placed at the origin because the pieces entered the block with their
    // coordinates unchanged. It is in no database yet, so the caller must hand it over, append it
    // or delete it.
    auto *reference = new KtDbBlockReference(KtGePoint3d::kOrigin, recordId);
    (void)reference->setPropertiesFrom(entity, true);
    return reference;
}

/// Drops the annotation-scale data a piece took over with the extension dictionary: the id of
/// the data dropped, null when there was none.
KtDbObjectId breakToBlockDropContextData(const KtDbEntity *piece)
{
    KtDbObjectId dropped;
    const KtDbObjectId dictId = piece->extensionDictionary();
    KtDbObject *object = nullptr;
    if (dictId.isNull() || ktdbOpenKtDbObject(object, dictId, KtDb::kForWrite) != Tavo::eOk)
        return dropped;
    // The entry goes even when its object cannot be told it left.
    if (auto *dict = KtDbDictionary::cast(object);
        dict != nullptr && dict->getAt(L"AcDbContextDataManager", dropped) == Tavo::eOk)
        (void)dict->remove(L"AcDbContextDataManager");
    (void)object->close();
    return dropped;
}

} // namespace

// A null result does not by itself mean failure: it is also returned when an entity without pieces
// was erased and when a single piece took its place. Without handOver, a new single piece or the
// block reference goes to the caller, who then owns it.
KtDbEntity *KtDbEntityImp::BreakToBlock(KtDbEntity *entity, KtDb::KtDbDwgVersion, bool handOver)
{
    if (!entity)
        return nullptr;
    KtArray<KtRxObject *> exploded;
    const Tavo::ErrorStatus es = entity->explode(exploded);
    KtArray<KtDbEntity *> pieces;
    for (int i = 0; i < exploded.length(); ++i) {
        // The sorting runs before the status is tested, so pieces that a failed explode left in
        // the array are freed too, as are objects that are not entities.
        if (KtDbEntity *piece = KtDbEntity::cast(exploded[i]); piece && es == Tavo::eOk)
            pieces.append(piece);
        else
            delete exploded[i];
    }
    // Nothing stands in for an entity that cannot be broken up: it stays rather than vanish.
    if (es != Tavo::eOk)
        return nullptr;
    // An explosion that succeeds with no pieces means there is nothing to show, so the entity is
    // erased, unlike one whose explosion failed.
    if (pieces.isEmpty()) {
        (void)entity->erase(true);
        return nullptr;
    }
    // A save gets the entity back after the write; the caller of a load keeps the pieces.
    const KtDbObjectId id = entity->objectId();
    // Stays null without a hand-over or outside a save, and the notes below are then skipped.
    KtDbImpDatabase *saving = handOver ? breakToBlockSaving(entity) : nullptr;
    if (pieces.length() == 1) {
        KtDbEntity *piece = pieces[0];
        // A piece that has an id is already in a database, so the two exchange ids; whatever
        // refers to the entity by id then reaches the piece.
        if (!piece->objectId().isNull()) {
            (void)entity->swapIdWith(piece->objectId());
        } else if (!handOver) {
            return piece;
        } else if (entity->handOverTo(piece, true, true) == Tavo::eObjectToBeDeleted) {
            // eObjectToBeDeleted is the success status of a hand-over: the piece now holds the id.
            // It also took the extension dictionary, so the scale data is dropped from the piece
            // and its id noted for the save.
            const KtDbObjectId dropped = breakToBlockDropContextData(piece);
            if (saving) {
                saving->noteTurnedForSave(id, entity, true, true);
                saving->noteContextDataTakenForSave(id, dropped);
            }
        } else {
            // The hand-over failed, so the piece is still owned here, and the entity keeps its
            // place.
            delete piece;
            return nullptr;
        }
        (void)piece->close();
        return nullptr;
    }
    KtDbObjectId madeId;
    KtDbBlockReference *reference = breakToBlockReference(entity, pieces, madeId);
    // A null reference means the pieces are already deleted. Without handOver the reference is
    // returned unattached.
    if (!reference || !handOver)
        return reference;
    if (entity->handOverTo(reference, false, false) != Tavo::eObjectToBeDeleted) {
        delete reference;
        // The anonymous block is in the block table already although the reference failed, so a
        // save still has to be told about it.
        if (saving)
            saving->noteMadeForTurnedSave(id, madeId);
        return nullptr;
    }
    (void)reference->close();
    if (saving) {
        // The two flags repeat those given to handOverTo: false for the block reference here, true
        // for the single piece above. They must stay in step.
        saving->noteTurnedForSave(id, entity, false, false);
        saving->noteMadeForTurnedSave(id, madeId);
    }
    // After a hand-over the reference is closed and belongs to the database under the entity's
    // former id, so the caller must not delete it.
    return reference;
}
