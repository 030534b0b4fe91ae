// The DXF filer that every object writes its groups through into a DXF file.
#include "KtDbDxfOutFiler.h"

#include "KtDbDatabase.h"
#include "KtDbDxfCodePage.h"
#include "KtDbDxfOutStream.h"
#include "KtDbImpDatabase.h"
#include "KtDbObjectId.h"
#include "KtDbSystemInternals.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeScale3d.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"
#include "KtString.h"
#include "KtStringImp.h"
#include "PvCharMapper.h"
#include "PvDoublyLinkedList.h"
#include "PvFileText.h"
#include "PvStringA.h"
#include "PvVector.h"
#include "TavoResBuf.h"

#include <cstdint>
#include <cwchar>

// Order in which an entity's leading groups go out, walked by placeHeldHandle with m_orderState as
// the index. writeKtDbHandle holds back the first group 5 and writeInt16 a group 67, and each is
// let go at its place here. Groups arriving as 5, 67, 8, 62, 100 reach the file as 8, 62, 5, 67,
// 100. The state is -1 before a handle is held and 7 once nothing is left to place, so a change to
// this table must also change the limits 5 and 7 in the code.
const short KtDbDxfOutFiler::s_orderFdTb[7] = {8, 6, 62, 39, 5, 67, 66};

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

} // namespace

// The stream is lent: KtDbDxfOutController deletes its filer first and the stream after it.
KtDbDxfOutFiler::KtDbDxfOutFiler(KtDbDxfOutStream<PvFileOStream> *stream, KtDbDatabase *db,
                                 int precision, KtDb::KtDbDwgVersion version,
                                 KtDb::MaintenanceReleaseVersion release)
    : m_pDb(db), m_pStream(stream), m_precision(precision), m_version(version), m_release(release)
{}

// Creates a stream of its own, which the destructor deletes because m_standalone is set. The flag
// also makes writeObjectId write plain handles without queuing owned objects.
KtDbDxfOutFiler::KtDbDxfOutFiler(const wchar_t *fileName, KtDbDatabase *db)
    : m_pDb(db),
      m_pStream(KtDbDxfOutStream<PvFileOStream>::create(fileName, 16, nullptr)),
      m_precision(16),
      m_version(KtDb::kDwgAC1027),
      m_release(KtDb::kMaintenanceReleaseCurrent),
      m_standalone(true)
{}

KtDbDxfOutFiler::~KtDbDxfOutFiler()
{
    if (m_standalone)
        delete m_pStream;
}

Tavo::ErrorStatus KtDbDxfOutFiler::rewindFiler()
{
    return Tavo::eNotImplementedYet;
}

// A failure stays in m_status, and the group writers return it without writing until
// resetFilerStatus. Failures of the stream are kept by the stream, which is why the controller's
// writeStatus asks both.
Tavo::ErrorStatus KtDbDxfOutFiler::filerStatus() const
{
    return m_status;
}

void KtDbDxfOutFiler::resetFilerStatus()
{
    m_status = Tavo::eOk;
}

int KtDbDxfOutFiler::filerType() const
{
    return 0;
}

KtDbDatabase *KtDbDxfOutFiler::database() const
{
    return m_pDb;
}

Tavo::ErrorStatus KtDbDxfOutFiler::dwgVersion(KtDb::KtDbDwgVersion &version,
                                              KtDb::MaintenanceReleaseVersion &release) const
{
    version = m_version;
    release = m_release;
    return Tavo::eOk;
}

int KtDbDxfOutFiler::precision() const
{
    return m_precision;
}

void KtDbDxfOutFiler::setPrecision(int places)
{
    // -1 stands for the binary form, so anything lower is folded into it: -5 becomes -1, while 0
    // and up pass unchanged.
    m_precision = places < -1 ? -1 : places;
}

Tavo::ErrorStatus KtDbDxfOutFiler::readResBuf(resbuf *)
{
    return m_status;
}

