// The ribbon host: the combo box of page titles over the stack of pages, the scroll areas the
// pages sit in, the combo box's painting and the tool bar that stays vertical when it floats.
#include "PVUIToolEnvironment.h"
#include "PvUiDescriptionFixture.h"

#include <QAbstractItemView>
#include <QGuiApplication>
#include <QImage>
#include <QLayout>
#include <QMainWindow>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyleOptionComboBox>

#include <gtest/gtest.h>

#include <memory>

#include "PageComboBox.h"
#include "RibbonWidget.h"
#include "ScrollablePage.h"
#include "WdRcCustomStyle.h"
#include "WdRcRibbonToolGroup.h"
#include "WdRcRibbonToolPage.h"

namespace {

// A page that asks for a fixed size.
class RibbonSizedPage : public QWidget
{
public:
    explicit RibbonSizedPage(QSize hint) : m_hint(hint) {}

    QSize sizeHint() const override { return m_hint; }

private:
    QSize m_hint;
};

// Records what the combo box asks the style to draw.
class RibbonRecordingStyle : public QProxyStyle
{
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        if (static_cast<quint32>(element) == WdRc::CustomStyle::PE_RibbonComboBox) {
            ++ribbonBoxes;
            if (const auto *box = qstyleoption_cast<const QStyleOptionComboBox *>(option)) {
                subControls = box->subControls;
                text = box->currentText;
            }
            pen = painter->pen().color();
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget) const override
    {
        if (control == CC_ComboBox)
            ++plainBoxes;
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

    mutable int ribbonBoxes = 0;
    mutable int plainBoxes = 0;
    mutable QStyle::SubControls subControls;
    mutable QString text;
    mutable QColor pen;
};

int ribbonTwoThirdsOfTheScreen()
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    return (available.bottom() - available.top() + 1) * 2 / 3;
}

TEST(PvRibbonWidgetTest, ComboItemShowsItsPage)
{
    PvUiDescription files;
    ASSERT_TRUE(files.ok);
    ASSERT_TRUE(files.writeSettings());
    ASSERT_TRUE(files.writeControls("Ribbon.ktui", R"(<Pages>
<Page name="P1" text="One" visible="true">
  <Group name="G" text="G" visible="true"><Panel><Control action="ID_A" visible="true"/></Panel>
  </Group>
</Page>
<Page name="P2" text="Two"/>
<Page name="P3" text="Three" visible="true">
  <Group name="G" text="G" visible="true"><Panel><Control action="ID_B" visible="true"/></Panel>
  </Group>
</Page></Pages>)"));
    auto environment = files.environment();
    ASSERT_TRUE(environment->loadEnvironments(0, false));
    delete environment->globalMenuBar();
    const QList<WdRc::RibbonToolPage *> pages = environment->ribbonToolPages();
    ASSERT_EQ(pages.size(), 3);

    PVUI::RibbonWidget ribbon(environment.get());
    auto *combo = ribbon.findChild<PVUI::PageComboBox *>();
    auto *stack = ribbon.findChild<QStackedWidget *>();
    ASSERT_TRUE(combo && stack);
    ASSERT_EQ(combo->count(), 3);
    ASSERT_EQ(stack->count(), 3);
    ribbon.show();

    for (int n : {2, 0, 1, 2}) {
        SCOPED_TRACE(n);
        combo->setCurrentIndex(n);
        EXPECT_EQ(combo->currentText(), pages[n]->title());
        EXPECT_EQ(combo->itemData(n), QVariant());
        EXPECT_TRUE(combo->itemIcon(n).isNull());
        EXPECT_EQ(stack->currentIndex(), n);
        auto *scroll = qobject_cast<PVUI::ScrollablePage *>(stack->currentWidget());
        ASSERT_TRUE(scroll);
        EXPECT_EQ(scroll->widget(), pages[n]);
        for (int i = 0; i < pages.size(); ++i)
            EXPECT_EQ(pages[i]->isVisible(), i == n) << i;
    }

    // The combo box's width does not count; its height and the stack's do, with the margins.
    const QSize hint = ribbon.sizeHint();
    EXPECT_EQ(hint.width(), stack->sizeHint().width());
    EXPECT_EQ(hint.height(), 2 + combo->sizeHint().height() + stack->sizeHint().height() + 2);
    EXPECT_EQ(ribbon.layout()->contentsMargins(), QMargins(0, 2, 0, 2));
    EXPECT_EQ(ribbon.layout()->spacing(), 0);
    EXPECT_EQ(stack->layout()->contentsMargins(), QMargins(2, 2, 2, 2));

    EXPECT_EQ(combo->height(), 20);
    EXPECT_EQ(combo->view()->minimumHeight(), 20);
    EXPECT_EQ(combo->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    EXPECT_EQ(combo->sizePolicy().verticalPolicy(), QSizePolicy::Maximum);
}

TEST(PvRibbonWidgetTest, WithNoPageTheStackShowsNothing)
{
    PvUiDescription files;
    ASSERT_TRUE(files.ok);
    ASSERT_TRUE(files.writeSettings());
    auto environment = files.environment();
    ASSERT_TRUE(environment->loadEnvironments(0, false));
    delete environment->globalMenuBar();

    for (PVUI::EnvironmentInterface *source :
         {static_cast<PVUI::EnvironmentInterface *>(environment.get()),
          static_cast<PVUI::EnvironmentInterface *>(nullptr)}) {
        PVUI::RibbonWidget ribbon(source);
        auto *combo = ribbon.findChild<PVUI::PageComboBox *>();
        auto *stack = ribbon.findChild<QStackedWidget *>();
        ASSERT_TRUE(combo && stack);
        EXPECT_EQ(combo->count(), 0);
        EXPECT_EQ(stack->count(), 0);
        ribbon.setCurrentIndex(1);
        EXPECT_EQ(stack->currentWidget(), nullptr);
    }
}

TEST(PvRibbonWidgetTest, TallPagesScrollUpAndDownOnly)
{
    const int limit = ribbonTwoThirdsOfTheScreen();

    struct Case
    {
        const char *name;
        int height;
        int hintHeight;
    };

    const Case cases[] = {
            {"short", 100, 100},
            {"at the limit", limit, limit},
            {"taller", limit + 1, limit},
            {"far taller", 3 * limit, limit},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *page = new RibbonSizedPage(QSize(120, c.height));
        PVUI::ScrollablePage scroll(page);
        EXPECT_EQ(scroll.widget(), page);
        EXPECT_EQ(scroll.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_EQ(scroll.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        EXPECT_EQ(scroll.frameShape(), QFrame::NoFrame);
        EXPECT_EQ(scroll.sizeAdjustPolicy(), QAbstractScrollArea::AdjustToContents);
        EXPECT_EQ(scroll.sizeHint(), QSize(120, c.hintHeight));

        // Shown at what it asks for, a page that does not fit gets the 4-pixel bar, and the
        // bar's width joins the width it asks for.
        scroll.resize(scroll.sizeHint());
        scroll.show();
        page->resize(page->sizeHint());
        QCoreApplication::processEvents();
        const bool scrolls = c.height > c.hintHeight;
        EXPECT_EQ(scroll.verticalScrollBar()->isVisible(), scrolls);
        EXPECT_FALSE(scroll.horizontalScrollBar()->isVisible());
        if (scrolls) {
            EXPECT_EQ(scroll.verticalScrollBar()->width(), 4);
            EXPECT_EQ(scroll.sizeHint(),
                      QSize(120 + scroll.verticalScrollBar()->sizeHint().width(), limit));
        }
    }
}

TEST(PvRibbonWidgetTest, ComboBoxIsDrawnAsTheRibbonBoxWithoutArrow)
{
    RibbonRecordingStyle style;
    PVUI::PageComboBox combo;
    combo.setStyle(&style);
    combo.addItem("Page one");
    combo.addItem("Page two");
    combo.setCurrentIndex(1);
    QPalette palette = combo.palette();
    palette.setColor(QPalette::Text, QColor(10, 200, 30));
    combo.setPalette(palette);
    combo.resize(120, 20);

    QImage image(combo.size(), QImage::Format_ARGB32);
    combo.render(&image);
    EXPECT_EQ(style.ribbonBoxes, 1);
    EXPECT_EQ(style.plainBoxes, 0);
    EXPECT_FALSE(style.subControls & QStyle::SC_ComboBoxArrow);
    EXPECT_TRUE(style.subControls & QStyle::SC_ComboBoxFrame);
    EXPECT_EQ(style.text, QStringLiteral("Page two"));
    EXPECT_EQ(style.pen, QColor(10, 200, 30));
    combo.setStyle(nullptr);
}

TEST(PvRibbonWidgetTest, ToolBarStaysVerticalOnlyWhileFloating)
{
    PVUI::RibbonWidget ribbon(nullptr);
    // Without a main window the bar is a window of its own: floating.
    {
        PVUI::RibbonToolBar bar(&ribbon);
        EXPECT_EQ(bar.layout()->contentsMargins(), QMargins(0, 2, 0, 2));
        bar.setOrientation(Qt::Vertical);
        ASSERT_TRUE(bar.isFloating());
        bar.setOrientation(Qt::Horizontal);
        EXPECT_EQ(bar.orientation(), Qt::Vertical);
    }
    // Docked, it takes what its area gives it.
    QMainWindow window;
    auto *bar = new PVUI::RibbonToolBar(&ribbon);
    window.addToolBar(Qt::LeftToolBarArea, bar);
    ASSERT_FALSE(bar->isFloating());
    EXPECT_EQ(bar->orientation(), Qt::Vertical);
    window.addToolBar(Qt::TopToolBarArea, bar);
    EXPECT_EQ(bar->orientation(), Qt::Horizontal);
    window.addToolBar(Qt::RightToolBarArea, bar);
    EXPECT_EQ(bar->orientation(), Qt::Vertical);
}

} // namespace
