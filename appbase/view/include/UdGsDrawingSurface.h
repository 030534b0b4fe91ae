// The drawing surface of the internal interface layer: what jigs and the command framework
// draw through on the active document's graphics.
#pragma once

#include "KtDbObjectId.h"
#include "PvAppBaseExport.h"

#include <cstdint>

class KtGePoint2d;
class KtGiDrawable;
class KtGsView;
class UdEdSelectionSet;
struct KtGsDCRect;

namespace UdGs {

/// How draw shows a drawable or a selection set.
enum DrawMode : int {
    kNormal = 0,
    kHighlight = 1,
    kSelect = 2,
    kUnhighlight = 3,
    kRedraw = 4,
    kXor = 5,
    kErase = 6,
    kBackground = 7,
    kXorNoErase = 8,
    kPlain = 9
};

} // namespace UdGs

/// The operations plug-in style code draws with. Plug-ins are built against this slot order.
class PVAPPBASE_EXPORT UdGsDrawingSurface
{
public:
    virtual ~UdGsDrawingSurface();
    virtual void draw(const KtGiDrawable *drawable, UdGs::DrawMode mode, bool flag) = 0;
    virtual void draw(const UdEdSelectionSet *set, UdGs::DrawMode mode, bool flag) = 0;
    virtual KtGsView *activeView() = 0;
    virtual void invalidateDevice() = 0;
    virtual int makeSnapshot() = 0;
    virtual int makeSnapshot(int width, int height) = 0;
    virtual void update(const KtGsDCRect *rect, bool clearShortTerm, bool flag2, bool flag3) = 0;
    virtual void updateIfRequired() = 0;
    virtual void setAutomaticUpdate(bool on) = 0;
    virtual bool automaticUpdate() const = 0;
    virtual void markUpdateRequired() = 0;
    virtual void makeViewActive(const KtDbObjectId &viewportRecordId) = 0;
    virtual int setActiveViewport(const KtGePoint2d &point) = 0;
    virtual int setActiveViewport(const KtDbObjectId &viewportId) = 0;
    virtual KtDbObjectId activeViewportId() = 0;
    virtual KtGsView *getGsView(const KtDbObjectId &viewportId) = 0;
};

/// The surface on the active document's graphics object: each operation does nothing (or
/// answers null or 0) while there is none.
class PVAPPBASE_EXPORT UdGsDrawingSurfaceImpl : public UdGsDrawingSurface
{
public:
    UdGsDrawingSurfaceImpl();
    ~UdGsDrawingSurfaceImpl() override;
    /// Draws, highlights or takes the highlight off drawable by mode (0 to 9; others and a
    /// null drawable draw nothing). flag is not read.
    void draw(const KtGiDrawable *drawable, UdGs::DrawMode mode, bool flag) override;
    /// The same for the source set of set.
    void draw(const UdEdSelectionSet *set, UdGs::DrawMode mode, bool flag) override;
    /// The active view of the running built-in command's context; null without one.
    KtGsView *activeView() override;
    void invalidateDevice() override;
    /// 0, nothing done.
    int makeSnapshot() override;
    int makeSnapshot(int width, int height) override;
    /// Clears the short-term drawables when clearShortTerm, marks the active view for a redraw
    /// and repairs rect (null: the whole screen). flag2 and flag3 are not read.
    void update(const KtGsDCRect *rect, bool clearShortTerm, bool flag2, bool flag3) override;
    void updateIfRequired() override;
    /// Suspends the automatic update (false) or resumes it (true); the screen is updated when
    /// a resume ends the last suspension and when the first suspension begins.
    void setAutomaticUpdate(bool on) override;
    /// Whether no suspension is in force.
    bool automaticUpdate() const override;
    void markUpdateRequired() override;
    /// Makes the view of the viewport table record the active one.
    void makeViewActive(const KtDbObjectId &viewportRecordId) override;
    /// 0, nothing done.
    int setActiveViewport(const KtGePoint2d &point) override;
    int setActiveViewport(const KtDbObjectId &viewportId) override;
    /// The database viewport of the active view; the null id without one.
    KtDbObjectId activeViewportId() override;
    /// The view of the viewport entity viewportId; null when it cannot be opened.
    KtGsView *getGsView(const KtDbObjectId &viewportId) override;

    /// The depth of suspensions.
    std::int32_t updateSuspendCount() const { return m_updateSuspendCount; }

private:
    std::int32_t m_updateSuspendCount = 0;
};
