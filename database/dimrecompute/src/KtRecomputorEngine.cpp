// The layout state of one dimension and the measuring operations the kinds' engines share.

#include "KtRecomputorEngine.h"

#include "KtDbMText.h"
#include "KtGeMatrix3d.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kEnginePi = 3.14159265358979323846264338327950;
// cos of a chord angle is kept this far inside [-1, 1], so that arccos never sees a value that
// rounding pushed past its domain.
constexpr double kEngineCosLimit = 0.9999999999;

// A box is valid when its minimum is nowhere above its maximum; the empty box is not.
bool engineBoxValid(const KtDbExtents &box)
{
    // Equal corners pass, so a box shrunk to one point counts as measured, with width and height
    // 0. The zero-size box made for a missing text relies on this.
    const KtGePoint3d low = box.minPoint();
    const KtGePoint3d high = box.maxPoint();
    return low.x <= high.x && low.y <= high.y && low.z <= high.z;
}

double engineWidthOf(const KtDbExtents &box)
{
    return box.maxPoint().x - box.minPoint().x;
}

// An empty box has a negative height, so that it never wins a comparison of heights.
double engineHeightOf(const KtDbExtents &box)
{
    return box.maxPoint().y - box.minPoint().y;
}

// The text's extents along the X axis; its own direction is restored afterwards.
void engineMeasureText(KtDbMText *text, const KtGePoint3d &fallback, KtDbExtents &box)
{
    // A missing text gets a zero-size box at the fallback point. That box is valid, so the
    // callers' check for an already measured box holds and its size adds nothing to widths.
    if (text == nullptr) {
        box = KtDbExtents(fallback, fallback);
        return;
    }
    const KtGeVector3d direction = text->direction();
    (void)text->setDirection(KtGeVector3d::kXAxis);
    // The status of the measuring call is dropped, so the box is emptied first and the corners of
    // an earlier measurement are not handed to it.
    box = KtDbExtents();
    (void)text->getGeomExtents(box);
    (void)text->setDirection(direction);
}

} // namespace

KtRecomputorEngine::KtRecomputorEngine() = default;

double KtRecomputorEngine::mainHeight() const
{
    // Two-part text carries its own height and ignores the measured box. Otherwise an unmeasured
    // text gives a negative height here, which callers filter with std::max or a validity check.
    return mTwoPartText ? mTwoPartHeight : engineHeightOf(mTextExtents);
}

double KtRecomputorEngine::mainWidth() const
{
    return mTwoPartText ? mTwoPartWidth : engineWidthOf(mTextExtents);
}

// Moves just the two definition points; line, arrowhead and text positions keep their values, so
// this belongs before they are derived.
void KtRecomputorEngine::tranformBy(const KtGeMatrix3d &xform)
{
    mDefPoint1.transformBy(xform);
    mDefPoint2.transformBy(xform);
    // Flattened after the transform, because the transform itself may bring in a z component.
    mDefPoint1.z = 0.0;
    mDefPoint2.z = 0.0;
}

void KtRecomputorEngine::setAszParams(double length1, double length2, double size,
                                      std::uint16_t flags)
{
    mArrow1Length = length1;
    mArrow2Length = length2;
    mArrowSize = size;
    // Bit 0 flips the first arrowhead and bit 1 the second, so flags of 3 flip both and 0 neither.
    // Higher bits are ignored.
    mArrow1Flipped = (flags & 1) != 0;
    mArrow2Flipped = (flags & 2) != 0;
}

void KtRecomputorEngine::calcTextExtents(KtDbMText *&text, bool force)
{
    // The box doubles as its own cache: once valid, it is measured again just when force is set.
    // After the text's contents or size change, a caller has to pass true or the old size stays in
    // use.
    if (engineBoxValid(mTextExtents) && !force)
        return;
    engineMeasureText(text, mTextPosition, mTextExtents);
}

void KtRecomputorEngine::calcInspectionExtents(KtDbMText *&label, KtDbMText *&rate, bool force)
{
    if (engineBoxValid(mLabelExtents) && !force)
        return;
    engineMeasureText(label, mTextPosition, mLabelExtents);
    if (engineBoxValid(mRateExtents) && !force)
        return;
    engineMeasureText(rate, mTextPosition, mRateExtents);
}

