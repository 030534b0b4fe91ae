#pragma once

// Not public: the writer of a whole database as one DXF file, section by section.

#include "KtDbDwgVersion.h"
#include "KtDbObjectId.h"
#include "KtDbProxyConversion.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "PvDoublyLinkedList.h"
#include "TavoErrorStatus.h"

#include <cstddef>
#include <map>
#include <utility>
#include <vector>

class KtDbBlockTable;
class KtDbBlockTableRecord;
class KtDbDatabase;
class KtDbDxfFiler;
class KtDbDxfOutFiler;
class KtDbEntity;
class KtDbHeaderVar;
class KtDbHostApplicationProgressMeter;
class KtDbStub;
class PvFileOStream;
struct HeaderVarDxfInfo;
struct HeaderVarFuncInfo;
template <class Stream> class KtDbDxfOutStream;

/// Writes a database as a DXF file of one version: precision -1 gives the binary form, 0 to 16
/// the number of decimals of a text file. The stream and the filer belong to the controller.
class PVDATABASE_EXPORT KtDbDxfOutController
{
public:
    /// Stores the arguments and derives the maintenance release from the version; creates
    /// nothing yet.
    KtDbDxfOutController(const wchar_t *fileName, KtDbDatabase *db, int precision,
                         KtDb::KtDbDwgVersion version, bool saveThumbnail);
    /// Writes into stream (taken over, may not be null) instead of a file, through a filer of
    /// its own over it: for writing into memory.
    KtDbDxfOutController(KtDbDxfOutStream<PvFileOStream> *stream, KtDbDatabase *db, int precision,
                         KtDb::KtDbDwgVersion version);
    KtDbDxfOutController(const KtDbDxfOutController &) = delete;
    KtDbDxfOutController &operator=(const KtDbDxfOutController &) = delete;
    /// Deletes the filer and the stream (closing the file) and the progress meter.
    ~KtDbDxfOutController();

    KtDb::KtDbDwgVersion version() const { return m_version; }

    KtDb::MaintenanceReleaseVersion maintenanceRelease() const { return m_maintenanceRelease; }

    KtDbDxfOutStream<PvFileOStream> *stream() const { return m_pStream; }

    KtDbDxfFiler *filer() const { return m_pFiler; }

    /// Writes the whole file: the stream and filer, the database prepared for the version,
    /// the sections in order and "EOF". eCreateFailed when the file cannot be created; the
    /// first failing section's status (the file then ends without "EOF"); a failed write's
    /// status; eOk.
    Tavo::ErrorStatus dxfOutStream();
    /// Creates the stream on the file name, the filer over it and the progress meter (kept
    /// when the controller was given a stream). eOk or eCreateFailed.
    Tavo::ErrorStatus createDxfOutFileStream();
    /// Deletes the filer and the stream (closing the file), stops and deletes the progress
    /// meter. eOk.
    Tavo::ErrorStatus destroyDxfOutFileStream();

    // Sections after HEADER, each framed by 0 SECTION / 2 name ... 0 ENDSEC.
    Tavo::ErrorStatus dxfOutClassSection();
    /// The symbol tables in file order; the tables' own statuses are not looked at.
    Tavo::ErrorStatus dxfOutTableSection();
    Tavo::ErrorStatus dxfOutBlockSection();
    Tavo::ErrorStatus dxfOutEntities();
    /// The named-objects dictionary, then every object queued by an ownership group.
    Tavo::ErrorStatus dxfOutObjectSection();
    /// The database's preview bitmap in groups 90 and 310; nothing without a preview.
    Tavo::ErrorStatus dxfOutThumbnailImage();
    /// The preview bytes as THUMBNAILIMAGE: 90 with the count, then 310 groups of up to 127
    /// bytes. Nothing for no bytes. The filer status.
    Tavo::ErrorStatus dxfOutThumbnailImage(const unsigned char *bytes, std::size_t count);
    /// The data-storage section through the database.
    Tavo::ErrorStatus dxfOutDsDataSection();

    // One symbol table with its records and 0 ENDTAB.
    Tavo::ErrorStatus writeViewportSymbolTable(KtDbDatabase *db);
    Tavo::ErrorStatus writeLinetypeSymbolTable(KtDbDatabase *db);
    Tavo::ErrorStatus writeLayerSymbolTable(KtDbDatabase *db);
    Tavo::ErrorStatus writeTextStyleSymbolTable(KtDbDatabase *db);
    Tavo::ErrorStatus writeViewSymbolTable(KtDbDatabase *db);
    Tavo::ErrorStatus writeUCSSymbolTable(KtDbDatabase *db);
    Tavo::ErrorStatus writeRegAppSymbolTable(KtDbDatabase *db);
    Tavo::ErrorStatus writeDimStyleSymbolTable(KtDbDatabase *db);
    Tavo::ErrorStatus writeBlockSymbolTable(KtDbDatabase *db);

