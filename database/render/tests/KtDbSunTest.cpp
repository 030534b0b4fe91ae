// The sun: the solar position from date, time and place, the position cache, its filing in DWG
// and DXF, the version tag of older saves and the suns of real drawings.

#include "KtDbSun.h"

#include "KtDbDictionary.h"
#include "KtDbHandleTable.h"
#include "KtDbImpDatabase.h"
#include "KtDbStub.h"
#include "KtDbSunImp.h"
#include "KtDbSystemInternals.h"
#include "KtDbViewportTable.h"
#include "KtDbViewportTableRecord.h"
#include "KtSunParamsCalc.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDbSaveLoadTestSupport.h"
#include "PvDbSunTestSupport.h"
#include "PvDbTestHost.h"
#include "PvDbTimeZoneScope.h"
#include "PvDwgCorpusFixture.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// Turns degrees into radians and back in the direction checks; the sun's angles are in degrees,
// while std::sin and its kin take radians.
constexpr double kSunPiForTests = 3.14159265358979323846;

// The day is a Julian day number and the time is milliseconds after midnight: 54000000 is 15:00,
// 57600000 is 16:00.
KtDbDate sunDate(int day, int msecs)
{
    KtDbDate date;
    date.setJulianDate(day, msecs);
    return date;
}

// Milliseconds between two dates.
long long sunMsBetween(const KtDbDate &later, const KtDbDate &earlier)
{
    // The cast comes before the multiplication because a day is 86400000 ms, and an int overflows
    // after 24 of them. A day boundary needs no special case: from day 99 at 86399000 to day 100
    // at 1000 gives 86400000 + 1000 - 86399000 = 2000.
    return (static_cast<long long>(later.julianDay()) - earlier.julianDay()) * 86400000LL
           + later.msecsPastMidnight() - earlier.msecsPastMidnight();
}

// The zones each date test runs in: universal time and one far from it.
const char *const kSunZones[] = {"UTC", "IST-5:30"};

TEST(KtSunParamsCalcTest, DefaultDateAtSanFranciscoGivesTheKnownPosition)
{
    // The same numbers must come out whatever zone the process runs in; a calculation that went
    // through local time would pass under UTC and fail under the other. In such zone strings the
    // sign is reversed: -5:30 lies east of Greenwich.
    for (const char *zone : kSunZones) {
        SCOPED_TRACE(zone);
        PvDbTimeZoneScope scope(zone);
        // The zone is hours times 1000, with minus for west, so 15:00 at -8000 becomes 23:00
        // universal time on the same day. Counted from Julian date 2451545, that is 4281.46 days,
        // and divided by 36525 it gives the 0.11722 centuries expected below.
        const KtDbDate utc = KtSunParamsCalc::utcDate(sunDate(2455826, 54000000), -8000);
        const double t = KtSunParamsCalc::julianCenturies(utc);
        EXPECT_NEAR(t, 0.11722, 1e-5);
        EXPECT_NEAR(KtSunParamsCalc::calcEqTime(t), 6.95, 0.01);
        EXPECT_NEAR(KtSunParamsCalc::calcSunDecl(t), 0.55, 0.01);

        KtSunParamsCalc calc;
        // Longitude comes before latitude. By hand: 23:00 is 1380 minutes, less 4 x 122.4 for the
        // longitude, plus 6.95 for the equation of time, gives 897.35 minutes of solar time. That
        // is an hour angle of 897.35 / 4 - 180 = 44.3 degrees, which puts the sun 34.8 degrees up
        // in the south-west.
        calc.CalcIt(sunDate(2455826, 54000000), false, -122.4, 37.8, -8000, 0.0);
        EXPECT_NEAR(calc.m_altitude, 34.8, 0.05);
        // Clockwise from north the sun stands at 238.4 degrees; angles from 180 up are shifted
        // down by 360, hence the negative value.
        EXPECT_NEAR(calc.m_azimuth, -121.6, 0.05);
        // The direction is that of the two angles: a unit vector, up by the altitude.
        const KtGeVector3d dir = calc.direction();
        EXPECT_NEAR(dir.length(), 1.0, 1e-12);
        EXPECT_NEAR(std::asin(dir.z) * 180.0 / kSunPiForTests, calc.m_altitude, 1e-9);
    }
}

