// The accelerator list.

#include "CAcceleratorsManager.h"

#include "PvKernel32.h"
#include "TavoRtCodes.h"

#include <algorithm>
#include <cwchar>

namespace {

// A null text stays null, so a missing command remains distinct from an empty one. Any other text
// comes back in a new array that the caller must free with delete[].
wchar_t *acceleratorCopyText(const wchar_t *text)
{
    if (!text)
        return nullptr;
    const std::size_t length = std::wcslen(text);
    auto *copy = new wchar_t[length + 1];
    // The extra character is the terminator, which wcslen leaves out: for "ab" three characters
    // are copied.
    std::wmemcpy(copy, text, length + 1);
    return copy;
}

} // namespace

// The accelerator keeps its own copy of the command, so the caller's text may go away afterwards.
CAccelerator::CAccelerator(unsigned char flags, unsigned short key, const wchar_t *command)
    : m_flags(flags), m_key(key), m_cmd(acceleratorCopyText(command))
{}

CAccelerator::~CAccelerator()
{
    delete[] m_cmd;
}

void CAccelerator::setCmd(const wchar_t *command)
{
    // Copied first: command may be this accelerator's own text.
    wchar_t *copy = acceleratorCopyText(command);
    delete[] m_cmd;
    m_cmd = copy;
}

CAcceleratorsManager::CAcceleratorsManager(const wchar_t *name) : m_name(name ? name : L"") {}

CAcceleratorsManager::~CAcceleratorsManager()
{
    // The list owns its accelerators, so they are freed here, before the table handle is given
    // back.
    removeAll();
    (void)DestroyAcceleratorTable(m_hAccel);
}

bool CAcceleratorsManager::readFromRegistry(bool, const wchar_t *)
{
    return false;
}

void CAcceleratorsManager::saveToRegistry(const wchar_t *) {}

void CAcceleratorsManager::readDefault() {}

void CAcceleratorsManager::readFromXMLFile(const wchar_t *) {}

void CAcceleratorsManager::saveToXMLFile(const wchar_t *) {}

int CAcceleratorsManager::createDefaultXMLFile(const wchar_t *)
{
    return 0;
}

// An index below 0 or past the end gives null. The pointer still belongs to the list and is valid
// until that entry is deleted.
CAccelerator *CAcceleratorsManager::at(int index) const
{
    if (index < 0 || index >= acceleratorCount())
        return nullptr;
    return m_accelerators[std::size_t(index)];
}

// From here on the manager owns the accelerator and frees it in deleteItem or removeAll, so it
// must come from new.
void CAcceleratorsManager::addItem(CAccelerator *accelerator)
{
    // One already in the list stays there once: the list frees each entry.
    if (!accelerator
        || std::find(m_accelerators.begin(), m_accelerators.end(), accelerator)
                   != m_accelerators.end())
        return;
    m_accelerators.push_back(accelerator);
    m_modified = true;
}

// The entry is looked up by its address, not by its key. A pointer that is not in the list is
// neither freed nor counted as a change.
void CAcceleratorsManager::deleteItem(CAccelerator *accelerator)
{
    const auto it = std::find(m_accelerators.begin(), m_accelerators.end(), accelerator);
    if (!accelerator || it == m_accelerators.end())
        return;
    m_accelerators.erase(it);
    delete accelerator;
    m_modified = true;
}

void CAcceleratorsManager::changeItem(CAccelerator *accelerator, const wchar_t *command)
{
    if (!accelerator)
        return;
    accelerator->setCmd(command);
    m_modified = true;
}

// Both the flags and the key must be equal. With several matches the one added first is found,
// because the walk follows the order of the list.
CAccelerator *CAcceleratorsManager::find(unsigned char flags, unsigned short key) const
{
    for (CAccelerator *accelerator : m_accelerators) {
        if (accelerator->flags() == flags && accelerator->key() == key)
            return accelerator;
    }
    return nullptr;
}

void CAcceleratorsManager::removeAll()
{
    for (CAccelerator *accelerator : m_accelerators)
        delete accelerator;
    // The list is emptied right after its entries are freed, so no dangling pointers stay in it.
    m_accelerators.clear();
}

void CAcceleratorsManager::rebuild()
{
    (void)DestroyAcceleratorTable(m_hAccel);
    // Without the reset the destructor would pass the same handle to DestroyAcceleratorTable a
    // second time.
    m_hAccel = nullptr;
}

void CAcceleratorsManager::loadAcceleratorTable()
{
    if (readFromRegistry(true, nullptr)) {
        m_hAccel = nullptr;
        return;
    }
    readDefault();
    m_modified = true;
    saveToRegistry(nullptr);
    m_hAccel = nullptr;
}

int CAcceleratorsManager::listToTable()
{
    return 0;
}

int CAcceleratorsManager::loadFromFile(const wchar_t *, bool)
{
    return RTERROR;
}

int CAcceleratorsManager::saveToFile(const wchar_t *)
{
    return 0;
}
