#pragma once

// Editing a working copy of one object's extended data, one item per application.

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>

class KtDbDatabase;
class KtDbObject;
class KtDbXData;
class KtDbXDataIterator;
class KtGeMatrix3d;
struct resbuf;
class KtDbXDataEditor;

/// A compact item: the type holds the extended-data group code minus 1000 (0 to 71), -1 when it
/// holds nothing. It owns its text (type 0) and its bytes (type 4); the other types keep their
/// value in place: 1001 the index of the application's record in the registered-application
/// table, 1002 the control string's index (KtDbXDataUtils::stringIndex), 1070 a 16-bit value,
/// 1071 a 32-bit value, 1003 the layer's handle (0 for none), 1005 the handle, 1040 to 1042 a
/// double, 1010 to 1013 three doubles.
struct PVDATABASE_EXPORT resbufEx
{
    resbufEx() { init(); }

    ~resbufEx() { releaseContentMemory(); }

    resbufEx(const resbufEx &) = delete;
    resbufEx &operator=(const resbufEx &) = delete;

    /// Empty: no next item, no value, type -1. What it held is not freed.
    void init();

    /// Frees the text or the bytes and sets the type to -1.
    void clear() { releaseContentMemory(); }

    void releaseContentMemory();

    resbufEx *rbnext;
    short restype;

    union {
        wchar_t *text;
        short int16;
        std::int32_t int32;
        std::int64_t int64;
        double real;
        double point[3];

        struct
        {
            int length;
            unsigned char *bytes;
        } binary;
    } value;
};

/// The stepping position of an editor: one application after the other, each through a read
/// iterator over its data.
class PVDATABASE_EXPORT KtDbXDataEditorDataIterator
{
public:
    explicit KtDbXDataEditorDataIterator(KtDbXDataEditor *editor);
    virtual ~KtDbXDataEditorDataIterator();
    KtDbXDataEditorDataIterator(const KtDbXDataEditorDataIterator &) = delete;
    KtDbXDataEditorDataIterator &operator=(const KtDbXDataEditorDataIterator &) = delete;

    /// On the first item of the first application that holds any.
    void start();
    /// Past the item read; on to the next application that holds items when this one ends.
    void next();
    bool done() const;
    /// The current item as a new resbuf the caller releases; null when it cannot be read.
    virtual resbuf *readItem(KtDbDatabase *db);

    int applicationIndex() const { return m_appIndex; }

private:
    /// From application index on, the first whose data holds an item.
    void enter(int index);

    KtDbXDataEditor *m_pEditor;
    int m_appIndex = -1;
    KtDbXDataIterator *m_pRead = nullptr;
};

/// The items of one application, in the item form of the editor's working block, without
/// block header. It owns its data.
class PVDATABASE_EXPORT KtDbXDataAppDataItem
{
public:
    explicit KtDbXDataAppDataItem(KtDbXData *owner);

