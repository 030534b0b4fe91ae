#pragma once

// Not public: the byte layout of the graphics metafile (proxy graphics) that the metafile writers
// produce and the player replays, with an encoder and a checked reader for every record.

#include "KtCmEntityColor.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtGiClipBoundary.h"
#include "KtGiMapper.h"
#include "PvDatabaseExport.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/// The metafile is little-endian throughout: a buffer header of two int32 (total length in bytes,
/// header included, and record count), then records one right behind the other. A record is an
/// int32 size (of the whole record, its eight head bytes included), an int32 opcode and a payload
/// of size - 8 bytes. Records are not aligned: the pline record is of any length and the next
/// record starts directly behind it, so a reader goes by the size field alone.
namespace PvGrData {

/// Opcodes, named after the player's handlers.
enum Opcode : std::int32_t {
    kUnknown = 0,              ///< no payload; nothing happens
    kExtents = 1,              ///< point minimum, point maximum
    kCircle = 2,               ///< point centre, double radius, vector normal
    kCircle3pt = 3,            ///< three points on the circle
    kCircArc = 4,              ///< centre, radius, normal, start vector, sweep, int32 arc type
    kCircArc3pt = 5,           ///< start, point on the arc, end, int32 arc type
    kPolyline = 6,             ///< int32 n, n points
    kPolygon = 7,              ///< int32 n, n points
    kMesh = 8,                 ///< int32 rows, int32 columns, points, three attribute blocks
    kShell = 9,                ///< int32 v, v points, int32 f, f int32, three attribute blocks
    kText = 10,                ///< position, normal, direction, height, width, oblique, text8
    kText2 = 11,               ///< styled text with text8 fields
    kXline = 12,               ///< two points
    kRay = 13,                 ///< base point, second point
    kSubentColor = 14,         ///< int32 colour index
    kSubentLayerName = 15,     ///< text8 layer name (never written here)
    kSubentLayer = 16,         ///< int32 layer index
    kSubentLineTypeName = 17,  ///< text8 linetype name (never written here)
    kSubentLinetype = 18,      ///< int32 linetype index
    kSubentMarker = 19,        ///< int32 selection marker (never written here)
    kSubentFillon = 20,        ///< int32 fill type
    kUnknown21 = 21,           ///< no payload; nothing happens
    kSubentTruecolor = 22,     ///< the colour word, least significant byte first
    kSubentLnweight = 23,      ///< int32 lineweight
    kSubentLtscale = 24,       ///< double linetype scale
    kSubentThickness = 25,     ///< double thickness
    kSubentPlstName = 26,      ///< int32 plot style name type, int32 plot style index
    kPushClip = 27,            ///< clip boundary fields
    kPopClip = 28,             ///< no payload
    kPushModelTransform = 29,  ///< matrix
    kPushModelTransform2 = 30, ///< vector normal of the plane
    kPopModelTransform = 31,   ///< no payload
    kPolylineWithNormal = 32,  ///< int32 n, n points, vector normal
    kPline = 33,               ///< int32 b, b bytes of lightweight-polyline data, three zeros
    kSubentMaterial = 34,      ///< handle of the material
    kSubentMapper = 35,        ///< 0, 0, projection, tiling, auto-transform, 0, matrix
    kUnicodeText = 36,         ///< as kText with text16
    kUnknown37 = 37,           ///< no payload; nothing happens
    kUnicodeText2 = 38,        ///< styled text with text16 fields and TrueType fields
    kOpcodeCount = 39
};

/// Whether the player has a handler for opcode (0 to 38); others are skipped by their size.
constexpr bool hasHandler(std::int32_t opcode)
{
    return opcode >= 0 && opcode < kOpcodeCount;
}

/// The opcodes whose handlers do nothing; a payload they carry is skipped.
constexpr bool isNoOp(std::int32_t opcode)
{
    return opcode == kUnknown || opcode == kUnknown21 || opcode == kUnknown37;
}

/// Bytes of the buffer header and of a record head.
constexpr std::uint32_t kHeaderSize = 8;
constexpr std::uint32_t kRecordHeadSize = 8;

/// Linetype indexes that stand for no table position.
constexpr std::int32_t kLinetypeByLayerIndex = 32767;
constexpr std::int32_t kLinetypeByBlockIndex = 32766;

/// Original file versions (KtDbDatabase::originalFileVersion) at which the record forms change.
constexpr int kFirstVersionWithPolylineNormal = 22;
constexpr int kFirstVersionWithPline = 24;
constexpr int kFirstVersionWithUnicodeText = 26;
/// What a writer without a database assumes.
constexpr int kDefaultFileVersion = 31;

/// Bits of the flag word of a mesh or shell attribute block. The edge block knows colours,
/// layers, linetypes, markers and visibility; the face block colours, layers, markers, normals
/// and visibility; the vertex block normals and orientation.
enum AttributeBits : std::uint32_t {
    kColors = 0x1,
    kLayers = 0x2,
    kLinetypes = 0x4,
    kMarkers = 0x20,
    kVisibility = 0x40,
    kNormals = 0x80,
    kOrientation = 0x400
};

/// Which of the three blocks after a mesh's or shell's geometry.
enum BlockKind : int { kEdgeBlock = 0, kFaceBlock = 1, kVertexBlock = 2 };

/// The bits a block of that kind carries, in the order in which their arrays follow the flag
/// word; other bits have no layout and are neither written nor read.
PVDATABASE_EXPORT std::uint32_t knownBits(BlockKind kind);

/// Bytes of a text8 field whose text has length bytes before its terminating zero.
constexpr std::uint64_t text8FieldSize(std::uint64_t length)
{
    return (length + 4) & ~std::uint64_t(3);
}

/// Bytes of a text16 field of units 16-bit units before its terminating zero unit.
constexpr std::uint64_t text16FieldSize(std::uint64_t units)
{
    return (2 * units + 5) & ~std::uint64_t(3);
}

/// Bytes of an int16 array of count elements (padded to a multiple of four).
constexpr std::uint64_t int16ArraySize(std::uint64_t count)
{
    return (2 * count + 3) & ~std::uint64_t(3);
}

/// Edge, face and vertex counts of a mesh or shell: the element counts of the arrays of its
/// three attribute blocks.
struct ElementCounts
{
    std::uint64_t edges = 0;
    std::uint64_t faces = 0;
    std::uint64_t vertices = 0;
};

/// Edges columns·(rows − 1) + rows·(columns − 1), faces (rows − 1)·(columns − 1), vertices
/// rows·columns; a mesh without rows or columns has no elements at all.
PVDATABASE_EXPORT ElementCounts meshCounts(std::uint32_t rows, std::uint32_t columns);

/// The counts of a shell whose face list is a sequence of loops, each a count c and |c| vertex
/// indices, a negative count for a hole: edges the sum of |c|, faces the loops with positive
/// count. false when a loop runs past the end of the list or an index lies outside
/// [0, vertexCount); counts then hold what was counted up to the fault.
PVDATABASE_EXPORT bool shellCounts(std::uint64_t vertexCount, const std::int32_t *faceList,
                                   std::uint64_t faceListSize, ElementCounts &counts);

/// The bytes of a block (its flag word included) with flags over count elements; only the
/// known bits of the kind count.
PVDATABASE_EXPORT std::uint64_t blockSize(BlockKind kind, std::uint32_t flags, std::uint64_t count);

/// The attributes of one block, in the element types the graphics interface hands around.
/// Each array present by flags holds one element per edge, face or vertex of the primitive.
/// Layers and linetypes are table positions (an id without one is written as 0); markers are
/// written as their low 32 bits and read back sign-extended; visibility is written as an int32
/// and read back as its low byte.
struct AttributeBlock
{
    std::uint32_t flags = 0;
    std::vector<short> colors;
    std::vector<std::uint16_t> layers;
    std::vector<std::uint16_t> linetypes;
    std::vector<std::int64_t> markers;
    std::vector<std::uint8_t> visibility;
    std::vector<KtGeVector3d> normals;
    /// A KtGiOrientationType value (vertex block, bit kOrientation).
    std::int32_t orientation = 0;

