// The model documentation view styles: the common base with its description, the section view
// style and the detail view style, each filed field by field in a fixed order.

#include "KtDbModelDocViewStyle.h"

#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerUtil.h"
#include "KtDbDxfFiler.h"
#include "KtDbModelDocViewStyleImp.h"
#include "KtDbRxInitCallback.h"
#include "KtDbSystemInternals.h"
#include "PvSolid3dFacadeFiling.h"
#include "TavoResBuf.h"

namespace {

// Three layers carry a view style between memory and a file: facades that attach an implementation
// object, implementations that list the fields, and two sequential readers, for DWG and DXF, that
// remember the first failure. A section or detail style files the base level first, then a head,
// its own fields and a label block, with the head and label code shared through templates. DWG
// values carry no names and the derived DXF groups are taken by position, so a change to a writer
// needs the same change in its reader. Unknown class versions and misplaced DXF groups end in
// eMakeMeProxy.
constexpr const wchar_t *kModelDocViewStyleSubclass = L"AcDbModelDocViewStyle";
constexpr const wchar_t *kSectionViewStyleSubclass = L"AcDbSectionViewStyle";
constexpr const wchar_t *kDetailViewStyleSubclass = L"AcDbDetailViewStyle";

// Colours go to DXF from the 2004 format on; older files get none.
constexpr int kViewStyleColorDxfVersion = 24;

// The three factories are handed to the class registrations below. Each uses the default
// constructor, which attaches the implementation object, so a style made this way can be filed at
// once.
KtRxObject *makeKtDbModelDocViewStyle()
{
    return new KtDbModelDocViewStyle;
}

KtRxObject *makeKtDbSectionViewStyle()
{
    return new KtDbSectionViewStyle;
}

KtRxObject *makeKtDbDetailViewStyle()
{
    return new KtDbDetailViewStyle;
}

// DWG values in order; the first failed read is kept and every later one does nothing.
class ViewStyleDwgIn
{
public:
    explicit ViewStyleDwgIn(KtDbDwgFiler *filer) : m_pFiler(filer) {}

    // Since a failure sticks, a caller can read a long run of fields and ask for the status once
    // at the end.
    Tavo::ErrorStatus status() const { return m_status; }

    // Reads into a local first, so the field keeps its former value when this read or an earlier
    // one failed. The filer is still called after a failure, because the argument is evaluated
    // before check runs; it is the field that is protected. The other readers of this class work
    // the same way.
    void int8(std::int8_t &value)
    {
        char read = 0;
        if (check(m_pFiler->readInt8(&read)))
            value = static_cast<std::int8_t>(read);
    }

    void int16(short &value)
    {
        short read = 0;
        if (check(m_pFiler->readInt16(&read)))
            value = read;
    }

    void int32(std::int32_t &value)
    {
        int read = 0;
        if (check(m_pFiler->readInt32(&read)))
            value = read;
    }

    void real(double &value)
    {
        double read = 0.0;
        if (check(m_pFiler->readDouble(&read)))
            value = read;
    }

    void boolean(bool &value)
    {
        bool read = false;
        if (check(m_pFiler->readBool(&read)))
            value = read;
    }

    void text(KtString &value)
    {
        KtString read;
        if (check(m_pFiler->readString(read)))
            value = read;
    }

    // References are read as hard pointers to match the writeHardPointerId calls on the writing
    // side, then kept as plain object ids.
    void id(KtDbObjectId &value)
    {
        KtDbHardPointerId read;
        if (check(m_pFiler->readHardPointerId(&read)))
            value = read;
    }

    // A colour is several values in the file. Decoding it into a temporary keeps a half-read
    // colour out of the field.
    void color(KtCmColor &value)
    {
        KtCmColor read;
        if (check(read.dwgIn(m_pFiler)))
            value = read;
    }

private:
    // Turns the result of one read into a yes or no for storing the value. On the first failure
    // the filer's own status is preferred; if the filer still reports eOk, the failure is recorded
    // as eDwgObjectImproperlyRead. The code returned by the read itself is not passed on.
    bool check(Tavo::ErrorStatus es)
    {
        if (m_status != Tavo::eOk)
            return false;
        if (es != Tavo::eOk) {
            m_status = m_pFiler->filerStatus() != Tavo::eOk ? m_pFiler->filerStatus()
                                                            : Tavo::eDwgObjectImproperlyRead;
            return false;
        }
        return true;
    }

    // Borrowed from the caller. Several readers may be made on the same filer one after another;
    // they share its position but not each other's status.
    KtDbDwgFiler *m_pFiler;
    Tavo::ErrorStatus m_status = Tavo::eOk;
};

// DXF groups taken one after another by position, their codes not checked. A separator that
// does not carry the value expected, or data that ends, marks the reader failed.
class ViewStyleDxfIn
{
public:
    explicit ViewStyleDxfIn(KtDbDxfFiler *filer) : m_pFiler(filer) {}

    bool ok() const { return m_ok; }

