// Accessors of the view, viewport and coordinate-system variables of the active view.
#include "PvSysvarViewAccessors.h"

#include "PvSysvarLink.h"

bool ktGetBACKZ(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetCVPORT(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetCVPORT(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetGRIDDISPLAY(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetGRIDDISPLAY(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetGRIDUNIT(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetGRIDUNIT(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetSCREENSIZE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetTARGET(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetUCSFOLLOW(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetUCSFOLLOW(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetUCSICON(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetUCSICON(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetUCSORG(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetUCSVP(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktSetUCSVP(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetUCSXDIR(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetUCSYDIR(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetVIEWCTR(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetVIEWDIR(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetVIEWMODE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetVIEWSIZE(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetVIEWTWIST(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetVSMAX(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetVSMIN(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetWORLDUCS(short, const PvSysvarLink *, void *)
{
    return false;
}
