// Schemas and records of the data-storage section: their stored form, their DXF form, the fixed
// schema set every written section carries and the ACDSDATA section of DXF output.
#include "KtDbDsSchema.h"

#include "KtDbDatabaseDsDataInfo.h"
#include "KtDbDsRecords.h"
#include "KtDbDxfFiler.h"
#include "KtDbHandle.h"
#include "KtDbHandleTable.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayout.h"
#include "KtDbLayoutImp.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "PvException.h"
#include "PvStreamBuf.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

// Schemas and records pass here between memory, a binary segment form (read and write) and DXF
// groups (dxfIn and dxfOut). An item reads its name and type first, and the type then decides how
// its value group is understood and which group code it gets on output. A record read from DXF
// hands its bytes over in endLoading, to the database's data-storage records. Output runs the
// other way: initializeDsSchema builds the fixed schemas, and dxfOut writes them followed by the
// layouts' thumbnails and the stored records.
KTRX_DEFINE_CLASS(Object, KtRxObject, L"Object", L"VuRuVuvuvu", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(Schema, Object, L"Schema", L"Object", 0, 0, 0, makeSchema, nullptr, nullptr)
KTRX_DEFINE_CLASS(Record, Object, L"Record", L"Object", 0, 0, 0, makeRecord, nullptr, nullptr)

KtRxObject *makeRecord()
{
    return new Record;
}

KtRxObject *makeSchema()
{
    return new Schema;
}

// Reads a handle from hexadecimal text, in either letter case. A null or empty text, more than 16
// digits or a foreign character gives false. After a foreign character value still holds the
// digits before it, so the result has to be looked at before value is used.
bool ktdbDsParseHandle(const wchar_t *text, std::uint64_t &value)
{
    value = 0;
    if (!text)
        return false;
    const std::size_t length = std::wcslen(text);
    // Sixteen hexadecimal digits fill the 64 bits exactly; a seventeenth would push the first one
    // out.
    if (length == 0 || length > 16)
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        const wchar_t c = text[i];
        int digit = 0;
        if (c >= L'0' && c <= L'9')
            digit = c - L'0';
        else if (c >= L'A' && c <= L'F')
            digit = c - L'A' + 10;
        else if (c >= L'a' && c <= L'f')
            digit = c - L'a' + 10;
        else
            return false;
        // Each digit moves the earlier ones up four bits: "1F" gives 1, then 1 * 16 + 15 = 31.
        value = (value << 4) | std::uint64_t(digit);
    }
    return true;
}

