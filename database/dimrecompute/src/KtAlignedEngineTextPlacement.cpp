// The aligned engine: text at its default position.

#include "KtAlignedRecomputorEngine.h"
#include "KtDbMText.h"
#include "KtGeMatrix3d.h"

#include <algorithm>
#include <cmath>

namespace {

// Places dimension text that has no position of its own from the user, together with the tails,
// text line or leader that connect it. adjustTextLocation drives the work: text that fits is set
// along the line by adjustTextByHor and then moved off it by adjustTextByVert, while text that
// does not fit goes to applyDimMoveForDefaultPos or textOnlyToOutside. The steps talk through the
// engine's members, reading the fit flags and arrow sizes and writing mTextPosition, mTextDir and
// the line points. A move off the line has two halves, mTextVertDir from calcVerticalDirection and
// a signed length from verticalDistToText, so the direction must be current before the two are
// multiplied. Several steps add to mTextPosition or to a line end, so running one twice moves the
// text or the line twice.
constexpr double kTextPlacePi = 3.141592653589793;
// The slope beyond which horizontal outside text needs a line to the dimension line (15 deg).
constexpr double kTextPlaceSteepSlope = 0.2617993877991494;
// How far the leader's inclined run leans sideways, as a share of its rise.
constexpr double kTextPlaceLeaderLean = 0.30000022401913873;

bool textPlaceZero(double value)
{
    return std::fabs(value) <= 1e-10;
}

bool textPlaceTvpZero(double tvp)
{
    return std::fabs(tvp) <= 1e-5;
}

// A vertical position of 0.7 text heights or more lifts the text clear of the dimension line.
bool textPlaceTvpClear(double tvp)
{
    return std::fabs(tvp) >= 0.7;
}

// A zero vector stays zero instead of turning into the Z axis, so that a degenerate dimension
// puts its text on the line rather than out of the plane.
KtGeVector3d textPlaceUnit(KtGeVector3d v)
{
    // The error flag is passed so that normalizing a zero vector reports through it; the result is
    // returned whatever the flag says.
    KtGe::ErrorCondition flag = KtGe::kOk;
    v.normalize(KtGeContext::gTol, flag);
    return v;
}

// A quarter turn counter-clockwise in the plane.
KtGeVector3d textPlacePerp(const KtGeVector3d &v)
{
    // Turns (1, 0) into (0, 1) and (0, 1) into (-1, 0). The z part is dropped, so the result lies
    // in the plane even when the input does not.
    return textPlaceUnit(KtGeVector3d(-v.y, v.x, 0.0));
}

} // namespace

void KtAlignedRecomputorEngine::adjustTextLocation(std::int16_t dimtmove, double dimexe)
{
    // The chord of the text along the dimension line is kept between calls, so it is measured here
    // only when no valid value is at hand.
    if (!mTextCutLengthValid)
        lengthTextOnDimLine();

    if (!mTextInside) {
        mTextOnDimLine = false;
        // With mDimTmove style 1 or 2 the text leaves the line instead of sliding past its end.
        // This applies only to mDimJust 0 to 2, because 3 and 4 put the text beside an extension
        // line.
        if ((dimtmove == 1 || dimtmove == 2) && mDimJust < 3) {
            applyDimMoveForDefaultPos(dimtmove, dimexe);
            if (mTextHorizontal)
                mTextDir = mUcsXAxis;
            // Returns before the last line of the method because applyDimMoveForDefaultPos has
            // already set mTextHomePoint, which differs from mTextPosition when a leader was made.
            return;
        }
        textOnlyToOutside();
    } else {
        adjustTextByHor(dimexe);
        bool move = false;
        // With mDimTad 0 only a nonzero mDimTvp moves the text, and text flagged
        // mTextHorizontalInside moves only if the dimension line is horizontal. With another
        // mDimTad such text stays put unless it is horizontal and mDimTad is not 1.
        if (mDimTad == 0)
            move = !textPlaceTvpZero(mDimTvp) && (mDimLineHorizontal || !mTextHorizontalInside);
        else
            move = !mTextHorizontalInside || (mTextHorizontal && mDimTad != 1);
        bool moved = false;
        if (move) {
            adjustTextByVert();
            // A lower text keeps the upper one on the line; it only looks moved.
            moved = !mHasLowerText;
        }
        // Decides whether the text still sits on the line and overrides what adjustTextByVert set.
        // For example, mDimTad 0 with mDimTvp 0.5 stays on the line, while 0.7 takes it off unless
        // the text was not moved and is mTextHorizontalInside.
        if (mDimJust < 3 && !mHasLowerText) {
            if (mDimTad == 0)
                mTextOnDimLine = !textPlaceTvpClear(mDimTvp) || (!moved && mTextHorizontalInside);
            else
                mTextOnDimLine = !moved && mTextHorizontalInside;
        } else if (mDimJust >= 3) {
            // Text beside an extension line was placed through the inside branch, but it ends up
            // past the end of the dimension line, so from here on it counts as outside.
            mTextInside = false;
        }
    }
    mTextHomePoint = mTextPosition;
}

