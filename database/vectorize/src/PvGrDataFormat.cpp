/*
 * Packs drawing primitives and attribute changes into a little-endian stream of sized records, and
 * reads such a stream back. The encoder appends to one byte vector, reserving the buffer header
 * and each record's size field first and patching them once the lengths are known. The reader
 * moves a position through borrowed bytes under a limit that shrinks to the current record, and
 * its first error sticks until the next record. Meshes and shells store no lengths for their
 * attribute arrays: both sides derive them with the same counting functions and walk the same
 * bit-order tables.
 */
#include "PvGrDataFormat.h"

#include <cstring>
#include <limits>

namespace PvGrData {

namespace {

// Held as an unsigned 64-bit value so that size checks compare 64-bit sums with it directly,
// before anything is narrowed to the int32 fields of the format.
constexpr std::uint64_t kInt32Max =
        static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());

// Bytes of one array element of a block bit.
std::uint64_t elementBytes(AttributeBits bit, std::uint64_t count)
{
    // The result covers the whole array of count elements, including the padding of 16-bit arrays.
    // Five colors are written as five int16 values and one pad value, 12 bytes; five markers take
    // 20 and five normals 120.
    switch (bit) {
    case kColors:
    case kLayers:
    case kLinetypes:
        return int16ArraySize(count);
    case kMarkers:
    case kVisibility:
        return 4 * count;
    case kNormals:
        return 24 * count;
    // One int32 stands for the whole block, so count plays no part here.
    case kOrientation:
        return 4;
    }
    // Reached for a value that is not a single known bit; it adds nothing to a block's size.
    return 0;
}

// The bits of a block in the order their arrays follow the flag word.
const AttributeBits kEdgeOrder[] = {kColors, kLayers, kLinetypes, kMarkers, kVisibility};
// These tables define the byte layout. writeBlock and readBlock both walk them, so reordering an
// entry still round-trips in memory but makes existing data read into the wrong arrays. Faces have
// no linetypes and edges no normals, so such a bit in the wrong kind of block is dropped on
// writing.
const AttributeBits kFaceOrder[] = {kColors, kLayers, kMarkers, kNormals, kVisibility};
const AttributeBits kVertexOrder[] = {kNormals, kOrientation};

// A view of one of the static tables above; it owns nothing and can be copied freely.
struct BitOrder
{
    const AttributeBits *bits;
    std::size_t count;
};

BitOrder bitOrder(BlockKind kind)
{
    switch (kind) {
    case kEdgeBlock:
        return {kEdgeOrder, sizeof(kEdgeOrder) / sizeof(kEdgeOrder[0])};
    case kFaceBlock:
        return {kFaceOrder, sizeof(kFaceOrder) / sizeof(kFaceOrder[0])};
    case kVertexBlock:
        return {kVertexOrder, sizeof(kVertexOrder) / sizeof(kVertexOrder[0])};
    }
    // An unknown kind gets an empty table: knownBits is then 0, and blockSize counts the flag word
    // alone.
    return {nullptr, 0};
}

// The number of elements the array of bit holds in block.
std::uint64_t arrayLength(const AttributeBlock &block, AttributeBits bit)
{
    switch (bit) {
    case kColors:
        return block.colors.size();
    case kLayers:
        return block.layers.size();
    case kLinetypes:
        return block.linetypes.size();
    case kMarkers:
        return block.markers.size();
    case kVisibility:
        return block.visibility.size();
    case kNormals:
        return block.normals.size();
    // Orientation is a single field rather than an array. writeBlock exempts it from the length
    // check, since 1 would rarely equal the element count.
    case kOrientation:
        return 1;
    }
    return 0;
}

// A double of the file: zero, subnormal, infinite and NaN values read as 0.0.
double sanitized(std::uint64_t bits)
{
    // The 11 exponent bits are tested as an integer, before the value is ever used as a double. An
    // exponent of 0 also covers negative zero, which loses its sign; 0x7FF covers infinities and
    // NaN. All other bit patterns pass through unchanged.
    const std::uint64_t exponent = (bits >> 52) & 0x7FFu;
    if (exponent == 0 || exponent == 0x7FFu)
        return 0.0;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// First half of a UTF-16 pair; it carries the upper ten bits of the code point less 0x10000.
bool isHighSurrogate(std::uint32_t unit)
{
    return unit >= 0xD800u && unit <= 0xDBFFu;
}

// Second half of a UTF-16 pair; it carries the lower ten bits.
bool isLowSurrogate(std::uint32_t unit)
{
    return unit >= 0xDC00u && unit <= 0xDFFFu;
}

} // namespace

// Derived from the order table, so a bit added there is accepted here without a second list to
// maintain.
std::uint32_t knownBits(BlockKind kind)
{
    const BitOrder order = bitOrder(kind);
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < order.count; ++i)
        bits |= order.bits[i];
    return bits;
}

// Edges are the segments along the rows plus those along the columns. With 3 rows and 4 columns
// that is 4 * 2 + 3 * 3 = 17 edges, 2 * 3 = 6 faces and 12 vertices.
ElementCounts meshCounts(std::uint32_t rows, std::uint32_t columns)
{
    ElementCounts counts;
    // Without this test r - 1 or c - 1 would wrap to a huge unsigned value when a dimension is
    // zero.
    if (rows == 0 || columns == 0)
        return counts;
    // Widened before multiplying: two 32-bit factors can exceed 32 bits, but their product fits in
    // 64.
    const std::uint64_t r = rows;
    const std::uint64_t c = columns;
    counts.edges = c * (r - 1) + r * (c - 1);
    counts.faces = (r - 1) * (c - 1);
    counts.vertices = r * c;
    return counts;
}

// Walks a list of loops, each a signed size followed by that many vertex indices. A positive size
// starts a face, while a negative one adds its edges without adding a face. With seven or more
// vertices, {4, 0, 1, 2, 3, -3, 4, 5, 6} gives 7 edges and 1 face. Returns false if a loop runs
// past the list or an index is outside the vertices; counts is then only partly filled and must
// not be used.
bool shellCounts(std::uint64_t vertexCount, const std::int32_t *faceList,
                 std::uint64_t faceListSize, ElementCounts &counts)
{
    counts = ElementCounts();
    counts.vertices = vertexCount;
    std::uint64_t i = 0;
    while (i < faceListSize) {
        // Held in 64 bits so that negating the smallest int32, -2147483648, does not overflow.
        const std::int64_t loop = faceList[i++];
        const std::uint64_t size = static_cast<std::uint64_t>(loop < 0 ? -loop : loop);
        // i already points past the size entry, so the remainder is exactly what the loop may use.
        // Subtracting here avoids an overflow that i + size could meet.
        if (size > faceListSize - i)
            return false;
        for (std::uint64_t k = 0; k < size; ++k) {
            const std::int32_t index = faceList[i + k];
            if (index < 0 || static_cast<std::uint64_t>(index) >= vertexCount)
                return false;
        }
        i += size;
        counts.edges += size;
        // A size of zero adds neither edges nor a face and moves on by its own entry.
        if (loop > 0)
            ++counts.faces;
    }
    return true;
}

