// The aligned engine: set-up, the text box and the fit.

#include "KtAlignedRecomputorEngine.h"

#include "KtDbMText.h"
#include "KtGeMatrix3d.h"

#include <cmath>

namespace {

constexpr double kAlignedSetupPi = 3.14159265358979323846264338327950;
constexpr double kAlignedSetupZero = 1e-10;
// Below this a text direction component counts as zero when the reading sense is decided.
constexpr double kAlignedSetupDirTol = 1e-5;
// A crossing this close (in segment parameters) to an end still counts, so that a cut
// through a corner is seen by both edges that meet there.
constexpr double kAlignedSetupParamTol = 1e-10;

bool alignedSetupIsZero(double value)
{
    return std::fabs(value) <= kAlignedSetupZero;
}

// Assigns the unit vector of v to target; a zero v leaves target as it was, so that a
// degenerate geometry keeps the direction it had instead of turning into the Z axis.
void alignedSetupSetUnit(KtGeVector3d &target, const KtGeVector3d &v)
{
    KtGeVector3d unit = v;
    KtGe::ErrorCondition flag = KtGe::kOk;
    unit.normalize(KtGeContext::gTol, flag);
    if (flag == KtGe::kOk)
        target = unit;
}

// The cut of the in-plane lines p1 + s·d1 and p2 + t·d2; false for parallel lines, with
// result untouched.
bool alignedSetupCutLines(const KtGePoint3d &p1, const KtGeVector3d &d1, const KtGePoint3d &p2,
                          const KtGeVector3d &d2, KtGePoint3d &result)
{
    const double denominator = d1.x * d2.y - d1.y * d2.x;
    const double scale = std::sqrt(d1.lengthSqrd() * d2.lengthSqrd());
    if (!(scale > 0.0) || std::fabs(denominator) <= kAlignedSetupZero * scale)
        return false;
    const double s = ((p2.x - p1.x) * d2.y - (p2.y - p1.y) * d2.x) / denominator;
    result = KtGePoint3d(p1.x + s * d1.x, p1.y + s * d1.y, 0.0);
    return true;
}

// The crossing of segment a0-a1 with the box edge e0-e1, taken on the edge; an end of the
// edge is returned exactly, so that both edges at a corner report the same point.
bool alignedSetupCutSegments(const KtGePoint3d &a0, const KtGePoint3d &a1, const KtGePoint3d &e0,
                             const KtGePoint3d &e1, KtGePoint3d &hit)
{
    const double rx = a1.x - a0.x;
    const double ry = a1.y - a0.y;
    const double sx = e1.x - e0.x;
    const double sy = e1.y - e0.y;
    const double denominator = rx * sy - ry * sx;
    const double scale = std::sqrt((rx * rx + ry * ry) * (sx * sx + sy * sy));
    if (!(scale > 0.0) || std::fabs(denominator) <= kAlignedSetupZero * scale)
        return false;
    const double qx = e0.x - a0.x;
    const double qy = e0.y - a0.y;
    const double t = (qx * sy - qy * sx) / denominator;
    const double u = (qx * ry - qy * rx) / denominator;
    const double tol = kAlignedSetupParamTol;
    if (t < -tol || t > 1.0 + tol || u < -tol || u > 1.0 + tol)
        return false;
    if (u <= tol)
        hit = KtGePoint3d(e0.x, e0.y, 0.0);
    else if (u >= 1.0 - tol)
        hit = KtGePoint3d(e1.x, e1.y, 0.0);
    else
        hit = KtGePoint3d(e0.x + u * sx, e0.y + u * sy, 0.0);
    return true;
}

// The angle between two directions folded into [0, pi/2]; 0 when either is zero.
double alignedSetupFoldedAngle(const KtGeVector3d &a, const KtGeVector3d &b)
{
    if (a.isZeroLength() || b.isZeroLength())
        return 0.0;
    double angle = a.angleTo(b);
    if (angle > kAlignedSetupPi / 2.0)
        angle = kAlignedSetupPi - angle;
    return angle;
}

} // namespace

KtAlignedRecomputorEngine::KtAlignedRecomputorEngine() = default;

void KtAlignedRecomputorEngine::tranformBy(const KtGeMatrix3d &xform)
{
    KtRecomputorEngine::tranformBy(xform);
    mDimLinePoint.transformBy(xform);
    mDimLinePoint.z = 0.0;
}