TEST(KtSunParamsCalcTest, TimeZonesAndDaylightSavingMoveTheClock)
{
    // In a zone value the thousands are hours and the rest is minutes times ten: 5300 is 5 h 30
    // min, 5450 would be 5 h 45 min. Values that are not accepted leave the date as it was, which
    // shows as a shift of 0.
    struct Case
    {
        const char *name;
        int timeZone;
        bool daylight;
        long long shiftMs; // universal minus local time
    };

    const Case cases[] = {
            {"eight hours west", -8000, false, 8 * 3600000LL},
            {"five and a half hours east", 5300, false, -5 * 3600000LL - 1800000LL},
            {"minutes other than 0 or 30 are universal time", 5450, false, 0},
            {"below the range", -13000, false, 0},
            {"above the range", 14000, false, 0},
            {"zero", 0, false, 0},
            {"summer time west: one hour less", -8000, true, 7 * 3600000LL},
            // Summer time puts clocks ahead in the east too, so universal time is an hour
            // earlier there as well.
            {"summer time east: one hour less", 1000, true, -2 * 3600000LL},
    };
    const KtDbDate local = sunDate(2455826, 54000000);
    for (const char *zone : kSunZones) {
        PvDbTimeZoneScope scope(zone);
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(zone) + ": " + c.name);
            // Two steps: utcDate returns a new date with the zone taken off, then
            // correctForDaylight changes that date in place by one more hour back. For -8000 in
            // summer time this is 8 h - 1 h = 7 h, for 1000 it is -1 h - 1 h = -2 h.
            KtDbDate utc = KtSunParamsCalc::utcDate(local, c.timeZone);
            KtSunParamsCalc::correctForDaylight(utc, c.daylight, c.timeZone);
            EXPECT_EQ(sunMsBetween(utc, local), c.shiftMs);
        }
    }
    // The day carries over midnight in both directions.
    const KtDbDate late = KtSunParamsCalc::utcDate(sunDate(100, 86000000), -1000);
    // 86000000 + 3600000 is 89600000, which is 3200000 past the end of day 100, so both the day
    // and the time must change.
    EXPECT_EQ(late.julianDay(), 101);
    EXPECT_EQ(late.msecsPastMidnight(), 86000000 + 3600000 - 86400000);
    const KtDbDate early = KtSunParamsCalc::utcDate(sunDate(100, 1000), 1000);
    // 1000 - 3600000 is negative; borrowing a day leaves 82801000 ms on day 99.
    EXPECT_EQ(early.julianDay(), 99);
    EXPECT_EQ(early.msecsPastMidnight(), 86400000 - 3600000 + 1000);
}

TEST(KtSunParamsCalcTest, ThePoleAndDamagedInputsStayFinite)
{
    // At the pole the azimuth's denominator vanishes: 180 before the shift into -180..180.
    KtSunParamsCalc pole;
    pole.CalcIt(sunDate(2455826, 54000000), false, 0.0, 90.0, 0, 0.0);
    // 180 is already in the part that is shifted, 180 - 360 = -180, so the calculation answers
    // -180 for due south and not 180.
    EXPECT_DOUBLE_EQ(pole.m_azimuth, -180.0);

    // Dates and places no drawing should hold still give numbers, never a hang.
    for (const KtDbDate &date :
         {sunDate(-2000000000, -5), sunDate(2147483647, 2147483647), sunDate(0, 0)}) {
        KtSunParamsCalc calc;
        calc.CalcIt(date, true, 1e300, -1e300, 13999, 1e300);
        EXPECT_FALSE(std::isinf(calc.m_altitude));
    }
}

// Suns in a drawing whose zone, place and north match the direct calculation above, so that a new
// sun with its default date must show the same 34.8 and -121.6 degrees.
class KtDbSunTest : public PvEntityDatabaseTest
{
protected:
    KtDbSunTest() : PvEntityDatabaseTest(true) {}

    // The base set-up runs first, before db is used. The four values are inputs of the solar
    // position, so a test that changes one of them also changes what its suns compute.
    void SetUp() override
    {
        PvEntityDatabaseTest::SetUp();
        ASSERT_EQ(db->setTimeZone(static_cast<KtDb::TimeZone>(-8000)), Tavo::eOk);
        ASSERT_EQ(db->setLatitude(37.8), Tavo::eOk);
        ASSERT_EQ(db->setLongitude(-122.4), Tavo::eOk);
        ASSERT_EQ(db->setNorthDirection(0.0), Tavo::eOk);
    }

