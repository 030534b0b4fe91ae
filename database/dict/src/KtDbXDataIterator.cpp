// Extended-data item iterators: the packed item forms and their resbuf and DXF conversions.
#include "KtDbXDataIterator.h"

#include "KtDbDatabase.h"
#include "KtDbDxfCode.h"
#include "KtDbDxfFiler.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbXDataIteratorImp.h"
#include "KtDbXDataNames.h"
#include "KtRxModuleGlobal.h"
#include "KtStringImp.h"
#include "PvDwgR12Loader.h"
#include "PvException.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <cstring>
#include <string>

KTRX_DEFINE_CLASS(KtDbXDataIterator, KtRxObject, L"KtDbXDataIterator", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)

namespace {

constexpr unsigned char kXdFiller = 0xCD;
// A binary chunk's length is one byte.
constexpr unsigned kXdMaxChunk = 255;
// Texts longer than this go to DXF as several groups.
constexpr int kXdMaxDxfText = 255;

std::uint16_t xdGetU16(const unsigned char *p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

void xdPutU16(unsigned char *p, unsigned value)
{
    p[0] = static_cast<unsigned char>(value);
    p[1] = static_cast<unsigned char>(value >> 8);
}

double xdValidDouble(const unsigned char *p)
{
    std::uint64_t bits;
    std::memcpy(&bits, p, sizeof bits);
    const unsigned exponent = static_cast<unsigned>((bits >> 52) & 0x7FF);
    // Zero, subnormal, infinite and NaN values read as 0.0.
    if (exponent == 0 || exponent == 0x7FF)
        return 0.0;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void xdInsertBytes(KtArray<unsigned char> &buffer, unsigned at, unsigned count)
{
    const int oldLength = buffer.length();
    buffer.setLogicalLength(oldLength + static_cast<int>(count));
    unsigned char *bytes = buffer.asArrayPtr();
    std::memmove(bytes + at + count, bytes + at, static_cast<std::size_t>(oldLength) - at);
    std::memset(bytes + at, kXdFiller, count);
}

void xdRemoveBytes(KtArray<unsigned char> &buffer, unsigned at, unsigned count)
{
    const unsigned length = static_cast<unsigned>(buffer.length());
    if (at >= length)
        return;
    count = std::min(count, length - at);
    unsigned char *bytes = buffer.asArrayPtr();
    std::memmove(bytes + at, bytes + at + count, length - at - count);
    buffer.setLogicalLength(static_cast<int>(length - count));
}

bool xdIsText(int type)
{
    return type == KtDbDxfCode::kSymbolName || type == KtDbDxfCode::kText;
}

std::uint8_t xdCodePageByte()
{
    if (s_pServices && s_pServices->systemCodePage() != CPID_UNDEFINED)
        return static_cast<std::uint8_t>(s_pServices->systemCodePage());
    return static_cast<std::uint8_t>(KtStringImp::systemCodePage());
}

KtString xdHandleText(const KtDbHandle &handle)
{
    wchar_t text[17];
    handle.getIntoAsciiBuffer(text);
    return KtString(text);
}

} // namespace

// Free helpers.

double getValidDouble(unsigned char **cursor)
{
    const double value = xdValidDouble(*cursor);
    *cursor += 8;
    return value;
}

KtString getUnicodeStrFromBuffer(const unsigned char *&cursor, int count)
{
    std::wstring text;
    for (int i = 0; count < 0 || i < count; ++i) {
        unsigned unit = xdGetU16(cursor);
        cursor += 2;
        if (count < 0 && unit == 0)
            break;
        if (unit >= 0xD800 && unit < 0xDC00 && (count < 0 || i + 1 < count)) {
            const unsigned low = xdGetU16(cursor);
            if (low >= 0xDC00 && low < 0xE000) {
                cursor += 2;
                ++i;
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            }
        }
        text.push_back(static_cast<wchar_t>(unit));
    }
    return KtString(text.c_str());
}

void putUnicodeStrToBuffer(const KtString &text, unsigned char *&cursor)
{
    const wchar_t *chars = text.kwszPtr();
    for (int i = 0; chars && chars[i]; ++i) {
        const auto c = static_cast<std::uint32_t>(chars[i]);
        if (c > 0xFFFF && c <= 0x10FFFF) {
            xdPutU16(cursor, 0xD800 + ((c - 0x10000) >> 10));
            xdPutU16(cursor + 2, 0xDC00 + ((c - 0x10000) & 0x3FF));
            cursor += 4;
        } else {
            xdPutU16(cursor, c > 0xFFFF ? 0xFFFD : c);
            cursor += 2;
        }
    }
}

int ktdbUnicodeUnitCount(const KtString &text)
{
    const wchar_t *chars = text.kwszPtr();
    int units = 0;
    for (int i = 0; chars && chars[i]; ++i) {
        const auto c = static_cast<std::uint32_t>(chars[i]);
        units += (c > 0xFFFF && c <= 0x10FFFF) ? 2 : 1;
    }
    return units;
}

// The pre-2007 form.

KtDbXDataIteratorImp::~KtDbXDataIteratorImp() = default;

unsigned KtDbXDataIteratorImp::limit() const
{
    return m_pBuffer ? static_cast<unsigned>(m_pBuffer->length()) : 0;
}

void KtDbXDataIteratorImp::markDamaged(Tavo::ErrorStatus es) const
{
    if (m_status == Tavo::eOk)
        m_status = es;
}

void KtDbXDataIteratorImp::clearCaches() const
{
    m_valueSize = 0;
    m_valueType = 0;
}

const unsigned char *KtDbXDataIteratorImp::valueBytes(unsigned size) const
{
    const std::uint64_t need = std::uint64_t(m_position) + restypeSize() + size;
    if (!m_pBuffer || m_status != Tavo::eOk || need > limit()) {
        markDamaged(Tavo::eBufferTooSmall);
        return nullptr;
    }
    return m_pBuffer->asArrayPtr() + m_position + restypeSize();
}

int KtDbXDataIteratorImp::curRestype() const
{
    if (!m_pBuffer || m_position >= static_cast<unsigned>(m_pBuffer->length()))
        return 0;
    return (*m_pBuffer)[static_cast<int>(m_position)] + 1000;
}

int KtDbXDataIteratorImp::curType() const
{
    if (m_valueType == 0)
        m_valueType = KtDbDxfCode::_getType(curRestype());
    return m_valueType;
}

KtDbHandle KtDbXDataIteratorImp::getHandle() const
{
    KtDbHandle handle;
    if (const unsigned char *p = valueBytes(8)) {
        m_valueSize = 8;
        handle.copyFromOldType(p);
    }
    return handle;
}

void KtDbXDataIteratorImp::setHandle(int code, const KtDbHandle &handle)
{
    unsigned char *p = beforeWriteItem(8);
    setRestype(code);
    handle.copyToOldType(p);
}

unsigned KtDbXDataIteratorImp::restypeSize() const
{
    return 1;
}

unsigned char *KtDbXDataIteratorImp::beforeWriteItem(unsigned size)
{
    if (!m_pBuffer)
        return nullptr;
    const unsigned length = static_cast<unsigned>(m_pBuffer->length());
    const unsigned rs = restypeSize();
    if (m_position >= length) {
        m_position = length;
        xdInsertBytes(*m_pBuffer, length, rs + size);
    } else {
        unsigned old = dataSize();
        if (m_status != Tavo::eOk) {
            // A damaged item cannot be measured: what follows it is dropped.
            m_status = Tavo::eOk;
            m_pBuffer->setLogicalLength(static_cast<int>(m_position));
            xdInsertBytes(*m_pBuffer, m_position, rs + size);
            old = size;
        }
        if (size > old)
            xdInsertBytes(*m_pBuffer, m_position + rs + old, size - old);
        else if (size < old)
            xdRemoveBytes(*m_pBuffer, m_position + rs + size, old - size);
    }
    m_valueSize = size;
    return m_pBuffer->asArrayPtr() + m_position + rs;
}

void KtDbXDataIteratorImp::setRestype(int code)
{
    if (!m_pBuffer || m_position >= static_cast<unsigned>(m_pBuffer->length()))
        return;
    (*m_pBuffer)[static_cast<int>(m_position)] = static_cast<unsigned char>(code + 24);
    m_valueType = 0;
}

unsigned KtDbXDataIteratorImp::dataSize() const
{
    if (m_valueSize != 0)
        return m_valueSize;
    const int code = curRestype();
    unsigned size = 0;
    switch (curType()) {
    case KtDbDxfCode::kInvalid:
        markDamaged(Tavo::eInvalidDxfCode);
        return 0;
    case KtDbDxfCode::kSymbolName:
    case KtDbDxfCode::kText:
        if (code == 1002) {
            size = 1;
        } else {
            const unsigned char *p = valueBytes(2);
            if (!p)
                return 0;
            size = xdGetU16(p) + 3u;
        }
        break;
    case KtDbDxfCode::kBool:
    case KtDbDxfCode::kInt8:
        size = 1;
        break;
    case KtDbDxfCode::kInt16:
        size = 2;
        break;
    case KtDbDxfCode::kInt32:
        size = 4;
        break;
    case KtDbDxfCode::kPoint:
        size = 24;
        break;
    case KtDbDxfCode::kBinaryChunk: {
        const unsigned char *p = valueBytes(1);
        if (!p)
            return 0;
        size = *p + 1u;
        break;
    }
    default:
        size = curType() > KtDbDxfCode::kInt64 ? 0 : 8;
        break;
    }
    if (!valueBytes(size))
        return 0;
    m_valueSize = size;
    return size;
}

KtString KtDbXDataIteratorImp::getString() const
{
    if (curRestype() == 1002) {
        const unsigned char *p = valueBytes(1);
        m_valueSize = p ? 1 : 0;
        return KtString(p && *p ? L"}" : L"{");
    }
    const unsigned char *p = valueBytes(3);
    if (!p)
        return KtString();
    const unsigned length = xdGetU16(p);
    p = valueBytes(3 + length);
    if (!p)
        return KtString();
    m_valueSize = 3 + length;
    const char *narrow = reinterpret_cast<const char *>(p + 3);
    std::string text(narrow, std::find(narrow, narrow + length, '\0'));
    return KtString(text.c_str());
}

void KtDbXDataIteratorImp::setString(int code, const KtString &text)
{
    if (code == 1002) {
        unsigned char *p = beforeWriteItem(1);
        setRestype(code);
        if (p)
            *p = text.compare(L"}") == 0 ? 1 : 0;
        return;
    }
    const char *narrow = text.kszPtr();
    std::size_t bytes = narrow ? std::strlen(narrow) : 0;
    bytes = std::min<std::size_t>(bytes, 0xFFFE);
    const unsigned length = narrow ? static_cast<unsigned>(bytes + 1) : 0;
    unsigned char *p = beforeWriteItem(length + 3);
    setRestype(code);
    if (!p)
        return;
    xdPutU16(p, length);
    p[2] = xdCodePageByte();
    if (length != 0) {
        std::memcpy(p + 3, narrow, bytes);
        p[3 + bytes] = 0;
    }
}

void KtDbXDataIteratorImp::init(KtArray<unsigned char> *buffer, unsigned start, unsigned end)
{
    m_pBuffer = buffer;
    m_position = start;
    m_end = end;
    m_status = Tavo::eOk;
    clearCaches();
}

void KtDbXDataIteratorImp::start()
{
    m_position = 0;
    m_status = Tavo::eOk;
    clearCaches();
}

void KtDbXDataIteratorImp::next()
{
    if (!m_pBuffer || m_position >= static_cast<unsigned>(m_pBuffer->length()))
        return;
    const unsigned size = dataSize();
    if (m_status != Tavo::eOk)
        m_position = std::max(m_position, limit()); // a damaged item ends the walk
    else
        m_position += size + restypeSize();
    clearCaches();
}

bool KtDbXDataIteratorImp::done() const
{
    return !m_pBuffer || m_status != Tavo::eOk
           || m_position >= static_cast<unsigned>(m_pBuffer->length());
}

bool KtDbXDataIteratorImp::atEndOfApp() const
{
    return done() || m_position >= m_end;
}

bool KtDbXDataIteratorImp::seek(int code, bool rewind)
{
    if (rewind)
        start();
    while (!atEndOfApp()) {
        if (curRestype() == code)
            return true;
        next();
    }
    return false;
}

bool KtDbXDataIteratorImp::seek(int code, const wchar_t *text, bool rewind)
{
    if (rewind)
        start();
    while (!atEndOfApp()) {
        if (curRestype() == code && xdIsText(curType())
            && getString().compareNoCase(text ? text : L"") == 0)
            return true;
        next();
    }
    return false;
}

bool KtDbXDataIteratorImp::getBool() const
{
    const unsigned char *p = valueBytes(1);
    return p && *p != 0;
}

char KtDbXDataIteratorImp::getInt8() const
{
    const unsigned char *p = valueBytes(1);
    return p ? static_cast<char>(*p) : 0;
}

short KtDbXDataIteratorImp::getInt16() const
{
    const unsigned char *p = valueBytes(2);
    return p ? static_cast<short>(xdGetU16(p)) : 0;
}

int KtDbXDataIteratorImp::getInt32() const
{
    std::int32_t value = 0;
    if (const unsigned char *p = valueBytes(4))
        std::memcpy(&value, p, sizeof value);
    return value;
}

long long KtDbXDataIteratorImp::getInt64() const
{
    std::int64_t value = 0;
    if (const unsigned char *p = valueBytes(8))
        std::memcpy(&value, p, sizeof value);
    return value;
}

double KtDbXDataIteratorImp::getDouble() const
{
    const unsigned char *p = valueBytes(8);
    return p ? xdValidDouble(p) : 0.0;
}

double KtDbXDataIteratorImp::getAngle() const
{
    return getDouble();
}

void KtDbXDataIteratorImp::getPoint3d(KtGePoint3d &point) const
{
    const unsigned char *p = valueBytes(24);
    if (!p) {
        point.set(0.0, 0.0, 0.0);
        return;
    }
    point.set(xdValidDouble(p), xdValidDouble(p + 8), xdValidDouble(p + 16));
}

unsigned KtDbXDataIteratorImp::getBinaryChunk(KtArray<unsigned char> &bytes) const
{
    bytes.setLogicalLength(0);
    const unsigned char *p = valueBytes(1);
    if (!p)
        return 0;
    const unsigned length = *p;
    p = valueBytes(1 + length);
    if (!p)
        return 0;
    bytes.setLogicalLength(static_cast<int>(length));
    if (length != 0)
        std::memcpy(bytes.asArrayPtr(), p + 1, length);
    m_valueSize = 1 + length;
    return m_valueSize;
}

void KtDbXDataIteratorImp::setBool(int code, bool value)
{
    unsigned char *p = beforeWriteItem(1);
    setRestype(code);
    if (p)
        *p = value ? 1 : 0;
}

void KtDbXDataIteratorImp::setInt8(int code, char value)
{
    unsigned char *p = beforeWriteItem(1);
    setRestype(code);
    if (p)
        *p = static_cast<unsigned char>(value);
}

void KtDbXDataIteratorImp::setInt16(int code, short value)
{
    unsigned char *p = beforeWriteItem(2);
    setRestype(code);
    if (p)
        xdPutU16(p, static_cast<std::uint16_t>(value));
}

void KtDbXDataIteratorImp::setInt32(int code, int value)
{
    unsigned char *p = beforeWriteItem(4);
    setRestype(code);
    if (p)
        std::memcpy(p, &value, sizeof value);
}

void KtDbXDataIteratorImp::setInt64(int code, long long value)
{
    unsigned char *p = beforeWriteItem(8);
    setRestype(code);
    if (p)
        std::memcpy(p, &value, sizeof value);
}

void KtDbXDataIteratorImp::setDouble(int code, double value)
{
    unsigned char *p = beforeWriteItem(8);
    setRestype(code);
    if (p)
        std::memcpy(p, &value, sizeof value);
}

void KtDbXDataIteratorImp::setAngle(int code, double value)
{
    setDouble(code, value);
}

void KtDbXDataIteratorImp::setPoint3d(int code, const KtGePoint3d &point)
{
    unsigned char *p = beforeWriteItem(24);
    setRestype(code);
    if (!p)
        return;
    const double xyz[3] = {point.x, point.y, point.z};
    std::memcpy(p, xyz, sizeof xyz);
}

void KtDbXDataIteratorImp::setBinaryChunk(int code, const KtArray<unsigned char> &bytes)
{
    setBinaryChunk(code, bytes.asArrayPtr(), static_cast<unsigned>(bytes.length()));
}

void KtDbXDataIteratorImp::setBinaryChunk(int code, const unsigned char *bytes, unsigned length)
{
    if (!bytes)
        length = 0;
    length = std::min(length, kXdMaxChunk);
    unsigned char *p = beforeWriteItem(length + 1);
    setRestype(code);
    if (!p)
        return;
    p[0] = static_cast<unsigned char>(length);
    if (length != 0)
        std::memcpy(p + 1, bytes, length);
}

resbuf *KtDbXDataIteratorImp::readItem(KtDbDatabase *db, resbuf *rb)
{
    const int code = curRestype();
    const int type = curType();
    if (atEndOfApp() || type == KtDbDxfCode::kInvalid || dataSize() == 0 || m_status != Tavo::eOk) {
        markDamaged(type == KtDbDxfCode::kInvalid ? Tavo::eInvalidDxfCode : Tavo::eBufferTooSmall);
        next();
        return nullptr;
    }
    const bool made = rb == nullptr;
    if (made) {
        rb = ktutNewRb(code);
        if (!rb)
            return nullptr;
    } else {
        rb->restype = static_cast<short>(code);
    }
    switch (type) {
    case KtDbDxfCode::kSymbolName:
    case KtDbDxfCode::kText:
        ktutBuildRbString(rb, getString().kwszPtr());
        break;
    case KtDbDxfCode::kBool:
        rb->resval.rint = getBool() ? 1 : 0;
        break;
    case KtDbDxfCode::kInt8:
        rb->resval.rint = static_cast<short>(static_cast<signed char>(getInt8()));
        break;
    case KtDbDxfCode::kInt16:
        rb->resval.rint = getInt16();
        break;
    case KtDbDxfCode::kInt32:
        rb->resval.rlong = getInt32();
        break;
    case KtDbDxfCode::kReal:
    case KtDbDxfCode::kAngle:
        rb->resval.rreal = getDouble();
        break;
    case KtDbDxfCode::kPoint: {
        KtGePoint3d point;
        getPoint3d(point);
        rb->resval.rpoint[0] = point.x;
        rb->resval.rpoint[1] = point.y;
        rb->resval.rpoint[2] = point.z;
        break;
    }
    case KtDbDxfCode::kBinaryChunk: {
        KtArray<unsigned char> bytes;
        (void)getBinaryChunk(bytes);
        ktutBuildRbBin(rb, bytes.length(), reinterpret_cast<const char *>(bytes.asArrayPtr()));
        break;
    }
    case KtDbDxfCode::kLayerName: {
        const KtDbHandle handle = getHandle();
        if (!db) {
            ktutBuildRbString(rb, xdHandleText(handle).kwszPtr());
            break;
        }
        KtDbObjectId id;
        KtString name;
        if (!handle.isNull() && db->getKtDbObjectId(id, false, handle) == Tavo::eOk
            && KtDbXDataNames::current().layerName(id, name))
            ktutBuildRbString(rb, name.kwszPtr());
        break;
    }
    case KtDbDxfCode::kHandleText:
        ktutBuildRbString(rb, xdHandleText(getHandle()).kwszPtr());
        break;
    case KtDbDxfCode::kInt64:
        rb->resval.rint64 = getInt64();
        break;
    default:
        // References keep their handle's value, which writeItem takes back.
        rb->resval.rint64 = static_cast<long long>(getHandle().value());
        break;
    }
    next();
    return rb;
}

Tavo::ErrorStatus KtDbXDataIteratorImp::writeItem(const resbuf *rb, KtDbDatabase *db)
{
    if (!rb)
        return Tavo::eInvalidResBuf;
    const int code = rb->restype;
    const int type = KtDbDxfCode::_getType(code);
    // One restype byte carries only the extended-data codes.
    if (type == KtDbDxfCode::kInvalid || type > KtDbDxfCode::kInt64
        || (restypeSize() == 1 && (code < 1000 || code > 1071)))
        return Tavo::eInvalidDxfCode;
    switch (type) {
    case KtDbDxfCode::kSymbolName:
    case KtDbDxfCode::kText:
        setString(code, KtString(rb->resval.rstring ? rb->resval.rstring : L""));
        break;
    case KtDbDxfCode::kBool:
        setBool(code, rb->resval.rint != 0);
        break;
    case KtDbDxfCode::kInt8:
        setInt8(code, static_cast<char>(rb->resval.rint));
        break;
    case KtDbDxfCode::kInt16:
        setInt16(code, rb->resval.rint);
        break;
    case KtDbDxfCode::kInt32:
        setInt32(code, rb->resval.rlong);
        break;
    case KtDbDxfCode::kReal:
    case KtDbDxfCode::kAngle:
        setDouble(code, rb->resval.rreal);
        break;
    case KtDbDxfCode::kInt64:
        setInt64(code, rb->resval.rint64);
        break;
    case KtDbDxfCode::kPoint:
        setPoint3d(code,
                   KtGePoint3d(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]));
        break;
    case KtDbDxfCode::kBinaryChunk: {
        // Chunks longer than a length byte holds become several items.
        const auto *bytes = reinterpret_cast<const unsigned char *>(rb->resval.rbinary.buf);
        unsigned length = bytes && rb->resval.rbinary.clen > 0
                                  ? static_cast<unsigned>(rb->resval.rbinary.clen)
                                  : 0;
        do {
            const unsigned piece = std::min(length, kXdMaxChunk);
            setBinaryChunk(code, bytes, piece);
            length -= piece;
            if (length == 0)
                break;
            bytes += piece;
            next();
            if (m_position < static_cast<unsigned>(m_pBuffer->length())) {
                // Room for a new item in the middle: an empty chunk item, then filled.
                xdInsertBytes(*m_pBuffer, m_position, restypeSize() + 1);
                setRestype(code);
                (*m_pBuffer)[static_cast<int>(m_position + restypeSize())] = 0;
                clearCaches();
            }
        } while (true);
        break;
    }
    case KtDbDxfCode::kLayerName: {
        const wchar_t *text = rb->resval.rstring ? rb->resval.rstring : L"";
        KtDbHandle handle;
        if (!db) {
            handle = text;
        } else {
            const KtDbObjectId id = KtDbXDataNames::current().layerId(db, text);
            if (!id.isNull())
                handle = id.handle();
        }
        setHandle(code, handle);
        break;
    }
    case KtDbDxfCode::kHandleText:
        setHandle(code, KtDbHandle(rb->resval.rstring ? rb->resval.rstring : L""));
        break;
    default:
        setHandle(code, KtDbHandle(static_cast<std::uint64_t>(rb->resval.rint64)));
        break;
    }
    if (m_pBuffer && m_position < static_cast<unsigned>(m_pBuffer->length()))
        next();
    return Tavo::eOk;
}

bool KtDbXDataIteratorImp::dxfInItem(KtDbDxfFiler *filer)
{
    if (!filer || !m_pBuffer)
        return false;
    resbuf rb{};
    // The filer keeps what the group holds; rb only borrows it.
    if (filer->readResBuf(&rb) != Tavo::eOk)
        return false;
    const int type = KtDbDxfCode::_getType(rb.restype);
    if (!KtDbDxfCode::isInTable(rb.restype) || type == KtDbDxfCode::kInvalid
        || (type >= KtDbDxfCode::kObjectHandle && type <= KtDbDxfCode::kHardOwner))
        return false;
    if (type == KtDbDxfCode::kLayerName) {
        KtDbDatabase *db = filer->database();
        KtDbObjectId id;
        if (db && rb.resval.rstring)
            id = KtDbXDataNames::current().layerId(db, rb.resval.rstring);
        const KtDbHandle handle = id.isNull() ? KtDbHandle() : id.handle();
        if (rb.restype < 1000 || rb.restype > 1071)
            return false;
        setHandle(rb.restype, handle);
        if (m_position < static_cast<unsigned>(m_pBuffer->length()))
            next();
        return true;
    }
    return writeItem(&rb, nullptr) == Tavo::eOk;
}

bool KtDbXDataIteratorImp::dxfOutItem(KtDbDxfFiler *filer)
{
    if (!filer || atEndOfApp())
        return false;
    const int code = curRestype();
    const auto group = static_cast<short>(code);
    const int type = curType();
    if (type == KtDbDxfCode::kInvalid || type > KtDbDxfCode::kInt64
        || (type >= KtDbDxfCode::kObjectHandle && type <= KtDbDxfCode::kHardOwner)
        || dataSize() == 0 || m_status != Tavo::eOk)
        return false;
    switch (type) {
    case KtDbDxfCode::kSymbolName:
    case KtDbDxfCode::kText: {
        const KtString text = getString();
        if (code == 1000 && text.length() > kXdMaxDxfText) {
            // A DXF group holds at most 255 characters: longer texts become several groups.
            for (int at = 0; at < text.length(); at += kXdMaxDxfText)
                (void)filer->writeString(group, text.substr(at, kXdMaxDxfText));
        } else {
            (void)filer->writeString(group, text);
        }
        break;
    }
    case KtDbDxfCode::kBool:
        (void)filer->writeBool(group, getBool());
        break;
    case KtDbDxfCode::kInt8:
        (void)filer->writeInt8(group, getInt8());
        break;
    case KtDbDxfCode::kInt16:
        (void)filer->writeInt16(group, getInt16());
        break;
    case KtDbDxfCode::kInt32:
        (void)filer->writeInt32(group, getInt32());
        break;
    case KtDbDxfCode::kReal:
    case KtDbDxfCode::kAngle:
        (void)filer->writeDouble(group, getDouble(), -1);
        break;
    case KtDbDxfCode::kPoint: {
        KtGePoint3d point;
        getPoint3d(point);
        (void)filer->writePoint3d(group, point, -1);
        break;
    }
    case KtDbDxfCode::kBinaryChunk: {
        KtArray<unsigned char> bytes;
        (void)getBinaryChunk(bytes);
        hqs_binary chunk;
        chunk.clen = static_cast<short>(bytes.length());
        chunk.buf = reinterpret_cast<char *>(bytes.asArrayPtr());
        (void)filer->writeBChunk(group, chunk);
        break;
    }
    case KtDbDxfCode::kLayerName: {
        KtDbDatabase *db = filer->database();
        KtDbObjectId id;
        KtString name;
        const KtDbHandle handle = getHandle();
        if (db && !handle.isNull() && db->getKtDbObjectId(id, false, handle) == Tavo::eOk
            && KtDbXDataNames::current().layerName(id, name))
            (void)filer->writeString(group, name.kwszPtr());
        break;
    }
    case KtDbDxfCode::kHandleText:
        (void)filer->writeKtDbHandle(group, getHandle());
        break;
    case KtDbDxfCode::kInt64:
        (void)filer->writeInt64(group, getInt64());
        break;
    default:
        break;
    }
    next();
    return true;
}

void KtDbXDataIteratorImp::cut(unsigned from, unsigned to)
{
    if (!m_pBuffer)
        return;
    const unsigned length = static_cast<unsigned>(m_pBuffer->length());
    if (from < length) {
        if (to >= length - 1)
            m_pBuffer->setLogicalLength(static_cast<int>(from));
        else if (to >= from)
            xdRemoveBytes(*m_pBuffer, from, to - from + 1);
    }
    m_position = from;
    m_status = Tavo::eOk;
    clearCaches();
}

// The 2007 form.

unsigned KtDbXDataR21IteratorImp::dataSize() const
{
    if (m_valueSize != 0)
        return m_valueSize;
    if (!xdIsText(curType()) || curRestype() == 1002)
        return KtDbXDataIteratorImp::dataSize();
    const unsigned char *p = valueBytes(2);
    if (!p)
        return 0;
    const unsigned size = 2u * xdGetU16(p) + 2u;
    if (!valueBytes(size))
        return 0;
    m_valueSize = size;
    return size;
}

KtString KtDbXDataR21IteratorImp::getString() const
{
    if (curRestype() == 1002)
        return KtDbXDataIteratorImp::getString();
    const unsigned char *p = valueBytes(2);
    if (!p)
        return KtString();
    const unsigned count = xdGetU16(p);
    p = valueBytes(2 + 2 * count);
    if (!p)
        return KtString();
    m_valueSize = 2 + 2 * count;
    const unsigned char *cursor = p + 2;
    return getUnicodeStrFromBuffer(cursor, static_cast<int>(count));
}

void KtDbXDataR21IteratorImp::setString(int code, const KtString &text)
{
    if (code == 1002) {
        KtDbXDataIteratorImp::setString(code, text);
        return;
    }
    // The count is 16 bits: longer texts are cut, never split inside a surrogate pair.
    KtString kept = text;
    if (ktdbUnicodeUnitCount(kept) > 0xFFFF) {
        const wchar_t *chars = text.kwszPtr();
        int units = 0;
        int count = 0;
        for (; chars[count]; ++count) {
            const int more = static_cast<std::uint32_t>(chars[count]) > 0xFFFF ? 2 : 1;
            if (units + more > 0xFFFF)
                break;
            units += more;
        }
        kept = text.substr(count);
    }
    const unsigned units = static_cast<unsigned>(ktdbUnicodeUnitCount(kept));
    unsigned char *p = beforeWriteItem(2 + 2 * units);
    setRestype(code);
    if (!p)
        return;
    xdPutU16(p, units);
    unsigned char *cursor = p + 2;
    putUnicodeStrToBuffer(kept, cursor);
}

// The R12 form.

KtDbXDataR12IteratorImp::KtDbXDataR12IteratorImp(PvDwgR12FileLoader *loader) : m_pLoader(loader) {}

KtDbHandle KtDbXDataR12IteratorImp::getHandle() const
{
    if (curRestype() != 1003)
        return KtDbXDataIteratorImp::getHandle();
    const unsigned char *p = valueBytes(2);
    if (!p || !m_pLoader)
        return KtDbHandle();
    m_valueSize = 2;
    const unsigned index = xdGetU16(p);
    PvDwgR12IOContext::TableInfo &layers = m_pLoader->tableInfo(kR12LayerTableRecord);
    if (index >= layers.ids.size())
        return KtDbHandle();
    layers.used[index] = true;
    return layers.ids[index].isNull() ? KtDbHandle() : layers.ids[index].handle();
}

void KtDbXDataR12IteratorImp::setHandle(int code, const KtDbHandle &handle)
{
    if (code != 1003) {
        KtDbXDataIteratorImp::setHandle(code, handle);
        return;
    }
    unsigned index = 0;
    KtDbDatabase *db = m_pLoader ? m_pLoader->database() : nullptr;
    KtDbObjectId id;
    if (db && !handle.isNull() && db->getKtDbObjectId(id, false, handle) == Tavo::eOk) {
        const auto &layers = m_pLoader->tableInfo(kR12LayerTableRecord).ids;
        const auto found = std::find(layers.begin(), layers.end(), id);
        if (found != layers.end())
            index = static_cast<unsigned>(found - layers.begin());
    }
    unsigned char *p = beforeWriteItem(2);
    setRestype(code);
    if (p)
        xdPutU16(p, index);
}

unsigned KtDbXDataR12IteratorImp::dataSize() const
{
    if (m_valueSize != 0)
        return m_valueSize;
    const int code = curRestype();
    unsigned size = 0;
    if (code == 1001 || code == 1003) {
        size = 2;
    } else if (xdIsText(curType()) && code != 1002) {
        const unsigned char *p = valueBytes(1);
        if (!p)
            return 0;
        size = *p + 1u;
    } else {
        return KtDbXDataIteratorImp::dataSize();
    }
    if (!valueBytes(size))
        return 0;
    m_valueSize = size;
    return size;
}

KtString KtDbXDataR12IteratorImp::getString() const
{
    const int code = curRestype();
    if (code == 1002)
        return KtDbXDataIteratorImp::getString();
    if (code == 1001) {
        const unsigned char *p = valueBytes(2);
        if (!p)
            return KtString();
        m_valueSize = 2;
        const unsigned index = xdGetU16(p);
        // An index the file's application table does not hold names no application: the
        // loader passes that group over.
        if (!m_pLoader)
            return KtString();
        PvDwgR12IOContext::TableInfo &apps = m_pLoader->tableInfo(kR12RegAppTableRecord);
        if (index >= apps.names.size())
            return KtString();
        apps.used[index] = true;
        return apps.names[index];
    }
    const unsigned char *p = valueBytes(1);
    if (!p)
        return KtString();
    const unsigned length = *p;
    p = valueBytes(1 + length);
    if (!p)
        return KtString();
    m_valueSize = 1 + length;
    const std::string narrow(reinterpret_cast<const char *>(p + 1), length);
    return KtString(narrow.c_str());
}

void KtDbXDataR12IteratorImp::setString(int code, const KtString &text)
{
    if (code == 1002) {
        KtDbXDataIteratorImp::setString(code, text);
        return;
    }
    if (code == 1001) {
        unsigned index = 0;
        if (m_pLoader && !text.isEmpty()) {
            const auto &names = m_pLoader->tableInfo(kR12RegAppTableRecord).names;
            const auto found = std::find_if(names.begin(), names.end(), [&](const KtString &name) {
                return name.compare(text.kwszPtr()) == 0;
            });
            if (found != names.end())
                index = static_cast<unsigned>(found - names.begin());
        }
        unsigned char *p = beforeWriteItem(2);
        setRestype(code);
        if (p)
            xdPutU16(p, index);
        return;
    }
    const char *narrow = text.kszPtr();
    const std::size_t bytes = std::min<std::size_t>(narrow ? std::strlen(narrow) : 0, 255);
    unsigned char *p = beforeWriteItem(static_cast<unsigned>(bytes) + 1);
    setRestype(code);
    if (!p)
        return;
    p[0] = static_cast<unsigned char>(bytes);
    if (bytes != 0)
        std::memcpy(p + 1, narrow, bytes);
}

// The public iterator.

KtDbXDataIterator::KtDbXDataIterator(bool preR21Form)
    : m_pImp(preR21Form ? new KtDbXDataIteratorImp : new KtDbXDataR21IteratorImp)
{}

KtDbXDataIterator::~KtDbXDataIterator()
{
    delete m_pImp;
}

resbuf *KtDbXDataIterator::readItem(KtDbDatabase *db, resbuf *rb)
{
    return m_pImp->readItem(db, rb);
}

Tavo::ErrorStatus KtDbXDataIterator::writeItem(const resbuf *rb, KtDbDatabase *db)
{
    return m_pImp->writeItem(rb, db);
}

void KtDbXDataIterator::init(KtArray<unsigned char> *buffer, unsigned start, unsigned end)
{
    m_pImp->init(buffer, start, end);
}

void KtDbXDataIterator::start()
{
    m_pImp->start();
}

void KtDbXDataIterator::next()
{
    m_pImp->next();
}

bool KtDbXDataIterator::done() const
{
    return m_pImp->done();
}

bool KtDbXDataIterator::atEndOfApp() const
{
    return m_pImp->atEndOfApp();
}

unsigned KtDbXDataIterator::position() const
{
    return m_pImp->position();
}

int KtDbXDataIterator::curRestype() const
{
    return m_pImp->curRestype();
}

Tavo::ErrorStatus KtDbXDataIterator::status() const
{
    return m_pImp->status();
}

bool KtDbXDataIterator::seek(int code, bool rewind)
{
    return m_pImp->seek(code, rewind);
}

bool KtDbXDataIterator::seek(int code, const wchar_t *text, bool rewind)
{
    return m_pImp->seek(code, text, rewind);
}

KtString KtDbXDataIterator::getString() const
{
    return m_pImp->getString();
}

bool KtDbXDataIterator::getBool() const
{
    return m_pImp->getBool();
}

char KtDbXDataIterator::getInt8() const
{
    return m_pImp->getInt8();
}

short KtDbXDataIterator::getInt16() const
{
    return m_pImp->getInt16();
}

int KtDbXDataIterator::getInt32() const
{
    return m_pImp->getInt32();
}

long long KtDbXDataIterator::getInt64() const
{
    return m_pImp->getInt64();
}

double KtDbXDataIterator::getDouble() const
{
    return m_pImp->getDouble();
}

double KtDbXDataIterator::getAngle() const
{
    return m_pImp->getAngle();
}

void KtDbXDataIterator::getPoint3d(KtGePoint3d &point) const
{
    m_pImp->getPoint3d(point);
}

unsigned KtDbXDataIterator::getBinaryChunk(KtArray<unsigned char> &bytes) const
{
    return m_pImp->getBinaryChunk(bytes);
}

KtDbHandle KtDbXDataIterator::getHandle() const
{
    return m_pImp->getHandle();
}

void KtDbXDataIterator::setString(int code, const KtString &text)
{
    m_pImp->setString(code, text);
}

void KtDbXDataIterator::setBool(int code, bool value)
{
    m_pImp->setBool(code, value);
}

void KtDbXDataIterator::setInt8(int code, char value)
{
    m_pImp->setInt8(code, value);
}

void KtDbXDataIterator::setInt16(int code, short value)
{
    m_pImp->setInt16(code, value);
}

void KtDbXDataIterator::setInt32(int code, int value)
{
    m_pImp->setInt32(code, value);
}

void KtDbXDataIterator::setInt64(int code, long long value)
{
    m_pImp->setInt64(code, value);
}

void KtDbXDataIterator::setDouble(int code, double value)
{
    m_pImp->setDouble(code, value);
}

void KtDbXDataIterator::setAngle(int code, double value)
{
    m_pImp->setAngle(code, value);
}

void KtDbXDataIterator::setPoint3d(int code, const KtGePoint3d &point)
{
    m_pImp->setPoint3d(code, point);
}

void KtDbXDataIterator::setBinaryChunk(int code, const KtArray<unsigned char> &bytes)
{
    m_pImp->setBinaryChunk(code, bytes);
}

void KtDbXDataIterator::setHandle(int code, const KtDbHandle &handle)
{
    m_pImp->setHandle(code, handle);
}

bool KtDbXDataIterator::dxfInItem(KtDbDxfFiler *filer)
{
    return m_pImp->dxfInItem(filer);
}

bool KtDbXDataIterator::dxfOutItem(KtDbDxfFiler *filer)
{
    return m_pImp->dxfOutItem(filer);
}

void KtDbXDataIterator::cut(unsigned from, unsigned to)
{
    m_pImp->cut(from, to);
}

void KtDbXDataIterator::setTreatLayerNameAsHandle(bool treat)
{
    m_pImp->setTreatLayerNameAsHandle(treat);
}

bool KtDbXDataIterator::isTreatLayerNameAsHandle() const
{
    return m_pImp->isTreatLayerNameAsHandle();
}
