// The visual style object in DWG and DXF: the fixed-width layout of the 2007 format and older,
// the property and operation pairs of 2010 and 2013, and the matching DXF groups.

#include "KtCmColor.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbImpVisualStyle.h"
#include "KtDbWholeNumber.h"
#include "KtGiVariant.h"
#include "TavoResBuf.h"

namespace {

using VsProperty = KtGiVisualStyleProperties::Property;
using VsOperation = KtGiVisualStyleOperations::Operation;

// The 2007 format: the first version whose records carry the extra value.
constexpr int kVsFiling2007 = 27;
// The 2010 format: the last one without the properties 28 to 57.
constexpr int kVsFiling2010 = 29;
// Upper bound, exclusive, of the property loops in formats after 2010, and the count written at
// the head of the DXF chain.
constexpr int kVsFilingPropertyCount = KtGiVisualStyleProperties::kPropertyCount;
// The style parts' properties: 0 to 27.
constexpr int kVsFilingPartProperties = 28;
// A place of the older layouts that is no property.
constexpr int kVsFilingEdgeStyleApply = -1;
// Both place marks are negative, so property >= 0 separates real properties from them. Neither may
// be used as an index into the type table.
constexpr int kVsFilingConstantColor = -2;

// Widths of the DWG layout of the 2007 format and older.
enum class VsWidth { kInt32, kInt16, kUInt8, kBool, kDouble, kColor, kTruncated };

// One slot of the older DWG record. Writer and reader walk the same table, and the record holds no
// tags, so position alone tells what a value is. Moving, adding or resizing an entry shifts
// everything after it and makes existing drawings unreadable.
struct VsDwgField
{
    // A property number from 0 to 27, or kVsFilingEdgeStyleApply for the slot that goes straight
    // to the edge style.
    int property;
    // Selects the filer call on both sides; it is the width in the file, not the kind in which the
    // style keeps the value.
    VsWidth width;
};

// The DWG layout of the 2007 format and older, in order.
const VsDwgField kVsOldDwgLayout[] = {{0, VsWidth::kInt32},
                                      {1, VsWidth::kInt32},
                                      {2, VsWidth::kInt32},
                                      {4, VsWidth::kDouble},
                                      {5, VsWidth::kDouble},
                                      {6, VsWidth::kColor},
                                      {3, VsWidth::kInt32},
                                      {7, VsWidth::kInt32},
                                      {8, VsWidth::kInt32},
                                      {9, VsWidth::kColor},
                                      {10, VsWidth::kColor},
                                      {11, VsWidth::kInt32},
                                      {13, VsWidth::kDouble},
                                      {14, VsWidth::kInt32},
                                      {15, VsWidth::kColor},
                                      {16, VsWidth::kDouble},
                                      {17, VsWidth::kInt16},
                                      {18, VsWidth::kInt16},
                                      {19, VsWidth::kInt32},
                                      {20, VsWidth::kColor},
                                      {21, VsWidth::kInt16},
                                      {22, VsWidth::kUInt8},
                                      {23, VsWidth::kInt16},
                                      {24, VsWidth::kBool},
                                      {kVsFilingEdgeStyleApply, VsWidth::kInt16},
                                      {12, VsWidth::kInt16},
                                      {25, VsWidth::kInt32},
                                      {26, VsWidth::kTruncated},
                                      {27, VsWidth::kInt32}};

// Pairs a DXF group code with what it carries. The order matters for writing only, since the
// reader looks codes up. The range of the code also fixes the value's form: 40 to 44 doubles, 63
// to 67 colours, 90 to 93 32-bit numbers, 290 a boolean, the others 16-bit numbers.
struct VsDxfGroup
{
    short code;
    int property;
};

// The DXF groups of the properties 0 to 27 up to the 2010 format, in order.
const VsDxfGroup kVsDxfGroups[] = {{71, 0},
                                   {72, 1},
                                   {73, 2},
                                   {90, 3},
                                   {40, 4},
                                   {41, 5},
                                   {62, kVsFilingConstantColor},
                                   {63, 6},
                                   {74, 7},
                                   {91, 8},
                                   {64, 9},
                                   {65, 10},
                                   {75, 11},
                                   {175, 12},
                                   {42, 13},
                                   {92, 14},
                                   {66, 15},
                                   {43, 16},
                                   {76, 17},
                                   {77, 18},
                                   {78, 19},
                                   {67, 20},
                                   {79, 21},
                                   {170, 22},
                                   {171, 23},
                                   {290, 24},
                                   {174, kVsFilingEdgeStyleApply},
                                   {93, 25},
                                   {44, 26},
                                   {173, 27}};

// The property of a DXF group code of the older groups; -1 for any other.
int vsFilingPropertyOfCode(int code)
{
    // Code 66 gives property 15. Codes 62 and 174 are in the table but stand for no property, so
    // they give -1 just like an unknown code; dxfInFields deals with both before it asks here.
    for (const VsDxfGroup &group : kVsDxfGroups)
        if (group.code == code)
            return group.property >= 0 ? group.property : -1;
    return -1;
}

int vsFilingVersion(const KtDbDwgFiler *filer)
{
    // Starts from the current version, which is the answer if the filer leaves the variable alone.
    // The result is a plain integer for comparison with the version constants above.
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    return static_cast<int>(version);
}

int vsFilingVersion(const KtDbDxfFiler *filer)
{
    // The DXF filer's counterpart of the function above, with the same starting values, so both
    // formats branch on the same version numbers.
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    return static_cast<int>(version);
}

KtGiVariant::VariantType vsFilingType(int property)
{
    // Indexes the table without a check: property must lie between 0 and kVsFilingPropertyCount -
    // 1, which excludes the negative place marks.
    return g_giVisualStylePropTypes[property];
}

// The colour value alone, without colour or book name.
KtCmColor vsFilingPlainColor(const KtCmColor &color)
{
    KtCmColor plain;
    (void)plain.setColor(color.color());
    return plain;
}

} // namespace

