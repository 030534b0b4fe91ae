// The hatch's audit, explode, listing and intersections, the cloning hook and the flat functions
// that other modules use on its sources, seeds and pattern lines.

#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbFunctions.h"
#include "KtDbHatchImp.h"
#include "KtDbIdMapping.h"
#include "KtDbLine.h"
#include "KtDbListOutput.h"
#include "KtDbSystemInternals.h"
#include "KtGeContext.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGePoint3d.h"
#include "KtGePolyline2dWithBulge.h"
#include "KtGiWorldDrawImplForExplode.h"
#include "KtRxClass.h"

namespace {

// Carries the hatch operations that look beyond a single getter: auditing, exploding, listing,
// intersecting, fixing up clones, and flat functions for sources, seeds and pattern lines. The
// flat functions come through this helper, which turns a null hatch into a null implementation
// that they test before going on. Audit, cloning and the source functions share the per-loop
// source ids and the associative flag, which have to agree: a hatch flagged associative needs at
// least one source. Intersection works on the stored hatch lines, turning them into world lines
// one at a time. Pattern lines are written in two steps, set_hatchpatline to size the dash list
// and then set_hatchpatlinedash to fill it.
KtDbHatchImp *hatchAuditImp(KtDbHatch *hatch)
{
    return hatch ? static_cast<KtDbHatchImp *>(KtDbSystemInternals::getImpObject(hatch)) : nullptr;
}

} // namespace