    // Compares the value and not the group code: separator(3) passes on a 16-bit or a 32-bit group
    // that holds 3 and fails on one that holds 2. The group is used up either way.
    void separator(short expected)
    {
        resbuf rb{};
        if (next(rb) && number(rb) != expected)
            m_ok = false;
    }

    void int32(std::int32_t &value)
    {
        resbuf rb{};
        if (next(rb))
            value = static_cast<std::int32_t>(number(rb));
    }

    // The cast wraps modulo 2^32, so an unsigned value that arrives in a signed group survives:
    // one read as -1 comes out as 4294967295.
    void uint32(std::uint32_t &value)
    {
        resbuf rb{};
        if (next(rb))
            value = static_cast<std::uint32_t>(number(rb));
    }

    void int8(std::int8_t &value)
    {
        resbuf rb{};
        if (next(rb))
            value = static_cast<std::int8_t>(rb.resval.rint);
    }

    void boolean(bool &value)
    {
        resbuf rb{};
        if (next(rb))
            value = number(rb) != 0;
    }

    // Integer groups are accepted too and widened, so a 32-bit group holding 5 gives 5.0.
    void real(double &value)
    {
        resbuf rb{};
        if (!next(rb))
            return;
        value = ktdbGroupCodeToType(rb.restype) == KtDb::kDataReal
                        ? rb.resval.rreal
                        : static_cast<double>(number(rb));
    }

    // A group of another type fails the reader instead of being converted, which catches data that
    // has slipped by one group. A null string pointer becomes an empty string.
    void text(KtString &value)
    {
        resbuf rb{};
        if (!next(rb))
            return;
        if (ktdbGroupCodeToType(rb.restype) != KtDb::kDataText) {
            m_ok = false;
            return;
        }
        value = rb.resval.rstring ? rb.resval.rstring : L"";
    }

    void id(KtDbObjectId &value)
    {
        resbuf rb{};
        if (!next(rb))
            return;
        const KtDb::DwgDataType type = ktdbGroupCodeToType(rb.restype);
        // Takes each type in the enum range from hard ownership to soft pointer, not only the hard
        // pointer that writing uses. The test depends on the order of these enumerators.
        if (type < KtDb::kDataHardOwnershipId || type > KtDb::kDataSoftPointerId) {
            m_ok = false;
            return;
        }
        KtDbObjectId read;
        // A zero name stands for the null reference and is not looked up. The status of the lookup
        // is dropped, so a name that does not resolve does not fail the reader.
        if (rb.resval.rlname[0] != 0)
            (void)ktdbGetObjectId(read, rb.resval.rlname);
        value = read;
    }

    // The groups 62, 420 and 430 that are present; the colour starts from method.
    void color(KtCmColor &value, KtCmEntityColor::ColorMethod method = KtCmEntityColor::kByLayer)
    {
        // Colours do not pass through next, so the failure flag has to be tested here; without it
        // a reader that had already failed would still reset the field.
        if (!m_ok)
            return;
        // The field is reset before reading because colour groups may be missing, as in files
        // written for older versions. The result of dxfIn is dropped for the same reason, and the
        // field then keeps the starting method.
        value = KtCmColor();
        (void)value.setColorMethod(method);
        (void)value.dxfIn(m_pFiler);
    }

private:
    // Fetches the next group for the readers above. After a failure it takes nothing more from the
    // filer, and running out of groups counts as a failure, because each position in the derived
    // data is required.
    bool next(resbuf &rb)
    {
        if (!m_ok)
            return false;
        if (m_pFiler->readResBuf(&rb) != Tavo::eOk) {
            m_ok = false;
            return false;
        }
        return true;
    }

    // Picks the union member that belongs to the group's type, since the other members hold no
    // meaningful value. Reals are cut towards zero, 2.7 giving 2, and types without a numeric
    // member here give 0.
    long long number(const resbuf &rb) const
    {
        switch (ktdbGroupCodeToType(rb.restype)) {
        case KtDb::kDataInt32:
            return rb.resval.rlong;
        case KtDb::kDataInt16:
        case KtDb::kDataInt8:
            return rb.resval.rint;
        case KtDb::kDataInt64:
            return rb.resval.rint64;
        case KtDb::kDataReal:
            return static_cast<long long>(rb.resval.rreal);
        default:
            return 0;
        }
    }

    KtDbDxfFiler *m_pFiler;
    bool m_ok = true;
};

// Callers ask once per filing and pass the answer to each colour write. The limit itself is
// included: version value 24 gets colours, 23 does not.
bool viewStyleDxfHasColors(KtDbDxfFiler *filer)
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    return static_cast<int>(version) >= kViewStyleColorDxfVersion;
}

// Colours are the one part of the derived DXF data that may be left out. Reading copes because
// ViewStyleDxfIn::color starts from a default instead of demanding a group.
void viewStyleDxfColor(KtDbDxfFiler *filer, bool colors, const KtCmColor &color)
{
    if (colors)
        (void)color.dxfOut(filer);
}

// Other than in a file, the section and detail data end with a zero that reading drops.
void viewStyleDwgOutTrailer(KtDbDwgFiler *filer)
{
    if (filer->filerType() != KtDb::kFileFiler)
        (void)filer->writeInt16(0);
}

