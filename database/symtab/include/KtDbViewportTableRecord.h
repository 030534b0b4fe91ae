#pragma once

// A viewport configuration tile.

#include "KtDbAbstractViewTableRecord.h"
#include "KtGePoint2d.h"

#include <cstdint>

class KtGsView;

/// One tile of a viewport configuration: its corners in window coordinates ((0,0) to (1,1)),
/// its view (the abstract record) and its drawing aids: snap, grid, circle sides, UCS icon and
/// UCS follow. Reads assert read access; writes assert write access with undo.
class PVDATABASE_EXPORT KtDbViewportTableRecord : public KtDbAbstractViewTableRecord
{
    KTRX_DECLARE_CLASS(KtDbViewportTableRecord)
public:
    KtDbViewportTableRecord();
    ~KtDbViewportTableRecord() override;

    /// The position given when the record was added to its table (2 and up).
    std::int16_t number() const;

    KtGePoint2d lowerLeftCorner() const;
    void setLowerLeftCorner(const KtGePoint2d &point);
    KtGePoint2d upperRightCorner() const;
    void setUpperRightCorner(const KtGePoint2d &point);
    bool ucsFollowMode() const;
    void setUcsFollowMode(bool enabled);
    std::uint16_t circleSides() const;
    void setCircleSides(std::uint16_t sides);
    bool iconEnabled() const;
    void setIconEnabled(bool enabled);
    bool iconAtOrigin() const;
    void setIconAtOrigin(bool atOrigin);
    bool gridEnabled() const;
    void setGridEnabled(bool enabled);
    KtGePoint2d gridIncrements() const;
    void setGridIncrements(const KtGePoint2d &increments);
    bool snapEnabled() const;
    void setSnapEnabled(bool enabled);
    bool isometricSnapEnabled() const;
    void setIsometricSnapEnabled(bool enabled);
    std::int16_t snapPair() const;
    void setSnapPair(std::int16_t pair);
    double snapAngle() const;
    void setSnapAngle(double angle);
    KtGePoint2d snapBase() const;
    void setSnapBase(const KtGePoint2d &base);
    KtGePoint2d snapIncrements() const;
    void setSnapIncrements(const KtGePoint2d &increments);
    bool isUcsSavedWithViewport() const;
    void setUcsPerViewport(bool saved);
    bool isGridBoundToLimits() const;
    void setGridBoundToLimits(bool bound);
    bool isGridAdaptive() const;
    void setGridAdaptive(bool adaptive);
    bool isGridSubdivisionRestricted() const;
    void setGridSubdivisionRestricted(bool restricted);
    bool isGridFollow() const;
    void setGridFollow(bool follow);
    std::int16_t gridMajor() const;
    void setGridMajor(std::int16_t major);
    /// eOk.
    Tavo::ErrorStatus setBackground(const KtDbObjectId &backgroundId);
    /// A tile keeps no previous background: always the null id.
    KtDbObjectId previousBackground(KtGiDrawable::DrawableType type) const;
    /// eNotImplementedYet.
    Tavo::ErrorStatus setPreviousBackground(KtDbObjectId id, KtGiDrawable::DrawableType type,
                                            bool forcedSwitch);

    /// The graphics view shown for this tile (not owned); no access check.
    KtGsView *gsView() const;
    void setGsView(KtGsView *view);

    /// Sets the traits' selection marker to the record's id; 0.
    std::uint32_t setAttributes(KtGiDrawableTraits *traits) override;
    /// A tile draws nothing: false.
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    /// The record itself.
    KtGiDrawable *drawable() override;

    /// eNotImplementedYet.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;

protected:
    /// For an implementation the object model attaches.
    explicit KtDbViewportTableRecord(KtDbSystemInternals *);
};
