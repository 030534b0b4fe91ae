// The linetype pattern walker: how many repetitions fit on a curve, where the pattern starts so
// that both ends look alike, and the reports of every element in curve order.

#include "KtGiLinetypeApplier.h"

#include "KtDbLinetypeTableRecord.h"
#include "KtDbLinetypeTableRecordImp.h"
#include "KtDbSystemInternals.h"
#include "KtGeContext.h"
#include "KtGeCurve3d.h"

#include <cmath>

// The root runtime class is registered as "VuRuVuvuvu".
KTRX_DEFINE_CLASS(KtGiLinetypeApplier, KtRxObject, L"KtGiLinetypeApplier", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)

namespace {

constexpr double kLinetypeZero = 1e-10;

/// Drawn: a dash or a dot, but not a shape that takes no length.
bool isDrawnElement(const KtGiLinetypeDash &element)
{
    if (element.length < 0.0)
        return false;
    return !((element.flags & KtGiLinetypeDash::kShape)
             && std::fabs(element.length) <= kLinetypeZero);
}

bool carriesItem(const KtGiLinetypeDash &element)
{
    return (element.flags & (KtGiLinetypeDash::kText | KtGiLinetypeDash::kShape)) != 0;
}

} // namespace

void trimParamByUpperBound(double &param, double upper)
{
    if (param > upper)
        param = upper;
}

KtGiLinetypeApplierImpl::KtGiLinetypeApplierImpl() = default;

KtGiLinetypeApplierImpl::~KtGiLinetypeApplierImpl() = default;

void KtGiLinetypeApplierImpl::reset()
{
    m_pLinetype = nullptr;
    m_linetypeScale = 0.0;
    m_deviation = 0.0;
    m_fit = false;
    m_pCurve = nullptr;
    m_effectiveScale = 0.0;
    m_repetitions = 0;
    m_startOffset = 0.0;
    m_pTaker = nullptr;
    m_pattern.clear();
}

void KtGiLinetypeApplierImpl::setLinetype(const KtDbLinetypeTableRecord *record, double scale)
{
    m_pLinetype = record;
    m_linetypeScale = scale;
    m_pattern.clear();
    // The elements are read from the record's data, which stays readable after the record was
    // closed.
    const auto *imp = static_cast<const KtDbLinetypeTableRecordImp *>(
            KtDbSystemInternals::getImpObject(record));
    if (!imp)
        return;
    const PvVector<KtGiLinetypeDash> &dashes = imp->dashes();
    m_pattern.assign(dashes.asArrayPtr(), dashes.asArrayPtr() + dashes.length());
    const int n = static_cast<int>(m_pattern.size());
    bool drawn = false;
    for (int i = 0; i + 1 < n && !drawn; ++i)
        drawn = isDrawnElement(m_pattern[static_cast<std::size_t>(i)]);
    // A pattern that would begin with its only drawn element at the end (or has none) starts
    // with a dot, so that both ends of a curve look alike.
    if (!drawn || n < 2)
        m_pattern.insert(m_pattern.begin(), KtGiLinetypeDash());
}

bool KtGiLinetypeApplierImpl::ltHasDashes() const
{
    const double tol = KtGeContext::gTol.pointTol();
    for (const KtGiLinetypeDash &element : m_pattern)
        if (std::fabs(element.length) > tol)
            return true;
    return false;
}

double KtGiLinetypeApplierImpl::advance(double from, double d) const
{
    return m_pCurve->paramAtLength(from, d, true, m_deviation);
}

bool KtGiLinetypeApplierImpl::align()
{
    const double lower = m_interval.lowerBound();
    const double upper = m_interval.upperBound();
    const double tol = KtGeContext::gTol.pointTol();
    if (lower > upper - tol)
        return false;
    const double length = m_pCurve->length(lower, upper, tol);
    if (m_pattern.empty())
        return false;

    double period = 0.0;
    bool gaps = false;
    bool items = false;
    for (const KtGiLinetypeDash &element : m_pattern) {
        period += std::fabs(element.length);
        gaps = gaps || element.length < 0.0;
        items = items || carriesItem(element);
    }
    // Dashes and dots alone look like the plain curve.
    if (!gaps && !items)
        return false;

    m_effectiveScale = m_linetypeScale;
    m_repetitions = 0;
    const double scaledPeriod = period * m_linetypeScale;
    if (length < scaledPeriod || std::fabs(scaledPeriod) <= kLinetypeZero)
        return false;

    if (m_fit) {
        const double k = std::floor(length / scaledPeriod + 0.5);
        if (k > kMaxRepetitions)
            return false;
        const int m = std::max(2, static_cast<int>(k));
        m_effectiveScale = length / (scaledPeriod * m) * m_linetypeScale;
        m_startOffset = 0.0;
        m_repetitions = m;
        return true;
    }

    const double k = std::floor(length / scaledPeriod + tol);
    if (k > kMaxRepetitions)
        return false;
    const double leftover = length - k * scaledPeriod;
    const double first = m_pattern[0].length * m_effectiveScale;
    if (first != 0.0) {
        m_startOffset = (length - (k * scaledPeriod - first)) * 0.5;
    } else {
        // A dot on the start: the first and last gaps take half the leftover each.
        const double second =
                m_pattern.size() > 1 ? std::fabs(m_pattern[1].length * m_effectiveScale) : 0.0;
        m_startOffset = -(leftover + 2.0 * second) * 0.5;
    }
    m_repetitions = static_cast<int>(k);
    return true;
}

