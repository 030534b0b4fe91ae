// The leader facade and its runtime class.

#include "KtDbLeader.h"

#include "KtDbLeaderImp.h"
#include "KtDbSystemInternals.h"
#include "KtGePlane.h"
#include "KtRxClass.h"

namespace {
// Factory handed to KTRX_DEFINE_CLASS below, so the runtime class can create a leader. It uses the
// default constructor, so the new object comes with its implementation object in place.
KtRxObject *makeKtDbLeader()
{
    return new KtDbLeader;
}

// Reaches the implementation object that does the work for nearly every method here. The cast is
// static and nothing is tested at run time, so the installed object must be a KtDbLeaderImp or
// derive from it.
const KtDbLeaderImp *leaderImpOf(const KtDbLeader *leader)
{
    return static_cast<const KtDbLeaderImp *>(KtDbSystemInternals::getImpObject(leader));
}

// The constness of the leader picks the overload, so a const method gets a const implementation
// pointer and cannot call a modifying method through it.
KtDbLeaderImp *leaderImpOf(KtDbLeader *leader)
{
    return static_cast<KtDbLeaderImp *>(KtDbSystemInternals::getImpObject(leader));
}
} // namespace

// The runtime names are independent of the C++ names. The parent appears twice, as a type and as a
// string, so a change of base class has to alter both.
KTRX_DEFINE_CLASS(KtDbLeader, KtDbCurve, L"AcDbLeader", L"AcDbCurve", 19, 0, 0, makeKtDbLeader,
                  L"LEADER", L"VuzoduDED Classes")

KtDbLeader::KtDbLeader() : KtDbCurve(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base was built with null internals, so the leader gets its implementation object here.
    // This must happen before any forwarding method is called, since they go straight to that
    // object.
    KtDbSystemInternals::setImpObject(this, new KtDbLeaderImp(this));
}

// Adopts the internals given by the caller and installs nothing of its own. leaderImpOf later
// casts the implementation object to KtDbLeaderImp, so it has to be of that type.
KtDbLeader::KtDbLeader(KtDbSystemInternals *internals) : KtDbCurve(internals) {}

KtDbLeader::~KtDbLeader() = default;

Tavo::ErrorStatus KtDbLeader::setPlane(const KtGePlane &plane)
{
    return leaderImpOf(this)->setPlane(plane);
}

KtGeVector3d KtDbLeader::normal() const
{
    return leaderImpOf(this)->normal();
}

int KtDbLeader::numVertices() const
{
    return leaderImpOf(this)->numVertices();
}

bool KtDbLeader::appendVertex(const KtGePoint3d &point)
{
    return leaderImpOf(this)->appendVertex(point);
}

int KtDbLeader::removeLastVertex()
{
    return leaderImpOf(this)->removeLastVertex();
}

KtGePoint3d KtDbLeader::firstVertex() const
{
    return leaderImpOf(this)->firstVertex();
}

KtGePoint3d KtDbLeader::lastVertex() const
{
    return leaderImpOf(this)->lastVertex();
}

Tavo::ErrorStatus KtDbLeader::vertexAt(int index, KtGePoint3d &point) const
{
    return leaderImpOf(this)->vertexAt(index, point);
}

bool KtDbLeader::setVertexAt(int index, const KtGePoint3d &point)
{
    return leaderImpOf(this)->setVertexAt(index, point);
}

bool KtDbLeader::hasArrowHead() const
{
    return leaderImpOf(this)->hasArrowHead();
}

// Shares one flag with disableArrowHead. Even with the arrowhead enabled, worldDraw leaves it out
// when the first segment is shorter than twice the arrow size.
void KtDbLeader::enableArrowHead()
{
    leaderImpOf(this)->setArrowHead(true);
}

void KtDbLeader::disableArrowHead()
{
    leaderImpOf(this)->setArrowHead(false);
}

bool KtDbLeader::hasHookLine() const
{
    // The read check runs before the state is fetched, so a leader that is not open for read is
    // caught here.
    assertReadEnabled();
    return leaderImpOf(this)->hasHookLine();
}

// Changes only how the path is drawn: the same vertices are fitted with a curve when splined and
// joined by straight segments otherwise.
void KtDbLeader::setToSplineLeader()
{
    leaderImpOf(this)->setSplined(true);
}

void KtDbLeader::setToStraightLeader()
{
    leaderImpOf(this)->setSplined(false);
}

bool KtDbLeader::isSplined() const
{
    assertReadEnabled();
    return leaderImpOf(this)->isSplined();
}

KtDbHardPointerId KtDbLeader::dimensionStyle() const
{
    return leaderImpOf(this)->dimStyleId();
}

void KtDbLeader::setDimensionStyle(const KtDbHardPointerId &styleId)
{
    leaderImpOf(this)->setDimStyleIdRaw(styleId);
}

