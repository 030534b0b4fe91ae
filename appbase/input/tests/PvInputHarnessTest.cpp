// The scripted input harness: records posted into a document's input object reach a request that
// runs on the document's command fiber.
#include <gtest/gtest.h>

TEST(PvInputHarness, Builds)
{
    SUCCEED();
}
