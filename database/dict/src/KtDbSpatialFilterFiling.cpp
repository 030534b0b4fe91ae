// The filter base and the spatial filter in DWG and DXF.

#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerUtil.h"
#include "KtDbDxfFiler.h"
#include "KtDbSpatialFilterImp.h"
#include "TavoResBuf.h"

namespace {
// Must have the same value as the marker in the filter's own code, because setDefinition there
// recognises an absent plane by exact comparison, and a definition read from a file may be passed
// back to it.
constexpr double kFilingNoClipPlane = 1e300;
// Three rows of four values for each matrix.
constexpr int kFilingMatrixValues = 12;

/// Rows 1 to 3 of matrix, each left to right; the fourth row is not filed.
void spatialFilingWriteMatrix(KtDbDwgFiler *filer, const KtGeMatrix3d &matrix)
{
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            (void)filer->writeDouble(matrix(row, col));
}

// Reads in the same row order as the writer. The fourth row is not in the record, so it keeps what
// the matrix held before.
void spatialFilingReadMatrix(KtDbDwgFiler *filer, KtGeMatrix3d &matrix)
{
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            (void)filer->readDouble(&matrix(row, col));
}

// All entries share group 40, so only their order and number tell them apart. The DXF reader
// counts on 12 values for each matrix without a gap.
void spatialFilingDxfMatrix(KtDbDxfFiler *filer, const KtGeMatrix3d &matrix)
{
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            (void)filer->writeDouble(40, matrix(row, col));
}

/// Reads a 16-bit count of points and then the points; false (points untouched) when the
/// record cannot hold that many.
bool spatialFilingReadPoints(KtDbDwgFiler *filer, KtArray<KtGePoint2d> &points)
{
    unsigned short count = 0;
    (void)filer->readUInt16(&count);
    if (filer->filerStatus() != Tavo::eOk)
        return false;
    const long long left = KtDbDwgFilerUtil::valuesLeft(filer);
    // Each point takes two values, so a count of 1000 with 1500 values left is refused before
    // memory is reserved for it. A negative number of values left skips the test.
    if (left >= 0 && static_cast<long long>(count) * 2 > left)
        return false;
    // The points go to a local array first, so a read that breaks off halfway leaves the caller's
    // polygon whole.
    KtArray<KtGePoint2d> read(count, 8);
    for (int i = 0; i < count; ++i) {
        KtGePoint2d point;
        if (filer->readPoint2d(&point) != Tavo::eOk)
            return false;
        read.append(point);
    }
    points = read;
    return true;
}

void spatialFilingWritePoints(KtDbDwgFiler *filer, const KtArray<KtGePoint2d> &points)
{
    (void)filer->writeUInt16(static_cast<unsigned short>(points.length()));
    for (int i = 0; i < points.length(); ++i)
        (void)filer->writePoint2d(points[i]);
}
} // namespace

// Reads the common object data first and then insists on the marker of the filter class: without
// it the object is refused. The spatial filter's reader runs this before it looks for its own
// marker.
Tavo::ErrorStatus KtDbFilterImp::dxfInFields(KtDbDxfFiler *filer)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    const Tavo::ErrorStatus common = KtDbImpObject::dxfInFields(filer);
    if (common != Tavo::eOk)
        return common;
    if (!filer->atSubclassData(L"AcDbFilter"))
        return Tavo::eWrongObjectType;
    // The base has no groups of its own; the reader halts at the next subclass marker.
    resbuf rb{};
    while (!filer->atEOF() && filer->readResBuf(&rb) == Tavo::eOk) {
    }
    return filer->filerStatus();
}

// The marker has to follow the common object groups, because dxfInFields looks for it once those
// have been read.
Tavo::ErrorStatus KtDbFilterImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbImpObject::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, L"AcDbFilter");
    return filer->filerStatus();
}

