// The status-bar buttons of the option tools: what they are and what a click types into the
// active document's input object. The checked state read from the working drawing is tested in
// PvStatusBarStateTest.cpp.
#include "ITavoCoreUserIO.h"
#include "PvSettingsPath.h"
#include "PvShellTestSupport.h"
#include "PvTestDocShell.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "LayoutSwitch.h"
#include "MainWindow.h"
#include "OptionToolsToolWindow.h"
#include "Services.h"
#include "ServicesInterface.h"
#include "StatusBarButton.h"
#include "Workbench.h"

using PVUI::StatusBarButton;

namespace {

// One text posted to an input object.
struct StatusPost
{
    // Copied out of the caller's pointer, so a test can still compare the bytes after the posting
    // call has returned.
    TavoCoreUIO::InputEvent record;
    std::wstring text; // the counted characters, up to the first NUL
    // Kept as the caller gave it, terminator included: "'GRID_STB" has 9 characters and is posted
    // with a count of 10.
    int count;
};

// An input object that keeps every text posted to it.
class TextRecordingInput : public PvTestCoreUserIO
{
public:
    bool postInputText(const TavoCoreUIO::InputEvent *record, const wchar_t *text,
                       int count) override
    {
        // A count of 0 passes this check and is kept as an empty post, which lets the length test
        // tell an empty post from no post.
        if (!record || !text || count < 0)
            return false;
        // The count bounds the read, so the text needs no terminator. With a count of 10 the
        // string holds the 9 characters of the command and the NUL, which the next step cuts off.
        std::wstring counted(text, static_cast<std::size_t>(count));
        // Without a NUL, as in "'GR" with a count of 3, find() gives npos and substr() keeps the
        // whole text.
        posts.push_back({*record, counted.substr(0, counted.find(L'\0')), count});
        return true;
    }

    std::vector<StatusPost> posts;
};

// Owns the input objects it hands out as raw pointers. Such a pointer holds until releaseUserIO()
// gets it back or the factory is destroyed.
class TextRecordingFactory : public ITavoCoreUIOFactory
{
public:
    ITavoCoreUserIO *createUserIO(int) override
    {
        // Each object has its own allocation, so the pointers handed out earlier stay good when
        // the vector grows.
        objects.push_back(std::make_unique<TextRecordingInput>());
        return objects.back().get();
    }

    void releaseUserIO(ITavoCoreUserIO *userIO) override
    {
        // Looks the object up by address; a pointer that is not in the list is ignored. The loop
        // must be left right after erase(), which invalidates the iterator.
        for (auto it = objects.begin(); it != objects.end(); ++it) {
            if (it->get() == userIO) {
                objects.erase(it);
                return;
            }
        }
    }

    void setHooks(const TavoCoreUIO::Hooks *) override {}

    bool resumeReader() override { return false; }

    std::vector<std::unique_ptr<TextRecordingInput>> objects;
};

// The user-input module whose input objects record texts.
class TextRecordingModule : public CTavoModule
{
public:
    // The functions that lookup() hands out are static and carry no object, so they reach the
    // factory through one static pointer. For that reason only one such module can be in use at a
    // time.
    TextRecordingModule() { factory() = &m_factory; }

    // Runs before m_factory is destroyed, so getFactory() gives null from then on and not a
    // dangling address.
    ~TextRecordingModule() override { factory() = nullptr; }

    // A copy's destructor would clear the static pointer while the first module still needs it.
    TextRecordingModule(const TextRecordingModule &) = delete;
    TextRecordingModule &operator=(const TextRecordingModule &) = delete;

    // Stands in for a library's export table: two names give functions, others give null. A null
    // name is replaced first, because std::string must not be built from a null pointer.
    void *lookup(const char *name) const override
    {
        const std::string export_(name ? name : "");
        if (export_ == TavoCoreUIO::kGetFactoryExport)
            return reinterpret_cast<void *>(&getFactory);
        if (export_ == TavoCoreUIO::kDestroyFactoryExport)
            return reinterpret_cast<void *>(&destroyFactory);
        return nullptr;
    }

private:
    // Returns a reference to the pointer, so the constructor and destructor can assign through the
    // call.
    static TextRecordingFactory *&factory()
    {
        static TextRecordingFactory *instance = nullptr;
        return instance;
    }