// Sets the place along the line and the reading direction. mDimJust 1 and 2 measure from the first
// and second end, 3 and 4 go past an end along its extension line, and the rest is centred. With
// unequal arrowheads the centring adds to the position already in mTextPosition: on a line of
// length 10 with a first arrowhead of 1 and none at the second end, the free part runs from 1 to
// 10 and the text moves from 5 to 5.5.
void KtAlignedRecomputorEngine::adjustTextByHor(double dimexe)
{
    addGapToTextExtents(true);
    double halfWidth = textWidth(true) / 2.0;
    std::uint16_t just = mDimJust;
    // Justified text that may not be justified falls back to centring; mDimJust itself is left
    // alone, so later steps still see the setting.
    if ((just == 1 || just == 2) && !mJustifyAllowed)
        just = 0;

    if (just == 1 || just == 2) {
        // Text at an angle to the line covers a different length of it than its own width, so the
        // chord along the line is used.
        if (mTextHorizontalInside)
            halfWidth = lengthTextOnDimLine() / 2.0;
        const KtGePoint3d base = just == 1 ? mDimLineStart : mDimLineEnd;
        const KtGeVector3d dir = just == 1 ? mDimLineDir : -mDimLineDir;
        // Puts the near edge of the text clear of the arrowhead. With a half width of 2, an
        // arrowhead of 1 and a gap of 0.5 the centre lies 3.5 from the end of the line.
        double offset = halfWidth + mArrowSize;
        // With one half suppressed and the text above the line, no gap separates it from the
        // arrowhead's line.
        if (!(mOneHalfSuppressed && mDimTad != 0))
            offset += mGap;
        mTextPosition = base + offset * dir;
        mTextDir = mDimLineDir;
    } else if (just == 3 || just == 4) {
        const KtGePoint3d base = just == 3 ? mDimLineStart : mDimLineEnd;
        // The direction comes from the measured point to the end of the dimension line, so the
        // text continues away from the object. When both points coincide there is no such
        // direction, and a quarter turn of the line stands in for it.
        KtGeVector3d ext = just == 3 ? mDimLineStart - mDefPoint1 : mDimLineEnd - mDefPoint2;
        if (textPlaceZero(ext.length()))
            ext = textPlacePerp(mDimLineDir);
        ext = textPlaceUnit(ext);
        mTextPosition = base + (halfWidth + dimexe) * ext;
        mTextDir = ext;
        mDimLineParts = 1;
    } else {
        // Centred in the part of the line that the arrowheads leave free: one zero-length
        // arrowhead (a tick) shifts the text half an arrow size away from the other.
        if (textPlaceZero(mArrow1Length - mArrow2Length) || (mDimTad == 0 && !mArrowsInside))
            mTextPosition = mDimLineMidPoint;
        else if (mArrow1Length > 0.0)
            mTextPosition += (mArrowSize / 2.0) * mDimLineDir;
        else
            mTextPosition -= (mArrowSize / 2.0) * mDimLineDir;
        mTextDir = mDimLineDir;
    }

    // Horizontal text takes the X axis of the UCS whatever the branch above chose; other text may
    // run backwards, for example along -ext, and is passed to correctTextDirection.
    if (mTextHorizontal)
        mTextDir = mUcsXAxis;
    else
        correctTextDirection();
    mTextDir = textPlaceUnit(mTextDir);
}

