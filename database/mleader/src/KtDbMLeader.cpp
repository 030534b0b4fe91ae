// The multileader facade and its runtime class: every operation forwards to the implementation.

#include "KtDbMLeader.h"

#include "KtDbMLeaderImp.h"
#include "KtDbMLeaderObjectContextData.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"

namespace {
// Both registrations below hand this factory to the class descriptor, so a multileader made by
// class goes through the same default constructor as one made with new. The caller owns the
// returned object.
KtRxObject *makeKtDbMLeader()
{
    // The default constructor attaches an implementation object, so the new multileader can take
    // forwarding calls as soon as this returns.
    return new KtDbMLeader;
}

// The cast is unchecked: it holds only while the attached implementation object is a
// KtDbMLeaderImp or derived from it, as the default constructor ensures. Attaching any other
// implementation type would make every forwarding call undefined behaviour.
const KtDbMLeaderImp *mleaderImpOf(const KtDbMLeader *mleader)
{
    return static_cast<const KtDbMLeaderImp *>(KtDbSystemInternals::getImpObject(mleader));
}

// Overload resolution picks between the two lookups by the constness of this. A const method below
// therefore reaches only const methods of the implementation, and forwarding it to a mutating one
// does not compile.
KtDbMLeaderImp *mleaderImpOf(KtDbMLeader *mleader)
{
    return static_cast<KtDbMLeaderImp *>(KtDbSystemInternals::getImpObject(mleader));
}
} // namespace

// The names, the numbers and the factory are repeated in the call to newKtRxClass in
// rxInit(callback). Change both places together, or the class would register differently depending
// on whether a callback was given.
KTRX_DEFINE_CLASS(KtDbMLeader, KtDbEntity, L"AcDbMLeader", L"AcDbEntity", 27, 25, 1025,
                  makeKtDbMLeader, L"MULTILEADER", L"ACDB_MLEADER_CLASS")

KtRxClass *KtDbMLeader::rxInit(AppNameChangeFuncPtr callback)
{
    // Without a callback there is nothing to attach to the descriptor, so the plain registration
    // does the whole job.
    if (!callback)
        return rxInit();
    // A class kept and still registered is checked and answered as by the plain registration;
    // otherwise the class is made anew, so that the callback is not lost.
    if (gpDesc && ktrxFindClass(L"AcDbMLeader"))
        return rxInit();
    // The new descriptor is stored in gpDesc before it is returned, so a later call with a
    // callback finds it there and takes the plain registration for as long as the name is still
    // registered.
    return gpDesc = newKtRxClass(L"AcDbMLeader", L"AcDbEntity", 27, 25, 1025, makeKtDbMLeader,
                                 L"MULTILEADER", L"ACDB_MLEADER_CLASS", callback);
}

// The cast gives the null pointer the parameter type of the base constructor that takes internals.
// The implementation is attached only in the body, so nothing that runs before it may call a
// forwarding method.
KtDbMLeader::KtDbMLeader() : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The implementation receives a pointer back to this facade. The facade keeps no member of its
    // own for it: later calls find it again through getImpObject.
    KtDbSystemInternals::setImpObject(this, new KtDbMLeaderImp(this));
}

// Attaches no implementation itself. Whoever uses this constructor must see that a KtDbMLeaderImp
// is attached before the first forwarding call, because mleaderImpOf casts without checking.
KtDbMLeader::KtDbMLeader(KtDbSystemInternals *internals) : KtDbEntity(internals) {}

// Nothing is released in this class, although the default constructor allocated the
// implementation; its lifetime is left to the base class machinery that setImpObject handed it to.
KtDbMLeader::~KtDbMLeader() = default;

// The base class version is not called here, so reading the data common to all entities is also up
// to the implementation. The same holds for the other three filing methods.
Tavo::ErrorStatus KtDbMLeader::dwgInFields(KtDbDwgFiler *filer)
{
    return mleaderImpOf(this)->dwgInFields(filer);
}

// DWG data is positional, with no tags to tell fields apart, so the implementation must write its
// fields in exactly the order in which dwgInFields reads them.
Tavo::ErrorStatus KtDbMLeader::dwgOutFields(KtDbDwgFiler *filer) const
{
    return mleaderImpOf(this)->dwgOutFields(filer);
}

// DXF data carries a group code with each value, so here the codes, and not the position alone,
// tie the reader to dxfOutFields.
Tavo::ErrorStatus KtDbMLeader::dxfInFields(KtDbDxfFiler *filer)
{
    return mleaderImpOf(this)->dxfInFields(filer);
}

// Runs on a const object, so writing a drawing out cannot go through the mutating side of the
// implementation.
Tavo::ErrorStatus KtDbMLeader::dxfOutFields(KtDbDxfFiler *filer) const
{
    return mleaderImpOf(this)->dxfOutFields(filer);
}

// The result must be passed on unchanged: in this drawing protocol, false asks the graphics system
// to call viewportDraw for the viewports, while true says the drawing is complete.
bool KtDbMLeader::worldDraw(KtGiWorldDraw *worldDraw)
{
    return mleaderImpOf(this)->worldDraw(worldDraw);
}

// Has no result to give back; it is the second stage of drawing, used when worldDraw has answered
// false.
void KtDbMLeader::viewportDraw(KtGiViewportDraw *viewportDraw)
{
    mleaderImpOf(this)->viewportDraw(viewportDraw);
}

// The status has to be checked by the caller, since a refused change is reported nowhere else;
// enableAnnotationScale reads the state back.
Tavo::ErrorStatus KtDbMLeader::setEnableAnnotationScale(bool enable)
{
    return mleaderImpOf(this)->setEnableAnnotationScale(enable);
}

