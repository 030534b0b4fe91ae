// The extended command module's application object and its two command factories.
#pragma once

#include "ITavoCmdApplication.h"
#include "PvAreaBuildInCommand.h"
#include "PvBiCmdsExApp.h"
#include "PvListBuildInCommand.h"
#include "TavoBuildInCommandFactory.h"
#include "TavoCommandStore.h"

/// What both factories share beyond the module's common factory: the names of the command's
/// information record and the starting flag word.
template <class Command> class PvBiCmdsExCommandFactory : public TavoBuildInCommandFactory<Command>
{
public:
    const wchar_t *module() const override { return m_info.moduleName; }

    const wchar_t *globalName() const override { return m_info.globalName; }

    const wchar_t *localName() const override { return m_info.localName; }

    const wchar_t *description() const override { return m_info.description; }

protected:
    PvBiCmdsExCommandFactory(const PvBiCmdsExCmdInfo &info, unsigned int flags)
        : TavoBuildInCommandFactory<Command>(flags), m_info(info)
    {}

    ~PvBiCmdsExCommandFactory() = default;

private:
    const PvBiCmdsExCmdInfo &m_info;
};

/// AREA's factory: may run transparently (flags 1).
class PvAreaCommandFactory final : public PvBiCmdsExCommandFactory<PvAreaBuildInCommand>
{
public:
    PvAreaCommandFactory() : PvBiCmdsExCommandFactory(g_areaCmdInfo, kCmdFlagTransparent) {}
};

/// LIST's factory: takes the pickfirst selection (flags 2).
class PvListCommandFactory final : public PvBiCmdsExCommandFactory<PvListBuildInCommand>
{
public:
    PvListCommandFactory() : PvBiCmdsExCommandFactory(g_listCmdInfo, kCmdFlagUsesPickfirst) {}
};

/// The module's application: it makes the two factories and attaches the entity measurement
/// extensions at initialisation, registers AREA and LIST in the command store, and undoes each
/// of these again.
class PvBiCmdsExCommandApp final : public ITavoCmdApplication
{
public:
    PvBiCmdsExCommandApp() = default;
    ~PvBiCmdsExCommandApp() = default;

    PvBiCmdsExCommandApp(const PvBiCmdsExCommandApp &) = delete;
    PvBiCmdsExCommandApp &operator=(const PvBiCmdsExCommandApp &) = delete;

    /// Makes the AREA and LIST factories, registers the measurement extensions' classes and
    /// attaches the extensions; always true.
    bool initialize() override;
    /// Registers AREA, then LIST, keeping a command already registered under either name; the
    /// store's answers only tell which of them it took.
    void registCommand(ITavoCommandStore *store) override;
    /// Removes "AREA", then "LIST", each only while the store holds this module's factory for
    /// it: a command of that name another module registered first is theirs to remove.
    void unregistCommand(ITavoCommandStore *store) override;
    /// Frees the factories and detaches the extensions; a second call frees nothing.
    void uninitialize() override;
    /// Every message is ignored: 0.
    long sendMessage(TavoCmdAppMsg message, void *first, void *second) override;

    /// The factories; null before initialize and after uninitialize.
    PvAreaCommandFactory *areaFactory() const { return m_areaFactory; }

    PvListCommandFactory *listFactory() const { return m_listFactory; }

private:
    PvAreaCommandFactory *m_areaFactory = nullptr;
    PvListCommandFactory *m_listFactory = nullptr;
    /// Whether the extensions are attached and not yet detached.
    bool m_initialised = false;
    /// Which factories the store took at registration: all that is known of a store that
    /// cannot be asked.
    bool m_areaTaken = false;
    bool m_listTaken = false;
};

/// The module's one application object, made by its static initialisation; the loader reaches
/// it through GetTavoCmdApplication.
PVBICMDSEX_API PvBiCmdsExCommandApp theStateCmdApp;

/// The module's entry: the application object, never null.
PVBICMDSEX_API ITavoCmdApplication *GetTavoCmdApplication();
