// The snap markers: the glyph of each snap mode, drawn in pixels around a snapped point's screen
// position.
#pragma once

#include "ITavoShortTermDrawable.h"
#include "KtGePoint3d.h"
#include "PvAppBaseExport.h"

#include <vector>

/// One pixel offset of a marker's figure from the point's screen position (y grows downward).
struct TavoOSnapMarkOffset
{
    int x = 0;
    int y = 0;

    bool operator==(const TavoOSnapMarkOffset &other) const { return x == other.x && y == other.y; }
};

/// A marker of a snap mode: a figure of pixel polylines around the screen position of a UCS
/// point. The view is attached only while the marker is drawn; draw paints into that view alone
/// and leaves the renderer's draw mode, colour, line type and width as it found them.
class PVAPPBASE_EXPORT TavoOSnapMarkDrawable : public ITavoShortTermDrawable
{
public:
    using Polyline = std::vector<TavoOSnapMarkOffset>;

    TavoOSnapMarkDrawable(int size, int thickness);
    ~TavoOSnapMarkDrawable() override;

    /// The attached view; null while the marker is not being drawn.
    const ITavoGsView *viewport() const override;
    /// Draws the figure when view is the attached view, then restores the renderer: 0 for no
    /// view or another view, else 2 (also when the renderer could not be prepared).
    int draw(const ITavoGsView *view, const ITavoViewport *viewport,
             ITavoScreenRenderer *renderer) override;
    /// Draws the figure's polylines around the position's screen pixel; 2.
    int subDraw(const ITavoGsView *view, const ITavoViewport *viewport,
                ITavoScreenRenderer *renderer) override;
    /// The snap mode number the marker stands for.
    virtual unsigned osnapMode() const = 0;
    /// Recomputes the figure from the size (and thickness).
    void generate() override = 0;

    /// Sets draw mode 8, the preferred marker colour, line type 0 and the thickness, keeping the
    /// renderer's previous values; false (nothing set) without view or renderer.
    bool beginDraw(const ITavoGsView *view, const ITavoViewport *viewport,
                   ITavoScreenRenderer *renderer);
    /// Puts back what beginDraw kept.
    void endDraw(const ITavoGsView *view, const ITavoViewport *viewport,
                 ITavoScreenRenderer *renderer);

    void setView(const ITavoGsView *view) { m_view = view; }

    const KtGePoint3d &position() const { return m_position; }

    /// The snapped point, UCS.
    void setPosition(const KtGePoint3d &position) { m_position = position; }

    int size() const { return m_size; }

    void setSize(int size) { m_size = size; }

    int thickness() const { return m_thickness; }

    void setThickness(int thickness) { m_thickness = thickness; }

    /// The colour as last drawn (the renderer's previous colour while drawing).
    unsigned int colour() const { return m_colour; }

    const std::vector<Polyline> &figure() const { return m_figure; }

protected:
    /// The circle of radius size about the origin in 16 samples, truncated toward zero.
    Polyline circleFigure() const;

    const ITavoGsView *m_view = nullptr;
    KtGePoint3d m_position;
    int m_size = 1;
    int m_thickness = 1;
    unsigned int m_colour = 0;
    int m_savedDrawMode = 0;
    int m_savedLineType = 0;
    std::vector<Polyline> m_figure;

private:
    void restore(ITavoScreenRenderer *renderer);
};

/// No snap: draws nothing.
class PVAPPBASE_EXPORT TavoOSnapNoneMark : public TavoOSnapMarkDrawable
{
public:
    TavoOSnapNoneMark();
    /// 2 at once; nothing is drawn.
    int draw(const ITavoGsView *view, const ITavoViewport *viewport,
             ITavoScreenRenderer *renderer) override;
    int subDraw(const ITavoGsView *view, const ITavoViewport *viewport,
                ITavoScreenRenderer *renderer) override;

    unsigned osnapMode() const override { return 0; }

    void generate() override;
};

/// End point (1): a square.
class PVAPPBASE_EXPORT TavoOSnapEndMark : public TavoOSnapMarkDrawable
{
public:
    TavoOSnapEndMark();
    unsigned osnapMode() const override;
    void generate() override;
};

/// Mid point (2): a triangle, apex up.
class PVAPPBASE_EXPORT TavoOSnapMidMark : public TavoOSnapMarkDrawable
{
public:
    TavoOSnapMidMark();
    unsigned osnapMode() const override;
    void generate() override;
};

/// Centre (3): a circle.
class PVAPPBASE_EXPORT TavoOSnapCenMark : public TavoOSnapMarkDrawable
{
public:
    TavoOSnapCenMark();
    unsigned osnapMode() const override;
    void generate() override;
};

/// A remembered centre (3): a plus sign of 5 pixels, never resized.
class PVAPPBASE_EXPORT TavoOSnapCenXMark : public TavoOSnapMarkDrawable
{
public:
    TavoOSnapCenXMark();
    unsigned osnapMode() const override;
    void generate() override;
};

/// Node (4): a circle with its diagonals.
class PVAPPBASE_EXPORT TavoOSnapNodeMark : public TavoOSnapMarkDrawable
{
public:
    TavoOSnapNodeMark();
    unsigned osnapMode() const override;
    void generate() override;
};

/// Quadrant (5): a diamond.
class PVAPPBASE_EXPORT TavoOSnapQuadMark : public TavoOSnapMarkDrawable
{
public:
    TavoOSnapQuadMark();
    unsigned osnapMode() const override;
    void generate() override;
};

/// Intersection (6): a diagonal cross.
class PVAPPBASE_EXPORT TavoOSnapIntMark : public TavoOSnapMarkDrawable
{
public:
    TavoOSnapIntMark();
    unsigned osnapMode() const override;
    void generate() override;
};

/// Insertion (7): two overlapping squares.
class PVAPPBASE_EXPORT TavoOSnapInsMark : public TavoOSnapMarkDrawable
{
public:
    TavoOSnapInsMark();
    unsigned osnapMode() const override;
    void generate() override;
};

/// Perpendicular (8): a right-angle sign.
class PVAPPBASE_EXPORT TavoOSnapPerpMark : public TavoOSnapMarkDrawable
{
public:
    TavoOSnapPerpMark();
    unsigned osnapMode() const override;
    void generate() override;
};

/// Tangent (9): a circle with a line along its top.
class PVAPPBASE_EXPORT TavoOSnapTanMark : public TavoOSnapMarkDrawable
{
public:
    TavoOSnapTanMark();
    unsigned osnapMode() const override;
    void generate() override;
};

/// Nearest (10): an hourglass.
class PVAPPBASE_EXPORT TavoOSnapNearMark : public TavoOSnapMarkDrawable
{
public:
    TavoOSnapNearMark();
    unsigned osnapMode() const override;
    void generate() override;
};

/// Parallel (14): two parallel strokes.
class PVAPPBASE_EXPORT TavoOSnapExParMark : public TavoOSnapMarkDrawable
{
public:
    TavoOSnapExParMark();
    unsigned osnapMode() const override;
    void generate() override;
};
