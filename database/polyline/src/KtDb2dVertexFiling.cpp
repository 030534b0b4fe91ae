// The 2D vertex's filing: DWG, DXF, R12 DXF, the identifier kept for older formats, and LIST.

#include "KtDb2dPolyline.h"
#include "KtDb2dVertex.h"
#include "KtDb2dVertexImp.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbImpXrecord.h"
#include "KtDbListOutput.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbXrecord.h"
#include "KtGePoint2d.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

#include <cmath>
#include <cstring>

namespace {

// Key of the record in the vertex's extension dictionary. Saving and loading both look it up by
// this name, so changing it would leave records in existing files unread.
const wchar_t *const kVertexRoundTripKey = L"ACAD_XREC_ROUNDTRIP";
// First item of the record's chain; composeVertexId takes the number after it only if this text
// matches exactly.
const wchar_t *const kVertexIdentifierTag = L"VERTEXIDENTIFIER";

// The identifier is filed from AC1024 on; the round trip carries it for AC1010 to AC1021.
constexpr int kVertexIdFiledFrom = 28;
constexpr int kVertexIdRoundTripFrom = 17;
// Ends just below kVertexIdFiledFrom, so the two ways never overlap: version 27 gets the record,
// version 28 the filed field.
constexpr int kVertexIdRoundTripTo = 27;

KtDb::KtDbDwgVersion vertexFilerVersion(const KtDbDwgFiler *filer)
{
    // Starts at the current version because the call's status is dropped: if the filer sets
    // nothing, the newest layout is assumed.
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    return version;
}

// The DXF twin of the function above; the overload lets both kinds of filing test the version in
// the same way.
KtDb::KtDbDwgVersion vertexFilerVersion(const KtDbDxfFiler *filer)
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    return version;
}

} // namespace

// On eOk the polyline is open for read and the caller must close it. A vertex with a null owner id
// gets eNullObjectId without an open being tried.
Tavo::ErrorStatus KtDb2dVertexImp::openOwner(KtDb2dPolyline *&owner) const
{
    // Cleared first so that no caller is left with an old pointer when the open fails.
    owner = nullptr;
    if (ownerId().isNull())
        return Tavo::eNullObjectId;
    return ktdbOpenObjectAs(ownerId(), owner, KtDb::kForRead, true);
}

// ---- DWG ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDb2dVertexImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(false, true);
    // The base class data stands first in the stream, so it is read before anything of this class.
    const Tavo::ErrorStatus es = KtDbVertexImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    dwgInFlagsAndPosition(filer);
    double width = 0.0;
    (void)filer->readDouble(&width);
    // For example, -2.5 sets both widths to 2.5 and no second value follows. A zero or positive
    // value is the start width alone, and the end width must then be read, or all later fields
    // would shift by one double.
    if (width < 0.0) {
        // One negative width stands for two equal ones.
        m_startWidth = m_endWidth = std::fabs(width);
    } else {
        m_startWidth = width;
        (void)filer->readDouble(&m_endWidth);
    }
    (void)filer->readDouble(&m_bulge);
    // This test must match the one in dwgOutFields. The identifier sits between bulge and tangent,
    // so a mismatch would make the tangent be read from the wrong place.
    if (static_cast<int>(vertexFilerVersion(filer)) >= kVertexIdFiledFrom) {
        int id = 0;
        (void)filer->readInt32(&id);
        m_vertexIdentifier = id;
    }
    (void)filer->readDouble(&m_tangent);
    // The results of the single reads are dropped; a failure among them is reported here through
    // the filer's own status.
    return filer->filerStatus();
}

// The order is fixed by dwgInFields: flags and position, one or two widths, bulge, the identifier
// from version 28 on, then tangent.
Tavo::ErrorStatus KtDb2dVertexImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbVertexImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    dwgOutFlagsAndPosition(filer);
    // Equal widths are packed into one negative number for file filers only: 2.5 and 2.5 go out as
    // -2.5. Two zero widths are written separately, since negative zero is not less than zero and
    // the reader would still expect a second value. In the two-value form the first must not be
    // negative, hence the fabs.
    if (filer->filerType() == KtDb::kFileFiler && m_startWidth != 0.0
        && m_startWidth == m_endWidth) {
        (void)filer->writeDouble(-std::fabs(m_startWidth));
    } else {
        (void)filer->writeDouble(std::fabs(m_startWidth));
        (void)filer->writeDouble(m_endWidth);
    }
    (void)filer->writeDouble(m_bulge);
    if (static_cast<int>(vertexFilerVersion(filer)) >= kVertexIdFiledFrom)
        (void)filer->writeInt32(m_vertexIdentifier);
    (void)filer->writeDouble(m_tangent);
    return filer->filerStatus();
}