namespace {

// The next group of the object; a 0 group starts the next object and is left for the reader.
bool dsReadGroup(KtDbDxfFiler *filer, resbuf &rb)
{
    if (filer->readResBuf(&rb) != Tavo::eOk)
        return false;
    // Since the 0 group is put back, a caller that goes on asking meets it again and gets false
    // again. The readers below rely on this: they ask for one field after another without ending
    // at the first miss.
    if (rb.restype == 0) {
        (void)filer->pushBackItem();
        return false;
    }
    return true;
}

// The integer a group carries, by the value kind of its code.
std::int64_t dsGroupInt(const resbuf &rb)
{
    switch (GetResvalTypeFromDxftype(rb.restype)) {
    case RB_SHORT:
        return rb.resval.rint;
    case RB_LONG:
        return rb.resval.rlong;
    case RB_INT64:
        return rb.resval.rint64;
    case RB_REAL:
        // The fraction is cut off, so 2.9 becomes 2. A group that carries text or bytes counts as
        // 0.
        return static_cast<std::int64_t>(rb.resval.rreal);
    default:
        return 0;
    }
}

double dsGroupReal(const resbuf &rb)
{
    // A group of an integer kind is widened instead of refused, so a whole number stored under an
    // integer code still arrives as a real.
    return GetResvalTypeFromDxftype(rb.restype) == RB_REAL ? rb.resval.rreal
                                                           : static_cast<double>(dsGroupInt(rb));
}

KtString dsGroupText(const resbuf &rb)
{
    // A group of another kind, or one without a string, gives an empty text, so callers can assign
    // the result unchecked.
    return GetResvalTypeFromDxftype(rb.restype) == RB_STRING && rb.resval.rstring
                   ? KtString(rb.resval.rstring)
                   : KtString();
}

// The bytes of a 310 group.
void dsAppendChunk(const resbuf &rb, PvBinaryData &bytes)
{
    if (GetResvalTypeFromDxftype(rb.restype) != RB_BINARY || !rb.resval.rbinary.buf
        || rb.resval.rbinary.clen <= 0)
        return;
    const auto *data = reinterpret_cast<const unsigned char *>(rb.resval.rbinary.buf);
    // The bytes are appended, so the consecutive 310 groups of one value join in the order they
    // are read.
    bytes.insert(bytes.end(), data, data + rb.resval.rbinary.clen);
}

// Upper-case hexadecimal without leading zeros, the form ktdbDsParseHandle reads back: 31 becomes
// "1F" and 0 becomes "0". At most 16 digits and the terminator go into the 24 characters.
KtString dsHandleText(std::uint64_t value)
{
    wchar_t text[24];
    std::swprintf(text, 24, L"%llX", static_cast<unsigned long long>(value));
    return KtString(text);
}

SchemaProperty dsProperty(const wchar_t *name, std::uint32_t flags, std::int32_t id,
                          std::uint32_t type)
{
    SchemaProperty property;
    property.m_name = name;
    property.m_flags = flags;
    property.m_nameId = id;
    property.m_type = type;
    return property;
}

// Builds an attribute whose target is given either by schema number (index 0 or more, target null)
// or by name (index -1); SchemaDxfProperty::dxfOut chooses the group it writes by that -1. The
// item's value is set to 1, which is true for a type 1 item.
SchemaDxfProperty dsAttribute(std::int32_t index, const wchar_t *target, std::int32_t schema,
                              const wchar_t *name, std::uint8_t type, short code)
{
    SchemaDxfProperty attribute;
    attribute.m_targetIndex = index;
    attribute.m_targetName = target ? target : L"";
    attribute.m_attributeSchema = schema;
    attribute.m_item.m_name = name;
    attribute.m_item.m_type = type;
    attribute.m_item.m_code = code;
    attribute.m_item.m_int = 1;
    return attribute;
}

} // namespace

// ---- items ----------------------------------------------------------------------------------

void Item::dxfIn(KtDbDxfFiler *filer)
{
    // The name is expected first and the type second, the order dxfOut writes. A field whose group
    // does not come keeps the value it had.
    resbuf rb{};
    if (dsReadGroup(filer, rb) && rb.restype == 2)
        m_name = dsGroupText(rb);
    if (dsReadGroup(filer, rb) && rb.restype == 280)
        m_type = static_cast<std::uint8_t>(dsGroupInt(rb));
}

void Item::dxfOut(KtDbDxfFiler *filer) const
{
    (void)filer->writeString(2, m_name);
    (void)filer->writeInt16(280, m_type);
}

// Reads name, type and then one value group. schemaForm tells the two users apart: types 10 and 15
// are stored differently in a schema's item and in a record's item.
void Item::dxfInValue(KtDbDxfFiler *filer, bool schemaForm)
{
    Item::dxfIn(filer);
    // The value fields are emptied before the value group is looked for, so an item that is read
    // again without one does not keep its old value.
    m_code = 0;
    m_int = 0;
    m_real = 0.0;
    m_text = KtString();
    m_bytes.clear();
    resbuf rb{};
    if (!dsReadGroup(filer, rb))
        return;
    // The code is kept because for type 10 it tells later where the handle is: 161 means the
    // number in m_int, otherwise it is the text in m_text. Both dxfOutValue and Record::endLoading
    // ask for it.
    m_code = rb.restype;
    switch (m_type) {
    case 1:
        m_int = dsGroupInt(rb) == 1 ? 1 : 0;
        break;
    case 2:
    case 3:
    case 4:
    case 7:
    case 8:
        // Only the low 16 bits are kept, as a signed number: 65535 becomes -1.
        m_int = static_cast<std::int16_t>(dsGroupInt(rb));
        break;
    case 5:
    case 9:
        m_int = static_cast<std::int32_t>(dsGroupInt(rb));
        break;
    case 6:
        m_int = dsGroupInt(rb);
        break;
    case 10:
        // A schema's item always carries a number here. A record's item carries one only under
        // 161; under another code, such as the 320 that DataItem writes, it is hexadecimal text.
        if (schemaForm || rb.restype == 161)
            m_int = dsGroupInt(rb);
        else
            m_text = dsGroupText(rb);
        break;
    case 11:
    case 12:
        m_real = dsGroupReal(rb);
        break;
    case 15: {
        // In a schema the type 15 item has no bytes after it: the group just read is dropped and
        // the value stays empty.
        if (schemaForm) {
            m_code = 0;
            break;
        }
        // The count only sizes the collection; the 310 groups that follow are the bytes.
        const std::int64_t expected = dsGroupInt(rb);
        // The reservation ends at 1 << 24 (16777216) bytes, so a wrong count in the file cannot
        // claim a huge block of memory. Longer data still fits, because the collection grows as
        // chunks arrive.
        if (expected > 0)
            m_bytes.reserve(static_cast<std::size_t>(std::min<std::int64_t>(expected, 1 << 24)));
        while (dsReadGroup(filer, rb)) {
            // The first group that is not a 310 already belongs to whatever follows this item, so
            // it is put back for the next reader.
            if (rb.restype != 310) {
                (void)filer->pushBackItem();
                break;
            }
            dsAppendChunk(rb, m_bytes);
        }
        break;
    }
    default:
        // Types 0, 13, 14 and those above 15 have no value form: the group has been consumed, but
        // nothing of it is kept.
        m_code = 0;
        break;
    }
}

