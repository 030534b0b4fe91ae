// The hatch facade and its runtime class.

#include "KtDbHatch.h"

#include "KtDbHatchImp.h"
#include "KtDbSystemInternals.h"
#include "KtGePlane.h"
#include "KtRxClass.h"

namespace {
// Presents a hatch entity to callers as a thin shell over a KtDbHatchImp that holds its data. The
// default constructor creates that object and attaches it; the forwarding methods fetch it through
// PV_HATCH_IMP, hand over their arguments and return its result. Checks on indexes and write state
// and changes to the data therefore belong to the implementation class. A few answers are given
// here with no call to it, such as planarity, the shadow flags and the class id. The runtime class
// registration lets a hatch be created without naming its C++ type.
const GUID CLSID_TavoHatch = {
        0x44658B6C, 0x1CF8, 0x4899, {0x99, 0x50, 0xB3, 0x52, 0x72, 0xAF, 0xE4, 0xDE}};

// Factory for the runtime class registered below. It runs the default constructor, so the new
// object comes with its implementation attached, and the caller receives a heap object that it
// owns.
KtRxObject *makeKtDbHatch()
{
    return new KtDbHatch;
}
} // namespace

// The registration takes makeKtDbHatch as an argument, so the factory has to stay declared above
// it. HATCH is the name DXF data uses for this entity.
KTRX_DEFINE_CLASS(KtDbHatch, KtDbEntity, L"AcDbHatch", L"AcDbEntity", 19, 0, 0, makeKtDbHatch,
                  L"HATCH", L"VuzoduDED Classes")

#define PV_HATCH_IMP                                                                               \
    static_cast<KtDbHatchImp *>(KtDbSystemInternals::getImpObject(const_cast<KtDbHatch *>(this)))

KtDbHatch::KtDbHatch() : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The implementation is given a pointer back to this object and later reaches it through
    // facade(), for example to ask for the write state or to erase the hatch. PV_HATCH_IMP
    // converts the stored pointer with an unchecked static_cast, so whatever is attached must be a
    // KtDbHatchImp or derive from it.
    KtDbSystemInternals::setImpObject(this, new KtDbHatchImp(this));
}

// Attaches no implementation: the argument is ignored and the base receives null. Code
// constructing through this overload has to call setImpObject before a forwarding method runs,
// since those use the pointer from PV_HATCH_IMP without a null test.
KtDbHatch::KtDbHatch(KtDbSystemInternals *)
    : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{}

KtDbHatch::~KtDbHatch() = default;

// Needs no look at the geometry: boundary and pattern lines are 2D data placed in space by one
// normal and one elevation.
bool KtDbHatch::isPlanar() const
{
    return true;
}

Tavo::ErrorStatus KtDbHatch::getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const
{
    // The macro strips const from this before fetching the implementation, which is why const
    // getters and setters can share it. The const methods of KtDbHatch thus rest on the
    // implementation method being const too, not on the pointer.
    return PV_HATCH_IMP->getPlane(plane, planarity);
}

// Offset of the hatch plane along normal(). With normal (0, 0, 1) and elevation 5, the plane point
// (1, 2) lies at (1, 2, 5) in the world.
double KtDbHatch::elevation() const
{
    return PV_HATCH_IMP->elevation();
}

Tavo::ErrorStatus KtDbHatch::setElevation(double elevation)
{
    return PV_HATCH_IMP->setElevation(elevation);
}

KtGeVector3d KtDbHatch::normal() const
{
    return PV_HATCH_IMP->normal();
}

// A new normal changes where the stored 2D data lands in the world, because the plane's axes are
// derived from it.
Tavo::ErrorStatus KtDbHatch::setNormal(const KtGeVector3d &normal)
{
    return PV_HATCH_IMP->setNormal(normal);
}

int KtDbHatch::numLoops() const
{
    return PV_HATCH_IMP->numLoops();
}

int KtDbHatch::loopTypeAt(int index) const
{
    return PV_HATCH_IMP->loopTypeAt(index);
}

// Edge form of a loop. The pointers are untyped, so a caller needs the matching entry of edgeTypes
// to know which curve class to cast to.
Tavo::ErrorStatus KtDbHatch::getLoopAt(int index, int &loopType, KtArray<void *> &edgePtrs,
                                       KtArray<int> &edgeTypes) const
{
    return PV_HATCH_IMP->getLoopAt(index, loopType, edgePtrs, edgeTypes);
}

