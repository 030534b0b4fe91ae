#pragma once

// The layout engine of radius and diameter dimensions.

#include "KtRecomputorEngine.h"

#include <cstdint>

/// Decides whether the text and the arrowheads of a radius or diameter dimension stand inside
/// or outside the measured circle, where the text goes, how the dimension line is cut around it
/// and which tails, text lines, centre mark and extension arc are drawn. The recomputor fills
/// the inputs, calls the steps in a fixed order and reads the points and flags back; it makes
/// no entity. Everything is in the dimension plane, z 0. mDefPoint1 is the centre (a diameter's
/// far chord point), mDefPoint2 the chord point.
class PVDATABASE_EXPORT KtRadialRecomputorEngine : public KtRecomputorEngine
{
public:
    KtRadialRecomputorEngine();

    // Text placed by the user.
    /// Fits the dimension line, landing and arrowheads to the text where it stands; the two
    /// doubles are not used.
    void adjustUserDefText(std::uint16_t move, double arrowSize, double extension) override;
    void adjustUserDefText0(double arrowSize) override;
    /// The dimension line of a freely moved text.
    void adjustUserDefText2(double extension) override;
    /// Inside or outside, horizontal or aligned, and the first move of the text.
    void preprocessDimPoints(std::int16_t dimtmove);
    /// The dimension line follows the text.
    void dimMove2();
    /// A leader with a horizontal landing (DIMTMOVE 1).
    void AdjustForDimtmove(bool knee, bool moved, double theta);
    void testUserDefPlace();
    void adjustArrowAndLines(bool dimtofl, std::uint16_t dimatfit);
    /// Inside or outside and horizontal or aligned, without moving anything.
    void textLocation(std::int16_t dimtmove);
    bool isHorDimLine() const;
    double lengthTextOnDimLine();
    KtGeVector3d dirToText() const;
    void makeLines2();
    void makeTextLine();

    // The shared geometry.
    /// The crossings of the text box with the line through the arrow points (alongArrows) or
    /// the line through the text along the radial direction: 0, 1 or 2 (outputs untouched for
    /// 0).
    int getIntersectionPoints(KtGePoint3d &first, KtGePoint3d &second, bool alongArrows);
    void calcTextDirection();
    void calcDirectionArrows();
    /// Arrowheads outside get a centre mark.
    bool isCenterMark() const;
    bool isTextMovedUp() const;
    void adjustTextByVert();
    double distanceToHorText();
    /// True when the arrowheads may stay where they are.
    bool adjustArrowPlace2();

    // Text at its default position.
    void adjustTextAndArrowsPlace(std::int16_t dimtmove, std::uint16_t dimatfit, bool dimtix,
                                  bool dimtofl, bool dimsoxd);
    void fitTextAndArrows(bool checkText, bool checkArrows, bool useGap);
    void adjustTextLocation(std::int16_t dimtmove);
    void adjustTextByJust();
    void makeLines(bool dimtofl);
    void makeDimLine();
    void makeArrowTails();
    /// A leader length becomes a text position at the leader end.
    void applyLeaderLen();
    /// Fills mExtArcStartAngle and mExtArcEndAngle for an arc from the measured arc past the
    /// chord point; false when none is drawn.
    bool calcExtensionArc(double startAngle, double endAngle, double dimexe, double dimexo);

    KtGePoint3d mCenter;
    double mRadius = 0.0;
    KtGePoint3d mLandingPoint;
    bool mIsRadius = true;
    KtGePoint3d mOuterLineStart;
    KtGePoint3d mOuterLineEnd;
    bool mHasOuterLine = false;
    bool mSinglePartLine = false;
    double mLeaderLength = 0.0;
    KtGePoint3d mFarTailStart;
    KtGePoint3d mFarTailEnd;
    bool mHasFarTail = false;
    KtGeVector3d mRadialDir = KtGeVector3d(0.0, 0.0, 0.0);
    bool mTextClearOfLine = false;
    bool mDrawFarArrow = false;
    bool mTextOnFarSide = false;
    bool mSuppressOutside = false;
    bool mHasInnerLine = false;
    bool mDimTofl = false;
    bool mDimTix = false;
    bool mDimTmoveApplied = false;
    double mExtArcStartAngle = 0.0;
    double mExtArcEndAngle = 0.0;

private:
    bool textValid() const;
    /// The 2-hit cut of the line through the text, after growing the box by the gap; 0 else.
    double cutLengthOnText();
};
