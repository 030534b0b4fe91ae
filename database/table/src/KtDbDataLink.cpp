// Data links: where a table's data came from, their filing, and the inert data link manager.

#include "KtDbDataLink.h"

#include "KtDbDataLinkImp.h"
#include "KtDbDate.h"
#include "KtDbDictionary.h"
#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerUtil.h"
#include "KtDbDxfFiler.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "KtValue.h"
#include "TavoResBuf.h"

namespace {

// Given to the class definition below as the creation function for KtDbDataLink. The manager's
// definition passes a null pointer in that place, so its class offers no such way to create an
// object.
KtRxObject *makeKtDbDataLink()
{
    return new KtDbDataLink;
}

// Written as group 100 by dxfOutFields and looked for by dxfInFields. The two uses must stay the
// same text, or the reader returns before it takes in a single field of the link.
constexpr const wchar_t *kDataLinkSubclass = L"AcDbDataLink";
// The bit of m_option that says a custom data block follows. In a DWG record the bit itself is
// filed and decides whether the block is read. In DXF the bit is stripped from group 90 and set
// again when the block turns up.
constexpr int kDataLinkCustomDataOption = KtDb::kDataLinkOptionAllowAdapterDataAccess;
// Seven date and time parts and one trailing zero. The value fixes the length of the date in the
// DWG record and the DXF group range 170 to 177, so changing it makes existing records unreadable
// from the date onward.
constexpr int kDataLinkDateItems = 8;

// Turns a null pointer into an empty string, so the setters and the DXF reader can pass on what
// they were given without a test of their own.
KtString dataLinkText(const wchar_t *text)
{
    return KtString(text ? text : L"");
}

} // namespace

KTRX_DEFINE_CLASS(KtDbDataLink, KtDbObject, L"AcDbDataLink", L"AcDbObject", 27, 25, 1152,
                  makeKtDbDataLink, L"DATALINK", L"NULL")

KTRX_DEFINE_CLASS(KtDbDataLinkManager, KtRxObject, L"AcDbDataLinkManager", L"AcDbObject", 0, 0, 0,
                  nullptr, nullptr, nullptr)

// ---- the link --------------------------------------------------------------------------------

KtDbDataLink::KtDbDataLink() : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base was built with a null token, so the implementation object is attached here. It must
    // be in place before any other method runs, because they all go through imp().
    KtDbSystemInternals::setImpObject(this, new KtDbDataLinkImp(this));
}

// For callers that bring their own token. No KtDbDataLinkImp is created here, so imp() relies on
// whatever that token has set up.
KtDbDataLink::KtDbDataLink(KtDbSystemInternals *token) : KtDbObject(token) {}

KtDbDataLink::~KtDbDataLink() = default;

// The cast is unchecked: the implementation attached to this object must be a KtDbDataLinkImp or
// derive from it. The const_cast is there because getImpObject is called with a non-const object,
// and it lets const methods share this accessor.
KtDbDataLinkImp *KtDbDataLink::imp() const
{
    return static_cast<KtDbDataLinkImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbDataLink *>(this)));
}

// The public class holds no link data of its own. This method and those below hand their arguments
// to the implementation unchanged, and the access checks and the handling of null pointers happen
// there.
Tavo::ErrorStatus KtDbDataLink::dwgInFields(KtDbDwgFiler *filer)
{
    return imp()->dwgInFields(filer);
}

