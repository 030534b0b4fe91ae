#pragma once

// Not public: pairing the tables, default records and named dictionaries of two databases in an
// id mapping, and cloning their records and entries, before entities are cloned across.

#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbIdMapping;
class KtDbImpDatabase;

/// A named-dictionary accessor of the database implementation (create flag, the id).
using KtDbDictionaryIdAccessor = KtDbObjectId (KtDbImpDatabase::*)(bool);

/// Pairs the symbol tables, their default records, the named-object dictionary and the named
/// dictionaries of the mapping's origin with those of its destination, none of them cloned.
/// Nothing when the destination is missing or is the origin.
PVDATABASE_EXPORT void wblockCloneTables(KtDbIdMapping &idMap);
/// Clones the records of the layer, linetype, dimension-style, regapp and text-style tables and
/// the entries of ten named dictionaries into their counterparts.
PVDATABASE_EXPORT void wblockCloneTableRecords(KtDbIdMapping &idMap);
/// Clones every record of the symbol table sourceTable into destinationTable. The status of
/// opening the source table, else of closing it.
PVDATABASE_EXPORT Tavo::ErrorStatus wblockCloneTableRecords(KtDbObjectId sourceTable,
                                                            KtDbObjectId destinationTable,
                                                            KtDbIdMapping &idMap);
/// Pairs the two dictionaries as cloned and clones every entry of the source into the
/// destination. Nothing for a null or erased source.
PVDATABASE_EXPORT void wblockCloneDictionaryItems(KtDbObjectId sourceDictionary,
                                                  KtDbObjectId destinationDictionary,
                                                  KtDbIdMapping &idMap);
/// Finds the destination's dictionary of accessor (made when missing, or the source's cloned
/// into it), then clones the source's entries into it. Nothing when the source has none.
PVDATABASE_EXPORT void wblockCloneDictionaryItemsFun(KtDbIdMapping &idMap,
                                                     KtDbDictionaryIdAccessor accessor);
/// The regapp record "ACAD" of imp; null when the table or the record is missing.
PVDATABASE_EXPORT KtDbObjectId getRegAppAcadId(KtDbImpDatabase *imp);
