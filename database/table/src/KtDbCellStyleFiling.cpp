// The DWG record and the DXF blocks of the format record and its grid lines.

#include "KtDbCellStyle.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "TavoResBuf.h"

#include <cwchar>

namespace {

// Markers of the blocks are ASCII; they compare without the locale.
bool cellStyleSameMarker(const wchar_t *text, const wchar_t *marker)
{
    if (!text)
        return false;
    for (; *text && *marker; ++text, ++marker) {
        wchar_t a = *text;
        wchar_t b = *marker;
        if (a >= L'a' && a <= L'z')
            a = wchar_t(a - L'a' + L'A');
        if (b >= L'a' && b <= L'z')
            b = wchar_t(b - L'a' + L'A');
        if (a != b)
            return false;
    }
    return *text == *marker;
}

// A damaged colour index becomes by layer; true colours keep their value.
void cellStyleRepairColor(KtCmColor &color)
{
    if (color.colorMethod() == KtCmEntityColor::kByColor)
        return;
    const unsigned short index = color.colorIndex();
    if ((index & 0x8000) || index > 257)
        (void)color.setColorIndex(256);
}

Tavo::ErrorStatus cellStyleReadColor(KtDbDwgFiler *filer, KtCmColor &color)
{
    (void)color.dwgInAsTrueColor(filer);
    cellStyleRepairColor(color);
    return filer->filerStatus();
}

KtDbObjectId cellStyleGroupId(const resbuf &rb)
{
    KtDbObjectId id;
    if (rb.resval.rlname[0] != 0)
        (void)ktdbGetObjectId(id, rb.resval.rlname);
    return id;
}

KtString cellStyleGroupText(const resbuf &rb)
{
    return KtString(rb.resval.rstring ? rb.resval.rstring : L"");
}

// Opens a nested block: false when the next group is not its begin marker (pushed back when it
// is no group 1 at all, consumed when it is another group 1).
bool cellStyleOpenBlock(KtDbDxfFiler *filer, const wchar_t *beginMarker)
{
    resbuf rb{};
    if (filer->readResBuf(&rb) != Tavo::eOk)
        return false;
    if (rb.restype != 1) {
        (void)filer->pushBackItem();
        return false;
    }
    return cellStyleSameMarker(rb.resval.rstring, beginMarker);
}

} // namespace

