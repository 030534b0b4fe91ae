// The MPolygon facade, its runtime class and the crossing record.

#include "KtDbMPolygon.h"

#include "KtCmColor.h"
#include "KtDbExUtil.h"
#include "KtDbExtents.h"
#include "KtDbHatchImp.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpMPolygon.h"
#include "KtDbRxInitCallback.h"
#include "KtDbSystemInternals.h"

namespace {
// Serves as the creation callback named in the class registration below. The default constructor
// it calls attaches a fresh implementation, so the object returned is ready for the forwarding
// methods. The caller receives a plain pointer.
KtRxObject *makeKtDbMPolygon()
{
    return new KtDbMPolygon;
}
} // namespace

// Ties the facade to its parent class, its DXF name and the callback that creates instances. The
// registered name AcDbMPolygon is the same text that dxfOutFields writes as the subclass marker
// and dxfInFields looks for. Each place has its own literal, so a change to one has to be repeated
// in the others.
KTDB_DEFINE_CLASS_WITH_CALLBACK(
        KtDbMPolygon, KtDbEntity, L"AcDbMPolygon", L"AcDbEntity", 23, 12, 129, makeKtDbMPolygon,
        L"MPOLYGON",
        L"PV_T(\"AcMPolygonObj15|Version(1.0.0.0) Product Desc: Object enabler for the "
        L"KtDbMPolygon entity|Company: Belnik.|WEB Address: www.belnik.example\")")

// ---- The crossing record --------------------------------------------------------------------

KtDbMPolygonCrossing::KtDbMPolygonCrossing() = default;

KtDbMPolygonCrossing::~KtDbMPolygonCrossing() = default;

int KtDbMPolygonCrossing::getLoopIndex() const
{
    return 0;
}

void KtDbMPolygonCrossing::setLoopIndex(int) {}

int KtDbMPolygonCrossing::getEdgeIndex() const
{
    return 0;
}

void KtDbMPolygonCrossing::setEdgeIndex(int) {}

KtGePoint2d KtDbMPolygonCrossing::getCrossingPoint() const
{
    return KtGePoint2d(0.0, 0.0);
}

void KtDbMPolygonCrossing::setCrossingPoint(const KtGePoint2d &) {}

// ---- The facade -----------------------------------------------------------------------------

#define PV_MPOLYGON_IMP                                                                            \
    static_cast<KtDbImpMPolygon *>(                                                                \
            KtDbSystemInternals::getImpObject(const_cast<KtDbMPolygon *>(this)))

/// The MPolygon's implementation after the read check.
#define PV_MPOLYGON_READ (mpolygonRead(PV_MPOLYGON_IMP))
/// The MPolygon's implementation after the write check.
#define PV_MPOLYGON_WRITE (mpolygonWrite(PV_MPOLYGON_IMP))

namespace {
// Returns the pointer it was given, so that one expression can fetch the implementation, check it
// and call into it, as in PV_MPOLYGON_READ->hatch().
KtDbImpMPolygon *mpolygonRead(KtDbImpMPolygon *imp)
{
    // The check comes before the pointer is handed back, so nothing is read from the
    // implementation ahead of it.
    imp->assertReadEnabled();
    return imp;
}

// Counterpart of mpolygonRead for methods that change state. Both flags are true, the same
// arguments that dwgInFields and dxfInFields pass when they start to overwrite the object. A
// setter that used the read form would skip this step.
KtDbImpMPolygon *mpolygonWrite(KtDbImpMPolygon *imp)
{
    (void)imp->assertWriteEnabled(true, true);
    return imp;
}
} // namespace

// The cast on the null pointer selects the base constructor that takes a KtDbSystemInternals
// pointer. The body then supplies the MPolygon's own implementation.
KtDbMPolygon::KtDbMPolygon() : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The implementation is given a pointer back to this facade. This has to happen before a
    // forwarding method runs, because PV_MPOLYGON_IMP casts whatever getImpObject returns and the
    // methods dereference it without a null test.
    KtDbSystemInternals::setImpObject(this, new KtDbImpMPolygon(this));
}

// Attaches no implementation. Code that builds the object this way has to install one with
// setImpObject before it calls a method that goes through PV_MPOLYGON_IMP.
KtDbMPolygon::KtDbMPolygon(KtDbSystemInternals *)
    : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{}

KtDbMPolygon::~KtDbMPolygon() = default;