// Moves the text off the line and updates mTextOnDimLine. When mHasLowerText is set the position
// is kept, yet for mDimTad 1 to 3 the text is still marked as off the line.
void KtAlignedRecomputorEngine::adjustTextByVert()
{
    // Both tests are needed because the text may run with the line or against it; only when it
    // does neither is the line really sloped against the text.
    if (mTextHorizontalInside && textPlaceZero(mTextAngle) && mDimTad == 1
        && !mDimLineDir.isCodirectionalTo(mTextDir) && !mDimLineDir.isCodirectionalTo(-mTextDir)) {
        // Horizontal text inside a sloped line stays on it.
        mTextOnDimLine = true;
        return;
    }

    if (mDimTad == 0) {
        mTextOnDimLine = true;
        // The offset follows the sign of mDimTvp, and text lifted by less than 0.7 heights still
        // counts as on the line, since it overlaps it.
        if (!textPlaceTvpZero(mDimTvp) && !mHasLowerText) {
            calcVerticalDirection();
            mTextPosition += verticalDistToText() * mTextVertDir;
            expandExtLine();
            if (textPlaceTvpClear(mDimTvp) || mDimJust > 2)
                mTextOnDimLine = false;
        }
        return;
    }

    if (mDimTad > 3)
        return;

    const bool rotatedInside = mTextHorizontalInside && !textPlaceZero(mTextAngle);
    // Rotated text beside an extension line keeps the place adjustTextByHor gave it, and
    // mTextOnDimLine is left as it was.
    if (rotatedInside && mDimJust >= 3)
        return;
    if (!mHasLowerText) {
        calcVerticalDirection();
        mTextPosition += verticalDistToText() * mTextVertDir;
    }
    mTextOnDimLine = false;
    if (!rotatedInside)
        expandExtLine();
}

