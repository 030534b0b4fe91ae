#pragma once

// Application data kept as a chain of groups.

#include "KtDbObject.h"
#include "KtRxObject.h"

class KtDbImpXrecord;
class KtDbImpXrecordIterator;
class KtDbXrecordIterator;
struct resbuf;

/// Arbitrary application data: a list of items, each a group code with its value, as a resbuf
/// chain carries them. Held packed and converted to and from resbufs on demand.
class PVDATABASE_EXPORT KtDbXrecord : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbXrecord)
public:
    /// No items, merge style 1, references translated when cloned.
    KtDbXrecord();
    ~KtDbXrecord() override;

    /// After the common close, the first close of a new xrecord marks the block records its
    /// hard references name as referenced.
    Tavo::ErrorStatus subClose() override;
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// The duplicate-record-cloning rule, as stored: 0..15.
    KtDb::DuplicateRecordCloning mergeStyle() const override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;
    /// The merge style (a duplicate-record-cloning value); the translate flag stays. No undo
    /// record is written.
    virtual void setMergeStyle(KtDb::DuplicateRecordCloning style);

    /// chain = a new copy of the items (ktutRelRb frees it); references become entity names of
    /// db, and stay without value for a null db. eNullPtr for a null out pointer,
    /// eOutOfMemory, eUndefinedDxfGroupCode for an item whose code has no value type,
    /// eInvalidResBuf for an item cut short; chain is null on failure.
    Tavo::ErrorStatus rbChain(resbuf **chain, KtDbDatabase *db = nullptr) const;
    /// Replaces the items with the chain (items of code 5000 and codes without a value type
    /// are left out). The xrecord must be open for write; its whole state is recorded for
    /// undo. eOk.
    Tavo::ErrorStatus setFromRbChain(const resbuf &chain, KtDbDatabase *db = nullptr);

    /// Whether clone filers see the items as references (the default) or as plain bytes.
    bool isXlateReferences() const;
    void setXlateReferences(bool translate);

    /// A new iterator over the items; the caller deletes it. The xrecord must stay unchanged
    /// and alive while it is used.
    KtDbXrecordIterator *newIterator() const;

private:
    KtDbImpXrecord *imp() const;
};

/// Walks the items of an xrecord.
class PVDATABASE_EXPORT KtDbXrecordIterator : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtDbXrecordIterator)
public:
    /// At the first item of xrecord.
    explicit KtDbXrecordIterator(const KtDbXrecord *xrecord);
    ~KtDbXrecordIterator() override;

    KtDbXrecordIterator(const KtDbXrecordIterator &) = delete;
    KtDbXrecordIterator &operator=(const KtDbXrecordIterator &) = delete;

    void start();
    bool done() const;
    /// Moves to the next item. eOk.
    Tavo::ErrorStatus next();
    /// The group code of the current item.
    int curRestype() const;
    /// The current item into rb, whose value the caller releases (ktutRelRbItemContent).
    /// eOutOfMemory, eUndefinedDxfGroupCode or eInvalidResBuf for an item that cannot be read.
    Tavo::ErrorStatus getCurResbuf(resbuf &rb, KtDbDatabase *db = nullptr) const;

private:
    friend class KtDbImpXrecord;

    KtDbImpXrecordIterator *m_pImpl;
};
