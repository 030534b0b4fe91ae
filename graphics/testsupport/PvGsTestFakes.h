// Fakes of the graphics view and device for the graphics tests: the test sets what they answer.
#pragma once

#include "KtDbDatabase.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtGeExtents3d.h"
#include "PvGiContextImpl.h"
#include "PvGiLayerTraitsData.h"
#include "PvGsDbViewDcs.h"
#include "PvGsDeviceImpl.h"
#include "PvGsViewImpl.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

/// The device rectangle from (left, top) to (right, bottom).
inline KtGsDCRectDouble pvGsDcRect(double left, double top, double right, double bottom)
{
    KtGsDCRectDouble r;
    r.m_min.x = left;
    r.m_min.y = top;
    r.m_max.x = right;
    r.m_max.y = bottom;
    return r;
}

/// A device with a 256-entry palette (entry i - 1 of index i is (i, 255 - i, i / 2), index 7
/// white), a background colour, a size and an optional environment and manager.
class PvFakeGsDevice : public PvGsDeviceImpl
{
public:
    PvFakeGsDevice()
    {
        unsigned char palette[256 * 4];
        for (int i = 1; i <= 256; ++i) {
            unsigned char *e = palette + 4 * (i - 1);
            e[0] = static_cast<unsigned char>(i);
            e[1] = static_cast<unsigned char>(255 - i);
            e[2] = static_cast<unsigned char>(i / 2);
            e[3] = 0;
        }
        palette[4 * 6 + 0] = palette[4 * 6 + 1] = palette[4 * 6 + 2] = 255; // index 7
        setLogicalPalette(palette, 256);
        m_width = 800;
        m_height = 600;
    }

    void setSize(int width, int height)
    {
        m_width = width;
        m_height = height;
    }

    /// The environment of the properties, made when there is none.
    PvGsEnvironment &addEnvironment() { return PvGsEnsureEnvironment(properties()); }
};

/// A view whose matrices, render mode, viewport, device, context, layers and the settings the
/// system variables read the test sets; it counts the updates of its UCS icon.
class PvFakeGsView : public PvGsViewImpl
{
public:
    // The real view's constructors, among them the one from the client information
    using PvGsViewImpl::PvGsViewImpl;
    PvFakeGsView() = default;

    // end (r6)

    void setMode(int mode) { m_mode = mode; }

    void setWorldToDevice(const KtGeMatrix3d &m) { m_worldToDevice = m; }

    /// Sets world-to-limit and its inverse together.
    void setWcsTo2dLimit(const KtGeMatrix3d &m)
    {
        m_wcsTo2dLimit = m;
        m_limit2dToWcs = m.inverse();
    }

    void setWcsTo2dRp(const KtGeMatrix3d &m) { m_wcsTo2dRp = m; }

    void setRp2dToPixel(const KtGeMatrix3d &m) { m_rp2dToPixel = m; }

    void setViewing(const KtGeMatrix3d &m) { m_viewing = m; }

    void setViewport(double minX, double minY, double maxX, double maxY)
    {
        m_viewport.m_min.x = minX;
        m_viewport.m_min.y = minY;
        m_viewport.m_max.x = maxX;
        m_viewport.m_max.y = maxY;
    }

    void setField(double width, double height)
    {
        m_fieldWidth = width;
        m_fieldHeight = height;
    }

    void setPerspective(bool on) { m_perspective = on; }

    void setEyeToWorld(const KtGeMatrix3d &m) { m_eyeToWorld = m; }

    void setRp2dTo2dLimit(const KtGeMatrix2d &m) { m_rp2dTo2dLimit = m; }

    void setUpVector(const KtGeVector3d &up) { m_upVector = up; }

    void setWindowId(unsigned short id) { m_windowId = id; }

    /// Only stores the device. A device that lists the view (it called this from add) is told
    /// when the view goes; one the test merely lent is not, so it may go first.
    void setDevice(PvGsDeviceImpl *device) override
    {
        m_pDevice = device;
        m_deviceListsView = false;
        for (int i = 0; device && i < device->numViews(); ++i)
            if (device->viewAt(i) == this)
                m_deviceListsView = true;
    }

    ~PvFakeGsView() override
    {
        if (!m_deviceListsView)
            m_pDevice = nullptr;
    }

    void setContext(PvGiContextImpl *context) { m_pContext = context; }

    void setLayer(KtDbObjectId id, const PvGiLayerTraitsData &traits) { m_layers[id] = traits; }

    // The grid's settings.
    void setGridOn(bool on) { m_gridOn = on; }

    void setViewingSpace(int space) { m_viewingSpace = space; }

    void setSnapAngle(double angle) { m_snapAngle = angle; }

    void setSnapBase(const KtGePoint2d &base) { m_snapBase = base; }

    // The settings the system variables read.
    void setViewNumb(int number) { m_viewNumb = number; }

    /// Turns the camera's axes about its direction (the Z axis without a camera) so that the
    /// view answers twist.
    void setViewTwist(double twist)
    {
        KtGeVector3d direction = m_position - m_target;
        direction.normalize();
        m_xAxis = pvGsDbViewXAxis(direction, twist);
        m_upVector = direction.crossProduct(m_xAxis);
    }

