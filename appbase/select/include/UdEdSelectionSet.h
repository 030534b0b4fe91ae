// Selection sets as the internal interface layer and the extended commands see them: a facade
// over a TavoSelectSet with set algebra, filters, removal by class name and an iterator.
#pragma once

#include "KtArray.h"
#include "KtDbFullSubentPath.h"
#include "KtDbObjectId.h"
#include "KtRxObject.h"
#include "PvAppBaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>

class KtDbDatabase;
class KtGiDrawable;
class TavoSelectSet;
class TgString;
class UdEdSelectionSetImpl;
class UdEdSelectionSetReactor;
struct KtGsDCRect;
struct resbuf;

/// A selector of the graphics system that a facade selects through; a fence selector is one.
class PVAPPBASE_EXPORT UdGsSelector
{
public:
    virtual ~UdGsSelector();
};

class PVAPPBASE_EXPORT UdGsFenceSelector : public UdGsSelector
{};

/// Walks the main ids of a selection set. The caller of newIterator deletes the iterator; the
/// destructor comes after the four walking operations, which keep their slots.
class PVAPPBASE_EXPORT KtDbSelectionSetIterator
{
public:
    virtual bool done() = 0;
    virtual bool next() = 0;
    virtual KtDbObjectId id() = 0;
    virtual KtDbObjectId objectId() = 0;
    virtual ~KtDbSelectionSetIterator();
};

/// A selection set seen from outside the selection library. The one implementation is
/// UdEdSelectionSetImpl, made by createObject; every facade an operation hands out belongs to
/// the caller.
class PVAPPBASE_EXPORT UdEdSelectionSet : public KtRxObject
{
    KTRX_DECLARE_CLASS(UdEdSelectionSet)
public:
    ~UdEdSelectionSet() override;

    virtual void setDatabase(KtDbDatabase *database) = 0;
    virtual KtDbDatabase *database() const = 0;
    virtual KtDbSelectionSetIterator *newIterator() const = 0;
    virtual KtArray<KtDbObjectId> objectIdArray() const = 0;
    virtual UdEdSelectionSet *copy(const resbuf *filter) const = 0;
    virtual void append(UdEdSelectionSet *other, const resbuf *filter) = 0;
    virtual KtArray<KtDbObjectId> remove(const TgString &dxfNames) = 0;
    virtual bool isMember(const KtDbObjectId &id) const = 0;
    virtual int select(UdGsSelector *selector, const resbuf *filter, bool flag1, bool flag2,
                       bool flag3) = 0;
    virtual int select(UdGsFenceSelector *selector, const resbuf *filter, bool flag1,
                       bool flag2) = 0;
    virtual void filterOnlySelect(const resbuf *filter) = 0;
    virtual void selectAll(const resbuf *filter, bool flag1, bool flag2, bool flag3) = 0;
    virtual bool entityMatchFilter(KtDbObjectId id, const resbuf *filter) const = 0;
    virtual bool order(bool ascending) = 0;
    virtual void setIsOrdered(bool ordered) = 0;
    virtual bool isOrdered() const = 0;
    virtual void setIsAscending(bool ascending) = 0;
    virtual bool isAscending() const = 0;
    virtual UdEdSelectionSet *unite(UdEdSelectionSet *other, resbuf *filter) const = 0;
    virtual UdEdSelectionSet *uniteAccordingToRequest(UdEdSelectionSet *other, const resbuf *filter,
                                                      bool takeLocked, bool takeOff) const = 0;
    virtual void uniteWith(UdEdSelectionSet *other, resbuf *filter) = 0;
    virtual void uniteWithAccordingToRequest(UdEdSelectionSet *other, const resbuf *filter,
                                             bool takeLocked, bool takeOff) = 0;
    virtual UdEdSelectionSet *intersect(UdEdSelectionSet *other, resbuf *filter) const = 0;
    virtual void intersectWith(UdEdSelectionSet *other, resbuf *filter) = 0;
    virtual UdEdSelectionSet *subtracted(UdEdSelectionSet *other, resbuf *filter) const = 0;
    virtual void subtractedWith(UdEdSelectionSet *other, resbuf *filter) = 0;
    virtual void replaceWith(UdEdSelectionSet *other) = 0;
    virtual void addReactor(UdEdSelectionSetReactor *reactor) = 0;
    virtual void removeReactor(UdEdSelectionSetReactor *reactor) = 0;
    virtual bool isEmpty() const = 0;
    virtual KtGiDrawable *asDrawable() = 0;
    virtual KtArray<KtDbObjectId> entityIdArray() const = 0;
    virtual const std::int64_t *name() = 0;
    virtual KtDbObjectId getObjectId(int position) const = 0;
    virtual KtArray<KtDbObjectId> getSpecifiedObjectsFromSelectionSet(const TgString &dxfNames) = 0;
    /// No snapshot of the view is made: false, nothing touched.
    virtual bool getViewSnapshotBitmap(void *&deviceContext, void *&bitmap, KtGsDCRect &rect);
    virtual int numEntities() = 0;
    virtual void clear() = 0;
    virtual void setSelectSet(TavoSelectSet *set, KtDbDatabase *database) = 0;
    virtual Tavo::ErrorStatus append(const KtDbObjectId &mainId, const KtDbObjectId &subId) = 0;
    virtual bool remove(const KtDbObjectId &mainId) = 0;
    virtual TavoSelectSet *getSrcSelectSet() const = 0;

