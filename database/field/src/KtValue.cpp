// KtValue
#include "KtValue.h"

#include "KtFieldFormatUtility.h"
#include "KtValueImp.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <cstring>
#include <ctime>

// Holds one field value: a payload in the variant base of KtValueImp, beside a data type, unit
// type, flags, format string and display text. KtValue is a thin facade that owns one KtValueImp
// and forwards to it. The setters store the payload first and then mark its type; most getters
// answer only when the type matches what is asked for. Result-buffer chains go in and out as typed
// groups, and several of those groups depend on earlier ones. File reading and writing work on the
// same members, so payload and data type must be kept in step.
KTRX_DEFINE_CLASS(KtValue, KtRxObject, L"KtValue", L"VuRuVuvuvu", 0, 0, 0, nullptr, nullptr,
                  nullptr)

// --- the implementation ---------------------------------------------------------------------

KtValueImp::KtValueImp(KtValue *owner)
    : m_pOwner(owner), m_dataType(0), m_unitType(0), m_flags(KtValue::kValueFresh)
{}

KtValueImp::~KtValueImp() = default;

// Copies payload and description but leaves m_pOwner alone, because that pointer names the KtValue
// this implementation belongs to. Copying it would make format() work on the other value.
void KtValueImp::copyFrom(const KtValueImp &other)
{
    if (&other == this)
        return;
    m_dataType = other.m_dataType;
    m_unitType = other.m_unitType;
    m_format = other.m_format;
    m_formattedText = other.m_formattedText;
    m_flags = other.m_flags;
    // The base assignment carries the payload and its tag; the members above describe it but do
    // not contain it.
    KtFieldVariant::operator=(static_cast<const KtFieldVariant &>(other));
}

// Stores the text twice: as payload, which getTextCopy() and the filers read, and as display text,
// which getText() returns. A later group 302 or a file record can give the display text its own
// content.
bool KtValueImp::setText(const KtString &text)
{
    const KtString copy(text); // text may be this value's own formatted text
    setString(copy);
    m_formattedText = copy;
    m_dataType = KtValue::kString;
    // Other flag bits survive. The empty bit has to go, since getResbuf() and the full DWG record
    // leave out the payload of a value that carries it.
    m_flags &= ~KtValue::kValueEmpty;
    return true;
}

// Display text, format and unit type stay as they were; only payload, data type and the empty bit
// change.
bool KtValueImp::setLong(int value)
{
    setInt32(value);
    m_dataType = KtValue::kLong;
    m_flags &= ~KtValue::kValueEmpty;
    return true;
}

bool KtValueImp::setReal(double value)
{
    setDouble(value);
    m_dataType = KtValue::kDouble;
    m_flags &= ~KtValue::kValueEmpty;
    return true;
}

// Takes seconds since 1970-01-01 00:00:00 UTC; negative counts lie before that. For example, 86400
// is the start of 1970-01-02.
bool KtValueImp::setDate(std::int64_t seconds)
{
    setInt64(seconds);
    m_dataType = KtValue::kDate;
    m_unitType = KtValue::kUnitless;
    // The whole flag word is replaced here, where the other typed setters clear a single bit, so
    // flags set earlier do not survive a date.
    m_flags = KtValue::kValueFlag2;
    return true;
}

bool KtValueImp::setSystemTime(const SYSTEMTIME &time)
{
    // The broken-down time is UTC, as the getter and the file's date record read it.
    std::tm tm{};
    // A tm counts years from 1900 and months from 0, so year 2024, month 2 becomes 124 and 1. The
    // getter adds both offsets back.
    tm.tm_year = static_cast<int>(time.wYear) - 1900;
    tm.tm_mon = static_cast<int>(time.wMonth) - 1;
    tm.tm_mday = time.wDay;
    tm.tm_hour = time.wHour;
    tm.tm_min = time.wMinute;
    tm.tm_sec = time.wSecond;
    tm.tm_isdst = 0;
    // timegm reads the fields as UTC whatever the local time zone, and brings fields out of range
    // into the next unit: 30 February 2024 becomes 1 March.
    return setDate(static_cast<std::int64_t>(timegm(&tm)));
}

