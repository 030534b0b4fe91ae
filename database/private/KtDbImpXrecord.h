#pragma once

// Not public: the implementation of xrecords and the iterators over their packed items.

#include "KtArray.h"
#include "KtDbImpObject.h"
#include "KtDbXDataIteratorImp.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "PvVector.h"

class KtDbXrecord;
class KtDbXrecordIterator;
struct resbuf;

/// The item iterator of xrecords in the pre-2007 string form: a two-byte little-endian group
/// code before each value, handles as little-endian 64-bit values, and texts (layer names and
/// handle texts included) as narrow text with a length and a code-page byte.
class PVDATABASE_EXPORT KtDbImpXrecordIterator : public KtDbXDataIteratorImp
{
public:
    KtDbImpXrecordIterator();
    ~KtDbImpXrecordIterator() override;

    /// The 16-bit code, read signed; -9999 when the buffer ends inside it.
    int curRestype() const override;
    KtDbHandle getHandle() const override;
    void setHandle(int code, const KtDbHandle &handle) override;
    /// 2.
    unsigned restypeSize() const override;
    unsigned char *beforeWriteItem(unsigned int size) override;
    void setRestype(int code) override;
    unsigned int dataSize() const override;
    KtString getString() const override;
    /// Texts longer than 32,766 narrow bytes are cut there.
    void setString(int code, const KtString &text) override;

    /// eOk when the current item has a value type and lies whole inside the buffer;
    /// eUndefinedDxfGroupCode, or eInvalidResBuf for an item cut short. Walks check each item
    /// with it before they read or pass it, so a damaged buffer ends them with a status.
    Tavo::ErrorStatus checkItem() const;
    /// The current item into rb; the position does not move. References become entity names
    /// of db (none without db). eOutOfMemory, or checkItem's status.
    Tavo::ErrorStatus getCurResbuf(resbuf &rb, KtDbDatabase *db) const;
    /// Writes rb as the current item and moves past it; codes without a value type write
    /// nothing. A binary chunk over 255 bytes becomes several items of its code.
    void addItem(const resbuf &rb);
    /// Moves past the current item (next) after checkItem; a damaged item moves to the end and
    /// its status is answered. done() and start() walk as the base does.
    Tavo::ErrorStatus stepItem();
    /// Moves to the end of the buffer.
    void skipToEnd();

protected:
    /// Bytes left from offset to the end of the buffer (0 past it).
    unsigned int bytesFrom(unsigned int offset) const;
    /// The stored width of a text value, bounded by what the buffer can hold.
    virtual unsigned int textSize() const;
};

/// The item iterator of xrecords in the 2007 string form: texts as a 16-bit unit count and
/// UTF-16 units (characters past U+FFFF as surrogate pairs).
class PVDATABASE_EXPORT KtDbImpXrecordR21Iterator : public KtDbImpXrecordIterator
{
public:
    KtDbImpXrecordR21Iterator();
    ~KtDbImpXrecordR21Iterator() override;

    unsigned int dataSize() const override;
    KtString getString() const override;
    /// Texts longer than 32,767 units are cut there.
    void setString(int code, const KtString &text) override;

protected:
    unsigned int textSize() const override;
};

/// The fields of an xrecord: the merge and translate byte, the string form of the items, and
/// the items packed one after another.
class PVDATABASE_EXPORT KtDbImpXrecord : public KtDbImpObject
{
public:
    explicit KtDbImpXrecord(KtDbObject *facade);
    ~KtDbImpXrecord() override;

    Tavo::ErrorStatus subClose() override;
    /// The common audit, then the merge style and whether the items read as a chain; damaged
    /// items are all removed when fixing.
    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    KtDb::DuplicateRecordCloning mergeStyle() const override;
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;
    /// A value read from a file is kept as it came (audit reports one above 5).
    virtual void setMergeStyle(KtDb::DuplicateRecordCloning style);
    virtual KtDbXrecordIterator *newIterator() const;

    Tavo::ErrorStatus rbChain(resbuf **chain, KtDbDatabase *db) const;
    Tavo::ErrorStatus setFromRbChain(const resbuf &chain, KtDbDatabase *db);
    /// Appends the chain in the xrecord's string form, leaving out items of code 5000. eOk.
    Tavo::ErrorStatus appendRbChain(const resbuf &chain, KtDbDatabase *db);

    bool isXlateReferences() const { return (m_mergeAndXlate & 0x80) != 0; }

    void setXlateReferences(bool translate);
    /// A new item iterator of the xrecord's string form at its first item; the caller deletes
    /// it.
    KtDbImpXrecordIterator *newImpIterator() const;

    bool isNarrowForm() const { return m_narrow; }

    const KtArray<unsigned char> &items() const { return m_items; }

    /// The xrecord under the key path in object's extension dictionary, open for write, or null.
    /// With bit 0 of create set, the extension dictionary, missing dictionaries on the path and
    /// the xrecord (with mergeStyle) are made.
    static KtDbXrecord *open(KtDbObject *object, const PvVector<KtString> &keys, int create,
                             KtDb::DuplicateRecordCloning mergeStyle);
    static KtDbXrecord *open(KtDbObject *object, const KtString &key, int create,
                             KtDb::DuplicateRecordCloning mergeStyle);

private:
    // The items in the other string form, for a filer whose version wants it.
    Tavo::ErrorStatus convertedItems(bool narrow, KtArray<unsigned char> &out) const;
    // Reports the owner references of the items to a file filer's controller.
    void reportOwners(KtDbDwgFiler *filer) const;

    unsigned char m_mergeAndXlate = 0x81;
    bool m_narrow = false;
    KtArray<unsigned char> m_items{0, 8};
};

/// Gets or makes the xrecord under name in object's extension dictionary (made when missing)
/// and answers it open for write; the caller closes it. An entry of another class under the
/// name is replaced. Null for a null object or when the dictionary cannot be had.
PVDATABASE_EXPORT KtDbXrecord *createXrecord(KtDbObject *object, const wchar_t *name);