// Vertex form of a loop. A bulge is the tangent of a quarter of the arc's included angle and
// belongs to the piece that starts at its vertex: 0 is a straight side, 1 a half circle.
Tavo::ErrorStatus KtDbHatch::getLoopAt(int index, int &loopType, KtArray<KtGePoint2d> &vertices,
                                       KtArray<double> &bulges) const
{
    return PV_HATCH_IMP->getLoopAt(index, loopType, vertices, bulges);
}

Tavo::ErrorStatus KtDbHatch::appendLoop(int loopType, const KtArray<void *> &edgePtrs,
                                        const KtArray<int> &edgeTypes)
{
    return PV_HATCH_IMP->appendLoop(loopType, edgePtrs, edgeTypes);
}

Tavo::ErrorStatus KtDbHatch::appendLoop(int loopType, const KtArray<KtGePoint2d> &vertices,
                                        const KtArray<double> &bulges)
{
    return PV_HATCH_IMP->appendLoop(loopType, vertices, bulges);
}

// Takes boundary entities instead of geometry. The conversion of such ids into edges is written in
// KtDbHatchImp::Loop::setFromIds, including the rules on closed and open pieces.
Tavo::ErrorStatus KtDbHatch::appendLoop(int loopType, const KtArray<KtDbObjectId> &dbObjIds)
{
    return PV_HATCH_IMP->appendLoop(loopType, dbObjIds);
}

Tavo::ErrorStatus KtDbHatch::insertLoopAt(int index, int loopType, const KtArray<void *> &edgePtrs,
                                          const KtArray<int> &edgeTypes)
{
    return PV_HATCH_IMP->insertLoopAt(index, loopType, edgePtrs, edgeTypes);
}

Tavo::ErrorStatus KtDbHatch::insertLoopAt(int index, int loopType,
                                          const KtArray<KtGePoint2d> &vertices,
                                          const KtArray<double> &bulges)
{
    return PV_HATCH_IMP->insertLoopAt(index, loopType, vertices, bulges);
}

Tavo::ErrorStatus KtDbHatch::insertLoopAt(int index, int loopType,
                                          const KtArray<KtDbObjectId> &dbObjIds)
{
    return PV_HATCH_IMP->insertLoopAt(index, loopType, dbObjIds);
}

Tavo::ErrorStatus KtDbHatch::removeLoopAt(int index)
{
    return PV_HATCH_IMP->removeLoopAt(index);
}

bool KtDbHatch::associative() const
{
    return PV_HATCH_IMP->associative();
}

// The flag decides more than display: audit checks the source ids while it is set, and
// appendToOwner drops it on a clone whose sources were not cloned along.
Tavo::ErrorStatus KtDbHatch::setAssociative(bool isAssociative)
{
    return PV_HATCH_IMP->setAssociative(isAssociative);
}

Tavo::ErrorStatus KtDbHatch::getAssocObjIdsAt(int index, KtArray<KtDbObjectId> &dbObjIds) const
{
    return PV_HATCH_IMP->getAssocObjIdsAt(index, dbObjIds);
}

Tavo::ErrorStatus KtDbHatch::getAssocObjIds(KtArray<KtDbObjectId> &dbObjIds) const
{
    return PV_HATCH_IMP->getAssocObjIds(dbObjIds);
}

Tavo::ErrorStatus KtDbHatch::removeAssocObjIds()
{
    return PV_HATCH_IMP->removeAssocObjIds();
}

KtDbHatch::HatchObjectType KtDbHatch::hatchObjectType() const
{
    return PV_HATCH_IMP->hatchObjectType();
}

Tavo::ErrorStatus KtDbHatch::setHatchObjectType(HatchObjectType type)
{
    return PV_HATCH_IMP->setHatchObjectType(type);
}

bool KtDbHatch::isGradient() const
{
    return PV_HATCH_IMP->isGradient();
}

bool KtDbHatch::isHatch() const
{
    return PV_HATCH_IMP->isHatch();
}

KtDbHatch::GradientPatternType KtDbHatch::gradientType() const
{
    return PV_HATCH_IMP->gradientType();
}

const wchar_t *KtDbHatch::gradientName() const
{
    return PV_HATCH_IMP->gradientName();
}

Tavo::ErrorStatus KtDbHatch::setGradient(GradientPatternType type, const wchar_t *name)
{
    return PV_HATCH_IMP->setGradient(type, name);
}

double KtDbHatch::gradientAngle() const
{
    return PV_HATCH_IMP->gradientAngle();
}