// ---- Values of the properties -----------------------------------------------------------------

namespace {

int vsFilingInt(const KtGiImpVisualStyle &style, int property)
{
    return style.trait(static_cast<VsProperty>(property))->asInt();
}

double vsFilingDouble(const KtGiImpVisualStyle &style, int property)
{
    return style.trait(static_cast<VsProperty>(property))->asDouble();
}

bool vsFilingBool(const KtGiImpVisualStyle &style, int property)
{
    return style.trait(static_cast<VsProperty>(property))->asBoolean();
}

// The colour of property, with its colour and book names where a style part holds it.
KtCmColor vsFilingColor(const KtGiImpVisualStyle &style, int property)
{
    // These five colours come from the style parts instead of the trait values. vsFilingSetColor
    // lists the same five, and the two lists must stay in step or a name written from a part would
    // not return to it.
    switch (property) {
    case KtGiVisualStyleProperties::kFaceMonoColor:
        return style.faceStyle().monoColor();
    case KtGiVisualStyleProperties::kEdgeIntersectionColor:
        return style.edgeStyle().intersectionColor();
    case KtGiVisualStyleProperties::kEdgeObscuredColor:
        return style.edgeStyle().obscuredColor();
    case KtGiVisualStyleProperties::kEdgeColor:
        return style.edgeStyle().edgeColor();
    case KtGiVisualStyleProperties::kEdgeSilhouetteColor:
        return style.edgeStyle().silhouetteColor();
    default:
        return style.trait(static_cast<VsProperty>(property))->asColor();
    }
}

// Stores value into property, keeping its operation.
void vsFilingSet(KtGiImpVisualStyle &style, int property, const KtGiVariant &value)
{
    // The present operation is passed back along with the new value. A file gives the operation
    // after the value or, in the older formats, not at all, so storing a value must not reset it.
    const auto p = static_cast<VsProperty>(property);
    (void)style.setTrait(p, &value, style.operation(p));
}

// Stores a whole number read from a file into property by its kind: doubles take it as a
// number, booleans as nonzero.
void vsFilingSetNumber(KtGiImpVisualStyle &style, int property, int value)
{
    // The property's own kind decides, not the width in the file. A 50 read from a 32-bit slot is
    // stored as 50.0 in a double property, as true in a boolean one and as 50 in the rest.
    switch (vsFilingType(property)) {
    case KtGiVariant::kDouble:
        vsFilingSet(style, property, KtGiVariant(static_cast<double>(value)));
        break;
    case KtGiVariant::kBoolean:
        vsFilingSet(style, property, KtGiVariant(value != 0));
        break;
    default:
        vsFilingSet(style, property, KtGiVariant(value));
        break;
    }
}

// Hands a colour read from a file to the setter of property: the style parts keep its names
// and leave their modifiers as they are; the other colours take the value alone.
void vsFilingSetColor(KtGiImpVisualStyle &style, int property, const KtCmColor &color)
{
    // The five parts are changed in place through their references, so no trait operation is
    // passed for them; the default branch goes through vsFilingSet, which hands the present one
    // back.
    switch (property) {
    case KtGiVisualStyleProperties::kFaceMonoColor:
        style.faceStyle().setMonoColor(color, false);
        break;
    case KtGiVisualStyleProperties::kEdgeIntersectionColor:
        style.edgeStyle().setIntersectionColor(color);
        break;
    case KtGiVisualStyleProperties::kEdgeObscuredColor:
        style.edgeStyle().setObscuredColor(color);
        break;
    case KtGiVisualStyleProperties::kEdgeColor:
        style.edgeStyle().setEdgeColor(color, false);
        break;
    case KtGiVisualStyleProperties::kEdgeSilhouetteColor:
        style.edgeStyle().setSilhouetteColor(color);
        break;
    default:
        vsFilingSet(style, property, KtGiVariant(color));
        break;
    }
}

} // namespace