// The value goes through the reader, so a missing trailer shows up in its status; call this before
// the status is returned. The filer type test has to stay the same as in viewStyleDwgOutTrailer,
// or the data that follows shifts by one value.
void viewStyleDwgInTrailer(KtDbDwgFiler *filer, ViewStyleDwgIn &in)
{
    if (filer->filerType() != KtDb::kFileFiler) {
        short dropped = 0;
        in.int16(dropped);
    }
}

// The class version that opens each level's DWG data: eMakeMeProxy for one other than 0.
Tavo::ErrorStatus viewStyleDwgInVersion(ViewStyleDwgIn &in)
{
    short version = 0;
    in.int16(version);
    // Tested before the version, because after a failed read the local still holds 0 and would
    // pass for a valid version.
    if (in.status() != Tavo::eOk)
        return in.status();
    return version != 0 ? Tavo::eMakeMeProxy : Tavo::eOk;
}

// In DWG both styles open with the class version, the flags and the identifier's style, colour
// and height.
template <class Style> void viewStyleHeadDwgOut(KtDbDwgFiler *filer, const Style &style)
{
    (void)filer->writeInt16(0);
    (void)filer->writeInt32(style.m_flags);
    (void)filer->writeHardPointerId(style.m_identifierStyle);
    (void)style.m_identifierColor.dwgOut(filer);
    (void)filer->writeDouble(style.m_identifierHeight);
}

// The return value covers the class version only. Failures in the four fields after it stay in the
// reader, and the caller collects them with status() when its own fields are done.
template <class Style> Tavo::ErrorStatus viewStyleHeadDwgIn(ViewStyleDwgIn &in, Style &style)
{
    // Must come first: with another version nothing is known about the layout that follows, so no
    // field is touched.
    const Tavo::ErrorStatus es = viewStyleDwgInVersion(in);
    if (es != Tavo::eOk)
        return es;
    in.int32(style.m_flags);
    in.id(style.m_identifierStyle);
    in.color(style.m_identifierColor);
    in.real(style.m_identifierHeight);
    return Tavo::eOk;
}

// In DXF: the subclass, two zero separators, the flags and the same identifier properties.
template <class Style>
void viewStyleHeadDxfOut(KtDbDxfFiler *filer, const wchar_t *subclass, bool colors,
                         const Style &style)
{
    (void)filer->writeString(100, subclass);
    (void)filer->writeInt16(70, 0);
    (void)filer->writeInt16(71, 0);
    (void)filer->writeInt32(90, style.m_flags);
    (void)filer->writeInt16(71, 1);
    (void)filer->writeObjectId(340, style.m_identifierStyle);
    viewStyleDxfColor(filer, colors, style.m_identifierColor);
    (void)filer->writeDouble(40, style.m_identifierHeight);
}

// The caller has already matched the subclass marker with atSubclassData, so the first group
// expected here is the 70.
template <class Style> void viewStyleHeadDxfIn(ViewStyleDxfIn &in, Style &style)
{
    in.separator(0); // 70
    in.separator(0); // 71
    in.int32(style.m_flags);
    // Opens the first property group; 2, 3 and 4 follow later in the derived data. A group missing
    // or added further up tends to surface at one of these markers, because the value found there
    // no longer fits.
    in.separator(1);
    in.id(style.m_identifierStyle);
    in.color(style.m_identifierColor);
    in.real(style.m_identifierHeight);
}

// The view label, filed in the same order by the section and the detail view styles.
template <class Style> void viewStyleLabelDwgOut(KtDbDwgFiler *filer, const Style &style)
{
    (void)filer->writeHardPointerId(style.m_viewLabelTextStyle);
    (void)style.m_viewLabelTextColor.dwgOut(filer);
    (void)filer->writeDouble(style.m_viewLabelTextHeight);
    (void)filer->writeInt32(style.m_viewLabelAttachment);
    (void)filer->writeDouble(style.m_viewLabelOffset);
    (void)filer->writeInt32(style.m_viewLabelAlignment);
    (void)filer->writeString(style.m_viewLabelPattern);
}

// Has no version of its own and returns nothing; the caller sees a failure through the reader's
// status. The order is the same as in the DXF form of the label, without the separator.
template <class Style> void viewStyleLabelDwgIn(ViewStyleDwgIn &in, Style &style)
{
    in.id(style.m_viewLabelTextStyle);
    in.color(style.m_viewLabelTextColor);
    in.real(style.m_viewLabelTextHeight);
    in.int32(style.m_viewLabelAttachment);
    in.real(style.m_viewLabelOffset);
    in.int32(style.m_viewLabelAlignment);
    in.text(style.m_viewLabelPattern);
}

