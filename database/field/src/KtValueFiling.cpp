// KtValueFiling
#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerUtil.h"
#include "KtDbDxfFiler.h"
#include "KtDbFilerController.h"
#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"
#include "KtStringImp.h"
#include "KtTextIterator.h"
#include "KtValueImp.h"
#include "PvCharMapper.h"
#include "PvDbAuxDwgFiler.h"
#include "TavoResBuf.h"

#include <cstring>
#include <ctime>
#include <string>

namespace {

// From this file version on a value carries its flags, unit type and texts.
constexpr int kValueFilingFullVersion = 26;
// Texts from this many characters on go to DXF in pieces.
constexpr int kValueDxfPiece = 250;
// Eight 16-bit words: year, month, an unused word, day, hour, minute, second and another unused
// word. 2024-02-03 04:05:06 is stored as 2024, 2, 0, 3, 4, 5, 6, 0.
constexpr int kValueDateRecordSize = 16;
// Bytes read at a time, so that a count from a damaged file allocates no more than the file
// can deliver.
constexpr int kValueReadChunk = 4096;

// The variables start at the current version and the call's result is dropped, so a filer that
// sets nothing is treated as current.
int valueDwgVersion(const KtDbDwgFiler *filer)
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    return static_cast<int>(version);
}

int valueDxfVersion(const KtDbDxfFiler *filer)
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    return static_cast<int>(version);
}

// Prefers the drawing's own code page and falls back to the system's when there is no drawing or
// its page is undefined. Null is allowed.
code_page_id valueCodePage(const KtDbDatabase *db)
{
    if (const KtDbImpDatabase *imp = db ? KtDbSystemInternals::getImpDatabase(db) : nullptr) {
        if (imp->drawingCodePage() != CPID_UNDEFINED)
            return imp->drawingCodePage();
    }
    return KtStringImp::systemCodePage();
}

// The drawing a DWG filer works for: an auxiliary filer's own, else its controller's.
KtDbDatabase *valueDwgDatabase(const KtDbDwgFiler *filer)
{
    if (const auto *aux = dynamic_cast<const PvDbAuxDwgFiler *>(filer)) {
        // An auxiliary filer without a database does not end the search; its controller is asked
        // next.
        if (KtDbDatabase *db = aux->database())
            return db;
    }
    const KtDbFilerController *controller = filer->controller();
    return controller ? controller->database() : nullptr;
}

// Wide text as UTF-16 code units: characters above U+FFFF become surrogate pairs.
std::u16string valueToUtf16(const KtString &text)
{
    std::u16string units;
    const wchar_t *p = text.kwszPtr();
    for (; p && *p; ++p) {
        // The unsigned cast turns a negative wide character into a very large number, so the range
        // check below catches it and the replacement character is stored.
        const auto c = static_cast<std::uint32_t>(*p);
        if (c > 0x10FFFF) {
            units.push_back(u'\uFFFD');
        } else if (c > 0xFFFF) {
            // The 20 bits above 0x10000 are split in two halves. For U+1F600, v is 0xF600, the
            // high half 0x3D gives 0xD83D and the low half 0x200 gives 0xDE00.
            const std::uint32_t v = c - 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(c));
        }
    }
    return units;
}

// Count UTF-16 units from little-endian bytes back into wide characters; a pair becomes one
// character, a lone surrogate stays as it is. Stops at the first zero unit.
KtString valueFromUtf16(const unsigned char *bytes, std::size_t count)
{
    // The buffer must hold at least 2 * count bytes; count is in units, not bytes.
    std::wstring text;
    text.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t u = bytes[2 * i] | (static_cast<std::uint32_t>(bytes[2 * i + 1]) << 8);
        if (u == 0)
            break;
        // The bound on i + 1 keeps a high surrogate in the last unit from reading past the end; it
        // is then kept as a lone character.
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < count) {
            const std::uint32_t low =
                    bytes[2 * i + 2] | (static_cast<std::uint32_t>(bytes[2 * i + 3]) << 8);
            if (low >= 0xDC00 && low < 0xE000) {
                // Reverses the split of the writer: 0xD83D and 0xDE00 give 0x10000 + 0xF400 +
                // 0x200 = 0x1F600.
                text.push_back(
                        static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00)));
                // Skips the low half, which has just been used up; the loop itself steps over the
                // high one.
                ++i;
                continue;
            }
        }
        text.push_back(static_cast<wchar_t>(u));
    }
    return KtString(text.c_str());
}