    /// The record at one of the block table's special indexes (-3 model space, -2 paper
    /// space).
    Tavo::ErrorStatus dxfOutDefBlockTable(KtDbBlockTable *table, int index, bool noEntities,
                                          bool noBlockEnds);
    /// Every other block record in index order.
    Tavo::ErrorStatus dxfOutBlockTable(KtDbBlockTable *table);
    /// BLOCK, the entities and ENDBLK of one record, each part unless told otherwise.
    Tavo::ErrorStatus dxfOutBlockTableRecord(KtDbBlockTableRecord *record, bool noEntities,
                                             bool noBlockEnds);
    /// Gathers the sub-entities that go out with their owner though its chain does not hold
    /// them: placeholders of attributes and vertices, and the sequence end of a placeholder
    /// owner. From R13 on; nothing for older versions.
    void collectKeptSubEntities();
    /// R12 only: names an anonymous block for every multiline of the records the file holds
    /// (the spaces and the blocks it does not leave out), numbered after the drawing's own.
    void collectR12Multilines(KtDbBlockTable *table);
    /// The anonymous blocks of the multilines collected, each holding its multiline's pieces;
    /// one whose multiline cannot be broken up is not written, nor is its reference.
    Tavo::ErrorStatus dxfOutR12MultilineBlocks();
    /// entity, followed by the sub-entities kept for it: a block reference's after its
    /// attributes and before its sequence end, a placeholder's after it. In an R12 file a
    /// multiline is written as a reference to its anonymous block.
    Tavo::ErrorStatus dxfOutEntity(KtDbEntity *entity);
    /// An object id group by the filer's rule, queued on this controller's list.
    Tavo::ErrorStatus dxfOutObjectId(short code, const KtDbObjectId &id);

    /// The HEADER section: every header variable the version carries, in table order. eOk;
    /// eUserBreak when the user stops it (the section is left open); eInvalidDxfCode for a row
    /// without a writer; a failed write's status.
    Tavo::ErrorStatus dxfOutHeaderSection();

    /// The value groups of one variable by the row's group code, read through info's getter.
    Tavo::ErrorStatus dxfOutHeaderItem(const HeaderVarDxfInfo &row, const HeaderVarFuncInfo *info,
                                       const KtString &handseed);
    /// A text value (codes 1-9): an object's name, the handle seed or the getter's text.
    Tavo::ErrorStatus dxfOutHeaderStringItem(const HeaderVarDxfInfo &row,
                                             const HeaderVarFuncInfo *info,
                                             const KtString &handseed);
    /// An integer of codes 60-89: a colour as its index, a boolean as its byte.
    Tavo::ErrorStatus dxfOutHeaderIntItem(int code, const HeaderVarFuncInfo *info);
    /// A boolean of codes 290-299, one byte.
    Tavo::ErrorStatus dxfOutHeaderBoolItem(int code, const HeaderVarFuncInfo *info);
    /// An object id of codes 340-349 with its own name group; nothing for a null id or before
    /// R2007.
    Tavo::ErrorStatus dxfOutHeaderHandleItem(const HeaderVarDxfInfo &row,
                                             const HeaderVarFuncInfo *info);
    /// An object id of codes 390-399 with its own name group; nothing for a null id.
    Tavo::ErrorStatus dxfOutHeaderPSHandleItem(const HeaderVarDxfInfo &row,
                                               const HeaderVarFuncInfo *info);
    /// The name of the object id designates for the variable name; empty when it cannot be
    /// opened.
    KtString dxfOutHeaderObjStringItem(const wchar_t *name, const KtDbObjectId &id) const;
    /// The handle seed as a text group.
    Tavo::ErrorStatus dxfOutHeaderHndStringItem(int code, const KtString &handseed);

private:
    /// The header record of the database written.
    const KtDbHeaderVar &headerVar() const;
    /// A text group: from R2007 through the filer (UTF-8), before it narrow through the stream.
    Tavo::ErrorStatus writeHeaderText(int code, const KtString &text);
    /// The 0 "SECTION" / 2 name or 0 "ENDSEC" groups by the version's writer.
    Tavo::ErrorStatus writeSectionLabel(int code, const char *label);
    /// eOk, or the status of the first failed write of the filer or the stream.
    Tavo::ErrorStatus writeStatus() const;
    /// The closing 0 ENDSEC or 0 ENDTAB by the version's writer.
    Tavo::ErrorStatus writeStreamLabel(int code, const char *label);
    /// Queues (id, kind) for OBJECTS.
    void queueOwnedObject(const KtDbObjectId &id, KtDb::ReferenceType kind);

    KtString m_fileName;
    KtDbDxfOutStream<PvFileOStream> *m_pStream = nullptr;
    KtDbDxfFiler *m_pFiler = nullptr;
    KtDbDatabase *m_pDb;
    KtDb::KtDbDwgVersion m_version;
    KtDb::MaintenanceReleaseVersion m_maintenanceRelease;
    int m_precision;
    PvDoublyLinkedList<PvDbTypedId> m_ownedObjects;

    /// The sub-entities each owner's chain leaves out.
    std::map<KtDbStub *, PvDbKeptSubEntities> m_keptSubEntities;
    /// The multilines of an R12 file in the order they were found, with the names of the
    /// anonymous blocks that stand for them, and the index of each by its multiline.
    std::vector<std::pair<KtDbObjectId, KtString>> m_r12Multilines;
    std::map<KtDbStub *, std::size_t> m_r12MultilineIndex;
    KtDbHostApplicationProgressMeter *m_pProgressMeter = nullptr;
    bool m_saveThumbnail;
};
