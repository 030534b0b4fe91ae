// DWG and DXF filing of UCS records.

#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbUCSTableImp.h"
#include "TavoResBuf.h"

namespace {
// The elevation, the two references, the orthographic type and the base origins came with the
// R2000 format.
constexpr int kUcsRecordExtendedVersion = 22;

// Both ends count. dxfOutFields() uses this to leave out groups that hold zero.
bool ucsRecordIsR13OrR14(KtDb::KtDbDwgVersion version)
{
    return version >= KtDb::kDwgAC1012 && version <= KtDb::kDwgAC1014;
}

KtGePoint3d ucsRecordPointOf(const resbuf &rb)
{
    return KtGePoint3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
}

KtGeVector3d ucsRecordVectorOf(const resbuf &rb)
{
    return KtGeVector3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
}
} // namespace

// The order has to match dwgInFields(). Results of the single writes are dropped, and the filer's
// status at the end speaks for all of them.
Tavo::ErrorStatus KtDbUCSTableRecordImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbSymbolTableRecordImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writePoint3d(m_origin);
    (void)filer->writeVector3d(m_xAxis);
    (void)filer->writeVector3d(m_yAxis);
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    // Earlier formats end after the origin and axes. Anything written beyond that would be taken
    // for other data, since dwgInFields() stops at the same point.
    if (version < kUcsRecordExtendedVersion)
        return filer->filerStatus();
    (void)filer->writeDouble(m_elevation);
    (void)filer->writeHardPointerId(KtDbHardPointerId(m_baseUcs));
    (void)filer->writeHardPointerId(KtDbHardPointerId(m_secondUcs));
    (void)filer->writeInt16(m_orthoType);
    (void)filer->writeInt16(static_cast<short>(m_baseOrigins.length()));
    // The count written just before tells the reader how many pairs of view and point follow.
    for (const BaseOrigin &entry : m_baseOrigins) {
        (void)filer->writeInt16(entry.view);
        (void)filer->writePoint3d(entry.point);
    }
    return filer->filerStatus();
}