// Changes the type while keeping values and operations, in four steps: copy this style, load a
// configured style of the new type over it, put the values back, then put the operations back.
// Both DWG and DXF reading come through here, and the values in the file replace the kept ones
// afterwards.
void KtDbImpVisualStyle::setFiledType(int type)
{
    const auto filed = static_cast<KtGiVisualStyle::Type>(type);
    // With the type already right, the whole exchange is skipped.
    if (filed == this->type())
        return;
    // The value part keeps its type only together with a configuration: take the type from a
    // configured style and every value and operation back from this one.
    const KtGiImpVisualStyle kept(*this);
    KtGiImpVisualStyle typed;
    (void)typed.setType(filed);
    // Overwrites the entire value part, which is why kept has to be taken before this line.
    copyAll(typed);
    // The three style parts bring back the properties 0 to 27; the loop below starts at 28 for
    // that reason.
    setFaceStyle(kept.faceStyle());
    setEdgeStyle(kept.edgeStyle());
    setDisplayStyle(kept.displayStyle());
    for (int p = kVsFilingPartProperties; p < kVsFilingPropertyCount; ++p) {
        // This loop does not carry the wiggle amount's value over; the last loop still restores
        // its operation.
        if (p == KtGiVisualStyleProperties::kEdgeWiggleAmount)
            continue;
        // Filled in by trait() through the pointer, so value and operation come from the same
        // call.
        VsOperation operation = KtGiVisualStyleOperations::kSet;
        const KtGiVariant value = *kept.trait(static_cast<VsProperty>(p), &operation);
        (void)setTrait(static_cast<VsProperty>(p), &value, operation);
    }
    // Runs last and over all properties, including those of the style parts, because restoring the
    // values above may have altered operations. Setting values after this loop could undo it.
    for (int p = 0; p < kVsFilingPropertyCount; ++p)
        (void)setTrait(static_cast<VsProperty>(p), kept.operation(static_cast<VsProperty>(p)));
}

// ---- DWG --------------------------------------------------------------------------------------

