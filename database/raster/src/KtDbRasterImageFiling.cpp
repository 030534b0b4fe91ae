// The raster image in files: DWG and DXF fields, the inverted clip carried through files before
// the 2010 format, and the audit.

#include "KtDbAuditInfo.h"
#include "KtDbDictionary.h"
#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerUtil.h"
#include "KtDbDxfFiler.h"
#include "KtDbImpXrecord.h"
#include "KtDbRasterImage.h"
#include "KtDbRasterImageDef.h"
#include "KtDbRasterImageImp.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbXrecord.h"
#include "KtGeLine2d.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <cwchar>
#include <limits>

namespace {
// The entry name under which decomposeForSave files the image's own clip and composeForLoad finds
// it again. Files already written depend on the exact text, so a changed key would leave their
// records unread.
constexpr const wchar_t *kImageRoundTripKey = L"ACAD_XREC_ROUNDTRIP";
// The record is one flat chain: this tag in group 102, the image's own clip as 10 groups, the
// compare tag, then the converted outline as 10 groups. composeForLoad reads it in just that
// order.
constexpr const wchar_t *kImageInvertedTag = L"ACAD_INVERTEDCLIP_ROUNDTRIP";
constexpr const wchar_t *kImageInvertedCompareTag = L"ACAD_INVERTEDCLIP_ROUNDTRIP_COMPARE";
// The first code of the 2010 format, which files the inverted flag.
constexpr int kImageInvertedFlagVersion = 28;

int imageDwgVersion(const KtDbDwgFiler *filer)
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release{};
    (void)filer->dwgVersion(version, release);
    return static_cast<int>(version);
}

int imageDxfVersion(const KtDbDxfFiler *filer)
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release{};
    (void)filer->dwgVersion(version, release);
    return static_cast<int>(version);
}

// A null node, another group code or a null string answers false, so a caller can pass whatever
// node a walk ended on. The code is tested before the string is touched, as other groups hold
// points or numbers there.
bool imageTextIs(const resbuf *rb, const wchar_t *text)
{
    return rb && rb->restype == 102 && rb->resval.rstring
           && std::wcscmp(rb->resval.rstring, text) == 0;
}

// Links one 10 group per point behind tail and returns the new last node. A null tail passes
// through as null, so decomposeForSave can string calls together and test once; nodes already
// linked are still freed from the head.
resbuf *imageAppendPoints(resbuf *tail, const KtArray<KtGePoint2d> &points)
{
    for (int i = 0; i < points.length() && tail; ++i) {
        resbuf *rb = ktutNewRb(10);
        if (!rb)
            return nullptr;
        rb->resval.rpoint[0] = points[i].x;
        rb->resval.rpoint[1] = points[i].y;
        rb->resval.rpoint[2] = 0.0;
        tail->rbnext = rb;
        tail = rb;
    }
    return tail;
}
} // namespace

// ---- DWG ------------------------------------------------------------------------------------

Tavo::ErrorStatus RasterImageImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    if (KtDbEntityImp::dwgOutFields(filer) != Tavo::eOk)
        return filer->filerStatus();
    (void)filer->writeInt32(m_classVersion);
    (void)filer->writePoint3d(m_origin);
    (void)filer->writeVector3d(m_u);
    (void)filer->writeVector3d(m_v);
    (void)filer->writeVector2d(m_imageSize);
    (void)filer->writeInt16(static_cast<short>(m_displayOptions));
    (void)filer->writeBool(m_clipped);
    (void)filer->writeUInt8(m_brightness);
    (void)filer->writeUInt8(m_contrast);
    (void)filer->writeUInt8(m_fade);
    // dwgInFields makes the same test through imageDwgVersion. DWG fields carry no codes, so a
    // flag written but not read, or the reverse, would shift every field after it.
    if (imageDwgVersion(filer) >= kImageInvertedFlagVersion)
        (void)filer->writeBool(m_clipInverted);
    (void)filer->writeInt16(m_clipBoundaryType);
    const int count = m_clipBoundary.length();
    // A polygon goes out without its closing point, which dwgInFields appends again: a closed
    // triangle of 4 points writes the count 3 and points 0 to 2. An empty outline writes 0, not
    // -1.
    if (m_clipBoundaryType == KtDbRasterImage::kPoly) {
        const int written = std::max(count - 1, 0);
        (void)filer->writeInt32(written);
        for (int i = 0; i < written; ++i)
            (void)filer->writePoint2d(m_clipBoundary[i]);
    } else if (m_clipBoundaryType == KtDbRasterImage::kRect) {
        // A rectangle is held as an outline but filed as two opposite corners, points 0 and 2.
        // Both are written even when the outline is too short, because the reader takes two points
        // for this type regardless.
        const KtGePoint2d zero(0.0, 0.0);
        (void)filer->writePoint2d(count > 0 ? m_clipBoundary[0] : zero);
        (void)filer->writePoint2d(count > 2 ? m_clipBoundary[2] : zero);
    }
    (void)filer->writeHardPointerId(m_imageDefId);
    (void)filer->writeHardOwnershipId(m_reactorId);
    return filer->filerStatus();
}

