/*
 * Runs three id checks of the validator, for block, text style and linetype, through one table of
 * cases, so that each kind of id meets the same expectations. A null id and a live stub belonging
 * to no database pass, while a freed stub gives the error particular to the check. The last test
 * goes through the dimension style setters instead, where a refused id must leave the stored one
 * as it was.
 */
#include "KtSysVarValidator.h"

#include "KtDbDimStyleInfo.h"
#include "KtDbHandleTable.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using ValidatorCheck = std::function<Tavo::ErrorStatus(KtSysVarValidator<KtDbHardPointerId> &)>;

struct ValidatorCase
{
    const char *name;
    ValidatorCheck check;
    // Differs per check, so a case wired to the wrong validator method fails on the freed stub.
    Tavo::ErrorStatus invalidIdStatus;
};

const ValidatorCase kValidatorCases[] = {
        {"block", [](auto &v) { return v.ValidateDimBlock(); }, Tavo::eInvalidBlockName},
        {"text style", [](auto &v) { return v.ValidateTextStyle(false); }, Tavo::eInvalidTextStyle},
        {"linetype", [](auto &v) { return v.ValidateLinetype(true); }, Tavo::eUndefinedLineType},
};

} // namespace

TEST(KtSysVarValidator, NullIdPassesWithoutStatus)
{
    for (const ValidatorCase &c : kValidatorCases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, because status is kept in the validator and could otherwise
        // carry over from the case before.
        KtSysVarValidator<KtDbHardPointerId> validator(nullptr, L"Dim\"blk\"", KtDbHardPointerId());
        EXPECT_EQ(c.check(validator), Tavo::eOk);
        EXPECT_EQ(validator.status, Tavo::eOk);
    }
}

TEST(KtSysVarValidator, FreeStubGivesTheCheckOwnStatus)
{
    KtDbHandleTable table(nullptr);
    KtDbHandle handle;
    KtDbStub *stub = table.allocStub(handle);
    ASSERT_NE(stub, nullptr);
    table.freeStub(stub);
    for (const ValidatorCase &c : kValidatorCases) {
        SCOPED_TRACE(c.name);
        KtSysVarValidator<KtDbHardPointerId> validator(nullptr, L"Dim\"x\"",
                                                       KtDbHardPointerId(stub));
        EXPECT_EQ(c.check(validator), c.invalidIdStatus);
        EXPECT_EQ(validator.status, c.invalidIdStatus);
    }
}

TEST(KtSysVarValidator, IdWithoutDatabasePasses)
{
    KtDbHandleTable table(nullptr);
    KtDbHandle handle;
    KtDbStub *stub = table.allocStub(handle);
    // A null stub would make a null id, which passes anyway, and the test would then prove nothing
    // about live stubs.
    ASSERT_NE(stub, nullptr);
    for (const ValidatorCase &c : kValidatorCases) {
        SCOPED_TRACE(c.name);
        KtSysVarValidator<KtDbHardPointerId> validator(nullptr, L"Dim\"x\"",
                                                       KtDbHardPointerId(stub));
        EXPECT_EQ(c.check(validator), Tavo::eOk);
        EXPECT_EQ(validator.status, Tavo::eOk);
    }
}

TEST(KtSysVarValidator, IdSettersStoreOnlyWhatPasses)
{
    KtDbHandleTable table(nullptr);
    KtDbHandle handle;
    KtDbStub *live = table.allocStub(handle);
    // Allocated before anything is freed, so the two ids cannot share a stub.
    KtDbStub *freed = table.allocStub(handle);
    ASSERT_NE(live, nullptr);
    ASSERT_NE(freed, nullptr);
    table.freeStub(freed);

    KtDbDimStyleInfo info;
    EXPECT_EQ(info.setDimldrblk(KtDbHardPointerId(live)), Tavo::eOk);
    EXPECT_EQ(info.dimldrblk(), KtDbHardPointerId(live));
    EXPECT_EQ(info.setDimldrblk(KtDbHardPointerId(freed)), Tavo::eInvalidBlockName);
    // Still the live id from the first call: the refused one did not overwrite it.
    EXPECT_EQ(info.dimldrblk(), KtDbHardPointerId(live));
    EXPECT_EQ(info.setDimtxsty(KtDbHardPointerId(freed)), Tavo::eInvalidTextStyle);
    EXPECT_EQ(info.setDimltex2(KtDbHardPointerId(freed)), Tavo::eUndefinedLineType);
    EXPECT_TRUE(info.dimltex2().isNull());
}