// In DXF the view label is the third group of properties.
template <class Style>
void viewStyleLabelDxfOut(KtDbDxfFiler *filer, bool colors, const Style &style)
{
    (void)filer->writeInt16(71, 3);
    (void)filer->writeObjectId(340, style.m_viewLabelTextStyle);
    viewStyleDxfColor(filer, colors, style.m_viewLabelTextColor);
    (void)filer->writeDouble(40, style.m_viewLabelTextHeight);
    (void)filer->writeInt32(90, style.m_viewLabelAttachment);
    (void)filer->writeDouble(40, style.m_viewLabelOffset);
    (void)filer->writeInt32(90, style.m_viewLabelAlignment);
    (void)filer->writeString(300, style.m_viewLabelPattern);
}

// Sits between property groups 2 and 4, which each style reads for itself. Height and offset share
// code 40, and attachment and alignment share code 90, so only the position tells them apart.
template <class Style> void viewStyleLabelDxfIn(ViewStyleDxfIn &in, Style &style)
{
    in.separator(3);
    in.id(style.m_viewLabelTextStyle);
    in.color(style.m_viewLabelTextColor);
    in.real(style.m_viewLabelTextHeight);
    in.int32(style.m_viewLabelAttachment);
    in.real(style.m_viewLabelOffset);
    in.int32(style.m_viewLabelAlignment);
    in.text(style.m_viewLabelPattern);
}

} // namespace

// The class names repeat the subclass constants at the top, but the DXF markers are written and
// matched with those constants. Renaming a class therefore means changing both places. The
// registrations name their parent classes, the base style coming first.
KTDB_DEFINE_CLASS_WITH_CALLBACK(KtDbModelDocViewStyle, KtDbObject, L"AcDbModelDocViewStyle",
                                L"AcDbObject", 27, 25, 0xFFF, makeKtDbModelDocViewStyle,
                                L"MODELDOCVIEWSTYLE", L"ACDB_MODELDOCVIEWSTYLE_CLASS")
KTDB_DEFINE_CLASS_WITH_CALLBACK(KtDbSectionViewStyle, KtDbModelDocViewStyle,
                                L"AcDbSectionViewStyle", L"AcDbModelDocViewStyle", 27, 25, 0xFFF,
                                makeKtDbSectionViewStyle, L"ACDBSECTIONVIEWSTYLE",
                                L"VuzoduDED Classes")
KTDB_DEFINE_CLASS_WITH_CALLBACK(KtDbDetailViewStyle, KtDbModelDocViewStyle, L"AcDbDetailViewStyle",
                                L"AcDbModelDocViewStyle", 27, 25, 0xFFF, makeKtDbDetailViewStyle,
                                L"ACDBDETAILVIEWSTYLE", L"VuzoduDED Classes")

// ---- The facades ----------------------------------------------------------------------------

KtDbModelDocViewStyle::KtDbModelDocViewStyle()
    : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The implementation is given a pointer back to this facade. The base class is built with a
    // null token instead of its default constructor, and the implementation is attached here.
    KtDbSystemInternals::setImpObject(this, new KtDbModelDocViewStyleImp(this));
}

// For derived facades, which attach an implementation of their own type; nothing is attached at
// this level.
KtDbModelDocViewStyle::KtDbModelDocViewStyle(KtDbSystemInternals *token) : KtDbObject(token) {}

KtDbModelDocViewStyle::~KtDbModelDocViewStyle() = default;

PV_SOLID3D_FACADE_FILING(KtDbModelDocViewStyle)

KtDbSectionViewStyle::KtDbSectionViewStyle()
    : KtDbModelDocViewStyle(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base part was built with the token constructor. Its default constructor would first have
    // made a KtDbModelDocViewStyleImp, the wrong type for this class.
    KtDbSystemInternals::setImpObject(this, new KtDbSectionViewStyleImp(this));
}

KtDbSectionViewStyle::KtDbSectionViewStyle(KtDbSystemInternals *token)
    : KtDbModelDocViewStyle(token)
{}

KtDbSectionViewStyle::~KtDbSectionViewStyle() = default;

PV_SOLID3D_FACADE_FILING(KtDbSectionViewStyle)

KtDbDetailViewStyle::KtDbDetailViewStyle()
    : KtDbModelDocViewStyle(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbDetailViewStyleImp(this));
}

KtDbDetailViewStyle::KtDbDetailViewStyle(KtDbSystemInternals *token) : KtDbModelDocViewStyle(token)
{}

KtDbDetailViewStyle::~KtDbDetailViewStyle() = default;

PV_SOLID3D_FACADE_FILING(KtDbDetailViewStyle)

// ---- The base fields ------------------------------------------------------------------------

KtDbModelDocViewStyleImp::KtDbModelDocViewStyleImp(KtDbObject *facade) : KtDbImpObject(facade) {}

KtDbModelDocViewStyleImp::~KtDbModelDocViewStyleImp() = default;

// Clears both replacement outputs before asking the base, so no stale value of the caller's comes
// back. The styles add no replacement of their own for any version, and exchangeXData is left to
// the base.
Tavo::ErrorStatus KtDbModelDocViewStyleImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                             KtDbObject *&replaceObj,
                                                             KtDbObjectId &replaceId,
                                                             bool &exchangeXData)
{
    replaceObj = nullptr;
    replaceId = KtDbObjectId::kNull;
    return KtDbImpObject::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
}

