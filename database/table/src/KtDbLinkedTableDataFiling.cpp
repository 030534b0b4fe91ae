// The DWG and DXF forms of linked table data and of its records, and the preparation before a
// save.

#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerUtil.h"
#include "KtDbDxfFiler.h"
#include "KtDbField.h"
#include "KtDbFieldImp.h"
#include "KtDbFieldList.h"
#include "KtDbFilerController.h"
#include "KtDbImpDatabase.h"
#include "KtDbLinkedTableData.h"
#include "KtDbLinkedTableDataImp.h"
#include "KtDbObjectReactor.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <cwchar>
#include <vector>

namespace {

// The subclass marker that dxfOutFields writes under group 100 and dxfInFields must find before it
// reads a table. Files already written carry this text, so changing it would make their table data
// go unread.
constexpr const wchar_t *kTableFileSubclass = L"AcDbLinkedTableData";
// The entry of the named-objects dictionary that holds the field list. decomposeForSave looks it
// up and tableFileMakeFieldList creates it when it is absent, so both have to use the same key.
constexpr const wchar_t *kTableFileFieldListKey = L"ACAD_FIELDLIST";

// The fewest values each record takes in a DWG record, to bound the counts a record declares by
// what is left of it. Object ids are not counted: files of 2007 and later keep them apart.
constexpr int kTableFileColumnValues = 6;
// A row without cells still takes its cell count, custom data word, map count, at least one value
// of format, cell style and height, which makes six. These minimums follow the dwgIn methods: a
// value made optional there has to lower the number here, or well-formed records would be refused.
constexpr int kTableFileRowValues = 6;
// State, tooltip, custom data word, map count, link anchor, content count, at least one value of
// format, cell style and the first table flag. The link and table groups are left out because they
// follow only when their flags are not zero.
constexpr int kTableFileCellValues = 9;
constexpr int kTableFileContentValues = 3;
// Only the text and the sequence count; the attribute definition travels as an object id.
constexpr int kTableFileAttributeValues = 2;
constexpr int kTableFileMapEntryValues = 3;

// Rows shorter than the first are padded with default cells; a damaged record could ask for
// many, so the padding of one object has a ceiling.
constexpr long long kTableFilePadBudget = 1 << 16;

// Besides returning the error, this puts it in the filer. The readers up the chain return
// filerStatus() rather than the value handed to them, so an error that was only returned would be
// lost at the next level.
Tavo::ErrorStatus tableFileRefuse(KtDbDwgFiler *filer)
{
    filer->setFilerStatus(Tavo::eDwgObjectImproperlyRead);
    return Tavo::eDwgObjectImproperlyRead;
}

// A count read from a record is taken only when it is not negative and the values that many
// records need can still follow.
bool tableFileCountFits(const KtDbDwgFiler *filer, int count, int valuesEach)
{
    // A negative count would pass the product test below, since a negative product is never more
    // than what is left.
    if (count < 0)
        return false;
    // A negative number of values left means that the filer gives no bound, and the count is then
    // accepted. Otherwise 10 cells at 9 values each need at least 90 values left, and with 89 left
    // the count is refused. The product is formed in 64 bits so that a huge count cannot wrap
    // round and pass.
    const long long left = KtDbDwgFilerUtil::valuesLeft(filer);
    return left < 0 || static_cast<long long>(count) * valuesEach <= left;
}

bool tableFileIsMarker(const resbuf &rb, short code, const wchar_t *text)
{
    // The group code is compared first, so the string member is looked at only when the group has
    // the code asked for. A null string matches no marker.
    return rb.restype == code && rb.resval.rstring && std::wcscmp(rb.resval.rstring, text) == 0;
}

KtString tableFileText(const resbuf &rb)
{
    // A group without a string gives an empty text, so callers never build a KtString from a null
    // pointer.
    return KtString(rb.resval.rstring ? rb.resval.rstring : L"");
}

KtDbObjectId tableFileId(const resbuf &rb)
{
    // The result of the lookup is dropped: a handle that leads nowhere raises no error while
    // reading, and the caller stores the id as the lookup left it.
    KtDbObjectId id;
    (void)ktdbGetObjectId(id, rb.resval.rlname);
    return id;
}

// Reads the groups of one block up to its end marker; each other group goes to take.
template <class Take> void tableFileReadBlock(KtDbDxfFiler *filer, const wchar_t *end, Take take)
{
    // The take callback may read on from the same filer, which is how nested blocks work: a
    // callback that meets 300 "CELL" consumes the whole cell, and this loop resumes after it. A
    // 309 with another text does not end the block but goes to take. Without an end marker the
    // loop runs until the filer has no more groups.
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        if (tableFileIsMarker(rb, 309, end))
            return;
        take(rb);
    }
}

// Reads the TABLEFORMAT block that follows a group 300 naming it, when it begins there.
void tableFileReadTableFormat(KtDbDxfFiler *filer, KtDbCellStyle &format)
{
    resbuf rb{};
    if (filer->readResBuf(&rb) != Tavo::eOk)
        return;
    // The group is only looked at. When it does not begin a table format it is handed back, so
    // that the block loop of the caller sees it, which matters when it is the 309 that ends the
    // block.
    if (tableFileIsMarker(rb, 1, L"TABLEFORMAT_BEGIN"))
        (void)format.dxfInTABLEFORMAT(filer);
    else
        (void)filer->pushBackItem();
}

void tableFileNote(KtDbAuditInfo *audit, const KtDbObject *object, const wchar_t *item, int found,
                   int kept)
{
    // Without an audit the repair still takes place in the caller; it is just not reported.
    if (!audit)
        return;
    KtString name;
    // The count found goes into the name and the count kept into the replacement text: a row cut
    // from 5 cells to 3 is reported as "Table row cell count (5)" with "3" as the new value. Error
    // and fix are counted together because callers note only what they have already repaired or
    // are repairing.
    name.format(L"%ls (%d)", item, found);
    KtString fixed;
    fixed.format(L"%d", kept);
    audit->printError(object, name.kwszPtr(), L"Invalid", fixed.kwszPtr());
    audit->errorsFound(1);
    audit->errorsFixed(1);
}

KtDbAuditInfo *tableFileAudit(const KtDbDxfFiler *filer)
{
    // A filer may have no controller; null then tells tableFileNote to stay silent.
    return filer->controller() ? filer->controller()->getAuditInfo() : nullptr;
}

// Rows and columns end their DWG record alike: custom data, the format, the cell style and
// the height or width.
Tavo::ErrorStatus tableFileDwgInTrack(KtDbDwgFiler *filer, std::int32_t &customData,
                                      KtDbCustomDataMap &customDataMap, KtDbCellStyle &format,
                                      std::int32_t &cellStyleId, double &size)
{
    (void)filer->readInt32(&customData);
    // The blocks of variable length are checked as they are read, because after a failure in one
    // of them the place of the next value is unknown. The plain values after them need no check of
    // their own: the filer's status is returned at the end.
    if (dwgInCUSTOMDATA(filer, customDataMap) != Tavo::eOk)
        return filer->filerStatus();
    if (format.dwgIn(filer) != Tavo::eOk)
        return filer->filerStatus();
    (void)filer->readInt32(&cellStyleId);
    (void)filer->readDouble(&size);
    return filer->filerStatus();
}

// Writes in the very order tableFileDwgInTrack reads. DWG values carry no tags, so a value added
// or moved on one side only would shift whatever follows in the record.
Tavo::ErrorStatus tableFileDwgOutTrack(KtDbDwgFiler *filer, std::int32_t customData,
                                       const KtDbCustomDataMap &customDataMap,
                                       const KtDbCellStyle &format, std::int32_t cellStyleId,
                                       double size)
{
    (void)filer->writeInt32(customData);
    (void)dwgOutCUSTOMDATA(filer, customDataMap);
    (void)format.dwgOut(filer);
    (void)filer->writeInt32(cellStyleId);
    (void)filer->writeDouble(size);
    return filer->filerStatus();
}

// The custom data word of a cell, row or column and its CUSTOMDATA block.
Tavo::ErrorStatus tableFileDxfOutCustomData(KtDbDxfFiler *filer, std::int32_t customData,
                                            const KtDbCustomDataMap &customDataMap)
{
    (void)filer->writeInt32(91, customData);
    (void)filer->writeString(301, L"CUSTOMDATA");
    return dxfOutCUSTOMDATA(filer, customDataMap);
}

// The block that carries the format of a cell, row or column under its own name.
Tavo::ErrorStatus tableFileDxfOutFormatBlock(KtDbDxfFiler *filer, const wchar_t *begin,
                                             const wchar_t *name, const wchar_t *end,
                                             const KtDbCellStyle &format)
{
    (void)filer->writeString(1, begin);
    (void)filer->writeString(300, name);
    (void)format.dxfOutTABLEFORMAT(filer);
    (void)filer->writeString(309, end);
    return filer->filerStatus();
}