// A byte count read from the record: refused when negative or more than the filer can still
// deliver (the filer's status then says so). Read in chunks besides, for filers that cannot
// tell how much is left.
Tavo::ErrorStatus valueReadBytes(KtDbDwgFiler *filer, int count, PvBinaryData &out)
{
    out.clear();
    // The count itself was read just before by the caller. If that read failed, the number means
    // nothing and must not be acted on.
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    const long long left = KtDbDwgFilerUtil::valuesLeft(filer);
    // A negative remainder means the filer cannot tell, so the upper limit is then left to the
    // chunked reads.
    if (count < 0 || (left >= 0 && count > left)) {
        // The callers return the filer's status, not this function's result, so the error has to
        // be recorded there too.
        filer->setFilerStatus(Tavo::eDwgObjectImproperlyRead);
        return Tavo::eDwgObjectImproperlyRead;
    }
    std::size_t done = 0;
    while (done < static_cast<std::size_t>(count)) {
        // A count of 10000 is read as 4096, 4096 and 1808 bytes, and the buffer grows just before
        // each piece.
        const std::size_t piece =
                std::min<std::size_t>(kValueReadChunk, static_cast<std::size_t>(count) - done);
        out.resize(done + piece);
        const Tavo::ErrorStatus es =
                filer->readBytes(out.data() + done, static_cast<unsigned>(piece));
        if (es != Tavo::eOk || filer->filerStatus() != Tavo::eOk) {
            // Drops the piece that failed, so the buffer ends with the last piece read in full.
            out.resize(done);
            return es != Tavo::eOk ? es : filer->filerStatus();
        }
        done += piece;
    }
    return Tavo::eOk;
}

// The first bytes of a buffer as a value of type T, the missing ones zero.
template <class T> T valueLoad(const PvBinaryData &bytes, std::size_t offset = 0)
{
    // Copying through a zeroed array permits any alignment and any length. With 16 bytes in the
    // buffer, a double loaded at offset 16 comes out as 0.0.
    unsigned char raw[sizeof(T)] = {};
    if (bytes.size() > offset)
        std::memcpy(raw, bytes.data() + offset, std::min(sizeof(T), bytes.size() - offset));
    T value;
    std::memcpy(&value, raw, sizeof value);
    return value;
}

// Stores the low byte first on any machine: 2024 is 0x07E8 and becomes E8 07. The buffer must
// already reach to offset + 1.
void valuePutWord(PvBinaryData &buffer, std::size_t offset, unsigned value)
{
    buffer[offset] = static_cast<unsigned char>(value & 0xFF);
    buffer[offset + 1] = static_cast<unsigned char>((value >> 8) & 0xFF);
}

unsigned valueGetWord(const PvBinaryData &buffer, std::size_t offset)
{
    return buffer[offset] | (static_cast<unsigned>(buffer[offset + 1]) << 8);
}

} // namespace

// Writes the UTC date record that getDateTimeFromBuffer() reads back. The buffer has its full size
// on each path, because the filers write a fixed 16 bytes from it.
void KtValueImp::setDateTimeToBuffer(std::int64_t seconds, PvBinaryData &buffer)
{
    // Zeroed before the conversion, so a time that cannot be expressed leaves a record of zeros
    // and not stale content.
    buffer.assign(kValueDateRecordSize, 0);
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (!gmtime_r(&t, &tm))
        return;
    const long long year = static_cast<long long>(tm.tm_year) + 1900;
    if (year < 0 || year > 0xFFFF)
        return; // no record holds it
    valuePutWord(buffer, 0, static_cast<unsigned>(year));
    valuePutWord(buffer, 2, static_cast<unsigned>(tm.tm_mon + 1));
    // This word and the last one are written as zero, and the reader passes over them.
    valuePutWord(buffer, 4, 0);
    valuePutWord(buffer, 6, static_cast<unsigned>(tm.tm_mday));
    valuePutWord(buffer, 8, static_cast<unsigned>(tm.tm_hour));
    valuePutWord(buffer, 10, static_cast<unsigned>(tm.tm_min));
    valuePutWord(buffer, 12, static_cast<unsigned>(tm.tm_sec));
    valuePutWord(buffer, 14, 0);
}

