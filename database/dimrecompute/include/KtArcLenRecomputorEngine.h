#pragma once

// The layout engine of arc length dimensions.

#include "KtAngularRecomputorEngine.h"
#include "KtGeCircArc2d.h"

#include <cstdint>

class KtDbMText;

/// The angular engine of an arc length dimension. The measured value is the swept angle times
/// the radius of the measured arc (mXLine1Radius); beside the angular layout it places the arc
/// length symbol before or above the text and keeps room for it, draws the extension lines
/// parallel to the bisector for arcs under a quarter circle, and computes the leader of a
/// dimension arc that lies outside the measured arc.
class PVDATABASE_EXPORT KtArcLenRecomputorEngine : public KtAngularRecomputorEngine
{
public:
    KtArcLenRecomputorEngine();

    /// The base measure, then the symbol at the new extents.
    void calcTextExtents(KtDbMText *&text, bool force) override;
    void calcInspectionExtents(KtDbMText *&label, KtDbMText *&rate, bool force) override;
    /// The gapped text box; with flag it reaches out to the symbol (its ends when above, its
    /// left end when before).
    void addGapToTextExtents(bool flag) override;
    /// The direction of extension line 1 under a quarter circle, turned toward the arc middle;
    /// else mMidDir.
    KtGeVector3d getMiddleVector() override;
    /// The arc length: the counter-clockwise sweep times the radius of the measured arc.
    double measurement() override;
    /// Radial extension lines from a quarter circle up, parallel ones to the bisector below.
    void calcExtLinePoints() override;
    /// The radial directions of the arc ends; a missing one is the other turned three times
    /// toward the arc point.
    void calcDimExtLineDir() override;
    /// The angular placement with the half width that leaves room for a symbol before the text.
    void adjustTextByHor(double dimexe) override;

    /// mSymbolArc around mTextPosition, as if the text ran along the X axis.
    void applyArcParam();
    /// applyArcParam, then the symbol turned with the text.
    void fitArcParam(KtDbMText *text);
    /// The leader points of a dimension arc at or outside the measured arc; false (no leader)
    /// when the arc lies inside.
    bool calcUserDefLeaderPoint();

    /// 0 before the text, 1 above it, 2 none.
    std::uint16_t mArcSymbolPos = 2;
    KtGeCircArc2d mSymbolArc;
};
