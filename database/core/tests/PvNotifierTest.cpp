#include "PvNotifier.h"

#include <gtest/gtest.h>

namespace {

class CountingNotifier : public PvNotifier
{
public:
    void notify() override { ++calls; }

    int calls = 0;
};

} // namespace

TEST(PvNotifier, SendDeliversOnceAndIgnoresNull)
{
    CountingNotifier notifier;
    PvNotifier::send(&notifier);
    EXPECT_EQ(notifier.calls, 1);
    PvNotifier::send(nullptr);
    EXPECT_EQ(notifier.returnFiber(), nullptr);
}

TEST(PvNotifier, FiberSwitchesFindNoEntryPoints)
{
    CountingNotifier notifier;
    notifier.switchIn(); // no fiber can be created, so nothing is delivered
    EXPECT_EQ(notifier.calls, 0);
    notifier.switchOut(); // delivered; the switch back is left out
    EXPECT_EQ(notifier.calls, 1);
}
