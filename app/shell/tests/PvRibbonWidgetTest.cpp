// The ribbon host: the combo box of page titles over the stack of pages, the scroll areas the
// pages sit in, the combo box's painting and the tool bar that stays vertical when it floats.
#include "PVUIToolEnvironment.h"
#include "PvSettingsPath.h"
#include "PvShellTestSupport.h"
#include "PvUiDescriptionFixture.h"

#include <QAbstractItemView>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QLayout>
#include <QMainWindow>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

#include "MainWindow.h"
#include "PageComboBox.h"
#include "RibbonWidget.h"
#include "RibbonWidgetToolWindow.h"
#include "ScrollablePage.h"
#include "Services.h"
#include "WdRcCustomStyle.h"
#include "WdRcRibbonToolGroup.h"
#include "WdRcRibbonToolPage.h"
#include "Workbench.h"

namespace {

// A page that asks for a fixed size.
class RibbonSizedPage : public QWidget
{
public:
    // The widget starts without a parent, so whoever creates it has to hand it to an owner.
    explicit RibbonSizedPage(QSize hint) : m_hint(hint) {}

    // Fixed, so a test decides exactly how tall a page wants to be without filling it with
    // content.
    QSize sizeHint() const override { return m_hint; }

private:
    QSize m_hint;
};

// Records what the combo box asks the style to draw.
class RibbonRecordingStyle : public QProxyStyle
{
public:
    // Catches the ribbon library's own element and hands the others to the base style. The
    // function is const, which is why the fields it records into are mutable.
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        // The element is not a value of Qt's own enumeration, so the comparison is made on plain
        // numbers.
        if (static_cast<quint32>(element) == WdRc::CustomStyle::PE_RibbonComboBox) {
            ++ribbonBoxes;
            // The cast gives null for an option of another type. The call is then still counted,
            // but the text and the sub-controls keep their old values.
            if (const auto *box = qstyleoption_cast<const QStyleOptionComboBox *>(option)) {
                subControls = box->subControls;
                text = box->currentText;
            }
            // Read at the moment of the call, because the pen is how the caller passes the text
            // colour along.
            pen = painter->pen().color();
            // Returns without painting: the base style does not know this element.
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget) const override
    {
        // Counts a combo box painted the ordinary way, then lets it be painted. A count of zero is
        // the proof that the ribbon drawing replaced it rather than came on top.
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

// The colour most of an icon's opaque pixels have.
QRgb ribbonMainColourOf(const QImage &image)
{
    // Counts fully opaque pixels alone, so the half-transparent ones at smoothed edges do not take
    // part.
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255)
                ++counts[image.pixel(x, y)];
    // The answer for an image without an opaque pixel is 0. If two colours are equally frequent,
    // the order of the hash decides, as the comparison below is strict.
    QRgb best = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    return best;
}

// Sets the alpha of both sides to 255 before comparing, so 0x00FF0000 and 0xFFFF0000 count as the
// same red. A grabbed image and an icon may differ in alpha alone. An empty image holds no colour.
bool ribbonImageHolds(const QImage &image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) | 0xFF000000u) == (colour | 0xFF000000u))
                return true;
    return false;
}

int ribbonTwoThirdsOfTheScreen()
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // bottom() is the last row inside the rectangle, hence the 1. Multiplying comes before
    // dividing, to round once: rows 0 to 1000 make 1001, and 2002 / 3 is 667, where dividing first
    // would give 666.
    return (available.bottom() - available.top() + 1) * 2 / 3;
}