    static ITavoCoreUIOFactory *getFactory() { return factory(); }

    // Nothing to free: the factory is a member of the module and goes with it.
    static void destroyFactory(ITavoCoreUIOFactory *) {}

    TextRecordingFactory m_factory;
};

// A workbench over a store of the test's own, in a shell of documents whose input objects record
// the texts posted to them.
class PvStatusBarButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settings.ok);
        // No description files: the workbench starts with no menus of its own.
        PVUI::Services::setResourcesFolder(resources.root());
        // The quit hook is replaced before the workbench exists and restored only after it is
        // gone, so the empty one is in place for the workbench's whole life.
        PVUI::MainWindow::setQuitHook([] {});
        workbench = std::make_unique<PVUI::Workbench>(QString{});
        // The test has no direct access to the tool window, so it is searched among the
        // workbench's direct children by type.
        for (QObject *child : workbench->children())
            if (auto *window = qobject_cast<PVUI::OptionToolsToolWindow *>(child))
                options = window;
        ASSERT_NE(options, nullptr);
        buttons = options->statusBarButtons();
        ASSERT_EQ(buttons.size(), 3);
    }

    // GoogleTest calls this even when an assertion in SetUp() failed; resetting a workbench that
    // was never made does nothing.
    void TearDown() override
    {
        PVUI::Services::setResourcesFolder(QString());
        workbench.reset();
        PVUI::MainWindow::setQuitHook(nullptr);
    }

    // A drawing document, made the active one, whose input object records texts.
    TextRecordingInput *openDrawing()
    {
        PvTestDwgDoc *doc = pvTestAddDrawingDocument(shell, &module, nullptr, nullptr);
        // The cast holds because the document was made with this fixture's module, whose factory
        // creates only TextRecordingInput objects.
        auto *input = static_cast<TextRecordingInput *>(doc->GetTavoDocContext()->coreUserIO());
        EXPECT_EQ(GetTavoCoreUIO(), input);
        return input;
    }

    // Members are destroyed in reverse order: the shell with its documents goes before the module,
    // whose factory owns the input objects of those documents.
    PvShellSettingsStore settings;
    PvShellResources resources;
    TextRecordingModule module;
    PvTestAppShell shell;
    std::unique_ptr<PVUI::Workbench> workbench;
    // Borrowed from the workbench, like the buttons below; neither may be used after TearDown()
    // has reset it.
    PVUI::OptionToolsToolWindow *options = nullptr;
    QList<StatusBarButton *> buttons;
};

