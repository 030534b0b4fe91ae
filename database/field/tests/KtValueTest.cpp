// Typed values: setters and getters by data type, dates in two time zones, resbuf chains and
// the identity of values.
#include "KtValue.h"

#include "KtValueImp.h"
#include "PvDbFuzzRuntime.h"
#include "PvDbTimeZoneScope.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

// UTC and a zone nine hours east that needs no zone files.
const char *const kValueTestZones[] = {"UTC", "XST-9"};

// Lets a unique_ptr own a whole chain through its head: the release follows rbnext, so the later
// nodes must not be given owners of their own. A unique_ptr holding null does not call it.
struct ValueTestChainDeleter
{
    void operator()(resbuf *chain) const { (void)ktutRelRb(chain); }
};

} // namespace

TEST(KtValue, NewValueIsEmpty)
{
    const KtValue value;
    EXPECT_FALSE(value.isValid());
    EXPECT_EQ(value.dataType(), KtValue::kUnknown);
    EXPECT_EQ(value.flags(), 3);
    EXPECT_STREQ(value.format(), L"");
    EXPECT_STREQ(value.getFormat(), L"");
    // Naming a type supplies no payload, so the flags stay at 3 just as for a value with no type.
    const KtValue typed(KtValue::kDouble);
    EXPECT_EQ(typed.dataType(), KtValue::kDouble);
    EXPECT_EQ(typed.flags(), 3);
}

// One value object is reused throughout, so each set must also replace the type and payload left
// by the one before.
TEST(KtValue, GettersAnswerOnlyTheirType)
{
    KtValue value(7);
    double real = -1.0;
    EXPECT_FALSE(value.get(real));
    EXPECT_EQ(real, -1.0); // untouched
    int n = 0;
    ASSERT_TRUE(value.get(n));
    EXPECT_EQ(n, 7);
    EXPECT_EQ(value.flags() & KtValue::kValueEmpty, 0);

    value.set(L"abc");
    EXPECT_EQ(value.dataType(), KtValue::kString);
    EXPECT_STREQ(value.format(), L"abc");
    const wchar_t *text = nullptr;
    ASSERT_TRUE(value.get(text));
    EXPECT_STREQ(text, L"abc");
    // The non-const overload hands out an allocated copy that the caller must free, while the
    // const one above lends a pointer. The differing addresses checked below tell the two apart.
    wchar_t *copy = nullptr;
    ASSERT_TRUE(value.get(copy));
    EXPECT_STREQ(copy, L"abc");
    EXPECT_NE(copy, text);
    void *buffer = copy;
    // Freeing goes through a separate void pointer, so copy still holds the old address and must
    // not be read after this.
    ktutDelBuffer(buffer);
    EXPECT_FALSE(value.get(n));

    value.set(1.0, 2.0);
    KtGePoint3d p3(9, 9, 9);
    // A 2D point is not widened to 3D with a zero z; the getter refuses.
    EXPECT_FALSE(value.get(p3));
    KtGePoint2d p2;
    ASSERT_TRUE(value.get(p2));
    EXPECT_EQ(p2, KtGePoint2d(1.0, 2.0));

    // The unit type and the format survive a payload; a date resets the unit type.
    value.setUnitType(KtValue::kDistance);
    value.setFormat(L"%lu2");
    value.set(2.5);
    EXPECT_EQ(value.unitType(), KtValue::kDistance);
    EXPECT_STREQ(value.getFormat(), L"%lu2");
    // The cast picks the long overload, which stores a date; a plain 86400 is an int and would
    // store a whole number instead.
    value.set(static_cast<long>(86400));
    EXPECT_EQ(value.unitType(), KtValue::kUnitless);
    EXPECT_EQ(value.flags(), 2);
}

TEST(KtValue, DateReadsBackInEveryZone)
{
    SYSTEMTIME time{};
    time.wYear = 2024;
    time.wMonth = 3;
    time.wDay = 5;
    time.wHour = 10;
    time.wMinute = 20;
    time.wSecond = 30;
    for (const char *zone : kValueTestZones) {
        SCOPED_TRACE(zone);
        // The zone must be in force before the value is built, because both conversions, to
        // seconds and back, run under it. The scope ends with each pass.
        const PvDbTimeZoneScope scope(zone);
        KtValue value(time);
        EXPECT_EQ(value.dataType(), KtValue::kDate);
        long seconds = 0;
        ASSERT_TRUE(value.get(seconds));
        // Checked apart from the read-back, since two local-time conversions could cancel out.
        // Midnight UTC of that day is 1709596800, and 10:20:30 adds 37230. Taken as local time in
        // XST-9, the result would be 32400 less.
        EXPECT_EQ(seconds, 1709634030L); // the instant is UTC, whatever the zone
        SYSTEMTIME back{};
        // 5 March 2024 is a Tuesday (2), so a getter that filled in the weekday would overwrite
        // this 6 and be noticed.
        back.wDayOfWeek = 6;
        ASSERT_TRUE(value.get(back));
        EXPECT_EQ(back.wYear, 2024);
        EXPECT_EQ(back.wMonth, 3);
        EXPECT_EQ(back.wDay, 5);
        EXPECT_EQ(back.wHour, 10);
        EXPECT_EQ(back.wMinute, 20);
        EXPECT_EQ(back.wSecond, 30);
        EXPECT_EQ(back.wDayOfWeek, 6); // left as it was
    }
}

