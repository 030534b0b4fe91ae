// Typed-value parsing, object-snap override keywords and the transparent procedures of the
// user interaction.

#include "TavoInputParsing.h"

#include "TavoTextEditorBuffer.h"
#include "TavoUserInteraction.h"

double pvAngleToRadian(double degrees)
{
    return degrees * 3.141592653589793 / 180.0;
}

const wchar_t *tavoGetCmdStrPrefixStates(const wchar_t *text, std::uint8_t &states)
{
    states = 0;
    return text;
}

int TavoUserInteraction::string2Value(const wchar_t *, int, double out[3])
{
    if (out)
        out[0] = out[1] = out[2] = 0.0;
    return kTypedInvalid;
}

bool TavoUserInteraction::string2Point(const wchar_t *, int, double *)
{
    return false;
}

bool TavoUserInteraction::string2Real(const wchar_t *, int, double &)
{
    return false;
}

bool TavoUserInteraction::string2Int(const wchar_t *, int, int &)
{
    return false;
}

bool TavoUserInteraction::setSubstituteOSnapMode(const wchar_t *, bool)
{
    return false;
}

void TavoUserInteraction::setSubstituteOSnapMode(unsigned) {}

bool TavoUserInteraction::parseStringToTrackingStatus(const wchar_t *)
{
    return false;
}

bool TavoUserInteraction::registerTransparentExecuteProc(const wchar_t *, TransparentProc)
{
    return false;
}

void TavoUserInteraction::unregisterTransparentExecuteProc(const wchar_t *) {}

bool TavoUserInteraction::parseAsTransparentProc(const TavoTextEditorBuffer *, wchar_t *&name,
                                                 int &length, bool)
{
    name = nullptr;
    length = 0;
    return false;
}

void TavoUserInteraction::executeTransparentProc(const wchar_t *) {}

TavoUserInteraction::TransparentProc
TavoUserInteraction::findTransparentExecuteProc(const wchar_t *)
{
    return nullptr;
}
