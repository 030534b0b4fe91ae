// The list of outside files a database depends on.
#include "KtDbFileDependencyManager.h"

#include "PvDwgFileWriter.h"
#include "PvStreamBuf.h"

#include <cwchar>

KtDbFileDependencyManager::KtDbFileDependencyManager(KtDbDatabase *database) : m_pDatabase(database)
{}

KtDbFileDependencyManager::~KtDbFileDependencyManager()
{
    for (int i = 0; i < m_entries.length(); ++i)
        delete m_entries[i];
}

int KtDbFileDependencyManager::find(const wchar_t *feature, const wchar_t *fullFileName) const
{
    for (int i = 0; i < m_entries.length(); ++i) {
        const KtFileDependencyInfo *entry = m_entries[i];
        if (entry != nullptr && entry->feature.compareNoCase(feature) == 0
            && entry->fullFileName.compareNoCase(fullFileName) == 0)
            return i + 1;
    }
    return 0;
}

int KtDbFileDependencyManager::createEntry(const wchar_t *feature, const wchar_t *fullFileName,
                                           bool affectsGraphics, bool noIncrement)
{
    if (feature == nullptr || *feature == 0 || fullFileName == nullptr || *fullFileName == 0)
        return 0;
    if (const int index = find(feature, fullFileName)) {
        if (!noIncrement)
            ++m_entries[index - 1]->referenceCount;
        return index;
    }
    auto *entry = new KtFileDependencyInfo;
    entry->feature = feature;
    entry->fullFileName = fullFileName;
    entry->isModified = true;
    entry->affectsGraphics = affectsGraphics;
    entry->referenceCount = 1;
    m_entries.push_back(entry);
    entry->index = m_entries.length();
    return entry->index;
}

Tavo::ErrorStatus KtDbFileDependencyManager::getEntry(const wchar_t *feature,
                                                      const wchar_t *fullFileName,
                                                      KtFileDependencyInfo *&info, bool)
{
    const int index = (feature && fullFileName) ? find(feature, fullFileName) : 0;
    info = index ? m_entries[index - 1] : nullptr;
    return info ? Tavo::eOk : Tavo::eKeyNotFound;
}

Tavo::ErrorStatus KtDbFileDependencyManager::getEntry(int index, KtFileDependencyInfo *&info, bool)
{
    info = (index >= 1 && index <= m_entries.length()) ? m_entries[index - 1] : nullptr;
    return info ? Tavo::eOk : Tavo::eInvalidIndex;
}

Tavo::ErrorStatus KtDbFileDependencyManager::eraseEntry(const wchar_t *feature,
                                                        const wchar_t *fullFileName, bool force)
{
    const int index = (feature && fullFileName) ? find(feature, fullFileName) : 0;
    if (index == 0)
        return Tavo::eKeyNotFound;
    return eraseEntry(index, force);
}

Tavo::ErrorStatus KtDbFileDependencyManager::eraseEntry(int index, bool force)
{
    KtFileDependencyInfo *entry = nullptr;
    const Tavo::ErrorStatus es = getEntry(index, entry, true);
    if (es != Tavo::eOk)
        return es;
    if (force || entry->referenceCount <= 1) {
        delete entry;
        m_entries[index - 1] = nullptr;
    } else {
        --entry->referenceCount;
    }
    return Tavo::eOk;
}

int KtDbFileDependencyManager::countEntries()
{
    int count = 0;
    for (int i = 0; i < m_entries.length(); ++i)
        count += m_entries[i] != nullptr ? 1 : 0;
    return count;
}

void KtDbFileDependencyManager::iteratorInitialize(const wchar_t *feature, bool modifiedOnly,
                                                   bool affectsGraphicsOnly, bool)
{
    m_filter = feature != nullptr ? feature : L"";
    m_modifiedOnly = modifiedOnly;
    m_affectsGraphicsOnly = affectsGraphicsOnly;
    m_position = m_entries.isEmpty() ? -1 : 0;
}

int KtDbFileDependencyManager::iteratorNext()
{
    if (m_position < 0)
        return 0;
    for (int i = m_position; i < m_entries.length(); ++i) {
        const KtFileDependencyInfo *entry = m_entries[i];
        if (entry == nullptr || (m_modifiedOnly && !entry->isModified)
            || (m_affectsGraphicsOnly && !entry->affectsGraphics)
            || (!m_filter.isEmpty() && entry->feature.compareNoCase(m_filter.kwszPtr()) != 0))
            continue;
        m_position = i + 1;
        return i + 1;
    }
    m_position = m_entries.length();
    return 0;
}

void KtDbFileDependencyManager::writeFeatures(PvDwgFileWriter *writer)
{
    PvStreamBuf *stream = writer != nullptr ? writer->stream() : nullptr;
    if (stream == nullptr)
        return;
    const std::uint32_t count = static_cast<std::uint32_t>(countEntries());
    const unsigned char raw[4] = {
            static_cast<unsigned char>(count), static_cast<unsigned char>(count >> 8),
            static_cast<unsigned char>(count >> 16), static_cast<unsigned char>(count >> 24)};
    stream->writeBytes(raw, 4);
    for (int i = 0; i < m_entries.length(); ++i) {
        if (m_entries[i] != nullptr)
            writer->writeString32(m_entries[i]->feature);
    }
}