bool KtValueImp::setPoint(const KtGePoint2d &point)
{
    setPoint2d(point);
    m_dataType = KtValue::kPoint;
    m_flags &= ~KtValue::kValueEmpty;
    return true;
}

bool KtValueImp::setPoint(const KtGePoint3d &point)
{
    setPoint3d(point);
    m_dataType = KtValue::kPoint3d;
    m_flags &= ~KtValue::kValueEmpty;
    return true;
}

bool KtValueImp::setId(const KtDbObjectId &id)
{
    setObjectId(id);
    m_dataType = KtValue::kObjectId;
    m_flags &= ~KtValue::kValueEmpty;
    return true;
}

// Walks the chain once and applies each group as it comes, so the order of groups decides the
// result. Groups with no case are passed over, and a null chain only clears the empty bit.
bool KtValueImp::setResbuf(const resbuf *chain)
{
    std::int64_t scratchLength = 0; // group 92: carried, not used
    for (const resbuf *rb = chain; rb; rb = rb->rbnext) {
        switch (rb->restype) {
        case 1:
        case RB_STRING:
            // setText() also overwrites the display text, so a group 302 has to follow the text
            // group to keep its own wording.
            setText(KtString(rb->resval.rstring ? rb->resval.rstring : L""));
            break;
        case 11:
        case RB_POINT3D:
            setPoint(KtGePoint3d(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]));
            break;
        case 90:
            // The type is needed before group 310, which is read only for dates. A later value
            // group such as 91 or 140 sets its own type over this one.
            m_dataType = rb->resval.rlong;
            break;
        case 91:
        case RB_LONG:
            setLong(rb->resval.rlong);
            break;
        case 280:
        case 290:
        case RB_SHORT:
            setLong(rb->resval.rint);
            break;
        case 92:
            scratchLength = rb->resval.rlong;
            break;
        case 93:
            // A date chunk further on replaces these flags, because setDate() assigns the whole
            // word.
            m_flags = rb->resval.rlong;
            break;
        case 94:
            m_unitType = rb->resval.rlong;
            break;
        case 140:
        case RB_REAL:
            setReal(rb->resval.rreal);
            break;
        case RB_ANGLE:
        case RB_ORIENT:
            setReal(rb->resval.rreal);
            // Set after setReal(), which does not touch the unit type; both angle codes end up as
            // a real with the angle unit.
            m_unitType = KtValue::kAngle;
            break;
        case RB_POINT2D:
            setPoint(KtGePoint2d(rb->resval.rpoint[0], rb->resval.rpoint[1]));
            break;
        case 300:
            m_format = rb->resval.rstring ? rb->resval.rstring : L"";
            break;
        case 302:
            m_formattedText = rb->resval.rstring ? rb->resval.rstring : L"";
            break;
        case 310:
            if (m_dataType == KtValue::kDate) {
                // A chunk shorter than a seconds count is read as far as it goes.
                std::int64_t seconds = 0;
                // A missing buffer counts as length zero. The date is then set to 0, the epoch,
                // and is not left at its former value.
                const int n = rb->resval.rbinary.buf ? rb->resval.rbinary.clen : 0;
                if (n > 0)
                    std::memcpy(&seconds, rb->resval.rbinary.buf,
                                static_cast<std::size_t>(n < 8 ? n : 8));
                // Resets the unit type to unitless, so a group 94 takes effect on a date only when
                // it comes after the chunk, which is the order getResbuf() builds.
                setDate(seconds);
            }
            break;
        default:
            break;
        }
    }
    (void)scratchLength;
    m_flags &= ~KtValue::kValueEmpty;
    return true;
}

// Turns the value back to unknown without touching the payload, format or display text. Getters
// that check the data type then refuse, though the untyped conversions can still see the old
// payload.
bool KtValueImp::reset()
{
    m_dataType = KtValue::kUnknown;
    m_unitType = KtValue::kUnitless;
    m_flags = KtValue::kValueFresh;
    return true;
}

