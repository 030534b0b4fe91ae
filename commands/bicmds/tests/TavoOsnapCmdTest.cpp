// OSNAP on a real X server: the command runs on a document's command fiber, its drafting-settings
// dialog comes up modally, and the boxes and buttons are clicked as a person clicks them; OSMODE
// and AUTOSNAP are read back afterwards.

#include "KtEdFlatFunctions.h"
#include "PvInputHarness.h"
#include "PvWhenModal.h"
#include "PvXServerTestMain.h"
#include "TavoImpBuildInCommandContext.h"
#include "TavoMPCmds.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The labels as the dialog shows them.
const QString kSnapOn = QStringLiteral("Object Snap &On");
// The ampersand marks the keyboard mnemonic. QAbstractButton::text() returns it with the label, so
// these constants must carry it in the same place or the lookup in button() finds nothing.
const QString kTracking = QStringLiteral("Object Snap Trac&king On");
const QString kIntersection = QStringLiteral("&Intersection");
const QString kDefault = QStringLiteral("De&fault");
const QString kApparent = QStringLiteral("&Apparent Intersect");
const QString kSelectAll = QStringLiteral("Select All");
const QString kClearAll = QStringLiteral("Clear All");
const QString kOk = QStringLiteral("OK");
const QString kCancel = QStringLiteral("Cancel");

// Searches the whole widget tree below the dialog and takes the first exact match of the label.
// Gives null when no button carries it, which click() turns into a test failure naming the label.
QAbstractButton *button(QWidget *dialog, const QString &label)
{
    for (QAbstractButton *candidate : dialog->findChildren<QAbstractButton *>())
        if (candidate->text() == label)
            return candidate;
    return nullptr;
}

class TavoOsnapCmdTest : public PvInputHarness
{
protected:
    // The display is checked before the base class sets up, because GTEST_SKIP returns at once:
    // without an X server no harness is started, and the test is reported as skipped with the
    // server's error as the reason.
    void SetUp() override
    {
        if (PvSuiteXServer::display().isEmpty())
            GTEST_SKIP() << PvSuiteXServer::error();
        PvInputHarness::SetUp();
    }

    static void setShort(const wchar_t *name, short value)
    {
        // Zeroed first, so that the fields not set below, such as the link to a next buffer, hold
        // no stray values.
        resbuf buffer{};
        buffer.restype = RTSHORT;
        buffer.resval.rint = value;
        ASSERT_EQ(ktedSetVar(name, &buffer), RTNORMAL) << value;
    }

    static short getShort(const wchar_t *name)
    {
        // No case expects -1, so a read that delivers nothing cannot pass for a stored value.
        short value = -1;
        EXPECT_TRUE(tavoGetShortSysvar(name, value));
        return value;
    }

    /// Runs OSNAP on the document's fiber; act meets its dialog once it is shown. Whether the
    /// command ended.
    bool runOsnap(const std::function<void(QDialog *)> &act)
    {
        // Arranged before the command starts, because the dialog's modal loop keeps execute() from
        // returning until the dialog closes. The callback holds its own copy of act.
        pvWhenModal([act](QWidget *modal) {
            auto *dialog = qobject_cast<QDialog *>(modal);
            ASSERT_NE(dialog, nullptr);
            // Clicks need a window that is really on the screen, so act waits for the exposure; a
            // timeout fails the test.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
            act(dialog);
            // Whatever the test did, the dialog goes: a dialog left open would hold the fiber.
            if (dialog->isVisible())
                dialog->reject();
        });
        // Reset on each run, so that a command that never returns is not taken for the 0 of the
        // run before.
        status = -1;
        start([this] {
            // The command context is built inside the fiber's function and wraps the harness's
            // context; it and the command live until execute() returns.
            TavoImpBuildInCommandContext commandContext(context);
            TavoOsnapCmd osnap;
            status = osnap.execute(&commandContext);
        });
        return finished();
    }

    // Clicks the button with this label through a real mouse event instead of calling its slot, so
    // a hidden button fails here. The point lies 8 pixels from the left edge at most: a control
    // 200 wide is hit at 8, one 10 wide at 5.
    static void click(QWidget *dialog, const QString &label)
    {
        QAbstractButton *target = button(dialog, label);
        ASSERT_NE(target, nullptr) << label.toStdString();
        ASSERT_TRUE(target->isVisible()) << label.toStdString();
        // On the box or the circle, where a hand aims: a stretched control takes no click far
        // right of its label.
        const QPoint at(std::min(8, target->width() / 2), target->height() / 2);
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
    }

    int status = 0;
};

} // namespace