// ---- Audit ----------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbHatchImp::audit(KtDbAuditInfo *auditInfo)
{
    // The base audit runs first, and its status is the starting value for the findings below.
    // Without an audit info, or after an unrecoverable base error, the hatch's own checks are
    // skipped.
    Tavo::ErrorStatus status = KtDbEntityImp::audit(auditInfo);
    if (!auditInfo || status == Tavo::eUnrecoverableErrors)
        return status;
    const bool fix = auditInfo->fixErrors();
    const KtDbHatch *self = static_cast<const KtDbHatch *>(facade());
    // Reports one error and keeps the counters and status in step. A fixed error raises the status
    // from eOk to eFixedAllErrors and leaves other values alone, so it cannot hide an
    // eLeftErrorsUnfixed set earlier. The repair itself is up to the calling code.
    auto finding = [&](const wchar_t *message, const wchar_t *validation, const wchar_t *fixText) {
        auditInfo->printError(self, message, validation, fixText);
        auditInfo->errorsFound(1);
        if (fix) {
            auditInfo->errorsFixed(1);
            if (status == Tavo::eOk)
                status = Tavo::eFixedAllErrors;
        } else {
            status = Tavo::eLeftErrorsUnfixed;
        }
    };
    // Erasing needs the hatch open for write. The state is recorded before the upgrade so that a
    // hatch that came in open for read is returned to that mode, while one already writable is
    // left as it was.
    auto eraseSelf = [&]() {
        const bool writable = facade()->isWriteEnabled();
        if (!writable)
            (void)facade()->upgradeOpen();
        (void)facade()->erase(true);
        if (!writable)
            (void)facade()->downgradeOpen();
    };

    if (m_associative) {
        const KtDbObjectId selfId = objectId();
        for (Loop &loop : m_loops) {
            // The index moves on only when the entry stays. After removeAt(i) the next id has slid
            // into position i, and advancing would skip it.
            for (int i = 0; i < loop.sourceIds.length();) {
                const KtDbObjectId id = loop.sourceIds[i];
                KtDbObject *source = nullptr;
                const wchar_t *message = nullptr;
                if (ktdbOpenKtDbObject(source, id, KtDb::kForRead) != Tavo::eOk || !source) {
                    message = L"Associative object %ls";
                } else {
                    // Compares the exact class, so an entity of a class derived from KtDbHatch
                    // passes this test and goes on to the reactor check. A source lacking this
                    // hatch among its reactors could not notify it of changes, hence it counts as
                    // a broken link.
                    if (source->isA() == KtDbHatch::desc())
                        message = L"Associative object %ls is Hatch";
                    else if (!source->hasPersistentReactor(selfId))
                        message = L"Associative object %ls missing Hatch as reactor";
                    (void)source->close();
                }
                if (!message) {
                    ++i;
                    continue;
                }
                const KtString text =
                        ktdbFormatErrMessage(message, ktdbGetObjectHNameI(id).kwszPtr());
                finding(text.kwszPtr(), L"Invalid", L"Associativity removed");
                if (!fix) {
                    ++i;
                    continue;
                }
                (void)assertWriteEnabled(true, true);
                loop.sourceIds.removeAt(i);
            }
        }
        // Runs after the removals above, so one bad link can lead to two findings. A hatch whose
        // sole source is missing gives two errors found and two fixed when fixing; without fixing,
        // the id is still in the list and a single error is reported.
        bool anySource = false;
        for (const Loop &loop : m_loops)
            anySource = anySource || !loop.sourceIds.isEmpty();
        if (!anySource) {
            finding(L"Associative flag is true but associative objects are missing", L"Invalid",
                    L"Set to False");
            if (fix) {
                (void)assertWriteEnabled(true, true);
                m_associative = false;
            }
        }
    }

    // Written out instead of going through finding, since with fixing on the repair may still
    // fail. In that case the error counts as found but not fixed, and the status becomes
    // eLeftErrorsUnfixed.
    if (!m_solidFill && m_patternLines.isEmpty()) {
        // Lines are missing when the pattern's file was not found where the drawing was
        // made or here: a fix builds them again, and a hatch still without them is kept, its
        // loops being the drawing's data.
        bool rebuilt = false;
        if (fix) {
            (void)assertWriteEnabled(true, true);
            rebuilt = !getHatchPattern().isEmpty();
        }
        auditInfo->printError(self, L"No hatch pattern definition", L"Invalid",
                              rebuilt ? L"Rebuilt" : L"Kept");
        auditInfo->errorsFound(1);
        if (rebuilt) {
            auditInfo->errorsFixed(1);
            if (status == Tavo::eOk)
                status = Tavo::eFixedAllErrors;
        } else {
            status = Tavo::eLeftErrorsUnfixed;
        }
    }

    // A hatch with no loops has nothing to fill. When fixing, it is erased and
    // eUnrecoverableErrors replaces the fixed status, which ends the audit of this object.
    if (m_loops.isEmpty()) {
        finding(L"No Closed Hatch Boundary Loops", L"Invalid", L"Removed");
        if (fix) {
            eraseSelf();
            return Tavo::eUnrecoverableErrors;
        }
    }

    for (Loop &loop : m_loops) {
        if (!loop.isPolyline() || !loop.polyline || loop.polyline->mVertices.length() < 2)
            continue;
        KtGePolyline2dWithBulge &poly = *loop.polyline;
        // Looks for the first vertex equal to its predecessor, so a loop is reported once however
        // many repeats it holds. The last vertex is not compared with the first: A, B, A passes.
        int first = -1;
        for (int i = 1; i < poly.mVertices.length() && first < 0; ++i)
            if (poly.mVertices[i].isEqualTo(poly.mVertices[i - 1]))
                first = i;
        if (first < 0)
            continue;
        finding(L"Hatch has invalid boundary data",
                L"Polyline hatch boundary has duplicated vertices", L"Removed");
        if (!fix)
            continue;
        (void)assertWriteEnabled(true, true);
        // Bulges are kept in step with the vertices only when the arrays are parallel; otherwise
        // an index would not refer to the same piece.
        const bool bulges = poly.mBulges.length() == poly.mVertices.length();
        for (int i = first; i < poly.mVertices.length();) {
            if (poly.mVertices[i].isEqualTo(poly.mVertices[i - 1])) {
                // Removes the earlier of the two vertices. Its bulge belonged to the zero-length
                // piece between them, while the later one's bulge shapes the piece that remains.
                // Vertices A, A, B with bulges 0, 1, 0 become A, B with 1, 0, so the arc from A to
                // B survives.
                poly.mVertices.removeAt(i - 1);
                if (bulges)
                    poly.mBulges.removeAt(i - 1);
            } else {
                ++i;
            }
        }
        // Lengths and cached strokes derive from the vertices, so both are refreshed once the
        // removals are finished.
        poly.updateLengths();
        clearStrokeCache(this);
    }
    return status;
}