bool KtValueImp::reset(int /*type*/)
{
    // Only the payload goes; the data type and the flags stay.
    retag(kEmpty);
    return true;
}

// Hands out the display text, not the payload, and makes no copy. The pointer refers to this
// object's string, so it should not be kept across a change to the value.
bool KtValueImp::getText(const wchar_t *&text) const
{
    if (m_dataType != KtValue::kString)
        return false;
    text = m_formattedText.kwszPtr();
    return true;
}

// Copies the payload text, which may differ from what getText() shows. A string value without a
// string payload yields an empty copy.
bool KtValueImp::getTextCopy(wchar_t *&text) const
{
    if (m_dataType != KtValue::kString)
        return false;
    const wchar_t *payload = varType() == kString ? getString().kwszPtr() : L"";
    wchar_t *copy = nullptr;
    if (ktutNewString(payload, copy) != Tavo::eOk)
        return false;
    // Assigned only after the copy succeeded, so a failing call leaves the caller's pointer as it
    // was.
    text = copy;
    return true;
}

// Both the data type and the payload tag must fit. The tag can disagree after reset(int), which
// empties the payload and keeps the type. The range test relies on the integer tags lying in one
// run from kBool to kInt32.
bool KtValueImp::getLong(int &value) const
{
    if (m_dataType != KtValue::kLong || varType() < kBool || varType() > kInt32)
        return false;
    value = getInt32();
    return true;
}

bool KtValueImp::getReal(double &value) const
{
    if (m_dataType != KtValue::kDouble || varType() != kDouble)
        return false;
    value = getDouble();
    return true;
}

// Reads the payload without checking the data type and always reports success, unlike the other
// getters. Dates are fetched as seconds this way.
bool KtValueImp::getInt64(long &value) const
{
    // The base class has to be named: the getter declared here has the same name and hides the one
    // without arguments.
    value = static_cast<long>(KtVariant::getInt64());
    return true;
}

// Gives 0, the epoch, when the payload is not an integer, so the date writers always have a number
// to convert. The tag range reaches up to kInt64 here, one width further than in getLong().
std::int64_t KtValueImp::dateSeconds() const
{
    if (varType() < kBool || varType() > kInt64)
        return 0;
    return KtVariant::getInt64();
}

bool KtValueImp::getSystemTime(SYSTEMTIME &time) const
{
    if (m_dataType != KtValue::kDate)
        return false;
    // A date whose payload was dropped still converts, as 1970-01-01 00:00:00.
    const std::time_t seconds = static_cast<std::time_t>(dateSeconds());
    std::tm tm{};
    // The conversion fails when the year does not fit in a tm, which a 64-bit second count can
    // cause.
    if (!gmtime_r(&seconds, &tm))
        return false;
    const long long year = static_cast<long long>(tm.tm_year) + 1900;
    // The target year is an unsigned 16-bit word, so years outside 0 to 65535 are refused before
    // the cast could wrap them. The caller's structure is untouched on each failing path.
    if (year < 0 || year > 0xFFFF)
        return false;
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(tm.tm_mon + 1);
    time.wDay = static_cast<WORD>(tm.tm_mday);
    time.wHour = static_cast<WORD>(tm.tm_hour);
    time.wMinute = static_cast<WORD>(tm.tm_min);
    time.wSecond = static_cast<WORD>(tm.tm_sec);
    return true;
}

// The two point types are kept apart: a 3D value is refused here, not flattened.
bool KtValueImp::getPoint(KtGePoint2d &point) const
{
    if (m_dataType != KtValue::kPoint)
        return false;
    point = getPoint2d();
    return true;
}

bool KtValueImp::getPoint(KtGePoint3d &point) const
{
    if (m_dataType != KtValue::kPoint3d)
        return false;
    point = getPoint3d();
    return true;
}

bool KtValueImp::getId(KtDbObjectId &id) const
{
    if (m_dataType != KtValue::kObjectId)
        return false;
    id = getObjectId();
    return true;
}