// Sets mTextVertDir for the current mDimTad, mDimJust and text direction. It reads mTextDir,
// mTextInside and mTextHorizontal, so these must be settled first. For an mDimTad above 3 the old
// vector is left in place.
void KtAlignedRecomputorEngine::calcVerticalDirection()
{
    KtGeVector3d line = mDimLineDir;
    // A line pointing along +Y is turned to -Y, so that both vertical directions share one
    // perpendicular, (1, 0). With mDimTad 0 that one is then flipped to (-1, 0), and the text
    // lands left of the line either way.
    if (line.isEqualTo(KtGeVector3d::kYAxis))
        line = -line;

    // Beside an extension line the text moves across its own run, to the upper side.
    const auto acrossOwnRun = [this]() {
        // A run pointing straight up gives (-1, 0) directly, and one pointing straight down gives
        // (1, 0), which is negated, so vertical text shifts to the same side whichever way it
        // reads.
        const KtGeVector3d across = textPlacePerp(mTextDir);
        return mTextDir.y > 0.0 ? across : -across;
    };

    if (mDimTad == 1 || mDimTad == 3) {
        if (mDimJust < 3 || mUserDefPosition) {
            if (!mTextHorizontal) {
                mTextVertDir = textPlacePerp(mTextDir);
            } else if (!mTextInside) {
                mTextVertDir = mUcsYAxis;
            } else {
                // Horizontal text inside moves square to the line rather than straight up. The
                // normal of a vertical line has no upward side, so the negative X axis of the UCS
                // is taken instead.
                KtGeVector3d up = textPlacePerp(line);
                if (textPlaceZero(up.y))
                    up = -mUcsXAxis;
                if (up.y < 0.0)
                    up = -up;
                mTextVertDir = up;
            }
        } else {
            mTextVertDir = acrossOwnRun();
        }
        return;
    }

    if (mDimTad == 0) {
        // Leaves mTextVertDir unchanged. That has no effect on an offset, because
        // verticalDistToText returns zero under the same condition.
        if (textPlaceTvpZero(mDimTvp))
            return;
        if (mDimJust > 2) {
            mTextVertDir = acrossOwnRun();
        } else {
            KtGeVector3d up = textPlacePerp(line);
            if (up.y <= 1e-10)
                up = -up;
            mTextVertDir = up;
        }
        return;
    }

    if (mDimTad != 2)
        return;

    // Away from the measured points.
    KtGeVector3d dir = textPlacePerp(line);
    // Tells on which side of the line the extension lines run. With a line along (1, 0) and
    // mExtLineDir (0, -1) the value is -1, and the text goes below the line.
    const double side = mExtLineDir.dotProduct(dir);
    bool settled = false;
    if (mUserDefPosition && mDimTmove == 1) {
        // Turns the line direction so that it points upward, or to the right when it is
        // horizontal; the choices below then do not depend on the order of the measured points.
        KtGeVector3d w = line;
        const double toY = w.angleTo(KtGeVector3d::kYAxis);
        if (toY > kTextPlacePi / 2.0 + 1e-10
            || (textPlaceZero(toY - kTextPlacePi / 2.0) && w.x < 0.0))
            w = -w;
        bool turnUp = false;
        if (!mTextHorizontalInside) {
            if (mDimToh && !mTextInside) {
                dir = w.x >= 0.0 ? textPlaceUnit(w.crossProduct(KtGeVector3d::kZAxis))
                                 : textPlaceUnit(KtGeVector3d::kZAxis.crossProduct(w));
                settled = true;
            } else {
                turnUp = true;
            }
        } else if (mTextHomePoint.x > mDimLineMidPoint.x) {
            turnUp = true;
        } else {
            settled = true;
        }
        if (turnUp) {
            // Makes the direction point upward, or to the left when it is horizontal.
            const double beta = dir.angleTo(KtGeVector3d::kYAxis);
            if (beta > kTextPlacePi / 2.0 + 1e-10
                || (textPlaceZero(beta - kTextPlacePi / 2.0) && dir.x > 0.0))
                dir = -dir;
        }
        if (settled && !mTextInside && mTextHorizontal)
            dir = mUcsYAxis;
    }
    if (!settled) {
        if (side < 0.0 && !mHasLowerText)
            dir = -dir;
        // Horizontal outside text moves straight up or down, keeping only the sense of the
        // direction found so far.
        if (!mTextInside && mTextHorizontal)
            dir = dir.dotProduct(mUcsYAxis) >= 0.0 ? mUcsYAxis : -mUcsYAxis;
    }
    // Default text beside an extension line runs along that line, so its way off the line is a
    // quarter turn from the usual one.
    if (mDimJust > 2 && !mUserDefPosition)
        dir = textPlacePerp(dir);
    mTextVertDir = dir;
}