// Writes name, type and value. The code comes from the dxfCode table of the calling class; for the
// types whose table entry is 0 the switch writes no value group, so that 0 never reaches the filer
// as a code.
void Item::dxfOutValue(KtDbDxfFiler *filer, short code) const
{
    Item::dxfOut(filer);
    switch (m_type) {
    case 1:
        (void)filer->writeBool(code, m_int == 1);
        break;
    case 2:
    case 4:
    case 8:
        (void)filer->writeInt16(code, static_cast<short>(m_int));
        break;
    case 3:
    case 7:
        (void)filer->writeInt16(code, static_cast<std::int8_t>(m_int));
        break;
    case 5:
    case 9:
        (void)filer->writeInt32(code, static_cast<int>(m_int));
        break;
    case 6:
        (void)filer->writeInt64(code, m_int);
        break;
    case 10:
        // Code 320 is the text form used by records, so a handle that was read as a number under
        // 161 is turned into hexadecimal first. The schema form comes with 163 and writes the
        // number itself.
        if (code != 320)
            (void)filer->writeInt64(code, m_int);
        else
            (void)filer->writeString(code,
                                     m_code == 161 ? dsHandleText(std::uint64_t(m_int)) : m_text);
        break;
    case 11:
    case 12:
        (void)filer->writeDouble(code, m_real);
        break;
    case 15: {
        (void)filer->writeInt32(code, static_cast<int>(m_bytes.size()));
        // A 310 group takes at most 127 bytes, so 300 bytes go out as chunks of 127, 127 and 46.
        // Empty data writes the count 0 and no chunk.
        for (std::size_t at = 0; at < m_bytes.size(); at += 127) {
            hqs_binary chunk;
            chunk.clen = static_cast<short>(std::min<std::size_t>(127, m_bytes.size() - at));
            // The chunk points into m_bytes without a copy; the const is cast away only because
            // the structure's pointer is not const.
            chunk.buf = reinterpret_cast<char *>(const_cast<unsigned char *>(m_bytes.data() + at));
            (void)filer->writeBChunk(310, chunk);
        }
        break;
    }
    default:
        break;
    }
}

short DataItem::dxfCode(std::uint8_t type)
{
    // Type 2 has no code of its own: it is written as the 16-bit group of type 4.
    static const short codes[16] = {0,  291, 70,  281, 70, 92, 160, 282,
                                    71, 93,  320, 41,  40, 0,  0,   94};
    // The type can come straight from a file, so a number past the table gives 0, the same answer
    // as a type without a value.
    return type < 16 ? codes[type] : 0;
}

void DataItem::dxfIn(KtDbDxfFiler *filer)
{
    dxfInValue(filer, false);
}

void DataItem::dxfOut(KtDbDxfFiler *filer) const
{
    dxfOutValue(filer, dxfCode(m_type));
}