namespace {

// Appends a chain after the last item of head; head takes it when empty.
void valueAppendChain(resbuf *&head, resbuf *tail)
{
    if (!tail)
        return;
    if (!head) {
        // The caller's pointer is a reference, so an empty list really starts at tail and later
        // calls find it.
        head = tail;
        return;
    }
    ktutLastResBuf(head)->rbnext = tail;
}

} // namespace

// Builds flags and type first, then the payload, then unit type, format and display text.
// setResbuf() relies on the type arriving before a date chunk. A value marked empty gets no
// payload group, but its description is still written.
bool KtValueImp::getResbuf(resbuf **chain) const
{
    if (!chain)
        return false;
    // The trailing 0 ends the argument list, so each call must finish with one.
    resbuf *head = ktutBuildList(93, m_flags, 90, m_dataType, 0);
    if (!(m_flags & KtValue::kValueEmpty)) {
        resbuf *value = nullptr;
        switch (m_dataType) {
        case KtValue::kUnknown:
            value = ktutBuildList(91, 0, 0);
            break;
        case KtValue::kLong: {
            // Stays 0 when getLong() refuses, for example after the payload was dropped; the group
            // is then still present with a zero. The real case below works alike.
            int n = 0;
            (void)getLong(n);
            value = ktutBuildList(91, n, 0);
            break;
        }
        case KtValue::kDouble: {
            double d = 0.0;
            (void)getReal(d);
            value = ktutBuildList(140, d, 0);
            break;
        }
        case KtValue::kString: {
            // The payload goes into group 1; the display text follows separately in group 302, so
            // both survive if they differ.
            const wchar_t *text = varType() == kString ? getString().kwszPtr() : L"";
            value = ktutBuildList(1, text, 0);
            break;
        }
        case KtValue::kDate: {
            std::int64_t seconds = dateSeconds();
            char bytes[8];
            // The seconds travel as their eight raw bytes in machine byte order, with the length 8
            // announced in group 92 ahead of the chunk.
            std::memcpy(bytes, &seconds, sizeof bytes);
            const hqs_binary chunk{8, bytes};
            value = ktutBuildList(92, 8, 310, &chunk, 0);
            break;
        }
        case KtValue::kPoint: {
            const KtGePoint2d p = getPoint2d();
            // A 2D point shares group 11 with 3D points and gets z = 0; group 90 tells which of
            // the two it was.
            const double xyz[3] = {p.x, p.y, 0.0};
            value = ktutBuildList(11, xyz, 0);
            break;
        }
        case KtValue::kPoint3d: {
            const KtGePoint3d p = getPoint3d();
            const double xyz[3] = {p.x, p.y, p.z};
            value = ktutBuildList(11, xyz, 0);
            break;
        }
        case KtValue::kObjectId: {
            // The name starts as two zeros, so the group has a defined content even if no name can
            // be found for the id.
            long long name[2] = {0, 0};
            (void)ktdbGetHqsName(name, getObjectId());
            value = ktutBuildList(330, name, 0);
            break;
        }
        default:
            // Other types add no payload group; the append below ignores the null list.
            break;
        }
        valueAppendChain(head, value);
    }
    valueAppendChain(head, ktutBuildList(94, m_unitType, 300, m_format.kwszPtr(), 302,
                                         m_formattedText.kwszPtr(), 0));
    *chain = head;
    return head != nullptr;
}

// The formatting routine takes the public value, not this implementation, which is why the owner
// pointer is kept.
bool KtValueImp::format(const wchar_t *format, wchar_t *&out) const
{
    return KtFieldFormatUtility::format(m_pOwner, format, out);
}

// --- the facade -----------------------------------------------------------------------------

KtValue::KtValue() : m_pImpl(new KtValueImp(this)) {}

// Delegates first so that this value has its own implementation before set() copies into it; the
// two values never share one.
KtValue::KtValue(const KtValue &other) : KtValue()
{
    set(other);
}

// Only the type is given; no payload is stored and the fresh flags are not cleared.
KtValue::KtValue(DataType type) : KtValue()
{
    m_pImpl->setDataType(type);
}