// The zero written first is the class version that dwgInFields demands. All three levels check it
// through viewStyleDwgInVersion, so a new number at one level has to be accepted there without
// loosening the others.
Tavo::ErrorStatus KtDbModelDocViewStyleImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbImpObject::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeInt16(0);
    (void)filer->writeString(m_description);
    (void)filer->writeBool(m_modifiedForRecompute);
    return Tavo::eOk;
}

// Each level makes its own reader on the shared filer. A failure is not carried from one reader to
// the next, so every level has to return at once when the level below reports an error.
Tavo::ErrorStatus KtDbModelDocViewStyleImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbImpObject::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    ViewStyleDwgIn in(filer);
    const Tavo::ErrorStatus versionEs = viewStyleDwgInVersion(in);
    if (versionEs != Tavo::eOk)
        return versionEs;
    in.text(m_description);
    in.boolean(m_modifiedForRecompute);
    return in.status();
}

// Order matters less here than in the derived styles, since dxfInFields of this level recognises
// its groups by code.
Tavo::ErrorStatus KtDbModelDocViewStyleImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbImpObject::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, kModelDocViewStyleSubclass);
    (void)filer->writeInt16(70, 0);
    (void)filer->writeString(3, m_description);
    (void)filer->writeBool(290, m_modifiedForRecompute);
    return filer->filerStatus();
}

// Works by group code, unlike the derived readers: groups may come in any order or be absent,
// unknown codes are skipped, and a field without a group keeps its value. The loop ends at the
// next subclass marker or at the end of the object.
Tavo::ErrorStatus KtDbModelDocViewStyleImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbImpObject::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (!filer->atSubclassData(kModelDocViewStyleSubclass))
        return Tavo::eMakeMeProxy;
    resbuf rb{};
    while (!filer->atEndOfObject() && filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 3:
            m_description = rb.resval.rstring ? rb.resval.rstring : L"";
            break;
        // The class version, as in DWG. Anything but 0 is refused, though fields already met in
        // the loop have been set by then.
        case 70:
            if (rb.resval.rint != 0)
                return Tavo::eMakeMeProxy;
            break;
        case 290:
            m_modifiedForRecompute = rb.resval.rint != 0;
            break;
        // Without the push-back the marker would be used up here, and the derived style's
        // atSubclassData call would not find it and would answer eMakeMeProxy.
        case 100:
            // The next subclass: the base's groups end here.
            (void)filer->pushBackItem();
            return Tavo::eOk;
        default:
            break;
        }
    }
    return Tavo::eOk;
}

// ---- The detail view style ------------------------------------------------------------------

KtDbDetailViewStyleImp::KtDbDetailViewStyleImp(KtDbObject *facade)
    : KtDbModelDocViewStyleImp(facade)
{}

KtDbDetailViewStyleImp::~KtDbDetailViewStyleImp() = default;

// The order differs from DXF: here the excluded characters, the identifier offset and the
// placement come before the arrow, in DXF after the arrow size. Keep each reader paired with the
// writer of its own format.
Tavo::ErrorStatus KtDbDetailViewStyleImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbModelDocViewStyleImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    viewStyleHeadDwgOut(filer, *this);
    (void)filer->writeString(m_identifierExcludeCharacters);
    (void)filer->writeDouble(m_identifierOffset);
    (void)filer->writeInt8(static_cast<char>(m_identifierPlacement));
    (void)filer->writeHardPointerId(m_arrowSymbol);
    (void)m_arrowSymbolColor.dwgOut(filer);
    (void)filer->writeDouble(m_arrowSymbolSize);
    (void)filer->writeHardPointerId(m_boundaryLinetype);
    (void)filer->writeInt32(m_boundaryLineweight);
    (void)m_boundaryLineColor.dwgOut(filer);
    viewStyleLabelDwgOut(filer, *this);
    (void)filer->writeHardPointerId(m_connectionLinetype);
    (void)filer->writeInt32(m_connectionLineweight);
    (void)m_connectionLineColor.dwgOut(filer);
    (void)filer->writeHardPointerId(m_borderLinetype);
    (void)filer->writeInt32(m_borderLineweight);
    (void)m_borderLineColor.dwgOut(filer);
    (void)filer->writeInt8(static_cast<char>(m_modelEdge));
    // Has to stay the last value written, because dwgInFields drops it after the model edge.
    viewStyleDwgOutTrailer(filer);
    return Tavo::eOk;
}