// The schema counterpart of DataItem::dxfCode. Its codes differ for every type that has a value
// except 15, which is 94 in both: type 1 is 292 here and 291 in a record.
short SchemaItem::dxfCode(std::uint8_t type)
{
    // Type 2 has no code of its own either: it goes as the 16-bit group of type 4.
    static const short codes[16] = {0,  292, 72,  283, 72, 97, 162, 284,
                                    73, 98,  163, 43,  42, 0,  0,   94};
    return type < 16 ? codes[type] : 0;
}

void SchemaItem::dxfIn(KtDbDxfFiler *filer)
{
    dxfInValue(filer, true);
}

void SchemaItem::dxfOut(KtDbDxfFiler *filer) const
{
    dxfOutValue(filer, dxfCode(m_type));
}

// ---- properties -----------------------------------------------------------------------------

const std::uint32_t SchemaProperty::TypeSize[16] = {0, 0, 2, 1, 2, 4, 8, 1, 2, 4, 8, 4, 8, 0, 0, 0};

// Reads one property; which fields are present depends on the flags, so they come first. write
// puts out the same fields under the same conditions, and a change to one needs the same change in
// the other, or everything after the property is read from the wrong place.
void SchemaProperty::read(PvDsByteReader &in)
{
    m_flags = in.readUInt32();
    m_nameId = static_cast<std::int32_t>(in.readUInt32());
    // Bit 4 marks a property stored without a type. It then has no value size either, and its
    // values are taken as empty further down.
    if (!(m_flags & 4)) {
        m_type = in.readUInt32();
        if (m_type == 14)
            m_size = in.readUInt32();
    }
    // The flags are compared as a whole, not bit by bit: 8 brings m_valueB, 1 brings m_valueA, and
    // a combination such as 9 brings neither.
    if (m_flags == 8)
        m_valueB = in.readUInt32();
    else if (m_flags == 1)
        m_valueA = in.readUInt32();
    const std::uint16_t count = in.readUInt16();
    // An unknown type has no size: its values are taken as empty.
    std::uint32_t size = 0;
    // Type 14 brings its own size from the stream; the other known types take theirs from
    // TypeSize. Type 10 has size 8, so a count of 2 means 16 bytes of values.
    if (!(m_flags & 4))
        size = m_type == 14 ? m_size : m_type < 16 ? TypeSize[m_type] : 0;
    // Values of no size take no bytes, yet each is kept: their count cannot pass the bytes
    // left either, or a few bytes would name a great many of them.
    in.checkRoom(count, size > 0 ? size : 1);
    m_values.assign(count, PvBinaryData());
    if (size > 0) {
        for (PvBinaryData &value : m_values)
            value = in.readData(size);
    }
}

void SchemaProperty::write(PvDsByteWriter &out) const
{
    out.writeUInt32(m_flags);
    out.writeUInt32(static_cast<std::uint32_t>(m_nameId));
    if (!(m_flags & 4)) {
        out.writeUInt32(m_type);
        if (m_type == 14)
            out.writeUInt32(m_size);
    }
    if (m_flags == 8)
        out.writeUInt32(m_valueB);
    else if (m_flags == 1)
        out.writeUInt32(m_valueA);
    out.writeUInt16(static_cast<std::uint16_t>(m_values.size()));
    // No length is written per value: read cuts the bytes by the type's size, so each value must
    // hold exactly that many.
    for (const PvBinaryData &value : m_values)
        out.writeBytes(value.data(), value.size());
}

// Takes name, type and flags by position, without looking at the group codes. The type stands
// before the flags here, the reverse of the binary form, and the name id and the values are not
// carried.
void SchemaProperty::dxfIn(KtDbDxfFiler *filer)
{
    resbuf rb{};
    if (dsReadGroup(filer, rb))
        m_name = dsGroupText(rb);
    if (dsReadGroup(filer, rb))
        m_type = static_cast<std::uint32_t>(dsGroupInt(rb));
    if (dsReadGroup(filer, rb))
        m_flags = static_cast<std::uint32_t>(dsGroupInt(rb));
}

void SchemaProperty::dxfOut(KtDbDxfFiler *filer) const
{
    (void)filer->writeString(2, m_name);
    (void)filer->writeInt16(280, static_cast<short>(m_type));
    (void)filer->writeInt32(91, static_cast<int>(m_flags));
}

