/*
 * Checks the lookup tables of the system variables: the table found by name in any case, the
 * header map found by exact name, and the getter and setter pairs the latter holds. The maps exist
 * just while a PvSysvarMapsScope lives; outside it lookups give null and counts give 0. Found rows
 * are compared by address with the static arrays they come from. The pairs are then called
 * directly with a resbuf and act on the working database, which a PvSysvarTestDrawing supplies
 * from the point where it is declared.
 */
#include "PvSysvarAccess.h"
#include "PvSysvarTestSupport.h"
#include "PvSysvarViewTestSupport.h"
#include "PvTestActiveDocument.h"
#include "TavoInputStringIndexer.h"
#include "TavoNameToRegVarLink.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <set>
#include <string>

namespace {

// The header variables whose rows have accessors of their own: in the header map, but the table
// never sends them through it.
const std::set<std::wstring> kShadowedHeaderNames = {
        L"ANGBASE",   L"FRONTZ",   L"GRIDUNIT",  L"HALOGAP",   L"LENSLENGTH",
        L"LWDISPLAY", L"TILEMODE", L"UCSFOLLOW", L"UCSICON",   L"UCSORG",
        L"UCSXDIR",   L"UCSYDIR",  L"VIEWSIZE",  L"VIEWTWIST", L"SKPOLY"};

} // namespace

TEST(TavoNameToSysvarLink, LookupsOnlyBetweenStartUpAndShutDown)
{
    // Drops maps that earlier code in the same process may have left, so the null results below do
    // not depend on test order.
    UninitializeTavoSysVars();
    EXPECT_EQ(tavoFindSysvarData(L"ANGDIR"), nullptr);
    EXPECT_EQ(tavoFindSysvar(L"ANGDIR"), nullptr);
    EXPECT_EQ(tavoSysvarNum(), 0);
    EXPECT_EQ(TavoNameToHdrVarFunc::GetInstance(), nullptr);
    {
        // The inner block ends the scope before the function does, which lets the checks after it
        // see the state following shutdown.
        PvSysvarMapsScope maps;
        EXPECT_TRUE(maps.started);
        TavoNameToSysvarLink *map = TavoNameToSysvarLink::GetInstance();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(TavoNameToSysvarLink::InitializeInstance(), map); // not built twice
        // A second start-up reports success and keeps the existing map, so row and map pointers
        // taken before it remain valid.
        EXPECT_TRUE(InitializeTavoSysVars());
        EXPECT_EQ(TavoNameToSysvarLink::GetInstance(), map);
        ASSERT_NE(TavoNameToRegVarLink::GetInstance(), nullptr);
        EXPECT_EQ(TavoNameToRegVarLink::GetInstance()->varNum(), 162);

        // The free function and the map must agree on the count. Registering or dropping a
        // variable means changing this literal too.
        EXPECT_EQ(tavoSysvarNum(), 488);
        EXPECT_EQ(map->varNum(), 488);
        PvSysvarLink *angdir = tavoFindSysvarData(L"angdir");
        ASSERT_NE(angdir, nullptr);
        EXPECT_STREQ(angdir->name, L"ANGDIR");
        EXPECT_EQ(tavoFindSysvar(L"AngDir"), angdir);
        EXPECT_EQ(map->lookupSysvarLink(L"angdir"), angdir);
        // The result points into the static array and is no copy, so callers may compare rows by
        // address and have nothing to free.
        EXPECT_GE(angdir, &sysvarStorage[0]);
        EXPECT_LT(angdir, &sysvarStorage[0] + sysvarStorageCount);
        // Null, empty and unknown names give null. ANGDI shows that the leading part of a longer
        // name is no match either.
        EXPECT_EQ(tavoFindSysvarData(L""), nullptr);
        EXPECT_EQ(tavoFindSysvarData(nullptr), nullptr);
        EXPECT_EQ(tavoFindSysvarData(L"NOSUCHVAR"), nullptr);
        EXPECT_EQ(tavoFindSysvarData(L"ANGDI"), nullptr);
        EXPECT_EQ(map->lookupSysvarLink(CStdStr<wchar_t>()), nullptr);
        EXPECT_STREQ(tavoFindSysvarData(L"_pv_textout")->name, L"_PV_TEXTOUT");

        TavoNameToHdrVarFunc *headers = TavoNameToHdrVarFunc::GetInstance();
        ASSERT_NE(headers, nullptr);
        EXPECT_EQ(headers->varNum(), 199);
        // Unlike the sysvar lookup, this map takes case as given, so callers have to pass the name
        // in the table's own spelling.
        EXPECT_EQ(headers->lookupHdrVarLink(L"angdir"), nullptr);
        const PvHeaderVarLink *entry = headers->lookupHdrVarLink(L"ANGDIR");
        ASSERT_NE(entry, nullptr);
        EXPECT_STREQ(entry->name, L"ANGDIR");
        EXPECT_EQ(headers->findHdrVarGetAdr(L"ANGDIR"), entry->getter);
        EXPECT_EQ(headers->findHdrVarSetAdr(L"ANGDIR"), entry->setter);
        EXPECT_NE(entry->getter, nullptr);
        EXPECT_NE(entry->setter, nullptr);
        // A name without an entry gives a null function pointer, so a caller must test the result
        // before calling through it.
        EXPECT_EQ(headers->findHdrVarGetAdr(L"CVPORT"), nullptr);
        EXPECT_EQ(headers->findHdrVarSetAdr(L""), nullptr);

        // names complete on the command line like command names
        EXPECT_TRUE(tavoGetInputStringIndexer()->contains(L"ANGDIR"));
        EXPECT_TRUE(tavoGetInputStringIndexer()->contains(L"ACADVER"));
    }
    EXPECT_EQ(TavoNameToSysvarLink::GetInstance(), nullptr);
    EXPECT_EQ(TavoNameToHdrVarFunc::GetInstance(), nullptr);
    EXPECT_EQ(TavoNameToRegVarLink::GetInstance(), nullptr);
    EXPECT_EQ(tavoFindSysvarData(L"ANGDIR"), nullptr);
    EXPECT_EQ(tavoSysvarNum(), 0);
    RestoreRegVarsValue(); // nothing to save without the map
    // Nothing is asserted for these two calls; the test passes when they return with the maps
    // gone.
    SetSysVarsFromReg();
}