namespace {

// Writes the value in the form of its kind, then the operation as 16 bits. vsFilingReadPair has to
// consume exactly the same sequence, as nothing in the stream marks where a pair begins.
Tavo::ErrorStatus vsFilingWritePair(const KtGiImpVisualStyle &style, KtDbDwgFiler *filer,
                                    int property)
{
    const auto p = static_cast<VsProperty>(property);
    VsOperation operation = KtGiVisualStyleOperations::kSet;
    const KtGiVariant &value = *style.trait(p, &operation);
    // The kind comes from the type table rather than from the variant, so the width depends on the
    // property number alone and the reader can work it out without a tag.
    switch (vsFilingType(property)) {
    case KtGiVariant::kBoolean:
        (void)filer->writeBool(value.asBoolean());
        break;
    case KtGiVariant::kInt:
        (void)filer->writeInt32(value.asInt());
        break;
    case KtGiVariant::kDouble:
        (void)filer->writeDouble(value.asDouble());
        break;
    // Goes through vsFilingColor instead of the variant, so that the colours held by style parts
    // are filed with their names.
    case KtGiVariant::kColor:
        (void)vsFilingColor(style, property).dwgOut(filer);
        break;
    case KtGiVariant::kString:
        (void)filer->writeString(value.asString());
        break;
    // A property of any other kind has no value in the file, only its operation; the reader's
    // default branch matches this.
    default:
        break;
    }
    // Only the status of the operation is returned. The results of the value writes are dropped,
    // and dwgOutFields reports the filer's own status at the end.
    return filer->writeInt16(static_cast<short>(operation));
}

// The mirror of vsFilingWritePair. In each case the value is stored only after a successful read,
// so a short or damaged record leaves the property as it was instead of setting it to zero.
Tavo::ErrorStatus vsFilingReadPair(KtGiImpVisualStyle &style, KtDbDwgFiler *filer, int property)
{
    switch (vsFilingType(property)) {
    case KtGiVariant::kBoolean: {
        bool value = false;
        if (filer->readBool(&value) == Tavo::eOk)
            vsFilingSet(style, property, KtGiVariant(value));
        break;
    }
    case KtGiVariant::kInt: {
        int value = 0;
        if (filer->readInt32(&value) == Tavo::eOk)
            vsFilingSet(style, property, KtGiVariant(value));
        break;
    }
    case KtGiVariant::kDouble: {
        double value = 0.0;
        if (filer->readDouble(&value) == Tavo::eOk)
            vsFilingSet(style, property, KtGiVariant(value));
        break;
    }
    case KtGiVariant::kColor: {
        KtCmColor value;
        // The colour reads itself from the filer, as it wrote itself, and may take more than one
        // value from the stream.
        if (value.dwgIn(filer) == Tavo::eOk)
            vsFilingSetColor(style, property, value);
        break;
    }
    case KtGiVariant::kString: {
        KtString value;
        if (filer->readString(value) == Tavo::eOk)
            vsFilingSet(style, property, KtGiVariant(value.kwszPtr()));
        break;
    }
    default:
        break;
    }
    short operation = KtGiVisualStyleOperations::kSet;
    // Read even if the value before it failed. The operation from the file then replaces the one
    // that vsFilingSet had kept.
    const Tavo::ErrorStatus es = filer->readInt16(&operation);
    if (es == Tavo::eOk)
        (void)style.setTrait(static_cast<VsProperty>(property),
                             static_cast<VsOperation>(operation));
    return es;
}

} // namespace