// A record shorter than 16 bytes gives 0, the epoch; bytes beyond the sixteenth are ignored.
std::int64_t KtValueImp::getDateTimeFromBuffer(const PvBinaryData &buffer)
{
    if (buffer.size() < static_cast<std::size_t>(kValueDateRecordSize))
        return 0;
    // The record is UTC, as the writer makes it; timegm normalises fields out of range.
    std::tm tm{};
    tm.tm_year = static_cast<int>(valueGetWord(buffer, 0)) - 1900;
    // Months are 1 to 12 in the record and 0 to 11 in a tm. The year likewise goes back to
    // counting from 1900.
    tm.tm_mon = static_cast<int>(valueGetWord(buffer, 2)) - 1;
    tm.tm_mday = static_cast<int>(valueGetWord(buffer, 6));
    tm.tm_hour = static_cast<int>(valueGetWord(buffer, 8));
    tm.tm_min = static_cast<int>(valueGetWord(buffer, 10));
    tm.tm_sec = static_cast<int>(valueGetWord(buffer, 12));
    tm.tm_isdst = 0;
    return static_cast<std::int64_t>(timegm(&tm));
}

// Gives a value read as empty a payload that fits its type, since the file holds none for it.
// Without this an old payload of another kind could remain, and typed getters such as getLong()
// would refuse.
void KtValueImp::setZeroOfType(int type)
{
    switch (type) {
    case KtValue::kLong:
        setInt32(0);
        break;
    case KtValue::kDouble:
        setDouble(0.0);
        break;
    case KtValue::kString:
        setString(KtString());
        break;
    case KtValue::kDate:
        setInt64(0);
        break;
    case KtValue::kPoint3d:
        setPoint3d(KtGePoint3d(0.0, 0.0, 0.0));
        break;
    default:
        break; // 2D points and ids keep their payload
    }
}

