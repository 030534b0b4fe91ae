// The members of the host services that the database library defines: construction, the
// runtime class, globals, the font substitute search and the password cache.
#include "KtDbHostApplicationServices.h"

#include "KtDbAppSystemVariables.h"
#include "KtDbDatabase.h"
#include "KtDbGlobals.h"
#include "KtPwdCacheImp.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvCrtShims.h"
#include "TavoMemory.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Finds only `known` and records every hint it is asked with.
class FontSearchHost : public KtDbHostApplicationServices
{
public:
    Tavo::ErrorStatus findFile(wchar_t *buffer, int bufferLength, const wchar_t *fileName,
                               KtDbDatabase *, FindFileHint hint) override
    {
        hints.push_back(hint);
        if (!fileName || std::wcscmp(fileName, L"txt.shx") != 0)
            return Tavo::eFileNotFound;
        EXPECT_EQ(bufferLength, 259);
        std::wcscpy(buffer, known);
        return Tavo::eOk;
    }

    const wchar_t *known = L"/fonts/txt.shx";
    std::vector<FindFileHint> hints;
};

struct HostSvcRegistered
{
    explicit HostSvcRegistered(KtDbHostApplicationServices *host)
    {
        (void)ktdbSetHostApplicationServices(host);
    }

    ~HostSvcRegistered() { (void)ktdbSetHostApplicationServices(nullptr); }
};

} // namespace

TEST(KtDbHostApplicationServices, NewServicesOwnTheirRecords)
{
    FontSearchHost host;
    KtDbAppSystemVariables *vars = host.appSystemVariables();
    ASSERT_NE(vars, nullptr);
    EXPECT_FALSE(vars->attdia);
    EXPECT_TRUE(vars->attreq);
    EXPECT_EQ(vars->delobj, 1);
    EXPECT_EQ(vars->dragmode, 2);
    EXPECT_EQ(vars->osmode, 0);
    EXPECT_EQ(vars->lwdefault, 25);
    EXPECT_EQ(vars->cursorsize, 5);
    // The code page nearest the locale, never the UTF-16 one: new drawings take it.
    EXPECT_EQ(host.systemCodePage(), _getDefaultSystemCodePage());
    EXPECT_NE(host.systemCodePage(), CPID_ANSI_1200);
    host.setSystemCodePage(CPID_ANSI_1250);
    EXPECT_EQ(host.systemCodePage(), CPID_ANSI_1250);

    ASSERT_NE(host.passwordCache(), nullptr);
    std::unique_ptr<KtPwdIterator> it(host.passwordCache()->newIterator());
    EXPECT_TRUE(it->done());
    // Each object has its own records.
    FontSearchHost other;
    EXPECT_NE(other.appSystemVariables(), vars);
    EXPECT_NE(other.passwordCache(), host.passwordCache());
}

TEST(KtDbHostApplicationServices, RuntimeClass)
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    KtRxClass *cls = KtDbHostApplicationServices::rxInit();
    ktrxBuildClassHierarchy();
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(KtDbHostApplicationServices::rxInit(), cls);
    EXPECT_EQ(KtDbHostApplicationServices::desc(), cls);
    EXPECT_STREQ(cls->name(), L"AcDbHostApplicationServices");
    ASSERT_NE(cls->myParent(), nullptr);
    EXPECT_STREQ(cls->myParent()->name(), L"VuRuVuvuvu");
    EXPECT_EQ(cls->create(), nullptr); // abstract: the host supplies findFile

    FontSearchHost host;
    EXPECT_EQ(host.isA(), cls);
    EXPECT_EQ(KtDbHostApplicationServices::cast(&host), &host);
}

TEST(KtDbHostApplicationServices, WorkingGlobalsAndProgressMeter)
{
    FontSearchHost host;
    std::unique_ptr<KtDbGlobals> created(host.createWorkingGlobals());
    ASSERT_NE(created, nullptr);
    EXPECT_NE(created.get(), getDefaultGlobals());
    EXPECT_TRUE(created->modelSpaceBlockId().isNull());
    EXPECT_TRUE(created->paperSpaceBlockId().isNull());
    EXPECT_EQ(created->progressMeter(), nullptr);

    KtDbHostApplicationProgressMeter meter;
    // Without services, and with services that have no working set, the default set takes it.
    host.setWorkingProgressMeter(&meter);
    EXPECT_EQ(getDefaultGlobals()->progressMeter(), &meter);
    host.setWorkingProgressMeter(nullptr);
    {
        HostSvcRegistered registered(&host);
        host.setWorkingGlobals(created.get());
        host.setWorkingProgressMeter(&meter);
        EXPECT_EQ(created->progressMeter(), &meter);
        EXPECT_EQ(getDefaultGlobals()->progressMeter(), nullptr);
        host.setWorkingGlobals(nullptr);
    }

    // The working database is stored as given; null clears it.
    auto *db = reinterpret_cast<KtDbDatabase *>(&meter);
    host.setWorkingDatabase(db);
    EXPECT_EQ(host.workingDatabase(), db);
    host.setWorkingDatabase(nullptr);
    EXPECT_EQ(host.workingDatabase(), nullptr);
}

TEST(KtDbHostApplicationServices, SubstituteFontSearchesByFontType)
{
    const struct
    {
        int fontType;
        KtDbHostApplicationServices::FindFileHint hint;
    } cases[] = {{0, KtDbHostApplicationServices::kFontFile},
                 {1, KtDbHostApplicationServices::kFontFile},
                 {2, KtDbHostApplicationServices::kCompiledShapeFile},
                 {3, KtDbHostApplicationServices::kCompiledShapeFile}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.fontType);
        FontSearchHost host;
        wchar_t missing[] = L"nofont.shx";
        wchar_t *name = missing;
        EXPECT_FALSE(host.getSubstituteFont(&name, L"Standard", c.fontType, 0));
        EXPECT_EQ(name, missing);
        ASSERT_EQ(host.hints.size(), 1u);
        EXPECT_EQ(host.hints[0], c.hint);
    }

    FontSearchHost host;
    wchar_t original[] = L"txt.shx";
    wchar_t *name = original;
    ASSERT_TRUE(host.getSubstituteFont(&name, L"Standard", 2, 0));
    ASSERT_NE(name, original);
    EXPECT_STREQ(name, L"/fonts/txt.shx");
    EXPECT_STREQ(original, L"txt.shx");
    void *copy = name;
    ktutDelBuffer(copy);
}

TEST(KtPwdCache, KeepsEveryPasswordInOrder)
{
    KtPwdCacheImp cache;
    cache.add(L"secret");
    cache.add(L"secret");
    cache.add(L"other");
    EXPECT_EQ(cache.passwords().length(), 3);

    std::unique_ptr<KtPwdIterator> it(cache.newIterator());
    std::vector<std::wstring> seen;
    for (; !it->done(); it->next()) {
        KtString password;
        it->get(password);
        seen.emplace_back(password.kwszPtr());
    }
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"secret", L"secret", L"other"}));
    KtString untouched(L"keep");
    it->get(untouched);
    EXPECT_STREQ(untouched.kwszPtr(), L"keep");

    // A copy of the list keeps its entries when the cache grows.
    const PvVector<KtString> before = cache.passwords();
    cache.add(L"third");
    EXPECT_EQ(before.length(), 3);
    EXPECT_EQ(cache.passwords().length(), 4);
}