Tavo::ErrorStatus KtDbImpVisualStyle::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    // The base writes its fields first, and dwgInFields reads them first; if it fails, nothing of
    // the style is written.
    Tavo::ErrorStatus es = KtDbImpObject::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int version = vsFilingVersion(filer);
    const KtGiImpVisualStyle &style = *this;
    (void)filer->writeString(m_description);
    (void)filer->writeInt32(static_cast<int>(style.type()));
    // Chooses between two incompatible layouts: fixed slots up to version 27, pairs of value and
    // operation from 28 on. The older layout has no room for operations, so they are not saved
    // there.
    if (version <= kVsFiling2007) {
        for (const VsDwgField &field : kVsOldDwgLayout) {
            const int p = field.property;
            switch (field.width) {
            case VsWidth::kInt32:
                (void)filer->writeInt32(vsFilingInt(style, p));
                break;
            // The edge style apply slot is wide 16 bits in the table, so this is the one case that
            // has to tell it from a property. Calling vsFilingInt with -1 would ask the style for
            // a property that does not exist.
            case VsWidth::kInt16:
                (void)filer->writeInt16(static_cast<short>(
                        p == kVsFilingEdgeStyleApply
                                ? static_cast<int>(style.edgeStyle().edgeStyleApply())
                                : vsFilingInt(style, p)));
                break;
            case VsWidth::kUInt8:
                (void)filer->writeUInt8(static_cast<unsigned char>(vsFilingInt(style, p)));
                break;
            case VsWidth::kBool:
                (void)filer->writeBool(vsFilingBool(style, p));
                break;
            case VsWidth::kDouble:
                (void)filer->writeDouble(vsFilingDouble(style, p));
                break;
            case VsWidth::kColor:
                (void)vsFilingColor(style, p).dwgOut(filer);
                break;
            case VsWidth::kTruncated:
                // The older formats keep the brightness as a whole number; a value read from a
                // damaged file may lie beyond any whole number of 32 bits, and NaN files as 0.
                (void)filer->writeInt32(ktdbWholeNumber(vsFilingDouble(style, p)));
                break;
            }
        }
        // Version 27 alone has the extra double before the final flag. Older records end with the
        // flag directly, so writing it there would make the reader take part of it for the flag.
        if (version == kVsFiling2007)
            (void)filer->writeDouble(m_extraValue);
        (void)filer->writeBool(m_internalUseOnly);
        return filer->filerStatus();
    }
    (void)filer->writeInt16(2);
    (void)filer->writeBool(m_internalUseOnly);
    // Version 29 stops after property 27, while version 30 goes through to the last one. The
    // reader computes the same limit, and the two must agree.
    const int last = version > kVsFiling2010 ? kVsFilingPropertyCount : kVsFilingPartProperties;
    for (int p = 0; p < last; ++p)
        (void)vsFilingWritePair(style, filer, p);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbImpVisualStyle::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    // Write access has been asserted by now, so the members below can be assigned directly.
    Tavo::ErrorStatus es = KtDbImpObject::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int version = vsFilingVersion(filer);
    KtGiImpVisualStyle &style = *this;
    // Read into a local first, so a failed read keeps the description the object had.
    KtString description;
    if (filer->readString(description) == Tavo::eOk)
        m_description = description;
    int type = 0;
    // The type precedes the values in the record. Setting it leaves the present values in place,
    // and the fields that follow then overwrite them one by one.
    if (filer->readInt32(&type) == Tavo::eOk)
        setFiledType(type);
    if (version <= kVsFiling2007) {
        for (const VsDwgField &field : kVsOldDwgLayout) {
            const int p = field.property;
            switch (field.width) {
            case VsWidth::kInt32:
            // Both widths are 32 bits in the file and differ only in how they are written.
            // vsFilingSetNumber turns the whole number back into a double where the property needs
            // one.
            case VsWidth::kTruncated: {
                int value = 0;
                if (filer->readInt32(&value) == Tavo::eOk)
                    vsFilingSetNumber(style, p, value);
                break;
            }
            case VsWidth::kInt16: {
                short value = 0;
                // The break leaves the switch only: the loop goes on to the next field, whose read
                // reports its own failure.
                if (filer->readInt16(&value) != Tavo::eOk)
                    break;
                // Caught before vsFilingSetNumber, which would look up the type table at index -1.
                if (p == kVsFilingEdgeStyleApply)
                    style.edgeStyle().setEdgeStyleApply(
                            static_cast<KtGiEdgeStyle::EdgeStyleApply>(value));
                else
                    vsFilingSetNumber(style, p, value);
                break;
            }
            case VsWidth::kUInt8: {
                unsigned char value = 0;
                if (filer->readUInt8(&value) == Tavo::eOk)
                    vsFilingSetNumber(style, p, value);
                break;
            }
            case VsWidth::kBool: {
                bool value = false;
                if (filer->readBool(&value) == Tavo::eOk)
                    vsFilingSet(style, p, KtGiVariant(value));
                break;
            }
            case VsWidth::kDouble: {
                double value = 0.0;
                if (filer->readDouble(&value) == Tavo::eOk)
                    vsFilingSet(style, p, KtGiVariant(value));
                break;
            }
            case VsWidth::kColor: {
                KtCmColor value;
                if (value.dwgIn(filer) == Tavo::eOk)
                    vsFilingSetColor(style, p, value);
                break;
            }
            }
        }
        // Cleared first, so that an object reading a record older than version 27 does not keep an
        // extra value from before.
        m_extraValue = 0.0;
        if (version == kVsFiling2007)
            (void)filer->readDouble(&m_extraValue);
        bool internalUseOnly = false;
        if (filer->readBool(&internalUseOnly) == Tavo::eOk)
            m_internalUseOnly = internalUseOnly;
        return filer->filerStatus();
    }
    // The number is read to move past it; nothing below depends on it, as the version alone sets
    // the number of pairs.
    short format = 0;
    (void)filer->readInt16(&format);
    bool internalUseOnly = false;
    if (filer->readBool(&internalUseOnly) == Tavo::eOk)
        m_internalUseOnly = internalUseOnly;
    const int last = version > kVsFiling2010 ? kVsFilingPropertyCount : kVsFilingPartProperties;
    // Stops at the first filer error, since every later pair would be read from the wrong place.
    // Properties not reached keep their values.
    for (int p = 0; p < last && filer->filerStatus() == Tavo::eOk; ++p)
        (void)vsFilingReadPair(style, filer, p);
    return filer->filerStatus();
}