// ---- Explode --------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbHatchImp::explode(KtArray<KtRxObject *> &entitySet) const
{
    assertReadEnabled();
    // The hatch must belong to a database before it can be exploded.
    if (!database())
        return Tavo::eCannotExplodeEntity;
    KtGiWorldDrawImplForExplodeHatch collector;
    KtArray<KtRxObject *> made;
    const Tavo::ErrorStatus es = collector.explode(static_cast<const KtDbEntity *>(facade()), made);
    // A hatch that yields nothing counts as success when the caller's array is empty. Otherwise
    // the array is emptied and refilled with the new pieces, and the collector's status is passed
    // on even if it is an error.
    if (es == Tavo::eCannotExplodeEntity && entitySet.isEmpty())
        return Tavo::eOk;
    entitySet.setLogicalLength(0);
    for (KtRxObject *entity : made)
        entitySet.append(entity);
    return es;
}

// ---- LIST -----------------------------------------------------------------------------------

void KtDbHatchImp::list() const
{
    assertReadEnabled();
    KtDbEntityImp::list();
    list_printfStr(m_patternName.kwszPtr(), 11351);
    list_printfAngle(m_patternAngle, 11352);
    list_printfReal(m_patternScale, 11353);
    // The message number alone tells an associative hatch from one that is not.
    list_printfStrData(m_associative ? 11354 : 11357, true);
    // The status of getArea is dropped, so the zero set here is what gets listed if it fails
    // without writing a value.
    double area = 0.0;
    (void)getArea(area);
    list_printfArea(area, 11355, database());
    const KtGePoint2d origin = originPoint();
    list_printfPoint3d(KtGePoint3d(origin.x, origin.y, 0.0), 11356);
}

// ---- Intersections --------------------------------------------------------------------------