bool KtDbMLeader::enableAnnotationScale() const
{
    return mleaderImpOf(this)->enableAnnotationScale();
}

// Uses the same implementation routine as the overload with geometry ids, so both give the same
// points. The ids collected on the way are dropped when the local array goes out of scope.
Tavo::ErrorStatus
KtDbMLeader::getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                            const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                            const KtGeMatrix3d &viewXform, KtArray<KtGePoint3d> &snapPoints) const
{
    // The snap points alone: the implementation fills geometry ids the caller did not ask for.
    KtArray<int> geomIds;
    return mleaderImpOf(this)->getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint,
                                              viewXform, snapPoints, geomIds);
}

// Here the ids go straight into the caller's array, next to the snap points.
Tavo::ErrorStatus
KtDbMLeader::getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                            const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                            const KtGeMatrix3d &viewXform, KtArray<KtGePoint3d> &snapPoints,
                            KtArray<int> &geomIds) const
{
    return mleaderImpOf(this)->getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint,
                                              viewXform, snapPoints, geomIds);
}

// Both overloads end in one implementation routine that takes the projection plane as a pointer.
// Null stands for no projection, so a change to the intersection itself belongs in that routine
// and not here.
Tavo::ErrorStatus KtDbMLeader::intersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                             KtArray<KtGePoint3d> &points,
                                             std::intptr_t thisGsMarker,
                                             std::intptr_t otherGsMarker) const
{
    return mleaderImpOf(this)->intersectWith(other, intType, nullptr, points, thisGsMarker,
                                             otherGsMarker);
}

// Passes the address of the caller's plane. That plane may be a temporary, so the pointer is good
// only for the duration of this call and must not be stored.
Tavo::ErrorStatus KtDbMLeader::intersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                             const KtGePlane &projPlane,
                                             KtArray<KtGePoint3d> &points,
                                             std::intptr_t thisGsMarker,
                                             std::intptr_t otherGsMarker) const
{
    return mleaderImpOf(this)->intersectWith(other, intType, &projPlane, points, thisGsMarker,
                                             otherGsMarker);
}

// The multileader itself stays as it is, as the method is const. By the usual convention for
// explode, the entities appended to the array belong to the caller, who must add them to a
// database or delete them.
Tavo::ErrorStatus KtDbMLeader::explode(KtArray<KtRxObject *> &entitySet) const
{
    return mleaderImpOf(this)->explode(entitySet);
}

void KtDbMLeader::list() const
{
    mleaderImpOf(this)->list();
}

// The extents are an output argument and are meaningful only when the returned status is eOk.
Tavo::ErrorStatus KtDbMLeader::getGeomExtents(KtDbExtents &extents) const
{
    return mleaderImpOf(this)->getGeomExtents(extents);
}

// Kept apart from getGeomExtents so that a caller can ask for the box of the content without that
// of the leaders.
Tavo::ErrorStatus KtDbMLeader::getContentGeomExtents(KtDbExtents &extents) const
{
    return mleaderImpOf(this)->getContentGeomExtents(extents);
}

// Maps a graphics marker to subentity paths. Both the count and the array pointer are references,
// so the implementation supplies the array itself; by the convention of this call the caller frees
// it afterwards.
Tavo::ErrorStatus
KtDbMLeader::getSubentPathsAtGsMarker(std::uint32_t type, std::intptr_t gsMark,
                                      const KtGePoint3d &pickPoint, const KtGeMatrix3d &viewXform,
                                      int &numPaths, KtDbFullSubentPath *&subentPaths,
                                      int numInserts, KtDbObjectId *entAndInsertStack) const
{
    return mleaderImpOf(this)->getSubentPathsAtGsMarker(type, gsMark, pickPoint, viewXform,
                                                        numPaths, subentPaths, numInserts,
                                                        entAndInsertStack);
}

// Works in the opposite direction from getSubentPathsAtGsMarker: from a path to the markers that
// draw it. The two mappings have to agree, or a picked part and the highlighted part would differ.
Tavo::ErrorStatus KtDbMLeader::getGsMarkersAtSubentPath(const KtDbFullSubentPath &path,
                                                        KtArray<std::intptr_t> &gsMarkers) const
{
    return mleaderImpOf(this)->getGsMarkersAtSubentPath(path, gsMarkers);
}

// The whole set of paths arrives in one call, so the implementation can treat the deletion as one
// change instead of renumbering after each path.
Tavo::ErrorStatus KtDbMLeader::deleteSubentPaths(const KtArray<KtDbFullSubentPath> &paths)
{
    return mleaderImpOf(this)->deleteSubentPaths(paths);
}

// A pointer is the only result, with no status beside it, so a caller must test it for null before
// use.
KtDbEntity *KtDbMLeader::subentPtr(const KtDbFullSubentPath &path) const
{
    return mleaderImpOf(this)->subentPtr(path);
}

// The flag works both ways: true erases the multileader and false brings it back, so the
// implementation has to handle undoing an erase as well.
Tavo::ErrorStatus KtDbMLeader::subErase(bool erasing)
{
    return mleaderImpOf(this)->subErase(erasing);
}

// A notification that carries only the id of the closed object, so the implementation has to open
// the object again if it needs it.
void KtDbMLeader::objectClosed(KtDbObjectId objId)
{
    mleaderImpOf(this)->objectClosed(objId);
}

// The status is passed back to the closing code, so an error raised in the implementation while
// closing is not lost.
Tavo::ErrorStatus KtDbMLeader::subClose()
{
    return mleaderImpOf(this)->subClose();
}

