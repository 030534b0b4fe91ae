// The flat editor functions that the input layer and the interface layer call.

#include "KtEdFlatFunctions.h"

#include "KtEdPrompt.h"
#include "PvSysvarValue.h"
#include "TavoAcquireInput.h"
#include "TavoActiveDocument.h"
#include "TavoPromptStatus.h"
#include "TavoRtCodes.h"

namespace {

// Answers through the hook when it is set, else RTERROR.
template <typename Hook, typename... Args> int flatFunctionCall(const Hook &hook, Args... args)
{
    return hook ? hook(args...) : RTERROR;
}

} // namespace

KtEdFlatFunctionHooks &ktedFlatFunctionHooks()
{
    static KtEdFlatFunctionHooks hooks;
    return hooks;
}

int ktedInitGet(int controls, const wchar_t *keywords)
{
    return flatFunctionCall(ktedFlatFunctionHooks().initGet, controls, keywords);
}

int ktedGetInt(const wchar_t *prompt, int *result)
{
    return flatFunctionCall(ktedFlatFunctionHooks().getInt, prompt, result);
}

int ktedGetReal(const wchar_t *prompt, double *result)
{
    return flatFunctionCall(ktedFlatFunctionHooks().getReal, prompt, result);
}

int ktedGetPoint(const double *base, const wchar_t *prompt, double *result)
{
    return flatFunctionCall(ktedFlatFunctionHooks().getPoint, base, prompt, result);
}

int ktedGetAngle(const double *base, const wchar_t *prompt, double *result)
{
    return flatFunctionCall(ktedFlatFunctionHooks().getAngle, base, prompt, result);
}

int ktedGetDist(const double *base, const wchar_t *prompt, double *result)
{
    return flatFunctionCall(ktedFlatFunctionHooks().getDist, base, prompt, result);
}

int ktedGetCorner(const double *base, const wchar_t *prompt, double *result)
{
    return flatFunctionCall(ktedFlatFunctionHooks().getCorner, base, prompt, result);
}

int ktedGetOrient(const double *base, const wchar_t *prompt, double *result)
{
    return flatFunctionCall(ktedFlatFunctionHooks().getOrient, base, prompt, result);
}

int ktedGetKword(const wchar_t *prompt, wchar_t *result)
{
    return flatFunctionCall(ktedFlatFunctionHooks().getKword, prompt, result);
}

int ktedGetInput(wchar_t *result)
{
    return flatFunctionCall(ktedFlatFunctionHooks().getInput, result);
}

int ktedPromptImpl(const wchar_t *text)
{
    if (const auto &hook = ktedFlatFunctionHooks().promptImpl)
        return hook(text);
    // Nothing to print is no failure.
    return text && *text ? ktedPrompt(text) : int(RTNORM);
}

int ktedGrRead(int track, int *type, resbuf *result)
{
    return flatFunctionCall(ktedFlatFunctionHooks().grRead, track, type, result);
}

int ktedTranslateRTState(int status)
{
    switch (status) {
    case Tavo::RTNONE:
    case Tavo::RTNORMAL:
    case Tavo::RTKWORD:
    case Tavo::RTCANCELLED:
        return status;
    default:
        break;
    }
    return status >= 0 && status <= Tavo::RTKWORDLAST ? int(Tavo::RTKWORD) : int(Tavo::RTFAILED);
}

bool ktedIsTextEval()
{
    short value = 0;
    return tavoGetShortSysvar(L"TEXTEVAL", value) && value != 0;
}

bool ktedWasCanceled()
{
    const TavoAcquireInput *input = GetActiveAI();
    return input && input->wasCanceled();
}

bool ktedWasNullInput()
{
    const TavoAcquireInput *input = GetActiveAI();
    return input && input->wasNullInput();
}

int ktedFindFile(const wchar_t *name, wchar_t *result)
{
    return flatFunctionCall(ktedFlatFunctionHooks().findFile, name, result);
}

int ktedHelp(const wchar_t *topic, int command)
{
    return flatFunctionCall(ktedFlatFunctionHooks().help, topic, command);
}

int ktedCommand(int type, ...)
{
    const auto &hook = ktedFlatFunctionHooks().command;
    if (!hook)
        return RTERROR;
    va_list args;
    va_start(args, type);
    const int result = hook(type, args);
    va_end(args);
    return result;
}

int ktedGetVar(const wchar_t *name, resbuf *value)
{
    return flatFunctionCall(ktedFlatFunctionHooks().getVar, name, value);
}

int ktedSetVar(const wchar_t *name, const resbuf *value)
{
    return flatFunctionCall(ktedFlatFunctionHooks().setVar, name, value);
}
