/*
 * Defines the module-wide application pointer, the do-nothing base behaviour behind it and two
 * getters; GetTavoCmdApplication goes through GetBICApp, so both give the same pointer, null until
 * one is set.
 */
#include "TavoCmdApp.h"

#include "PvBiCmds.h"

PvBICommandApp *g_spBICApp = nullptr;

PvBICommandApp::~PvBICommandApp() = default;

bool PvBICommandApp::initialize()
{
    return true;
}

void PvBICommandApp::registCommand(ITavoCommandStore *) {}

void PvBICommandApp::unregistCommand(ITavoCommandStore *) {}

void PvBICommandApp::uninitialize() {}

long PvBICommandApp::sendMessage(TavoCmdAppMsg, void *, void *)
{
    return 0;
}

PVBICMDS_API ITavoCmdApplication *GetBICApp()
{
    return g_spBICApp;
}

PVBICMDS_API ITavoCmdApplication *GetTavoCmdApplication()
{
    return GetBICApp();
}
