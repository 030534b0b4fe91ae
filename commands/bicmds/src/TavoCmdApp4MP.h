// The application object of the built-in command module and its twelve command factories.
#pragma once

#include "PvDistCmd.h"
#include "Tavo3dOrbitCmd.h"
#include "TavoAuditCmd.h"
#include "TavoBuildInCommandFactory.h"
#include "TavoCmdApp.h"
#include "TavoDxfinCmd.h"
#include "TavoMPCmds.h"
#include "TavoModelCmd.h"
#include "TavoOpenDwgCmd.h"
#include "TavoPanCmd.h"
#include "TavoRecoverCmd.h"
#include "TavoSysvarCmd.h"
#include "TavoViewResCmd.h"
#include "TavoZoomCmd.h"

/// The module name every factory of this module answers.
constexpr const wchar_t *kPvBiCmdsModuleName = L"PvBiCmds.dll";

/// What the twelve factories share beyond the module's common factory: the module name. Names
/// and description are the concrete factory's constants; the flag word starts empty.
template <class Command> class PvBICommandFactory : public TavoBuildInCommandFactory<Command>
{
public:
    const wchar_t *module() const override { return kPvBiCmdsModuleName; }

protected:
    PvBICommandFactory() = default;
    ~PvBICommandFactory() = default;
};

#define PV_BICMDS_FACTORY(Factory, Command, global, local, text)                                   \
    class Factory final : public PvBICommandFactory<Command>                                       \
    {                                                                                              \
    public:                                                                                        \
        const wchar_t *globalName() const override { return global; }                              \
        const wchar_t *localName() const override { return local; }                                \
        const wchar_t *description() const override { return text; }                               \
    }

PV_BICMDS_FACTORY(TavoSysvarCmdFactory, TavoSysvarCmd, L"SYSTEMVAR", L"SYSTEMVAR", L"SYSTEMVAR");
PV_BICMDS_FACTORY(Tavo3dOrbitCommandFactory, Tavo3dOrbitCommand, L"3DORBIT", L"3DORBIT",
                  L"Internal Command 3DORBIT");
PV_BICMDS_FACTORY(TavoAuditCmdFactory, TavoAuditCmd, L"AUDIT", L"audit", L"audit current database");
PV_BICMDS_FACTORY(TavoRecoverCmdFactory, TavoRecoverCmd, L"RECOVER", L"recover",
                  L"recover a drawing file");
PV_BICMDS_FACTORY(TavoOpenDwgCmdFactory, TavoOpenDwgCmd, L"OPEN", L"open", L"open a drawing file");
PV_BICMDS_FACTORY(TavoViewResCmdFactory, TavoViewResCmd, L"VIEWRES", L"VIEWRES",
                  L"Internal Command VIEWRES");
PV_BICMDS_FACTORY(TavoDxfinCmdFactory, TavoDxfinCmd, L"DXFIN", L"DXFIN", L"Internal Command DXFIN");
PV_BICMDS_FACTORY(TavoModelCmdFactory, TavoModelCmd, L"MODEL", L"MODEL", L"Internal Command MODEL");
PV_BICMDS_FACTORY(TavoZoomCmdFactory, TavoZoomCmd, L"ZOOM", L"ZOOM", L"Internal Command ZOOM");
PV_BICMDS_FACTORY(TavoPanCmdFactory, TavoPanCmd, L"PAN", L"PAN", L"Internal Command PAN");
PV_BICMDS_FACTORY(TavoOsnapCmdFactory, TavoOsnapCmd, L"OSNAP", L"OSNAP", L"Internal Command OSNAP");
PV_BICMDS_FACTORY(PvDistCommandFactory, PvDistBuildInCommand, L"DIST", L"DIST",
                  L"Internal Command DIST");

#undef PV_BICMDS_FACTORY

/// The module's application: it holds the twelve factories and registers them in the command
/// store at start-up, SYSTEMVAR in the store's system-variable slot and the others by name.
class PvBICommandApp4MP final : public PvBICommandApp
{
public:
    PvBICommandApp4MP();

    /// The store's answers are ignored: a name already taken keeps its earlier factory.
    void registCommand(ITavoCommandStore *store) override;
    /// Removes the system-variable command and the eleven commands by global name, each only
    /// while the store still holds this module's factory for it.
    void unregistCommand(ITavoCommandStore *store) override;

    /// The factories by name, for the module's own use and its tests.
    ITavoCommandFactory *sysvarFactory() { return &m_sysvar; }

private:
    /// Whether the store holds factory under its global name (or, for the system-variable
    /// command, in its slot).
    bool holds(ITavoCommandStore *store, ITavoCommandFactory *factory) const;

    static constexpr int kNamedCount = 11;

    TavoSysvarCmdFactory m_sysvar;
    Tavo3dOrbitCommandFactory m_orbit;
    TavoAuditCmdFactory m_audit;
    TavoRecoverCmdFactory m_recover;
    TavoOpenDwgCmdFactory m_open;
    TavoViewResCmdFactory m_viewRes;
    TavoDxfinCmdFactory m_dxfin;
    TavoModelCmdFactory m_model;
    TavoZoomCmdFactory m_zoom;
    TavoPanCmdFactory m_pan;
    TavoOsnapCmdFactory m_osnap;
    PvDistCommandFactory m_dist;
    /// The factories registered by name, in registration order.
    ITavoCommandFactory *m_named[kNamedCount];
    /// Which factories the store took at registration: what a store that cannot be asked
    /// still holds of this module (the system-variable command last).
    bool m_taken[kNamedCount + 1] = {};
};
