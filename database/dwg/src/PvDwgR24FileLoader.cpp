// The loader of 2010 and 2013 files: the 2004 container and load steps with the record form and
// the texts of the later generations. Every size read from the file is checked against the bytes
// held.
#include "PvDwgR24FileLoader.h"

#include "KtDbDatabase.h"
#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "PvDwgR24FSplitStreamFiler.h"
#include "PvDwgUtf16.h"
#include "PvException.h"
#include "PvFlatMemBuf.h"
#include "PvStreamBuf.h"

#include <string>
#include <vector>

namespace {

// Loads the header and class sections of a file through one shared step, then hands the buffered
// bits to the readers for the 2007 record form. loadSectionData must run first, since it checks
// the sizes, fills the bit buffer and rewinds it. Objects go through the 2010 filer, and both
// string readers return wide text.
KtRxObject *makePvDwgR24FileLoader()
{
    return new PvDwgR24FileLoader;
}

// Puts the value together from its lowest byte up, so the result doesn't depend on the machine's
// byte order.
std::uint32_t r24LdrLong(PvStreamBuf *stream)
{
    unsigned char bytes[4] = {0, 0, 0, 0};
    stream->readBytes(bytes, 4);
    return std::uint32_t(bytes[0]) | (std::uint32_t(bytes[1]) << 8)
           | (std::uint32_t(bytes[2]) << 16) | (std::uint32_t(bytes[3]) << 24);
}

} // namespace

KTRX_DEFINE_CLASS(PvDwgR24FileLoader, PvDwgR18FileLoader, L"PvDwgR24FileLoader",
                  L"PvDwgR18FileLoader", 0, 0, 0, makePvDwgR24FileLoader, nullptr, nullptr)

PvDwgR24FileLoader::PvDwgR24FileLoader() = default;

PvDwgR24FileLoader::~PvDwgR24FileLoader() = default;

KtDbObject *PvDwgR24FileLoader::loadObject(std::uint64_t location)
{
    return loadObjectWith(objectFiler<PvDwgR24FSplitStreamFiler>(), location);
}

KtString PvDwgR24FileLoader::readString()
{
    return readWideString();
}

KtString PvDwgR24FileLoader::readString32()
{
    return readWideString32();
}

std::uint32_t PvDwgR24FileLoader::loadSectionData()
{
    PvStreamBuf *s = stream();
    if (s == nullptr)
        throw PvErrorStatus(Tavo::eNullPtr);
    // Sentinel, byte size, the 2010 extra size; the data then opens with its bit size.
    std::uint64_t at = 20;
    // The data starts at 24 instead of 20 when the extra size is there; the byte size stays at 16
    // either way.
    if (maintenanceRelease() > 3)
        at += 4;
    if (s->length() < at + 4)
        throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
    s->seek(16, PvIO::eSeekBegin);
    const std::uint32_t size = r24LdrLong(s);
    s->seek(at, PvIO::eSeekBegin);
    const std::uint64_t rest = s->length() - at;
    // With 100 bytes and a start of 24, rest is 76, so a size of 77 throws. The upper limit keeps
    // rest within a signed 32-bit range.
    if (size > rest || rest > 0x7FFFFFFF)
        throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
    // Buffers everything up to the stream's end, not just size bytes, so what follows the data can
    // be read too.
    loadBitBuffer((long long)rest);
    getBuffer()->rewind();
    return size;
}

Tavo::ErrorStatus PvDwgR24FileLoader::loadClasses()
{
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(database());
    // A missing database or stream comes back as a status, while a damaged section throws from
    // loadSectionData.
    if (imp == nullptr || stream() == nullptr)
        return Tavo::eNoDatabase;
    (void)loadSectionData();
    return readR21Classes();
}

Tavo::ErrorStatus PvDwgR24FileLoader::loadHeader()
{
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(database());
    if (imp == nullptr || stream() == nullptr)
        return Tavo::eNoDatabase;
    // Unlike the class section, the header keeps its byte size, stored before its fields are read.
    m_headerDataSize = loadSectionData();
    return readR21Header();
}