// The TABLEROW and TABLECOLUMN blocks: the cell style and the height or width.
void tableFileDxfInTrackBlock(KtDbDxfFiler *filer, const wchar_t *end, std::int32_t &cellStyleId,
                              double &size)
{
    // Values go straight to the caller's members. A group that is missing from the block leaves
    // its member as it was, which for a newly made row or column is the default.
    tableFileReadBlock(filer, end, [&](const resbuf &group) {
        if (group.restype == 90)
            cellStyleId = group.resval.rlong;
        else if (group.restype == 40)
            size = group.resval.rreal;
    });
}

Tavo::ErrorStatus tableFileDxfOutTrackBlock(KtDbDxfFiler *filer, const wchar_t *begin,
                                            const wchar_t *end, std::int32_t cellStyleId,
                                            double size)
{
    (void)filer->writeString(1, begin);
    (void)filer->writeInt32(90, cellStyleId);
    (void)filer->writeDouble(40, size);
    (void)filer->writeString(309, end);
    return filer->filerStatus();
}

} // namespace

// ---- custom data -----------------------------------------------------------------------------

Tavo::ErrorStatus KtDbCustomData::dwgIn(KtDbDwgFiler *filer)
{
    (void)filer->readString(m_key);
    // The value is not read after a failed key, and dwgInCUSTOMDATA then drops the entry instead
    // of appending half of it.
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    (void)m_value.dwgInFields(filer);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbCustomData::dwgOut(KtDbDwgFiler *filer) const
{
    (void)filer->writeString(m_key);
    (void)m_value.dwgOutFields(filer);
    return filer->filerStatus();
}

// Reads a count and then that many entries of key and value. The map is emptied only once the
// count has been accepted, so a refused count leaves the old entries in place; a failure among the
// entries keeps those read before it and returns the filer's error.
Tavo::ErrorStatus dwgInCUSTOMDATA(KtDbDwgFiler *filer, KtDbCustomDataMap &map)
{
    int count = 0;
    (void)filer->readInt32(&count);
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    if (!tableFileCountFits(filer, count, kTableFileMapEntryValues))
        return tableFileRefuse(filer);
    map.setLogicalLength(0);
    for (int i = 0; i < count; ++i) {
        KtDbCustomData entry;
        if (entry.dwgIn(filer) != Tavo::eOk)
            break;
        map.append(entry);
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus dwgOutCUSTOMDATA(KtDbDwgFiler *filer, const KtDbCustomDataMap &map)
{
    (void)filer->writeInt32(map.length());
    for (int i = 0; i < map.length(); ++i)
        (void)map[i].dwgOut(filer);
    return filer->filerStatus();
}

// Called right after the 301 "CUSTOMDATA" group. A next group that is not of code 1 is handed back
// to the enclosing block; one of code 1 with another text is consumed. The map is replaced only
// when a DATAMAP block begins here, and the result is eOk in each case, so callers learn nothing
// from it.
Tavo::ErrorStatus dxfInCUSTOMDATA(KtDbDxfFiler *filer, KtDbCustomDataMap &map)
{
    resbuf rb{};
    if (filer->readResBuf(&rb) != Tavo::eOk)
        return Tavo::eOk;
    if (rb.restype != 1) {
        (void)filer->pushBackItem();
        return Tavo::eOk;
    }
    if (!tableFileIsMarker(rb, 1, L"DATAMAP_BEGIN"))
        return Tavo::eOk;
    // The declared count bounds the entries; they are kept as they arrive.
    KtDbCustomDataMap read(0, 8);
    // Starts at zero, so entries are kept only after group 90 has given the count. With a count of
    // 2 and three entries in the block, the third is still read, to get past its groups, and then
    // dropped.
    int declared = 0;
    KtDbCustomData entry;
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        if (tableFileIsMarker(rb, 309, L"DATAMAP_END"))
            break;
        if (rb.restype == 90) {
            declared = std::max(0, static_cast<int>(rb.resval.rlong));
        } else if (rb.restype == 300) {
            // The key waits in entry until its DATAMAP_VALUE arrives; the value group is what
            // completes an entry.
            entry.m_key = tableFileText(rb);
        } else if (tableFileIsMarker(rb, 301, L"DATAMAP_VALUE")) {
            (void)entry.m_value.dxfInFields(filer);
            if (read.length() < declared)
                read.append(entry);
            // Starting afresh keeps the key and value of one entry from showing up in the next
            // when that one lacks a key.
            entry = KtDbCustomData();
        }
    }
    map = read;
    return Tavo::eOk;
}

// The count has to come before the entries, because dxfInCUSTOMDATA keeps no more entries than the
// count it has seen so far. The end marker is written for an empty map too, as the reader stops
// there.
Tavo::ErrorStatus dxfOutCUSTOMDATA(KtDbDxfFiler *filer, const KtDbCustomDataMap &map)
{
    (void)filer->writeString(1, L"DATAMAP_BEGIN");
    (void)filer->writeInt32(90, map.length());
    for (int i = 0; i < map.length(); ++i) {
        (void)filer->writeString(300, map[i].m_key);
        (void)filer->writeString(301, L"DATAMAP_VALUE");
        (void)map[i].m_value.dxfOutFields(filer);
    }
    (void)filer->writeString(309, L"DATAMAP_END");
    return filer->filerStatus();
}

// ---- contents --------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbCellContent::dwgIn(KtDbDwgFiler *filer)
{
    (void)filer->readInt32(&m_contentType);
    // The content type decides what follows: a value, an object id, or nothing for the remaining
    // types. dwgOut makes the same choice from the same member, so a new type with data of its own
    // has to be added to both, and to the DXF writer.
    if (m_contentType == KtDb::kCellContentTypeValue) {
        (void)m_value.dwgInFields(filer);
    } else if (m_contentType == KtDb::kCellContentTypeField
               || m_contentType == KtDb::kCellContentTypeBlock) {
        // The id is read through the hard pointer type, which the record calls for, and kept as a
        // plain object id. On writing it is wrapped again, so the kind of reference lives in the
        // filing code and not in the member.
        KtDbHardPointerId id;
        (void)filer->readHardPointerId(&id);
        m_objectId = id;
    }
    int count = 0;
    (void)filer->readInt32(&count);
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    // The content type may have put an id or a value before this count, but the bound needs no
    // allowance for that: it is measured from where the filer stands now.
    if (!tableFileCountFits(filer, count, kTableFileAttributeValues))
        return tableFileRefuse(filer);
    m_attributes.setLogicalLength(0);
    // The status is tested before each attribute, so a damaged record stops the loop after the
    // entry in which reading failed. That entry may be incomplete; the check after the loop
    // returns the error before the format is tried.
    for (int i = 0; i < count && filer->filerStatus() == Tavo::eOk; ++i) {
        KtDbAttrContent attribute;
        KtDbSoftPointerId id;
        (void)filer->readSoftPointerId(&id);
        attribute.m_attDefId = id;
        (void)filer->readString(attribute.m_value);
        (void)filer->readInt32(&attribute.m_sequence);
        m_attributes.append(attribute);
    }
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    return dwgInCONTENTFORMAT(filer);
}

// The stored m_sequence is not written. Attributes are numbered anew by their position, so three
// of them go out as 1, 2 and 3 whatever they held before, in DXF as well.
Tavo::ErrorStatus KtDbCellContent::dwgOut(KtDbDwgFiler *filer) const
{
    (void)filer->writeInt32(m_contentType);
    if (m_contentType == KtDb::kCellContentTypeValue)
        (void)m_value.dwgOutFields(filer);
    else if (m_contentType == KtDb::kCellContentTypeField
             || m_contentType == KtDb::kCellContentTypeBlock)
        (void)filer->writeHardPointerId(KtDbHardPointerId(m_objectId));
    (void)filer->writeInt32(m_attributes.length());
    for (int i = 0; i < m_attributes.length(); ++i) {
        (void)filer->writeSoftPointerId(KtDbSoftPointerId(m_attributes[i].m_attDefId));
        (void)filer->writeString(m_attributes[i].m_value);
        // The sequence of the file is the entry's place.
        (void)filer->writeInt32(i + 1);
    }
    return dwgOutCONTENTFORMAT(filer);
}

// A flag comes first and the format follows only when it is not zero. With a zero flag m_format
// keeps what it had, so readers of a content have to look at m_hasFormat before they use it.
Tavo::ErrorStatus KtDbCellContent::dwgInCONTENTFORMAT(KtDbDwgFiler *filer)
{
    short hasFormat = 0;
    (void)filer->readInt16(&hasFormat);
    m_hasFormat = hasFormat;
    if (hasFormat == 0)
        return filer->filerStatus();
    KtContentFormat &format = m_format;
    (void)filer->readInt32(&format.m_propertyOverrideFlags);
    (void)filer->readInt32(&format.m_propertyFlags);
    (void)filer->readInt32(&format.m_dataType);
    (void)filer->readInt32(&format.m_unitType);
    (void)filer->readString(format.m_format);
    (void)filer->readDouble(&format.m_rotation);
    (void)filer->readDouble(&format.m_scale);
    (void)filer->readInt32(&format.m_alignment);
    (void)format.m_contentColor.dwgInAsTrueColor(filer);
    // The text style is filed in the middle of the plain values. Its place matters for filers that
    // keep ids and data in one stream.
    KtDbHardPointerId style;
    (void)filer->readHardPointerId(&style);
    format.m_textStyle = style;
    (void)filer->readDouble(&format.m_textHeight);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbCellContent::dwgOutCONTENTFORMAT(KtDbDwgFiler *filer) const
{
    (void)filer->writeInt16(static_cast<short>(m_hasFormat));
    // Nothing may follow a zero flag, since dwgInCONTENTFORMAT returns at that point and the next
    // record would begin in the wrong place.
    if (m_hasFormat == 0)
        return filer->filerStatus();
    const KtContentFormat &format = m_format;
    (void)filer->writeInt32(format.m_propertyOverrideFlags);
    (void)filer->writeInt32(format.m_propertyFlags);
    (void)filer->writeInt32(format.m_dataType);
    (void)filer->writeInt32(format.m_unitType);
    (void)filer->writeString(format.m_format);
    (void)filer->writeDouble(format.m_rotation);
    (void)filer->writeDouble(format.m_scale);
    (void)filer->writeInt32(format.m_alignment);
    (void)format.m_contentColor.dwgOutAsTrueColor(filer);
    (void)filer->writeHardPointerId(KtDbHardPointerId(format.m_textStyle));
    (void)filer->writeDouble(format.m_textHeight);
    return filer->filerStatus();
}

// Reads one content, after the caller has taken the 302 "CONTENT" group. The loop accepts the
// CELLCONTENT block first and the FORMATTEDCELLCONTENT block after it; the second one completes
// the content. If it is absent, the first foreign group is handed back and the content ends there.
Tavo::ErrorStatus KtDbCellContent::dxfIn(KtDbDxfFiler *filer)
{
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        if (tableFileIsMarker(rb, 1, L"CELLCONTENT_BEGIN")) {
            // Attributes are kept as their sequence groups close them, at most as many as the
            // block declares.
            int declared = 0;
            // Collects one attribute across several groups: 330 gives the definition, 301 the
            // text, and 92 closes it. The writer therefore has to put 92 last; text that came
            // after it would end up in the next attribute.
            KtDbAttrContent attribute;
            KtArray<KtDbAttrContent> attributes(0, 8);
            tableFileReadBlock(filer, L"CELLCONTENT_END", [&](const resbuf &group) {
                switch (group.restype) {
                case 90:
                    m_contentType = group.resval.rlong;
                    break;
                case 91:
                    declared = std::max(0, static_cast<int>(group.resval.rlong));
                    break;
                case 330:
                    attribute.m_attDefId = tableFileId(group);
                    break;
                case 301:
                    attribute.m_value = tableFileText(group);
                    break;
                case 92:
                    attribute.m_sequence = group.resval.rlong;
                    if (attributes.length() < declared)
                        attributes.append(attribute);
                    // Cleared after a dropped attribute as well, so nothing of it carries over.
                    attribute = KtDbAttrContent();
                    break;
                case 300:
                    // The value reads its own groups from the filer here, so they do not reach
                    // this switch, where codes such as 90 or 91 would be taken for the content's
                    // own.
                    if (tableFileIsMarker(group, 300, L"VALUE"))
                        (void)m_value.dxfInFields(filer);
                    break;
                case 340:
                    m_objectId = tableFileId(group);
                    break;
                default:
                    break;
                }
            });
            // The list is replaced as a whole at the end of the block, and a block without
            // attributes therefore empties it.
            m_attributes = attributes;
        } else if (tableFileIsMarker(rb, 1, L"FORMATTEDCELLCONTENT_BEGIN")) {
            tableFileReadBlock(filer, L"FORMATTEDCELLCONTENT_END", [&](const resbuf &group) {
                if (group.restype == 170)
                    m_hasFormat = group.resval.rint;
                else if (tableFileIsMarker(group, 300, L"CONTENTFORMAT"))
                    (void)m_format.dxfInCONTENTFORMAT(filer);
            });
            return Tavo::eOk;
        } else if (tableFileIsMarker(rb, 300, L"VALUE")) {
            // A value standing between the blocks belongs to neither. It is read into a throwaway
            // object only to move past its groups; left in place, the first of them would end the
            // content too early.
            KtValue scratch;
            (void)scratch.dxfInFields(filer);
        } else {
            // Between its blocks a content holds nothing else: this group is the next record's.
            (void)filer->pushBackItem();
            return Tavo::eOk;
        }
    }
    return Tavo::eOk;
}

// The 302 group is the announcement KtDbCellData::dxfIn waits for before it calls the content's
// dxfIn. The formatted block has to be written last, because the reader returns as soon as it has
// read that one.
Tavo::ErrorStatus KtDbCellContent::dxfOut(KtDbDxfFiler *filer) const
{
    (void)filer->writeString(302, L"CONTENT");
    (void)dxfOutCONTENT(filer);
    return dxfOutFORMATTEDCELLCONTENT(filer);
}

// The attribute count under 91 precedes the attributes, as the reader keeps none beyond the count
// seen so far. Under 340 goes the field or block, under 300 the value; other content types write
// neither.
Tavo::ErrorStatus KtDbCellContent::dxfOutCONTENT(KtDbDxfFiler *filer) const
{
    (void)filer->writeString(1, L"CELLCONTENT_BEGIN");
    (void)filer->writeInt32(90, m_contentType);
    if (m_contentType == KtDb::kCellContentTypeValue) {
        (void)filer->writeString(300, L"VALUE");
        (void)m_value.dxfOutFields(filer);
    } else if (m_contentType == KtDb::kCellContentTypeField
               || m_contentType == KtDb::kCellContentTypeBlock) {
        (void)filer->writeObjectId(340, m_objectId);
    }
    (void)filer->writeInt32(91, m_attributes.length());
    for (int i = 0; i < m_attributes.length(); ++i) {
        (void)filer->writeObjectId(330, m_attributes[i].m_attDefId);
        (void)filer->writeString(301, m_attributes[i].m_value);
        (void)filer->writeInt32(92, i + 1);
    }
    (void)filer->writeString(309, L"CELLCONTENT_END");
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbCellContent::dxfOutFORMATTEDCELLCONTENT(KtDbDxfFiler *filer) const
{
    (void)filer->writeString(1, L"FORMATTEDCELLCONTENT_BEGIN");
    (void)filer->writeInt16(170, static_cast<short>(m_hasFormat));
    // The flag under 170 is written either way, so a reader can tell a content without a format
    // from one whose format follows.
    if (m_hasFormat != 0)
        (void)m_format.dxfOutCONTENTFORMAT(filer);
    (void)filer->writeString(309, L"FORMATTEDCELLCONTENT_END");
    return filer->filerStatus();
}

// ---- cell geometry ---------------------------------------------------------------------------

Tavo::ErrorStatus KtDbCellGeometryData::dwgIn(KtDbDwgFiler *filer)
{
    (void)filer->readVector3d(&m_vector1);
    (void)filer->readVector3d(&m_vector2);
    for (double &value : m_values)
        (void)filer->readDouble(&value);
    // The record ends with an integer that is not kept. It still has to be read, or the next
    // record would start one value too early; dwgOut writes a zero in its place.
    int reserved = 0;
    (void)filer->readInt32(&reserved);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbCellGeometryData::dwgOut(KtDbDwgFiler *filer) const
{
    (void)filer->writeVector3d(m_vector1);
    (void)filer->writeVector3d(m_vector2);
    for (double value : m_values)
        (void)filer->writeDouble(value);
    (void)filer->writeInt32(0);
    return filer->filerStatus();
}

// Reads groups until 95, the last one dwgOut's counterpart writes, or until a group of another
// record, which is handed back. Groups may come in another order than written, and those that are
// missing leave their members unchanged.
Tavo::ErrorStatus KtDbCellGeometryData::dxfIn(KtDbDxfFiler *filer)
{
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        const KtGeVector3d vector(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
        switch (rb.restype) {
        case 10:
            m_vector1 = vector;
            break;
        case 11:
            m_vector2 = vector;
            break;
        case 43:
        case 44:
        case 45:
        case 46:
            // Codes 43 to 46 run in step with the indexes 0 to 3, so group 45 fills m_values[2].
            // dxfOut forms the codes the same way, as 43 + i; a fifth value would need both sides
            // and the case labels changed.
            m_values[rb.restype - 43] = rb.resval.rreal;
            break;
        case 95:
            // The record's last group.
            return Tavo::eOk;
        default:
            (void)filer->pushBackItem();
            return Tavo::eOk;
        }
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbCellGeometryData::dxfOut(KtDbDxfFiler *filer) const
{
    (void)filer->writeVector3d(10, m_vector1);
    (void)filer->writeVector3d(11, m_vector2);
    for (int i = 0; i < 4; ++i)
        (void)filer->writeDouble(static_cast<short>(43 + i), m_values[i]);
    (void)filer->writeInt32(95, 0);
    return filer->filerStatus();
}

// ---- cells -----------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbCellData::dwgIn(KtDbDwgFiler *filer)
{
    (void)filer->readInt32(&m_state);
    (void)filer->readString(m_toolTip);
    (void)filer->readInt32(&m_customData);
    if (dwgInCUSTOMDATA(filer, m_customDataMap) != Tavo::eOk)
        return filer->filerStatus();
    (void)filer->readInt32(&m_linkAnchor);
    // The link's id and its three integers exist in the record only when the anchor is not zero.
    // Otherwise those members keep their defaults in the new cell.
    if (m_linkAnchor != 0) {
        KtDbHardPointerId link;
        (void)filer->readHardPointerId(&link);
        m_dataLinkId = link;
        (void)filer->readInt32(&m_linkRowCount);
        (void)filer->readInt32(&m_linkColumnCount);
        (void)filer->readInt32(&m_linkExtra);
    }
    int count = 0;
    (void)filer->readInt32(&count);
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    if (!tableFileCountFits(filer, count, kTableFileContentValues))
        return tableFileRefuse(filer);
    // The old contents go only after the count has been accepted, and the field counter is reset
    // with them, because the loop counts again from zero.
    m_contents.setLogicalLength(0);
    m_fieldContentCount = 0;
    for (int i = 0; i < count; ++i) {
        KtDbCellContent content;
        // A content that fails to read is not appended and ends the cell; the format and the
        // values after it could no longer be found in the stream.
        if (content.dwgIn(filer) != Tavo::eOk)
            return filer->filerStatus();
        // The counter has to match the contents of type field in m_contents. Code that changes the
        // contents has to keep it in step, as both readers do.
        if (content.m_contentType == KtDb::kCellContentTypeField)
            ++m_fieldContentCount;
        m_contents.append(content);
    }
    if (m_format.dwgIn(filer) != Tavo::eOk)
        return filer->filerStatus();
    (void)filer->readInt32(&m_cellStyleId);
    (void)filer->readInt32(&m_tableFlagA);
    // The first table flag decides whether the table's values follow, and within them the geometry
    // flag decides about the geometry. With a zero first flag the geometry flag is not in the
    // record at all.
    if (m_tableFlagA != 0) {
        (void)filer->readInt32(&m_tableFlagB);
        (void)filer->readDouble(&m_tableValue1);
        (void)filer->readDouble(&m_tableValue2);
        (void)filer->readInt32(&m_geometryFlag);
        KtDbSoftPointerId id;
        (void)filer->readSoftPointerId(&id);
        m_tableId = id;
        if (m_geometryFlag != 0)
            (void)m_geometry.dwgIn(filer);
    }
    return filer->filerStatus();
}

// Mirrors dwgIn value for value. Each flag is written before the group it governs and tested with
// the same condition as in the reader, so a record with a zero anchor and a zero table flag is the
// shortest a cell can give.
Tavo::ErrorStatus KtDbCellData::dwgOut(KtDbDwgFiler *filer) const
{
    (void)filer->writeInt32(m_state);
    (void)filer->writeString(m_toolTip);
    (void)filer->writeInt32(m_customData);
    (void)dwgOutCUSTOMDATA(filer, m_customDataMap);
    (void)filer->writeInt32(m_linkAnchor);
    if (m_linkAnchor != 0) {
        (void)filer->writeHardPointerId(KtDbHardPointerId(m_dataLinkId));
        (void)filer->writeInt32(m_linkRowCount);
        (void)filer->writeInt32(m_linkColumnCount);
        (void)filer->writeInt32(m_linkExtra);
    }
    (void)filer->writeInt32(m_contents.length());
    for (int i = 0; i < m_contents.length(); ++i)
        (void)m_contents[i].dwgOut(filer);
    (void)m_format.dwgOut(filer);
    (void)filer->writeInt32(m_cellStyleId);
    (void)filer->writeInt32(m_tableFlagA);
    if (m_tableFlagA != 0) {
        (void)filer->writeInt32(m_tableFlagB);
        (void)filer->writeDouble(m_tableValue1);
        (void)filer->writeDouble(m_tableValue2);
        (void)filer->writeInt32(m_geometryFlag);
        (void)filer->writeSoftPointerId(KtDbSoftPointerId(m_tableId));
        if (m_geometryFlag != 0)
            (void)m_geometry.dwgOut(filer);
    }
    return filer->filerStatus();
}

// Reads up to three blocks: the linked data, the format and the table cell. The last one completes
// the cell. A block that is absent leaves its members at their defaults, and a group outside these
// blocks is handed back, so the row's loop can find its own end marker.
Tavo::ErrorStatus KtDbCellData::dxfIn(KtDbDxfFiler *filer)
{
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        if (tableFileIsMarker(rb, 1, L"LINKEDTABLEDATACELL_BEGIN")) {
            // Contents gather here and replace the old ones when the block ends. Their number
            // comes from the contents that arrive; the count the writer puts under 95 is not used
            // for bounding them.
            KtArray<KtDbCellContent> contents(0, 8);
            tableFileReadBlock(filer, L"LINKEDTABLEDATACELL_END", [&](const resbuf &group) {
                switch (group.restype) {
                case 90:
                    m_state = group.resval.rlong;
                    break;
                case 91:
                    m_customData = group.resval.rlong;
                    break;
                case 92:
                    // The file writes the stored anchor 3 as 1.
                    m_linkAnchor = group.resval.rlong == 1 ? 3 : group.resval.rlong;
                    break;
                case 93:
                    m_linkRowCount = group.resval.rlong;
                    break;
                case 94:
                    m_linkColumnCount = group.resval.rlong;
                    break;
                case 96:
                    m_linkExtra = group.resval.rlong;
                    break;
                case 300:
                    m_toolTip = tableFileText(group);
                    break;
                case 301:
                    if (tableFileIsMarker(group, 301, L"CUSTOMDATA"))
                        (void)dxfInCUSTOMDATA(filer, m_customDataMap);
                    break;
                case 302:
                    if (tableFileIsMarker(group, 302, L"CONTENT")) {
                        // A new object for each content, so that members its groups do not set
                        // have defaults and not the values of the content before it.
                        KtDbCellContent content;
                        (void)content.dxfIn(filer);
                        contents.append(content);
                    }
                    break;
                case 340:
                    m_dataLinkId = tableFileId(group);
                    break;
                default:
                    break;
                }
            });
            m_contents = contents;
            // Counted from the finished list, so that a cell read from DXF carries the same number
            // as one read from DWG.
            m_fieldContentCount = 0;
            for (int i = 0; i < m_contents.length(); ++i)
                if (m_contents[i].m_contentType == KtDb::kCellContentTypeField)
                    ++m_fieldContentCount;
        } else if (tableFileIsMarker(rb, 1, L"FORMATTEDTABLEDATACELL_BEGIN")) {
            tableFileReadBlock(filer, L"FORMATTEDTABLEDATACELL_END", [&](const resbuf &group) {
                if (tableFileIsMarker(group, 300, L"CELLTABLEFORMAT"))
                    tableFileReadTableFormat(filer, m_format);
            });
        } else if (tableFileIsMarker(rb, 1, L"TABLECELL_BEGIN")) {
            // Both table flags use group 91 and only their order tells them apart: the first goes
            // to m_tableFlagA, the second to m_tableFlagB. When the first is zero, the writer
            // leaves out the second.
            bool flagA = true;
            tableFileReadBlock(filer, L"TABLECELL_END", [&](const resbuf &group) {
                switch (group.restype) {
                case 90:
                    m_cellStyleId = group.resval.rlong;
                    break;
                case 91:
                    (flagA ? m_tableFlagA : m_tableFlagB) = group.resval.rlong;
                    flagA = !flagA;
                    break;
                case 92:
                    m_geometryFlag = group.resval.rlong;
                    break;
                case 40:
                    m_tableValue1 = group.resval.rreal;
                    break;
                case 41:
                    m_tableValue2 = group.resval.rreal;
                    break;
                case 330:
                    m_tableId = tableFileId(group);
                    break;
                default:
                    break;
                }
            });
            return Tavo::eOk;
        } else {
            // Between its blocks a cell holds nothing else: this group is the next record's.
            (void)filer->pushBackItem();
            return Tavo::eOk;
        }
    }
    return Tavo::eOk;
}

// The TABLECELL block has to be last, since dxfIn returns at its end. A block written after it
// would be met by the row's loop, not by the cell.
Tavo::ErrorStatus KtDbCellData::dxfOut(KtDbDxfFiler *filer) const
{
    (void)dxfOutLINKEDTABLEDATACELL(filer);
    (void)dxfOutFORMATTEDTABLEDATACELL(filer);
    return dxfOutTABLECELL(filer);
}

Tavo::ErrorStatus KtDbCellData::dxfOutLINKEDTABLEDATACELL(KtDbDxfFiler *filer) const
{
    (void)filer->writeString(1, L"LINKEDTABLEDATACELL_BEGIN");
    (void)filer->writeInt32(90, m_state);
    (void)filer->writeString(300, m_toolTip);
    (void)tableFileDxfOutCustomData(filer, m_customData, m_customDataMap);
    (void)filer->writeInt32(92, m_linkAnchor == 3 ? 1 : m_linkAnchor);
    // The same condition as in the DWG form. The link's groups follow the anchor under 92 only
    // when there is a link to describe.
    if (m_linkAnchor != 0) {
        (void)filer->writeObjectId(340, m_dataLinkId);
        (void)filer->writeInt32(93, m_linkRowCount);
        (void)filer->writeInt32(94, m_linkColumnCount);
        (void)filer->writeInt32(96, m_linkExtra);
    }
    (void)filer->writeInt32(95, m_contents.length());
    for (int i = 0; i < m_contents.length(); ++i)
        (void)m_contents[i].dxfOut(filer);
    (void)filer->writeString(309, L"LINKEDTABLEDATACELL_END");
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbCellData::dxfOutFORMATTEDTABLEDATACELL(KtDbDxfFiler *filer) const
{
    return tableFileDxfOutFormatBlock(filer, L"FORMATTEDTABLEDATACELL_BEGIN", L"CELLTABLEFORMAT",
                                      L"FORMATTEDTABLEDATACELL_END", m_format);
}

// The first flag must precede the second, as both go out under 91 and the reader assigns them by
// order.
Tavo::ErrorStatus KtDbCellData::dxfOutTABLECELL(KtDbDxfFiler *filer) const
{
    (void)filer->writeString(1, L"TABLECELL_BEGIN");
    (void)filer->writeInt32(90, m_cellStyleId);
    (void)filer->writeInt32(91, m_tableFlagA);
    if (m_tableFlagA != 0) {
        (void)filer->writeInt32(91, m_tableFlagB);
        (void)filer->writeDouble(40, m_tableValue1);
        (void)filer->writeDouble(41, m_tableValue2);
        (void)filer->writeObjectId(330, m_tableId);
        (void)filer->writeInt32(92, m_geometryFlag);
    }
    (void)filer->writeString(309, L"TABLECELL_END");
    return filer->filerStatus();
}

// ---- rows ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbRowData::dwgIn(KtDbDwgFiler *filer)
{
    // The cell count stands at the head of the row and is checked against what is left of the
    // record before any cell is built. Whether it agrees with the other rows is settled later, in
    // tableFileEvenRows, once the whole table is read.
    int count = 0;
    (void)filer->readInt32(&count);
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    if (!tableFileCountFits(filer, count, kTableFileCellValues))
        return tableFileRefuse(filer);
    m_cells.setLogicalLength(0);
    for (int i = 0; i < count; ++i) {
        KtDbCellData cell;
        // Each cell is read into a new object and appended only when complete. On failure the row
        // returns at once, so its own format and height are not read from a misplaced position.
        if (cell.dwgIn(filer) != Tavo::eOk)
            return filer->filerStatus();
        m_cells.append(cell);
    }
    return tableFileDwgInTrack(filer, m_customData, m_customDataMap, m_format, m_cellStyleId,
                               m_height);
}

// Writes exactly cellCount cells, whatever the row holds. With a cellCount of 4, a row of 2 cells
// is followed by two default cells and a row of 6 loses its last two in the file. The row itself
// is not changed, which lets a const table be written evenly.
Tavo::ErrorStatus KtDbRowData::dwgOut(KtDbDwgFiler *filer, int cellCount) const
{
    (void)filer->writeInt32(cellCount);
    const KtDbCellData padding;
    for (int i = 0; i < cellCount; ++i)
        (void)(i < m_cells.length() ? m_cells[i] : padding).dwgOut(filer);
    return tableFileDwgOutTrack(filer, m_customData, m_customDataMap, m_format, m_cellStyleId,
                                m_height);
}

// Called after the 301 "ROW" group. The first group has to begin LINKEDTABLEDATAROW, otherwise the
// row stays as it is: a group of another code is handed back, one of code 1 is consumed. After
// that block the format and the TABLEROW block may follow, and the latter completes the row.
Tavo::ErrorStatus KtDbRowData::dxfIn(KtDbDxfFiler *filer)
{
    resbuf rb{};
    if (filer->readResBuf(&rb) != Tavo::eOk)
        return Tavo::eOk;
    if (rb.restype != 1) {
        (void)filer->pushBackItem();
        return Tavo::eOk;
    }
    if (!tableFileIsMarker(rb, 1, L"LINKEDTABLEDATAROW_BEGIN"))
        return Tavo::eOk;
    // Cells count only after group 90 has been seen, so the writer puts it before the first cell.
    int declared = 0;
    KtArray<KtDbCellData> cells(0, 8);
    tableFileReadBlock(filer, L"LINKEDTABLEDATAROW_END", [&](const resbuf &group) {
        if (group.restype == 90) {
            declared = std::max(0, static_cast<int>(group.resval.rlong));
        } else if (group.restype == 91) {
            m_customData = group.resval.rlong;
        } else if (tableFileIsMarker(group, 300, L"CELL")) {
            // A cell past the declared count is read and dropped.
            KtDbCellData cell;
            (void)cell.dxfIn(filer);
            if (cells.length() < declared)
                cells.append(cell);
        } else if (tableFileIsMarker(group, 301, L"CUSTOMDATA")) {
            (void)dxfInCUSTOMDATA(filer, m_customDataMap);
        }
    });
    // A block with fewer cells than it declared gives a shorter row here; the declared number is
    // an upper limit and not a promise. dxfInFields evens the rows afterwards.
    m_cells = cells;
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        if (tableFileIsMarker(rb, 1, L"FORMATTEDTABLEDATAROW_BEGIN")) {
            tableFileReadBlock(filer, L"FORMATTEDTABLEDATAROW_END", [&](const resbuf &group) {
                if (tableFileIsMarker(group, 300, L"ROWTABLEFORMAT"))
                    tableFileReadTableFormat(filer, m_format);
            });
        } else if (tableFileIsMarker(rb, 1, L"TABLEROW_BEGIN")) {
            tableFileDxfInTrackBlock(filer, L"TABLEROW_END", m_cellStyleId, m_height);
            return Tavo::eOk;
        } else {
            (void)filer->pushBackItem();
            // The group handed back belongs to the table: the next 301 "ROW" or the 92 that counts
            // the fields.
            return Tavo::eOk;
        }
    }
    return Tavo::eOk;
}

// The 301 "ROW" group tells dxfInFields to read a row. The TABLEROW block closes it on reading and
// so has to stay last.
Tavo::ErrorStatus KtDbRowData::dxfOut(KtDbDxfFiler *filer) const
{
    (void)filer->writeString(301, L"ROW");
    (void)dxfOutLINKEDTABLEDATAROW(filer);
    (void)dxfOutTABLEFORMAT(filer);
    return dxfOutTABLEROW(filer);
}

// The row writes its own number of cells, unlike dwgOut, which is given the number by the table.
// Rows of different length are therefore evened when the file is read again.
Tavo::ErrorStatus KtDbRowData::dxfOutLINKEDTABLEDATAROW(KtDbDxfFiler *filer) const
{
    (void)filer->writeString(1, L"LINKEDTABLEDATAROW_BEGIN");
    (void)filer->writeInt32(90, m_cells.length());
    for (int i = 0; i < m_cells.length(); ++i) {
        (void)filer->writeString(300, L"CELL");
        (void)m_cells[i].dxfOut(filer);
    }
    (void)tableFileDxfOutCustomData(filer, m_customData, m_customDataMap);
    (void)filer->writeString(309, L"LINKEDTABLEDATAROW_END");
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbRowData::dxfOutTABLEFORMAT(KtDbDxfFiler *filer) const
{
    return tableFileDxfOutFormatBlock(filer, L"FORMATTEDTABLEDATAROW_BEGIN", L"ROWTABLEFORMAT",
                                      L"FORMATTEDTABLEDATAROW_END", m_format);
}

Tavo::ErrorStatus KtDbRowData::dxfOutTABLEROW(KtDbDxfFiler *filer) const
{
    return tableFileDxfOutTrackBlock(filer, L"TABLEROW_BEGIN", L"TABLEROW_END", m_cellStyleId,
                                     m_height);
}

// ---- columns ---------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbColumnData::dwgIn(KtDbDwgFiler *filer)
{
    (void)filer->readString(m_name);
    return tableFileDwgInTrack(filer, m_customData, m_customDataMap, m_format, m_cellStyleId,
                               m_width);
}

Tavo::ErrorStatus KtDbColumnData::dwgOut(KtDbDwgFiler *filer) const
{
    (void)filer->writeString(m_name);
    return tableFileDwgOutTrack(filer, m_customData, m_customDataMap, m_format, m_cellStyleId,
                                m_width);
}

// Reads the three blocks of one column after its 300 "COLUMN" group. TABLECOLUMN completes it.
// Unlike in cells and rows, the name of the format has to follow the beginning of the format block
// directly, because it is read by hand here.
Tavo::ErrorStatus KtDbColumnData::dxfIn(KtDbDxfFiler *filer)
{
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        if (tableFileIsMarker(rb, 1, L"LINKEDTABLEDATACOLUMN_BEGIN")) {
            tableFileReadBlock(filer, L"LINKEDTABLEDATACOLUMN_END", [&](const resbuf &group) {
                if (group.restype == 300)
                    m_name = tableFileText(group);
                else if (group.restype == 91)
                    m_customData = group.resval.rlong;
                else if (tableFileIsMarker(group, 301, L"CUSTOMDATA"))
                    (void)dxfInCUSTOMDATA(filer, m_customDataMap);
            });
        } else if (tableFileIsMarker(rb, 1, L"FORMATTEDTABLEDATACOLUMN_BEGIN")) {
            resbuf next{};
            if (filer->readResBuf(&next) != Tavo::eOk)
                return Tavo::eOk;
            // Without a name after the beginning, the group goes back and the outer loop judges
            // it: another block is read, anything else ends the column.
            if (next.restype != 300) {
                (void)filer->pushBackItem();
                continue;
            }
            if (!tableFileIsMarker(next, 300, L"COLUMNTABLEFORMAT"))
                continue;
            tableFileReadTableFormat(filer, m_format);
            // Whatever remains of the block after the format is skipped up to its end marker. The
            // marker itself has to be consumed as well, since the outer loop would take a 309 for
            // a foreign group and end the column before TABLECOLUMN.
            tableFileReadBlock(filer, L"FORMATTEDTABLEDATACOLUMN_END", [](const resbuf &) {});
        } else if (tableFileIsMarker(rb, 1, L"TABLECOLUMN_BEGIN")) {
            tableFileDxfInTrackBlock(filer, L"TABLECOLUMN_END", m_cellStyleId, m_width);
            return Tavo::eOk;
        } else {
            (void)filer->pushBackItem();
            return Tavo::eOk;
        }
    }
    return Tavo::eOk;
}

// The column is announced under 300 and a row under 301, which is how dxfInFields tells the two
// apart. TABLECOLUMN stays last for the same reason as TABLEROW.
Tavo::ErrorStatus KtDbColumnData::dxfOut(KtDbDxfFiler *filer) const
{
    (void)filer->writeString(300, L"COLUMN");
    (void)dxfOutLINKEDTABLEDATACOLUMN(filer);
    (void)dxfOutFORMATTEDTABLEDATACOLUMN(filer);
    return dxfOutTABLECOLUMN(filer);
}

Tavo::ErrorStatus KtDbColumnData::dxfOutLINKEDTABLEDATACOLUMN(KtDbDxfFiler *filer) const
{
    (void)filer->writeString(1, L"LINKEDTABLEDATACOLUMN_BEGIN");
    (void)filer->writeString(300, m_name);
    (void)tableFileDxfOutCustomData(filer, m_customData, m_customDataMap);
    (void)filer->writeString(309, L"LINKEDTABLEDATACOLUMN_END");
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbColumnData::dxfOutFORMATTEDTABLEDATACOLUMN(KtDbDxfFiler *filer) const
{
    return tableFileDxfOutFormatBlock(filer, L"FORMATTEDTABLEDATACOLUMN_BEGIN",
                                      L"COLUMNTABLEFORMAT", L"FORMATTEDTABLEDATACOLUMN_END",
                                      m_format);
}

Tavo::ErrorStatus KtDbColumnData::dxfOutTABLECOLUMN(KtDbDxfFiler *filer) const
{
    return tableFileDxfOutTrackBlock(filer, L"TABLECOLUMN_BEGIN", L"TABLECOLUMN_END", m_cellStyleId,
                                     m_width);
}

// ---- the table -------------------------------------------------------------------------------

namespace {

// Every row gets the first row's cell count, the count the table answers for: short rows are
// padded with default cells, long ones cut, each change noted for the audit. False when the
// padding would pass its ceiling.
bool tableFileEvenRows(KtArray<KtDbRowData> &rows, KtDbAuditInfo *audit, const KtDbObject *object)
{
    // Without this, the access to the first row below would fail on an empty table.
    if (rows.length() == 0)
        return true;
    const int count = rows[0].m_cells.length();
    // The padding is added up before any row is touched, so a false result leaves the rows exactly
    // as read; dxfInFields relies on that for its fallback. Long rows add nothing: with 3, 2 and 5
    // cells the sum is 1. The sum is 64 bits wide because many short rows may go past an int.
    long long padding = 0;
    for (int r = 1; r < rows.length(); ++r)
        padding += std::max(0, count - rows[r].m_cells.length());
    // A sum of exactly 65536 cells is still padded; one more is refused.
    if (padding > kTableFilePadBudget)
        return false;
    for (int r = 1; r < rows.length(); ++r) {
        KtArray<KtDbCellData> &cells = rows[r].m_cells;
        // Taken before the resize, as the note has to give the length the row had. With 3, 2 and 5
        // cells, all rows end with 3 and two notes are made, for 2 and for 5.
        const int had = cells.length();
        if (had == count)
            continue;
        ktdbResizeTableArray(cells, count);
        tableFileNote(audit, object, L"Table row cell count", had, count);
    }
    return true;
}

} // namespace

// Rebuilds the list of owned fields from the contents, and the writers call it just before filing,
// so the list cannot lag behind the cells. It changes m_ownedFields although the method is const:
// the list is derived from the contents here. Ids are taken as they stand, without a test for null
// or repeated ones.
void KtDbLinkedTableDataImp::collectFields() const
{
    m_ownedFields.setLogicalLength(0);
    const int columns = m_rows.length() > 0 ? m_rows[0].m_cells.length() : 0;
    for (int r = 0; r < m_rows.length(); ++r) {
        const KtArray<KtDbCellData> &cells = m_rows[r].m_cells;
        // Cells past the first row's count are left out, because dwgOut does not write them. The
        // smaller of the two numbers also keeps a short row from being read past its end.
        for (int c = 0; c < std::min(columns, cells.length()); ++c) {
            const KtArray<KtDbCellContent> &contents = cells[c].m_contents;
            for (int i = 0; i < contents.length(); ++i)
                if (contents[i].m_contentType == KtDb::kCellContentTypeField)
                    m_ownedFields.append(KtDbHardOwnershipId(contents[i].m_objectId));
        }
    }
}

// The base class reads its part first, so dwgIn is told not to read the linked data again. The
// true form of that flag is for a caller that files this data without going through the Fields
// methods.
Tavo::ErrorStatus KtDbLinkedTableDataImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbLinkedDataImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)dwgIn(filer, false);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbLinkedTableDataImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbLinkedDataImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)dwgOut(filer, false);
    return filer->filerStatus();
}

// Reads columns, rows and owned fields in that order, each list with its count in front. Lists are
// emptied as they are reached, so a failure halfway leaves the object partly filled and the error
// in the filer; callers have to look at the status before they use the table.
Tavo::ErrorStatus KtDbLinkedTableDataImp::dwgIn(KtDbDwgFiler *filer, bool withLinkedData)
{
    if (withLinkedData && KtDbLinkedDataImp::dwgIn(filer) != Tavo::eOk)
        return filer->filerStatus();
    // One variable serves the three counts in turn. Each is checked for a failed read and against
    // its bound before a loop uses it.
    int count = 0;
    (void)filer->readInt32(&count);
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    if (!tableFileCountFits(filer, count, kTableFileColumnValues))
        return tableFileRefuse(filer);
    m_columns.setLogicalLength(0);
    for (int i = 0; i < count; ++i) {
        KtDbColumnData column;
        if (column.dwgIn(filer) != Tavo::eOk)
            return filer->filerStatus();
        // Columns are kept as declared; their number is not compared with the cells of the rows,
        // which follow the first row.
        m_columns.append(column);
    }
    (void)filer->readInt32(&count);
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    if (!tableFileCountFits(filer, count, kTableFileRowValues))
        return tableFileRefuse(filer);
    m_rows.setLogicalLength(0);
    for (int i = 0; i < count; ++i) {
        KtDbRowData row;
        if (row.dwgIn(filer) != Tavo::eOk)
            return filer->filerStatus();
        m_rows.append(row);
    }
    // The evening has to wait for the last row, since only then is the whole padding known. Here
    // too much of it refuses the record, while the DXF reader cuts the rows instead.
    if (!tableFileEvenRows(m_rows, filer->getAuditInfo(), facade()))
        return tableFileRefuse(filer);
    (void)filer->readInt32(&count);
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    // Ids may travel in a stream of their own: the data left does not bound them.
    if (!KtDbDwgFilerUtil::idsMayFollow(filer, count))
        return tableFileRefuse(filer);
    // The ids read here hold only until the next write, when collectFields derives the list anew
    // from the contents.
    m_ownedFields.setLogicalLength(0);
    for (int i = 0; i < count; ++i) {
        KtDbHardOwnershipId id;
        if (filer->readHardOwnershipId(&id) != Tavo::eOk)
            break;
        m_ownedFields.append(id);
    }
    return filer->filerStatus();
}

// The linked data is written here only when the caller asks for it; dwgOutFields has had the base
// class write it already. The order is that of dwgIn, with a count before each list.
Tavo::ErrorStatus KtDbLinkedTableDataImp::dwgOut(KtDbDwgFiler *filer, bool withLinkedData) const
{
    if (withLinkedData && KtDbLinkedDataImp::dwgOut(filer) != Tavo::eOk)
        return filer->filerStatus();
    (void)filer->writeInt32(m_columns.length());
    for (int i = 0; i < m_columns.length(); ++i)
        (void)m_columns[i].dwgOut(filer);
    // The first row sets the width of the table, and each row is told to write that many cells. An
    // empty table gives zero, and no row then asks for it.
    const int cells = m_rows.length() > 0 ? m_rows[0].m_cells.length() : 0;
    (void)filer->writeInt32(m_rows.length());
    for (int i = 0; i < m_rows.length(); ++i)
        (void)m_rows[i].dwgOut(filer, cells);
    collectFields();
    // Inside a table entity the fields travel with the table only when it is cloned.
    const int type = filer->filerType();
    // The zero still has to be written, since dwgIn reads a field count whatever the type of
    // filer. For the two cloning filers the ids follow, so that the clone reaches the fields its
    // cells refer to.
    if (withLinkedData && type != KtDb::kDeepCloneFiler && type != KtDb::kWblockCloneFiler) {
        (void)filer->writeInt32(0);
        return filer->filerStatus();
    }
    (void)filer->writeInt32(m_ownedFields.length());
    for (int i = 0; i < m_ownedFields.length(); ++i)
        (void)filer->writeHardOwnershipId(m_ownedFields[i]);
    return filer->filerStatus();
}

// Reads into local lists and hands them to the members at the very end. An early return, for a
// base class error or a missing subclass marker, therefore leaves the table as it was.
Tavo::ErrorStatus KtDbLinkedTableDataImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbLinkedDataImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Data without this marker is not an error: the method returns eOk and no group of the table
    // is read.
    if (!filer->atSubclassData(kTableFileSubclass))
        return Tavo::eOk;
    // The declared counts bound the records; the records are kept as they arrive.
    int columns = 0;
    int rows = 0;
    int fields = 0;
    KtArray<KtDbColumnData> columnData(0, 8);
    KtArray<KtDbRowData> rowData(0, 8);
    KtArray<KtDbHardOwnershipId> fieldIds(0, 8);
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 90:
            columns = std::max(0, static_cast<int>(rb.resval.rlong));
            break;
        case 91:
            rows = std::max(0, static_cast<int>(rb.resval.rlong));
            break;
        case 92:
            fields = std::max(0, static_cast<int>(rb.resval.rlong));
            break;
        case 300:
            // The column is read even when the limit is reached, because its groups have to be
            // consumed; left in the filer, its 90 and 91 groups would pass for the counts of the
            // table. The same holds for rows below.
            if (tableFileIsMarker(rb, 300, L"COLUMN")) {
                KtDbColumnData column;
                (void)column.dxfIn(filer);
                if (columnData.length() < columns)
                    columnData.append(column);
            }
            break;
        case 301:
            if (tableFileIsMarker(rb, 301, L"ROW")) {
                KtDbRowData row;
                (void)row.dxfIn(filer);
                if (rowData.length() < rows)
                    rowData.append(row);
            }
            break;
        case 360:
            // Field ids count only after group 92, which the writer puts before them. Ids beyond
            // that number are ignored.
            if (fieldIds.length() < fields)
                fieldIds.append(KtDbHardOwnershipId(tableFileId(rb)));
            break;
        default:
            break;
        }
    }
    // A false result means no row was changed. With rows of 70000 and 2 cells the padding would be
    // 69998, above the limit, so both are cut to 2 cells. Cutting needs no new cells and so cannot
    // run into the limit.
    if (!tableFileEvenRows(rowData, tableFileAudit(filer), facade())) {
        // Too many cells to make up: the rows are cut to the shortest instead.
        int shortest = rowData.length() > 0 ? rowData[0].m_cells.length() : 0;
        for (int r = 1; r < rowData.length(); ++r)
            shortest = std::min(shortest, rowData[r].m_cells.length());
        for (int r = 0; r < rowData.length(); ++r)
            ktdbResizeTableArray(rowData[r].m_cells, shortest);
        // One note stands for the whole table here, not one for each row, and it gives the common
        // length under both numbers.
        tableFileNote(tableFileAudit(filer), facade(), L"Table row cell count", shortest, shortest);
    }
    // By now the rows are of equal length, so code working on the members can take the first row's
    // cell count for the table's.
    m_columns = columnData;
    m_rows = rowData;
    m_ownedFields = fieldIds;
    return Tavo::eOk;
}

