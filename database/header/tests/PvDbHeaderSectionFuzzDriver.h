#pragma once

// The header section of a DWG file read into a header record: finding the section in an R13 to
// 2000 file, and one fuzz input read as a section at the version its first byte picks.

#include "KtDbDatabase.h"
#include "KtDbFilerController.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"
#include "PvDwgFSplitStreamFiler.h"
#include "PvDwgTestSupport.h"
#include "PvException.h"
#include "PvFlatMemBuf.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace PvDbHeaderSectionFuzz {

/// The drawing-version number of an R13 to 2000 file's version text; 0 for any other.
inline int fileVersion(const std::string &file)
{
    if (file.compare(0, 6, "AC1012") == 0)
        return 19;
    if (file.compare(0, 6, "AC1013") == 0)
        return 20;
    if (file.compare(0, 6, "AC1014") == 0)
        return 21;
    if (file.compare(0, 6, "AC1015") == 0)
        return 23;
    return 0;
}

inline std::uint32_t rawLong(const std::string &bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + std::size_t(i)]);
    return value;
}

/// The data of the header section (record 0 of the section locator: sentinel, size, data) of an
/// R13 to 2000 file; false when the file does not hold one.
inline bool headerSection(const std::string &file, std::string &data)
{
    if (file.size() < 25 + 9 || !fileVersion(file))
        return false;
    const std::uint32_t records = rawLong(file, 21);
    for (std::uint32_t i = 0; i < records && 25 + 9 * std::size_t(i + 1) <= file.size(); ++i) {
        const std::size_t at = 25 + 9 * std::size_t(i);
        if (file[at] != 0)
            continue;
        const std::size_t seeker = rawLong(file, at + 1);
        if (seeker > file.size() || file.size() - seeker < 20)
            return false;
        const std::size_t size = rawLong(file, seeker + 16);
        if (size > file.size() - seeker - 20)
            return false;
        data = file.substr(seeker + 20, size);
        return true;
    }
    return false;
}

/// Reads data as the header section of a file of the version into header (whose database is
/// db), then the checksum tail. endBit is the position after it. The status of dwgIn, or the
/// status of a read that ran out of the data.
inline Tavo::ErrorStatus readSection(const std::string &data, int version, KtDbDatabase &db,
                                     KtDbHeaderVar &header, long long &endBit)
{
    PvFlatMemBuf stream;
    if (!data.empty())
        stream.writeBytes(data.data(), static_cast<std::uint32_t>(data.size()));
    stream.rewind();
    KtDbFilerController controller;
    controller.setDatabase(&db);
    controller.setDwgVersion(version);
    PvDwgFSplitStreamFiler filer;
    (void)filer.setDwgVer(static_cast<KtDb::KtDbDwgVersion>(version),
                          KtDb::kMaintenanceReleaseCurrent);
    (void)filer.setDatabase(&db);
    (void)filer.setController(&controller);
    filer.separateIds(false);
    filer.openR(&stream, &controller);
    Tavo::ErrorStatus es = Tavo::eOk;
    try {
        es = header.dwgIn(&filer, nullptr);
        KtDbSystemInternals::getImpDatabase(&db)->dwgInChecksum(&filer);
    } catch (const PvException &) {
        es = Tavo::eEndOfFile;
    }
    endBit = filer.tellBit();
    return es;
}

/// One fuzz input: its first byte picks the version, the rest is the section's data.
inline int checkSection(const std::uint8_t *bytes, std::size_t size)
{
    pvDwgTestStartRuntime();
    if (size == 0)
        return 0;
    static const int versions[] = {19, 20, 21, 23, 25, 27, 29, 31};
    const int version = versions[bytes[0] & 7];
    const std::string data(reinterpret_cast<const char *>(bytes) + 1,
                           size - 1 < 65536 ? size - 1 : 65536);
    KtDbDatabase db(false, false);
    KtDbHeaderVar header(&db);
    long long endBit = 0;
    (void)readSection(data, version, db, header, endBit);
    return 0;
}

} // namespace PvDbHeaderSectionFuzz