Tavo::ErrorStatus RasterImageImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    if (KtDbEntityImp::dwgInFields(filer) != Tavo::eOk)
        return filer->filerStatus();
    int version = 0;
    (void)filer->readInt32(&version);
    m_classVersion = version;
    (void)filer->readPoint3d(&m_origin);
    (void)filer->readVector3d(&m_u);
    (void)filer->readVector3d(&m_v);
    (void)filer->readVector2d(&m_imageSize);
    short options = 0;
    (void)filer->readInt16(&options);
    m_displayOptions = static_cast<std::uint8_t>(options & 0xFF);
    (void)filer->readBool(&m_clipped);
    (void)filer->readUInt8(&m_brightness);
    (void)filer->readUInt8(&m_contrast);
    (void)filer->readUInt8(&m_fade);
    // Without the flag in the file the member is not touched here; composeForLoad sets it later if
    // the round-trip record is usable.
    if (imageDwgVersion(filer) >= kImageInvertedFlagVersion)
        (void)filer->readBool(&m_clipInverted);
    short type = 0;
    (void)filer->readInt16(&type);
    m_clipBoundaryType = type;
    m_clipBoundary.removeAll();
    if (type == KtDbRasterImage::kRect) {
        KtGePoint2d a;
        KtGePoint2d b;
        (void)filer->readPoint2d(&a);
        (void)filer->readPoint2d(&b);
        clipBoundaryFromRectangle(m_clipBoundary, a, b);
    } else if (type == KtDbRasterImage::kPoly) {
        int count = 0;
        (void)filer->readInt32(&count);
        // A count is bounded by the points the record still holds; a damaged one reads none.
        const long long left = KtDbDwgFilerUtil::valuesLeft(filer);
        // A negative number of values left is taken as no limit. Each point needs two values, so 6
        // left admits a count of 3 and refuses 4. The product is formed in 64 bits, where a 32-bit
        // count cannot overflow it.
        const bool fits = left < 0 || static_cast<long long>(count) * 2 <= left;
        if (count > 0 && filer->filerStatus() == Tavo::eOk && fits) {
            m_clipBoundary.setPhysicalLength(count + 1);
            // The status was good just before the loop, so at least one point is appended and
            // element 0 exists for the closing copy, even if a later read fails.
            for (int i = 0; i < count && filer->filerStatus() == Tavo::eOk; ++i) {
                KtGePoint2d p;
                (void)filer->readPoint2d(&p);
                m_clipBoundary.append(p);
            }
            m_clipBoundary.append(m_clipBoundary[0]);
        } else if (count != 0) {
            // A negative count, or more points than the record holds: the record is damaged,
            // not the boundary empty.
            filer->setFilerStatus(Tavo::eDwgObjectImproperlyRead);
        }
    }
    KtDbHardPointerId def;
    (void)filer->readHardPointerId(&def);
    m_imageDefId = def;
    KtDbHardOwnershipId reactor;
    (void)filer->readHardOwnershipId(&reactor);
    m_reactorId = reactor;
    return filer->filerStatus();
}

// ---- DXF ------------------------------------------------------------------------------------

Tavo::ErrorStatus RasterImageImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    return dxfOutImageFields(filer, L"AcDbRasterImage");
}