// Gives no status, so the pointer has to be tested before use. The anchoring code reads the text
// of the context data in the same way and treats null as having no text to work on.
KtDbMText *KtDbMLeader::mtext() const
{
    return mleaderImpOf(this)->mtext();
}

// Changes this multileader in place; getTransformedCopy leaves it alone and delivers a second
// entity instead.
Tavo::ErrorStatus KtDbMLeader::transformBy(const KtGeMatrix3d &xform)
{
    return mleaderImpOf(this)->transformBy(xform);
}

// RecomputeMLeaderData asks the same question of the implementation and realigns the text only
// when the answer is true and the content is text.
bool KtDbMLeader::hasContent() const
{
    return mleaderImpOf(this)->hasContent();
}

Tavo::ErrorStatus KtDbMLeader::recomputeBreakPoints()
{
    return mleaderImpOf(this)->recomputeBreakPoints();
}

// The order of the points matters: moveStretchPoints refers to them by their position in this
// array.
Tavo::ErrorStatus KtDbMLeader::getStretchPoints(KtArray<KtGePoint3d> &stretchPoints) const
{
    return mleaderImpOf(this)->getStretchPoints(stretchPoints);
}

// The indices are positions in the array from getStretchPoints, so index 2 means its third point.
// The implementation method has a slightly different name, moveStretchPointsAt.
Tavo::ErrorStatus KtDbMLeader::moveStretchPoints(const KtArray<int> &indices,
                                                 const KtGeVector3d &offset)
{
    return mleaderImpOf(this)->moveStretchPointsAt(indices, offset);
}

// This older form describes grips as plain points, and they are later moved by index. Its partner
// is the moveGripPointsAt overload that takes indices.
Tavo::ErrorStatus KtDbMLeader::getGripPoints(KtArray<KtGePoint3d> &gripPoints,
                                             KtArray<int> &osnapModes, KtArray<int> &geomIds) const
{
    return mleaderImpOf(this)->getGripPoints(gripPoints, osnapModes, geomIds);
}

// This form delivers grip objects instead of points, with the view data needed to place them on
// screen. Its partner is the moveGripPointsAt overload that takes application data.
Tavo::ErrorStatus KtDbMLeader::getGripPoints(KtDbGripDataPtrArray &grips, double curViewUnitSize,
                                             int gripSize, const KtGeVector3d &curViewDir,
                                             int bitflags) const
{
    return mleaderImpOf(this)->getGripPoints(grips, curViewUnitSize, gripSize, curViewDir,
                                             bitflags);
}

// The indices count the points delivered by the point form of getGripPoints, so both methods must
// number the grips in the same order.
Tavo::ErrorStatus KtDbMLeader::moveGripPointsAt(const KtArray<int> &indices,
                                                const KtGeVector3d &offset)
{
    return mleaderImpOf(this)->moveGripPointsAt(indices, offset);
}

// Grips are recognised by the application data attached to them and not by position, so these
// pointers must be the ones that the object form of getGripPoints handed out.
Tavo::ErrorStatus KtDbMLeader::moveGripPointsAt(const KtDbVoidPtrArray &gripAppData,
                                                const KtGeVector3d &offset, int bitflags)
{
    return mleaderImpOf(this)->moveGripPointsAt(gripAppData, offset, bitflags);
}

// The counterpart of the object form of getGripPoints for a single selected part, named by its
// path.
Tavo::ErrorStatus KtDbMLeader::getGripPointsAtSubentPath(const KtDbFullSubentPath &path,
                                                         KtDbGripDataPtrArray &grips,
                                                         double curViewUnitSize, int gripSize,
                                                         const KtGeVector3d &curViewDir,
                                                         int bitflags) const
{
    return mleaderImpOf(this)->getGripPointsAtSubentPath(path, grips, curViewUnitSize, gripSize,
                                                         curViewDir, bitflags);
}

// Takes all selected paths together with the application data of their grips and applies one
// offset to them.
Tavo::ErrorStatus KtDbMLeader::moveGripPointsAtSubentPaths(const KtArray<KtDbFullSubentPath> &paths,
                                                           const KtDbVoidPtrArray &gripAppData,
                                                           const KtGeVector3d &offset, int bitflags)
{
    return mleaderImpOf(this)->moveGripPointsAtSubentPaths(paths, gripAppData, offset, bitflags);
}

// The move type and the dogleg switch are passed on untouched; which parts follow the vector is
// decided in the implementation.
Tavo::ErrorStatus KtDbMLeader::moveMLeader(const KtGeVector3d &vector, MoveType moveType,
                                           bool autoSwitchDogleg)
{
    return mleaderImpOf(this)->moveMLeader(vector, moveType, autoSwitchDogleg);
}

// Returned by value, so altering the result does not move the multileader; setPlane does that.
KtGePlane KtDbMLeader::plane() const
{
    return mleaderImpOf(this)->plane();
}

// Returns nothing, so a caller who needs to know whether the plane was taken has to read it back
// with plane.
void KtDbMLeader::setPlane(const KtGePlane &plane)
{
    mleaderImpOf(this)->setPlane(plane);
}

KtGeVector3d KtDbMLeader::normal() const
{
    return mleaderImpOf(this)->normal();
}

// The caller names the attachment direction here, so a connection point can be asked for without
// changing the direction set on the multileader.
Tavo::ErrorStatus
KtDbMLeader::connectionPoint(const KtGeVector3d &vector, KtGePoint3d &point,
                             KtDbMLeaderStyle::TextAttachmentDirection direction) const
{
    return mleaderImpOf(this)->connectionPoint(vector, point, direction);
}

