#pragma once

// Modeler data in drawing files: the DWG modeler-data block, the DXF modeler-data groups, the
// data-storage records of 2013 drawings, the SAT line coding and the save-version mapping.

#include "KtArray.h"
#include "KtDbDwgVersion.h"
#include "KtDbHandle.h"
#include "PvDatabaseExport.h"
#include "PvStreamBuf.h"
#include "TavoErrorStatus.h"
#include "TavoSpaModeler.h"

#include <cstddef>
#include <cstdint>
#include <string>

class KtDbDatabase;
class KtDbDwgFiler;
class KtDbDxfFiler;
class KtDbModelerGeometryImp;

// SAT text coding and versions.

/// Codes length bytes of text in place: a character 33 to 126 becomes 159 minus it, every other
/// byte stays. The coding is its own inverse. With tabsToSpaces a tab (9) also becomes a space.
PVDATABASE_EXPORT void pvSpaCodeSatText(char *text, std::size_t length, bool tabsToSpaces = false);
/// The coded copy of text.
PVDATABASE_EXPORT std::string pvSpaCodeSatText(const std::string &text, bool tabsToSpaces = false);

/// The modeler save version for a drawing version value: below 22 gives 16; 22 and 23 give 40;
/// 24 to 31 give 70; anything else 0.
PVDATABASE_EXPORT int PvAfVerByDwgVer(int version);
/// As above for the version the filer reports; a null filer or one that reports nothing counts
/// as 32766.
PVDATABASE_EXPORT int PvAfVerByDwgVer(KtDbDwgFiler *filer);
PVDATABASE_EXPORT int PvAfVerByDwgVer(KtDbDxfFiler *filer);

/// The leading decimal integer of text (after leading blanks); 0 when there is none.
PVDATABASE_EXPORT int pvSpaSatVersionOf(const char *text, std::size_t length);
/// Turns every comma between two digits into a period (the SAT text of version 106 wrote
/// decimal commas). previous is the byte before text (0 for none) so that a comma at the start
/// of a piece sees the digit that ended the previous piece; next likewise after the last byte.
PVDATABASE_EXPORT void pvSpaFixDecimalCommas(char *text, std::size_t length, char previous = 0,
                                             char next = 0);

// The temporary file that SAT text passes through.

/// Makes the name of the process's temporary modeler file when there is none yet: a file with
/// the prefix "PA" made with mkstemp in a private folder (mode 0700) under $TMPDIR (else /tmp).
/// Answers the name, empty when none could be made.
PVDATABASE_EXPORT std::string pvSpaPrepareTempFileName();
/// The name made by pvSpaPrepareTempFileName; empty before it ran or after the release.
PVDATABASE_EXPORT std::string pvSpaTempFileName();
/// Removes the temporary file and its private folder and forgets the name.
PVDATABASE_EXPORT void pvSpaReleaseTempFileName();

// The DWG modeler-data block.

/// Writes a DWG modeler-data block holding entities (empty for null or an empty list). Entities
/// the block's form cannot hold (binary data where the drawing version needs SAT text, binary
/// data with a tab or 127 in the coded chunks of an object record) are written as the empty
/// block with eOk; that is decided before anything of the block is written, and the entities
/// stay as they are. Otherwise the modeler's status, eGeneralModelingFailure when the SAT text
/// could not be passed on, or the filer's status.
PVDATABASE_EXPORT Tavo::ErrorStatus pvSpaSaveEntsToDwgFiler(KtDbDwgFiler *filer,
                                                            const TavoSpaEntityList *entities);
PVDATABASE_EXPORT Tavo::ErrorStatus pvSaveEntsToDwgFlr(KtDbDwgFiler *filer,
                                                       const TavoSpaEntityList *entities);
/// A block holding entity alone (none when it is null).
PVDATABASE_EXPORT Tavo::ErrorStatus pvSpaSaveEntToDwgFiler(KtDbDwgFiler *filer,
                                                           TavoSpaEntity *entity);

/// Reads a DWG modeler-data block into entities (emptied first; the caller owns what it gets).
/// eOk with no entity for an empty block; eGeneralModelingFailure for an unknown format or
/// binary data below version 24; eMakeMeProxy for binary data that cannot be read; the filer's
/// status (eDwgObjectImproperlyRead for a chunk length beyond the data left, nothing read past
/// it). On failure the list is empty.
PVDATABASE_EXPORT Tavo::ErrorStatus pvSpaReadEntsFromDwgFiler(TavoSpaEntityList &entities,
                                                              KtDbDwgFiler *filer);
PVDATABASE_EXPORT Tavo::ErrorStatus pvReadEntsByDwgFlr(TavoSpaEntityList &entities,
                                                       KtDbDwgFiler *filer);
/// A block of at most one entity: none gives null and eOk; more than one
/// eGeneralModelingFailure (all freed).
PVDATABASE_EXPORT Tavo::ErrorStatus pvSpaReadEntFromDwgFiler(TavoSpaEntity *&entity,
                                                             KtDbDwgFiler *filer);

// The DXF modeler-data groups.

/// Writes group 70 1 and the coded SAT lines of entity as groups 1 (and 3 for the first pieces
/// of lines longer than 255 characters). No entity, or one the modeler has no SAT text for
/// (eNotApplicable), gives group 70 alone, the empty body, and eOk. Otherwise the modeler's
/// status, eGeneralModelingFailure when the text could not be passed on.
PVDATABASE_EXPORT Tavo::ErrorStatus pvSpaWriteEntToDxfFiler(TavoSpaEntity *entity,
                                                            KtDbDxfFiler *filer);
