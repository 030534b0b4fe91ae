#pragma once

// The layout engine of linear (aligned and rotated) dimensions.

#include "KtArray.h"
#include "KtRecomputorEngine.h"

#include <cstdint>

class KtDbMText;

/// Decides where the text, the arrowheads and the pieces of the dimension line of a linear
/// dimension go. Its recomputor fills the inputs, calls the steps in a fixed order and reads
/// the points and flags back; it makes no entity. Everything is in the dimension plane, z 0.
class PVDATABASE_EXPORT KtAlignedRecomputorEngine : public KtRecomputorEngine
{
public:
    KtAlignedRecomputorEngine();

    // The set-up, the text box and the fit.
    /// Transforms both definition points and the dimension-line point; z 0.
    void tranformBy(const KtGeMatrix3d &xform) override;
    /// The dimension line and extension line directions, where they meet and the arrow points.
    void preprocessData(double oblique, bool rotated, double rotation);
    /// The crossings of a segment with the gapped text box: the dimension line, or a line
    /// through the text along it; 0, 1 or 2 (p1, p2 untouched for 0).
    int getIntersectionPoints(KtGePoint3d &p1, KtGePoint3d &p2, bool useDimLine);
    /// The chord of the gapped text box along the dimension line through the text (cached).
    double lengthTextOnDimLine();
    /// The same chord along the plane X axis.
    double lengthTextOnXDir();
    bool testTextInside();
    double distanceToHorText();
    bool testTextBetweenExtLines();
    /// Text reads left to right or bottom to top in the UCS.
    void correctTextDirection();
    void fitTextAndArrows(bool checkText, bool checkArrows, bool gapBothSides);
    void adjustTextAndArrowsPlace(std::uint16_t dimatfit, bool dimtix);

    // Text at its default position.
    void adjustTextLocation(std::int16_t dimtmove, double dimexe);
    virtual void adjustTextByHor(double dimexe);
    virtual void adjustTextByVert();
    void calcVerticalDirection();
    double verticalDistToText();
    void expandExtLine();
    void textToOutside(double arrowLength);
    void rotTextToOutside();
    void textAndArrowToOutside();
    void textOnlyToOutside();
    void applyDimMoveForDefaultPos(std::int16_t dimtmove, double dimexe);
    void makeLeader(const KtGePoint3d &landing, const KtGeVector3d &direction);

    // Text placed by the user, and leaders.
    void adjustUserDefText0(double arrowSize) override;
    void adjustUserDefText1(double arrowSize, double dimexe) override;
    void adjustUserDefText2(double dimexe) override;
    void testTextLocation0();
    /// True when a leader along the dimension line was made.
    bool testTextLocation1(double dimexe);
    void testTextLocation2(double dimexe);
    void testUserDefPlace0();
    void testUserDefPlace1();
    void testUserDefPlace2();
    void correctExtLinePoints(const KtGePoint3d &point);
    void makeLeaderAsTextLine(const KtGePoint3d &point, double length, double offset);
    void makeLeaderOnDimLine(const KtGePoint3d &onDimLine, const KtGePoint3d &corner);

    // The jog symbol.
    /// Sets mJogPoint; jogPosition comes in and goes out in the plane, z 0.
    void caleDimJogMidpoint(KtGePoint3d &jogPosition, double heightFactor, std::uint16_t dimtad,
                            std::uint16_t dimjust);
    /// Appends the four corners of the zigzag and cuts the dimension line around it; true when
    /// a jog was made.
    bool makeJogSymbol(KtGePoint3d jogPoint, double heightFactor, KtArray<KtGePoint3d> &points,
                       bool line1Suppressed, bool line2Suppressed);

    // Dimension line pieces, arrowheads, tails and the lower text.
    void intersectDimLineWithText();
    void calcDirectionArrows();
    void calcDimLinesPoints();
    void correctDimLinesPoints();
    void addDimLineTails(double dimdle);
    void adjustTextLineForDimsd(bool sd1, bool sd2);
    void adjustLeaderForDimsd(bool sd1, bool sd2);
    /// Places the lower text and fills frame with the four corners of its box.
    void applyAddedText(KtDbMText *lower, KtArray<KtGePoint3d> &frame);

    double mTextCutLength = 0.0;
    bool mTextCutLengthValid = false;
    KtGeVector3d mLeaderDir = KtGeVector3d::kXAxis;
    bool mDimLineHorizontal = false;
    KtGePoint3d mDimLinePoint;
    KtGePoint3d mDimLineMidPoint;
    KtGePoint3d mDimLine1Start;
    KtGePoint3d mDimLine2Start;
    KtGePoint3d mDimLine1End;
    KtGePoint3d mDimLine2End;
    KtGeVector3d mDimLineDir = KtGeVector3d::kXAxis;
    KtGeVector3d mExtLineDir = KtGeVector3d::kYAxis;
    KtGePoint3d mTail1Start;
    KtGePoint3d mTail1End;
    bool mHasTail1 = false;
    KtGePoint3d mTail2Start;
    KtGePoint3d mTail2End;
    bool mHasTail2 = false;
    bool mOneHalfSuppressed = false;
    bool mJustifyAllowed = true;
    bool mHasLowerText = false;
    bool mHasSplitCode = false;
    bool mHasJogGapLine = false;
    KtGePoint3d mJogGapLineEnd;
    KtGePoint3d mJogGapLineStart;
    KtGePoint3d mJogPoint;
    bool mJogPositionSet = false;
};
