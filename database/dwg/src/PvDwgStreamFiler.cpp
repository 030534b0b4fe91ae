// The filer over one DWG bit stream.
#include "PvDwgStreamFiler.h"

#include "KtDbDatabase.h"
#include "KtDbHandle.h"
#include "KtDbImpDatabase.h"
#include "KtDbObjectId.h"
#include "KtDbSystemInternals.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeScale3d.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"
#include "KtString.h"
#include "PvBitBinaryData.h"
#include "PvBitFlatMemBuf.h"
#include "PvCharMapper.h"
#include "PvCodePageConv.h"
#include "PvDbDwgFilerHelper.h"
#include "PvDwgFSplitStreamFiler.h"
#include "PvDwgFileStreamFiler.h"
#include "PvDwgR18FSplitStreamFiler.h"
#include "PvDwgR21FSplitStreamFiler.h"
#include "PvDwgR21StreamFiler.h"
#include "PvDwgR24FSplitStreamFiler.h"
#include "PvDwgStream.h"
#include "PvDwgSurfaceStream.h"
#include "PvFileText.h"
#include "PvStreamBuf.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>

// Turns the typed reads and writes of a filer into calls on one PvDwgStream that the filer owns.
// An open puts this stream on a buffer, the value methods forward to it, and closing a write cuts
// the buffer to the bytes written and keeps the stream object as a spare for the next open.
// Without a stream most value methods do nothing and still answer eOk, so their status does not
// tell whether data moved. Texts pass between the drawing's code page and wide characters on the
// way, with short cuts for plain ASCII. The read and write halves of scales, handles and bit runs
// each share a layout and must be changed together.
KTRX_DEFINE_CLASS(PvDwgStreamFiler, PvDbAuxDwgFiler, L"PvDwgStreamFiler", L"PvDbAuxDwgFiler", 0, 0,
                  0, nullptr, nullptr, nullptr)

std::atomic<const KtRxClass *> PvDwgStreamFiler::s_directReadClass{nullptr};
// Each of the two slots holds the class that last got that answer, and null before the first
// question.
std::atomic<const KtRxClass *> PvDwgStreamFiler::s_indirectReadClass{nullptr};

// Answers whether a filer class is one of the listed ones, and records the class in the slot for
// that answer. A null class is answered no and recorded nowhere.
bool PvDwgStreamFiler::readsDirectlyOf(const KtRxClass *cls)
{
    if (!cls)
        return false;
    // Exactly these classes: a class derived from them may read differently.
    const KtRxClass *const direct[] = {
            PvDwgStreamFiler::desc(),          PvDwgFileStreamFiler::desc(),
            PvDwgFSplitStreamFiler::desc(),    PvDwgR18FSplitStreamFiler::desc(),
            PvDwgR21FSplitStreamFiler::desc(), PvDwgR24FSplitStreamFiler::desc(),
            PvDwgR21StreamFiler::desc()};
    if (std::find(std::begin(direct), std::end(direct), cls) == std::end(direct)) {
        // Relaxed order is enough: the slot is a single pointer and no other data is published
        // through it.
        s_indirectReadClass.store(cls, std::memory_order_relaxed);
        return false;
    }
    s_directReadClass.store(cls, std::memory_order_relaxed);
    return true;
}

namespace {

// The comparison with this version is inclusive: 21 itself still takes the older form of three
// plain doubles.
constexpr int kSfLastPreR2000Version = 21;
// A text's byte count is a signed 16-bit BS: longer texts would read back as negative counts.
constexpr int kSfLongestText = 0x7FFF;
// Size of the stack block through which another stream's bytes are copied when they cannot be
// taken straight from memory.
constexpr unsigned int kSfCopyBlock = 4096;
// The longest text written from a buffer on the stack when it needs no conversion.
constexpr int kSfShortAsciiText = 256;

// The origin of a seek by the sfMagnitude of offset.
PvIO::SeekType sfSeekOrigin(long long offset, int method)
{
    // Method 0 counts from the start, 2 from the end, and every other value from the current
    // position.
    if (method == 0)
        return PvIO::eSeekBegin;
    if (method == 2)
        return PvIO::eSeekEnd;
    // The direction carries the sign that sfMagnitude drops: an offset of -5 becomes 5 backward.
    // Zero goes backward by nothing.
    return offset > 0 ? PvIO::eSeekForward : PvIO::eSeekBackward;
}

std::uint64_t sfMagnitude(long long offset)
{
    // The negation is done in unsigned arithmetic because the lowest long long has no positive
    // counterpart; it comes out as 2 to the power of 63.
    return offset < 0 ? static_cast<std::uint64_t>(0) - static_cast<std::uint64_t>(offset)
                      : static_cast<std::uint64_t>(offset);
}

int sfSignificantBytes(unsigned long long value)
{
    // Zero is tested first because __builtin_clzll is undefined for it. For 0x1F3 there are 55
    // leading zeros, so 9 bits are used, and (9 + 7) / 8 gives 2 bytes.
    return value == 0 ? 0 : (64 - __builtin_clzll(value) + 7) / 8;
}

} // namespace

PvDwgStreamFiler::PvDwgStreamFiler() = default;

PvDwgStreamFiler::~PvDwgStreamFiler()
{
    // The filer owns both stream objects. The open and close methods here keep at most one of them
    // set, and deleting a null pointer does nothing.
    delete m_pStream;
    delete m_pSpareStream;
}

Tavo::ErrorStatus PvDwgStreamFiler::filerStatus() const
{
    return m_status;
}

int PvDwgStreamFiler::filerType() const
{
    return KtDb::kCopyFiler;
}

void PvDwgStreamFiler::setFilerStatus(Tavo::ErrorStatus status)
{
    // The new status replaces whatever was there, an earlier error included.
    m_status = status;
}

void PvDwgStreamFiler::resetFilerStatus()
{
    m_status = Tavo::eOk;
}

Tavo::ErrorStatus PvDwgStreamFiler::dwgVersion(KtDb::KtDbDwgVersion &version,
                                               KtDb::MaintenanceReleaseVersion &release) const
{
    // This class answers the current version, so the scale methods take the newer, packed form
    // unless a derived class answers otherwise.
    version = KtDb::kDwgCurrent;
    release = KtDb::kMaintenanceReleaseCurrent;
    return Tavo::eOk;
}

// ---- opening and closing ----

// A filer opened again (the loaders open theirs once an object) keeps its stream object and
// starts it over on the new buffer.
void PvDwgStreamFiler::startStream(PvStreamBuf *buf)
{
    if (m_pStream) {
        m_pStream->reopen(buf);
    } else if (m_pSpareStream) {
        // The spare is the stream object a former close put aside. Clearing its pointer keeps the
        // object from having two owners.
        m_pStream = m_pSpareStream;
        m_pSpareStream = nullptr;
        m_pStream->reopen(buf);
    } else {
        m_pStream = new PvDwgStream(buf);
    }
}