// ---- DWG -------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbTableGridLine::dwgOut(KtDbDwgFiler *filer) const
{
    (void)filer->writeInt32(m_type);
    (void)filer->writeInt32(m_overrideFlags);
    (void)filer->writeInt32(m_lineStyle);
    (void)m_color.dwgOutAsTrueColor(filer);
    (void)filer->writeInt32(m_lineWeight);
    (void)filer->writeHardPointerId(KtDbHardPointerId(m_linetype));
    (void)filer->writeInt32(m_visibility != 0 ? 1 : 0);
    (void)filer->writeDouble(m_doubleLineSpacing);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableGridLine::dwgIn(KtDbDwgFiler *filer)
{
    int type = 0;
    (void)filer->readInt32(&type);
    if (filer->filerStatus() != Tavo::eOk || type == 0) {
        m_type = type;
        return Tavo::eOk;
    }
    m_type = type;
    (void)filer->readInt32(&m_overrideFlags);
    (void)filer->readInt32(&m_lineStyle);
    (void)cellStyleReadColor(filer, m_color);
    (void)filer->readInt32(&m_lineWeight);
    KtDbHardPointerId linetype;
    (void)filer->readHardPointerId(&linetype);
    m_linetype = linetype;
    int invisible = 0;
    (void)filer->readInt32(&invisible);
    m_visibility = invisible != 0 ? KtDb::kInvisible : KtDb::kVisible;
    (void)filer->readDouble(&m_doubleLineSpacing);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbCellStyle::dwgOut(KtDbDwgFiler *filer) const
{
    (void)filer->writeInt32(m_kind);
    (void)filer->writeInt16(static_cast<short>(m_dataFlags));
    if (m_dataFlags == 0)
        return Tavo::eOk;
    (void)filer->writeInt32(m_overrideFlags);
    (void)filer->writeInt32(m_valueFlags);
    (void)m_backgroundColor.dwgOutAsTrueColor(filer);
    (void)filer->writeInt32(m_contentLayout);
    (void)filer->writeInt32(m_propertyOverrideFlags);
    (void)filer->writeInt32(m_propertyFlags);
    (void)filer->writeInt32(m_dataType);
    (void)filer->writeInt32(m_unitType);
    (void)filer->writeString(m_format);
    (void)filer->writeDouble(m_rotation);
    (void)filer->writeDouble(m_scale);
    (void)filer->writeInt32(m_alignment);
    (void)m_contentColor.dwgOutAsTrueColor(filer);
    (void)filer->writeHardPointerId(KtDbHardPointerId(m_textStyle));
    (void)filer->writeDouble(m_textHeight);
    (void)filer->writeInt16(static_cast<short>(m_marginOverride));
    if (m_marginOverride == 1) {
        for (double margin : m_margins)
            (void)filer->writeDouble(margin);
    }
    int present = 0;
    for (const KtDbTableGridLine &line : m_gridLines)
        present += line.m_hasData ? 1 : 0;
    (void)filer->writeInt32(present);
    for (const KtDbTableGridLine &line : m_gridLines) {
        if (line.m_hasData)
            (void)line.dwgOut(filer);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbCellStyle::dwgIn(KtDbDwgFiler *filer)
{
    short dataFlags = 0;
    (void)filer->readInt32(&m_kind);
    (void)filer->readInt16(&dataFlags);
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    m_dataFlags = dataFlags;
    if (dataFlags == 0)
        return Tavo::eOk;
    (void)filer->readInt32(&m_overrideFlags);
    (void)filer->readInt32(&m_valueFlags);
    if (cellStyleReadColor(filer, m_backgroundColor) != Tavo::eOk)
        return filer->filerStatus();
    if (!m_backgroundColor.isNone())
        m_backgroundFill = true;
    (void)filer->readInt32(&m_contentLayout);
    (void)filer->readInt32(&m_propertyOverrideFlags);
    (void)filer->readInt32(&m_propertyFlags);
    (void)filer->readInt32(&m_dataType);
    (void)filer->readInt32(&m_unitType);
    (void)filer->readString(m_format);
    (void)filer->readDouble(&m_rotation);
    (void)filer->readDouble(&m_scale);
    (void)filer->readInt32(&m_alignment);
    if (cellStyleReadColor(filer, m_contentColor) != Tavo::eOk)
        return filer->filerStatus();
    KtDbHardPointerId textStyle;
    (void)filer->readHardPointerId(&textStyle);
    m_textStyle = textStyle;
    (void)filer->readDouble(&m_textHeight);
    short marginOverride = 0;
    (void)filer->readInt16(&marginOverride);
    m_marginOverride = marginOverride;
    if (marginOverride == 1) {
        for (double &margin : m_margins)
            (void)filer->readDouble(&margin);
    }
    int count = 0;
    (void)filer->readInt32(&count);
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    // A record holds at most one grid line per edge.
    if (count < 0 || count > kGridLineCount)
        return Tavo::eDwgObjectImproperlyRead;
    for (int i = 0; i < count; ++i) {
        KtDbTableGridLine line;
        (void)line.dwgIn(filer);
        if (filer->filerStatus() != Tavo::eOk)
            return filer->filerStatus();
        line.m_hasData = 1;
        // A line of a type no slot has (a damaged or newer record) would land on the top edge;
        // it is dropped instead.
        if (KtDbTableGridLine *slot = getGridLine(line.m_type))
            *slot = line;
    }
    return Tavo::eOk;
}

// ---- DXF -------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbCellStyle::dxfOut(KtDbDxfFiler *filer) const
{
    (void)filer->writeString(1, L"CELLSTYLE_BEGIN");
    (void)filer->writeInt32(90, m_id);
    (void)filer->writeInt32(91, m_cellClass);
    (void)filer->writeString(300, m_name);
    (void)filer->writeString(309, L"CELLSTYLE_END");
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbCellStyle::dxfIn(KtDbDxfFiler *filer)
{
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk && rb.restype != 309) {
        switch (rb.restype) {
        case 90:
            m_id = rb.resval.rlong;
            break;
        case 91:
            m_cellClass = rb.resval.rlong;
            break;
        case 300:
            m_name = cellStyleGroupText(rb);
            break;
        default:
            break;
        }
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtContentFormat::dxfOutCONTENTFORMAT(KtDbDxfFiler *filer) const
{
    (void)filer->writeString(300, L"CONTENTFORMAT");
    (void)filer->writeString(1, L"CONTENTFORMAT_BEGIN");
    (void)filer->writeInt32(90, m_propertyOverrideFlags);
    (void)filer->writeInt32(91, m_propertyFlags);
    (void)filer->writeInt32(92, m_dataType);
    (void)filer->writeInt32(93, m_unitType);
    (void)filer->writeString(300, m_format);
    (void)filer->writeDouble(40, m_rotation);
    (void)filer->writeDouble(140, m_scale);
    (void)filer->writeInt32(94, m_alignment);
    (void)m_contentColor.dxfOut(filer, 0);
    (void)filer->writeObjectId(340, m_textStyle);
    (void)filer->writeDouble(144, m_textHeight);
    (void)filer->writeString(309, L"CONTENTFORMAT_END");
    return filer->filerStatus();
}

Tavo::ErrorStatus KtContentFormat::dxfInCONTENTFORMAT(KtDbDxfFiler *filer)
{
    if (!cellStyleOpenBlock(filer, L"CONTENTFORMAT_BEGIN"))
        return Tavo::eOk;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk && rb.restype != 309) {
        switch (rb.restype) {
        case 40:
            m_rotation = rb.resval.rreal;
            break;
        case 62:
            (void)filer->pushBackItem();
            (void)m_contentColor.dxfIn(filer, 0);
            break;
        case 90:
            m_propertyOverrideFlags = rb.resval.rlong;
            break;
        case 91:
            m_propertyFlags = rb.resval.rlong;
            break;
        case 92:
            m_dataType = rb.resval.rlong;
            break;
        case 93:
            m_unitType = rb.resval.rlong;
            break;
        case 94:
            m_alignment = rb.resval.rlong;
            break;
        case 140:
            m_scale = rb.resval.rreal;
            break;
        case 144:
            m_textHeight = rb.resval.rreal;
            break;
        case 300:
            m_format = cellStyleGroupText(rb);
            break;
        case 340:
            m_textStyle = cellStyleGroupId(rb);
            break;
        default:
            break;
        }
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbCellStyle::dxfOutCELLMARGIN(KtDbDxfFiler *filer) const
{
    (void)filer->writeString(301, L"MARGIN");
    (void)filer->writeString(1, L"CELLMARGIN_BEGIN");
    for (double margin : m_margins)
        (void)filer->writeDouble(40, margin);
    (void)filer->writeString(309, L"CELLMARGIN_END");
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbCellStyle::dxfInCELLMARGIN(KtDbDxfFiler *filer)
{
    if (!cellStyleOpenBlock(filer, L"CELLMARGIN_BEGIN"))
        return Tavo::eOk;
    int slot = 0;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk && rb.restype != 309) {
        if (rb.restype == 40 && slot < kMarginCount)
            m_margins[slot++] = rb.resval.rreal;
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbCellStyle::dxfOutGRIDFORMAT(KtDbDxfFiler *filer,
                                                  const KtDbTableGridLine &gridLine) const
{
    (void)filer->writeString(302, L"GRIDFORMAT");
    (void)filer->writeString(1, L"GRIDFORMAT_BEGIN");
    (void)filer->writeInt32(90, gridLine.m_overrideFlags);
    (void)filer->writeInt32(91, gridLine.m_lineStyle);
    (void)gridLine.m_color.dxfOut(filer, 0);
    (void)filer->writeInt32(92, gridLine.m_lineWeight);
    (void)filer->writeObjectId(340, gridLine.m_linetype);
    (void)filer->writeInt32(93, gridLine.m_visibility != 0 ? 1 : 0);
    (void)filer->writeDouble(40, gridLine.m_doubleLineSpacing);
    (void)filer->writeString(309, L"GRIDFORMAT_END");
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbCellStyle::dxfInGRIDFORMAT(KtDbDxfFiler *filer, KtDbTableGridLine &gridLine)
{
    if (!cellStyleOpenBlock(filer, L"GRIDFORMAT_BEGIN"))
        return Tavo::eOk;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk && rb.restype != 309) {
        switch (rb.restype) {
        case 40:
            gridLine.m_doubleLineSpacing = rb.resval.rreal;
            break;
        case 62:
            (void)filer->pushBackItem();
            (void)gridLine.m_color.dxfIn(filer, 0);
            break;
        case 90:
            gridLine.m_overrideFlags = rb.resval.rlong;
            break;
        case 91:
            gridLine.m_lineStyle = rb.resval.rlong;
            break;
        case 92:
            gridLine.m_lineWeight = rb.resval.rlong;
            break;
        case 93:
            gridLine.m_visibility = rb.resval.rlong != 0 ? KtDb::kInvisible : KtDb::kVisible;
            break;
        case 340:
            gridLine.m_linetype = cellStyleGroupId(rb);
            break;
        default:
            break;
        }
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbCellStyle::dxfOutTABLEFORMAT(KtDbDxfFiler *filer) const
{
    (void)filer->writeString(1, L"TABLEFORMAT_BEGIN");
    (void)filer->writeInt32(90, m_kind);
    (void)filer->writeInt16(170, static_cast<short>(m_dataFlags));
    if (m_dataFlags != 0) {
        (void)filer->writeInt32(91, m_overrideFlags);
        (void)filer->writeInt32(92, m_valueFlags);
        (void)m_backgroundColor.dxfOut(filer, 0);
        (void)filer->writeInt32(93, m_contentLayout);
        (void)dxfOutCONTENTFORMAT(filer);
        (void)filer->writeInt16(171, static_cast<short>(m_marginOverride));
        if (m_marginOverride != 0)
            (void)dxfOutCELLMARGIN(filer);
        int present = 0;
        for (const KtDbTableGridLine &line : m_gridLines)
            present += line.m_hasData ? 1 : 0;
        (void)filer->writeInt32(94, present);
        for (const KtDbTableGridLine &line : m_gridLines) {
            if (!line.m_hasData)
                continue;
            (void)filer->writeInt32(95, line.m_type);
            (void)dxfOutGRIDFORMAT(filer, line);
        }
    }
    (void)filer->writeString(309, L"TABLEFORMAT_END");
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbCellStyle::dxfInTABLEFORMAT(KtDbDxfFiler *filer)
{
    int gridType = 0;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk && rb.restype != 309) {
        switch (rb.restype) {
        case 62:
            (void)filer->pushBackItem();
            (void)m_backgroundColor.dxfIn(filer, 0);
            if (!m_backgroundColor.isNone())
                m_backgroundFill = true;
            break;
        case 90:
            m_kind = rb.resval.rlong;
            break;
        case 91:
            m_overrideFlags = rb.resval.rlong;
            break;
        case 92:
            m_valueFlags = rb.resval.rlong;
            break;
        case 93:
            m_contentLayout = rb.resval.rlong;
            break;
        case 95:
            gridType = rb.resval.rlong;
            break;
        case 170:
            m_dataFlags = rb.resval.rint;
            break;
        case 171:
            m_marginOverride = rb.resval.rint;
            break;
        case 300:
            if (cellStyleSameMarker(rb.resval.rstring, L"CONTENTFORMAT"))
                (void)dxfInCONTENTFORMAT(filer);
            break;
        case 301:
            if (rb.resval.rstring && std::wcscmp(rb.resval.rstring, L"MARGIN") == 0)
                (void)dxfInCELLMARGIN(filer);
            break;
        case 302:
            if (cellStyleSameMarker(rb.resval.rstring, L"GRIDFORMAT")) {
                // As in the DWG record: a type no slot has is read past, not put on the top edge.
                KtDbTableGridLine scratch(gridType);
                KtDbTableGridLine *slot = getGridLine(gridType);
                KtDbTableGridLine &line = slot ? *slot : scratch;
                line.m_type = gridType;
                line.m_hasData = 1;
                (void)dxfInGRIDFORMAT(filer, line);
            }
            break;
        default:
            break;
        }
    }
    return filer->filerStatus();
}