/// Reads group 70 and the groups 1 and 3 that follow into one body. Group 70 without lines is
/// the empty body: null and eOk. eGeneralModelingFailure without group 70 (pushed back) or for a
/// 70 other than 0 and 1; eMakeMeProxy when the modeler finds no modeler data;
/// eCannotRestoreFromAcisFile when it restores nothing.
PVDATABASE_EXPORT Tavo::ErrorStatus pvSpaReadEntFromDxfFiler(TavoSpaEntity *&entity,
                                                             KtDbDxfFiler *filer);

// Data-storage records (2013 drawings).

/// Puts body into the data-storage records of database under handle, replacing any record of
/// that handle, written with the save version of the drawing version. eNoDatabase without a
/// database, eInvalidInput without a body, otherwise the modeler's status (no record on failure:
/// the old record, if any, stays).
PVDATABASE_EXPORT Tavo::ErrorStatus write3dDsdataToDatabase(KtDb::KtDbDwgVersion version,
                                                            KtDbDatabase *database,
                                                            const KtDbHandle &handle,
                                                            TavoSpaEntity *body);
/// As above for the body, database and handle of a modeler geometry object.
PVDATABASE_EXPORT Tavo::ErrorStatus write3dDsdataToDatabase(KtDb::KtDbDwgVersion version,
                                                            KtDbModelerGeometryImp *imp);
/// Reads one body from a data-storage record and deletes the stream. eGeneralModelingFailure
/// for a null stream, a failed conversion or more than one entity; eInvalidInput when copying
/// fails; null and eOk when the record holds no entity.
PVDATABASE_EXPORT Tavo::ErrorStatus pvSpaReadEntFromDsStreamBuf(TavoSpaEntity *&entity,
                                                                PvStreamBuf *stream);

/// Copies modeler data from source (at its position) to destination with format detection: SAB
/// data ("ACIS BinaryFile") is copied up to and including its end marker, SAT text whole; 14
/// bytes or fewer copy nothing. version gets the data version (0 when none), binary whether
/// it is SAB. Throws what the streams throw.
PVDATABASE_EXPORT void pvSpaCopyModelerData(PvStreamBuf *source, PvStreamBuf *destination,
                                            int &version, bool &binary);

/// Converts modeler data of a version above 700 to version 700 (binary or SAT text) through the
/// modeler-data builder library; the output is rewound. false on failure.
PVDATABASE_EXPORT bool pvSpaConvertModelerDataTo700(PvStreamBuf *input, PvStreamBuf *output,
                                                    bool binary);

// Skipping and empty blocks (sub-entity data of surfaces).

/// Reads past a DWG modeler-data block without keeping it; always eOk.
PVDATABASE_EXPORT Tavo::ErrorStatus SpaOnlyReadAcisData(KtDbDwgFiler *filer);
/// Reads past the DXF groups 1, 3 and 70 up to the first other group (pushed back); eOk.
PVDATABASE_EXPORT Tavo::ErrorStatus SpaOnlyReadAcisData(KtDbDxfFiler *filer);
/// Writes an empty DWG block (Boolean true); entity and flag are not used.
PVDATABASE_EXPORT Tavo::ErrorStatus SpaOnlyWriteAcisData(KtDbDwgFiler *filer, TavoSpaEntity *entity,
                                                         bool flag);
/// Writes group 70 1 and no lines; entity is not used.
PVDATABASE_EXPORT Tavo::ErrorStatus SpaOnlyWriteAcisData(KtDbDxfFiler *filer,
                                                         TavoSpaEntity *entity);

/// A byte stream over a DWG filer, from the filer's position at its start. Positions count in
/// units (8 bits for bytes) for a file filer, in the filer's own bytes for any other.
class PVDATABASE_EXPORT KtDwgAcisStream : public PvStreamBuf
{
public:
    KtDwgAcisStream() = default;
    ~KtDwgAcisStream() override;

    /// Reads bits / unit units of unit bits from the filer's position.
    void initRead(KtDbDwgFiler *filer, std::uint32_t unit, std::uint64_t bits);
    /// Writes from the filer's position; the length is 65535.
    void initWrite(KtDbDwgFiler *filer);
    /// Starts at the filer's position.
    void setFiler(KtDbDwgFiler *filer);

    std::uint64_t tell() override;
    std::uint64_t length() override;
    std::uint64_t seek(std::uint64_t offset, PvIO::SeekType type) override;
    unsigned char getByte() override;
    void putByte(unsigned char byte);
    void readBytes(void *buf, std::uint32_t count) override;
    void writeBytes(const void *buf, std::uint32_t count) override;

    void truncate() override {}

    void getBytes(void *buf, std::uint32_t count) override;
    void getBytes(std::uint64_t position, void *buf, std::uint32_t count) override;
    void setBytes(const void *buf, std::uint32_t count) override;
    void setBytes(std::uint64_t position, const void *buf, std::uint32_t count) override;
    bool isEof();

private:
    bool isFileFiler() const;

    KtDbDwgFiler *m_pFiler = nullptr;
    std::uint64_t m_start = 0;
    std::uint64_t m_length = 0;
    std::uint32_t m_unit = 8;
};