// Builds the ribbon from a loaded environment and steps through the combo box, then checks sizes
// and margins. P2 has no groups but still takes a place in both the combo box and the stack.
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

    // The ribbon gets a plain pointer to the environment, which is declared earlier and so
    // outlives it.
    PVUI::RibbonWidget ribbon(environment.get());
    auto *combo = ribbon.findChild<PVUI::PageComboBox *>();
    auto *stack = ribbon.findChild<QStackedWidget *>();
    ASSERT_TRUE(combo && stack);
    ASSERT_EQ(combo->count(), 3);
    ASSERT_EQ(stack->count(), 3);
    // isVisible() is true only if the parents are shown as well, so the ribbon has to be shown
    // before the loop.
    ribbon.show();

    // Goes to every page, not in their order, and comes back to page 2, so a page must also
    // reappear after it was hidden.
    for (int n : {2, 0, 1, 2}) {
        SCOPED_TRACE(n);
        combo->setCurrentIndex(n);
        EXPECT_EQ(combo->currentText(), pages[n]->title());
        // The items carry no data, so the index is the one link between a title and its page. The
        // combo box and the stack must be filled in the same order.
        EXPECT_EQ(combo->itemData(n), QVariant());
        EXPECT_TRUE(combo->itemIcon(n).isNull());
        EXPECT_EQ(stack->currentIndex(), n);
        auto *scroll = qobject_cast<PVUI::ScrollablePage *>(stack->currentWidget());
        ASSERT_TRUE(scroll);
        // The stack holds scroll areas, not the pages themselves; the page is the widget inside.
        EXPECT_EQ(scroll->widget(), pages[n]);
        for (int i = 0; i < pages.size(); ++i)
            EXPECT_EQ(pages[i]->isVisible(), i == n) << i;
    }

    // The combo box's width does not count; its height and the stack's do, with the margins.
    const QSize hint = ribbon.sizeHint();
    EXPECT_EQ(hint.width(), stack->sizeHint().width());
    // The two 2s are the top and bottom margins, and the spacing is 0. A combo box hint of 20 over
    // a stack hint of 300, for example, gives 324.
    EXPECT_EQ(hint.height(), 2 + combo->sizeHint().height() + stack->sizeHint().height() + 2);
    EXPECT_EQ(ribbon.layout()->contentsMargins(), QMargins(0, 2, 0, 2));
    EXPECT_EQ(ribbon.layout()->spacing(), 0);
    EXPECT_EQ(stack->layout()->contentsMargins(), QMargins(2, 2, 2, 2));

    EXPECT_EQ(combo->height(), 20);
    EXPECT_EQ(combo->view()->minimumHeight(), 20);
    // With this policy the layout leaves the combo box's own width hint aside, so a long title
    // does not widen the ribbon.
    EXPECT_EQ(combo->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    EXPECT_EQ(combo->sizePolicy().verticalPolicy(), QSizePolicy::Maximum);
}

// The program's ribbon: the workbench over the shipped description files puts the real ribbon
// widget in its tool window, which shows each shipped page with the icons of its buttons.
class PvRibbonProgramTest : public ::testing::Test
{
protected:
    // Redirects the settings and the resources before the test builds a workbench, since both are
    // read from there.
    void SetUp() override
    {
        // A store of the test's own, never the user's, and a copy of the shipped files.
        ASSERT_TRUE(settings.ok);
        ASSERT_TRUE(resources.ok);
        // The shipped files are looked up relative to the test program, so it has to run from its
        // place in the build tree.
        const QString shipped = QCoreApplication::applicationDirPath() + "/../Resources/Settings";
        QDirIterator it(shipped, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            // Keeps the folders: a file found as Action/x below the shipped folder is written to
            // Settings/Action/x.
            ASSERT_TRUE(resources.write(
                    "Settings/" + QDir(shipped).relativeFilePath(file.fileName()), file.readAll()));
        }
        PVUI::Services::setResourcesFolder(resources.root());
        // The resource folder and the hook are static and outlast the test, so TearDown() resets
        // both. The hook is an empty function, so calling it does nothing.
        PVUI::MainWindow::setQuitHook([] {});
    }

    // Runs after a failed SetUp() too, so neither setting reaches the next test.
    void TearDown() override
    {
        PVUI::Services::setResourcesFolder(QString());
        PVUI::MainWindow::setQuitHook(nullptr);
    }

    PvShellSettingsStore settings;
    PvShellResources resources;
};

