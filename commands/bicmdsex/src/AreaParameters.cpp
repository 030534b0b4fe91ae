/*
 * Holds the points of the polygon being measured, the size of the last measurement and the signed
 * totals of the run. Values enter through addArea and addPerimeter, whose sign decides whether the
 * totals grow or shrink, and both copy operations go through copyFrom.
 */
#include "AreaParameters.h"

#include <cmath>

AreaParameters::AreaParameters() = default;

AreaParameters::~AreaParameters() = default;

AreaParameters::AreaParameters(const AreaParameters &other) : EntityParameters()
{
    copyFrom(other);
}

AreaParameters &AreaParameters::operator=(const AreaParameters &other)
{
    copyFrom(other);
    return *this;
}

void AreaParameters::setArea(const KtArray<KtGePoint3d> &points)
{
    if (&points != &m_points)
        m_points = points;
}

void AreaParameters::getArea(KtArray<KtGePoint3d> &points) const
{
    if (&points != &m_points)
        points = m_points;
}

void AreaParameters::addPoint(const KtGePoint3d &point)
{
    m_points.append(point);
}

// The last area is kept without its sign, the total with it: addArea(50) followed by addArea(-20)
// leaves a last area of 20 and a total of 30.
void AreaParameters::addArea(double value)
{
    m_area = std::fabs(value);
    m_totalArea += value;
    m_hasArea = true;
}

void AreaParameters::addPerimeter(double value)
{
    m_perimeter = std::fabs(value);
    m_totalPerimeter += value;
}

void AreaParameters::getTotalArea(double &value) const
{
    value = m_totalArea;
}

void AreaParameters::getTotalPerimeter(double &value) const
{
    value = m_totalPerimeter;
}

void AreaParameters::copyFrom(const AreaParameters &other)
{
    if (&other == this)
        return;
    // Only the pointer is copied, so both blocks refer to the same list afterwards. The cast is
    // needed because GetListData is not const; it changes nothing in the source.
    SetListData(const_cast<AreaParameters &>(other).GetListData());
    m_points = other.m_points;
    m_hasArea = other.m_hasArea;
    m_area = other.m_area;
    m_perimeter = other.m_perimeter;
    m_totalArea = other.m_totalArea;
    m_totalPerimeter = other.m_totalPerimeter;
}
