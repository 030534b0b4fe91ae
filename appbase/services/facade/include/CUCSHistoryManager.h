// The stack of a drawing's previous UCSs, kept in memory.
#pragma once

#include <deque>

#include "IUCSHistoryManager.h"

/// A double-ended queue used as a stack (the back is the top).
class PVAPPBASE_EXPORT CUCSHistoryManager : public IUCSHistoryManager
{
public:
    /// The world UCS: origin, X and Y axes of the world, null id.
    static const UdUCSHistoryStackItem kDefaultUCSHistoryStackItem;

    CUCSHistoryManager();
    ~CUCSHistoryManager() override;
    CUCSHistoryManager(const CUCSHistoryManager &) = delete;
    CUCSHistoryManager &operator=(const CUCSHistoryManager &) = delete;

    void push(const UdUCSHistoryStackItem &item) override;
    bool pop(UdUCSHistoryStackItem &item) override;
    bool empty() const override;
    const UdUCSHistoryStackItem &getTop() const override;
    int count() const override;
    const UdUCSHistoryStackItem &getAt(int index) const override;

private:
    std::deque<UdUCSHistoryStackItem> m_items;
};
