// The umbrella header pulls every public header of the base library into one translation unit, so
// that two headers which clash (a macro, a type defined twice, a definition that breaks the
// one-definition rule once a second test file includes it too) fail the build. Whether each header
// stands alone is checked by the build itself, one generated file per header.
#include "PvOsBase.h"

#include <gtest/gtest.h>

TEST(PvHeaders, AllPublicHeadersCompileTogether)
{
    // The check is the compilation above; the shared empty string is the one static that every
    // user of the headers reaches through an inline member, so touch it across the library edge.
    EXPECT_EQ(PvStringA().c_str(), PvStringA::kEmptyStr);
}