// Must agree byte for byte with what writeBlock emits, because mesh and shell use it to decide
// whether a record fits before they write it. Bits unknown to the kind add nothing, just as
// writeBlock masks them out. An edge block with colors and markers for 5 edges takes 4 + 12 + 20 =
// 36 bytes.
std::uint64_t blockSize(BlockKind kind, std::uint32_t flags, std::uint64_t count)
{
    const BitOrder order = bitOrder(kind);
    // The flag word is written even when no bit is set, so an empty block still takes 4 bytes.
    std::uint64_t size = 4;
    for (std::size_t i = 0; i < order.count; ++i) {
        if (flags & order.bits[i])
            size += elementBytes(order.bits[i], count);
    }
    return size;
}

// The top byte of the word selects the method and the result tells the caller which output was
// set: color for kSetTrueColor, colorIndex for kSetColorIndex, neither for kIgnoreColor. An output
// that was not set keeps its earlier value.
TrueColorAction trueColorFromWord(std::uint32_t word, KtCmEntityColor &color,
                                  std::uint16_t &colorIndex)
{
    const std::uint32_t method = word >> 24;
    switch (method) {
    case KtCmEntityColor::kByLayer:
    case KtCmEntityColor::kByBlock:
    case KtCmEntityColor::kForeground:
        // These methods carry no value of their own, so the low 24 bits are cleared and stray bits
        // there cannot make two equal colors differ.
        color = KtCmEntityColor(method << 24);
        return kSetTrueColor;
    case KtCmEntityColor::kByColor:
        // Here the low 24 bits are the color itself, so the whole word is kept.
        color = KtCmEntityColor(word);
        return kSetTrueColor;
    case KtCmEntityColor::kByACI:
        // The index sits in the low 16 bits; a low half of 0x0007 gives index 7, whatever bits 16
        // to 23 hold.
        colorIndex = static_cast<std::uint16_t>(word & 0xFFFFu);
        return kSetColorIndex;
    default:
        return kIgnoreColor;
    }
}

// ---------------------------------------------------------------------------------------------

void PvGrDataEncoder::clear()
{
    // Empties the stream together with its record count. Both must go, or finishBuffer would store
    // a count that includes records no longer in the buffer.
    m_bytes.clear();
    m_records = 0;
}

// Reserves the total length at offset 0 and the record count at offset 4; finishBuffer fills both
// in. It has to run on an empty encoder, because those offsets are fixed.
void PvGrDataEncoder::beginBuffer()
{
    writeInt32(0);
    writeInt32(0);
}

bool PvGrDataEncoder::finishBuffer()
{
    // A buffer too short to hold the header has nothing to patch, and one above 2147483647 bytes
    // has a length that int32 cannot store. In both cases the bytes stay as they were.
    if (m_bytes.size() < kHeaderSize || m_bytes.size() > kInt32Max)
        return false;
    patchInt32(0, static_cast<std::uint32_t>(m_bytes.size()));
    patchInt32(4, static_cast<std::uint32_t>(m_records));
    return true;
}

// Writes the 8-byte record head with a zero size and returns the head's offset for endRecord. An
// offset stays valid while the payload is appended, whereas a pointer could dangle once the vector
// reallocates.
std::size_t PvGrDataEncoder::beginRecord(Opcode opcode)
{
    const std::size_t start = m_bytes.size();
    writeInt32(0);
    writeInt32(opcode);
    return start;
}

// The stored size counts the head as well as the payload, so an extents record of two points is 8
// + 48 = 56. If the size does not fit int32, neither the size field nor the record count is
// touched.
bool PvGrDataEncoder::endRecord(std::size_t recordStart)
{
    const std::uint64_t size = m_bytes.size() - recordStart;
    if (size > kInt32Max)
        return false;
    patchInt32(recordStart, static_cast<std::uint32_t>(size));
    ++m_records;
    return true;
}