Tavo::ErrorStatus KtDbDataLink::dwgOutFields(KtDbDwgFiler *filer) const
{
    return imp()->dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbDataLink::dxfInFields(KtDbDxfFiler *filer)
{
    return imp()->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbDataLink::dxfOutFields(KtDbDxfFiler *filer) const
{
    return imp()->dxfOutFields(filer);
}

KtString KtDbDataLink::name() const
{
    return imp()->name();
}

Tavo::ErrorStatus KtDbDataLink::setName(const wchar_t *name)
{
    return imp()->setName(name);
}

KtString KtDbDataLink::description() const
{
    return imp()->description();
}

Tavo::ErrorStatus KtDbDataLink::setDescription(const wchar_t *description)
{
    return imp()->setDescription(description);
}

KtString KtDbDataLink::getToolTip() const
{
    return imp()->getToolTip();
}

Tavo::ErrorStatus KtDbDataLink::setToolTip(const wchar_t *toolTip)
{
    return imp()->setToolTip(toolTip);
}

KtString KtDbDataLink::dataAdapterId() const
{
    return imp()->dataAdapterId();
}

Tavo::ErrorStatus KtDbDataLink::setDataAdapterId(const wchar_t *adapterId)
{
    return imp()->setDataAdapterId(adapterId);
}

KtString KtDbDataLink::connectionString() const
{
    return imp()->connectionString();
}

Tavo::ErrorStatus KtDbDataLink::setConnectionString(const wchar_t *connectionString)
{
    return imp()->setConnectionString(connectionString);
}

KtDb::DataLinkOption KtDbDataLink::option() const
{
    return imp()->option();
}

Tavo::ErrorStatus KtDbDataLink::setOption(KtDb::DataLinkOption option)
{
    return imp()->setOption(option);
}

int KtDbDataLink::updateOption() const
{
    return imp()->updateOption();
}

Tavo::ErrorStatus KtDbDataLink::setUpdateOption(int option)
{
    return imp()->setUpdateOption(option);
}

Tavo::ErrorStatus KtDbDataLink::getUpdateStatus(KtDb::UpdateDirection *direction, SYSTEMTIME *time,
                                                KtString *status) const
{
    return imp()->getUpdateStatus(direction, time, status);
}

Tavo::ErrorStatus KtDbDataLink::setUpdateStatus(const wchar_t *status)
{
    return imp()->setUpdateStatus(status);
}

Tavo::ErrorStatus KtDbDataLink::update(KtDb::UpdateDirection direction, KtDb::UpdateOption option)
{
    return imp()->update(direction, option);
}

bool KtDbDataLink::isValid() const
{
    return imp()->isValid();
}

int KtDbDataLink::getTargets(KtArray<KtDbObjectId> &targets) const
{
    return imp()->getTargets(targets);
}

Tavo::ErrorStatus KtDbDataLink::getSourceFiles(KtDb::DataLinkGetSourceContext context,
                                               KtArray<KtString> &files) const
{
    return imp()->getSourceFiles(context, files);
}

Tavo::ErrorStatus KtDbDataLink::repathSourceFiles(const wchar_t *basePath, KtDb::PathOption option)
{
    return imp()->repathSourceFiles(basePath, option);
}

Tavo::ErrorStatus KtDbDataLink::getCustomData(const wchar_t *key, KtValue *value) const
{
    return imp()->getCustomData(key, value);
}

Tavo::ErrorStatus KtDbDataLink::setCustomData(const wchar_t *key, const KtValue *value)
{
    return imp()->setCustomData(key, value);
}

// ---- the implementation ----------------------------------------------------------------------

KtDbDataLinkImp::KtDbDataLinkImp(KtDbObject *facade) : KtDbImpObject(facade) {}

KtDbDataLinkImp::~KtDbDataLinkImp() = default;

// The link does not store its name: the name is the key under which the owning dictionary files
// it. The owner is opened for reading to look the key up by object id. The result is an empty
// string when the owner cannot be opened, is not a dictionary or gives no key for this id.
KtString KtDbDataLinkImp::name() const
{
    assertReadEnabled();
    KtString key;
    KtDbObject *owner = nullptr;
    if (ktdbOpenKtDbObject(owner, ownerId(), KtDb::kForRead) != Tavo::eOk)
        return key;
    // cast yields null for an owner of another class, and key then stays empty. The owner was
    // opened above, so it has to be closed on this path as well.
    if (const KtDbDictionary *dictionary = KtDbDictionary::cast(owner))
        (void)dictionary->nameAt(objectId(), key);
    (void)owner->close();
    return key;
}

// Renames the link by changing its key in the owning dictionary, which is why the owner is opened
// for writing here and only for reading in name(). A failure to open it is returned to the caller.
Tavo::ErrorStatus KtDbDataLinkImp::setName(const wchar_t *name)
{
    (void)assertWriteEnabled(true, true);
    KtDbObject *owner = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(owner, ownerId(), KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    if (KtDbDictionary *dictionary = KtDbDictionary::cast(owner)) {
        KtString key;
        // The dictionary renames from an old key to a new one, so the present key has to be found
        // first through the link's object id.
        if (dictionary->nameAt(objectId(), key) == Tavo::eOk)
            (void)dictionary->setName(key.kwszPtr(), dataLinkText(name).kwszPtr());
    }
    (void)owner->close();
    return Tavo::eOk;
}

KtString KtDbDataLinkImp::description() const
{
    assertReadEnabled();
    return m_description;
}

Tavo::ErrorStatus KtDbDataLinkImp::setDescription(const wchar_t *description)
{
    (void)assertWriteEnabled(true, true);
    // Null clears the text. The write assertion comes before the change, in this setter as in the
    // others, so that the object is told of the modification while it still holds the old value.
    m_description = dataLinkText(description);
    return Tavo::eOk;
}

KtString KtDbDataLinkImp::getToolTip() const
{
    assertReadEnabled();
    return m_toolTip;
}

Tavo::ErrorStatus KtDbDataLinkImp::setToolTip(const wchar_t *toolTip)
{
    (void)assertWriteEnabled(true, true);
    m_toolTip = dataLinkText(toolTip);
    return Tavo::eOk;
}

KtString KtDbDataLinkImp::dataAdapterId() const
{
    assertReadEnabled();
    return m_dataAdapterId;
}

Tavo::ErrorStatus KtDbDataLinkImp::setDataAdapterId(const wchar_t *adapterId)
{
    (void)assertWriteEnabled(true, true);
    m_dataAdapterId = dataLinkText(adapterId);
    return Tavo::eOk;
}

KtString KtDbDataLinkImp::connectionString() const
{
    assertReadEnabled();
    return m_connectionString;
}

Tavo::ErrorStatus KtDbDataLinkImp::setConnectionString(const wchar_t *connectionString)
{
    (void)assertWriteEnabled(true, true);
    m_connectionString = dataLinkText(connectionString);
    return Tavo::eOk;
}

KtDb::DataLinkOption KtDbDataLinkImp::option() const
{
    assertReadEnabled();
    // m_option is kept as a plain 32-bit integer because that is how it is filed. It may hold
    // several flags at once, so test the result by bits and do not compare it with a single
    // enumerator.
    return static_cast<KtDb::DataLinkOption>(m_option);
}

Tavo::ErrorStatus KtDbDataLinkImp::setOption(KtDb::DataLinkOption option)
{
    (void)assertWriteEnabled(true, true);
    // Replaces the whole word, including the custom data bit. Setting an option without that bit
    // means the next filing leaves out the entries of m_customData, although they stay in memory.
    m_option = option;
    return Tavo::eOk;
}

int KtDbDataLinkImp::updateOption() const
{
    assertReadEnabled();
    return m_updateOption;
}

Tavo::ErrorStatus KtDbDataLinkImp::setUpdateOption(int option)
{
    (void)assertWriteEnabled(true, true);
    m_updateOption = option;
    return Tavo::eOk;
}

// Each output pointer may be null, and the caller then does not get that part. The time is kept as
// a Julian day and milliseconds past midnight, and is split into calendar fields only on request.
Tavo::ErrorStatus KtDbDataLinkImp::getUpdateStatus(KtDb::UpdateDirection *direction,
                                                   SYSTEMTIME *time, KtString *status) const
{
    assertReadEnabled();
    if (direction)
        *direction = static_cast<KtDb::UpdateDirection>(m_updateDirection);
    if (time) {
        KtDbDate date;
        date.setJulianDate(m_updateJulianDay, m_updateMsecs);
        // KtDbDate hands its parts out as short while SYSTEMTIME has WORD fields, so the parts go
        // through these locals and are cast one by one.
        short month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0, msec = 0;
        date.getDate(month, day, year);
        date.getTime(hour, minute, second, msec);
        time->wYear = static_cast<WORD>(year);
        time->wMonth = static_cast<WORD>(month);
        time->wDay = static_cast<WORD>(day);
        time->wHour = static_cast<WORD>(hour);
        time->wMinute = static_cast<WORD>(minute);
        time->wSecond = static_cast<WORD>(second);
        time->wMilliseconds = static_cast<WORD>(msec);
    }
    if (status)
        *status = m_updateStatus;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDataLinkImp::setUpdateStatus(const wchar_t *status)
{
    (void)assertWriteEnabled(true, true);
    m_updateStatus = dataLinkText(status);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDataLinkImp::update(KtDb::UpdateDirection, KtDb::UpdateOption)
{
    return Tavo::eNotImplementedYet;
}

bool KtDbDataLinkImp::isValid() const
{
    assertReadEnabled();
    return true;
}

// Appends to the caller's array without emptying it first. The return value counts this link's
// targets and not the array: with 2 ids already in the array and 3 targets, the array ends with 5
// and the result is 3.
int KtDbDataLinkImp::getTargets(KtArray<KtDbObjectId> &targets) const
{
    assertReadEnabled();
    targets.append(m_targets);
    return m_targets.length();
}

Tavo::ErrorStatus KtDbDataLinkImp::getSourceFiles(KtDb::DataLinkGetSourceContext,
                                                  KtArray<KtString> &) const
{
    assertReadEnabled();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDataLinkImp::repathSourceFiles(const wchar_t *, KtDb::PathOption)
{
    return Tavo::eNotImplementedYet;
}

// A linear search with an exact, case-sensitive comparison through compare. A null argument and an
// unknown key both give eInvalidInput, and value is left untouched in either case.
Tavo::ErrorStatus KtDbDataLinkImp::getCustomData(const wchar_t *key, KtValue *value) const
{
    assertReadEnabled();
    if (!key || !value)
        return Tavo::eInvalidInput;
    for (int i = 0; i < m_customData.length(); ++i) {
        if (m_customData[i].m_key.compare(key) == 0) {
            *value = m_customData[i].m_value;
            return Tavo::eOk;
        }
    }
    return Tavo::eInvalidInput;
}

// Replaces the value when the key exists and appends a new entry otherwise, so keys added through
// this method stay unique and getCustomData finds the one entry there is. A null value is refused
// and does not delete the entry.
Tavo::ErrorStatus KtDbDataLinkImp::setCustomData(const wchar_t *key, const KtValue *value)
{
    // The arguments are tested before the write assertion, so a refused call does not mark the
    // object as modified.
    if (!key || !value)
        return Tavo::eInvalidInput;
    (void)assertWriteEnabled(true, true);
    for (int i = 0; i < m_customData.length(); ++i) {
        if (m_customData[i].m_key.compare(key) == 0) {
            m_customData[i].m_value = *value;
            return Tavo::eOk;
        }
    }
    KtDbCustomData entry;
    entry.m_key = key;
    entry.m_value = *value;
    m_customData.append(entry);
    return Tavo::eOk;
}

// Splits a stored date into the item order used by both file formats: year, month, day, hour,
// minute, second, millisecond, zero. 15 March 2024 at 14:30:05.250 becomes 2024, 3, 15, 14, 30, 5,
// 250, 0. The two functions below undo this by position, so the order must match theirs.
void KtDbDataLinkImp::setDateTimeToBuffer(std::int32_t julianDay, std::int32_t msecs,
                                          KtArray<std::int16_t> &buffer)
{
    KtDbDate date;
    date.setJulianDate(julianDay, msecs);
    short month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0, msec = 0;
    date.getDate(month, day, year);
    date.getTime(hour, minute, second, msec);
    // The callers pass an array with room for eight items but a logical length of zero. The length
    // has to be set before items are stored by index, and the callers loop over it afterwards.
    buffer.setLogicalLength(kDataLinkDateItems);
    const std::int16_t items[kDataLinkDateItems] = {year,   month,  day,  hour,
                                                    minute, second, msec, 0};
    for (int i = 0; i < kDataLinkDateItems; ++i)
        buffer[i] = items[i];
}

// Takes items 3 to 6 and returns milliseconds past midnight: 14, 30, 5, 250 gives 52205250. Fewer
// than seven items give 0, which is also the result for midnight.
std::int32_t KtDbDataLinkImp::getTimeFromBuffer(const KtArray<std::int16_t> &buffer)
{
    if (buffer.length() < 7)
        return 0;
    KtDbDate date;
    date.setTime(buffer[3], buffer[4], buffer[5], buffer[6]);
    return date.msecsPastMidnight();
}

// Needs just the first three items, so a buffer too short for the time can still give a day. Fewer
// than three give 0.
std::int32_t KtDbDataLinkImp::getJulianDayFromBuffer(const KtArray<std::int16_t> &buffer)
{
    if (buffer.length() < 3)
        return 0;
    KtDbDate date;
    // setDate takes month, day, year while the buffer starts with the year, hence the indexes 1,
    // 2, 0.
    date.setDate(buffer[1], buffer[2], buffer[0]);
    return date.julianDay();
}

// Reads the fields in exactly the order in which dwgOutFields writes them. The record carries no
// field tags, so a change to one method must be made in the other too, or every later field is
// read from the wrong place.
Tavo::ErrorStatus KtDbDataLinkImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbImpObject::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->readString(m_dataAdapterId);
    (void)filer->readString(m_description);
    (void)filer->readString(m_toolTip);
    (void)filer->readString(m_connectionString);
    (void)filer->readInt32(&m_option);
    (void)filer->readInt32(&m_updateOption);
    (void)filer->readInt32(&m_updateDirection);
    KtArray<std::int16_t> buffer(kDataLinkDateItems, 8);
    buffer.setLogicalLength(kDataLinkDateItems);
    for (int i = 0; i < kDataLinkDateItems; ++i) {
        // The item is read into a local that starts at zero, so a read that stores nothing leaves
        // a zero in the buffer and not an undefined value.
        short item = 0;
        (void)filer->readInt16(&item);
        buffer[i] = item;
    }
    m_updateJulianDay = getJulianDayFromBuffer(buffer);
    m_updateMsecs = getTimeFromBuffer(buffer);
    (void)filer->readInt32(&m_reserved);
    (void)filer->readString(m_updateStatus);
    int count = 0;
    (void)filer->readInt32(&count);
    // The results of the reads above are dropped, so the filer's status is asked once here, before
    // count is allowed to steer the loop below.
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    // Counts come from the record: what they announce must fit in what is left of it.
    if (!KtDbDwgFilerUtil::idsMayFollow(filer, count)) {
        // The error is stored in the filer as well as returned, so that code which looks at the
        // filer's status afterwards sees the failure too.
        filer->setFilerStatus(Tavo::eDwgObjectImproperlyRead);
        return Tavo::eDwgObjectImproperlyRead;
    }
    // Empties the list, since the object may already hold targets when it is read again, and the
    // loop appends.
    m_targets.setLogicalLength(0);
    for (int i = 0; i < count; ++i) {
        KtDbSoftPointerId id;
        if (filer->readSoftPointerId(&id) != Tavo::eOk)
            return filer->filerStatus();
        m_targets.append(id);
    }
    KtDbHardOwnershipId owned;
    (void)filer->readHardOwnershipId(&owned);
    m_ownedObject = owned;
    // The bit comes from the option word read at the start of this same record, so m_option must
    // be read before this point. Without the bit there is no block in the record, and trying to
    // read one would run into whatever follows.
    if ((m_option & kDataLinkCustomDataOption) != 0)
        (void)dwgInCUSTOMDATA(filer, m_customData);
    return filer->filerStatus();
}

// The counterpart of dwgInFields, field for field. The target count goes out just before the
// target ids, because the reader needs it to know where the ids end and the owned object begins.
Tavo::ErrorStatus KtDbDataLinkImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbImpObject::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(m_dataAdapterId);
    (void)filer->writeString(m_description);
    (void)filer->writeString(m_toolTip);
    (void)filer->writeString(m_connectionString);
    (void)filer->writeInt32(m_option);
    (void)filer->writeInt32(m_updateOption);
    (void)filer->writeInt32(m_updateDirection);
    KtArray<std::int16_t> buffer(kDataLinkDateItems, 8);
    // Sets the buffer's length to eight as well as its contents, so the loop below writes the
    // eight items the reader expects.
    setDateTimeToBuffer(m_updateJulianDay, m_updateMsecs, buffer);
    for (int i = 0; i < buffer.length(); ++i)
        (void)filer->writeInt16(buffer[i]);
    (void)filer->writeInt32(m_reserved);
    (void)filer->writeString(m_updateStatus);
    (void)filer->writeInt32(m_targets.length());
    for (int i = 0; i < m_targets.length(); ++i)
        (void)filer->writeSoftPointerId(KtDbSoftPointerId(m_targets[i]));
    (void)filer->writeHardOwnershipId(KtDbHardOwnershipId(m_ownedObject));
    if ((m_option & kDataLinkCustomDataOption) != 0)
        (void)dwgOutCUSTOMDATA(filer, m_customData);
    return Tavo::eOk;
}

// Reads tagged groups in whatever order they come. Fields whose group is absent keep their
// previous values, except the targets and the update time, which are collected in locals and
// stored after the loop.
Tavo::ErrorStatus KtDbDataLinkImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbImpObject::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Without the link's own subclass marker there is nothing to take in. That counts as success,
    // and the link keeps the values it has.
    if (!filer->atSubclassData(kDataLinkSubclass))
        return Tavo::eOk;
    KtArray<std::int16_t> buffer(kDataLinkDateItems, 8);
    buffer.setLogicalLength(kDataLinkDateItems);
    // Date groups may be absent, so the items start at zero and are not left undefined.
    for (int i = 0; i < kDataLinkDateItems; ++i)
        buffer[i] = 0;
    KtArray<KtDbObjectId> targets(0, 8);
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        // Copied out of rb because the switch and the range test in the default branch both use
        // it.
        const int code = rb.restype;
        switch (code) {
        case 1:
            m_dataAdapterId = dataLinkText(rb.resval.rstring);
            break;
        // The option words are 32-bit; a 16-bit read would lose their high bits.
        case 90:
            m_option = rb.resval.rlong;
            break;
        case 91:
            m_updateOption = rb.resval.rlong;
            break;
        case 92:
            m_updateDirection = rb.resval.rlong;
            break;
        case 93:
            m_reserved = rb.resval.rlong;
            break;
        case 300:
            m_description = dataLinkText(rb.resval.rstring);
            break;
        case 301:
            m_toolTip = dataLinkText(rb.resval.rstring);
            break;
        case 302:
            m_connectionString = dataLinkText(rb.resval.rstring);
            break;
        case 304:
            m_updateStatus = dataLinkText(rb.resval.rstring);
            break;
        // Group 305 opens the custom data block, and the rest of the block is read by
        // dxfInCUSTOMDATA from the same filer. The writer strips the option bit from group 90, so
        // it is set again here. This relies on 90 coming before 305, as dxfOutFields writes them,
        // because case 90 replaces the whole word.
        case 305:
            if (dataLinkText(rb.resval.rstring).compare(L"CUSTOMDATA") == 0) {
                (void)dxfInCUSTOMDATA(filer, m_customData);
                m_option |= kDataLinkCustomDataOption;
            }
            break;
        // One target per group. The length of the list comes from the number of 330 groups, so
        // group 94, the written count, falls through to the default branch and is ignored.
        case 330: {
            KtDbObjectId id;
            (void)ktdbGetObjectId(id, rb.resval.rlname);
            targets.append(id);
            break;
        }
        case 360: {
            KtDbObjectId id;
            (void)ktdbGetObjectId(id, rb.resval.rlname);
            m_ownedObject = id;
            break;
        }
        default:
            // Groups 170 to 177 map to items 0 to 7: group 172 is stored in buffer[2], the day.
            // Any other unknown group is skipped.
            if (code >= 170 && code < 170 + kDataLinkDateItems)
                buffer[code - 170] = rb.resval.rint;
            break;
        }
    }
    // Replaces the old list as a whole, so reading into a link that already has targets does not
    // mix the two sets. A file without 330 groups leaves the link with no targets.
    m_targets = targets;
    m_updateJulianDay = getJulianDayFromBuffer(buffer);
    m_updateMsecs = getTimeFromBuffer(buffer);
    return Tavo::eOk;
}

// Writes the same data as dwgOutFields under group codes. The custom data block comes last, after
// group 90, which the reader depends on when it restores the option bit.
Tavo::ErrorStatus KtDbDataLinkImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbImpObject::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, kDataLinkSubclass);
    (void)filer->writeString(1, m_dataAdapterId);
    (void)filer->writeString(300, m_description);
    (void)filer->writeString(301, m_toolTip);
    (void)filer->writeString(302, m_connectionString);
    // The file tells by the custom data block whether there are custom data.
    (void)filer->writeInt32(90, m_option & ~kDataLinkCustomDataOption);
    (void)filer->writeInt32(91, m_updateOption);
    (void)filer->writeInt32(92, m_updateDirection);
    KtArray<std::int16_t> buffer(kDataLinkDateItems, 8);
    setDateTimeToBuffer(m_updateJulianDay, m_updateMsecs, buffer);
    for (int i = 0; i < buffer.length(); ++i)
        (void)filer->writeInt16(static_cast<short>(170 + i), buffer[i]);
    (void)filer->writeInt32(93, m_reserved);
    (void)filer->writeString(304, m_updateStatus);
    (void)filer->writeInt32(94, m_targets.length());
    for (int i = 0; i < m_targets.length(); ++i)
        (void)filer->writeObjectId(330, m_targets[i]);
    (void)filer->writeObjectId(360, m_ownedObject);
    // The text written here is what dxfInFields compares with before it reads the block, so it
    // must stay the same in both places.
    if ((m_option & kDataLinkCustomDataOption) != 0) {
        (void)filer->writeString(305, L"CUSTOMDATA");
        (void)dxfOutCUSTOMDATA(filer, m_customData);
    }
    return Tavo::eOk;
}

