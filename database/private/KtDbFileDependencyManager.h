#pragma once

// Not public: the list of outside files a database depends on.

#include "KtString.h"
#include "PvDatabaseExport.h"
#include "PvRxHostServices.h"
#include "PvVector.h"
#include "TavoErrorStatus.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class KtDbDatabase;
class KtDbFileDependencyManager;
class PvDwgFileWriter;

/// One entry of the file dependency list. The manager makes and frees entries; each text is a
/// heap copy of its own (null when unset).
struct PVDATABASE_EXPORT KtFileDependencyInfo
{
    KtFileDependencyInfo() = default;
    ~KtFileDependencyInfo();
    KtFileDependencyInfo(const KtFileDependencyInfo &) = delete;
    KtFileDependencyInfo &operator=(const KtFileDependencyInfo &) = delete;

    /// Replaces *field by a copy of text (null or empty: none).
    static void setText(wchar_t *&field, const wchar_t *text);

    wchar_t *fullFileName = nullptr;   ///< the name as the referring object gives it
    wchar_t *foundName = nullptr;      ///< the name part of the path the file was found at
    wchar_t *foundDirectory = nullptr; ///< the folder part of that path, with its separator
    wchar_t *fingerprintGuid = nullptr;
    wchar_t *versionGuid = nullptr;
    wchar_t *feature = nullptr; ///< "ACAD:XRef", "Acad:Image", "Acad:Text", ...
    bool isModified = false;
    bool affectsGraphics = false;
    std::int32_t index = 0;
    std::int32_t timeStamp = 0;
    std::int32_t fileSize = 0;
    std::int32_t referenceCount = 0;
};

/// A list of file dependencies.
class PVDATABASE_EXPORT KtFileDependencyManager
{
public:
    KtFileDependencyManager() = default;
    virtual ~KtFileDependencyManager();
    KtFileDependencyManager(const KtFileDependencyManager &) = delete;
    KtFileDependencyManager &operator=(const KtFileDependencyManager &) = delete;

    virtual int createEntry(const wchar_t *feature, const wchar_t *fullFileName,
                            bool affectsGraphics, bool noIncrement) = 0;
    virtual Tavo::ErrorStatus getEntry(const wchar_t *feature, const wchar_t *fullFileName,
                                       KtFileDependencyInfo *&info, bool skipUpdate) = 0;
    virtual Tavo::ErrorStatus getEntry(int index, KtFileDependencyInfo *&info, bool skipUpdate) = 0;
    virtual Tavo::ErrorStatus updateEntry(const wchar_t *feature, const wchar_t *fullFileName) = 0;
    virtual Tavo::ErrorStatus updateEntry(int index) = 0;
    virtual Tavo::ErrorStatus eraseEntry(const wchar_t *feature, const wchar_t *fullFileName,
                                         bool force) = 0;
    virtual Tavo::ErrorStatus eraseEntry(int index, bool force) = 0;
    virtual int countEntries() = 0;
    virtual void iteratorInitialize(const wchar_t *feature, bool modifiedOnly,
                                    bool affectsGraphicsOnly, bool walkXrefTree) = 0;
    virtual int iteratorNext() = 0;
};

/// Drawing paths to the databases read from them.
using PvDepDatabaseCache = std::map<std::wstring, KtDbDatabase *>;

/// The entry store of a manager.
struct PvDepInfoArray
{
    PvDepDatabaseCache databaseCache;
    PvVector<KtFileDependencyInfo *> entries; ///< in creation order; a removed entry: null
    std::set<std::int32_t> takenOverIds;      ///< entries copied from xref drawings in this walk
    KtDbFileDependencyManager *nestedManager = nullptr; ///< the xref drawing being walked
    KtDbFileDependencyManager *owner = nullptr;
    std::int32_t nextId = 1;    ///< ids start at 1: iteratorNext answers 0 at the end
    std::int32_t position = -1; ///< the store slot the iteration goes on from; -1: none
    KtString filter;
    bool modifiedOnly = false;
    bool affectsGraphicsOnly = false;
    bool walkXrefTree = false;
};

/// The file dependency list of one database. An entry is known by its feature and its file
/// name (both compared exactly) or by its index, unique in the manager and never 0.
class PVDATABASE_EXPORT KtDbFileDependencyManager : public KtFileDependencyManager
{
public:
    /// Ids of entries copied in from xref drawings during a walk start above this.
    static constexpr std::int32_t kTakenOverIdBase = 65536;