// A failure part way leaves the style mixed: fields before it hold the new values, later ones the
// old. The caller has to go by the returned status.
Tavo::ErrorStatus KtDbDetailViewStyleImp::dwgInFields(KtDbDwgFiler *filer)
{
    const Tavo::ErrorStatus es = KtDbModelDocViewStyleImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    ViewStyleDwgIn in(filer);
    const Tavo::ErrorStatus headEs = viewStyleHeadDwgIn(in, *this);
    if (headEs != Tavo::eOk)
        return headEs;
    in.text(m_identifierExcludeCharacters);
    in.real(m_identifierOffset);
    in.int8(m_identifierPlacement);
    in.id(m_arrowSymbol);
    in.color(m_arrowSymbolColor);
    in.real(m_arrowSymbolSize);
    in.id(m_boundaryLinetype);
    in.int32(m_boundaryLineweight);
    in.color(m_boundaryLineColor);
    viewStyleLabelDwgIn(in, *this);
    in.id(m_connectionLinetype);
    in.int32(m_connectionLineweight);
    in.color(m_connectionLineColor);
    in.id(m_borderLinetype);
    in.int32(m_borderLineweight);
    in.color(m_borderLineColor);
    in.int8(m_modelEdge);
    viewStyleDwgInTrailer(filer, in);
    return in.status();
}

Tavo::ErrorStatus KtDbDetailViewStyleImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbModelDocViewStyleImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Worked out once, so that all colours of one object are either written or left out.
    const bool colors = viewStyleDxfHasColors(filer);
    viewStyleHeadDxfOut(filer, kDetailViewStyleSubclass, colors, *this);
    (void)filer->writeObjectId(340, m_arrowSymbol);
    viewStyleDxfColor(filer, colors, m_arrowSymbolColor);
    (void)filer->writeDouble(40, m_arrowSymbolSize);
    (void)filer->writeString(300, m_identifierExcludeCharacters);
    (void)filer->writeDouble(40, m_identifierOffset);
    (void)filer->writeInt8(280, static_cast<char>(m_identifierPlacement));
    (void)filer->writeInt16(71, 2);
    (void)filer->writeObjectId(340, m_boundaryLinetype);
    (void)filer->writeInt32(90, m_boundaryLineweight);
    viewStyleDxfColor(filer, colors, m_boundaryLineColor);
    viewStyleLabelDxfOut(filer, colors, *this);
    (void)filer->writeInt16(71, 4);
    (void)filer->writeObjectId(340, m_connectionLinetype);
    (void)filer->writeInt32(90, m_connectionLineweight);
    viewStyleDxfColor(filer, colors, m_connectionLineColor);
    (void)filer->writeObjectId(340, m_borderLinetype);
    (void)filer->writeInt32(90, m_borderLineweight);
    viewStyleDxfColor(filer, colors, m_borderLineColor);
    (void)filer->writeInt8(280, static_cast<char>(m_modelEdge));
    // The results of the single writes above are dropped, so the filer's status is what reports a
    // failure among them.
    return filer->filerStatus();
}

// Reads strictly in the order of dxfOutFields and stops after the model edge. The base reader has
// pushed the subclass marker back, so it is still there to be matched.
Tavo::ErrorStatus KtDbDetailViewStyleImp::dxfInFields(KtDbDxfFiler *filer)
{
    const Tavo::ErrorStatus es = KtDbModelDocViewStyleImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (!filer->atSubclassData(kDetailViewStyleSubclass))
        return Tavo::eMakeMeProxy;
    ViewStyleDxfIn in(filer);
    viewStyleHeadDxfIn(in, *this);
    in.id(m_arrowSymbol);
    in.color(m_arrowSymbolColor);
    in.real(m_arrowSymbolSize);
    in.text(m_identifierExcludeCharacters);
    in.real(m_identifierOffset);
    in.int8(m_identifierPlacement);
    in.separator(2);
    in.id(m_boundaryLinetype);
    in.int32(m_boundaryLineweight);
    in.color(m_boundaryLineColor);
    viewStyleLabelDxfIn(in, *this);
    in.separator(4);
    in.id(m_connectionLinetype);
    in.int32(m_connectionLineweight);
    in.color(m_connectionLineColor);
    // The border properties belong to group 4 together with the connection line; no separator
    // stands between them, so the second 340 is recognised by position alone.
    in.id(m_borderLinetype);
    in.int32(m_borderLineweight);
    in.color(m_borderLineColor);
    in.int8(m_modelEdge);
    // One group out of place or data that ends early rejects the whole style, whichever field was
    // hit. DWG reading returns the recorded error status instead.
    return in.ok() ? Tavo::eOk : Tavo::eMakeMeProxy;
}

// ---- The section view style -----------------------------------------------------------------

KtDbSectionViewStyleImp::KtDbSectionViewStyleImp(KtDbObject *facade)
    : KtDbModelDocViewStyleImp(facade)
{
    (void)m_hatchBackgroundColor.setColorMethod(KtCmEntityColor::kNone);
    // Both hatch settings start explicitly: no background colour rather than the default method,
    // and a transparency with the raw value 0. dxfInFields uses the same kNone when a file brings
    // no background colour.
    m_hatchTransparency.serializeIn(0);
    // The readers append angles one at a time; growing by 8 slots spares a reallocation for each.
    m_hatchAngles.setGrowLength(8);
}

KtDbSectionViewStyleImp::~KtDbSectionViewStyleImp() = default;