void SchemaDxfProperty::dxfIn(KtDbDxfFiler *filer)
{
    resbuf rb{};
    if (!dsReadGroup(filer, rb))
        return;
    if (rb.restype == 1)
        m_targetName = dsGroupText(rb);
    else if (rb.restype == 95)
        m_targetIndex = static_cast<std::int32_t>(dsGroupInt(rb));
    if (dsReadGroup(filer, rb)) {
        // The schema number may be absent. The group read in its place is then the start of the
        // item, and m_item needs it back.
        if (rb.restype == 90)
            m_attributeSchema = static_cast<std::int32_t>(dsGroupInt(rb));
        else
            (void)filer->pushBackItem();
    }
    m_item.dxfIn(filer);
}

void SchemaDxfProperty::dxfOut(KtDbDxfFiler *filer) const
{
    if (m_targetIndex == -1)
        (void)filer->writeString(1, m_targetName);
    else
        (void)filer->writeInt32(95, m_targetIndex);
    (void)filer->writeInt32(90, m_attributeSchema);
    m_item.dxfOut(filer);
}

// ---- schemas --------------------------------------------------------------------------------

void Schema::read(PvDsByteReader &in)
{
    const std::uint16_t indices = in.readUInt16();
    // The count comes from the file, so the 8 bytes per index are checked for before the list is
    // sized by it.
    in.checkRoom(indices, 8);
    m_indexList.resize(indices);
    for (std::int64_t &value : m_indexList)
        value = static_cast<std::int64_t>(in.readUInt64());
    const std::uint16_t properties = in.readUInt16();
    // Every property takes at least its flags, name id and value count.
    in.checkRoom(properties, 10);
    m_properties.resize(properties);
    for (SchemaProperty &property : m_properties)
        property.read(in);
}

void Schema::write(PvDsByteWriter &out) const
{
    out.writeUInt16(static_cast<std::uint16_t>(m_indexList.size()));
    for (std::int64_t value : m_indexList)
        out.writeUInt64(static_cast<std::uint64_t>(value));
    out.writeUInt16(static_cast<std::uint16_t>(m_properties.size()));
    for (const SchemaProperty &property : m_properties)
        property.write(out);
}

// Takes the number and name by position, then the properties and attributes by their opening
// group. These are appended, so the schema should be empty beforehand.
Tavo::ErrorStatus Schema::dxfInFields(KtDbDxfFiler *filer)
{
    resbuf rb{};
    if (dsReadGroup(filer, rb))
        m_number = static_cast<std::int32_t>(dsGroupInt(rb));
    if (dsReadGroup(filer, rb))
        m_name = dsGroupText(rb);
    while (dsReadGroup(filer, rb)) {
        // Group 100 opens another class's data and 1001 extended data; neither belongs to the
        // schema, so the group is put back and the loop ends.
        if (rb.restype == 0 || rb.restype == 100 || rb.restype == 1001) {
            (void)filer->pushBackItem();
            break;
        }
        // Group 2 is at once the sign of a property and its name, so it is put back for the
        // property to read. Group 101 is only a marker and stays consumed. Any other code is
        // skipped.
        if (rb.restype == 2) {
            (void)filer->pushBackItem();
            m_properties.emplace_back();
            m_properties.back().dxfIn(filer);
        } else if (rb.restype == 101) {
            m_attributes.emplace_back();
            m_attributes.back().dxfIn(filer);
        }
    }
    // The loop ends alike at the end of the object and on a failed read; only the filer's status
    // tells them apart.
    return filer->filerStatus();
}

Tavo::ErrorStatus Schema::dxfOutFields(KtDbDxfFiler *filer) const
{
    (void)filer->writeInt32(90, m_number);
    (void)filer->writeString(1, m_name);
    for (const SchemaProperty &property : m_properties)
        property.dxfOut(filer);
    for (const SchemaDxfProperty &attribute : m_attributes) {
        (void)filer->writeString(101, L"ACDSRECORD");
        attribute.dxfOut(filer);
    }
    return filer->filerStatus();
}

// ---- records --------------------------------------------------------------------------------