    bool has(AttributeBits bit) const { return (flags & bit) != 0; }
};

/// The three attribute blocks of a mesh or shell.
struct AttributeBlocks
{
    AttributeBlock edges;
    AttributeBlock faces;
    AttributeBlock vertices;
};

/// The payload of a true-colour record (opcode 22) as the player applies it.
enum TrueColorAction : int {
    kIgnoreColor = 0,  ///< a method without meaning here (0xC4, 0xC6 and beyond)
    kSetTrueColor = 1, ///< setTrueColor with the colour
    kSetColorIndex = 2 ///< setColor with the index
};

/// Interprets the colour word of a true-colour record: methods 0xC0, 0xC1 and 0xC5 give a
/// colour with only that method; 0xC2 the red, green and blue bytes with method 0xC2; 0xC3 the
/// colour index in the low 16 bits.
PVDATABASE_EXPORT TrueColorAction trueColorFromWord(std::uint32_t word, KtCmEntityColor &color,
                                                    std::uint16_t &colorIndex);

/// The linetype table position a linetype record names: bit 15 and above cleared, so 0x8005
/// is position 5 and kLinetypeByLayerIndex stays itself.
constexpr std::int32_t linetypeTablePosition(std::int32_t index)
{
    return index & 0x7FFF;
}

/// The style fields of the styled text records (opcodes 11 and 38). Flags read as true when
/// not 0.
struct TextStyleFields
{
    double textSize = 0.0;
    double xScale = 1.0;
    double obliquingAngle = 0.0;
    double trackingPercent = 1.0;
    std::int32_t backward = 0;
    std::int32_t upsideDown = 0;
    std::int32_t vertical = 0;
    std::int32_t underlined = 0;
    std::int32_t overlined = 0;
};

/// The TrueType fields of opcode 38, from the style's font description.
struct TrueTypeFields
{
    std::int32_t bold = 0;
    std::int32_t italic = 0;
    std::int32_t charset = 0;
    std::int32_t pitchAndFamily = 0;
};

/// A plain text record: 8-bit text (opcode 10) in text8, or 16-bit text (opcode 36) in text16.
struct PlainText
{
    KtGePoint3d position;
    KtGeVector3d normal;
    KtGeVector3d direction;
    double height = 0.0;
    double width = 0.0;
    double oblique = 0.0;
    std::string text8;
    std::wstring text16;
};

/// A styled text record. Opcode 11 uses the 8-bit fields (text8, fontFile8, bigFontFile8);
/// opcode 38 the 16-bit ones with the TrueType fields and the typeface.
struct StyledText
{
    KtGePoint3d position;
    KtGeVector3d normal;
    KtGeVector3d direction;
    /// The length argument of the recorded call (−1 for the whole text); not used on replay.
    std::int32_t length = -1;
    std::int32_t raw = 0;
    TextStyleFields style;
    std::string text8;
    std::string fontFile8;
    std::string bigFontFile8;
    TrueTypeFields trueType;
    std::wstring text16;
    std::wstring typeface16;
    std::wstring fontFile16;
    std::wstring bigFontFile16;
};

/// The mapper record (opcode 35) as the mapper it describes: the one tiling value serves both
/// directions on reading; a writer writes the u tiling.
struct MapperFields
{
    std::int32_t projection = KtGiMapper::kPlanar;
    std::int32_t tiling = KtGiMapper::kTile;
    std::int32_t autoTransform = KtGiMapper::kNone;
    KtGeMatrix3d transform;
};

/// Writes metafile bytes into a buffer of its own: primitives, and whole records whose size
/// field it fills from what it wrote. Texts end at their first zero character whatever count
/// is given, so that a reader's terminator search always finds the field's true end. Appends;
/// clear() empties the buffer and the record count.
class PVDATABASE_EXPORT PvGrDataEncoder
{
public:
    PvGrDataEncoder() = default;