void KtGiLinetypeApplierImpl::generate()
{
    const double upper = m_interval.upperBound();
    const int n = static_cast<int>(m_pattern.size());
    double cur = m_interval.lowerBound();
    for (int r = 0; r < m_repetitions; ++r) {
        bool previousZero = false;
        for (int j = 0; j < n; ++j) {
            if (m_pTaker->abortGeneration())
                return;
            const KtGiLinetypeDash &element = m_pattern[static_cast<std::size_t>(j)];
            const bool zero = std::fabs(element.length) < kLinetypeZero;
            // Two dots in a row look like one, unless the second brings a shape.
            if (zero && previousZero
                && !((element.flags & KtGiLinetypeDash::kShape) && element.shapeNumber != 0))
                continue;
            if (r == 0 && j == 0 && m_startOffset > 0.0) {
                double end = advance(cur, m_startOffset);
                trimParamByUpperBound(end, upper);
                m_pTaker->dash(cur, end, -1);
                cur = end;
            } else if (j == n - 1 && r == m_repetitions - 1 && m_startOffset < 0.0) {
                // The final dot below stands for the last element.
                break;
            } else if (r == 0 && j == 1 && m_startOffset < 0.0) {
                cur = advance(cur, -m_startOffset);
            } else {
                const double d = element.length * m_effectiveScale;
                if (d > 0.0) {
                    double end = advance(cur, d);
                    trimParamByUpperBound(end, upper);
                    m_pTaker->dash(cur, end, -1);
                    cur = end;
                } else if (d < 0.0) {
                    cur = advance(cur, -d);
                } else {
                    m_pTaker->dot(cur, -1);
                }
            }
            if (carriesItem(element)) {
                KtGiLinetypeDash scaled = element;
                scaled.scale *= m_effectiveScale;
                scaled.offset.x *= m_effectiveScale;
                scaled.offset.y *= m_effectiveScale;
                if (cur <= upper)
                    m_pTaker->text(cur, scaled);
            }
            previousZero = zero;
        }
    }
    if (m_startOffset > 0.0) {
        double end = advance(cur, m_startOffset);
        trimParamByUpperBound(end, upper);
        m_pTaker->dash(cur, end, -1);
    } else if (m_startOffset < 0.0) {
        double end = advance(cur, -m_startOffset);
        trimParamByUpperBound(end, upper);
        m_pTaker->dot(end, -1);
    }
}

bool KtGiLinetypeApplierImpl::apply(const KtGeCurve3d *curve, SegTaker *taker, int mode)
{
    if (!curve || !taker)
        return false;
    curve->getInterval(m_interval);
    if (!m_interval.isBounded())
        _ExceptionMaker(L"eDegenerateGeometry");
    m_pCurve = curve;
    m_pTaker = taker;
    if (mode == 1)
        m_fit = true;
    else if (mode == 0 || mode == 2)
        m_fit = false;

    if (align()) {
        generate();
        return true;
    }
    if (!ltHasDashes())
        return false;
    // Too long for the curve, too many repetitions, or nothing that divides: undivided.
    const double lower = m_interval.lowerBound();
    const double upper = m_interval.upperBound();
    if (std::fabs(lower - upper) <= kLinetypeZero) {
        taker->dot(lower, -1);
    } else if (std::fabs(m_pattern[0].length) < kLinetypeZero && m_pattern.size() >= 2) {
        taker->dot(lower, -1);
        taker->dot(upper, -1);
    } else {
        taker->dash(lower, upper, -1);
    }
    return true;
}