// Passes no direction on. The choice of one is made in the implementation's own two-argument
// overload, so a default must not be added here as well.
Tavo::ErrorStatus KtDbMLeader::connectionPoint(const KtGeVector3d &vector, KtGePoint3d &point) const
{
    return mleaderImpOf(this)->connectionPoint(vector, point);
}

// Only the status tells whether the position was taken, so callers should not ignore it.
Tavo::ErrorStatus KtDbMLeader::setBlockPosition(const KtGePoint3d &position)
{
    return mleaderImpOf(this)->setBlockPosition(position);
}

// The position is an output argument; test the status before using it.
Tavo::ErrorStatus KtDbMLeader::getBlockPosition(KtGePoint3d &position) const
{
    return mleaderImpOf(this)->getBlockPosition(position);
}

// Sets the place of the text. RecomputeMLeaderData2 may later move the text of the context again
// when it gives it a new attachment point.
Tavo::ErrorStatus KtDbMLeader::setTextLocation(const KtGePoint3d &location)
{
    return mleaderImpOf(this)->setTextLocation(location);
}

Tavo::ErrorStatus KtDbMLeader::getTextLocation(KtGePoint3d &location) const
{
    return mleaderImpOf(this)->getTextLocation(location);
}

// The context data has a location of the same name, and the anchoring code uses it for more than
// tolerances: RecomputeMLeaderData2 writes it for text and block content too.
Tavo::ErrorStatus KtDbMLeader::setToleranceLocation(const KtGePoint3d &location)
{
    return mleaderImpOf(this)->setToleranceLocation(location);
}

Tavo::ErrorStatus KtDbMLeader::getToleranceLocation(KtGePoint3d &location) const
{
    return mleaderImpOf(this)->getToleranceLocation(location);
}

// The copy comes back through a reference to a pointer and the original is untouched. The new
// entity belongs to the caller once the call succeeds.
Tavo::ErrorStatus KtDbMLeader::getTransformedCopy(const KtGeMatrix3d &xform,
                                                  KtDbEntity *&copy) const
{
    return mleaderImpOf(this)->getTransformedCopy(xform, copy);
}

void KtDbMLeader::gripStatus(KtDb::GripStat status)
{
    mleaderImpOf(this)->gripStatus(status);
}

// The application data is an untyped pointer that identifies one grip, so it has to come from a
// grip of this same multileader. The three vectors and points are outputs.
Tavo::ErrorStatus KtDbMLeader::getGripEntityUCS(const void *gripAppData, KtGeVector3d &normal,
                                                KtGePoint3d &origin, KtGeVector3d &xAxis) const
{
    return mleaderImpOf(this)->getGripEntityUCS(gripAppData, normal, origin, xAxis);
}

// Highlighting is undone by unhighlight, which must be given the same path and the same flag to
// reach the same graphics.
Tavo::ErrorStatus KtDbMLeader::highlight(const KtDbFullSubentPath &path, bool highlightAll) const
{
    return mleaderImpOf(this)->highlight(path, highlightAll);
}

Tavo::ErrorStatus KtDbMLeader::unhighlight(const KtDbFullSubentPath &path, bool highlightAll) const
{
    return mleaderImpOf(this)->unhighlight(path, highlightAll);
}

// The public query and the overridable one, subGetClassID, are forwarded separately, each to the
// implementation method of its own name.
Tavo::ErrorStatus KtDbMLeader::getClassID(GUID *classId) const
{
    return mleaderImpOf(this)->getClassID(classId);
}

Tavo::ErrorStatus KtDbMLeader::subGetClassID(GUID *classId) const
{
    return mleaderImpOf(this)->subGetClassID(classId);
}

// The manager travels as an untyped pointer, so the compiler cannot check it. Whoever sets it and
// whoever reads it with getContextDataManager must agree on the exact type.
Tavo::ErrorStatus KtDbMLeader::setContextDataManager(void *manager)
{
    return mleaderImpOf(this)->setContextDataManager(manager);
}

void *KtDbMLeader::getContextDataManager() const
{
    return mleaderImpOf(this)->getContextDataManager();
}

// Gives a count only. To visit the leaders, take the indexes from getLeaderIndexes instead of
// assuming that they run from 0 to the count less one.
int KtDbMLeader::numLeaders() const
{
    return mleaderImpOf(this)->numLeaders();
}

Tavo::ErrorStatus KtDbMLeader::getLeaderIndexes(KtArray<int> &leaderIndexes) const
{
    return mleaderImpOf(this)->getLeaderIndexes(leaderIndexes);
}

// The index is an output: the implementation chooses it, and the caller keeps it for later calls
// about this leader.
Tavo::ErrorStatus KtDbMLeader::addLeader(int &leaderIndex)
{
    return mleaderImpOf(this)->addLeader(leaderIndex);
}

Tavo::ErrorStatus KtDbMLeader::removeLeader(int leaderIndex)
{
    return mleaderImpOf(this)->removeLeader(leaderIndex);
}

int KtDbMLeader::numLeaderLines() const
{
    return mleaderImpOf(this)->numLeaderLines();
}

Tavo::ErrorStatus KtDbMLeader::getLeaderLineIndexes(KtArray<int> &leaderLineIndexes) const
{
    return mleaderImpOf(this)->getLeaderLineIndexes(leaderLineIndexes);
}

// Goes from a line to the leader that carries it; the two-argument getLeaderLineIndexes goes the
// other way.
Tavo::ErrorStatus KtDbMLeader::getLeaderIndex(int leaderLineIndex, int &leaderIndex) const
{
    return mleaderImpOf(this)->getLeaderIndex(leaderLineIndex, leaderIndex);
}