    void setProjection(const KtGeMatrix3d &m) { m_projection = m; }

    void setClipping(bool front, bool back)
    {
        m_frontClipped = front;
        m_backClipped = back;
    }

    void setFrontClipAtEye(bool on) { m_frontClipAtEye = on; }

    void setViewDirOriginal(const KtGeVector3d &direction) { m_viewDirOriginal = direction; }

    /// The database viewport the view shows.
    void setShownObject(KtDbObjectId id) { m_clientViewInfo.viewportObjectId = id; }

    void setVirtualBoundary(const KtGePoint3d &minPoint, const KtGePoint3d &maxPoint)
    {
        m_virtualMin = minPoint;
        m_virtualMax = maxPoint;
    }

    // --- (core) the state the world draw reads ---
    void setAllEntInRegenBoundary(bool on) { m_allEntInRegenBoundary = on; }

    void setViewDir(const KtGeVector3d &direction) { m_viewDir = direction; }

    void addLayerZero(KtDbObjectId id) { m_layerInfo.layerZeroIds[id] = 0; }

    void setPixelsPerUnit(double x, double y) { m_pixelsPerUnit = KtGePoint2d(x, y); }

    // --- end of (core) ---

    // --- (real) a plan view of a drawing's extents ---
    /// Shows box centred in a width × height device in 2D wireframe, the larger side filling
    /// margin of the device, y upward on the screen. The raster plane is the device with y
    /// upward, and the virtual boundary the whole device; the 2D limit space divides each
    /// raster pixel into kLimitPerPixel units, so that integer records keep sub-pixel detail.
    /// The projection maps the device to the square from -1 to 1. An empty or flat box counts
    /// one unit wide.
    static constexpr double kLimitPerPixel = 16.0;

    void zoomToExtents(const KtGeExtents3d &box, int width, int height, double margin = 0.95)
    {
        const KtGePoint3d &low = box.minPoint();
        const KtGePoint3d &high = box.maxPoint();
        const bool valid = box.isValidExtents();
        const double w = valid && high.x > low.x ? high.x - low.x : 1.0;
        const double h = valid && high.y > low.y ? high.y - low.y : 1.0;
        const double cx = valid ? 0.5 * (low.x + high.x) : 0.0;
        const double cy = valid ? 0.5 * (low.y + high.y) : 0.0;
        const double s = margin * std::min((width - 1) / w, (height - 1) / h);

        KtGeMatrix3d toRaster; // y upward
        toRaster(0, 0) = s;
        toRaster(1, 1) = s;
        toRaster(0, 3) = width / 2.0 - s * cx;
        toRaster(1, 3) = height / 2.0 - s * cy;
        KtGeMatrix3d rasterToPixel; // y downward
        rasterToPixel(1, 1) = -1.0;
        rasterToPixel(1, 3) = height;
        KtGeMatrix3d rasterToLimit;
        rasterToLimit(0, 0) = rasterToLimit(1, 1) = kLimitPerPixel;
        KtGeMatrix3d projection; // the device onto [-1, 1]
        projection(0, 0) = 2.0 / width;
        projection(1, 1) = 2.0 / height;
        projection(0, 3) = -1.0;
        projection(1, 3) = -1.0;

        setMode(0);
        setViewDir(KtGeVector3d(0, 0, 1));
        setViewDirOriginal(KtGeVector3d(0, 0, 1));
        setViewport(0, 0, width, height);
        setField(width / s, height / s);
        setPixelsPerUnit(s, s);
        setWcsTo2dRp(toRaster);
        setRp2dToPixel(rasterToPixel);
        setWcsTo2dLimit(rasterToLimit * toRaster);
        KtGeMatrix2d rasterToLimit2d;
        rasterToLimit2d(0, 0) = rasterToLimit2d(1, 1) = kLimitPerPixel;
        setRp2dTo2dLimit(rasterToLimit2d);
        setWorldToDevice(rasterToPixel * toRaster);
        setProjection(projection * toRaster);
        setVirtualBoundary(KtGePoint3d(0, 0, 0), KtGePoint3d(width, height, 0));
    }

    /// Takes the traits of every layer of db: colour, lineweight, linetype and the frozen, off,
    /// locked and plottable flags, as the graphics system's layer table would.
    void setLayersOf(KtDbDatabase &db)
    {
        KtDbLayerTable *table = nullptr;
        if (db.getLayerTable(table, KtDb::kForRead) != Tavo::eOk)
            return;
        KtDbSymbolTableIterator *it = nullptr;
        if (table->newIterator(it) == Tavo::eOk) {
            for (; !it->done(); it->step()) {
                KtDbSymbolTableRecord *record = nullptr;
                if (it->getRecord(record) != Tavo::eOk)
                    continue;
                if (auto *layer = KtDbLayerTableRecord::cast(record)) {
                    PvGiLayerTraitsData traits;
                    traits.flags = 0;
                    if (layer->isFrozen())
                        traits.flags |= PvGiLayerTraitsData::kFrozen;
                    if (layer->isOff())
                        traits.flags |= PvGiLayerTraitsData::kOff;
                    if (layer->isLocked())
                        traits.flags |= PvGiLayerTraitsData::kLocked;
                    if (layer->isPlottable())
                        traits.flags |= PvGiLayerTraitsData::kPlottable;
                    traits.color = layer->color().entityColor();
                    traits.lineweight = static_cast<int>(layer->lineWeight());
                    traits.linetypeId = layer->linetypeObjectId();
                    setLayer(layer->objectId(), traits);
                }
                (void)record->close();
            }
            delete it;
        }
        (void)table->close();
    }