// The marker is a parameter so that the same groups can be filed under another subclass name;
// dxfInImageFields must then be given the same one.
Tavo::ErrorStatus RasterImageImp::dxfOutImageFields(KtDbDxfFiler *filer,
                                                    const wchar_t *marker) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus base = KtDbEntityImp::dxfOutFields(filer);
    if (base != Tavo::eOk)
        return base;
    (void)filer->writeString(100, marker);
    (void)filer->writeInt32(90, m_classVersion);
    (void)filer->writePoint3d(10, m_origin);
    (void)filer->writeVector3d(11, m_u, 16);
    (void)filer->writeVector3d(12, m_v, 16);
    (void)filer->writeVector2d(13, m_imageSize);
    (void)filer->writeObjectId(340, m_imageDefId);
    (void)filer->writeInt16(70, m_displayOptions);
    (void)filer->writeUInt8(280, m_clipped ? 1 : 0);
    (void)filer->writeUInt8(281, m_brightness);
    (void)filer->writeUInt8(282, m_contrast);
    (void)filer->writeUInt8(283, m_fade);
    (void)filer->writeObjectId(360, m_reactorId);
    // Group 71 follows from the number of points, not from m_clipBoundaryType: 2 points give 1,
    // more give 2, fewer give 0. Unlike in DWG, the closing point is counted and written too.
    const int count = m_clipBoundary.length();
    (void)filer->writeInt16(71, count == 2 ? 1 : (count > 2 ? 2 : 0));
    (void)filer->writeInt32(91, count);
    for (const KtGePoint2d &p : m_clipBoundary)
        (void)filer->writePoint2d(14, p);
    if (imageDxfVersion(filer) >= kImageInvertedFlagVersion)
        (void)filer->writeBool(290, m_clipInverted);
    return filer->filerStatus();
}

Tavo::ErrorStatus RasterImageImp::dxfInFields(KtDbDxfFiler *filer)
{
    return dxfInImageFields(filer, L"AcDbRasterImage");
}

Tavo::ErrorStatus RasterImageImp::dxfInImageFields(KtDbDxfFiler *filer, const wchar_t *marker)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus base = KtDbEntityImp::dxfInFields(filer);
    if (base != Tavo::eOk)
        return base;
    if (!filer->atSubclassData(marker))
        return Tavo::eOk;
    m_clipBoundary.removeAll();
    resbuf rb{};
    // Groups are matched by code and may come in any order, except that the 14 groups build the
    // outline in the sequence read. Work that needs both type and points therefore waits until the
    // loop has ended.
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 10:
            m_origin.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            break;
        case 11:
            m_u.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            break;
        case 12:
            m_v.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            break;
        case 13:
            m_imageSize.set(rb.resval.rpoint[0], rb.resval.rpoint[1]);
            break;
        case 14:
            m_clipBoundary.append(KtGePoint2d(rb.resval.rpoint[0], rb.resval.rpoint[1]));
            break;
        case 70:
            m_displayOptions = static_cast<std::uint8_t>(rb.resval.rint & 0xFF);
            break;
        case 71:
            m_clipBoundaryType = rb.resval.rint;
            break;
        case 90:
            m_classVersion = rb.resval.rlong;
            break;
        case 91: {
            // Only room is reserved: the count is a hint, the 14 groups are the points.
            const long value = rb.resval.rlong;
            // A value of 5 reserves 5, while -1 or 40000 reserves 32767. The present length is the
            // least that is set, so a count arriving after some points does not cut them off.
            const int room = value < 0 || value > 32767 ? 32767 : static_cast<int>(value);
            m_clipBoundary.setPhysicalLength(std::max(room, m_clipBoundary.length()));
            break;
        }
        case 280:
            m_clipped = rb.resval.rint != 0;
            break;
        case 281:
            m_brightness = static_cast<std::uint8_t>(rb.resval.rint & 0xFF);
            break;
        case 282:
            m_contrast = static_cast<std::uint8_t>(rb.resval.rint & 0xFF);
            break;
        case 283:
            m_fade = static_cast<std::uint8_t>(rb.resval.rint & 0xFF);
            break;
        case 290:
            m_clipInverted = rb.resval.rint != 0;
            break;
        case 340:
        case 360: {
            // The id starts null, so a blank entity name clears the reference instead of keeping
            // the previous one.
            KtDbObjectId id;
            if (rb.resval.rlname[0] != 0)
                (void)ktdbGetObjectId(id, rb.resval.rlname);
            (rb.restype == 340 ? m_imageDefId : m_reactorId) = id;
            break;
        }
        default:
            break;
        }
    }
    // Two points under the rectangle type are opposite corners and are expanded into the full
    // outline. They are copied out first because removeAll empties the array they come from.
    if (m_clipBoundaryType == KtDbRasterImage::kRect && m_clipBoundary.length() == 2) {
        const KtGePoint2d a = m_clipBoundary[0];
        const KtGePoint2d b = m_clipBoundary[1];
        m_clipBoundary.removeAll();
        clipBoundaryFromRectangle(m_clipBoundary, a, b);
    } else if (m_clipBoundary.length() >= 2
               && !m_clipBoundary.last().isEqualTo(m_clipBoundary.first())) {
        // Other outlines are held closed, so points A, B, C become A, B, C, A. One that already
        // ends at its start gets nothing added.
        m_clipBoundary.append(m_clipBoundary.first());
    }
    return filer->filerStatus();
}