KtValue::KtValue(const KtString &text) : KtValue()
{
    m_pImpl->setText(text);
}

// Null is taken as an empty text, so the result is a string value and not an unknown one.
KtValue::KtValue(const wchar_t *text) : KtValue()
{
    m_pImpl->setText(KtString(text ? text : L""));
}

KtValue::KtValue(int value) : KtValue()
{
    m_pImpl->setLong(value);
}

KtValue::KtValue(double value) : KtValue()
{
    m_pImpl->setReal(value);
}

// A long means a date and an int means a number: KtValue(5) is the integer 5, while KtValue(5L) is
// five seconds past the epoch. Changing the type of an argument can therefore change the kind of
// value.
KtValue::KtValue(const long &seconds) : KtValue()
{
    m_pImpl->setDate(seconds);
}

KtValue::KtValue(const SYSTEMTIME &time) : KtValue()
{
    m_pImpl->setSystemTime(time);
}

KtValue::KtValue(const KtGePoint2d &point) : KtValue()
{
    m_pImpl->setPoint(point);
}

KtValue::KtValue(double x, double y) : KtValue()
{
    m_pImpl->setPoint(KtGePoint2d(x, y));
}

KtValue::KtValue(const KtGePoint3d &point) : KtValue()
{
    m_pImpl->setPoint(point);
}

KtValue::KtValue(double x, double y, double z) : KtValue()
{
    m_pImpl->setPoint(KtGePoint3d(x, y, z));
}

KtValue::KtValue(const KtDbObjectId &id) : KtValue()
{
    m_pImpl->setId(id);
}

KtValue::KtValue(const resbuf &chain) : KtValue()
{
    m_pImpl->setResbuf(&chain);
}

KtValue::KtValue(const KtDbEvalVariant &) : KtValue() {}

KtValue::KtValue(const tagVARIANT &) : KtValue() {}

KtValue::KtValue(const KtCmColor &) : KtValue() {}

KtValue::KtValue(const void *, long) : KtValue() {}

// The implementation is owned by exactly one value, made in the constructor and released here.
KtValue::~KtValue()
{
    delete m_pImpl;
}

bool KtValue::isEqualTo(const KtRxObject *other) const
{
    const KtValue *value = KtValue::cast(other);
    return value && value->m_pImpl == m_pImpl;
}

// Copies contents between the two implementations and keeps each one with its value. Setting a
// value to itself changes nothing and still returns true.
bool KtValue::set(const KtValue &other)
{
    const KtValueImp *source = KtSystemInternals::getConstKtValueImpObj(&other);
    KtValueImp *target = KtSystemInternals::getKtValueImpObj(this);
    if (source && target && source != target)
        target->copyFrom(*source);
    return true;
}

bool KtValue::set(const KtString &text)
{
    return m_pImpl->setText(text);
}

// A null pointer stores an empty string, in line with the constructor.
bool KtValue::set(const wchar_t *text)
{
    return m_pImpl->setText(KtString(text ? text : L""));
}

bool KtValue::set(int value)
{
    return m_pImpl->setLong(value);
}

bool KtValue::set(double value)
{
    return m_pImpl->setReal(value);
}

// Takes seconds since the epoch and makes a date; an int argument goes to the integer overload
// instead.
bool KtValue::set(const long &seconds)
{
    return m_pImpl->setDate(seconds);
}

bool KtValue::set(const SYSTEMTIME &time)
{
    return m_pImpl->setSystemTime(time);
}

bool KtValue::set(const KtGePoint2d &point)
{
    return m_pImpl->setPoint(point);
}

bool KtValue::set(double x, double y)
{
    return m_pImpl->setPoint(KtGePoint2d(x, y));
}

bool KtValue::set(const KtGePoint3d &point)
{
    return m_pImpl->setPoint(point);
}

bool KtValue::set(double x, double y, double z)
{
    return m_pImpl->setPoint(KtGePoint3d(x, y, z));
}

bool KtValue::set(const KtDbObjectId &id)
{
    return m_pImpl->setId(id);
}

