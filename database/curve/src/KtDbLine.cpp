// The line facade and its runtime class.

#include "KtDbLine.h"

#include "KtDbLineImp.h"
#include "KtDbObjectBlock.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtRxClass.h"

namespace {
// Handed to KTRX_DEFINE_CLASS below as the class's way to make a line. The facade and its
// KtDbLineImp come from one ktdbMakeInOneBlock call here, while the public constructor asks
// ktdbNewImp for the implementation.
KtRxObject *makeKtDbLine()
{
    return ktdbMakeInOneBlock<KtDbLine, KtDbLineImp>();
}

// The cast is unchecked, so it holds only while a KtDbLine carries a KtDbLineImp, as the factory
// and the constructors here arrange. A class derived from KtDbLine that installs its own
// implementation must derive that one from KtDbLineImp.
const KtDbLineImp *lineImpOf(const KtDbLine *line)
{
    return static_cast<const KtDbLineImp *>(KtDbSystemInternals::getImpObject(line));
}

KtDbLineImp *lineImpOf(KtDbLine *line)
{
    return static_cast<KtDbLineImp *>(KtDbSystemInternals::getImpObject(line));
}
} // namespace

KTRX_DEFINE_CLASS(KtDbLine, KtDbCurve, L"AcDbLine", L"AcDbCurve", 19, 0, 0, makeKtDbLine, L"LINE",
                  L"VuzoduDED Classes")

KtDbLine::KtDbLine() : KtDbCurve(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base was given a null implementation, so nothing may go through lineImpOf until this
    // assignment is done.
    KtDbSystemInternals::setImpObject(this, ktdbNewImp<KtDbLineImp>(this));
}

// Delegating first is what puts the implementation in place before lineImpOf is called. Only the
// points are set here, and their statuses are dropped because a constructor can't return them.
KtDbLine::KtDbLine(const KtGePoint3d &start, const KtGePoint3d &end) : KtDbLine()
{
    KtDbLineImp *imp = lineImpOf(this);
    (void)imp->setStartPoint(start);
    (void)imp->setEndPoint(end);
}

KtDbLine::~KtDbLine() = default;

KtGePoint3d KtDbLine::startPoint() const
{
    return lineImpOf(this)->startPoint();
}

Tavo::ErrorStatus KtDbLine::setStartPoint(const KtGePoint3d &point)
{
    return lineImpOf(this)->setStartPoint(point);
}

KtGePoint3d KtDbLine::endPoint() const
{
    return lineImpOf(this)->endPoint();
}

Tavo::ErrorStatus KtDbLine::setEndPoint(const KtGePoint3d &point)
{
    return lineImpOf(this)->setEndPoint(point);
}

double KtDbLine::thickness() const
{
    return lineImpOf(this)->thickness();
}

Tavo::ErrorStatus KtDbLine::setThickness(double thickness)
{
    return lineImpOf(this)->setThickness(thickness);
}

KtGeVector3d KtDbLine::normal() const
{
    return lineImpOf(this)->normal();
}

Tavo::ErrorStatus KtDbLine::setNormal(const KtGeVector3d &normal)
{
    return lineImpOf(this)->setNormal(normal);
}

Tavo::ErrorStatus KtDbLine::getClassID(GUID *classId) const
{
    return lineImpOf(this)->getClassID(classId);
}

// Answered without the implementation: a straight segment lies in some plane whatever its points
// are. getPlane picks one of them.
bool KtDbLine::isPlanar() const
{
    return true;
}

Tavo::ErrorStatus KtDbLine::getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const
{
    return lineImpOf(this)->getPlane(plane, planarity);
}

Tavo::ErrorStatus KtDbLine::getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &,
                                          KtArray<int> &) const
{
    return lineImpOf(this)->getGripPoints(gripPoints);
}

Tavo::ErrorStatus KtDbLine::getGripPoints(KtDbGripDataPtrArray &, double, int, const KtGeVector3d &,
                                          int) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbLine::getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t,
                                           const KtGePoint3d &pickPoint,
                                           const KtGePoint3d &lastPoint,
                                           const KtGeMatrix3d &viewXform,
                                           KtArray<KtGePoint3d> &snapPoints) const
{
    return lineImpOf(this)->getOsnapPoints(osnapMode, pickPoint, lastPoint, viewXform, snapPoints);
}

Tavo::ErrorStatus KtDbLine::transformBy(const KtGeMatrix3d &xform)
{
    return lineImpOf(this)->transformBy(xform);
}

Tavo::ErrorStatus KtDbLine::getTransformedCopy(const KtGeMatrix3d &xform, KtDbEntity *&copy) const
{
    return lineImpOf(this)->getTransformedCopy(xform, copy);
}

void KtDbLine::gripStatus(KtDb::GripStat) {}

bool KtDbLine::worldDraw(KtGiWorldDraw *worldDraw)
{
    return lineImpOf(this)->worldDraw(worldDraw);
}

// Stays false even when the start and end points coincide.
bool KtDbLine::isClosed() const
{
    return false;
}

bool KtDbLine::isPeriodic() const
{
    return false;
}

Tavo::ErrorStatus KtDbLine::getStartParam(double &param) const
{
    // The parameter is the distance from the start point, so it begins at zero for every line and
    // needs no look at the data. The matching end value, the length, comes from
    // KtDbLineImp::getEndParam.
    param = 0.0;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLine::getSpline(KtDbSpline *&) const
{
    return Tavo::eNotApplicable;
}
