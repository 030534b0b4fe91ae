// The process-wide configuration store: typed values under registry-style key paths.
#pragma once

#include "PvUInfoExport.h"
#include "TavoVariant.h"

class QSettings;

/// Reads and writes the user's settings store (organisation "belnik", application "MorvaViewer")
/// below "2017\en-US". Results: 0 success; 1 for a path outside 0 to 8, an over-long key path,
/// a missing value or an unsupported call; 4 for an iterator at its end. Integers and doubles
/// read back as such in a later process: the file keeps their text plus a type record.
class PVUINFO_EXPORT MorvaConfig
{
public:
    enum Path {
        PathNone = 0,
        PathVersion = 1,
        PathLanguage = 2,
        PathProfiles = 3,
        PathCurrentProfile = 4,
        PathApplication = 5,
        PathFileList = 6,
        PathSettings = 7,
        PathUserConfig = 8,
    };

    /// Enumeration is not supported: a new iterator is already at its end.
    class PVUINFO_EXPORT ItemIterator
    {
    public:
        int step();
        int name(wchar_t *buffer, int size) const;

    private:
        void *m_pItems = nullptr;
        int m_index = -1;
        int m_count = 0;
    };

    class PVUINFO_EXPORT ValueIterator
    {
    public:
        int step();
        int key(wchar_t *buffer, int size) const;
        int value(TavoVariant &value) const;
        int setValue(const TavoVariant &value);

    private:
        void *m_pValues = nullptr;
        int m_index = -1;
        int m_count = 0;
    };

    MorvaConfig();
    ~MorvaConfig();
    MorvaConfig(const MorvaConfig &) = delete;
    MorvaConfig &operator=(const MorvaConfig &) = delete;

    int initial(const wchar_t *, const wchar_t *) { return 0; }

    bool isInitialized() const { return false; }

    /// True when the item's group holds at least one key.
    bool isItemExist(int path, const wchar_t *item);
    /// `item` is "folder\...\name"; leading, trailing and doubled backslashes do not matter.
    /// 1 and the variant unchanged when no value is stored. An integer or double variant keeps
    /// its block; any other previous block is freed with _pvFree.
    int getValue(int path, const wchar_t *item, TavoVariant &value);
    /// Stores the variant as the value named by the item's last level; the caller keeps the
    /// variant's block.
    int setValue(int path, const wchar_t *item, const TavoVariant &value);
    /// Checks the path; nothing is stored, since a group exists only through its keys.
    int addItem(int path, const wchar_t *item);
    /// setValue with the whole item as the folder and `key` as the value name; a raw (type 3)
    /// value is stored empty.
    int addValue(int path, const wchar_t *item, const wchar_t *key, const TavoVariant &value);

    int removeItem(int path, const wchar_t *item);
    int removeValue(int path, const wchar_t *item);
    int findItem(int path, const wchar_t *item, ItemIterator &it);
    int findItem(int path, const wchar_t *item, ValueIterator &it);
    int getValue(const ItemIterator &it, const wchar_t *key, TavoVariant &value);
    int setValue(const ItemIterator &it, const wchar_t *key, const TavoVariant &value);

private:
    QSettings *m_pSettings;
};

/// The process-wide store.
PVUINFO_EXPORT MorvaConfig *tavoConfig();