// Builds the gapped box from sizes already measured, so the text, label and rate extents have to
// be up to date first. With a label or rate the box is centred on mTextPosition; plain text keeps
// its measured corners, wherever they lie, and grows by the gap on each side.
void KtRecomputorEngine::addGapToTextExtents(bool)
{
    const KtGePoint3d &p = mTextPosition;
    if (mShowLabel || mShowRate) {
        const double width = overallWidth();
        const double height = std::max(
                {engineHeightOf(mLabelExtents), engineHeightOf(mRateExtents), mainHeight()});
        // For text 20 x 5, a shown label 10 wide and gap 1, overallWidth is 20 + 10 + 2 = 32 and
        // the half width 1 + 16 = 17. Shaped ends add 2.5 on either side, giving 19.5, or 39 in
        // all, the same as textWidth(true).
        double halfWidth = mGap + width / 2.0;
        if (mInspectionShaped)
            halfWidth += height / 2.0;
        const double halfHeight = mGap + height / 2.0;
        mTextBoxExtents = KtDbExtents(KtGePoint3d(p.x - halfWidth, p.y - halfHeight, p.z),
                                      KtGePoint3d(p.x + halfWidth, p.y + halfHeight, p.z));
        return;
    }
    // An empty box is passed on as it is, so that textWidth still recognises the gapped box as not
    // built.
    if (!engineBoxValid(mTextExtents)) {
        mTextBoxExtents = mTextExtents;
        return;
    }
    const KtGePoint3d low = mTextExtents.minPoint();
    const KtGePoint3d high = mTextExtents.maxPoint();
    mTextBoxExtents = KtDbExtents(KtGePoint3d(low.x - mGap, low.y - mGap, low.z),
                                  KtGePoint3d(high.x + mGap, high.y + mGap, high.z));
}

// Finds how much of the dimension line the gapped text box covers, by turning its corners and
// taking their spread in x. A 22 x 7 box gives 22 when the text runs along the line and 7 when it
// stands across it. It reads mTextBoxExtents, so addGapToTextExtents has to run first.
double KtRecomputorEngine::widthRotText()
{
    // Taken from end to start, which turns a line along +X by a further half turn. The spread in x
    // is the same either way.
    const KtGeVector3d line = mDimLineStart - mDimLineEnd;
    // The angle that turns the dimension line onto the X axis, then the text's own.
    const double angle = -std::atan2(line.y, line.x) + mTextAngle;
    const KtGeMatrix3d turn = KtGeMatrix3d::rotation(angle, KtGeVector3d::kZAxis, mTextPosition);
    const KtGePoint3d low = mTextBoxExtents.minPoint();
    const KtGePoint3d high = mTextBoxExtents.maxPoint();
    const KtGePoint3d corners[4] = {KtGePoint3d(low.x, low.y, 0.0), KtGePoint3d(high.x, low.y, 0.0),
                                    KtGePoint3d(high.x, high.y, 0.0),
                                    KtGePoint3d(low.x, high.y, 0.0)};
    // Both limits are seeded from the first corner, not from 0: a box lying wholly to one side of
    // x = 0 would otherwise be measured from the origin.
    double smallest = 0.0;
    double largest = 0.0;
    for (int i = 0; i < 4; ++i) {
        const double x = KtGePoint3d(corners[i]).transformBy(turn).x;
        smallest = i == 0 ? x : std::min(smallest, x);
        largest = i == 0 ? x : std::max(largest, x);
    }
    return largest - smallest;
}

double KtRecomputorEngine::textHeight(bool withGap)
{
    const double main = mainHeight();
    if (mShowLabel || mShowRate || mInspectionShaped) {
        double height =
                std::max({main, engineHeightOf(mLabelExtents), engineHeightOf(mRateExtents)});
        // A shaped frame counts its gaps even when the caller asks for the bare height: text 5
        // high with gap 1 gives 7 in both cases.
        if (withGap || mInspectionShaped)
            height += 2.0 * mGap;
        return height;
    }
    if (mTwoPartText)
        return mTwoPartHeight + (withGap ? 2.0 * mGap : 0.0);
    // Unmeasured text reports 0 instead of the negative height of an empty box, and no gaps are
    // added to it.
    if (!engineBoxValid(mTextExtents))
        return 0.0;
    return main + (withGap ? 2.0 * mGap : 0.0);
}

double KtRecomputorEngine::textWidth(bool withGap)
{
    const bool inspection = mShowLabel || mShowRate || mInspectionShaped;
    if (mTwoPartText && !inspection)
        return mTwoPartWidth + (withGap ? 2.0 * mGap : 0.0);
    if (inspection) {
        double width = overallWidth();
        // The rounded or angular ends take half the height on either side.
        if (mInspectionShaped)
            width += std::max(
                    {mainHeight(), engineHeightOf(mLabelExtents), engineHeightOf(mRateExtents)});
        if (withGap)
            width += 2.0 * mGap;
        return width;
    }
    if (!engineBoxValid(mTextExtents))
        return 0.0;
    if (!withGap)
        return engineWidthOf(mTextExtents);
    // The gapped box is preferred once built, but it is not refreshed here. After the extents or
    // the gap change, addGapToTextExtents has to run again, or this width lags behind the bare
    // one.
    if (engineBoxValid(mTextBoxExtents))
        return engineWidthOf(mTextBoxExtents);
    return engineWidthOf(mTextExtents) + 2.0 * mGap;
}

