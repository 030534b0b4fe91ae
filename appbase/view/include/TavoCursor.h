// The drawing cursor of a view: a cross-hair, a pick box or an object-snap aperture box, drawn
// into the active view by exclusive-or so that a second draw at the same place removes it.
#pragma once

#include "ITavoShortTermDrawable.h"
#include "PvAppBaseExport.h"
#include "PvWin32Types.h"

#include <cstdint>

#ifndef PV_WIN32_TAGPOINT_DEFINED
#define PV_WIN32_TAGPOINT_DEFINED
typedef POINT tagPOINT;
#endif

class KtGsView;
struct KtGsDCRect;

/// A cursor shape painted through the screen renderer. draw sets exclusive-or drawing in white,
/// solid, one pixel wide, calls subDraw and puts the renderer's state back.
class PVAPPBASE_EXPORT TavoCursorDrawable : public ITavoShortTermDrawable
{
public:
    TavoCursorDrawable();
    ~TavoCursorDrawable() override;

    /// The view the shape was last placed in; null before.
    const ITavoGsView *viewport() const override;
    /// 2 when something was drawn, 0 otherwise; 0 without a renderer.
    int draw(const ITavoGsView *view, const ITavoViewport *viewport,
             ITavoScreenRenderer *renderer) override;
    int subDraw(const ITavoGsView *view, const ITavoViewport *viewport,
                ITavoScreenRenderer *renderer) override = 0;

    /// Places the shape at the device position (x, y) of gsView, which short-term drawing knows
    /// as view.
    void place(KtGsView *gsView, const ITavoGsView *view, int x, int y);

    int x() const { return m_x; }

    int y() const { return m_y; }

    KtGsView *gsView() const { return m_gsView; }

    /// Whether the rectangle from p1 (lower-left) to p2 (upper-right) lies wholly outside the
    /// device rectangle of the view the shape was placed in; true when that view has none.
    bool excluded(const tagPOINT &p1, const tagPOINT &p2) const;
    /// The device rectangle of the view the shape was placed in; false without one.
    bool deviceRect(KtGsDCRect &rect) const;

protected:
    std::int32_t m_x = 0;
    std::int32_t m_y = 0;
    const ITavoGsView *m_view = nullptr;
    KtGsView *m_gsView = nullptr;
    std::uint32_t m_savedDrawMode = 0;
    std::uint32_t m_savedColor = 0;
    std::int32_t m_savedLineType = 0;
    std::int32_t m_savedLineWidth = 0;
};

/// A closed square around the cursor position: the pick box, or the box at a cross-hair's
/// centre.
class PVAPPBASE_EXPORT TavoCursorTargetBox : public TavoCursorDrawable
{
public:
    TavoCursorTargetBox();
    ~TavoCursorTargetBox() override;

    /// 0 when the square lies wholly outside the view, else one five-point polyline and 2.
    int subDraw(const ITavoGsView *view, const ITavoViewport *viewport,
                ITavoScreenRenderer *renderer) override;
    /// Rebuilds the square with half size h (pixels).
    void setHalfSize(int h);

    int halfSize() const { return m_halfSize; }

    const tagPOINT *boxPoints() const { return m_boxPoints; }

protected:
    tagPOINT m_boxPoints[5];
    int m_halfSize = 8;
};

/// The cross-hair: two hairs (three in a 3D view) that follow the UCS, the isometric snap plane
/// and the snap angle, with an optional box at the centre (the inherited square).
class PVAPPBASE_EXPORT TavoCursorCrossHair : public TavoCursorTargetBox
{
public:
    TavoCursorCrossHair();
    ~TavoCursorCrossHair() override;

    int subDraw(const ITavoGsView *view, const ITavoViewport *viewport,
                ITavoScreenRenderer *renderer) override;
    /// Works the hairs out again for the view from the system variables and colours.
    void regenerate(KtGsView *gsView, const ITavoViewport *viewport);
    /// Hairs of n pixels in all (half n, at least 1, each side).
    void setCrossLen(int n);

    void setDrawBox(bool drawBox) { m_drawBox = drawBox; }

    bool drawBox() const { return m_drawBox; }

    void setRegenPending(bool pending) { m_regenPending = pending; }

    bool regenPending() const { return m_regenPending; }

    bool show3d() const { return m_show3d; }

    bool tinted() const { return m_tinted; }

