// The face record of a polyface mesh: facade, vertex numbers, filing and LIST.

#include "KtDbFaceRecord.h"

#include "KtCmColor.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbFaceRecordImp.h"
#include "KtDbListOutput.h"
#include "KtDbSystemInternals.h"
#include "KtGePoint2d.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

#include <cstdlib>

namespace {
// Keeps one face of a polyface mesh as four signed 16-bit vertex numbers: the sign tells whether
// an edge shows, and a zero is left out of listings as an unused corner. The public object
// forwards its calls to an implementation object attached in its constructor, which asserts
// access, checks the index and then touches the array. The same four numbers pass through DWG, DXF
// and R12 DXF, so a change to a writer needs the matching change in its reader. After loading,
// composeForLoad settles the colour of records that carry extended data.
KtRxObject *makeKtDbFaceRecord()
{
    return new KtDbFaceRecord;
}

/// The LIST labels of the four numbers: invisible (negative) and visible.
const unsigned kFaceRecordLabels[4][2] = {
        {11296, 11297}, {11298, 11299}, {11300, 11301}, {11302, 11303}};
} // namespace

// The DXF name VERTEX is shared with the polyface mesh vertex class, so that name alone does not
// tell the two kinds of record apart.
KTRX_DEFINE_CLASS(KtDbFaceRecord, KtDbVertex, L"AcDbFaceRecord", L"AcDbVertex", 19, 0, 0,
                  makeKtDbFaceRecord, L"VERTEX", L"VuzoduDED Classes")

// ---- The facade -----------------------------------------------------------------------------

#define PV_FACE_RECORD_IMP                                                                         \
    static_cast<KtDbFaceRecordImp *>(                                                              \
            KtDbSystemInternals::getImpObject(const_cast<KtDbFaceRecord *>(this)))

KtDbFaceRecord::KtDbFaceRecord() : KtDbVertex(static_cast<KtDbSystemInternals *>(nullptr))
{
    // Attached in the body because the implementation takes the facade's own pointer. The
    // forwarding macro casts to KtDbFaceRecordImp without a check, so no other implementation type
    // may be set here.
    KtDbSystemInternals::setImpObject(this, new KtDbFaceRecordImp(this));
}

// The numbers are stored as given, sign included. For example (1, 2, -3, 0) describes a triangle
// whose third edge is invisible and whose fourth corner is unused.
KtDbFaceRecord::KtDbFaceRecord(short vtx0, short vtx1, short vtx2, short vtx3)
    : KtDbVertex(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbFaceRecordImp(this, vtx0, vtx1, vtx2, vtx3));
}

KtDbFaceRecord::~KtDbFaceRecord() = default;

Tavo::ErrorStatus KtDbFaceRecord::getVertexAt(unsigned short index, short &vertexIndex) const
{
    return PV_FACE_RECORD_IMP->getVertexAt(index, vertexIndex);
}

Tavo::ErrorStatus KtDbFaceRecord::setVertexAt(unsigned short index, short vertexIndex)
{
    return PV_FACE_RECORD_IMP->setVertexAt(index, vertexIndex);
}

Tavo::ErrorStatus KtDbFaceRecord::isEdgeVisibleAt(unsigned short index, bool &visible) const
{
    return PV_FACE_RECORD_IMP->isEdgeVisibleAt(index, visible);
}

Tavo::ErrorStatus KtDbFaceRecord::makeEdgeVisibleAt(unsigned short index)
{
    return PV_FACE_RECORD_IMP->makeEdgeVisibleAt(index);
}

Tavo::ErrorStatus KtDbFaceRecord::makeEdgeInvisibleAt(unsigned short index)
{
    return PV_FACE_RECORD_IMP->makeEdgeInvisibleAt(index);
}

#undef PV_FACE_RECORD_IMP

// ---- The implementation ---------------------------------------------------------------------

KtDbFaceRecordImp::KtDbFaceRecordImp(KtDbObject *facade) : KtDbEntityImp(facade) {}