Tavo::ErrorStatus KtDbHatchImp::worldHatchLineAt(int index, KtGePoint3d &start,
                                                 KtGePoint3d &end) const
{
    // Tests both arrays, because a line needs its start and its end at the same index.
    if (index < 0 || index >= m_lineStarts.length() || index >= m_lineEnds.length())
        return Tavo::eInvalidInput;
    // The product applies right to left: the point is lifted by the elevation in plane
    // coordinates, then turned into the world. In the other order the lift would run along the
    // world z axis for a tilted hatch.
    const KtGeMatrix3d toWorld = KtGeMatrix3d::planeToWorld(m_normal)
                                 * KtGeMatrix3d::translation(KtGeVector3d(0.0, 0.0, m_elevation));
    start = KtGePoint3d(m_lineStarts[index].x, m_lineStarts[index].y, 0.0).transformBy(toWorld);
    end = KtGePoint3d(m_lineEnds[index].x, m_lineEnds[index].y, 0.0).transformBy(toWorld);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbHatchImp::intersectWith(const KtDbEntity *, const KtDbEntity *other,
                                              KtDb::Intersect intType, int, int,
                                              KtArray<KtGePoint3d> &points,
                                              std::intptr_t thisGsMarker,
                                              std::intptr_t otherGsMarker) const
{
    return intersectWithGuts(other, intType, nullptr, points, thisGsMarker, otherGsMarker);
}

Tavo::ErrorStatus
KtDbHatchImp::intersectWith(const KtDbEntity *, const KtDbEntity *other, KtDb::Intersect intType,
                            int, int, const KtGePlane &projPlane, KtArray<KtGePoint3d> &points,
                            std::intptr_t thisGsMarker, std::intptr_t otherGsMarker, bool) const
{
    return intersectWithGuts(other, intType, &projPlane, points, thisGsMarker, otherGsMarker);
}

Tavo::ErrorStatus KtDbHatchImp::intersectWithGuts(const KtDbEntity *other, KtDb::Intersect intType,
                                                  const KtGePlane *projPlane,
                                                  KtArray<KtGePoint3d> &points,
                                                  std::intptr_t thisGsMarker,
                                                  std::intptr_t otherGsMarker) const
{
    assertReadEnabled();
    if (!other)
        return Tavo::eNullEntityPointer;
    // Borrows the intersection code of KtDbLine through a temporary line. With a projection plane
    // the projecting overload is used, otherwise the plain one; both receive the shared points
    // array.
    auto meet = [&](const KtGePoint3d &start, const KtGePoint3d &end, std::intptr_t marker) {
        KtDbLine line(start, end);
        return projPlane ? line.intersectWith(other, intType, *projPlane, points, marker,
                                              otherGsMarker)
                         : line.intersectWith(other, intType, points, marker, otherGsMarker);
    };
    // A non-zero marker picks a single line and counts from 1, so marker 3 means index 2. Negative
    // markers give eInvalidIndex and those past the last line give eInvalidInput. This branch
    // precedes the solid fill test, so a marker is resolved even on a solid hatch.
    if (thisGsMarker != 0) {
        if (thisGsMarker < 1)
            return Tavo::eInvalidIndex;
        KtGePoint3d start;
        KtGePoint3d end;
        const Tavo::ErrorStatus es =
                worldHatchLineAt(static_cast<int>(thisGsMarker - 1), start, end);
        if (es != Tavo::eOk)
            return es;
        return meet(start, end, thisGsMarker);
    }
    if (m_solidFill)
        return Tavo::eNotApplicable;
    // Tries the stored lines in turn and drops the individual results. The method returns eOk even
    // if no point was found, so callers have to look at the points array.
    for (int i = 0; i < m_lineStarts.length(); ++i) {
        KtGePoint3d start;
        KtGePoint3d end;
        if (worldHatchLineAt(i, start, end) == Tavo::eOk)
            (void)meet(start, end, 0);
    }
    return Tavo::eOk;
}

// ---- Cloning --------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbHatchImp::appendToOwner(KtDbIdPair &pair, KtDbObject *owner,
                                              KtDbIdMapping &idMap)
{
    // The base class runs first, because the clone's own id, used below as cloneId, is read after
    // it has been given an owner.
    const Tavo::ErrorStatus es = KtDbEntityImp::appendToOwner(pair, owner, idMap);
    if (es != Tavo::eOk || !m_associative)
        return es;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, pair.key(), KtDb::kForRead) != Tavo::eOk || !object)
        return Tavo::eOk;
    const KtDbHatch *source = KtDbHatch::cast(object);
    const KtDbHatchImp *sourceImp =
            source ? static_cast<const KtDbHatchImp *>(
                    KtDbSystemInternals::getImpObject(const_cast<KtDbHatch *>(source)))
                   : nullptr;
    const KtDbObjectId cloneId = objectId();
    if (sourceImp) {
        for (const Loop &loop : sourceImp->m_loops) {
            for (const KtDbSoftPointerId &id : loop.sourceIds) {
                // Looks up what became of this source during cloning. The mapping pair is keyed by
                // the original's id and, when found, carries the clone's id as its value.
                KtDbIdPair found(id, KtDbObjectId(), false);
                if (idMap.compute(found) && found.isCloned() && !found.value().isNull()) {
                    KtDbObject *cloned = nullptr;
                    if (ktdbOpenKtDbObject(cloned, found.value(), KtDb::kForWrite) == Tavo::eOk) {
                        (void)cloned->removePersistentReactor(cloneId);
                        (void)cloned->close();
                    }
                } else {
                    // One source without a clone is enough to end associativity for the whole
                    // hatch. With three sources of which two were cloned, the clone loses its flag
                    // and the source ids of its loops are emptied below. The walk goes on
                    // regardless, so the remaining cloned sources are still handled.
                    m_associative = false;
                }
            }
        }
    }
    if (!m_associative)
        for (Loop &loop : m_loops)
            loop.sourceIds.setLogicalLength(0);
    (void)object->close();
    return Tavo::eOk;
}

// ---- Sources, seeds and pattern lines -------------------------------------------------------

