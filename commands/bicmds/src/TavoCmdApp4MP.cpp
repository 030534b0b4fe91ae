#include "TavoCmdApp4MP.h"

PvBICommandApp4MP::PvBICommandApp4MP()
{
    m_sysvar.setFlags(kCmdFlagTransparent);
    m_orbit.setFlags(kCmdFlagTransparent | kCmdFlagUsesPickfirst);
    m_zoom.setFlags(kCmdFlagTransparent | kCmdFlagUsesPickfirst | kCmdFlagNotInPerspective);
    m_pan.setFlags(kCmdFlagTransparent | kCmdFlagNotInPerspective);
    m_osnap.setFlags(kCmdFlagTransparent);
    m_dist.setFlags(kCmdFlagTransparent);
}

void PvBICommandApp4MP::registCommand(ITavoCommandStore *store)
{
    if (store == nullptr)
        return;
    (void)store->registSysVarCommand(&m_sysvar);
    ITavoCommandFactory *const named[] = {&m_orbit,   &m_audit, &m_recover, &m_open,
                                          &m_viewRes, &m_dxfin, &m_model,   &m_zoom,
                                          &m_pan,     &m_osnap, &m_dist};
    for (ITavoCommandFactory *factory : named)
        (void)store->registCommand(factory, TavoCmd::kKeepRegistered);
}

void PvBICommandApp4MP::unregistCommand(ITavoCommandStore *store)
{
    if (store == nullptr)
        return;
    (void)store->unregistSysVarCommand();
    const wchar_t *const names[] = {L"3DORBIT", L"AUDIT", L"RECOVER", L"OPEN",
                                    L"VIEWRES", L"DXFIN", L"MODEL",   L"ZOOM",
                                    L"PAN",     L"OSNAP", L"DIST"};
    for (const wchar_t *name : names)
        (void)store->unregistCommand(name);
}
