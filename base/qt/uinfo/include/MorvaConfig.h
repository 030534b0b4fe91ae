// The process-wide configuration store: typed values under registry-style key paths.
#pragma once

#include "PvUInfoExport.h"
#include "TavoVariant.h"

#include <string>
#include <vector>

class QSettings;

/// Reads and writes the user's settings store (organisation "belnik", application "MorvaViewer")
/// below "2017\en-US". Results: 0 success; 1 for a path outside 0 to 8, an over-long key path or
/// a missing value; 4 for an iterator at its end. Integers and doubles
/// read back as such in a later process: the file keeps their text plus a type record.
/// Path 4 is the key of the current profile below the profile list (path 3): the profile the
/// list's own value names, "Default" while it names none, no single key or one of more than
/// 255 characters.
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

    /// The sub-keys (child groups) below a key, in the store's order, as findItem found them.
    /// A found iterator stands on its first sub-key; one made otherwise is at its end.
    class PVUINFO_EXPORT ItemIterator
    {
    public:
        /// Moves to the next sub-key: 0 when the iterator then stands on one, 4 at the end.
        int step();
        /// Copies the current sub-key's name with its terminator: 0; 1 for a null buffer or a
        /// name of `size` characters or more (nothing written); 4 at the end.
        int name(wchar_t *buffer, int size) const;

    private:
        friend class MorvaConfig;
        std::wstring m_group; // the settings group of the key the sub-keys lie below
        std::vector<std::wstring> m_names;
        int m_index = -1;
    };

    /// The values directly in a key, in the store's order, as findItem found them. A found
    /// iterator stands on its first value; one made otherwise is at its end.
    class PVUINFO_EXPORT ValueIterator
    {
    public:
        /// Moves to the next value: 0 when the iterator then stands on one, 4 at the end.
        int step();
        /// Copies the current value's name as key() copies a sub-key's name; the same results.
        int key(wchar_t *buffer, int size) const;
        /// Reads the current value as MorvaConfig::getValue does: 0, 1 when it is gone, 4 at
        /// the end.
        int value(TavoVariant &value) const;
        /// Replaces the current value as MorvaConfig::setValue does: 0, or 4 at the end.
        int setValue(const TavoVariant &value);

    private:
        friend class MorvaConfig;
        MorvaConfig *m_pConfig = nullptr;
        std::wstring m_group;
        std::vector<std::wstring> m_names;
        int m_index = -1;
    };

    MorvaConfig();
    ~MorvaConfig();
    MorvaConfig(const MorvaConfig &) = delete;
    MorvaConfig &operator=(const MorvaConfig &) = delete;

    int initial(const wchar_t *, const wchar_t *) { return 0; }

    bool isInitialized() const { return false; }

    /// True when the item's group holds at least one key.
    bool isItemExist(int path, const wchar_t *item);
    /// `item` is "folder\...\name"; leading, trailing and doubled backslashes do not matter. An
    /// empty name is the key's own value (the value with the empty name).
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

    /// Removes the key with the whole item as the folder, with every value and sub-key below
    /// it; 0 also when nothing was stored. A value of the key's own name, which lies beside
    /// the key, stays. 1 for a bad path or a key that would be the whole store.
    int removeItem(int path, const wchar_t *item);
    /// Removes the value the item names as getValue reads it; 0 also when none was stored, 1
    /// for a bad path or a value that would be the whole store's.
    int removeValue(int path, const wchar_t *item);
    /// Starts an iteration over the sub-keys (or the values) of the key with the whole item as
    /// the folder: 0 and the iterator on its first entry, or at its end when there is none; 1,
    /// the iterator unchanged, for a bad path or an over-long item.
    int findItem(int path, const wchar_t *item, ItemIterator &it);
    int findItem(int path, const wchar_t *item, ValueIterator &it);
    /// getValue and setValue inside the iterator's current sub-key; `key` is "folder\...\name"
    /// below it, as getValue reads an item. 4 when the iterator is at its end.
    int getValue(const ItemIterator &it, const wchar_t *key, TavoVariant &value);
    int setValue(const ItemIterator &it, const wchar_t *key, const TavoVariant &value);

private:
    QSettings *m_pSettings;
};

/// The process-wide store.
PVUINFO_EXPORT MorvaConfig *tavoConfig();