    // A new sun in the drawing's named objects, open for write.
    KtDbSun *addSun(const wchar_t *key = L"TEST_SUN")
    {
        // EXPECT is used throughout because the function returns a value, and gtest's ASSERT
        // macros only work in functions returning void.
        KtDbDictionary *named = nullptr;
        EXPECT_EQ(db->getNamedObjectsDictionary(named, KtDb::kForWrite), Tavo::eOk);
        auto *sun = new KtDbSun;
        KtDbObjectId id;
        // From here the sun belongs to the drawing: callers close it and must not delete it. Only
        // the dictionary is closed below; the sun stays open for the caller's changes.
        EXPECT_EQ(named->setAt(key, sun, id), Tavo::eOk);
        (void)named->close();
        return sun;
    }
};

TEST_F(KtDbSunTest, PositionFollowsDateTimeAndPlaceAndCachesSetAngles)
{
    KtDbSun *sun = addSun();
    EXPECT_NEAR(sun->altitude(), 34.8, 0.05);
    EXPECT_NEAR(sun->azimuth(), -121.6, 0.05);

    // Out of range: refused, nothing changed.
    for (double bad : {91.0, -90.5, std::nan("")})
        EXPECT_EQ(sun->setAltitude(bad), Tavo::eInvalidInput) << bad;
    // NaN is among the altitudes refused above because it compares false with both limits: a check
    // written as "below -90 or above 90" would let it in.
    for (double bad : {180.5, -181.0})
        EXPECT_EQ(sun->setAzimuth(bad), Tavo::eInvalidInput) << bad;
    EXPECT_NEAR(sun->altitude(), 34.8, 0.05);

    // A set angle stays while no input changes, and the direction follows it.
    EXPECT_EQ(sun->setAltitude(30.0), Tavo::eOk);
    // Setting the second angle must not drop the first. If it made the sun compute again, the
    // altitude read below would be 34.8 and not 30.
    EXPECT_EQ(sun->setAzimuth(90.0), Tavo::eOk);
    EXPECT_DOUBLE_EQ(sun->altitude(), 30.0);
    EXPECT_DOUBLE_EQ(sun->azimuth(), 90.0);
    const KtGeVector3d dir = sun->sunDirection();
    // With north at 0, y points north and x east. Azimuth 90 is due east, so x = cos 30 = 0.866, y
    // = 0 and z = sin 30 = 0.5.
    EXPECT_NEAR(dir.x, std::cos(30.0 * kSunPiForTests / 180.0), 1e-12);
    EXPECT_NEAR(dir.y, 0.0, 1e-12);
    EXPECT_NEAR(dir.z, 0.5, 1e-12);

    // Changing an input (the drawing's place) computes again.
    ASSERT_EQ(db->setLatitude(37.9), Tavo::eOk);
    // Moving the place by 0.1 degrees can move the altitude by no more than about that much, hence
    // the wider tolerance; the 30 set above is far outside it.
    EXPECT_NEAR(sun->altitude(), 34.8, 0.2);
    EXPECT_NE(sun->altitude(), 30.0);
    // So does a new date: an hour later the sun is lower.
    const double before = sun->altitude();
    // 57600000 ms is 16:00. An hour turns the sky by 15 degrees, which here takes the sun from
    // about 34.8 down to about 24, well past the margin of 5.
    ASSERT_EQ(sun->setDateTime(sunDate(2455826, 57600000)), Tavo::eOk);
    EXPECT_LT(sun->altitude(), before - 5.0);
    (void)sun->close();
}