// ---- DXF --------------------------------------------------------------------------------------

namespace {

// One older group of a property (or the constant colour, or the edge style apply value).
void vsFilingWriteGroup(const KtDbImpVisualStyle &imp, KtDbDxfFiler *filer, const VsDxfGroup &group)
{
    const KtGiImpVisualStyle &style = imp;
    const int p = group.property;
    const short code = group.code;
    // The constant colour does not depend on the style: index 5 is written each time, and the
    // reader drops it.
    if (p == kVsFilingConstantColor) {
        KtCmColor constant;
        (void)constant.setColorIndex(5);
        (void)constant.dxfOut(filer, 0);
        return;
    }
    if (p == kVsFilingEdgeStyleApply) {
        (void)filer->writeInt16(code, static_cast<short>(style.edgeStyle().edgeStyleApply()));
        return;
    }
    // A colour's groups start at 62 and the second argument is added to that: property 10 has code
    // 65, so the offset is 3. The reader passes the same difference.
    if (code >= 63 && code <= 67) {
        (void)vsFilingColor(style, p).dxfOut(filer, code - 62);
    } else if (code >= 90 && code <= 93) {
        // For group 91 a value of 0x18001 is masked to 0x8001 and goes out as -32767; the bits
        // above the sixteenth are lost.
        int value = vsFilingInt(style, p);
        // The edge styles go as their low 16 bits, sign-extended.
        if (code == 91)
            value = static_cast<short>(value & 0xFFFF);
        (void)filer->writeInt32(code, value);
    } else if (code >= 40 && code <= 44) {
        (void)filer->writeDouble(code, vsFilingDouble(style, p));
    } else if (code == 290) {
        (void)filer->writeBool(code, vsFilingBool(style, p));
    } else {
        (void)filer->writeInt16(code, static_cast<short>(vsFilingInt(style, p)));
    }
}

} // namespace

Tavo::ErrorStatus KtDbImpVisualStyle::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    Tavo::ErrorStatus es = KtDbImpObject::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int version = vsFilingVersion(filer);
    (void)filer->writeString(100, L"AcDbVisualStyle");
    (void)filer->writeString(2, m_description);
    (void)filer->writeInt16(70, static_cast<short>(type()));
    // Formats up to version 27 get every group of the table, including the edge style apply value,
    // but no operations.
    if (version <= kVsFiling2007) {
        for (const VsDxfGroup &group : kVsDxfGroups)
            vsFilingWriteGroup(*this, filer, group);
        (void)filer->writeBool(291, m_internalUseOnly);
        (void)filer->writeDouble(45, m_extraValue);
        return filer->filerStatus();
    }
    (void)filer->writeInt16(177, static_cast<short>(version > kVsFiling2010 ? 3 : 2));
    (void)filer->writeBool(291, m_internalUseOnly);
    // After version 29 the older groups are not used at all; the chain carries all properties,
    // those from 0 to 27 included.
    if (version > kVsFiling2010)
        return wrVer3PropsChain(filer);
    for (const VsDxfGroup &group : kVsDxfGroups) {
        // The 2010 format has no group for the edge style apply value, so its place in the table
        // is passed over.
        if (group.property == kVsFilingEdgeStyleApply)
            continue;
        vsFilingWriteGroup(*this, filer, group);
        // The operation follows its value at once, because group 176 does not say which property
        // it belongs to. The constant colour has a negative number and gets none.
        if (group.property >= 0)
            (void)filer->writeInt16(
                    176, static_cast<short>(operation(static_cast<VsProperty>(group.property))));
    }
    return filer->filerStatus();
}