    const std::vector<unsigned char> &bytes() const { return m_bytes; }

    const unsigned char *data() const { return m_bytes.data(); }

    std::size_t size() const { return m_bytes.size(); }

    /// Records completed so far.
    std::int32_t recordCount() const { return m_records; }

    void clear();

    // Buffer header.
    /// Appends the two header words as zeros.
    void beginBuffer();
    /// Patches the header at the start of the buffer with its total length and the record
    /// count; false (nothing patched) when the buffer lacks a header or exceeds 2 GiB.
    bool finishBuffer();

    // Records. beginRecord appends the head with a zero size; endRecord fills the size.
    std::size_t beginRecord(Opcode opcode);
    /// false when the record exceeds 2 GiB; the size field is then left 0.
    bool endRecord(std::size_t recordStart);

    // Primitives.
    void writeByte(std::uint8_t value);
    void writeInt16(std::int16_t value);
    void writeInt32(std::int32_t value);
    void writeUInt32(std::uint32_t value);
    void writeDouble(double value);
    void writePoint(const KtGePoint3d &point);
    void writeVector(const KtGeVector3d &vector);
    void writePoint2d(const KtGePoint2d &point);
    /// Sixteen doubles row by row, the translation in the fourth column.
    void writeMatrix(const KtGeMatrix3d &matrix);
    /// Eight bytes, least significant first.
    void writeHandle(std::uint64_t handle);
    void writeBytes(const void *bytes, std::size_t count);
    /// The bytes up to count or the first zero byte, then one to four zero bytes up to a
    /// multiple of four counted from the field start.
    void writeText8(const char *text, std::size_t count);
    /// One unit per character up to count or the first zero character, then a zero unit and
    /// padding to a multiple of four. A character beyond U+FFFF becomes its two surrogate
    /// units, so that none turns into a zero unit or a different character.
    void writeText16(const wchar_t *text, std::size_t count);
    /// count values, then two zero bytes when count is odd.
    void writeInt16Array(const short *values, std::size_t count);
    void writeInt16Array(const std::uint16_t *values, std::size_t count);
    /// The flag word and the arrays of its known bits, each of count elements; false, with
    /// nothing written, when an array of a set bit does not hold count elements.
    bool writeBlock(BlockKind kind, const AttributeBlock &block, std::uint64_t count);