Tavo::ErrorStatus Record::dxfInFields(KtDbDxfFiler *filer)
{
    resbuf rb{};
    if (dsReadGroup(filer, rb) && rb.restype == 90)
        m_schemaNumber = static_cast<std::int32_t>(dsGroupInt(rb));
    // A record has exactly two items, the handle and then the data. Assigning fresh ones drops
    // earlier content, and an item the file lacks stays at its default.
    m_items.assign(2, DataItem());
    for (DataItem &item : m_items)
        item.dxfIn(filer);
    return filer->filerStatus();
}

Tavo::ErrorStatus Record::dxfOutFields(KtDbDxfFiler *filer) const
{
    (void)filer->writeInt32(90, m_schemaNumber);
    for (const DataItem &item : m_items)
        item.dxfOut(filer);
    return filer->filerStatus();
}

// Hands a record read from DXF to the database. The second item's name decides what it is, and the
// first item gives the handle of the object that owns it. Records with other names are ignored.
void Record::endLoading()
{
    // The modeler data of a solid, which the solid of the handle takes when it composes, and the
    // thumbnail of a layout, which the layout takes at once, as from a DWG file: a layout of
    // the current version does not compose after reading.
    if (m_items.size() != 2 || !database())
        return;
    const bool modeler = m_items[1].m_name.compare(L"ASM_Data") == 0;
    if (!modeler && m_items[1].m_name.compare(L"Thumbnail_Data") != 0)
        return;
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(database());
    KtDbDsRecords *records = imp ? imp->dsRecords() : nullptr;
    if (!records)
        return;
    const DataItem &id = m_items[0];
    std::uint64_t handle = 0;
    if (id.m_code == 161) {
        handle = static_cast<std::uint64_t>(id.m_int);
    } else if (!ktdbDsParseHandle(id.m_text.kwszPtr(), handle)) {
        // Storing it under handle 0 would give it to no object: it is dropped and counted.
        records->noteRejected();
        return;
    }
    const PvBinaryData &bytes = m_items[1].m_bytes;
    if (modeler) {
        records->addDsRecord(KtDbHandle(handle), bytes);
        return;
    }
    // A thumbnail of anything but a layout has no object to show it.
    KtDbObjectId owner;
    KtDbObject *object = nullptr;
    // The tests run in order and stop at the first that fails, so the object is opened only for an
    // id that was found. Past this point it is open for writing and must reach the close below.
    if (imp->getKtDbObjectId(owner, false, KtDbHandle(handle)) != Tavo::eOk || owner.isNull()
        || ktdbOpenKtDbObject(object, owner, KtDb::kForWrite) != Tavo::eOk || !object)
        return;
    if (KtDbLayout::cast(object)) {
        records->addDsRecord(KtDbHandle(handle), bytes);
        // The call is passed no bytes, so they have to be in the records before it. The cast to
        // the layout's implementation holds only because KtDbLayout::cast succeeded.
        static_cast<KtDbLayoutImp *>(KtDbSystemInternals::getImpObject(object))->takeDsThumbnail();
    }
    (void)object->close();
}

// ---- the fixed schema set and DXF output ----------------------------------------------------

