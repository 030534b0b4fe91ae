#pragma once

// Not public: the data and the work of the OLE frames.

#include "KtDbEntityImp.h"
#include "KtDbOle2Frame.h"
#include "KtGePoint3d.h"
#include "KtString.h"

#include <cstdint>

class KtOleItemHandler;
class KtGiViewportDraw;
class PvStreamBuf;

/// The frame base: no fields.
class PVDATABASE_EXPORT KtDbFrameImp : public KtDbEntityImp
{
public:
    explicit KtDbFrameImp(KtDbObject *facade);
    ~KtDbFrameImp() override;
};

/// The older OLE frame: no fields, no filing, no drawing.
class PVDATABASE_EXPORT KtDbOleFrameImp : public KtDbFrameImp
{
public:
    explicit KtDbOleFrameImp(KtDbObject *facade);
    ~KtDbOleFrameImp() override;

    /// eNotImplementedYet; the filer is not touched.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    void viewportDraw(KtGiViewportDraw *viewportDraw) override;
    /// eOk; the extents are left as they are.
    Tavo::ErrorStatus getGeomExtents(KtDbExtents &extents) const override;
};

/// The OLE2 frame: placement, descriptive fields, the item block's lead bytes and the item
/// handler, which the frame owns.
class PVDATABASE_EXPORT KtDbOle2FrameImp : public KtDbOleFrameImp
{
public:
    /// The size of the item block ahead of the item handler's part.
    static constexpr std::uint32_t kItemHeaderSize = 106;

    explicit KtDbOle2FrameImp(KtDbObject *facade);
    ~KtDbOle2FrameImp() override;

    KtOleItemHandler *itemHandler() const { return m_pHandler; }

    /// Replaces the handler without deleting the one before.
    void setItemHandler(KtOleItemHandler *handler);

    void position(CRectangle3d &rectangle) const;
    void setPosition(const CRectangle3d &rectangle);
    void getUserType(wchar_t *buffer, int size) const;
    int getType() const;
    std::uint8_t outputQuality() const;

    void setOutputQuality(std::uint8_t quality) { m_outputQuality = quality; }

    double wcsWidth() const;
    double wcsHeight() const;
    Tavo::ErrorStatus setWcsWidth(double width);
    Tavo::ErrorStatus setWcsHeight(double height);
    double scaleWidth() const;
    double scaleHeight() const;
    std::uint16_t himetricWidth() const;
    std::uint16_t himetricHeight() const;
    void setHimetricSize(std::uint16_t width, std::uint16_t height);
    void setCompoundDocument(const void *data, std::uint32_t size, const wchar_t *userType,
                             int type);

    std::int32_t frameVersion() const { return m_frameVersion; }

    std::int32_t frameMode() const { return m_frameMode; }

    const KtString &userType() const { return m_userType; }

    std::uint8_t leadByte1() const { return m_leadByte1; }

    std::uint8_t leadByte2() const { return m_leadByte2; }

    /// Writes the whole item block to stream; the handler's status.
    Tavo::ErrorStatus writeItemBlock(PvStreamBuf *stream) const;
    /// Reads an item block from stream: the header, then the handler's part. Throws what the
    /// stream throws.
    void readItemBlock(PvStreamBuf *stream);

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    void viewportDraw(KtGiViewportDraw *viewportDraw) override;
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;

    bool castShadows() const override { return false; }

    bool receiveShadows() const override { return false; }

    Tavo::ErrorStatus setCastShadows(bool on) override;
    Tavo::ErrorStatus setReceiveShadows(bool on) override;
    Tavo::ErrorStatus getGeomExtents(KtDbExtents &extents) const override;
    Tavo::ErrorStatus getTransformedCopy(const KtGeMatrix3d &xform,
                                         KtDbEntity *&copy) const override;
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    Tavo::ErrorStatus explode(KtArray<KtRxObject *> &entitySet) const override;
    void list() const override;
    Tavo::ErrorStatus intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,
                                    KtDb::Intersect intType, int thisExtend, int otherExtend,
                                    KtArray<KtGePoint3d> &points, std::intptr_t thisGsMarker,
                                    std::intptr_t otherGsMarker) const override;
    Tavo::ErrorStatus intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,
                                    KtDb::Intersect intType, int thisExtend, int otherExtend,
                                    const KtGePlane &projPlane, KtArray<KtGePoint3d> &points,
                                    std::intptr_t thisGsMarker, std::intptr_t otherGsMarker,
                                    bool projected) const override;
    /// Erases the frame for a save in R12 or older: those formats hold no OLE frame.
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;

    /// Whether the frame's owner is the model-space block record.
    bool inModelSpace() const;

private:
    /// The handler; a default one is made when there is none.
    KtOleItemHandler *ensureHandler();

    std::uint8_t m_outputQuality = 1;
    std::uint8_t m_leadByte1 = 0x80;
    std::uint8_t m_leadByte2 = 0x55;
    std::uint8_t m_type = 0;
    std::uint16_t m_himetricWidth = 0;
    std::uint16_t m_himetricHeight = 0;
    std::int32_t m_frameVersion = 2;
    std::int32_t m_frameMode = 0;
    KtString m_userType;
    double m_baseWidth = 0.0;
    double m_baseHeight = 0.0;
    CRectangle3d m_corners;
    KtOleItemHandler *m_pHandler = nullptr;
};

struct resbuf;

/// A new single group copying the value of attribute code between the "OLEBEGIN" and "OLEEND"
/// groups of the frame's "ACAD" extended data; null when any of them is missing. The caller
/// frees it (ktutRelRb).
PVDATABASE_EXPORT resbuf *getOle2FrameEntAttInXData(const KtDbOle2Frame *frame, short code);
/// The value group of attribute code in list, for the caller to overwrite: an empty list becomes
/// a 1001 "ACAD" group with a new attribute block, a list without block gains one at its end.
PVDATABASE_EXPORT resbuf *setOle2FrameEntAttInXData(resbuf *&list, short code);