// Restricted to the lines of one leader, while the overload with a single argument covers the
// lines of the whole multileader.
Tavo::ErrorStatus KtDbMLeader::getLeaderLineIndexes(int leaderIndex,
                                                    KtArray<int> &leaderLineIndexes) const
{
    return mleaderImpOf(this)->getLeaderLineIndexes(leaderIndex, leaderLineIndexes);
}

// The first argument selects the overload: an integer names an existing leader to extend, while a
// point leaves the choice of the leader to the implementation.
Tavo::ErrorStatus KtDbMLeader::addLeaderLine(int leaderIndex, int &leaderLineIndex)
{
    return mleaderImpOf(this)->addLeaderLine(leaderIndex, leaderLineIndex);
}

// The caller gets back only the index of the new line; getLeaderIndex tells which leader received
// it.
Tavo::ErrorStatus KtDbMLeader::addLeaderLine(const KtGePoint3d &point, int &leaderLineIndex)
{
    return mleaderImpOf(this)->addLeaderLine(point, leaderLineIndex);
}

Tavo::ErrorStatus KtDbMLeader::removeLeaderLine(int leaderLineIndex)
{
    return mleaderImpOf(this)->removeLeaderLine(leaderLineIndex);
}

// Declared const in spite of the removal, so it goes through the const lookup and can call only a
// const method of the implementation.
Tavo::ErrorStatus KtDbMLeader::removeLeaderLineRefAssoc(int leaderLineIndex) const
{
    return mleaderImpOf(this)->removeLeaderLineRefAssoc(leaderLineIndex);
}

// Adding and removing are offered separately for the two ends of a line, while setFirstVertex and
// setLastVertex move an end without changing the number of vertices.
Tavo::ErrorStatus KtDbMLeader::addFirstVertex(int leaderLineIndex, const KtGePoint3d &point)
{
    return mleaderImpOf(this)->addFirstVertex(leaderLineIndex, point);
}

Tavo::ErrorStatus KtDbMLeader::removeFirstVertex(int leaderLineIndex)
{
    return mleaderImpOf(this)->removeFirstVertex(leaderLineIndex);
}

Tavo::ErrorStatus KtDbMLeader::getFirstVertex(int leaderLineIndex, KtGePoint3d &point) const
{
    return mleaderImpOf(this)->getFirstVertex(leaderLineIndex, point);
}

Tavo::ErrorStatus KtDbMLeader::setFirstVertex(int leaderLineIndex, const KtGePoint3d &point)
{
    return mleaderImpOf(this)->setFirstVertex(leaderLineIndex, point);
}

Tavo::ErrorStatus KtDbMLeader::addLastVertex(int leaderLineIndex, const KtGePoint3d &point)
{
    return mleaderImpOf(this)->addLastVertex(leaderLineIndex, point);
}

Tavo::ErrorStatus KtDbMLeader::removeLastVertex(int leaderLineIndex)
{
    return mleaderImpOf(this)->removeLastVertex(leaderLineIndex);
}

Tavo::ErrorStatus KtDbMLeader::getLastVertex(int leaderLineIndex, KtGePoint3d &point) const
{
    return mleaderImpOf(this)->getLastVertex(leaderLineIndex, point);
}

Tavo::ErrorStatus KtDbMLeader::setLastVertex(int leaderLineIndex, const KtGePoint3d &point)
{
    return mleaderImpOf(this)->setLastVertex(leaderLineIndex, point);
}

// The count is an output so that the status is free to report a line index that does not exist.
Tavo::ErrorStatus KtDbMLeader::numVertices(int leaderLineIndex, int &num) const
{
    return mleaderImpOf(this)->numVertices(leaderLineIndex, num);
}

// Two integers stand side by side, the line first and the vertex second; swapping them still
// compiles, so keep that order when changing calls.
Tavo::ErrorStatus KtDbMLeader::setVertex(int leaderLineIndex, int index, const KtGePoint3d &point)
{
    return mleaderImpOf(this)->setVertex(leaderLineIndex, index, point);
}

Tavo::ErrorStatus KtDbMLeader::getVertex(int leaderLineIndex, int index, KtGePoint3d &point) const
{
    return mleaderImpOf(this)->getVertex(leaderLineIndex, index, point);
}

Tavo::ErrorStatus KtDbMLeader::setDoglegDirection(int leaderIndex, const KtGeVector3d &vector)
{
    return mleaderImpOf(this)->setDoglegDirection(leaderIndex, vector);
}

Tavo::ErrorStatus KtDbMLeader::getDoglegDirection(int leaderIndex, KtGeVector3d &vector) const
{
    return mleaderImpOf(this)->getDoglegDirection(leaderIndex, vector);
}

// The anchoring code reads the gap from the context data and adds the size of the dogleg to it to
// get the distance between text and landing: a gap of 1 and a dogleg of 2 give 3.
Tavo::ErrorStatus KtDbMLeader::setLandingGap(double gap)
{
    return mleaderImpOf(this)->setLandingGap(gap);
}

double KtDbMLeader::landingGap() const
{
    return mleaderImpOf(this)->landingGap();
}

Tavo::ErrorStatus KtDbMLeader::setEnableLanding(bool enable)
{
    return mleaderImpOf(this)->setEnableLanding(enable);
}

bool KtDbMLeader::enableLanding() const
{
    return mleaderImpOf(this)->enableLanding();
}

// The implementation's flag decides how a block attached at its base point is connected:
// RecomputeMLeaderData2 then measures the width of the block only when doglegs are enabled.
Tavo::ErrorStatus KtDbMLeader::setEnableDogleg(bool enable)
{
    return mleaderImpOf(this)->setEnableDogleg(enable);
}

