#pragma once

// One object's extended data: a block of items per registered application, back to back.

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "KtRxObject.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>

class KtDbDatabase;
class KtDbDwgFiler;
class KtDbDxfFiler;
class KtDbObject;
class KtDbXDataIterator;

/// The extended data of one object. In memory each block is headed by the application's record
/// id (when a database was given to the first store) or by its name; the items of every block
/// are in one form, pre-2007 or 2007. DWG and DXF have their own forms, written and read here.
class PVDATABASE_EXPORT KtDbXData : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtDbXData)
public:
    /// The largest item data of one application.
    static constexpr unsigned kMaxAppData = 32767;

    /// One block: its application and its items.
    struct PVDATABASE_EXPORT Item
    {
        KtDbObjectId appId;
        KtString appName;
        KtDbXData *owner = nullptr;
        std::uint16_t length = 0;
        /// The items: inside the owner after a read, the caller's bytes before a store.
        unsigned char *data = nullptr;

        /// The id, or the record of the name in db's application table (kept once found);
        /// null when there is none.
        KtDbObjectId getAppId(KtDbDatabase *db);
        /// The name, or the name of the id's record ("" when it does not open as one).
        KtString name() const;
        /// The name of an application record; "" when id does not open as one.
        static KtString getRegAppName(KtDbObjectId id);
        /// A new iterator of the owner's item form over the items; the caller deletes it. Null
        /// without owner.
        KtDbXDataIterator *getReadIterator(bool treatLayerNameAsHandle) const;
    };

    KtDbXData();
    KtDbXData(const KtDbXData &other);
    KtDbXData &operator=(const KtDbXData &other);
    ~KtDbXData() override;

    /// Fills item from the block at offset and moves offset past it; false at the end or for a
    /// block whose header runs past the buffer.
    bool nextItem(int &offset, Item &item);
    /// Stores item as the block at offset (a length of 0 removes the block) and moves offset past
    /// it. Without data the block's items are reserved (0xCD) and item.data points at them.
    /// eRegappIdNotFound, nothing changed, when blocks are headed by ids and the application has
    /// no record; eXdataSizeExceeded for items over kMaxAppData; eOk.
    Tavo::ErrorStatus setNextItem(int &offset, Item &item, KtDbDatabase *db);
    /// Makes the block at offset size bytes long (at the end: appends size bytes); the block's
    /// address, null when nothing is there afterwards.
    unsigned char *itemResize(int offset, unsigned size);
    /// The size of the block at offset; 0 at the end.
    unsigned itemSize(int offset) const;
    /// The size item takes as a block in this buffer's header style.
    unsigned itemSize(const Item &item) const;
    /// The offset of the first block of the application called name (case ignored); the
    /// buffer's length when there is none.
    int find(const wchar_t *name) const;
    bool find(const wchar_t *name, Item &item);
    bool find(const KtDbObjectId &appId, Item &item, KtDbDatabase *db);

    bool getAppAsIdFlag() const { return m_appIds; }

    bool isInR15Format() const { return m_preR21; }

    void setXDataFormatIsR15(bool preR21) { m_preR21 = preR21; }

    const unsigned char *begin() const { return m_data.asArrayPtr(); }

    const KtArray<unsigned char> &getBinaryData() const { return m_data; }

    bool isEmpty() const { return m_data.isEmpty(); }

    KtDbDatabase *database() const { return m_pDb; }

    /// eOk when db is already the bound one or none was and db is given; eWrongDatabase,
    /// eNoDatabase.
    Tavo::ErrorStatus setDatabase(KtDbDatabase *db);
    /// Empties the buffer and forgets the database; the two flags stay.
    void clear();
    /// Takes a copy of another extended-data block and revives the application records it names
    /// that were erased; eWrongObjectType, nothing changed, for any other object.
    Tavo::ErrorStatus copyFrom(const KtRxObject *other) override;
    /// Rewrites every block's items in the asked form.
    void convertToFormat(bool preR21, KtDbDatabase *db);

    /// The 1001 groups and their data at the filer (DXF input); the filer's status.
    Tavo::ErrorStatus dxfIn(KtDbDxfFiler *filer);
    /// Each block as 1001 and its groups; eNotImplementedYet when an item cannot be written.
    Tavo::ErrorStatus dxfOut(KtDbDxfFiler *filer) const;
    /// The DWG form after its first length (not 0); the filer's status. A damaged form stops the
    /// read with the filer's or the reading status, never an exception.
    Tavo::ErrorStatus dwgIn(KtDbDwgFiler *filer, KtDbDatabase *db, short firstLength);
    /// Each block as length, application and items (items converted to the version's form
    /// first); not the closing 0. The filer's status.
    Tavo::ErrorStatus dwgOut(KtDbDwgFiler *filer, KtDbDatabase *db);

private:
    void reviveApplications();
    Tavo::ErrorStatus dwgInBlocks(KtDbDwgFiler *filer, KtDbDatabase *db, unsigned length);
    /// The application name of the block at offset (ids: its record's name).
    KtString blockName(int offset) const;

    KtArray<unsigned char> m_data;
    bool m_appIds = false;
    bool m_preR21 = false;
    KtDbDatabase *m_pDb = nullptr;
};

/// A copy of from's extended data replaces to's (an empty copy leaves to unchanged); when from
/// has none, to's is emptied and its database forgotten.
PVDATABASE_EXPORT void ktdbCopyXData(const KtDbObject *from, KtDbObject *to);