// --- DWG ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtValueImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    // DWG data carries no tags, so dwgInFields() must read the same fields in the same order. The
    // full layout is flags, type, payload, unit type, format and display text; the older one is
    // just type and payload.
    const int version = valueDwgVersion(filer);
    const bool full = version >= kValueFilingFullVersion;
    // A local copy, because the type written for older versions may differ from the one the value
    // keeps.
    int type = m_dataType;
    if (full) {
        (void)filer->writeInt32(m_flags);
        (void)filer->writeInt32(type);
    } else {
        // The older layout gets an unknown value instead of a general one, so the switch below
        // writes a single zero for it.
        if (type == KtValue::kGeneral)
            type = KtValue::kUnknown;
        (void)filer->writeInt32(type);
    }
    // Older records have no flags to announce a missing payload, so there it must be written even
    // for an empty value.
    if (!full || !(m_flags & KtValue::kValueEmpty)) {
        switch (type) {
        case KtValue::kUnknown:
            (void)filer->writeInt32(0);
            break;
        // When the payload is not of the stated type a zero is written instead, so the record
        // keeps its length and the reader stays aligned. Reals follow the same rule.
        case KtValue::kLong:
            (void)filer->writeInt32(varType() >= kBool && varType() <= kInt32 ? getInt32() : 0);
            break;
        case KtValue::kDouble:
            (void)filer->writeDouble(varType() == kDouble ? getDouble() : 0.0);
            break;
        case KtValue::kString: {
            const KtString text = varType() == kString ? getString() : KtString();
            // Filers that are not files get UTF-16 whatever the version, so text passed through
            // them is not squeezed into a code page. The reader makes the same test.
            if (full || filer->filerType() != KtDb::kFileFiler) {
                const std::u16string units = valueToUtf16(text);
                // The two extra bytes hold a zero unit at the end and are part of the count: "AB"
                // takes 6 bytes.
                PvBinaryData bytes(2 * units.size() + 2, 0);
                for (std::size_t i = 0; i < units.size(); ++i)
                    valuePutWord(bytes, 2 * i, units[i]);
                (void)filer->writeInt32(static_cast<int>(bytes.size()));
                (void)filer->writeBytes(bytes.data(), static_cast<unsigned>(bytes.size()));
            } else {
                const char *narrow = text.kszPtr();
                // The count includes the closing NUL, so "AB" is written as 3 bytes and an empty
                // text as 1.
                const std::size_t n = std::strlen(narrow ? narrow : "") + 1;
                (void)filer->writeInt32(static_cast<int>(n));
                (void)filer->writeBytes(narrow ? narrow : "", static_cast<unsigned>(n));
            }
            break;
        }
        case KtValue::kDate: {
            const std::int64_t seconds = dateSeconds();
            // The full layout stores the 16-byte date record; the older one stores the raw 64-bit
            // second count in 8 bytes.
            if (full) {
                PvBinaryData record;
                setDateTimeToBuffer(seconds, record);
                (void)filer->writeInt32(kValueDateRecordSize);
                (void)filer->writeBytes(record.data(), kValueDateRecordSize);
            } else {
                (void)filer->writeInt32(8);
                (void)filer->writeBytes(&seconds, 8);
            }
            break;
        }
        case KtValue::kPoint: {
            const KtGePoint2d p = getPoint2d();
            // The array puts the coordinates next to each other as plain doubles: two make 16
            // bytes here, three make 24 for a 3D point.
            const double xy[2] = {p.x, p.y};
            (void)filer->writeInt32(16);
            (void)filer->writeBytes(xy, 16);
            break;
        }
        case KtValue::kPoint3d: {
            const KtGePoint3d p = getPoint3d();
            const double xyz[3] = {p.x, p.y, p.z};
            (void)filer->writeInt32(24);
            (void)filer->writeBytes(xyz, 24);
            break;
        }
        // An id has no byte count in front, unlike texts, dates and points.
        case KtValue::kObjectId:
            (void)filer->writeSoftPointerId(KtDbSoftPointerId(getObjectId()));
            break;
        case KtValue::kGeneral: {
            // An empty buffer that outlives the call, so the reference below can bind to either
            // choice without copying. A value without binary data is then written as length 0.
            static const PvBinaryData kNoBytes;
            const PvBinaryData &bytes = varType() == kBinaryData ? getBinaryData() : kNoBytes;
            (void)filer->writeInt32(static_cast<int>(bytes.size()));
            if (!bytes.empty())
                (void)filer->writeBytes(bytes.data(), static_cast<unsigned>(bytes.size()));
            break;
        }
        // Types without a case add nothing to the record, and the reader reads nothing for them.
        default:
            break;
        }
    }
    if (full) {
        (void)filer->writeInt32(m_unitType);
        (void)filer->writeString(m_format);
        (void)filer->writeString(m_formattedText);
    }
    // The single write results are dropped; an error on the way is reported through the status the
    // filer keeps.
    return filer->filerStatus();
}