// Identifier position and offset, arrow position and end line overshoot stand near the end here,
// after the hatch flags. In DXF they come much earlier, among the arrow and line properties.
Tavo::ErrorStatus KtDbSectionViewStyleImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbModelDocViewStyleImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    viewStyleHeadDwgOut(filer, *this);
    (void)filer->writeHardPointerId(m_arrowStartSymbol);
    (void)filer->writeHardPointerId(m_arrowEndSymbol);
    (void)m_arrowSymbolColor.dwgOut(filer);
    (void)filer->writeDouble(m_arrowSymbolSize);
    (void)filer->writeString(m_identifierExcludeCharacters);
    (void)filer->writeDouble(m_arrowSymbolExtensionLength);
    (void)filer->writeHardPointerId(m_planeLinetype);
    (void)filer->writeInt32(m_planeLineweight);
    (void)m_planeLineColor.dwgOut(filer);
    (void)filer->writeHardPointerId(m_bendLinetype);
    (void)filer->writeInt32(m_bendLineweight);
    (void)m_bendLineColor.dwgOut(filer);
    (void)filer->writeDouble(m_bendLineLength);
    (void)filer->writeDouble(m_endLineLength);
    viewStyleLabelDwgOut(filer, *this);
    (void)m_hatchColor.dwgOut(filer);
    (void)m_hatchBackgroundColor.dwgOut(filer);
    (void)filer->writeString(m_hatchPattern);
    (void)filer->writeDouble(m_hatchScale);
    (void)filer->writeInt32(static_cast<int>(m_hatchTransparency.serializeOut()));
    (void)filer->writeBool(m_hatchFlag1);
    (void)filer->writeBool(m_hatchFlag2);
    (void)filer->writeInt32(m_identifierPosition);
    (void)filer->writeDouble(m_identifierOffset);
    (void)filer->writeInt32(m_arrowPosition);
    (void)filer->writeDouble(m_endLineOvershoot);
    (void)filer->writeInt32(m_hatchAngles.length());
    // The count goes out just before the angles, since the reader has no other way to find where
    // they end.
    for (double angle : m_hatchAngles)
        (void)filer->writeDouble(angle);
    viewStyleDwgOutTrailer(filer);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSectionViewStyleImp::dwgInFields(KtDbDwgFiler *filer)
{
    const Tavo::ErrorStatus es = KtDbModelDocViewStyleImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    ViewStyleDwgIn in(filer);
    const Tavo::ErrorStatus headEs = viewStyleHeadDwgIn(in, *this);
    if (headEs != Tavo::eOk)
        return headEs;
    in.id(m_arrowStartSymbol);
    in.id(m_arrowEndSymbol);
    in.color(m_arrowSymbolColor);
    in.real(m_arrowSymbolSize);
    in.text(m_identifierExcludeCharacters);
    in.real(m_arrowSymbolExtensionLength);
    in.id(m_planeLinetype);
    in.int32(m_planeLineweight);
    in.color(m_planeLineColor);
    in.id(m_bendLinetype);
    in.int32(m_bendLineweight);
    in.color(m_bendLineColor);
    in.real(m_bendLineLength);
    in.real(m_endLineLength);
    viewStyleLabelDwgIn(in, *this);
    in.color(m_hatchColor);
    in.color(m_hatchBackgroundColor);
    in.text(m_hatchPattern);
    in.real(m_hatchScale);
    // Seeded with the present value, so that a failed read puts back the transparency the style
    // already had.
    std::int32_t transparency = static_cast<std::int32_t>(m_hatchTransparency.serializeOut());
    in.int32(transparency);
    m_hatchTransparency.serializeIn(static_cast<unsigned int>(transparency));
    in.boolean(m_hatchFlag1);
    in.boolean(m_hatchFlag2);
    in.int32(m_identifierPosition);
    in.real(m_identifierOffset);
    in.int32(m_arrowPosition);
    in.real(m_endLineOvershoot);
    std::int32_t count = 0;
    in.int32(count);
    // A failed read leaves count at 0, which would look like an empty list, so the status is
    // settled before the count is used.
    if (in.status() != Tavo::eOk)
        return in.status();
    // The count is believed only as far as the record can still hold doubles.
    const long long left = KtDbDwgFilerUtil::valuesLeft(filer);
    // A negative left means that no upper limit is applied. With 3 values left, a count of 4 is
    // refused, while 0 to 3 pass.
    if (count < 0 || (left >= 0 && count > left))
        return Tavo::eDwgObjectImproperlyRead;
    // Emptied only once the count has been accepted, so a refused count leaves the old angles in
    // place. Clearing also keeps a second read from adding to the first.
    m_hatchAngles.setLogicalLength(0);
    for (std::int32_t i = 0; i < count && in.status() == Tavo::eOk; ++i) {
        double angle = 0.0;
        in.real(angle);
        // Tested again after the read, or a failed one would append the 0.0 of the local.
        if (in.status() == Tavo::eOk)
            m_hatchAngles.append(angle);
    }
    viewStyleDwgInTrailer(filer, in);
    return in.status();
}

