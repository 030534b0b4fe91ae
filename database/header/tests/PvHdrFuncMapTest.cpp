// The DXF header name table: its bindings, its rows, and each binding called through its types.
#include "PvHdrFuncMap.h"

#include "KtDbHeaderVar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace {

// Names that have a row in hdrInfoTab but for which getHdrFuncInfo answers null.
// TableRowsAndTheirBindings compares this list with the table as a set, so binding one of these
// variables, or adding an unbound row, means changing the list too.
const wchar_t *const kHdrMapUnbound[] = {
        L"$ACADVER", L"$ACADMAINTVER", L"$DWGCODEPAGE", L"$HANDLING", L"$DELOBJ",   L"$PICKSTYLE",
        L"$VIEWCTR", L"$VIEWSIZE",     L"$VIEWDIR",     L"$SNAPMODE", L"$SNAPUNIT", L"$SNAPBASE",
        L"$SNAPANG", L"$SNAPSTYLE",    L"$SNAPISOPAIR", L"$GRIDMODE", L"$GRIDUNIT", L"$FASTZOOM"};

// Bound names without a row in hdrInfoTab, so a walk over the table misses them and they have to
// be added by hand.
const wchar_t *const kHdrMapOutsideTable[] = {L"$CYCLECURR", L"$CYCLEKEEP", L"$FIELDEVAL"};

// Every bound name: the bound rows of the table and the three bound names outside it.
std::set<std::wstring> hdrMapBoundNames()
{
    std::set<std::wstring> names(std::begin(kHdrMapOutsideTable), std::end(kHdrMapOutsideTable));
    const std::set<std::wstring> unbound(std::begin(kHdrMapUnbound), std::end(kHdrMapUnbound));
    // The walk reads the static table and not a map, so the result stays the same after a map's
    // bindings are destroyed; the insert and destroy test relies on that.
    for (int i = 0; i < PvHdrFuncMap::hdrInfoTbSize; ++i) {
        if (unbound.count(PvHdrFuncMap::hdrInfoTab[i].name) == 0)
            names.insert(PvHdrFuncMap::hdrInfoTab[i].name);
    }
    return names;
}

double hdrMapDays(const KtDbDate &d)
{
    // Day and time of day become one number, so times on either side of midnight compare
    // correctly. 3600000 ms, for instance, adds 3600000 / 86400000 = 1/24 of a day.
    return d.julianDay() + d.msecsPastMidnight() / 86400000.0;
}

// The two values agree in the member that flag uses; durations that run while the test reads
// them may differ by a second.
bool hdrMapSame(HeaderVarFuncFlag flag, const PvHdrValue &a, const PvHdrValue &b)
{
    switch (flag) {
    case kHdrVarBool:
        return a.boolValue == b.boolValue;
    case kHdrVarReal:
        return a.realValue == b.realValue;
    case kHdrVarPoint2d:
        return a.point2d == b.point2d;
    case kHdrVarPoint3d:
        return a.point3d == b.point3d;
    case kHdrVarVector3d:
        return a.vector3d == b.vector3d;
    case kHdrVarObjectId:
        return a.id == b.id;
    case kHdrVarText:
        return a.text.compare(b.text) == 0;
    case kHdrVarColor:
        return a.color == b.color;
    case kHdrVarDate:
        // 1.0 / 86400.0 is one second in days. The comparison is strict, so a gap of exactly one
        // second or more counts as different.
        return std::fabs(hdrMapDays(a.date) - hdrMapDays(b.date)) < 1.0 / 86400.0;
    case kHdrVarHandle:
        return a.handle == b.handle;
    // The integer kinds all share intValue, among them kHdrVarLineWeight and kHdrVarDimInt. A new
    // flag with a member of its own needs its own case, or two unlike values would compare by
    // intValue alone.
    default:
        return a.intValue == b.intValue;
    }
}