    /// A new facade on database over set (not owned), or over a new empty set of its own when
    /// set is null. The caller owns it.
    static UdEdSelectionSetImpl *createObject(KtDbDatabase *database, TavoSelectSet *set);
};

/// The facade over one TavoSelectSet. Filters pass every entity.
class PVAPPBASE_EXPORT UdEdSelectionSetImpl : public UdEdSelectionSet
{
public:
    UdEdSelectionSetImpl(KtDbDatabase *database, TavoSelectSet *set, bool ownsSet);
    ~UdEdSelectionSetImpl() override;
    UdEdSelectionSetImpl(const UdEdSelectionSetImpl &) = delete;
    UdEdSelectionSetImpl &operator=(const UdEdSelectionSetImpl &) = delete;

    void setDatabase(KtDbDatabase *database) override;
    KtDbDatabase *database() const override;
    KtDbSelectionSetIterator *newIterator() const override;
    KtArray<KtDbObjectId> objectIdArray() const override;
    UdEdSelectionSet *copy(const resbuf *filter) const override;
    void append(UdEdSelectionSet *other, const resbuf *filter) override;
    KtArray<KtDbObjectId> remove(const TgString &dxfNames) override;
    bool isMember(const KtDbObjectId &id) const override;
    int select(UdGsSelector *selector, const resbuf *filter, bool flag1, bool flag2,
               bool flag3) override;
    int select(UdGsFenceSelector *selector, const resbuf *filter, bool flag1, bool flag2) override;
    void filterOnlySelect(const resbuf *filter) override;
    void selectAll(const resbuf *filter, bool flag1, bool flag2, bool flag3) override;
    bool entityMatchFilter(KtDbObjectId id, const resbuf *filter) const override;
    bool order(bool ascending) override;
    void setIsOrdered(bool ordered) override;
    bool isOrdered() const override;
    void setIsAscending(bool ascending) override;
    bool isAscending() const override;
    UdEdSelectionSet *unite(UdEdSelectionSet *other, resbuf *filter) const override;
    UdEdSelectionSet *uniteAccordingToRequest(UdEdSelectionSet *other, const resbuf *filter,
                                              bool takeLocked, bool takeOff) const override;
    void uniteWith(UdEdSelectionSet *other, resbuf *filter) override;
    void uniteWithAccordingToRequest(UdEdSelectionSet *other, const resbuf *filter, bool takeLocked,
                                     bool takeOff) override;
    UdEdSelectionSet *intersect(UdEdSelectionSet *other, resbuf *filter) const override;
    void intersectWith(UdEdSelectionSet *other, resbuf *filter) override;
    UdEdSelectionSet *subtracted(UdEdSelectionSet *other, resbuf *filter) const override;
    void subtractedWith(UdEdSelectionSet *other, resbuf *filter) override;
    void replaceWith(UdEdSelectionSet *other) override;
    void addReactor(UdEdSelectionSetReactor *reactor) override;
    void removeReactor(UdEdSelectionSetReactor *reactor) override;
    bool isEmpty() const override;
    KtGiDrawable *asDrawable() override;
    KtArray<KtDbObjectId> entityIdArray() const override;
    const std::int64_t *name() override;
    KtDbObjectId getObjectId(int position) const override;
    KtArray<KtDbObjectId> getSpecifiedObjectsFromSelectionSet(const TgString &dxfNames) override;
    int numEntities() override;
    void clear() override;
    void setSelectSet(TavoSelectSet *set, KtDbDatabase *database) override;
    Tavo::ErrorStatus append(const KtDbObjectId &mainId, const KtDbObjectId &subId) override;
    bool remove(const KtDbObjectId &mainId) override;
    TavoSelectSet *getSrcSelectSet() const override;

private:
    // Removes (remove) or only lists the live entries whose class's DXF name is one of names.
    KtArray<KtDbObjectId> takeByDxfNames(const TgString &names, bool remove);

