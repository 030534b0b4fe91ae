// The aligned engine: text placed by the user, and leaders.

#include "KtAlignedRecomputorEngine.h"
#include "KtDbMText.h"
#include "KtGeMatrix3d.h"

#include <cmath>

namespace {

// Lays out dimension text from a position the user gave, and bends the dimension line, text line
// or leader to suit it. There is one entry for each way of moving text: adjustUserDefText0 makes
// the dimension line follow the text, adjustUserDefText1 leaves the line and adds a leader where
// needed, and adjustUserDefText2 leaves both the line and the text where they are. Each entry
// first runs its testTextLocation method, which classifies the place and sets mTextInside,
// mTextHorizontal and the arrowhead flags that the entry then reads. Mostly the tests work in a
// frame centred on the dimension line, where x runs from arrow 1 to arrow 2. Offsets from the line
// reuse calcVerticalDirection and verticalDistToText, which must be called in that order.
constexpr double kUserTextZero = 1e-10;
constexpr double kUserTextTvpZero = 1e-5;
// From this DIMTVP on the text is lifted clear of the dimension line.
constexpr double kUserTextTvpClear = 0.7;

KtGeVector3d userTextUnit(const KtGeVector3d &v)
{
    // Only x and y count, and a vector too short to have a direction becomes exactly zero, so that
    // adding a multiple of it moves nothing.
    const double len = std::hypot(v.x, v.y);
    if (len <= kUserTextZero)
        return KtGeVector3d(0.0, 0.0, 0.0);
    return KtGeVector3d(v.x / len, v.y / len, 0.0);
}

double userTextDistance(const KtGePoint3d &a, const KtGePoint3d &b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The cut of two lines of the plane. Parallel lines (or a zero direction) have none: the
// caller keeps the point it had, so that a degenerate dimension keeps a defined layout.
bool userTextCut(const KtGePoint3d &p, const KtGeVector3d &d, const KtGePoint3d &q,
                 const KtGeVector3d &e, KtGePoint3d &out)
{
    const double lenD = std::hypot(d.x, d.y);
    const double lenE = std::hypot(e.x, e.y);
    const double cross = d.x * e.y - d.y * e.x;
    // The cross product is compared with the product of both lengths, which makes this a test of
    // the angle between the lines and not of how long the vectors happen to be.
    if (lenD <= kUserTextZero || lenE <= kUserTextZero
        || std::fabs(cross) <= kUserTextZero * lenD * lenE)
        return false;
    const KtGeVector3d pq = q - p;
    // Solves for the distance along d from p. For p (0, 2), d (1, 0), q (5, 0) and e (0, 1) the
    // cross product is 1, s is 5 and the cut is (5, 2).
    const double s = (pq.x * e.y - pq.y * e.x) / cross;
    out = KtGePoint3d(p.x + s * d.x, p.y + s * d.y, 0.0);
    return true;
}

// Coordinates in the frame at the dimension line's middle along the dimension line.
KtGePoint3d userTextLocal(const KtAlignedRecomputorEngine &engine, const KtGePoint3d &point)
{
    // With a zero line direction every point maps to the origin, so the strict tests for lying
    // between the arrow points fail and the text is treated as outside.
    const KtGeVector3d x = userTextUnit(engine.mDimLineDir);
    const KtGeVector3d y(-x.y, x.x, 0.0);
    const KtGeVector3d off = point - engine.mDimLineMidPoint;
    return KtGePoint3d(off.dotProduct(x), off.dotProduct(y), 0.0);
}

bool userTextTvpZero(double tvp)
{
    return std::fabs(tvp) <= kUserTextTvpZero;
}

// The arrowheads go inside whenever they fit, however the text was placed.
void userTextArrowCheck(KtAlignedRecomputorEngine &engine)
{
    engine.addGapToTextExtents(true);
    const double length = userTextDistance(engine.mDimLineStart, engine.mDimLineEnd);
    // Two gaps and both arrowheads must fit, whatever room the text takes: with a gap of 0.5 and
    // arrowheads of 1 the line has to be at least 3 long. A shorter line falls back to the fit
    // found earlier.
    if (length >= 2.0 * engine.mGap + engine.mArrow1Length + engine.mArrow2Length) {
        engine.mArrowsFit = true;
        engine.mArrowsInside = true;
    } else {
        engine.mArrowsInside = engine.mArrowsFit;
    }
}

// The fit decides the arrowheads only; where the user put the text stays the user's choice.
void userTextOutsideFit(KtAlignedRecomputorEngine &engine)
{
    const bool inside = engine.mTextInside;
    engine.testUserDefPlace0();
    engine.mTextInside = inside;
}

// Moves the text off the dimension line by DIMTAD or DIMTVP.
void userTextLift(KtAlignedRecomputorEngine &engine, bool lifted)
{
    // Text with a split code keeps its place, and its flags are left alone as well.
    if (!lifted || engine.mHasSplitCode)
        return;
    engine.calcVerticalDirection();
    // Only mTextPosition moves; mTextHomePoint stays on the line. A caller that resets the
    // position afterwards has to lift the text again.
    engine.mTextPosition += engine.verticalDistToText() * engine.mTextVertDir;
    engine.mTextOnDimLine = false;
    engine.mDimLineParts = 1;
}

// The dimension line through a point: where it meets both extension lines.
void userTextLineThrough(KtAlignedRecomputorEngine &engine, const KtGePoint3d &point)
{
    // The two ends are handled one by one, and each arrow point moves together with its end. An
    // end without a cut keeps both old points.
    const KtGeVector3d d = userTextUnit(engine.mDimLineDir);
    KtGePoint3d cut;
    if (userTextCut(point, d, engine.mDefPoint1, engine.mExtLineDir, cut))
        engine.mDimLineStart = engine.mArrow1Point = cut;
    if (userTextCut(point, d, engine.mDefPoint2, engine.mExtLineDir, cut))
        engine.mDimLineEnd = engine.mArrow2Point = cut;
}

// The arrow point nearer a point (the second on a tie) and the dimension line direction
// toward it.
bool userTextNearerIsSecond(const KtAlignedRecomputorEngine &engine, const KtGePoint3d &point)
{
    return userTextDistance(point, engine.mArrow2Point)
           <= userTextDistance(point, engine.mArrow1Point);
}

// Whether a landing of text on the side of v goes to the right: by v's x, or for a vertical
// v by which way it points.
bool userTextLandsRight(const KtGeVector3d &v)
{
    if (std::fabs(v.x) > kUserTextTvpZero)
        return v.x > 0.0;
    // v x Z has the x component v.y.
    return v.y > 0.0;
}

} // namespace

// Decides whether text and arrowheads go inside for user-placed text. It can change mTextInside,
// which is why userTextOutsideFit saves that flag around the call.
void KtAlignedRecomputorEngine::testUserDefPlace0()
{
    // True here means that mDimTvp is too small to lift the text off the line, the reverse of a
    // lifted text.
    const bool clear = std::fabs(mDimTvp) < kUserTextTvpClear;
    const bool rotated = std::fabs(mTextAngle) > kUserTextZero;
    // Holds when the text interrupts the line, so that room is needed on both sides of it: text
    // level with the line, rotated text, or horizontal text inside a sloped line with mDimTad
    // below 2.
    const bool bothSides =
            (mDimTad == 0 && clear)
            || (clear && (rotated || (mDimTad < 2 && mDimTih && !mDimLineHorizontal)));
    if (testTextBetweenExtLines()) {
        userTextArrowCheck(*this);
        return;
    }
    fitTextAndArrows(true, true, bothSides);
    if (!bothSides)
        mAllFit = mTextFits && mArrowsFit;
    applyDimTFit(mDimAtfit);
    // For mDimAtfit 0 and 1 the arrowheads go outside once the text is not between the extension
    // lines, whatever the fit above found.
    if (mDimAtfit < 2)
        mArrowsInside = false;
}

// The fit does not depend on how the text was moved, so the three variants give the same result.
void KtAlignedRecomputorEngine::testUserDefPlace1()
{
    testUserDefPlace0();
}

void KtAlignedRecomputorEngine::testUserDefPlace2()
{
    testUserDefPlace0();
}

// Places text that carries the dimension line with it. Inside text pulls the line through itself,
// outside text along the line gets a text line, and horizontal outside text gets a landing stored
// in the leader points.
void KtAlignedRecomputorEngine::adjustUserDefText0(double arrowSize)
{
    const KtGeVector3d d = userTextUnit(mDimLineDir);
    const KtGeVector3d x = mUcsXAxis;
    KtGePoint3d p = mTextPosition;
    addGapToTextExtents(true);
    mTextHomePoint = p;
    mTextDir = d;
    // Sets mTextInside, mTextHorizontal and the arrowhead flags, so the direction and the choices
    // below must come after it.
    testTextLocation0();
    if (mTextHorizontal)
        mTextDir = x;
    else
        correctTextDirection();
    mTextDir = userTextUnit(mTextDir);

    bool lifted = !(mTextHorizontalInside || mDimTad == 0);
    if (mDimTad == 1 && mTextHorizontal && mTextInside)
        lifted = mDimLineHorizontal;
    const bool landing = !mTextInside && mTextHorizontal;
    if (landing) {
        mHasLeader = true;
    } else {
        mHasLeader = false;
        correctExtLinePoints(p);
        // correctExtLinePoints may have moved the text to make room, so the work goes on from the
        // corrected point.
        p = mTextHomePoint;
    }
    const bool raised = mDimTad == 0 && !mTextHorizontalInside && !userTextTvpZero(mDimTvp)
                        && !mHasLowerText && std::fabs(mDimTvp) >= kUserTextTvpClear;
    if (raised)
        lifted = true;
    userTextLift(*this, lifted);
    if (mTextInside) {
        // The lift above moved only the text. Running this again with the unlifted point keeps the
        // dimension line where it belongs and the home point on it.
        correctExtLinePoints(p);
        return;
    }

    const double hw = mTextHorizontalInside ? lengthTextOnXDir() / 2.0 : textWidth(true) / 2.0;
    const bool above = (mDimTad != 0 || raised) && !mTextHorizontalInside;
    if (!landing) {
        // Outside text along the line: it keeps an arrowhead's room (two beyond outside
        // arrowheads) from the nearer arrow point and gets a text line back to it.
        const double limit = mArrowsInside ? mArrowSize : 2.0 * mArrowSize;
        const bool second = userTextNearerIsSecond(*this, p);
        const KtGePoint3d nearPoint = second ? mArrow2Point : mArrow1Point;
        const KtGeVector3d e = second ? d : -d;
        // With arrow size 1, outside arrowheads and a half width of 2 the centre must be at least
        // 4 from the arrow point. A closer text is pushed out to exactly that distance, and since
        // this overwrites the position, the lift is applied anew.
        if (userTextDistance(p, nearPoint) < limit + hw) {
            p = nearPoint + (limit + hw) * e;
            mTextPosition = mTextHomePoint = p;
            userTextLift(*this, lifted);
        }
        mHasTextLine = true;
        mTextLineStart = nearPoint;
        if (!mArrowsInside)
            mTextLineStart += (second ? mArrow2Length : mArrow1Length) * e;
        // Text above its line has the line under it up to the far edge; level text has it end at
        // the near edge.
        mTextLineEnd = above ? p + hw * e : p - hw * e;
        return;
    }

    // Horizontal text outside: the dimension line runs to a landing under or beside the text.
    userTextLineThrough(*this, p);
    // A first choice of arrow point, needed only to find the side of the landing. Moving the line
    // through the bend below shifts the arrow points, so the nearer one is looked up again.
    mLeaderEnd = userTextNearerIsSecond(*this, p) ? mArrow2Point : mArrow1Point;
    bool right = false;
    if (above) {
        // Here right means that the text lies to the right of the arrow point. For p at x 10, a
        // half width of 2 and a gap of 0.5 the landing starts at 11.5 and bends at the near edge,
        // 8.
        right = userTextLandsRight(p - mLeaderEnd);
        mLeaderStart = right ? p + (hw - mGap) * x : p - (hw - mGap) * x;
        mLeaderMiddle = right ? p - hw * x : p + hw * x;
    } else {
        // In this branch right has the opposite sense: the arrow point lies to the right of the
        // text. The landing starts at the text edge that faces it and runs one arrow size toward
        // it.
        right = userTextLandsRight(mLeaderEnd - p);
        mLeaderStart = right ? p + hw * x : p - hw * x;
        mLeaderMiddle = right ? mLeaderStart + arrowSize * x : mLeaderStart - arrowSize * x;
    }
    // The dimension line has to meet the landing at its bend and not at the centre of the text, so
    // it is moved a second time.
    userTextLineThrough(*this, mLeaderMiddle);
    const bool second = userTextNearerIsSecond(*this, p);
    const KtGePoint3d nearPoint = second ? mArrow2Point : mArrow1Point;
    const KtGePoint3d farPoint = second ? mArrow1Point : mArrow2Point;
    const KtGeVector3d e = second ? d : -d;
    mLeaderEnd = nearPoint;
    if (!mArrowsInside && !mTextInside)
        mLeaderEnd += mArrowSize * e;

    const KtGeVector3d run = nearPoint - farPoint;
    const KtGeVector3d landingRun = mLeaderMiddle - mLeaderEnd;
    // The stretch from the nearer arrow point to the bend must continue the dimension line
    // outward. A zero length on either side has no direction to compare and counts as folding.
    const bool folds =
            run.isZeroLength() || landingRun.isZeroLength() || !run.isCodirectionalTo(landingRun);
    if (!folds && userTextDistance(mLeaderMiddle, mLeaderEnd) >= mArrowSize)
        return;
    // The landing would fold back over the dimension line or be shorter than an arrowhead:
    // it starts one arrow size beyond the nearer arrowhead instead.
    mTextPosition = mLeaderEnd + mArrowSize * e;
    mLeaderMiddle = mTextPosition;
    if (above) {
        const double k = 2.0 * hw - mGap;
        mLeaderStart = right ? mLeaderMiddle + k * x : mLeaderMiddle - k * x;
        mTextHomePoint = right ? mLeaderMiddle + hw * x : mLeaderMiddle - hw * x;
        mTextPosition = mTextHomePoint;
        userTextLift(*this, lifted);
    } else {
        // The text is rebuilt outward from the new bend. With the bend at x 20, arrow size 1, half
        // width 2 and the arrow point on the left, the landing ends at 21 and the centre is at 23.
        mLeaderStart = right ? mLeaderMiddle - arrowSize * x : mLeaderMiddle + arrowSize * x;
        mTextHomePoint = right ? mLeaderStart - hw * x : mLeaderStart + hw * x;
        mTextPosition = mTextHomePoint;
    }
}

// Classifies the text by its place along the line only; how far it lies from the line does not
// matter, since the line will follow it.
void KtAlignedRecomputorEngine::testTextLocation0()
{
    const KtGePoint3d t = userTextLocal(*this, mTextPosition);
    const double a1 = userTextLocal(*this, mArrow1Point).x;
    const double a2 = userTextLocal(*this, mArrow2Point).x;
    const bool between = a1 < t.x && t.x < a2;
    mTextInside = between;
    // Rotated text is never turned horizontal here, because its own angle already sets its
    // direction.
    if (!mTextHorizontalInside && ((mDimTih && between) || (mDimToh && !between)))
        mTextHorizontal = true;
    const bool onLine = between
                        && (mTextHorizontalInside || mDimTad == 0
                            || (mDimTad == 1 && mTextHorizontal && !mDimLineHorizontal));
    if (onLine) {
        const double hw = (mTextHorizontal || mTextHorizontalInside) ? lengthTextOnDimLine() / 2.0
                                                                     : textWidth(true) / 2.0;
        // The text needs its half width plus an arrowhead on each side. For arrow points at -10
        // and 10, arrowheads of 1 and a half width of 2, a centre from -7 to 7 breaks the line in
        // two; beyond that the arrowheads go outside.
        if (a1 + mArrow1Length + hw <= t.x && t.x <= a2 - mArrow2Length - hw) {
            mTextOnDimLine = true;
            mDimLineParts = 2;
        } else {
            mArrowsInside = false;
        }
        return;
    }
    userTextArrowCheck(*this);
    mTextOnDimLine = false;
    userTextOutsideFit(*this);
    mDimLineParts = 1;
}

// Moves the dimension line to suit the given point, and in the case of outside text moves the text
// itself if it is too close to an arrow point.
void KtAlignedRecomputorEngine::correctExtLinePoints(const KtGePoint3d &point)
{
    const KtGeVector3d d = userTextUnit(mDimLineDir);
    const KtGeVector3d x = mUcsXAxis;
    if (mTextInside || !(mTextHorizontal || mTextHorizontalInside)) {
        userTextLineThrough(*this, point);
        mTextHomePoint = point;
        return;
    }
    // Horizontal or rotated text outside: the dimension line passes beside the text, on the
    // side of extension line 1's cut.
    KtGePoint3d q = point;
    (void)userTextCut(mDefPoint1, mExtLineDir, point, d, q);
    KtGeVector3d s = x;
    const double dx = point.x - q.x;
    if (dx > kUserTextZero || (std::fabs(dx) <= kUserTextZero && point.y - q.y >= 0.0))
        s = -s;
    const double w = mTextHorizontalInside ? lengthTextOnXDir() : textWidth(true);
    const double h0 = mDimTad == 0 ? mArrowSize : 0.0;
    const KtGePoint3d shifted = point + (w / 2.0 + h0) * s;
    userTextLineThrough(*this, shifted);

    const bool second = userTextNearerIsSecond(*this, point);
    const KtGePoint3d nearPoint = second ? mArrow2Point : mArrow1Point;
    const KtGeVector3d e = second ? d : -d;
    const double limit = mArrowsInside ? mArrowSize : 2.0 * mArrowSize;
    // At least one arrowhead must fit between the line's end and the text edge, or two when the
    // arrowheads are outside.
    if (userTextDistance(nearPoint, shifted) >= limit)
        return;
    const KtGePoint3d t = nearPoint + limit * e;
    // On a horizontal line the limit already provides the room along X, so the extra arrow size is
    // not added again. With width 4, arrow size 1, inside arrowheads and the end at x 10, the text
    // centre goes to 13 and its near edge to 11.
    const double k = w / 2.0 + (mDimLineHorizontal ? 0.0 : h0);
    mTextHomePoint = point.x - nearPoint.x > 0.0 ? t + k * x : t - k * x;
    mTextPosition = mTextHomePoint;
}

// Places text that may have a leader while the dimension line stays where it is. The first
// parameter is not used.
void KtAlignedRecomputorEngine::adjustUserDefText1(double, double dimexe)
{
    // The user's point is kept because the text is shifted away from it below, while the leader
    // still has to arrive at the original point.
    const KtGePoint3d start = mTextPosition;
    mTextDir = userTextUnit(mDimLineDir);
    const bool made = testTextLocation1(dimexe);
    userTextArrowCheck(*this);
    userTextOutsideFit(*this);
    mTextOnDimLine = false;
    mDimLineParts = 1;
    // In both cases the helper methods have already set the final text position and its line, so a
    // further offset would move the text off that line.
    if (made || mHasTextLine)
        return;

    const double halfBare = textWidth(false) / 2.0;
    if (mTextHorizontal) {
        mTextDir = mUcsXAxis;
        calcVerticalDirection();
        // With a leader the user's point is the near edge of the text, so its centre goes half a
        // bare width further on.
        if (mHasLeader)
            mTextPosition += halfBare * mLeaderDir;
        const double v = verticalDistToText();
        mTextPosition += v * mTextVertDir;
        // Only inside text that needed no offset breaks the dimension line in two.
        if (mTextInside && std::fabs(v) <= kUserTextZero && mDimTad < 2) {
            mTextOnDimLine = true;
            mDimLineParts = 2;
        }
    } else if (mTextHorizontalInside) {
        if (mHasLeader) {
            mLeaderDir = start.x >= mDimLineMidPoint.x ? mUcsXAxis : -mUcsXAxis;
            KtGeVector3d along = mLeaderDir;
            // Rotated text starts at the landing and runs off at its own angle. At 90 degrees and
            // a width of 4 the centre ends up 2 above the point the user gave.
            along.rotateBy(mTextAngle, KtGeVector3d::kZAxis);
            mTextPosition += halfBare * along;
        }
        correctTextDirection();
        calcVerticalDirection();
        if (std::fabs(mTextAngle) <= kUserTextZero)
            mTextPosition += verticalDistToText() * mTextVertDir;
    } else {
        correctTextDirection();
        const double q = verticalDistToText();
        calcVerticalDirection();
        if (mHasLeader)
            mTextPosition += halfBare * mLeaderDir;
        mTextPosition += verticalDistToText() * mTextVertDir;
        if (mTextInside && std::fabs(q) <= kUserTextZero && mDimTad == 0) {
            mTextOnDimLine = true;
            mDimLineParts = 2;
        }
    }
    if (mHasLeader)
        makeLeader(start, mLeaderDir);
}

// Decides whether the text needs a leader, a text line or neither. It returns true only when
// makeLeaderOnDimLine has already built the leader; a text line is reported through mHasTextLine
// instead.
bool KtAlignedRecomputorEngine::testTextLocation1(double dimexe)
{
    const KtGeVector3d d = userTextUnit(mDimLineDir);
    const double hh = textHeight(true) / 2.0;
    const double hw = textWidth(true) / 2.0;
    mLeaderDir = mTextDir;
    const KtGePoint3d t = userTextLocal(*this, mTextPosition);
    const double a1 = userTextLocal(*this, mArrow1Point).x;
    const double a2 = userTextLocal(*this, mArrow2Point).x;
    // How far the text's near edge lies beyond DIMEXE from the dimension line.
    const double m = std::fabs(t.y) - dimexe - hh;
    const bool between = a1 < t.x && t.x < a2;
    // Inside needs both: the text close to the line and its centre strictly between the arrow
    // points.
    mTextInside = m <= 0.0 && between;
    if (!mTextHorizontalInside && ((mDimTih && mTextInside) || (mDimToh && !mTextInside)))
        mTextHorizontal = true;
    const KtGeVector3d sideways = mTextPosition.x >= mDimLineMidPoint.x ? mUcsXAxis : -mUcsXAxis;
    if (mTextHorizontal) {
        mTextDir = mUcsXAxis;
        mLeaderDir = sideways;
    }
    if (mTextInside) {
        mHasLeader = false;
        return false;
    }

    // Aligned text beside the line beyond an extension line gets a text line from the arrow
    // point, unless it is too close to need one.
    auto textLines = [&]() {
        // The length is signed from the arrow point. With arrow point 1 at -10, the text centre at
        // -14, a half width of 2 and arrow size 1, it is -2, and the line ends at the text edge at
        // -12.
        if (hw + t.x + mArrowSize < a1)
            makeLeaderAsTextLine(mArrow1Point, hw + t.x - a1, t.y);
        else if (a2 < t.x - hw - mArrowSize)
            makeLeaderAsTextLine(mArrow2Point, t.x - hw - a2, t.y);
    };
    if (!mTextHorizontal && !mTextHorizontalInside) {
        if (m <= 0.0) {
            mHasLeader = false;
            textLines();
        } else {
            mHasLeader = true;
            mLeaderDir = t.x < 0.0 ? -d : d;
        }
        return false;
    }
    if (between) {
        mHasLeader = true;
        return false;
    }
    KtGePoint3d cut;
    // A horizontal dimension line has no cut with the horizontal through the text, so only the
    // distance from the line decides between a leader and a text line.
    if (!userTextCut(mDimLineMidPoint, d, mTextPosition, mUcsXAxis, cut)) {
        if (m > 0.0)
            mHasLeader = true;
        else
            textLines();
        return false;
    }
    const double c = userTextLocal(*this, cut).x;
    // A horizontal line through the text that meets the dimension line's extension beyond an
    // extension line gets a leader along that extension from the arrow point.
    auto alongExtension = [&](const KtGePoint3d &arrowPoint) {
        // Text that lies on the cut itself gives no direction, so the one chosen earlier is kept.
        if (userTextDistance(cut, mTextPosition) > kUserTextZero)
            mLeaderDir = userTextUnit(mTextPosition - cut);
        makeLeaderOnDimLine(arrowPoint, cut);
    };
    if (a1 < c && c < a2) {
        mHasLeader = true;
        mLeaderDir = sideways;
    } else if (t.x * c < 0.0) {
        mHasLeader = true;
    } else if (c <= a1) {
        // For a line rising to the right, text on the positive side lies to the left of the lower
        // end, so a leader along the extension bends away from the dimension line. The test at the
        // other end has the sign reversed for the same reason.
        if (t.y > 0.0 || m <= 0.0) {
            alongExtension(mArrow1Point);
            return true;
        }
        mHasLeader = true;
    } else {
        if (t.y < 0.0 || m <= 0.0) {
            alongExtension(mArrow2Point);
            return true;
        }
        mHasLeader = true;
    }
    return false;
}

void KtAlignedRecomputorEngine::makeLeaderAsTextLine(const KtGePoint3d &point, double length,
                                                     double offset)
{
    const KtGeVector3d d = userTextUnit(mDimLineDir);
    mHasTextLine = true;
    mTextLineStart = point;
    mTextLineEnd = point + length * d;
    correctTextDirection();
    calcVerticalDirection();
    mTextPosition -= offset * mTextVertDir;
    // Level text needs nothing more, since the text line already ends at its near edge.
    if (mDimTad == 0)
        return;
    const double lift = textHeight(true) / 2.0 + (mTextFrame ? mGap : 0.0);
    mTextPosition += lift * mTextVertDir;
    // Text above the line has it continue beneath the whole width, in the direction it already
    // runs: a length of -2 and a width of 4 end at -6.
    mTextLineEnd += (length >= 0.0 ? 1.0 : -1.0) * textWidth(true) * d;
}

// Builds a leader that first continues the dimension line from an arrow point to the corner and
// then turns toward the text along mLeaderDir, which the caller must have set.
void KtAlignedRecomputorEngine::makeLeaderOnDimLine(const KtGePoint3d &onDimLine,
                                                    const KtGePoint3d &corner)
{
    mLeaderEnd = onDimLine;
    mLeaderMiddle = corner;
    mHasLeader = true;
    mLeaderStart = corner;
    const double hh = textHeight(true) / 2.0;
    const double hw = textWidth(true) / 2.0;
    const double c = userTextDistance(corner, mTextPosition);
    const bool above = !mTextHorizontalInside && mDimTad != 0;
    const double lift = hh + (mTextFrame ? mGap : 0.0);
    // There is room for an arrow size between the corner and the text, so the text keeps its
    // place. At a distance of 5 with a half width of 2 the landing is 7 long under raised text and
    // 3 long up to level text.
    if (c >= hw + mArrowSize) {
        if (above) {
            mLeaderStart += (c + hw) * mLeaderDir;
            mTextPosition += lift * mUcsYAxis;
        } else {
            mLeaderStart += (c - hw) * mLeaderDir;
        }
        return;
    }
    // The text is too close to the corner and is moved out until its near edge is one arrow size
    // away; the landing lengths below follow from that new place.
    mTextPosition = corner + (hw + mArrowSize) * mLeaderDir;
    if (above) {
        mLeaderStart += (2.0 * hw + mArrowSize) * mLeaderDir;
        mTextPosition += lift * mUcsYAxis;
    } else {
        mLeaderStart += mArrowSize * mLeaderDir;
    }
}

// The text stays exactly where the user put it and gets no leader; only its direction and the
// break in the line are decided. The gap must be added first because the test measures the text
// with it.
void KtAlignedRecomputorEngine::adjustUserDefText2(double dimexe)
{
    addGapToTextExtents(true);
    testTextLocation2(dimexe);
    mTextDir = mTextHorizontal ? mUcsXAxis : userTextUnit(mDimLineDir);
    if (!mTextHorizontalInside)
        correctTextDirection();
}

// Sorts the place into three cases: away from the line, over or close to it between the arrow
// points, and beside it past an arrow point. Only the middle case can break the line.
void KtAlignedRecomputorEngine::testTextLocation2(double dimexe)
{
    const double hh = textHeight(true) / 2.0;
    const KtGePoint3d t = userTextLocal(*this, mTextPosition);
    const double a1 = userTextLocal(*this, mArrow1Point).x;
    const double a2 = userTextLocal(*this, mArrow2Point).x;
    if (std::fabs(t.y) - dimexe - hh > 0.0) {
        // Away from the line.
        mTextInside = false;
        if (mDimToh)
            mTextHorizontal = true;
        mTextOnDimLine = false;
        mDimLineParts = 1;
        userTextArrowCheck(*this);
        userTextOutsideFit(*this);
        return;
    }
    if (a1 < t.x && t.x < a2) {
        mTextInside = true;
        if (mDimTih)
            mTextHorizontal = true;
        const bool turned = mTextHorizontal || mTextHorizontalInside;
        const double hw = turned ? lengthTextOnDimLine() / 2.0 : textWidth(true) / 2.0;
        // Negative when the text box reaches over the line: a centre 1 from the line with a half
        // height of 1.5 gives -0.5.
        const double f = std::fabs(t.y) - hh;
        const bool fits = a1 + mArrow1Length + hw <= t.x && t.x <= a2 - mArrow2Length - hw;
        // The line is broken only where the text box reaches over it, and only when text and
        // arrowheads both have room there.
        const bool breaks = f < -kUserTextZero ? fits : (turned && fits);
        mTextOnDimLine = breaks;
        mDimLineParts = breaks ? 2 : 1;
        userTextArrowCheck(*this);
        return;
    }
    // Beside the line, beyond an extension line.
    mTextInside = false;
    if (mDimToh)
        mTextHorizontal = true;
    userTextArrowCheck(*this);
    userTextOutsideFit(*this);
    mTextOnDimLine = false;
    mDimLineParts = 1;
}
