// Numeric containers.

#include "NumericContainers.h"

bool IntContainer::isValueBelongToInterval()
{
    return isThisValueBelongToInterval(get());
}

IntContainer::~IntContainer() = default;

bool RealContainer::isValueBelongToInterval()
{
    return isThisValueBelongToInterval(get());
}

RealContainer::~RealContainer() = default;

bool DistanceContainer::isValueBelongToInterval()
{
    return isThisValueBelongToInterval(get());
}

DistanceContainer::~DistanceContainer() = default;

bool AngleContainer::isValueBelongToInterval()
{
    return isThisValueBelongToInterval(get());
}

AngleContainer::~AngleContainer() = default;
