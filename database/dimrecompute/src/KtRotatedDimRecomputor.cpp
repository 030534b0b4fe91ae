// The recomputor of rotated dimensions.

#include "KtRotatedDimRecomputor.h"

#include "KtDbRotatedDimension.h"
#include "KtDbRotatedDimensionImp.h"
#include "KtGeLine3d.h"
#include "KtGeMatrix3d.h"
#include "KtRxClass.h"

#include <cmath>

KTRX_DEFINE_CLASS(KtRotatedDimRecomputor, KtAlignedDimRecomputor, L"KtRotatedDimRecomputor",
                  L"DIMRECOMPUTOR", 0, 0, 0, makeKtRotatedDimRecomputor, nullptr, nullptr)

KtRxObject *makeKtRotatedDimRecomputor()
{
    return new KtRotatedDimRecomputor;
}

namespace {

// One threshold serves three quantities: oblique angles in radians, the length of a side and a
// determinant.
constexpr double kRotatedZeroTol = 1e-10;
constexpr double kRotatedHalfPi = 1.57079632679489661923132169163975;
// The rotated kind has always dropped oblique angles beyond this (the aligned kind's limit is
// larger).
constexpr double kRotatedObliqueLimit = 1e10;

} // namespace

KtRotatedDimRecomputor::KtRotatedDimRecomputor() = default;

// Until getDimParams reads a rotation, the dimension line runs along the X axis of the dimension's
// plane.
KtRotatedDimRecomputor::KtRotatedDimRecomputor(KtDbDimensionImp *dimension)
    : KtAlignedDimRecomputor(dimension)
{
    mRotation = 0.0;
}

KtRotatedDimRecomputor::~KtRotatedDimRecomputor() = default;

void KtRotatedDimRecomputor::getDimParams(const KtDbDimension *dimension)
{
    KtDimRecomputor::getDimParams(dimension);
    const KtDbRotatedDimension *rotated = KtDbRotatedDimension::cast(dimension);
    // For a dimension of another kind, just the common parameters have been read; the rotation and
    // the linear parameters keep their former values.
    if (rotated == nullptr)
        return;
    mRotation = rotated->rotation();
    getLinearDimParams(KtDbAlignedDimensionImp::of(dimension), kRotatedObliqueLimit);
}

void KtRotatedDimRecomputor::setDimParams(KtDbDimension *dimension) const
{
    KtDimRecomputor::setDimParams(dimension);
    // The linear parameters are written back for a rotated dimension alone, since the
    // implementation object is taken as an aligned one.
    if (KtDbRotatedDimension::cast(dimension) != nullptr)
        setLinearDimParams(KtDbAlignedDimensionImp::of(dimension));
}

namespace {

KtGeVector3d rotatedDimLineDir(double rotation)
{
    return KtGeVector3d(KtGeVector3d::kXAxis).rotateBy(rotation, KtGeVector3d::kZAxis);
}

// The oblique angle is measured from the dimension line.
KtGeVector3d rotatedExtLineDir(double rotation, double oblique)
{
    KtGeVector3d direction = KtGeVector3d::kYAxis;
    // An oblique angle of 0 stands for none, so the extension line is square to the dimension
    // line. Otherwise the result points at rotation + oblique from the X axis: with rotation 0 and
    // oblique 60 degrees, Y is turned by -30 degrees and ends at 60. An oblique angle of 90
    // degrees gives the same direction as 0.
    if (std::fabs(oblique) <= kRotatedZeroTol)
        return direction.rotateBy(rotation, KtGeVector3d::kZAxis);
    return direction.rotateBy(rotation - (kRotatedHalfPi - oblique), KtGeVector3d::kZAxis);
}

} // namespace