// A value unlike value in the member that flag uses, valid for every variable of that kind.
PvHdrValue hdrMapOther(const std::wstring &name, HeaderVarFuncFlag flag, const PvHdrValue &value)
{
    // Starts as a copy, so the members that flag does not use keep their values. A kind that falls
    // to default by mistake would change just intValue, and the round trip would then not see a
    // new value.
    PvHdrValue other = value;
    switch (flag) {
    case kHdrVarBool:
        other.boolValue = !value.boolValue;
        break;
    case kHdrVarReal:
        // The two-way choice keeps the result different from the input: 0.75 gives 0.5, anything
        // else gives 0.75. The text, colour and integer cases work the same way.
        other.realValue = value.realValue == 0.75 ? 0.5 : 0.75;
        break;
    case kHdrVarPoint2d:
        // Adding 1 to x is enough to make the point differ, whatever y was.
        other.point2d = KtGePoint2d(value.point2d.x + 1, 2);
        break;
    case kHdrVarPoint3d:
        other.point3d = KtGePoint3d(value.point3d.x + 1, 2, 3);
        break;
    case kHdrVarVector3d:
        other.vector3d = KtGeVector3d(0, 0, value.vector3d.z + 1);
        break;
    case kHdrVarText:
        other.text = value.text.compare(L"Sample") == 0 ? L"Other" : L"Sample";
        break;
    case kHdrVarColor:
        (void)other.color.setColorIndex(value.color.colorIndex() == 3 ? 4 : 3);
        break;
    case kHdrVarDate:
        // Fixed, not derived from value: it differs as long as the variable does not already hold
        // a time within a second of this one.
        other.date.setJulianDate(2460000, 3600000);
        break;
    case kHdrVarHandle:
        other.handle = KtDbHandle(value.handle.value() + 0x20);
        break;
    case kHdrVarLineWeight:
        other.intValue = value.intValue == 5 ? 9 : 5;
        break;
    case kHdrVarDimInt:
        // These two dimension variables hold line weights in an integer, so they get the same 5 or
        // 9 as kHdrVarLineWeight and not the 1 or 2 of the default case.
        if (name == L"$DIMLWD" || name == L"$DIMLWE") {
            other.intValue = value.intValue == 5 ? 9 : 5;
            break;
        }
        if (name == L"$DIMDSEP") {
            // The separator is stored as a character code, so the replacement is another separator
            // character: a comma turns into a full stop, anything else into a comma.
            other.intValue = value.intValue == L',' ? L'.' : L',';
            break;
        }
        // The remaining dimension integers take the plain choice below: 1 becomes 2, and any other
        // value, such as 0, becomes 1.
        [[fallthrough]];
    default:
        other.intValue = value.intValue == 1 ? 2 : 1;
        break;
    }
    return other;
}

} // namespace

TEST(PvHdrFuncMap, LookupIsExactAndCaseSensitive)
{
    const PvHdrFuncMap &map = PvHdrFuncMap::getSingleton();
    EXPECT_EQ(&map, &PvHdrFuncMap::getSingleton());
    const HeaderVarFuncInfo *info = map.getHdrFuncInfo(L"$LTSCALE");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->flag, kHdrVarReal);
    EXPECT_EQ(map.getHdrFuncInfo(L"$ltscale"), nullptr);
    EXPECT_EQ(map.getHdrFuncInfo(L"LTSCALE"), nullptr);
    EXPECT_EQ(map.getHdrFuncInfo(L"$LTSCAL"), nullptr);
    EXPECT_EQ(map.getHdrFuncInfo(nullptr), nullptr);
}

TEST(PvHdrFuncMap, InsertKeepsTheFirstBindingAndDestroyLeavesKeys)
{
    // A map of its own, already filled by its constructor. The singleton must not be used here,
    // because destroyHdrFuncMap would take the bindings away from the other tests.
    PvHdrFuncMap map;
    HeaderVarFuncInfo *first = map.getHdrFuncInfo(L"$LTSCALE");
    ASSERT_NE(first, nullptr);
    // Copied by value: kept turns out to be the same pointer as first, so comparing those two
    // could not reveal an entry overwritten in place.
    const HeaderVarFuncInfo copy = *first;
    // The flag and both members differ from the existing binding, so an insert that replaced any
    // of them would show in the checks below.
    EXPECT_FALSE(map.insert(L"$LTSCALE", kHdrVarBool, nullptr, nullptr));
    EXPECT_FALSE(map.insert(nullptr, kHdrVarBool, copy.getter, copy.setter));
    HeaderVarFuncInfo *kept = map.getHdrFuncInfo(L"$LTSCALE");
    ASSERT_EQ(kept, first);
    EXPECT_EQ(kept->flag, kHdrVarReal);
    EXPECT_TRUE(kept->getter == copy.getter);
    EXPECT_TRUE(kept->setter == copy.setter);
    EXPECT_EQ(kept->setValue, copy.setValue);

    EXPECT_TRUE(map.insert(L"$EXTRA", kHdrVarReal, copy.getter, copy.setter));
    EXPECT_NE(map.getHdrFuncInfo(L"$EXTRA"), nullptr);

    map.destroyHdrFuncMap();
    // Creating again after a destroy does not bring the bindings back: the look-ups below still
    // expect null for the built-in names and for $EXTRA.
    map.createHdrFuncMap();
    for (const std::wstring &name : hdrMapBoundNames())
        EXPECT_EQ(map.getHdrFuncInfo(name.c_str()), nullptr)
                << std::string(name.begin(), name.end());
    EXPECT_EQ(map.getHdrFuncInfo(L"$EXTRA"), nullptr);
}

