#pragma once

// The recomputor of three-point angular dimensions, and the angle text of both angular kinds.

#include "KtDimRecomputor.h"

class KtAngularRecomputorEngine;

/// Measures the angle at the vertex that the arc point picks, formats it in the angular unit
/// (DIMAUNIT) and builds the block: leader, text line, extension lines, tails, the dimension arc
/// and its pieces, arrowheads, text, extension arc and definition points.
class PVDATABASE_EXPORT Kt3PointAngularDimRecomputor : public KtDimRecomputor
{
    KTRX_DECLARE_CLASS(Kt3PointAngularDimRecomputor)

public:
    Kt3PointAngularDimRecomputor();
    explicit Kt3PointAngularDimRecomputor(KtDbDimensionImp *dimension);
    ~Kt3PointAngularDimRecomputor() override;

    void getDimParams(const KtDbDimension *dimension) override;
    void setDimParams(KtDbDimension *dimension) const override;
    void buildDimension(KtArray<KtDbEntity *> &entities, KtDbDimStyleTableRecord *style) override;
    /// Nothing: the points are used as they are.
    void preprocessDimPoints(KtDbDimStyleTableRecord *style) override;
    void updateMeasurement(KtDbDimStyleTableRecord *style) override;
    void formatMeasurement(KtString &text, const KtDbDimStyleTableRecord *style) override;

    int getDimTypeFlag() const override { return 5; }

    /// The value (radians) in the angular unit; round-off and fraction arguments are ignored.
    void formatDimStr(KtString &text, double value, std::int16_t unit, std::int16_t precision,
                      double roundOff, std::int16_t zin, wchar_t separator, std::int16_t fracFormat,
                      bool inStack, bool plainFraction, double fracHeight) override;

protected:
    // The build sequence both angular kinds share; each kind sets its engine up first.
    /// Line properties, the engine's text axes, the text and the inspection texts.
    void buildAngularText(KtAngularRecomputorEngine &engine, KtDbDimStyleTableRecord *style,
                          KtDbMText *&text, KtDbMText *&label, KtDbMText *&rate);
    /// Everything after the kind's arc geometry: arrowheads, text placement, leader, text
    /// line, extension lines, tails, arc pieces, text and extension arc. Takes the texts.
    void buildAngularPieces(KtAngularRecomputorEngine &engine, KtArray<KtDbEntity *> &entities,
                            KtDbDimStyleTableRecord *style, KtDbMText *text, KtDbMText *label,
                            KtDbMText *rate, bool extArcOn);
    /// The extension lines of the kind.
    virtual void buildAngularExtLines(KtAngularRecomputorEngine &engine,
                                      KtArray<KtDbEntity *> &entities,
                                      KtDbDimStyleTableRecord *style);
    /// A line or an arc of the dimension with the line properties of the style.
    void appendAngularLine(KtArray<KtDbEntity *> &entities, const KtDbDimStyleTableRecord *style,
                           const KtGePoint3d &from, const KtGePoint3d &to) const;
    void appendAngularArc(KtArray<KtDbEntity *> &entities, const KtDbDimStyleTableRecord *style,
                          const KtAngularRecomputorEngine &engine, double startAngle,
                          double endAngle) const;

    KtGePoint3d mXLine1Point;
    KtGePoint3d mXLine2Point;
    KtGePoint3d mCenterPoint;
    bool mExtArcOn = false;
};

PVDATABASE_EXPORT KtRxObject *makeKt3PointAngularDimRecomputor();