    int halfLength() const { return m_halfLength; }

    /// The two ends of hair i (0 X, 1 Y, 2 Z) as offsets from the cursor position.
    const tagPOINT *line(int i) const;
    std::uint32_t lineColor(int i) const;

    std::uint32_t plainColor() const { return m_plainColor; }

private:
    bool m_regenPending = false;
    bool m_show3d = false;
    bool m_drawBox = true;
    bool m_tinted = false;
    tagPOINT m_line1[2];
    tagPOINT m_line2[2];
    tagPOINT m_line3[2];
    std::int32_t m_halfLength = 40;
    std::uint32_t m_line1Color = 0xFFFFFF;
    std::uint32_t m_line2Color = 0xFFFFFF;
    std::uint32_t m_line3Color = 0xFFFFFF;
    std::uint32_t m_plainColor = 0xFFFFFF;
};

/// The cursor of a graphics object. Its type picks what draw paints; the graphics object keeps
/// the position and decides when to draw and erase.
class PVAPPBASE_EXPORT TavoCursor
{
public:
    /// Cursor types; 20 and above draw nothing (20 hides the cursor).
    enum eCursorType : std::int32_t {
        kNothing = 0,
        kCrossHair = 1,
        kArrow = 2,
        kHand = 3,
        kEntSelect = 4,
        kNoRectCrossHair = 5,
        kCrossHairWithRect = 6,
        kNotRotated = 7,
        kForceRotate = 8,
        kRotatedCrossHair = 9,
        kRotatedCrossHair2 = 10,
        kRect = 11,
        kTargetBox = 12,
        kInvisible = 13,
        kParallelogram = 14,
        kEntSelectNoPerp = 15,
        kDialogue = 16,
        kWindowPop = 17,
        kPkfirstOrGrips = 18,
        kUseCursel = 19,
        kHidden = 20
    };

    static constexpr int kTypeCount = 20;

    TavoCursor();
    ~TavoCursor();
    TavoCursor(const TavoCursor &) = delete;
    TavoCursor &operator=(const TavoCursor &) = delete;

    /// Draws the cursor at the device position (x, y) of the active view, or erases it (when it
    /// is drawn) with erase.
    void draw(int x, int y, bool erase);

    void erase(int x, int y) { draw(x, y, true); }

    /// The hairs are worked out again at the next draw (the view, the UCS or the type changed).
    void invalidateCursor();

    /// A full repaint replaced the screen: no cursor is left on it.
    void setGraphicsUpdate() { m_drawn = false; }

    eCursorType cursorType() const { return m_cursorType; }

    void setCursorType(eCursorType type) { m_cursorType = type; }

    /// The type shown at the last draw: the type, or 2 outside the view or its viewport.
    eCursorType sysCursorType() const { return m_sysCursorType; }

    bool isDrawn() const { return m_drawn; }

    TavoCursorTargetBox &pickBox() { return m_pickBox; }

    TavoCursorCrossHair &crossHair() { return m_crossHair; }

    // The members of the type table, each drawing at the device position (x, y).
    void drawNothing(int x, int y);
    void drawCrossHire(int x, int y);
    void drawArrow(int x, int y);
    void drawHand(int x, int y);
    void drawEntSelect(int x, int y);
    void drawNoRectCrossHire(int x, int y);
    void drawCrossHireWithRect(int x, int y);
    void drawNotRotated(int x, int y);
    void drawForceRotate(int x, int y);
    void drawRotatedCrossHair(int x, int y);
    void drawRect(int x, int y);
    void drawTargetBox(int x, int y);
    void drawInvisible(int x, int y);
    void drawParallelogram(int x, int y);
    void drawEntSelectNoPerp(int x, int y);
    void drawDialogue(int x, int y);
    void drawWindowPop(int x, int y);
    void drawPkfirstOrGrips(int x, int y);
    void drawUseCursel(int x, int y);
    void drawCrossHairNoRotate(int x, int y);

private:
    using DrawFunction = void (TavoCursor::*)(int, int);
    void drawCrossHairShape(int x, int y, bool drawBox, int halfSize);

    DrawFunction m_drawFunctions[kTypeCount];
    eCursorType m_cursorType = kCrossHair;
    eCursorType m_sysCursorType = kCrossHair;
    TavoCursorTargetBox m_pickBox;
    TavoCursorCrossHair m_crossHair;
    bool m_drawn = false;
};