TEST(PvHdrFuncMap, TableRowsAndTheirBindings)
{
    // An ASSERT, because index 276 below is the last row just when the size is 277.
    ASSERT_EQ(PvHdrFuncMap::hdrInfoTbSize, 277);
    EXPECT_STREQ(PvHdrFuncMap::hdrInfoTab[0].name, L"$ACADVER");
    EXPECT_STREQ(PvHdrFuncMap::hdrInfoTab[276].name, L"$FASTZOOM");

    const PvHdrFuncMap &map = PvHdrFuncMap::getSingleton();
    std::set<std::wstring> rows;
    std::set<std::wstring> unbound;
    for (int i = 0; i < PvHdrFuncMap::hdrInfoTbSize; ++i) {
        const HeaderVarDxfInfo &row = PvHdrFuncMap::hdrInfoTab[i];
        // insert reports false for a name already in the set, so a duplicate row fails here with
        // its index.
        EXPECT_TRUE(rows.insert(row.name).second) << i;
        EXPECT_EQ(row.name[0], L'$') << i;
        const HeaderVarFuncInfo *info = map.getHdrFuncInfo(row.name);
        if (info == nullptr) {
            unbound.insert(row.name);
            continue;
        }
        EXPECT_TRUE(info->getter != nullptr && info->setter != nullptr) << i;
        EXPECT_TRUE(info->getValue != nullptr && info->setValue != nullptr) << i;
    }
    // Comparing whole sets catches both directions: a row that lost its binding and a listed name
    // that gained one.
    EXPECT_EQ(unbound,
              std::set<std::wstring>(std::begin(kHdrMapUnbound), std::end(kHdrMapUnbound)));

    for (const wchar_t *name : kHdrMapOutsideTable) {
        EXPECT_EQ(rows.count(name), 0u);
        const HeaderVarFuncInfo *info = map.getHdrFuncInfo(name);
        ASSERT_NE(info, nullptr);
        // The wstring makes this a comparison of text; two plain wchar_t pointers would be
        // compared by address.
        EXPECT_EQ(info->flag, name == std::wstring(L"$FIELDEVAL") ? kHdrVarInt8 : kHdrVarInt16);
    }
    // 277 rows less the 18 unbound names plus the 3 outside the table give 262.
    EXPECT_EQ(hdrMapBoundNames().size(), 262u);
}

TEST(PvHdrFuncMap, RowsCarryTheirVersionsAndGroupCodes)
{
    struct Row
    {
        // Position in hdrInfoTab. A row inserted or removed earlier in the table shifts the
        // samples after it, and their indexes have to follow.
        int index;
        const wchar_t *name;
        int group;
        int from;
        int before;
        int flags;
    };

    const Row rows[] = {
            {3, L"$REQUIREDVERSIONS", 160, KtDb::kDwgAC1027, 0, 0},
            {14, L"$DRAGMODE", 70, 0, 22, 0},
            {149, L"$UCSORG", 30, 0, 0, kHdrSixteenDigits},
            {204, L"$DELOBJ", 70, KtDb::kDwgAC1010, 22, 0},
            {225, L"$XCLIPFRAME", 290, KtDb::kDwgAC1018, 0, 0},
            {273, L"$DRAGVS", 349, KtDb::kDwgAC1021, 0, 0},
    };
    for (const Row &r : rows) {
        const HeaderVarDxfInfo &row = PvHdrFuncMap::hdrInfoTab[r.index];
        EXPECT_STREQ(row.name, r.name);
        EXPECT_EQ(row.groupCode, r.group) << r.index;
        EXPECT_EQ(row.minVersion, r.from) << r.index;
        EXPECT_EQ(row.maxVersion, r.before) << r.index;
        EXPECT_EQ(row.flags, r.flags) << r.index;
    }
}