    // Whole records, each counted. Those that answer a bool answer false, writing nothing,
    // when their arguments do not fit the format: a record beyond what its int32 size holds,
    // attribute arrays of the wrong length, or a face list whose loops cannot be walked.
    void extents(const KtGePoint3d &minimum, const KtGePoint3d &maximum);
    void circle(const KtGePoint3d &center, double radius, const KtGeVector3d &normal);
    void circle3pt(const KtGePoint3d &first, const KtGePoint3d &second, const KtGePoint3d &third);
    void circArc(const KtGePoint3d &center, double radius, const KtGeVector3d &normal,
                 const KtGeVector3d &startVector, double sweepAngle, std::int32_t arcType);
    void circArc3pt(const KtGePoint3d &start, const KtGePoint3d &point, const KtGePoint3d &end,
                    std::int32_t arcType);
    /// Opcode 32 when normal is given, else opcode 6: which form a version allows is the
    /// writer's choice.
    bool polyline(std::uint64_t count, const KtGePoint3d *points,
                  const KtGeVector3d *normal = nullptr);
    bool polygon(std::uint64_t count, const KtGePoint3d *points);
    bool mesh(std::uint32_t rows, std::uint32_t columns, const KtGePoint3d *points,
              const AttributeBlocks &blocks);
    /// The face list is recorded as it is given; its counts size the face and edge blocks.
    bool shell(std::uint64_t vertexCount, const KtGePoint3d *points, std::uint64_t faceListSize,
               const std::int32_t *faceList, const AttributeBlocks &blocks);
    /// Opcode 10 from text8, or opcode 36 from text16 when wide.
    void text(const PlainText &text, bool wide);
    /// Opcode 11 from the 8-bit fields, or opcode 38 from the 16-bit ones when wide.
    void text2(const StyledText &text, bool wide);
    void xline(const KtGePoint3d &first, const KtGePoint3d &second);
    void ray(const KtGePoint3d &base, const KtGePoint3d &second);
    void subentColor(std::int32_t colorIndex);
    void subentLayerName(const std::string &name);
    void subentLayer(std::int32_t layerIndex);
    void subentLineTypeName(const std::string &name);
    void subentLinetype(std::int32_t linetypeIndex);
    void subentMarker(std::int32_t marker);
    void subentFillon(std::int32_t fillType);
    /// The colour word, method byte last.
    void subentTruecolor(std::uint32_t colorWord);
    void subentLnweight(std::int32_t lineWeight);
    void subentLtscale(double scale);
    void subentThickness(double thickness);
    void subentPlstName(std::int32_t type, std::int32_t index);
    bool pushClip(const KtGiClipBoundary &boundary);
    void popClip();
    void pushModelTransform(const KtGeMatrix3d &matrix);
    void pushModelTransform2(const KtGeVector3d &normal);
    void popModelTransform();
    /// count bytes of lightweight-polyline data and three zero bytes: a record of count + 15
    /// bytes, not padded.
    bool pline(const unsigned char *data, std::uint64_t count);
    void subentMaterial(std::uint64_t handle);
    void subentMapper(const MapperFields &mapper);
    /// A record of opcode with no payload (28, 31, or the no-op opcodes).
    void emptyRecord(Opcode opcode);

private:
    void patchInt32(std::size_t at, std::uint32_t value);