void KtAlignedRecomputorEngine::preprocessData(double oblique, bool rotated, double rotation)
{
    const bool obliqueSet = !alignedSetupIsZero(oblique);
    if (rotated) {
        KtGeVector3d extDir = KtGeVector3d::kYAxis;
        extDir.rotateBy(obliqueSet ? rotation - (kAlignedSetupPi / 2.0 - oblique) : rotation,
                        KtGeVector3d::kZAxis);
        KtGeVector3d dimDir = KtGeVector3d::kXAxis;
        dimDir.rotateBy(rotation, KtGeVector3d::kZAxis);
        mExtLineDir = extDir;
        mDimLineDir = dimDir;
        // Extension lines along the dimension line have no cut with it: the dimension-line
        // point stays, and the line collapses onto it rather than running to the plane origin.
        (void)alignedSetupCutLines(mDimLinePoint, dimDir, mDefPoint2, extDir, mDimLinePoint);
        mDimLineStart = mDimLinePoint;
        (void)alignedSetupCutLines(mDimLinePoint, dimDir, mDefPoint1, extDir, mDimLineStart);
        mDimLineEnd = mDimLinePoint;
        if (!mDimLineStart.isEqualTo(mDimLineEnd))
            alignedSetupSetUnit(mDimLineDir, mDimLineEnd - mDimLineStart);
        if (!mDimLineEnd.isEqualTo(mDefPoint2))
            alignedSetupSetUnit(mExtLineDir, mDimLineEnd - mDefPoint2);
    } else {
        if (mDefPoint1.isEqualTo(mDefPoint2)) {
            mDimLineDir = KtGeVector3d::kXAxis;
            mExtLineDir = KtGeVector3d::kYAxis;
            if (obliqueSet)
                mExtLineDir.rotateBy(-(kAlignedSetupPi / 2.0 - oblique), KtGeVector3d::kZAxis);
        } else {
            alignedSetupSetUnit(mDimLineDir, mDefPoint2 - mDefPoint1);
            KtGeVector3d extDir = KtGeVector3d::kZAxis.crossProduct(mDimLineDir);
            if (obliqueSet)
                extDir.rotateBy(oblique - kAlignedSetupPi / 2.0, KtGeVector3d::kZAxis);
            alignedSetupSetUnit(mExtLineDir, extDir);
            // An oblique angle of pi lays the extension lines along the dimension line; without
            // a cut the dimension-line point stays where it was.
            (void)alignedSetupCutLines(mDimLinePoint, mDimLineDir, mDefPoint2, mExtLineDir,
                                       mDimLinePoint);
        }
        mDimLineEnd = mDimLinePoint;
        mDimLineStart = mDefPoint1 + (mDimLineEnd - mDefPoint2);
        if (!mDimLineEnd.isEqualTo(mDefPoint2))
            alignedSetupSetUnit(mExtLineDir, mDimLineEnd - mDefPoint2);
    }
    mArrow1Point = mDimLineStart;
    mArrow2Point = mDimLineEnd;
    mDimLineMidPoint = KtGePoint3d((mDimLineStart.x + mDimLineEnd.x) / 2.0,
                                   (mDimLineStart.y + mDimLineEnd.y) / 2.0, 0.0);
    alignedSetupSetUnit(mDimLineDir, mDimLineDir);
    alignedSetupSetUnit(mExtLineDir, mExtLineDir);
    mDimLineHorizontal =
            mDimLineDir.isCodirectionalTo(mUcsXAxis) || mDimLineDir.isCodirectionalTo(-mUcsXAxis);
}

int KtAlignedRecomputorEngine::getIntersectionPoints(KtGePoint3d &p1, KtGePoint3d &p2,
                                                     bool useDimLine)
{
    const double w = textWidth(true);
    const double h = textHeight(true);
    const KtGePoint3d c(mTextPosition.x, mTextPosition.y, 0.0);
    const KtGeMatrix3d turn = KtGeMatrix3d::rotation(mTextAngle, KtGeVector3d::kZAxis, c);
    KtGePoint3d corners[4] = {
            KtGePoint3d(c.x - w / 2.0, c.y - h / 2.0, 0.0), // bottom left
            KtGePoint3d(c.x - w / 2.0, c.y + h / 2.0, 0.0), // top left
            KtGePoint3d(c.x + w / 2.0, c.y + h / 2.0, 0.0), // top right
            KtGePoint3d(c.x + w / 2.0, c.y - h / 2.0, 0.0), // bottom right
    };
    for (KtGePoint3d &corner : corners) {
        corner.transformBy(turn);
        corner.z = 0.0;
    }

    KtGePoint3d a0;
    KtGePoint3d a1;
    if (useDimLine) {
        a0 = mArrow1Point;
        a1 = mArrow2Point;
    } else {
        a0 = c - w * mDimLineDir;
        a1 = c + w * mDimLineDir;
    }
    a0.z = 0.0;
    a1.z = 0.0;

    // Left edge bottom to top, top edge left to right, right edge top to bottom, bottom edge
    // right to left.
    KtGePoint3d hits[4];
    int count = 0;
    for (int edge = 0; edge < 4; ++edge) {
        KtGePoint3d hit;
        if (alignedSetupCutSegments(a0, a1, corners[edge], corners[(edge + 1) % 4], hit))
            hits[count++] = hit;
    }
    switch (count) {
    case 1:
        p1 = hits[0];
        return 1;
    case 2:
        p1 = hits[0];
        p2 = hits[1];
        return 2;
    case 4:
        p1 = hits[0];
        p2 = hits[0].isEqualTo(hits[1]) ? hits[2] : hits[1];
        return 2;
    default:
        return 0;
    }
}