// ---- DXF ------------------------------------------------------------------------------------

bool KtDb2dVertexImp::readSharedDxfGroup(const resbuf &rb, bool &sawStart, bool &sawEnd)
{
    // Holds the groups that the current and the R12 reader treat alike. False means the group was
    // not taken: the R12 reader then passes it on to dxfReadData, while the current one drops it.
    // The two flags are only ever raised here, so the caller must start them at false.
    switch (rb.restype) {
    case 40:
        m_startWidth = rb.resval.rreal;
        sawStart = true;
        return true;
    case 41:
        m_endWidth = rb.resval.rreal;
        sawEnd = true;
        return true;
    case 42:
        m_bulge = rb.resval.rreal;
        return true;
    case 50:
        m_tangent = rb.resval.rreal;
        return true;
    case 70:
        // The flags are one byte wide, so only the low eight bits are kept: 272 (0x110) becomes 16
        // (0x10).
        setVertexFlags(static_cast<std::uint8_t>(rb.resval.rint & 0xFF));
        return true;
    default:
        return false;
    }
}

Tavo::ErrorStatus KtDb2dVertexImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(false, true);
    const Tavo::ErrorStatus es = KtDbVertexImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Without this class's marker none of its groups are read, and the fields keep the values they
    // had.
    if (!filer->atSubclassData(L"AcDb2dVertex"))
        return filer->filerStatus();
    // dxfOutFields writes both widths to a bag filer even when they equal the defaults. A width
    // missing from a bag therefore says nothing about the polyline, and the vertex keeps its own.
    const bool bag = filer->filerType() == KtDb::kBagFiler;
    bool sawStart = false;
    bool sawEnd = false;
    resbuf rb{};
    // Ends at the first read that does not return eOk, be it the end of the data or an error; the
    // status returned at the end tells which.
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 10:
            setRawPosition(
                    KtGePoint3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]));
            break;
        case 91:
            m_vertexIdentifier = rb.resval.rlong;
            break;
        default:
            (void)readSharedDxfGroup(rb, sawStart, sawEnd);
            break;
        }
    }
    // Has to wait until the loop is over, since only then is it known which widths were absent.
    if (!bag)
        takeOwnerWidths(sawStart, sawEnd);
    return filer->filerStatus();
}

void KtDb2dVertexImp::takeOwnerWidths(bool sawStart, bool sawEnd)
{
    if (sawStart && sawEnd)
        return;
    // The writer leaves out widths equal to the polyline's defaults, so a missing width is the
    // polyline's. Where the owner group does not lead to it (it may name the space, or nothing)
    // the width is left negative, a mark the file reader's join replaces by the default of the
    // polyline the vertex follows.
    double start = -1.0;
    double end = -1.0;
    KtDb2dPolyline *owner = nullptr;
    if (openOwner(owner) == Tavo::eOk) {
        start = owner->defaultStartWidth();
        end = owner->defaultEndWidth();
        (void)owner->close();
    }
    if (!sawStart)
        m_startWidth = start;
    if (!sawEnd)
        m_endWidth = end;
}

