#pragma once

// Not public: the list of outside files a database depends on.

#include "KtString.h"
#include "PvDatabaseExport.h"
#include "PvVector.h"
#include "TavoErrorStatus.h"

#include <cstdint>

class KtDbDatabase;
class PvDwgFileWriter;

/// One entry of the file dependency list.
struct KtFileDependencyInfo
{
    KtString fullFileName;
    KtString foundPath;
    KtString fingerprintGuid;
    KtString versionGuid;
    KtString feature;
    bool isModified = false;
    bool affectsGraphics = false;
    std::int32_t index = 0;
    std::int32_t timeStamp = 0;
    std::uint32_t fileSize = 0;
    std::uint32_t referenceCount = 0;
};

/// The file dependency list of one database, kept by (feature, file name). Entries are numbered
/// from 1 in the order they are made. Locating the files through the host is not done here.
class PVDATABASE_EXPORT KtDbFileDependencyManager
{
public:
    explicit KtDbFileDependencyManager(KtDbDatabase *database = nullptr);
    ~KtDbFileDependencyManager();
    KtDbFileDependencyManager(const KtDbFileDependencyManager &) = delete;
    KtDbFileDependencyManager &operator=(const KtDbFileDependencyManager &) = delete;

    /// The index of the entry of (feature, fileName), its reference count raised unless
    /// noIncrement; a new entry (reference count 1, modified) when there is none. 0 for an
    /// empty feature or name.
    int createEntry(const wchar_t *feature, const wchar_t *fullFileName, bool affectsGraphics,
                    bool noIncrement);
    /// The entry of (feature, fileName); eKeyNotFound and null when there is none.
    Tavo::ErrorStatus getEntry(const wchar_t *feature, const wchar_t *fullFileName,
                               KtFileDependencyInfo *&info, bool skipUpdate);
    /// The entry at index; eInvalidIndex and null when there is none.
    Tavo::ErrorStatus getEntry(int index, KtFileDependencyInfo *&info, bool skipUpdate);
    /// Lowers the reference count of the entry; removes it at 1 or less, or when forced.
    Tavo::ErrorStatus eraseEntry(const wchar_t *feature, const wchar_t *fullFileName, bool force);
    Tavo::ErrorStatus eraseEntry(int index, bool force);
    /// The number of entries.
    int countEntries();
    /// Starts a walk over the entries, filtered by feature (null: every feature) and the flags.
    void iteratorInitialize(const wchar_t *feature, bool modifiedOnly, bool affectsGraphicsOnly,
                            bool walkXrefTree);
    /// The index of the next entry of the walk; 0 at the end.
    int iteratorNext();
    /// A 32-bit count of the entries, then each entry's feature in the writer's 32-bit text.
    void writeFeatures(PvDwgFileWriter *writer);

    KtDbDatabase *database() const { return m_pDatabase; }

private:
    int find(const wchar_t *feature, const wchar_t *fullFileName) const;

    KtDbDatabase *m_pDatabase;
    PvVector<KtFileDependencyInfo *> m_entries; // slot i holds index i + 1; removed: null
    KtString m_filter;
    bool m_modifiedOnly = false;
    bool m_affectsGraphicsOnly = false;
    int m_position = -1;
};
