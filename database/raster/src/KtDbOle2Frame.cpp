// The OLE2 frame: facade, data, item block, filing, drawing and LIST.

#include "KtDbOle2Frame.h"

#include "KtDbArc.h"
#include "KtDbCircle.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDictionaryVar.h"
#include "KtDbDictionaryVarImp.h"
#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerUtil.h"
#include "KtDbDxfFiler.h"
#include "KtDbExtents.h"
#include "KtDbLine.h"
#include "KtDbListOutput.h"
#include "KtDbOle2FrameImp.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGiContext.h"
#include "KtGiSelfGdiDrawable.h"
#include "KtGiViewport.h"
#include "KtGiViewportDraw.h"
#include "KtGiViewportGeometry.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldGeometry.h"
#include "KtOleItemHandler.h"
#include "KtOleItemStreams.h"
#include "KtRxClass.h"
#include "PvCrtShims.h"
#include "PvDwgStream.h"
#include "PvDwgStreamFiler.h"
#include "PvException.h"
#include "PvFlatMemBuf.h"
#include "PvFlatMemBufWrapper.h"
#include "TavoResBuf.h"

#include <cmath>
#include <cstring>

namespace {
KtRxObject *makeKtDbOle2Frame()
{
    return new KtDbOle2Frame;
}

// CLSID_TavoOle.
const GUID kOle2FrameClassId = {
        0xD338195C, 0x175A, 0x49CF, {0xB4, 0x48, 0x3A, 0x93, 0x3B, 0xC5, 0x0F, 0x2F}};

/// How many more bytes the DWG filer can give; -1 when it cannot tell.
long long ole2BytesLeft(const KtDbDwgFiler *filer)
{
    if (const auto *stream = dynamic_cast<const PvDwgStreamFiler *>(filer))
        return stream->stream() ? static_cast<long long>(stream->stream()->bitsLeft() / 8) : 0;
    return KtDbDwgFilerUtil::valuesLeft(filer);
}

/// A coordinate whose exponent field is all zeros (zero, subnormal) or all ones (infinite, not
/// a number) becomes 0.0.
double ole2CleanCoordinate(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const std::uint64_t exponent = (bits >> 52) & 0x7FF;
    return exponent == 0 || exponent == 0x7FF ? 0.0 : value;
}

void ole2PutDouble(unsigned char *&out, double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i)
        *out++ = static_cast<unsigned char>(bits >> (8 * i));
}

double ole2TakeDouble(const unsigned char *&in)
{
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= static_cast<std::uint64_t>(*in++) << (8 * i);
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return ole2CleanCoordinate(value);
}

void ole2PutPoint(unsigned char *&out, const KtGePoint3d &point)
{
    ole2PutDouble(out, point.x);
    ole2PutDouble(out, point.y);
    ole2PutDouble(out, point.z);
}

KtGePoint3d ole2TakePoint(const unsigned char *&in)
{
    const double x = ole2TakeDouble(in);
    const double y = ole2TakeDouble(in);
    const double z = ole2TakeDouble(in);
    return KtGePoint3d(x, y, z);
}

/// Reads and drops what is left of the stream's declared length.
void ole2SkipRest(PvStreamBuf *stream)
{
    unsigned char scratch[4096];
    while (stream->tell() < stream->length()) {
        const std::uint64_t left = stream->length() - stream->tell();
        const auto n = static_cast<std::uint32_t>(left < sizeof scratch ? left : sizeof scratch);
        stream->readBytes(scratch, n);
    }
}

