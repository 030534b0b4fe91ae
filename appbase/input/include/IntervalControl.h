// Value intervals: whether a value entered by the user is acceptable to an interactive command.
#pragma once

#include "KtArray.h"
#include "PvAppBaseExport.h"

/// The acceptable values of one input: an optional lower and upper bound, each open or closed,
/// values that never belong, and a list of the only values that belong. Inverted, the values
/// outside the bounds are the accepted ones; a closed bound then accepts the bound value itself.
/// The comparisons of this template are exact; the input containers that derive from it test
/// their own current value in isValueBelongToInterval.
template <class T> class IntervalControl
{
public:
    IntervalControl() : m_excluded(0, 8), m_onlyValues(0, 8) {}

    virtual ~IntervalControl() = default;

    /// Whether value belongs: the only values decide when there are any; else the bounds (none
    /// accepts every value), the inversion and then the excluded values, compared exactly.
    virtual bool isThisValueBelongToInterval(T value);
    /// Whether the container's current value belongs.
    virtual bool isValueBelongToInterval() = 0;

    virtual bool isGreaterThan(const T &a, const T &b) { return a > b; }

    virtual bool isEqualToOrGreaterThan(const T &a, const T &b) { return a >= b; }

    virtual bool isLessThan(const T &a, const T &b) { return a < b; }

    virtual bool isEqualToOrLessThan(const T &a, const T &b) { return a <= b; }

    virtual bool isEqualTo(const T &a, const T &b) { return a == b; }

    /// Sets both bounds and marks them present.
    void setInterval(T maximum, bool maximumClosed, T minimum, bool minimumClosed)
    {
        setMaximum(maximum, maximumClosed);
        setMinimum(minimum, minimumClosed);
    }

    void setMaximum(T maximum, bool closed)
    {
        m_maximum = maximum;
        m_maximumClosed = closed;
        m_hasMaximum = true;
    }

    void setMinimum(T minimum, bool closed)
    {
        m_minimum = minimum;
        m_minimumClosed = closed;
        m_hasMinimum = true;
    }

    /// Appends value to the values that never belong.
    void addNotEqualValue(T value) { m_excluded.append(value); }

    /// Appends value to the only values that belong; while there are any, the bounds and the
    /// excluded values are not consulted.
    void addOnlyValue(T value) { m_onlyValues.append(value); }

    void setInverted(bool inverted) { m_inverted = inverted; }

    bool isInverted() const { return m_inverted; }

    T maximum() const { return m_maximum; }

    bool hasMaximum() const { return m_hasMaximum; }

    bool isMaximumClosed() const { return m_maximumClosed; }

    T minimum() const { return m_minimum; }

    bool hasMinimum() const { return m_hasMinimum; }

    bool isMinimumClosed() const { return m_minimumClosed; }

    const KtArray<T> &notEqualValues() const { return m_excluded; }

    const KtArray<T> &onlyValues() const { return m_onlyValues; }

protected:
    bool m_inverted = false;
    T m_maximum = T();
    bool m_hasMaximum = false;
    bool m_maximumClosed = true;
    T m_minimum = T();
    bool m_hasMinimum = false;
    bool m_minimumClosed = true;
    KtArray<T> m_excluded;
    /// When not empty, exactly these values belong.
    KtArray<T> m_onlyValues;
};

template <class T> bool IntervalControl<T>::isThisValueBelongToInterval(T value)
{
    if (m_onlyValues.length() > 0) {
        for (int i = 0; i < m_onlyValues.length(); ++i) {
            if (m_onlyValues[i] == value)
                return true;
        }
        return false;
    }
    // Inverted, a closed bound keeps its value on the accepted side, which is now outside: the
    // inside test uses each flag the other way round.
    const bool minimumClosed = m_inverted ? !m_minimumClosed : m_minimumClosed;
    const bool maximumClosed = m_inverted ? !m_maximumClosed : m_maximumClosed;
    bool lower = false;
    if (m_hasMinimum)
        lower = minimumClosed ? isEqualToOrGreaterThan(value, m_minimum)
                              : isGreaterThan(value, m_minimum);
    bool upper = false;
    if (m_hasMaximum)
        upper = maximumClosed ? isEqualToOrLessThan(value, m_maximum)
                              : isLessThan(value, m_maximum);
    bool inside = true;
    if (m_hasMinimum && m_hasMaximum)
        inside = lower && upper;
    else if (m_hasMinimum)
        inside = lower;
    else if (m_hasMaximum)
        inside = upper;
    bool result = m_inverted ? !inside : inside;
    if (result) {
        for (int i = 0; i < m_excluded.length(); ++i) {
            if (m_excluded[i] == value) {
                result = false;
                break;
            }
        }
    }
    return result;
}

extern template class PVAPPBASE_EXPORT IntervalControl<double>;

/// An interval of reals: equality within a tolerance (1e-15 at construction); greater and less
/// are strict and ignore it, so an open bound refuses only the bound value itself.
class PVAPPBASE_EXPORT DoubleIntervalControl : public IntervalControl<double>
{
public:
    DoubleIntervalControl();
    ~DoubleIntervalControl() override;

    bool isGreaterThan(const double &a, const double &b) override;
    bool isEqualToOrGreaterThan(const double &a, const double &b) override;
    bool isLessThan(const double &a, const double &b) override;
    bool isEqualToOrLessThan(const double &a, const double &b) override;
    /// |a - b| within the tolerance.
    bool isEqualTo(const double &a, const double &b) override;

    virtual void setTolerance(double tolerance);
    virtual double getTolerance() const;

protected:
    double m_tolerance = 1e-15;
};

/// An interval of angles (radians): every angle given is first reduced by whole turns to a
/// non-negative value; the tolerance is 5e-6. No wrap-around is made: a minimum above the
/// maximum admits no angle unless the control is inverted.
class PVAPPBASE_EXPORT AngleIntervalControl : public DoubleIntervalControl
{
public:
    AngleIntervalControl();
    ~AngleIntervalControl() override;

    /// The first angle becomes the maximum, the second the minimum; both are present.
    void setInterval(double first, bool firstClosed, double second, bool secondClosed);
    void setMaximum(double angle, bool closed);
    void setMinimum(double angle, bool closed);
    void addNotEqualValue(double angle);
    void addOnlyValue(double angle);
    bool isThisValueBelongToInterval(double angle) override;
};