    std::vector<unsigned char> m_bytes;
    std::int32_t m_records = 0;
};

/// Reads metafile bytes without ever touching them: every value is copied out, and every
/// double whose exponent bits are all zeros or all ones (zero, subnormal, infinity, NaN) reads
/// as 0.0. Reads stay inside a limit, the end of the buffer or of the current record; every
/// count is turned into bytes in 64 bits and checked against what remains before anything is
/// read. The first failure sticks: later reads fail as well and change nothing.
class PVDATABASE_EXPORT PvGrDataReader
{
public:
    /// Why reading stopped.
    enum Status : int {
        kOk = 0,
        /// A read needed bytes beyond the current record that the buffer holds.
        kPastRecord = 1,
        /// A read needed bytes beyond the buffer.
        kPastBuffer = 2,
        /// A value contradicts the record: a negative count, a face-list index outside the
        /// vertices, a text without its terminator inside the record.
        kBadData = 3
    };

    /// What beginRecord found.
    enum RecordStatus : int {
        kRecordOk = 0,
        /// The eight head bytes do not fit into the buffer.
        kRecordTruncated = 1,
        /// The size is below 8: the record cannot hold its own head.
        kRecordTooShort = 2,
        /// The record ends beyond the buffer.
        kRecordBeyondBuffer = 3
    };

    /// The head of a record.
    struct RecordHead
    {
        std::uint64_t start = 0;
        std::int32_t size = 0;
        std::int32_t opcode = 0;

        /// Start plus size, in 64 bits.
        std::int64_t end() const { return static_cast<std::int64_t>(start) + size; }
    };

    /// Borrows length bytes at data; the limit is the end of the buffer.
    PvGrDataReader(const void *data, std::uint64_t length);

    std::uint64_t length() const { return m_length; }

    std::uint64_t position() const { return m_position; }

    std::uint64_t limit() const { return m_limit; }

    /// Bytes between the position and the limit.
    std::uint64_t remaining() const { return m_limit - m_position; }

    bool atLimit() const { return m_position >= m_limit; }

    bool atEnd() const { return m_position >= m_length; }

    Status status() const { return m_status; }

    bool ok() const { return m_status == kOk; }

    /// Back to the start of the buffer with no limit but its end and no failure.
    void rewind();

    /// Reads the buffer header at the position (total length and record count).
    bool readBufferHeader(std::int32_t &totalLength, std::int32_t &recordCount);

    /// Reads the head of the record at the position and, when it is sound, limits reading to
    /// the record (the position then stands at its payload). On any other answer the limit is
    /// the end of the buffer; head holds what could be read.
    RecordStatus beginRecord(RecordHead &head);
    /// Ends the current record: the position moves to its end and the limit to the end of the
    /// buffer, the failure is cleared. Answers whether the payload was read exactly: false when
    /// it was read only in part or reading failed.
    bool endRecord(const RecordHead &head);