bool KtDbDxfOutFiler::includesDefaultValues() const
{
    return false;
}

void KtDbDxfOutFiler::setObjectQueue(ObjectQueue queue)
{
    // An empty function is ignored, so a queue set earlier stays in use.
    if (queue)
        m_objectQueue = std::move(queue);
}

void KtDbDxfOutFiler::setObjectList(PvDbObjectIdRefList *list)
{
    if (!list)
        return;
    // The lambda keeps the bare pointer, so the list must live as long as this filer writes ids.
    m_objectQueue = [list](const KtDbObjectId &id, KtDb::ReferenceType kind) {
        list->append(PvDbTypedId{id, kind});
    };
}

void KtDbDxfOutFiler::writeHandleGroup(short code, const KtDbHandle &handle)
{
    // Upper-case hexadecimal digits without leading zeros, as the handle's own text.
    static constexpr char kHex[] = "0123456789ABCDEF";
    // A 64-bit handle has at most 16 hexadecimal digits, and no terminator is needed because the
    // length goes with the pointer. The digits fill from the end: 0x2A3 puts 3, A and 2 at 15, 14
    // and 13, and 3 characters are written from there.
    char text[16];
    std::size_t start = sizeof text;
    std::uint64_t v = handle.value();
    // The test comes last so that a zero handle still gives one digit, "0".
    do {
        text[--start] = kHex[v & 0xF];
        v >>= 4;
    } while (v != 0);
    m_pStream->dxfWrSimpleLab(code, text + start, sizeof text - start);
}

// Takes the code of the group about to be written and walks the table up to the entry equal to it,
// letting held groups go as their places are passed. The next call goes on from there: after a
// group 62 the state is 3, so a following 39 matches at once.
bool KtDbDxfOutFiler::placeHeldHandle(int code)
{
    while (m_orderState >= 0 && m_orderState < 7) {
        const int i = m_orderState;
        m_orderState = i + 1;
        const short entry = s_orderFdTb[i];
        if (entry == code)
            break;
        if (i == 0) {
            // The group after the held handle is no layer group: the handle goes now, and a
            // group 67 held with it follows rather than being lost.
            writeHandleGroup(5, m_heldHandle);
            if (m_paperSpaceHeld) {
                m_pStream->dxfWrCode(67);
                m_pStream->dxfWrShort(m_heldPaperSpace);
                m_paperSpaceHeld = false;
            }
            // Ends the walk, or the entry 5 further on would write the same handle a second time.
            m_orderState = 7;
            break;
        }
        if (entry == 67 && m_paperSpaceHeld) {
            m_pStream->dxfWrCode(67);
            m_pStream->dxfWrShort(m_heldPaperSpace);
            m_paperSpaceHeld = false;
        }
        if (entry == 5)
            writeHandleGroup(5, m_heldHandle);
    }
    return m_status == Tavo::eOk;
}

Tavo::ErrorStatus KtDbDxfOutFiler::writeEOF()
{
    // -1 equals no entry of the order table, so placing the held groups for it runs to the end and
    // leaves none behind.
    isDxfOutOk(-1);
    return m_status;
}

// Runs write with the stream set to the precision asked for, then puts the old one back. A
// negative precision means the filer's own. With the stream at 16 and 4 asked for, this one value
// gets 4 and the next is back at 16. A stream with a negative precision, the binary form, is left
// as it is.
template <typename Write> void KtDbDxfOutFiler::withPrecision(int precision, Write write)
{
    const short saved = m_pStream->precision();
    if (saved >= 0) {
        if (precision >= 0)
            m_pStream->setPrecision(static_cast<short>(precision));
        else if (m_precision != -1)
            m_pStream->setPrecision(static_cast<short>(m_precision));
    }
    write();
    m_pStream->setPrecision(saved);
}