double KtAlignedRecomputorEngine::lengthTextOnDimLine()
{
    if (mTextCutLengthValid)
        return mTextCutLength;
    addGapToTextExtents(true);
    KtGePoint3d p1;
    KtGePoint3d p2;
    mTextCutLength = getIntersectionPoints(p1, p2, false) == 2 ? p1.distanceTo(p2) : 0.0;
    mTextCutLengthValid = true;
    return mTextCutLength;
}

double KtAlignedRecomputorEngine::lengthTextOnXDir()
{
    const KtGeVector3d saved = mDimLineDir;
    mDimLineDir = KtGeVector3d::kXAxis;
    const double length = lengthTextOnDimLine();
    mDimLineDir = saved;
    return length;
}

bool KtAlignedRecomputorEngine::testTextInside()
{
    addGapToTextExtents(true);
    const double alpha = alignedSetupFoldedAngle(mTextDir, mDimLineDir);
    const double extent = textWidth(true) * std::cos(alpha) + textHeight(true) * std::sin(alpha);
    return std::fabs(extent) <= mDimLineStart.distanceTo(mDimLineEnd);
}

double KtAlignedRecomputorEngine::distanceToHorText()
{
    addGapToTextExtents(true);
    const double alpha = alignedSetupFoldedAngle(mTextVertDir, mUcsXAxis);
    double distance =
            textWidth(true) / 2.0 * std::cos(alpha) + textHeight(true) / 2.0 * std::sin(alpha);
    if (mTextFrame)
        distance += mGap;
    return distance;
}

bool KtAlignedRecomputorEngine::testTextBetweenExtLines()
{
    const auto localX = [this](const KtGePoint3d &p) {
        return (p - mDimLineMidPoint).dotProduct(mDimLineDir);
    };
    const double x = localX(mTextPosition);
    const double x1 = localX(mArrow1Point);
    const double x2 = localX(mArrow2Point);
    return x1 < x2 ? (x1 < x && x < x2) : (x2 < x && x < x1);
}

void KtAlignedRecomputorEngine::correctTextDirection()
{
    const double x = mTextDir.dotProduct(mUcsXAxis);
    const double y = mTextDir.dotProduct(mUcsYAxis);
    const bool xZero = std::fabs(x) <= kAlignedSetupDirTol;
    if ((!xZero && x < 0.0) || (xZero && y < 0.0))
        mTextDir = -mTextDir;
}

void KtAlignedRecomputorEngine::fitTextAndArrows(bool checkText, bool checkArrows,
                                                 bool gapBothSides)
{
    addGapToTextExtents(true);
    const double length = mDimLineStart.distanceTo(mDimLineEnd);
    const double g2 = gapBothSides ? 2.0 * mGap : 0.0;
    const double arrows = mArrow1Length + mArrow2Length;
    const double width = textWidth(true);
    if (checkText && checkArrows) {
        const double t = mTextHorizontalInside ? lengthTextOnDimLine() : width;
        if (length <= g2 + arrows + t)
            mJustifyAllowed = false;
        else
            mAllFit = true;
    }
    if (checkArrows && length >= 2.0 * mGap + arrows)
        mArrowsFit = true;
    if (checkText) {
        const double t = mTextHorizontalInside ? widthRotText() : width;
        if (t < length) {
            mTextFits = true;
            mTextWiderThanArrows = t >= 2.0 * mGap + 2.0 * mArrowSize;
        }
    }
}

void KtAlignedRecomputorEngine::adjustTextAndArrowsPlace(std::uint16_t dimatfit, bool dimtix)
{
    if (mDimTih && !mDimLineHorizontal && mDimJust < 3)
        mTextHorizontalInside = true;

    // Text over an extension line: only the arrowheads are decided.
    if (mDimJust > 2) {
        addGapToTextExtents(true);
        const double length = mDimLineStart.distanceTo(mDimLineEnd);
        if (length >= 2.0 * mGap + mArrow1Length + mArrow2Length)
            mArrowsFit = true;
        else if (!mArrowsFit)
            mArrowsInside = false;
        return;
    }

    const bool onLine = std::fabs(mDimTvp) < 0.7;
    bool bothSides;
    if (!alignedSetupIsZero(mTextAngle) || (mDimTad < 2 && mDimTih && !mDimLineHorizontal))
        bothSides = onLine;
    else
        bothSides = mDimTad == 0 && onLine;
    if (bothSides) {
        fitTextAndArrows(true, true, true);
    } else {
        fitTextAndArrows(true, true, false);
        mAllFit = mTextFits && mArrowsFit;
    }

    if (dimtix) {
        mTextInside = true;
        mArrowsInside = mAllFit;
    } else {
        applyDimTFit(dimatfit);
        if (!testTextInside())
            mTextInside = false;
    }

    if (alignedSetupIsZero(mTextAngle) && ((mDimTih && mTextInside) || (mDimToh && !mTextInside)))
        mTextHorizontal = true;
}