// Each count goes out before its list, as the reader drops records that arrive before it knows
// their number. The fields come last, after collectFields has drawn them from the cells.
Tavo::ErrorStatus KtDbLinkedTableDataImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbLinkedDataImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, kTableFileSubclass);
    (void)filer->writeInt32(90, m_columns.length());
    for (int i = 0; i < m_columns.length(); ++i)
        (void)m_columns[i].dxfOut(filer);
    (void)filer->writeInt32(91, m_rows.length());
    for (int i = 0; i < m_rows.length(); ++i)
        (void)m_rows[i].dxfOut(filer);
    collectFields();
    (void)filer->writeInt32(92, m_ownedFields.length());
    for (int i = 0; i < m_ownedFields.length(); ++i)
        (void)filer->writeObjectId(360, m_ownedFields[i]);
    return Tavo::eOk;
}

namespace {

// A field cloned for a save, until the save is done: when the database erases the clone it made
// for the file, the content takes its own field back and the field list forgets the clone.
class TableFileCloneReactor : public KtDbObjectReactor
{
public:
    KtDbObjectId m_table;
    KtDbObjectId m_fieldList;
    KtDbObjectId m_original;
    KtDbObjectId m_clone;
    // The content that took the clone; a negative row for a child field.
    int m_row = -1;
    int m_col = 0;
    int m_index = 0;

