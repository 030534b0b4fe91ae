#pragma once

// Not public: the implementation of the abstract view table and record.

#include "KtDb.h"
#include "KtDbSymbolTableImp.h"
#include "KtDbSymbolTableRecordImp.h"
#include "KtDbViewInfo.h"

#include <cstdint>

class KtDbUCSTableRecord;
class KtGiToneOperatorParameters;

/// The generic table; view and viewport tables derive from it.
class PVDATABASE_EXPORT KtDbAbstractViewTableImp : public KtDbSymbolTableImp
{
public:
    explicit KtDbAbstractViewTableImp(KtDbObject *facade, int capacity = 4, int growth = 8);
    ~KtDbAbstractViewTableImp() override;
};

/// The view data of a view or viewport record, whether it carries its own UCS, and which
/// groups of values changed since the display was last told.
class PVDATABASE_EXPORT KtDbAbstractViewTableRecordImp : public KtDbSymbolTableRecordImp
{
public:
    /// Change flags.
    enum : std::uint8_t {
        kViewChanged = 0x01,      ///< centre, height, width, target, twist, lens
        kDirectionChanged = 0x02, ///< view direction (always with kViewChanged)
        kUcsChanged = 0x04,       ///< UCS or elevation (viewports: UCS icon too)
        kGridSnapChanged = 0x08,  ///< viewport records only
        kRenderModeChanged = 0x10,
        kCircleSidesChanged = 0x20 ///< viewport records only
    };

    explicit KtDbAbstractViewTableRecordImp(KtDbObject *facade);
    ~KtDbAbstractViewTableRecordImp() override;

    KtDbViewInfo &viewInfo() { return m_viewInfo; }

    const KtDbViewInfo &viewInfo() const { return m_viewInfo; }

    bool ucsPresent() const { return m_ucsPresent; }

    void setUcsPresent(bool present) { m_ucsPresent = present; }

    std::uint8_t changeFlags() const { return m_changeFlags; }

    void setChangeFlags(std::uint8_t flags) { m_changeFlags |= flags; }

    void clearChangeFlags() { m_changeFlags = 0; }

    // The record's operations (access asserted as the public record documents).
    void setCenterPoint(const KtGePoint2d &center);
    void setHeight(double height);
    void setWidth(double width);
    void setTarget(const KtGePoint3d &target);
    void setViewDirection(const KtGeVector3d &direction);
    Tavo::ErrorStatus setViewDirection(KtDb::OrthographicView view);
    void setViewTwist(double angle);
    void setLensLength(double length);
    void setFrontClipDistance(double distance);
    void setBackClipDistance(double distance);
    void setViewModeBit(std::uint8_t bit, bool on);
    void setRenderMode(int mode);
    Tavo::ErrorStatus setSun(KtDbObjectId &sunId, KtDbObject *sun);
    Tavo::ErrorStatus toneOperatorParameters(KtGiToneOperatorParameters &params) const;
    Tavo::ErrorStatus setToneOperatorParameters(const KtGiToneOperatorParameters &params);
    Tavo::ErrorStatus getUcs(KtGePoint3d &origin, KtGeVector3d &xAxis, KtGeVector3d &yAxis) const;
    bool isUcsOrthographic(KtDb::OrthographicView &view) const;
    KtDbObjectId ucsName() const;
    Tavo::ErrorStatus setElevation(double elevation);
    Tavo::ErrorStatus setUcs(const KtGePoint3d &origin, const KtGeVector3d &xAxis,
                             const KtGeVector3d &yAxis);
    Tavo::ErrorStatus setUcs(KtDb::OrthographicView view);
    Tavo::ErrorStatus setUcs(const KtDbObjectId &ucsId);
    bool isViewOrthographic(KtDb::OrthographicView &view) const;
    /// The four view-mode bits from a VIEWMODE value (bit 16 set: front clip not at eye).
    void setViewMode(std::uint16_t mode);
    /// Stores the display's current view and clears every change flag.
    void setViewportScene(const KtGePoint3d &target, const KtGeVector3d &direction,
                          const KtGePoint2d &center, double width, double height, double twist);

    // DXF values view and viewport records read and write alike.
    /// The DXF view mode: the stored bits with front-clip-at-eye inverted, masked to 0x17.
    static short dxfViewMode(const KtDbViewInfo &info);
    /// Whether an id group is written: defaults asked for, or the id set.
    static bool dxfWritesId(const KtDbDxfFiler *filer, const KtDbObjectId &id);
    static KtGePoint3d dxfPoint(const resbuf &rb);
    static KtGeVector3d dxfVector(const resbuf &rb);
    static KtDbObjectId dxfId(const resbuf &rb);

    /// false here; true for the view record.
    virtual bool isViewTableRecord() const;
    /// true here; the view record answers whether it is not a paper-space view.
    virtual bool isModelView() const;

    // The object's own operations.
    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus composeForLoad(KtDbObject *object, int fileType,
                                     KtDb::KtDbDwgVersion version) override;
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;
    KtDbObjectId _getOwnerTableId(KtDbDatabase *db) const override;

private:
    KtDbViewInfo m_viewInfo;
    bool m_ucsPresent = false;
    std::uint8_t m_changeFlags = 0;
};

/// Turns the axes of a base frame into those of an orthographic view (top and others keep
/// them).
PVDATABASE_EXPORT void ktdbToOrthoAxes(KtDb::OrthographicView view, KtGeVector3d &xAxis,
                                       KtGeVector3d &yAxis);