bool KtDbMLeader::enableDogleg() const
{
    return mleaderImpOf(this)->enableDogleg();
}

// One argument addresses the multileader as a whole. A call such as setDoglegLength(5) lands here,
// the integer being converted to a length, and not at a leader numbered 5.
Tavo::ErrorStatus KtDbMLeader::setDoglegLength(double length)
{
    return mleaderImpOf(this)->setDoglegLength(length);
}

double KtDbMLeader::doglegLength() const
{
    return mleaderImpOf(this)->doglegLength();
}

// Two arguments address a single leader: setDoglegLength(2, 5.0) gives leader 2 a length of 5.
Tavo::ErrorStatus KtDbMLeader::setDoglegLength(int leaderIndex, double length)
{
    return mleaderImpOf(this)->setDoglegLength(leaderIndex, length);
}

// Delivers the length through a reference, unlike the overload without an index, because the index
// can be wrong and the status has to say so.
Tavo::ErrorStatus KtDbMLeader::doglegLength(int leaderIndex, double &length) const
{
    return mleaderImpOf(this)->doglegLength(leaderIndex, length);
}

// Pairs of this kind recur below for colour, linetype, lineweight and arrowhead: without an index
// the call concerns the multileader, with an index a single leader line.
Tavo::ErrorStatus KtDbMLeader::setLeaderLineType(KtDbMLeaderStyle::LeaderType leaderLineType)
{
    return mleaderImpOf(this)->setLeaderLineType(leaderLineType);
}

KtDbMLeaderStyle::LeaderType KtDbMLeader::leaderLineType() const
{
    return mleaderImpOf(this)->leaderLineType();
}

Tavo::ErrorStatus KtDbMLeader::setLeaderLineType(int leaderLineIndex,
                                                 KtDbMLeaderStyle::LeaderType leaderLineType)
{
    return mleaderImpOf(this)->setLeaderLineType(leaderLineIndex, leaderLineType);
}

Tavo::ErrorStatus KtDbMLeader::getLeaderLineType(int leaderLineIndex,
                                                 KtDbMLeaderStyle::LeaderType &leaderLineType) const
{
    return mleaderImpOf(this)->getLeaderLineType(leaderLineIndex, leaderLineType);
}

Tavo::ErrorStatus KtDbMLeader::setLeaderLineColor(const KtCmColor &color)
{
    return mleaderImpOf(this)->setLeaderLineColor(color);
}

// The colour is a copy, so changing it has no effect until it is given back through
// setLeaderLineColor.
KtCmColor KtDbMLeader::leaderLineColor() const
{
    return mleaderImpOf(this)->leaderLineColor();
}

Tavo::ErrorStatus KtDbMLeader::setLeaderLineColor(int leaderLineIndex, const KtCmColor &color)
{
    return mleaderImpOf(this)->setLeaderLineColor(leaderLineIndex, color);
}

// The per-line getters return a status and fill a reference, so an unknown line index can be told
// from a real value.
Tavo::ErrorStatus KtDbMLeader::getLeaderLineColor(int leaderLineIndex, KtCmColor &color) const
{
    return mleaderImpOf(this)->getLeaderLineColor(leaderLineIndex, color);
}

Tavo::ErrorStatus KtDbMLeader::setLeaderLineTypeId(KtDbObjectId linetypeId)
{
    return mleaderImpOf(this)->setLeaderLineTypeId(linetypeId);
}

KtDbObjectId KtDbMLeader::leaderLineTypeId() const
{
    return mleaderImpOf(this)->leaderLineTypeId();
}

Tavo::ErrorStatus KtDbMLeader::setLeaderLineTypeId(int leaderLineIndex, KtDbObjectId linetypeId)
{
    return mleaderImpOf(this)->setLeaderLineTypeId(leaderLineIndex, linetypeId);
}

Tavo::ErrorStatus KtDbMLeader::getLeaderLineTypeId(int leaderLineIndex,
                                                   KtDbObjectId &linetypeId) const
{
    return mleaderImpOf(this)->getLeaderLineTypeId(leaderLineIndex, linetypeId);
}

Tavo::ErrorStatus KtDbMLeader::setLeaderLineWeight(KtDb::LineWeight weight)
{
    return mleaderImpOf(this)->setLeaderLineWeight(weight);
}

KtDb::LineWeight KtDbMLeader::leaderLineWeight() const
{
    return mleaderImpOf(this)->leaderLineWeight();
}

Tavo::ErrorStatus KtDbMLeader::setLeaderLineWeight(int leaderLineIndex, KtDb::LineWeight weight)
{
    return mleaderImpOf(this)->setLeaderLineWeight(leaderLineIndex, weight);
}

Tavo::ErrorStatus KtDbMLeader::getLeaderLineWeight(int leaderLineIndex,
                                                   KtDb::LineWeight &weight) const
{
    return mleaderImpOf(this)->getLeaderLineWeight(leaderLineIndex, weight);
}

Tavo::ErrorStatus KtDbMLeader::setArrowSymbolId(KtDbObjectId arrowSymbolId)
{
    return mleaderImpOf(this)->setArrowSymbolId(arrowSymbolId);
}

KtDbObjectId KtDbMLeader::arrowSymbolId() const
{
    return mleaderImpOf(this)->arrowSymbolId();
}

Tavo::ErrorStatus KtDbMLeader::setArrowSymbolId(int leaderLineIndex, KtDbObjectId arrowSymbolId)
{
    return mleaderImpOf(this)->setArrowSymbolId(leaderLineIndex, arrowSymbolId);
}