    /// A new iterator of the owner's item form over the whole data; the caller deletes it.
    KtDbXDataIterator *readIterator(bool treatLayerNameAsHandle) const;
    /// A new iterator of that form bound to buffer at offset 0, end 0; the caller deletes it.
    static KtDbXDataIterator *writeIterator(KtArray<unsigned char> *buffer, bool preR21Form,
                                            bool treatLayerNameAsHandle);
    /// Binds it to buffer from start to end and sets its flag.
    static void initReadAppItemIterator(KtDbXDataIterator *it, KtArray<unsigned char> *buffer,
                                        unsigned start, unsigned end, bool treatLayerNameAsHandle);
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
    /// result removes the object's extended data. eOk; the status of packXDataFromAppItems, the
    /// object unchanged, when the applications cannot be stored.
    Tavo::ErrorStatus syncToKtDbObjectXData(KtDbObject *object);
    Tavo::ErrorStatus unpackXDataToAppItems(KtArray<KtDbXDataAppDataItem *> &applications);
    void resetAppItems(KtArray<KtDbXDataAppDataItem *> &applications);
    /// The working block becomes one block per application that holds items. eOk;
    /// eXdataSizeExceeded for an application over KtDbXData::kMaxAppData bytes, or the status of
    /// a store that fails (eRegappIdNotFound), and then the working block is left as it was.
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
    /// A new current application holding a copy of item's data, its record revived when it was
    /// erased. The error of addApp otherwise.
    Tavo::ErrorStatus copyAppDataItem(const KtDbXDataAppDataItem *item);
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &matrix);
    bool replaceHandleInXData(const KtDbObjectId &oldId, const KtDbObjectId &newId);
    void clear();
    void unInit();
    /// True for null, else whether the id's database is the host's working database.
    bool ownerObjectIsInWorkingDb(const KtDbObjectId &id) const;

    /// All applications dropped, the working block emptied and marked changed; rbEx emptied.
    void prepareForAppend(resbufEx *rbEx);
    /// Adds rbEx to the working copy: a 1001 starts the application of that table index (db, or
    /// the working block's database, or the host's), any other item goes to the current
    /// application. The status of addApp or of adding the item; eInvalidInput for an item that
    /// does not convert.
    Tavo::ErrorStatus append(resbufEx *rbEx, KtDbDatabase *db);
    /// Puts the stepping position on the first item; false (and the working block dropped)
    /// when the applications hold nothing.
    bool prepareForStep(resbufEx *rbEx);
    /// The next item in rbEx, which is answered; null when the items have run out or one does
    /// not read or convert.
    resbufEx *step(resbufEx *rbEx);

    /// Steps source from the start and hands each item to destination's append (when given);
    /// true at a 1001 of the application index. When the items run out: false without a
    /// destination, else a 1001 of the index is handed to it and the answer is true.
    static bool copyUtilApp(KtDbXDataEditor *source, KtDbXDataEditor *destination, resbufEx *rbEx,
                            int appIndex);
    /// The same for the application of that name (index -1 when there is no such record).
    static bool copyUtilApp(KtDbXDataEditor *source, KtDbXDataEditor *destination, resbufEx *rbEx,
                            const wchar_t *appName);
    /// Steps source on from where it stands, handing each item to destination's append; true
    /// at a 1000 item of exactly that text, false when the items run out.
    static bool copyXDataUtilString(KtDbXDataEditor *destination, KtDbXDataEditor *source,
                                    resbufEx *rbEx, const wchar_t *text);

    /// rbEx takes rb's item (its old content released first); a 1000's text moves to rbEx and
    /// rb's is freed. A 1001 resbuf carries the application's id as an entity name (rlname),
    /// never released as a text. A 1003 layer name is looked up in db (the host's working
    /// database when null). False, rbEx empty, for a code that is not an extended-data code.
    static bool resbufToResbufEx(resbufEx *rbEx, resbuf *rb, KtDbDatabase *db = nullptr);
    /// rb takes rbEx's item, texts and bytes copied (rb's old content is not released); db
    /// (the host's working database when null) turns indexes and handles back into names and
    /// ids. False for a code that is not an extended-data code, an index or layer that does not
    /// resolve; a 1003 without layer also releases rbEx.
    static bool resbufExToResbuf(resbuf *rb, resbufEx *rbEx, KtDbDatabase *db);

    unsigned state() const { return m_state; }

    KtDbXData *workingBlock() const { return m_pWorking; }

    const KtArray<KtDbXDataAppDataItem *> &applications() const { return m_applications; }

private:
    void copyFrom(const KtDbXDataEditor &other);
    void deleteAll();
    void dropDataIterator();
    /// block (may be null) replaces the working block, which is deleted; every application
    /// item is bound to block.
    void setWorkingBlock(KtDbXData *block);
    /// A new empty working block bound to db when given; in the item form of the former one
    /// while application items outlive it.
    KtDbXData *freshWorkingBlock(KtDbDatabase *db);

    unsigned m_state = 0;
    KtDbXData *m_pWorking = nullptr;
    KtDbXDataEditorDataIterator *m_pDataIterator = nullptr;
    KtDbObjectId m_object;
    KtArray<KtDbXDataAppDataItem *> m_applications{0, 8};
    int m_current = -1;
    /// The item form of the last working block, for items that outlive it.
    bool m_itemsPreR21 = false;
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
    /// The id is a record of the database's registered-application table.
    static bool testRegApp(const KtDbObjectId &id, KtDbDatabase *db);
};