// Returns the signed length to go along mTextVertDir. With mDimTad 0 it is a multiple of the bare
// text height: mDimTvp -1 and a height of 2.5 give -2.5, which moves the text against that
// direction. With another mDimTad, rotated text gets no offset.
double KtAlignedRecomputorEngine::verticalDistToText()
{
    if (mDimTad == 0)
        return textPlaceTvpZero(mDimTvp) ? 0.0 : mDimTvp * textHeight(false);
    if (!textPlaceZero(mTextAngle))
        return 0.0;

    addGapToTextExtents(true);
    const double frame = mTextFrame ? mGap : 0.0;
    // A frame lies one gap outside the text box. A height of 3.5 including gaps and a gap of 0.5
    // give 1.75, or 2.25 with a frame.
    const double halfHeight = textHeight(true) / 2.0 + frame;
    if (!mUserDefPosition) {
        // The extent along the offset already counts the frame's gap.
        if (mTextHorizontal && mDimJust < 3)
            return distanceToHorText();
        return halfHeight;
    }
    if (mTextHorizontal && mTextInside) {
        // User-placed horizontal text inside a sloped line stays on it for mDimTad 1, the same
        // result adjustTextByVert gives for default text.
        if (mDimTad == 1 && !mDimLineHorizontal)
            return 0.0;
        return distanceToHorText();
    }
    return halfHeight;
}

// Lengthens the dimension line beside text set along an extension line, so that the line runs the
// length of the text. An end at (0, 5) measured from (0, 0) moves to (0, 8) for a width of 3. The
// end is changed in place, and each call lengthens it again.
void KtAlignedRecomputorEngine::expandExtLine()
{
    if (mTextHorizontalInside || (mDimJust != 3 && mDimJust != 4))
        return;
    const bool first = mDimJust == 3;
    KtGePoint3d &end = first ? mDimLineStart : mDimLineEnd;
    KtGeVector3d ext = end - (first ? mDefPoint1 : mDefPoint2);
    if (textPlaceZero(ext.length()))
        ext = textPlacePerp(mDimLineDir);
    ext = textPlaceUnit(ext);
    addGapToTextExtents(true);
    end += textWidth(true) * ext;
}

// Slides the text past an end of the dimension line, in the line's own direction, and draws a text
// line to it. mDimJust 0 and 2 use the second end, 1 the first.
void KtAlignedRecomputorEngine::textToOutside(double arrowLength)
{
    const double extra = mArrowsInside ? 0.0 : mArrowSize;
    // Without mDimToh, unrotated text outside follows the line, so the flag is cleared before the
    // width is chosen below.
    if (!mDimToh && textPlaceZero(mTextAngle))
        mTextHorizontalInside = false;
    addGapToTextExtents(true);
    const double width =
            (mTextHorizontalInside && mDimToh) ? lengthTextOnDimLine() : textWidth(true);

    const bool second = mDimJust == 0 || mDimJust == 2;
    const KtGePoint3d base = second ? mDimLineEnd : mDimLineStart;
    const KtGeVector3d dir = second ? mDimLineDir : -mDimLineDir;
    const bool zeroArrow = second ? mArrow2Zero : mArrow1Zero;
    // Leaves an arrowhead's room before the text, and two when the arrowheads are outside. A width
    // of 4 and an arrow size of 1 put the centre 3 beyond the end, or 4 with outside arrowheads.
    mTextPosition = base + (width / 2.0 + mArrowSize + extra) * dir;
    mTextDir = dir;
    correctTextDirection();

    if (!mTextHorizontalInside && mDimTad != 0) {
        // Text above its text line: the line runs under the whole text.
        calcVerticalDirection();
        adjustTextByVert();
        addGapToTextExtents(true);
        double length = textWidth(true) + mArrowSize;
        KtGePoint3d start = base;
        // An outside arrowhead covers the first stretch, so the text line starts behind it; a
        // zero-length one covers nothing and the line must start at the end itself. Both finish at
        // the far edge of the text: with width 4 and arrow size 1 the line runs from 1 to 6, or
        // from 0 to 6.
        if (zeroArrow)
            length += extra;
        else
            start += extra * dir;
        mTextLineStart = start;
        mTextLineEnd = start + length * dir;
        mHasTextLine = true;
        return;
    }

    bool raised = false;
    if (mDimTad == 0 && !textPlaceTvpZero(mDimTvp) && !mHasLowerText) {
        calcVerticalDirection();
        mTextPosition += verticalDistToText() * mTextVertDir;
        raised = textPlaceTvpClear(mDimTvp);
    }
    mTextLineStart = base;
    if (!mArrowsInside)
        mTextLineStart += arrowLength * dir;
    // Text level with the line gets one arrow size of text line, up to its near edge. Text raised
    // clear of it needs the line to continue beneath its whole width.
    mTextLineEnd = mTextLineStart + mArrowSize * dir;
    if (raised) {
        addGapToTextExtents(true);
        mTextLineEnd += textWidth(true) * dir;
    }
    mHasTextLine = true;
}