TEST_F(KtDbSunTest, DirectionGivesBackTheAnglesItCameFrom)
{
    // A north direction other than 0 makes the test notice a turn that is applied on the way to
    // the vector but not on the way back, or the reverse; with 0 both mistakes would pass.
    ASSERT_EQ(db->setNorthDirection(0.3), Tavo::eOk);
    KtDbSun *sun = addSun();
    // One angle pair in the west, one below the horizon and one high up, so that signs and steep
    // directions are covered too.
    for (const auto &angles :
         {std::make_pair(-121.6, 34.8), std::make_pair(45.0, -10.0), std::make_pair(170.0, 80.0)}) {
        SCOPED_TRACE(angles.first);
        ASSERT_EQ(sun->setAzimuth(angles.first), Tavo::eOk);
        ASSERT_EQ(sun->setAltitude(angles.second), Tavo::eOk);
        const KtGeVector3d dir = sun->sunDirection();
        // Spoils the stored altitude, so that the value checked below can only have come from the
        // vector.
        ASSERT_EQ(sun->setAltitude(0.0), Tavo::eOk);
        ASSERT_EQ(sun->setSunDirection(dir), Tavo::eOk);
        EXPECT_NEAR(sun->azimuth(), angles.first, 1e-9);
        EXPECT_NEAR(sun->altitude(), angles.second, 1e-9);
        EXPECT_TRUE(sun->sunDirection().isEqualTo(dir));
    }
    (void)sun->close();
}

TEST_F(KtDbSunTest, SunOutsideADrawingComputesNothing)
{
    // This sun is on the stack and is never added to a drawing, so nothing closes it. Without a
    // drawing there is no place to compute from, and the angles stay 0 until they are set.
    KtDbSun sun;
    EXPECT_EQ(sun.altitude(), 0.0);
    EXPECT_EQ(sun.azimuth(), 0.0);
    EXPECT_EQ(sun.setAltitude(12.0), Tavo::eOk);
    EXPECT_EQ(sun.altitude(), 12.0);
    EXPECT_EQ(sun.drawableType(), KtGiDrawable::kDistantLight);
    EXPECT_EQ(sun.drawable(), &sun);
    // With no traits to fill in, the answer is 0, meaning no flags.
    EXPECT_EQ(sun.subSetAttributes(nullptr), 0u);
}

TEST_F(KtDbSunTest, NewSunWritesItsDefaultsToDxf)
{
    KtDbSun &sun = *addSun();
    PvSunDxfGroups out;
    ASSERT_EQ(sun.dxfOutFields(&out), Tavo::eOk);
    // White as a true colour, after the nearest colour index, which the colour's writer picks.
    std::vector<std::string> groups = out.after("AcDbSun");
    // Fatal on a wrong count, because groups[2] is indexed next.
    ASSERT_EQ(groups.size(), 12u);
    // Only the group code is checked, then the item is cut to it, so that the whole list can be
    // compared without fixing the index.
    EXPECT_EQ(groups[2].substr(0, 3), "63 ");
    groups[2] = "63";
    // The comparison includes the order of the groups. 16777215 is 255 in all three colour bytes
    // (255 x 65536 + 255 x 256 + 255); 91 and 92 hold the date that the position tests use, at
    // 15:00.
    const std::vector<std::string> expected = {"90 1",  "290 0", "63",         "421 16777215",
                                               "40 1",  "291 1", "91 2455826", "92 54000000",
                                               "292 0", "70 2",  "71 256",     "280 1"};
    EXPECT_EQ(groups, expected);
    (void)sun.close();
}

// Every setting of a sun in one line, the computed position aside.
std::string sunSettings(const KtDbSun &sun)
{
    const KtGiShadowParameters &shadow = sun.shadowParameters();
    char text[256];
    // %.17g writes enough digits to tell any two doubles apart: 0.35 appears as
    // 0.34999999999999998, and a loss in the last bit shows up as different text.
    std::snprintf(text, sizeof text, "on %d i %.17g c %u sh %d/%d/%u/%u d %d/%d dst %d",
                  sun.isOn() ? 1 : 0, sun.intensity(), sun.sunColor().color(),
                  shadow.shadowsOn() ? 1 : 0, static_cast<int>(shadow.shadowType()),
                  static_cast<unsigned>(shadow.shadowMapSize()),
                  static_cast<unsigned>(shadow.shadowMapSoftness()), sun.dateTime().julianDay(),
                  sun.dateTime().msecsPastMidnight(), sun.isDayLightSavingsOn() ? 1 : 0);
    return text;
}