// Slides the definition point along the dimension line to where the extension line from the second
// origin meets it. With rotation 0, no oblique angle, a second origin at (100,5) and the point at
// (30,20), it moves to (100,20).
void KtRotatedDimRecomputor::preprocessDimPoints(KtDbDimStyleTableRecord *)
{
    const KtGeMatrix3d toPlane = KtGeMatrix3d::worldToPlane(mNormal);
    KtGePoint3d origin1 = mXLine1Point;
    KtGePoint3d origin2 = mXLine2Point;
    KtGePoint3d point = mDefPoint;
    origin1.transformBy(toPlane);
    origin2.transformBy(toPlane);
    point.transformBy(toPlane);
    // Kept because the crossing is found in the flat plane; it is put back before the return to
    // world coordinates so the point keeps its height.
    const double elevation = point.z;
    origin1.z = 0.0;
    origin2.z = 0.0;
    point.z = 0.0;

    // Unlike the aligned kind, no early exit: the point is projected for user-placed text and
    // coincident origins as well.
    const KtGeLine3d dimLine(point, rotatedDimLineDir(mRotation));
    const KtGeLine3d extLine(origin2, rotatedExtLineDir(mRotation, mOblique));
    KtGePoint3d crossing;
    // Parallel lines have no crossing, as with an oblique angle of a multiple of pi, and the
    // definition point then stays as given.
    if (!dimLine.intersectWith(extLine, crossing))
        return;
    crossing.z = elevation;
    mDefPoint = crossing.transformBy(KtGeMatrix3d::planeToWorld(mNormal));
}

void KtRotatedDimRecomputor::updateMeasurement(KtDbDimStyleTableRecord *)
{
    const KtGeMatrix3d toPlane = KtGeMatrix3d::worldToPlane(mNormal);
    KtGePoint3d origin1 = mXLine1Point;
    KtGePoint3d origin2 = mXLine2Point;
    origin1.transformBy(toPlane);
    origin2.transformBy(toPlane);
    // Depth is removed first, because a difference in z would lengthen the cross product below.
    origin1.z = 0.0;
    origin2.z = 0.0;
    // Crossing a unit normal of the dimension line with the vector between the origins leaves the
    // part of that vector along the line. Origins (0,0) and (30,40) measure 30 at rotation 0 and
    // 40 at a quarter turn. The order of the origins and the oblique angle do not matter.
    const KtGeVector3d normal(-std::sin(mRotation), std::cos(mRotation), 0.0);
    mMeasurement = scaledByDimLfac(normal.crossProduct(origin1 - origin2).length());
}

void KtRotatedDimRecomputor::calculateExtLinePoints(KtGePoint3d &a, KtGePoint3d &b, KtGePoint3d &c,
                                                    KtGePoint3d &d, const KtGePoint3d &p1,
                                                    const KtGePoint3d &p2, const KtGePoint3d &p3)
{
    // Copied before any output is written, because the outputs are references and a caller may
    // pass the same point as input and output.
    const KtGePoint3d first = p1;
    const KtGePoint3d second = p2;
    const KtGePoint3d third = p3;
    a = second;
    c = third;
    d = first;

    // The side from p1 to p3 gives the direction for p2's line too, and b closes the figure. For
    // p1 (0,0), p3 (0,10) and p2 (100,5), f is (-10,0), det is -100, t is -10 and b is (100,0).
    const KtGeVector3d w = third - first;
    if (w.length() > kRotatedZeroTol) {
        KtGeVector3d f = w;
        if (std::fabs(mOblique) > kRotatedZeroTol)
            f.rotateBy(-mOblique, KtGeVector3d::kZAxis);
        else
            f.rotateBy(kRotatedHalfPi, KtGeVector3d::kZAxis);
        // first + t f meets second + s w, solved in x and y.
        const double det = f.x * w.y - f.y * w.x;
        if (std::fabs(det) <= kRotatedZeroTol) {
            // Parallel lines (an oblique angle of a multiple of pi): b stays on the line
            // through p2 at p2 itself.
            b = second;
            return;
        }
        const double t = ((second.x - first.x) * w.y - (second.y - first.y) * w.x) / det;
        b = first + t * f;
        return;
    }

    // p3 coincides with p1, so no direction can be read from the points and the stored rotation
    // and oblique angle supply both. The crossing starts as the caller's b, and b.z is left as
    // passed in.
    KtGePoint3d crossing = b;
    intersectLines(crossing, first, a, rotatedDimLineDir(mRotation),
                   rotatedExtLineDir(mRotation, mOblique));
    b.x = crossing.x;
    b.y = crossing.y;
}
