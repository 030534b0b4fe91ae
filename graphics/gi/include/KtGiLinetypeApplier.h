// Walks a linetype pattern along one bounded curve and reports its dashes, dots, texts and
// shapes to a segment taker.
#pragma once

#include "KtGeInterval.h"
#include "KtGiLinetypeDash.h"
#include "KtRxObject.h"
#include "PvGraphicsExport.h"

#include <cstdint>
#include <vector>

class KtDbLinetypeTableRecord;
class KtGeCurve3d;

/// The pattern walker's interface: it divides a curve by a linetype and draws nothing itself.
class PVGRAPHICS_EXPORT KtGiLinetypeApplier : public KtRxObject
{
public:
    KTRX_DECLARE_CLASS(KtGiLinetypeApplier)

    /// Receives the walk along one curve, in curve order. Parameters are the curve's own.
    class SegTaker
    {
    public:
        /// A dot at a curve parameter.
        virtual void dot(double param, std::int64_t marker) = 0;
        /// A drawn piece of the curve between two parameters.
        virtual void dash(double from, double to, std::int64_t marker) = 0;
        /// The text or shape of element, anchored at a curve parameter; its shape scale and
        /// offset are already scaled.
        virtual void text(double param, const KtGiLinetypeDash &element) = 0;

        /// Asked before every element; true ends the walk.
        virtual bool abortGeneration() const { return false; }

    protected:
        ~SegTaker() = default;
    };

    ~KtGiLinetypeApplier() override = default;

    /// The tolerance of every arc-length query.
    virtual void setDeviation(double tolerance) = 0;
    /// Copies the record's pattern (only read) and keeps the linetype scale.
    virtual void setLinetype(const KtDbLinetypeTableRecord *record, double scale) = 0;
    /// Walks the pattern along curve and reports to taker. Mode 1 stretches the pattern to a
    /// whole number of repetitions, 0 and 2 do not, others keep the last choice. False only when
    /// no element is longer than the point tolerance: the caller draws the curve itself. Throws
    /// the wide string "eDegenerateGeometry" for a curve not bounded at both ends.
    virtual bool apply(const KtGeCurve3d *curve, SegTaker *taker, int mode) = 0;
};

/// Lowers param to upper when it lies above it.
PVGRAPHICS_EXPORT void trimParamByUpperBound(double &param, double upper);

/// The pattern walker. Between setLinetype and reset it holds the state of one curve and is not
/// reentrant.
class PVGRAPHICS_EXPORT KtGiLinetypeApplierImpl : public KtGiLinetypeApplier
{
public:
    /// At most this many repetitions are walked; longer walks report the curve undivided.
    static constexpr int kMaxRepetitions = 50000;

    KtGiLinetypeApplierImpl();
    ~KtGiLinetypeApplierImpl() override;
    KtGiLinetypeApplierImpl(const KtGiLinetypeApplierImpl &) = delete;
    KtGiLinetypeApplierImpl &operator=(const KtGiLinetypeApplierImpl &) = delete;

    void setDeviation(double tolerance) override { m_deviation = tolerance; }

    /// A pattern whose elements up to the last but one draw nothing, or that has fewer than two
    /// elements, gets a dot in front.
    void setLinetype(const KtDbLinetypeTableRecord *record, double scale) override;
    bool apply(const KtGeCurve3d *curve, SegTaker *taker, int mode) override;

    /// Back to the state of a new applier.
    void reset();
    /// Whether some element is longer than the global point tolerance.
    bool ltHasDashes() const;

    // What the last apply worked with.
    double effectiveScale() const { return m_effectiveScale; }

    int repetitionCount() const { return m_repetitions; }

    /// Positive: the length of the first and last dash; negative: minus the gap before the
    /// first repetition and after the last dot.
    double startOffset() const { return m_startOffset; }

    bool fitMode() const { return m_fit; }

    const std::vector<KtGiLinetypeDash> &pattern() const { return m_pattern; }

private:
    /// Scale, repetitions and start offset; false when the curve is not to be divided.
    bool align();
    void generate();
    /// The parameter length d further along the curve.
    double advance(double from, double d) const;

    const KtDbLinetypeTableRecord *m_pLinetype = nullptr;
    double m_linetypeScale = 0.0;
    double m_deviation = 0.0;
    bool m_fit = false;
    const KtGeCurve3d *m_pCurve = nullptr;
    KtGeInterval m_interval{1e-12};
    double m_effectiveScale = 0.0;
    int m_repetitions = 0;
    double m_startOffset = 0.0;
    SegTaker *m_pTaker = nullptr;
    std::vector<KtGiLinetypeDash> m_pattern;
};