// Writes the id as its handle and, for the two ownership types, first queues the object. The
// controller's objects section later writes what was queued, so an owned object reaches the file
// through its owner's reference. Pointer references are not queued.
Tavo::ErrorStatus KtDbDxfOutFiler::writeObjectId(short code, const KtDbObjectId &id)
{
    if (m_status != Tavo::eOk)
        return m_status;
    // Comes before the type switch: a null id has nothing to queue and goes out as a default
    // handle.
    if (m_standalone || id.isNull())
        return writeKtDbHandle(code, id.isNull() ? KtDbHandle() : id.handle());
    switch (ktdbGroupCodeToType(code)) {
    case KtDb::kDataHardOwnershipId:
        if (m_objectQueue && id.isValid())
            m_objectQueue(id, KtDb::kHardOwnershipRef);
        break;
    case KtDb::kDataSoftOwnershipId:
        if (m_objectQueue && id.isValid())
            m_objectQueue(id, KtDb::kSoftOwnershipRef);
        break;
    case KtDb::kDataHardPointerId:
    case KtDb::kDataSoftPointerId:
        break;
    default:
        // A code that is no id type leaves a lasting error, so the writes after it are refused
        // too.
        m_status = Tavo::eInvalidDxfCode;
        return m_status;
    }
    return writeKtDbHandle(code, id.handle());
}

Tavo::ErrorStatus KtDbDxfOutFiler::writeKtDbHandle(short code, const KtDbHandle &handle)
{
    if (m_status != Tavo::eOk)
        return m_status;
    // Success here means held, not written. Once the state has left -1, a further group 5 goes the
    // ordinary way.
    if (code == 5 && m_orderState == -1) {
        m_heldHandle = handle;
        m_orderState = 0;
        return m_status;
    }
    if (isDxfOutOk(code))
        writeHandleGroup(code, handle);
    return m_status;
}

Tavo::ErrorStatus KtDbDxfOutFiler::writeInt16(short code, short value)
{
    if (m_status != Tavo::eOk)
        return m_status;
    // Up to state 5 the walk has not yet passed entry 67, so the value can wait for its place
    // behind the handle. If several come, the last value is kept.
    if (code == 67 && m_orderState >= 0 && m_orderState <= 5) {
        m_heldPaperSpace = value;
        m_paperSpaceHeld = true;
        return m_status;
    }
    if (isDxfOutOk(code))
        m_pStream->dxfWrInteger(code, value, 2);
    return m_status;
}

Tavo::ErrorStatus KtDbDxfOutFiler::writeInt8(short code, char value)
{
    // The cast through signed char gives the same sign where plain char is unsigned: 0xFF goes out
    // as -1, whereas writeUInt8 gives 255.
    return writeInt16(code, static_cast<short>(static_cast<signed char>(value)));
}

Tavo::ErrorStatus KtDbDxfOutFiler::writeUInt8(short code, unsigned char value)
{
    return writeInt16(code, static_cast<short>(value));
}

Tavo::ErrorStatus KtDbDxfOutFiler::writeBoolean(short code, bool value)
{
    return writeInt16(code, value ? 1 : 0);
}

Tavo::ErrorStatus KtDbDxfOutFiler::writeBool(short code, bool value)
{
    return writeInt16(code, value ? 1 : 0);
}

Tavo::ErrorStatus KtDbDxfOutFiler::writeUInt16(short code, unsigned short value)
{
    // Keeps the 16 bits but not the sign: 40000 is passed on as -25536.
    return writeInt16(code, static_cast<short>(value));
}

Tavo::ErrorStatus KtDbDxfOutFiler::writeInt(short code, int value)
{
    // The group is 16 bits wide, so value must lie within -32768 to 32767; larger numbers belong
    // in writeInt32.
    return writeInt16(code, static_cast<short>(value));
}

Tavo::ErrorStatus KtDbDxfOutFiler::writeInt32(short code, int value)
{
    if (m_status != Tavo::eOk || !isDxfOutOk(code))
        return m_status;
    m_pStream->dxfWrInteger(code, value, 4);
    return m_status;
}

