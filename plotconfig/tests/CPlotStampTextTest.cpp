// The plot stamp's text, its multiline text on the sheet and the plot log.

#include "KtDbDatabase.h"
#include "KtDbExtents.h"
#include "KtDbLayoutManager.h"
#include "KtDbMText.h"
#include "KtDbPredefinedClasses.h"
#include "PvDbTestHost.h"
#include "PvDbTextBoxFont.h"
#include "PvPlotConfigContext.h"
#include "PvPlotConfigData.h"
#include "PvTestSupport.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <pwd.h>
#include <string>
#include <unistd.h>

#include "CPlotStamp.h"

namespace {

// Returns a malloc'd copy including the terminator; whoever receives it has to free it.
wchar_t *heapText(const std::wstring &text)
{
    auto *copy = static_cast<wchar_t *>(std::malloc((text.size() + 1) * sizeof(wchar_t)));
    std::wmemcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// Internal services that answer DWGPREFIX and DWGNAME.
class StampInternalServices : public PvDbTestInternalServices
{
public:
    // Answers the two names and returns RS_ERROR for anything else, for a null name (read as an
    // empty one) and for a null result buffer. In those cases value is not written.
    int ktedGetSystemVar(const wchar_t *name, resbuf *value) override
    {
        const std::wstring which = name ? name : L"";
        const std::wstring *text = which == L"DWGPREFIX" ? &prefix
                                   : which == L"DWGNAME" ? &file
                                                         : nullptr;
        if (!text || !value)
            return RS_ERROR;
        value->restype = RB_STRING;
        // The receiver gets a heap copy of its own, so freeing it does not touch the member
        // string, and a test may change that string between calls.
        value->resval.rstring = heapText(*text);
        return RS_NORMAL;
    }

    std::wstring prefix = L"/plans/";
    std::wstring file = L"site.dwg";
};

class StampLayoutManager : public KtDbLayoutManager
{
public:
    // Records the argument so that a test can check whether the caller accepts model space as the
    // active layout. Setting active to null stands for having no active layout.
    const wchar_t *findActiveLayout(bool allowModel) override
    {
        askedWithModel = allowModel;
        return active;
    }

    const wchar_t *active = L"Layout1";
    bool askedWithModel = false;
};

class StampHost : public PvDbTestHost
{
public:
    TavoInternalServices *tavoInternalServices() override { return &services; }

    KtDbLayoutManager *layoutManager() const override { return manager; }

    StampInternalServices services;
    // Not owned. Null stands for a host without a layout manager, and a test that sets it has to
    // keep the manager alive while the host is used.
    KtDbLayoutManager *manager = nullptr;
};

// Multiline text whose extents are given.
class MeasuredMText : public KtDbMText
{
public:
    // Puts the lower corner at (1, 1), so a size has to be taken as a difference: with width 3 the
    // upper corner is at 4, and using that alone would be wrong. The counter is mutable because
    // this override is const.
    Tavo::ErrorStatus getGeomExtents(KtDbExtents &extents) const override
    {
        ++measured;
        extents = KtDbExtents(KtGePoint3d(1, 1, 0), KtGePoint3d(1 + width, 1 + height, 0));
        return Tavo::eOk;
    }

    double width = 3.0;
    double height = 0.1;
    mutable int measured = 0;
};

// The expected login name is that of the effective user, or empty if the system has no entry for
// that user.
std::wstring loginName()
{
    const passwd *entry = ::getpwuid(::geteuid());
    return entry ? pvWiden(entry->pw_name) : std::wstring();
}

// A record of a 300 dpi device at 300 dots per drawing unit, printable area 10 x 8 units.
PvPlotConfigData deviceRecord()
{
    PvPlotConfigData record;
    record.plotConfig = L"PDF.pc5";
    record.paperSize = L"ISO_A4";
    record.dpiX = record.dpiY = 300;
    // These two are in dots: 3000 / 300 = 10 units across and 2400 / 300 = 8 units up.
    record.printGeometry[2] = 3000;
    record.printGeometry[3] = 2400;
    record.printGeometry[6] = 2.0;
    record.printGeometry[7] = 300;
    return record;
}

// Starts every test without a host, with a fresh documents folder and no source drawing name.
class PlotStampText : public ::testing::Test
{
protected:
    // The home folder is redirected before any test asks for the documents folder, so log files
    // land in the temporary folder. The old value is copied because setenv may invalidate the
    // pointer from getenv.
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        const char *home = std::getenv("HOME");
        m_hadHome = home != nullptr;
        m_oldHome = home ? home : "";
        ::setenv("HOME", m_home.path().c_str(), 1);
        CPlotStamp::SetSourceDrawingName(L"");
    }

    // The global host pointer is cleared here because m_host is a member and is destroyed right
    // after; leaving it set would hand the next test a dangling host.
    void TearDown() override
    {
        (void)ktdbSetHostApplicationServices(nullptr);
        CPlotStamp::SetSourceDrawingName(L"");
        if (m_hadHome)
            ::setenv("HOME", m_oldHome.c_str(), 1);
        else
            ::unsetenv("HOME");
    }

    // Installs the host with a working database.
    void installHost()
    {
        // The runtime comes first, then the class registration, then the database, which depends
        // on both.
        pvDbTestStartRuntime();
        ktdbRxInitPredefinedClasses();
        m_db = std::make_unique<KtDbDatabase>(true, true);
        (void)ktdbSetHostApplicationServices(&m_host);
        m_host.setWorkingDatabase(m_db.get());
    }

    // Looked up at each call and not kept in a constant, because the folder depends on the HOME
    // set in SetUp.
    static std::wstring documents()
    {
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdWString();
    }

    PvTempDir m_home;
    bool m_hadHome = false;
    std::string m_oldHome;
    StampHost m_host;
    // Declared after m_host, so it is destroyed first; TearDown has already detached the host by
    // then.
    std::unique_ptr<KtDbDatabase> m_db;
};

// Passes a null record by default, which is how the tests ask for a field without plot settings.
std::wstring field(const CPlotStamp &stamp, int id, PvPlotConfigData *record = nullptr)
{
    return stamp.ComputeFieldStr(id, record).toStdWString();
}

} // namespace

