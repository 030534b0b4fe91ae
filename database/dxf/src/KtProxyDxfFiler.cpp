// The DXF filers over the coded group form of a placeholder's DXF data.

#include "KtProxyDxfFiler.h"

#include "KtDbHandle.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "KtString.h"
#include "PvDwgStream.h"
#include "PvFlatMemBuf.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Texts and chunks carry their byte count as a bit short read back unsigned.
constexpr unsigned kPdfMaxCount = 0xFFFF;
// The code every group of the data is at least: a bit short takes two bits.
constexpr std::uint64_t kPdfMinValueBits = 2;

int pdfReferenceKind(KtDb::DwgDataType type)
{
    switch (type) {
    case KtDb::kDataHardPointerId:
        return KtDb::kHardPointerRef;
    case KtDb::kDataSoftOwnershipId:
        return KtDb::kSoftOwnershipRef;
    case KtDb::kDataHardOwnershipId:
        return KtDb::kHardOwnershipRef;
    default:
        return KtDb::kSoftPointerRef;
    }
}

bool pdfIsId(KtDb::DwgDataType type)
{
    return type >= KtDb::kDataHardOwnershipId && type <= KtDb::kDataSoftPointerId;
}

std::int16_t pdfReadBS(PvDwgStream *stream)
{
    std::int16_t value = 0;
    stream->readInt16(value);
    return value;
}

// Moves the bytes of a filled buffer into a stream of the given bit length.
void pdfFill(PvFlatMemBuf &buf, const KtDbProxyBits &bits)
{
    const std::size_t bytes = static_cast<std::size_t>(
            std::min<std::uint64_t>((bits.bitCount + 7) / 8, bits.bytes.size()));
    if (bytes > 0)
        buf.writeBytes(bits.bytes.data(), static_cast<std::uint32_t>(bytes));
    buf.rewind();
}

void pdfStore(PvDwgStream &stream, PvFlatMemBuf &buf, KtDbProxyBits &bits)
{
    const std::uint64_t count = stream.tell();
    const std::uint64_t bytes = std::min<std::uint64_t>((count + 7) / 8, buf.length());
    const unsigned char *p = buf.buffer();
    bits.bytes.assign(p, p + bytes);
    bits.bitCount = std::min<std::uint64_t>(count, bytes * 8);
}

} // namespace

// ---- KtProxyDxfFiler ----

KtProxyDxfFiler::KtProxyDxfFiler() = default;

KtProxyDxfFiler::~KtProxyDxfFiler()
{
    dropStreams();
}

void KtProxyDxfFiler::releaseGiven()
{
    std::free(m_pGiven);
    m_pGiven = nullptr;
}

void KtProxyDxfFiler::dropStreams()
{
    releaseGiven();
    if (m_ownsStreams) {
        if (m_pStrings != m_pData)
            delete m_pStrings;
        delete m_pData;
    }
    m_pData = nullptr;
    m_pStrings = nullptr;
}

void KtProxyDxfFiler::openR(KtDbDatabase *db, PvDwgStream *data, PvDwgStream *strings, IdList *ids,
                            bool ownsStreams)
{
    dropStreams();
    m_pDb = db;
    m_pData = data;
    m_pStrings = strings ? strings : data;
    m_pIds = ids;
    m_ownsStreams = ownsStreams;
    m_idIndex = 0;
    m_code = 0;
    m_pushBackPos = 0;
    m_pushBackStringPos = 0;
    m_pushBackIdIndex = 0;
    m_pushBackInData = true;
    m_damaged = false;
    m_status = Tavo::eOk;
    m_state = kBeforeGroup;
}

void KtProxyDxfFiler::openW(KtDbDatabase *db, PvDwgStream *data, PvDwgStream *strings, IdList *ids,
                            bool ownsStreams)
{
    openR(db, data, strings, ids, ownsStreams);
    m_state = kWriting;
}

Tavo::ErrorStatus KtProxyDxfFiler::rewindFiler()
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtProxyDxfFiler::filerStatus() const
{
    return m_status;
}

