// The named-set functions of the function interface: a set is reached by its two-word name in
// the application's list, whose lock is held only for the call.
#include "KtEdFlatFunctions.h"
#include "TavoPromptStatus.h"
#include "TavoResBuf.h"
#include "TavoSelectSet.h"
#include "TavoSelectSetList.h"

namespace {

/// The application's list for the span of a call.
class LockedSetList
{
public:
    LockedSetList()
    {
        TavoSSListSmartPtr *handle = TavoSelectSetListManager::getInstance();
        m_pList = handle ? handle->getDataPtr() : nullptr;
    }

    ~LockedSetList() { TavoSelectSetListManager::unlock(); }

    LockedSetList(const LockedSetList &) = delete;
    LockedSetList &operator=(const LockedSetList &) = delete;

    TavoSelectSetList *list() const { return m_pList; }

    TavoSelectSet *set(const long long *name) const
    {
        return m_pList && name ? m_pList->getSSetByName(name) : nullptr;
    }

private:
    TavoSelectSetList *m_pList = nullptr;
};

} // namespace

int ktedSSGet(const wchar_t *mode, const void *firstPoint, const void *secondPoint,
              const resbuf *filter, long long name[2])
{
    return ktedSSGetImpl(mode, firstPoint, secondPoint, filter, name, 0);
}

int ktedSSLength(const long long *set, std::int32_t *length)
{
    if (!length)
        return Tavo::RTFAILED;
    *length = 0;
    LockedSetList sets;
    TavoSelectSet *named = sets.set(set);
    if (!named)
        return Tavo::RTFAILED;
    *length = named->length();
    return Tavo::RTNORMAL;
}

int ktedSSName(const long long *set, std::int32_t index, long long name[2])
{
    if (!name || index < 0)
        return Tavo::RTFAILED;
    LockedSetList sets;
    TavoSelectSet *named = sets.set(set);
    if (!named || index >= named->length())
        return Tavo::RTFAILED;
    KtDbObjectId mainId;
    if (!static_cast<const TavoSelectSet *>(named)->getAt(index, mainId)
        || ktdbGetHqsName(name, mainId) != Tavo::eOk)
        return Tavo::RTFAILED;
    return Tavo::RTNORMAL;
}

int ktedSSFree(const long long *set)
{
    if (!set)
        return Tavo::RTFAILED;
    LockedSetList sets;
    if (TavoSelectSetList *list = sets.list())
        list->delSelectSet(set);
    return Tavo::RTNORMAL;
}
