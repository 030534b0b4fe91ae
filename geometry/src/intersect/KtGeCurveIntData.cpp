// The records a curve/curve intersection fills.
#include "KtGeCurveIntData.h"

#include "KtGeImpInterval.h"

#include <utility>

namespace {

// Every list starts empty with a grow length of 8.
constexpr int kGrow = 8;

} // namespace

KtGeCurveIntData::KtGeCurveIntData()
    : m_bReversed(false),
      m_points(0, kGrow),
      m_tolerances(0, kGrow),
      m_params1(0, kGrow),
      m_params2(0, kGrow),
      m_configs1(0, kGrow),
      m_configs2(0, kGrow),
      m_overlapRanges(0, kGrow),
      m_overlapDirections(0, kGrow)
{}

KtGeCurveIntData::KtGeCurveIntData(const KtGeCurveIntData &source)
    : m_bReversed(source.m_bReversed),
      m_points(source.m_points),
      m_tolerances(source.m_tolerances),
      m_params1(source.m_params1),
      m_params2(source.m_params2),
      m_configs1(source.m_configs1),
      m_configs2(source.m_configs2),
      m_overlapRanges(0, kGrow),
      m_overlapDirections(source.m_overlapDirections)
{
    // Each record owns its range copies, so a copied record must not share them: the first
    // record destroyed would leave the other with dangling pointers.
    for (const KtGeImpInterval *range : source.m_overlapRanges)
        m_overlapRanges.append(range ? new KtGeImpInterval(*range) : nullptr);
}

KtGeCurveIntData &KtGeCurveIntData::operator=(const KtGeCurveIntData &source)
{
    if (this == &source)
        return *this;
    KtGeCurveIntData fresh(source);
    for (KtGeImpInterval *range : m_overlapRanges)
        delete range;
    m_overlapRanges.setLogicalLength(0);
    m_bReversed = fresh.m_bReversed;
    m_points = fresh.m_points;
    m_tolerances = fresh.m_tolerances;
    m_params1 = fresh.m_params1;
    m_params2 = fresh.m_params2;
    m_configs1 = fresh.m_configs1;
    m_configs2 = fresh.m_configs2;
    m_overlapDirections = fresh.m_overlapDirections;
    // Hand the fresh copies over rather than copying them again.
    m_overlapRanges = fresh.m_overlapRanges;
    fresh.m_overlapRanges.setLogicalLength(0);
    return *this;
}

KtGeCurveIntData::~KtGeCurveIntData()
{
    for (KtGeImpInterval *range : m_overlapRanges)
        delete range;
}

bool KtGeCurveIntData::operator==(const KtGeCurveIntData &other) const
{
    if (m_bReversed != other.m_bReversed || m_points.length() != other.m_points.length())
        return false;
    for (int i = 0; i < m_points.length(); ++i) {
        if (!m_points[i].isEqualTo(other.m_points[i], KtGeContext::gTol))
            return false;
    }
    return m_tolerances == other.m_tolerances && m_params1 == other.m_params1
           && m_params2 == other.m_params2 && m_configs1 == other.m_configs1
           && m_configs2 == other.m_configs2;
}

void KtGeCurveIntData::addIntPoint(const KtGePoint3d &point, double param1, double param2,
                                   KtGe::KtGeXConfig config1, KtGe::KtGeXConfig config2, double tol)
{
    m_points.append(point);
    m_params1.append(param1);
    m_params2.append(param2);
    m_configs1.append(config1);
    m_configs2.append(config2);
    m_tolerances.append(tol);
}

void KtGeCurveIntData::setIntPoint(int index, const KtGePoint3d &point, double param1,
                                   double param2, KtGe::KtGeXConfig config1,
                                   KtGe::KtGeXConfig config2, double tol)
{
    // An entry needs a row in all six lists; overlap end points have one only in the first.
    if (index < 0 || index >= m_params1.length() || index >= m_points.length())
        return;
    m_points[index] = point;
    m_params1[index] = param1;
    m_params2[index] = param2;
    m_configs1[index] = config1;
    m_configs2[index] = config2;
    m_tolerances[index] = tol;
}

void KtGeCurveIntData::swapIntPoint(int i, int j)
{
    const int count =
            m_params1.length() < m_points.length() ? m_params1.length() : m_points.length();
    if (i == j || i < 0 || j < 0 || i >= count || j >= count)
        return;
    std::swap(m_points[i], m_points[j]);
    std::swap(m_params1[i], m_params1[j]);
    std::swap(m_params2[i], m_params2[j]);
    std::swap(m_configs1[i], m_configs1[j]);
    std::swap(m_configs2[i], m_configs2[j]);
    std::swap(m_tolerances[i], m_tolerances[j]);
}

void KtGeCurveIntData::getIntParams(int index, double &param1, double &param2) const
{
    if (index < 0 || index >= m_params1.length())
        return;
    param1 = m_params1[index];
    param2 = m_params2[index];
}

void KtGeCurveIntData::getIntConfigs(int index, KtGe::KtGeXConfig &config1,
                                     KtGe::KtGeXConfig &config2) const
{
    if (index < 0 || index >= m_configs1.length())
        return;
    config1 = m_configs1[index];
    config2 = m_configs2[index];
}

void KtGeCurveIntData::reverseOrder()
{
    std::swap(m_params1, m_params2);
    std::swap(m_configs1, m_configs2);
}

void KtGeCurveIntData::addOverlap(const KtGeImpInterval &range1, const KtGeImpInterval &range2,
                                  const KtGePoint3d &point1, const KtGePoint3d &point2,
                                  bool sameDirection)
{
    if (m_bReversed && !sameDirection) {
        m_points.append(point2);
        m_points.append(point1);
    } else {
        m_points.append(point1);
        m_points.append(point2);
    }
    if (m_bReversed) {
        m_overlapRanges.append(new KtGeImpInterval(range2));
        m_overlapRanges.append(new KtGeImpInterval(range1));
    } else {
        m_overlapRanges.append(new KtGeImpInterval(range1));
        m_overlapRanges.append(new KtGeImpInterval(range2));
    }
    m_overlapDirections.append(sameDirection ? 1 : 0);
}

int KtGeCurveIntData::numOverlap() const
{
    return m_overlapDirections.length();
}

void KtGeCurveIntData::getOverlap(int, KtGeImpInterval &, KtGeImpInterval &, KtGePoint3d &,
                                  KtGePoint3d &, bool &) const
{
    // Overlap records are not read back.
}
