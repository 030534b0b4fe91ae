// The frameless tool-window container: its border hits and cursors, and the moves and resizes
// that mouse drags make, from synthesised mouse events.
#include "PVUIWidget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using PVUI::Widget;

namespace {

// Sends a mouse event at the global position to the widget under it, as the window system
// would; ignored events travel on to the parents.
void sendMouse(QWidget *target, QEvent::Type type, const QPoint &global,
               Qt::MouseButtons buttons = Qt::NoButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPoint local = target->mapFromGlobal(global);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, target->window()->mapFromGlobal(global), global, button, buttons,
                      modifiers);
    QApplication::sendEvent(target, &event);
}

// A shown container at (200, 150), 100 × 100, around a widget named "tools" (the title bar is
// no narrower than its text).
struct Shown
{
    Shown()
    {
        auto *content = new QWidget;
        content->setObjectName(QStringLiteral("tools"));
        content->setMinimumSize(20, 20);
        widget = std::make_unique<Widget>(content);
        widget->setGeometry(200, 150, 100, 100);
        widget->show();
        ok = QTest::qWaitForWindowExposed(widget.get()) && widget->size() == QSize(100, 100);
        titleBar = widget->findChild<Widget::TitleBar *>();
    }

    QPoint global(int x, int y) const { return widget->mapToGlobal(QPoint(x, y)); }

    // A drag from local point from by offset, hovering at the start first as the mouse would.
    void drag(QWidget *target, const QPoint &from, const QPoint &offset,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        const QPoint start = global(from.x(), from.y());
        sendMouse(widget.get(), QEvent::MouseMove, start);
        sendMouse(target, QEvent::MouseButtonPress, start, Qt::LeftButton, modifiers);
        // Two steps: each one acts on the geometry the last one left.
        sendMouse(target, QEvent::MouseMove, start + offset / 2, Qt::LeftButton, modifiers);
        sendMouse(target, QEvent::MouseMove, start + offset, Qt::LeftButton, modifiers);
        sendMouse(target, QEvent::MouseButtonRelease, start + offset, Qt::NoButton, modifiers);
    }

    std::unique_ptr<Widget> widget;
    Widget::TitleBar *titleBar = nullptr;
    bool ok = false;
};

} // namespace

TEST(PVUIWidget, HitTestSumsTheEdgesWithinSixPixels)
{
    Widget widget(new QWidget);
    widget.resize(100, 100);
    ASSERT_EQ(widget.size(), QSize(100, 100));

    const struct
    {
        const char *name;
        QPoint point;
        int hit;
    } cases[] = {
            {"top-left corner", {2, 2}, 3},
            {"bottom-right corner", {97, 97}, 12},
            {"top-right corner", {97, 2}, 6},
            {"bottom-left corner", {2, 97}, 9},
            {"last left column", {5, 50}, 1},
            {"first inner column", {6, 50}, 0},
            {"last inner column", {93, 50}, 0},
            {"first right column", {94, 50}, 4},
            {"first bottom row", {50, 94}, 8},
            {"last top row", {50, 5}, 2},
            {"middle", {50, 50}, 0},
            {"left of the widget", {-1, 50}, 0},
            {"below the widget", {50, 100}, 0},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(widget.hitTest(c.point), c.hit);
    }
}

TEST(PVUIWidget, CursorsFollowTheHitPosition)
{
    const int shapes[] = {6, 5, 8, 6, 0, 7, 0, 5, 7, 0, 0, 8};
    for (int hit = 1; hit <= 12; ++hit) {
        SCOPED_TRACE(hit);
        EXPECT_EQ(Widget::cursorFromHitPosition(hit), shapes[hit - 1]);
    }
    for (int hit : {0, 13, -1, 15})
        EXPECT_EQ(Widget::cursorFromHitPosition(hit), Qt::ArrowCursor) << hit;
}

TEST(PVUIWidget, FramelessToolWindowAroundTheWrappedWidget)
{
    for (Qt::Orientation orientation : {Qt::Vertical, Qt::Horizontal}) {
        SCOPED_TRACE(orientation);
        auto *content = new QWidget;
        content->setObjectName(QStringLiteral("properties"));
        QWidget owner;
        Widget widget(content, &owner, orientation, Qt::Dialog);
        EXPECT_EQ(widget.wrappedWidget(), content);
        EXPECT_EQ(content->parentWidget(), &widget);
        EXPECT_TRUE(widget.isWindow());
        const Qt::WindowFlags flags = widget.windowFlags();
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
        EXPECT_TRUE(flags & Qt::FramelessWindowHint);
        // A window that bypasses the X11 window manager never takes the focus.
        EXPECT_FALSE(flags & Qt::BypassWindowManagerHint);

        auto *titleBar = widget.findChild<Widget::TitleBar *>();
        ASSERT_NE(titleBar, nullptr);
        EXPECT_EQ(titleBar->text(), QStringLiteral("properties"));
        widget.resize(200, 200);
        widget.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
        if (orientation == Qt::Vertical)
            EXPECT_LT(titleBar->geometry().bottom(), content->geometry().top());
        else
            EXPECT_LT(titleBar->geometry().right(), content->geometry().left());
    }
    Widget empty(nullptr);
    EXPECT_EQ(empty.wrappedWidget(), nullptr);
}

