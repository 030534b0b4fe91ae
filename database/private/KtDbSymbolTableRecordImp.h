#pragma once

// Not public: the implementation of symbol table records.

#include "KtDbImpObject.h"
#include "KtString.h"
#include "PvCodePage.h"
#include "PvDatabaseExport.h"

#include <cstdint>
#include <functional>

class KtDbSymbolTable;
class KtDbSymbolTableRecord;
class KtDbXrecord;

/// Name, flag word and xref block of a record. Changes of the name made here without the
/// table (_rawSetName, updateName, mangleName, the audit's repairs) leave the table's name
/// index to its caller.
class PVDATABASE_EXPORT KtDbSymbolTableRecordImp : public KtDbImpObject
{
public:
    /// Flag bits every record kind shares.
    enum : std::uint16_t {
        kDependent = 0x10,
        kResolved = 0x20,
        kReferenced = 0x40,
        kResolvedExtra = 0x0100 ///< cleared together with kResolved
    };

    /// Partial undo operations.
    enum UndoOp : short {
        kUndoRename = 1 ///< the old name
    };

    /// Upper bound on renaming rounds when a clone joins a table under the mangle rule.
    static constexpr int kMaxMangleRounds = 256;

    explicit KtDbSymbolTableRecordImp(KtDbObject *facade);
    ~KtDbSymbolTableRecordImp() override;

    // Operations record kinds may answer their own way.
    virtual Tavo::ErrorStatus getName(wchar_t *&name) const;
    virtual Tavo::ErrorStatus getName(KtString &name) const;
    virtual Tavo::ErrorStatus getName(const wchar_t *&name) const;
    virtual Tavo::ErrorStatus setName(const wchar_t *name);
    /// Renames for a cloning conflict (no check, undo or index update); true.
    virtual bool mangleName(int context, int rule, const wchar_t *name, int counter,
                            const wchar_t *prefix);
    virtual Tavo::ErrorStatus setXrefBlockId(KtDbObjectId id);
    /// Audit of the name: empty, invalid characters, vertical bar against dependence.
    virtual Tavo::ErrorStatus verifyName(KtDbAuditInfo *auditInfo);
    /// Stores the low byte of flags as the flag word; answers it.
    virtual std::uint16_t setFlags(std::uint16_t flags);
    virtual std::uint16_t flags() const;
    /// The table of this record kind in db; null for the base.
    virtual KtDbObjectId _getOwnerTableId(KtDbDatabase *db) const;

    // Name storage.
    KtDbObjectId xrefBlockId() const;
    /// With write access and full undo. eInvalidInput for a null or empty name.
    Tavo::ErrorStatus updateName(const wchar_t *name);
    /// No check, undo or index update. eInvalidInput for a null or empty name.
    Tavo::ErrorStatus _rawSetName(const wchar_t *name);
    void _recordUndoForRename(const wchar_t *oldName);
    Tavo::ErrorStatus verifyXrefDependence(KtDbAuditInfo *auditInfo);
    /// Position of the first character a record name may not hold; -1 for a valid name.
    static int verifyName(const wchar_t *name);
    /// The extension-dictionary key of the xrecord that keeps what older formats cannot hold.
    static constexpr const wchar_t *kRoundTripKey = L"ACAD_XREC_ROUNDTRIP";
    /// The round-trip entry noting that the record had its extension dictionary before the
    /// save: the dictionary stays when the entries are taken back.
    static constexpr const wchar_t *kKeptDictionaryKey = L"XDICTIONARY";
    /// True when id is a dictionary holding no round-trip xrecord yet: the record's own.
    static bool isOwnExtensionDictionary(const KtDbObjectId &id);
    /// Adds the note that the dictionary is the record's own to the xrecord's chain.
    static void noteKeptDictionary(KtDbXrecord *xrecord, KtDbDatabase *db);
    /// Takes the note out of the xrecord's chain; whether it said the dictionary stays.
    static bool takeKeptDictionaryNote(KtDbXrecord *xrecord, KtDbDatabase *db);
    /// Takes the entry key out of the xrecord's chain and hands over its value item (the
    /// caller releases it); null when there is no such entry (found false) or when its value
    /// is missing or not of group (found true, the chain left as it was).
    static resbuf *takeRoundTripEntry(KtDbXrecord *xrecord, KtDbDatabase *db, const wchar_t *key,
                                      short group, bool &found);
    /// The marker (group 102) called key in a round-trip chain, and in before the item ahead of
    /// it (null when the marker comes first); null when the chain has no such marker.
    static resbuf *findRoundTripMarker(resbuf *chain, const wchar_t *key, resbuf *&before);
    /// True for a marker (group 102) of a round-trip chain; with key, only for that one.
    static bool isRoundTripMarker(const resbuf *rb, const wchar_t *key = nullptr);
    /// Removes the entries of chain (a key and the items up to the next key) whose keys head
    /// also carries, so that a save replaces what an earlier save left.
    static void dropRoundTripEntries(resbuf *&chain, const resbuf *head);
    /// Puts the entries of head (taken over) into the xrecord's chain in place of those of an
    /// earlier save with the same keys.
    static void mergeRoundTripEntries(KtDbXrecord *xrecord, resbuf *head, KtDbDatabase *db);
    /// Round-trip chains under construction, held by head and tail: each call appends one item.
    /// An item that could not be allocated is left out.
    static void appendRoundTrip(resbuf *&head, resbuf *&tail, resbuf *item);
    static void appendRoundTripMarker(resbuf *&head, resbuf *&tail, const wchar_t *key);
    static void appendRoundTripShort(resbuf *&head, resbuf *&tail, short code, short value);
    static void appendRoundTripReal(resbuf *&head, resbuf *&tail, short code, double value);
    /// A group 10 point.
    static void appendRoundTripPoint(resbuf *&head, resbuf *&tail, double x, double y, double z);
    static void appendRoundTripId(resbuf *&head, resbuf *&tail, short code, const KtDbObjectId &id);
    /// The next group of an R12 record into rb; false at its end. Some writers put the subclass
    /// markers of later formats (the generic one and subclass) into R12 files: reading goes on
    /// past them.
    static bool readR12Group(KtDbDxfFiler *filer, const wchar_t *subclass, resbuf &rb);
    /// The "ACAD_XREC_ROUNDTRIP" xrecord of the extension dictionary (both made when create),
    /// open for write with its dictionary; eKeyNotFound (nothing open) when there is none.
    Tavo::ErrorStatus openRoundTrip(bool create, KtDbObject *&dictionary, KtDbXrecord *&xrecord);
    /// Lets the emptied round-trip xrecord (open for write) go and closes it. When it is the only
    /// entry of its dictionary (open for write, left open) and the dictionary may go, the
    /// dictionary goes with it, so that the record is as it was before the save; the next save
    /// takes the dictionary back under its handle. Otherwise the xrecord goes alone.
    static void dropRoundTrip(KtDbObject *dictionary, KtDbXrecord *xrecord,
                              bool dictionaryMayGo = true);

