// The value-checking filer of the audit walk.

#include "KtDbAuditDwgFiler.h"

#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbFilerController.h"
#include "KtDbFunctions.h"
#include "KtDbHandle.h"
#include "KtDbObject.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeScale3d.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"
#include "KtString.h"
#include "PvException.h"
#include "TavoResBuf.h"

#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <limits>

namespace {

// Item types of the value chain.
constexpr short kAuditItemHead = 1001;
constexpr short kAuditItemId = 1005;
constexpr short kAuditItemInt8 = 280;
constexpr short kAuditItemInt16 = 1070;
constexpr short kAuditItemInt32 = 1071;
constexpr short kAuditItemInt64 = 160;
constexpr short kAuditItemReal = 1040;
constexpr short kAuditItemText = 1000;
constexpr short kAuditItemBytes = 310;
constexpr short kAuditItemHandle = 5;

// Filed magnitudes from here on are garbage, not drawing data.
constexpr double kAuditHugeValue = 1e100;
constexpr double kAuditZeroScale = 1e-10;

bool auditValueIsBad(double value)
{
    return std::fabs(value) >= kAuditHugeValue;
}

bool auditScaleIsBad(double value)
{
    // A NaN fails the first test: a scale must be a usable factor.
    return !(std::fabs(value) < kAuditHugeValue) || std::fabs(value) <= kAuditZeroScale;
}

wchar_t *auditCopyText(const wchar_t *text)
{
    const std::size_t length = text ? std::wcslen(text) : 0;
    auto *copy = static_cast<wchar_t *>(std::malloc((length + 1) * sizeof(wchar_t)));
    if (copy == nullptr)
        return nullptr;
    if (length > 0)
        std::wmemcpy(copy, text, length);
    copy[length] = L'\0';
    return copy;
}

// The library's own formatter writes %g as %f; the value reports follow the C rules, as the
// header's do.
KtString auditFormatted(const wchar_t *format, ...)
{
    wchar_t buffer[256] = {};
    va_list args;
    va_start(args, format);
    const int n = std::vswprintf(buffer, 256, format, args);
    va_end(args);
    return KtString(n < 0 ? L"" : buffer);
}

} // namespace

KtDbAuditDwgFiler::KtDbAuditDwgFiler() : m_mode(kNoObject)
{
    throw PvErrorStatus(Tavo::eNotApplicable);
}

KtDbAuditDwgFiler::KtDbAuditDwgFiler(const KtDbObjectId &object, KtDbDwgFiler *inner,
                                     KtDbAuditInfo *auditInfo, bool startChain)
    : m_pAuditInfo(auditInfo), m_pInner(inner), m_object(object)
{
    if (m_pAuditInfo == nullptr && m_pInner != nullptr)
        m_pAuditInfo = m_pInner->getAuditInfo();
    if (startChain)
        (void)initResBuf();
}

KtDbAuditDwgFiler::~KtDbAuditDwgFiler()
{
    freeChain();
}

void KtDbAuditDwgFiler::freeChain()
{
    // The filer's own item types tell which items own a text or bytes.
    for (resbuf *item = m_pHead; item != nullptr;) {
        resbuf *following = item->rbnext;
        if (item->restype == kAuditItemText || item->restype == kAuditItemHead)
            std::free(item->resval.rstring);
        else if (item->restype == kAuditItemBytes)
            std::free(item->resval.rbinary.buf);
        std::free(item);
        item = following;
    }
    m_pHead = nullptr;
    m_pCursor = nullptr;
}

bool KtDbAuditDwgFiler::initResBuf()
{
    if (m_pHead != nullptr)
        return false;
    resbuf *head = ktutNewRb(kAuditItemHead);
    if (head == nullptr)
        return false;
    head->restype = kAuditItemHead;
    head->resval.rstring = auditCopyText(L"head");
    m_pHead = head;
    m_pCursor = head;
    m_errors = 0;
    m_fixes = 0;
    return true;
}

int KtDbAuditDwgFiler::numFixes() const
{
    if (m_pAuditInfo == nullptr || m_pAuditInfo->fixErrors())
        return m_fixes;
    return 0;
}

resbuf *KtDbAuditDwgFiler::append(short type)
{
    if (m_pCursor == nullptr)
        return nullptr;
    resbuf *item = ktutNewRb(type);
    if (item == nullptr)
        return nullptr;
    item->restype = type;
    item->rbnext = m_pCursor->rbnext;
    m_pCursor->rbnext = item;
    m_pCursor = item;
    return item;
}