// Hands out the inner hatch itself, not a copy, after a read check on the MPolygon. Edits made
// through the returned pointer do not pass through mpolygonWrite, whereas the setters of this
// class do.
KtDbHatch *KtDbMPolygon::hatch()
{
    return PV_MPOLYGON_READ->hatch();
}

// Elevation and normal belong to the inner hatch, and the MPolygon keeps no second value that
// would have to be held in step with it.
double KtDbMPolygon::elevation() const
{
    return PV_MPOLYGON_READ->hatch()->elevation();
}

Tavo::ErrorStatus KtDbMPolygon::setElevation(double elevation)
{
    (void)PV_MPOLYGON_WRITE->hatch()->setElevation(elevation);
    return Tavo::eOk;
}

KtGeVector3d KtDbMPolygon::normal() const
{
    return PV_MPOLYGON_READ->hatch()->normal();
}

Tavo::ErrorStatus KtDbMPolygon::setNormal(const KtGeVector3d &normal)
{
    (void)PV_MPOLYGON_WRITE->hatch()->setNormal(normal);
    return Tavo::eOk;
}

// Asks for read access although the method is not const, so it can run on an MPolygon that is open
// for reading. The status of the evaluation is returned unchanged.
Tavo::ErrorStatus KtDbMPolygon::evaluateHatch(bool underestimateNumLines)
{
    return PV_MPOLYGON_READ->hatchImp()->evaluateHatch(underestimateNumLines);
}

// The pattern accessors from here on go to the hatch implementation, not to the hatch facade. The
// open check made at this level is therefore the one on the MPolygon.
KtDbHatch::HatchPatternType KtDbMPolygon::patternType() const
{
    return PV_MPOLYGON_READ->hatchImp()->patternType();
}

const wchar_t *KtDbMPolygon::patternName() const
{
    return PV_MPOLYGON_READ->hatchImp()->patternName();
}

// Type and name are passed on together and unexamined. Whether the pair is acceptable is decided
// by the hatch implementation, whose status reaches the caller.
Tavo::ErrorStatus KtDbMPolygon::setPattern(KtDbHatch::HatchPatternType type, const wchar_t *name)
{
    return PV_MPOLYGON_WRITE->hatchImp()->setPattern(type, name);
}

double KtDbMPolygon::patternAngle() const
{
    return PV_MPOLYGON_READ->hatchImp()->patternAngle();
}

Tavo::ErrorStatus KtDbMPolygon::setPatternAngle(double angle)
{
    return PV_MPOLYGON_WRITE->hatchImp()->setPatternAngle(angle);
}

double KtDbMPolygon::patternSpace() const
{
    return PV_MPOLYGON_READ->hatchImp()->patternScale();
}

Tavo::ErrorStatus KtDbMPolygon::setPatternSpace(double space)
{
    return PV_MPOLYGON_WRITE->hatchImp()->setPatternSpace(space);
}

double KtDbMPolygon::patternScale() const
{
    return PV_MPOLYGON_READ->hatchImp()->patternScale();
}

Tavo::ErrorStatus KtDbMPolygon::setPatternScale(double scale)
{
    return PV_MPOLYGON_WRITE->hatchImp()->setPatternScale(scale);
}

bool KtDbMPolygon::patternDouble() const
{
    return PV_MPOLYGON_READ->hatchImp()->patternDouble();
}

Tavo::ErrorStatus KtDbMPolygon::setPatternDouble(bool isDouble)
{
    return PV_MPOLYGON_WRITE->hatchImp()->setPatternDouble(isDouble);
}

// Gives the number of pattern lines the hatch holds. With three lines the result is 3, which makes
// 0 to 2 the indexes to use with getPatternDefinitionAt.
int KtDbMPolygon::numPatternDefinitions() const
{
    const KtDbHatchImp *hatch = PV_MPOLYGON_READ->hatchImp();
    // A solid fill reports zero definitions before the pattern list is looked at, so the contents
    // of that list have no effect on the answer.
    if (hatch->isSolidFill())
        return 0;
    return hatch->getHatchPattern().length();
}

// The index is not tested at this level. The angle, base point, offset and dashes come back
// through the reference arguments, so a caller should look at the status before using them.
Tavo::ErrorStatus KtDbMPolygon::getPatternDefinitionAt(int index, double &angle, double &baseX,
                                                       double &baseY, double &offsetX,
                                                       double &offsetY,
                                                       KtArray<double> &dashes) const
{
    return PV_MPOLYGON_READ->hatchImp()->getPatternDefinitionAt(index, angle, baseX, baseY, offsetX,
                                                                offsetY, dashes);
}

