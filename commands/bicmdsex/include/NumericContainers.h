// Numeric containers: a container that also checks its value against an interval.
#pragma once

#include "PvBiCmdsExApi.h"

#include "ContainerBase.h"
#include "IntervalControl.h"

/// An integer with an exact interval check. Nothing configured, every value belongs.
class PVBICMDSEX_API_CXX IntContainer : public ContainerBase<int>, public IntervalControl<int>
{
public:
    /// Whether the held value (the empty value 0 while empty) belongs to the interval.
    bool isValueBelongToInterval() override;
    ~IntContainer() override;
};

/// A real with an interval check that takes values within 1e-15 as equal.
class PVBICMDSEX_API_CXX RealContainer : public ContainerBase<double>, public DoubleIntervalControl
{
public:
    /// Whether the held value (0.0 while empty) belongs to the interval.
    bool isValueBelongToInterval() override;
    ~RealContainer() override;
};

/// A distance, checked as a real is.
class PVBICMDSEX_API_CXX DistanceContainer : public ContainerBase<double>,
                                             public DoubleIntervalControl
{
public:
    /// Whether the held value (0.0 while empty) belongs to the interval.
    bool isValueBelongToInterval() override;
    ~DistanceContainer() override;
};

/// An angle in radians: the value is reduced to a non-negative angle before the check, which
/// takes angles within 5e-6 as equal.
class PVBICMDSEX_API_CXX AngleContainer : public ContainerBase<double>, public AngleIntervalControl
{
public:
    /// Whether the held angle (0.0 while empty), reduced by whole turns, belongs to the interval.
    bool isValueBelongToInterval() override;
    ~AngleContainer() override;
};
