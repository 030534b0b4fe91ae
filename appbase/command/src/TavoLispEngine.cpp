// The call conventions of the LISP engine's functions.
#include "TavoLispEngine.h"

#include "TavoRtCodes.h"

namespace TavoLispEngine {

int evalResult(bool found, int returned)
{
    if (!found)
        return RTERROR;
    return (returned == 0 || returned == 1 || returned == RTNORM) ? RTNORM : RTNONE;
}

const wchar_t *evalArgument(const wchar_t *expression)
{
    if (expression && expression[0] == L'!')
        return expression + 1;
    return expression;
}

} // namespace TavoLispEngine