// Each value differs from the default listed in the DXF test, so a field lost on the way through a
// file comes back as its default and is noticed. Keep it so when a setting is added, and add the
// setting to sunSettings as well.
void sunChangeEverything(KtDbSun &sun)
{
    EXPECT_EQ(sun.setOn(true), Tavo::eOk);
    EXPECT_EQ(sun.setIntensity(0.35), Tavo::eOk);
    KtCmColor color;
    ASSERT_EQ(color.setRGB(250, 200, 10), Tavo::eOk);
    EXPECT_EQ(sun.setSunColor(color), Tavo::eOk);
    KtGiShadowParameters shadow;
    shadow.setShadowsOn(false);
    shadow.setShadowType(static_cast<KtGiShadowParameters::ShadowType>(1));
    (void)shadow.setShadowMapSize(1024);
    (void)shadow.setShadowMapSoftness(4);
    EXPECT_EQ(sun.setShadowParameters(shadow), Tavo::eOk);
    // Noon and 123 ms: the odd milliseconds reveal a time that was rounded to seconds.
    EXPECT_EQ(sun.setDateTime(sunDate(2458383, 43200123)), Tavo::eOk);
    EXPECT_EQ(sun.setDayLightSavingsOn(true), Tavo::eOk);
}

TEST_F(KtDbSunTest, DwgFieldsComeBackAtEveryVersionAndAnEmptyRecordChangesNothing)
{
    KtDbSun source;
    sunChangeEverything(source);
    const std::string settings = sunSettings(source);
    // Guards the test itself: if the changed settings equalled the defaults, a reader that did
    // nothing would pass.
    ASSERT_NE(settings, sunSettings(KtDbSun()));
    for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1018, KtDb::kDwgAC1021, KtDb::kDwgAC1027}) {
        SCOPED_TRACE(static_cast<int>(version));
        PvDbMemoryTestFiler filer;
        filer.m_version = version;
        ASSERT_EQ(source.dwgOutFields(&filer), Tavo::eOk);
        filer.rewindForRead();
        KtDbSun read;
        ASSERT_EQ(read.dwgInFields(&filer), Tavo::eOk);
        EXPECT_EQ(sunSettings(read), settings);
    }

    // Format version 0 ends the record: the settings stay as they are.
    PvDbMemoryTestFiler empty;
    KtDbSun blank;
    // The qualified name bypasses the sun's own writer, so only the common object part is filed.
    // The 0 written next then stands where the reader expects the sun's format version.
    ASSERT_EQ(KtDbSystemInternals::getImpObject(&blank)->KtDbImpObject::dwgOutFields(&empty),
              Tavo::eOk);
    ASSERT_EQ(empty.writeInt32(0), Tavo::eOk);
    empty.rewindForRead();
    KtDbSun kept;
    // The sun must differ from the defaults before the read, or a reader that reset it would go
    // unnoticed.
    sunChangeEverything(kept);
    EXPECT_EQ(kept.dwgInFields(&empty), Tavo::eOk);
    EXPECT_EQ(sunSettings(kept), settings);

    // A record cut short answers the filer's error and changes nothing either.
    PvDbMemoryTestFiler full;
    // The record holds default settings, while kept holds changed ones. With just the last four
    // bytes gone, most fields still read well, so a reader that stored each one as it arrived
    // would leave defaults in kept. The values may be applied only once the whole record has been
    // read.
    ASSERT_EQ(blank.dwgOutFields(&full), Tavo::eOk);
    std::vector<unsigned char> bytes = full.bytes();
    PvDbMemoryTestFiler cut;
    ASSERT_EQ(cut.writeBytes(bytes.data(), static_cast<unsigned>(bytes.size() - 4)), Tavo::eOk);
    cut.rewindForRead();
    Tavo::ErrorStatus es = Tavo::eOk;
    // The filer may report the end either by a status or by throwing; both count as a refusal.
    try {
        es = kept.dwgInFields(&cut);
    } catch (...) {
        es = Tavo::eEndOfFile;
    }
    EXPECT_NE(es, Tavo::eOk);
    EXPECT_EQ(sunSettings(kept), settings);
}

// The "ACAD" extended data of an object as "code:value" items.
std::vector<std::string> sunAcadXData(const KtDbObject *object)
{
    std::vector<std::string> out;
    resbuf *data = object->xData(L"ACAD");
    for (resbuf *rb = data; rb; rb = rb->rbnext) {
        std::string value;
        if (rb->restype == 1000 || rb->restype == 1001)
            value = saveLoadNarrow(rb->resval.rstring);
        else
            value = std::to_string(rb->resval.rint);
        out.push_back(std::to_string(rb->restype) + ":" + value);
    }
    (void)ktutRelRb(data);
    return out;
}

