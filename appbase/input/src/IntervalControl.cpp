// Value intervals of reals and angles.

#include "IntervalControl.h"

#include <cmath>

#include "OrelUnitsFormatter.h"

template class IntervalControl<double>;

DoubleIntervalControl::DoubleIntervalControl() = default;

DoubleIntervalControl::~DoubleIntervalControl() = default;

bool DoubleIntervalControl::isGreaterThan(const double &a, const double &b)
{
    return a > b;
}

bool DoubleIntervalControl::isEqualToOrGreaterThan(const double &a, const double &b)
{
    return isGreaterThan(a, b) || isEqualTo(a, b);
}

bool DoubleIntervalControl::isLessThan(const double &a, const double &b)
{
    return a < b;
}

bool DoubleIntervalControl::isEqualToOrLessThan(const double &a, const double &b)
{
    return isLessThan(a, b) || isEqualTo(a, b);
}

bool DoubleIntervalControl::isEqualTo(const double &a, const double &b)
{
    return std::fabs(a - b) <= m_tolerance;
}

void DoubleIntervalControl::setTolerance(double tolerance)
{
    m_tolerance = tolerance;
}

double DoubleIntervalControl::getTolerance() const
{
    return m_tolerance;
}

AngleIntervalControl::AngleIntervalControl()
{
    m_tolerance = 5e-6;
}

AngleIntervalControl::~AngleIntervalControl() = default;

void AngleIntervalControl::setInterval(double first, bool firstClosed, double second,
                                       bool secondClosed)
{
    setMaximum(first, firstClosed);
    setMinimum(second, secondClosed);
}

void AngleIntervalControl::setMaximum(double angle, bool closed)
{
    DoubleIntervalControl::setMaximum(OrelUnitsFormatter::unsignedNormalizeAngle(angle), closed);
}

void AngleIntervalControl::setMinimum(double angle, bool closed)
{
    DoubleIntervalControl::setMinimum(OrelUnitsFormatter::unsignedNormalizeAngle(angle), closed);
}

void AngleIntervalControl::addNotEqualValue(double angle)
{
    DoubleIntervalControl::addNotEqualValue(OrelUnitsFormatter::unsignedNormalizeAngle(angle));
}

void AngleIntervalControl::addOnlyValue(double angle)
{
    DoubleIntervalControl::addOnlyValue(OrelUnitsFormatter::unsignedNormalizeAngle(angle));
}

bool AngleIntervalControl::isThisValueBelongToInterval(double angle)
{
    return DoubleIntervalControl::isThisValueBelongToInterval(
            OrelUnitsFormatter::unsignedNormalizeAngle(angle));
}