// This is the colour of the inner hatch, which is separate from the colour of the MPolygon entity.
// The DWG and DXF records also take the fill colour from the hatch.
KtCmColor KtDbMPolygon::patternColor() const
{
    return PV_MPOLYGON_READ->hatch()->color();
}

Tavo::ErrorStatus KtDbMPolygon::setPatternColor(const KtCmColor &color)
{
    (void)PV_MPOLYGON_WRITE->hatchImp()->setColor(color, true);
    return Tavo::eOk;
}

double KtDbMPolygon::getArea() const
{
    // Starts at zero so that a getArea call that writes nothing gives 0.0 and not an indeterminate
    // value.
    double area = 0.0;
    (void)PV_MPOLYGON_READ->hatchImp()->getArea(area);
    return area;
}

// Comes from the MPolygon implementation, whereas the area is asked of the hatch implementation.
double KtDbMPolygon::getPerimeter() const
{
    return PV_MPOLYGON_READ->getPerimeter();
}

bool KtDbMPolygon::isBalanced() const
{
    return false;
}

KtGeVector2d KtDbMPolygon::getOffsetVector() const
{
    return PV_MPOLYGON_READ->hatchImp()->offsetVector();
}

Tavo::ErrorStatus KtDbMPolygon::getMPolygonTree(KtDbMPolygonNode *&) const
{
    return Tavo::eNotImplementedYet;
}

void KtDbMPolygon::deleteMPolygonTree(KtDbMPolygonNode *) const {}

// The three overloads differ in the kind of boundary curve and hand their arguments on unchanged.
// They use PV_MPOLYGON_IMP directly, so this level makes no open check and does not test the curve
// pointer.
Tavo::ErrorStatus KtDbMPolygon::appendLoopFromBoundary(const KtDbCircle *circle,
                                                       bool excludeCrossing, double tol)
{
    return PV_MPOLYGON_IMP->appendLoopFromBoundary(circle, excludeCrossing, tol);
}

Tavo::ErrorStatus KtDbMPolygon::appendLoopFromBoundary(const KtDbPolyline *polyline,
                                                       bool excludeCrossing, double tol)
{
    return PV_MPOLYGON_IMP->appendLoopFromBoundary(polyline, excludeCrossing, tol);
}

Tavo::ErrorStatus KtDbMPolygon::appendLoopFromBoundary(const KtDb2dPolyline *polyline,
                                                       bool excludeCrossing, double tol)
{
    return PV_MPOLYGON_IMP->appendLoopFromBoundary(polyline, excludeCrossing, tol);
}

// Loop indexes start at 0. The DXF reader relies on this: it takes the count before an append as
// the index of the loop it is about to add.
int KtDbMPolygon::numMPolygonLoops() const
{
    return PV_MPOLYGON_READ->numMPolygonLoops();
}

// Unlike the loop count, this goes to the implementation without mpolygonRead. An open check for
// the loop methods that use PV_MPOLYGON_IMP has to be made inside the implementation method.
Tavo::ErrorStatus KtDbMPolygon::getMPolygonLoopAt(int loopIndex, KtArray<KtGePoint2d> &vertices,
                                                  KtArray<double> &bulges) const
{
    return PV_MPOLYGON_IMP->getMPolygonLoopAt(loopIndex, vertices, bulges);
}

// Vertices and bulges are two separate arrays that describe one loop, with a bulge belonging to
// the vertex at the same position. Their lengths and the index are not compared here.
Tavo::ErrorStatus KtDbMPolygon::insertMPolygonLoopAt(int loopIndex,
                                                     const KtArray<KtGePoint2d> &vertices,
                                                     const KtArray<double> &bulges,
                                                     bool excludeCrossing, double tol)
{
    return PV_MPOLYGON_IMP->insertMPolygonLoopAt(loopIndex, vertices, bulges, excludeCrossing, tol);
}

Tavo::ErrorStatus KtDbMPolygon::appendMPolygonLoop(const KtArray<KtGePoint2d> &vertices,
                                                   const KtArray<double> &bulges,
                                                   bool excludeCrossing, double tol)
{
    return PV_MPOLYGON_IMP->appendMPolygonLoop(vertices, bulges, excludeCrossing, tol);
}

