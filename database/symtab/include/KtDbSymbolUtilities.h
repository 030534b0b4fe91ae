#pragma once

// The symbol services: reserved names, comparison, validation and repair of symbol names, the
// ids of reserved records and the per-table record operations.

#include "KtDb.h"
#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <string>

class KtDbDatabase;
class KtDbBlockTable;
class KtDbBlockTableRecord;
class KtDbDimStyleTable;
class KtDbDimStyleTableRecord;
class KtDbLinetypeTable;
class KtDbLinetypeTableRecord;
class KtDbRegAppTable;
class KtDbRegAppTableRecord;
class KtDbTextStyleTable;
class KtDbTextStyleTableRecord;
class KtDbUCSTable;
class KtDbUCSTableRecord;
class KtDbViewTable;
class KtDbViewTableRecord;
class KtDbViewportTable;
class KtDbViewportTableRecord;
class KtDbLayerTable;
class KtDbLayerTableRecord;
class KtDbSymbolTable;
class KtDbSymbolTableRecord;

// The eleven record operations of one table kind: S names the table class (KtDb + S), s is the
// stem of the lookups.
#define KTDB_SYMBOL_TABLE_SERVICES(S, s, SPEC)                                                     \
    virtual Tavo::ErrorStatus addKtDb##S##Record(KtDb##S##Record *&record, const wchar_t *name,    \
                                                 KtDbDatabase *db, KtDbObjectId *id) const SPEC;   \
    virtual Tavo::ErrorStatus recordCountInKtDb##S(int &count, KtDbDatabase *db) const SPEC;       \
    virtual Tavo::ErrorStatus s##ObjectIdToIndex(const KtDbObjectId &id, int &position,            \
                                                 KtDbDatabase *db) const SPEC;                     \
    virtual Tavo::ErrorStatus s##IndexToObjectId(KtDbObjectId &id, int position, KtDbDatabase *db) \
            const SPEC;                                                                            \
    virtual Tavo::ErrorStatus s##NameToObjectId(KtDbObjectId &id, const wchar_t *name,             \
                                                KtDbDatabase *db) const SPEC;                      \
    virtual Tavo::ErrorStatus s##NameToIndex(int &position, const wchar_t *name, KtDbDatabase *db) \
            const SPEC;                                                                            \
    virtual Tavo::ErrorStatus s##HasRecord(bool &has, const wchar_t *name, KtDbDatabase *db)       \
            const SPEC;                                                                            \
    virtual Tavo::ErrorStatus openKtDb##S(KtDb##S *&table, KtDb::OpenMode mode, KtDbDatabase *db)  \
            const SPEC;                                                                            \
    virtual Tavo::ErrorStatus openKtDb##S##Record(KtDb##S##Record *&record, const wchar_t *name,   \
                                                  KtDb::OpenMode mode, KtDbDatabase *db,           \
                                                  bool openErased) const SPEC;                     \
    virtual Tavo::ErrorStatus openKtDb##S##Record(KtDb##S##Record *&record, int position,          \
                                                  KtDb::OpenMode mode, KtDbDatabase *db,           \
                                                  bool openErased) const SPEC;                     \
    virtual Tavo::ErrorStatus getKtDb##S##RecordId(KtDbObjectId &id, const wchar_t *name,          \
                                                   KtDbDatabase *db) const SPEC;

#define KTDB_SYMBOL_TABLE_SERVICES_ALL(SPEC)                                                       \
    KTDB_SYMBOL_TABLE_SERVICES(BlockTable, block, SPEC)                                            \
    KTDB_SYMBOL_TABLE_SERVICES(DimStyleTable, dimStyle, SPEC)                                      \
    KTDB_SYMBOL_TABLE_SERVICES(LinetypeTable, lineType, SPEC)                                      \
    KTDB_SYMBOL_TABLE_SERVICES(RegAppTable, regApp, SPEC)                                          \
    KTDB_SYMBOL_TABLE_SERVICES(TextStyleTable, textStyle, SPEC)                                    \
    KTDB_SYMBOL_TABLE_SERVICES(UCSTable, ucs, SPEC)                                                \
    KTDB_SYMBOL_TABLE_SERVICES(ViewTable, view, SPEC)                                              \
    KTDB_SYMBOL_TABLE_SERVICES(ViewportTable, viewport, SPEC)                                      \
    KTDB_SYMBOL_TABLE_SERVICES(LayerTable, layer, SPEC)