    // Primitives.
    bool readByte(std::uint8_t &value);
    bool readInt16(std::int16_t &value);
    bool readInt32(std::int32_t &value);
    bool readUInt32(std::uint32_t &value);
    bool readDouble(double &value);
    bool readPoint(KtGePoint3d &point);
    bool readVector(KtGeVector3d &vector);
    bool readPoint2d(KtGePoint2d &point);
    bool readMatrix(KtGeMatrix3d &matrix);
    bool readHandle(std::uint64_t &handle);
    bool readBytes(void *destination, std::uint64_t count);
    bool skip(std::uint64_t count);
    /// An int32 count that must not be negative.
    bool readCount(std::uint64_t &count);
    bool readPoints(std::uint64_t count, std::vector<KtGePoint3d> &points);
    bool readVectors(std::uint64_t count, std::vector<KtGeVector3d> &vectors);
    bool readPoints2d(std::uint64_t count, std::vector<KtGePoint2d> &points);
    bool readInt32s(std::uint64_t count, std::vector<std::int32_t> &values);
    bool readInt16Array(std::uint64_t count, std::vector<short> &values);
    bool readUInt16Array(std::uint64_t count, std::vector<std::uint16_t> &values);
    /// The bytes up to the first zero byte, which must lie inside the limit, as must the
    /// field's padding.
    bool readText8(std::string &text);
    /// The units up to the first zero unit, widened one by one (a surrogate pair becomes the
    /// one character it encodes); the terminator and padding must lie inside the limit.
    bool readText16(std::wstring &text);
    /// A block of the kind over count elements. A block that would start at the limit is
    /// absent and reads as flags 0.
    bool readBlock(BlockKind kind, std::uint64_t count, AttributeBlock &block);

    // Payloads, each read after beginRecord for its opcode.
    bool readTwoPoints(KtGePoint3d &first, KtGePoint3d &second);
    bool readCircle(KtGePoint3d &center, double &radius, KtGeVector3d &normal);
    bool readThreePoints(KtGePoint3d &first, KtGePoint3d &second, KtGePoint3d &third);
    bool readCircArc(KtGePoint3d &center, double &radius, KtGeVector3d &normal,
                     KtGeVector3d &startVector, double &sweepAngle, std::int32_t &arcType);
    bool readCircArc3pt(KtGePoint3d &start, KtGePoint3d &point, KtGePoint3d &end,
                        std::int32_t &arcType);
    /// Opcodes 6, 7 and 32; the normal is read only when withNormal (opcode 32).
    bool readPolyline(bool withNormal, std::vector<KtGePoint3d> &points, KtGeVector3d &normal);
    bool readMesh(std::uint32_t &rows, std::uint32_t &columns, std::vector<KtGePoint3d> &points,
                  AttributeBlocks &blocks);
    /// Also checks the face list: loops inside the list and every index below the vertex count
    /// (kBadData otherwise).
    bool readShell(std::vector<KtGePoint3d> &points, std::vector<std::int32_t> &faceList,
                   AttributeBlocks &blocks);
    /// Opcode 10 into text8, or opcode 36 into text16 when wide.
    bool readText(bool wide, PlainText &text);
    /// Opcode 11 into the 8-bit fields, or opcode 38 into the 16-bit ones when wide.
    bool readText2(bool wide, StyledText &text);
    bool readClip(KtGiClipBoundary &boundary);
    /// The b bytes and the three zero bytes behind them (which are read over).
    bool readPline(std::vector<unsigned char> &data);
    bool readMapper(MapperFields &mapper);

private:
    bool need(std::uint64_t count);
    bool fail(Status status);
    /// Whether an array of count elements taking bytes can be read; the status tells why not.
    bool arrayFits(std::uint64_t count, std::uint64_t bytes);

    const unsigned char *at() const { return m_data + m_position; }

    const unsigned char *m_data;
    std::uint64_t m_length;
    std::uint64_t m_position = 0;
    std::uint64_t m_limit;
    Status m_status = kOk;
};

} // namespace PvGrData
