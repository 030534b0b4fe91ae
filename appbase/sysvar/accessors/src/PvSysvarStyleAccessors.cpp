// Accessors of the current colour, linetype, layer, lineweight, styles and plot styles of new objects.
#include "PvSysvarStyleAccessors.h"

#include "PvSysvarLink.h"

bool ktGetCECOLOR(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetCECOLOR(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetCELTYPE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetCELTYPE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetCELWEIGHT(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetCELWEIGHT(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetCLAYER(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetCLAYER(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetCMLEADERSTYLE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetCMLEADERSTYLE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetCMLSTYLE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetCMLSTYLE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetCPLOTSTYLE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetCPLOTSTYLE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetCTABLESTYLE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetCTABLESTYLE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetDEFLPLSTYLE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetDEFLPLSTYLE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetDEFPLSTYLE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetDEFPLSTYLE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetLWDEFAULT(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetLWDEFAULT(short, const PvSysvarLink *, void *)
{
    return false;
}