TEST_F(PlotStampText, FieldTexts)
{
    CPlotStamp stamp;
    PvPlotConfigData record = deviceRecord();

    // Without a record, device, paper and scale are empty; so is the drawing without a host.
    for (int id : {int(kPssDeviceName), int(kPssPaperSize), int(kPssPlotScale),
                   int(kPssDrawingName), int(kPssLayoutName), 0, 13, 99})
        EXPECT_EQ(field(stamp, id), L"") << "id " << id;
    EXPECT_EQ(field(stamp, kPssDeviceName, &record), L"PDF.pc5");
    EXPECT_EQ(field(stamp, kPssPaperSize, &record), L"ISO_A4");

    // The two numbers are printed as they stand, without trailing zeros and without reducing the
    // ratio: 0.25 to 1 stays 0.25:1 and does not become 1:4.
    const struct
    {
        double numerator, denominator;
        const wchar_t *text;
    } scales[] = {{1, 48, L"1:48"}, {2.5, 1, L"2.5:1"}, {0.25, 1, L"0.25:1"}, {1, 2, L"1:2"}};

    for (const auto &s : scales) {
        record.customScaleNumerator = s.numerator;
        record.customScaleDenominator = s.denominator;
        EXPECT_EQ(field(stamp, kPssPlotScale, &record), s.text);
    }

    EXPECT_EQ(field(stamp, kPssLoginName), loginName());

    // A backslash starts a format code in multiline text, so user text has it doubled: the three
    // characters a\b come out as four.
    stamp.GetPlotStampData()->selection1 = L"a\\b";
    stamp.GetPlotStampData()->selection2 = L"second";
    EXPECT_EQ(field(stamp, kPssSelection1), L"a\\\\b");
    EXPECT_EQ(field(stamp, kPssSelection2), L"second");
}