// ---- The inverted clip in older files -------------------------------------------------------

void RasterImageImp::convertInvertedClip(KtArray<KtGePoint2d> &points) const
{
    // Turns the clip into a hole: the result follows the clip to its vertex nearest the picture
    // frame, crosses to the frame, goes once round it, returns over the same bridge and finishes
    // the clip. A clip of n points gives n + 7, so 5 become 12. Fewer than 2 points leave the
    // result empty.
    points.removeAll();
    const int n = m_clipBoundary.length();
    if (n < 2)
        return;
    const double w = m_imageSize.x;
    const double h = m_imageSize.y;
    // Corners in pixel coordinates, half a pixel outside the outer pixel centres: a 100 by 50
    // picture spans (-0.5, -0.5) to (99.5, 49.5). Edge e runs from c[e] to c[(e + 1) % 4].
    const KtGePoint2d c[4] = {KtGePoint2d(-0.5, -0.5), KtGePoint2d(-0.5, h - 0.5),
                              KtGePoint2d(w - 0.5, h - 0.5), KtGePoint2d(w - 0.5, -0.5)};
    int bestVertex = 0;
    int bestEdge = 0;
    double best = std::numeric_limits<double>::max();
    for (int k = 0; k < n; ++k) {
        for (int e = 0; e < 4; ++e) {
            const KtGeLine2d line(c[e], c[(e + 1) % 4]);
            const double distance = line.distanceTo(m_clipBoundary[k]);
            // A candidate must be nearer by more than the tolerance, so ties keep the first pair
            // found. The closing point, which repeats vertex 0, therefore does not displace it.
            if (distance < best - KtGeContext::gTol.pointTol()) {
                best = distance;
                bestVertex = k;
                bestEdge = e;
            }
        }
    }
    const KtGeLine2d edge(c[bestEdge], c[(bestEdge + 1) % 4]);
    const KtGePoint2d foot = edge.closestPointTo(m_clipBoundary[bestVertex]);
    for (int i = 0; i <= bestVertex; ++i)
        points.append(m_clipBoundary[i]);
    // The foot and the nearest vertex each occur twice, so the bridge runs out and back along one
    // line and encloses no area. With bestEdge 1 the corners follow as 1, 0, 3, 2, ending at the
    // far end of the edge that holds the foot.
    points.append(foot);
    points.append(c[bestEdge]);
    points.append(c[(bestEdge + 3) % 4]);
    points.append(c[(bestEdge + 2) % 4]);
    points.append(c[(bestEdge + 1) % 4]);
    points.append(foot);
    for (int i = bestVertex; i < n; ++i)
        points.append(m_clipBoundary[i]);
}