// The order of the fields is the format: dwgInFields reads the same sequence without tags, so a
// change here needs the same change there.
Tavo::ErrorStatus KtDbSpatialFilterImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    (void)KtDbImpObject::dwgOutFields(filer);
    spatialFilingWritePoints(filer, m_points);
    (void)filer->writeVector3d(m_normal);
    (void)filer->writePoint3d(m_point);
    (void)filer->writeInt16(m_enabled ? 1 : 0);
    (void)filer->writeInt16(m_clipFront ? 1 : 0);
    // The Z value is in the record only when its flag is 1; the reader decides by the flag whether
    // to expect it.
    if (m_clipFront)
        (void)filer->writeDouble(m_frontClipZ);
    (void)filer->writeInt16(m_clipBack ? 1 : 0);
    if (m_clipBack)
        (void)filer->writeDouble(m_backClipZ);
    // The inverse block transform goes first and the clip space transform second, in DWG and DXF
    // alike. Both have the same shape, so swapping them would not be noticed on reading.
    spatialFilingWriteMatrix(filer, m_inverseBlockRefXform);
    spatialFilingWriteMatrix(filer, m_toClipSpace);
    // A file has no field for the inverted clip: it travels in the round-trip record.
    if (filer->filerType() != KtDb::kFileFiler) {
        (void)filer->writeBool(m_inverted);
        if (m_inverted)
            spatialFilingWritePoints(filer, invertedClip());
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbSpatialFilterImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)KtDbImpObject::dwgInFields(filer);
    // A refused count can leave the filer's status good, since the filer itself met no error. A
    // status of its own is then returned so that the caller does not take the object as read.
    if (!spatialFilingReadPoints(filer, m_points))
        return filer->filerStatus() != Tavo::eOk ? filer->filerStatus()
                                                 : Tavo::eDwgObjectImproperlyRead;
    // What was derived from the old points is dropped as soon as the new ones are in place.
    m_invertedPoints.removeAll();
    m_clipExtentsValid = false;
    (void)filer->readVector3d(&m_normal);
    (void)filer->readPoint3d(&m_point);
    short flag = 0;
    (void)filer->readInt16(&flag);
    m_enabled = flag != 0;
    // Reset before each read, so that a read that leaves the variable alone means off and does not
    // repeat the flag before it.
    flag = 0;
    (void)filer->readInt16(&flag);
    m_clipFront = flag != 0;
    // Set before the optional read, so that a filter without a front plane does not keep the Z of
    // an earlier definition.
    m_frontClipZ = kFilingNoClipPlane;
    if (m_clipFront)
        (void)filer->readDouble(&m_frontClipZ);
    flag = 0;
    (void)filer->readInt16(&flag);
    m_clipBack = flag != 0;
    m_backClipZ = kFilingNoClipPlane;
    if (m_clipBack)
        (void)filer->readDouble(&m_backClipZ);
    spatialFilingReadMatrix(filer, m_inverseBlockRefXform);
    spatialFilingReadMatrix(filer, m_toClipSpace);
    // Must be the same test as in dwgOutFields. A record from a plain file ends here, and
    // m_inverted then keeps the value it had.
    if (filer->filerType() != KtDb::kFileFiler) {
        bool inverted = false;
        (void)filer->readBool(&inverted);
        m_inverted = inverted;
        if (inverted && !spatialFilingReadPoints(filer, m_invertedPoints))
            return filer->filerStatus() != Tavo::eOk ? filer->filerStatus()
                                                     : Tavo::eDwgObjectImproperlyRead;
    }
    return filer->filerStatus();
}