Tavo::ErrorStatus KtValueImp::dwgInFields(KtDbDwgFiler *filer)
{
    // Mirrors dwgOutFields() field by field. The version and, for text, the filer type must lead
    // to the same choices as in the writer, or all later reads are shifted.
    const int version = valueDwgVersion(filer);
    const bool full = version >= kValueFilingFullVersion;
    // Older records hold no flags; zero then means that a payload follows.
    int flags = 0;
    if (full)
        (void)filer->readInt32(&flags);
    int type = 0;
    (void)filer->readInt32(&type);
    // Checked before the members change, so a record that breaks off here leaves the value as it
    // was.
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    m_flags = flags;
    m_dataType = type;

    // An empty value has no payload in the file, but its unit type and texts still follow and are
    // read further down.
    if (full && (flags & KtValue::kValueEmpty)) {
        setZeroOfType(type);
    } else {
        // A general payload is a byte count followed by bytes, just like a text, so the string
        // case consumes exactly its part of the record. The value itself becomes a string.
        if (type == KtValue::kGeneral)
            m_dataType = type = KtValue::kString;
        PvBinaryData bytes;
        int n = 0;
        switch (type) {
        // Unknown values carry a zero integer as placeholder, which has to be read past; it is
        // stored as an integer payload.
        case KtValue::kUnknown:
        case KtValue::kLong: {
            int value = 0;
            (void)filer->readInt32(&value);
            setInt32(value);
            break;
        }
        case KtValue::kDouble: {
            double value = 0.0;
            (void)filer->readDouble(&value);
            setDouble(value);
            break;
        }
        case KtValue::kDate:
            (void)filer->readInt32(&n);
            // No bytes follow a zero count; the date becomes the epoch.
            if (n == 0) {
                setInt64(0);
                break;
            }
            if (valueReadBytes(filer, n, bytes) != Tavo::eOk)
                return filer->filerStatus();
            // The full layout holds a broken-down date, the older one raw seconds; each is decoded
            // by the counterpart of its writer.
            setInt64(full ? getDateTimeFromBuffer(bytes) : valueLoad<std::int64_t>(bytes));
            break;
        case KtValue::kPoint:
            (void)filer->readInt32(&n);
            if (valueReadBytes(filer, n, bytes) != Tavo::eOk)
                return filer->filerStatus();
            // The count comes from the record and may be less than 16; coordinates that are
            // missing or cut short are filled up with zero bytes.
            setPoint2d(KtGePoint2d(valueLoad<double>(bytes, 0), valueLoad<double>(bytes, 8)));
            break;
        case KtValue::kPoint3d:
            (void)filer->readInt32(&n);
            if (valueReadBytes(filer, n, bytes) != Tavo::eOk)
                return filer->filerStatus();
            setPoint3d(KtGePoint3d(valueLoad<double>(bytes, 0), valueLoad<double>(bytes, 8),
                                   valueLoad<double>(bytes, 16)));
            break;
        case KtValue::kObjectId: {
            KtDbSoftPointerId id;
            (void)filer->readSoftPointerId(&id);
            setObjectId(id);
            break;
        }
        case KtValue::kString: {
            (void)filer->readInt32(&n);
            if (valueReadBytes(filer, n, bytes) != Tavo::eOk)
                return filer->filerStatus();
            if (full || filer->filerType() != KtDb::kFileFiler) {
                // Fewer than 4 bytes hold at most the closing zero unit, so the text is empty.
                // Otherwise that unit is left out of the count: 6 bytes give 2 characters.
                setString(n < 4 ? KtString() : valueFromUtf16(bytes.data(), bytes.size() / 2 - 1));
            } else if (n < 2) {
                setString(KtString());
            } else {
                // Up to the first NUL, in the drawing's code page.
                const auto *narrow = reinterpret_cast<const char *>(bytes.data());
                // Bounded by the buffer, because a damaged record may lack the closing NUL.
                const std::size_t length = strnlen(narrow, bytes.size());
                PvVector<wchar_t> wide;
                PvCharMapper::multiByteToWideChar(valueCodePage(valueDwgDatabase(filer)), narrow,
                                                  static_cast<int>(length), wide);
                // Built from the converted length, then cut at the first NUL so that no terminator
                // ends up inside the text.
                std::wstring text(wide.asArrayPtr(), static_cast<std::size_t>(wide.length()));
                const std::size_t end = text.find(L'\0');
                if (end != std::wstring::npos)
                    text.resize(end);
                setString(KtString(text.c_str()));
            }
            // Older files carry no display text: the text is its own, as set(text) makes it.
            if (!full)
                m_formattedText = getString();
            break;
        }
        default:
            break;
        }
    }
    if (full) {
        int unitType = 0;
        (void)filer->readInt32(&unitType);
        // Read into locals and taken over only if all three reads went well, so a record cut off
        // here does not leave half-read texts in the value.
        KtString format;
        KtString formatted;
        (void)filer->readString(format);
        (void)filer->readString(formatted);
        if (filer->filerStatus() == Tavo::eOk) {
            m_unitType = unitType;
            m_format = format;
            m_formattedText = formatted;
        }
    } else if (m_dataType == KtValue::kUnknown) {
        // Zero was put in the flags above for lack of stored ones; an unknown value gets back the
        // flags it has when newly made.
        m_flags = KtValue::kValueFresh;
    }
    return filer->filerStatus();
}