bool KtValue::set(const resbuf &chain)
{
    return m_pImpl->setResbuf(&chain);
}

bool KtValue::set(DataType, const wchar_t *)
{
    return false;
}

bool KtValue::set(const void *, long)
{
    return false;
}

bool KtValue::set(const KtDbEvalVariant &)
{
    return false;
}

bool KtValue::set(const tagVARIANT &)
{
    return false;
}

bool KtValue::set(const KtCmColor &)
{
    return false;
}

// The assignment operators drop the result of set() and return the value itself, so a caller who
// must know whether the value was taken should call set() directly.
KtValue &KtValue::operator=(const KtValue &other)
{
    set(other);
    return *this;
}

KtValue &KtValue::operator=(const KtString &text)
{
    set(text);
    return *this;
}

KtValue &KtValue::operator=(const wchar_t *text)
{
    set(text);
    return *this;
}

KtValue &KtValue::operator=(int value)
{
    set(value);
    return *this;
}

KtValue &KtValue::operator=(double value)
{
    set(value);
    return *this;
}

KtValue &KtValue::operator=(const long &seconds)
{
    set(seconds);
    return *this;
}

KtValue &KtValue::operator=(const SYSTEMTIME &time)
{
    set(time);
    return *this;
}

KtValue &KtValue::operator=(const KtGePoint2d &point)
{
    set(point);
    return *this;
}

KtValue &KtValue::operator=(const KtGePoint3d &point)
{
    set(point);
    return *this;
}

KtValue &KtValue::operator=(const KtDbObjectId &id)
{
    set(id);
    return *this;
}

KtValue &KtValue::operator=(const resbuf &chain)
{
    set(chain);
    return *this;
}

KtValue &KtValue::operator=(const KtDbEvalVariant &variant)
{
    set(variant);
    return *this;
}

KtValue &KtValue::operator=(const tagVARIANT &variant)
{
    set(variant);
    return *this;
}

KtValue &KtValue::operator=(const KtCmColor &color)
{
    set(color);
    return *this;
}

// The constness of the caller's pointer picks the overload: a const pointer borrows the display
// text, a non-const one receives a fresh copy of the payload.
bool KtValue::get(const wchar_t *&text) const
{
    return m_pImpl->getText(text);
}

bool KtValue::get(wchar_t *&text) const
{
    return m_pImpl->getTextCopy(text);
}

bool KtValue::get(int &value) const
{
    return m_pImpl->getLong(value);
}

bool KtValue::get(double &value) const
{
    return m_pImpl->getReal(value);
}

bool KtValue::get(long &value) const
{
    return m_pImpl->getInt64(value);
}

bool KtValue::get(SYSTEMTIME &time) const
{
    return m_pImpl->getSystemTime(time);
}

bool KtValue::get(KtGePoint2d &point) const
{
    return m_pImpl->getPoint(point);
}

// Works for 2D points only. x and y are written together after the check, so a refusal leaves both
// as they were.
bool KtValue::get(double &x, double &y) const
{
    KtGePoint2d point;
    if (!m_pImpl->getPoint(point))
        return false;
    x = point.x;
    y = point.y;
    return true;
}

bool KtValue::get(KtGePoint3d &point) const
{
    return m_pImpl->getPoint(point);
}

bool KtValue::get(double &x, double &y, double &z) const
{
    KtGePoint3d point;
    if (!m_pImpl->getPoint(point))
        return false;
    x = point.x;
    y = point.y;
    z = point.z;
    return true;
}

bool KtValue::get(KtDbObjectId &id) const
{
    return m_pImpl->getId(id);
}

bool KtValue::get(resbuf **chain) const
{
    return m_pImpl->getResbuf(chain);
}

bool KtValue::get(KtDbEvalVariant &) const
{
    return false;
}

bool KtValue::get(tagVARIANT &) const
{
    return false;
}

bool KtValue::get(KtCmColor &) const
{
    return false;
}

bool KtValue::get(void *&, long &) const
{
    return false;
}