// Reading ends at the first failure, and the members read up to then keep their new values.
Tavo::ErrorStatus KtDbUCSTableRecordImp::dwgInFields(KtDbDwgFiler *filer)
{
    Tavo::ErrorStatus es = KtDbSymbolTableRecordImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if ((es = filer->readPoint3d(&m_origin)) != Tavo::eOk)
        return es;
    if ((es = filer->readVector3d(&m_xAxis)) != Tavo::eOk)
        return es;
    if ((es = filer->readVector3d(&m_yAxis)) != Tavo::eOk)
        return es;
    // Emptied before the version is looked at, so an earlier format, which brings no entries, does
    // not leave those of the former content behind.
    m_baseOrigins.removeAll();
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    if (version < kUcsRecordExtendedVersion)
        return filer->filerStatus();
    if ((es = filer->readDouble(&m_elevation)) != Tavo::eOk)
        return es;
    // The filer reads into a hard pointer id, so this one variable serves both references and is
    // copied to the members in turn.
    KtDbHardPointerId id;
    if ((es = filer->readHardPointerId(&id)) != Tavo::eOk)
        return es;
    m_baseUcs = id;
    if ((es = filer->readHardPointerId(&id)) != Tavo::eOk)
        return es;
    m_secondUcs = id;
    if ((es = filer->readInt16(&m_orthoType)) != Tavo::eOk)
        return es;
    short count = 0;
    if ((es = filer->readInt16(&count)) != Tavo::eOk)
        return es;
    // The count comes from the file: a damaged one must not make the reading run on into the
    // following data or allocate for it. A drawing has at most one entry per view and space.
    if (count > kMaxFiledBaseOrigins)
        return Tavo::eDwgObjectImproperlyRead;
    for (short i = 0; i < count; ++i) {
        // The entry is appended only after both its view and its point were read, so a failure
        // cannot leave a half-filled one in the list.
        BaseOrigin entry;
        if ((es = filer->readInt16(&entry.view)) != Tavo::eOk)
            return es;
        if ((es = filer->readPoint3d(&entry.point)) != Tavo::eOk)
            return es;
        m_baseOrigins.append(entry);
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbUCSTableRecordImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    // A DXF file keeps only the coordinate systems of the drawing itself.
    if (isDependent() && filer->filerType() == KtDb::kFileFiler)
        return Tavo::eXRefDependent;
    const Tavo::ErrorStatus es = KtDbSymbolTableRecordImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writePoint3d(10, m_origin);
    (void)filer->writeVector3d(11, m_xAxis, 16);
    (void)filer->writeVector3d(12, m_yAxis, 16);
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    // R13 and R14 files carry the two only when they are set.
    const bool sparse = ucsRecordIsR13OrR14(version);
    // Other versions get both groups even when they are zero. An R14 file with type 0 and
    // elevation 2.5 gets group 146 but no 79.
    if (!sparse || m_orthoType != 0)
        (void)filer->writeInt16(79, m_orthoType);
    if (!sparse || m_elevation != 0.0)
        (void)filer->writeDouble(146, m_elevation);
    // The base is written only along with an orthographic type, whatever the version.
    if (m_orthoType != 0)
        (void)filer->writeObjectId(346, m_baseUcs);
    // Group 71 has to come before its 13: dxfInFields() makes the entry on 71 and puts the point
    // into the last entry made.
    for (const BaseOrigin &entry : m_baseOrigins) {
        (void)filer->writeInt16(71, entry.view);
        (void)filer->writePoint3d(13, entry.point);
    }
    return filer->filerStatus();
}

// Handles the groups that both DXF readers share. The answer false means the group was not used,
// and the caller then tries its own cases.
bool KtDbUCSTableRecordImp::readCommonDxfGroup(const resbuf &rb)
{
    switch (rb.restype) {
    case 2:
        // A missing or empty name is passed over, so the record keeps the name it has.
        if (rb.resval.rstring != nullptr && *rb.resval.rstring != L'\0')
            (void)_rawSetName(rb.resval.rstring);
        break;
    // Only the low eight bits reach the flags: a value of 320 is passed on as 64.
    case 70:
        (void)setFlags(static_cast<std::uint16_t>(rb.resval.rint & 0xFF));
        break;
    case 10:
        m_origin = ucsRecordPointOf(rb);
        break;
    case 11:
        m_xAxis = ucsRecordVectorOf(rb);
        break;
    case 12:
        m_yAxis = ucsRecordVectorOf(rb);
        break;
    default:
        return false;
    }
    return true;
}

Tavo::ErrorStatus KtDbUCSTableRecordImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbSymbolTableRecordImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Without the marker of this class there are no groups to read here. That is no error, and the
    // fields stay as they are.
    if (!filer->atSubclassData(L"AcDbUCSTableRecord"))
        return Tavo::eOk;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        // The shared groups go first; a group used there must not reach the switch below.
        if (readCommonDxfGroup(rb))
            continue;
        switch (rb.restype) {
        // Starts an entry with just the view; its point follows in group 13.
        case 71: {
            // As in DWG, a damaged file cannot make the array grow without bound.
            if (m_baseOrigins.length() >= kMaxFiledBaseOrigins)
                break;
            BaseOrigin entry;
            entry.view = rb.resval.rint;
            m_baseOrigins.append(entry);
            break;
        }
        case 13:
            // A point without its view has no entry to go to.
            if (!m_baseOrigins.isEmpty())
                m_baseOrigins.last().point = ucsRecordPointOf(rb);
            break;
        case 79:
            m_orthoType = rb.resval.rint;
            break;
        case 146:
            m_elevation = rb.resval.rreal;
            break;
        case 346: {
            KtDbObjectId id;
            // The group carries the reference as text that has to be resolved to an id. If that
            // fails, m_baseUcs keeps its former value and reading goes on.
            if (ktdbGetObjectId(id, rb.resval.rlname) == Tavo::eOk)
                m_baseUcs = id;
            break;
        }
        default:
            break;
        }
    }
    return Tavo::eOk;
}

// Besides what the base class writes, this form has only the origin and the two axes: no
// elevation, type, references or base origins. The base's result is dropped, and the filer's
// status is returned instead.
Tavo::ErrorStatus KtDbUCSTableRecordImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    (void)KtDbSymbolTableRecordImp::dxfOutFields_R12(filer);
    (void)filer->writePoint3d(10, m_origin);
    (void)filer->writeVector3d(11, m_xAxis);
    (void)filer->writeVector3d(12, m_yAxis);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbUCSTableRecordImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    // None of the groups read below makes a base origin, so entries of the former content would
    // otherwise remain.
    m_baseOrigins.removeAll();
    resbuf rb{};
    while (readR12Group(filer, L"AcDbUCSTableRecord", rb)) {
        if (readCommonDxfGroup(rb))
            continue;
        // The file reader hands each point whole, as a resbuf chain does; a reader that hands
        // the coordinates as groups of their own follows with 20 to 32.
        switch (rb.restype) {
        // Group 10 has to come first, as it sets the whole point. For an origin (1,2,3) in
        // separate groups, 10 gives x = 1, then 20 replaces y with 2 and 30 replaces z with 3; a
        // 10 arriving later would overwrite both again.
        case 20:
        case 30:
            (rb.restype == 20 ? m_origin.y : m_origin.z) = rb.resval.rreal;
            break;
        // The X axis is completed in the same way after group 11, and the Y axis below after group
        // 12.
        case 21:
        case 31:
            (rb.restype == 21 ? m_xAxis.y : m_xAxis.z) = rb.resval.rreal;
            break;
        case 22:
        case 32:
            (rb.restype == 22 ? m_yAxis.y : m_yAxis.z) = rb.resval.rreal;
            break;
        default:
            break;
        }
    }
    return filer->filerStatus();
}
