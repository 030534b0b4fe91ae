#pragma once

// The base of the layout calculators that the recomputors use to place a dimension's text,
// arrowheads, dimension line parts, leader and text line.

#include "KtDbExtents.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvDatabaseExport.h"

#include <cstdint>

class KtDbMText;
class KtGeMatrix3d;

/// The layout state of one dimension that every kind shares, and the measuring operations on
/// it. Everything is in the dimension plane (z 0 unless said). An engine lives on the stack of
/// one build: its recomputor fills the members, lets it compute and reads the members back; it
/// owns no entities. It is not a runtime class and has no virtual destructor: it is never
/// deleted through a base pointer.
class PVDATABASE_EXPORT KtRecomputorEngine
{
public:
    KtRecomputorEngine();

    /// Transforms both definition points, then sets their z to 0.
    virtual void tranformBy(const KtGeMatrix3d &xform);
    /// The arrowhead lengths that shorten the dimension line, the arrowhead size and the
    /// flip bits (0 first, 1 second).
    virtual void setAszParams(double length1, double length2, double size, std::uint16_t flags);
    /// mTextExtents from text measured along the X axis; kept when valid unless force. A null
    /// text gives the degenerate box at mTextPosition.
    virtual void calcTextExtents(KtDbMText *&text, bool force);
    /// mLabelExtents and mRateExtents as calcTextExtents does; a valid label box without
    /// force stops before the rate.
    virtual void calcInspectionExtents(KtDbMText *&label, KtDbMText *&rate, bool force);
    /// mTextBoxExtents around mTextPosition: the text grown by the gap, or the whole
    /// inspection box.
    virtual void addGapToTextExtents(bool flag);
    /// The extent of the text box along the dimension line.
    virtual double widthRotText();
    virtual double textHeight(bool withGap);
    virtual double textWidth(bool withGap);
    /// Dispatches on DIMTMOVE to the three placements of user-positioned text.
    virtual void adjustUserDefText(std::uint16_t move, double arrowSize, double extension);
    /// The placements of the kinds; nothing here.
    virtual void adjustUserDefText0(double arrowSize);
    virtual void adjustUserDefText1(double arrowSize, double extension);
    virtual void adjustUserDefText2(double extension);

    /// A negative gap asks for a text frame; replaces an earlier frame, so it comes first.
    void setTextParams(std::uint16_t just, std::uint16_t tad, double gap);
    void setInspection(bool showLabel, bool showRate, bool shaped);
    /// Text, label and rate side by side with the gaps between them.
    double overallWidth() const;
    double overallHeight() const;
    /// Where text and arrowheads go by DIMATFIT and the fit flags.
    void applyDimTFit(std::uint16_t fit);
    /// The angle a chord spans on a circle; pi for a radius of about 0.
    static double chordAngle(double chord, double radius);

    std::uint16_t mDimJust = 0;
    std::uint16_t mDimTad = 0;
    double mGap = 0.0;
    bool mTextFrame = false;
    double mArrow1Length = 0.0;
    double mArrow2Length = 0.0;
    double mArrowSize = 0.0;
    bool mArrow1Flipped = false;
    bool mArrow2Flipped = false;
    bool mArrow1Inside = true;
    bool mArrow2Inside = true;
    bool mShowLabel = false;
    bool mShowRate = false;
    bool mInspectionShaped = false;
    KtGePoint3d mDefPoint1;
    KtGePoint3d mDefPoint2;
    KtGePoint3d mDimLineStart;
    KtGePoint3d mDimLineEnd;
    KtGeVector3d mExtLine1Dir = KtGeVector3d::kXAxis;
    KtGeVector3d mExtLine2Dir = KtGeVector3d::kXAxis;
    KtGeVector3d mArrow1Dir = KtGeVector3d::kXAxis;
    KtGeVector3d mArrow2Dir = KtGeVector3d::kXAxis;
    KtGePoint3d mArrow1Point;
    KtGePoint3d mArrow2Point;
    bool mArrowsInside = true;
    bool mTextInside = true;
    bool mAllFit = false;
    bool mTextFits = false;
    bool mTextWiderThanArrows = true;
    bool mArrowsFit = false;
    KtGePoint3d mTextHomePoint;
    KtGePoint3d mTextPosition;
    KtGeVector3d mTextDir = KtGeVector3d::kXAxis;
    double mTextAngle = 0.0;
    bool mTextHorizontalInside = false;
    KtGeVector3d mTextVertDir = KtGeVector3d::kYAxis;
    KtGePoint3d mLabelPosition;
    KtGePoint3d mRatePosition;
    bool mTextOnDimLine = true;
    KtDbExtents mTextExtents;
    KtDbExtents mTextBoxExtents;
    KtDbExtents mLabelExtents;
    KtDbExtents mRateExtents;
    bool mUserDefPosition = false;
    KtGePoint3d mTextLineStart;
    KtGePoint3d mTextLineEnd;
    bool mHasTextLine = false;
    std::int16_t mDimLineParts = 2;
    KtGePoint3d mLeaderStart;
    KtGePoint3d mLeaderMiddle;
    KtGePoint3d mLeaderEnd;
    bool mHasLeader = false;
    KtGeVector3d mUcsXAxis = KtGeVector3d::kXAxis;
    KtGeVector3d mUcsYAxis = KtGeVector3d::kYAxis;
    std::uint16_t mDimAtfit = 0;
    std::int16_t mDimTmove = 0;
    bool mDimUpt = false;
    bool mDimTih = false;
    bool mDimToh = false;
    double mDimTvp = 0.0;
    bool mTextHorizontal = false;
    bool mTwoPartText = false;
    double mTwoPartHeight = 0.0;
    double mTwoPartWidth = 0.0;
    bool mTextMovedFlag = false;
    KtDbExtents mLowerTextExtents;
    KtGePoint3d mLowerTextPosition;
    KtGePoint3d mMainTextPosition;
    bool mArrow1Zero = false;
    bool mArrow2Zero = false;
    bool mTextSplitX = false;

private:
    /// The height of the main text: both parts of a two-part text, else mTextExtents.
    double mainHeight() const;
    double mainWidth() const;
};