/// The "OLEFRAME" value of db: 2 when the variable holds none. The variable dictionary and an
/// empty variable are made when missing.
int ole2FrameSetting(KtDbDatabase *db)
{
    int value = 2;
    KtDbDictionary *dict = nullptr;
    if (KtDbDictionaryVarImp::getVariableDictionary(db, dict, KtDb::kForWrite, true) != Tavo::eOk
        || !dict)
        return value;
    KtDbDictionaryVar *var = nullptr;
    if (KtDbDictionaryVarImp::getDictVarFromDict(dict, L"OLEFRAME", var, KtDb::kForWrite, true)
                == Tavo::eOk
        && var) {
        int stored = 0;
        if (var->valueAs(stored))
            value = stored;
        (void)var->close();
    }
    (void)dict->close();
    return value;
}

} // namespace

KTRX_DEFINE_CLASS(KtDbOle2Frame, KtDbOleFrame, L"AcDbOle2Frame", L"AcDbOleFrame", 19, 0, 0,
                  makeKtDbOle2Frame, L"OLE2FRAME", L"VuzoduDED Classes")

// ---- The facade -----------------------------------------------------------------------------

#define PV_OLE2_IMP                                                                                \
    static_cast<KtDbOle2FrameImp *>(                                                               \
            KtDbSystemInternals::getImpObject(const_cast<KtDbOle2Frame *>(this)))

KtDbOle2Frame::KtDbOle2Frame() : KtDbOleFrame(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbOle2FrameImp(this));
}

KtDbOle2Frame::KtDbOle2Frame(KtDbSystemInternals *internals) : KtDbOleFrame(internals) {}

KtDbOle2Frame::~KtDbOle2Frame() = default;

void *KtDbOle2Frame::getOleObject() const
{
    PV_OLE2_IMP->assertReadEnabled();
    return PV_OLE2_IMP->itemHandler();
}

void KtDbOle2Frame::setOleObject(const void *handler)
{
    (void)PV_OLE2_IMP->assertWriteEnabled(true, true);
    PV_OLE2_IMP->setItemHandler(static_cast<KtOleItemHandler *>(const_cast<void *>(handler)));
}

void KtDbOle2Frame::getLocation(KtGePoint3d &) const {}

void KtDbOle2Frame::position(CRectangle3d &rectangle) const
{
    PV_OLE2_IMP->position(rectangle);
}

void KtDbOle2Frame::setPosition(const CRectangle3d &rectangle)
{
    PV_OLE2_IMP->setPosition(rectangle);
}

void KtDbOle2Frame::position(tagRECT &) const {}

void KtDbOle2Frame::setPosition(const tagRECT &) {}

void KtDbOle2Frame::getUserType(wchar_t *buffer, int size) const
{
    PV_OLE2_IMP->getUserType(buffer, size);
}

int KtDbOle2Frame::getType() const
{
    return PV_OLE2_IMP->getType();
}

bool KtDbOle2Frame::getLinkName(wchar_t *, int) const
{
    return false;
}

bool KtDbOle2Frame::getLinkPath(wchar_t *, int) const
{
    return false;
}

std::uint8_t KtDbOle2Frame::outputQuality() const
{
    return PV_OLE2_IMP->outputQuality();
}

void KtDbOle2Frame::setOutputQuality(std::uint8_t quality)
{
    PV_OLE2_IMP->setOutputQuality(quality);
}

void KtDbOle2Frame::setLocation(const KtGePoint3d &) {}

std::uint8_t KtDbOle2Frame::autoOutputQuality() const
{
    return 0;
}

void KtDbOle2Frame::setAutoOutputQuality(std::uint8_t) {}

double KtDbOle2Frame::rotation() const
{
    return 0.0;
}

Tavo::ErrorStatus KtDbOle2Frame::setRotation(double)
{
    return Tavo::eNotImplementedYet;
}

double KtDbOle2Frame::wcsWidth() const
{
    return PV_OLE2_IMP->wcsWidth();
}

double KtDbOle2Frame::wcsHeight() const
{
    return PV_OLE2_IMP->wcsHeight();
}

Tavo::ErrorStatus KtDbOle2Frame::setWcsWidth(double width)
{
    return PV_OLE2_IMP->setWcsWidth(width);
}

