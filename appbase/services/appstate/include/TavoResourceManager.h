// The current string module of each runtime context, kept as a stack of modules made current.
#pragma once

#include "PvAppBaseExport.h"
#include "PvWin32Types.h"

#include <deque>
#include <map>

class ITavoDynLoadedModule;

/// Makes string modules current and returns to the one before, separately in every runtime
/// context (the application fiber and each document's), so that a context that runs in between
/// does not disturb another's module. The manager owns its stacks, never the modules or handles.
class PVAPPBASE_EXPORT ITavoResourceManager
{
public:
    /// Pushes the module the module manager has loaded under the name, or else the library the
    /// platform has loaded under it; false, nothing pushed, for a null or empty name or a module
    /// found nowhere.
    virtual bool pushRes(const wchar_t *moduleName) = 0;
    /// False, nothing pushed, for a null module or one without a library.
    virtual bool pushRes(const ITavoDynLoadedModule *module) = 0;
    /// False, nothing pushed, for a null handle.
    virtual bool pushRes(void *instance) = 0;
    /// Removes the top entry and makes current what was current before it; the name of the
    /// removed entry's module, or null when nothing was removed or the entry names no module.
    /// Nothing is removed while another handle than the entry's is current.
    virtual const wchar_t *popRes() = 0;
    /// As popRes, answering the removed entry's module object.
    virtual const ITavoDynLoadedModule *popResModule() = 0;
    /// The name of the top entry's module, or null (empty stack or plain-handle entry).
    virtual const wchar_t *currentManagedRes() const = 0;
    /// The top entry's module object, or null (empty stack or plain-handle entry).
    virtual const ITavoDynLoadedModule *currentManagedResModule() const = 0;
    /// Whether the top entry's module has that name, ignoring case; false for a null or empty
    /// name and for a top entry without a module name.
    virtual bool isCurrentRes(const wchar_t *moduleName) const = 0;
    /// Whether the top entry's module is module; false for null.
    virtual bool isCurrentRes(const ITavoDynLoadedModule *module) const = 0;
    /// The number of entries of the current context's stack.
    virtual int resStackDepth() const = 0;
    /// Pushes an entry that keeps the current handle current; the handle is not used. True.
    virtual bool doResSwitch(void *instance) = 0;
    /// Makes the top entry's previous handle current and removes it; nothing for an empty stack.
    /// True.
    virtual bool doResSwitchBack() = 0;
    /// Forgets the stack of that runtime context, if it has one.
    virtual void destoryResStackOn(void *context) = 0;

protected:
    // The process-wide manager is destroyed through TavoResourceManagerImp::Destroy.
    ~ITavoResourceManager() = default;
};

/// The process-wide resource manager.
class PVAPPBASE_EXPORT TavoResourceManagerImp final : public ITavoResourceManager
{
public:
    /// One stack entry: the handle current before the push, the handle the push made current and
    /// the module object when the push named a managed module.
    struct ResEntry
    {
        HINSTANCE previous;
        HINSTANCE module;
        const ITavoDynLoadedModule *pModule;
    };

    /// The manager, made on first use.
    static TavoResourceManagerImp *GetInstance();
    /// Destroys every stack and the manager; the next GetInstance makes a new, empty one.
    static void Destroy();

    bool pushRes(const wchar_t *moduleName) override;
    bool pushRes(const ITavoDynLoadedModule *module) override;
    bool pushRes(void *instance) override;
    const wchar_t *popRes() override;
    const ITavoDynLoadedModule *popResModule() override;
    const wchar_t *currentManagedRes() const override;
    const ITavoDynLoadedModule *currentManagedResModule() const override;
    bool isCurrentRes(const wchar_t *moduleName) const override;
    bool isCurrentRes(const ITavoDynLoadedModule *module) const override;
    int resStackDepth() const override;
    bool doResSwitch(void *instance) override;
    bool doResSwitchBack() override;
    void destoryResStackOn(void *context) override;

    /// The top entry of the current context's stack, or null when it is empty.
    const ResEntry *curResInfo() const;
    ResEntry *curResInfo();

private:
    typedef std::deque<ResEntry> ResStack;

    TavoResourceManagerImp() = default;
    ~TavoResourceManagerImp() = default;
    TavoResourceManagerImp(const TavoResourceManagerImp &) = delete;
    TavoResourceManagerImp &operator=(const TavoResourceManagerImp &) = delete;

    // The stack of the running context, made empty on its first use.
    ResStack &currentStack() const;

    // Keyed by the running fiber; mutable because even the queries make a context's stack.
    mutable std::map<void *, ResStack> m_stacks;

    static TavoResourceManagerImp *s_pInstance;
};

/// The process-wide resource manager, made on first use.
PVAPPBASE_EXPORT ITavoResourceManager *GetTavoResourceManager();

// The resource manager's operations as free functions; each answers the operation's result.

/// pushRes by name.
PVAPPBASE_EXPORT bool SetCurrentResourceName(const wchar_t *moduleName);
/// pushRes of a loaded module.
PVAPPBASE_EXPORT bool SetCurrentResourceModule(const ITavoDynLoadedModule *module);
/// pushRes of a library handle.
PVAPPBASE_EXPORT bool SetCurrentResourceModule(HINSTANCE instance);
/// popRes.
PVAPPBASE_EXPORT const wchar_t *RestorePreviousResource();

/// Makes the application string module "MORVARes.dll" current by name for a scope, and makes
/// the module before it current again at the end when, and only when, the push succeeded.
class TavoAppResourceScope
{
public:
    TavoAppResourceScope() : m_pushed(SetCurrentResourceName(L"MORVARes.dll")) {}

    ~TavoAppResourceScope()
    {
        if (m_pushed)
            (void)RestorePreviousResource();
    }

    TavoAppResourceScope(const TavoAppResourceScope &) = delete;
    TavoAppResourceScope &operator=(const TavoAppResourceScope &) = delete;

    /// Whether the module could be made current.
    bool pushed() const { return m_pushed; }

private:
    bool m_pushed;
};
