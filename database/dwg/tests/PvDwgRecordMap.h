#pragma once

// The object records of a DWG file the writers made, by handle: what two saves of a drawing
// are compared by. Each version keeps its object map in the same page form; the 2004 and later
// containers keep the records and the map in sections of their own.

#include "PvDwgR18FileController.h"
#include "PvDwgR21FileController.h"
#include "PvDwgTestSupport.h"
#include "PvFlatMemBuf.h"
#include "PvSectionMap.h"

#include <cstdint>
#include <map>
#include <string>

namespace pvDwgRecordMapDetail {

// Unsigned MC (7-bit bytes, low part first) at at; false past the end.
inline bool unsignedMc(const std::string &bytes, std::size_t &at, std::uint64_t &value)
{
    value = 0;
    for (unsigned shift = 0; shift < 64 && at < bytes.size(); shift += 7) {
        const auto byte = static_cast<unsigned char>(bytes[at++]);
        value |= std::uint64_t(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0)
            return true;
    }
    return false;
}

// Signed MC: bit 6 of the last byte is the sign.
inline bool signedMc(const std::string &bytes, std::size_t &at, std::int64_t &value)
{
    value = 0;
    for (unsigned shift = 0; shift < 64 && at < bytes.size(); shift += 7) {
        const auto byte = static_cast<unsigned char>(bytes[at++]);
        if (byte & 0x80) {
            value |= std::int64_t(byte & 0x7F) << shift;
            continue;
        }
        value |= std::int64_t(byte & 0x3F) << shift;
        if (byte & 0x40)
            value = -value;
        return true;
    }
    return false;
}

// Unsigned MS (15-bit little-endian words) at at; false past the end.
inline bool unsignedMs(const std::string &bytes, std::size_t &at, std::uint64_t &value)
{
    value = 0;
    for (unsigned shift = 0; shift < 60 && at + 2 <= bytes.size(); shift += 15) {
        const unsigned word = static_cast<unsigned char>(bytes[at])
                              | (unsigned(static_cast<unsigned char>(bytes[at + 1])) << 8);
        at += 2;
        value |= std::uint64_t(word & 0x7FFF) << shift;
        if ((word & 0x8000) == 0)
            return true;
    }
    return false;
}

inline std::string sectionOf(PvDwgR18FileController &container, PvSectionMap::SectionType type)
{
    PvDwgR18FileSection *section = container.section(type);
    return section ? pvDwgStreamContents(*section) : std::string();
}

inline std::string sectionOf(PvDwgR21FileController &container, const wchar_t *name)
{
    const PvDwgR21SectionInfo *section = container.findSection(name);
    PvFlatMemBuf out;
    if (!section || container.readSection(*section, out) != Tavo::eOk)
        return std::string();
    return pvDwgStreamContents(out);
}

} // namespace pvDwgRecordMapDetail

/// The records of the object map of file (the bytes of a whole DWG file, "AC1013" to
/// "AC1027"), by handle: the bytes between each record's size fields and its CRC. Empty when
/// the containers or the map do not read.
inline std::map<std::uint64_t, std::string> pvDwgObjectRecords(const std::string &file)
{
    using namespace pvDwgRecordMapDetail;
    std::map<std::uint64_t, std::string> records;
    const std::string version = file.substr(0, 6);
    std::string objects;
    std::string map;
    if (version == "AC1013" || version == "AC1014" || version == "AC1015") {
        if (file.size() < 0x19)
            return records;
        const std::uint32_t count = pvDwgWord32(file, 0x15);
        for (std::uint32_t i = 0; i < count && 0x19 + 9 * (i + 1) <= file.size(); ++i) {
            const std::size_t at = 0x19 + 9 * i;
            if (file[at] != 2)
                continue;
            const std::uint32_t address = pvDwgWord32(file, at + 1);
            const std::uint32_t size = pvDwgWord32(file, at + 5);
            if (std::uint64_t(address) + size <= file.size())
                map = file.substr(address, size);
        }
        objects = file;
    } else if (version == "AC1021") {
        PvFlatMemBuf raw;
        pvDwgFillStream(raw, file);
        PvDwgR21FileController container;
        container.setRawStream(&raw);
        if (container.loadHeaderPage() != Tavo::eOk || container.loadMaps() != Tavo::eOk)
            return records;
        objects = sectionOf(container, L"AcDb:AcDbObjects");
        map = sectionOf(container, L"AcDb:Handles");
    } else {
        PvFlatMemBuf raw;
        pvDwgFillStream(raw, file);
        PvDwgR18FileController container;
        container.setRawStream(&raw);
        if (!container.loadHeaderPage())
            return records;
        container.loadPagesMap();
        container.loadSectionsMap();
        objects = sectionOf(container, PvSectionMap::kObjects);
        map = sectionOf(container, PvSectionMap::kHandles);
    }
    const bool handleSizes = version == "AC1024" || version == "AC1027";
    // Pages: a big-endian size that counts itself, entries summed from zero, a CRC.
    std::size_t page = 0;
    while (page + 2 <= map.size()) {
        const std::size_t size = (std::size_t(static_cast<unsigned char>(map[page])) << 8)
                                 | static_cast<unsigned char>(map[page + 1]);
        if (size <= 2 || page + size > map.size())
            break;
        const std::string entries = map.substr(0, page + size);
        std::size_t at = page + 2;
        std::uint64_t handle = 0;
        std::int64_t location = 0;
        while (at < page + size) {
            std::uint64_t step = 0;
            std::int64_t offset = 0;
            if (!unsignedMc(entries, at, step) || !signedMc(entries, at, offset))
                return records;
            handle += step;
            location += offset;
            std::size_t record = static_cast<std::size_t>(location);
            std::uint64_t length = 0;
            std::uint64_t handleBits = 0;
            if (location < 0 || !unsignedMs(objects, record, length)
                || (handleSizes && !unsignedMc(objects, record, handleBits))
                || record + length > objects.size())
                return records;
            records[handle] = objects.substr(record, static_cast<std::size_t>(length));
        }
        page += size + 2;
    }
    return records;
}
