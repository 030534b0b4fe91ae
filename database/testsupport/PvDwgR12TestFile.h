#pragma once

// Test side: assembles the bytes of R12 and older DWG files ("AC1001" to "AC1009"), which no
// writer of the library makes. Header with its fields at their file offsets, table descriptors
// and fixed-size table records, entity records (with extended data, handles and jumps), and the
// entity list, blocks and extras sections. Numbers are little-endian.

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace pvr12test {

/// The byte image of one thing being assembled: values appended in file order.
class Bytes
{
public:
    std::vector<std::uint8_t> data;

    Bytes &u8(unsigned value)
    {
        data.push_back(static_cast<std::uint8_t>(value));
        return *this;
    }

    Bytes &i16(int value)
    {
        const auto v = static_cast<std::uint16_t>(value);
        data.push_back(static_cast<std::uint8_t>(v & 0xFF));
        data.push_back(static_cast<std::uint8_t>(v >> 8));
        return *this;
    }

    Bytes &i32(std::int64_t value)
    {
        const auto v = static_cast<std::uint32_t>(value);
        for (int i = 0; i < 4; ++i)
            data.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }

    Bytes &dbl(double value)
    {
        std::uint8_t raw[8];
        std::memcpy(raw, &value, 8);
        data.insert(data.end(), raw, raw + 8);
        return *this;
    }

    Bytes &pt2(double x, double y) { return dbl(x).dbl(y); }

    Bytes &pt3(double x, double y, double z) { return dbl(x).dbl(y).dbl(z); }

    /// A field of exactly n bytes: text, then NULs (cut to n without NUL when longer).
    Bytes &text(const std::string &value, std::size_t n)
    {
        for (std::size_t i = 0; i < n; ++i)
            data.push_back(i < value.size() ? static_cast<std::uint8_t>(value[i]) : 0);
        return *this;
    }

    /// A filer string: int16 length, then the bytes.
    Bytes &str(const std::string &value)
    {
        i16(static_cast<int>(value.size()));
        data.insert(data.end(), value.begin(), value.end());
        return *this;
    }

    Bytes &fill(std::size_t n, std::uint8_t value = 0)
    {
        data.insert(data.end(), n, value);
        return *this;
    }

    Bytes &append(const Bytes &other)
    {
        data.insert(data.end(), other.data.begin(), other.data.end());
        return *this;
    }

    std::size_t size() const { return data.size(); }
};

/// The table types of the file, as the loader numbers them.
enum Table {
    kBlock = 1,
    kLinetype = 2,
    kLayer = 3,
    kTextStyle = 4,
    kView = 5,
    kUcs = 6,
    kViewport = 7,
    kRegApp = 8,
    kDimStyle = 9,
    kVX = 10
};

/// File offset of each table's descriptor (int16 record size, int32 count, int32 address).
inline std::size_t descriptorOffset(int table)
{
    static const std::size_t offsets[11] = {0,     0x2C,  0x4A,  0x36,  0x40, 0x54,
                                            0x3EF, 0x500, 0x512, 0x522, 0x69F};
    return table >= 1 && table <= 10 ? offsets[table] : 0;
}

/// The version number of a version text ("AC1001" 8 ... "AC1009" 16).
inline int versionNumber(const std::string &version)
{
    if (version.size() == 6 && version.compare(0, 5, "AC100") == 0 && version[5] >= '1'
        && version[5] <= '9')
        return 7 + (version[5] - '0');
    return 0;
}

/// One entity record: type (bit 0x80 deleted), option bits, layer, entity flags, optional extra
/// flags and extended data, then the body (common fields and the type's fields, as the test
/// writes them). The record length and, for version >= 14, the 2 CRC bytes are added.
struct Entity
{
    unsigned type = 1;
    unsigned option = 0;
    int layer = 0;
    unsigned flags = 0;
    unsigned extraFlags = 0;
    Bytes xdata;
    Bytes body;

    /// The whole record for a file of that version; a length override (for damaged files)
    /// replaces the computed record length when not negative.
    std::vector<std::uint8_t> bytes(int version, int lengthOverride = -1) const
    {
        Bytes out;
        out.u8(type).u8(option).i16(0);
        out.i16(layer).i16(static_cast<int>(flags));
        if (option & 0x40)
            out.u8(extraFlags);
        if ((option & 0x40) && (extraFlags & 0x02))
            out.i16(static_cast<int>(xdata.size())).append(xdata);
        out.append(body);
        if (version >= 14)
            out.i16(0);
        const auto length = lengthOverride >= 0 ? static_cast<std::uint16_t>(lengthOverride)
                                                : static_cast<std::uint16_t>(out.size());
        out.data[2] = static_cast<std::uint8_t>(length & 0xFF);
        out.data[3] = static_cast<std::uint8_t>(length >> 8);
        return out.data;
    }
};

/// A jump record (type 18) to address d (bit 31 and the top bits as the test gives them).
inline std::vector<std::uint8_t> jumpRecord(std::uint32_t d)
{
    Bytes out;
    out.u8(18).u8(0).i16(8).i32(d);
    return out.data;
}

/// The byte 255 that ends a section.
inline std::vector<std::uint8_t> sectionEnd()
{
    return {0xFF};
}

/// An R12 file being assembled. The header is 0x6BF bytes (through the header CRC at 0x6BD);
/// set(...) writes a value at its file offset. build() lays out header, entity list, tables,
/// blocks and extras, and fills in the descriptors and section addresses unless the test set
/// them itself (keepDescriptors / keepSections).
class File
{
public:
    static constexpr std::size_t kHeaderSize = 0x6BF;

    explicit File(const std::string &version = "AC1009") : m_header(kHeaderSize, 0)
    {
        std::memcpy(m_header.data(), version.data(), version.size() < 6 ? version.size() : 6);
        m_version = versionNumber(version);
        setInt16(0x11, 205);   // header-variable count N
        setInt16(0x158, 3020); // TREEDEPTH
        setDouble(0x132, 1.0); // LTSCALE
        setInt16(0x50E, 3);    // UCS icon bits
    }

    int version() const { return m_version; }

    std::vector<std::uint8_t> &header() { return m_header; }

    File &setBytes(std::size_t offset, const void *bytes, std::size_t n)
    {
        if (offset + n > m_header.size())
            m_header.resize(offset + n, 0);
        std::memcpy(m_header.data() + offset, bytes, n);
        return *this;
    }

    File &setInt16(std::size_t offset, int value)
    {
        const auto v = static_cast<std::uint16_t>(value);
        const std::uint8_t raw[2] = {static_cast<std::uint8_t>(v & 0xFF),
                                     static_cast<std::uint8_t>(v >> 8)};
        return setBytes(offset, raw, 2);
    }

    File &setInt32(std::size_t offset, std::int64_t value)
    {
        const auto v = static_cast<std::uint32_t>(value);
        std::uint8_t raw[4];
        for (int i = 0; i < 4; ++i)
            raw[i] = static_cast<std::uint8_t>(v >> (8 * i));
        return setBytes(offset, raw, 4);
    }

    File &setDouble(std::size_t offset, double value) { return setBytes(offset, &value, 8); }

    File &setByte(std::size_t offset, unsigned value)
    {
        const auto b = static_cast<std::uint8_t>(value);
        return setBytes(offset, &b, 1);
    }

    File &setText(std::size_t offset, const std::string &text, std::size_t n)
    {
        Bytes b;
        b.text(text, n);
        return setBytes(offset, b.data.data(), n);
    }

    File &setHeaderCount(int n) { return setInt16(0x11, n); }

    /// The common record header: flag byte, 32-byte name, and for version >= 14 the int16
    /// xref block index.
    Bytes recordHeader(unsigned flags, const std::string &name, int xrefBlock = -1) const
    {
        Bytes b;
        b.u8(flags).text(name, 32);
        if (m_version >= 14)
            b.i16(xrefBlock);
        return b;
    }

    /// Appends a record (common header and fields) to a table; records are padded or cut to
    /// the table's record size (the longest record added, unless setRecordSize set one).
    File &addRecord(int table, const Bytes &record)
    {
        m_tables[table].push_back(record);
        return *this;
    }

    File &setRecordSize(int table, int size)
    {
        m_recordSize[table] = size;
        return *this;
    }

    /// A layer record: colour, linetype index, for version >= 14 one more int16.
    File &addLayer(const std::string &name, int colour = 7, int linetype = 0, unsigned flags = 0)
    {
        Bytes b = recordHeader(flags, name);
        b.i16(colour).i16(linetype);
        if (m_version >= 14)
            b.i16(0);
        return addRecord(kLayer, b);
    }

    /// A linetype record: comment, alignment, dash count, pattern length, 12 dash doubles.
    File &addLinetype(const std::string &name, const std::string &comment, int dashes,
                      double patternLength, const std::vector<double> &lengths = {},
                      unsigned flags = 0)
    {
        Bytes b = recordHeader(flags, name);
        b.text(comment, 48).u8('A').u8(static_cast<unsigned>(dashes)).dbl(patternLength);
        for (int i = 0; i < 12; ++i)
            b.dbl(i < static_cast<int>(lengths.size()) ? lengths[i] : 0.0);
        return addRecord(kLinetype, b);
    }

    /// A block record whose entity list starts offset bytes into the blocks section.
    File &addBlock(const std::string &name, std::uint32_t offset, unsigned flags = 0)
    {
        Bytes b = recordHeader(flags, name);
        b.i32(offset);
        return addRecord(kBlock, b);
    }

    /// A text style record.
    File &addTextStyle(const std::string &name, const std::string &font = "txt", double height = 0,
                       unsigned flags = 0)
    {
        Bytes b = recordHeader(flags, name);
        b.dbl(height).dbl(1.0).dbl(0.0).u8(0).dbl(0.2).text(font, 64).text("", 64);
        return addRecord(kTextStyle, b);
    }

    /// A registered application record.
    File &addRegApp(const std::string &name, unsigned flags = 0)
    {
        return addRecord(kRegApp, recordHeader(flags, name));
    }

    /// A VX record: address of its viewport entity, viewport number.
    File &addVX(const std::string &name, std::int32_t address, int number, unsigned flags = 0)
    {
        Bytes b = recordHeader(flags, name);
        b.i32(address).i16(number);
        return addRecord(kVX, b);
    }

    /// The sections. Entity records are appended as bytes; entity-list offsets are relative to
    /// the section start (entityListStart() etc. give the absolute addresses once built).
    Bytes &entityList() { return m_entities; }

    Bytes &blocks() { return m_blocks; }

    Bytes &extras() { return m_extras; }

    File &addEntity(Bytes &section, const Entity &entity, int lengthOverride = -1)
    {
        const auto record = entity.bytes(m_version, lengthOverride);
        section.data.insert(section.data.end(), record.begin(), record.end());
        return *this;
    }

    File &addBytes(Bytes &section, const std::vector<std::uint8_t> &bytes)
    {
        section.data.insert(section.data.end(), bytes.begin(), bytes.end());
        return *this;
    }

    /// Keep the table descriptors / section addresses the test wrote into the header.
    File &keepDescriptors()
    {
        m_keepDescriptors = true;
        return *this;
    }

    File &keepSections()
    {
        m_keepSections = true;
        return *this;
    }

    /// Absolute addresses of the sections in the built file (valid after build, or
    /// computed the same way before it).
    std::uint32_t entityListStart() const { return static_cast<std::uint32_t>(kHeaderSize); }

    std::uint32_t tablesStart() const
    {
        return entityListStart() + static_cast<std::uint32_t>(m_entities.size());
    }

    std::uint32_t blocksStart() const { return tablesStart() + tablesSize(); }

    std::uint32_t extrasStart() const
    {
        return blocksStart() + static_cast<std::uint32_t>(m_blocks.size());
    }

    /// The whole file.
    std::string build()
    {
        std::vector<std::uint8_t> file = m_header;
        if (!m_keepSections)
            writeSections(file);
        Bytes tables;
        std::uint32_t at = tablesStart();
        for (int t = 1; t <= 10; ++t) {
            const int size = recordSize(t);
            if (!m_keepDescriptors) {
                const std::size_t d = descriptorOffset(t);
                putInt16(file, d, m_tables[t].empty() ? 0 : size);
                putInt32(file, d + 2, static_cast<std::int64_t>(m_tables[t].size()));
                putInt32(file, d + 6, m_tables[t].empty() ? 0 : at);
            }
            for (const Bytes &record : m_tables[t]) {
                Bytes padded = record;
                padded.data.resize(static_cast<std::size_t>(size), 0);
                tables.append(padded);
            }
            at += static_cast<std::uint32_t>(size) * static_cast<std::uint32_t>(m_tables[t].size());
        }
        file.insert(file.end(), m_entities.data.begin(), m_entities.data.end());
        file.insert(file.end(), tables.data.begin(), tables.data.end());
        file.insert(file.end(), m_blocks.data.begin(), m_blocks.data.end());
        file.insert(file.end(), m_extras.data.begin(), m_extras.data.end());
        return std::string(file.begin(), file.end());
    }

    /// Writes the whole file to path, replacing what is there; false when it cannot be written.
    bool writeTo(const std::string &path)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        const std::string bytes = build();
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(out);
    }

private:
    int recordSize(int table) const
    {
        if (m_recordSize[table] > 0)
            return m_recordSize[table];
        std::size_t longest = 0;
        for (const Bytes &record : m_tables[table])
            longest = record.size() > longest ? record.size() : longest;
        return static_cast<int>(longest);
    }

    std::uint32_t tablesSize() const
    {
        std::uint32_t total = 0;
        for (int t = 1; t <= 10; ++t)
            total += static_cast<std::uint32_t>(recordSize(t))
                     * static_cast<std::uint32_t>(m_tables[t].size());
        return total;
    }

    void writeSections(std::vector<std::uint8_t> &file) const
    {
        putInt32(file, 0x14, entityListStart());
        putInt32(file, 0x18, entityListStart() + static_cast<std::uint32_t>(m_entities.size()));
        putInt32(file, 0x1C, blocksStart());
        putInt32(file, 0x20, static_cast<std::int64_t>(m_blocks.size()));
        putInt32(file, 0x24, extrasStart());
        putInt32(file, 0x28, static_cast<std::int64_t>(m_extras.size()));
    }

    static void putInt16(std::vector<std::uint8_t> &file, std::size_t offset, int value)
    {
        const auto v = static_cast<std::uint16_t>(value);
        file[offset] = static_cast<std::uint8_t>(v & 0xFF);
        file[offset + 1] = static_cast<std::uint8_t>(v >> 8);
    }

    static void putInt32(std::vector<std::uint8_t> &file, std::size_t offset, std::int64_t value)
    {
        const auto v = static_cast<std::uint32_t>(value);
        for (int i = 0; i < 4; ++i)
            file[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }

    std::vector<std::uint8_t> m_header;
    int m_version = 16;
    std::vector<Bytes> m_tables[11];
    int m_recordSize[11] = {};
    Bytes m_entities;
    Bytes m_blocks;
    Bytes m_extras;
    bool m_keepDescriptors = false;
    bool m_keepSections = false;
};

} // namespace pvr12test