Tavo::ErrorStatus KtDb2dVertexImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbVertexImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, L"AcDb2dVertex");
    KtDb2dPolyline *owner = nullptr;
    // The owner is required here, because the elevation and the width defaults come from it. The
    // R12 writer, by contrast, goes on without one.
    if (openOwner(owner) != Tavo::eOk)
        return Tavo::eWrongSubentityType;
    // The three values are copied out so that the polyline can be closed before any group is
    // written.
    const double elevation = owner->elevation();
    const double defaultStart = owner->defaultStartWidth();
    const double defaultEnd = owner->defaultEndWidth();
    (void)owner->close();

    const bool all = filer->includesDefaultValues() || filer->filerType() == KtDb::kBagFiler;
    // Only x and y are the vertex's own. The z written is the polyline's elevation, so a differing
    // z in the stored point does not reach the file.
    const KtGePoint3d position = rawPosition();
    (void)filer->writePoint3d(10, KtGePoint3d(position.x, position.y, elevation));
    // The comparison is exact and relies on the reader: with a default of 0.5, a start width of
    // 0.5 is left out and takeOwnerWidths puts it back on loading.
    if (all || m_startWidth != defaultStart)
        (void)filer->writeDouble(40, m_startWidth);
    if (all || m_endWidth != defaultEnd)
        (void)filer->writeDouble(41, m_endWidth);
    if (all || m_bulge != 0.0)
        (void)filer->writeDouble(42, m_bulge);
    // Unlike its neighbours, this group ignores the request for default values: an identifier of 0
    // is never written.
    if (static_cast<int>(vertexFilerVersion(filer)) >= kVertexIdFiledFrom
        && m_vertexIdentifier != 0)
        (void)filer->writeInt32(91, m_vertexIdentifier);
    if (all || vertexFlags() != 0)
        (void)filer->writeInt16(70, static_cast<short>(vertexFlags()));
    if (all || m_tangent != 0.0)
        (void)filer->writeDouble(50, m_tangent);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDb2dVertexImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(false, true);
    const bool bag = filer->filerType() == KtDb::kBagFiler;
    bool sawStart = false;
    bool sawEnd = false;
    // Starts from the present position, so a coordinate that never arrives keeps its value. The
    // point is gathered here and stored once after the loop.
    KtGePoint3d position = rawPosition();
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 10:
            // The input filers hand a point over whole; single coordinates may still follow.
            position.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            break;
        case 20:
            position.y = rb.resval.rreal;
            break;
        // Overrides the z of a point already read: after (1, 2, 0) from group 10, a group 30 of 4
        // gives (1, 2, 4).
        case 30:
            position.z = rb.resval.rreal;
            break;
        // Taken and ignored here, so that it does not fall through to dxfReadData.
        case 67:
            break;
        default:
            // The base class reader is not run beforehand, so its groups turn up in this same loop
            // and are handed to dxfReadData one at a time.
            if (!readSharedDxfGroup(rb, sawStart, sawEnd))
                (void)dxfReadData(filer, rb.restype, rb);
            break;
        }
    }
    setRawPosition(position);
    if (!bag)
        takeOwnerWidths(sawStart, sawEnd);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb2dVertexImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbVertexImp::dxfOutFields_R12(filer);
    if (es != Tavo::eOk)
        return es;
    // Without a 2D polyline owner the vertex is written at its own z with no width left out.
    double elevation = rawPosition().z;
    double defaultStart = 0.0;
    double defaultEnd = 0.0;
    KtDb2dPolyline *owner = nullptr;
    // A failed open is no error in this format; the values set above then stand.
    if (openOwner(owner) == Tavo::eOk) {
        elevation = owner->elevation();
        defaultStart = owner->defaultStartWidth();
        defaultEnd = owner->defaultEndWidth();
        (void)owner->close();
    }
    const KtGePoint3d position = rawPosition();
    // Versions below 12 get a flat point, so the elevation is not written for them.
    if (static_cast<int>(vertexFilerVersion(filer)) >= 12)
        (void)filer->writePoint3d(10, KtGePoint3d(position.x, position.y, elevation));
    else
        (void)filer->writePoint2d(10, KtGePoint2d(position.x, position.y));
    const bool all = filer->includesDefaultValues();
    if (all || m_startWidth != defaultStart)
        (void)filer->writeDouble(40, m_startWidth);
    if (all || m_endWidth != defaultEnd)
        (void)filer->writeDouble(41, m_endWidth);
    if (all || m_bulge != 0.0)
        (void)filer->writeDouble(42, m_bulge);
    if (all || vertexFlags() != 0)
        (void)filer->writeInt16(70, static_cast<short>(vertexFlags()));
    if (all || m_tangent != 0.0)
        (void)filer->writeDouble(50, m_tangent);
    return filer->filerStatus();
}

// ---- The identifier through older formats -------------------------------------------------