// The order of groups matters to dxfInFields. The counts 70 and 170 must come before their points,
// because points beyond the announced count are dropped, and that count starts at 0.
Tavo::ErrorStatus KtDbSpatialFilterImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbFilterImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, L"AcDbSpatialFilter");
    (void)filer->writeInt16(70, static_cast<short>(m_points.length()));
    for (int i = 0; i < m_points.length(); ++i)
        (void)filer->writePoint2d(10, m_points[i]);
    (void)filer->writeVector3d(210, m_normal);
    (void)filer->writePoint3d(11, m_point);
    (void)filer->writeInt16(71, m_enabled ? 1 : 0);
    (void)filer->writeInt16(72, m_clipFront ? 1 : 0);
    // Group 40 serves both for the front plane and for the matrices. The reader takes it as the
    // plane only while group 73 has not been seen, so it has to be written here, before 73.
    if (m_clipFront)
        (void)filer->writeDouble(40, m_frontClipZ);
    (void)filer->writeInt16(73, m_clipBack ? 1 : 0);
    if (m_clipBack)
        (void)filer->writeDouble(41, m_backClipZ);
    spatialFilingDxfMatrix(filer, m_inverseBlockRefXform);
    spatialFilingDxfMatrix(filer, m_toClipSpace);
    if (filer->filerType() != KtDb::kFileFiler) {
        (void)filer->writeInt8(280, m_inverted ? 1 : 0);
        if (m_inverted) {
            const KtArray<KtGePoint2d> &inverted = invertedClip();
            (void)filer->writeInt16(170, static_cast<short>(inverted.length()));
            for (int i = 0; i < inverted.length(); ++i)
                (void)filer->writePoint2d(12, inverted[i]);
        }
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbSpatialFilterImp::dxfInFields(KtDbDxfFiler *filer)
{
    Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    es = KtDbFilterImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Unlike the base class, a missing marker is no error here: the filter keeps its current
    // definition.
    if (!filer->atSubclassData(L"AcDbSpatialFilter"))
        return Tavo::eOk;
    // The counts are 16 bits; a point beyond its count is not taken, and a count that more
    // points than were given announce keeps only those given.
    int announced = 0;
    int invertedAnnounced = 0;
    KtArray<KtGePoint2d> points(0, 8);
    KtArray<KtGePoint2d> inverted(0, 8);
    // Starts from the present value, so data without group 280 leaves the inversion as it was.
    bool inverting = m_inverted;
    bool seen40 = false;
    bool seen73 = false;
    KtGeMatrix3d matrices[2];
    bool matricesRead = false;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 70:
            // The writer casts the count to a signed 16-bit value, so 40000 arrives as -25536.
            // Going through unsigned short gives 40000 again.
            announced = static_cast<unsigned short>(rb.resval.rint);
            break;
        case 10:
            if (points.length() < announced)
                points.append(KtGePoint2d(rb.resval.rpoint[0], rb.resval.rpoint[1]));
            break;
        case 210:
            m_normal = KtGeVector3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            break;
        case 11:
            m_point = KtGePoint3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            break;
        case 71:
            m_enabled = rb.resval.rint != 0;
            break;
        case 72:
            m_clipFront = rb.resval.rint != 0;
            break;
        case 73:
            m_clipBack = rb.resval.rint != 0;
            seen73 = true;
            break;
        case 41:
            m_backClipZ = rb.resval.rreal;
            break;
        case 280:
            inverting = rb.resval.rint != 0;
            break;
        case 170:
            invertedAnnounced = static_cast<unsigned short>(rb.resval.rint);
            inverted.removeAll();
            break;
        case 12:
            if (inverted.length() < invertedAnnounced)
                inverted.append(KtGePoint2d(rb.resval.rpoint[0], rb.resval.rpoint[1]));
            break;
        case 40:
            // A first 40 before group 73 is the front plane. With a front plane the groups run 72,
            // 40, 73, 40 and so on, and the second 40 opens the matrices; without one they run 72,
            // 73, 40, and the first 40 already does.
            if (!seen40 && !seen73) {
                seen40 = true;
                m_frontClipZ = rb.resval.rreal;
                break;
            }
            seen40 = true;
            // The two transforms: 24 values, every one of them a group 40.
            for (int value = 0; value < 2 * kFilingMatrixValues; ++value) {
                // Value 0 is the group that led into this case and is already in rb, so only the
                // other 23 are fetched.
                if (value > 0 && (filer->readResBuf(&rb) != Tavo::eOk || rb.restype != 40)) {
                    (void)filer->setError(Tavo::eBadDxfSequence,
                                          L"a clip transform needs 24 groups 40");
                    return Tavo::eBadDxfSequence;
                }
                const int index = value % kFilingMatrixValues;
                // Value 17, for example, goes to the second matrix at index 5, which is row 1,
                // column 1.
                matrices[value / kFilingMatrixValues](index / 4, index % 4) = rb.resval.rreal;
            }
            matricesRead = true;
            break;
        default:
            break;
        }
    }
    // The polygon and the matrices are taken over only after the loop, so the early return for a
    // broken matrix sequence leaves the old ones in place.
    m_points = points;
    if (matricesRead) {
        m_inverseBlockRefXform = matrices[0];
        m_toClipSpace = matrices[1];
    }
    // Restores the pairing of flag and marker, also when a Z value was read although its flag is
    // off.
    if (!m_clipFront)
        m_frontClipZ = kFilingNoClipPlane;
    if (!m_clipBack)
        m_backClipZ = kFilingNoClipPlane;
    m_inverted = inverting;
    m_invertedPoints = inverted;
    m_clipExtentsValid = false;
    return filer->filerStatus();
}