TEST_F(PvRibbonProgramTest, TheWorkbenchShowsTheShippedPagesWithTheirIcons)
{
    // The program draws the combo box with the application style of the ribbon library.
    WdRc::CustomStyle style;
    {
        // The workbench sits in an inner block because setStyle() does not take ownership: the
        // combo box must be gone before the style is. The braces in QString{} keep the line from
        // being read as a function declaration.
        PVUI::Workbench workbench(QString{});
        // Searches the direct children alone, and before attachToolWindows() is called.
        auto *window = workbench.findChild<PVUI::RibbonWidgetToolWindow *>(
                QString(), Qt::FindDirectChildrenOnly);
        ASSERT_TRUE(window);
        PVUI::RibbonWidget *ribbon = window->ribbonWidget();
        ASSERT_TRUE(ribbon);
        auto *combo = ribbon->findChild<PVUI::PageComboBox *>();
        auto *stack = ribbon->findChild<QStackedWidget *>();
        ASSERT_TRUE(combo && stack);
        ASSERT_EQ(combo->count(), 2);
        EXPECT_EQ(combo->itemText(0), QStringLiteral("View"));
        EXPECT_EQ(combo->itemText(1), QStringLiteral("Tools"));

        combo->setStyle(&style);
        // The tool windows come with the first drawing opened.
        workbench.attachToolWindows();
        workbench.mainWindow()->show();
        ASSERT_TRUE(ribbon->isVisible());
        for (int n = 0; n < combo->count(); ++n) {
            SCOPED_TRACE(n);
            combo->setCurrentIndex(n);
            // Lets the pending layout and paint events run after the page change, so the grabbed
            // image shows the new page in its final place.
            QCoreApplication::processEvents();
            auto *scroll = qobject_cast<PVUI::ScrollablePage *>(stack->currentWidget());
            ASSERT_TRUE(scroll);
            auto *page = qobject_cast<WdRc::RibbonToolPage *>(scroll->widget());
            ASSERT_TRUE(page);
            EXPECT_TRUE(page->isVisible());
            // Taken once per page, in the ribbon's own coordinates; the positions of the buttons
            // and the combo box are mapped to the ribbon to match it.
            const QImage shown = ribbon->grab().toImage();
            int buttons = 0;
            for (int g = 0; g < page->groupCount(); ++g) {
                for (QToolButton *button : page->group(g)->buttons()) {
                    SCOPED_TRACE(button->defaultAction()->objectName().toStdString());
                    ASSERT_TRUE(button->isVisible());
                    ASSERT_FALSE(button->icon().isNull());
                    // The icon's main colour is painted where the button sits in the ribbon.
                    const QRgb colour =
                            ribbonMainColourOf(button->icon().pixmap(button->iconSize()).toImage());
                    // The corner pixel stands for the background. If the icon's main colour were
                    // the same, the search below would succeed without any icon being painted.
                    EXPECT_NE(colour | 0xFF000000u, shown.pixel(0, 0) | 0xFF000000u);
                    const QRect place(button->mapTo(ribbon, QPoint(0, 0)), button->size());
                    // copy() fills what lies outside the image with blank pixels, so the button
                    // must lie wholly inside for the search to mean anything.
                    ASSERT_TRUE(ribbon->rect().contains(place));
                    EXPECT_TRUE(ribbonImageHolds(shown.copy(place), colour));
                    ++buttons;
                }
            }
            // Without this, a page with no groups or buttons would pass, as the loops above would
            // check nothing.
            EXPECT_GT(buttons, 0);
            // The title is written over the combo box: it is not one colour.
            const QImage box = shown.copy(QRect(combo->mapTo(ribbon, QPoint(0, 0)), combo->size()));
            bool varied = false;
            // Stops at the first pixel that differs from the corner one. A box painted without its
            // title or frame would be one flat colour.
            for (int y = 0; y < box.height() && !varied; ++y)
                for (int x = 0; x < box.width() && !varied; ++x)
                    varied = box.pixel(x, y) != box.pixel(0, 0);
            EXPECT_TRUE(varied);
        }
        workbench.mainWindow()->hide();
    }
}

// Tries two ways to have no page: an environment loaded without a controls file, and no
// environment at all.
TEST(PvRibbonWidgetTest, WithNoPageTheStackShowsNothing)
{
    PvUiDescription files;
    ASSERT_TRUE(files.ok);
    ASSERT_TRUE(files.writeSettings());
    auto environment = files.environment();
    ASSERT_TRUE(environment->loadEnvironments(0, false));
    delete environment->globalMenuBar();

    // The casts give both entries the same pointer type, which the list needs for its element type
    // to be deduced.
    for (PVUI::EnvironmentInterface *source :
         {static_cast<PVUI::EnvironmentInterface *>(environment.get()),
          static_cast<PVUI::EnvironmentInterface *>(nullptr)}) {
        PVUI::RibbonWidget ribbon(source);
        auto *combo = ribbon.findChild<PVUI::PageComboBox *>();
        auto *stack = ribbon.findChild<QStackedWidget *>();
        ASSERT_TRUE(combo && stack);
        EXPECT_EQ(combo->count(), 0);
        EXPECT_EQ(stack->count(), 0);
        // Index 1 does not exist in an empty stack; the call must leave the stack without a
        // current widget.
        ribbon.setCurrentIndex(1);
        EXPECT_EQ(stack->currentWidget(), nullptr);
    }
}