Tavo::ErrorStatus KtDbHatch::setGradientAngle(double angle)
{
    return PV_HATCH_IMP->setGradientAngle(angle);
}

// Both arrays come back through pointer references, with count as their shared length. Nothing is
// copied at this level.
Tavo::ErrorStatus KtDbHatch::getGradientColors(unsigned int &count, KtCmColor *&colors,
                                               float *&values) const
{
    return PV_HATCH_IMP->getGradientColors(count, colors, values);
}

Tavo::ErrorStatus KtDbHatch::setGradientColors(unsigned int count, KtCmColor *colors, float *values)
{
    return PV_HATCH_IMP->setGradientColors(count, colors, values);
}

bool KtDbHatch::getGradientOneColorMode() const
{
    return PV_HATCH_IMP->getGradientOneColorMode();
}

Tavo::ErrorStatus KtDbHatch::setGradientOneColorMode(bool oneColorMode)
{
    return PV_HATCH_IMP->setGradientOneColorMode(oneColorMode);
}

float KtDbHatch::getShadeTintValue() const
{
    return PV_HATCH_IMP->getShadeTintValue();
}

Tavo::ErrorStatus KtDbHatch::setShadeTintValue(float value)
{
    return PV_HATCH_IMP->setShadeTintValue(value);
}

Tavo::ErrorStatus KtDbHatch::setShadeTintValueAndColor2(float value)
{
    return PV_HATCH_IMP->setShadeTintValueAndColor2(value);
}

float KtDbHatch::gradientShift() const
{
    return PV_HATCH_IMP->gradientShift();
}

Tavo::ErrorStatus KtDbHatch::setGradientShift(float shift)
{
    return PV_HATCH_IMP->setGradientShift(shift);
}

Tavo::ErrorStatus KtDbHatch::evaluateGradientColorAt(float value, KtCmColor &color) const
{
    return PV_HATCH_IMP->evaluateGradientColorAt(value, color);
}

KtDbHatch::HatchPatternType KtDbHatch::patternType() const
{
    return PV_HATCH_IMP->patternType();
}

const wchar_t *KtDbHatch::patternName() const
{
    return PV_HATCH_IMP->patternName();
}

Tavo::ErrorStatus KtDbHatch::setPattern(HatchPatternType type, const wchar_t *name)
{
    return PV_HATCH_IMP->setPattern(type, name);
}

double KtDbHatch::patternAngle() const
{
    return PV_HATCH_IMP->patternAngle();
}

Tavo::ErrorStatus KtDbHatch::setPatternAngle(double angle)
{
    return PV_HATCH_IMP->setPatternAngle(angle);
}

double KtDbHatch::patternSpace() const
{
    return PV_HATCH_IMP->patternSpace();
}

Tavo::ErrorStatus KtDbHatch::setPatternSpace(double space)
{
    return PV_HATCH_IMP->setPatternSpace(space);
}

double KtDbHatch::patternScale() const
{
    return PV_HATCH_IMP->patternScale();
}

Tavo::ErrorStatus KtDbHatch::setPatternScale(double scale)
{
    return PV_HATCH_IMP->setPatternScale(scale);
}

bool KtDbHatch::patternDouble() const
{
    return PV_HATCH_IMP->patternDouble();
}

Tavo::ErrorStatus KtDbHatch::setPatternDouble(bool isDouble)
{
    return PV_HATCH_IMP->setPatternDouble(isDouble);
}

int KtDbHatch::numPatternDefinitions() const
{
    return PV_HATCH_IMP->numPatternDefinitions();
}

// Reads the same values that set_hatchpatline writes for a pattern line: angle, base point, offset
// and dash list.
Tavo::ErrorStatus KtDbHatch::getPatternDefinitionAt(int index, double &angle, double &baseX,
                                                    double &baseY, double &offsetX, double &offsetY,
                                                    KtArray<double> &dashes) const
{
    return PV_HATCH_IMP->getPatternDefinitionAt(index, angle, baseX, baseY, offsetX, offsetY,
                                                dashes);
}

KtDbHatch::HatchStyle KtDbHatch::hatchStyle() const
{
    return PV_HATCH_IMP->hatchStyle();
}

Tavo::ErrorStatus KtDbHatch::setHatchStyle(HatchStyle style)
{
    return PV_HATCH_IMP->setHatchStyle(style);
}