void KtDbHatchImp::setAssocObjIdsAt(int loopIndex, const KtArray<KtDbObjectId> &ids)
{
    // Returns without a status, so a hatch that is not open for write or a bad loop index leaves
    // the sources as they were and the caller is not told.
    if (!facade()->isWriteEnabled() || loopIndex < 0 || loopIndex >= m_loops.length())
        return;
    Loop &loop = m_loops[loopIndex];
    loop.sourceIds.setLogicalLength(0);
    const KtDbObjectId self = objectId();
    for (const KtDbObjectId &id : ids) {
        KtDbObject *object = nullptr;
        // Opened for write because adding a reactor changes the source. Ids that cannot be opened
        // or are not entities are left out, so the stored list can be shorter than the one passed
        // in.
        if (ktdbOpenKtDbObject(object, id, KtDb::kForWrite) != Tavo::eOk || !object)
            continue;
        if (!KtDbEntity::cast(object)) {
            (void)object->close();
            continue;
        }
        loop.sourceIds.append(id);
        // A hatch that is not yet in a database has no valid id to register. The reactor test
        // keeps the hatch from being registered twice on a source that several loops share.
        if (self.isValid() && !object->hasPersistentReactor(self))
            object->addPersistentReactor(self);
        (void)object->close();
    }
}

void KtDbHatchImp::setSeedPoints(const KtArray<KtGePoint2d> &points)
{
    // getHatchSeedPoints hands out the address of the hatch's array, so a caller may pass that
    // same array back in.
    if (&points == &m_seedPoints)
        return;
    m_seedPoints = points;
}

void setHatchAssocObjIdsAt(KtDbHatch *hatch, int loopIndex, const KtArray<KtDbObjectId> &ids)
{
    if (KtDbHatchImp *imp = hatchAuditImp(hatch))
        imp->setAssocObjIdsAt(loopIndex, ids);
}

void getHatchSouceEntsOfLoop(KtDbHatch *hatch, int loopIndex, KtArray<KtDbSoftPointerId> &ids)
{
    KtDbHatchImp *imp = hatchAuditImp(hatch);
    if (!imp)
        return;
    PvVector<KtDbHatchImp::Loop> &loops = imp->loopsForEdit();
    // On a null hatch or a bad index the caller's array keeps its old contents; otherwise it is
    // replaced, not extended.
    if (loopIndex < 0 || loopIndex >= loops.length())
        return;
    ids = loops[loopIndex].sourceIds;
}

void set_hatchpatline(KtDbHatch *hatch, int lineIndex, double angle, double baseX, double baseY,
                      double offsetX, double offsetY, int dashCount)
{
    KtDbHatchImp *imp = hatchAuditImp(hatch);
    if (!imp || lineIndex < 0 || lineIndex >= imp->numPatternDefinitions() || dashCount < 0)
        return;
    (void)imp->assertWriteEnabled(true, true);
    KtHatchPatternLine &line = imp->patternLinesForEdit()[lineIndex];
    line.mAngle = angle;
    line.mBasePoint.set(baseX, baseY);
    line.mOffset.set(offsetX, offsetY);
    // Sizes the dash list with zeros for set_hatchpatlinedash to overwrite. A dashCount of 2 gives
    // 0.0, 0.0 and makes dash indexes 0 and 1 valid. Calling this again for the same line clears
    // dashes already filled in.
    line.mDashes.setLogicalLength(0);
    for (int i = 0; i < dashCount; ++i)
        line.mDashes.append(0.0);
}

void set_hatchpatlinedash(KtDbHatch *hatch, int lineIndex, int dashIndex, double dash)
{
    KtDbHatchImp *imp = hatchAuditImp(hatch);
    if (!imp || lineIndex < 0 || lineIndex >= imp->hatchPattern().length())
        return;
    KtHatchPatternLine &line = imp->patternLinesForEdit()[lineIndex];
    // A dash index beyond the count given to set_hatchpatline is ignored; the list does not grow
    // here.
    if (dashIndex < 0 || dashIndex >= line.mDashes.length())
        return;
    (void)imp->assertWriteEnabled(true, true);
    line.mDashes[dashIndex] = dash;
}

const KtArray<KtGePoint2d> *getHatchSeedPoints(KtDbHatch *hatch)
{
    const KtDbHatchImp *imp = hatchAuditImp(hatch);
    // The result is a pointer to the hatch's own array and not a copy, so it must not be used
    // after the hatch is gone.
    return imp ? &imp->seedPoints() : nullptr;
}

void setHatchSeedPoints(KtDbHatch *hatch, const KtArray<KtGePoint2d> &points)
{
    if (KtDbHatchImp *imp = hatchAuditImp(hatch))
        imp->setSeedPoints(points);
}