// Writes the count under group 70, then for each property a value and its operation under 176.
// Within the chain 70 means the count, while before group 177 it means the type; the reader tells
// them apart by position.
Tavo::ErrorStatus KtDbImpVisualStyle::wrVer3PropsChain(KtDbDxfFiler *filer) const
{
    (void)filer->writeInt16(70, static_cast<short>(kVsFilingPropertyCount));
    // No property number is written, so the order of the numbers is the format: the fifth value
    // belongs to property 4.
    for (int p = 0; p < kVsFilingPropertyCount; ++p) {
        VsOperation op = KtGiVisualStyleOperations::kSet;
        const KtGiVariant &value = *trait(static_cast<VsProperty>(p), &op);
        // The group code follows from the kind alone: every boolean is a 290, every double a 40.
        // The reader builds its variant from the code in the same way.
        switch (vsFilingType(p)) {
        case KtGiVariant::kBoolean:
            (void)filer->writeBool(290, value.asBoolean());
            break;
        case KtGiVariant::kInt:
            (void)filer->writeInt32(90, value.asInt());
            break;
        case KtGiVariant::kDouble:
            (void)filer->writeDouble(40, value.asDouble());
            break;
        // Offset 0 places the colour at groups 62 or 420, the two codes at which the chain reader
        // starts a colour.
        case KtGiVariant::kColor:
            (void)vsFilingPlainColor(value.asColor()).dxfOut(filer, 0);
            break;
        case KtGiVariant::kString:
            (void)filer->writeString(1, value.asString());
            break;
        default:
            break;
        }
        (void)filer->writeInt16(176, static_cast<short>(op));
    }
    return filer->filerStatus();
}

// Takes the group 176 that may follow a value and applies it to property. Both DXF readers call it
// straight after storing a value, so the operation belongs to the value just read.
Tavo::ErrorStatus KtDbImpVisualStyle::rdOperation(KtDbDxfFiler *filer, int property)
{
    resbuf rb{};
    if (filer->readResBuf(&rb) != Tavo::eOk)
        return filer->filerStatus();
    // Any other group is given back, so that the caller's loop reads it next; the property then
    // keeps the operation it has.
    if (rb.restype != 176)
        return filer->pushBackItem();
    // The chain reader may pass a number beyond the last property. The group is consumed all the
    // same, which keeps the following values in step.
    if (property >= 0 && property < kVsFilingPropertyCount)
        (void)setTrait(static_cast<VsProperty>(property), static_cast<VsOperation>(rb.resval.rint));
    return Tavo::eOk;
}

