// The command editor's notification hub: the editor reactors that listen to it and the
// notifications the application sends them.
#pragma once

#include "PvAppBaseExport.h"

#include <vector>

class KtEditorReactor;

/// Sends the editor's notifications to every registered editor reactor, in the order the
/// reactors were added. Reactors are not owned; a reactor removed while a notification is under
/// way hears nothing more of it.
class PVAPPBASE_EXPORT KtEditorImp
{
public:
    KtEditorImp() = default;
    KtEditorImp(const KtEditorImp &) = delete;
    KtEditorImp &operator=(const KtEditorImp &) = delete;

    /// The editor of the process; it lives until the process ends.
    static KtEditorImp *getKtEditorObj();

    /// Adds reactor once; a null or already registered reactor changes nothing.
    void addReactor(KtEditorReactor *reactor);
    /// Forgets reactor; an unknown reactor changes nothing.
    void removeReactor(KtEditorReactor *reactor);

    /// Whether documents may be operated on: the shell allows it once a drawing is open.
    bool canOperateDoc() const { return m_canOperateDoc; }

    void setCanOperateDoc(bool canOperate) { m_canOperateDoc = canOperate; }

    /// The number of registered reactors.
    int reactorCount() const { return int(m_reactors.size()); }

    /// Tells every reactor that the named system variable is about to change.
    void fire_sysVarWillChange(const wchar_t *varName);
    /// Tells every reactor that the named system variable has changed; success is passed on.
    void fire_sysVarChanged(const wchar_t *varName, bool success);

private:
    bool isRegistered(const KtEditorReactor *reactor) const;

    std::vector<KtEditorReactor *> m_reactors;
    bool m_canOperateDoc = false;
};