// Each case sets both variables, clicks its labels in order, closes the dialog and compares what
// is stored. OSMODE 16384 means the snaps are off, and 1 to 512 together make 1023.
TEST_F(TavoOsnapCmdTest, OkWritesWhatTheBoxesShowAndCancelNothing)
{
    const struct
    {
        const char *name;
        short osmode;
        short autosnap;
        std::vector<QString> clicks;
        QString closedBy;
        // Worked from the start value: Select All on 0 gives 1023 - 32 = 991, since 32 also needs
        // Default, while starting from 32 gives the full 1023. Clear All on 17407, which is 16384
        // + 1023, leaves 16384.
        short osmodeAfter;
        // Tracking is the bit 16 of AUTOSNAP: unchecking it turns 63 into 47 and leaves the other
        // bits as they were.
        short autosnapAfter;
    } cases[] = {
            {"Select All from nothing leaves Intersection's 32 to Default",
             0,
             0,
             {kSelectAll},
             kOk,
             991,
             0},
            {"Select All with Intersection shown", 32, 0, {kSelectAll}, kOk, 1023, 0},
            {"Clear All keeps the snaps switched off", 17407, 0, {kClearAll}, kOk, 16384, 0},
            {"tracking unchecked keeps the other AUTOSNAP bits", 0, 63, {kTracking}, kOk, 0, 47},
            {"OK as shown keeps every bit no box stands for",
             1024 | 4096 | 8192 | 4,
             39,
             {},
             kOk,
             1024 | 4096 | 8192 | 4,
             39},
            {"switching the snaps on clears 16384 and keeps the modes",
             16384 | 3,
             0,
             {kSnapOn},
             kOk,
             3,
             0},
            {"Cancel writes nothing", 5, 63, {kSelectAll, kTracking, kSnapOn}, kCancel, 5, 63},
            // The extended intersection has no box: OK without a change must keep it.
            {"OK as shown keeps the extended intersection", 2048, 0, {}, kOk, 2048, 0},
            {"OK as shown keeps 32 with the extended intersection", 2080, 0, {}, kOk, 2080, 0},
            {"Intersection unchecked clears 32", 32 | 1, 0, {kIntersection}, kOk, 1, 0},
            {"Intersection with Default replaces the extended intersection",
             2048,
             0,
             {kIntersection, kDefault},
             kOk,
             32,
             0},
            {"Intersection without Default sets nothing", 0, 0, {kIntersection}, kOk, 0, 0},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one document, so both variables are set anew for each; otherwise a case
        // would start from the result of the one before.
        setShort(L"OSMODE", c.osmode);
        setShort(L"AUTOSNAP", c.autosnap);
        bool closed = false;
        ASSERT_TRUE(runOsnap([&](QDialog *dialog) {
            for (const QString &label : c.clicks)
                click(dialog, label);
            click(dialog, c.closedBy);
            // Taken inside the callback, before runOsnap rejects a dialog that is still visible;
            // read later, a button that closes nothing would go unnoticed.
            closed = !dialog->isVisible();
        }));
        EXPECT_TRUE(closed) << c.closedBy.toStdString() << " closes the dialog";
        // The command returns 0 for OK and Cancel alike, so the variables alone tell them apart.
        EXPECT_EQ(status, 0);
        EXPECT_EQ(getShort(L"OSMODE"), c.osmodeAfter);
        EXPECT_EQ(getShort(L"AUTOSNAP"), c.autosnapAfter);
    }
}

// Reads the state of the buttons while the dialog is up and compares it after the command has
// ended. Object Snap On is the inverse of a bit: it is checked for OSMODE 0 and unchecked for 2080
// + 16384 = 18464.
TEST_F(TavoOsnapCmdTest, TheDialogShowsTheVariablesAndEscapeWritesNothing)
{
    const struct
    {
        const char *name;
        short osmode;
        short autosnap;
        std::vector<QString> checked;
        // This list and the next cover just Default and Apparent Intersect. They are compared
        // unsorted, so they must name the two in the order in which the dialog's children are
        // found.
        std::vector<QString> enabled;
        std::vector<QString> disabled;
    } cases[] = {
            {"nothing set: only the snaps are on", 0, 0, {kSnapOn}, {}, {kDefault, kApparent}},
            {"Intersection with Default",
             32,
             16,
             {kSnapOn, kTracking, kIntersection, kDefault},
             {kDefault},
             {kApparent}},
            // Default keeps the mark it got from 32 but cannot be chosen.
            {"the extended intersection unchecks Intersection",
             2080 | 16384,
             0,
             {kDefault},
             {},
             {kDefault, kApparent}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setShort(L"OSMODE", c.osmode);
        setShort(L"AUTOSNAP", c.autosnap);
        std::vector<QString> seenChecked;
        std::vector<QString> seenEnabled;
        std::vector<QString> seenDisabled;
        QStringList tabs;
        ASSERT_TRUE(runOsnap([&](QDialog *dialog) {
            // Without a tab widget the list stays empty and the comparison with the single
            // expected tab fails.
            if (auto *tabWidget = dialog->findChild<QTabWidget *>())
                for (int i = 0; i < tabWidget->count(); ++i)
                    tabs << tabWidget->tabText(i);
            for (QAbstractButton *b : dialog->findChildren<QAbstractButton *>()) {
                // Push buttons such as OK are not checkable and drop out here, leaving the boxes
                // that carry a mark.
                if (b->isCheckable() && b->isChecked())
                    seenChecked.push_back(b->text());
                if (b->text() == kDefault || b->text() == kApparent)
                    (b->isEnabled() ? seenEnabled : seenDisabled).push_back(b->text());
            }
            // Escape rejects a QDialog, so the command ends as with Cancel and both variables must
            // keep their start values.
            QTest::keyClick(dialog, Qt::Key_Escape);
        }));
        // The order in which the children are found does not matter for the marks, so both sides
        // are sorted before they are compared.
        std::sort(seenChecked.begin(), seenChecked.end());
        std::vector<QString> checked = c.checked;
        std::sort(checked.begin(), checked.end());
        EXPECT_EQ(seenChecked, checked);
        EXPECT_EQ(seenEnabled, c.enabled);
        EXPECT_EQ(seenDisabled, c.disabled);
        EXPECT_EQ(tabs, QStringList{QStringLiteral("Object Snap")});
        EXPECT_EQ(getShort(L"OSMODE"), c.osmode);
        EXPECT_EQ(getShort(L"AUTOSNAP"), c.autosnap);
    }
}

int main(int argc, char **argv)
{
    // Static, so the name stays valid for anything that still reads it while the program exits.
    static char name[] = "TavoOsnapCmdTest";
    return pvXServerTestMain(argc, argv, name);
}
