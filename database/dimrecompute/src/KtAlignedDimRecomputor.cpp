// The recomputor of aligned dimensions: parameters, measurement and text.

#include "KtAlignedDimRecomputor.h"

#include "KtDbAlignedDimension.h"
#include "KtDbAlignedDimensionImp.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtGeMatrix3d.h"
#include "KtRxClass.h"

#include <cmath>

// Carries the points, oblique angle and jog of an aligned dimension between the entity and the
// build, and measures the distance between its two origins. getDimParams loads the members,
// preprocessDimPoints puts the dimension line point onto the second extension line, and
// setDimParams stores what the build left in mDefPoint and mJogSymbolPosition. The members hold
// world coordinates, so the calculations turn copies into the plane of mNormal first.
KTRX_DEFINE_CLASS(KtAlignedDimRecomputor, KtDimRecomputor, L"KtAlignedDimRecomputor",
                  L"DIMRECOMPUTOR", 0, 0, 0, makeKtAlignedDimRecomputor, nullptr, nullptr)

KtRxObject *makeKtAlignedDimRecomputor()
{
    return new KtAlignedDimRecomputor;
}

namespace {

constexpr double kAlignedZeroTol = 1e-10;
constexpr double kAlignedHalfPi = 1.57079632679489661923132169163975;
// Oblique angles read beyond this are garbage of old files and count as none.
constexpr double kAlignedObliqueLimit = 1e17;

} // namespace

KtAlignedDimRecomputor::KtAlignedDimRecomputor() = default;

KtAlignedDimRecomputor::KtAlignedDimRecomputor(KtDbDimensionImp *dimension)
    : KtDimRecomputor(dimension)
{
    mOblique = 0.0;
    mJogSymbolOn = false;
    mJogSymbolHeight = 5.0;
    mJogSymbolUserDefPos = true;
}

KtAlignedDimRecomputor::~KtAlignedDimRecomputor() = default;

void KtAlignedDimRecomputor::getDimParams(const KtDbDimension *dimension)
{
    KtDimRecomputor::getDimParams(dimension);
    if (KtDbAlignedDimension::cast(dimension) != nullptr)
        getLinearDimParams(KtDbAlignedDimensionImp::of(dimension), kAlignedObliqueLimit);
}

// The limit is a parameter, so a caller can choose its own. An angle beyond it in either direction
// is read as 0, and a null imp leaves the members unchanged.
void KtAlignedDimRecomputor::getLinearDimParams(const KtDbAlignedDimensionImp *imp,
                                                double obliqueLimit)
{
    if (imp == nullptr)
        return;
    mXLine1Point = imp->xLine1Point();
    mXLine2Point = imp->xLine2Point();
    mDefPoint = imp->dimLinePoint();
    mOblique = imp->oblique();
    if (std::fabs(mOblique) > obliqueLimit)
        mOblique = 0.0;
    mJogSymbolOn = imp->jogSymbolOn();
    mJogSymbolPosition = imp->jogSymbolPosition();
    mJogSymbolHeight = imp->jogSymbolHeight();
    mJogSymbolUserDefPos = imp->jogSymbolIsUserDefPos();
}

void KtAlignedDimRecomputor::setDimParams(KtDbDimension *dimension) const
{
    KtDimRecomputor::setDimParams(dimension);
    if (KtDbAlignedDimension::cast(dimension) != nullptr)
        setLinearDimParams(KtDbAlignedDimensionImp::of(dimension));
}

void KtAlignedDimRecomputor::setLinearDimParams(KtDbAlignedDimensionImp *imp) const
{
    if (imp == nullptr)
        return;
    (void)imp->setDimLinePoint(mDefPoint);
    // The position the build computed is stored only for a jog that is shown.
    if (imp->jogSymbolOn())
        (void)imp->setJogSymbolPosition(mJogSymbolPosition);
}

void KtAlignedDimRecomputor::preprocessDimPoints(KtDbDimStyleTableRecord *style)
{
    const KtGeMatrix3d toPlane = KtGeMatrix3d::worldToPlane(mNormal);
    const KtGeMatrix3d toWorld = KtGeMatrix3d::planeToWorld(mNormal);
    KtGePoint3d origin1 = mXLine1Point;
    KtGePoint3d origin2 = mXLine2Point;
    KtGePoint3d point = mDefPoint;
    origin1.transformBy(toPlane);
    origin2.transformBy(toPlane);
    point.transformBy(toPlane);
    // The elevation is kept apart because the intersection below overwrites point; it is put back
    // before the return to world coordinates.
    const double elevation = point.z;

    // With DIMTMOVE 0 the dimension line follows user-placed text; the build places it.
    if (mUserTextPosition && (style == nullptr || getDimtmove(style) == 0))
        return;
    // Coincident origins give no direction to measure along, so the point stays where it is.
    if (origin1.isEqualTo(origin2))
        return;

    const KtGeVector3d measured = origin1 - origin2;
    KtGeVector3d extension = KtGeVector3d::kZAxis.crossProduct(measured);
    // The perpendicular is already 90 degrees ahead of the measured direction, so turning it by
    // the oblique angle less 90 leaves it at that angle. An oblique angle of 60 degrees turns it
    // back by 30.
    if (std::fabs(mOblique) > kAlignedZeroTol)
        extension.rotateBy(mOblique - kAlignedHalfPi, KtGeVector3d::kZAxis);

    // The line through point along the measured direction meets the extension line of the second
    // origin. Origins (0,0) and (10,0) with the point (3,5) give (10,5).
    intersectLines(point, origin2, point, extension, measured);
    point.z = elevation;
    point.transformBy(toWorld);
    mDefPoint = point;
}

void KtAlignedDimRecomputor::updateMeasurement(KtDbDimStyleTableRecord *)
{
    const KtGeMatrix3d toPlane = KtGeMatrix3d::worldToPlane(mNormal);
    KtGePoint3d origin1 = mXLine1Point;
    KtGePoint3d origin2 = mXLine2Point;
    origin1.transformBy(toPlane);
    origin2.transformBy(toPlane);
    // Only the distance within the plane counts: (0,0,0) and (3,4,12) measure 5, not 13, before
    // scaling.
    origin1.z = 0.0;
    origin2.z = 0.0;
    mMeasurement = scaledByDimLfac(origin1.distanceTo(origin2));
}

void KtAlignedDimRecomputor::formatMeasurement(KtString &text, const KtDbDimStyleTableRecord *style)
{
    formatDimStrWithAltUnits(text, style);
}

void KtAlignedDimRecomputor::calculateExtLinePoints(KtGePoint3d &a, KtGePoint3d &b, KtGePoint3d &c,
                                                    KtGePoint3d &d, const KtGePoint3d &p1,
                                                    const KtGePoint3d &p2, const KtGePoint3d &p3)
{
    // Copies first: an output may alias an input.
    const KtGePoint3d first = p1;
    const KtGePoint3d second = p2;
    const KtGePoint3d third = p3;
    a = second;
    c = third;
    d = first;
    // This completes a parallelogram. With p1 (0,5), p2 (10,0) and p3 (0,0), b becomes (10,5).
    b = second + (first - third);
}
