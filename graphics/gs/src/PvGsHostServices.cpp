#include "PvGsHostServices.h"

PvGsHostServices &PvGsHostServices::instance()
{
    static PvGsHostServices services;
    return services;
}