Tavo::ErrorStatus KtDbOle2Frame::setWcsHeight(double height)
{
    return PV_OLE2_IMP->setWcsHeight(height);
}

double KtDbOle2Frame::scaleWidth() const
{
    return PV_OLE2_IMP->scaleWidth();
}

double KtDbOle2Frame::scaleHeight() const
{
    return PV_OLE2_IMP->scaleHeight();
}

Tavo::ErrorStatus KtDbOle2Frame::setScaleWidth(double)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbOle2Frame::setScaleHeight(double)
{
    return Tavo::eNotImplementedYet;
}

bool KtDbOle2Frame::lockAspect() const
{
    return false;
}

Tavo::ErrorStatus KtDbOle2Frame::setLockAspect(bool)
{
    return Tavo::eNotImplementedYet;
}

std::uint16_t KtDbOle2Frame::unhandled_himetricWidth() const
{
    return PV_OLE2_IMP->himetricWidth();
}

std::uint16_t KtDbOle2Frame::unhandled_himetricHeight() const
{
    return PV_OLE2_IMP->himetricHeight();
}

void KtDbOle2Frame::unhandled_setHimetricSize(std::uint16_t width, std::uint16_t height)
{
    PV_OLE2_IMP->setHimetricSize(width, height);
}

void KtDbOle2Frame::setCompoundDocument(const void *data, std::uint32_t size,
                                        const wchar_t *userType, int type)
{
    PV_OLE2_IMP->setCompoundDocument(data, size, userType, type);
}

Tavo::ErrorStatus KtDbOle2Frame::getClassID(GUID *classId) const
{
    return PV_OLE2_IMP->getClassID(classId);
}

bool KtDbOle2Frame::worldDraw(KtGiWorldDraw *worldDraw)
{
    return PV_OLE2_IMP->worldDraw(worldDraw);
}

void KtDbOle2Frame::viewportDraw(KtGiViewportDraw *viewportDraw)
{
    PV_OLE2_IMP->viewportDraw(viewportDraw);
}

bool KtDbOle2Frame::castShadows() const
{
    return false;
}

bool KtDbOle2Frame::receiveShadows() const
{
    return false;
}

Tavo::ErrorStatus KtDbOle2Frame::setCastShadows(bool on)
{
    return PV_OLE2_IMP->setCastShadows(on);
}

Tavo::ErrorStatus KtDbOle2Frame::setReceiveShadows(bool on)
{
    return PV_OLE2_IMP->setReceiveShadows(on);
}

Tavo::ErrorStatus KtDbOle2Frame::getGeomExtents(KtDbExtents &extents) const
{
    return PV_OLE2_IMP->getGeomExtents(extents);
}