void PvDwgStreamFiler::openR(PvStreamBuf *buf)
{
    startStream(buf);
    // The flag decides later whether cutW, restartStreamW and close act at all; on a filer opened
    // for reading they leave the buffer alone.
    m_writing = false;
}

void PvDwgStreamFiler::openR(PvDwgStream *other)
{
    // Buffer and length are taken from the other stream before startStream runs, since reopening
    // would change them if it were this filer's own stream.
    PvStreamBuf *buf = other ? other->streamBuf() : nullptr;
    // The length is copied in bits, so that a stream ending inside a byte ends at the same bit
    // here. A null stream gives a null buffer and length zero.
    const std::uint64_t bits = other ? other->length() : 0;
    startStream(buf);
    (void)m_pStream->setBitLength(bits);
    m_writing = false;
}

void PvDwgStreamFiler::openW(PvStreamBuf *buf)
{
    // The bit length is set to zero after the start, so that what the buffer held before does not
    // count as data of this write.
    startStream(buf);
    (void)m_pStream->setBitLength(0);
    m_writing = true;
}

void PvDwgStreamFiler::cutW()
{
    // There is nothing to cut on a closed filer or on one that reads.
    if (!m_pStream || !m_writing)
        return;
    // The stream finishes its record room before the buffer's length is touched; restartStreamW
    // keeps the same order.
    m_pStream->roomDone();
    if (PvStreamBuf *buf = m_pStream->streamBuf()) {
        // The written bytes end the buffer: a plain one is cut in place.
        const std::uint64_t length = (m_pStream->tell() + 7) / 8;
        // The cut is tried in place first. The buffer's own setlength is the fallback for one that
        // is not flat or that refuses.
        PvFlatMemBuf *flat = m_pStream->flatBuffer();
        if (flat == nullptr || !flat->shortenInPlace(length))
            buf->setlength(length);
    }
}

// Empties the buffer and puts the stream back at its start, so that the same filer can write the
// next record without a close and an open. The answer is false only when the filer is not open for
// writing.
bool PvDwgStreamFiler::restartStreamW()
{
    if (!m_pStream || !m_writing)
        return false;
    m_pStream->roomDone();
    // A plain buffer emptied in place: the stream starts over on it without asking it again.
    if (PvFlatMemBuf *flat = m_pStream->flatBuffer(); flat != nullptr && flat->shortenInPlace(0)) {
        // Naming the class in the call bypasses virtual dispatch, so this very rewind runs.
        flat->PvFlatMemBuf::rewind();
        m_pStream->restartEmpty();
        return true;
    }
    if (PvStreamBuf *buf = m_pStream->streamBuf()) {
        PvFlatMemBuf *flat = m_pStream->flatBuffer();
        if (flat == nullptr || !flat->shortenInPlace(0))
            buf->setlength(0);
        // The stream is reopened last, when the buffer is already empty and at its start.
        buf->rewind();
        m_pStream->reopen(buf);
    }
    return true;
}

// Ends a write. A filer opened for reading keeps its stream and stays open, because the method
// returns before touching it.
void PvDwgStreamFiler::close()
{
    if (!m_pStream || !m_writing)
        return;
    // The cut must come first: it needs the stream's position and buffer, both of which the reopen
    // on null gives up.
    cutW();
    // The filer is closed as before (no stream); the stream waits, let go of its buffer, for
    // the next open.
    m_pStream->reopen(nullptr);
    // A spare still held is deleted before its pointer is overwritten, which would otherwise leak
    // it.
    delete m_pSpareStream;
    m_pSpareStream = m_pStream;
    m_pStream = nullptr;
    m_writing = false;
}

std::uint64_t PvDwgStreamFiler::curTailEndBit(std::uint64_t end)
{
    // Passes a new end, in bits, to the stream and hands back the stream's answer, or 0 when the
    // filer is closed.
    return m_pStream ? m_pStream->setBitLength(end) : 0;
}

bool PvDwgStreamFiler::isEof() const
{
    // A closed filer counts as being at its end, so a loop that reads until then stops.
    return !m_pStream || m_pStream->bitsLeft() == 0;
}

std::uint64_t PvDwgStreamFiler::length() const
{
    return m_pStream ? m_pStream->length() : 0;
}

code_page_id PvDwgStreamFiler::textCodePage() const
{
    // The database's page decides when there is a database and its page is defined; otherwise the
    // conversion default does. Reading and writing both ask here, so the two use the same page.
    if (const KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(database())) {
        if (imp->drawingCodePage() != CPID_UNDEFINED)
            return imp->drawingCodePage();
    }
    return strConvertCodePageId();
}

// ---- ids ----