void KtDbDatabaseDsDataInfo::initializeDsSchema(const KtDbDsRecords &records)
{
    // Both lists are rebuilt from nothing, so dxfOut can call this on every output without the
    // schemas piling up.
    m_schDat.clear();
    m_search.clear();
    SchDatSegment segment;

    Schema solid;
    solid.m_number = 0;
    solid.m_name = L"AcDb3DSolid_ASM_Data";
    solid.m_indexList = {0, 1};
    SchemaProperty id = dsProperty(L"AcDbDs::ID", 0, 0, 10);
    // Each value is eight bytes, lowest byte first, here 2 and 3. Eight is TypeSize for type 10,
    // the length SchemaProperty::read will take.
    id.m_values = {PvBinaryData{2, 0, 0, 0, 0, 0, 0, 0}, PvBinaryData{3, 0, 0, 0, 0, 0, 0, 0}};
    solid.m_properties.push_back(id);
    solid.m_properties.push_back(dsProperty(L"ASM_Data", 0, 1, 15));
    // The schema numbers 1 to 4 given to these attributes are those of the four schemas added
    // below, so the two places must change together.
    solid.m_attributes.push_back(
            dsAttribute(0, nullptr, 1, L"AcDbDs::TreatedAsObjectData", 1, 291));
    solid.m_attributes.push_back(dsAttribute(0, nullptr, 2, L"AcDbDs::Legacy", 1, 291));
    solid.m_attributes.push_back(dsAttribute(-1, L"AcDbDs::ID", 3, L"AcDs:Indexable", 1, 291));
    solid.m_attributes.push_back(
            dsAttribute(-1, L"AcDbDs::ID", 4, L"AcDbDs::HandleAttribute", 7, 282));
    segment.schemas.push_back(solid);

    struct Fixed
    {
        const wchar_t *name;
        const wchar_t *property;
    };

    const Fixed fixed[] = {
            {L"AcDbDs::TreatedAsObjectDataSchema", L"AcDbDs::TreatedAsObjectData"},
            {L"AcDbDs::LegacySchema", L"AcDbDs::Legacy"},
            {L"AcDbDs::IndexedPropertySchema", L"AcDs:Indexable"},
    };
    // The schemas are numbered 1 to 3 and their name ids run one ahead, 2 to 4. The solid's
    // properties hold ids 0 and 1 and the handle schema's holds 5, so no id is used twice.
    std::int32_t number = 1;
    for (const Fixed &entry : fixed) {
        Schema schema;
        schema.m_number = number;
        schema.m_name = entry.name;
        schema.m_properties.push_back(dsProperty(entry.property, 0, number + 1, 1));
        segment.schemas.push_back(schema);
        ++number;
    }
    Schema handleSchema;
    handleSchema.m_number = 4;
    handleSchema.m_name = L"AcDbDs::HandleAttributeSchema";
    // With flags of exactly 8 the binary form includes m_valueB. Type 7 has size 1, so the single
    // value is one byte.
    SchemaProperty handle = dsProperty(L"AcDbDs::HandleAttribute", 8, 5, 7);
    handle.m_valueB = 1;
    handle.m_values = {PvBinaryData{0}};
    handleSchema.m_properties.push_back(handle);
    segment.schemas.push_back(handleSchema);

    segment.props = {{8, 1}, {8, 1}, {8, 1}, {8, 0}};

    // Record i of the map is the i-th directory entry of the data segment.
    SchemaSearchData search;
    search.schemaNumber = 0;
    search.idLists.emplace_back();
    std::uint64_t i = 0;
    for (const auto &record : records.records()) {
        search.records.push_back(i);
        search.idLists.back().push_back({record.first, {i}});
        ++i;
    }
    m_search.push_back(search);
    m_schDat.push_back(segment);
}

namespace {

// The thumbnails the layouts took from the file they were read from, by handle.
std::vector<std::pair<std::uint64_t, PvBinaryData>> dsLayoutThumbnails(KtDbImpDatabase *imp)
{
    std::vector<std::pair<std::uint64_t, PvBinaryData>> thumbnails;
    KtDbHandleTable *handles = imp->handleTable();
    if (!handles)
        return thumbnails;
    KtDbStubTableIterator walk(handles);
    for (walk.start(); !walk.done(); walk.next()) {
        KtDbStub *stub = walk.stub();
        if (!stub || stub->isSet(KtDbStub::kErased) || !KtDbLayout::cast(stub->object()))
            continue;
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, KtDbObjectId(stub), KtDb::kForRead) != Tavo::eOk || !object)
            continue;
        const auto *layout =
                static_cast<const KtDbLayoutImp *>(KtDbSystemInternals::getImpObject(object));
        const KtArray<unsigned char> &bitmap = layout->dsThumbnail();
        // The bitmap is copied while the layout is open, so the list stays valid after the close.
        // A layout without a thumbnail adds nothing.
        if (!bitmap.isEmpty())
            thumbnails.emplace_back(
                    object->objectId().handle().value(),
                    PvBinaryData(bitmap.asArrayPtr(),
                                 bitmap.asArrayPtr() + static_cast<std::size_t>(bitmap.length())));
        (void)object->close();
    }
    return thumbnails;
}

// The schema of the layouts' thumbnails, number 0 before the modeler data's: a record of each
// layout's handle and its bitmap, with the attributes of the modeler data's schema.
Schema dsThumbnailSchema(const Schema &solid)
{
    // Starts as a copy of the modeler data's schema, which must already have its two properties:
    // the handle property stays as it is and the second one is renamed.
    Schema thumbnail = solid;
    thumbnail.m_number = 0;
    thumbnail.m_name = L"AcDb_Thumbnail_Schema";
    thumbnail.m_properties[1].m_name = L"Thumbnail_Data";
    return thumbnail;
}

} // namespace