// Walking the whole array also exposes duplicate names: two rows sharing one would make the lookup
// return a single address, and the other row's comparison would fail.
TEST(TavoNameToSysvarLink, EveryRowIsFoundByItsNameAndIndex)
{
    PvSysvarMapsScope maps;
    for (int i = 0; i < sysvarStorageCount; ++i) {
        EXPECT_EQ(tavoFindSysvarData(sysvarStorage[i].name), &sysvarStorage[i]);
        EXPECT_EQ(tavoGetSysvarLinkByIndex(i), &sysvarStorage[i]);
    }
    // Valid indexes run from 0 to the count less one; the neighbours on both sides give null.
    EXPECT_EQ(tavoGetSysvarLinkByIndex(-1), nullptr);
    EXPECT_EQ(tavoGetSysvarLinkByIndex(sysvarStorageCount), nullptr);
}

TEST(TavoNameToHdrVarFunc, EveryHeaderVariableOfTheTableHasAnEntry)
{
    PvSysvarMapsScope maps;
    const TavoNameToHdrVarFunc *headers = TavoNameToHdrVarFunc::GetInstance();
    ASSERT_NE(headers, nullptr);
    // Drawing rows with neither accessors nor storage are the 184 header variables; every one has
    // an entry.
    int withEntry = 0;
    std::set<std::wstring> withoutEntry;
    for (int i = 0; i < sysvarStorageCount; ++i) {
        const PvSysvarLink &row = sysvarStorage[i];
        // A row with a getter or storage of its own does not depend on the header map, so it is
        // left out of the count.
        if (row.saveLocation != kSysvarSavedInDrawing || row.getter || row.storage)
            continue;
        const PvHeaderVarLink *entry = headers->lookupHdrVarLink(row.name);
        if (!entry) {
            withoutEntry.insert(row.name);
            continue;
        }
        ++withEntry;
        EXPECT_STREQ(entry->name, row.name);
    }
    // The exact total guards the filter above: if it skipped too many rows, withoutEntry would
    // still be empty and the next check would pass for nothing.
    EXPECT_EQ(withEntry, 184);
    EXPECT_TRUE(withoutEntry.empty());
    // The 15 shadowed names and the 184 counted above make up the 199 entries that the map
    // reports.
    for (const std::wstring &name : kShadowedHeaderNames)
        EXPECT_NE(headers->lookupHdrVarLink(name), nullptr);
    EXPECT_STREQ(headerVarStorage[0].name, L"ANGBASE");
    EXPECT_STREQ(headerVarStorage[headerVarStorageCount - 1].name, L"SKPOLY");
}

