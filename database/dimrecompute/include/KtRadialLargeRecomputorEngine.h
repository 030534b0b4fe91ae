#pragma once

// The layout calculator of jogged radius dimensions.

#include "KtRecomputorEngine.h"

#include <cstdint>

class KtDbMText;
class KtGeMatrix3d;

/// Places the jog of a jogged radius dimension between the radial line through the chord point
/// and the parallel line through the override centre, the text along the radius, where the text
/// box cuts the dimension line, and the extension arc beyond the measured arc. Everything is in
/// the dimension plane with z 0.
class PVDATABASE_EXPORT KtRadialLargeRecomputorEngine : public KtRecomputorEngine
{
public:
    KtRadialLargeRecomputorEngine();

    /// Transforms the four defining points, then sets their z to 0 (the base's definition
    /// points are not used here).
    void tranformBy(const KtGeMatrix3d &xform) override;

    /// DIMTAD, and the signed gap: a negative one frames the text.
    void setTextParams(std::uint16_t tad, double gap);
    /// Keeps valid extents; else the text's box measured along X, or the point mTextPosition
    /// without a text.
    void calcTextExtents(KtDbMText *&text);
    /// The jog points, the direction of the radial part and the tail of the arrowhead.
    void calcDimLines();
    /// Along the radius and never upside down, or the UCS X axis for horizontal text.
    void calcTextDirection();
    /// The middle of the drawn radial segment, lifted by DIMTAD or DIMTVP.
    void calcTextHomePosition();
    /// Moves the text off the dimension line as DIMTAD and DIMTVP ask.
    void adjustTextByVert();
    /// Where the text box cuts the radial segment between the jog start and the chord point.
    void intersectTextBoxWithDimLine();
    /// True when an extension arc is to be drawn from the measured arc (startAngle to
    /// endAngle) on past the chord point by extension, starting offset after the arc; fills
    /// mExtArcStartAngle and mExtArcEndAngle.
    bool calcExtensionArc(double startAngle, double endAngle, double extension, double offset);

    /// The direction of the jog line: centre - chord turned by plus or minus jogAngle, the
    /// sign chosen by the side of the override centre and by whether text lies inside the
    /// circle. Shared by the dimension's grip editing.
    static KtGeVector3d jogDirection(const KtGePoint3d &center, const KtGePoint3d &chordPoint,
                                     const KtGePoint3d &overrideCenter, const KtGePoint3d &text,
                                     double jogAngle);

    KtGePoint3d mCenter;
    KtGePoint3d mChordPoint;
    KtGePoint3d mOverrideCenter;
    KtGePoint3d mJogPoint;
    KtGePoint3d mArrowTailPoint;
    KtGePoint3d mJogEndPoint;
    KtGePoint3d mJogStartPoint;
    double mJogAngle;
    bool mTextCutsDimLine = false;
    KtGePoint3d mTextCutFar;
    KtGePoint3d mTextCutNear;
    KtGeVector3d mDimLineDir = KtGeVector3d::kXAxis;
    double mExtArcStartAngle = 0.0;
    double mExtArcEndAngle = 0.0;
};