KtDbFaceRecordImp::KtDbFaceRecordImp(KtDbObject *facade, short vtx0, short vtx1, short vtx2,
                                     short vtx3)
    : KtDbEntityImp(facade), m_vertices{vtx0, vtx1, vtx2, vtx3}
{}

KtDbFaceRecordImp::~KtDbFaceRecordImp() = default;

Tavo::ErrorStatus KtDbFaceRecordImp::getVertexAt(unsigned short index, short &vertexIndex) const
{
    assertReadEnabled();
    // The index is unsigned, so this one comparison covers the whole range 0 to 3. On a bad index
    // the caller's output variable keeps its old value.
    if (index > 3)
        return Tavo::eInvalidIndex;
    vertexIndex = m_vertices[index];
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFaceRecordImp::setVertexAt(unsigned short index, short vertexIndex)
{
    (void)assertWriteEnabled(true, true);
    if (index > 3)
        return Tavo::eInvalidIndex;
    // The value goes in unfiltered, so its sign also sets the visibility of that edge: storing -7
    // over 7 hides it.
    m_vertices[index] = vertexIndex;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFaceRecordImp::isEdgeVisibleAt(unsigned short index, bool &visible) const
{
    assertReadEnabled();
    if (index > 3)
        return Tavo::eInvalidIndex;
    // Zero counts as not visible, so an unused corner answers false just like a hidden edge.
    visible = m_vertices[index] > 0;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFaceRecordImp::makeEdgeVisibleAt(unsigned short index)
{
    (void)assertWriteEnabled(true, true);
    if (index > 3)
        return Tavo::eInvalidIndex;
    // -32768 has no positive counterpart in 16 bits: it stays as it is.
    if (m_vertices[index] < 0 && m_vertices[index] != -32768)
        m_vertices[index] = static_cast<std::int16_t>(-m_vertices[index]);
    // A number that is already positive, or zero, is left alone and still gives eOk, so repeated
    // calls are harmless: -5 becomes 5 and then stays 5.
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFaceRecordImp::makeEdgeInvisibleAt(unsigned short index)
{
    (void)assertWriteEnabled(true, true);
    if (index > 3)
        return Tavo::eInvalidIndex;
    // Only a positive number is negated. A second call on -5 therefore keeps it at -5 instead of
    // making the edge visible again, and zero has no sign to carry the state.
    if (m_vertices[index] > 0)
        m_vertices[index] = static_cast<std::int16_t>(-m_vertices[index]);
    return Tavo::eOk;
}

// ---- Filing ---------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbFaceRecordImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    if (KtDbEntityImp::dwgInFields(filer) == Tavo::eOk) {
        // Four 16-bit integers follow the entity data, in slot order. This must stay in step with
        // dwgOutFields, since the DWG stream carries no codes to tell the fields apart.
        for (std::int16_t &vertex : m_vertices)
            (void)filer->readInt16(&vertex);
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbFaceRecordImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    // The numbers are written only after the base data succeeded. Results of the single writes are
    // dropped, and the filer's own status is returned at the end instead.
    if (KtDbEntityImp::dwgOutFields(filer) == Tavo::eOk) {
        for (std::int16_t vertex : m_vertices)
            (void)filer->writeInt16(vertex);
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbFaceRecordImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Without the subclass marker there is nothing to read here: the numbers keep their present
    // values and the load still counts as successful.
    if (!filer->atSubclassData(L"AcDbFaceRecord"))
        return Tavo::eOk;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        const int code = rb.restype;
        // The point, width, angle and flag groups that dxfOutFields writes as fixed values are
        // skipped, because the record stores none of them. Codes 71 to 74 select the slot by
        // subtraction, so 73 fills slot 2, and other codes go to dxfReadData.
        switch (code) {
        case 10:
        case 40:
        case 41:
        case 42:
        case 50:
        case 70:
            break;
        case 71:
        case 72:
        case 73:
        case 74:
            m_vertices[code - 71] = rb.resval.rint;
            break;
        default:
            (void)dxfReadData(filer, code, rb);
            break;
        }
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFaceRecordImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    // A bag filer also receives the zero groups 40 to 42 and 50, which are left out for other
    // filers.
    const bool bag = filer->filerType() == KtDb::kBagFiler;
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release{};
    (void)filer->dwgVersion(version, release);
    (void)filer->writeString(100, L"AcDbFaceRecord");
    if (version < 12)
        (void)filer->writePoint2d(10, KtGePoint2d(0.0, 0.0));
    else
        (void)filer->writePoint3d(10, KtGePoint3d(0.0, 0.0, 0.0));
    if (bag) {
        for (short code = 40; code <= 42; ++code)
            (void)filer->writeDouble(code, 0.0);
    }
    (void)filer->writeInt16(70, 128);
    if (bag)
        (void)filer->writeDouble(50, 0.0);
    // The first three numbers are written even when zero, the fourth only when it is in use. A
    // triangle (1, 2, 3, 0) gives 71, 72 and 73 but no 74, and a reader that meets no 74 leaves
    // slot 3 as it was.
    for (int i = 0; i < 3; ++i)
        (void)filer->writeInt16(static_cast<short>(71 + i), m_vertices[i]);
    if (m_vertices[3] != 0)
        (void)filer->writeInt16(74, m_vertices[3]);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbFaceRecordImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        const int code = rb.restype;
        // Group 67 is dropped before the generic reader can see it. Unlike dxfInFields, this loop
        // expects no subclass marker and hands the point and flag groups to dxfReadData.
        if (code == 67)
            continue;
        if (code >= 71 && code <= 74)
            m_vertices[code - 71] = rb.resval.rint;
        else
            (void)dxfReadData(filer, code, rb);
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbFaceRecordImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfOutFields_R12(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writePoint3d(10, KtGePoint3d(0.0, 0.0, 0.0));
    (void)filer->writeInt16(70, 128);
    // Here a zero is skipped in any slot. The code comes from the slot and not from a running
    // count, so (1, 0, 3, 0) writes 71 and 73 and reads back into the right places.
    for (int i = 0; i < 4; ++i) {
        if (m_vertices[i] != 0)
            (void)filer->writeInt16(static_cast<short>(71 + i), m_vertices[i]);
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbFaceRecordImp::composeForLoad(KtDbObject *object, int fileType,
                                                    KtDb::KtDbDwgVersion version)
{
    // The round-trip records of the entity base may carry a colour that is not the record's
    // own; while extended data stays on the record the colour read with it holds.
    const KtDbEntity *entity = KtDbEntity::cast(object);
    // The colour has to be noted before the base call, which may replace it. With no object
    // passed, the record's own colour is used.
    const KtCmColor noted = entity ? entity->color() : color();
    const Tavo::ErrorStatus es = KtDbEntityImp::composeForLoad(object, fileType, version);
    KtDbImpObject *imp = object ? KtDbSystemInternals::getImpObject(object) : this;
    // Any extended data on the record is enough to restore the noted colour; without it, the
    // result of the base call stands.
    if (imp && imp->hasXData(nullptr)) {
        if (auto *target = KtDbEntity::cast(object))
            (void)target->setColor(noted, false);
        else
            (void)setColor(noted, false);
    }
    return es;
}

void KtDbFaceRecordImp::list() const
{
    assertReadEnabled();
    KtDbEntityImp::list();
    list_printfStrData(11295, true);
    for (int i = 0; i < 4; ++i) {
        // The sign picks the label column: -5 in slot 2 prints with label 11300, 5 with 11301. The
        // number is passed on with its sign.
        const short number = m_vertices[i];
        if (number != 0)
            list_printfInt(number, kFaceRecordLabels[i][number > 0 ? 1 : 0]);
    }
}