// Picks the handler for the given text movement value; anything above 2 leaves the layout alone.
// The three handlers below have empty bodies, so at this level the text stays where it is.
void KtRecomputorEngine::adjustUserDefText(std::uint16_t move, double arrowSize, double extension)
{
    switch (move) {
    case 0:
        adjustUserDefText0(arrowSize);
        break;
    case 1:
        adjustUserDefText1(arrowSize, extension);
        break;
    case 2:
        adjustUserDefText2(extension);
        break;
    default:
        break;
    }
}

void KtRecomputorEngine::adjustUserDefText0(double) {}

void KtRecomputorEngine::adjustUserDefText1(double, double) {}

void KtRecomputorEngine::adjustUserDefText2(double) {}

void KtRecomputorEngine::setTextParams(std::uint16_t just, std::uint16_t tad, double gap)
{
    mDimJust = just;
    mDimTad = tad;
    // The sign of the gap carries the frame: -1.0 means a framed text with a gap of 1, while 0
    // means no frame. Everything else works with the magnitude.
    mTextFrame = gap < 0.0;
    mGap = std::fabs(gap);
}

void KtRecomputorEngine::setInspection(bool showLabel, bool showRate, bool shaped)
{
    // Adds a frame but does not remove one requested by a negative gap. setTextParams overwrites
    // this flag, so it has to be called before this method.
    mTextFrame = shaped || mTextFrame;
    mInspectionShaped = shaped;
    mShowLabel = showLabel;
    mShowRate = showRate;
}

// Sums the parts as they stand side by side. Parts without a valid box add no width, while the two
// gaps per label or rate depend on the show flags alone. The outer gaps and shaped ends are left
// to the callers.
double KtRecomputorEngine::overallWidth() const
{
    double width = 0.0;
    if (engineBoxValid(mTextExtents))
        width += mainWidth();
    if (engineBoxValid(mLabelExtents))
        width += engineWidthOf(mLabelExtents);
    if (engineBoxValid(mRateExtents))
        width += engineWidthOf(mRateExtents);
    if (mShowLabel)
        width += 2.0 * mGap;
    if (mShowRate)
        width += 2.0 * mGap;
    return width;
}

double KtRecomputorEngine::overallHeight() const
{
    return std::max({mainHeight(), engineHeightOf(mLabelExtents), engineHeightOf(mRateExtents)});
}

void KtRecomputorEngine::applyDimTFit(std::uint16_t fit)
{
    // Both start inside, and that stands when everything fits or the fit value is above 3. The fit
    // flags have to be worked out before this call.
    mArrowsInside = true;
    mTextInside = true;
    if (mAllFit || fit > 3)
        return;
    // Each case: where the arrowheads and the text go; text outside leaves the dimension line
    // in one part.
    bool arrowsInside = false;
    bool textInside = false;
    switch (fit) {
    // Text and arrowheads go out together, even if one of them would fit alone.
    case 0:
        break;
    case 1:
        textInside = mTextFits;
        break;
    case 2:
        // The arrowheads have first claim on the space; the text is considered when they do not
        // fit.
        if (mArrowsFit)
            arrowsInside = true;
        else
            textInside = mTextFits;
        break;
    default:
        // Here each would fit alone but not together, so the wider one keeps the space: wide text
        // stays in and sends the arrowheads out, and the reverse.
        if (mArrowsFit && mTextFits)
            (mTextWiderThanArrows ? textInside : arrowsInside) = true;
        else if (mArrowsFit)
            arrowsInside = true;
        else
            textInside = mTextFits;
        break;
    }
    mArrowsInside = arrowsInside;
    mTextInside = textInside;
    // Text that stays inside leaves the number of parts as it was.
    if (!textInside)
        mDimLineParts = 1;
}

double KtRecomputorEngine::chordAngle(double chord, double radius)
{
    // Guards the division below; with no radius to speak of, the chord is taken to span a half
    // turn.
    if (std::fabs(radius) <= 1e-10)
        return kEnginePi;
    // Law of cosines in a triangle with two sides equal to the radius. Chord 1 on radius 1 gives 1
    // - 1/2 = 0.5, an angle of 60 degrees; chord 2 gives -1, a half turn. A chord longer than the
    // diameter falls below -1 and is clamped to just under a half turn.
    double c = 1.0 - chord * chord / (2.0 * radius * radius);
    if (c > 1.0)
        c = kEngineCosLimit;
    else if (c < -1.0)
        c = -kEngineCosLimit;
    return std::acos(c);
}