Tavo::ErrorStatus KtDbLeader::attachAnnotation(const KtDbObjectId &annotationId)
{
    return leaderImpOf(this)->attachAnnotation(annotationId);
}

Tavo::ErrorStatus KtDbLeader::detachAnnotation()
{
    return leaderImpOf(this)->detachAnnotation();
}

KtDbObjectId KtDbLeader::annotationObjId() const
{
    assertReadEnabled();
    return leaderImpOf(this)->annotationId();
}

Tavo::ErrorStatus KtDbLeader::evaluateLeader()
{
    return leaderImpOf(this)->evaluateLeader();
}

KtGeVector3d KtDbLeader::annotationOffset() const
{
    return leaderImpOf(this)->annotationOffset();
}

Tavo::ErrorStatus KtDbLeader::setAnnotationOffset(const KtGeVector3d &offset)
{
    return leaderImpOf(this)->setAnnotationOffset(offset);
}

double KtDbLeader::dimasz() const
{
    return leaderImpOf(this)->dimasz();
}

KtCmColor KtDbLeader::dimclrd() const
{
    return leaderImpOf(this)->dimclrd();
}

double KtDbLeader::dimgap() const
{
    return leaderImpOf(this)->dimgap();
}

// The implementation's value needs a cast back to the enum. setDimlwd casts the other way, so the
// two must stay in step.
KtDb::LineWeight KtDbLeader::dimlwd() const
{
    return static_cast<KtDb::LineWeight>(leaderImpOf(this)->dimlwd());
}

KtDbObjectId KtDbLeader::dimldrblk() const
{
    return leaderImpOf(this)->dimldrblk();
}

bool KtDbLeader::dimsah() const
{
    return leaderImpOf(this)->dimsah();
}

double KtDbLeader::dimscale() const
{
    return leaderImpOf(this)->dimscale();
}

int KtDbLeader::dimtad() const
{
    return leaderImpOf(this)->dimtad();
}

KtDbObjectId KtDbLeader::dimtxsty() const
{
    return leaderImpOf(this)->dimtxsty();
}

double KtDbLeader::dimtxt() const
{
    return leaderImpOf(this)->dimtxt();
}