// --- DXF ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtValueImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    // Groups are written in an order dxfInFields() depends on: flags before type, type before
    // payload, and the date length before its chunk. Only the full layout has flags, unit type,
    // texts and an end marker.
    const int version = valueDxfVersion(filer);
    const bool full = version >= kValueFilingFullVersion;
    if (!full) {
        // The older layout gets a general value as an unknown one, type 0 with a zero integer, and
        // nothing more.
        if (m_dataType == KtValue::kGeneral) {
            (void)filer->writeInt32(90, 0);
            (void)filer->writeInt32(91, 0);
            return filer->filerStatus();
        }
        (void)filer->writeInt32(90, m_dataType);
    } else {
        (void)filer->writeInt32(93, m_flags);
        (void)filer->writeInt32(90, m_dataType);
    }
    // The payload is written here even when the value is flagged empty, unlike in the full DWG
    // record.
    switch (m_dataType) {
    case KtValue::kUnknown:
        (void)filer->writeInt32(91, 0);
        break;
    case KtValue::kLong:
        (void)filer->writeInt32(91, varType() >= kBool && varType() <= kInt32 ? getInt32() : 0);
        break;
    case KtValue::kDouble:
        (void)filer->writeDouble(140, varType() == kDouble ? getDouble() : 0.0, -1);
        break;
    case KtValue::kString: {
        const KtString text = varType() == kString ? getString() : KtString();
        // Up to 249 characters go out in a single group 1; from 250 on the text is broken up.
        if (text.length() < kValueDxfPiece) {
            (void)filer->writeString(1, text);
            break;
        }
        KtTextIterator pieces(text.kwszPtr(), text.length(), false,
                              valueCodePage(filer->database()), nullptr, nullptr);
        KtString piece;
        // A piece returned with 3 goes out as group 2, any other as group 1. The reader appends
        // both kinds, but takes group 1 as the end of the text in an older record.
        for (int more = pieces.breakSafely(kValueDxfPiece, piece); more != 0;
             more = pieces.breakSafely(kValueDxfPiece, piece))
            (void)filer->writeString(more == 3 ? 2 : 1, piece);
        break;
    }
    case KtValue::kDate: {
        const std::int64_t seconds = dateSeconds();
        // Group 92 gives the length ahead of the chunk, 16 for the date record or 8 for raw
        // seconds, so the reader can limit what it takes.
        if (full) {
            PvBinaryData record;
            setDateTimeToBuffer(seconds, record);
            (void)filer->writeInt32(92, kValueDateRecordSize);
            const hqs_binary chunk{kValueDateRecordSize, reinterpret_cast<char *>(record.data())};
            (void)filer->writeBChunk(310, chunk);
        } else {
            char bytes[8];
            std::memcpy(bytes, &seconds, sizeof bytes);
            (void)filer->writeInt32(92, 8);
            const hqs_binary chunk{8, bytes};
            (void)filer->writeBChunk(310, chunk);
        }
        break;
    }
    case KtValue::kPoint: {
        // Widened with z = 0 because group 11 is a 3D point; the reader drops z again when group
        // 90 says the value is 2D.
        const KtGePoint2d p = getPoint2d();
        (void)filer->writePoint3d(11, KtGePoint3d(p.x, p.y, 0.0), -1);
        break;
    }
    case KtValue::kPoint3d:
        (void)filer->writePoint3d(11, getPoint3d(), -1);
        break;
    case KtValue::kObjectId:
        (void)filer->writeObjectId(330, getObjectId());
        break;
    default:
        break;
    }
    // The closing group 304 tells the reader where this value ends, so that it leaves the groups
    // after it alone.
    if (full) {
        (void)filer->writeInt32(94, m_unitType);
        (void)filer->writeString(300, m_format);
        (void)filer->writeString(302, m_formattedText);
        (void)filer->writeString(304, L"ACVALUE_END");
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtValueImp::dxfInFields(KtDbDxfFiler *filer)
{
    // Reads groups until the value is complete. A full record ends at group 304; an older one has
    // no marker and ends with its payload group.
    const int version = valueDxfVersion(filer);
    const bool full = version >= kValueFilingFullVersion;
    // Older records bring no group 93, so the flags must not keep what the value had before.
    m_flags = 0;
    // Collects the pieces of a long text over several groups. A text of 600 characters, for
    // instance, arrives as some group 2 pieces and a closing group 1.
    KtString gathered;
    std::size_t dateLength = 0;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        // Set by the groups that complete a payload; it matters for the older layout alone, at the
        // foot of the loop.
        bool payload = false;
        switch (rb.restype) {
        case 93:
            m_flags = rb.resval.rlong;
            break;
        case 90:
            m_dataType = rb.resval.rlong;
            // Works because group 93 comes before group 90. A payload group that follows still
            // replaces the zero.
            if (full && (m_flags & KtValue::kValueEmpty) && m_dataType != KtValue::kPoint3d)
                setZeroOfType(m_dataType);
            break;
        case 1:
        case 2:
            gathered.append(rb.resval.rstring ? rb.resval.rstring : L"");
            // Stored after each piece, so the payload matches what has been gathered even if the
            // input stops early.
            setString(gathered);
            // Group 2 is not counted as a finished payload: an older record would otherwise end
            // after the first piece of a long text.
            if (rb.restype == 1) {
                m_dataType = KtValue::kString;
                payload = true;
            }
            // Older files carry no display text: the text is its own.
            if (!full)
                m_formattedText = gathered;
            break;
        case 91:
            setInt32(rb.resval.rlong);
            payload = true;
            break;
        case 140:
            setDouble(rb.resval.rreal);
            payload = true;
            break;
        case 11:
            // Needs the type from group 90, since both kinds of point use this group.
            if (m_dataType == KtValue::kPoint)
                setPoint2d(KtGePoint2d(rb.resval.rpoint[0], rb.resval.rpoint[1]));
            else
                setPoint3d(
                        KtGePoint3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]));
            payload = true;
            break;
        case 92:
            // A zero or negative length is kept as 0, which sets no limit on the chunk.
            dateLength = rb.resval.rlong > 0 ? static_cast<std::size_t>(rb.resval.rlong) : 0;
            break;
        case 310:
            // Counts as payload even when the chunk is not used, so an older record ends here in
            // any case.
            payload = true;
            if (m_dataType == KtValue::kDate && rb.resval.rbinary.buf
                && rb.resval.rbinary.clen > 0) {
                // Never more than the chunk holds, nor more than group 92 announced.
                std::size_t n = static_cast<std::size_t>(rb.resval.rbinary.clen);
                // With 8 announced and a chunk of 16 bytes, only the first 8 are used; with 16
                // announced and 8 present, the 8 that exist.
                if (dateLength > 0 && dateLength < n)
                    n = dateLength;
                const auto *chunk = reinterpret_cast<const unsigned char *>(rb.resval.rbinary.buf);
                const PvBinaryData bytes(chunk, chunk + n);
                // Uses the same version test as the writer. A full record with fewer than 16 bytes
                // gives the epoch, while short raw seconds are filled up with zero bytes.
                setInt64(full ? getDateTimeFromBuffer(bytes) : valueLoad<std::int64_t>(bytes));
            }
            break;
        case 330: {
            KtDbObjectId id;
            // A zero name is not looked up; the id keeps its default state and is stored as such.
            if (rb.resval.rlname[0] != 0)
                (void)ktdbGetObjectId(id, rb.resval.rlname);
            setObjectId(id);
            payload = true;
            break;
        }
        case 94:
            m_unitType = rb.resval.rlong;
            break;
        case 300:
            m_format = rb.resval.rstring ? rb.resval.rstring : L"";
            break;
        case 302:
            m_formattedText = rb.resval.rstring ? rb.resval.rstring : L"";
            break;
        case 304:
            // The end marker has been consumed, so the next read by the caller starts right after
            // this value.
            return Tavo::eOk;
        default:
            break;
        }
        // Without this exit an older record would run on into the groups of whatever follows it in
        // the file.
        if (!full && payload)
            break;
    }
    // Reached when the input ends or an older payload is complete; the filer's status tells a
    // normal end from an error.
    return filer->filerStatus();
}