Tavo::ErrorStatus RasterImageImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                   KtDbObject *&replaceObj, KtDbObjectId &replaceId,
                                                   bool &exchangeXData)
{
    replaceObj = nullptr;
    replaceId.setNull();
    (void)KtDbEntityImp::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
    const int target = static_cast<int>(version);
    // Only format codes 17 to 27 need the conversion; from 28 on, dwgOutFields files the flag
    // itself. A clip that is not inverted is filed as it stands.
    if (target < 17 || target > 27 || !m_clipInverted)
        return Tavo::eNotImplementedYet;
    // Reached a second time in the same save: the file has its outline already.
    if (m_lentToSave)
        return Tavo::eOk;
    // A converted outline kept by composeForLoad is used again, so an image read from an older
    // file can be written with the outline it came with.
    if (m_convertedBoundary.length() <= 1)
        convertInvertedClip(m_convertedBoundary);
    if (m_convertedBoundary.length() < 2)
        return Tavo::eNotImplementedYet;
    // chain keeps the head for release, tail the last node. Each step hands a null tail on, so one
    // test before the record is created covers every failed allocation, and no clip member has
    // been changed by then.
    resbuf *chain = ktutBuildList(102, kImageInvertedTag, RB_NONE);
    resbuf *tail = imageAppendPoints(chain, m_clipBoundary);
    if (tail) {
        tail->rbnext = ktutBuildList(102, kImageInvertedCompareTag, RB_NONE);
        tail = tail->rbnext;
    }
    tail = imageAppendPoints(tail, m_convertedBoundary);
    KtDbXrecord *xrecord = tail ? createXrecord(facade(), kImageRoundTripKey) : nullptr;
    if (!xrecord) {
        (void)ktutRelRb(chain);
        return Tavo::eNotImplementedYet;
    }
    (void)xrecord->setFromRbChain(*chain, database());
    (void)ktutRelRb(chain);
    (void)xrecord->close();
    // The drawing has its own clip back once the file is written.
    m_boundaryBeforeSave = m_clipBoundary;
    // These copies must precede setClipBoundary, which puts the converted polygon in place. The
    // inverted flag needs no copy: only an inverted clip gets this far.
    m_typeBeforeSave = m_clipBoundaryType;
    m_clippedBeforeSave = m_clipped;
    m_lentToSave = true;
    takeBackAfterSave();
    (void)static_cast<KtDbRasterImage *>(facade())->setClipBoundary(KtDbRasterImage::kPoly,
                                                                    m_convertedBoundary);
    // The converted outline already shows what the inverted clip showed; with the flag left on, it
    // would be inverted a second time.
    m_clipInverted = false;
    return Tavo::eOk;
}

Tavo::ErrorStatus RasterImageImp::composeForLoad(KtDbObject *object, int fileType,
                                                 KtDb::KtDbDwgVersion version)
{
    (void)KtDbEntityImp::composeForLoad(object, fileType, version);
    const KtDbObjectId dictionaryId = extensionDictionary();
    KtArray<KtGePoint2d> kept(0, 8);
    bool usable = false;
    // Errors are carried in es instead of returned at once, since the restore after a save further
    // down must run even when there is no dictionary or record.
    Tavo::ErrorStatus es = Tavo::eOk;
    KtDbObject *opened = nullptr;
    if (dictionaryId.isNull() || dictionaryId.isErased()) {
        es = Tavo::eNullObjectId;
    } else if ((es = ktdbOpenKtDbObject(opened, dictionaryId, KtDb::kForWrite)) == Tavo::eOk) {
        KtDbDictionary *dictionary = KtDbDictionary::cast(opened);
        KtDbObject *entry = nullptr;
        es = dictionary ? dictionary->getAt(kImageRoundTripKey, entry, KtDb::kForWrite)
                        : Tavo::eNotThatKindOfClass;
        if (es == Tavo::eOk && entry) {
            if (KtDbXrecord *xrecord = KtDbXrecord::cast(entry)) {
                resbuf *chain = nullptr;
                if (xrecord->rbChain(&chain, database()) != Tavo::eOk)
                    chain = nullptr;
                const resbuf *rb = chain;
                if (imageTextIs(rb, kImageInvertedTag)) {
                    for (rb = rb->rbnext; rb && rb->restype == 10; rb = rb->rbnext)
                        kept.append(KtGePoint2d(rb->resval.rpoint[0], rb->resval.rpoint[1]));
                    usable = !kept.isEmpty();
                    // The second list is the outline as written to the older file. If the present
                    // boundary differs from it in a point or in number, the clip was changed since
                    // and the kept points are stale: 12 points against 11 recorded fails at the
                    // count. A record without this list is accepted as it is.
                    if (imageTextIs(rb, kImageInvertedCompareTag)) {
                        int matched = 0;
                        for (rb = rb->rbnext; usable && rb && rb->restype == 10; rb = rb->rbnext) {
                            usable = matched < m_clipBoundary.length()
                                     && m_clipBoundary[matched].isEqualTo(KtGePoint2d(
                                             rb->resval.rpoint[0], rb->resval.rpoint[1]));
                            ++matched;
                        }
                        usable = usable && matched == m_clipBoundary.length();
                    }
                }
                (void)ktutRelRb(chain);
            }
            // The record is read once: it goes whether or not it could be used.
            (void)entry->erase(true);
            (void)entry->close();
        }
        (void)opened->close();
        if (es == Tavo::eOk)
            (void)releaseExtensionDictionary();
    }
    if (m_lentToSave) {
        // After a save of this drawing its own state comes back, whatever the record said.
        m_lentToSave = false;
        // The outline just written is kept for the next save before the image's own clip
        // overwrites it.
        m_convertedBoundary = m_clipBoundary;
        m_clipBoundary = m_boundaryBeforeSave;
        m_clipBoundaryType = m_typeBeforeSave;
        m_clipped = m_clippedBeforeSave;
        m_clipInverted = true;
        m_boundaryBeforeSave.removeAll();
        return Tavo::eOk;
    }
    if (es != Tavo::eOk)
        return es;
    // The boundary read from the file is the converted outline, so it moves to m_convertedBoundary
    // and the recorded clip replaces it. An unusable record leaves the outline as read.
    if (usable) {
        m_convertedBoundary = m_clipBoundary;
        m_clipBoundary = kept;
        m_clipInverted = true;
    }
    return Tavo::eOk;
}