TEST_F(PvStatusBarButtonTest, TheOptionToolsHoldTheLayoutComboThenGridSnapAndLineweight)
{
    struct Expected
    {
        const char *icon;
        const char *toolTip;
        const char *command;
        // Characters of the command plus its terminator: "'OBJSNAP_STB" has 12, which gives 13.
        int length;
        int index;
    } const expected[] = {
            {":/PVSTATUS_16_GRID.png", "Grid Display", "'GRID_STB", 10, StatusBarButton::Grid},
            {":/PVSTATUS_16_OSNAP.png", "Object Snap", "'OBJSNAP_STB", 13,
             StatusBarButton::ObjectSnap},
            {":/PVSTATUS_16_LWEIGHT.png", "Show/Hide Lineweight", "'LINEWEIGHT_STB", 16,
             StatusBarButton::LineweightDisplay},
    };

    QWidget *controls = options->widget();
    auto *layout = qobject_cast<QHBoxLayout *>(controls->layout());
    ASSERT_NE(layout, nullptr);
    // The combo and three buttons; the loop below therefore finds button i at layout position i +
    // 1.
    ASSERT_EQ(layout->count(), 4);
    EXPECT_EQ(layout->itemAt(0)->widget(), options->layoutCombo());
    EXPECT_NE(qobject_cast<PVUI::LayoutSwitchCombo *>(layout->itemAt(0)->widget()), nullptr);
    EXPECT_EQ(layout->spacing(), 2);
    EXPECT_EQ(layout->contentsMargins(), QMargins(1, 0, 0, 0));
    EXPECT_EQ(workbench->core()->layoutSwitchCtrl(), options->layoutSwitchCtrl());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].command);
        StatusBarButton *button = buttons.at(i);
        EXPECT_EQ(layout->itemAt(i + 1)->widget(), button);
        EXPECT_EQ(button->parent(), controls);
        EXPECT_TRUE(button->isCheckable());
        // The picture of the resources, not only a name: a missing file has no sizes.
        ASSERT_FALSE(button->icon().availableSizes().isEmpty());
        const QIcon icon(QString::fromLatin1(expected[i].icon));
        EXPECT_EQ(button->icon().pixmap(16, 16).toImage(), icon.pixmap(16, 16).toImage());
        EXPECT_EQ(button->toolTip(), QLatin1String(expected[i].toolTip));
        EXPECT_EQ(button->cmdName(), QLatin1String(expected[i].command));
        EXPECT_EQ(button->cmdLength(), expected[i].length);
        EXPECT_EQ(button->currentIndex(), expected[i].index);
    }
}

TEST_F(PvStatusBarButtonTest, TheGridButtonPostsItsCommandOnlyWhenADrawingIsOpen)
{
    StatusBarButton *grid = buttons.at(0);
    // The first half needs a shell without an active document, so the drawing is opened only after
    // the first click.
    ASSERT_EQ(GetTavoCoreUIO(), nullptr);
    // No drawing: nothing to post to; the button only changes its own state.
    grid->click();
    EXPECT_TRUE(grid->isChecked());

    TextRecordingInput *input = openDrawing();
    ASSERT_NE(input, nullptr);
    // The second click turns the button off again and still posts: the command goes out whichever
    // state the click leads to.
    grid->click();
    EXPECT_FALSE(grid->isChecked());
    ASSERT_EQ(input->posts.size(), 1u);
    const StatusPost &posted = input->posts.front();
    EXPECT_EQ(posted.text, L"'GRID_STB");
    EXPECT_EQ(posted.count, 10);
    // The record posted with a typed text carries no event data, so its bytes are compared with a
    // zeroed one.
    const TavoCoreUIO::InputEvent zero{};
    EXPECT_EQ(std::memcmp(&posted.record, &zero, sizeof zero), 0);
}

TEST_F(PvStatusBarButtonTest, ALengthIsCutToTheCommandAndItsTerminator)
{
    TextRecordingInput *input = openDrawing();
    ASSERT_NE(input, nullptr);

    struct Case
    {
        int length;
        // Traced for the 9-character command: 4096 is cut to 10, the text and its NUL; 3 stays 3
        // and goes out without a terminator; 0 is still posted, as an empty text; -1 posts
        // nothing.
        int posted; // -1: nothing
        const wchar_t *text;
    } const cases[] = {
            {10, 10, L"'GRID_STB"}, {4096, 10, L"'GRID_STB"}, {3, 3, L"'GR"}, {0, 0, L""},
            {-1, -1, nullptr},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.length);
        input->posts.clear();
        // Called directly and not through a click, so that the length can differ from the one the
        // button holds.
        buttons.at(0)->InvokeInternalCmd(QStringLiteral("'GRID_STB"), c.length);
        if (c.posted < 0) {
            EXPECT_TRUE(input->posts.empty());
            continue;
        }
        ASSERT_EQ(input->posts.size(), 1u);
        EXPECT_EQ(input->posts.front().count, c.posted);
        EXPECT_EQ(input->posts.front().text, c.text);
    }
}

} // namespace
