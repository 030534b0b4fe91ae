// The format record of tables and table styles.

#include "KtDbCellStyle.h"

#include <cmath>

namespace {

constexpr double kCellStyleEqualTol = 1e-10;

KtCmColor cellStyleColorOf(KtCmEntityColor::ColorMethod method)
{
    KtCmColor color;
    (void)color.setColorMethod(method);
    return color;
}

} // namespace

// ---- content format --------------------------------------------------------------------------

KtContentFormat::KtContentFormat() : m_contentColor(cellStyleColorOf(KtCmEntityColor::kByBlock)) {}

KtContentFormat::KtContentFormat(const KtContentFormat &other) : KtContentFormat()
{
    *this = other;
}

KtContentFormat &KtContentFormat::operator=(const KtContentFormat &other)
{
    if (this == &other)
        return *this;
    m_propertyOverrideFlags = other.m_propertyOverrideFlags;
    m_propertyFlags = other.m_propertyFlags;
    m_textStyle = other.m_textStyle;
    m_textHeight = other.m_textHeight;
    m_alignment = other.m_alignment;
    m_contentColor = other.m_contentColor;
    m_dataType = other.m_dataType;
    m_unitType = other.m_unitType;
    m_format = other.m_format;
    m_rotation = other.m_rotation;
    m_scale = other.m_scale;
    m_dataFlags = other.m_dataFlags;
    return *this;
}

KtContentFormat::~KtContentFormat() = default;

// ---- grid line -------------------------------------------------------------------------------

KtDbTableGridLine::KtDbTableGridLine(int type)
    : m_color(cellStyleColorOf(KtCmEntityColor::kByBlock)), m_type(type)
{}

KtDbTableGridLine::KtDbTableGridLine(const KtDbTableGridLine &other) : KtDbTableGridLine()
{
    *this = other;
}

KtDbTableGridLine &KtDbTableGridLine::operator=(const KtDbTableGridLine &other)
{
    if (this == &other)
        return *this;
    m_lineWeight = other.m_lineWeight;
    m_visibility = other.m_visibility;
    m_color = other.m_color;
    m_type = other.m_type;
    m_lineStyle = other.m_lineStyle;
    m_linetype = other.m_linetype;
    m_doubleLineSpacing = other.m_doubleLineSpacing;
    m_overrideFlags = other.m_overrideFlags;
    m_hasData = other.m_hasData;
    return *this;
}

KtDbTableGridLine::~KtDbTableGridLine() = default;

bool KtDbTableGridLine::isEqualTo(const KtDbTableGridLine &other) const
{
    return m_lineWeight == other.m_lineWeight && m_visibility == other.m_visibility
           && m_color == other.m_color && m_type == other.m_type && m_lineStyle == other.m_lineStyle
           && m_linetype == other.m_linetype
           && std::fabs(m_doubleLineSpacing - other.m_doubleLineSpacing) <= kCellStyleEqualTol;
}

KtGridProperty::KtGridProperty() : m_color(cellStyleColorOf(KtCmEntityColor::kByBlock)) {}

// ---- format record ---------------------------------------------------------------------------

KtDbCellStyle::KtDbCellStyle() : m_backgroundColor(cellStyleColorOf(KtCmEntityColor::kNone))
{
    for (int i = 0; i < kGridLineCount; ++i)
        m_gridLines[i].m_type = 1 << i;
    for (double &margin : m_margins)
        margin = 0.06;
}

KtDbCellStyle::KtDbCellStyle(const KtDbCellStyle &other) : KtDbCellStyle()
{
    *this = other;
}

KtDbCellStyle &KtDbCellStyle::operator=(const KtDbCellStyle &other)
{
    if (this == &other)
        return *this;
    KtContentFormat::operator=(other);
    m_backgroundColor = other.m_backgroundColor;
    m_backgroundFill = other.m_backgroundFill;
    for (int i = 0; i < kGridLineCount; ++i)
        m_gridLines[i] = other.m_gridLines[i];
    m_id = other.m_id;
    m_cellClass = other.m_cellClass;
    m_valueFlags = other.m_valueFlags;
    m_name = other.m_name;
    for (int i = 0; i < kMarginCount; ++i)
        m_margins[i] = other.m_margins[i];
    m_marginOverride = other.m_marginOverride;
    m_kind = other.m_kind;
    m_overrideFlags = other.m_overrideFlags;
    m_contentLayout = other.m_contentLayout;
    return *this;
}

KtDbCellStyle::~KtDbCellStyle() = default;

KtDbTableGridLine *KtDbCellStyle::getGridLine(int type)
{
    for (KtDbTableGridLine &line : m_gridLines) {
        if (line.m_type == type)
            return &line;
    }
    return nullptr;
}

const KtDbTableGridLine *KtDbCellStyle::getGridLine(int type) const
{
    return const_cast<KtDbCellStyle *>(this)->getGridLine(type);
}

int KtDbCellStyle::getGridIndexByType(int type) const
{
    for (int i = 0; i < kGridLineCount; ++i) {
        if (m_gridLines[i].m_type == type)
            return i;
    }
    return 0;
}

int KtDbCellStyle::getMarginFlag(int margin)
{
    switch (margin) {
    case KtDb::kCellMarginTop:
        return KtDb::kCellPropMarginTop;
    case KtDb::kCellMarginLeft:
        return KtDb::kCellPropMarginLeft;
    case KtDb::kCellMarginBottom:
        return KtDb::kCellPropMarginBottom;
    case KtDb::kCellMarginRight:
        return KtDb::kCellPropMarginRight;
    case KtDb::kCellMarginHorzSpacing:
        return KtDb::kCellPropMarginHorzSpacing;
    case KtDb::kCellMarginVertSpacing:
        return KtDb::kCellPropMarginVertSpacing;
    default:
        return 0;
    }
}

bool KtDbCellStyle::isEqualTo(const KtDbCellStyle &other) const
{
    // The height is compared exactly: it is a stored setting, not a computed length.
    return m_id == other.m_id && m_textStyle == other.m_textStyle
           && m_textHeight == other.m_textHeight && m_alignment == other.m_alignment
           && m_contentColor == other.m_contentColor && m_dataType == other.m_dataType
           && m_unitType == other.m_unitType && m_backgroundColor == other.m_backgroundColor
           && m_backgroundFill == other.m_backgroundFill
           && std::fabs(m_rotation - other.m_rotation) <= kCellStyleEqualTol
           && std::fabs(m_scale - other.m_scale) <= kCellStyleEqualTol;
}
