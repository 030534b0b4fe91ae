// The command application of this library: the factories of CLOSEALL, REGEN, CLOSE, U, UNDO,
// REDO and MREDO, and the command objects of the first three.
#pragma once

#include "ITavoCmdApplication.h"
#include "PvAppBaseExport.h"
#include "TavoCommandStore.h"

class ITavoBuildInCommandContext;
class PvMRedoCommandFactory;
class PvRedoCommandFactory;
class PvUCommandFactory;
class PvUndoCommandFactory;

/// A factory of this library: fixed names, module and description, and a flag word that starts
/// with the given bits.
class PVAPPBASE_EXPORT PvBuildInCommandFactoryBase : public ITavoCommandFactory
{
public:
    unsigned int flags() const override { return m_flags; }

    /// Sets bits when set is true, clears them otherwise.
    void addFlags(unsigned int bits, bool set) override;
    /// "MORVA.exe".
    const wchar_t *module() const override;

    const wchar_t *globalName() const override { return m_name; }

    const wchar_t *localName() const override { return m_name; }

    const wchar_t *description() const override { return m_description; }

protected:
    PvBuildInCommandFactoryBase(const wchar_t *name, const wchar_t *description,
                                unsigned int flags);

private:
    const wchar_t *m_name;
    const wchar_t *m_description;
    unsigned int m_flags;
};

/// Closes every drawing: posts the close-all command to the main window, whose shell asks about
/// unsaved changes. In single-document mode it prints why it refuses and closes nothing. 0.
class PVAPPBASE_EXPORT PvCloseAllBuildInCommand final : public ITavoBuildInCommand
{
public:
    int execute(ITavoBuildInCommandContext *context) override;
};

/// Regenerates the current viewport of the context, then highlights its pickfirst set again with
/// its grips. 0 (nothing done without a context).
class PVAPPBASE_EXPORT PvRegenCommand final : public ITavoBuildInCommand
{
public:
    int execute(ITavoBuildInCommandContext *context) override;
};

/// Closes the current drawing: posts the close-drawing command to the main window (nothing
/// without one) and tells the document's input object. 0.
class PVAPPBASE_EXPORT PvCloseBuildInCommand final : public ITavoBuildInCommand
{
public:
    int execute(ITavoBuildInCommandContext *context) override;
};

/// A factory of this library whose create makes a new Command and whose release deletes it.
template <class Command> class PvBuildInCommandFactory : public PvBuildInCommandFactoryBase
{
public:
    ITavoBuildInCommand *create() override { return new Command(); }

    void release(ITavoBuildInCommand *command) override { delete command; }

protected:
    using PvBuildInCommandFactoryBase::PvBuildInCommandFactoryBase;
};

/// CLOSEALL: flag word 0x10.
class PVAPPBASE_EXPORT PvCloseAllCommandFactory final
    : public PvBuildInCommandFactory<PvCloseAllBuildInCommand>
{
public:
    PvCloseAllCommandFactory();
};

/// REGEN: flag word 0x06 (uses the pickfirst set and highlights it again at the end).
class PVAPPBASE_EXPORT PvRegenCommandFactory final : public PvBuildInCommandFactory<PvRegenCommand>
{
public:
    PvRegenCommandFactory();
};

/// CLOSE: flag word 0.
class PVAPPBASE_EXPORT PvCloseCommandFactory final
    : public PvBuildInCommandFactory<PvCloseBuildInCommand>
{
public:
    PvCloseCommandFactory();
};

/// The command application that this library registers in the command store at start-up. It
/// owns the seven factories from initialize to uninitialize.
class PVAPPBASE_EXPORT TavoBuildInCommandApp final : public ITavoCmdApplication
{
public:
    TavoBuildInCommandApp() = default;
    ~TavoBuildInCommandApp();

    TavoBuildInCommandApp(const TavoBuildInCommandApp &) = delete;
    TavoBuildInCommandApp &operator=(const TavoBuildInCommandApp &) = delete;

    /// Makes the seven factories, keeping those made by an earlier call; true.
    bool initialize() override;
    /// Registers CLOSEALL, REGEN, CLOSE, U, UNDO, REDO and MREDO in that order, each keeping a
    /// command already registered under its name.
    void registCommand(ITavoCommandStore *store) override;
    /// Unregisters "CLOSEALL", "REGEN", "CLOSE", "U", "UNDO", "REDO" and "MREDO" in that order.
    void unregistCommand(ITavoCommandStore *store) override;
    /// Deletes the factories.
    void uninitialize() override;
    /// No message is handled: 0.
    long sendMessage(TavoCmdAppMsg message, void *first, void *second) override;

    /// Makes the application, initialises it and registers its commands in the command store;
    /// false, nothing made, without a command store or when the initialisation fails. A second
    /// call keeps the application made by the first and answers true. Called once by the shell
    /// at start-up, after the document manager and the core user-input module and before the command modules.
    static bool initializeTavoCmds();
    /// Unregisters the commands, uninitialises and deletes the application; nothing when there
    /// is none.
    static void uninitializeTavoCmds();

    /// The application between the two calls above, or null.
    static TavoBuildInCommandApp *instance() { return s_pInstance; }

    PvCloseAllCommandFactory *closeAllFactory() const { return m_pCloseAllFactory; }

    PvRegenCommandFactory *regenFactory() const { return m_pRegenFactory; }

    PvCloseCommandFactory *closeFactory() const { return m_pCloseFactory; }

    PvUCommandFactory *uFactory() const { return m_pUFactory; }

    PvUndoCommandFactory *undoFactory() const { return m_pUndoFactory; }

    PvRedoCommandFactory *redoFactory() const { return m_pRedoFactory; }

    PvMRedoCommandFactory *mredoFactory() const { return m_pMRedoFactory; }

private:
    PvCloseAllCommandFactory *m_pCloseAllFactory = nullptr; // owned
    PvRegenCommandFactory *m_pRegenFactory = nullptr;       // owned
    PvCloseCommandFactory *m_pCloseFactory = nullptr;       // owned
    PvUCommandFactory *m_pUFactory = nullptr;               // owned
    PvUndoCommandFactory *m_pUndoFactory = nullptr;         // owned
    PvRedoCommandFactory *m_pRedoFactory = nullptr;         // owned
    PvMRedoCommandFactory *m_pMRedoFactory = nullptr;       // owned

    static TavoBuildInCommandApp *s_pInstance;
};