namespace KtDbSymbolUtilities {

/// The symbol table kinds, in the order of the services' per-table operations.
enum eSymbolTblType : int {
    kBlockTable = 0,
    kDimStyleTable = 1,
    kLinetypeTable = 2,
    kRegAppTable = 3,
    kTextStyleTable = 4,
    kUCSTable = 5,
    kViewTable = 6,
    kViewportTable = 7,
    kLayerTable = 8
};

/// The process-wide answers about symbol names. Out texts are buffers of the C heap that the
/// caller frees with ktutDelBuffer.
class PVDATABASE_EXPORT Services
{
public:
    virtual ~Services();

    /// 106.
    virtual int version() const = 0;

    // True when the name equals the reserved name ignoring case; false for null.
    virtual bool isBlockLayoutName(const wchar_t *name) const = 0;
    virtual bool isBlockModelSpaceName(const wchar_t *name) const = 0;
    virtual bool isBlockPaperSpaceName(const wchar_t *name) const = 0;
    virtual bool isLayerDefpointsName(const wchar_t *name) const = 0;
    virtual bool isLayerZeroName(const wchar_t *name) const = 0;
    virtual bool isLinetypeByBlockName(const wchar_t *name) const = 0;
    virtual bool isLinetypeByLayerName(const wchar_t *name) const = 0;
    virtual bool isLinetypeContinuousName(const wchar_t *name) const = 0;
    virtual bool isRegAppTavoName(const wchar_t *name) const = 0;
    virtual bool isTextStyleStandardName(const wchar_t *name) const = 0;
    virtual bool isViewportActiveName(const wchar_t *name) const = 0;

    // The ids of the reserved records; null for a null database or a missing record.
    virtual KtDbObjectId blockModelSpaceId(KtDbDatabase *db) const = 0;
    virtual KtDbObjectId blockPaperSpaceId(KtDbDatabase *db) const = 0;
    virtual KtDbObjectId layerDefpointsId(KtDbDatabase *db) const = 0;
    virtual KtDbObjectId layerZeroId(KtDbDatabase *db) const = 0;
    virtual KtDbObjectId linetypeByBlockId(KtDbDatabase *db) const = 0;
    virtual KtDbObjectId linetypeByLayerId(KtDbDatabase *db) const = 0;
    virtual KtDbObjectId linetypeContinuousId(KtDbDatabase *db) const = 0;
    virtual KtDbObjectId regAppTavoId(KtDbDatabase *db) const = 0;
    virtual KtDbObjectId textStyleStandardId(KtDbDatabase *db) const = 0;

    // The reserved names.
    virtual const wchar_t *blockModelSpaceName() const = 0;
    virtual const wchar_t *blockPaperSpaceName() const = 0;
    virtual const wchar_t *layerDefpointsName() const = 0;
    virtual const wchar_t *layerZeroName() const = 0;
    virtual const wchar_t *linetypeByBlockName() const = 0;
    virtual const wchar_t *linetypeByLayerName() const = 0;
    virtual const wchar_t *linetypeContinuousName() const = 0;
    virtual const wchar_t *regAppTavoName() const = 0;
    virtual const wchar_t *textStyleStandardName() const = 0;
    virtual const wchar_t *viewportActiveName() const = 0;