TEST(PvSysVarKeyHashOp, SeedAndFactor)
{
    const PvSysVarKeyHashOp hash;
    // An empty key hashes to the bare seed. Each character then multiplies by 33 and adds its
    // code, so "A" gives 5361 * 33 + 65 = 176978.
    EXPECT_EQ(hash(TavoSysVarKey{0, L""}), 5361u);
    EXPECT_EQ(hash(TavoSysVarKey{1, L"A"}), 5361u * 33u + 65u);
    // unsigned 32-bit arithmetic: a long name wraps instead of growing
    const wchar_t *longName = L"TRIMALLMAXNESTEDBLOCKLEVEL";
    // The expected value needs the same 32-bit width as the hash. The fourth character already
    // passes it, as 5361 * 33^4 is about 6.4 billion.
    std::uint32_t expected = 5361;
    for (const wchar_t *p = longName; *p; ++p)
        expected = expected * 33u + static_cast<std::uint32_t>(*p);
    EXPECT_EQ(hash(TavoSysVarKey{std::wcslen(longName), longName}), expected);
    // Equality looks at the counted length alone: with a length of 3 the D of "ABCD" is not
    // compared. Case does count in a key.
    EXPECT_TRUE((TavoSysVarKey{3, L"ABC"} == TavoSysVarKey{3, L"ABCD"}));
    EXPECT_FALSE((TavoSysVarKey{3, L"ABC"} == TavoSysVarKey{3, L"abc"}));
}