// ---- Audit ----------------------------------------------------------------------------------

Tavo::ErrorStatus RasterImageImp::audit(KtDbAuditInfo *auditInfo)
{
    const Tavo::ErrorStatus base = KtDbEntityImp::audit(auditInfo);
    if (base == Tavo::eUnrecoverableErrors || !auditInfo)
        return base;
    int errors = 0;
    const bool fix = auditInfo->fixErrors();
    // Runs a change with the image open for write and puts the open mode back. An image that was
    // already open for write is not downgraded, since whoever opened it still relies on that mode.
    auto writable = [this](auto change) {
        const bool wasRead = !isWriteEnabled();
        if (wasRead)
            (void)upgradeOpen(false);
        change();
        if (wasRead)
            (void)downgradeOpen();
    };
    if (m_clipBoundary.length() <= 1) {
        ++errors;
        wchar_t value[64];
        std::swprintf(value, 64, L"Number of points in clipping boundary %d",
                      m_clipBoundary.length());
        wchar_t validation[32];
        std::swprintf(validation, 32, L"Not >= %d", 2);
        auditInfo->printError(facade(), value, validation, L"Set to Default");
        if (fix)
            writable([this] { (void)setClipBoundaryToWholeImage(); });
    }
    KtDbObject *reactor = nullptr;
    if (!m_reactorId.isNull()
        && ktdbOpenKtDbObject(reactor, m_reactorId, KtDb::kForRead) == Tavo::eOk) {
        const bool wrong = !KtDbRasterImageDefReactor::cast(reactor);
        // The handle is copied before close because the object must not be used afterwards. A null
        // reactor id, or one that cannot be opened, is not counted as an error.
        KtDbHandle handle = reactor->objectId().handle();
        (void)reactor->close();
        if (wrong) {
            ++errors;
            wchar_t name[32];
            handle.getIntoAsciiBuffer(name);
            wchar_t text[96];
            std::swprintf(text, 96, L"An image entity's reactor \"%ls\"", name);
            auditInfo->printError(text, L"Invalid", L"", L"Set to Null");
            if (fix)
                writable([this] { m_reactorId.setNull(); });
        }
    }
    if (errors == 0)
        return base;
    auditInfo->errorsFound(errors);
    if (!fix)
        return Tavo::eLeftErrorsUnfixed;
    auditInfo->errorsFixed(errors);
    // The greater of the two codes is returned, so a higher one from the base audit is not masked.
    return base >= Tavo::eFixedAllErrors ? base : Tavo::eFixedAllErrors;
}
