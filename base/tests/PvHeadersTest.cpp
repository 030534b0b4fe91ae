// Every public header of the base library in one translation unit, so that two headers which
// clash (a macro, a type defined twice, a definition that breaks the one-definition rule once a
// second test file includes it too) fail the build. One translation unit cannot tell whether a
// header stands alone; that needs the header compiled as the only include of a file.
#include "KtArray.h"
#include "KtCodePage.h"
#include "PvAnsiTextIterator.h"
#include "PvAssert.h"
#include "PvCharMapper.h"
#include "PvCharOp.h"
#include "PvCharType.h"
#include "PvCodePage.h"
#include "PvCrtShims.h"
#include "PvException.h"
#include "PvFileStreamBuf.h"
#include "PvFileSystem.h"
#include "PvFlatMemBuf.h"
#include "PvFormat.h"
#include "PvHeap.h"
#include "PvPathMaker.h"
#include "PvRealText.h"
#include "PvScan.h"
#include "PvStreamBuf.h"
#include "PvStringA.h"
#include "PvUnits.h"
#include "PvVector.h"
#include "TavoErrorStatus.h"

#include <gtest/gtest.h>

#include "CMapStringToPtr.h"
#include "CMapStringToString.h"
#include "CPlex.h"
#include "CStdStr.h"
#include "CStringArray.h"
#include "CStringList.h"

TEST(PvHeaders, AllPublicHeadersCompileTogether)
{
    // The check is the compilation above; the shared empty string is the one static that every
    // user of the headers reaches through an inline member, so touch it across the library edge.
    EXPECT_EQ(PvStringA().c_str(), PvStringA::kEmptyStr);
}
