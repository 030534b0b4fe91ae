// The marks and dotted traces the tracking engine paints straight onto a view: a plus at every
// tracking point, an x at the tracked point and the lines of the tracking paths.
#pragma once

#include "ITavoShortTermDrawable.h"
#include "KtGeEllipArc3d.h"
#include "KtGePoint3d.h"
#include "PvAppBaseExport.h"

#include <cstdint>

/// A mark of the tracking engine: a figure of nine screen offsets around one point, drawn as one
/// solid polyline in draw mode 8 with the mark's colour and width. The mark draws only into the
/// view it is bound to.
class PVAPPBASE_EXPORT TavoAutoOSnapMarkDrawable : public ITavoShortTermDrawable
{
public:
    /// The bound view.
    const ITavoGsView *viewport() const override;
    /// 0 for a null view or one other than the bound view; 2 for a null renderer; otherwise the
    /// figure is drawn and the renderer's draw mode, colour, line type and width are set back.
    int draw(const ITavoGsView *view, const ITavoViewport *viewport,
             ITavoScreenRenderer *renderer) override;
    /// The figure around the mark's point on the screen; 2.
    int subDraw(const ITavoGsView *view, const ITavoViewport *viewport,
                ITavoScreenRenderer *renderer) override;

    /// Sets the renderer state of the mark, keeping what it replaces; false for a null view or
    /// renderer (nothing is changed then).
    bool beginDraw(const ITavoGsView *view, const ITavoViewport *viewport,
                   ITavoScreenRenderer *renderer);
    /// Sets back what beginDraw replaced.
    void endDraw(const ITavoGsView *view, const ITavoViewport *viewport,
                 ITavoScreenRenderer *renderer);

    /// Binds the mark to view (null: it draws nowhere).
    void setView(const ITavoGsView *view) { m_view = view; }

    const KtGePoint3d &point() const { return m_point; }

    /// The point: UCS for the plus, display coordinates for the x.
    void setPoint(const KtGePoint3d &point) { m_point = point; }

    /// Pixels from the centre to the end of an arm; generate rebuilds the figure.
    int size() const { return m_size; }

    void setSize(int size) { m_size = size; }

    /// Pixels.
    int lineWidth() const { return m_lineWidth; }

    void setLineWidth(int width) { m_lineWidth = width; }

    /// 0x00BBGGRR.
    std::uint32_t color() const { return m_color; }

    void setColor(std::uint32_t color) { m_color = color; }

    /// The figure's nine offsets from the point, x then y.
    const std::int32_t (&offsets() const)[9][2] { return m_offsets; }

protected:
    TavoAutoOSnapMarkDrawable(int size, int width, std::uint32_t color);
    /// The mark's point on the screen of viewport.
    virtual KtGePoint3d screenPoint(const ITavoViewport *viewport) const = 0;

    const ITavoGsView *m_view = nullptr;
    KtGePoint3d m_point;
    std::int32_t m_size = 1;
    std::int32_t m_lineWidth = 1;
    std::uint32_t m_color = 0x59C6EE;
    std::int32_t m_savedDrawMode = 0;
    std::int32_t m_savedLineType = 0;
    std::int32_t m_offsets[9][2] = {};
};

/// The plus at a tracking point (a UCS point): size 5, width 1, colour 0x59C6EE.
class PVAPPBASE_EXPORT TavoAutoOSnapMarkCrossDrawable : public TavoAutoOSnapMarkDrawable
{
public:
    TavoAutoOSnapMarkCrossDrawable();
    /// The plus of the current size as one polyline through the centre.
    void generate() override;

protected:
    KtGePoint3d screenPoint(const ITavoViewport *viewport) const override;
};

/// The x at the tracked point (a display point): size 6, width 1, white, not shown.
class PVAPPBASE_EXPORT TavoAutoOSnapMarkXDrawable : public TavoAutoOSnapMarkDrawable
{
public:
    TavoAutoOSnapMarkXDrawable();
    /// The x of the current size as one polyline through the centre.
    void generate() override;

    bool isShown() const { return m_shown; }

    void setShown(bool shown) { m_shown = shown; }

protected:
    KtGePoint3d screenPoint(const ITavoViewport *viewport) const override;

private:
    bool m_shown = false;
};