class KtDbSunSaveTest : public PvDbSaveLoadDrawingTest
{
protected:
    KtDbSunSaveTest() : PvDbSaveLoadDrawingTest(true) {}

    // A sun with every setting changed; as real drawings keep it, in the extension dictionary
    // of the model space's viewport record.
    KtDbObjectId addChangedSun()
    {
        KtDbViewportTable *table = nullptr;
        EXPECT_EQ(db->getViewportTable(table, KtDb::kForRead), Tavo::eOk);
        KtDbViewportTableRecord *active = nullptr;
        // Open for write, because creating the extension dictionary changes the record.
        EXPECT_EQ(table->getAt(L"*Active", active, KtDb::kForWrite), Tavo::eOk);
        (void)table->close();
        (void)active->createExtensionDictionary();
        KtDbObject *extension = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(extension, active->extensionDictionary(), KtDb::kForWrite),
                  Tavo::eOk);
        (void)active->close();
        // The cast gives the same object under another type, so closing extension below also
        // closes named.
        KtDbDictionary *named = KtDbDictionary::cast(extension);
        auto *sun = new KtDbSun;
        sunChangeEverything(*sun);
        // A colour every file generation holds.
        KtCmColor color;
        // Replaces the RGB colour set just before: AC1015 files hold colour indexes only, so an
        // RGB value would not come back the same from the oldest save.
        EXPECT_EQ(color.setColorIndex(30), Tavo::eOk);
        EXPECT_EQ(sun->setSunColor(color), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(named->setAt(L"ADSK_XREC_SUN", sun, id), Tavo::eOk);
        (void)sun->close();
        (void)extension->close();
        return id;
    }

    // The sun of handle in drawing: its class, settings and "ACAD" data.
    static std::string describe(KtDbDatabase &drawing, const KtDbHandle &handle)
    {
        KtDbObjectId id;
        if (drawing.getKtDbObjectId(id, false, handle) != Tavo::eOk)
            return "missing";
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
            return "unopened";
        std::string text = saveLoadNarrow(object->isA()->name());
        if (const KtDbSun *sun = KtDbSun::cast(object))
            text += " " + sunSettings(*sun);
        for (const std::string &item : sunAcadXData(object))
            text += " " + item;
        (void)object->close();
        return text;
    }
};

TEST_F(KtDbSunSaveTest, OlderSavesLeaveTheDrawingAsItWasAndTheTagDoesNotPileUp)
{
    const KtDbObjectId id = addChangedSun();
    const KtDbHandle handle = id.handle();
    const std::string before = describe(*db, handle);
    // The count in the files below means something only if the drawing holds no tag to begin with.
    ASSERT_EQ(before.find("AcDbSavedByObjectVersion"), std::string::npos) << before;

    for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1015, KtDb::kDwgAC1018, KtDb::kDwgAC1027}) {
        SCOPED_TRACE(static_cast<int>(version));
        const std::wstring dwg = tempPath("sun" + std::to_string(int(version)), ".dwg");
        ASSERT_EQ(db->saveAs(dwg.c_str(), false, version), Tavo::eOk);
        // The second save is deliberate: a tag left behind by the first would be filed again and
        // pile up.
        ASSERT_EQ(db->saveAs(dwg.c_str(), false, version), Tavo::eOk);
        EXPECT_EQ(describe(*db, handle), before);
        KtDbDatabase dwgRead(false, true);
        ASSERT_EQ(dwgRead.readDwgFile(dwg.c_str()), Tavo::eOk);
        std::remove(std::string(dwg.begin(), dwg.end()).c_str());
        EXPECT_EQ(describe(dwgRead, handle), before);

        const std::wstring dxf = tempPath("sun" + std::to_string(int(version)));
        ASSERT_EQ(db->dxfOut(dxf.c_str(), 16, version), Tavo::eOk);
        EXPECT_EQ(describe(*db, handle), before);
        // The older file carries the tag once; its reader takes it away again.
        std::ifstream in(std::string(dxf.begin(), dxf.end()));
        // The text has to be read before loadAndRemove below, which deletes the file.
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        std::size_t tags = 0;
        for (std::size_t at = text.find("AcDbSavedByObjectVersion"); at != std::string::npos;
             at = text.find("AcDbSavedByObjectVersion", at + 1))
            ++tags;
        // The versions are compared by their order: AC1015 and AC1018 files must hold one tag, the
        // AC1027 file none.
        EXPECT_EQ(tags, version <= KtDb::kDwgAC1018 ? 1u : 0u);
        KtDbDatabase dxfRead(false, true);
        ASSERT_EQ(loadAndRemove(dxfRead, dxf), Tavo::eOk);
        EXPECT_EQ(describe(dxfRead, handle), before);
    }
}