Tavo::ErrorStatus KtDbMLeader::getArrowSymbolId(int leaderLineIndex,
                                                KtDbObjectId &arrowSymbolId) const
{
    return mleaderImpOf(this)->getArrowSymbolId(leaderLineIndex, arrowSymbolId);
}

Tavo::ErrorStatus KtDbMLeader::setArrowSize(double size)
{
    return mleaderImpOf(this)->setArrowSize(size);
}

double KtDbMLeader::arrowSize() const
{
    return mleaderImpOf(this)->arrowSize();
}

// The index comes first and the size second. Both are numbers that convert into each other, so
// swapped arguments would compile.
Tavo::ErrorStatus KtDbMLeader::setArrowSize(int leaderLineIndex, double size)
{
    return mleaderImpOf(this)->setArrowSize(leaderLineIndex, size);
}

Tavo::ErrorStatus KtDbMLeader::getArrowSize(int leaderLineIndex, double &size) const
{
    return mleaderImpOf(this)->getArrowSize(leaderLineIndex, size);
}

// The content type steers the recomputation: RecomputeMLeaderData acts on text content only, and
// RecomputeMLeaderData2, which is given a type of its own, acts on text and blocks.
Tavo::ErrorStatus KtDbMLeader::setContentType(KtDbMLeaderStyle::ContentType contentType)
{
    return mleaderImpOf(this)->setContentType(contentType);
}

KtDbMLeaderStyle::ContentType KtDbMLeader::contentType() const
{
    return mleaderImpOf(this)->contentType();
}

Tavo::ErrorStatus KtDbMLeader::setTextStyleId(KtDbObjectId textStyleId)
{
    return mleaderImpOf(this)->setTextStyleId(textStyleId);
}

KtDbObjectId KtDbMLeader::textStyleId() const
{
    return mleaderImpOf(this)->textStyleId();
}

// The attachment is kept per leader direction, since leaders on the left and on the right may meet
// different rows of the text; updateConnectionPoint chooses between such a pair by the side of the
// leader.
Tavo::ErrorStatus
KtDbMLeader::setTextAttachmentType(KtDbMLeaderStyle::TextAttachmentType type,
                                   KtDbMLeaderStyle::LeaderDirectionType direction)
{
    return mleaderImpOf(this)->setTextAttachmentType(type, direction);
}

KtDbMLeaderStyle::TextAttachmentType
KtDbMLeader::textAttachmentType(KtDbMLeaderStyle::LeaderDirectionType direction) const
{
    return mleaderImpOf(this)->textAttachmentType(direction);
}

// Names no direction; which directions the type then applies to is settled in the implementation.
Tavo::ErrorStatus KtDbMLeader::setTextAttachmentType(KtDbMLeaderStyle::TextAttachmentType type)
{
    return mleaderImpOf(this)->setTextAttachmentType(type);
}

KtDbMLeaderStyle::TextAttachmentType KtDbMLeader::textAttachmentType() const
{
    return mleaderImpOf(this)->textAttachmentType();
}

// The recomputation copies the implementation's direction into the leader root it works on. Until
// that has happened for a root, the root still holds its former value.
Tavo::ErrorStatus
KtDbMLeader::setTextAttachmentDirection(KtDbMLeaderStyle::TextAttachmentDirection direction)
{
    return mleaderImpOf(this)->setTextAttachmentDirection(direction);
}

KtDbMLeaderStyle::TextAttachmentDirection KtDbMLeader::textAttachmentDirection() const
{
    return mleaderImpOf(this)->textAttachmentDirection();
}

Tavo::ErrorStatus KtDbMLeader::setTextAngleType(KtDbMLeaderStyle::TextAngleType type)
{
    return mleaderImpOf(this)->setTextAngleType(type);
}

KtDbMLeaderStyle::TextAngleType KtDbMLeader::textAngleType() const
{
    return mleaderImpOf(this)->textAngleType();
}

// RecomputeMLeaderData2 also writes an alignment into the context data when it re-anchors the
// text, choosing right or left to match the new corner.
Tavo::ErrorStatus KtDbMLeader::setTextAlignmentType(KtDbMLeaderStyle::TextAlignmentType type)
{
    return mleaderImpOf(this)->setTextAlignmentType(type);
}

KtDbMLeaderStyle::TextAlignmentType KtDbMLeader::textAlignmentType() const
{
    return mleaderImpOf(this)->textAlignmentType();
}

Tavo::ErrorStatus KtDbMLeader::setTextColor(const KtCmColor &color)
{
    return mleaderImpOf(this)->setTextColor(color);
}

KtCmColor KtDbMLeader::textColor() const
{
    return mleaderImpOf(this)->textColor();
}

Tavo::ErrorStatus KtDbMLeader::setTextHeight(double height)
{
    return mleaderImpOf(this)->setTextHeight(height);
}

double KtDbMLeader::textHeight() const
{
    return mleaderImpOf(this)->textHeight();
}

Tavo::ErrorStatus KtDbMLeader::setEnableFrameText(bool enable)
{
    return mleaderImpOf(this)->setEnableFrameText(enable);
}

bool KtDbMLeader::enableFrameText() const
{
    return mleaderImpOf(this)->enableFrameText();
}

// The text is taken through a pointer to const, so the caller's object is not altered through it.
// No test for null is made here.
Tavo::ErrorStatus KtDbMLeader::setMText(const KtDbMText *mtext)
{
    return mleaderImpOf(this)->setMText(mtext);
}

Tavo::ErrorStatus KtDbMLeader::setExtendLeaderToText(bool extend)
{
    return mleaderImpOf(this)->setExtendLeaderToText(extend);
}