// 41 selects dimasz in a setter shared by the real-valued variables. setDimscale passes 40 and
// setDimtxt 140 to the same call, so a mistyped key would still compile and address another
// variable.
Tavo::ErrorStatus KtDbLeader::setDimasz(double value)
{
    (void)leaderImpOf(this)->setDimVarDouble(41, value);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLeader::setDimclrd(KtCmColor value)
{
    (void)leaderImpOf(this)->setDimclrd(value);
    return Tavo::eOk;
}

// The sign matters. Drawing uses the absolute value as the distance, and a negative gap makes
// worldDraw put a box around an MText annotation instead of underlining it.
Tavo::ErrorStatus KtDbLeader::setDimgap(double value)
{
    (void)leaderImpOf(this)->setDimVarDouble(147, value);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLeader::setDimldrblk(KtDbObjectId value)
{
    (void)leaderImpOf(this)->setDimldrblk(value);
    return Tavo::eOk;
}

// Chooses the arrow block by name instead of by id and returns the implementation's own status.
Tavo::ErrorStatus KtDbLeader::setDimldrblk(const wchar_t *name)
{
    return leaderImpOf(this)->setArrowByName(341, name);
}

Tavo::ErrorStatus KtDbLeader::setDimlwd(KtDb::LineWeight value)
{
    (void)leaderImpOf(this)->setDimVarInt(371, static_cast<int>(value));
    return Tavo::eOk;
}

// The flag goes through the integer setter, so true is passed as 1 and false as 0.
Tavo::ErrorStatus KtDbLeader::setDimsah(bool value)
{
    (void)leaderImpOf(this)->setDimVarInt(173, value ? 1 : 0);
    return Tavo::eOk;
}

// Layout and drawing treat a scale within 1e-10 of zero as 1, so 0 gives an arrow of plain dimasz
// size.
Tavo::ErrorStatus KtDbLeader::setDimscale(double value)
{
    (void)leaderImpOf(this)->setDimVarDouble(40, value);
    return Tavo::eOk;
}

// Any nonzero value makes the layout place the end of the path beyond the bottom edge of an MText,
// where worldDraw can underline it.
Tavo::ErrorStatus KtDbLeader::setDimtad(int value)
{
    (void)leaderImpOf(this)->setDimVarInt(77, value);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLeader::setDimtxsty(KtDbObjectId value)
{
    (void)leaderImpOf(this)->setDimtxsty(value);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLeader::setDimtxt(double value)
{
    (void)leaderImpOf(this)->setDimVarDouble(140, value);
    return Tavo::eOk;
}

void KtDbLeader::setDimVars() {}

double KtDbLeader::annoHeight() const
{
    assertReadEnabled();
    return leaderImpOf(this)->annoHeight();
}

double KtDbLeader::annoWidth() const
{
    assertReadEnabled();
    return leaderImpOf(this)->annoWidth();
}

// Fills a record that the caller owns. worldDraw uses the implementation's method the same way,
// with a record on its stack, and takes colour, sizes, gap and arrow block from it.
void KtDbLeader::getDimstyleData(KtDbDimStyleTableRecord *record) const
{
    leaderImpOf(this)->getDimstyleData(record);
}

Tavo::ErrorStatus KtDbLeader::setDimstyleData(KtDbDimStyleTableRecord *record)
{
    return leaderImpOf(this)->setDimstyleData(record);
}

Tavo::ErrorStatus KtDbLeader::setDimstyleData(KtDbObjectId recordId)
{
    return leaderImpOf(this)->setDimstyleData(recordId);
}

// Here and in the three notifications below, object is the one that sends the notification, while
// this is the leader that listens to it.
void KtDbLeader::copied(const KtDbObject *object, const KtDbObject *newObject)
{
    leaderImpOf(this)->copied(object, newObject);
}

void KtDbLeader::erased(const KtDbObject *object, bool erasing)
{
    leaderImpOf(this)->erased(object, erasing);
}

void KtDbLeader::goodbye(const KtDbObject *object)
{
    leaderImpOf(this)->goodbye(object);
}

void KtDbLeader::modified(const KtDbObject *object)
{
    leaderImpOf(this)->modified(object);
}

Tavo::ErrorStatus KtDbLeader::getClassID(GUID *classId) const
{
    return leaderImpOf(this)->getClassID(classId);
}

// Goes to the base class and not to the implementation object. The KtDbCurve:: qualifier is
// needed, as without it the method would call itself without end.
Tavo::ErrorStatus KtDbLeader::setColorIndex(unsigned short index, bool doSubents)
{
    return KtDbCurve::setColorIndex(index, doSubents);
}

// The result must be passed on unchanged: false asks for drawing per viewport, which the
// implementation does for an annotative leader in an ordinary regeneration.
bool KtDbLeader::worldDraw(KtGiWorldDraw *worldDraw)
{
    return leaderImpOf(this)->worldDraw(worldDraw);
}

void KtDbLeader::viewportDraw(KtGiViewportDraw *viewportDraw)
{
    leaderImpOf(this)->viewportDraw(viewportDraw);
}

// Needs no lookup, because a leader has a single normal and plane origin. Layout refuses an MText
// or tolerance frame that does not fit that plane.
bool KtDbLeader::isPlanar() const
{
    return true;
}

Tavo::ErrorStatus KtDbLeader::getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const
{
    return leaderImpOf(this)->getPlane(plane, planarity);
}

// The two unnamed arrays stay as the caller passed them; only the grip points are handed on.
Tavo::ErrorStatus KtDbLeader::getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &,
                                            KtArray<int> &) const
{
    return leaderImpOf(this)->getGripPoints(gripPoints);
}

Tavo::ErrorStatus KtDbLeader::moveGripPointsAt(const KtArray<int> &indices,
                                               const KtGeVector3d &offset)
{
    return leaderImpOf(this)->moveGripPointsAt(indices, offset);
}

Tavo::ErrorStatus
KtDbLeader::getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                           const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                           const KtGeMatrix3d &viewXform, KtArray<KtGePoint3d> &snapPoints) const
{
    return leaderImpOf(this)->getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint,
                                             viewXform, snapPoints);
}

Tavo::ErrorStatus KtDbLeader::intersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                            KtArray<KtGePoint3d> &points,
                                            std::intptr_t thisGsMarker,
                                            std::intptr_t otherGsMarker) const
{
    // A null plane stands for no projection, so one implementation method serves both overloads.
    return leaderImpOf(this)->intersectWith(other, intType, nullptr, points, thisGsMarker,
                                            otherGsMarker);
}

Tavo::ErrorStatus KtDbLeader::intersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                            const KtGePlane &projPlane,
                                            KtArray<KtGePoint3d> &points,
                                            std::intptr_t thisGsMarker,
                                            std::intptr_t otherGsMarker) const
{
    // Passes the address of the caller's plane and not a copy, so the pointer may only be relied
    // on during this call.
    return leaderImpOf(this)->intersectWith(other, intType, &projPlane, points, thisGsMarker,
                                            otherGsMarker);
}

Tavo::ErrorStatus KtDbLeader::transformBy(const KtGeMatrix3d &xform)
{
    return leaderImpOf(this)->transformBy(xform);
}

Tavo::ErrorStatus KtDbLeader::getSpline(KtDbSpline *&) const
{
    return Tavo::eNotImplementedYet;
}
