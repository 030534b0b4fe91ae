// The inputs of the selection prompt that ask for a window, polygon, fence or group name.

#include "TavoEntitySelectorInput.h"

#include "TavoAcquireInput.h"
#include "TavoEntSelectParameter.h"
#include "TavoPromptStatus.h"

TavoEntitySelectorInput *
TavoEntitySelectorInput::createSelectorInput(int selType, TavoAcquireInput *requester,
                                             TavoEntSelectParameter *parameter)
{
    switch (selType) {
    case 13:
        return new TavoEntityWindowSelectorInput(requester, parameter);
    case 15:
        return new TavoEntityCrossSelectorInput(requester, parameter);
    case 16:
        return new TavoEntityBoxSelectorInput(requester, parameter);
    case 18:
        return new TavoEntityFenceSelectorInput(requester, parameter);
    case 19:
        return new TavoEntityWPolygonSelectorInput(requester, parameter);
    case 20:
        return new TavoEntityCPolygonSelectorInput(requester, parameter);
    case 21:
        return new TavoEntityGroupSelectorInput(requester, parameter);
    case 14:
    case 17:
    case 22:
        return new TavoEntityDummySelectorInput(requester, parameter);
    default:
        return new TavoEntityDefaultSelectorInput(requester, parameter);
    }
}

void TavoEntitySelectorInput::syncSelectorParam(int, int, int, unsigned, unsigned, bool) {}

int TavoEntitySelectorInput::askWindowInput(TavoEntSelector *)
{
    return Tavo::RTFAILED;
}

int TavoEntitySelectorInput::_doWindow(TavoAcquireInput *, int &status)
{
    status = Tavo::RTFAILED;
    return status;
}

int TavoEntitySelectorInput::askFenceOrPolygon(TavoEntSelector *)
{
    return Tavo::RTFAILED;
}

int TavoEntitySelectorInput::_doPolygonOrFence(TavoAcquireInput *, int, int &status)
{
    status = Tavo::RTFAILED;
    return status;
}

void TavoEntitySelectorInput::storeInputPoints(TavoEntSelector *) const {}

int TavoEntityWindowSelectorInput::askInput(TavoEntSelector *selector)
{
    return askWindowInput(selector);
}

int TavoEntityCrossSelectorInput::askInput(TavoEntSelector *selector)
{
    return askWindowInput(selector);
}

int TavoEntityBoxSelectorInput::askInput(TavoEntSelector *selector)
{
    return askWindowInput(selector);
}

int TavoEntityFenceSelectorInput::askInput(TavoEntSelector *)
{
    return Tavo::RTFAILED;
}

int TavoEntityWPolygonSelectorInput::askInput(TavoEntSelector *selector)
{
    return askFenceOrPolygon(selector);
}

int TavoEntityCPolygonSelectorInput::askInput(TavoEntSelector *selector)
{
    return askFenceOrPolygon(selector);
}

int TavoEntityGroupSelectorInput::askInput(TavoEntSelector *)
{
    return Tavo::RTNORMAL;
}

int TavoEntityDummySelectorInput::askInput(TavoEntSelector *)
{
    return Tavo::RTNORMAL;
}

int TavoEntityDefaultSelectorInput::askInput(TavoEntSelector *)
{
    return Tavo::RTNORMAL;
}