resbuf *KtDbAuditDwgFiler::next(short type, short alsoType)
{
    resbuf *item = m_pCursor ? m_pCursor->rbnext : nullptr;
    if (item == nullptr || (item->restype != type && (alsoType == 0 || item->restype != alsoType)))
        throw PvErrorStatus(Tavo::eInvalidResBuf);
    m_pCursor = item;
    return item;
}

Tavo::ErrorStatus KtDbAuditDwgFiler::unrecorded() const
{
    // Without chain a write is only looked at. It still answers eOk: objects stop filing at
    // the first failing write, and what they own after it would never be walked.
    return m_pHead != nullptr ? Tavo::eOutOfMemory : Tavo::eOk;
}

bool KtDbAuditDwgFiler::testsValues() const
{
    return m_pAuditInfo != nullptr && !m_object.isNull();
}

void KtDbAuditDwgFiler::report(const wchar_t *name, double bad, double replacement)
{
    ++m_errors;
    // The second filing of a repair tests again without telling again.
    if (m_pHead == nullptr && m_mode == kNormal) {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, m_object, KtDb::kForRead, true) == Tavo::eOk) {
            const KtString value = auditFormatted(L"%ls - %g", name, bad);
            const KtString action = auditFormatted(L"Set to %g", replacement);
            m_pAuditInfo->printError(object, value.kwszPtr(), L"Invalid", action.kwszPtr());
            (void)object->close();
        }
    }
    ++m_fixes;
}

double KtDbAuditDwgFiler::checked(const wchar_t *name, double value)
{
    if (!testsValues() || !auditValueIsBad(value))
        return value;
    report(name, value, 0.0);
    return 0.0;
}

Tavo::ErrorStatus KtDbAuditDwgFiler::recordDouble(double value)
{
    resbuf *item = append(kAuditItemReal);
    if (item == nullptr)
        return unrecorded();
    item->resval.rreal = value;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAuditDwgFiler::recordId(const KtDbObjectId &id)
{
    resbuf *item = append(kAuditItemId);
    if (item == nullptr)
        return unrecorded();
    item->resval.rint64 = static_cast<std::int64_t>(id.isNull() ? 0 : id.handle().value());
    return Tavo::eOk;
}

KtDbObjectId KtDbAuditDwgFiler::readId()
{
    const resbuf *item = next(kAuditItemId);
    const auto value = static_cast<std::uint64_t>(item->resval.rint64);
    KtDbObjectId id;
    KtDbDatabase *db = database();
    if (value != 0 && db != nullptr)
        (void)db->getKtDbObjectId(id, false, KtDbHandle(value));
    return id;
}

bool KtDbAuditDwgFiler::applyFixes()
{
    if (m_mode != kNormal)
        return false;
    if (m_pAuditInfo != nullptr)
        m_pAuditInfo->errorsFound(m_errors);
    if (m_pAuditInfo == nullptr || !m_pAuditInfo->fixErrors() || m_fixes == 0)
        return false;
    freeChain();
    if (!initResBuf())
        return false;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, m_object, KtDb::kForWrite) != Tavo::eOk)
        return false;
    bool repaired = false;
    try {
        if (object->dwgOutFields(this) == Tavo::eOk && seek(0, 0) == Tavo::eOk
            && object->dwgInFields(this) == Tavo::eOk) {
            m_pAuditInfo->errorsFixed(m_fixes);
            repaired = true;
        }
    } catch (const PvException &) {
        repaired = false;
    }
    (void)object->close();
    return repaired;
}

Tavo::ErrorStatus KtDbAuditDwgFiler::filerStatus() const
{
    return m_filerStatus;
}

int KtDbAuditDwgFiler::filerType() const
{
    return KtDb::kCopyFiler;
}

void KtDbAuditDwgFiler::setFilerStatus(Tavo::ErrorStatus status)
{
    m_filerStatus = status;
}

void KtDbAuditDwgFiler::resetFilerStatus()
{
    m_filerStatus = Tavo::eOk;
}

// Ids: the inner filer sees every id written, also without chain, so that the walk queues and
// owner-checks what the object owns.
#define KTDB_AUDIT_ID_PAIR(Kind)                                                                   \
    Tavo::ErrorStatus KtDbAuditDwgFiler::read##Kind##Id(KtDb##Kind##Id *id)                        \
    {                                                                                              \
        const KtDbObjectId read = readId();                                                        \
        if (id != nullptr)                                                                         \
            *id = KtDb##Kind##Id(read);                                                            \
        return Tavo::eOk;                                                                          \
    }                                                                                              \
    Tavo::ErrorStatus KtDbAuditDwgFiler::write##Kind##Id(const KtDb##Kind##Id &id)                 \
    {                                                                                              \
        if (m_pInner != nullptr)                                                                   \
            (void)m_pInner->write##Kind##Id(id);                                                   \
        return recordId(id);                                                                       \
    }
