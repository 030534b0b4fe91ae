// The map of the registry-backed variables. Their table and their loading and saving come with
// the registry variables themselves; until then the map holds no row.
#include "TavoNameToRegVarLink.h"

TavoNameToRegVarLink *TavoNameToRegVarLink::m_s_pName2RegVarLink = nullptr;

TavoNameToRegVarLink::TavoNameToRegVarLink() : m_map(193)
{
    m_map.max_load_factor(1.0f);
    initialize();
}

TavoNameToRegVarLink *TavoNameToRegVarLink::InitializeInstance()
{
    if (!m_s_pName2RegVarLink)
        m_s_pName2RegVarLink = new TavoNameToRegVarLink;
    return m_s_pName2RegVarLink;
}

TavoNameToRegVarLink *TavoNameToRegVarLink::GetInstance()
{
    return m_s_pName2RegVarLink;
}

void TavoNameToRegVarLink::DestroyInstance()
{
    delete m_s_pName2RegVarLink;
    m_s_pName2RegVarLink = nullptr;
}

void TavoNameToRegVarLink::initialize() {}

PvRegisterVarLink *TavoNameToRegVarLink::lookupRegVarLink(CStdStr<wchar_t> name) const
{
    if (name.empty())
        return nullptr;
    const auto it = m_map.find(TavoSysVarKey{name.size(), name.c_str()});
    return it == m_map.end() ? nullptr : it->second;
}

void TavoNameToRegVarLink::saveRegVar() {}

void TavoNameToRegVarLink::restoreRegVar()
{
    if (m_s_pName2RegVarLink)
        m_s_pName2RegVarLink->saveRegVar();
}