TEST_F(KtDbSunSaveTest, ATagTheDrawingHoldsStaysOnce)
{
    const KtDbObjectId id = addChangedSun();
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    // The same kind of tag that an older save adds, but here it is the drawing's own data. Saving
    // must neither remove it from the drawing nor write a second one beside it.
    resbuf *own = ktutBuildList(1001, L"ACAD", 1000, L"AcDbSavedByObjectVersion", 1070, 0, RB_NONE);
    ASSERT_EQ(object->setXData(own), Tavo::eOk);
    (void)ktutRelRb(own);
    (void)object->close();
    // Taken after the tag was attached, so the comparisons below also fail if a save strips it.
    const std::string before = describe(*db, id.handle());
    const std::wstring dwg = tempPath("suntagged", ".dwg");
    ASSERT_EQ(db->saveAs(dwg.c_str(), false, KtDb::kDwgAC1018), Tavo::eOk);
    std::remove(std::string(dwg.begin(), dwg.end()).c_str());
    EXPECT_EQ(describe(*db, id.handle()), before);
    const std::wstring dxf = tempPath("suntagged");
    ASSERT_EQ(db->dxfOut(dxf.c_str(), 16, KtDb::kDwgAC1018), Tavo::eOk);
    EXPECT_EQ(describe(*db, id.handle()), before);
    std::ifstream in(std::string(dxf.begin(), dxf.end()));
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    std::remove(std::string(dxf.begin(), dxf.end()).c_str());
    const std::size_t first = text.find("AcDbSavedByObjectVersion");
    // Fatal, because the next search starts one past this position.
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(text.find("AcDbSavedByObjectVersion", first + 1), std::string::npos);
}

TEST(KtDbSunCorpusTest, RealSunsLoadAsSunsAndKeepTheirDate)
{
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus";
    pvEntityStartRuntime();
    int suns = 0;
    int files = 0;
    int others = 0;
    pvDbForEachCorpusDxf("AC1012", "AC1027", [&](const std::string &path, const std::string &) {
        const std::string full = pvDbCorpusPath() + "/" + path;
        {
            // A plain text search is much cheaper than loading, so drawings without the class name
            // are passed over. The inner block frees the stream and the text before the drawing is
            // loaded. Returning true goes on to the next file.
            std::ifstream in(full, std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), {});
            if (text.find("AcDbSun") == std::string::npos)
                return true;
        }
        KtDbDatabase drawing(false, true);
        if (drawing.dxfIn(std::wstring(full.begin(), full.end()).c_str()) != Tavo::eOk)
            return true;
        const int sunsBefore = suns;
        // Walking the handle table reaches objects wherever they are owned, including suns kept in
        // extension dictionaries.
        KtDbHandleTable *handles = KtDbSystemInternals::getImpDatabase(&drawing)->handleTable();
        KtDbStubTableIterator walk(handles);
        for (walk.start(); !walk.done(); walk.next()) {
            KtDbStub *stub = walk.stub();
            KtDbObject *object = nullptr;
            if (!stub || stub->isSet(KtDbStub::kErased)
                || ktdbOpenKtDbObject(object, KtDbObjectId(stub), KtDb::kForRead) != Tavo::eOk)
                continue;
            const KtRxClass *cls = object->isA();
            if (const KtDbSun *sun = KtDbSun::cast(object)) {
                ++suns;
                if (path.find("example_2013.dxf") != std::string::npos) {
                    EXPECT_EQ(sun->dateTime().julianDay(), 2458383);
                    EXPECT_EQ(sun->dateTime().msecsPastMidnight(), 54000000);
                }
            } else if (cls && cls->dxfName() && std::wcscmp(cls->dxfName(), L"SUN") == 0) {
                // Counts objects filed under the name SUN that did not become a KtDbSun; the test
                // expects none.
                ++others;
            }
            (void)object->close();
        }
        // Counts a drawing once, however many suns it holds.
        files += suns > sunsBefore ? 1 : 0;
        return true;
    });
    // These totals belong to the corpus: adding or removing drawings with suns changes them. They
    // also catch drawings that stop loading, since those are passed over without a failure above.
    EXPECT_EQ(files, 42);
    EXPECT_EQ(suns, 79);
    EXPECT_EQ(others, 0);
}