    KtDbDatabase *m_pDatabase;
    TavoSelectSet *m_pSrcSet;
    bool m_bOwnsSrcSet;
    std::int64_t m_name[2] = {0, 0};
};

/// Walks the main ids of a set by position; it must not outlive the set.
class PVAPPBASE_EXPORT UdEdSelectionSetIterator : public KtDbSelectionSetIterator
{
public:
    explicit UdEdSelectionSetIterator(TavoSelectSet *set) : m_pSet(set) {}

    bool done() override;
    bool next() override;
    KtDbObjectId id() override;
    KtDbObjectId objectId() override;

private:
    TavoSelectSet *m_pSet;
    std::int32_t m_position = 0;
};

/// The selection-set service of the internal interface layer; every operation is a placeholder
/// that answers a fixed status and touches nothing.
class PVAPPBASE_EXPORT KtEdSelectionSetService
{
public:
    virtual ~KtEdSelectionSetService();
    virtual Tavo::ErrorStatus ssNameX(bool, int, resbuf *&) = 0;
    virtual Tavo::ErrorStatus ssNameSubentityX(bool, int, int, resbuf *&) = 0;
    virtual Tavo::ErrorStatus ssNameSubentities(bool, int, KtArray<KtDbFullSubentPath> &) = 0;
    virtual Tavo::ErrorStatus add(resbuf *, const KtDbFullSubentPath *, const KtDbObjectId *) = 0;
    virtual Tavo::ErrorStatus addSubentity(resbuf *, const KtDbFullSubentPath &) = 0;
    virtual Tavo::ErrorStatus remove(int) = 0;
    virtual Tavo::ErrorStatus removeSubentity(int, int) = 0;
    virtual Tavo::ErrorStatus highlight(int, const KtDbFullSubentPath &) = 0;
};

class PVAPPBASE_EXPORT KtEdImpSelectionSetService : public KtEdSelectionSetService
{
public:
    /// How the service was asked for; kept, read by nothing.
    enum OperationWay : std::int32_t { kDefaultWay = 0 };

    explicit KtEdImpSelectionSetService(OperationWay way) : m_way(way) {}

    Tavo::ErrorStatus ssNameX(bool, int, resbuf *&) override;
    Tavo::ErrorStatus ssNameSubentityX(bool, int, int, resbuf *&) override;
    Tavo::ErrorStatus ssNameSubentities(bool, int, KtArray<KtDbFullSubentPath> &) override;
    Tavo::ErrorStatus add(resbuf *, const KtDbFullSubentPath *, const KtDbObjectId *) override;
    Tavo::ErrorStatus addSubentity(resbuf *, const KtDbFullSubentPath &) override;
    Tavo::ErrorStatus remove(int) override;
    Tavo::ErrorStatus removeSubentity(int, int) override;
    Tavo::ErrorStatus highlight(int, const KtDbFullSubentPath &) override;

    OperationWay operationWay() const { return m_way; }

private:
    OperationWay m_way;
};