Tavo::ErrorStatus KtDbOle2Frame::transformBy(const KtGeMatrix3d &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbOle2Frame::getTransformedCopy(const KtGeMatrix3d &xform,
                                                    KtDbEntity *&copy) const
{
    return PV_OLE2_IMP->getTransformedCopy(xform, copy);
}

Tavo::ErrorStatus KtDbOle2Frame::getOsnapPoints(KtDb::OsnapMode, std::intptr_t, const KtGePoint3d &,
                                                const KtGePoint3d &, const KtGeMatrix3d &,
                                                KtArray<KtGePoint3d> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbOle2Frame::getGripPoints(KtArray<KtGePoint3d> &, KtArray<int> &,
                                               KtArray<int> &) const
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbOle2Frame::moveGripPointsAt(const KtArray<int> &indices,
                                                  const KtGeVector3d &offset)
{
    return PV_OLE2_IMP->moveGripPointsAt(indices, offset);
}

Tavo::ErrorStatus KtDbOle2Frame::getSubentPathsAtGsMarker(std::uint32_t type, std::intptr_t gsMark,
                                                          const KtGePoint3d &, const KtGeMatrix3d &,
                                                          int &numPaths,
                                                          KtDbFullSubentPath *&subentPaths, int,
                                                          KtDbObjectId *) const
{
    numPaths = 0;
    subentPaths = nullptr;
    if (gsMark < 1 || gsMark > 3)
        return Tavo::eInvalidInput;
    const KtDbObjectId self = objectId();
    if (type == 3) {
        subentPaths = new KtDbFullSubentPath[2];
        subentPaths[0] = KtDbFullSubentPath(self, 3, gsMark - 1);
        subentPaths[1] = KtDbFullSubentPath(self, 3, gsMark);
        numPaths = 2;
    } else if (type == 2) {
        subentPaths = new KtDbFullSubentPath[1];
        subentPaths[0] = KtDbFullSubentPath(self, 2, gsMark - 1);
        numPaths = 1;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbOle2Frame::getGsMarkersAtSubentPath(const KtDbFullSubentPath &path,
                                                          KtArray<std::intptr_t> &gsMarkers) const
{
    const std::int64_t index = path.subentId().index();
    if (index > 3)
        return Tavo::eInvalidInput;
    const std::uint32_t type = path.subentId().type();
    if (type != 2 && type != 3)
        return Tavo::eWrongSubentityType;
    gsMarkers.append(static_cast<std::intptr_t>(index + 1));
    return Tavo::eOk;
}

KtDbEntity *KtDbOle2Frame::subentPtr(const KtDbFullSubentPath &) const
{
    return nullptr;
}

Tavo::ErrorStatus KtDbOle2Frame::intersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                               KtArray<KtGePoint3d> &points,
                                               std::intptr_t thisGsMarker,
                                               std::intptr_t otherGsMarker) const
{
    return PV_OLE2_IMP->intersectWith(this, other, intType, 2, 2, points, thisGsMarker,
                                      otherGsMarker);
}

Tavo::ErrorStatus KtDbOle2Frame::intersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                               const KtGePlane &projPlane,
                                               KtArray<KtGePoint3d> &points,
                                               std::intptr_t thisGsMarker,
                                               std::intptr_t otherGsMarker) const
{
    return PV_OLE2_IMP->intersectWith(this, other, intType, 2, 2, projPlane, points, thisGsMarker,
                                      otherGsMarker, true);
}

Tavo::ErrorStatus KtDbOle2Frame::explode(KtArray<KtRxObject *> &entitySet) const
{
    return PV_OLE2_IMP->explode(entitySet);
}

#undef PV_OLE2_IMP

// ---- The implementation: data ---------------------------------------------------------------

KtDbOle2FrameImp::KtDbOle2FrameImp(KtDbObject *facade)
    : KtDbOleFrameImp(facade), m_pHandler(new KtOleItemHandlerImp)
{}

KtDbOle2FrameImp::~KtDbOle2FrameImp()
{
    delete m_pHandler;
}

void KtDbOle2FrameImp::setItemHandler(KtOleItemHandler *handler)
{
    m_pHandler = handler;
}

KtOleItemHandler *KtDbOle2FrameImp::ensureHandler()
{
    if (!m_pHandler)
        m_pHandler = new KtOleItemHandlerImp;
    return m_pHandler;
}

void KtDbOle2FrameImp::position(CRectangle3d &rectangle) const
{
    assertReadEnabled();
    rectangle = m_corners;
}

void KtDbOle2FrameImp::setPosition(const CRectangle3d &rectangle)
{
    (void)assertWriteEnabled(true, true);
    m_corners = rectangle;
}

void KtDbOle2FrameImp::getUserType(wchar_t *buffer, int size) const
{
    assertReadEnabled();
    if (!buffer || size <= 0)
        return;
    KtString text;
    if (m_pHandler)
        text = m_pHandler->userType();
    if (text.isEmpty())
        text = m_userType;
    (void)wcsncpy_s(buffer, static_cast<std::size_t>(size), text.kwszPtr(), _TRUNCATE);
}

int KtDbOle2FrameImp::getType() const
{
    assertReadEnabled();
    if (m_pHandler && m_pHandler->type() != 0)
        return m_pHandler->type();
    return m_type;
}

std::uint8_t KtDbOle2FrameImp::outputQuality() const
{
    assertReadEnabled();
    return m_outputQuality;
}

double KtDbOle2FrameImp::wcsWidth() const
{
    assertReadEnabled();
    return m_corners.lowRight.x - m_corners.lowLeft.x;
}

double KtDbOle2FrameImp::wcsHeight() const
{
    assertReadEnabled();
    return m_corners.upLeft.y - m_corners.lowLeft.y;
}

Tavo::ErrorStatus KtDbOle2FrameImp::setWcsWidth(double width)
{
    CRectangle3d corners = m_corners;
    const KtGeVector3d top = corners.upRight - corners.upLeft;
    const double length = top.length();
    const double factor = length > 1e-10 ? width / length : 1.0;
    const KtGeVector3d side = top * factor;
    corners.upRight = corners.upLeft + side;
    corners.lowRight = corners.lowLeft + side;
    setPosition(corners);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbOle2FrameImp::setWcsHeight(double height)
{
    CRectangle3d corners = m_corners;
    const KtGeVector3d left = corners.lowLeft - corners.upLeft;
    const double length = left.length();
    const double factor = length > 1e-10 ? height / length : 1.0;
    const KtGeVector3d side = left * factor;
    corners.lowLeft = corners.upLeft + side;
    corners.lowRight = corners.upRight + side;
    setPosition(corners);
    return Tavo::eOk;
}

double KtDbOle2FrameImp::scaleWidth() const
{
    const double width = wcsWidth();
    if (std::fabs(width) > 1e-10 && std::fabs(m_baseWidth) > 1e-10)
        return width / m_baseWidth * 100.0;
    return 0.0;
}

double KtDbOle2FrameImp::scaleHeight() const
{
    const double height = wcsHeight();
    if (std::fabs(height) > 1e-10 && std::fabs(m_baseHeight) > 1e-10)
        return height / m_baseHeight * 100.0;
    return 0.0;
}

std::uint16_t KtDbOle2FrameImp::himetricWidth() const
{
    assertReadEnabled();
    return m_himetricWidth;
}

std::uint16_t KtDbOle2FrameImp::himetricHeight() const
{
    assertReadEnabled();
    return m_himetricHeight;
}

void KtDbOle2FrameImp::setHimetricSize(std::uint16_t width, std::uint16_t height)
{
    (void)assertWriteEnabled(true, true);
    m_himetricWidth = width;
    m_himetricHeight = height;
}

void KtDbOle2FrameImp::setCompoundDocument(const void *data, std::uint32_t size,
                                           const wchar_t *userType, int type)
{
    (void)assertWriteEnabled(true, true);
    KtOleItemHandler *handler = ensureHandler();
    PvFlatMemBufWrapper stream;
    stream.open(data, data ? size : 0, 0);
    try {
        (void)handler->setCompoundDocument(data ? size : 0, &stream);
    } catch (...) {
        // A handler that cannot take the bytes keeps what it had.
    }
    handler->setDrawAspect(KtOleItemHandler::kContent);
    m_userType = userType ? userType : L"";
    m_type = static_cast<std::uint8_t>(type);
}

Tavo::ErrorStatus KtDbOle2FrameImp::getClassID(_GUID *classId) const
{
    if (classId)
        *classId = kOle2FrameClassId;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbOle2FrameImp::setCastShadows(bool)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbOle2FrameImp::setReceiveShadows(bool)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbOle2FrameImp::getGeomExtents(KtDbExtents &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbOle2FrameImp::getTransformedCopy(const KtGeMatrix3d &,
                                                       KtDbEntity *&copy) const
{
    copy = nullptr;
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbOle2FrameImp::moveGripPointsAt(const KtArray<int> &, const KtGeVector3d &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbOle2FrameImp::explode(KtArray<KtRxObject *> &) const
{
    // The outline would be built in the frame's plane from an empty loop of points: nothing
    // results.
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbOle2FrameImp::intersectWith(const KtDbEntity *, const KtDbEntity *other,
                                                  KtDb::Intersect, int, int, KtArray<KtGePoint3d> &,
                                                  std::intptr_t, std::intptr_t) const
{
    if (!other)
        return Tavo::eInvalidInput;
    if (KtDbLine::cast(other) || KtDbArc::cast(other) || KtDbCircle::cast(other))
        return Tavo::eInvalidInput;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbOle2FrameImp::intersectWith(const KtDbEntity *, const KtDbEntity *other,
                                                  KtDb::Intersect, int, int, const KtGePlane &,
                                                  KtArray<KtGePoint3d> &, std::intptr_t,
                                                  std::intptr_t, bool) const
{
    if (!other)
        return Tavo::eInvalidInput;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbOle2FrameImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                     KtDbObject *&replaceObj,
                                                     KtDbObjectId &replaceId, bool &exchangeXData)
{
    if (static_cast<int>(version) <= 16) {
        if (KtDbObject *self = facade())
            (void)self->erase(true);
        return Tavo::eOk;
    }
    return KtDbOleFrameImp::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
}

bool KtDbOle2FrameImp::inModelSpace() const
{
    KtDbDatabase *db = database();
    if (!db)
        return false;
    const KtDbSymbolUtilities::Services *symbols = ktdbGetSymbolSvc();
    return symbols && !ownerId().isNull() && ownerId() == symbols->blockModelSpaceId(db);
}

// ---- The item block -------------------------------------------------------------------------

Tavo::ErrorStatus KtDbOle2FrameImp::writeItemBlock(PvStreamBuf *stream) const
{
    unsigned char header[kItemHeaderSize];
    unsigned char *out = header;
    *out++ = m_leadByte1;
    *out++ = m_leadByte2;
    // Files keep the lower-right corner ahead of the lower-left one.
    ole2PutPoint(out, m_corners.upLeft);
    ole2PutPoint(out, m_corners.upRight);
    ole2PutPoint(out, m_corners.lowRight);
    ole2PutPoint(out, m_corners.lowLeft);
    *out++ = static_cast<unsigned char>(m_himetricWidth);
    *out++ = static_cast<unsigned char>(m_himetricWidth >> 8);
    *out++ = static_cast<unsigned char>(m_himetricHeight);
    *out++ = static_cast<unsigned char>(m_himetricHeight >> 8);
    const std::uint32_t modelSpace = inModelSpace() ? 1 : 0;
    for (int i = 0; i < 4; ++i)
        *out++ = static_cast<unsigned char>(modelSpace >> (8 * i));
    stream->writeBytes(header, kItemHeaderSize);
    if (m_pHandler)
        return m_pHandler->save(stream);
    KtOleItemHandlerImp empty;
    return empty.save(stream);
}

void KtDbOle2FrameImp::readItemBlock(PvStreamBuf *stream)
{
    if (stream->tell() > stream->length() || stream->length() - stream->tell() < kItemHeaderSize)
        throw PvErrorStatus(Tavo::eEndOfObject);
    unsigned char header[kItemHeaderSize] = {};
    stream->readBytes(header, kItemHeaderSize);
    const unsigned char *in = header;
    m_leadByte1 = *in++;
    m_leadByte2 = *in++;
    m_corners.upLeft = ole2TakePoint(in);
    m_corners.upRight = ole2TakePoint(in);
    m_corners.lowRight = ole2TakePoint(in);
    m_corners.lowLeft = ole2TakePoint(in);
    m_himetricWidth = static_cast<std::uint16_t>(in[0] | (in[1] << 8));
    m_himetricHeight = static_cast<std::uint16_t>(in[2] | (in[3] << 8));
    // The model-space flag that follows is worked out anew on every write.
    (void)ensureHandler()->load(stream);
}

// ---- Filing ---------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbOle2FrameImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    (void)KtDbEntityImp::dwgInFields(filer);
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release{};
    (void)filer->dwgVersion(version, release);
    const bool r2000 = version >= KtDb::kDwgAC1015;
    int value = 2;
    (void)filer->readInt32(&value);
    m_frameVersion = value;
    value = 0;
    if (r2000)
        (void)filer->readInt32(&value);
    m_frameMode = r2000 ? value : 0;
    int length = 0;
    (void)filer->readInt32(&length);
    bool failed = filer->filerStatus() != Tavo::eOk || length < 0;
    if (!failed) {
        const long long left = ole2BytesLeft(filer);
        failed = left >= 0 && static_cast<long long>(length) > left;
    }
    if (!failed) {
        DWG_OLE_In_Stream stream(filer, static_cast<std::uint32_t>(length), objectId());
        try {
            readItemBlock(&stream);
            ole2SkipRest(&stream);
        } catch (...) {
            if (filer->getAuditInfo())
                throw;
            failed = true;
        }
    }
    if (failed) {
        // "AcDbOle2Frame load failed.": the record cannot be read; the frame leaves the drawing.
        if (KtDbObject *self = facade())
            (void)self->erase(true);
        return Tavo::eLoadFailed;
    }
    unsigned char quality = 1;
    if (r2000)
        (void)filer->readUInt8(&quality);
    m_outputQuality = r2000 ? quality : 1;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbOle2FrameImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    (void)KtDbEntityImp::dwgOutFields(filer);
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release{};
    (void)filer->dwgVersion(version, release);
    const bool r2000 = version >= KtDb::kDwgAC1015;
    (void)filer->writeInt32(m_frameVersion);
    if (r2000)
        (void)filer->writeInt32(m_frameMode);
    PvFlatMemBuf block;
    (void)block.reserve(4096);
    (void)writeItemBlock(&block);
    const auto length = static_cast<std::uint32_t>(block.length());
    (void)filer->writeInt32(static_cast<int>(length));
    if (length > 0)
        (void)filer->writeBytes(block.buffer(), length);
    if (r2000)
        (void)filer->writeUInt8(m_outputQuality);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbOle2FrameImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (!filer->atSubclassData(L"AcDbOle2Frame"))
        return Tavo::eOk;
    m_outputQuality = 1;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 3:
            m_userType = rb.resval.rstring ? rb.resval.rstring : L"";
            break;
        case 70:
            m_frameVersion = rb.resval.rint;
            break;
        case 71:
            m_type = static_cast<std::uint8_t>(rb.resval.rint);
            break;
        case 73:
            m_outputQuality = static_cast<std::uint8_t>(rb.resval.rint);
            break;
        case 90: {
            // A negative length holds no block; the 310 groups then go by unread.
            const std::int32_t length = rb.resval.rlong;
            if (length < 0)
                break;
            DXF_OLE_In_Stream stream(filer, static_cast<std::uint32_t>(length), objectId());
            try {
                readItemBlock(&stream);
            } catch (...) {
                // The frame keeps what was read.
            }
            break;
        }
        default:
            // The corners come from the item block; 1, 10, 11 and 72 are not read.
            break;
        }
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbOle2FrameImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release{};
    (void)filer->dwgVersion(version, release);
    (void)filer->writeString(100, L"AcDbOle2Frame");
    (void)filer->writeInt16(70, static_cast<short>(m_frameVersion));
    wchar_t userType[128] = {};
    int type = 0;
    try {
        getUserType(userType, 128);
    } catch (...) {
        userType[0] = 0;
    }
    try {
        type = getType();
    } catch (...) {
        type = 0;
    }
    (void)filer->writeString(3, userType);
    (void)filer->writePoint3d(10, m_corners.upLeft);
    (void)filer->writePoint3d(11, m_corners.lowRight);
    (void)filer->writeInt16(71, static_cast<short>(type));
    (void)filer->writeInt16(72, inModelSpace() ? 0 : 1);
    if (version >= KtDb::kDwgAC1015)
        (void)filer->writeInt16(73, m_outputQuality);
    PvFlatMemBuf block;
    (void)block.reserve(4096);
    (void)writeItemBlock(&block);
    const auto length = static_cast<std::uint32_t>(block.length());
    (void)filer->writeInt32(90, static_cast<int>(length));
    DXF_OLE_Out_Stream out(filer);
    out.putBytes(block.buffer(), length);
    out.flush();
    (void)filer->writeString(1, L"OLE");
    return filer->filerStatus();
}

// ---- Drawing and LIST -----------------------------------------------------------------------

bool KtDbOle2FrameImp::worldDraw(KtGiWorldDraw *worldDraw)
{
    assertReadEnabled();
    KtDbExtents box;
    box.addPoint(m_corners.upLeft);
    box.addPoint(m_corners.upRight);
    box.addPoint(m_corners.lowLeft);
    box.addPoint(m_corners.lowRight);
    const KtGePoint3d extents[2] = {box.minPoint(), box.maxPoint()};
    worldDraw->geometry().setExtents(extents);
    return worldDraw->regenType() == kKtGiForExplode;
}

void KtDbOle2FrameImp::viewportDraw(KtGiViewportDraw *viewportDraw)
{
    assertReadEnabled();
    const CRectangle3d c = m_corners;
    if (!viewportDraw->isDragging()) {
        const KtGeVector3d u = c.lowRight - c.lowLeft;
        const KtGeVector3d v = c.upLeft - c.lowLeft;
        KtGeMatrix3d toWorld;
        viewportDraw->geometry().getModelToWorldTransform(toWorld);
        KtGeVector3d normal = u.crossProduct(v);
        normal.transformBy(toWorld);
        if (normal.isParallelTo(viewportDraw->viewport().viewDir())) {
            OwnerDraw record;
            record.origin = c.lowLeft;
            record.u = u;
            record.v = v;
            record.item = m_pHandler;
            (void)viewportDraw->geometry().ownerDrawDc(0, 0, 0, 0, 0, &record);
        }
    }
    KtGiContext *context = viewportDraw->context();
    const bool plotting = context && context->isPlotGeneration();
    KtDbDatabase *db = context ? context->database() : nullptr;
    bool outline = !plotting;
    if (db) {
        const int setting = ole2FrameSetting(db);
        outline = setting == 1 || (setting != 0 && !plotting);
    }
    if (!outline)
        return;
    const KtGePoint3d points[5] = {c.lowLeft, c.upLeft, c.upRight, c.lowRight, c.lowLeft};
    (void)viewportDraw->geometry().polyline(5, points, nullptr, 1);
}

void KtDbOle2FrameImp::list() const
{
    assertReadEnabled();
    KtDbEntityImp::list();
    const int type = getType();
    if (type >= 0 && type <= 3)
        list_printfStr(static_cast<unsigned>(11616 + type), 11620);
    else
        list_printfInt(type, 11620);
    list_printfStr(m_userType.kwszPtr(), 11621);
    list_printfPoint3d(KtGePoint3d(0, 0, 0), 11622);
    list_printfReal(wcsWidth(), 11623);
    list_printfReal(wcsHeight(), 11624);
    list_printfAngle(0.0, 11625);
    if (m_outputQuality <= 2)
        list_printfStr(static_cast<unsigned>(11627 + m_outputQuality), 11630);
    else
        list_printfInt(m_outputQuality, 11630);
    list_printfStr(11483u, 11631);
}
