#pragma once

// A named, ordered selection of entities that is picked as one.

#include "KtArray.h"
#include "KtCmColor.h"
#include "KtDb.h"
#include "KtDbObject.h"
#include "KtDbObjectId.h"
#include "KtRxObject.h"

#include <cstdint>

class KtDbEntity;
class KtDbGroupImp;

/// Walks the members of a group that stand for live entities, in group order. The group must
/// not change while the iterator is in use. The caller deletes it.
class PVDATABASE_EXPORT KtDbGroupIterator : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtDbGroupIterator)
public:
    /// Opens the current member in mode (erased members are not opened); the open status.
    virtual Tavo::ErrorStatus getObject(KtDbObject *&object, KtDb::OpenMode mode) = 0;
    virtual KtDbObjectId objectId() const = 0;
    virtual bool done() = 0;
    /// To the next live member; false when already done.
    virtual bool next() = 0;

protected:
    KtDbGroupIterator() = default;
};

/// A group of entities kept in the group dictionary "ACAD_GROUP", named by its entry's key
/// ("*A..." for an unnamed group). It holds its members by hard pointer and is a persistent
/// reactor of each of them while it is in a database and not erased. A removed member leaves
/// an empty slot, which keeps its position until the group is read back from a file and is
/// skipped by every enumeration.
class PVDATABASE_EXPORT KtDbGroup : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbGroup)
public:
    explicit KtDbGroup(const wchar_t *description = nullptr, bool selectable = true);
    /// For the object model: a facade without implementation.
    explicit KtDbGroup(KtDbSystemInternals *);
    ~KtDbGroup() override;

    const wchar_t *description() const;
    Tavo::ErrorStatus setDescription(const wchar_t *description);
    bool isSelectable() const;
    Tavo::ErrorStatus setSelectable(bool selectable);
    /// The key of the group's entry in the database's group dictionary; null when the group has
    /// no database or is not in that dictionary.
    const wchar_t *name() const;
    /// A new copy of the key under which the owner dictionary holds the group (the caller
    /// frees it with delete[]); the owner's open status.
    Tavo::ErrorStatus getName(wchar_t *&name) const;
    /// Renames the group's entry; a name beginning with "*" makes the group anonymous (an
    /// anonymous group keeps its key then). The owner's open status, eInvalidOwnerObject.
    Tavo::ErrorStatus setName(const wchar_t *newName);
    bool isAnonymous() const;
    /// Renames a named group's entry to "*A" and marks it anonymous. eOutOfMemory without name,
    /// the owner's open status.
    Tavo::ErrorStatus setAnonymous();
    /// Hidden from group pickers; set only from DXF.
    bool isNotAccessible() const;

    // Member list; positions count empty slots.
    /// eAlreadyInGroup for a member already there; links it when the group has an id.
    Tavo::ErrorStatus append(KtDbObjectId id);
    /// Appends each in order, skipping members already there. eOk.
    Tavo::ErrorStatus append(const KtArray<KtDbObjectId> &ids);
    Tavo::ErrorStatus prepend(KtDbObjectId id);
    /// Prepends each in order (the array ends up reversed in front); stops at the first failure.
    Tavo::ErrorStatus prepend(const KtArray<KtDbObjectId> &ids);
    /// eAlreadyInGroup for a member already there, eInvalidIndex past the end; links it when
    /// the group has an id.
    Tavo::ErrorStatus insertAt(unsigned int position, KtDbObjectId id);
    /// Element k goes to position + k; stops at the first failure.
    Tavo::ErrorStatus insertAt(unsigned int position, const KtArray<KtDbObjectId> &ids);
    /// Unlinks the member and empties its slot. eInvalidInput for null, eNotInGroup.
    Tavo::ErrorStatus remove(KtDbObjectId id);
    /// removeAt(0, ids).
    Tavo::ErrorStatus remove(const KtArray<KtDbObjectId> &ids);
    /// Unlinks the slot's member and removes the slot. eInvalidIndex.
    Tavo::ErrorStatus removeAt(unsigned int position);
    /// Removes the slots of ids, all of which must be members at or after position; nothing is
    /// removed otherwise. eInvalidIndex, eNotInGroup, eInvalidInput.
    Tavo::ErrorStatus removeAt(unsigned int position, const KtArray<KtDbObjectId> &ids);
    /// The new id takes the old one's slot. eNotInGroup, eAlreadyInGroup.
    Tavo::ErrorStatus replace(KtDbObjectId oldId, KtDbObjectId newId);
    /// Moves the count slots at from to position to. eInvalidInput for from == to or count 0,
    /// eInvalidIndex when a range reaches past the end.
    Tavo::ErrorStatus transfer(unsigned int from, unsigned int to, unsigned int count);
    /// Unlinks every member and empties the list.
    Tavo::ErrorStatus clear();
    Tavo::ErrorStatus reverse();

    /// The slots holding an entity that is not erased.
    unsigned int numEntities() const;
    bool has(const KtDbEntity *entity) const;
    /// ids = the live members in group order; their count.
    unsigned int allEntityIds(KtArray<KtDbObjectId> &ids) const;
    /// index = the slot of id, all bits set when id is not a member. eOk.
    Tavo::ErrorStatus getIndex(KtDbObjectId id, unsigned int &index) const;
    /// A new iterator on the first live member.
    KtDbGroupIterator *newIterator();

    // Properties set on every member; the first failing member's status.
    Tavo::ErrorStatus setColor(const KtCmColor &color);
    Tavo::ErrorStatus setColorIndex(std::uint16_t index);
    Tavo::ErrorStatus setLayer(const wchar_t *name);
    Tavo::ErrorStatus setLayer(KtDbObjectId id);
    Tavo::ErrorStatus setLinetype(const wchar_t *name);
    Tavo::ErrorStatus setLinetype(KtDbObjectId id);
    Tavo::ErrorStatus setLinetypeScale(double scale);
    Tavo::ErrorStatus setVisibility(int visibility);
    Tavo::ErrorStatus setMaterial(const wchar_t *name);
    Tavo::ErrorStatus setMaterial(KtDbObjectId id);
    /// Highlights every member in every viewport (highlight true) or only where it is drawn. eOk.
    Tavo::ErrorStatus setHighlight(bool highlight);

    Tavo::ErrorStatus subClose() override;
    Tavo::ErrorStatus subErase(bool erasing) override;
    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus applyPartialUndo(KtDbDwgFiler *undoFiler, KtRxClass *classObj) override;
    /// A member erased or unerased drops the group from its reactors and stays in the list.
    void erased(const KtDbObject *dbObj, bool erasing = true) override;
    /// A member leaving memory loses its slot.
    void goodbye(const KtDbObject *dbObj) override;
    Tavo::ErrorStatus getClassID(GUID *classId) const override;

private:
    KtDbGroupImp *imp() const;
};