/// A dotted trace of the tracking engine, width 1, white, drawn in draw mode 8 into the view it
/// is bound to only.
class PVAPPBASE_EXPORT TavoAutoOSnapTraceDrawable : public ITavoShortTermDrawable
{
public:
    /// The bound view.
    const ITavoGsView *viewport() const override;
    /// As the marks' draw, with line type 2 (dotted).
    int draw(const ITavoGsView *view, const ITavoViewport *viewport,
             ITavoScreenRenderer *renderer) override;
    bool beginDraw(const ITavoGsView *view, const ITavoViewport *viewport,
                   ITavoScreenRenderer *renderer);
    void endDraw(const ITavoGsView *view, const ITavoViewport *viewport,
                 ITavoScreenRenderer *renderer);
    /// The polyline between two screen points (coordinates truncated to whole pixels); 2.
    static int displayPolyLine(const KtGePoint3d &first, const KtGePoint3d &second,
                               const ITavoGsView *view, const ITavoViewport *viewport,
                               ITavoScreenRenderer *renderer);

    void setView(const ITavoGsView *view) { m_view = view; }

    int lineWidth() const { return m_lineWidth; }

    void setLineWidth(int width) { m_lineWidth = width; }

    std::uint32_t color() const { return m_color; }

    void setColor(std::uint32_t color) { m_color = color; }

    bool isShown() const { return m_shown; }

    void setShown(bool shown) { m_shown = shown; }

protected:
    TavoAutoOSnapTraceDrawable() = default;

    const ITavoGsView *m_view = nullptr;
    std::int32_t m_lineWidth = 1;
    std::uint32_t m_color = 0xFFFFFF;
    std::int32_t m_savedDrawMode = 0;
    std::int32_t m_savedLineType = 0;
    bool m_shown = false;
};

/// The trace of one tracking path: a ray, a full line, a segment or an arc of an ellipse, all
/// in display coordinates.
class PVAPPBASE_EXPORT TavoAutoOSnapTraceLinesDrawable : public TavoAutoOSnapTraceDrawable
{
public:
    enum Style : std::int32_t {
        kRay = 1,     ///< from the first point through the second to the view's border
        kLine = 2,    ///< through both points, to the view's border on both sides
        kSegment = 3, ///< the segment between the two points
        kArc = 4      ///< the ellipse between the start and end angle
    };

    TavoAutoOSnapTraceLinesDrawable() = default;
    /// The trace of the current style; 2.
    int subDraw(const ITavoGsView *view, const ITavoViewport *viewport,
                ITavoScreenRenderer *renderer) override;
    /// Nothing: a trace has no figure to prepare.
    void generate() override;

    /// The ray or full-line styles; nothing when the two points are the same point.
    int drawLine(const ITavoGsView *view, const ITavoViewport *viewport,
                 ITavoScreenRenderer *renderer);
    int drawLineSeg(const ITavoGsView *view, const ITavoViewport *viewport,
                    ITavoScreenRenderer *renderer);
    int drawArcSeg(const ITavoGsView *view, const ITavoViewport *viewport,
                   ITavoScreenRenderer *renderer);

    std::int32_t style() const { return m_style; }

    void setStyle(std::int32_t style) { m_style = style; }

    const KtGePoint3d &firstPoint() const { return m_firstPoint; }

    void setFirstPoint(const KtGePoint3d &point) { m_firstPoint = point; }

    const KtGePoint3d &secondPoint() const { return m_secondPoint; }

    void setSecondPoint(const KtGePoint3d &point) { m_secondPoint = point; }

    double startAngle() const { return m_startAngle; }

    double endAngle() const { return m_endAngle; }

    void setAngles(double start, double end)
    {
        m_startAngle = start;
        m_endAngle = end;
    }

    const KtGeEllipArc3d &ellipse() const { return m_ellipse; }

    void setEllipse(const KtGeEllipArc3d &ellipse) { m_ellipse = ellipse; }

    /// The length in pixels that rays and full lines reach from their first point: the diagonal
    /// of the bound view's rectangle, which the drawing pass sets before each draw.
    double viewDiagonal() const { return m_viewDiagonal; }

    void setViewDiagonal(double pixels) { m_viewDiagonal = pixels; }

private:
    std::int32_t m_style = 0;
    KtGePoint3d m_firstPoint;
    KtGePoint3d m_secondPoint;
    double m_startAngle = 0.0;
    double m_endAngle = 0.0;
    KtGeEllipArc3d m_ellipse;
    double m_viewDiagonal = 0.0;
};
