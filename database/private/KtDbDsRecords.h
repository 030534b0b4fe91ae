#pragma once

// Not public: the data-storage blocks a database keeps for its objects, keyed by their handles.

#include "KtArray.h"
#include "KtDbHandle.h"
#include "PvBinaryData.h"
#include "PvDatabaseExport.h"

#include <cstddef>
#include <cstdint>
#include <map>

class PvStreamBuf;

/// Owns every buffer it holds. Records under one handle keep the order they were added in;
/// handles are ordered as unsigned 64-bit values.
class PVDATABASE_EXPORT KtDbDsRecords
{
public:
    KtDbDsRecords() = default;
    /// Deletes every buffer still held.
    virtual ~KtDbDsRecords();
    KtDbDsRecords(const KtDbDsRecords &) = delete;
    KtDbDsRecords &operator=(const KtDbDsRecords &) = delete;

    /// Stores a copy of size bytes at data in a new memory buffer under handle; no bytes give an
    /// empty buffer. false, nothing stored, for a block larger than a memory stream holds
    /// (2^31 - 1 bytes).
    bool addDsRecord(const KtDbHandle &handle, const void *data, std::size_t size);
    /// Stores a copy of bytes in a new memory buffer under handle; no bytes give an empty buffer.
    void addDsRecord(const KtDbHandle &handle, const PvBinaryData &bytes);
    /// Stores buffer under handle; the container owns it from now on. A null buffer is ignored.
    void addDsRecord(const KtDbHandle &handle, PvStreamBuf *buffer);

    /// Every buffer under handle in the order added; they stay owned by the container.
    KtArray<PvStreamBuf *> getDsRecords(KtDbHandle handle) const;

    /// Takes the first buffer under handle out of the container and hands it to the caller;
    /// null when no record has that handle.
    PvStreamBuf *extractDsAcisData(KtDbHandle handle);

    /// Deletes every buffer under handle; answers how many there were.
    std::size_t removeDsRecords(KtDbHandle handle);

    /// Deletes every buffer held.
    void clear();

    bool isEmpty() const { return m_records.empty(); }

    /// Every record, by handle and in the order added under one handle.
    const std::multimap<std::uint64_t, PvStreamBuf *> &records() const { return m_records; }

    /// Counts a record that a reader refused (a handle it could not read); nothing is stored.
    void noteRejected() { ++m_rejected; }

    /// The records refused since the container was made.
    std::size_t rejectedCount() const { return m_rejected; }

private:
    std::multimap<std::uint64_t, PvStreamBuf *> m_records;
    std::size_t m_rejected = 0;
};
