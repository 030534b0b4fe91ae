#include "TavoCmdApp4MP.h"

#include "TavoCmdLifecycleService.h"

#include <memory>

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
    m_taken[kNamedCount] = store->registSysVarCommand(&m_sysvar) == TavoCmd::kCmdRegistered;
    for (int i = 0; i < kNamedCount; ++i) {
        const TavoCmd::CmdStoreResult result =
                store->registCommand(m_named[i], TavoCmd::kKeepRegistered);
        m_taken[i] = result == TavoCmd::kCmdRegistered || result == TavoCmd::kCmdReplaced;
    }
}

bool PvBICommandApp4MP::holds(ITavoCommandStore *store, ITavoCommandFactory *factory) const
{
    const bool sysvar = factory == &m_sysvar;
    TavoCommandStoreImpl *known = TavoCommandStoreImpl::GetInstance();
    if (known == nullptr || store != static_cast<ITavoCommandStore *>(known)) {
        // A store that cannot be asked: what it took at registration is all that is known.
        for (int i = 0; i < kNamedCount; ++i)
            if (m_named[i] == factory)
                return m_taken[i];
        return sysvar && m_taken[kNamedCount];
    }
    if (sysvar)
        return known->sysVarCommandFactory() == factory;
    // Undefined commands count: the module's factory stays its own while the user undefines it.
    const int index = known->findCommandIndexByGlobalName(
            TavoCommandStoreImpl::_MakeKeyUpperCase(factory->globalName()).c_str());
    std::unique_ptr<TavoCmdLifecycleService> service(known->findCommandByIndex(index, true));
    auto *builtIn = dynamic_cast<TavoBuildInCmdLifecycleService *>(service.get());
    return builtIn != nullptr && builtIn->factory() == factory;
}

void PvBICommandApp4MP::unregistCommand(ITavoCommandStore *store)
{
    if (store == nullptr)
        return;
    // A command of the same name that another module or the application registered is theirs
    // to remove: the store removes by name, whoever's factory holds it.
    if (holds(store, &m_sysvar))
        (void)store->unregistSysVarCommand();
    m_taken[kNamedCount] = false;
    for (int i = 0; i < kNamedCount; ++i) {
        if (holds(store, m_named[i]))
            (void)store->unregistCommand(m_named[i]->globalName());
        m_taken[i] = false;
    }
}