bool KtDbMLeader::extendLeaderToText() const
{
    return mleaderImpOf(this)->extendLeaderToText();
}

Tavo::ErrorStatus KtDbMLeader::setBlockContentId(KtDbObjectId block)
{
    return mleaderImpOf(this)->setBlockContentId(block);
}

KtDbObjectId KtDbMLeader::blockContentId() const
{
    return mleaderImpOf(this)->blockContentId();
}

Tavo::ErrorStatus KtDbMLeader::setBlockColor(const KtCmColor &color)
{
    return mleaderImpOf(this)->setBlockColor(color);
}

KtCmColor KtDbMLeader::blockColor() const
{
    return mleaderImpOf(this)->blockColor();
}

Tavo::ErrorStatus KtDbMLeader::setBlockScale(const KtGeScale3d &scale)
{
    return mleaderImpOf(this)->setBlockScale(scale);
}

KtGeScale3d KtDbMLeader::blockScale() const
{
    return mleaderImpOf(this)->blockScale();
}

Tavo::ErrorStatus KtDbMLeader::setBlockRotation(double rotation)
{
    return mleaderImpOf(this)->setBlockRotation(rotation);
}

double KtDbMLeader::blockRotation() const
{
    return mleaderImpOf(this)->blockRotation();
}

// For a block, this choice decides where RecomputeMLeaderData2 measures its width: at the height
// of the base point or through the middle of its extents.
Tavo::ErrorStatus KtDbMLeader::setBlockConnectionType(KtDbMLeaderStyle::BlockConnectionType type)
{
    return mleaderImpOf(this)->setBlockConnectionType(type);
}

KtDbMLeaderStyle::BlockConnectionType KtDbMLeader::blockConnectionType() const
{
    return mleaderImpOf(this)->blockConnectionType();
}

// The type of the variable passed as the second argument selects the overload: an attribute
// pointer gets the attribute object, a character pointer gets the text value.
Tavo::ErrorStatus KtDbMLeader::getBlockAttributeValue(KtDbObjectId attdefId,
                                                      KtDbAttribute *&attribute) const
{
    return mleaderImpOf(this)->getBlockAttributeValue(attdefId, attribute);
}

Tavo::ErrorStatus KtDbMLeader::getBlockAttributeValue(KtDbObjectId attdefId, wchar_t *&value) const
{
    return mleaderImpOf(this)->getBlockAttributeValue(attdefId, value);
}

// A literal null as second argument is ambiguous, since both overloads take a pointer there; a
// caller has to cast it to the type meant.
Tavo::ErrorStatus KtDbMLeader::setBlockAttributeValue(KtDbObjectId attdefId,
                                                      const KtDbAttribute *attribute)
{
    return mleaderImpOf(this)->setBlockAttributeValue(attdefId, attribute);
}

Tavo::ErrorStatus KtDbMLeader::setBlockAttributeValue(KtDbObjectId attdefId, const wchar_t *value)
{
    return mleaderImpOf(this)->setBlockAttributeValue(attdefId, value);
}

// The id must name a style that can be opened for reading: UpdateTextAlignment and the text part
// of RecomputeMLeaderData2 open it and return the error when that fails.
Tavo::ErrorStatus KtDbMLeader::setMLeaderStyle(KtDbObjectId newStyleId)
{
    return mleaderImpOf(this)->setMLeaderStyle(newStyleId);
}

KtDbObjectId KtDbMLeader::MLeaderStyle() const
{
    return mleaderImpOf(this)->MLeaderStyle();
}

// Not const, unlike the other getters around it, so it goes through the mutable lookup and needs a
// multileader that may be changed.
Tavo::ErrorStatus KtDbMLeader::getOverridedMLeaderStyle(KtDbMLeaderStyle &style)
{
    return mleaderImpOf(this)->getOverridedMLeaderStyle(style);
}

// A notification about another object, dbObj, and not a report that this multileader was changed.
void KtDbMLeader::modified(const KtDbObject *dbObj)
{
    mleaderImpOf(this)->modified(dbObj);
}

Tavo::ErrorStatus KtDbMLeader::setScale(double scale)
{
    return mleaderImpOf(this)->setScale(scale);
}

double KtDbMLeader::scale() const
{
    return mleaderImpOf(this)->scale();
}

// Works on the context data passed in, so the caller decides which annotation context is meant.
Tavo::ErrorStatus KtDbMLeader::updateContentScale(KtDbMLeaderObjectContextData *context)
{
    return mleaderImpOf(this)->updateContentScale(context);
}

Tavo::ErrorStatus KtDbMLeader::postMLeaderToDb(KtDbDatabase *db)
{
    return mleaderImpOf(this)->postMLeaderToDb(db);
}

Tavo::ErrorStatus KtDbMLeader::updateLeaderLinePosition()
{
    return mleaderImpOf(this)->updateLeaderLinePosition();
}

// The flag passes on whether the overrides recorded with setOverride are to be dropped while the
// style data is taken over.
Tavo::ErrorStatus KtDbMLeader::syncMLeaderStyleData(bool clearOverrides)
{
    return mleaderImpOf(this)->syncMLeaderStyleData(clearOverrides);
}

// Marks or unmarks one property as differing from the style; isOverride answers for the same
// property.
Tavo::ErrorStatus KtDbMLeader::setOverride(PropertyOverrideType propertyType, bool isOverride)
{
    return mleaderImpOf(this)->setOverride(propertyType, isOverride);
}

bool KtDbMLeader::isOverride(PropertyOverrideType propertyType) const
{
    return mleaderImpOf(this)->isOverride(propertyType);
}
