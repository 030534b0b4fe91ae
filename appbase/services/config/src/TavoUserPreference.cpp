// The user-preference record.
#include "TavoUserPreference.h"

TavoUserPreference g_tavoUserPreference;

TavoUserPreference &TavoUserPreference::getUserPreference()
{
    return g_tavoUserPreference;
}

TavoUserPreference &tavoGetUserPreference()
{
    return g_tavoUserPreference;
}