    // --- end of (real) ---

    // A plan view of a drawing's extents through the real camera
    /// Looks down at the centre of box through the view's own camera in a width × height
    /// device, the field box's size over margin (a flat or empty side one unit); the virtual
    /// boundary is measured from manager's drawing through the device, and the limit space and
    /// its inverse are rebuilt from it, as a regeneration does. False when the view has no
    /// boundary (no device or no manager with a database).
    bool lookAtExtents(const KtGeExtents3d &box, int width, int height, double margin = 0.95)
    {
        const bool valid = box.isValidExtents();
        const KtGePoint3d low = valid ? box.minPoint() : KtGePoint3d::kOrigin;
        const KtGePoint3d high = valid ? box.maxPoint() : KtGePoint3d::kOrigin;
        const double w = high.x > low.x ? high.x - low.x : 1.0;
        const double h = high.y > low.y ? high.y - low.y : 1.0;
        KtGsDCRectDouble rect;
        rect.m_min.x = rect.m_min.y = 0.0;
        rect.m_max.x = width;
        rect.m_max.y = height;
        PvGsViewImpl::setViewport(rect);
        const KtGePoint3d centre = low + 0.5 * (high - low);
        setView(centre + KtGeVector3d::kZAxis, centre, KtGeVector3d::kYAxis, w / margin,
                h / margin);
        recalVirtualBoundary();
        KtGePoint3d virtualMin;
        KtGePoint3d virtualMax;
        if (!getVirtualBoundary(virtualMin, virtualMax) || !(virtualMin.x < virtualMax.x))
            return false;
        (void)wcsTo2dLimitMatrix(true);
        (void)limit2dToWcsMatrix(true);
        return true;
    }

    // end (r6)

    // --- (core3) the clip distances and the layer table as the viewport and the world draw
    // read them ---
    void setClipDistances(double front, double back)
    {
        m_frontClip = front;
        m_backClip = back;
    }

    /// Counts the rebuilds; each one installs layersOnRebuild into the layer table.
    bool initLayerInfo(KtDbDatabase *database) override
    {
        ++layerRebuilds;
        rebuiltFrom = database;
        for (const auto &entry : layersOnRebuild)
            m_layers[entry.first] = entry.second;
        return true;
    }

    /// Adds a default record, as the view's layer table does, and remembers the layer.
    void createDefaultLayerTraits(KtDbObjectId layerId) override
    {
        defaultLayers.push_back(layerId);
        m_layers[layerId] = PvGiLayerTraitsData();
    }

    std::map<KtDbObjectId, PvGiLayerTraitsData> layersOnRebuild;
    int layerRebuilds = 0;
    KtDbDatabase *rebuiltFrom = nullptr;
    std::vector<KtDbObjectId> defaultLayers;

    // --- end of (core3) ---

    void updateUcsIcon(int, bool) override { ++ucsIconUpdates; }

    const PvGiLayerTraitsData *getLayerTraits(KtDbObjectId layerId) const override
    {
        auto it = m_layers.find(layerId);
        return it == m_layers.end() ? nullptr : &it->second;
    }

    void addHighlightDo(KtDbObjectId id, PvDoDisplayObject *object) override
    {
        if (!id.isNull() && object)
            highlighted.emplace_back(id, object);
    }

    std::vector<std::pair<KtDbObjectId, PvDoDisplayObject *>> highlighted;
    int ucsIconUpdates = 0;

    // --- (core4) a layer frozen in this view's viewport only ---
    /// Marks the layer frozen as the viewport's own frozen-layer list does, leaving the layer
    /// record as it is; a layer without traits gets default ones first.
    void freezeInViewport(KtDbObjectId layerId)
    {
        m_layers[layerId].flags |= PvGiLayerTraitsData::kFrozen;
    }

    // --- end of (core4) ---

    // --- (text) the viewport clip outline ---
    void viewportClipRegion(PvVector<int> &counts, PvVector<KtGePoint2d> &points) const override
    {
        counts = clipCounts;
        points = clipPoints;
    }

    PvVector<int> clipCounts;
    PvVector<KtGePoint2d> clipPoints;
    // --- end of (text) ---

private:
    std::map<KtDbObjectId, PvGiLayerTraitsData> m_layers;

private:
    bool m_deviceListsView = false;
};