Tavo::ErrorStatus KtDb2dVertexImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                    KtDbObject *&replaceObj,
                                                    KtDbObjectId &replaceId, bool &exchangeXData)
{
    // Both outputs are cleared before the base class runs, so the caller finds null values unless
    // the base sets a replacement.
    replaceObj = nullptr;
    replaceId = KtDbObjectId();
    const Tavo::ErrorStatus es =
            KtDbVertexImp::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
    // eNotImplementedYet from the base only means that it has nothing to add, so the vertex goes
    // on with its own step. composeForLoad treats it the same way.
    if (es != Tavo::eOk && es != Tavo::eNotImplementedYet)
        return es;
    const int value = static_cast<int>(version);
    // Version 24, for example, gets the record. From 28 on the filers write the identifier
    // themselves, and below 17 it is not saved at all. The result is dropped, so a record that
    // cannot be made does not stop the save.
    if (value >= kVertexIdRoundTripFrom && value <= kVertexIdRoundTripTo)
        (void)decomposeVertexId(facade());
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb2dVertexImp::decomposeVertexId(KtDbObject *object) const
{
    KtDbXrecord *xrecord = createXrecord(object, kVertexRoundTripKey);
    if (!xrecord)
        return Tavo::eNullObjectId;
    // Builds two items, the tag under 102 and the identifier under 90. composeVertexId checks for
    // exactly this order, so both must change together.
    resbuf *chain = ktutBuildList(102, kVertexIdentifierTag, 90, m_vertexIdentifier, RB_NONE);
    if (chain)
        (void)xrecord->setFromRbChain(*chain, database());
    (void)xrecord->close();
    (void)ktutRelRb(chain);
    // The record is for the file only: the vertex takes it back once the save is done.
    takeBackAfterSave();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb2dVertexImp::composeForLoad(KtDbObject *object, int fileType,
                                                  KtDb::KtDbDwgVersion version)
{
    const Tavo::ErrorStatus es = KtDbVertexImp::composeForLoad(object, fileType, version);
    if (es != Tavo::eOk && es != Tavo::eNotImplementedYet)
        return es;
    // No version is tested on loading; the presence of the record alone decides whether there is
    // an identifier to take.
    return composeVertexId(object);
}

// Reads the identifier from the record that decomposeVertexId made, then removes the record so
// that it does not stay on the vertex. Any early return leaves the identifier as it was.
Tavo::ErrorStatus KtDb2dVertexImp::composeVertexId(KtDbObject *object)
{
    if (!object)
        return Tavo::eNullObjectId;
    const KtDbObjectId dictionaryId = object->extensionDictionary();
    if (dictionaryId.isNull())
        return Tavo::eNullObjectId;
    KtDbObject *dictObject = nullptr;
    Tavo::ErrorStatus es = ktdbOpenKtDbObject(dictObject, dictionaryId, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    KtDbObject *entry = nullptr;
    auto *dictionary = KtDbDictionary::cast(dictObject);
    // The entry is opened for write because it is erased below. The cast guards against an
    // extension dictionary id that leads to some other class.
    es = dictionary ? dictionary->getAt(kVertexRoundTripKey, entry, KtDb::kForWrite)
                    : Tavo::eNotThatKindOfClass;
    (void)dictObject->close();
    if (es != Tavo::eOk)
        return es;
    if (auto *xrecord = KtDbXrecord::cast(entry)) {
        resbuf *chain = nullptr;
        (void)xrecord->rbChain(&chain, database());
        // Each test protects the next: the string is compared only if it exists, and the second
        // item is looked at only if the chain has one. A chain of any other shape leaves the
        // identifier unchanged.
        if (chain && chain->restype == 102 && chain->resval.rstring
            && std::wcscmp(chain->resval.rstring, kVertexIdentifierTag) == 0 && chain->rbnext
            && chain->rbnext->restype == 90)
            m_vertexIdentifier = chain->rbnext->resval.rlong;
        (void)ktutRelRb(chain);
    }
    // The entry is erased whatever it held, even when it was no xrecord or its chain did not
    // match.
    if (entry) {
        (void)entry->erase();
        (void)entry->close();
    }
    (void)object->releaseExtensionDictionary();
    return Tavo::eOk;
}

// ---- LIST -----------------------------------------------------------------------------------

void KtDb2dVertexImp::list() const
{
    assertReadEnabled();
    KtDbVertexImp::list();
    unsigned text = 11315; // "Standard vertex."
    // Frame control is tested first, as in vertexType, so it wins when several bits are set. The
    // two generated kinds, which vertexType tells apart, share one text here.
    if (vertexFlags() & kSplineFrameControl)
        text = 11316; // "Spline-fit or curve-fit control point."
    else if (vertexFlags() & (kCurveFitGenerated | kSplineFitGenerated))
        text = 11317;            // "Spline-fit or curve-fit generated point."
    // The first number picks the value and the second the label it is listed under.
    list_printfStr(text, 11314); // "Vertex type:"
}
