// The application object of the painting tests.

#include "PvGrQtRenderTestSupport.h"

#include "PvGrQtTestApp.h"

#include <gtest/gtest.h>

namespace {

class PvGrQtAppEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { pvGrEnsureQtApp(); }
};

const auto *const g_grQtEnvironment = ::testing::AddGlobalTestEnvironment(new PvGrQtAppEnvironment);

} // namespace