void KtProxyDxfFiler::resetFilerStatus()
{
    // Damaged data stays ended: its status is what every later read answers.
    if (!m_damaged)
        m_status = Tavo::eOk;
}

int KtProxyDxfFiler::filerType() const
{
    return 0;
}

KtDbDatabase *KtProxyDxfFiler::database() const
{
    return m_pDb;
}

Tavo::ErrorStatus KtProxyDxfFiler::dwgVersion(KtDb::KtDbDwgVersion &version,
                                              KtDb::MaintenanceReleaseVersion &release) const
{
    version = static_cast<KtDb::KtDbDwgVersion>(m_version);
    release = static_cast<KtDb::MaintenanceReleaseVersion>(m_release);
    return Tavo::eOk;
}

bool KtProxyDxfFiler::includesDefaultValues() const
{
    return false;
}

void KtProxyDxfFiler::haltAtClassBoundries(bool halt)
{
    m_halt = halt;
}

// ---- writing ----

bool KtProxyDxfFiler::writable() const
{
    return m_state == kWriting && m_pData;
}

void KtProxyDxfFiler::writeCode(short code)
{
    m_pData->writeInt16(code);
}

Tavo::ErrorStatus KtProxyDxfFiler::writeObjectId(short code, const KtDbObjectId &id)
{
    if (!writable() || !m_pIds)
        return Tavo::eOk;
    writeCode(code);
    KtDbProxyInfo::Reference ref;
    ref.id = id;
    ref.type = pdfReferenceKind(ktdbGroupCodeToType(code));
    m_pIds->push_back(ref);
    ++m_idIndex;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtProxyDxfFiler::writeString(short code, const KtString &text)
{
    if (!writable())
        return Tavo::eOk;
    writeCode(code);
    const char *narrow = text.kszPtr();
    const std::size_t length = narrow ? std::strlen(narrow) : 0;
    const auto count = static_cast<unsigned>(std::min<std::size_t>(length, kPdfMaxCount));
    m_pData->writeInt16(static_cast<std::int16_t>(static_cast<std::uint16_t>(count)));
    if (count > 0)
        m_pStrings->writeBytes(narrow, count);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtProxyDxfFiler::writeBChunk(short code, const hqs_binary &chunk)
{
    if (!writable())
        return Tavo::eOk;
    writeCode(code);
    const int length = chunk.buf && chunk.clen > 0 ? chunk.clen : 0;
    m_pData->writeInt16(static_cast<std::int16_t>(length));
    if (length > 0)
        m_pData->writeBytes(chunk.buf, static_cast<std::uint32_t>(length));
    return Tavo::eOk;
}

Tavo::ErrorStatus KtProxyDxfFiler::writeKtDbHandle(short code, const KtDbHandle &handle)
{
    return writeString(code, KtString(handle));
}

Tavo::ErrorStatus KtProxyDxfFiler::writeInt64(short code, long long value)
{
    if (writable()) {
        writeCode(code);
        m_pData->writeInt64(value);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtProxyDxfFiler::writeInt32(short code, int value)
{
    if (writable()) {
        writeCode(code);
        m_pData->writeInt32(value);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtProxyDxfFiler::writeInt16(short code, short value)
{
    if (writable()) {
        writeCode(code);
        m_pData->writeInt16(value);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtProxyDxfFiler::writeInt8(short code, char value)
{
    return writeInt16(code, static_cast<short>(value));
}

Tavo::ErrorStatus KtProxyDxfFiler::writeDouble(short code, double value, int)
{
    if (writable()) {
        writeCode(code);
        m_pData->writeDouble(value);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtProxyDxfFiler::writePoint3d(short code, const KtGePoint3d &value, int)
{
    if (writable()) {
        writeCode(code);
        m_pData->writeDouble(value.x);
        m_pData->writeDouble(value.y);
        m_pData->writeDouble(value.z);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtProxyDxfFiler::writeString(short, const wchar_t *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtProxyDxfFiler::writeUInt64(short, unsigned long long)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtProxyDxfFiler::writeUInt32(short, unsigned int)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtProxyDxfFiler::writeUInt16(short, unsigned short)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtProxyDxfFiler::writeUInt8(short, unsigned char)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtProxyDxfFiler::writeBoolean(short, bool)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtProxyDxfFiler::writeInt(short, int)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtProxyDxfFiler::writeBool(short, bool)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtProxyDxfFiler::writePoint2d(short, const KtGePoint2d &, int)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtProxyDxfFiler::writeVector2d(short, const KtGeVector2d &, int)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtProxyDxfFiler::writeVector3d(short, const KtGeVector3d &, int)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtProxyDxfFiler::writeScale3d(short, const KtGeScale3d &, int)
{
    return Tavo::eNotImplementedYet;
}

// ---- reading ----

void KtProxyDxfFiler::damaged()
{
    m_damaged = true;
    m_status = Tavo::eInvalidInput;
    m_code = 0;
    m_state = kCodeRead;
}

bool KtProxyDxfFiler::dataAtEnd() const
{
    return m_damaged || !m_pData || m_pData->bitsLeft() < kPdfMinValueBits;
}

bool KtProxyDxfFiler::readCount(PvDwgStream *stream, unsigned &count)
{
    if (m_pData->bitsLeft() < kPdfMinValueBits) {
        damaged();
        return false;
    }
    count = static_cast<std::uint16_t>(pdfReadBS(m_pData));
    if (!stream || stream->bitsLeft() / 8 < count) {
        damaged();
        return false;
    }
    return true;
}

bool KtProxyDxfFiler::readText(KtString &text)
{
    unsigned count = 0;
    if (!readCount(m_pStrings, count))
        return false;
    std::string bytes(count, '\0');
    if (count > 0)
        m_pStrings->readBytes(&bytes[0], count);
    // A stored terminator is not part of the text.
    if (!bytes.empty() && bytes.back() == '\0')
        bytes.pop_back();
    text = KtString(bytes.c_str());
    return true;
}

bool KtProxyDxfFiler::readValue(resbuf *rb)
{
    const KtDb::DwgDataType type = ktdbGroupCodeToType(static_cast<short>(m_code));
    if (pdfIsId(type)) {
        if (!m_pIds || m_idIndex < 0 || static_cast<std::size_t>(m_idIndex) >= m_pIds->size()) {
            damaged();
            return false;
        }
        const KtDbObjectId id = (*m_pIds)[static_cast<std::size_t>(m_idIndex++)].id;
        if (rb) {
            rb->resval.rlname[0] = rb->resval.rlname[1] = 0;
            (void)ktdbGetHqsName(rb->resval.rlname, id);
        }
        return true;
    }
    switch (type) {
    case KtDb::kDataText:
    case KtDb::kDataHandle: {
        KtString text;
        if (!readText(text))
            return false;
        if (rb)
            ktutBuildRbString(rb, text.kwszPtr());
        return true;
    }
    case KtDb::kDataBinaryChunk: {
        unsigned count = 0;
        if (!readCount(m_pData, count))
            return false;
        if (!rb) {
            m_pData->seek(m_pData->tell() + count * 8ull, PvIO::eSeekBegin);
            return true;
        }
        rb->resval.rbinary.clen = 0;
        rb->resval.rbinary.buf = nullptr;
        if (count == 0)
            return true;
        void *copy = nullptr;
        if (ktutNewBuffer(copy, count) != Tavo::eOk || !copy) {
            m_pData->seek(m_pData->tell() + count * 8ull, PvIO::eSeekBegin);
            return true;
        }
        m_pData->readBytes(copy, count);
        rb->resval.rbinary.buf = static_cast<char *>(copy);
        rb->resval.rbinary.clen = static_cast<short>(count);
        return true;
    }
    case KtDb::kDataReal:
    case KtDb::kDataInt32:
    case KtDb::kDataInt16:
    case KtDb::kDataInt8:
    case KtDb::kDataInt64:
    case KtDb::kData3Real:
        break;
    default:
        return true; // a code without value
    }
    if (m_pData->bitsLeft() < kPdfMinValueBits) {
        damaged();
        return false;
    }
    switch (type) {
    case KtDb::kDataReal: {
        double value = 0.0;
        m_pData->readDouble(value);
        if (rb)
            rb->resval.rreal = value;
        break;
    }
    case KtDb::kDataInt32: {
        std::int32_t value = 0;
        m_pData->readInt32(value);
        if (rb)
            rb->resval.rlong = value;
        break;
    }
    case KtDb::kDataInt16:
    case KtDb::kDataInt8: {
        std::int16_t value = pdfReadBS(m_pData);
        if (type == KtDb::kDataInt8)
            value = static_cast<std::int16_t>(value & 0xFF);
        if (rb)
            rb->resval.rint = value;
        break;
    }
    case KtDb::kDataInt64: {
        std::int64_t value = 0;
        m_pData->readInt64(value);
        if (rb)
            rb->resval.rint64 = value;
        break;
    }
    default: {
        double xyz[3] = {0.0, 0.0, 0.0};
        for (double &c : xyz) {
            if (m_pData->bitsLeft() < kPdfMinValueBits) {
                damaged();
                return false;
            }
            m_pData->readDouble(c);
        }
        if (rb)
            std::copy(xyz, xyz + 3, rb->resval.rpoint);
        break;
    }
    }
    return true;
}

void KtProxyDxfFiler::stepToValue()
{
    if (m_state == kValueUnread) {
        if (!readValue(nullptr))
            return;
        m_state = kBeforeGroup;
    }
    if (m_state == kBeforeGroup) {
        m_code = dataAtEnd() ? 0 : pdfReadBS(m_pData);
        m_state = kCodeRead;
    }
    if (m_damaged)
        return;
    // The closing code 0 has no value: the end stays the next group.
    if (m_code == 0) {
        m_state = kCodeRead;
        return;
    }
    m_state = kValueUnread;
    m_pushBackPos = m_pData->tell();
    m_pushBackStringPos = m_pStrings->tell();
    m_pushBackIdIndex = m_idIndex;
    m_pushBackInData = true;
}

bool KtProxyDxfFiler::peek()
{
    if (m_state == kClosed || m_state == kWriting || !m_pData)
        return false;
    if (m_state == kBeforeGroup) {
        m_code = dataAtEnd() ? 0 : pdfReadBS(m_pData);
        m_state = kCodeRead;
        m_pushBackPos = m_pData->tell();
        m_pushBackStringPos = m_pStrings->tell();
        m_pushBackIdIndex = m_idIndex;
    }
    return true;
}

Tavo::ErrorStatus KtProxyDxfFiler::readResBuf(resbuf *rb)
{
    // Past the last group nothing moves: the end answers eEndOfFile (damaged data its own
    // status), so that a caller reading while the answer is eOk stops there.
    const Tavo::ErrorStatus atEnd = m_status != Tavo::eOk ? m_status : Tavo::eEndOfFile;
    if (m_state == kClosed || m_state == kWriting || !m_pData) {
        if (rb)
            rb->restype = -9999;
        return atEnd;
    }
    stepToValue();
    if (m_damaged || m_code == 0) {
        if (rb)
            rb->restype = -9999;
        return m_damaged ? m_status : atEnd;
    }
    if (m_halt && (m_code == 100 || m_code == 101 || m_code == 1001)) {
        if (m_code == 1001)
            m_state = kCodeRead;
        return Tavo::eEndOfFile;
    }
    if (!rb)
        return Tavo::eNullPtr;
    releaseGiven();
    rb->restype = static_cast<short>(m_code);
    if (!readValue(rb)) {
        rb->restype = -9999;
        return m_status;
    }
    const KtDb::DwgDataType type = ktdbGroupCodeToType(static_cast<short>(m_code));
    if (type == KtDb::kDataText || type == KtDb::kDataHandle)
        m_pGiven = rb->resval.rstring;
    else if (type == KtDb::kDataBinaryChunk)
        m_pGiven = rb->resval.rbinary.buf;
    m_state = kBeforeGroup;
    return Tavo::eOk;
}

int KtProxyDxfFiler::nextItem()
{
    if (m_state == kClosed || m_state == kWriting || !m_pData)
        return -9999;
    stepToValue();
    return m_damaged || m_code == 0 ? -9999 : m_code;
}

Tavo::ErrorStatus KtProxyDxfFiler::pushBackItem()
{
    if (m_state == kClosed || m_state == kWriting || !m_pData || m_damaged)
        return Tavo::eOk;
    m_pData->seek(m_pushBackPos, PvIO::eSeekBegin);
    if (m_pStrings != m_pData)
        m_pStrings->seek(m_pushBackStringPos, PvIO::eSeekBegin);
    m_idIndex = m_pushBackIdIndex;
    m_state = kCodeRead;
    return Tavo::eOk;
}

bool KtProxyDxfFiler::atEOF()
{
    if (dataAtEnd() && m_state == kBeforeGroup)
        return true;
    if (!peek())
        return true;
    return m_code == 0 || m_code == 100 || m_code == 1001;
}

bool KtProxyDxfFiler::atEndOfObject()
{
    if (dataAtEnd() && m_state == kBeforeGroup)
        return true;
    if (!peek())
        return true;
    return m_code == 0;
}

bool KtProxyDxfFiler::atExtendedData()
{
    if (m_damaged || (dataAtEnd() && m_state == kBeforeGroup))
        return false;
    return peek() && m_code == 1001;
}

bool KtProxyDxfFiler::atSubclassData(const wchar_t *className)
{
    if (!peek() || m_damaged || m_code != 100)
        return false;
    // The marker's text starts where its code ended.
    m_pData->seek(m_pushBackPos, PvIO::eSeekBegin);
    if (m_pStrings != m_pData)
        m_pStrings->seek(m_pushBackStringPos, PvIO::eSeekBegin);
    KtString text;
    if (!readText(text))
        return false;
    if (className && text.compare(className) == 0) {
        m_state = kBeforeGroup;
        return true;
    }
    m_pData->seek(m_pushBackPos, PvIO::eSeekBegin);
    if (m_pStrings != m_pData)
        m_pStrings->seek(m_pushBackStringPos, PvIO::eSeekBegin);
    m_state = kCodeRead;
    return false;
}

// ---- typed reads ----

Tavo::ErrorStatus KtProxyDxfFiler::readString(KtString &text)
{
    if (m_state != kValueUnread)
        return m_status;
    if (readText(text))
        m_state = kBeforeGroup;
    return m_status;
}

Tavo::ErrorStatus KtProxyDxfFiler::readInt8(char &value)
{
    short wide = 0;
    const Tavo::ErrorStatus es = readInt16(wide);
    value = static_cast<char>(wide);
    return es;
}

Tavo::ErrorStatus KtProxyDxfFiler::readInt16(short &value)
{
    if (m_state != kValueUnread)
        return m_status;
    if (m_pData->bitsLeft() < kPdfMinValueBits) {
        damaged();
        return m_status;
    }
    value = pdfReadBS(m_pData);
    m_state = kBeforeGroup;
    return m_status;
}

Tavo::ErrorStatus KtProxyDxfFiler::readInt32(int &value)
{
    if (m_state != kValueUnread)
        return m_status;
    if (m_pData->bitsLeft() < kPdfMinValueBits) {
        damaged();
        return m_status;
    }
    std::int32_t v = 0;
    m_pData->readInt32(v);
    value = v;
    m_state = kBeforeGroup;
    return m_status;
}

Tavo::ErrorStatus KtProxyDxfFiler::readInt64(long long &value)
{
    if (m_state != kValueUnread)
        return m_status;
    if (m_pData->bitsLeft() < kPdfMinValueBits) {
        damaged();
        return m_status;
    }
    std::int64_t v = 0;
    m_pData->readInt64(v);
    value = v;
    m_state = kBeforeGroup;
    return m_status;
}

Tavo::ErrorStatus KtProxyDxfFiler::readDouble(double &value)
{
    if (m_state != kValueUnread)
        return m_status;
    if (m_pData->bitsLeft() < kPdfMinValueBits) {
        damaged();
        return m_status;
    }
    m_pData->readDouble(value);
    m_state = kBeforeGroup;
    return m_status;
}

Tavo::ErrorStatus KtProxyDxfFiler::readPoint3d(KtGePoint3d &value)
{
    if (m_state != kValueUnread)
        return m_status;
    double xyz[3] = {0.0, 0.0, 0.0};
    for (double &c : xyz) {
        if (m_pData->bitsLeft() < kPdfMinValueBits) {
            damaged();
            return m_status;
        }
        m_pData->readDouble(c);
    }
    value.set(xyz[0], xyz[1], xyz[2]);
    m_state = kBeforeGroup;
    return m_status;
}

Tavo::ErrorStatus KtProxyDxfFiler::readBinaryChunk(std::vector<unsigned char> &bytes)
{
    if (m_state != kValueUnread)
        return m_status;
    unsigned count = 0;
    if (!readCount(m_pData, count))
        return m_status;
    bytes.assign(count, 0);
    if (count > 0)
        m_pData->readBytes(bytes.data(), count);
    m_state = kBeforeGroup;
    return m_status;
}

Tavo::ErrorStatus KtProxyDxfFiler::readObjectId(KtDbObjectId &id)
{
    if (!m_pIds || m_idIndex < 0 || static_cast<std::size_t>(m_idIndex) >= m_pIds->size()) {
        damaged();
        return m_status;
    }
    id = (*m_pIds)[static_cast<std::size_t>(m_idIndex++)].id;
    m_state = kBeforeGroup;
    return m_status;
}

Tavo::ErrorStatus KtProxyDxfFiler::readHandle(KtDbHandle &handle)
{
    // Handles are stored as their text (writeKtDbHandle), so the value is read where texts are.
    if (m_state != kValueUnread)
        return m_status;
    KtString text;
    if (readText(text)) {
        handle = KtDbHandle(text.kwszPtr());
        m_state = kBeforeGroup;
    }
    return m_status;
}

// ---- copying ----

Tavo::ErrorStatus KtProxyDxfFiler::doCopyFilerOneItem(const resbuf &rb, KtDbDxfFiler *target)
{
    if (!target)
        return Tavo::eNullPtr;
    const short code = rb.restype;
    const KtDb::DwgDataType type = ktdbGroupCodeToType(code);
    if (pdfIsId(type)) {
        KtDbObjectId id;
        if (ktdbGetObjectId(id, rb.resval.rlname) != Tavo::eOk)
            id = KtDbObjectId();
        return target->writeObjectId(code, id);
    }
    switch (type) {
    case KtDb::kDataReal:
        return target->writeDouble(code, rb.resval.rreal, -1);
    case KtDb::kDataInt32:
        return target->writeInt32(code, rb.resval.rlong);
    case KtDb::kDataInt16:
        return target->writeInt16(code, rb.resval.rint);
    case KtDb::kDataInt8:
        return target->writeInt8(code, static_cast<char>(rb.resval.rint & 0xFF));
    case KtDb::kDataText:
    case KtDb::kDataHandle:
        return target->writeString(code, KtString(rb.resval.rstring ? rb.resval.rstring : L""));
    case KtDb::kDataBinaryChunk: {
        hqs_binary chunk = rb.resval.rbinary;
        if (!chunk.buf || chunk.clen < 0)
            chunk.clen = 0;
        return target->writeBChunk(code, chunk);
    }
    case KtDb::kData3Real:
        return target->writePoint3d(
                code, KtGePoint3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]),
                -1);
    case KtDb::kDataInt64:
        return target->writeInt64(code, rb.resval.rint64);
    default:
        return Tavo::eOk;
    }
}

Tavo::ErrorStatus KtProxyDxfFiler::doCopyFilerOneItem(KtDbDxfFiler *source, KtDbDxfFiler *target)
{
    if (!source)
        return Tavo::eNullPtr;
    resbuf rb{};
    const Tavo::ErrorStatus es = source->readResBuf(&rb);
    if (es != Tavo::eOk)
        return es;
    // The text and bytes of rb stay the source's.
    return doCopyFilerOneItem(rb, target);
}

Tavo::ErrorStatus KtProxyDxfFiler::copyItem(const resbuf &rb)
{
    (void)doCopyFilerOneItem(rb, this);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtProxyDxfFiler::copyItem(KtDbDxfFiler *source)
{
    return doCopyFilerOneItem(source, this);
}

Tavo::ErrorStatus KtProxyDxfFiler::copyItemsTo(KtDbDxfFiler *target)
{
    m_halt = false;
    Tavo::ErrorStatus es = Tavo::eOk;
    if (!atEndOfObject()) {
        do {
            resbuf rb{};
            es = readResBuf(&rb);
            if (es == Tavo::eOk && rb.restype != -9999)
                (void)doCopyFilerOneItem(rb, target);
        } while (es == Tavo::eOk && !atEndOfObject());
    }
    m_halt = true;
    // Reaching the end of the groups is what a copy is for.
    return es == Tavo::eEndOfFile ? Tavo::eOk : es;
}

// ---- KtProxy2OrigDxfFiler ----

KtProxy2OrigDxfFiler::KtProxy2OrigDxfFiler() = default;

KtProxy2OrigDxfFiler::~KtProxy2OrigDxfFiler()
{
    clearStream();
}

void KtProxy2OrigDxfFiler::clearStream()
{
    dropStreams();
    m_stringStream.reset();
    m_dataStream.reset();
    m_stringBuf.reset();
    m_dataBuf.reset();
}

void KtProxy2OrigDxfFiler::openR(KtDbDatabase *db, KtDbProxyInfo *info)
{
    clearStream();
    m_pInfo = info;
    if (!info) {
        setClosed();
        return;
    }
    m_dataBuf = std::make_unique<PvFlatMemBuf>();
    pdfFill(*m_dataBuf, info->data());
    m_dataStream = std::make_unique<PvDwgStream>(m_dataBuf.get());
    (void)m_dataStream->setBitLength(info->data().bitCount);
    if (!info->stringData().empty()) {
        m_stringBuf = std::make_unique<PvFlatMemBuf>();
        pdfFill(*m_stringBuf, info->stringData());
        m_stringStream = std::make_unique<PvDwgStream>(m_stringBuf.get());
        (void)m_stringStream->setBitLength(info->stringData().bitCount);
    }
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    m_version = info->drawingFormat(&release);
    m_release = release;
    KtProxyDxfFiler::openR(db, m_dataStream.get(), m_stringStream.get(), &info->references(),
                           false);
}

void KtProxy2OrigDxfFiler::openW(KtDbDatabase *db, KtDbProxyInfo *info)
{
    clearStream();
    m_pInfo = info;
    if (!info) {
        setClosed();
        return;
    }
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    m_version = info->drawingFormat(&release);
    m_release = release;
    info->references().clear();
    m_dataBuf = std::make_unique<PvFlatMemBuf>();
    m_dataStream = std::make_unique<PvDwgStream>(m_dataBuf.get());
    (void)m_dataStream->setBitLength(0);
    if (m_version >= 26) {
        m_stringBuf = std::make_unique<PvFlatMemBuf>();
        m_stringStream = std::make_unique<PvDwgStream>(m_stringBuf.get());
        (void)m_stringStream->setBitLength(0);
    }
    KtProxyDxfFiler::openW(db, m_dataStream.get(), m_stringStream.get(), &info->references(),
                           false);
}

void KtProxy2OrigDxfFiler::close()
{
    if (isWriting() && m_pInfo && m_dataStream) {
        m_dataStream->writeInt16(0);
        pdfStore(*m_dataStream, *m_dataBuf, m_pInfo->data());
        if (m_stringStream)
            pdfStore(*m_stringStream, *m_stringBuf, m_pInfo->stringData());
        else
            m_pInfo->stringData().clear();
    }
    clearStream();
    setClosed();
}

Tavo::ErrorStatus KtProxy2OrigDxfFiler::dwgVersion(KtDb::KtDbDwgVersion &version,
                                                   KtDb::MaintenanceReleaseVersion &release) const
{
    if (!m_pInfo)
        return KtProxyDxfFiler::dwgVersion(version, release);
    version = m_pInfo->drawingFormat(&release);
    return Tavo::eOk;
}
