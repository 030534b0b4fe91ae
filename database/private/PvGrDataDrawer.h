#pragma once

// Not public: replaying a graphics metafile (proxy graphics) on a world draw, and the substitute
// picture of a drawable: its class name and the outline of its extents box.

#include "KtDbObjectId.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "PvGrDataFormat.h"
#include "TavoErrorStatus.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class KtDbDatabase;
class KtDbHandle;
class KtGiDrawable;
class KtGiWorldDraw;

/// Replays the records of a metafile, each as the geometry call, trait setting, model transform
/// or clip boundary it recorded. The bytes are the caller's and are never written: every value is
/// read into a copy (doubles with all exponent bits zero or one read as 0.0), and every count,
/// size and face-list index is checked against the record in 64 bits before any call is made.
///
/// Malformed data is reported by throwing the wide text itself (a const wchar_t*): "eEndOfFile",
/// "eInvalidInput", "Out of stream buffer!". A failure inside one record only sets the error flag
/// and the replay goes on with the next record; a record that cannot be delimited ends the
/// replay with the text, after the model transforms the replay pushed have been popped.
class PVDATABASE_EXPORT PvGrDataDrawer
{
public:
    /// The error texts.
    static const wchar_t *const kEndOfFile;
    static const wchar_t *const kInvalidInput;
    static const wchar_t *const kOutOfStreamBuffer;

    /// A handler of one opcode.
    using DrawFunc = void (*)(PvGrDataDrawer &drawer, KtGiWorldDraw *worldDraw);
    /// One handler per opcode 0 to 38.
    static const DrawFunc m_drawFuncs[PvGrData::kOpcodeCount];

    /// Borrows length bytes at buffer; db is where layers, linetypes, plot styles and materials
    /// are looked up (the world draw's when null).
    PvGrDataDrawer(const void *buffer, std::uint32_t length, KtDbDatabase *db);
    PvGrDataDrawer(const PvGrDataDrawer &) = delete;
    PvGrDataDrawer &operator=(const PvGrDataDrawer &) = delete;
    virtual ~PvGrDataDrawer();

    /// Position at or beyond the length.
    virtual bool isEOS() const;
    virtual std::uint32_t tell() const;
    virtual std::uint64_t length() const;
    /// Position and record end back to 0.
    virtual void rewind();
    virtual const void *buffer() const;
    /// Position := position; beyond the length throws "Out of stream buffer!".
    virtual void moveTo(std::uint64_t position);

    /// Replays the whole buffer on worldDraw; true (errors leave as the texts above).
    bool worldDraw(KtGiWorldDraw *worldDraw);

    KtDbDatabase *database() const { return m_pDatabase; }

    /// Opcode of the record being replayed.
    std::int32_t type() const { return m_type; }

    /// Whether the last replay met a record it could not replay whole.
    bool hadErrors() const { return m_errors; }

    // Reading primitives, inside the current record (or the buffer outside one); a read that
    // needs bytes the buffer does not hold throws "eEndOfFile", one beyond the current record
    // "eInvalidInput". Each advances the position past what it read.
    double readDouble();
    KtGePoint3d readPoint3d();
    KtGeVector3d readVector3d();
    void readPoints(std::uint64_t count, std::vector<KtGePoint3d> &points);
    void readVectors(std::uint64_t count, std::vector<KtGeVector3d> &vectors);
    void read2dPoints(std::uint64_t count, std::vector<KtGePoint2d> &points);
    void readMatrix3d(KtGeMatrix3d &matrix);
    void readShorts(std::uint64_t count, std::vector<short> &values);
    void readLongs(std::uint64_t count, std::vector<std::int32_t> &values);
    void readULongs(std::uint64_t count, std::vector<std::uint32_t> &values);
    std::int32_t readLong();
    void getBytes(void *destination, std::uint64_t count);
    KtDbHandle readHandle();
    /// The id of the handle read in the database (no creation, no xref); null when absent.
    KtDbObjectId readObjectId();
    std::string readText8();
    KtString readText16();

    // Lookups in the database.
    /// The layer at index in table order (redirected), else fallback.
    static KtDbObjectId layerIdByIndex(KtDbDatabase *db, int index, const KtDbObjectId &fallback);
    /// The linetype at index in table order (redirected), else null; fallback is not used.
    static KtDbObjectId linetypeIdByIndex(KtDbDatabase *db, int index,
                                          const KtDbObjectId &fallback);
    static KtDbObjectId linetypeByLayerId(KtDbDatabase *db);
    /// The entry of the plot style name dictionary past index entries, else the dictionary's
    /// default; null when the dictionary cannot be opened.
    static KtDbObjectId plotstyleIdByIndex(KtDbDatabase *db, int index);

    /// The reader under the primitives; handlers read whole payloads through it.
    PvGrData::PvGrDataReader &reader() { return m_reader; }

    /// Throws the text that the reader's failure stands for; nothing when it has not failed.
    void check(bool ok) const;

    /// Model transforms pushed by the replay and not yet popped.
    int &pushCount() { return m_pushCount; }

private:
    void popLeftTransforms(KtGiWorldDraw *worldDraw);

    int m_pushCount = 0;
    const unsigned char *m_pBuffer;
    std::uint64_t m_length;
    std::uint64_t m_recordEnd = 0;
    KtDbDatabase *m_pDatabase;
    std::int32_t m_type = 0;
    bool m_errors = false;
    PvGrData::PvGrDataReader m_reader;
};

/// Draws drawable's class name as styled text at the minimum corner of its geometric extents and
/// the outline of the extents box as polylines, in the standard text style of db when given.
/// The status of getGeomExtents when it fails (nothing is drawn); eOk otherwise.
PVDATABASE_EXPORT Tavo::ErrorStatus drawEntityBounds(const KtGiDrawable *drawable,
                                                     KtGiWorldDraw *worldDraw, KtDbDatabase *db);