Tavo::ErrorStatus KtDbDxfOutFiler::writeUInt32(short code, unsigned int value)
{
    // The same 32 bits are passed on as a signed number, 0xFFFFFFFF as -1.
    return writeInt32(code, static_cast<int>(value));
}

Tavo::ErrorStatus KtDbDxfOutFiler::writeInt64(short code, long long value)
{
    if (m_status != Tavo::eOk || !isDxfOutOk(code))
        return m_status;
    m_pStream->dxfWrInteger(code, value, 8);
    return m_status;
}

Tavo::ErrorStatus KtDbDxfOutFiler::writeUInt64(short code, unsigned long long value)
{
    return writeInt64(code, static_cast<long long>(value));
}

Tavo::ErrorStatus KtDbDxfOutFiler::writeDouble(short code, double value, int precision)
{
    if (m_status != Tavo::eOk || !isDxfOutOk(code))
        return m_status;
    // Groups 50 to 59 are angles, taken here in radians and written in degrees: 1.5707963 goes out
    // as about 90.
    if (code >= 50 && code <= 59)
        value *= kDegreesPerRadian;
    withPrecision(precision, [&] {
        m_pStream->dxfWrCode(code);
        m_pStream->dxfWrDouble(value);
    });
    return m_status;
}

Tavo::ErrorStatus KtDbDxfOutFiler::writePoint2d(short code, const KtGePoint2d &value, int precision)
{
    if (m_status != Tavo::eOk || !isDxfOutOk(code))
        return m_status;
    withPrecision(precision, [&] { m_pStream->dxfWrPt(code, value.x, value.y); });
    return m_status;
}

Tavo::ErrorStatus KtDbDxfOutFiler::writePoint3d(short code, const KtGePoint3d &value, int precision)
{
    if (m_status != Tavo::eOk || !isDxfOutOk(code))
        return m_status;
    // Overrides whatever precision the caller gave. writeVector3d and writeScale3d come through
    // here, so the same holds for them.
    if (code >= 210 && code <= 219)
        precision = 16; // normals keep every digit
    const double xyz[3] = {value.x, value.y, value.z};
    withPrecision(precision, [&] { m_pStream->dxfWr3Dpt(code, xyz); });
    return m_status;
}

Tavo::ErrorStatus KtDbDxfOutFiler::writeVector2d(short code, const KtGeVector2d &value,
                                                 int precision)
{
    return writePoint2d(code, KtGePoint2d(value.x, value.y), precision);
}

Tavo::ErrorStatus KtDbDxfOutFiler::writeVector3d(short code, const KtGeVector3d &value,
                                                 int precision)
{
    return writePoint3d(code, KtGePoint3d(value.x, value.y, value.z), precision);
}

Tavo::ErrorStatus KtDbDxfOutFiler::writeScale3d(short code, const KtGeScale3d &value, int precision)
{
    return writePoint3d(code, KtGePoint3d(value.sx, value.sy, value.sz), precision);
}

Tavo::ErrorStatus KtDbDxfOutFiler::writeBChunk(short code, const hqs_binary &chunk)
{
    if (m_status != Tavo::eOk || !isDxfOutOk(code))
        return m_status;
    m_pStream->dxfWrChunk(code, chunk.clen, chunk.buf);
    return m_status;
}

namespace {

// Writes text of the file's encoding, caret-escaped when escape; the escapes walk the text by
// characters: no byte of a double-byte one is escaped.
void dxfOutWriteEncoded(KtDbDxfOutStream<PvFileOStream> *stream, short code, const PvStringA &plain,
                        code_page_id page, bool escape)
{
    PvStringA escaped;
    // A true result means that nothing had to be escaped and plain is written as it stands;
    // escaped is read only after a false one.
    const bool unchanged = !escape || switchDxfStrFromCodePage(plain, page, escaped);
    stream->dxfWrSimpleLab(code, unchanged ? plain.c_str() : escaped.c_str());
}

} // namespace

