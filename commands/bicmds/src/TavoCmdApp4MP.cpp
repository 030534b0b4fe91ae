/*
 * Sets up the module's command factories, registers them in a command store and later takes them
 * out again. The constructor fixes the order of m_named; registCommand records in m_taken, under
 * the same index, whether the store accepted each one, and unregistCommand asks holds before each
 * removal.
 */
#include "TavoCmdApp4MP.h"

PvBICommandApp4MP::PvBICommandApp4MP()
    : m_named{&m_orbit, &m_audit, &m_recover, &m_open,  &m_viewRes, &m_dxfin,
              &m_model, &m_zoom,  &m_pan,     &m_osnap, &m_dist}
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
    // The system-variable command takes the last index, 11, after the named ones at 0 to 10.
    m_taken[kNamedCount] = store->registSysVarCommand(&m_sysvar) == TavoCmd::kCmdRegistered;
    for (int i = 0; i < kNamedCount; ++i) {
        const TavoCmd::CmdStoreResult result =
                store->registCommand(m_named[i], TavoCmd::kKeepRegistered);
        m_taken[i] = result == TavoCmd::kCmdRegistered || result == TavoCmd::kCmdReplaced;
    }
}

bool PvBICommandApp4MP::holds(ITavoCommandStore *store, ITavoCommandFactory *factory) const
{
    if (factory == &m_sysvar) {
        // Only the store that GetInstance returns can be asked for its slot; for another one the
        // answer recorded at registration decides.
        TavoCommandStoreImpl *known = TavoCommandStoreImpl::GetInstance();
        if (known == nullptr || store != static_cast<ITavoCommandStore *>(known))
            return m_taken[kNamedCount]; // a store that cannot be asked
        return known->sysVarCommandFactory() == factory;
    }
    bool taken = false;
    for (int i = 0; i < kNamedCount; ++i)
        if (m_named[i] == factory)
            taken = m_taken[i];
    return tavoStoreHoldsFactory(store, factory, taken);
}

void PvBICommandApp4MP::unregistCommand(ITavoCommandStore *store)
{
    if (store == nullptr)
        return;
    // A command of the same name that another module or the application registered is theirs
    // to remove: the store removes by name, whoever's factory holds it.
    if (holds(store, &m_sysvar))
        (void)store->unregistSysVarCommand();
    // Cleared whether or not anything was removed, so that the record does not outlive this
    // registration.
    m_taken[kNamedCount] = false;
    for (int i = 0; i < kNamedCount; ++i) {
        if (holds(store, m_named[i]))
            (void)store->unregistCommand(m_named[i]->globalName());
        m_taken[i] = false;
    }
}