// A loop index is a position and not a lasting identity, so an index saved before a removal or an
// insertion should be looked up again.
Tavo::ErrorStatus KtDbMPolygon::removeMPolygonLoopAt(int loopIndex)
{
    return PV_MPOLYGON_IMP->removeMPolygonLoopAt(loopIndex);
}

Tavo::ErrorStatus KtDbMPolygon::balanceTree()
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMPolygon::balanceDisplay()
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMPolygon::getLoopDirection(int loopIndex, loopDir &dir) const
{
    return PV_MPOLYGON_IMP->getLoopDirection(loopIndex, dir);
}

// The DXF reader calls the implementation method of the same name with kFlaggedLoop, to restore a
// loop's flag once the loop has been appended.
Tavo::ErrorStatus KtDbMPolygon::setLoopDirection(int loopIndex, loopDir dir)
{
    return PV_MPOLYGON_IMP->setLoopDirection(loopIndex, dir);
}

Tavo::ErrorStatus KtDbMPolygon::getLoopAtGsMarker(int, int &) const
{
    return Tavo::eNotImplementedYet;
}

void KtDbMPolygon::getChildLoops(int, KtArray<int> &) const {}

int KtDbMPolygon::getParentLoop(int) const
{
    return 0;
}

int KtDbMPolygon::getClosestLoopTo(const KtGePoint3d &) const
{
    return 0;
}

int KtDbMPolygon::isPointInsideMPolygon(const KtGePoint3d &, KtArray<int> &, double) const
{
    return 0;
}

bool KtDbMPolygon::isPointOnLoopBoundary(const KtGePoint3d &, int, double) const
{
    return false;
}

Tavo::ErrorStatus KtDbMPolygon::loopCrossesItself(bool &, bool, KtDbMPolygonCrossingArray &,
                                                  const KtArray<KtGePoint2d> &,
                                                  const KtArray<double> &, double) const
{
    return Tavo::eNotImplementedYet;
}

bool KtDbMPolygon::loopCrossesItself(const KtArray<KtGePoint2d> &, const KtArray<double> &,
                                     double) const
{
    return false;
}

Tavo::ErrorStatus KtDbMPolygon::loopCrossesMPolygon(bool &, bool, KtDbMPolygonCrossingArray &,
                                                    const KtArray<KtGePoint2d> &,
                                                    const KtArray<double> &, double) const
{
    return Tavo::eNotImplementedYet;
}

bool KtDbMPolygon::selfCrosses(const KtArray<KtGePoint2d> &, const KtArray<double> &, double) const
{
    return false;
}

bool KtDbMPolygon::includesTouchingLoops(double) const
{
    return false;
}

Tavo::ErrorStatus KtDbMPolygon::getSubentPathsAtGsMarker(std::uint32_t, int, const KtGePoint3d &,
                                                         const KtGeMatrix3d &, int &,
                                                         KtDbFullSubentPath *&, int,
                                                         KtDbObjectId *) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMPolygon::getGsMarkersAtSubentPath(const KtDbFullSubentPath &,
                                                         KtArray<int> &) const
{
    return Tavo::eNotImplementedYet;
}

// The read check covers this MPolygon. The other entity is passed on as it came, without a null
// test or an open check at this level.
Tavo::ErrorStatus KtDbMPolygon::intersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                              KtArray<KtGePoint3d> &points, int thisGsMarker,
                                              int otherGsMarker) const
{
    return PV_MPOLYGON_READ->intersectWith(other, intType, points, thisGsMarker, otherGsMarker);
}

Tavo::ErrorStatus KtDbMPolygon::intersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                              const KtGePlane &, KtArray<KtGePoint3d> &points,
                                              int thisGsMarker, int otherGsMarker) const
{
    return PV_MPOLYGON_READ->intersectWith(other, intType, points, thisGsMarker, otherGsMarker);
}