    void erased(const KtDbObject *, bool erasing) override
    {
        // A call for an object brought back from erasure is ignored, and the work is done once.
        // The flag is set before anything is opened, so a notification raised by the steps below
        // finds it already set.
        if (!erasing || m_done)
            return;
        m_done = true;
        KtDbObject *object = nullptr;
        // Child fields keep the default row of -1 and skip this part: no content points to them,
        // and only the field list has to forget them.
        if (m_row >= 0 && ktdbOpenKtDbObject(object, m_table, KtDb::kForWrite) == Tavo::eOk) {
            auto *imp = static_cast<KtDbLinkedTableDataImp *>(
                    KtDbSystemInternals::getImpObject(object));
            // The cast tells whether the opened object really is linked table data. The
            // implementation pointer above is used only when it is.
            KtDbCellData *cell =
                    KtDbLinkedTableData::cast(object) ? imp->getCell(m_row, m_col) : nullptr;
            // The table may have been edited since the save, so the position alone is not trusted
            // to be right: the content gets its old field back only if it still exists and still
            // refers to this clone.
            if (cell && m_index < cell->m_contents.length()
                && cell->m_contents[m_index].m_objectId == m_clone)
                cell->m_contents[m_index].m_objectId = m_original;
            (void)object->close();
        }
        // Done for children as well as for fields in cells. If the list cannot be opened, nothing
        // more happens, and the content has its field back all the same.
        if (ktdbOpenKtDbObject(object, m_fieldList, KtDb::kForWrite) == Tavo::eOk) {
            if (KtDbFieldList *list = KtDbFieldList::cast(object))
                (void)list->removeField(m_clone);
            (void)object->close();
        }
    }

private:
    bool m_done = false;
};

// The reactors stay reachable for the rest of the run: an erased clone may still notify them.
std::vector<TableFileCloneReactor *> &tableFileCloneReactors()
{
    // Allocated once and never freed, so the list and its reactors still exist while static
    // objects are destroyed at the end of the run. It grows by one reactor for each clone.
    static auto *reactors = new std::vector<TableFileCloneReactor *>;
    return *reactors;
}

// Notes the clone as made for the file being written and watches for its erasure.
void tableFileWatchClone(KtDbDatabase *db, KtDbField *clone, TableFileCloneReactor *reactor)
{
    // The clone must already be in the database, as its id is needed both for the reactor and for
    // the list of objects made for the save. It must also be open so that the reactor can be
    // added.
    reactor->m_clone = clone->objectId();
    clone->addReactor(reactor);
    tableFileCloneReactors().push_back(reactor);
    if (KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db))
        imp->addMadeForAnnotativeSave(clone->objectId());
}