// Places outside text of a sloped dimension line: a short tail continues the line, then the text
// is set sideways along the X axis of the UCS from the end of that tail.
void KtAlignedRecomputorEngine::rotTextToOutside()
{
    const bool rotated = !textPlaceZero(mTextAngle);
    double alpha = mDimLineDir.angleTo(mUcsXAxis);
    KtGeVector3d xDir = mUcsXAxis;
    // Folds the angle into the range from 0 to 90 degrees and lets xDir lean the same way as the
    // line. A line at 150 degrees gives an alpha of 30 degrees and the negative X axis.
    if (kTextPlacePi / 2.0 - alpha <= 1e-10) {
        alpha = kTextPlacePi - alpha;
        xDir = -mUcsXAxis;
    }

    bool steep = alpha >= kTextPlaceSteepSlope;
    double extra = (steep && mDimTad == 0) ? mArrowSize : 0.0;
    double width = 0.0;
    if (!rotated) {
        addGapToTextExtents(true);
        width = textWidth(true);
    } else if (steep) {
        // The chord along the X axis replaces the one along the line, once.
        mTextCutLengthValid = false;
        width = lengthTextOnXDir();
        extra = mArrowSize;
    } else {
        width = lengthTextOnDimLine();
    }

    const double offset = mArrowSize + (mArrowsInside ? 0.0 : mArrowSize);
    // The extra arrow size leaves room for the horizontal landing. With width 4, arrow size 1 and
    // inside arrowheads, steep text goes 1 along the line and 3 sideways, so its near edge is 1
    // from the tail.
    const double half = width / 2.0 + extra;
    KtGePoint3d lineStart;
    if (mDimJust == 0 || mDimJust == 2) {
        mTextPosition = mDimLineEnd + offset * mDimLineDir + half * xDir;
        mTail2Start = mDimLineEnd;
        if (!mArrowsInside)
            mTail2Start += mArrow2Length * mDimLineDir;
        mTail2End = mTail2Start + mArrowSize * mDimLineDir;
        mHasTail2 = true;
        lineStart = mTail2End;
    } else {
        mTextPosition = mDimLineStart - offset * mDimLineDir - half * xDir;
        mTail1Start = mDimLineStart;
        if (!mArrowsInside)
            mTail1Start -= mArrow1Length * mDimLineDir;
        mTail1End = mTail1Start - mArrowSize * mDimLineDir;
        mHasTail1 = true;
        lineStart = mTail1End;
        // The sideways direction is reversed only after the position is computed, so that the text
        // line below runs away from the first end.
        xDir = -xDir;
    }

    // Forces a text line under nearly level text above the line. Width and extra are already fixed
    // at this point, so only the drawing of the line changes.
    if (mDimTad != 0 && std::fabs(alpha) <= 1e-4 && !mTextInside)
        steep = true;

    bool raised = false;
    if (mDimTad == 0 && !rotated && !textPlaceTvpZero(mDimTvp) && !mHasLowerText) {
        calcVerticalDirection();
        mTextPosition += verticalDistToText() * mTextVertDir;
        raised = textPlaceTvpClear(mDimTvp);
    }

    if (steep) {
        // Text above its landing needs the landing under its full width plus a gap; text level
        // with it needs only an arrow size leading up to its near edge.
        const double length =
                (raised || (!rotated && mDimTad != 0)) ? textWidth(false) + mGap : mArrowSize;
        mTextLineStart = lineStart;
        mTextLineEnd = lineStart + length * xDir;
        mHasTextLine = true;
    }

    if (!rotated && mDimTad != 0 && !mHasLowerText) {
        const double dist = verticalDistToText();
        // mDimTad 2 takes the side the extension lines run to, turned to straight up or down for
        // horizontal text outside. The other settings go straight up, because the landing is
        // horizontal.
        if (mDimTad == 2) {
            KtGeVector3d up = textPlacePerp(mDimLineDir);
            if (mExtLineDir.dotProduct(up) < 0.0)
                up = -up;
            if (!mTextInside && mTextHorizontal)
                up = up.dotProduct(mUcsYAxis) > 0.0 ? mUcsYAxis : -mUcsYAxis;
            if (mDimJust > 2 && !mUserDefPosition)
                up = textPlacePerp(up);
            mTextPosition += dist * up;
        } else {
            mTextPosition += dist * mUcsYAxis;
        }
    }
}

