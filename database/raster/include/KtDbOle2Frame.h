#pragma once

// An OLE frame with its embedded data.

#include "KtDbOleFrame.h"
#include "KtGePoint3d.h"
#include "PvWin32Types.h"

#include <cstdint>

class KtOleItemHandler;

#ifndef PV_WIN32_TAGRECT_DEFINED
#define PV_WIN32_TAGRECT_DEFINED
typedef RECT tagRECT;
#endif

/// The four corners of a rectangle in space.
class CRectangle3d
{
public:
    KtGePoint3d upLeft;
    KtGePoint3d upRight;
    KtGePoint3d lowLeft;
    KtGePoint3d lowRight;
};

/// An object of another application placed on a rectangle: the four corners in world
/// coordinates, the object's type, application name and plot quality, and the item handler
/// that keeps the object's data. No OLE runs here: the frame draws its outline and hands the
/// graphics system an owner-draw record that paints nothing.
class PVDATABASE_EXPORT KtDbOle2Frame : public KtDbOleFrame
{
    KTRX_DECLARE_CLASS(KtDbOle2Frame)
public:
    /// Corners at the origin, version 2, mode 0, plot quality 1 and a default item handler.
    KtDbOle2Frame();
    ~KtDbOle2Frame() override;

    /// The item handler (a KtOleItemHandler).
    void *getOleObject() const override;
    /// Needs write; the handler becomes the frame's. The handler replaced is not deleted: the
    /// caller owns it.
    void setOleObject(const void *handler) override;

    /// No effect: the point stays as passed.
    virtual void getLocation(KtGePoint3d &point) const;
    /// The four corners.
    virtual void position(CRectangle3d &rectangle) const;
    /// Needs write; replaces the four corners.
    virtual void setPosition(const CRectangle3d &rectangle);
    /// No effect.
    virtual void position(tagRECT &rectangle) const;
    /// No effect.
    virtual void setPosition(const tagRECT &rectangle);
    /// The item handler's user type or, when that is empty, the frame's, copied into buffer of
    /// size characters (cut to fit); nothing for a null buffer or a size of 0.
    virtual void getUserType(wchar_t *buffer, int size) const;
    /// The item handler's type when it is not 0, else the frame's: 0 unknown, 1 link,
    /// 2 embedded, 3 static.
    virtual int getType() const;
    /// False; the buffer is not written.
    virtual bool getLinkName(wchar_t *buffer, int size) const;
    /// False; the buffer is not written.
    virtual bool getLinkPath(wchar_t *buffer, int size) const;
    /// 0 monochrome, 1 low graphics, 2 high graphics.
    virtual std::uint8_t outputQuality() const;
    virtual void setOutputQuality(std::uint8_t quality);

    /// No effect.
    void setLocation(const KtGePoint3d &point);
    /// 0.
    std::uint8_t autoOutputQuality() const;
    /// No effect.
    void setAutoOutputQuality(std::uint8_t quality);
    /// 0.0.
    double rotation() const;
    /// eNotImplementedYet.
    Tavo::ErrorStatus setRotation(double rotation);
    /// Lower-right x minus lower-left x.
    double wcsWidth() const;
    /// Upper-left y minus lower-left y.
    double wcsHeight() const;
    /// Stretches the top and bottom sides to width; eOk.
    Tavo::ErrorStatus setWcsWidth(double width);
    /// Stretches the left and right sides to height; eOk.
    Tavo::ErrorStatus setWcsHeight(double height);
    /// The width in percent of the base width; 0.0 while either is about 0.
    double scaleWidth() const;
    double scaleHeight() const;
    /// eNotImplementedYet.
    Tavo::ErrorStatus setScaleWidth(double scale);
    Tavo::ErrorStatus setScaleHeight(double scale);
    /// False.
    bool lockAspect() const;
    /// eNotImplementedYet.
    Tavo::ErrorStatus setLockAspect(bool lock);
    /// The object's size in 0.01 mm as its item block stores it.
    std::uint16_t unhandled_himetricWidth() const;
    std::uint16_t unhandled_himetricHeight() const;
    /// Needs write.
    void unhandled_setHimetricSize(std::uint16_t width, std::uint16_t height);
    /// Hands size bytes of a compound document to the item handler (made when the frame has
    /// none) with draw aspect 1, and keeps the user type and the type.
    void setCompoundDocument(const void *data, std::uint32_t size, const wchar_t *userType,
                             int type);

    /// {D338195C-175A-49CF-B448-3A933BC50F2F}; eOk.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    void viewportDraw(KtGiViewportDraw *viewportDraw) override;
    /// False; setting has no effect.
    bool castShadows() const override;
    bool receiveShadows() const override;
    Tavo::ErrorStatus setCastShadows(bool on) override;
    Tavo::ErrorStatus setReceiveShadows(bool on) override;
    /// eNotImplementedYet; the extents are not changed.
    Tavo::ErrorStatus getGeomExtents(KtDbExtents &extents) const override;
    /// eNotImplementedYet; the frame is not moved.
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;
    Tavo::ErrorStatus getTransformedCopy(const KtGeMatrix3d &xform,
                                         KtDbEntity *&copy) const override;
    /// eNotImplementedYet, no points.
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const override;
    /// eOk, no grips.
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &osnapModes,
                                    KtArray<int> &geomIds) const override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    /// Markers 1 to 3: the edge (marker − 1) or the vertices (marker − 1) and (marker).
    Tavo::ErrorStatus
    getSubentPathsAtGsMarker(std::uint32_t type, std::intptr_t gsMark, const KtGePoint3d &pickPoint,
                             const KtGeMatrix3d &viewXform, int &numPaths,
                             KtDbFullSubentPath *&subentPaths, int numInserts = 0,
                             KtDbObjectId *entAndInsertStack = nullptr) const override;
    /// Index + 1 for an edge or vertex path of index 0 to 3.
    Tavo::ErrorStatus getGsMarkersAtSubentPath(const KtDbFullSubentPath &path,
                                               KtArray<std::intptr_t> &gsMarkers) const override;
    /// Null.
    KtDbEntity *subentPtr(const KtDbFullSubentPath &path) const override;
    /// No points are ever found; eInvalidInput for a null entity.
    Tavo::ErrorStatus intersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                    KtArray<KtGePoint3d> &points, std::intptr_t thisGsMarker = 0,
                                    std::intptr_t otherGsMarker = 0) const override;
    Tavo::ErrorStatus intersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                    const KtGePlane &projPlane, KtArray<KtGePoint3d> &points,
                                    std::intptr_t thisGsMarker = 0,
                                    std::intptr_t otherGsMarker = 0) const override;
    /// eOk; no entities.
    Tavo::ErrorStatus explode(KtArray<KtRxObject *> &entitySet) const override;

protected:
    explicit KtDbOle2Frame(KtDbSystemInternals *internals);
};
