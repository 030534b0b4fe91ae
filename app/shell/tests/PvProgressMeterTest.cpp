// The progress meter: its step, its limit and the shared dialog it drives.

#include "PvProgressMeter.h"

#include "KtEdFlatFunctions.h"

#include <QProgressDialog>
#include <QPushButton>

#include <gtest/gtest.h>

#include "CTavoDwgDoc.h"
#include "CTavoMainFrame.h"

namespace {

/// An application object with a main frame, so that the meter may show its dialog.
class MeterTestApp : public CTavoApp, public ITavoAppInterface
{
public:
    MeterTestApp() { SetTavoAppInternal(this); }

    ~MeterTestApp() override { SetTavoAppInternal(nullptr); }

    ITavoAppInterface *GetTavoAppInterface() const override
    {
        return const_cast<MeterTestApp *>(this);
    }

    CTavoMainFrame *GetTavoMainFrame() const override { return &frame; }

    mutable CTavoMainFrame frame;
};

} // namespace

TEST(PvProgressMeter, StepFollowsTheLimit)
{
    struct Case
    {
        const char *name;
        int limit;
        int step;
    };

    const Case cases[] = {
            {"below 32", 31, 1},
            {"the default 100", 100, 3},
            {"64", 64, 2},
            {"a million is capped", 1000000, 8192},
            {"a limit of 1 keeps 100", 1, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvProgressMeter meter;
        meter.setLimit(c.limit);
        meter.start(L"Loading");
        EXPECT_EQ(meter.step(), c.step);
        meter.stop();
    }
}

TEST(PvProgressMeter, NoDialogWithoutAMainFrame)
{
    PvProgressMeter meter;
    EXPECT_EQ(meter.setStatusBarProgressMeterPos(50), -1);
    EXPECT_EQ(newProgressDialog(), -1);
    meter.start(L"Loading");
    EXPECT_EQ(pvProgressDialog(), nullptr);
    EXPECT_EQ(meter.setStatusBarProgressMeterPos(50), -1);
    meter.meterProgress();
    meter.displayProgress();
    EXPECT_EQ(meter.position(), 3);
}

TEST(PvProgressMeter, DialogMovesEveryStepPlusTwoCalls)
{
    MeterTestApp app;
    PvProgressMeter meter;
    EXPECT_EQ(meter.setStatusBarProgressMeterPos(10), -1) << "before start";
    meter.start(L"Reading a drawing with a name long enough to be elided in the middle of its "
                L"label, since the dialog is at most 400 pixels wide");
    QProgressDialog *dialog = pvProgressDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Please Wait ..."));
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(dialog->maximum(), 100);
    // A small window with a title and nothing to press: the user cannot cancel a read.
    EXPECT_EQ(dialog->minimumDuration(), 3000);
    EXPECT_EQ(dialog->minimumWidth(), 300);
    EXPECT_EQ(dialog->maximumWidth(), 400);
    EXPECT_EQ(dialog->minimumHeight(), 60);
    EXPECT_EQ(dialog->maximumHeight(), 60);
    EXPECT_EQ(dialog->findChild<QPushButton *>(), nullptr);
    const Qt::WindowFlags hints = dialog->windowFlags() & ~Qt::WindowType_Mask;
    EXPECT_EQ(hints, Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    EXPECT_TRUE(dialog->labelText().contains(QChar(0x2026))) << "elided label";

    // Step 3: the fifth call moves the meter, then every fifth again.
    for (int i = 0; i < 4; ++i)
        meter.meterProgress();
    EXPECT_EQ(meter.position(), 0);
    meter.meterProgress();
    EXPECT_EQ(meter.position(), 3);
    EXPECT_EQ(dialog->value(), 3);
    for (int i = 0; i < 5; ++i)
        meter.meterProgress();
    EXPECT_EQ(meter.position(), 6);

    // A second meter shares the open dialog.
    PvProgressMeter second;
    second.start(L"Second");
    EXPECT_EQ(pvProgressDialog(), dialog);

    EXPECT_EQ(meter.setStatusBarProgressMeterPos(42), 0);
    EXPECT_EQ(dialog->value(), 42);

    // At the limit the dialog holds at 99.
    meter.setLimit(4);
    meter.displayProgress();
    EXPECT_EQ(dialog->value(), 99);

    meter.stop();
    EXPECT_EQ(pvProgressDialog(), nullptr);
    EXPECT_EQ(second.setStatusBarProgressMeterPos(1), -1);
}