// A solid hatch needs no pattern lines: audit accepts it without them, and intersectWith called
// without a marker returns eNotApplicable.
bool KtDbHatch::isSolidFill() const
{
    return PV_HATCH_IMP->isSolidFill();
}

Tavo::ErrorStatus KtDbHatch::evaluateHatch(bool underEstimateNumLines)
{
    return PV_HATCH_IMP->evaluateHatch(underEstimateNumLines);
}

int KtDbHatch::numHatchLines() const
{
    return PV_HATCH_IMP->numHatchLines();
}

// The index counts from 0, whereas the graphics marker that intersectWith accepts for a line is
// its index plus 1. The points are 2D and carry neither elevation nor normal.
Tavo::ErrorStatus KtDbHatch::getHatchLineDataAt(int index, KtGePoint2d &startPoint,
                                                KtGePoint2d &endPoint) const
{
    return PV_HATCH_IMP->getHatchLineDataAt(index, startPoint, endPoint);
}

Tavo::ErrorStatus KtDbHatch::getHatchLinesData(KtArray<KtGePoint2d> &startPoints,
                                               KtArray<KtGePoint2d> &endPoints) const
{
    return PV_HATCH_IMP->getHatchLinesData(startPoints, endPoints);
}

bool KtDbHatch::lineGenerationEnabled() const
{
    return PV_HATCH_IMP->lineGenerationEnabled();
}

// Returns a bool where the other setters return a Tavo::ErrorStatus, so the result must not be
// compared with eOk.
bool KtDbHatch::setLineGenerationEnabled(bool enable)
{
    return PV_HATCH_IMP->setLineGenerationEnabled(enable);
}

void KtDbHatch::removeHatchLines()
{
    PV_HATCH_IMP->removeHatchLines();
}

KtGePoint2d KtDbHatch::originPoint() const
{
    return PV_HATCH_IMP->originPoint();
}

Tavo::ErrorStatus KtDbHatch::setOriginPoint(const KtGePoint2d &point)
{
    return PV_HATCH_IMP->setOriginPoint(point);
}

Tavo::ErrorStatus KtDbHatch::getArea(double &area) const
{
    return PV_HATCH_IMP->getArea(area);
}

void *KtDbHatch::getRegionArea() const
{
    return PV_HATCH_IMP->getRegionArea();
}

// A null pointer is tolerated: nothing is written and the status is still eOk.
Tavo::ErrorStatus KtDbHatch::getClassID(GUID *classId) const
{
    if (classId)
        *classId = CLSID_TavoHatch;
    return Tavo::eOk;
}

bool KtDbHatch::worldDraw(KtGiWorldDraw *worldDraw)
{
    return PV_HATCH_IMP->worldDraw(worldDraw);
}

void KtDbHatch::viewportDraw(KtGiViewportDraw *viewportDraw)
{
    PV_HATCH_IMP->viewportDraw(viewportDraw);
}

Tavo::ErrorStatus KtDbHatch::transformBy(const KtGeMatrix3d &xform)
{
    return PV_HATCH_IMP->transformBy(xform);
}

// The two integer arrays are left unnamed and untouched, so a caller gets grip points and finds
// those arrays as it passed them.
Tavo::ErrorStatus KtDbHatch::getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &,
                                           KtArray<int> &) const
{
    return PV_HATCH_IMP->getGripPoints(gripPoints);
}

Tavo::ErrorStatus
KtDbHatch::getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                          const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                          const KtGeMatrix3d &viewXform, KtArray<KtGePoint3d> &snapPoints) const
{
    return PV_HATCH_IMP->getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform,
                                        snapPoints);
}

// Entry point for change notices from boundary entities. They reach the hatch through the
// persistent reactors that setFromIds and setAssocObjIdsAt place on the sources.
void KtDbHatch::modifiedGraphics(const KtDbEntity *dbEnt)
{
    PV_HATCH_IMP->modifiedGraphics(dbEnt);
}

bool KtDbHatch::castShadows() const
{
    return false;
}

bool KtDbHatch::receiveShadows() const
{
    return false;
}

// Accepts either value and stores nothing, so castShadows() still returns false after a successful
// call. setReceiveShadows pairs with receiveShadows() in the same way.
Tavo::ErrorStatus KtDbHatch::setCastShadows(bool)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbHatch::setReceiveShadows(bool)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbHatch::subSwapIdWith(KtDbObjectId, bool, bool)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbHatch::swapReferences(const KtDbIdMapping &)
{
    return Tavo::eNotImplementedYet;
}

#undef PV_HATCH_IMP
