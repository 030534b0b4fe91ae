#include "KtDbDsRecords.h"

#include "PvFlatMemBuf.h"

#include <limits>

KtDbDsRecords::~KtDbDsRecords()
{
    clear();
}

bool KtDbDsRecords::addDsRecord(const KtDbHandle &handle, const void *data, std::size_t size)
{
    // A memory stream holds at most 2^31 - 1 bytes.
    if (data && size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        return false;
    auto *buffer = new PvFlatMemBuf;
    if (data && size > 0)
        buffer->writeBytes(data, static_cast<std::uint32_t>(size));
    buffer->rewind();
    addDsRecord(handle, buffer);
    return true;
}

void KtDbDsRecords::addDsRecord(const KtDbHandle &handle, const PvBinaryData &bytes)
{
    // A block in memory is within what a memory stream holds.
    (void)addDsRecord(handle, bytes.data(), bytes.size());
}

void KtDbDsRecords::addDsRecord(const KtDbHandle &handle, PvStreamBuf *buffer)
{
    // A multimap inserts after the records with an equal key.
    if (buffer)
        m_records.emplace(handle.value(), buffer);
}

KtArray<PvStreamBuf *> KtDbDsRecords::getDsRecords(KtDbHandle handle) const
{
    KtArray<PvStreamBuf *> found(0, 8);
    const auto range = m_records.equal_range(handle.value());
    for (auto it = range.first; it != range.second; ++it)
        found.append(it->second);
    return found;
}

PvStreamBuf *KtDbDsRecords::extractDsAcisData(KtDbHandle handle)
{
    const auto it = m_records.find(handle.value());
    if (it == m_records.end())
        return nullptr;
    PvStreamBuf *buffer = it->second;
    m_records.erase(it);
    return buffer;
}

std::size_t KtDbDsRecords::removeDsRecords(KtDbHandle handle)
{
    const auto range = m_records.equal_range(handle.value());
    std::size_t removed = 0;
    for (auto it = range.first; it != range.second; ++it, ++removed)
        delete it->second;
    m_records.erase(range.first, range.second);
    return removed;
}

void KtDbDsRecords::clear()
{
    for (auto &record : m_records)
        delete record.second;
    m_records.clear();
}