// Uses the same layout as text alone outside; the room for outside arrowheads comes from
// mArrowsInside, which must be set before the call.
void KtAlignedRecomputorEngine::textAndArrowToOutside()
{
    textOnlyToOutside();
}

void KtAlignedRecomputorEngine::textOnlyToOutside()
{
    if (mDimJust < 3) {
        // Only text that has to be horizontal beside a sloped line needs the bent layout;
        // everything else can simply continue the line. mDimJust 3 and 4 get no new position here.
        if (mDimToh && !mDimLineHorizontal)
            rotTextToOutside();
        else
            textToOutside(std::max(mArrow1Length, mArrow2Length));
    }
    if (mTextHorizontal)
        mTextDir = mUcsXAxis;
}

// Moves text that does not fit off the middle of the line along mExtLineDir, with a leader for
// dimtmove 1 and without one for 2. Afterwards the text counts as inside and the dimension line
// stays in one part.
void KtAlignedRecomputorEngine::applyDimMoveForDefaultPos(std::int16_t dimtmove, double dimexe)
{
    if (dimtmove != 1 && dimtmove != 2)
        return;
    const KtGeVector3d ext = mExtLineDir;
    const double halfHeight = textHeight(false) / 2.0;
    const double gap = mGap;
    // Clear of the extension lines' overshoot; below the line the text hangs under its centre.
    double rise = 1.5 * gap + dimexe + halfHeight;
    // Below the line the full text height is added. With a gap of 0.6, dimexe 1.2 and height 2 the
    // rise is 3.1, or 5.1 when mExtLineDir points down.
    if (ext.y < 0.0)
        rise += 2.0 * halfHeight;

    if (dimtmove == 2) {
        mTextPosition = mDimLineMidPoint + rise * ext;
        mTextDir = mDimLineDir;
        correctTextDirection();
        mTextHomePoint = mTextPosition;
    } else {
        // Both settings are changed below to steer makeLeader and verticalDistToText, and are put
        // back before returning so that later steps see the real values.
        const std::uint16_t savedTad = mDimTad;
        const bool savedHorizontalInside = mTextHorizontalInside;
        if (!textPlaceZero(mTextAngle))
            mDimTad = 0;

        const bool alongLine = !mTextHorizontalInside && !mTextHorizontal;
        KtGeVector3d aside;
        if (alongLine) {
            mTextDir = mDimLineDir;
            const bool forward =
                    mTextDir.x > 0.0 || (textPlaceZero(mTextDir.x) && mTextDir.y > 0.0);
            // The landing lies on the side opposite to aside, so text along the line moves toward
            // its reading direction, to the right or, on a vertical line, upward.
            aside = forward ? -mDimLineDir : mDimLineDir;
            correctTextDirection();
        } else {
            mTextDir = mUcsXAxis;
            KtGeVector3d w = mDimLineDir;
            // Makes the side independent of which way the line points. For mExtLineDir (-0.6,
            // 0.8), lines along (0.8, 0.6) and (-0.8, -0.6) both give w as (0.8, 0.6), so aside is
            // the positive X axis and the text goes left.
            if (KtGeVector3d::kZAxis.crossProduct(ext).angleTo(mDimLineDir) <= kTextPlacePi / 2.0)
                w = -w;
            aside = w.y > 0.0 ? mUcsXAxis : -mUcsXAxis;
        }

        const bool centredOnLanding =
                mDimTad == 0
                && (textPlaceTvpZero(mDimTvp) || mHasLowerText || !textPlaceTvpClear(mDimTvp));
        const bool raised = mDimTad == 0 && !centredOnLanding;
        double sideways = alongLine ? kTextPlaceLeaderLean * rise : 0.0;
        // Matches makeLeader, which puts the bend three gaps before the landing point for text
        // level with it and one gap for text above it. The inclined run therefore leans by exactly
        // the share of the rise taken above.
        sideways += centredOnLanding ? 3.0 * gap : gap;

        const KtGePoint3d landing = mDimLineMidPoint + rise * ext - sideways * aside;
        double shift = 0.0;
        // Too little room for an arrowhead's worth of leader: the text moves without one.
        if (mArrowSize <= rise - gap) {
            if (textPlaceZero(mTextAngle))
                mTextHorizontalInside = false;
            makeLeader(landing, -aside);
            mHasLeader = true;
            // The landing point is the near edge of the text once there is a leader, so the centre
            // goes half a bare width further. Without a leader the text is centred on that point.
            shift = textWidth(false) / 2.0;
        }

        double across = 0.0;
        if (mDimTad != 0) {
            across = halfHeight;
            if (!mInspectionShaped)
                across += gap;
            if (mTextFrame)
                across += gap;
        }
        if (raised) {
            correctTextDirection();
            across = verticalDistToText();
        }
        if (mHasLowerText)
            across = 0.0;

        const KtGeVector3d normal = textPlacePerp(mTextDir);
        mTextPosition = landing - shift * aside + across * normal;
        mTextHomePoint = mTextPosition;
        // Brings the home point back to the leader's end of the text, so that it marks where the
        // leader arrives rather than the centre.
        if (mHasLeader)
            mTextHomePoint += (textWidth(false) / 2.0) * aside;

        mDimTad = savedTad;
        mTextHorizontalInside = savedHorizontalInside;
    }
    mTextInside = true;
    mTextOnDimLine = false;
    mDimLineParts = 1;
}

// Builds the leader from the text to the middle of the dimension line: mLeaderStart at the text,
// mLeaderMiddle at the bend, mLeaderEnd on the line. The direction points from the bend toward the
// text. With the landing at 10, a gap of 0.5 and a width of 4 along X, text above gets a start of
// 14.5 and a bend at 9.5; level text gets 9.5 and 8.5.
void KtAlignedRecomputorEngine::makeLeader(const KtGePoint3d &landing,
                                           const KtGeVector3d &direction)
{
    const bool textAbove = mDimTad != 0
                           || (!mTextHorizontalInside && !textPlaceTvpZero(mDimTvp)
                               && textPlaceTvpClear(mDimTvp) && !mHasLowerText);
    if (textAbove) {
        // The landing runs under the whole text.
        mLeaderStart = landing + (textWidth(false) + mGap) * direction;
        mLeaderMiddle = landing - mGap * direction;
    } else {
        mLeaderStart = landing - mGap * direction;
        mLeaderMiddle = mLeaderStart - 2.0 * mGap * direction;
    }
    mLeaderEnd = mDimLineMidPoint;
}