KTDB_AUDIT_ID_PAIR(HardOwnership)
KTDB_AUDIT_ID_PAIR(SoftOwnership)
KTDB_AUDIT_ID_PAIR(HardPointer)
KTDB_AUDIT_ID_PAIR(SoftPointer)
#undef KTDB_AUDIT_ID_PAIR

Tavo::ErrorStatus KtDbAuditDwgFiler::readInt8(char *value)
{
    const resbuf *item = next(kAuditItemInt8);
    if (value != nullptr)
        *value = static_cast<char>(item->resval.rint);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAuditDwgFiler::writeInt8(char value)
{
    resbuf *item = append(kAuditItemInt8);
    if (item == nullptr)
        return unrecorded();
    item->resval.rint = static_cast<short>(value);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAuditDwgFiler::readString(wchar_t **value)
{
    const resbuf *item = next(kAuditItemText);
    if (value == nullptr)
        return Tavo::eOk;
    *value = nullptr;
    const wchar_t *text = item->resval.rstring;
    const std::size_t length = text ? std::wcslen(text) : 0;
    if (length == 0)
        return Tavo::eOk;
    auto *copy = new wchar_t[length + 1];
    std::wmemcpy(copy, text, length + 1);
    *value = copy;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAuditDwgFiler::writeString(const wchar_t *value)
{
    resbuf *item = append(kAuditItemText);
    if (item == nullptr)
        return unrecorded();
    item->resval.rstring = auditCopyText(value);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAuditDwgFiler::readString(KtString &value)
{
    const resbuf *item = next(kAuditItemText);
    value = item->resval.rstring ? item->resval.rstring : L"";
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAuditDwgFiler::writeString(const KtString &value)
{
    return writeString(value.kwszPtr());
}

Tavo::ErrorStatus KtDbAuditDwgFiler::readBChunk(hqs_binary *value)
{
    const resbuf *item = next(kAuditItemBytes);
    if (value == nullptr)
        return Tavo::eOk;
    const short length = item->resval.rbinary.clen;
    value->clen = length;
    value->buf = nullptr;
    if (length > 0 && item->resval.rbinary.buf != nullptr) {
        value->buf = new char[static_cast<std::size_t>(length)];
        std::memcpy(value->buf, item->resval.rbinary.buf, static_cast<std::size_t>(length));
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAuditDwgFiler::writeBChunk(const hqs_binary &value)
{
    if (value.clen < 0)
        return Tavo::eInvalidInput;
    return writeBytes(value.buf, static_cast<unsigned int>(value.clen));
}

Tavo::ErrorStatus KtDbAuditDwgFiler::readKtDbHandle(KtDbHandle *value)
{
    const resbuf *item = next(kAuditItemHandle);
    if (value != nullptr)
        *value = KtDbHandle(static_cast<std::uint64_t>(item->resval.rint64));
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAuditDwgFiler::writeKtDbHandle(const KtDbHandle &value)
{
    resbuf *item = append(kAuditItemHandle);
    if (item == nullptr)
        return unrecorded();
    item->resval.rint64 = static_cast<std::int64_t>(value.value());
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAuditDwgFiler::readInt64(long long *value)
{
    const resbuf *item = next(kAuditItemInt64);
    if (value != nullptr)
        *value = item->resval.rint64;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAuditDwgFiler::writeInt64(long long value)
{
    resbuf *item = append(kAuditItemInt64);
    if (item == nullptr)
        return unrecorded();
    item->resval.rint64 = value;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAuditDwgFiler::readInt32(int *value)
{
    const resbuf *item = next(kAuditItemInt32);
    if (value != nullptr)
        *value = item->resval.rlong;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAuditDwgFiler::writeInt32(int value)
{
    resbuf *item = append(kAuditItemInt32);
    if (item == nullptr)
        return unrecorded();
    item->resval.rlong = value;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAuditDwgFiler::readInt16(short *value)
{
    // A 32-bit item is taken too, cut to 16 bits.
    const resbuf *item = next(kAuditItemInt16, kAuditItemInt32);
    if (value != nullptr)
        *value = item->restype == kAuditItemInt32 ? static_cast<short>(item->resval.rlong)
                                                  : item->resval.rint;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAuditDwgFiler::writeInt16(short value)
{
    resbuf *item = append(kAuditItemInt16);
    if (item == nullptr)
        return unrecorded();
    item->resval.rint = value;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAuditDwgFiler::readUInt64(unsigned long long *value)
{
    long long read = 0;
    const Tavo::ErrorStatus es = readInt64(&read);
    if (value != nullptr)
        *value = static_cast<unsigned long long>(read);
    return es;
}

Tavo::ErrorStatus KtDbAuditDwgFiler::writeUInt64(unsigned long long value)
{
    return writeInt64(static_cast<long long>(value));
}

Tavo::ErrorStatus KtDbAuditDwgFiler::readUInt32(unsigned int *value)
{
    int read = 0;
    const Tavo::ErrorStatus es = readInt32(&read);
    if (value != nullptr)
        *value = static_cast<unsigned int>(read);
    return es;
}

Tavo::ErrorStatus KtDbAuditDwgFiler::writeUInt32(unsigned int value)
{
    return writeInt32(static_cast<int>(value));
}

Tavo::ErrorStatus KtDbAuditDwgFiler::readUInt16(unsigned short *value)
{
    short read = 0;
    const Tavo::ErrorStatus es = readInt16(&read);
    if (value != nullptr)
        *value = static_cast<unsigned short>(read);
    return es;
}

Tavo::ErrorStatus KtDbAuditDwgFiler::writeUInt16(unsigned short value)
{
    return writeInt16(static_cast<short>(value));
}

Tavo::ErrorStatus KtDbAuditDwgFiler::readUInt8(unsigned char *value)
{
    char read = 0;
    const Tavo::ErrorStatus es = readInt8(&read);
    if (value != nullptr)
        *value = static_cast<unsigned char>(read);
    return es;
}

Tavo::ErrorStatus KtDbAuditDwgFiler::writeUInt8(unsigned char value)
{
    return writeInt8(static_cast<char>(value));
}

Tavo::ErrorStatus KtDbAuditDwgFiler::readBoolean(bool *value)
{
    unsigned char read = 0;
    const Tavo::ErrorStatus es = readUInt8(&read);
    if (value != nullptr)
        *value = read != 0;
    return es;
}

Tavo::ErrorStatus KtDbAuditDwgFiler::writeBoolean(bool value)
{
    return writeUInt8(value ? 1 : 0);
}

Tavo::ErrorStatus KtDbAuditDwgFiler::readBool(bool *value)
{
    const resbuf *item = next(kAuditItemInt16);
    if (value != nullptr)
        *value = item->resval.rint != 0;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAuditDwgFiler::writeBool(bool value)
{
    resbuf *item = append(kAuditItemInt16);
    if (item == nullptr)
        return unrecorded();
    item->resval.rint = value ? 1 : 0;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAuditDwgFiler::readDouble(double *value)
{
    const resbuf *item = next(kAuditItemReal);
    if (value != nullptr)
        *value = item->resval.rreal;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAuditDwgFiler::writeDouble(double value)
{
    return recordDouble(checked(L"double", value));
}

Tavo::ErrorStatus KtDbAuditDwgFiler::readPoint2d(KtGePoint2d *value)
{
    KtGePoint2d read;
    (void)readDouble(&read.x);
    (void)readDouble(&read.y);
    if (value != nullptr)
        *value = read;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAuditDwgFiler::writePoint2d(const KtGePoint2d &value)
{
    const double x = checked(L"X coordinate", value.x);
    const double y = checked(L"Y coordinate", value.y);
    const Tavo::ErrorStatus es = recordDouble(x);
    return es != Tavo::eOk ? es : recordDouble(y);
}

Tavo::ErrorStatus KtDbAuditDwgFiler::readPoint3d(KtGePoint3d *value)
{
    KtGePoint3d read;
    (void)readDouble(&read.x);
    (void)readDouble(&read.y);
    (void)readDouble(&read.z);
    if (value != nullptr)
        *value = read;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAuditDwgFiler::writePoint3d(const KtGePoint3d &value)
{
    const double x = checked(L"X coordinate", value.x);
    const double y = checked(L"Y coordinate", value.y);
    const double z = checked(L"Z coordinate", value.z);
    Tavo::ErrorStatus es = recordDouble(x);
    if (es == Tavo::eOk)
        es = recordDouble(y);
    return es != Tavo::eOk ? es : recordDouble(z);
}

Tavo::ErrorStatus KtDbAuditDwgFiler::readVector2d(KtGeVector2d *value)
{
    KtGeVector2d read;
    (void)readDouble(&read.x);
    (void)readDouble(&read.y);
    if (value != nullptr)
        *value = read;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAuditDwgFiler::writeVector2d(const KtGeVector2d &value)
{
    const double x = checked(L"X offset", value.x);
    const double y = checked(L"Y offset", value.y);
    const Tavo::ErrorStatus es = recordDouble(x);
    return es != Tavo::eOk ? es : recordDouble(y);
}

Tavo::ErrorStatus KtDbAuditDwgFiler::readVector3d(KtGeVector3d *value)
{
    KtGeVector3d read;
    (void)readDouble(&read.x);
    (void)readDouble(&read.y);
    (void)readDouble(&read.z);
    if (value != nullptr)
        *value = read;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAuditDwgFiler::writeVector3d(const KtGeVector3d &value)
{
    const double x = checked(L"X offset", value.x);
    const double y = checked(L"Y offset", value.y);
    const double z = checked(L"Z offset", value.z);
    Tavo::ErrorStatus es = recordDouble(x);
    if (es == Tavo::eOk)
        es = recordDouble(y);
    return es != Tavo::eOk ? es : recordDouble(z);
}

Tavo::ErrorStatus KtDbAuditDwgFiler::readScale3d(KtGeScale3d *value)
{
    KtGeScale3d read;
    (void)readDouble(&read.sx);
    (void)readDouble(&read.sy);
    (void)readDouble(&read.sz);
    if (value != nullptr)
        *value = read;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAuditDwgFiler::writeScale3d(const KtGeScale3d &value)
{
    double c[3] = {value.sx, value.sy, value.sz};
    if (testsValues()) {
        static const wchar_t *const names[3] = {L"X scale", L"Y scale", L"Z scale"};
        for (int i = 0; i < 3; ++i) {
            if (!auditScaleIsBad(c[i]))
                continue;
            // The first usable one of the other two, as corrected so far, else unity.
            double replacement = 1.0;
            for (int j = 0; j < 3; ++j) {
                if (j != i && !auditScaleIsBad(c[j])) {
                    replacement = c[j];
                    break;
                }
            }
            report(names[i], c[i], replacement);
            c[i] = replacement;
        }
    }
    Tavo::ErrorStatus es = recordDouble(c[0]);
    if (es == Tavo::eOk)
        es = recordDouble(c[1]);
    return es != Tavo::eOk ? es : recordDouble(c[2]);
}

Tavo::ErrorStatus KtDbAuditDwgFiler::readBytes(void *bytes, unsigned int count)
{
    const resbuf *item = next(kAuditItemBytes);
    const short length = item->resval.rbinary.clen;
    if (length > 0 && static_cast<unsigned int>(length) > count)
        throw PvErrorStatus(Tavo::eNotImplementedYet);
    if (length > 0 && bytes != nullptr && item->resval.rbinary.buf != nullptr)
        std::memcpy(bytes, item->resval.rbinary.buf, static_cast<std::size_t>(length));
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAuditDwgFiler::writeBytes(const void *bytes, unsigned int count)
{
    if (m_pHead == nullptr)
        return unrecorded();
    // An item keeps its length in 16 bits; a longer block cannot be recorded, so a repair of
    // its object fails rather than cutting it.
    if (count > static_cast<unsigned int>(std::numeric_limits<short>::max()))
        return Tavo::eInvalidInput;
    if (count > 0 && bytes == nullptr)
        return Tavo::eInvalidInput;
    resbuf *item = append(kAuditItemBytes);
    if (item == nullptr)
        return unrecorded();
    item->resval.rbinary.clen = static_cast<short>(count);
    item->resval.rbinary.buf = nullptr;
    if (count > 0) {
        item->resval.rbinary.buf = static_cast<char *>(std::malloc(count));
        if (item->resval.rbinary.buf == nullptr) {
            item->resval.rbinary.clen = 0;
            return Tavo::eOutOfMemory;
        }
        std::memcpy(item->resval.rbinary.buf, bytes, count);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAuditDwgFiler::seek(int offset, int method)
{
    if (offset == 0 && method == 0) {
        m_pCursor = m_pHead;
        return Tavo::eOk;
    }
    m_mode = kCannotSeek;
    return static_cast<Tavo::ErrorStatus>(1);
}

long long KtDbAuditDwgFiler::tell() const
{
    m_mode = kCannotSeek;
    return 0;
}

KtDbAuditInfo *KtDbAuditDwgFiler::getAuditInfo() const
{
    return m_pAuditInfo;
}

KtDbDatabase *KtDbAuditDwgFiler::database() const
{
    if (!m_object.isNull())
        return m_object.database();
    KtDbFilerController *inner = m_pInner ? m_pInner->controller() : nullptr;
    return inner ? inner->database() : nullptr;
}
