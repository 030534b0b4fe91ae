// The name index of a symbol table.

#include "KtDbSymbolIndexer.h"

#include "KtDbObject.h"
#include "KtDbStub.h"
#include "KtDbSymbolServicesImp.h"
#include "KtDbSymbolTableRecord.h"

#include <algorithm>
#include <cwchar>
#include <vector>

namespace {

constexpr int kIndexerFoundBit = static_cast<int>(0x80000000u);
// Above this many entries a stub is found by its name rather than by a linear walk.
constexpr int kLinearStubSearchLimit = 65535;

} // namespace

KtDbSymbolIndexer::KtDbSymbolIndexer(int physicalLength, int growLength,
                                     bool compareThroughServices)
    : m_entries(physicalLength > 0 ? physicalLength : 0, growLength > 0 ? growLength : 8),
      m_compareThroughServices(compareThroughServices)
{}

KtDbSymbolIndexer::~KtDbSymbolIndexer() = default;

KtString KtDbSymbolIndexer::recordName(KtDbStub *stub)
{
    if (!stub)
        return KtString();
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es = stub->openObject(object, KtDb::kForRead, true, false, true);
    if (es == Tavo::eOk) {
        KtString name;
        if (const KtDbSymbolTableRecord *record = KtDbSymbolTableRecord::cast(object)) {
            const wchar_t *text = nullptr;
            if (record->getName(text) == Tavo::eOk && text)
                name = text;
        }
        (void)object->close();
        return name;
    }
    if (es == Tavo::eWasOpenForWrite || es == Tavo::eAtMaxReaders) {
        // Open for write elsewhere: the name in memory is still the one to sort by.
        if (const KtDbSymbolTableRecord *record = KtDbSymbolTableRecord::cast(stub->object())) {
            const wchar_t *text = nullptr;
            if (record->getName(text) == Tavo::eOk && text)
                return KtString(text);
        }
    }
    return KtString();
}

int KtDbSymbolIndexer::compareSymbol(const wchar_t *first, const wchar_t *second) const
{
    if (m_compareThroughServices)
        return ktdbCompareSymbolNames(first, second);
    return KtString(first ? first : L"").compare(second ? second : L"");
}

int KtDbSymbolIndexer::compareSymbol(KtDbStub *stub, const wchar_t *name) const
{
    if (const wchar_t *text = residentName(stub))
        return compareSymbol(text, name);
    const KtString stubName = recordName(stub);
    return compareSymbol(stubName.kwszPtr(), name);
}

const wchar_t *KtDbSymbolIndexer::residentName(KtDbStub *stub)
{
    // A record in memory is read in place: a search makes a score of comparisons, and opening
    // and closing each record would cost more than the comparisons themselves.
    if (!stub || stub->isFree() || stub->isSet(KtDbStub::kStillInFile))
        return nullptr;
    const KtDbSymbolTableRecord *record = KtDbSymbolTableRecord::cast(stub->object());
    const wchar_t *text = nullptr;
    if (!record || record->getName(text) != Tavo::eOk)
        return nullptr;
    return text;
}

int KtDbSymbolIndexer::lowerBound(int low, int high, const wchar_t *name) const
{
    if (high >= m_entries.length())
        high = m_entries.length() - 1;
    if (low < 0 || low > high)
        return low < 0 ? 0 : low;
    while (low < high) {
        const int mid = low + (high - low) / 2;
        const int order = compareSymbol(m_entries[mid], name);
        if (order < 0)
            low = mid + 1;
        else if (order == 0)
            return mid | kIndexerFoundBit;
        else
            high = mid - 1;
    }
    const int order = compareSymbol(m_entries[low], name);
    if (order < 0)
        return low + 1;
    if (order == 0)
        return low | kIndexerFoundBit;
    return low;
}

bool KtDbSymbolIndexer::binarySearch(const wchar_t *name, int &position)
{
    position = -1;
    if (!name)
        return false;
    if (m_state & kNeedsSorting) {
        m_state &= ~kNeedsSorting;
        sort();
    }
    const int n = m_entries.length();
    // The same name as the last found, its entry still of that name: the same answer. The
    // entry is compared again in case its record was renamed without the index being told.
    if (m_recentPosition >= 0 && m_recentPosition < n && std::wcscmp(m_recentName, name) == 0
        && compareSymbol(m_entries[m_recentPosition], name) == 0) {
        position = m_recentPosition;
        return true;
    }
    if (n == 0) {
        position = 0;
        return false;
    }
    bool found = false;
    if (n == 1) {
        const int order = compareSymbol(m_entries[0], name);
        position = order < 0 ? 1 : 0;
        found = order == 0;
    } else {
        const int r = lowerBound(0, n - 1, name);
        position = r & ~kIndexerFoundBit;
        found = (r & kIndexerFoundBit) != 0;
    }
    const std::size_t length = std::wcslen(name);
    if (found && length < static_cast<std::size_t>(kRecentNameCapacity)) {
        std::wmemcpy(m_recentName, name, length + 1);
        m_recentPosition = position;
    }
    return found;
}