// The first reals after the bend line are, in order, its length, the end line overshoot and the
// end line length. All use code 40, so swapping two of them would go unnoticed on reading and
// exchange the values.
Tavo::ErrorStatus KtDbSectionViewStyleImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbModelDocViewStyleImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const bool colors = viewStyleDxfHasColors(filer);
    viewStyleHeadDxfOut(filer, kSectionViewStyleSubclass, colors, *this);
    (void)filer->writeObjectId(340, m_arrowStartSymbol);
    (void)filer->writeObjectId(340, m_arrowEndSymbol);
    viewStyleDxfColor(filer, colors, m_arrowSymbolColor);
    (void)filer->writeDouble(40, m_arrowSymbolSize);
    (void)filer->writeString(300, m_identifierExcludeCharacters);
    (void)filer->writeDouble(40, m_arrowSymbolExtensionLength);
    (void)filer->writeInt32(90, m_identifierPosition);
    (void)filer->writeDouble(40, m_identifierOffset);
    (void)filer->writeInt32(90, m_arrowPosition);
    (void)filer->writeInt16(71, 2);
    (void)filer->writeObjectId(340, m_planeLinetype);
    (void)filer->writeInt32(90, m_planeLineweight);
    viewStyleDxfColor(filer, colors, m_planeLineColor);
    (void)filer->writeObjectId(340, m_bendLinetype);
    (void)filer->writeInt32(90, m_bendLineweight);
    viewStyleDxfColor(filer, colors, m_bendLineColor);
    (void)filer->writeDouble(40, m_bendLineLength);
    (void)filer->writeDouble(40, m_endLineOvershoot);
    (void)filer->writeDouble(40, m_endLineLength);
    viewStyleLabelDxfOut(filer, colors, *this);
    (void)filer->writeInt16(71, 4);
    viewStyleDxfColor(filer, colors, m_hatchColor);
    viewStyleDxfColor(filer, colors, m_hatchBackgroundColor);
    (void)filer->writeString(300, m_hatchPattern);
    (void)filer->writeDouble(40, m_hatchScale);
    (void)filer->writeUInt32(90, m_hatchTransparency.serializeOut());
    (void)filer->writeBool(290, m_hatchFlag1);
    (void)filer->writeBool(290, m_hatchFlag2);
    (void)filer->writeUInt32(90, static_cast<unsigned int>(m_hatchAngles.length()));
    for (double angle : m_hatchAngles)
        (void)filer->writeDouble(40, angle);
    return filer->filerStatus();
}

// Follows dxfOutFields group by group. Where neighbours share a code, such as the two arrow
// symbols, a wrong order is not detected but silently swaps the values.
Tavo::ErrorStatus KtDbSectionViewStyleImp::dxfInFields(KtDbDxfFiler *filer)
{
    const Tavo::ErrorStatus es = KtDbModelDocViewStyleImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (!filer->atSubclassData(kSectionViewStyleSubclass))
        return Tavo::eMakeMeProxy;
    ViewStyleDxfIn in(filer);
    viewStyleHeadDxfIn(in, *this);
    in.id(m_arrowStartSymbol);
    in.id(m_arrowEndSymbol);
    in.color(m_arrowSymbolColor);
    in.real(m_arrowSymbolSize);
    in.text(m_identifierExcludeCharacters);
    in.real(m_arrowSymbolExtensionLength);
    in.int32(m_identifierPosition);
    in.real(m_identifierOffset);
    in.int32(m_arrowPosition);
    in.separator(2);
    in.id(m_planeLinetype);
    in.int32(m_planeLineweight);
    in.color(m_planeLineColor);
    in.id(m_bendLinetype);
    in.int32(m_bendLineweight);
    in.color(m_bendLineColor);
    in.real(m_bendLineLength);
    in.real(m_endLineOvershoot);
    in.real(m_endLineLength);
    viewStyleLabelDxfIn(in, *this);
    in.separator(4);
    in.color(m_hatchColor);
    // The default argument would give by-layer; a section style without background groups has to
    // end up with no background, as it does when newly made.
    in.color(m_hatchBackgroundColor, KtCmEntityColor::kNone);
    in.text(m_hatchPattern);
    in.real(m_hatchScale);
    // Unsigned here because group 90 is written with writeUInt32; the DWG form passes the same raw
    // value through a signed integer.
    std::uint32_t transparency = m_hatchTransparency.serializeOut();
    in.uint32(transparency);
    m_hatchTransparency.serializeIn(transparency);
    in.boolean(m_hatchFlag1);
    in.boolean(m_hatchFlag2);
    std::uint32_t count = 0;
    in.uint32(count);
    // Grown as angles come, so a count beyond the data costs nothing.
    m_hatchAngles.setLogicalLength(0);
    // Running out of groups fails the reader and so ends the loop. With a count of 5 and data that
    // ends after 3 angles, three are appended, the fourth read fails and the style is answered
    // with eMakeMeProxy.
    for (std::uint32_t i = 0; i < count && in.ok(); ++i) {
        double angle = 0.0;
        in.real(angle);
        if (in.ok())
            m_hatchAngles.append(angle);
    }
    return in.ok() ? Tavo::eOk : Tavo::eMakeMeProxy;
}
