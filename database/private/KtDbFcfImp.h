#pragma once

// Not public: the implementation of the feature control frame, with the layouts of its rows
// kept per annotation scale.

#include "KtArray.h"
#include "KtDbDimObjBaseImp.h"
#include "KtDbEntity.h"
#include "KtDbEntityImp.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtMTextIterator.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "PvVector.h"

#include <cstdint>

class KtDbDimStyleTableRecord;
class KtDbFcf;
class KtDbFcfObjectContextData;
class KtGeMatrix3d;
class KtGePlane;
class KtGiCommonDraw;
class KtGiGeometry;
class KtGiViewportDraw;
class KtGiWorldDraw;

/// The frame's fields and operations; KtDbFcf forwards to it.
class PVDATABASE_EXPORT KtDbFcfImp : public KtDbDimObjBaseImp<KtDbEntityImp, KtDbEntity>
{
public:
    /// The layout of the frame at one annotation scale, in the layout's coordinates: rows run
    /// along +X from the location, +Y up, the location on the middle line of the first row.
    struct CacheItem
    {
        double scale = 1.0;
        /// The text pieces, positions already in the frame's plane.
        KtArray<KtTextFragmentData> fragments;
        /// Per row, the x of its vertical lines, left to right.
        KtArray<KtArray<double>> rowPositions;
        /// Per row, half its height: one per line feed of the string, plus one.
        KtArray<double> halfHeights;

        bool hasLayout() const { return !rowPositions.isEmpty(); }

        void clear()
        {
            fragments.setLogicalLength(0);
            rowPositions.setLogicalLength(0);
            halfHeights.setLogicalLength(0);
        }
    };

    /// The layouts made so far, one item per annotation scale.
    class Cache
    {
    public:
        /// all: no items left; otherwise the items of data's scale (1.0 for no data) are
        /// emptied and kept.
        void clear(bool all, const KtDbFcfObjectContextData *data);
        /// The item of exactly scale, appended empty when there is none.
        CacheItem &find(double scale);

        int length() const { return m_items.length(); }

        const CacheItem &at(int index) const { return m_items[index]; }

    private:
        KtArray<CacheItem> m_items{0, 8};
    };

    explicit KtDbFcfImp(KtDbObject *facade);
    ~KtDbFcfImp() override;

    // Data.
    Tavo::ErrorStatus setText(const wchar_t *text);
    wchar_t *text(int index) const;
    Tavo::ErrorStatus setLocation(const KtGePoint3d &location);
    KtGePoint3d location() const;
    Tavo::ErrorStatus setOrientation(const KtGeVector3d &normal, const KtGeVector3d &direction);
    KtGeVector3d normal() const;
    KtGeVector3d direction() const;
    /// Sets the four fields as the constructor with values does.
    void initialize(const wchar_t *text, const KtGePoint3d &location, const KtGeVector3d &normal,
                    const KtGeVector3d &direction);

    const KtString &frameText() const { return m_text; }

    KtGePoint3d ownLocation() const { return m_location; }

    KtGeVector3d ownDirection() const { return m_direction; }

    double height() const { return m_height; }

    // Dimension style and variables.
    void setDimensionStyle(const KtDbObjectId &styleId);
    KtDbObjectId dimensionStyle() const;
    Tavo::ErrorStatus getDimstyleData(KtDbDimStyleTableRecord *&record) const;
    Tavo::ErrorStatus setDimstyleData(KtDbDimStyleTableRecord *record);
    Tavo::ErrorStatus setDimstyleData(KtDbObjectId recordId);
    double dimgap() const;
    double dimscale() const;
    double dimtxt() const;
    Tavo::ErrorStatus setDimgap(double value);
    Tavo::ErrorStatus setDimscale(double value);
    Tavo::ErrorStatus setDimtxt(double value);

    // Entity protocol.
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;

    bool castShadows() const override { return false; }

    bool receiveShadows() const override { return false; }

    Tavo::ErrorStatus setCastShadows(bool) override { return Tavo::eOk; }

    Tavo::ErrorStatus setReceiveShadows(bool) override { return Tavo::eOk; }

    void list() const override;
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform);
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;

    // Filing.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;

    // Layout and what is derived from it.
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    /// The text and lines the frame draws.
    Tavo::ErrorStatus explode(KtArray<KtRxObject *> &entitySet) const override;
    void viewportDraw(KtGiViewportDraw *viewportDraw) override;
    void getBoundingPline(KtArray<KtGePoint3d> &points) const;
    void getBoundingPoints(KtArray<KtGePoint3d> &points) const;
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints) const;
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode mode, KtArray<KtGePoint3d> &snapPoints) const;
    Tavo::ErrorStatus intersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                    const KtGePlane *projPlane, KtArray<KtGePoint3d> &points) const;

    /// Empties the layouts: all of them, or those of data's scale.
    void clearCache(bool all, const KtDbFcfObjectContextData *data) const
    {
        m_cache.clear(all, data);
    }

    /// The item of scale, laid out first when it has no rows yet (draw may be null: the layout
    /// then measures with the database alone).
    const CacheItem &layoutItem(double scale, const KtDbFcfObjectContextData *data,
                                KtGiCommonDraw *draw = nullptr,
                                KtGiWorldDraw *world = nullptr) const;

    const Cache &cache() const { return m_cache; }

    /// The current annotation scale's data when the frame has frame data for it.
    KtDbFcfObjectContextData *currentFcfContextData() const;

private:
    /// Lays item out at its scale with the location and direction of data (the frame's own
    /// without data).
    void layOut(CacheItem &item, const KtDbFcfObjectContextData *data, KtGiCommonDraw *draw,
                KtGiWorldDraw *world) const;
    /// The text and the frame lines of item.
    void drawFcf(KtGiCommonDraw *draw, const KtGiGeometry &geometry, const CacheItem &item,
                 const KtDbFcfObjectContextData *data) const;
    /// world is draw when that is a world draw (it then also measures), else null.
    void draw(KtGiCommonDraw *draw, KtGiWorldDraw *world, const KtGiGeometry &geometry,
              bool annotative) const;
    /// The outline of item laid out at location along direction, appended to points.
    void outlineOf(const CacheItem &item, const KtGePoint3d &location,
                   const KtGeVector3d &direction, KtArray<KtGePoint3d> &points) const;
    /// The location and direction in use: data's, else the frame's own.
    KtGePoint3d locationFor(const KtDbFcfObjectContextData *data) const;
    KtGeVector3d directionFor(const KtDbFcfObjectContextData *data) const;
    /// The map from the layout's coordinates into the frame's plane about location.
    KtGeMatrix3d layoutMatrix(const KtGePoint3d &location, const KtGeVector3d &direction) const;
    /// The scale of the current data (1.0 without) and that data.
    double currentScale(const KtDbFcfObjectContextData *&data) const;

    mutable Cache m_cache;
    KtGePoint3d m_location;
    KtString m_text;
    KtGeVector3d m_direction = KtGeVector3d::kXAxis;
    KtGeVector3d m_normal = KtGeVector3d::kZAxis;
    /// Carried by R13 and R14 files only.
    double m_height = 0.0;
    /// Refilled by every grip query.
    mutable PvVector<double> m_rowWidths;
};