    explicit KtDbFileDependencyManager(KtDbDatabase *database = nullptr);
    ~KtDbFileDependencyManager() override;

    /// The index of the entry of (feature, fileName), its reference count raised unless
    /// noIncrement; a new entry (reference count 1, modified) when there is none. 0 for an
    /// empty feature or name.
    int createEntry(const wchar_t *feature, const wchar_t *fullFileName, bool affectsGraphics,
                    bool noIncrement) override;
    /// The entry of (feature, fileName); eKeyNotFound and null when there is none. Without
    /// skipUpdate the file is looked for through the host and checked; an entry whose file is
    /// not found stays in the list, unresolved (no found name).
    Tavo::ErrorStatus getEntry(const wchar_t *feature, const wchar_t *fullFileName,
                               KtFileDependencyInfo *&info, bool skipUpdate) override;
    /// The entry of index; eInvalidIndex and null when there is none.
    Tavo::ErrorStatus getEntry(int index, KtFileDependencyInfo *&info, bool skipUpdate) override;
    /// Looks the file up again, checks it and clears the modified flag; eKeyNotFound (by key)
    /// or eInvalidIndex (by index) without an entry, eKeyNotFound when the file is not found.
    Tavo::ErrorStatus updateEntry(const wchar_t *feature, const wchar_t *fullFileName) override;
    Tavo::ErrorStatus updateEntry(int index) override;
    /// Lowers the reference count of the entry; removes it at 1 or less, or when forced.
    Tavo::ErrorStatus eraseEntry(const wchar_t *feature, const wchar_t *fullFileName,
                                 bool force) override;
    Tavo::ErrorStatus eraseEntry(int index, bool force) override;
    /// The number of entries (those of the drawing itself). Uses the iteration up: initialise
    /// it again afterwards.
    int countEntries() override;
    /// Starts a walk over the entries, filtered by feature (null or empty: every feature) and
    /// the flags; with walkXrefTree the entries of the xref drawings are walked too.
    void iteratorInitialize(const wchar_t *feature, bool modifiedOnly, bool affectsGraphicsOnly,
                            bool walkXrefTree) override;
    /// The index of the next entry of the walk; 0 at the end.
    int iteratorNext() override;

    /// The found directory and found name when the entry has a found directory, else its
    /// file name.
    void getActualFileName(KtString &name, const KtFileDependencyInfo *info) const;
    /// The host search hint of feature: 5 for "ACAD:XRef", 1 "Acad:Text", 4 "Acad:Image", else 0.
    PvRxHostServices::FindFileHint searchHint(const KtString &feature) const;
    /// A 32-bit count of the entries, then each entry's feature in the writer's 32-bit text, in
    /// the order the iteration gives the entries.
    void writeFeatures(PvDwgFileWriter *writer);
    /// Replaces the database cache of xref walks by a copy of cache (the databases stay the
    /// caller's).
    void setDatabaseCache(const PvDepDatabaseCache &cache);

    KtDbDatabase *database() const { return m_pDatabase; }

private:
    int findSlot(const wchar_t *feature, const wchar_t *fullFileName) const;
    int slotOfIndex(int index) const;
    void removeSlot(int slot);
    /// updateEntry and eraseEntry of the entry in slot, found by either key.
    Tavo::ErrorStatus updateSlot(int slot);
    void eraseSlot(int slot, bool force);
    /// Looks the file of the entry up through the host; false (entry unresolved) when not found.
    bool updatePath(KtFileDependencyInfo *info);
    /// Reads size and time stamp of the found file; true when either changed.
    bool updateFileInfo(KtFileDependencyInfo *info);
    /// The next entry of this store that passes the filter and flags; null at the end.
    KtFileDependencyInfo *nextOwnEntry();
    /// Reads the xref drawing of entry (once per walk) and stacks its manager.
    void descendInto(KtDbFileDependencyManager *from, KtFileDependencyInfo *entry);
    void dropTakenOver();
    void endWalk();

    std::map<std::wstring, PvRxHostServices::FindFileHint> m_hints;
    PvDepInfoArray m_store;
    int m_pending = 0; ///< entries made since the last countEntries
    KtDbDatabase *m_pDatabase;

    struct WalkLevel
    {
        KtDbFileDependencyManager *manager; ///< the drawing's own list
        KtDbDatabase *drawing;              ///< read by this manager; deleted when done
    };

    /// The xref drawings being walked, innermost last.
    std::vector<WalkLevel> m_walkStack;
    /// The cache keys this walk added (taken out again when it ends).
    std::vector<std::wstring> m_walkKeys;
};
