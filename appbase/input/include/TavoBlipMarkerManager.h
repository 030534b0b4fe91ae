// The blips: small crosses on the points the user picked or typed while BLIPMODE is on.
#pragma once

#include "ITavoShortTermDrawable.h"
#include "KtArray.h"
#include "KtGePoint3d.h"
#include "PvAppBaseExport.h"

#include <cstdint>

class KtGsView;

/// The cross of one blip, drawn straight onto a view. The manager moves it from point to point
/// within one drawing pass.
class PVAPPBASE_EXPORT TavoBlipMarker : public ITavoShortTermDrawable
{
public:
    /// Takes its colour from the background of the space shown.
    TavoBlipMarker();
    ~TavoBlipMarker() override;

    /// The view being drawn; null outside a drawing pass.
    const ITavoGsView *viewport() const override;
    /// Draws the cross in draw mode 8, solid, in the blip colour and line width, and gives the
    /// renderer back its draw mode, colour, line type and width: subDraw's answer. 0 without a
    /// view, 2 without a renderer.
    int draw(const ITavoGsView *view, const ITavoViewport *viewport,
             ITavoScreenRenderer *renderer) override;
    /// The two strokes of the cross at the point's screen position (rebuilt first when dirty):
    /// 2, or 0 for a null argument.
    int subDraw(const ITavoGsView *view, const ITavoViewport *viewport,
                ITavoScreenRenderer *renderer) override;
    /// Rebuilds the strokes from the half size and the colour from the background.
    void generate() override;

    /// The renderer settings of draw as separate steps: beginDraw keeps the renderer's state and
    /// sets the blip's, endDraw gives the kept state back. Nothing without a renderer.
    void beginDraw(ITavoScreenRenderer *renderer);
    void endDraw(ITavoScreenRenderer *renderer);

    void setView(const ITavoGsView *view) { m_view = view; }

    const KtGePoint3d &point() const { return m_point; }

    /// The blip point, in the UCS current when it was picked.
    void setPoint(const KtGePoint3d &point) { m_point = point; }

    std::uint32_t color() const { return m_color; }

    int lineWidth() const { return m_lineWidth; }

    int halfSize() const { return m_halfSize; }

    bool isDirty() const { return m_dirty; }

    void setDirty(bool dirty) { m_dirty = dirty; }

    /// White (0xFFFFFF) on a background whose red, green and blue are all at most 128, else
    /// black; the background of model space while TILEMODE is 1, else of paper space.
    static std::uint32_t blipColor();

private:
    /// generate, when the marker is dirty, and clean again.
    void rebuildIfDirty();

    const ITavoGsView *m_view = nullptr;
    KtGePoint3d m_point;
    int m_lineWidth = 1;
    std::uint32_t m_color = 0xFFFFFF;
    int m_savedLineWidth = 1;
    unsigned int m_savedColor = 0;
    unsigned int m_savedDrawMode = 0;
    int m_savedLineType = 0;
    int m_halfSize = 3;
    int m_offsets[4][2] = {{-3, 0}, {3, 0}, {0, 3}, {0, -3}};
    bool m_dirty = false;
};

/// The blips of a graphics object, in picking order. The dispatcher adds points; the graphics
/// draws them in its active view and clears them after a full screen repair.
class PVAPPBASE_EXPORT TavoBlipMarkerManager
{
public:
    TavoBlipMarkerManager();
    virtual ~TavoBlipMarkerManager();
    TavoBlipMarkerManager(const TavoBlipMarkerManager &) = delete;
    TavoBlipMarkerManager &operator=(const TavoBlipMarkerManager &) = delete;

    /// Draws every blip into view through the active graphics; nothing without a view, a graphics
    /// or a blip.
    virtual void drawBlipPointMarkers(KtGsView *view);
    /// Appends point (UCS).
    virtual void addBlipPoint(const KtGePoint3d &point);
    /// Forgets every blip.
    virtual void clearAllData();
    /// Lets the cross be rebuilt (colour and shape) before it is drawn next.
    virtual void invalidateBlipMarker();

    const KtArray<KtGePoint3d> &points() const { return m_points; }

    const TavoBlipMarker &marker() const { return m_marker; }

private:
    TavoBlipMarker m_marker;
    KtArray<KtGePoint3d> m_points;
};