// Every sun of a drawing, by handle, with its settings.
std::map<std::string, std::string> sunsOf(KtDbDatabase &drawing)
{
    // Keyed by handle, so comparing two maps does not depend on the order of the walk, and a sun
    // that is lost, added or renumbered makes them differ.
    std::map<std::string, std::string> suns;
    KtDbHandleTable *handles = KtDbSystemInternals::getImpDatabase(&drawing)->handleTable();
    KtDbStubTableIterator walk(handles);
    for (walk.start(); !walk.done(); walk.next()) {
        KtDbStub *stub = walk.stub();
        KtDbObject *object = nullptr;
        if (!stub || stub->isSet(KtDbStub::kErased)
            || ktdbOpenKtDbObject(object, KtDbObjectId(stub), KtDb::kForRead) != Tavo::eOk)
            continue;
        if (const KtDbSun *sun = KtDbSun::cast(object)) {
            // Zero filled, so it is a valid empty string even before the handle is written; a
            // 64-bit handle needs at most 16 hexadecimal digits.
            wchar_t handle[32] = {};
            (void)object->objectId().handle().getIntoAsciiBuffer(handle);
            suns[saveLoadNarrow(handle)] = sunSettings(*sun);
        }
        (void)object->close();
    }
    return suns;
}

class KtDbSunCorpusSaveTest : public PvDwgCorpusSaveFixture
{
protected:
    PvDbTestHost m_host;
};

TEST_F(KtDbSunCorpusSaveTest, RealSunsKeepEverySettingThroughCurrentDxfAndDwgFiles)
{
    PvTempDir temp("pvsunsaves");
    ASSERT_TRUE(temp.isValid());
    // The services pointer is global, so it is kept here and put back at the end. Nothing in
    // between may leave the test early, which is why the checks after this point are EXPECTs.
    KtDbHostApplicationServices *former = s_pServices;
    s_pServices = &m_host;
    int files = 0;
    pvDbForEachCorpusDxf("AC1012", "AC1027", [&](const std::string &path, const std::string &) {
        const std::string full = m_dir + "/" + path;
        {
            std::ifstream in(full, std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), {});
            if (text.find("AcDbSun") == std::string::npos)
                return true;
        }
        SCOPED_TRACE(path);
        KtDbDatabase drawing(false, true);
        if (drawing.dxfIn(pvWiden(full).c_str()) != Tavo::eOk)
            return true;
        const std::map<std::string, std::string> before = sunsOf(drawing);
        // Drawings that name the class but hold no sun object do not count as files.
        if (before.empty())
            return true;
        ++files;
        for (const bool dwg : {false, true}) {
            SCOPED_TRACE(dwg ? "dwg" : "dxf");
            const std::string saved = temp.path(dwg ? "saved.dwg" : "saved.dxf");
            const std::wstring wide = pvWiden(saved);
            m_host.setWorkingDatabase(&drawing);
            // A fresh database for each format, so that nothing from the DXF pass can hide a loss
            // in the DWG pass.
            KtDbDatabase reread(false, true);
            if (dwg) {
                EXPECT_EQ(drawing.saveAs(wide.c_str(), false, KtDb::kDwgAC1027), Tavo::eOk);
                EXPECT_EQ(reread.readDwgFile(wide.c_str()), Tavo::eOk);
            } else {
                EXPECT_EQ(drawing.dxfOut(wide.c_str(), 16, KtDb::kDwgAC1027), Tavo::eOk);
                EXPECT_EQ(reread.dxfIn(wide.c_str()), Tavo::eOk);
            }
            // Both passes compare with the map taken before the first save, so the DWG pass also
            // notices if writing the DXF file altered a sun.
            EXPECT_EQ(sunsOf(reread), before);
        }
        // Must come before drawing goes out of scope, or the host would keep a pointer to a
        // destroyed database. The earlier returns need no such step, as the pointer is not yet set
        // there.
        m_host.setWorkingDatabase(nullptr);
        return true;
    });
    s_pServices = former;
    EXPECT_EQ(files, 42);
}

} // namespace