TEST(PvHdrFuncMap, EveryBindingRoundTripsThroughItsOwnTypes)
{
    const PvHdrFuncMap &map = PvHdrFuncMap::getSingleton();
    // Kept by the host application; without one they read 0 and ignore changes.
    const std::set<std::wstring> hostVariables = {L"$OSMODE", L"$DRAGMODE", L"$COORDS",
                                                  L"$ATTDIA", L"$ATTREQ",   L"$BLIPMODE"};
    for (const std::wstring &name : hdrMapBoundNames()) {
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        const HeaderVarFuncInfo *info = map.getHdrFuncInfo(name.c_str());
        ASSERT_NE(info, nullptr);
        // A fresh record for each name, so a value set through one binding cannot influence the
        // next.
        KtDbHeaderVar record;

        PvHdrValue before;
        ASSERT_EQ(info->getValue(record, before), Tavo::eOk);
        // Writing back the value just read must succeed and change nothing. This part also covers
        // the ids and host variables that are skipped further down.
        ASSERT_EQ(info->setValue(record, before), Tavo::eOk);
        PvHdrValue after;
        ASSERT_EQ(info->getValue(record, after), Tavo::eOk);
        EXPECT_TRUE(hdrMapSame(info->flag, before, after));

        // Ids need objects of a database; the combined and host values are tested elsewhere.
        if (info->flag == kHdrVarObjectId || hostVariables.count(name) != 0)
            continue;
        // A running user timer reports the interval since the last mark instead.
        if (name == L"$TDUSRTIMER") {
            // Stopped before the write, so that the interval written below is what the getter
            // reads back.
            ASSERT_EQ(record.setUsrtimer(false), Tavo::eOk);
        }
        const PvHdrValue other = hdrMapOther(name, info->flag, before);
        ASSERT_EQ(info->setValue(record, other), Tavo::eOk);
        PvHdrValue read;
        ASSERT_EQ(info->getValue(record, read), Tavo::eOk);
        EXPECT_TRUE(hdrMapSame(info->flag, other, read));
        // Guards the check above: had hdrMapOther returned an equal value, a setter that does
        // nothing would pass unnoticed.
        EXPECT_FALSE(hdrMapSame(info->flag, before, read));
    }
}

// The erased members are cast back to the exact member types, which the warning cannot know.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wcast-function-type"

TEST(PvHdrFuncMap, ErasedMembersCastBackToTheVariablesOwnTypes)
{
    const PvHdrFuncMap &map = PvHdrFuncMap::getSingleton();
    KtDbHeaderVar record;

    const HeaderVarFuncInfo *real = map.getHdrFuncInfo(L"$LTSCALE");
    ASSERT_NE(real, nullptr);
    // A member pointer may be called only through its original type, so the return type, parameter
    // and constness spelled out here must match the KtDbHeaderVar member exactly.
    auto setReal = reinterpret_cast<Tavo::ErrorStatus (KtDbHeaderVar::*)(double)>(real->setter);
    auto getReal = reinterpret_cast<double (KtDbHeaderVar::*)() const>(real->getter);
    ASSERT_EQ((record.*setReal)(3.5), Tavo::eOk);
    // Exact comparison is fine, as 3.5 has an exact binary representation.
    EXPECT_EQ((record.*getReal)(), 3.5);

    const HeaderVarFuncInfo *text = map.getHdrFuncInfo(L"$PROJECTNAME");
    ASSERT_NE(text, nullptr);
    auto setText =
            reinterpret_cast<Tavo::ErrorStatus (KtDbHeaderVar::*)(const wchar_t *)>(text->setter);
    ASSERT_EQ((record.*setText)(L"Bridge"), Tavo::eOk);
    PvHdrValue value;
    // Written through the erased setter but read through getValue, which shows that both routes
    // reach the same variable.
    ASSERT_EQ(text->getValue(record, value), Tavo::eOk);
    EXPECT_EQ(value.text.compare(L"Bridge"), 0);
}

#pragma GCC diagnostic pop

TEST(PvHdrFuncMap, ModelSpaceBackOriginLandsInItsField)
{
    const HeaderVarFuncInfo *info = PvHdrFuncMap::getSingleton().getHdrFuncInfo(L"$UCSORGBACK");
    ASSERT_NE(info, nullptr);
    KtDbHeaderVar record;
    PvHdrValue value;
    // A value away from the origin, so the field that receives it stands out from its neighbours,
    // which must stay at the default point: the paper-space back origin and the model-space front
    // origin.
    value.point3d = KtGePoint3d(0, -7, 0);
    ASSERT_EQ(info->setValue(record, value), Tavo::eOk);
    EXPECT_EQ(record.worldUcsOriginBack(), KtGePoint3d(0, -7, 0));
    EXPECT_EQ(record.worldPucsOriginBack(), KtGePoint3d());
    EXPECT_EQ(record.worldUcsOriginFront(), KtGePoint3d());
}
