#pragma once

// The layout engine of angular and arc length dimensions.

#include "KtArray.h"
#include "KtGeCircArc2d.h"
#include "KtRecomputorEngine.h"

#include <cstdint>

class KtDbMText;

/// Decides where the text, the arrowheads and the pieces of the dimension arc of an angular or
/// arc length dimension go. Its recomputor fills the inputs, calls the steps in a fixed order
/// and reads the angles, points, arcs and flags back; it makes no entity. Everything is in the
/// dimension plane, z 0; angles are radians, counter-clockwise about the plane's Z axis from its
/// X axis.
class PVDATABASE_EXPORT KtAngularRecomputorEngine : public KtRecomputorEngine
{
public:
    KtAngularRecomputorEngine();

    /// Transforms both extension-line origins, the vertex and the arc point; z 0.
    void tranformBy(const KtGeMatrix3d &xform) override;
    /// Stores the arrowhead data, then the chord angles of both arrowheads at mRadius.
    void setAszParams(double length1, double length2, double size, std::uint16_t flags) override;
    /// Text placed by the user for DIMTMOVE 0 (the arc runs through it), 1 (leader) and 2.
    void adjustUserDefText0(double arrowSize) override;
    void adjustUserDefText1(double arrowSize, double dimexe) override;
    void adjustUserDefText2(double dimexe) override;
    /// The unit direction from the arc centre to the arc middle.
    virtual KtGeVector3d getMiddleVector();
    /// Puts the extension lines in counter-clockwise order through the arc point and measures
    /// the radii.
    virtual void testDimExtLineOrder();
    /// The measured value; 0 here.
    virtual double measurement();
    /// The arc ends, the arc centre and the arc middle of a kind; nothing here.
    virtual void calcExtLinePoints();
    /// The extension-line directions of a kind; nothing here.
    virtual void calcDimExtLineDir();
    /// Default text along the arc by DIMJUST.
    virtual void adjustTextByHor(double dimexe);
    /// Default text offset by DIMTAD and DIMTVP.
    virtual void adjustTextByVert();

    using KtRecomputorEngine::chordAngle;
    /// The angle a chord of that length spans at mRadius.
    double chordAngle(double length) const;
    /// What fits inside the sweep: text and arrowheads, arrowheads only, text only.
    void fitTextAndArrows(bool textCheck, bool arrowCheck, bool withGap);
    /// True when the gapped text box lies between the radial limit lines through both points.
    bool isTextIn(const KtGePoint3d &limit1, const KtGePoint3d &limit2);
    /// The fit decision of text at its default position.
    void adjustTextAndArrowsPlace(std::uint16_t dimatfit, bool dimtix);
    void calcExtLineAngles();
    /// The arc point for text the user placed with DIMTMOVE 0: the third of the sweep away from
    /// the text, at the text's radius.
    void calcDimArcPoint();
    /// The arc point handed back by the arc length kind.
    void correctDimArcPoint();
    void applyFlipArrows();
    void calcDirectionArrows();
    /// The drawn arc stops at the base of an inward arrowhead.
    void prepareDimArc();
    /// The arc pieces beyond the arrowheads; length is DIMASZ.
    void addTailDimLineArc(double length, bool dimsoxd);
    /// Where the gapped text box cuts the dimension arc; breaks the arc at two cuts.
    void intersectTextBoxWithDimArc(bool withGap);
    void calcTextAngles();

    // Text placement.
    void adjustTextLocation(std::int16_t dimtmove, double dimexe);
    void adjustTextBySpecialVect();
    /// Text beyond an arc end, by the largest arrow size and the angle beyond the end.
    void textToOutside(double arrowSize, double angle);
    void textAndArrowToOutside();
    void textOnlyToOutside();
    void applyDimMoveForDefaultPos(std::uint16_t dimtmove);
    /// Text reads from left to right.
    void correctTextDir();
    /// Lengthens the extension line under text placed over it.
    void addUnderline();
    /// True when an extension arc toward user-placed text beyond the arc ends is needed; its
    /// angles are then in mExtArcStartAngle and mExtArcEndAngle.
    bool makeExtensionArc(std::uint16_t dimtmove);
    /// Appends the cuts of the gapped text box with the circle outside the sweep.
    void intersectTextBoxWithExtDimArc(KtArray<KtGePoint3d> &points);
    /// The unit radial direction of a point from the arc centre.
    KtGeVector3d radialDirection(const KtGePoint3d &point) const;
    /// The unit tangent of the dimension circle at a point; it runs clockwise.
    KtGeVector3d tangentDirection(const KtGePoint3d &point) const;
    /// Half the extent of the gapped text box along a direction at that angle from the text's
    /// X direction.
    double textHalfExtent(double angle);
    /// The gap a text frame adds: mGap when framed, else 0.
    double frameGap() const;

    KtGePoint3d mCenter;
    KtGePoint3d mArcCenter;
    KtGePoint3d mArcPoint;
    KtGePoint3d mArcMidPoint;
    KtGeVector3d mMidDir = KtGeVector3d::kYAxis;
    double mStartAngle = 0.0;
    double mEndAngle = 0.0;
    double mTextCutStartAngle = 0.0;
    double mTextCutEndAngle = 0.0;
    double mDrawStartAngle = 0.0;
    double mDrawEndAngle = 0.0;
    double mSweepAngle = 0.0;
    double mRadius = 0.0;
    double mXLine1Radius = 0.0;
    double mTextEndAngle = 0.0;
    double mTextStartAngle = 0.0;
    double mArrow1Angle = 0.0;
    double mArrow2Angle = 0.0;
    double mGapAngle = 0.0;
    KtGeCircArc2d mTailArc1;
    KtGeCircArc2d mTailArc2;
    bool mHasTailArc1 = false;
    bool mHasTailArc2 = false;
    double mExtArcStartAngle = 0.0;
    double mExtArcEndAngle = 0.0;
};
