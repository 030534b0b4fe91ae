// Extended-data blocks: look-up and replacement, item-form conversion, DWG and DXF forms.
#include "KtDbXData.h"

#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbImpObject.h"
#include "KtDbObject.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "KtDbXDataIterator.h"
#include "KtDbXDataIteratorImp.h"
#include "KtDbXDataNames.h"
#include "PvDbCaughtStatus.h"
#include "PvException.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Packs extended data into one byte buffer of blocks laid end to end, each a header that tells the
// application and a length, followed by the item bytes. Headers hold either object ids or
// application names, the same for the whole buffer (m_appIds), and the items have one of two forms
// (m_preR21). nextItem walks the blocks, setNextItem writes or replaces one through itemResize,
// and DXF and DWG input and output build on these. Item::data points into the buffer, so a pointer
// taken before a resize is stale after it.
KTRX_DEFINE_CLASS(KtDbXData, KtRxObject, L"KtDbXData", L"VuRuVuvuvu", 0, 0, 0, nullptr, nullptr,
                  nullptr)

namespace {

constexpr unsigned kXdIdHeader = 10; // 8-byte id, 2-byte length

// Low byte first whatever the machine's byte order: the bytes 0x34 0x12 give 0x1234. It also works
// at odd addresses, which headers can have because item lengths are not rounded up.
std::uint16_t xdbGetU16(const unsigned char *p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Bits above the low 16 are lost, so callers must pass a value below 65536.
void xdbPutU16(unsigned char *p, unsigned value)
{
    p[0] = static_cast<unsigned char>(value);
    p[1] = static_cast<unsigned char>(value >> 8);
}

// Handle 2F gives the name _APP2F. The buffer takes the 16 hexadecimal digits of a 64-bit handle
// and the closing zero.
KtString xdbHandleAppName(const KtDbHandle &handle)
{
    wchar_t text[17];
    handle.getIntoAsciiBuffer(text);
    KtString name(L"_APP");
    name.append(text);
    return name;
}

// Picks the item form for dwgIn and dwgOut. The version starts at zero, so a filer that leaves it
// unset counts as pre-R21.
bool xdbIsVersionPreR21(const KtDbDwgFiler *filer)
{
    KtDb::KtDbDwgVersion version{};
    KtDb::MaintenanceReleaseVersion release{};
    (void)filer->dwgVersion(version, release);
    return static_cast<int>(version) < 26;
}

} // namespace

// Item.

KtDbObjectId KtDbXData::Item::getAppId(KtDbDatabase *db)
{
    // The id found by name is kept in the item, so later calls skip the look-up. An id that is
    // already set wins over the name.
    if (appId.isNull() && db && !appName.isEmpty())
        appId = KtDbXDataNames::current().regAppId(db, appName.kwszPtr());
    return appId;
}

// A failed look-up gives an empty string, which the search by id takes as not found.
KtString KtDbXData::Item::getRegAppName(KtDbObjectId id)
{
    KtString name;
    if (!KtDbXDataNames::current().regAppName(id, name))
        name.setEmpty();
    return name;
}

// Name-headed blocks bring their name along; id-headed ones leave appName empty, so it is looked
// up from the id.
KtString KtDbXData::Item::name() const
{
    return appName.isEmpty() ? getRegAppName(appId) : appName;
}

// The iterator works on the owner's whole buffer, limited to this item: data 10 bytes into the
// buffer with a length of 20 is read from 10 to 30. The caller deletes it. An item that neither
// nextItem nor setNextItem has filled has no owner and gives null.
KtDbXDataIterator *KtDbXData::Item::getReadIterator(bool treatLayerNameAsHandle) const
{
    if (!owner)
        return nullptr;
    auto *it = new KtDbXDataIterator(owner->isInR15Format());
    const unsigned start = data ? static_cast<unsigned>(data - owner->m_data.asArrayPtr()) : 0;
    it->init(&owner->m_data, start, start + length);
    it->setTreatLayerNameAsHandle(treatLayerNameAsHandle);
    return it;
}

// The block.

KtDbXData::KtDbXData() : m_data(0, 8) {}

KtDbXData::KtDbXData(const KtDbXData &other)
    : KtRxObject(),
      m_data(other.m_data),
      m_appIds(other.m_appIds),
      m_preR21(other.m_preR21),
      m_pDb(other.m_pDb)
{}

KtDbXData &KtDbXData::operator=(const KtDbXData &other)
{
    if (this != &other) {
        m_data = other.m_data;
        m_appIds = other.m_appIds;
        m_preR21 = other.m_preR21;
        m_pDb = other.m_pDb;
    }
    return *this;
}

KtDbXData::~KtDbXData() = default;

// Size of the block at offset with its header, or 0 outside the buffer. With ids, 20 item bytes
// make 30. With names, ABCD takes s = 20 bytes (four characters and a zero, four bytes each), so
// the block has 2 + 20 + 2 + 20 = 44. A block whose header is cut off counts as reaching to the
// end of the buffer.
unsigned KtDbXData::itemSize(int offset) const
{
    const unsigned length = static_cast<unsigned>(m_data.length());
    if (offset < 0 || static_cast<unsigned>(offset) >= length)
        return 0;
    const unsigned at = static_cast<unsigned>(offset);
    const unsigned char *p = m_data.asArrayPtr() + at;
    unsigned size;
    if (m_appIds) {
        size = at + kXdIdHeader <= length ? kXdIdHeader + xdbGetU16(p + 8) : length - at;
    } else {
        // When not even the name length fits, s becomes the buffer length; the next test then
        // fails and the size is the rest of the buffer.
        const unsigned s = at + 2 <= length ? xdbGetU16(p) : length;
        size = at + 4 + s <= length ? s + 4 + xdbGetU16(p + 2 + s) : length - at;
    }
    // A block never runs past the buffer.
    return std::min(size, length - at);
}

// The size an item would take in this buffer's header form. It has to match what setNextItem
// writes: 4 bytes for each character, 4 for the closing zero and 2 for each of the two lengths.
unsigned KtDbXData::itemSize(const Item &item) const
{
    if (m_appIds)
        return kXdIdHeader + item.length;
    return 4u * static_cast<unsigned>(item.name().length()) + 8u + item.length;
}

// Reads the block at offset and moves offset to the one after it. A header or item area that
// overruns the buffer gives false with offset unmoved, so loops end at damaged bytes. At the end
// of the buffer the item keeps its former content.
bool KtDbXData::nextItem(int &offset, Item &item)
{
    const unsigned length = static_cast<unsigned>(m_data.length());
    if (offset < 0 || static_cast<unsigned>(offset) >= length)
        return false;
    const unsigned at = static_cast<unsigned>(offset);
    unsigned char *p = m_data.asArrayPtr() + at;
    item = Item();
    item.owner = this;
    if (m_appIds) {
        if (at + kXdIdHeader > length)
            return false;
        // Copied bytewise, because a block can start at an address that is not aligned for an id.
        std::memcpy(static_cast<void *>(&item.appId), p, sizeof(KtDbObjectId));
        item.length = xdbGetU16(p + 8);
        item.data = p + kXdIdHeader;
    } else {
        if (at + 2 > length)
            return false;
        const unsigned s = xdbGetU16(p);
        if (at + 4 + s > length)
            return false;
        std::vector<wchar_t> chars;
        // Characters are stored as 32-bit units whatever the size of wchar_t. The walk ends at the
        // stored zero or after s bytes, and a closing zero is added in both cases.
        for (unsigned i = 0; i + 4 <= s; i += 4) {
            std::uint32_t c;
            std::memcpy(&c, p + 2 + i, sizeof c);
            if (c == 0)
                break;
            chars.push_back(static_cast<wchar_t>(c));
        }
        chars.push_back(0);
        item.appName = chars.data();
        item.length = xdbGetU16(p + 2 + s);
        item.data = p + 4 + s;
    }
    if (static_cast<unsigned>(item.data - m_data.asArrayPtr()) + item.length > length)
        return false;
    offset = static_cast<int>(at + itemSize(offset));
    return true;
}

// Makes the block at offset size bytes long, moves what follows and returns the block's start, or
// null when nothing is left there. Growing a 30-byte block at offset 10 to 44 in a buffer of 100
// gives 114 bytes, and the bytes from 10 on move to 24. The old content does not keep its place,
// so the caller writes header and items anew.
unsigned char *KtDbXData::itemResize(int offset, unsigned size)
{
    const unsigned length = static_cast<unsigned>(m_data.length());
    if (offset < 0)
        return nullptr;
    const unsigned at = std::min(static_cast<unsigned>(offset), length);
    const unsigned old = itemSize(static_cast<int>(at));
    if (size < old) {
        if (size == 0 && at + old >= length) {
            m_data.setLogicalLength(static_cast<int>(at));
        } else {
            unsigned char *bytes = m_data.asArrayPtr();
            const unsigned cut = old - size;
            std::memmove(bytes + at, bytes + at + cut, length - at - cut);
            m_data.setLogicalLength(static_cast<int>(length - cut));
        }
    } else if (size > old) {
        const unsigned more = size - old;
        m_data.setLogicalLength(static_cast<int>(length + more));
        // Fetched after the length has changed, since growing may move the array's storage.
        unsigned char *bytes = m_data.asArrayPtr();
        std::memmove(bytes + at + more, bytes + at, length - at);
        std::memset(bytes + at, 0xCD, more);
    }
    if (at >= static_cast<unsigned>(m_data.length()))
        return nullptr;
    return m_data.asArrayPtr() + at;
}

// Replaces the block at offset, or appends one when offset is the end or out of range; an item of
// length 0 removes the block. Refusals come before the resize, so an error leaves the blocks as
// they were. On success offset lies past the new block and item.data is the stored copy.
Tavo::ErrorStatus KtDbXData::setNextItem(int &offset, Item &item, KtDbDatabase *db)
{
    if (item.length > kMaxAppData)
        return Tavo::eXdataSizeExceeded;
    // The header form is chosen while the buffer is empty and then holds for all blocks, since
    // nothing in the bytes tells which form they have.
    if (m_data.isEmpty())
        m_appIds = db != nullptr;
    if (offset < 0 || offset > m_data.length())
        offset = m_data.length();
    if (item.length == 0) {
        if (offset < m_data.length())
            (void)itemResize(offset, 0);
        return Tavo::eOk;
    }
    KtDbObjectId appId;
    KtString name;
    if (m_appIds) {
        appId = item.getAppId(db ? db : m_pDb);
        if (appId.isNull())
            return Tavo::eRegappIdNotFound;
    } else {
        name = item.name();
    }
    if (!m_pDb && db)
        m_pDb = db;
    // Items that lie in this buffer move when it is resized.
    std::vector<unsigned char> copy;
    const unsigned char *source = item.data;
    if (source && source >= m_data.asArrayPtr() && source < m_data.asArrayPtr() + m_data.length()) {
        copy.assign(source, source + item.length);
        source = copy.data();
    }
    unsigned header;
    if (m_appIds) {
        header = kXdIdHeader;
        unsigned char *p = itemResize(offset, header + item.length);
        std::memcpy(p, static_cast<const void *>(&appId), sizeof appId);
        xdbPutU16(p + 8, item.length);
    } else {
        const unsigned chars = static_cast<unsigned>(name.length());
        // s counts the closing zero too: for ABCD it is 4 * 4 + 4 = 20, and the whole header has
        // 24 bytes.
        const unsigned s = 4 * chars + 4;
        header = s + 4;
        unsigned char *p = itemResize(offset, header + item.length);
        xdbPutU16(p, s);
        const wchar_t *text = name.kwszPtr();
        for (unsigned i = 0; i <= chars; ++i) {
            const std::uint32_t c = i < chars ? static_cast<std::uint32_t>(text[i]) : 0;
            std::memcpy(p + 2 + 4 * i, &c, sizeof c);
        }
        xdbPutU16(p + 2 + s, item.length);
    }
    unsigned char *items = m_data.asArrayPtr() + offset + header;
    if (source)
        std::memcpy(items, source, item.length);
    item.data = items;
    item.owner = this;
    offset += static_cast<int>(header + item.length);
    return Tavo::eOk;
}

KtString KtDbXData::blockName(int offset) const
{
    Item item;
    int at = offset;
    if (!const_cast<KtDbXData *>(this)->nextItem(at, item))
        return KtString();
    return item.name();
}

// Gives the offset of the first block with that name, compared without case, or the buffer length
// if there is none. The result can go straight to setNextItem, which then replaces or appends.
int KtDbXData::find(const wchar_t *name) const
{
    int offset = 0;
    Item item;
    while (offset < m_data.length()) {
        const int at = offset;
        if (!const_cast<KtDbXData *>(this)->nextItem(offset, item))
            break;
        if (name && item.name().compareNoCase(name) == 0)
            return at;
    }
    return m_data.length();
}

bool KtDbXData::find(const wchar_t *name, Item &item)
{
    int offset = find(name);
    // A name that was not found gives the buffer length, at which nextItem returns false.
    return nextItem(offset, item);
}

bool KtDbXData::find(const KtDbObjectId &appId, Item &item, KtDbDatabase *db)
{
    // Name-headed blocks hold no ids, so the search goes by the registered name of the id.
    if (!m_appIds) {
        const KtString name = Item::getRegAppName(appId);
        return !name.isEmpty() && find(name.kwszPtr(), item);
    }
    int offset = 0;
    while (nextItem(offset, item)) {
        if (item.getAppId(db) == appId)
            return true;
    }
    return false;
}

// The database can be set once: the same one is accepted again, another is refused, as the ids in
// the headers belong to one database.
Tavo::ErrorStatus KtDbXData::setDatabase(KtDbDatabase *db)
{
    if (m_pDb)
        return m_pDb == db ? Tavo::eOk : Tavo::eWrongDatabase;
    if (!db)
        return Tavo::eNoDatabase;
    m_pDb = db;
    return Tavo::eOk;
}

// The item form stays as it was; the header form is chosen anew by setNextItem, since the buffer
// is empty.
void KtDbXData::clear()
{
    m_data.setLogicalLength(0);
    m_pDb = nullptr;
}

void KtDbXData::reviveApplications()
{
    if (!m_appIds)
        return;
    // The copy's applications are in use again: records erased meanwhile come back.
    int offset = 0;
    Item item;
    while (nextItem(offset, item)) {
        KtDbStub *stub = item.appId;
        if (!stub || !stub->isSet(KtDbStub::kErased))
            continue;
        stub->clearBits(KtDbStub::kErased);
        if (KtDbStub *end = stub->resolved())
            end->setBits(KtDbStub::kModified);
    }
}

// Plain assignment copies the members only; this also revives the erased application records that
// the copy refers to.
Tavo::ErrorStatus KtDbXData::copyFrom(const KtRxObject *other)
{
    const KtDbXData *source = KtDbXData::cast(other);
    if (!source)
        return Tavo::eWrongObjectType;
    *this = *source;
    reviveApplications();
    return Tavo::eOk;
}

// Rewrites the items of each block: a reader in the old form hands them one by one to a writer in
// the new form, and the results gather in a second set of blocks that replaces the buffer at the
// end. A block left without items is not carried over, because setNextItem stores nothing for
// length 0.
void KtDbXData::convertToFormat(bool preR21, KtDbDatabase *db)
{
    if (m_preR21 == preR21)
        return;
    KtDbXData converted;
    converted.m_preR21 = preR21;
    // Name-headed blocks stay so: their applications need no record.
    KtDbDatabase *storeDb = m_appIds ? (db ? db : m_pDb) : nullptr;
    KtArray<unsigned char> work;
    int offset = 0;
    Item item;
    while (nextItem(offset, item)) {
        KtDbXDataIterator reader(m_preR21);
        const unsigned start = static_cast<unsigned>(item.data - m_data.asArrayPtr());
        reader.init(&m_data, start, start + item.length);
        work.setLogicalLength(0);
        KtDbXDataIterator writer(preR21);
        writer.init(&work, 0, KtDbXDataIteratorImp::kNoEnd);
        // Items travel without database: layer references keep their handles exactly.
        while (!reader.atEndOfApp()) {
            resbuf *rb = reader.readItem(nullptr);
            if (!rb)
                break;
            (void)writer.writeItem(rb, nullptr);
            (void)ktutRelRb(rb);
        }
        Item out;
        out.appId = item.appId;
        out.appName = item.appName;
        // Oversized results are skipped just below, so a clamped length is never stored.
        out.length = static_cast<std::uint16_t>(std::min<int>(work.length(), kMaxAppData));
        out.data = work.asArrayPtr();
        if (work.length() > static_cast<int>(kMaxAppData))
            continue; // the 2007 form of long texts may not fit: the block is dropped
        int end = converted.m_data.length();
        (void)converted.setNextItem(end, out, storeDb);
    }
    // The second set got a database only through storeDb, so the block's own is kept here. The
    // header form is taken over only if there are blocks it describes.
    KtDbDatabase *keep = m_pDb ? m_pDb : db;
    m_data = converted.m_data;
    m_appIds = converted.m_data.isEmpty() ? m_appIds : converted.m_appIds;
    m_preR21 = preR21;
    m_pDb = keep;
}

// Each round takes a name from the 1001 group, collects the items in work until the next
// application starts, and stores them under that name. An application that occurs again replaces
// its earlier block, and one without items removes it, by the rules of find and setNextItem.
Tavo::ErrorStatus KtDbXData::dxfIn(KtDbDxfFiler *filer)
{
    if (!filer)
        return Tavo::eNullPtr;
    if (!filer->atExtendedData())
        return filer->filerStatus();
    const KtDbXDataNames &names = KtDbXDataNames::current();
    KtDbDatabase *db = filer->database();
    // Without a table of registered applications no ids can be had; with a null database
    // setNextItem gives an empty buffer name headers.
    if (db && !names.hasRegAppTable(db))
        db = nullptr;
    if (db && !m_pDb)
        m_pDb = db;
    // Switched back on after the loop, which is left by break and not by return so that this is
    // reached.
    filer->haltAtClassBoundries(false);
    KtArray<unsigned char> work;
    while (filer->atExtendedData() && filer->filerStatus() == Tavo::eOk) {
        work.setLogicalLength(0);
        KtDbXDataIterator items(m_preR21);
        items.init(&work, 0, KtDbXDataIteratorImp::kNoEnd);
        resbuf group{};
        KtString name;
        if (filer->readResBuf(&group) == Tavo::eOk && group.restype == 1001 && group.resval.rstring)
            name = group.resval.rstring;
        if (filer->filerStatus() != Tavo::eOk)
            break;
        while (!filer->atEndOfObject() && !filer->atExtendedData()
               && filer->filerStatus() == Tavo::eOk) {
            // For this filer type the next group is read and put back to see its code: one below
            // 1000 is no extended data and ends the items.
            if (filer->filerType() == 3) {
                resbuf peek{};
                if (filer->readResBuf(&peek) != Tavo::eOk)
                    break;
                (void)filer->pushBackItem();
                if (peek.restype < 1000)
                    break;
            }
            (void)items.dxfInItem(filer);
        }
        if (work.length() > static_cast<int>(kMaxAppData))
            continue;
        Item item;
        item.appName = name;
        item.length = static_cast<std::uint16_t>(work.length());
        item.data = work.asArrayPtr();
        // An application that has no record yet is registered, as DWG input does.
        if (db && item.length != 0 && !name.isEmpty()
            && names.regAppId(db, name.kwszPtr()).isNull()) {
            KtDbObjectId added;
            (void)names.addRegApp(db, name.kwszPtr(), added);
            item.appId = added;
        }
        int offset = find(name.kwszPtr());
        (void)setNextItem(offset, item, db);
    }
    filer->haltAtClassBoundries(true);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbXData::dxfOut(KtDbDxfFiler *filer) const
{
    if (!filer)
        return Tavo::eNullPtr;
    // nextItem is not const because an item gives write access to the buffer; nothing is changed
    // here.
    auto *self = const_cast<KtDbXData *>(this);
    int offset = 0;
    Item item;
    while (self->nextItem(offset, item)) {
        (void)filer->writeString(1001, item.name());
        KtDbXDataIterator *items = item.getReadIterator(false);
        bool written = true;
        while (!items->atEndOfApp()) {
            if (!items->dxfOutItem(filer)) {
                written = false;
                break;
            }
        }
        // Freed before the status is looked at, so the early return does not leak it.
        delete items;
        if (!written)
            return Tavo::eNotImplementedYet;
    }
    return Tavo::eOk;
}

// The caller has read the length of the first block already. It is taken as unsigned, so -25536
// means 40000.
Tavo::ErrorStatus KtDbXData::dwgIn(KtDbDwgFiler *filer, KtDbDatabase *db, short firstLength)
{
    if (!filer)
        return Tavo::eNullPtr;
    // Item bytes are stored as they are read, without conversion, so the flag has to tell the
    // filer's form.
    m_preR21 = xdbIsVersionPreR21(filer);
    // The filers of files throw on damaged data; an object read ends with a status instead.
    try {
        return dwgInBlocks(filer, db, static_cast<std::uint16_t>(firstLength));
    } catch (const PvException &error) {
        return pvDbCaughtStatus(error, Tavo::eDwgObjectImproperlyRead);
    }
}

// Reads application, item bytes and the length of the next block in turn, until a length is zero.
// Files give the application as a handle; other filers give an id, followed by a name when the id
// is null.
Tavo::ErrorStatus KtDbXData::dwgInBlocks(KtDbDwgFiler *filer, KtDbDatabase *db, unsigned length)
{
    const bool file = filer->filerType() == 0;
    const KtDbXDataNames &names = KtDbXDataNames::current();
    while (length != 0 && filer->filerStatus() == Tavo::eOk) {
        Item item;
        bool skip = length > kMaxAppData;
        if (file) {
            KtDbHandle handle;
            if (filer->readKtDbHandle(&handle) != Tavo::eOk)
                break;
            KtDbObjectId id;
            if (db && !handle.isNull() && db->getKtDbObjectId(id, false, handle) != Tavo::eOk)
                id = KtDbObjectId();
            if (id.isNull()) {
                // The items keep an owner: an application named after the handle.
                item.appName = xdbHandleAppName(handle);
                if (db)
                    (void)names.addRegApp(db, item.appName.kwszPtr(), id);
            }
            item.appId = id;
        } else {
            KtDbHardPointerId id;
            if (filer->readHardPointerId(&id) != Tavo::eOk)
                break;
            item.appId = id;
            if (id.isNull()) {
                KtString name;
                if (filer->readString(name) != Tavo::eOk)
                    break;
                item.appName = name;
            }
        }
        {
            item.length = static_cast<std::uint16_t>(length);
            const int blockAt = m_data.length();
            int offset = blockAt;
            // item.data is still null, so setNextItem only makes room and the bytes are then read
            // straight into the buffer.
            if (!skip && setNextItem(offset, item, db) == Tavo::eOk) {
                if (filer->readBytes(item.data, length) != Tavo::eOk) {
                    m_data.setLogicalLength(blockAt); // what was not read is not kept
                    break;
                }
            } else {
                // Passed over; a block that runs past the data ends the extended data.
                const long long before = filer->tell();
                if (filer->seek(static_cast<int>(length), 1) != Tavo::eOk)
                    break;
                if (filer->tell() != before + static_cast<long long>(length))
                    return Tavo::eEndOfFile;
            }
        }
        unsigned short next = 0;
        if (file) {
            short value = 0;
            if (filer->readInt16(&value) != Tavo::eOk)
                break;
            next = static_cast<unsigned short>(value);
        } else if (filer->readUInt16(&next) != Tavo::eOk) {
            break;
        }
        length = next;
    }
    return filer->filerStatus();
}

// Converts the buffer itself to the filer's form before writing, and it stays in that form
// afterwards. Each block goes out as length, id, a name where needed, and bytes. The zero length
// on which dwgInBlocks stops is not written here.
Tavo::ErrorStatus KtDbXData::dwgOut(KtDbDwgFiler *filer, KtDbDatabase *db)
{
    if (!filer)
        return Tavo::eNullPtr;
    convertToFormat(xdbIsVersionPreR21(filer), db);
    const bool file = filer->filerType() == 0;
    int offset = 0;
    Item item;
    while (nextItem(offset, item)) {
        (void)filer->writeInt16(static_cast<short>(item.length));
        const KtDbObjectId id = item.getAppId(db ? db : m_pDb);
        (void)filer->writeHardPointerId(KtDbHardPointerId(id));
        // dwgInBlocks reads a name under the same condition, so both must change together or the
        // fields after it are misread.
        if (id.isNull() && !file)
            (void)filer->writeString(item.name());
        (void)filer->writeBytes(item.data, item.length);
    }
    return filer->filerStatus();
}

// Does nothing unless both objects are given. When the source has no block at all, the target's
// own is emptied, so old data does not outlive the copy.
void ktdbCopyXData(const KtDbObject *from, KtDbObject *to)
{
    KtDbImpObject *source =
            from ? KtDbSystemInternals::getImpObject(const_cast<KtDbObject *>(from)) : nullptr;
    KtDbImpObject *target = to ? KtDbSystemInternals::getImpObject(to) : nullptr;
    if (!source || !target)
        return;
    if (const KtDbXData *xdata = source->getXDataPtr()) {
        if (xdata->isEmpty())
            return;
        (void)target->setXData(*xdata);
        return;
    }
    if (KtDbXData *own = target->getXDataPtr())
        own->clear();
}