TEST(PVUIWidget, TitleBarDragMovesWithoutResizing)
{
    Shown shown;
    ASSERT_TRUE(shown.ok);
    ASSERT_NE(shown.titleBar, nullptr);
    const QPoint onTitle = shown.titleBar->geometry().center();
    shown.drag(shown.titleBar, onTitle, QPoint(31, -17));
    EXPECT_EQ(shown.widget->geometry(), QRect(231, 133, 100, 100));

    // After the release, hovering moves nothing.
    sendMouse(shown.titleBar, QEvent::MouseMove,
              shown.global(onTitle.x(), onTitle.y()) + QPoint(5, 5));
    EXPECT_EQ(shown.widget->geometry(), QRect(231, 133, 100, 100));
}

TEST(PVUIWidget, PressWithAModifierStartsNothing)
{
    Shown shown;
    ASSERT_TRUE(shown.ok);
    for (Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers(Qt::ShiftModifier),
          Qt::KeyboardModifiers(Qt::AltModifier)}) {
        SCOPED_TRACE(int(modifiers));
        shown.drag(shown.titleBar, shown.titleBar->geometry().center(), QPoint(30, 20), modifiers);
        shown.drag(shown.widget.get(), QPoint(97, 97), QPoint(30, 20), modifiers);
        EXPECT_EQ(shown.widget->geometry(), QRect(200, 150, 100, 100));
    }
}

TEST(PVUIWidget, BorderDragsMoveOnlyTheGrabbedEdges)
{
    const struct
    {
        const char *name;
        QPoint from;
        QPoint offset;
        QRect after;
    } cases[] = {
            {"left edge", {2, 50}, {-10, 7}, {190, 150, 110, 100}},
            {"left edge inwards", {2, 50}, {12, 0}, {212, 150, 88, 100}},
            {"bottom-right corner", {97, 97}, {16, 8}, {200, 150, 116, 108}},
            {"top-left corner", {1, 1}, {-6, -4}, {194, 146, 106, 104}},
            {"top edge", {50, 1}, {9, 10}, {200, 160, 100, 90}},
            {"inside, off the borders", {50, 60}, {25, 25}, {200, 150, 100, 100}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Shown shown;
        ASSERT_TRUE(shown.ok);
        shown.drag(shown.widget.get(), c.from, c.offset);
        EXPECT_EQ(shown.widget->geometry(), c.after);
    }
}

// The left edge stops at the minimum width: the right edge stays where it was.
TEST(PVUIWidget, LeftEdgeDraggedPastTheMinimumKeepsTheRightEdge)
{
    Shown shown;
    ASSERT_TRUE(shown.ok);
    shown.widget->setMinimumSize(60, 60);
    shown.drag(shown.widget.get(), QPoint(2, 50), QPoint(70, 0));
    EXPECT_EQ(shown.widget->geometry(), QRect(240, 150, 60, 100));
}

TEST(PVUIWidget, HoverShowsTheResizeCursorAndTheTitleBarTheArrow)
{
    Shown shown;
    ASSERT_TRUE(shown.ok);
    Widget *widget = shown.widget.get();
    sendMouse(widget, QEvent::MouseMove, shown.global(2, 50));
    EXPECT_EQ(widget->cursor().shape(), Qt::SizeHorCursor);
    sendMouse(widget, QEvent::MouseMove, shown.global(97, 2));
    EXPECT_EQ(widget->cursor().shape(), Qt::SizeBDiagCursor);

    // The title bar takes no hover moves of its own; entering it restores the arrow and
    // forgets the edge, so a press there moves the window.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(shown.titleBar, &enter);
    EXPECT_EQ(widget->cursor().shape(), Qt::ArrowCursor);
    const QPoint inside(60, 60);
    sendMouse(widget, QEvent::MouseButtonPress, shown.global(inside.x(), inside.y()),
              Qt::LeftButton);
    sendMouse(widget, QEvent::MouseMove, shown.global(inside.x(), inside.y()) + QPoint(5, 5),
              Qt::LeftButton);
    EXPECT_EQ(widget->geometry(), QRect(200, 150, 100, 100));

    // A release lost elsewhere ends the drag at the next move without a button.
    sendMouse(widget, QEvent::MouseMove, shown.global(2, 50));
    sendMouse(widget, QEvent::MouseButtonPress, shown.global(2, 50), Qt::LeftButton);
    sendMouse(widget, QEvent::MouseMove, shown.global(-8, 50), Qt::NoButton);
    EXPECT_EQ(widget->geometry(), QRect(200, 150, 100, 100));
}
