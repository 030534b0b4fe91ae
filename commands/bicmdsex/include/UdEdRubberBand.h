// The rubber band of the point, distance and angle jigs: a line from the base point to the
// cursor, or the four edges of a rectangle between them.
#pragma once

#include "KtGePoint3d.h"
#include "PvBiCmdsExApi.h"

#include "ContainerBase.h"

class ITavoBuildInCommandContext;
class KtDbLine;

/// What a jig with a rubber band offers to switch it.
class PVBICMDSEX_API_CXX RubberBandInterface
{
public:
    /// The kind of band drawn.
    enum RubberBandMode {
        kRubberBandNone = 0,      ///< no band
        kRubberBandLine = 1,      ///< one line from the base point to the cursor
        kRubberBandRectangle = 2, ///< the edges of the rectangle between base point and cursor
        kRubberBandOff = 3        ///< switched off by the jig: nothing is drawn
    };

    /// A line band from the point of base (not owned; null: no base point) in colour index
    /// color.
    virtual void enableLineRubberBand(ContainerBase<KtGePoint3d> *base, int color) = 0;
    /// A rectangle band from the point of base (not owned) in colour index color.
    virtual void enableRectangleRubberBand(ContainerBase<KtGePoint3d> *base, int color) = 0;
    /// No band.
    virtual void disableRubberBand() = 0;

    virtual ~RubberBandInterface();
};

/// The band's lines, which it owns, and how it draws them. A rectangle's edges run parallel to
/// the axes of the UCS of its command context.
class PVBICMDSEX_API_CXX RubberBand
{
public:
    RubberBand();
    /// Deletes the two level lines, the two vertical lines and then the line.
    virtual ~RubberBand();

    RubberBand(const RubberBand &) = delete;
    RubberBand &operator=(const RubberBand &) = delete;

    /// Moves the band's free end to point: the line's end in line mode; in rectangle mode (with
    /// a command context) the corners opposite the base point. Nothing in the other modes.
    virtual void rubberBandUpdate(const KtGePoint3d &point);
    /// Creates the lines of the mode that are missing, in the band's colour, and starts them at
    /// the base point. Nothing in the other modes.
    virtual void initializeRubberBand();

    RubberBandInterface::RubberBandMode getRubberBandMode() const { return m_mode; }

    void setRubberBandMode(RubberBandInterface::RubberBandMode mode) { m_mode = mode; }

    int getRubberBandColor() const { return m_color; }

    void setRubberBandColor(int color) { m_color = color; }

    ContainerBase<KtGePoint3d> *getBasePointContainer() const { return m_basePointContainer; }

    /// The base point's container; not owned.
    void setBasePointContainer(ContainerBase<KtGePoint3d> *base) { m_basePointContainer = base; }

    KtDbLine *getRubberBandLine() const { return m_line; }

    KtDbLine *getRubberBandLevelLineA() const { return m_levelLineA; }

    KtDbLine *getRubberBandLevelLineB() const { return m_levelLineB; }

    KtDbLine *getRubberBandVerticalLineA() const { return m_verticalLineA; }

    KtDbLine *getRubberBandVerticalLineB() const { return m_verticalLineB; }

    /// The context whose UCS a rectangle follows; not owned.
    void setCommandContext(ITavoBuildInCommandContext *context) { m_commandContext = context; }

private:
    // The base point; the origin without a container or while it is empty.
    KtGePoint3d basePoint() const;

    RubberBandInterface::RubberBandMode m_mode = RubberBandInterface::kRubberBandNone;
    int m_color = 255;
    KtDbLine *m_line = nullptr;
    KtDbLine *m_levelLineA = nullptr;
    KtDbLine *m_levelLineB = nullptr;
    KtDbLine *m_verticalLineA = nullptr;
    KtDbLine *m_verticalLineB = nullptr;
    ContainerBase<KtGePoint3d> *m_basePointContainer = nullptr;
    ITavoBuildInCommandContext *m_commandContext = nullptr;
};
