#include "KtEditorImp.h"

#include "KtRxEvent.h"

#include <algorithm>

KtEditorImp *KtEditorImp::getKtEditorObj()
{
    static KtEditorImp editor;
    return &editor;
}

bool KtEditorImp::isRegistered(const KtEditorReactor *reactor) const
{
    return std::find(m_reactors.begin(), m_reactors.end(), reactor) != m_reactors.end();
}

void KtEditorImp::addReactor(KtEditorReactor *reactor)
{
    if (reactor && !isRegistered(reactor))
        m_reactors.push_back(reactor);
}

void KtEditorImp::removeReactor(KtEditorReactor *reactor)
{
    m_reactors.erase(std::remove(m_reactors.begin(), m_reactors.end(), reactor), m_reactors.end());
}

void KtEditorImp::fire_sysVarWillChange(const wchar_t *varName)
{
    // A reactor may remove itself or another one while it hears the notification: walk a copy
    // and skip those that left.
    const std::vector<KtEditorReactor *> reactors = m_reactors;
    for (KtEditorReactor *reactor : reactors) {
        if (isRegistered(reactor))
            reactor->sysVarWillChange(varName);
    }
}

void KtEditorImp::fire_sysVarChanged(const wchar_t *varName, bool success)
{
    const std::vector<KtEditorReactor *> reactors = m_reactors;
    for (KtEditorReactor *reactor : reactors) {
        if (isRegistered(reactor))
            reactor->sysVarChanged(varName, success);
    }
}
