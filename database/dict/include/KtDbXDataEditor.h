#pragma once

// Editing a working copy of one object's extended data, one item per application.

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbDatabase;
class KtDbObject;
class KtDbXData;
class KtDbXDataIterator;
class KtGeMatrix3d;
struct resbuf;

/// The items of one application, in the item form of the editor's working block, without
/// block header. It owns its data.
class PVDATABASE_EXPORT KtDbXDataAppDataItem
{
public:
    explicit KtDbXDataAppDataItem(KtDbXData *owner);

    /// A new iterator of the owner's item form over the whole data; the caller deletes it.
    KtDbXDataIterator *readIterator(bool treatLayerNameAsHandle) const;
    /// Appends rb as one item after the existing ones. eOk, or the writer's refusal.
    Tavo::ErrorStatus addResbufItem(const resbuf &rb);
    /// World positions, displacements and directions, distances and scale factors by the
    /// matrix; whether anything changed.
    bool transformBy(const KtGeMatrix3d &matrix);
    /// Every 1005 item naming oldId names newId afterwards; whether anything changed.
    bool replaceHandleInXData(const KtDbObjectId &oldId, const KtDbObjectId &newId);

    KtArray<unsigned char> data{0, 8};
    KtDbObjectId appId;
    KtDbXData *owner = nullptr;

private:
    /// Rewrites the data item by item through change; keeps the result when change reported any.
    template <class Change> bool rewrite(Change change);
};

/// A working copy of an object's extended data split by application. A user calls init (or
/// syncFromKtDbObjectXData), edits, and writes the result back with syncToKtDbObjectXData.
class PVDATABASE_EXPORT KtDbXDataEditor
{
public:
    enum StateBits : unsigned { kChanged = 1, kNoData = 2 };

    KtDbXDataEditor();
    ~KtDbXDataEditor();
    /// A copy of other: its working block and its application items are duplicated, so that
    /// each editor frees only its own.
    KtDbXDataEditor(const KtDbXDataEditor &other);
    KtDbXDataEditor &operator=(const KtDbXDataEditor &other);

    /// A new empty, changed working block bound to the host's working database. eOk.
    Tavo::ErrorStatus init();
    /// Loads the object's extended data (none: the no-data state). eOk.
    Tavo::ErrorStatus syncFromKtDbObjectXData(const KtDbObject *object);
    /// Writes the applications back into the object (open for write) when changed; an empty
    /// result removes the object's extended data. eOk.
    Tavo::ErrorStatus syncToKtDbObjectXData(KtDbObject *object);
    Tavo::ErrorStatus unpackXDataToAppItems(KtArray<KtDbXDataAppDataItem *> &applications);
    void resetAppItems(KtArray<KtDbXDataAppDataItem *> &applications);
    Tavo::ErrorStatus packXDataFromAppItems(const KtArray<KtDbXDataAppDataItem *> &applications);
    /// Makes sure a working block exists (from the object when it is in memory). true.
    bool syncXDataFromObjectId();
    /// The bytes the applications hold.
    unsigned size();
    int findAppIdIndex(const KtDbObjectId &id) const;
    /// A new current application. eInvalidInput for null or one already there, the binding
    /// error when the id is of another database.
    Tavo::ErrorStatus addApp(const KtDbObjectId &id, int *index = nullptr);
    /// eOk, also when the application is not there.
    Tavo::ErrorStatus removeApp(const KtDbObjectId &id);
    /// eInvalidIndex without a current application.
    Tavo::ErrorStatus curAppId(KtDbObjectId &id) const;
    /// 1001: a new application (the value an application id); else appended to the current
    /// one (eInvalidInput without).
    Tavo::ErrorStatus addResbufItem(const resbuf &rb);
    /// 1001 names an application (eRegappIdNotFound without record; an empty current one is
    /// dropped first); any other code goes to the current application.
    Tavo::ErrorStatus addResbufItem(const resbuf &rb, KtDbDatabase *db);
    /// Appended to the current application; a 1003 layer name must resolve (eInvalidInput).
    Tavo::ErrorStatus addResbufItem(const KtDbObjectId &appId, const resbuf &rb, KtDbDatabase *db);
    /// eInvalidInput for an index out of range.
    Tavo::ErrorStatus internalAddResbufItem(int index, const resbuf &rb);
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &matrix);
    bool replaceHandleInXData(const KtDbObjectId &oldId, const KtDbObjectId &newId);
    void clear();
    void unInit();
    /// True for null, else whether the id's database is the host's working database.
    bool ownerObjectIsInWorkingDb(const KtDbObjectId &id) const;

    unsigned state() const { return m_state; }

    KtDbXData *workingBlock() const { return m_pWorking; }

    const KtArray<KtDbXDataAppDataItem *> &applications() const { return m_applications; }

private:
    void copyFrom(const KtDbXDataEditor &other);
    void deleteAll();

    unsigned m_state = 0;
    KtDbXData *m_pWorking = nullptr;
    KtDbObjectId m_object;
    KtArray<KtDbXDataAppDataItem *> m_applications{0, 8};
    int m_current = -1;
};

/// Small shared functions for registered applications and the control strings.
class PVDATABASE_EXPORT KtDbXDataUtils
{
public:
    KtDbXDataUtils() = delete;

    /// 0 "{", 1 "}", 2 "{POLY", else -1 (exact comparison).
    static int stringIndex(const wchar_t *text);
    /// The text of an index of stringIndex; null otherwise.
    static const wchar_t *indexToString(short index);
    /// The database has a registered application of that name.
    static bool testRegApp(const wchar_t *name, KtDbDatabase *db);
};