// ---- the manager -----------------------------------------------------------------------------

KtDbDataLinkManager::KtDbDataLinkManager() = default;

KtDbDataLinkManager::~KtDbDataLinkManager() = default;

// The manager keeps no links. The methods that return a status answer eNotApplicable and leave
// their output arguments untouched, so callers must test the status before they use an id or a
// pointer.
Tavo::ErrorStatus KtDbDataLinkManager::createDataLink(const wchar_t *, const wchar_t *,
                                                      const wchar_t *, const wchar_t *,
                                                      KtDbObjectId &)
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus KtDbDataLinkManager::getDataLink(const wchar_t *, KtDbObjectId &) const
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus KtDbDataLinkManager::getDataLink(const wchar_t *, KtDbDataLink *&,
                                                   KtDb::OpenMode) const
{
    return Tavo::eNotApplicable;
}

// Zero agrees with the array overload below, which appends nothing and also returns 0, so a loop
// over the manager's links simply does not run.
int KtDbDataLinkManager::dataLinkCount() const
{
    return 0;
}

int KtDbDataLinkManager::getDataLink(KtArray<KtDbObjectId> &) const
{
    return 0;
}

Tavo::ErrorStatus KtDbDataLinkManager::addDataLink(KtDbDataLink *)
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus KtDbDataLinkManager::addDataLink(KtDbDataLink *, KtDbObjectId &)
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus KtDbDataLinkManager::removeDataLink(const wchar_t *, KtDbObjectId &)
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus KtDbDataLinkManager::removeDataLink(const KtDbObjectId &)
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus KtDbDataLinkManager::update(const KtArray<KtDbObjectId> &, KtDb::UpdateDirection,
                                              KtDb::UpdateOption)
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus KtDbDataLinkManager::update(KtDb::UpdateDirection, KtDb::UpdateOption)
{
    return Tavo::eNotApplicable;
}
