// Formatted table data in DWG and DXF: the linked table data, then the table format and the
// merged ranges.

#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerUtil.h"
#include "KtDbDxfFiler.h"
#include "KtDbFormattedTableDataImp.h"
#include "TavoResBuf.h"

#include <cwchar>

namespace {

constexpr const wchar_t *kFmtdFileSubclass = L"AcDbFormattedTableData";
constexpr const wchar_t *kFmtdFileTableFormat = L"TABLEFORMAT";
// Four 32-bit ints a range.
constexpr int kFmtdFileRangeValues = 4;

bool fmtdFileIsText(const resbuf &rb, const wchar_t *text)
{
    return rb.resval.rstring && std::wcscmp(rb.resval.rstring, text) == 0;
}

} // namespace

Tavo::ErrorStatus KtDbFormattedTableDataImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbLinkedTableDataImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)dwgIn(filer, false);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbLinkedTableDataImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)dwgOut(filer, false);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::dwgIn(KtDbDwgFiler *filer, bool withLinkedData)
{
    if (withLinkedData && KtDbLinkedTableDataImp::dwgIn(filer, true) != Tavo::eOk)
        return filer->filerStatus();
    if (m_tableFormat.dwgIn(filer) != Tavo::eOk)
        return filer->filerStatus();
    int count = 0;
    (void)filer->readInt32(&count);
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    m_mergedRanges.setLogicalLength(0);
    // A negative count holds no ranges; one past the data left is a damaged record.
    if (count < 0)
        return filer->filerStatus();
    const long long left = KtDbDwgFilerUtil::valuesLeft(filer);
    if (left >= 0 && static_cast<long long>(count) * kFmtdFileRangeValues > left) {
        filer->setFilerStatus(Tavo::eDwgObjectImproperlyRead);
        return Tavo::eDwgObjectImproperlyRead;
    }
    for (int i = 0; i < count; ++i) {
        KtCellRange range;
        (void)filer->readInt32(&range.m_topRow);
        (void)filer->readInt32(&range.m_leftColumn);
        (void)filer->readInt32(&range.m_bottomRow);
        (void)filer->readInt32(&range.m_rightColumn);
        if (filer->filerStatus() != Tavo::eOk)
            return filer->filerStatus();
        m_mergedRanges.append(range);
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::dwgOut(KtDbDwgFiler *filer, bool withLinkedData) const
{
    if (withLinkedData && KtDbLinkedTableDataImp::dwgOut(filer, true) != Tavo::eOk)
        return filer->filerStatus();
    (void)m_tableFormat.dwgOut(filer);
    (void)filer->writeInt32(m_mergedRanges.length());
    for (const KtCellRange &range : m_mergedRanges) {
        (void)filer->writeInt32(range.m_topRow);
        (void)filer->writeInt32(range.m_leftColumn);
        (void)filer->writeInt32(range.m_bottomRow);
        (void)filer->writeInt32(range.m_rightColumn);
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbLinkedTableDataImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    return dxfInFormattedPart(filer);
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbLinkedTableDataImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    return dxfOutFormattedPart(filer);
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::dxfInFormattedPart(KtDbDxfFiler *filer)
{
    if (!filer->atSubclassData(kFmtdFileSubclass))
        return Tavo::eOk;
    // The declared count bounds the ranges kept; a range is kept once its last group arrives, so
    // a count without its ranges allocates nothing and groups before the count are dropped.
    int declared = 0;
    KtCellRange current;
    KtArray<KtCellRange> ranges(0, 8);
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 90:
            declared = rb.resval.rlong < 0 ? 0 : static_cast<int>(rb.resval.rlong);
            ranges.setLogicalLength(0);
            current = KtCellRange();
            break;
        case 91:
            current.m_topRow = static_cast<int>(rb.resval.rlong);
            break;
        case 92:
            current.m_leftColumn = static_cast<int>(rb.resval.rlong);
            break;
        case 93:
            current.m_bottomRow = static_cast<int>(rb.resval.rlong);
            break;
        case 94:
            current.m_rightColumn = static_cast<int>(rb.resval.rlong);
            if (ranges.length() < declared)
                ranges.append(current);
            current = KtCellRange();
            break;
        case 300:
            if (fmtdFileIsText(rb, kFmtdFileTableFormat)) {
                resbuf begin{};
                if (filer->readResBuf(&begin) != Tavo::eOk)
                    break;
                if (begin.restype == 1 && fmtdFileIsText(begin, L"TABLEFORMAT_BEGIN"))
                    (void)m_tableFormat.dxfInTABLEFORMAT(filer);
                else
                    (void)filer->pushBackItem();
            }
            break;
        default:
            break;
        }
    }
    m_mergedRanges = ranges;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::dxfOutFormattedPart(KtDbDxfFiler *filer) const
{
    (void)filer->writeString(100, kFmtdFileSubclass);
    (void)filer->writeString(300, kFmtdFileTableFormat);
    (void)m_tableFormat.dxfOutTABLEFORMAT(filer);
    (void)filer->writeInt32(90, m_mergedRanges.length());
    for (const KtCellRange &range : m_mergedRanges) {
        (void)filer->writeInt32(91, range.m_topRow);
        (void)filer->writeInt32(92, range.m_leftColumn);
        (void)filer->writeInt32(93, range.m_bottomRow);
        (void)filer->writeInt32(94, range.m_rightColumn);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                              KtDbObject *&replaceObj,
                                                              KtDbObjectId &replaceId,
                                                              bool &exchangeXData)
{
    return KtDbLinkedTableDataImp::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
}