bool KtDbSymbolIndexer::binarySearch(KtDbStub *stub, int &position)
{
    const KtString name = recordName(stub);
    return binarySearch(name.kwszPtr(), position);
}

void KtDbSymbolIndexer::sort()
{
    forgetRecent();
    const int n = m_entries.length();
    if (n < 2)
        return;
    // Each name is read once; the search order is the sort order, so bisection finds every
    // entry whatever characters the names hold.
    std::vector<_SortItem> items;
    items.reserve(static_cast<std::size_t>(std::max(n, 8)));
    for (int i = 0; i < n; ++i) {
        _SortItem item;
        item.stub = m_entries[i];
        item.resident = residentName(item.stub);
        if (!item.resident)
            item.name = recordName(item.stub);
        items.push_back(item);
    }
    std::sort(items.begin(), items.end(), [this](const _SortItem &a, const _SortItem &b) {
        return compareSymbol(a.resident ? a.resident : a.name.kwszPtr(),
                             b.resident ? b.resident : b.name.kwszPtr())
               < 0;
    });
    for (int i = 0; i < n; ++i)
        m_entries[i] = items[static_cast<std::size_t>(i)].stub;
}

int KtDbSymbolIndexer::getIndexBySymbol(const wchar_t *name)
{
    if (!name || !*name || m_entries.isEmpty())
        return -1;
    int position = -1;
    return binarySearch(name, position) ? position : -1;
}

KtString KtDbSymbolIndexer::getSymbolByIndex(int position) const
{
    if (position < 0 || position >= m_entries.length())
        return KtString();
    return recordName(m_entries[position]);
}

KtDbStub *KtDbSymbolIndexer::getStubByIndex(int position) const
{
    if (position < 0 || position >= m_entries.length())
        return nullptr;
    return m_entries[position];
}

int KtDbSymbolIndexer::getIndexByStub(KtDbStub *stub)
{
    if (!stub)
        return -1;
    const int n = m_entries.length();
    if (n <= kLinearStubSearchLimit) {
        for (int i = 0; i < n; ++i) {
            if (m_entries[i] == stub)
                return i;
        }
        return -1;
    }
    const KtString name = recordName(stub);
    if (name.isEmpty())
        return -1;
    int position = -1;
    return binarySearch(name.kwszPtr(), position) ? position : -1;
}

KtDbStub *KtDbSymbolIndexer::remove(int position)
{
    if (position < 0 || position >= m_entries.length())
        return nullptr;
    KtDbStub *stub = m_entries[position];
    m_entries.removeAt(position);
    forgetRecent();
    return stub;
}

bool KtDbSymbolIndexer::insertRecordAt(int position, KtDbStub *stub)
{
    if (position < 0 || position > m_entries.length())
        return false;
    m_entries.insertAt(position, stub);
    forgetRecent();
    return true;
}

int KtDbSymbolIndexer::getInsertIndex(KtDbStub *stub, bool allowDuplicate)
{
    int position = -1;
    const bool found = binarySearch(stub, position);
    if (found && !allowDuplicate)
        return -1;
    return position;
}

bool KtDbSymbolIndexer::addRecord(KtDbStub *stub, bool allowDuplicate)
{
    if (!stub)
        return false;
    // Only a bulk add appends unsorted; a mere sorting mark leaves the insertion to the search,
    // which sorts first.
    if (m_state & kBulkAdding) {
        m_entries.append(stub);
        m_state |= kBulkAppended;
        forgetRecent();
        return true;
    }
    const int position = getInsertIndex(stub, allowDuplicate);
    if (position < 0)
        return false;
    return insertRecordAt(position, stub);
}

void KtDbSymbolIndexer::beginAdd()
{
    if (m_entries.isEmpty())
        m_state |= kBulkAdding;
}

void KtDbSymbolIndexer::endAdd()
{
    const bool appended = (m_state & kBulkAppended) != 0;
    m_state = 0;
    if (appended)
        sort();
}

void KtDbSymbolIndexer::clear()
{
    m_entries.setLogicalLength(0);
    forgetRecent();
}

void KtDbSymbolIndexer::needSorting()
{
    m_state |= kNeedsSorting;
    forgetRecent();
}

void KtDbSymbolIndexer::recordRenamed(KtDbStub *stub)
{
    const int position = getIndexByStub(stub);
    if (position < 0)
        return;
    if (remove(position) == stub)
        (void)addRecord(stub, false);
}

void KtDbSymbolIndexer::renew(const KtDbObjectId &oldId, const KtDbObjectId &newId)
{
    if (m_entries.isEmpty())
        return;
    if (!oldId.isNull()) {
        int position = -1;
        if (binarySearch(static_cast<KtDbStub *>(oldId), position))
            (void)remove(position);
    }
    (void)addRecord(static_cast<KtDbStub *>(newId), false);
}