// The field list of db, made under "ACAD_FIELDLIST" of the named-objects dictionary for a copy
// that has to be listed. Only a copy needs it: a save of a drawing without one would otherwise
// leave a new, empty list in it. A list made while a save is written goes with that save's
// copies once the file is done. Null when it cannot be made.
KtDbObjectId tableFileMakeFieldList(KtDbDatabase *db)
{
    KtDbObjectId listId;
    KtDbDictionary *named = nullptr;
    if (db->getNamedObjectsDictionary(named, KtDb::kForWrite) != Tavo::eOk)
        return listId;
    // A list that already exists is returned unchanged. The id is cleared before creating one, so
    // a failed lookup cannot leave something in it that callers would take for a list.
    if (named->getAt(kTableFileFieldListKey, listId) != Tavo::eOk) {
        listId.setNull();
        auto *list = new KtDbFieldList;
        // Once setAt succeeds the list belongs to the database and is closed, not deleted. When it
        // fails the list is still this function's own and has to be deleted, and the id returned
        // is null.
        if (named->setAt(kTableFileFieldListKey, list, listId) == Tavo::eOk) {
            (void)list->close();
            KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db);
            // Only a list made during a save is noted for removal. One made at another time stays
            // in the drawing.
            if (imp && imp->isDecomposingForSave())
                imp->addMadeForAnnotativeSave(listId);
        } else {
            delete list;
            listId.setNull();
        }
    }
    (void)named->close();
    return listId;
}

