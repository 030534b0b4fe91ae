// The point requests of the input requester and the geometry they share.

#include "KtGePoint3d.h"
#include "TavoAcquireInput.h"
#include "TavoPromptStatus.h"

int TavoAcquireInput::getPoint(double *)
{
    return Tavo::RTFAILED;
}

int TavoAcquireInput::getPointLA(double *)
{
    return Tavo::RTFAILED;
}

int TavoAcquireInput::getPointLA(const double *, double *)
{
    return Tavo::RTFAILED;
}

int TavoAcquireInput::_getPoint(double *, ITavoCoreUIOContext *)
{
    return Tavo::RTFAILED;
}

int TavoAcquireInput::_getPointLA(double *, ITavoCoreUIOContext *)
{
    return Tavo::RTFAILED;
}

bool TavoAcquireInput::isPointInLimits(const KtGePoint3d &, ITavoViewport *) const
{
    return true;
}

bool TavoAcquireInput::calculatePointByLength(double, const double *, double *, bool)
{
    return false;
}

bool TavoAcquireInput::calculatePointByBaseAngleAndLength(double, double *, bool)
{
    return false;
}

bool TavoAcquireInput::calculatePointByBaseAngle(const double *, double *, bool)
{
    return false;
}

void TavoAcquireInput::_addTTPoint(ITavoCoreUIOContext *) {}

int TavoAcquireInput::_getTemporaryTrackPoint(double *, ITavoCoreUIOContext *)
{
    return Tavo::RTFAILED;
}