void KtDbDxfOutFiler::writeText(short code, const KtString &text)
{
    if (m_version < 26 && KtStringImp::isUnicodeNotInSync(text)) {
        // Given as 8-bit text: its writer has put it into the code page (a text in the code
        // page of its big font, for one).
        const KtDbImpDatabase *imp = m_pDb ? KtDbSystemInternals::getImpDatabase(m_pDb) : nullptr;
        // Without a database there is no drawing code page, so the system's is used.
        const code_page_id page = imp ? imp->drawingCodePage() : _getDefaultSystemCodePage();
        PvStringA plain;
        plain = text.kszPtr();
        dxfOutWriteEncoded(m_pStream, code, plain, page, !m_pStream->isBinary());
        return;
    }
    writeWideText(code, text.kwszPtr());
}

void KtDbDxfOutFiler::writeWideText(short code, const wchar_t *wide)
{
    if (m_version >= 26) {
        // From R2007 on the value is UTF-8, caret-escaped in both forms. Printable ASCII
        // without a caret, what most values are, is its own UTF-8 and needs no escape: the
        // stream takes it as it stands where it can.
        if (m_pStream->dxfWrPlainWide(code, wide))
            return;
        // Short plain values are copied here to avoid the conversion below. The loop stops at the
        // first character outside the range, at a caret or after 255 characters.
        char ascii[256];
        std::size_t n = 0;
        if (wide)
            for (; n + 1 < sizeof ascii && wide[n] >= 0x20 && wide[n] <= 0x7E && wide[n] != L'^';
                 ++n)
                ascii[n] = static_cast<char>(wide[n]);
        // The end of the text at n proves that every character was copied; a null pointer writes
        // an empty value. "A^B" stops at n = 1 and takes the UTF-8 way, as does a plain text of
        // 300 characters.
        if (!wide || wide[n] == L'\0') {
            m_pStream->dxfWrSimpleLab(code, ascii, n);
            return;
        }
        PvVector<char> utf8;
        const int length = static_cast<int>(std::wcslen(wide));
        PvCharMapper::unicodeToUtf8(wide, length, utf8);
        PvStringA plain;
        // An empty vector has no element 0 to point at.
        plain = utf8.length() > 0 ? &utf8[0] : "";
        dxfOutWriteEncoded(m_pStream, code, plain, CPID_UNDEFINED, true);
        return;
    }
    // Before, 8-bit text in the drawing's code page, the characters it lacks as \U+XXXX,
    // caret-escaped in text form only.
    const KtDbImpDatabase *imp = m_pDb ? KtDbSystemInternals::getImpDatabase(m_pDb) : nullptr;
    const code_page_id page = imp ? imp->drawingCodePage() : _getDefaultSystemCodePage();
    // A text file's reader decodes the escapes, a binary file's does not: only text files
    // keep a backslash of the text from reading as one.
    PvVector<char> bytes;
    if (m_pStream->isBinary())
        PvCharMapper::wideCharToMultiByte(page, wide, -1, bytes);
    else
        PvFileText::toCodePage(page, wide, bytes);
    PvStringA plain;
    plain = bytes.length() > 0 ? &bytes[0] : "";
    dxfOutWriteEncoded(m_pStream, code, plain, page, !m_pStream->isBinary());
}

Tavo::ErrorStatus KtDbDxfOutFiler::writeString(short code, const wchar_t *text)
{
    if (m_status != Tavo::eOk || !isDxfOutOk(code))
        return m_status;
    // The code page conversion in writeWideText does not test for null, so a null text becomes an
    // empty one first.
    writeWideText(code, text ? text : L"");
    return m_status;
}

Tavo::ErrorStatus KtDbDxfOutFiler::writeString(short code, const KtString &text)
{
    if (m_status != Tavo::eOk || !isDxfOutOk(code))
        return m_status;
    // Goes through writeText, not writeWideText, so that text held as 8-bit keeps its bytes in
    // files before version 26.
    writeText(code, text);
    return m_status;
}