    /// -1, 0 or 1 by case-insensitive order (simple case folding); a null name sorts first.
    virtual int compareSymbolName(const wchar_t *first, const wchar_t *second) const = 0;
    /// Whether the name holds a vertical bar.
    virtual bool hasVerticalBar(const wchar_t *name) const = 0;
    /// out (old buffer freed) = first followed by second. eOk or eOutOfMemory.
    virtual Tavo::ErrorStatus makeDependentName(wchar_t *&out, const wchar_t *first,
                                                const wchar_t *second) const = 0;
    /// Under the short rules: out = the name with every invalid character replaced by "_", or
    /// null when nothing needed repair. eInvalidInput for a null or empty name.
    virtual Tavo::ErrorStatus repairPreExtendedSymbolName(wchar_t *&out, const wchar_t *name,
                                                          bool allowVerticalBar) const = 0;
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus repairSymbolName(wchar_t *&out, const wchar_t *name,
                                               bool allowVerticalBar) const = 0;
    /// Splits at the first vertical bar; false for null or a name without one.
    virtual bool splitDependentName(unsigned long &prefixLength, const wchar_t *&rest,
                                    const wchar_t *name) const = 0;
    /// The short rules: eInvalidInput for an empty name or an invalid character,
    /// eStringTooLong above 31 characters.
    virtual Tavo::ErrorStatus validatePreExtendedSymbolName(const wchar_t *name,
                                                            bool allowVerticalBar) const = 0;
    /// The extended rules without a length test: eInvalidInput or eOk.
    virtual Tavo::ErrorStatus validateSymbolName(const wchar_t *name,
                                                 bool allowVerticalBar) const = 0;
    /// The database's EXTNAMES; true for a null database.
    virtual bool compatibilityMode(KtDbDatabase *db) const = 0;
    virtual Tavo::ErrorStatus getBlockNameFromInsertPathName(wchar_t *&out,
                                                             const wchar_t *path) const = 0;
    virtual Tavo::ErrorStatus getInsertPathNameFromBlockName(wchar_t *&out,
                                                             const wchar_t *name) const = 0;
    /// The limits of the rules in force; false (nothing written) for unlimited extended names.
    virtual bool getMaxSymbolNameLength(unsigned long &characters, unsigned long &bytes,
                                        bool limitExtendedNames, bool extendedNames) const = 0;
    virtual Tavo::ErrorStatus getPathNameFromSymbolName(wchar_t *&out, const wchar_t *name,
                                                        const wchar_t *extensions) const = 0;
    virtual Tavo::ErrorStatus getSymbolNameFromPathName(wchar_t *&out, const wchar_t *path,
                                                        const wchar_t *extensions) const = 0;
    /// Replaces text by a copy without white space at its ends, upper-cased unless
    /// extendedNames. eInvalidInput for null, eOutOfMemory.
    virtual Tavo::ErrorStatus preValidateSymbolName(wchar_t *&text, bool extendedNames) const = 0;
    /// The rules of extendedNames, then the length limit of getMaxSymbolNameLength.
    virtual Tavo::ErrorStatus validateCompatibleSymbolName(const wchar_t *name,
                                                           bool limitExtendedNames,
                                                           bool allowVerticalBar,
                                                           bool extendedNames) const = 0;

    KTDB_SYMBOL_TABLE_SERVICES_ALL(= 0)
};

/// The symbol table services as the tables see them.
class PVDATABASE_EXPORT KtDbSymbolTblService : public Services
{
public:
    ~KtDbSymbolTblService() override;
};

/// The one services object.
PVDATABASE_EXPORT const Services *servicesPtr106();

/// result = the file-name part of path without its extension when the extension is one of
/// extensions (";"-separated, "*" matches all); the whole file-name part otherwise.
PVDATABASE_EXPORT void getSymbolNameFromPathName(std::wstring &result, const wchar_t *path,
                                                 const wchar_t *extensions);
/// result = name, with "." and the first of extensions appended unless it already ends in one
/// of them; empty for an empty list.
PVDATABASE_EXPORT void getPathNameFromSymbolName(std::wstring &result, const wchar_t *name,
                                                 const wchar_t *extensions);

/// id = the layer "Defpoints", added to db's layer table (linetype "Continuous") when it is
/// missing; null when there is none. eOk when it existed or db is null, else the status of
/// opening the table or adding the layer.
PVDATABASE_EXPORT Tavo::ErrorStatus makeDefpointsLayer(KtDbObjectId &id, KtDbDatabase *db);
/// The id at a table-order position; null for a null table or a position outside it.
PVDATABASE_EXPORT KtDbObjectId getSymbolTableRecordIdByIndex(const KtDbSymbolTable *table,
                                                             int position);
/// The record at a table-order position opened in mode (the caller closes it); null when
/// anything fails.
PVDATABASE_EXPORT KtDbSymbolTableRecord *getSymbolTableRecordByIndex(const KtDbSymbolTable *table,
                                                                     int position,
                                                                     KtDb::OpenMode mode,
                                                                     bool openErased = false);
/// The table-order position of id; -1 for a null table or an id that is not in it.
PVDATABASE_EXPORT int getIndexBySymbolTableRecordId(const KtDbSymbolTable *table, KtDbObjectId id);
/// Hands the changes made to the current drawing's layer table to the application (its
/// internal services' answer); eNotApplicable without host or internal services.
PVDATABASE_EXPORT Tavo::ErrorStatus applyCurDwgLayerTableChanges();

} // namespace KtDbSymbolUtilities

/// The one symbol services object.
PVDATABASE_EXPORT const KtDbSymbolUtilities::Services *ktdbGetSymbolSvc();