// Returns null when the value is not a string, so the result must be tested before use. Like
// get(const wchar_t *&), it gives the display text.
KtValue::operator const wchar_t *() const
{
    return m_pImpl->dataType() == kString ? m_pImpl->formattedText().kwszPtr() : nullptr;
}

// Goes straight to the payload without the type check of get(int &), so there is no sign of a
// mismatch. The numeric, point and id conversions below work the same way.
KtValue::operator int() const
{
    return m_pImpl->getInt32();
}

KtValue::operator long() const
{
    return static_cast<long>(m_pImpl->KtVariant::getInt64());
}

KtValue::operator double() const
{
    return m_pImpl->getDouble();
}

KtValue::operator KtGePoint2d() const
{
    return m_pImpl->getPoint2d();
}

KtValue::operator KtGePoint3d() const
{
    return m_pImpl->getPoint3d();
}

KtValue::operator KtDbObjectId() const
{
    return m_pImpl->getObjectId();
}

KtValue::DataType KtValue::dataType() const
{
    return static_cast<DataType>(m_pImpl->dataType());
}

KtValue::UnitType KtValue::unitType() const
{
    return static_cast<UnitType>(m_pImpl->unitType());
}

void KtValue::setUnitType(UnitType unitType)
{
    m_pImpl->setUnitType(unitType);
}

// This is the format string that describes how to display the value; format() without arguments
// returns the finished display text.
const wchar_t *KtValue::getFormat() const
{
    return m_pImpl->formatText().kwszPtr();
}

void KtValue::setFormat(const wchar_t *format)
{
    m_pImpl->setFormatText(KtString(format ? format : L""));
}

// Looks at the data type alone: a typed value with the empty flag still counts as valid.
bool KtValue::isValid() const
{
    return m_pImpl->dataType() != kUnknown;
}

bool KtValue::reset()
{
    return m_pImpl->reset();
}

bool KtValue::reset(DataType type)
{
    return m_pImpl->reset(type);
}

bool KtValue::resetValue()
{
    return m_pImpl->reset();
}

int KtValue::flags() const
{
    return m_pImpl->flags();
}

const wchar_t *KtValue::format() const
{
    return m_pImpl->formattedText().kwszPtr();
}

// Formats with the string passed in; the value's stored format is not put in its place here.
bool KtValue::format(const wchar_t *format, wchar_t *&out) const
{
    return m_pImpl->format(format, out);
}

KtString KtValue::format(const wchar_t *) const
{
    return KtString();
}

KtString KtValue::format(FormatOption) const
{
    return KtString();
}

KtString KtValue::format(const wchar_t *, FormatOption) const
{
    return KtString();
}

bool KtValue::format(wchar_t *&) const
{
    return false;
}

bool KtValue::parse(const wchar_t *, DataType, UnitType, const wchar_t *, ParseOption,
                    const KtDbObjectId *)
{
    return false;
}

bool KtValue::convertTo(DataType, UnitType)
{
    return false;
}

bool KtValue::convertTo(DataType, UnitType, bool)
{
    return false;
}

bool KtValue::isValidDataType(const tagVARIANT &)
{
    return false;
}

bool KtValue::operator==(const KtValue &other) const
{
    return other.m_pImpl && other.m_pImpl == m_pImpl;
}

bool KtValue::operator!=(const KtValue &other) const
{
    return !(*this == other);
}

// The four filing calls forward to the implementation, which chooses the record layout from the
// filer's version.
Tavo::ErrorStatus KtValue::dwgInFields(KtDbDwgFiler *filer)
{
    return m_pImpl->dwgInFields(filer);
}

Tavo::ErrorStatus KtValue::dwgOutFields(KtDbDwgFiler *filer) const
{
    return m_pImpl->dwgOutFields(filer);
}

Tavo::ErrorStatus KtValue::dxfInFields(KtDbDxfFiler *filer)
{
    return m_pImpl->dxfInFields(filer);
}

Tavo::ErrorStatus KtValue::dxfOutFields(KtDbDxfFiler *filer) const
{
    return m_pImpl->dxfOutFields(filer);
}