TEST_F(PlotStampText, DateAndTimeAreLocalYearMonthDay)
{
    std::tm march{};
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 stand for March 2024. The expected
    // text has no leading zeros: 9:5:3, not 09:05:03.
    march.tm_year = 2024 - 1900;
    march.tm_mon = 2;
    march.tm_mday = 7;
    march.tm_hour = 9;
    march.tm_min = 5;
    march.tm_sec = 3;
    EXPECT_EQ(CPlotStamp::dateTimeText(march).toStdWString(), L"2024-3-7 9:5:3");

    // Five hours east of UTC, so that local time and UTC differ.
    const char *oldZone = std::getenv("TZ");
    // Kept as a string of its own, since the pointer from getenv may not outlive the setenv that
    // follows. A zone that was not set is unset again at the end.
    const std::string savedZone = oldZone ? oldZone : "";
    ::setenv("TZ", "PVT-5", 1);
    ::tzset();
    CPlotStamp stamp;
    const auto localText = [] {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return CPlotStamp::dateTimeText(local).toStdWString();
    };
    // The clock is read on both sides of the call. If a second passes in between, the field still
    // matches one of the two readings, where a single comparison would fail now and then.
    const std::wstring before = localText();
    const std::wstring text = field(stamp, kPssDateTime);
    const std::wstring after = localText();
    EXPECT_TRUE(text == before || text == after) << text;
    if (oldZone)
        ::setenv("TZ", savedZone.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

TEST_F(PlotStampText, DrawingAndLayoutNamesComeFromTheHost)
{
    CPlotStamp stamp;
    PvPlotConfigData record = deviceRecord();
    installHost();
    EXPECT_EQ(field(stamp, kPssDrawingName), L"/plans/site.dwg");
    m_host.services.prefix = L"c:\\plans\\";
    // Two changes show here: the drive letter is raised to upper case and the prefix's backslashes
    // are doubled. Four backslashes in the literal are two in the string.
    EXPECT_EQ(field(stamp, kPssDrawingName), L"C:\\\\plans\\\\site.dwg");
    // A source drawing name takes precedence over the host's prefix and name. Its drive letter is
    // raised as well, but forward slashes are not doubled.
    CPlotStamp::SetSourceDrawingName(L"d:/other.dwg");
    EXPECT_EQ(field(stamp, kPssDrawingName), L"D:/other.dwg");

    StampLayoutManager manager;
    EXPECT_EQ(field(stamp, kPssLayoutName, &record), L""); // no layout manager
    m_host.manager = &manager;
    EXPECT_EQ(field(stamp, kPssLayoutName, &record), L"Layout1");
    EXPECT_TRUE(manager.askedWithModel);
    manager.active = nullptr;
    EXPECT_EQ(field(stamp, kPssLayoutName), L"");
    // The layout name in the record wins over the layout manager, which has no active layout at
    // this point.
    record.layoutName = L"Sheet 2";
    EXPECT_EQ(field(stamp, kPssLayoutName, &record), L"Sheet 2");
    // The working database is a precondition even when the record names a layout: the same record
    // that just gave "Sheet 2" now gives nothing.
    m_host.setWorkingDatabase(nullptr);
    EXPECT_EQ(field(stamp, kPssLayoutName, &record), L""); // no working database
}

TEST_F(PlotStampText, TheStampBreaksBeforeItsFourthField)
{
    CPlotStamp::SetSourceDrawingName(L"plan.dwg");
    PvPlotConfigData record = deviceRecord();
    record.layoutName = L"L1";
    installHost();
    // Read once before the table is built, because the expected texts embed it. If the clock moves
    // on during the test, the loop below leaves out the rows that this affects.
    const std::wstring date = field(CPlotStamp(), kPssDateTime);

    struct Case
    {
        const char *what;
        int flags[7]; // drawing, layout, date, login, device, paper, scale
        int singleLine;
        const wchar_t *selection1, *selection2;
        // Fields are joined by a comma and a space, and the line break goes in after that
        // separator, so a broken line ends in ", ". The order is that of the flags, followed by
        // the two user fields. Only fields that are present count: in the row with paper, scale
        // and both user fields, the second user field is the fourth and starts the new line.
        std::wstring text;
    };

    const std::wstring login = loginName();
    const Case cases[] = {
            {"the defaults: three fields, one line",
             {1, 0, 1, 0, 1, 0, 0},
             0,
             L"",
             L"",
             L"plan.dwg, " + date + L", PDF.pc5"},
            {"five fields break once",
             {1, 1, 1, 1, 1, 0, 0},
             0,
             L"",
             L"",
             L"plan.dwg, L1, " + date + L", \n" + login + L", PDF.pc5"},
            {"single line",
             {1, 1, 1, 1, 1, 0, 0},
             1,
             L"",
             L"",
             L"plan.dwg, L1, " + date + L", " + login + L", PDF.pc5"},
            {"the second user field alone", {0, 0, 0, 0, 0, 0, 0}, 0, L"", L"two", L"two"},
            {"paper, scale and both user fields",
             {0, 0, 0, 0, 0, 1, 1},
             0,
             L"one",
             L"two",
             L"ISO_A4, 1:1, one, \ntwo"},
            {"nothing", {0, 0, 0, 0, 0, 0, 0}, 0, L"", L"", L""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CPlotStamp stamp;
        PlotStampData &data = *stamp.GetPlotStampData();
        // Addresses the switches in the order of Case::flags, so the loop can set them by index;
        // the two orders have to stay the same.
        int *flags[] = {&data.drawing_name, &data.layout_name, &data.date_time, &data.login_name,
                        &data.device_name,  &data.papersize,   &data.plotscale};
        for (int i = 0; i < 7; ++i)
            *flags[i] = c.flags[i];
        data.single_line = c.singleLine;
        data.selection1 = c.selection1;
        data.selection2 = c.selection2;
        const std::wstring text = stamp.GetPlotStampStr(&record).toStdWString();
        // A mismatch is excused only if the row shows the date and the date field has changed
        // since it was read; any other difference still fails.
        if (text != c.text && c.flags[2] && field(stamp, kPssDateTime) != date)
            continue; // the clock passed a second in between
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(PlotStampText, LayoutOfTheStampsText)
{
    // The printable area is centred on this point, so its edges lie half its size away: 100 - 5 =
    // 95 and 100 + 5 = 105 across, 50 - 4 = 46 and 50 + 4 = 54 up.
    const double centre[2] = {100.0, 50.0};
    const double left = 95, right = 105, bottom = 46, top = 54; // printable area 10 x 8

    struct Case
    {
        // Locations 0 to 3 go clockwise from the bottom left corner: bottom left, top left, top
        // right, bottom right. Orientation 1 runs the text along x and 0 along y, and upsideDown 1
        // reverses the direction.
        int location, orientation, upsideDown;
        double x, y, dx, dy;
        // Names the corner of the text, in the text's own frame, that sits at the location: 1 top
        // left, 3 top right, 7 bottom left, 9 bottom right. It turns with the direction so that
        // the text extends into the sheet. At the bottom left corner upright text hangs by 7, but
        // turned by 180 degrees its top right corner is the one that lies there, hence 3.
        int attachment;
    };

    // Offsets 0.1 across and 0.2 up.
    const Case cases[] = {
            {0, 1, 0, left + 0.1, bottom + 0.2, 1, 0, 7},
            {0, 1, 1, left + 0.1, bottom + 0.2, -1, 0, 3},
            {0, 0, 0, left + 0.1, bottom + 0.2, 0, 1, 1},
            {0, 0, 1, left + 0.1, bottom + 0.2, 0, -1, 9},
            {1, 1, 0, left + 0.1, top - 0.2, 1, 0, 1},
            {1, 1, 1, left + 0.1, top - 0.2, -1, 0, 9},
            {1, 0, 0, left + 0.1, top - 0.2, 0, 1, 3},
            {1, 0, 1, left + 0.1, top - 0.2, 0, -1, 7},
            {2, 1, 0, right - 0.1, top - 0.2, 1, 0, 3},
            {2, 1, 1, right - 0.1, top - 0.2, -1, 0, 7},
            {2, 0, 0, right - 0.1, top - 0.2, 0, 1, 9},
            {2, 0, 1, right - 0.1, top - 0.2, 0, -1, 1},
            {3, 1, 0, right - 0.1, bottom + 0.2, 1, 0, 9},
            {3, 1, 1, right - 0.1, bottom + 0.2, -1, 0, 1},
            {3, 0, 0, right - 0.1, bottom + 0.2, 0, 1, 7},
            {3, 0, 1, right - 0.1, bottom + 0.2, 0, -1, 3},
            {4, 1, 0, 0, 0, 1, 0, 1},
            {0, 2, 0, 0, 0, 1, 0, 1},
            {0, 1, 2, 0, 0, 1, 0, 1},
    };
    const PvPlotConfigData record = deviceRecord();
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.location << c.orientation << c.upsideDown);
        CPlotStamp stamp;
        PlotStampData &data = *stamp.GetPlotStampData();
        data.location = c.location;
        data.orientation = c.orientation;
        data.upsidedown = c.upsideDown;
        // Only the y offset is set; x keeps its default of 0.1. Since the two differ, swapping
        // them would show, and the rows along y confirm that the offsets stay tied to the sheet's
        // axes and do not turn with the text.
        data.yoffset = 0.2;
        PlotStampMTextLayout layout;
        stamp.computeMTextLayout(centre, record, L"T", layout);
        // In the last three rows one of the settings is out of range. The position then falls back
        // to the origin, the direction to x and the attachment to 1.
        EXPECT_NEAR(layout.location.x, c.x, 1e-9);
        EXPECT_NEAR(layout.location.y, c.y, 1e-9);
        EXPECT_EQ(layout.location.z, 0.0);
        EXPECT_EQ(layout.direction.x, c.dx);
        EXPECT_EQ(layout.direction.y, c.dy);
        EXPECT_EQ(layout.attachment, c.attachment);
        // Height and area do not depend on the position settings, so the rows with an out-of-range
        // setting have to give them as well.
        EXPECT_NEAR(layout.height, 0.2, 1e-12);
        EXPECT_NEAR(layout.areaWidth, 10.0, 1e-12);
        EXPECT_NEAR(layout.areaHeight, 8.0, 1e-12);
    }
}

TEST_F(PlotStampText, UnitsMarginsFontAndContents)
{
    const double centre[2] = {0.0, 0.0};
    PvPlotConfigData record = deviceRecord();
    record.paperSizeX = 210;
    record.paperSizeY = 297;
    // Margins are in millimetres and the expected positions in inches: 25.4 is 1 on the left and
    // 12.7 is 0.5 at the bottom. On the right 210 - 25.4 - 179.52 = 5.08 is left, which is 0.2.
    record.leftMarginX = 25.4;
    record.leftMarginY = 12.7;
    record.printableWidth = 179.52; // 5.08 mm on the right
    // Leaves 297 - 12.7 - 271.6 = 12.7 at the top, which is 0.5.
    record.printableHeight = 271.6;

    struct Case
    {
        const char *what;
        // The unit decides how offsets and font height are converted, and the first three rows
        // describe one and the same place. For the x offset, 0.1 inch, 2.54 / 25.4 and 30 dots /
        // 300 dpi all give 0.1.
        int units, relative, location;
        double xoffset, yoffset, fontHeight;
        // With relative set, the offset counts from the paper's edge, so the margin is added
        // outwards: to the left and down at the bottom left corner, to the right and up at the top
        // right one. The position may thus lie outside the printable area, as at x = -5 + 0.1 - 1
        // = -5.9.
        double x, y, height;
    };

    const Case cases[] = {
            {"inches", 0, 0, 0, 0.1, 0.2, 0.2, -5 + 0.1, -4 + 0.2, 0.2},
            {"millimetres", 1, 0, 0, 2.54, 5.08, 5.08, -5 + 0.1, -4 + 0.2, 0.2},
            {"device dots", 2, 0, 0, 30, 60, 60, -5 + 0.1, -4 + 0.2, 0.2},
            {"from the paper's edge, bottom left", 0, 1, 0, 0.1, 0.2, 0.2, -5 + 0.1 - 1,
             -4 + 0.2 - 0.5, 0.2},
            {"from the paper's edge, top right", 0, 1, 2, 0.1, 0.2, 0.2, 5 - 0.1 + 0.2,
             4 - 0.2 + 0.5, 0.2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CPlotStamp stamp;
        PlotStampData &data = *stamp.GetPlotStampData();
        data.units = c.units;
        data.relative_offset = c.relative;
        data.location = c.location;
        data.xoffset = c.xoffset;
        data.yoffset = c.yoffset;
        data.font_height = c.fontHeight;
        PlotStampMTextLayout layout;
        stamp.computeMTextLayout(centre, record, L"T", layout);
        EXPECT_NEAR(layout.location.x, c.x, 1e-9);
        EXPECT_NEAR(layout.location.y, c.y, 1e-9);
        EXPECT_NEAR(layout.height, c.height, 1e-12);
    }

    CPlotStamp stamp;
    PlotStampMTextLayout layout;
    stamp.GetPlotStampData()->font = L"simplex.shx";
    stamp.computeMTextLayout(centre, record, L"a\\\\b", layout);
    // The format codes go in front and the text follows unchanged: backslashes that are already
    // doubled are not doubled again, so the caller has to pass escaped text.
    EXPECT_EQ(layout.contents.toStdWString(), L"\\W1;\\C7;\\Q0;\\fsimplex.shx;a\\\\b");
    stamp.GetPlotStampData()->font = L"";
    stamp.computeMTextLayout(centre, record, L"x", layout);
    // An empty font name is replaced by fsimple.shx. The double f is right: the first belongs to
    // the \f code, the second to the name.
    EXPECT_EQ(layout.contents.toStdWString(), L"\\W1;\\C7;\\Q0;\\ffsimple.shx;x");
}

TEST_F(PlotStampText, WidthIsAWholeNumberOfLengthsAlongTheText)
{
    PvPlotConfigData record = deviceRecord(); // plotted height 2: the fallback is 10

    struct Case
    {
        const char *what;
        int orientation;
        // The extents are given as plain numbers, so the width rule is tested without laying out
        // any text. The length is the area's width for orientation 1 and its height for
        // orientation 0.
        double areaWidth, areaHeight, height, extentsWidth, extentsHeight, width;
    };

    // Text of 19.6 over a length of 10 gives 1.96, rounded to 2 lengths, so 20; 9.4 over 8 gives
    // 1.175, rounded to 1, so 8. In several rows the fallback equals one length of 10, but in the
    // last row a length is 0.2, so the 10 there can only be the fallback.
    const Case cases[] = {
            {"fits one length", 1, 10, 8, 0.2, 3, 0.1, 10},
            {"rounded quotient", 1, 10, 8, 0.2, 19.6, 0.1, 20},
            {"along the side takes the height", 0, 10, 8, 0.2, 9.4, 0.1, 8},
            {"too long", 1, 10, 8, 0.2, 25, 0.1, 10},
            {"too high", 1, 10, 8, 0.2, 3, 0.5, 10},
            {"other orientation", 2, 10, 8, 0.2, 3, 0.1, 10},
            {"twice the length rounds to 0", 1, 0.2, 8, 0.2, 0.1, 0.1, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CPlotStamp stamp;
        stamp.GetPlotStampData()->orientation = c.orientation;
        PlotStampMTextLayout layout;
        // The layout is filled in by hand and not by computeMTextLayout, which lets a row use an
        // area that does not match the record.
        layout.areaWidth = c.areaWidth;
        layout.areaHeight = c.areaHeight;
        layout.height = c.height;
        EXPECT_DOUBLE_EQ(stamp.computeMTextWidth(layout, c.extentsWidth, c.extentsHeight, record),
                         c.width);
    }
}

TEST_F(PlotStampText, CreatePlotStampMtextNeedsAWorkingDatabase)
{
    const double centre[2] = {0.0, 0.0};
    PvPlotConfigContext context;
    *context.getPlotConfigData() = deviceRecord();
    // The stamp belongs to the context, so both must stay alive together; the reference is taken
    // once and used for all the calls below.
    CPlotStamp &stamp = *context.getPlotStamp();
    MeasuredMText mtext;

    EXPECT_FALSE(stamp.CreatePlotStampMtext(&mtext, centre, &context, nullptr)); // no host
    installHost();
    EXPECT_FALSE(stamp.CreatePlotStampMtext(nullptr, centre, &context, nullptr));
    EXPECT_FALSE(stamp.CreatePlotStampMtext(&mtext, nullptr, &context, nullptr));
    // Neither a context nor a record is given here, so there are no plot settings to work from.
    // Either of the two is enough, as the successful calls below show.
    EXPECT_FALSE(stamp.CreatePlotStampMtext(&mtext, centre, nullptr, nullptr));
    // The refused calls returned before measuring the text.
    EXPECT_EQ(mtext.measured, 0);

    EXPECT_TRUE(stamp.CreatePlotStampMtext(&mtext, centre, &context, nullptr));
    // A successful call measures the text exactly once, and the second call below raises the count
    // by one again.
    EXPECT_EQ(mtext.measured, 1);
    EXPECT_EQ(mtext.colorIndex(), 1);
    PvPlotConfigData record = deviceRecord();
    // The record passed directly takes the place of the context.
    EXPECT_TRUE(stamp.CreatePlotStampMtext(&mtext, centre, nullptr, &record));
    EXPECT_EQ(mtext.measured, 2);
}

TEST_F(PlotStampText, TheLogFileAndItsLine)
{
    PvTempDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::wstring docs = documents();

    struct Case
    {
        const char *what;
        // A bare name goes into the documents folder, while a name with a folder stays there if
        // that folder exists. An empty path means that no log can be written.
        std::wstring name, path;
    };

    // The ending is added unless the name already has it in lower case. The comparison minds the
    // case, so plot.LOG becomes plot.LOG.log.
    const Case cases[] = {
            {"bare name", L"plot", docs + L"/plot.log"},
            {"with its ending", L"plot.log", docs + L"/plot.log"},
            {"upper-case ending", L"plot.LOG", docs + L"/plot.LOG.log"},
            {"folder with slashes", folder.wpath("run"), folder.wpath("run.log")},
            {"missing folder", folder.wpath("none/run"), L""},
            {"missing folder with backslashes", L"c:\\none\\run.log", L""},
            {"a colon but no folder", L"c:run", L""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CPlotStamp stamp;
        stamp.GetPlotStampData()->logfile_name = c.name.c_str();
        EXPECT_EQ(stamp.logFilePath().toStdWString(), c.path);
    }

    CPlotStamp::SetSourceDrawingName(L"c:\\plans\\site.dwg");
    CPlotStamp stamp;
    PlotStampData &data = *stamp.GetPlotStampData();
    // The date is switched off so that the text does not change with the clock.
    data.date_time = 0;
    data.logfile_name = folder.wpath("plot").c_str();
    PvPlotConfigData record = deviceRecord();
    // The stamp's text has doubled backslashes because it is meant for multiline text; the log
    // file below has to show them single again.
    EXPECT_EQ(stamp.GetPlotStampStr(&record).toStdWString(), L"C:\\\\plans\\\\site.dwg, PDF.pc5");
    EXPECT_TRUE(stamp.CreateLogFile(&record));
    EXPECT_TRUE(stamp.CreateLogFile(nullptr));
    // Both calls write to the same file, so the second line shows that the log is extended and not
    // replaced. Without a record the device is empty but keeps its separator, which is why that
    // line ends in a comma and a space.
    EXPECT_EQ(folder.readFile("plot.log"), "C:\\plans\\site.dwg, PDF.pc5\n"
                                           "C:\\plans\\site.dwg, \n"); // an empty device

    data.logfile_name = L"stamp";
    EXPECT_TRUE(stamp.CreateLogFile(&record));
    // Mode 0 asks only whether the file exists.
    EXPECT_EQ(_waccess((docs + L"/stamp.log").c_str(), 0), 0);
    data.logfile_name = folder.wpath("none/x").c_str();
    EXPECT_FALSE(stamp.CreateLogFile(&record));
}

// The stamp's text is measured as it lays out: the extents are those of the laid-out text.
TEST_F(PlotStampText, CreatePlotStampMtextMeasuresTheLaidOutText)
{
    installHost();
    pvDbTextBoxStartRuntime();
    // Font and service are locals, while the registry is global and holds just a pointer to the
    // service. The former entry is kept so that it can be put back at the end.
    PvDbTextBoxFont font;
    PvDbTextBoxService service;
    service.font = &font;
    KtRxObject *former = ktrxSysRegistry()->at(L"KtDbFontService");
    (void)ktrxSysRegistry()->atPut(L"KtDbFontService", &service);

    const double centre[2] = {0.0, 0.0};
    PvPlotConfigData record = deviceRecord();
    CPlotStamp stamp;
    KtDbMText mtext;
    ASSERT_TRUE(stamp.CreatePlotStampMtext(&mtext, centre, nullptr, &record));

    // The same text as it was measured: along x, no width.
    KtDbMText fresh;
    // The text comes back in a buffer that the caller has to release, which is done through
    // ktutDelBuffer once fresh has been given the contents.
    wchar_t *contents = mtext.contents();
    ASSERT_EQ(fresh.setContents(contents), Tavo::eOk);
    void *buffer = contents;
    ktutDelBuffer(buffer);
    // Height, attachment and location are carried over but the width is left out, because the
    // stamp's text is measured before it gets its width.
    ASSERT_EQ(fresh.setTextHeight(mtext.textHeight()), Tavo::eOk);
    ASSERT_EQ(fresh.setAttachment(mtext.attachment()), Tavo::eOk);
    ASSERT_EQ(fresh.setLocation(mtext.location()), Tavo::eOk);
    const double width = fresh.actualWidth();
    const double height = fresh.actualHeight();
    // Zero sizes would let the comparisons below pass without any text having been laid out.
    ASSERT_GT(width, 0.0);
    ASSERT_GT(height, 0.0);
    KtDbExtents extents;
    ASSERT_EQ(fresh.getGeomExtents(extents), Tavo::eOk);
    // The extents are the same measurements as the actual width and height as long as the text
    // runs along x; for turned text the two would differ.
    EXPECT_NEAR(extents.maxPoint().x - extents.minPoint().x, width, 1e-9);
    EXPECT_NEAR(extents.maxPoint().y - extents.minPoint().y, height, 1e-9);

    PlotStampMTextLayout layout;
    stamp.computeMTextLayout(centre, record, stamp.GetPlotStampStr(&record), layout);
    // Repeats the steps of CreatePlotStampMtext by hand: layout from the stamp's text, then the
    // width from the measured size. The width it stored has to be the same.
    EXPECT_DOUBLE_EQ(mtext.width(), stamp.computeMTextWidth(layout, width, height, record));

    // Takes the local service out of the registry before it goes out of scope, so that later tests
    // do not look up a destroyed object.
    if (former)
        (void)ktrxSysRegistry()->atPut(L"KtDbFontService", former);
    else
        (void)ktrxSysRegistry()->remove(L"KtDbFontService");
}