    bool isDependent() const { return (m_flags & kDependent) != 0; }

    bool isResolved() const { return (m_flags & kResolved) != 0; }

    // The object's own operations.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus dxfOutFields_R12(KtDbDxfFiler *filer) const override;
    /// Records carry no extended data in R12 files.
    Tavo::ErrorStatus dxfOut(KtDbDxfFiler *filer, bool allXdFlag,
                             unsigned char *regAppTable) const override;
    Tavo::ErrorStatus applyPartialUndo(KtDbDwgFiler *undoFiler, KtRxClass *classObj) override;
    /// Takes a long name saved for an older format back from the round-trip xrecord.
    /// eInvalidResBuf (nothing changes) for a damaged entry.
    Tavo::ErrorStatus composeForLoad(KtDbObject *object, int fileType,
                                     KtDb::KtDbDwgVersion version) override;
    /// For R14 and older files: shortens the name to what those files hold, made unique in
    /// the table, and keeps the long name in the round-trip xrecord; always eOk.
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;

    /// Nothing to check: the dependence flag read from DXF stands as read.
    void verifyXrefDepFlagFromDXF() {}

    Tavo::ErrorStatus appendToOwner(KtDbIdPair &pair, KtDbObject *owner,
                                    KtDbIdMapping &idMap) override;
    /// Wblock clone into the destination table (owner, or the table the mapping gives this
    /// record's table when owner is the destination database). Cloning objects (context 11),
    /// and a wblock with a duplicate-record rule, keep a record of the same name already in
    /// the destination under the ignore rule instead of cloning.
    Tavo::ErrorStatus wblockClone(KtRxObject *owner, KtDbObject *&clonedObject,
                                  KtDbIdMapping &idMap, bool isPrimary) const override;

protected:
    /// Gives the record back the long name a save to an older format shortened: after the save
    /// (afterSave) the drawing's own name, else the name a file of version kept beside the
    /// short one. The stored name is replaced and the owning table sorts its index again.
    virtual void takeBackName(const KtString &name, KtDb::KtDbDwgVersion version, bool afterSave);
    /// Lets the owning table sort its name index again.
    void resortOwnerIndex();

    /// Set before the base's composing when the file noted that the extension dictionary is
    /// the record's own: it stays once the long name is taken back.
    bool m_keepDictionaryOnLoad = false;

    /// Reads the groups of a record in the R12 form up to the next object or the extended
    /// data, handing each to readGroup. Subclass markers that some writers put into R12 files
    /// end nothing there: the reading goes on past them. The filer's status.
    static Tavo::ErrorStatus dxfInGroups_R12(KtDbDxfFiler *filer,
                                             const std::function<void(const resbuf &)> &readGroup);

private:
    /// Renames through table, open for write.
    Tavo::ErrorStatus renameIn(KtDbSymbolTable *table, const wchar_t *name);
    /// The name before and after a save shortened it, so that the drawing has its own name
    /// back after the save whatever the file could keep.
    KtString m_nameBeforeSave;
    KtString m_nameForSave;
    /// Whether the record had its extension dictionary before that save put the long name
    /// there: the dictionary then stays when the name comes back.
    bool m_dictionaryBeforeSave = false;

    KtString m_name;
    KtDbObjectId m_xrefBlockId;
    std::uint16_t m_flags = 0;
};

/// True when the record id names is xref-dependent, its name has 32 characters or more and
/// its xref block is set; false as well when it cannot be opened.
PVDATABASE_EXPORT bool truncateXRefName(const KtDbObjectId &id);
/// Makes name unique in the table owning object for a save in an older format: a counter in
/// the digits 0 to 9 and A to Z goes after the name, or over its last characters when the
/// name would grow past 25. Nothing happens when the table cannot be opened.
PVDATABASE_EXPORT void adjustRecordName(KtDbObject *object, KtString &name, code_page_id codePage);

/// Places a clone record in table by the mapping's duplicate-record rule; true when placed or
/// resolved, false when its name is taken and the rule asks for a new name.
PVDATABASE_EXPORT bool KtDbSymbolTableRecord_appendToOwner(KtDbIdPair &pair, KtDbSymbolTable *table,
                                                           KtDbIdMapping &idMap,
                                                           KtDbSymbolTableRecord *record);