TEST(TavoNameToHdrVarFunc, PairsReadAndWriteTheWorkingDrawingsHeader)
{
    PvSysvarMapsScope maps;
    const TavoNameToHdrVarFunc *headers = TavoNameToHdrVarFunc::GetInstance();
    ASSERT_NE(headers, nullptr);
    resbuf rb{};

    // without a working database the getter marks the buffer as not read, leaving the value,
    // and the setter fails
    rb.restype = RTREAL;
    // -7.0 is a marker that no later step stores, so an untouched value can be told from one that
    // was read.
    rb.resval.rreal = -7.0;
    headers->findHdrVarGetAdr(L"LTSCALE")(&rb);
    EXPECT_EQ(rb.restype, RTNONE);
    EXPECT_EQ(rb.resval.rreal, -7.0);
    // The failed read left RTNONE in the buffer, so the type has to be set again before the buffer
    // goes to the setter.
    rb.restype = RTREAL;
    rb.resval.rreal = 2.0;
    EXPECT_EQ(headers->findHdrVarSetAdr(L"LTSCALE")(&rb), Tavo::eNoDatabase);

    PvSysvarTestDrawing drawing;
    rb.resval.rreal = -7.0;
    headers->findHdrVarGetAdr(L"LTSCALE")(&rb);
    EXPECT_EQ(rb.resval.rreal, 1.0);
    rb.resval.rreal = 2.5;
    EXPECT_EQ(headers->findHdrVarSetAdr(L"LTSCALE")(&rb), Tavo::eOk);
    // Cleared first, so that 2.5 can come from nowhere but the drawing.
    rb.resval.rreal = 0.0;
    headers->findHdrVarGetAdr(L"LTSCALE")(&rb);
    EXPECT_EQ(rb.resval.rreal, 2.5);

    // a flag travels as a 16-bit 0 or 1
    resbuf flag{};
    flag.restype = RTSHORT;
    flag.resval.rint = 1;
    EXPECT_EQ(headers->findHdrVarSetAdr(L"ANGDIR")(&flag), Tavo::eOk);
    flag.resval.rint = 9;
    headers->findHdrVarGetAdr(L"ANGDIR")(&flag);
    EXPECT_EQ(flag.resval.rint, 1);
    flag.restype = RTREAL;
    flag.resval.rreal = 0.5; // not a whole number
    EXPECT_EQ(headers->findHdrVarSetAdr(L"ANGDIR")(&flag), Tavo::eInvalidInput);

    // a 2D point, and a text that the getter hands out on the C heap; the limits read back are
    // the drawing's while a view shows model space
    PvFakeGsView view;
    PvSysvarTestGraphics graphics;
    graphics.view = &view;
    // Declared after the graphics and the view, so it is destroyed first and does not outlive what
    // it points to.
    PvTestActiveDocument shown;
    shown.activeGraphics = &graphics;
    resbuf point{};
    point.restype = RTPOINT;
    point.resval.rpoint[0] = 40.0;
    point.resval.rpoint[1] = 30.0;
    EXPECT_EQ(headers->findHdrVarSetAdr(L"LIMMAX")(&point), Tavo::eOk);
    point.resval.rpoint[0] = point.resval.rpoint[1] = 0.0;
    headers->findHdrVarGetAdr(L"LIMMAX")(&point);
    EXPECT_EQ(point.resval.rpoint[0], 40.0);
    EXPECT_EQ(point.resval.rpoint[1], 30.0);

    resbuf text{};
    text.restype = RTSTR;
    wchar_t project[] = L"Bridge";
    text.resval.rstring = project;
    EXPECT_EQ(headers->findHdrVarSetAdr(L"PROJECTNAME")(&text), Tavo::eOk);
    // The getter replaces this pointer with a block the caller must free. Clearing it keeps the
    // stack array "project" from reaching free() if the getter writes nothing.
    text.resval.rstring = nullptr;
    headers->findHdrVarGetAdr(L"PROJECTNAME")(&text);
    ASSERT_NE(text.resval.rstring, nullptr);
    EXPECT_STREQ(text.resval.rstring, L"Bridge");
    std::free(text.resval.rstring);

    // a variable that names a table record reads as the record's name
    text.resval.rstring = nullptr;
    headers->findHdrVarGetAdr(L"TEXTSTYLE")(&text);
    ASSERT_NE(text.resval.rstring, nullptr);
    EXPECT_STREQ(text.resval.rstring, L"Standard");
    std::free(text.resval.rstring);
    text.resval.rstring = project;
    // The setter looks the name up among the existing records and does not create one: the drawing
    // has no text style called "Bridge".
    EXPECT_EQ(headers->findHdrVarSetAdr(L"TEXTSTYLE")(&text), Tavo::eKeyNotFound);

    // a read-only header variable: read, but refused to write
    text.resval.rstring = nullptr;
    headers->findHdrVarGetAdr(L"DWGCODEPAGE")(&text);
    ASSERT_NE(text.resval.rstring, nullptr);
    std::free(text.resval.rstring);
    text.resval.rstring = project;
    // The status differs from the one for a bad value, so a caller can tell a variable that cannot
    // be written from a value that does not fit.
    EXPECT_EQ(headers->findHdrVarSetAdr(L"DWGCODEPAGE")(&text), Tavo::eNotImplementedYet);

    // a value of the wrong kind is refused and the stored one kept
    text.resval.rstring = project;
    EXPECT_EQ(headers->findHdrVarSetAdr(L"LTSCALE")(&text), Tavo::eInvalidInput);
    // The refused text must not have disturbed the 2.5 stored near the start of this test.
    rb.resval.rreal = 0.0;
    headers->findHdrVarGetAdr(L"LTSCALE")(&rb);
    EXPECT_EQ(rb.resval.rreal, 2.5);
}