// Overwrites four existing bytes, lowest first, without changing the buffer's length. The bytes
// from at to at + 3 must already have been written.
void PvGrDataEncoder::patchInt32(std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        m_bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

void PvGrDataEncoder::writeByte(std::uint8_t value)
{
    m_bytes.push_back(value);
}

void PvGrDataEncoder::writeInt16(std::int16_t value)
{
    // Shifts are done on the unsigned form, so a negative value yields its two's complement bytes:
    // -2 becomes FE FF.
    const auto bits = static_cast<std::uint16_t>(value);
    m_bytes.push_back(static_cast<unsigned char>(bits));
    m_bytes.push_back(static_cast<unsigned char>(bits >> 8));
}

void PvGrDataEncoder::writeInt32(std::int32_t value)
{
    writeUInt32(static_cast<std::uint32_t>(value));
}

void PvGrDataEncoder::writeUInt32(std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        m_bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// Stores the bit pattern of the double, lowest byte first, so 1.0 ends in F0 3F. Nothing is
// filtered here: a NaN or subnormal is written as it is and becomes 0.0 when readDouble reads it.
void PvGrDataEncoder::writeDouble(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    writeHandle(bits);
}

void PvGrDataEncoder::writePoint(const KtGePoint3d &point)
{
    writeDouble(point.x);
    writeDouble(point.y);
    writeDouble(point.z);
}

void PvGrDataEncoder::writeVector(const KtGeVector3d &vector)
{
    writeDouble(vector.x);
    writeDouble(vector.y);
    writeDouble(vector.z);
}

void PvGrDataEncoder::writePoint2d(const KtGePoint2d &point)
{
    writeDouble(point.x);
    writeDouble(point.y);
}

// Sixteen doubles, 128 bytes, one row after another. readMatrix loops in the same order; swapping
// the loops on one side alone would transpose the matrix.
void PvGrDataEncoder::writeMatrix(const KtGeMatrix3d &matrix)
{
    for (unsigned int row = 0; row < 4; ++row) {
        for (unsigned int col = 0; col < 4; ++col)
            writeDouble(matrix(row, col));
    }
}

// Also the path for doubles, whose bits writeDouble passes on as a 64-bit integer.
void PvGrDataEncoder::writeHandle(std::uint64_t handle)
{
    for (int i = 0; i < 8; ++i)
        m_bytes.push_back(static_cast<unsigned char>(handle >> (8 * i)));
}

void PvGrDataEncoder::writeBytes(const void *bytes, std::size_t count)
{
    const auto *first = static_cast<const unsigned char *>(bytes);
    // With a count of zero, bytes may be null and no pointer arithmetic is done on it.
    if (count != 0)
        m_bytes.insert(m_bytes.end(), first, first + count);
}

// Writes the text up to its first zero, or up to count, then zeros to fill the field. A null text
// is written as an empty one. The padding must contain at least one zero, since readText8 finds
// the end of the text by it.
void PvGrDataEncoder::writeText8(const char *text, std::size_t count)
{
    std::size_t length = 0;
    while (text && length < count && text[length] != 0)
        ++length;
    writeBytes(text, length);
    const std::uint64_t padding = text8FieldSize(length) - length;
    m_bytes.insert(m_bytes.end(), static_cast<std::size_t>(padding), 0);
}

// Writes UTF-16 whatever the width of wchar_t. Where wchar_t has 16 bits, existing surrogate pairs
// pass through as two units; where it has 32 bits, characters above 0xFFFF are split here.
void PvGrDataEncoder::writeText16(const wchar_t *text, std::size_t count)
{
    std::uint64_t units = 0;
    for (std::size_t i = 0; text && i < count && text[i] != 0; ++i) {
        const auto code = static_cast<std::uint32_t>(text[i]);
        if (code > 0xFFFFu && code <= 0x10FFFFu) {
            // U+1F600 leaves an offset of 0xF600. Its upper ten bits, 0x3D, give the unit 0xD83D
            // and its lower ten, 0x200, give 0xDE00. readText16 joins the two again.
            const std::uint32_t offset = code - 0x10000u;
            writeInt16(static_cast<std::int16_t>(0xD800u + (offset >> 10)));
            writeInt16(static_cast<std::int16_t>(0xDC00u + (offset & 0x3FFu)));
            units += 2;
            continue;
        }
        // Outside Unicode nothing better than the low bits exists; a zero there would end the
        // text early, so such a character becomes the replacement character.
        std::uint32_t unit = code & 0xFFFFu;
        if (code > 0xFFFFu)
            unit = 0xFFFDu;
        writeInt16(static_cast<std::int16_t>(unit));
        ++units;
    }
    // units counts 16-bit units, not characters, so a split character counts twice. Otherwise the
    // padding would be too long and the next field would be read from the wrong place.
    const std::uint64_t padding = text16FieldSize(units) - 2 * units;
    m_bytes.insert(m_bytes.end(), static_cast<std::size_t>(padding), 0);
}

void PvGrDataEncoder::writeInt16Array(const short *values, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        writeInt16(values[i]);
    // An odd count gets one extra zero value, which keeps the array a multiple of four bytes: 3
    // values take 8 bytes. Both overloads must pad alike, since blockSize makes no difference
    // between them.
    if (count % 2)
        writeInt16(0);
}

// Keeps the bit pattern of values above 32767: 40000 is stored as the int16 -25536, and
// readUInt16Array turns it back into 40000.
void PvGrDataEncoder::writeInt16Array(const std::uint16_t *values, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        writeInt16(static_cast<std::int16_t>(values[i]));
    if (count % 2)
        writeInt16(0);
}

// Writes the flag word and then the arrays whose bits are set, in table order. Returns false if a
// flagged array does not hold exactly count elements. An array that is filled but not flagged is
// left out without an error.
bool PvGrDataEncoder::writeBlock(BlockKind kind, const AttributeBlock &block, std::uint64_t count)
{
    const BitOrder order = bitOrder(kind);
    const std::uint32_t flags = block.flags & knownBits(kind);
    // All lengths are checked before the first byte goes out. The loops below rely on this: some
    // read n elements through a raw pointer, and others write the whole vector on the assumption
    // that it holds count elements.
    for (std::size_t i = 0; i < order.count; ++i) {
        const AttributeBits bit = order.bits[i];
        if ((flags & bit) && bit != kOrientation && arrayLength(block, bit) != count)
            return false;
    }
    writeUInt32(flags);
    const auto n = static_cast<std::size_t>(count);
    for (std::size_t i = 0; i < order.count; ++i) {
        const AttributeBits bit = order.bits[i];
        if (!(flags & bit))
            continue;
        switch (bit) {
        case kColors:
            writeInt16Array(block.colors.data(), n);
            break;
        case kLayers:
            writeInt16Array(block.layers.data(), n);
            break;
        case kLinetypes:
            writeInt16Array(block.linetypes.data(), n);
            break;
        case kMarkers:
            for (std::int64_t marker : block.markers)
                writeInt32(static_cast<std::int32_t>(static_cast<std::uint32_t>(marker)));
            break;
        case kVisibility:
            for (std::uint8_t visible : block.visibility)
                writeInt32(visible);
            break;
        case kNormals:
            for (const KtGeVector3d &normal : block.normals)
                writeVector(normal);
            break;
        case kOrientation:
            writeInt32(block.orientation);
            break;
        }
    }
    return true;
}

void PvGrDataEncoder::extents(const KtGePoint3d &minimum, const KtGePoint3d &maximum)
{
    const std::size_t start = beginRecord(kExtents);
    writePoint(minimum);
    writePoint(maximum);
    (void)endRecord(start);
}

// Field order is the contract with the reader: readCircle takes center, radius and normal in this
// same sequence. The same holds for the other primitives below.
void PvGrDataEncoder::circle(const KtGePoint3d &center, double radius, const KtGeVector3d &normal)
{
    const std::size_t start = beginRecord(kCircle);
    writePoint(center);
    writeDouble(radius);
    writeVector(normal);
    (void)endRecord(start);
}

void PvGrDataEncoder::circle3pt(const KtGePoint3d &first, const KtGePoint3d &second,
                                const KtGePoint3d &third)
{
    const std::size_t start = beginRecord(kCircle3pt);
    writePoint(first);
    writePoint(second);
    writePoint(third);
    (void)endRecord(start);
}

void PvGrDataEncoder::circArc(const KtGePoint3d &center, double radius, const KtGeVector3d &normal,
                              const KtGeVector3d &startVector, double sweepAngle,
                              std::int32_t arcType)
{
    const std::size_t start = beginRecord(kCircArc);
    writePoint(center);
    writeDouble(radius);
    writeVector(normal);
    writeVector(startVector);
    writeDouble(sweepAngle);
    writeInt32(arcType);
    (void)endRecord(start);
}

void PvGrDataEncoder::circArc3pt(const KtGePoint3d &startPoint, const KtGePoint3d &point,
                                 const KtGePoint3d &end, std::int32_t arcType)
{
    const std::size_t start = beginRecord(kCircArc3pt);
    writePoint(startPoint);
    writePoint(point);
    writePoint(end);
    writeInt32(arcType);
    (void)endRecord(start);
}

// The opcode depends on whether a normal is given, and the normal follows the points. The reader
// cannot see this from the payload, so readPolyline has to be told through withNormal.
bool PvGrDataEncoder::polyline(std::uint64_t count, const KtGePoint3d *points,
                               const KtGeVector3d *normal)
{
    // 24 bytes a point: beyond this the record size no longer fits its int32.
    if (count > (kInt32Max - 36) / 24)
        return false;
    // The 36 bytes allowed for above are the 8-byte head, the 4-byte count and a 24-byte normal.
    // They are reserved even when no normal is written.
    const std::size_t start = beginRecord(normal ? kPolylineWithNormal : kPolyline);
    writeInt32(static_cast<std::int32_t>(count));
    for (std::uint64_t i = 0; i < count; ++i)
        writePoint(points[i]);
    if (normal)
        writeVector(*normal);
    return endRecord(start);
}

// The payload has the same layout as a polyline without a normal. The fixed part is 12 bytes, the
// head and the count.
bool PvGrDataEncoder::polygon(std::uint64_t count, const KtGePoint3d *points)
{
    if (count > (kInt32Max - 12) / 24)
        return false;
    const std::size_t start = beginRecord(kPolygon);
    writeInt32(static_cast<std::int32_t>(count));
    for (std::uint64_t i = 0; i < count; ++i)
        writePoint(points[i]);
    return endRecord(start);
}

// Checks everything that can be computed before it opens the record, then writes the dimensions,
// the points and the three blocks. points must hold rows * columns entries. A mesh with a zero
// dimension is written with no points and, unless orientation is flagged, with blocks that carry
// no array elements.
bool PvGrDataEncoder::mesh(std::uint32_t rows, std::uint32_t columns, const KtGePoint3d *points,
                           const AttributeBlocks &blocks)
{
    if (rows > kInt32Max || columns > kInt32Max)
        return false;
    const ElementCounts counts = meshCounts(rows, columns);
    // Comes before the size is summed. It caps the vertices at 89478485, which keeps 24 * vertices
    // and the block sizes, with fewer than twice as many edges, far from wrapping 64 bits.
    if (counts.vertices > kInt32Max / 24)
        return false;
    // The 16 bytes are the record head and the two dimensions.
    const std::uint64_t size = 16 + 24 * counts.vertices
                               + blockSize(kEdgeBlock, blocks.edges.flags, counts.edges)
                               + blockSize(kFaceBlock, blocks.faces.flags, counts.faces)
                               + blockSize(kVertexBlock, blocks.vertices.flags, counts.vertices);
    if (size > kInt32Max)
        return false;
    const std::size_t start = beginRecord(kMesh);
    writeInt32(static_cast<std::int32_t>(rows));
    writeInt32(static_cast<std::int32_t>(columns));
    for (std::uint64_t i = 0; i < counts.vertices; ++i)
        writePoint(points[i]);
    // The block order of edges, faces, vertices is fixed by readMesh, which has no other way to
    // tell them apart.
    if (!writeBlock(kEdgeBlock, blocks.edges, counts.edges)
        || !writeBlock(kFaceBlock, blocks.faces, counts.faces)
        || !writeBlock(kVertexBlock, blocks.vertices, counts.vertices)) {
        // Cuts the half-written record off again. The record count needs no correction, because
        // endRecord is what raises it.
        m_bytes.resize(start);
        return false;
    }
    return endRecord(start);
}

// Writes vertex count, points, face list size, face list and then the blocks. The face list is
// validated first, so a shell with an index outside its vertices is refused before any byte is
// written.
bool PvGrDataEncoder::shell(std::uint64_t vertexCount, const KtGePoint3d *points,
                            std::uint64_t faceListSize, const std::int32_t *faceList,
                            const AttributeBlocks &blocks)
{
    if (vertexCount > kInt32Max / 24 || faceListSize > kInt32Max / 4)
        return false;
    ElementCounts counts;
    // A face list that the counts cannot walk has no element counts to size the blocks by.
    if (!shellCounts(vertexCount, faceList, faceListSize, counts))
        return false;
    // The 16 bytes are the record head and the two counts, one before the points and one before
    // the face list.
    const std::uint64_t size = 16 + 24 * vertexCount + 4 * faceListSize
                               + blockSize(kEdgeBlock, blocks.edges.flags, counts.edges)
                               + blockSize(kFaceBlock, blocks.faces.flags, counts.faces)
                               + blockSize(kVertexBlock, blocks.vertices.flags, counts.vertices);
    if (size > kInt32Max)
        return false;
    const std::size_t start = beginRecord(kShell);
    writeInt32(static_cast<std::int32_t>(vertexCount));
    for (std::uint64_t i = 0; i < vertexCount; ++i)
        writePoint(points[i]);
    writeInt32(static_cast<std::int32_t>(faceListSize));
    for (std::uint64_t i = 0; i < faceListSize; ++i)
        writeInt32(faceList[i]);
    if (!writeBlock(kEdgeBlock, blocks.edges, counts.edges)
        || !writeBlock(kFaceBlock, blocks.faces, counts.faces)
        || !writeBlock(kVertexBlock, blocks.vertices, counts.vertices)) {
        // As in mesh, a block with a wrong array length undoes the whole record and leaves earlier
        // records intact.
        m_bytes.resize(start);
        return false;
    }
    return endRecord(start);
}

// wide selects both the opcode and the member that is written, text16 or text8; the other member
// is ignored.
void PvGrDataEncoder::text(const PlainText &text, bool wide)
{
    const std::size_t start = beginRecord(wide ? kUnicodeText : kText);
    writePoint(text.position);
    writeVector(text.normal);
    writeVector(text.direction);
    writeDouble(text.height);
    writeDouble(text.width);
    writeDouble(text.oblique);
    if (wide)
        writeText16(text.text16.c_str(), text.text16.size());
    else
        writeText8(text.text8.c_str(), text.text8.size());
    (void)endRecord(start);
}

// The string stands before the numeric style fields, so their offsets within the record vary with
// its length. The wide form adds four TrueType fields and a typeface name that the narrow form
// lacks, and readText2 must be given the same choice.
void PvGrDataEncoder::text2(const StyledText &text, bool wide)
{
    const std::size_t start = beginRecord(wide ? kUnicodeText2 : kText2);
    writePoint(text.position);
    writeVector(text.normal);
    writeVector(text.direction);
    if (wide)
        writeText16(text.text16.c_str(), text.text16.size());
    else
        writeText8(text.text8.c_str(), text.text8.size());
    writeInt32(text.length);
    writeInt32(text.raw);
    writeDouble(text.style.textSize);
    writeDouble(text.style.xScale);
    writeDouble(text.style.obliquingAngle);
    writeDouble(text.style.trackingPercent);
    writeInt32(text.style.backward);
    writeInt32(text.style.upsideDown);
    writeInt32(text.style.vertical);
    writeInt32(text.style.underlined);
    writeInt32(text.style.overlined);
    if (wide) {
        writeInt32(text.trueType.bold);
        writeInt32(text.trueType.italic);
        writeInt32(text.trueType.charset);
        writeInt32(text.trueType.pitchAndFamily);
        writeText16(text.typeface16.c_str(), text.typeface16.size());
        writeText16(text.fontFile16.c_str(), text.fontFile16.size());
        writeText16(text.bigFontFile16.c_str(), text.bigFontFile16.size());
    } else {
        writeText8(text.fontFile8.c_str(), text.fontFile8.size());
        writeText8(text.bigFontFile8.c_str(), text.bigFontFile8.size());
    }
    (void)endRecord(start);
}

void PvGrDataEncoder::xline(const KtGePoint3d &first, const KtGePoint3d &second)
{
    const std::size_t start = beginRecord(kXline);
    writePoint(first);
    writePoint(second);
    (void)endRecord(start);
}

void PvGrDataEncoder::ray(const KtGePoint3d &base, const KtGePoint3d &second)
{
    const std::size_t start = beginRecord(kRay);
    writePoint(base);
    writePoint(second);
    (void)endRecord(start);
}

void PvGrDataEncoder::subentColor(std::int32_t colorIndex)
{
    const std::size_t start = beginRecord(kSubentColor);
    writeInt32(colorIndex);
    (void)endRecord(start);
}

void PvGrDataEncoder::subentLayerName(const std::string &name)
{
    const std::size_t start = beginRecord(kSubentLayerName);
    writeText8(name.c_str(), name.size());
    (void)endRecord(start);
}

void PvGrDataEncoder::subentLayer(std::int32_t layerIndex)
{
    const std::size_t start = beginRecord(kSubentLayer);
    writeInt32(layerIndex);
    (void)endRecord(start);
}

void PvGrDataEncoder::subentLineTypeName(const std::string &name)
{
    const std::size_t start = beginRecord(kSubentLineTypeName);
    writeText8(name.c_str(), name.size());
    (void)endRecord(start);
}

void PvGrDataEncoder::subentLinetype(std::int32_t linetypeIndex)
{
    const std::size_t start = beginRecord(kSubentLinetype);
    writeInt32(linetypeIndex);
    (void)endRecord(start);
}

void PvGrDataEncoder::subentMarker(std::int32_t marker)
{
    const std::size_t start = beginRecord(kSubentMarker);
    writeInt32(marker);
    (void)endRecord(start);
}

void PvGrDataEncoder::subentFillon(std::int32_t fillType)
{
    const std::size_t start = beginRecord(kSubentFillon);
    writeInt32(fillType);
    (void)endRecord(start);
}

void PvGrDataEncoder::subentTruecolor(std::uint32_t colorWord)
{
    const std::size_t start = beginRecord(kSubentTruecolor);
    writeUInt32(colorWord);
    (void)endRecord(start);
}

void PvGrDataEncoder::subentLnweight(std::int32_t lineWeight)
{
    const std::size_t start = beginRecord(kSubentLnweight);
    writeInt32(lineWeight);
    (void)endRecord(start);
}

void PvGrDataEncoder::subentLtscale(double scale)
{
    const std::size_t start = beginRecord(kSubentLtscale);
    writeDouble(scale);
    (void)endRecord(start);
}

void PvGrDataEncoder::subentThickness(double thickness)
{
    const std::size_t start = beginRecord(kSubentThickness);
    writeDouble(thickness);
    (void)endRecord(start);
}

void PvGrDataEncoder::subentPlstName(std::int32_t type, std::int32_t index)
{
    const std::size_t start = beginRecord(kSubentPlstName);
    writeInt32(type);
    writeInt32(index);
    (void)endRecord(start);
}

// Stores the flags and clip depths after both matrices. The depths are written even when the
// matching flag is off, so the part that follows the points has a fixed size.
bool PvGrDataEncoder::pushClip(const KtGiClipBoundary &boundary)
{
    const auto count = static_cast<std::uint64_t>(boundary.m_points.length());
    // The 344 fixed bytes are the head 8, normal and point 48, count 4, two matrices 256, three
    // flags 12 and two depths 16. Each 2D point adds 16.
    if (count > (kInt32Max - 344) / 16)
        return false;
    const std::size_t start = beginRecord(kPushClip);
    writeVector(boundary.m_normal);
    writePoint(boundary.m_point);
    writeInt32(static_cast<std::int32_t>(count));
    for (int i = 0; i < boundary.m_points.length(); ++i)
        writePoint2d(boundary.m_points[i]);
    writeMatrix(boundary.m_toClipSpace);
    writeMatrix(boundary.m_inverseBlockRefXform);
    writeInt32(boundary.m_clipFront ? 1 : 0);
    writeInt32(boundary.m_clipBack ? 1 : 0);
    writeDouble(boundary.m_frontClipZ);
    writeDouble(boundary.m_backClipZ);
    writeInt32(boundary.m_drawBoundary ? 1 : 0);
    return endRecord(start);
}

void PvGrDataEncoder::popClip()
{
    emptyRecord(kPopClip);
}

void PvGrDataEncoder::pushModelTransform(const KtGeMatrix3d &matrix)
{
    const std::size_t start = beginRecord(kPushModelTransform);
    writeMatrix(matrix);
    (void)endRecord(start);
}

void PvGrDataEncoder::pushModelTransform2(const KtGeVector3d &normal)
{
    const std::size_t start = beginRecord(kPushModelTransform2);
    writeVector(normal);
    (void)endRecord(start);
}

void PvGrDataEncoder::popModelTransform()
{
    emptyRecord(kPopModelTransform);
}

// Stores an opaque run of bytes behind its count. Five data bytes make a record of 8 + 4 + 5 + 3 =
// 20 bytes, and the limit above subtracts those 15 fixed bytes.
bool PvGrDataEncoder::pline(const unsigned char *data, std::uint64_t count)
{
    if (count > kInt32Max - 15)
        return false;
    const std::size_t start = beginRecord(kPline);
    writeInt32(static_cast<std::int32_t>(count));
    writeBytes(data, static_cast<std::size_t>(count));
    // Always three, whatever the count: the record is not padded to a multiple of four.
    m_bytes.insert(m_bytes.end(), 3, 0);
    return endRecord(start);
}

void PvGrDataEncoder::subentMaterial(std::uint64_t handle)
{
    const std::size_t start = beginRecord(kSubentMaterial);
    writeHandle(handle);
    (void)endRecord(start);
}

// The zeros before projection and after autoTransform are placeholders that readMapper consumes
// and discards. Dropping one would shift every field after it.
void PvGrDataEncoder::subentMapper(const MapperFields &mapper)
{
    const std::size_t start = beginRecord(kSubentMapper);
    writeInt32(0);
    writeInt32(0);
    writeInt32(mapper.projection);
    writeInt32(mapper.tiling);
    writeInt32(mapper.autoTransform);
    writeInt32(0);
    writeMatrix(mapper.transform);
    (void)endRecord(start);
}

// Writes a record that is only its head, so its stored size is 8.
void PvGrDataEncoder::emptyRecord(Opcode opcode)
{
    (void)endRecord(beginRecord(opcode));
}

// ---------------------------------------------------------------------------------------------

PvGrDataReader::PvGrDataReader(const void *data, std::uint64_t length)
    : m_data(static_cast<const unsigned char *>(data)),
      m_length(data ? length : 0),
      m_limit(m_length)
{}

// Returns to the first byte and lifts any record limit, so the same data can be read again from
// its header.
void PvGrDataReader::rewind()
{
    m_position = 0;
    m_limit = m_length;
    m_status = kOk;
}

// Keeps the first error, which is the one that explains the failure, and ignores later ones. It
// returns false so that readers can fail and return in one statement.
bool PvGrDataReader::fail(Status status)
{
    if (m_status == kOk)
        m_status = status;
    return false;
}

// Tests for count bytes without moving the position. After an error it refuses everything, so a
// chain of reads stops at the first problem. With position 16, limit 20 and length 100, asking for
// 8 gives kPastRecord and asking for 90 gives kPastBuffer.
bool PvGrDataReader::need(std::uint64_t count)
{
    if (m_status != kOk)
        return false;
    // Subtraction cannot wrap as long as the position does not pass the limit, whereas m_position
    // + count could for a huge count.
    if (count <= m_limit - m_position)
        return true;
    // Whether the bytes exist behind the record tells a payload overrun from a cut buffer.
    return fail(count <= m_length - m_position ? kPastRecord : kPastBuffer);
}

// Once this returns true, every element of the array is known to be present. The array readers
// rely on that when they ignore the results of their element reads.
bool PvGrDataReader::arrayFits(std::uint64_t count, std::uint64_t bytes)
{
    // Checked before anything is allocated: the count comes from the file. A count above the
    // buffer's length also keeps bytes, a multiple of it, from having wrapped.
    if (count > m_length)
        return fail(kPastBuffer);
    return need(bytes);
}

// Returns the two numbers as stored, without comparing them with the length given to the reader.
bool PvGrDataReader::readBufferHeader(std::int32_t &totalLength, std::int32_t &recordCount)
{
    return readInt32(totalLength) && readInt32(recordCount);
}

// Reads the head and, if it is sound, confines later reads to this record. It first resets the
// limit and status, so an error in an earlier record does not carry over. A position at the very
// end of the buffer also reports kRecordTruncated.
PvGrDataReader::RecordStatus PvGrDataReader::beginRecord(RecordHead &head)
{
    m_limit = m_length;
    m_status = kOk;
    head = RecordHead();
    head.start = m_position;
    if (m_length - m_position < kRecordHeadSize) {
        // If at least four bytes are left, the size is still reported, although the head is
        // incomplete.
        if (m_length - m_position >= 4)
            (void)readInt32(head.size);
        return kRecordTruncated;
    }
    (void)readInt32(head.size);
    (void)readInt32(head.opcode);
    // The constant is cast to signed so that a negative size counts as too short. In an unsigned
    // comparison it would look enormous.
    if (head.size < static_cast<std::int32_t>(kRecordHeadSize))
        return kRecordTooShort;
    if (static_cast<std::uint64_t>(head.end()) > m_length)
        return kRecordBeyondBuffer;
    // From here on need refuses bytes that belong to the next record, even though they exist in
    // the buffer.
    m_limit = static_cast<std::uint64_t>(head.end());
    return kRecordOk;
}

// Returns true if the payload was read without error and to its last byte. For a record that
// beginRecord accepted, the position then moves to the record's end however much was read, so a
// caller can skip opcodes it does not handle. Extents at offset 8 end at 64: 8 for the head and 48
// for two points.
bool PvGrDataReader::endRecord(const RecordHead &head)
{
    const bool exact = m_status == kOk && m_position == m_limit;
    const std::int64_t end = head.end();
    if (end >= 0 && static_cast<std::uint64_t>(end) <= m_length)
        m_position = static_cast<std::uint64_t>(end);
    else
        m_position = m_length;
    m_limit = m_length;
    m_status = kOk;
    return exact;
}

bool PvGrDataReader::readByte(std::uint8_t &value)
{
    if (!need(1))
        return false;
    value = *at();
    ++m_position;
    return true;
}

bool PvGrDataReader::readInt16(std::int16_t &value)
{
    if (!need(2))
        return false;
    const unsigned char *p = at();
    // Assembled byte by byte, so neither the alignment of the data nor the byte order of the host
    // matters.
    value = static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
    m_position += 2;
    return true;
}

bool PvGrDataReader::readUInt32(std::uint32_t &value)
{
    if (!need(4))
        return false;
    const unsigned char *p = at();
    value = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8
            | static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    m_position += 4;
    return true;
}

bool PvGrDataReader::readInt32(std::int32_t &value)
{
    // value is left as it was when the read fails.
    std::uint32_t bits;
    if (!readUInt32(bits))
        return false;
    value = static_cast<std::int32_t>(bits);
    return true;
}

bool PvGrDataReader::readHandle(std::uint64_t &handle)
{
    if (!need(8))
        return false;
    const unsigned char *p = at();
    std::uint64_t value = 0;
    // Starts at the highest byte and shifts it up, which reverses the order in which writeHandle
    // stored them.
    for (int i = 7; i >= 0; --i)
        value = value << 8 | p[i];
    handle = value;
    m_position += 8;
    return true;
}

// Every double in a record comes through here, so callers see no NaN, infinity or subnormal,
// whatever the file holds.
bool PvGrDataReader::readDouble(double &value)
{
    std::uint64_t bits;
    if (!readHandle(bits))
        return false;
    value = sanitized(bits);
    return true;
}

bool PvGrDataReader::readPoint(KtGePoint3d &point)
{
    // Asking for all 24 bytes at once makes the read whole or not at all: on failure neither the
    // point nor the position changes, and the three reads that follow cannot fail.
    if (!need(24))
        return false;
    (void)readDouble(point.x);
    (void)readDouble(point.y);
    (void)readDouble(point.z);
    return true;
}

bool PvGrDataReader::readVector(KtGeVector3d &vector)
{
    if (!need(24))
        return false;
    (void)readDouble(vector.x);
    (void)readDouble(vector.y);
    (void)readDouble(vector.z);
    return true;
}

bool PvGrDataReader::readPoint2d(KtGePoint2d &point)
{
    if (!need(16))
        return false;
    (void)readDouble(point.x);
    (void)readDouble(point.y);
    return true;
}

bool PvGrDataReader::readMatrix(KtGeMatrix3d &matrix)
{
    // Covers all sixteen doubles in one test, so a truncated matrix is not left half filled.
    if (!need(128))
        return false;
    for (unsigned int row = 0; row < 4; ++row) {
        for (unsigned int col = 0; col < 4; ++col)
            (void)readDouble(matrix(row, col));
    }
    return true;
}

bool PvGrDataReader::readBytes(void *destination, std::uint64_t count)
{
    if (!need(count))
        return false;
    // An empty destination vector may hand over a null pointer, which memcpy must not receive even
    // for zero bytes.
    if (count != 0)
        std::memcpy(destination, at(), static_cast<std::size_t>(count));
    m_position += count;
    return true;
}

bool PvGrDataReader::skip(std::uint64_t count)
{
    if (!need(count))
        return false;
    m_position += count;
    return true;
}

// Reads an int32 that is used as a size. A negative one is reported as kBadData here, since
// converting it to unsigned would turn -1 into a gigantic count.
bool PvGrDataReader::readCount(std::uint64_t &count)
{
    std::int32_t value;
    if (!readInt32(value))
        return false;
    if (value < 0)
        return fail(kBadData);
    count = static_cast<std::uint64_t>(value);
    return true;
}

bool PvGrDataReader::readPoints(std::uint64_t count, std::vector<KtGePoint3d> &points)
{
    points.clear();
    // A mesh head may claim 2147483647 by 2147483647 points, and 24 times that wraps 64 bits.
    // arrayFits rejects such a count before it looks at the product. The vector stays empty on
    // failure.
    if (!arrayFits(count, 24 * count))
        return false;
    points.resize(static_cast<std::size_t>(count));
    for (KtGePoint3d &point : points)
        (void)readPoint(point);
    return true;
}

bool PvGrDataReader::readVectors(std::uint64_t count, std::vector<KtGeVector3d> &vectors)
{
    vectors.clear();
    if (!arrayFits(count, 24 * count))
        return false;
    vectors.resize(static_cast<std::size_t>(count));
    for (KtGeVector3d &vector : vectors)
        (void)readVector(vector);
    return true;
}

bool PvGrDataReader::readPoints2d(std::uint64_t count, std::vector<KtGePoint2d> &points)
{
    points.clear();
    if (!arrayFits(count, 16 * count))
        return false;
    points.resize(static_cast<std::size_t>(count));
    for (KtGePoint2d &point : points)
        (void)readPoint2d(point);
    return true;
}

bool PvGrDataReader::readInt32s(std::uint64_t count, std::vector<std::int32_t> &values)
{
    values.clear();
    if (!arrayFits(count, 4 * count))
        return false;
    values.resize(static_cast<std::size_t>(count));
    for (std::int32_t &value : values)
        (void)readInt32(value);
    return true;
}

bool PvGrDataReader::readInt16Array(std::uint64_t count, std::vector<short> &values)
{
    values.clear();
    if (!arrayFits(count, int16ArraySize(count)))
        return false;
    values.resize(static_cast<std::size_t>(count));
    for (short &value : values) {
        std::int16_t v;
        (void)readInt16(v);
        value = v;
    }
    // Steps over the pad value without looking at it. The bytes are known to exist, because
    // int16ArraySize included them in the check above.
    if (count % 2)
        m_position += 2;
    return true;
}

bool PvGrDataReader::readUInt16Array(std::uint64_t count, std::vector<std::uint16_t> &values)
{
    values.clear();
    if (!arrayFits(count, int16ArraySize(count)))
        return false;
    values.resize(static_cast<std::size_t>(count));
    for (std::uint16_t &value : values) {
        std::int16_t v;
        (void)readInt16(v);
        // Undoes the cast made on writing, so 0x9C40 comes back as 40000 and not as -25536.
        value = static_cast<std::uint16_t>(v);
    }
    if (count % 2)
        m_position += 2;
    return true;
}

// The field has no stored length; its end is the first zero byte inside the record. Without a zero
// before the limit the result is kBadData, and the search does not run on into the next record.
// The bytes are taken over without any conversion.
bool PvGrDataReader::readText8(std::string &text)
{
    text.clear();
    if (m_status != kOk)
        return false;
    const unsigned char *first = at();
    const std::uint64_t available = m_limit - m_position;
    const void *zero = std::memchr(first, 0, static_cast<std::size_t>(available));
    if (!zero)
        return fail(kBadData);
    const auto length =
            static_cast<std::uint64_t>(static_cast<const unsigned char *>(zero) - first);
    // The zero alone is not enough: the padding after it must lie within the record too, since the
    // position moves past the whole field.
    if (!need(text8FieldSize(length)))
        return false;
    text.assign(reinterpret_cast<const char *>(first), static_cast<std::size_t>(length));
    m_position += text8FieldSize(length);
    return true;
}

bool PvGrDataReader::readText16(std::wstring &text)
{
    text.clear();
    if (m_status != kOk)
        return false;
    const unsigned char *first = at();
    // Counts whole 16-bit units, so an odd byte at the end of the record is not touched.
    const std::uint64_t available = (m_limit - m_position) / 2;
    std::uint64_t units = 0;
    // Both bytes must be zero to end the text. A character such as A is stored as 41 00, and its
    // single zero byte does not stop the scan.
    while (units < available && (first[2 * units] | first[2 * units + 1]) != 0)
        ++units;
    if (units == available)
        return fail(kBadData);
    if (!need(text16FieldSize(units)))
        return false;
    text.reserve(static_cast<std::size_t>(units));
    for (std::uint64_t i = 0; i < units; ++i) {
        const std::uint32_t unit = first[2 * i] | first[2 * i + 1] << 8;
        // A high surrogate as the last unit has no partner to look at. It falls through and is
        // kept as a unit of its own, as is any surrogate without a match.
        if (isHighSurrogate(unit) && i + 1 < units) {
            const std::uint32_t next = first[2 * i + 2] | first[2 * i + 3] << 8;
            if (isLowSurrogate(next)) {
                // Joins the two halves: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
                // The extra step of i skips the second half.
                text.push_back(static_cast<wchar_t>(0x10000u + ((unit - 0xD800u) << 10)
                                                    + (next - 0xDC00u)));
                ++i;
                continue;
            }
        }
        text.push_back(static_cast<wchar_t>(unit));
    }
    m_position += text16FieldSize(units);
    return true;
}

// Reads one block written by writeBlock; count must be the element count derived from the mesh or
// shell, because the block does not store it. The block is reset first, so an absent one leaves
// default values and still counts as success.
bool PvGrDataReader::readBlock(BlockKind kind, std::uint64_t count, AttributeBlock &block)
{
    block = AttributeBlock();
    if (m_status != kOk)
        return false;
    // A block that would start at the end of the record was not written at all.
    if (atLimit())
        return true;
    if (!readUInt32(block.flags))
        return false;
    if (block.flags == 0)
        return true;
    const BitOrder order = bitOrder(kind);
    // A bit that the kind does not know reads no data but stays set in block.flags. A caller that
    // needs the supported bits alone can mask them with knownBits.
    const std::uint32_t flags = block.flags;
    for (std::size_t i = 0; i < order.count; ++i) {
        const AttributeBits bit = order.bits[i];
        if (!(flags & bit))
            continue;
        switch (bit) {
        case kColors:
            if (!readInt16Array(count, block.colors))
                return false;
            break;
        case kLayers:
            if (!readUInt16Array(count, block.layers))
                return false;
            break;
        case kLinetypes:
            if (!readUInt16Array(count, block.linetypes))
                return false;
            break;
        case kMarkers: {
            // Read as 32-bit values first and widened afterwards, since the file's element size
            // differs from the one in memory.
            std::vector<std::int32_t> values;
            if (!readInt32s(count, values))
                return false;
            block.markers.assign(values.begin(), values.end());
            break;
        }
        case kVisibility: {
            std::vector<std::int32_t> values;
            if (!readInt32s(count, values))
                return false;
            block.visibility.reserve(values.size());
            for (std::int32_t value : values)
                block.visibility.push_back(static_cast<std::uint8_t>(value));
            break;
        }
        case kNormals:
            if (!readVectors(count, block.normals))
                return false;
            break;
        case kOrientation:
            if (!readInt32(block.orientation))
                return false;
            break;
        }
    }
    return true;
}

// Fits the records that hold just two points: extents, xline and ray.
bool PvGrDataReader::readTwoPoints(KtGePoint3d &first, KtGePoint3d &second)
{
    return readPoint(first) && readPoint(second);
}

bool PvGrDataReader::readCircle(KtGePoint3d &center, double &radius, KtGeVector3d &normal)
{
    return readPoint(center) && readDouble(radius) && readVector(normal);
}

bool PvGrDataReader::readThreePoints(KtGePoint3d &first, KtGePoint3d &second, KtGePoint3d &third)
{
    return readPoint(first) && readPoint(second) && readPoint(third);
}

bool PvGrDataReader::readCircArc(KtGePoint3d &center, double &radius, KtGeVector3d &normal,
                                 KtGeVector3d &startVector, double &sweepAngle,
                                 std::int32_t &arcType)
{
    // The && operators run from left to right and stop at the first failure, so this line order is
    // also the field order in the record.
    return readPoint(center) && readDouble(radius) && readVector(normal) && readVector(startVector)
           && readDouble(sweepAngle) && readInt32(arcType);
}

bool PvGrDataReader::readCircArc3pt(KtGePoint3d &start, KtGePoint3d &point, KtGePoint3d &end,
                                    std::int32_t &arcType)
{
    return readThreePoints(start, point, end) && readInt32(arcType);
}

// Reads polygons as well when withNormal is false, as their payload is the same. normal is then
// left untouched.
bool PvGrDataReader::readPolyline(bool withNormal, std::vector<KtGePoint3d> &points,
                                  KtGeVector3d &normal)
{
    std::uint64_t count = 0;
    if (!readCount(count) || !readPoints(count, points))
        return false;
    return !withNormal || readVector(normal);
}

bool PvGrDataReader::readMesh(std::uint32_t &rows, std::uint32_t &columns,
                              std::vector<KtGePoint3d> &points, AttributeBlocks &blocks)
{
    std::uint64_t r = 0;
    std::uint64_t c = 0;
    if (!readCount(r) || !readCount(c))
        return false;
    rows = static_cast<std::uint32_t>(r);
    columns = static_cast<std::uint32_t>(c);
    // The blocks do not store their lengths, so the counts must be worked out from the dimensions
    // before a block can be read.
    const ElementCounts counts = meshCounts(rows, columns);
    // rows·columns in 64 bits cannot wrap; readPoints checks it against the record.
    if (!readPoints(counts.vertices, points))
        return false;
    // The order must match mesh in the encoder. If the record ends after the points or after a
    // block, the remaining blocks come back empty and the read still succeeds.
    return readBlock(kEdgeBlock, counts.edges, blocks.edges)
           && readBlock(kFaceBlock, counts.faces, blocks.faces)
           && readBlock(kVertexBlock, counts.vertices, blocks.vertices);
}

bool PvGrDataReader::readShell(std::vector<KtGePoint3d> &points,
                               std::vector<std::int32_t> &faceList, AttributeBlocks &blocks)
{
    std::uint64_t vertexCount = 0;
    std::uint64_t faceListSize = 0;
    // Points come before the face list and each array follows its own count, so this chain cannot
    // be reordered.
    if (!readCount(vertexCount) || !readPoints(vertexCount, points) || !readCount(faceListSize)
        || !readInt32s(faceListSize, faceList))
        return false;
    ElementCounts counts;
    // Rejects a face list with a loop that overruns it or an index without a vertex. On success
    // the caller can use the indices in points without checking them again.
    if (!shellCounts(vertexCount, faceList.data(), faceList.size(), counts))
        return fail(kBadData);
    return readBlock(kEdgeBlock, counts.edges, blocks.edges)
           && readBlock(kFaceBlock, counts.faces, blocks.faces)
           && readBlock(kVertexBlock, counts.vertices, blocks.vertices);
}

bool PvGrDataReader::readText(bool wide, PlainText &text)
{
    if (!readPoint(text.position) || !readVector(text.normal) || !readVector(text.direction)
        || !readDouble(text.height) || !readDouble(text.width) || !readDouble(text.oblique))
        return false;
    return wide ? readText16(text.text16) : readText8(text.text8);
}

// The first string has to be read before the style fields, as its length decides where they begin.
// wide must match the opcode, since nothing in the payload tells the two forms apart.
bool PvGrDataReader::readText2(bool wide, StyledText &text)
{
    if (!readPoint(text.position) || !readVector(text.normal) || !readVector(text.direction))
        return false;
    if (!(wide ? readText16(text.text16) : readText8(text.text8)))
        return false;
    TextStyleFields &style = text.style;
    if (!readInt32(text.length) || !readInt32(text.raw) || !readDouble(style.textSize)
        || !readDouble(style.xScale) || !readDouble(style.obliquingAngle)
        || !readDouble(style.trackingPercent) || !readInt32(style.backward)
        || !readInt32(style.upsideDown) || !readInt32(style.vertical)
        || !readInt32(style.underlined) || !readInt32(style.overlined))
        return false;
    if (!wide)
        return readText8(text.fontFile8) && readText8(text.bigFontFile8);
    TrueTypeFields &trueType = text.trueType;
    return readInt32(trueType.bold) && readInt32(trueType.italic) && readInt32(trueType.charset)
           && readInt32(trueType.pitchAndFamily) && readText16(text.typeface16)
           && readText16(text.fontFile16) && readText16(text.bigFontFile16);
}

bool PvGrDataReader::readClip(KtGiClipBoundary &boundary)
{
    std::uint64_t count = 0;
    std::vector<KtGePoint2d> points;
    if (!readVector(boundary.m_normal) || !readPoint(boundary.m_point) || !readCount(count)
        || !readPoints2d(count, points))
        return false;
    // Emptied before appending, so that a boundary object used for an earlier record does not keep
    // its old points.
    boundary.m_points.setLogicalLength(0);
    for (const KtGePoint2d &point : points)
        boundary.m_points.append(point);
    // The file stores these flags as int32, so they pass through locals and any nonzero value
    // counts as true. They are assigned after all reads have succeeded, while the fields read
    // directly may already have changed when a later read fails.
    std::int32_t front = 0;
    std::int32_t back = 0;
    std::int32_t closing = 0;
    if (!readMatrix(boundary.m_toClipSpace) || !readMatrix(boundary.m_inverseBlockRefXform)
        || !readInt32(front) || !readInt32(back) || !readDouble(boundary.m_frontClipZ)
        || !readDouble(boundary.m_backClipZ) || !readInt32(closing))
        return false;
    boundary.m_clipFront = front != 0;
    boundary.m_clipBack = back != 0;
    boundary.m_drawBoundary = closing != 0;
    return true;
}

bool PvGrDataReader::readPline(std::vector<unsigned char> &data)
{
    data.clear();
    std::uint64_t count = 0;
    if (!readCount(count))
        return false;
    // Tested before the resize, so an absurd count fails without a large allocation.
    if (!need(count))
        return false;
    data.resize(static_cast<std::size_t>(count));
    (void)readBytes(data.data(), count);
    // Consumes the three bytes that pline in the encoder adds after the data. Leaving them would
    // make endRecord report that the record was not read exactly.
    return skip(3);
}

bool PvGrDataReader::readMapper(MapperFields &mapper)
{
    // One variable takes all three placeholder values in turn; whatever they hold is ignored.
    std::int32_t reserved = 0;
    return readInt32(reserved) && readInt32(reserved) && readInt32(mapper.projection)
           && readInt32(mapper.tiling) && readInt32(mapper.autoTransform) && readInt32(reserved)
           && readMatrix(mapper.transform);
}

} // namespace PvGrData