TEST(KtValue, IdentityAndCopies)
{
    pvDbFuzzStartRuntime();
    KtValue a(5);
    const KtValue b(5);
    // Equality is identity: two values both holding 5 differ, and a value equals itself.
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a == a);
    EXPECT_TRUE(a.isEqualTo(&a));
    EXPECT_FALSE(a.isEqualTo(&b));
    EXPECT_EQ(a.isA(), KtValue::desc());
    // Without this, the comparison above would also pass if both descriptors were null.
    ASSERT_NE(KtValue::desc(), nullptr);

    a.setFormat(L"%d%th");
    a.setUnitType(KtValue::kCurrency);
    KtValue copy(a);
    EXPECT_EQ(copy.dataType(), KtValue::kLong);
    EXPECT_EQ(static_cast<int>(copy), 5);
    EXPECT_STREQ(copy.getFormat(), L"%d%th");
    EXPECT_EQ(copy.unitType(), KtValue::kCurrency);
    EXPECT_EQ(copy.flags(), a.flags());
    EXPECT_NE(KtSystemInternals::getConstKtValueImpObj(&copy),
              KtSystemInternals::getConstKtValueImpObj(&a));
    EXPECT_EQ(KtSystemInternals::getKtValueImpObj(nullptr), nullptr);
    EXPECT_EQ(KtSystemInternals::getKtValueImpObj(&a)->owner(), &a);
    // The implementation points back to its value, so a copy needs its own with the owner set to
    // the copy; carrying over the pointer from a would leave it naming the wrong value.
    EXPECT_EQ(KtSystemInternals::getKtValueImpObj(&copy)->owner(), &copy);

    EXPECT_TRUE(a.reset());
    EXPECT_EQ(a.dataType(), KtValue::kUnknown);
    EXPECT_EQ(a.flags(), 3);
    EXPECT_FALSE(a.set(KtValue::kLong, L"12"));
    EXPECT_FALSE(a.convertTo(KtValue::kDouble, KtValue::kUnitless));
}

TEST(KtValue, ResbufChainsGoBothWays)
{
    const KtValue five(5);
    resbuf *raw = nullptr;
    ASSERT_TRUE(five.get(&raw));
    // The chain from get belongs to the caller. Owning it at once frees it on every way out of the
    // test, and raw stays usable as a borrowed pointer.
    std::unique_ptr<resbuf, ValueTestChainDeleter> chain(raw);
    std::vector<short> codes;
    for (const resbuf *rb = raw; rb; rb = rb->rbnext)
        codes.push_back(rb->restype);
    EXPECT_EQ(codes, (std::vector<short>{93, 90, 91, 94, 300, 302}));
    EXPECT_EQ(raw->rbnext->resval.rlong, 1);
    // Two steps from the head is the group with code 91, which carries the payload.
    EXPECT_EQ(raw->rbnext->rbnext->resval.rlong, 5);

    KtValue back;
    ASSERT_TRUE(back.set(*raw));
    int n = 0;
    ASSERT_TRUE(back.get(n));
    EXPECT_EQ(n, 5);
    EXPECT_EQ(back.flags() & KtValue::kValueEmpty, 0);

    std::unique_ptr<resbuf, ValueTestChainDeleter> angle(ktutNewRb(RB_ANGLE));
    angle->resval.rreal = 1.25;
    // A lone node works as well as a full chain: its type code alone decides both the data type
    // and the unit type.
    KtValue fromAngle(*angle);
    EXPECT_EQ(fromAngle.dataType(), KtValue::kDouble);
    EXPECT_EQ(fromAngle.unitType(), KtValue::kAngle);
    EXPECT_DOUBLE_EQ(static_cast<double>(fromAngle), 1.25);

    // A date goes out as its 8 seconds bytes and comes back.
    const KtValue date(static_cast<long>(1709634030));
    resbuf *dateRaw = nullptr;
    ASSERT_TRUE(date.get(&dateRaw));
    std::unique_ptr<resbuf, ValueTestChainDeleter> dateChain(dateRaw);
    KtValue dateBack;
    ASSERT_TRUE(dateBack.set(*dateRaw));
    long seconds = 0;
    ASSERT_TRUE(dateBack.get(seconds));
    EXPECT_EQ(seconds, 1709634030L);
    EXPECT_EQ(dateBack.dataType(), KtValue::kDate);
}