Tavo::ErrorStatus KtDbMPolygon::getOsnapPoints(KtDb::OsnapMode osnapMode, int, const KtGePoint3d &,
                                               const KtGePoint3d &, const KtGeMatrix3d &,
                                               KtArray<KtGePoint3d> &snapPoints,
                                               KtArray<int> &) const
{
    // End snaps reuse the grip points as their candidates. For other modes the method still
    // returns eOk and leaves snapPoints as the caller passed it, so eOk does not mean that a point
    // was found.
    if (osnapMode == KtDb::kOsModeEnd)
        (void)PV_MPOLYGON_READ->getGripPoints(snapPoints);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMPolygon::createLoopsFromBoundaries(const KtArray<KtDbObjectId> &,
                                                          KtArray<int> &, bool, double)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMPolygon::createLoops(const KtArray<KtArray<KtGePoint2d>> &,
                                            const KtArray<KtArray<double>> &, KtArray<int> &, bool,
                                            double)
{
    return Tavo::eNotImplementedYet;
}

// Angle, shift, one colour mode and name are set through the MPolygon implementation, while the
// gradient colours go straight to the hatch implementation.
Tavo::ErrorStatus KtDbMPolygon::setGradientAngle(double angle)
{
    return PV_MPOLYGON_WRITE->setGradientAngle(angle);
}

Tavo::ErrorStatus KtDbMPolygon::setGradientShift(float shiftValue)
{
    return PV_MPOLYGON_WRITE->setGradientShift(shiftValue);
}

Tavo::ErrorStatus KtDbMPolygon::setGradientOneColorMode(bool oneColorMode)
{
    return PV_MPOLYGON_WRITE->setGradientOneColorMode(oneColorMode);
}

// One count describes both arrays, so colors and values must each have that many entries. Nothing
// at this level can verify it, since both arrive as bare pointers.
Tavo::ErrorStatus KtDbMPolygon::setGradientColors(unsigned int count, KtCmColor *colors,
                                                  float *values)
{
    (void)PV_MPOLYGON_WRITE->hatchImp()->setGradientColors(count, colors, values);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMPolygon::setGradient(KtDbHatch::GradientPatternType, const wchar_t *name)
{
    return PV_MPOLYGON_WRITE->setGradientName(name);
}

// Drawing needs read access here, although the method is not const. The bool of the implementation
// is returned as it is.
bool KtDbMPolygon::worldDraw(KtGiWorldDraw *worldDraw)
{
    return PV_MPOLYGON_READ->worldDraw(worldDraw);
}

Tavo::ErrorStatus KtDbMPolygon::getClassID(GUID *) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMPolygon::getGeomExtents(KtDbExtents &) const
{
    return Tavo::eNotImplementedYet;
}

KtDbEntity *KtDbMPolygon::subentPtr(const KtDbFullSubentPath &) const
{
    return nullptr;
}

// The two integer arrays are left as the caller passed them, and the points alone are collected.
// End snapping uses the same implementation call.
Tavo::ErrorStatus KtDbMPolygon::getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &,
                                              KtArray<int> &) const
{
    return PV_MPOLYGON_READ->getGripPoints(gripPoints);
}

Tavo::ErrorStatus KtDbMPolygon::moveGripPointsAt(const KtArray<int> &indices,
                                                 const KtGeVector3d &offset)
{
    return PV_MPOLYGON_IMP->moveGripPointsAt(indices, offset);
}

Tavo::ErrorStatus KtDbMPolygon::getStretchPoints(KtArray<KtGePoint3d> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMPolygon::moveStretchPointsAt(const KtArray<int> &, const KtGeVector3d &)
{
    return Tavo::eNotImplementedYet;
}

void KtDbMPolygon::list() const
{
    // The class qualifier matters: an unqualified call would enter this method again and recurse
    // without end.
    KtDbEntity::list();
}

Tavo::ErrorStatus KtDbMPolygon::transformBy(const KtGeMatrix3d &xform)
{
    return PV_MPOLYGON_IMP->transformBy(xform);
}

// The pieces arrive in entitySet as raw pointers, and nothing in this method deletes them.
Tavo::ErrorStatus KtDbMPolygon::explode(KtArray<KtRxObject *> &entitySet) const
{
    return PV_MPOLYGON_READ->explode(entitySet);
}

void KtDbMPolygon::saveAs(KtGiWorldDraw *, KtDb::SaveType) {}

#undef PV_MPOLYGON_WRITE
#undef PV_MPOLYGON_READ
#undef PV_MPOLYGON_IMP

// Stands outside the class and needs no MPolygon. It has external linkage, unlike the helpers in
// the unnamed namespaces, so other source files can call it through a declaration.
KtDbObjectId hostOwnerId(const KtDbObjectId &id)
{
    return ktdbEfficientOwner(id);
}
