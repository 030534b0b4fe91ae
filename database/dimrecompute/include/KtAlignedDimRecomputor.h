#pragma once

// The recomputor of aligned dimensions, and the base of the rotated one.

#include "KtDimRecomputor.h"

class KtAlignedRecomputorEngine;
class KtDbAlignedDimensionImp;

/// Measures the distance between the two extension-line origins and builds the block of a
/// linear dimension: extension lines, dimension line pieces, tails, leader, jog, arrowheads or
/// ticks, texts and definition points, laid out by a KtAlignedRecomputorEngine.
class PVDATABASE_EXPORT KtAlignedDimRecomputor : public KtDimRecomputor
{
    KTRX_DECLARE_CLASS(KtAlignedDimRecomputor)

public:
    /// For the runtime class's factory: cannot run the flow.
    KtAlignedDimRecomputor();
    explicit KtAlignedDimRecomputor(KtDbDimensionImp *dimension);
    ~KtAlignedDimRecomputor() override;

    /// The framework's parameters, then the points, oblique angle and jog; answers the jog's
    /// user-placed flag.
    void getDimParams(const KtDbDimension *dimension) override;
    void setDimParams(KtDbDimension *dimension) const override;
    void buildDimension(KtArray<KtDbEntity *> &entities, KtDbDimStyleTableRecord *style) override;
    /// Moves mDefPoint onto the second extension line.
    void preprocessDimPoints(KtDbDimStyleTableRecord *style) override;
    void updateMeasurement(KtDbDimStyleTableRecord *style) override;
    /// Primary and alternate units; a "\X" stays for buildDimension to split at.
    void formatMeasurement(KtString &text, const KtDbDimStyleTableRecord *style) override;

    int getDimTypeFlag() const override { return 1; }

    void makeInspectionFrame(KtDbDimStyleTableRecord *style, KtRecomputorEngine &engine,
                             KtArray<KtDbEntity *> &entities) override;
    /// a = p2, c = p3, d = p1 and b completes the parallelogram p3, p1, b, p2.
    virtual void calculateExtLinePoints(KtGePoint3d &a, KtGePoint3d &b, KtGePoint3d &c,
                                        KtGePoint3d &d, const KtGePoint3d &p1,
                                        const KtGePoint3d &p2, const KtGePoint3d &p3);

    // Dimension lines between two points with room for the arrowheads; buildDimension does not
    // use them.
    long buildDimLine1(const KtGePoint3d &p1, const KtGePoint3d &p2,
                       KtArray<KtDbEntity *> &entities, KtDbDimStyleTableRecord *style);
    void buildDimLine(const KtGePoint3d &a, const KtGePoint3d &b, KtArray<KtDbEntity *> &entities,
                      KtDbDimStyleTableRecord *style);
    long buildDimLine2(const KtGePoint3d &p1, const KtGePoint3d &p2,
                       KtArray<KtDbEntity *> &entities, KtDbDimStyleTableRecord *style);
    void buildSingleDimLine(const KtGePoint3d &a, const KtGePoint3d &b,
                            KtArray<KtDbEntity *> &entities, KtDbDimStyleTableRecord *style);

protected:
    /// The points, the oblique angle (none beyond obliqueLimit, the garbage of old files) and
    /// the jog of imp, the step the linear kinds share; nothing without imp.
    void getLinearDimParams(const KtDbAlignedDimensionImp *imp, double obliqueLimit);
    /// Stores the dimension-line point back in imp, and the jog position for a jog shown.
    void setLinearDimParams(KtDbAlignedDimensionImp *imp) const;
    /// The line of buildDimLine1 and buildDimLine2: none (1) when suppressed or of no length,
    /// else from p1 to p2, pulled back past p2 for an arrowhead that asks for extension.
    long buildDimLineHalf(const KtGePoint3d &p1, const KtGePoint3d &p2,
                          KtArray<KtDbEntity *> &entities, KtDbDimStyleTableRecord *style,
                          bool suppressed, const KtDbObjectId &arrow);

    KtGePoint3d mXLine1Point;
    KtGePoint3d mXLine2Point;
    double mOblique = 0.0;
    bool mJogSymbolOn = false;
    KtGePoint3d mJogSymbolPosition;
    double mJogSymbolHeight = 5.0;
    bool mJogSymbolUserDefPos = true;
    /// Used by the rotated kind only.
    double mRotation = 0.0;
};

PVDATABASE_EXPORT KtRxObject *makeKtAlignedDimRecomputor();