// Checks that a page may ask for up to two thirds of the screen's height, and that a taller one is
// held at that height and scrolls.
TEST(PvRibbonWidgetTest, TallPagesScrollUpAndDownOnly)
{
    // Worked out from the screen in use, so the cases sit at the limit whatever its size.
    const int limit = ribbonTwoThirdsOfTheScreen();

    struct Case
    {
        const char *name;
        int height;
        int hintHeight;
    };

    // On a screen with 1080 free rows the limit is 720: pages of 100 and 720 keep their height,
    // while 721 and 2160 are both held at 720. The middle pair pins the change to a single pixel.
    const Case cases[] = {
            {"short", 100, 100},
            {"at the limit", limit, limit},
            {"taller", limit + 1, limit},
            {"far taller", 3 * limit, limit},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Created without a parent because the scroll area takes ownership of its widget and
        // deletes it.
        auto *page = new RibbonSizedPage(QSize(120, c.height));
        PVUI::ScrollablePage scroll(page);
        EXPECT_EQ(scroll.widget(), page);
        EXPECT_EQ(scroll.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_EQ(scroll.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        EXPECT_EQ(scroll.frameShape(), QFrame::NoFrame);
        EXPECT_EQ(scroll.sizeAdjustPolicy(), QAbstractScrollArea::AdjustToContents);
        // Asked before the area is shown, so the width is still the page's own 120.
        EXPECT_EQ(scroll.sizeHint(), QSize(120, c.hintHeight));

        // Shown at what it asks for, a page that does not fit gets the 4-pixel bar, and the
        // bar's width joins the width it asks for.
        scroll.resize(scroll.sizeHint());
        scroll.show();
        // Gives the page its full height, which is what exceeds the area and calls for the bar.
        // The events are processed next so that the bar has been laid out before it is checked.
        page->resize(page->sizeHint());
        QCoreApplication::processEvents();
        // Strictly taller: a page exactly at the limit fits and gets no bar.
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

// Paints a combo box with the recording style and reads back what it asked for, so the test does
// not depend on how a real style looks.
TEST(PvRibbonWidgetTest, ComboBoxIsDrawnAsTheRibbonBoxWithoutArrow)
{
    // Declared before the combo box, which does not own its style, so it is destroyed after it.
    RibbonRecordingStyle style;
    PVUI::PageComboBox combo;
    combo.setStyle(&style);
    combo.addItem("Page one");
    combo.addItem("Page two");
    // Picks the second item, so that the recorded text has to follow the selection and not merely
    // be the first title.
    combo.setCurrentIndex(1);
    QPalette palette = combo.palette();
    // An unusual colour, so the recorded pen can match it only if it was taken from the palette.
    palette.setColor(QPalette::Text, QColor(10, 200, 30));
    combo.setPalette(palette);
    combo.resize(120, 20);

    QImage image(combo.size(), QImage::Format_ARGB32);
    // render() paints without showing the widget. The pixels of the image are not examined, only
    // what the style recorded.
    combo.render(&image);
    EXPECT_EQ(style.ribbonBoxes, 1);
    EXPECT_EQ(style.plainBoxes, 0);
    EXPECT_FALSE(style.subControls & QStyle::SC_ComboBoxArrow);
    EXPECT_TRUE(style.subControls & QStyle::SC_ComboBoxFrame);
    EXPECT_EQ(style.text, QStringLiteral("Page two"));
    EXPECT_EQ(style.pen, QColor(10, 200, 30));
    // Gives the combo box back the application's style before the recording style goes.
    combo.setStyle(nullptr);
}

// Checks both halves of the rule: a floating bar refuses to become horizontal, and a docked one
// follows its area.
TEST(PvRibbonWidgetTest, ToolBarStaysVerticalOnlyWhileFloating)
{
    // The ribbon needs no pages here, as only the orientation of the bar around it matters.
    PVUI::RibbonWidget ribbon(nullptr);
    // Without a main window the bar is a window of its own: floating.
    {
        // The block ends this bar before the same ribbon goes into the second one.
        PVUI::RibbonToolBar bar(&ribbon);
        EXPECT_EQ(bar.layout()->contentsMargins(), QMargins(0, 2, 0, 2));
        // Set to vertical first, so that the horizontal request below is a change the bar has to
        // refuse.
        bar.setOrientation(Qt::Vertical);
        ASSERT_TRUE(bar.isFloating());
        bar.setOrientation(Qt::Horizontal);
        EXPECT_EQ(bar.orientation(), Qt::Vertical);
    }
    // Docked, it takes what its area gives it.
    QMainWindow window;
    // On the heap, because addToolBar() makes the main window its parent, which then deletes it.
    auto *bar = new PVUI::RibbonToolBar(&ribbon);
    window.addToolBar(Qt::LeftToolBarArea, bar);
    ASSERT_FALSE(bar->isFloating());
    EXPECT_EQ(bar->orientation(), Qt::Vertical);
    // Adding a bar the window already has moves it to the new area. Going left, top and right
    // makes the orientation change in both directions.
    window.addToolBar(Qt::TopToolBarArea, bar);
    EXPECT_EQ(bar->orientation(), Qt::Horizontal);
    window.addToolBar(Qt::RightToolBarArea, bar);
    EXPECT_EQ(bar->orientation(), Qt::Vertical);
}

} // namespace