Tavo::ErrorStatus PvDwgStreamFiler::writeHardOwnershipId(const KtDbHardOwnershipId &id)
{
    // The kind of reference is implied by the method called. This holds for the three id writers
    // that follow as well.
    if (m_pStream)
        m_pStream->writeHardOwnershipId(id);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgStreamFiler::writeSoftOwnershipId(const KtDbSoftOwnershipId &id)
{
    if (m_pStream)
        m_pStream->writeSoftOwnershipId(id);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgStreamFiler::writeHardPointerId(const KtDbHardPointerId &id)
{
    if (m_pStream)
        m_pStream->writeHardPointerId(id);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgStreamFiler::writeSoftPointerId(const KtDbSoftPointerId &id)
{
    if (m_pStream)
        m_pStream->writeSoftPointerId(id);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgStreamFiler::readHardOwnershipId(KtDbHardOwnershipId &id)
{
    // Without a stream the caller's id is left as it was, which differs from the integer reads
    // below: those set zero.
    if (m_pStream)
        m_pStream->readHardOwnershipId(id);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgStreamFiler::readSoftOwnershipId(KtDbSoftOwnershipId &id)
{
    if (m_pStream)
        m_pStream->readSoftOwnershipId(id);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgStreamFiler::readHardPointerId(KtDbHardPointerId &id)
{
    if (m_pStream)
        m_pStream->readHardPointerId(id);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgStreamFiler::readSoftPointerId(KtDbSoftPointerId &id)
{
    if (m_pStream)
        m_pStream->readSoftPointerId(id);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgStreamFiler::readObjectId(KtDbObjectId &id, KtDb::ReferenceType *type)
{
    // Without a stream neither the id nor the type is set.
    if (m_pStream)
        m_pStream->readObjectId(id, type);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgStreamFiler::writeObjectId(KtDbObjectId &id, KtDb::ReferenceType &type)
{
    // The type is passed on as given, so one call can write any of the reference kinds.
    if (m_pStream)
        m_pStream->writeObjectId(id, type);
    return Tavo::eOk;
}

// ---- integers and reals ----

Tavo::ErrorStatus PvDwgStreamFiler::writeInt8(char value)
{
    if (m_pStream)
        m_pStream->writeUInt8(static_cast<std::uint8_t>(value));
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgStreamFiler::readInt8(char &value)
{
    // The local starts at zero, so the caller gets a defined value when there is no stream. The
    // other number reads do the same.
    std::uint8_t read = 0;
    if (m_pStream)
        m_pStream->readUInt8(read);
    // The byte passes through char unchanged in its bits: 0xFF may show as -1 but is 0xFF again in
    // readUInt8.
    value = static_cast<char>(read);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgStreamFiler::writeInt64(long long value)
{
    if (m_pStream)
        m_pStream->writeInt64(value);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgStreamFiler::readInt64(long long &value)
{
    std::int64_t read = 0;
    if (m_pStream)
        m_pStream->readInt64(read);
    value = read;
    return Tavo::eOk;
}

// The objects write their counts and flags a million times a drawing: at the end of the data
// the code goes in one store from here, anything else through the stream's own write.
Tavo::ErrorStatus PvDwgStreamFiler::writeInt32(int value)
{
    // When the append answers false, the ordinary write does the work. Without a stream neither is
    // called.
    if (m_pStream && !m_pStream->appendUInt32(static_cast<std::uint32_t>(value)))
        m_pStream->writeInt32(value);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgStreamFiler::readInt32(int &value)
{
    std::int32_t read = 0;
    if (m_pStream)
        m_pStream->readInt32(read);
    value = read;
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgStreamFiler::writeInt16(short value)
{
    // The same two steps as in writeInt32, for the 16-bit form.
    if (m_pStream && !m_pStream->appendUInt16(static_cast<std::uint16_t>(value)))
        m_pStream->writeInt16(value);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgStreamFiler::readInt16(short &value)
{
    std::int16_t read = 0;
    if (m_pStream)
        m_pStream->readInt16(read);
    value = read;
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgStreamFiler::writeUInt64(unsigned long long value)
{
    // Signed and unsigned forms share one encoding. The cast keeps the bit pattern, and readUInt64
    // casts it back.
    return writeInt64(static_cast<long long>(value));
}

Tavo::ErrorStatus PvDwgStreamFiler::readUInt64(unsigned long long &value)
{
    long long read = 0;
    Tavo::ErrorStatus es = readInt64(read);
    value = static_cast<unsigned long long>(read);
    return es;
}

Tavo::ErrorStatus PvDwgStreamFiler::writeUInt32(unsigned int value)
{
    // 0xFFFFFFFF goes out as -1 and comes back from readUInt32 as 0xFFFFFFFF.
    return writeInt32(static_cast<int>(value));
}

Tavo::ErrorStatus PvDwgStreamFiler::readUInt32(unsigned int &value)
{
    int read = 0;
    Tavo::ErrorStatus es = readInt32(read);
    value = static_cast<unsigned int>(read);
    return es;
}

Tavo::ErrorStatus PvDwgStreamFiler::writeUInt16(unsigned short value)
{
    // 40000 is passed on as -25536, and readUInt16 turns it into 40000 again.
    return writeInt16(static_cast<short>(value));
}

Tavo::ErrorStatus PvDwgStreamFiler::readUInt16(unsigned short &value)
{
    short read = 0;
    Tavo::ErrorStatus es = readInt16(read);
    value = static_cast<unsigned short>(read);
    return es;
}

Tavo::ErrorStatus PvDwgStreamFiler::writeUInt8(unsigned char value)
{
    return writeInt8(static_cast<char>(value));
}

Tavo::ErrorStatus PvDwgStreamFiler::readUInt8(unsigned char &value)
{
    char read = 0;
    Tavo::ErrorStatus es = readInt8(read);
    value = static_cast<unsigned char>(read);
    return es;
}

Tavo::ErrorStatus PvDwgStreamFiler::writeBool(bool value)
{
    if (m_pStream)
        m_pStream->writeBool(value);
    return Tavo::eOk;
}

// The objects read their flags a few million a drawing: a bit of the held bytes is read in
// place, without a frame; any other through the stream's own read.
Tavo::ErrorStatus PvDwgStreamFiler::readBool(bool &value)
{
    if (m_pStream && m_pStream->readHeldBit(value))
        return Tavo::eOk;
    return readBoolThroughStream(&value);
}

Tavo::ErrorStatus PvDwgStreamFiler::readBool(bool *value)
{
    // The pointer is tested before it is dereferenced. A null one goes on to the slower read,
    // which still consumes the bit.
    if (value && m_pStream && m_pStream->readHeldBit(*value))
        return Tavo::eOk;
    return readBoolThroughStream(value);
}

Tavo::ErrorStatus PvDwgStreamFiler::readBoolThroughStream(bool *value)
{
    bool read = false;
    if (m_pStream)
        m_pStream->readBool(read);
    // The null check stands after the read on purpose of position: the bit is gone from the stream
    // either way, so the next value is read from its right place.
    if (!value)
        return Tavo::eNullPtr;
    *value = read;
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgStreamFiler::writeDouble(double value)
{
    if (m_pStream)
        m_pStream->writeDouble(value);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgStreamFiler::readDouble(double &value)
{
    double read = 0.0;
    if (m_pStream)
        m_pStream->readDouble(read);
    value = read;
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgStreamFiler::writePoint2d(const KtGePoint2d &value)
{
    if (m_pStream)
        m_pStream->writePoint2d(value);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgStreamFiler::readPoint2d(KtGePoint2d &value)
{
    // Points and vectors are read straight into the caller's object, so without a stream the old
    // coordinates stay.
    if (m_pStream)
        m_pStream->readPoint2d(value);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgStreamFiler::writePoint3d(const KtGePoint3d &value)
{
    if (m_pStream)
        m_pStream->writePoint3d(value);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgStreamFiler::readPoint3d(KtGePoint3d &value)
{
    if (m_pStream)
        m_pStream->readPoint3d(value);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgStreamFiler::writeVector2d(const KtGeVector2d &value)
{
    if (m_pStream)
        m_pStream->writeVector2d(value);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgStreamFiler::readVector2d(KtGeVector2d &value)
{
    if (m_pStream)
        m_pStream->readVector2d(value);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgStreamFiler::writeVector3d(const KtGeVector3d &value)
{
    if (m_pStream)
        m_pStream->writeVector3d(value);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgStreamFiler::readVector3d(KtGeVector3d &value)
{
    if (m_pStream)
        m_pStream->readVector3d(value);
    return Tavo::eOk;
}

// Writes three doubles up to version 21 and a packed form after it: a bit for all three being
// equal, a bit for x being 1, then only what those bits do not tell. readScale3d reads the same
// order.
Tavo::ErrorStatus PvDwgStreamFiler::writeScale3d(const KtGeScale3d &value)
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)dwgVersion(version, release);
    if (version <= kSfLastPreR2000Version) {
        (void)writeDouble(value.sx);
        (void)writeDouble(value.sy);
        (void)writeDouble(value.sz);
        return filerStatus();
    }
    bool allEqual = false;
    // A scale of (1, 1, 1) is just the bits 1 and 1. For (1, 2, 3) the bits are 0 and 1, and x is
    // not written because the second bit tells it.
    if (value.sx == 1.0) {
        allEqual = value.sy == 1.0 && value.sz == 1.0;
        (void)writeBool(allEqual);
        (void)writeBool(true);
    } else {
        // For (2, 2, 2) the bits are 1 and 0, followed by x alone as a raw double.
        allEqual = value.sy == value.sz && value.sz == value.sx;
        (void)writeBool(allEqual);
        (void)writeBool(false);
        (void)PvDbDwgFilerHelper::writeRawDouble(this, value.sx);
    }
    // y and z are written against x as their default, so the reader must know x before it reads
    // them.
    if (!allEqual) {
        (void)PvDbDwgFilerHelper::writeDoubleWithDefault(this, value.sy, value.sx);
        (void)PvDbDwgFilerHelper::writeDoubleWithDefault(this, value.sz, value.sx);
    }
    return filerStatus();
}

Tavo::ErrorStatus PvDwgStreamFiler::readScale3d(KtGeScale3d &value)
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)dwgVersion(version, release);
    // The limit must be the one writeScale3d uses, or the flag bits would be read as part of a
    // double.
    if (version <= kSfLastPreR2000Version) {
        (void)readDouble(value.sx);
        (void)readDouble(value.sy);
        (void)readDouble(value.sz);
        return filerStatus();
    }
    bool allEqual = false;
    bool xIsOne = false;
    (void)readBool(allEqual);
    (void)readBool(xIsOne);
    // This start value is the result when the second bit says x is 1, since no number follows
    // then.
    double x = 1.0;
    if (!xIsOne)
        (void)PvDbDwgFilerHelper::readRawDouble(this, x);
    // y and z start as x. They stay so when the first bit says all three are equal.
    double y = x;
    double z = x;
    if (!allEqual) {
        (void)PvDbDwgFilerHelper::readDoubleWithDefault(this, y, x);
        (void)PvDbDwgFilerHelper::readDoubleWithDefault(this, z, x);
    }
    // The caller's value is set once, after the last part is read.
    value.set(x, y, z);
    return filerStatus();
}

// ---- texts ----

namespace {

// Per code page whether every byte from 1 to 127 but the backslash is its own character in it
// (no table, or a table that keeps them and starts no pair with them): 0 while not known, 1 yes,
// 2 no. The tables never change, so the answer is kept once asked.
std::atomic<std::uint8_t> s_sfLowHalfAscii[CPID_COUNT];

bool sfLowHalfIsAscii(code_page_id page)
{
    const int id = static_cast<int>(page);
    // An id outside the table has no slot to keep an answer in. Answering no only means that the
    // slower way is taken.
    if (id < 0 || id >= CPID_COUNT)
        return false;
    // Two threads may both find 0 here and work the answer out twice. They reach the same one, so
    // relaxed order does no harm.
    std::uint8_t known = s_sfLowHalfAscii[id].load(std::memory_order_relaxed);
    if (known == 0) {
        const PvCodePageTable *table = PvCodePageTable::forId(page);
        bool ascii = true;
        // Without a table the loop does not run and the answer stays yes. Byte 0 is left out
        // because it ends a text.
        for (unsigned b = 1; table != nullptr && b < 0x80 && ascii; ++b)
            ascii = b == '\\'
                    || (table->byteChar(static_cast<unsigned char>(b)) == b
                        && !table->isLeadByte(static_cast<unsigned char>(b)));
        // A no is stored as 2, so that it differs from the 0 of a page not asked about yet.
        known = ascii ? 1 : 2;
        s_sfLowHalfAscii[id].store(known, std::memory_order_relaxed);
    }
    return known == 1;
}

// Whether the eight bytes at bytes are plain ASCII (1 to 127 but the backslash), widened into
// text when they are.
bool sfWidenAsciiBlock(const char *bytes, wchar_t *text)
{
    // One in each of the eight bytes: subtracting it takes 1 from every byte at once.
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHighs = 0x8080808080808080ull;
    // The product repeats the backslash, 0x5C, in all eight bytes.
    constexpr std::uint64_t kBackslashes = kOnes * '\\';
    std::uint64_t w;
    // Copying avoids an unaligned or wrongly typed read, since the bytes may start at any address.
    std::memcpy(&w, bytes, 8);
    // A high bit, a zero byte or a backslash among the eight: exact for bytes below 128.
    const std::uint64_t zero = (w - kOnes) & ~w;
    // The XOR turns a backslash into a zero byte, and the zero test then finds it. For the byte
    // 0x00, 0 - 1 gives 0xFF and the high bit stays set; for 'A', 0x41 - 1 is 0x40, and masking
    // with ~0x41 leaves no high bit.
    const std::uint64_t backslash = ((w ^ kBackslashes) - kOnes) & ~(w ^ kBackslashes);
    if (((w | zero | backslash) & kHighs) != 0)
        return false;
    // Widening starts only after the whole block has passed, so a refused block leaves the text
    // unwritten.
    for (int k = 0; k < 8; ++k)
        text[k] = static_cast<wchar_t>(static_cast<unsigned char>(bytes[k]));
    return true;
}

// The length of the run of plain ASCII at the start of bytes (count of them), widened into text
// as it is: eight at a time, the last up to seven with the eight that end the bytes where those
// are plain too.
std::size_t sfWidenAscii(const char *bytes, std::size_t count, wchar_t *text)
{
    std::size_t n = 0;
    // The loop ends either at a block that is not plain or with fewer than eight bytes left.
    while (n + 8 <= count && sfWidenAsciiBlock(bytes + n, text + n))
        n += 8;
    // With 13 bytes the loop stops at 8, and the last block covers bytes 5 to 12. Three characters
    // are written twice with the same values. A loop stopped by a refused block with eight or more
    // bytes left does not come here.
    if (n + 8 > count && n < count && count >= 8
        && sfWidenAsciiBlock(bytes + count - 8, text + count - 8))
        return count;
    // Goes byte by byte to the exact place where the plain run stops, and also serves texts
    // shorter than eight bytes.
    for (; n < count; ++n) {
        const auto b = static_cast<unsigned char>(bytes[n]);
        if (b == 0 || b >= 0x80 || b == '\\')
            break;
        text[n] = static_cast<wchar_t>(b);
    }
    return n;
}

} // namespace

// Converts up to count bytes, or up to the first zero byte, and answers the number of characters
// without the terminator. The text needs room for at least count + 1 characters, since the
// terminator is written at the end of a full run too.
std::size_t PvDwgStreamFiler::codePageText(code_page_id page, const char *bytes, std::size_t count,
                                           wchar_t *text)
{
    // Plain ASCII, the usual text, is widened as it is where the code page keeps those bytes;
    // the rest from the first other byte on as below.
    std::size_t n = 0;
    if (sfLowHalfIsAscii(page)) {
        n = sfWidenAscii(bytes, count, text);
        // The count is compared first, so no byte past the end is looked at.
        if (n == count || bytes[n] == 0) {
            text[n] = L'\0';
            return n;
        }
    }
    // Bytes below 128 but the backslash that starts every escape read as the code page's
    // table has them; a lead byte among them takes the whole conversion.
    const PvCodePageTable *table = PvCodePageTable::forId(page);
    // Goes on from where the plain run stopped, or from the start when the page does not keep the
    // low bytes.
    for (; n < count && bytes[n] != 0; ++n) {
        const auto b = static_cast<unsigned char>(bytes[n]);
        // A high byte, a backslash or a lead byte cannot be mapped alone, so the loop gives up on
        // the single-byte way.
        if (b >= 0x80 || b == '\\' || (table && table->isLeadByte(b)))
            break;
        text[n] = table ? static_cast<wchar_t>(table->byteChar(b)) : static_cast<wchar_t>(b);
    }
    if (n == count || bytes[n] == 0) {
        text[n] = L'\0';
        return n;
    }
    PvVector<wchar_t> wide;
    // The conversion starts again at the first byte, not at n, and its result replaces the
    // characters already stored.
    PvCharMapper::multiByteToWideChar(page, bytes, static_cast<int>(count), wide);
    const wchar_t *begin = wide.begin();
    // The converter is given all count bytes, so its result is cut at the first null character, as
    // the faster ways do.
    const wchar_t *end = std::find(begin, static_cast<const wchar_t *>(wide.end()), L'\0');
    n = static_cast<std::size_t>(end - begin);
    std::copy(begin, end, text);
    text[n] = L'\0';
    return n;
}

Tavo::ErrorStatus PvDwgStreamFiler::readString(wchar_t **text)
{
    short count = 0;
    (void)readInt16(count);
    if (text) {
        // The old text is freed first, so the pointer must be null or come from new[]. It is null
        // from here on until a result is stored.
        delete[] * text;
        *text = nullptr;
    }
    // Zero is a proper empty text. A negative count also gives an empty text but is reported as an
    // error, and no bytes are read for it.
    if (count <= 0) {
        if (text)
            *text = new wchar_t[1]{L'\0'};
        return count < 0 ? Tavo::eExcessiveItemCount : Tavo::eOk;
    }
    const auto length = static_cast<std::size_t>(count);
    PvDwgTextBuffer buffer;
    char *bytes = buffer.bytes(length);
    (void)readBytes(bytes, static_cast<unsigned int>(count));
    // The bytes have been read by now, so the stream stands after the text even when the call
    // fails here or at the next test.
    if (!database())
        return Tavo::eNoDatabase;
    if (!text)
        return Tavo::eNullPtr;
    wchar_t *wide = buffer.wide(length);
    const std::size_t n = codePageText(textCodePage(), bytes, length, wide);
    *text = new wchar_t[n + 1];
    // The count includes the terminator. The caller owns the new array and frees it with delete[].
    std::memcpy(*text, wide, (n + 1) * sizeof(wchar_t));
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgStreamFiler::writeString(const wchar_t *text)
{
    // Null and empty texts are both written as a count of zero with no bytes, so a reader cannot
    // tell them apart.
    if (!text || !*text) {
        (void)writeInt16(0);
        return Tavo::eOk;
    }
    // A short text of plain ASCII without a backslash is its own bytes in every code page (no
    // character to map, no escape to keep or make): written without the conversion.
    char ascii[kSfShortAsciiText];
    int n = 0;
    for (; n < kSfShortAsciiText; ++n) {
        const wchar_t c = text[n];
        // wchar_t is signed on some platforms, hence the test for values below zero.
        if (c == L'\0' || c < 0 || c >= 0x80 || c == L'\\')
            break;
        ascii[n] = static_cast<char>(c);
    }
    // The index is checked before the character is read. A text of 255 characters can pass here;
    // one of 256 fills the array without reaching its terminator and goes to the conversion.
    if (n < kSfShortAsciiText && text[n] == L'\0') {
        (void)writeInt16(static_cast<short>(n));
        (void)writeBytes(ascii, static_cast<unsigned int>(n));
        return Tavo::eOk;
    }
    PvVector<char> bytes;
    PvFileText::toCodePage(textCodePage(), text, bytes);
    // The length ends at the first zero byte, or is the whole size when there is none.
    int length = static_cast<int>(std::find(bytes.begin(), bytes.end(), '\0') - bytes.begin());
    // A result of 40000 bytes is cut to 32767. The call still answers eOk; the loss shows only in
    // filerStatus.
    if (length > kSfLongestText) {
        length = kSfLongestText;
        m_status = Tavo::eStringTooLong;
    }
    (void)writeInt16(static_cast<short>(length));
    if (length > 0)
        (void)writeBytes(bytes.begin(), static_cast<unsigned int>(length));
    return Tavo::eOk;
}

// As readString(wchar_t **) straight into the text: a class derived from this one overrides both
// forms or neither.
Tavo::ErrorStatus PvDwgStreamFiler::readString(KtString &text)
{
    short count = 0;
    (void)readInt16(count);
    if (count <= 0) {
        // A text that cannot be read is left empty, so the caller's former text does not survive.
        text.assign(L"");
        return count < 0 ? Tavo::eExcessiveItemCount : Tavo::eOk;
    }
    const auto length = static_cast<std::size_t>(count);
    PvDwgTextBuffer buffer;
    char *bytes = buffer.bytes(length);
    (void)readBytes(bytes, static_cast<unsigned int>(count));
    // As in the pointer form, the bytes are already consumed. Here the text becomes empty, where
    // the other form leaves a null pointer.
    if (!database()) {
        text.assign(L"");
        return Tavo::eNoDatabase;
    }
    wchar_t *wide = buffer.wide(length);
    (void)codePageText(textCodePage(), bytes, length, wide);
    text.assign(wide);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgStreamFiler::writeString(const KtString &text)
{
    // Goes through the pointer form, so both share the ASCII short cut and the length limit.
    return writeString(text.kwszPtr());
}

// ---- chunks, handles, bytes ----

Tavo::ErrorStatus PvDwgStreamFiler::writeBChunk(const hqs_binary &chunk)
{
    // The length itself is not written. Whoever reads the chunk must know it from elsewhere.
    if (chunk.clen > 0 && chunk.buf)
        (void)writeBytes(chunk.buf, static_cast<unsigned int>(chunk.clen));
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgStreamFiler::readBChunk(hqs_binary &chunk)
{
    // The caller sets clen and supplies a buffer of that size beforehand; both are input here, and
    // a chunk without them reads nothing.
    if (chunk.clen > 0 && chunk.buf)
        (void)readBytes(chunk.buf, static_cast<unsigned int>(chunk.clen));
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgStreamFiler::writeKtDbHandle(const KtDbHandle &handle)
{
    // A plain handle is a reference with code 0. If the append is refused, writeHandleParts builds
    // the same bytes itself.
    if (m_pStream == nullptr || !m_pStream->appendHandle(0, handle.value()))
        writeHandleParts(0, handle.value());
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgStreamFiler::readKtDbHandle(KtDbHandle &handle)
{
    unsigned char first = 0;
    unsigned long long value = 0;
    readHandleParts(first, value);
    // A count above eight is no valid handle, so the caller's value stays.
    if ((first & 0x0F) <= 8)
        handle = KtDbHandle(value);
    return Tavo::eOk;
}

// Splits a reference into its first byte, which has the code in the high four bits and the byte
// count in the low four, and its value.
void PvDwgStreamFiler::readHandleParts(unsigned char &first, unsigned long long &value)
{
    // The whole reference from the stream's held bytes, else byte by byte.
    std::uint64_t whole = 0;
    if (m_pStream && m_pStream->readHandleBytes(first, whole)) {
        value = whole;
        return;
    }
    std::uint8_t byte = 0;
    if (m_pStream)
        m_pStream->readUInt8(byte);
    first = byte;
    value = 0;
    const int count = first & 0x0F;
    // With a count above eight only the first byte is consumed and the value is 0. Callers
    // recognise the case by the low four bits of first.
    if (count > 8)
        return;
    for (int i = 0; i < count; ++i) {
        byte = 0;
        if (m_pStream)
            m_pStream->readUInt8(byte);
        // The bytes 42 01 F3 give code 4, count 2 and the value 0x1F3.
        value = (value << 8) | byte;
    }
}

void PvDwgStreamFiler::writeHandleParts(unsigned char code, unsigned long long value)
{
    // Up to seven value bytes go with the code byte as one number, most significant first.
    if (m_pStream && m_pStream->appendHandle(code, value))
        return;
    const int count = sfSignificantBytes(value);
    // One code byte and at most eight value bytes.
    std::uint8_t bytes[9];
    // Code 4 with the value 0x1F3 gives 0x42, then 01 and F3. A value of zero has no bytes after
    // the first. The code must fit in four bits.
    bytes[0] = static_cast<unsigned char>((code << 4) | count);
    for (int i = 0; i < count; ++i)
        bytes[1 + i] = static_cast<unsigned char>(value >> (8 * (count - 1 - i)));
    // The code and the bytes, most significant first, in one write.
    if (m_pStream)
        m_pStream->writeUInt8Run(bytes, static_cast<std::uint32_t>(count + 1));
}

Tavo::ErrorStatus PvDwgStreamFiler::readBytes(void *bytes, unsigned int count)
{
    // A null target is left to the base class, whose status is returned.
    if (!bytes)
        return PvDbAuxDwgFiler::readBytes(bytes, count);
    if (m_pStream && count)
        m_pStream->readBytes(bytes, count);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgStreamFiler::writeBytes(const void *bytes, unsigned int count)
{
    // Null bytes or a count of zero write nothing and still answer eOk.
    if (m_pStream && bytes && count)
        m_pStream->writeBytes(bytes, count);
    return Tavo::eOk;
}

// Appends the first count bytes of another stream to this one, whatever position the other stands
// at, and leaves that position as it was. It tries the other stream's room, then its buffer's
// memory, and last a copy by blocks.
void PvDwgStreamFiler::writeBytes(PvDwgStream *other, unsigned long long count)
{
    if (!other || count == 0)
        return;
    // Bytes another stream's memory holds whole, within its bit length, go over as they lie:
    // what reading them from its start gives, and its position stays.
    if (m_pStream && other != m_pStream && count <= UINT32_MAX && other->length() / 8 >= count) {
        // Mostly a record's handles, from the room their stream holds.
        if (m_pStream->writeBytesOfRoom(*other, static_cast<std::uint32_t>(count)))
            return;
        PvStreamBuf *from = other->streamBuf();
        // Only compared: the const form leaves this stream's record room as it is.
        if (from && from != std::as_const(*m_pStream).streamBuf()) {
            const unsigned char *bytes = static_cast<const PvStreamBuf *>(from)->buffer();
            // The memory is used only if the buffer gives an address and holds all the bytes asked
            // for.
            if (bytes && from->length() >= count) {
                m_pStream->writeBytes(bytes, static_cast<std::uint32_t>(count));
                return;
            }
        }
    }
    // The block copy moves the other stream, so its bit position is kept here and restored at the
    // end.
    const std::uint64_t kept = other->tell();
    other->seek(0, PvIO::eSeekBegin);
    unsigned char block[kSfCopyBlock];
    while (count > 0) {
        // 10000 bytes go as blocks of 4096, 4096 and 1808.
        const unsigned int n =
                count < kSfCopyBlock ? static_cast<unsigned int>(count) : kSfCopyBlock;
        // Bytes that a short read does not fill go out as zeros instead of what the stack happened
        // to hold.
        std::memset(block, 0, n);
        other->readBytes(block, n);
        (void)writeBytes(block, n);
        count -= n;
    }
    other->seek(kept, PvIO::eSeekBegin);
}

Tavo::ErrorStatus PvDwgStreamFiler::readAddress(void **address)
{
    void *read = nullptr;
    (void)readBytes(&read, sizeof(read));
    // The address is read from the stream even when the caller does not want it, so the position
    // stays right.
    if (address)
        *address = read;
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgStreamFiler::writeAddress(const void *address)
{
    // The pointer's own bytes are written, not what it points to, so the value has a meaning only
    // within the running process.
    return writeBytes(&address, sizeof(address));
}

// ---- positions ----

Tavo::ErrorStatus PvDwgStreamFiler::seek(int offset, int method)
{
    return seek(static_cast<long long>(offset), method);
}

Tavo::ErrorStatus PvDwgStreamFiler::seek(long long offset, int method)
{
    // The offset counts bytes here and bits in seekBit.
    if (m_pStream)
        m_pStream->seekByte(sfMagnitude(offset), sfSeekOrigin(offset, method));
    return Tavo::eOk;
}

long long PvDwgStreamFiler::tell() const
{
    // A started byte counts as whole: at bit 13 the answer is 2. Use tellBit to come back to an
    // exact place.
    return m_pStream ? static_cast<long long>((m_pStream->tell() + 7) / 8) : 0;
}

Tavo::ErrorStatus PvDwgStreamFiler::seekBit(long long offset, int method)
{
    // The loaders seek from the start, several times a record.
    if (method == 0 && m_pStream) {
        // Equal to the general seek below with the start as its origin.
        m_pStream->seekFromStart(sfMagnitude(offset));
        return Tavo::eOk;
    }
    if (m_pStream)
        m_pStream->seek(sfMagnitude(offset), sfSeekOrigin(offset, method));
    return Tavo::eOk;
}

long long PvDwgStreamFiler::tellBit() const
{
    return m_pStream ? static_cast<long long>(m_pStream->tell()) : 0;
}

// ---- raw values and bit runs ----

void PvDwgStreamFiler::readBits(unsigned char &value, unsigned char count)
{
    std::uint8_t read = 0;
    // Runs of 1 to 7 bits are read. Any other count leaves the stream where it is and gives 0;
    // whole bytes go through readRawUInt8 or readBytes.
    if (m_pStream && count >= 1 && count <= 7)
        m_pStream->readBits(read, count);
    value = read;
}

void PvDwgStreamFiler::writeBits(unsigned char value, unsigned char count)
{
    // A count outside 1 to 7 writes nothing, matching the read.
    if (m_pStream && count >= 1 && count <= 7)
        m_pStream->writeBits(value, count);
}

unsigned char PvDwgStreamFiler::readRawUInt8()
{
    // The raw reads answer 0 when there is no stream, which cannot be told from a stored 0.
    std::uint8_t value = 0;
    if (m_pStream)
        m_pStream->readUInt8(value);
    return value;
}

unsigned short PvDwgStreamFiler::readRawUInt16()
{
    std::uint16_t value = 0;
    if (m_pStream)
        m_pStream->readRawUInt16(value);
    return value;
}

unsigned int PvDwgStreamFiler::readRawUInt32()
{
    std::uint32_t value = 0;
    if (m_pStream)
        m_pStream->readRawUInt32(value);
    return value;
}

unsigned long long PvDwgStreamFiler::readRawUInt64()
{
    std::uint64_t value = 0;
    if (m_pStream)
        m_pStream->readRawUInt64(value);
    return value;
}

void PvDwgStreamFiler::writeRawUInt8(unsigned char value)
{
    if (m_pStream)
        m_pStream->writeUInt8(value);
}

void PvDwgStreamFiler::writeRawUInt16(unsigned short value)
{
    if (m_pStream)
        m_pStream->writeRawUInt16(value);
}

void PvDwgStreamFiler::writeRawUInt32(unsigned int value)
{
    if (m_pStream)
        m_pStream->writeRawUInt32(value);
}

void PvDwgStreamFiler::writeRawUInt64(unsigned long long value)
{
    if (m_pStream)
        m_pStream->writeRawUInt64(value);
}

Tavo::ErrorStatus PvDwgStreamFiler::readAnyBits(void *bits, unsigned int count)
{
    auto *out = static_cast<unsigned char *>(bits);
    if (!out)
        return Tavo::eNullPtr;
    // 13 bits are one whole byte and 5 single bits, so the target needs room for two bytes.
    const unsigned int whole = count / 8;
    if (whole)
        (void)readBytes(out, whole);
    // The last bits are stored as readBits hands them over, and writeAnyBits passes them back the
    // same way.
    if (count % 8)
        readBits(out[whole], static_cast<unsigned char>(count % 8));
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgStreamFiler::writeAnyBits(const void *bits, unsigned int count)
{
    const auto *in = static_cast<const unsigned char *>(bits);
    if (!in)
        return Tavo::eNullPtr;
    const unsigned int whole = count / 8;
    if (whole)
        (void)writeBytes(in, whole);
    // The byte after the whole ones is looked at only when bits are left over, so a count
    // divisible by 8 stays within the data.
    if (count % 8)
        writeBits(in[whole], static_cast<unsigned char>(count % 8));
    return Tavo::eOk;
}

// Reads everything up to the end of the stream into bytes and answers the number of bits. The
// stream is used without a test, so callers check it first, as the two in this file do.
std::uint64_t PvDwgStreamFiler::readRestBits(std::vector<unsigned char> &bytes)
{
    const std::uint64_t rest = m_pStream->bitsLeft();
    const std::uint64_t whole = rest / 8;
    const unsigned int partial = static_cast<unsigned int>(rest % 8);
    // One more byte is added for a partial end: 13 bits left make two bytes.
    bytes.assign(static_cast<std::size_t>(whole + (partial ? 1 : 0)), 0);
    if (whole)
        (void)readBytes(bytes.data(), static_cast<unsigned int>(whole));
    unsigned char last = 0;
    for (unsigned int i = 0; i < partial; ++i) {
        bool bit = false;
        (void)readBool(bit);
        // The single bits fill the last byte from its high end. The bits 1, 0, 1 give 0xA0, and
        // writeBitRun takes them out in the same order.
        if (bit)
            last |= static_cast<unsigned char>(0x80u >> i);
    }
    // With nothing left the vector is empty, and back() must not be called on it.
    if (partial)
        bytes.back() = last;
    return rest;
}

void PvDwgStreamFiler::writeBitRun(const unsigned char *bytes, std::uint64_t bits)
{
    if (!bytes || bits == 0)
        return;
    const std::uint64_t whole = bits / 8;
    if (whole)
        (void)writeBytes(bytes, static_cast<unsigned int>(whole));
    // bytes[whole] is read only while bits remain, so a run of whole bytes does not reach past its
    // end.
    for (unsigned int i = 0; i < bits % 8; ++i)
        (void)writeBool((bytes[whole] & (0x80u >> i)) != 0);
}

std::uint64_t PvDwgStreamFiler::readEndBits(PvBitFlatMemBuf &buffer)
{
    if (!m_pStream)
        return 0;
    std::vector<unsigned char> bytes;
    const std::uint64_t rest = readRestBits(bytes);
    // The data goes to the start of the buffer, over what it held before.
    buffer.seek(0, PvIO::eSeekBegin);
    if (!bytes.empty())
        buffer.writeBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    // The bit length is set after the bytes, because writing counts in whole bytes: 13 bits are
    // written as two bytes, and the length is then brought back to 13.
    buffer.setBitLength(rest);
    return rest;
}

void PvDwgStreamFiler::writeEndBits(const PvBitFlatMemBuf &buffer)
{
    writeBitRun(buffer.data(), buffer.bitLength());
}

// Writes only the bits after the last whole byte but answers the full bit length. For 13 bits it
// writes the upper 5 bits of the second byte and answers 13, so the caller must have written the
// first byte already.
std::uint64_t PvDwgStreamFiler::writeEndBits(const PvBitBinaryData &data)
{
    const std::uint32_t bits = data.bitLength();
    const unsigned int partial = bits % 8;
    // Only the partial last byte: the whole bytes before it went out on their own.
    if (partial && data.data() && data.size() > bits / 8) {
        const unsigned char last = data.data()[bits / 8];
        for (unsigned int i = 0; i < partial; ++i)
            (void)writeBool((last & (0x80u >> i)) != 0);
    }
    return bits;
}

std::uint64_t PvDwgStreamFiler::readEndBits(PvBitBinaryData &data)
{
    // Zero stands both for a closed filer and for a stream with nothing left.
    return getObjectData(data) == Tavo::eOk ? data.bitLength() : 0;
}

Tavo::ErrorStatus PvDwgStreamFiler::getObjectData(PvBitBinaryData &data)
{
    if (!m_pStream)
        return Tavo::eNullPtr;
    std::vector<unsigned char> bytes;
    // The bit length of the data is 32 bits wide.
    const auto bits = static_cast<std::uint32_t>(readRestBits(bytes));
    data.setBitLength(bits);
    // The target is asked for only after the bit length is set, and the copy is limited to the
    // smaller of the two sizes.
    if (unsigned char *to = data.data())
        std::memcpy(to, bytes.data(), std::min<std::size_t>(bytes.size(), data.size()));
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgStreamFiler::getObjectStrData(PvBitBinaryData &data)
{
    // This class has one stream, so string data is read as object data is, from the current
    // position to the end.
    return getObjectData(data);
}

Tavo::ErrorStatus PvDwgStreamFiler::writeObjectData(const PvBitBinaryData &data)
{
    // A bit length past the bytes held writes only what is there.
    const std::uint64_t held = static_cast<std::uint64_t>(data.size()) * 8;
    // With 2 bytes held and a bit length of 20, 16 bits are written.
    writeBitRun(data.data(), std::min<std::uint64_t>(data.bitLength(), held));
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgStreamFiler::writeObjectStrData(const PvBitBinaryData &data)
{
    return writeObjectData(data);
}

// ---- PvDwgSurfaceStream ----

PvDwgSurfaceStream::~PvDwgSurfaceStream() = default;

Tavo::ErrorStatus PvDwgSurfaceStream::dwgVersion(KtDb::KtDbDwgVersion &version,
                                                 KtDb::MaintenanceReleaseVersion &release) const
{
    // Answers the version this object holds, not the current one, so that code asking for the
    // version picks the layout of that version.
    version = m_version;
    release = KtDb::kMaintenanceReleaseCurrent;
    return Tavo::eOk;
}

// ---- value forms ----

void PvDwgStreamFiler::readBits(PvBitStream *destination, std::uint64_t from, std::uint64_t to)
{
    // The range is given in bits. Without a stream or a destination nothing is copied.
    if (m_pStream && destination)
        m_pStream->readBits(destination, from, to);
}

KtDbObjectId PvDwgStreamFiler::readObjectId(KtDb::ReferenceType *type)
{
    // The value forms start from a default value and drop the status, so a failed read looks like
    // that default. Callers who must know use the forms with a reference.
    KtDbObjectId id;
    (void)readObjectId(id, type);
    return id;
}

KtDbHardOwnershipId PvDwgStreamFiler::readHardOwnershipId()
{
    KtDbHardOwnershipId id;
    (void)readHardOwnershipId(id);
    return id;
}

KtDbSoftOwnershipId PvDwgStreamFiler::readSoftOwnershipId()
{
    KtDbSoftOwnershipId id;
    (void)readSoftOwnershipId(id);
    return id;
}

KtDbHardPointerId PvDwgStreamFiler::readHardPointerId()
{
    KtDbHardPointerId id;
    (void)readHardPointerId(id);
    return id;
}

KtDbSoftPointerId PvDwgStreamFiler::readSoftPointerId()
{
    KtDbSoftPointerId id;
    (void)readSoftPointerId(id);
    return id;
}

char PvDwgStreamFiler::readInt8()
{
    char value = 0;
    (void)readInt8(value);
    return value;
}

char PvDwgStreamFiler::readChar()
{
    return readInt8();
}

KtDbHandle PvDwgStreamFiler::readKtDbHandle()
{
    // The handle stays at its default when the stored byte count is above eight.
    KtDbHandle handle;
    (void)readKtDbHandle(handle);
    return handle;
}

long long PvDwgStreamFiler::readInt64()
{
    long long value = 0;
    (void)readInt64(value);
    return value;
}

int PvDwgStreamFiler::readInt32()
{
    int value = 0;
    (void)readInt32(value);
    return value;
}

short PvDwgStreamFiler::readInt16()
{
    short value = 0;
    (void)readInt16(value);
    return value;
}

unsigned long long PvDwgStreamFiler::readUInt64()
{
    unsigned long long value = 0;
    (void)readUInt64(value);
    return value;
}

unsigned int PvDwgStreamFiler::readUInt32()
{
    unsigned int value = 0;
    (void)readUInt32(value);
    return value;
}

unsigned short PvDwgStreamFiler::readUInt16()
{
    unsigned short value = 0;
    (void)readUInt16(value);
    return value;
}

unsigned char PvDwgStreamFiler::readUInt8()
{
    unsigned char value = 0;
    (void)readUInt8(value);
    return value;
}

bool PvDwgStreamFiler::readBool()
{
    bool value = false;
    (void)readBool(value);
    return value;
}

int PvDwgStreamFiler::readBOOL()
{
    return readBool() ? 1 : 0;
}

double PvDwgStreamFiler::readDouble()
{
    double value = 0.0;
    (void)readDouble(value);
    return value;
}

unsigned char PvDwgStreamFiler::readHandleParts(unsigned long long &value)
{
    unsigned char first = 0;
    // The first byte is answered whole: the code is its high four bits, so 0x42 means code 4 with
    // two value bytes.
    readHandleParts(first, value);
    return first;
}

unsigned char PvDwgStreamFiler::readBits(unsigned char count)
{
    unsigned char value = 0;
    // A count outside 1 to 7 gives 0, as in the form with a reference.
    readBits(value, count);
    return value;
}
