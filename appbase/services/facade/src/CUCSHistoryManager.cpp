// The stack of a drawing's previous UCSs.

#include "CUCSHistoryManager.h"

IUCSHistoryManager::~IUCSHistoryManager() = default;

// Built from literals: the geometry library's own constants may not be built yet.
const IUCSHistoryManager::UdUCSHistoryStackItem CUCSHistoryManager::kDefaultUCSHistoryStackItem = {
        KtGePoint3d(0, 0, 0), KtGeVector3d(1, 0, 0), KtGeVector3d(0, 1, 0), KtDbObjectId()};

CUCSHistoryManager::CUCSHistoryManager() = default;
CUCSHistoryManager::~CUCSHistoryManager() = default;

void CUCSHistoryManager::push(const UdUCSHistoryStackItem &item)
{
    m_items.push_back(item);
}

bool CUCSHistoryManager::pop(UdUCSHistoryStackItem &item)
{
    if (m_items.empty()) {
        item = kDefaultUCSHistoryStackItem;
        return false;
    }
    item = m_items.back();
    m_items.pop_back();
    return true;
}

bool CUCSHistoryManager::empty() const
{
    return m_items.empty();
}

const IUCSHistoryManager::UdUCSHistoryStackItem &CUCSHistoryManager::getTop() const
{
    return m_items.empty() ? kDefaultUCSHistoryStackItem : m_items.back();
}

int CUCSHistoryManager::count() const
{
    return int(m_items.size());
}

const IUCSHistoryManager::UdUCSHistoryStackItem &CUCSHistoryManager::getAt(int index) const
{
    if (index < 0 || std::size_t(index) >= m_items.size())
        return kDefaultUCSHistoryStackItem;
    return m_items[std::size_t(index)];
}
