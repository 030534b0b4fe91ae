/*
 * Tests the record of application-wide variables twice: as a plain local object, and through a
 * KtDbHeaderVar built on a null database. The header has no storage of its own for these
 * variables, so what it returns depends on the host installed in the global s_pServices. One test
 * therefore runs with no host and another puts a fake host in place for its own scope.
 */
#include "KtDbAppSystemVariables.h"

#include "KtDbHeaderVar.h"
#include "KtDbHostApplicationServices.h"
#include "KtRxModuleGlobal.h"

#include <gtest/gtest.h>

namespace {

// A host installed for the lifetime of the object; it owns the application's record.
class AppVarsFakeHost : public KtDbHostApplicationServices
{
public:
    // The host being replaced is kept so the destructor can put it back. Instances must be
    // destroyed in the reverse order of their creation, or s_pServices ends up pointing at a host
    // that is gone.
    AppVarsFakeHost() : m_previous(s_pServices) { s_pServices = this; }

    ~AppVarsFakeHost() override { s_pServices = m_previous; }

    Tavo::ErrorStatus findFile(wchar_t *, int, const wchar_t *, KtDbDatabase *,
                               FindFileHint) override
    {
        return Tavo::eFileNotFound;
    }

    KtDbAppSystemVariables &vars() { return *appSystemVariables(); }

private:
    KtDbHostApplicationServices *m_previous;
};

} // namespace

TEST(KtDbAppSystemVariables, StartValuesAndPlainStores)
{
    KtDbAppSystemVariables vars;
    EXPECT_FALSE(vars.attdia);
    EXPECT_TRUE(vars.attreq);
    EXPECT_FALSE(vars.blipmode);
    EXPECT_EQ(vars.delobj, 1);
    EXPECT_EQ(vars.coords, 1);
    EXPECT_EQ(vars.dragmode, 2);
    EXPECT_EQ(vars.osmode, 0);
    EXPECT_EQ(vars.pickstyle, 1);
    EXPECT_EQ(vars.lwdefault, 25);
    EXPECT_TRUE(vars.hpassoc);
    EXPECT_EQ(vars.cursorsize, 5);

    // No range check, with or without undo asked for.
    EXPECT_EQ(vars.setOsmode(7, true), Tavo::eOk);
    EXPECT_EQ(vars.osmode, 7);
    EXPECT_EQ(vars.setCursorsize(-4, false), Tavo::eOk);
    EXPECT_EQ(vars.cursorsize, -4);
    EXPECT_EQ(vars.setLwdefault(KtDb::kLnWtByBlock, true), Tavo::eOk);
    EXPECT_EQ(vars.lwdefault, -2);
    EXPECT_EQ(vars.setAttreq(false, true), Tavo::eOk);
    EXPECT_FALSE(vars.attreq);
}

TEST(KtDbAppSystemVariables, HeaderWithoutHostReadsZeroAndIgnoresChanges)
{
    // The zeros expected below depend on there being no host, so a host left behind by another
    // test stops this one here.
    ASSERT_EQ(s_pServices, nullptr);
    KtDbHeaderVar header(nullptr);
    EXPECT_EQ(header.setCoords(3), Tavo::eOk);
    EXPECT_EQ(header.setAttreq(true), Tavo::eOk);
    EXPECT_EQ(header._setOsmode(5), Tavo::eOk);
    // The setters reported eOk but stored nothing: coords reads 0, which is neither the 3 just set
    // nor the start value 1 of a record.
    EXPECT_EQ(header.coords(), 0);
    EXPECT_FALSE(header.attreq());
    EXPECT_EQ(header.osmode(), 0);
    EXPECT_EQ(header.dragmode(), 0);
}

TEST(KtDbAppSystemVariables, HeaderForwardsToTheHostsRecord)
{
    AppVarsFakeHost host;
    KtDbHeaderVar header(nullptr);
    EXPECT_EQ(header.osmode(), 0);
    // An osmode of 0 would also be read without a host; 2 here and true for attreq can come only
    // from a record.
    EXPECT_EQ(header.dragmode(), 2);
    EXPECT_TRUE(header.attreq());

    EXPECT_EQ(header.setCoords(2), Tavo::eOk);
    EXPECT_EQ(header._setOsmode(33), Tavo::eOk);
    EXPECT_EQ(header.setBlipmode(true), Tavo::eOk);
    // Reading the host's record directly shows that the setters reached it and did not just change
    // something inside the header.
    EXPECT_EQ(host.vars().coords, 2);
    EXPECT_EQ(host.vars().osmode, 33);
    EXPECT_TRUE(host.vars().blipmode);
    EXPECT_TRUE(header.blipmode());
}