// Numbers the values by their order of arrival. Each is stored with the operation kSet, which a
// following group 176 then replaces, so a value without one ends as kSet.
Tavo::ErrorStatus KtDbImpVisualStyle::rdVer3PropsChain(KtDbDxfFiler *filer)
{
    int property = 0;
    // Until group 70 supplies the count, only the end of the data stops the loop.
    bool counted = false;
    int count = 0;
    resbuf rb{};
    // The count is tested before the next group is read, so with a count of 3 the loop ends after
    // the third value and the group behind it is left for dxfInFields.
    while ((!counted || property < count) && filer->readResBuf(&rb) == Tavo::eOk) {
        KtGiVariant value;
        switch (rb.restype) {
        // The writer places this flag between group 177 and the count, so it arrives here and not
        // in the outer loop. It is no property, and continue keeps the number from advancing.
        case 291:
            m_internalUseOnly = rb.resval.rint != 0;
            continue;
        case 70:
            counted = true;
            count = rb.resval.rint;
            continue;
        case 1:
            // A group without a string counts as empty text.
            value.set(rb.resval.rstring ? rb.resval.rstring : L"");
            break;
        case 40:
            value.set(rb.resval.rreal);
            break;
        case 90:
            value.set(static_cast<int>(rb.resval.rlong));
            break;
        case 290:
            value.set(rb.resval.rint != 0);
            break;
        // A colour may begin with either code. The group is pushed back because the colour reads
        // its groups itself, starting with this one.
        case 62:
        case 420: {
            (void)filer->pushBackItem();
            KtCmColor color;
            (void)color.dxfIn(filer, 0);
            value.set(color);
            break;
        }
        // Other codes are skipped without using up a property number.
        default:
            continue;
        }
        // A value past the last property is read and dropped.
        if (property < kVsFilingPropertyCount)
            (void)setTrait(static_cast<VsProperty>(property), &value,
                           KtGiVisualStyleOperations::kSet);
        (void)rdOperation(filer, property);
        ++property;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpVisualStyle::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    Tavo::ErrorStatus es = KtDbImpObject::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Without the subclass marker there is no style data to read: the object stays as it is, and
    // this is not an error.
    if (!filer->atSubclassData(L"AcDbVisualStyle"))
        return Tavo::eOk;
    // Operations exist in the DXF groups from version 28 on. In older files a value stands alone,
    // and the property keeps its present operation.
    const bool withOperations = vsFilingVersion(filer) >= 28;
    KtGiImpVisualStyle &style = *this;
    resbuf rb{};
    // Groups are told apart by code, so the older ones may come in any order; an operation still
    // has to follow its value directly.
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        const int code = rb.restype;
        switch (code) {
        case 2:
            m_description = rb.resval.rstring ? rb.resval.rstring : L"";
            continue;
        // This is the type. The count under the same code comes after group 177 and is consumed
        // inside rdVer3PropsChain.
        case 70:
            setFiledType(rb.resval.rint);
            continue;
        case 45:
            m_extraValue = rb.resval.rreal;
            continue;
        case 291:
            m_internalUseOnly = rb.resval.rint != 0;
            continue;
        // Has to be handled before the lookup below, which gives -1 for this code and would drop
        // the value.
        case 174:
            style.edgeStyle().setEdgeStyleApply(
                    static_cast<KtGiEdgeStyle::EdgeStyleApply>(rb.resval.rint));
            continue;
        case 62: {
            // The constant colour of the older groups: read and dropped.
            (void)filer->pushBackItem();
            KtCmColor constant;
            (void)constant.dxfIn(filer, 0);
            continue;
        }
        case 177:
            // A 3 announces the chain, which is read in one go before this loop resumes. With a 2
            // the older groups follow and are read here.
            if (rb.resval.rint == 3)
                (void)rdVer3PropsChain(filer);
            continue;
        default:
            break;
        }
        const int p = vsFilingPropertyOfCode(code);
        // Passes over codes outside the table, including a group 176 that does not follow a
        // property's value.
        if (p < 0)
            continue;
        // Property 9 comes under code 64: the group is pushed back and the colour is read at
        // offset 2, the offset it was written with.
        if (code >= 63 && code <= 67) {
            (void)filer->pushBackItem();
            KtCmColor color;
            (void)color.dxfIn(filer, code - 62);
            vsFilingSetColor(style, p, color);
        } else if (code >= 90 && code <= 93) {
            // The member of resval follows the group's width: rlong for the 32-bit codes 90 to 93,
            // rint for the 16-bit codes in the last branch.
            vsFilingSetNumber(style, p, rb.resval.rlong);
        } else if (code >= 40 && code <= 44) {
            vsFilingSet(style, p, KtGiVariant(rb.resval.rreal));
        } else if (code == 290) {
            vsFilingSet(style, p, KtGiVariant(rb.resval.rint != 0));
        } else {
            vsFilingSetNumber(style, p, rb.resval.rint);
        }
        // Comes after the value has been stored, so that the operation from the file has the last
        // word.
        if (withOperations)
            (void)rdOperation(filer, p);
    }
    return Tavo::eOk;
}
