#include "PvSysvarAccess.h"
#include "PvSysvarTestSupport.h"
#include "PvSysvarValue.h"
#include "PvSysvarValueTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

/// A drawing, the name maps, an active document and a listener.
class PvSysvarHeaderValueTest : public PvSysvarWriteTest
{
protected:
    PvSysvarMapsScope maps;
    PvSysvarTestDrawing drawing;
};

} // namespace

TEST(PvSysvarHeaderValue, LtscaleNeedsADrawing)
{
    PvSysvarMapsScope maps;
    const PvSysvarLink *ltscale = tavoFindSysvarData(L"LTSCALE");
    ASSERT_NE(ltscale, nullptr);
    resbuf rb{};
    EXPECT_EQ(tavoGetSysvar(ltscale, &rb, true), RTERROR);
    PvSysvarTestDrawing drawing;
    ASSERT_EQ(tavoGetSysvar(ltscale, &rb, true), RTNORM);
    EXPECT_EQ(rb.restype, RTREAL);
    EXPECT_EQ(rb.resval.rreal, 1.0);
}

TEST_F(PvSysvarHeaderValueTest, HeaderVariablesReadAndWriteByTheRowsType)
{
    const PvSysvarLink *angbase = tavoFindSysvarData(L"ANGBASE");
    ASSERT_NE(angbase, nullptr);
    ASSERT_EQ(angbase->type, RTANG);
    resbuf rb{};
    ASSERT_EQ(tavoGetSysvar(angbase, &rb, true), RTNORM);
    EXPECT_EQ(rb.restype, RTREAL);

    const PvSysvarLink *ltscale = tavoFindSysvarData(L"LTSCALE");
    ASSERT_NE(ltscale, nullptr);
    const resbuf zero = sysvarTestReal(0.0);
    EXPECT_EQ(tavoSetSysvar(ltscale, &zero), RTERROR);
    const resbuf tiny = sysvarTestReal(1e-100);
    EXPECT_EQ(tavoSetSysvar(ltscale, &tiny), RTNORM);
    ASSERT_EQ(tavoGetSysvar(ltscale, &rb, true), RTNORM);
    EXPECT_EQ(rb.resval.rreal, 1e-100);
}

TEST_F(PvSysvarHeaderValueTest, AngdirTakesAWholeRealAndRefusesAFraction)
{
    const PvSysvarLink *angdir = tavoFindSysvarData(L"ANGDIR");
    ASSERT_NE(angdir, nullptr);
    const resbuf one = sysvarTestReal(1.0);
    ASSERT_EQ(tavoSetSysvar(angdir, &one), RTNORM);
    resbuf rb{};
    ASSERT_EQ(tavoGetSysvar(angdir, &rb, true), RTNORM);
    EXPECT_EQ(rb.restype, RTSHORT);
    EXPECT_EQ(rb.resval.rint, 1);

    recorder.events.clear();
    const int recordsBefore = int(pvTestUndoRecordTypes(doc.undo).size());
    const resbuf half = sysvarTestReal(0.5);
    EXPECT_EQ(tavoSetSysvar(angdir, &half), RTERROR);
    EXPECT_EQ(int(pvTestUndoRecordTypes(doc.undo).size()), recordsBefore);
    EXPECT_TRUE(recorder.events.empty());
    ASSERT_EQ(tavoGetSysvar(angdir, &rb, true), RTNORM);
    EXPECT_EQ(rb.resval.rint, 1);
}

TEST_F(PvSysvarHeaderValueTest, ASixteenBitVariableRefusesFortyThousandAndStoresFive)
{
    // SURFU lives in the drawing header.
    const PvSysvarLink *surfu = tavoFindSysvarData(L"SURFU");
    ASSERT_NE(surfu, nullptr);
    const resbuf tooBig = sysvarTestLong(40000);
    EXPECT_EQ(tavoSetSysvar(surfu, &tooBig), RTERROR);
    const resbuf five = sysvarTestLong(5);
    ASSERT_EQ(tavoSetSysvar(surfu, &five), RTNORM);
    resbuf rb{};
    ASSERT_EQ(tavoGetSysvar(surfu, &rb, true), RTNORM);
    EXPECT_EQ(rb.restype, RTSHORT);
    EXPECT_EQ(rb.resval.rint, 5);
}

TEST(PvSysvarHeaderValue, RegistryVariablesAnswerFalseForNamesTheMapLacks)
{
    PvSysvarMapsScope maps;
    resbuf rb = sysvarTestShort(1);
    EXPECT_FALSE(tavoGetRegVarValue(L"NOSUCHREGVAR", &rb));
    EXPECT_FALSE(tavoSetRegVarValue(L"NOSUCHREGVAR", &rb));
    EXPECT_FALSE(tavoGetRegVarValue(nullptr, &rb));
    EXPECT_FALSE(tavoGetRegVarValue(L"PICKBOX", nullptr));
}
