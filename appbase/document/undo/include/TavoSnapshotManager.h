// The per-document store of view snapshots and the ids the undo records name them by.
#pragma once

#include "PvAppBaseExport.h"
#include "PvVector.h"
#include "PvWin32Types.h"

#include <cstdint>

class IPvFile;
class TavoDocContext;
class TavoSnapshot;

/// Maps each snapshot id (the index) to the position of its record in the store file, -1 when
/// the id has no record. Copies share their entries until one of them changes.
class PVAPPBASE_EXPORT TavoSnapshotOffsetMap : public PvVector<std::int64_t>
{
public:
    /// The entry of id, the map grown to id + 1 entries first (new entries -1). id must be
    /// below 0x7FFFFFFF.
    std::int64_t &set(std::uint32_t id);
    /// The entry equal to position, or null; a binary search that skips entries of -1 (the
    /// others increase with the id). -1 is never found.
    const std::int64_t *find(std::int64_t position) const;
};

/// Keeps the view snapshots of one document, back to back in id order, in a store file that is
/// made in the program's private scratch folder at the first commit or read and unlinked once
/// open. Ids run 0, 1, 2, ... in commit order and are never reused while the manager lives. The
/// most recent id names the snapshot of the drawing's present state; a commit after some records
/// were undone discards every snapshot newer than it. Everything read back is checked: a record
/// that cannot be positioned or read whole answers null.
class PVAPPBASE_EXPORT TavoSnapshotManager
{
public:
    explicit TavoSnapshotManager(TavoDocContext *docContext);
    /// Empties the map and releases the store file (as deleteFile).
    ~TavoSnapshotManager();

    TavoSnapshotManager(const TavoSnapshotManager &) = delete;
    TavoSnapshotManager &operator=(const TavoSnapshotManager &) = delete;

    /// A new empty snapshot, owned by the caller.
    TavoSnapshot *createSnapshot() const;
    /// A new copy of snapshot (an empty one for null), owned by the caller.
    TavoSnapshot *createSnapshot(const TavoSnapshot &snapshot) const;

    /// Stores snapshot as the newest one after the most recent id (discarding the ones above
    /// it) and answers its id, which also becomes the most recent id and the snapshot's id. -1
    /// for a null or empty snapshot, a store file that cannot be made, or a record that cannot
    /// be positioned or written (the id is then used up, names no record and is the most recent
    /// one). With deleteAfter a stored snapshot is destroyed and the pointer set to null; a
    /// refused one stays the caller's.
    int commitSnapshot(TavoSnapshot *&snapshot, bool deleteAfter);

    /// The snapshot of id read from the store, owned by the caller; null for id -1, an id
    /// without record, a store file that cannot be made or a record that cannot be read whole.
    TavoSnapshot *getSnapshotAt(std::uint32_t id) const;
    /// As above into out; false (out then to be discarded) where the above answers null.
    bool getSnapshotAt(std::uint32_t id, TavoSnapshot &out) const;
    /// The snapshot of the most recent id, or null.
    TavoSnapshot *mostResentSnapshot();

    /// The stored snapshot of id as a bitmap the caller frees with DeleteObject, or null.
    HBITMAP getBitMapAt(std::uint32_t id) const;
    HBITMAP mostResentBitMap();

    std::uint32_t mostResentId() const { return m_mostResentId; }

    /// Stores id as the most recent one; nothing else changes.
    void setMostResentId(std::uint32_t id) { m_mostResentId = id; }

    /// The record position of id, or -1 (also for an id beyond the map).
    std::int64_t offsetById(std::uint32_t id) const;
    /// The record length read at the store file's present position; 0 when the file failed or
    /// fewer than 8 bytes could be read.
    std::int64_t readSnapshotSize() const;

    /// Forgets every snapshot and empties the store file; the next id is not reset.
    void clearAllSnapshot();
    /// Closes and deletes the store file, if one is open; every id then has no record.
    void deleteFile();
    /// The store file, made when none is open; null when it cannot be made (every later call
    /// tries again).
    IPvFile *fileStream() const;
    /// Reserves a new, empty store file in the private scratch folder, named after the
    /// document's file (" - Read Only" and the folder cut off) with six random characters and
    /// ".thumbnail.cached" appended, and copies its path to buffer (size characters with the
    /// terminator); the caller opens the file and unlinks it. False when there is no folder or
    /// the path does not fit (no file is left then).
    bool getUnicFilePathname(wchar_t *buffer, int size = 1024) const;

    TavoDocContext *docContext() const { return m_pDocContext; }

    const TavoSnapshotOffsetMap &offsetMap() const { return m_offsets; }

    int nextId() const { return m_nextId; }

    /// Whether the last attempt to make the store file failed.
    bool isFileFailed() const { return m_fileFailed; }

private:
    // Moves the store file to position; whether it landed there.
    bool seekTo(std::int64_t position) const;
    bool readAt(std::int64_t position, TavoSnapshot &out) const;

    TavoDocContext *m_pDocContext;
    TavoSnapshotOffsetMap m_offsets;
    std::uint32_t m_mostResentId = 0xFFFFFFFFu;
    mutable IPvFile *m_pFile = nullptr;
    std::int32_t m_nextId = 0;
    mutable bool m_fileFailed = false;
};