// A new field of db made from source, listed in the field list; null when a step fails.
KtDbField *tableFileCloneField(KtDbField *source, KtDbDatabase *db, const KtDbObjectId &fieldListId)
{
    // The clone comes back open, and the caller has to close it after attaching the reactor and
    // the children. A result that is not a field gives null.
    auto *clone = KtDbField::cast(source->clone());
    if (!clone)
        return nullptr;
    // The clone's children are made below; the source's stay the source's.
    if (auto *imp = static_cast<KtDbFieldImp *>(KtDbSystemInternals::getImpObject(clone)))
        imp->childFields().removeAll();
    if (clone->postInDatabase(db) != Tavo::eOk) {
        // A clone the database did not take has no other owner, so it is deleted here.
        delete clone;
        return nullptr;
    }
    KtDbObject *object = nullptr;
    // Listing is not a condition for success: if the field list cannot be opened, the clone is
    // returned all the same, without an entry in it.
    if (ktdbOpenKtDbObject(object, fieldListId, KtDb::kForWrite) == Tavo::eOk) {
        if (KtDbFieldList *list = KtDbFieldList::cast(object))
            list->addField(clone->objectId());
        (void)object->close();
    }
    return clone;
}

} // namespace

// Prepares the cells before the table is written: contents whose field belongs to a dictionary are
// pointed at copies, and a reactor undoes this once the copy is erased. The table itself is
// changed in place. Fields that cannot be opened or copied are passed over, and the content keeps
// its own.
Tavo::ErrorStatus KtDbLinkedTableDataImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                           KtDbObject *&replaceObj,
                                                           KtDbObjectId &replaceId,
                                                           bool &exchangeXData)
{
    replaceObj = nullptr;
    replaceId.setNull();
    Tavo::ErrorStatus es =
            KtDbImpObject::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
    if (es != Tavo::eOk)
        return es;
    KtDbDatabase *db = database();
    if (!db)
        return Tavo::eNoDatabase;

    KtDbDictionary *named = nullptr;
    es = db->getNamedObjectsDictionary(named, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    // The id stays usable as a sign of whether a list exists; null leads to the creation of one at
    // the first field that needs it. The dictionary is closed right after the lookup because
    // tableFileMakeFieldList opens it for writing itself.
    KtDbObjectId fieldListId;
    (void)named->getAt(kTableFileFieldListKey, fieldListId);
    (void)named->close();

    const int columns = m_rows.length() > 0 ? m_rows[0].m_cells.length() : 0;
    for (int r = 0; r < m_rows.length(); ++r) {
        KtArray<KtDbCellData> &cells = m_rows[r].m_cells;
        // The same limits as in collectFields, so the cells prepared here are the ones whose
        // fields will be filed.
        for (int c = 0; c < std::min(columns, cells.length()); ++c) {
            KtDbCellData &cell = cells[c];
            cell.m_format.m_dataFlags = 1;
            for (int i = 0; i < cell.m_contents.length(); ++i) {
                KtDbCellContent &content = cell.m_contents[i];
                // Values, blocks and contents without a field have nothing to copy.
                if (content.m_contentType != KtDb::kCellContentTypeField
                    || content.m_objectId.isNull())
                    continue;
                KtDbObject *object = nullptr;
                if (ktdbOpenKtDbObject(object, content.m_objectId, KtDb::kForRead) != Tavo::eOk)
                    continue;
                KtDbField *field = KtDbField::cast(object);
                KtDbObject *owner = nullptr;
                // The owner decides: under a dictionary the field is copied, under any other owner
                // it is left alone. If the owner cannot be opened, the field is left alone too.
                if (field
                    && ktdbOpenKtDbObject(owner, field->ownerId(), KtDb::kForRead) == Tavo::eOk) {
                    // A field its dictionary owns is not the table's to file: the table files
                    // a copy of its own.
                    const bool copied = KtDbDictionary::cast(owner) != nullptr;
                    // Tested again for each field, so a list is made once and then shared by the
                    // later copies; after a failure the next field tries again.
                    if (copied && fieldListId.isNull())
                        fieldListId = tableFileMakeFieldList(db);
                    KtDbField *clone =
                            copied ? tableFileCloneField(field, db, fieldListId) : nullptr;
                    if (clone) {
                        auto *reactor = new TableFileCloneReactor;
                        reactor->m_table = objectId();
                        reactor->m_fieldList = fieldListId;
                        // The original id has to be stored now, since the content's id is
                        // overwritten further down and the reactor has no other way back to it.
                        reactor->m_original = content.m_objectId;
                        reactor->m_row = r;
                        reactor->m_col = c;
                        reactor->m_index = i;
                        tableFileWatchClone(db, clone, reactor);
                        // Only the direct children are gone through. Each is copied from the
                        // source and added to the clone, whose own list of children was emptied
                        // when it was made.
                        for (int k = 0; k < field->childCount(); ++k) {
                            KtDbField *child = nullptr;
                            if (field->getChild(k, child, KtDb::kForRead) != Tavo::eOk || !child)
                                continue;
                            // Taken while the child is still open; the pointer is not used after
                            // the close below.
                            const KtDbObjectId childSource = child->objectId();
                            KtDbField *childClone = KtDbField::cast(child->clone());
                            (void)child->close();
                            if (!childClone)
                                continue;
                            KtDbObjectId childId;
                            if (clone->setField(L"", childClone, childId) != Tavo::eOk
                                || childId.isNull()) {
                                // A copy without an object id was not taken into the database, so
                                // it is still owned here and has to be deleted. One that has an id
                                // belongs to the database and must not be.
                                if (childClone->objectId().isNull())
                                    delete childClone;
                                continue;
                            }
                            auto *childReactor = new TableFileCloneReactor;
                            // The row is left at -1, which marks a child, and the table id is not
                            // needed for it.
                            childReactor->m_fieldList = fieldListId;
                            childReactor->m_original = childSource;
                            tableFileWatchClone(db, childClone, childReactor);
                            (void)childClone->close();
                        }
                        // Redirected last, after the copy is complete. When the table is written,
                        // collectFields picks this id up from the content, so the copy is what the
                        // file lists among the owned fields.
                        content.m_objectId = clone->objectId();
                        (void)clone->close();
                    }
                    (void)owner->close();
                }
                (void)object->close();
            }
        }
    }
    return Tavo::eOk;
}