Tavo::ErrorStatus KtDbDatabaseDsDataInfo::dxfOut(KtDbDxfFiler *filer)
{
    KtDbImpDatabase *imp = m_pDb ? KtDbSystemInternals::getImpDatabase(m_pDb) : nullptr;
    if (!imp || !imp->dsRecords() || !filer)
        return Tavo::eNoDatabase;
    const KtDbDsRecords &records = *imp->dsRecords();
    initializeDsSchema(records);
    const std::vector<std::pair<std::uint64_t, PvBinaryData>> thumbnails = dsLayoutThumbnails(imp);
    // A copy, so the renumbering below leaves the set in m_schDat with its own numbers.
    std::vector<Schema> schemas = m_schDat.front().schemas;
    // With thumbnails their schema comes first: every other schema's number, and the numbers
    // of the schemas its attributes name, move one up.
    const std::int32_t shift = thumbnails.empty() ? 0 : 1;
    for (Schema &schema : schemas) {
        schema.m_number += shift;
        for (SchemaDxfProperty &attribute : schema.m_attributes) {
            attribute.m_attributeSchema += shift;
            // The -1 stands for a target given by name. Moving it up would make it 0, the number
            // of a schema.
            if (attribute.m_targetIndex >= 0)
                attribute.m_targetIndex += shift;
        }
    }
    if (shift) {
        // The copy is taken after the shift, so its attributes already name the moved schemas: 1
        // to 4 have become 2 to 5. Only the targets by number, now 1, have to return to 0, the
        // thumbnail schema's own number.
        Schema thumbnail = dsThumbnailSchema(schemas.front());
        for (SchemaDxfProperty &attribute : thumbnail.m_attributes)
            if (attribute.m_targetIndex >= 0)
                attribute.m_targetIndex = 0;
        schemas.insert(schemas.begin(), thumbnail);
    }
    (void)filer->writeString(0, L"SECTION");
    (void)filer->writeString(2, L"ACDSDATA");
    (void)filer->writeInt16(70, 2);
    (void)filer->writeInt16(71, 2);
    for (const Schema &schema : schemas) {
        (void)filer->writeString(0, L"ACDSSCHEMA");
        (void)schema.dxfOutFields(filer);
    }
    // One record serves for all output; each round replaces just the handle text and the bytes.
    // Its handle item has code 320, not 161, so dxfOutValue writes m_text.
    Record record;
    record.m_schemaNumber = 0;
    record.m_items.assign(2, DataItem());
    record.m_items[0].m_name = L"AcDbDs::ID";
    record.m_items[0].m_type = 10;
    record.m_items[0].m_code = 320;
    record.m_items[1].m_name = L"Thumbnail_Data";
    record.m_items[1].m_type = 15;
    record.m_items[1].m_code = 94;
    for (const auto &thumbnail : thumbnails) {
        record.m_items[0].m_text = dsHandleText(thumbnail.first);
        record.m_items[1].m_bytes = thumbnail.second;
        (void)filer->writeString(0, L"ACDSRECORD");
        (void)record.dxfOutFields(filer);
    }
    // The modeler data's schema has number 0 without thumbnails and 1 with them, which is the
    // shift itself.
    record.m_schemaNumber = shift;
    record.m_items[1].m_name = L"ASM_Data";
    for (const auto &entry : records.records()) {
        PvBinaryData &bytes = record.m_items[1].m_bytes;
        const std::uint64_t length = entry.second->length();
        // Records too large for a memory stream do not exist; a stream that claims so is cut.
        bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(length, 0x7FFFFFFF)));
        // The resize has already fitted the reused buffer to this record. An empty one is not
        // read, but still goes out with a count of 0.
        if (!bytes.empty())
            entry.second->readBytes(0, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        record.m_items[0].m_text = dsHandleText(entry.first);
        (void)filer->writeString(0, L"ACDSRECORD");
        (void)record.dxfOutFields(filer);
    }
    return filer->writeString(0, L"ENDSEC");
}
