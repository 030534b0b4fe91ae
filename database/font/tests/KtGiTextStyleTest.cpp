/*
 * Checks with Google Test how a KtGiTextStyle stores its values, finds its font, draws and
 * measures text, and travels to and from text style records. The drawing tests put a fake font
 * straight into the style; it records what it is called with and reports simple boxes, so expected
 * positions can be worked out by hand from text size divided by the font's above. Tests that need
 * a working database build a small one, and the loading test also registers a fake font service
 * for a scope. The runtime must be started before styles or databases are made, which the fixtures
 * do in their constructors and other tests do in their first lines.
 */
#include "KtGiTextStyle.h"

#include "KtDbDatabase.h"
#include "KtDbImpDatabase.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbRegAppTable.h"
#include "KtDbRegAppTableRecord.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtFont.h"
#include "KtFontServices.h"
#include "KtGeExtents3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtGiGeometry.h"
#include "KtGiImpTextStyle.h"
#include "KtGiSubEntityTraits.h"
#include "KtGiWorldDrawForExtent.h"
#include "KtRxClass.h"
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"
#include "KtTextIterator.h"
#include "PvDbTestHost.h"
#include "PvTestFakeFont.h"
#include "PvVector.h"
#include "TavoMemory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cwchar>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double kGiStylePi = 3.141592653589793;

double giStyleDegrees(double degrees)
{
    return degrees * kGiStylePi / 180.0;
}

/// A font with a fixed above, advance and box per character, recording each call.
class GiStyleFakeFont : public KtFont
{
public:
    // Sizes are in font units, before the style's scale. With above 8 and text size 2.5, one unit
    // becomes 0.3125 in the drawing.
    struct Glyph
    {
        double advance;
        double bottom;
        double top;
    };

    // Holds copies of the matrix and flags, so a test can inspect them after the drawing code has
    // moved on to later characters.
    struct Call
    {
        wchar_t ch;
        KtGeMatrix3d matrix;
        std::uint16_t flags;
        int mode;
    };

    explicit GiStyleFakeFont(double above) : m_above(above) {}

    Tavo::ErrorStatus initialize(PvStreamBuf *) override { return Tavo::eOk; }

    double getAbove() override { return m_above; }

    double getBelow() override { return 0.0; }

    double getHeight() override { return m_above; }

    double getAverageWidth() override { return 6.0; }

    bool hasCharacter(wchar_t) override { return true; }

    bool isSupportReorder() override { return reorder; }

    /// The characters in reverse order.
    void getGlyhpIndexes(const PvVector<wchar_t> &chars, PvVector<wchar_t> &glyphs) override
    {
        // Walking from the end gives an order that differs from the input, so "ABC" must come out
        // as "CBA" if the returned glyphs are really the ones drawn.
        for (int i = chars.length() - 1; i >= 0; --i)
            glyphs.append(&chars[i], 1);
    }

    Tavo::ErrorStatus drawCharacter(wchar_t, KtGePoint2d &, KtGiGeometry *, KtGeVector3d *,
                                    PvTextProperties &, int) override
    {
        return Tavo::eNotImplementedYet;
    }

    /// Each character is a box [0, advance] by [bottom, top] in font units.
    Tavo::ErrorStatus drawCharacter(wchar_t ch, KtGePoint2d &advance, KtGiGeometry *geometry,
                                    KtGeExtents3d &extents, KtGeMatrix3d *matrix,
                                    PvTextProperties &properties, int mode) override
    {
        // Recorded before the zero-character return below, so the closing call also appears in the
        // list. A null matrix is stored as a default-constructed one.
        calls.push_back({ch, matrix ? *matrix : KtGeMatrix3d(), properties.flags, mode});
        // The thickness is sampled during the call because the drawing code puts the caller's
        // value back afterwards, when a changed value could no longer be seen.
        if (watchedTraits)
            thicknessSeen.push_back(watchedTraits->thickness());
        // The closing call with character 0 has no box: it adds nothing to the extents and leaves
        // the advance alone.
        if (ch == 0)
            return Tavo::eOk;
        // A character without an entry in the map is 6 units wide and reaches from the baseline to
        // the above. At size 2.5 and above 8 that is 1.875 by 2.5.
        Glyph glyph{6.0, 0.0, m_above};
        const auto found = glyphs.find(ch);
        if (found != glyphs.end())
            glyph = found->second;
        // The geometry's model transform is applied in front of the character matrix, so a matrix
        // that already undoes that transform cancels it. A model shift of 10 and a matrix offset
        // of -10 put the box back at x = 0.
        KtGeMatrix3d toText;
        if (geometry)
            geometry->getModelToWorldTransform(toText);
        if (matrix)
            toText = toText * *matrix;
        // All four corners are added because a shear or a mirrored axis can make any of them the
        // extreme one.
        for (double x : {0.0, glyph.advance})
            for (double y : {glyph.bottom, glyph.top})
                extents.addPoint(toText * KtGePoint3d(x, y, 0.0));
        // The advance stays in font units; turning it into a pen movement is left to the caller,
        // for example 6 * 0.3125 = 1.875.
        advance.set(glyph.advance, 0.0);
        return Tavo::eOk;
    }

    // Overrides for single characters; those not listed get the default box.
    std::map<wchar_t, Glyph> glyphs;
    std::vector<Call> calls;
    // Not owned. When set, the traits must outlive the drawing call, and each character call, the
    // closing one included, adds an entry to thicknessSeen.
    KtGiSubEntityTraits *watchedTraits = nullptr;
    std::vector<double> thicknessSeen;
    bool reorder = false;

private:
    double m_above;
};

/// The font service the tests register: hands out its font and a path, counting calls.
class GiStyleFakeService : public PvTestFontService
{
public:
    GiStyleFakeService() { path = KtString(L"/fonts/fake.shx"); }
};

// May be called any number of times: the static flag lets the class registration run once per
// process. The class hierarchy is built last, after both registrations it has to cover.
void giStyleStartRuntime()
{
    pvDbTestStartRuntime();
    static bool registered = false;
    if (!registered) {
        ktdbRxInitPredefinedClasses();
        (void)KtFontServices::rxInit();
        ktrxBuildClassHierarchy();
        registered = true;
    }
}

/// Registers a fake font service for one scope.
struct GiStyleServiceScope
{
    // Owned by this scope and deleted in the destructor; the registry is handed the bare pointer.
    GiStyleFakeService *service = new GiStyleFakeService;

    GiStyleServiceScope() { (void)ktrxSysRegistry()->atPut(L"KtDbFontService", service); }

    ~GiStyleServiceScope()
    {
        (void)ktrxSysRegistry()->remove(L"KtDbFontService");
        // Deleted after its registry entry has been removed, so the registry holds no pointer to a
        // dead service.
        delete service;
    }

    // A copy would hold the same service pointer and delete it a second time.
    GiStyleServiceScope(const GiStyleServiceScope &) = delete;
    GiStyleServiceScope &operator=(const GiStyleServiceScope &) = delete;
};

/// A database with an application table holding "ACAD" and an empty text style table.
struct GiStyleDatabase
{
    // Builds the two tables by hand, adding each to the database, closing it and then storing its
    // id in the header. The EXPECT checks report a failed step but do not stop the constructor.
    GiStyleDatabase()
    {
        giStyleStartRuntime();
        db = new KtDbDatabase(false, false);
        KtDbHeaderVar &header = KtDbSystemInternals::getImpDatabase(db)->headerVar();
        auto *apps = new KtDbRegAppTable;
        KtDbObjectId appsId;
        EXPECT_EQ(db->addKtDbObject(appsId, apps), Tavo::eOk);
        auto *acad = new KtDbRegAppTableRecord;
        EXPECT_EQ(acad->setName(L"ACAD"), Tavo::eOk);
        EXPECT_EQ(apps->add(acad), Tavo::eOk);
        EXPECT_EQ(acad->close(), Tavo::eOk);
        EXPECT_EQ(apps->close(), Tavo::eOk);
        header._setregAppTable(appsId);
        auto *styles = new KtDbTextStyleTable;
        EXPECT_EQ(db->addKtDbObject(stylesId, styles), Tavo::eOk);
        EXPECT_EQ(styles->close(), Tavo::eOk);
        header._settextStyleTable(stylesId);
        // This is the size that the text size test expects as the replacement for values not above
        // zero.
        EXPECT_EQ(db->setTextsize(2.5), Tavo::eOk);
        // Done last, once the tables are in place, so code that asks for the working database
        // finds a complete one.
        scope.host.setWorkingDatabase(db);
    }

    ~GiStyleDatabase()
    {
        // The host must let go of the database before it is deleted, or the working database
        // pointer would dangle.
        scope.host.setWorkingDatabase(nullptr);
        delete db;
    }

    GiStyleDatabase(const GiStyleDatabase &) = delete;
    GiStyleDatabase &operator=(const GiStyleDatabase &) = delete;

    /// Adds a record called name, set up by edit while open; its id.
    template <class Edit> KtDbObjectId addStyle(const wchar_t *name, Edit edit)
    {
        // The table is open for write only within this function. The edit callback runs before the
        // record is added, and record and table are closed before the id is returned, so tests can
        // open either again.
        KtDbTextStyleTable *table = nullptr;
        EXPECT_EQ(db->getTextStyleTable(table, KtDb::kForWrite), Tavo::eOk);
        auto *record = new KtDbTextStyleTableRecord;
        EXPECT_EQ(record->setName(name), Tavo::eOk);
        edit(*record);
        KtDbObjectId id;
        EXPECT_EQ(table->add(id, record), Tavo::eOk);
        EXPECT_EQ(record->close(), Tavo::eOk);
        EXPECT_EQ(table->close(), Tavo::eOk);
        return id;
    }

    // As a member it is constructed before the constructor body and destroyed after the destructor
    // body, so the host exists whenever the working database is set or cleared.
    PvDbTestHostScope scope;
    KtDbDatabase *db = nullptr;
    KtDbObjectId stylesId;
};

/// The first draw of the generator seeded with seed, as the generated names use it.
std::wstring giStyleGeneratedName(unsigned seed)
{
    // The standard fixes this generator's sequence, so the names are the same on every platform.
    // The first draw is seed * 48271 modulo 2^31 - 1: seed 1024 gives 49429504, hex 2F23C00, and
    // seed 1025 gives hex 2F2F88F.
    std::minstd_rand generator(seed);
    wchar_t buffer[64];
    std::swprintf(buffer, 64, L"+KtDbTSFromGi%X", static_cast<unsigned>(generator()));
    return buffer;
}

/// A style of size 2.5 drawing with font; no host, no service.
struct GiStyleDrawing
{
    // The font pointer is set directly, so no font has to be loaded. With the default above of 8
    // the scale is 2.5 / 8 = 0.3125.
    explicit GiStyleDrawing(double above = 8.0) : font(above)
    {
        giStyleStartRuntime();
        style.setTextSize(2.5);
        style.imp()->setFontPtr(&font);
    }

    // Passes length -1, which takes the text up to its terminator. The results go into the member
    // points, so a second draw overwrites those of the first.
    Tavo::ErrorStatus draw(const wchar_t *text, unsigned flags = 0, KtGiWorldDraw *wd = nullptr,
                           KtGeExtents3d *extents = nullptr)
    {
        return style.imp()->drawText(text, -1, flags, minPt, maxPt, endPt, wd, extents);
    }

    /// The calls for characters (the closing call left out).
    std::vector<GiStyleFakeFont::Call> characterCalls() const
    {
        // Keeps call order. Calls that merely measure a character are kept as well, so a draw that
        // also asks for extents yields two entries per character.
        std::vector<GiStyleFakeFont::Call> out;
        for (const auto &call : font.calls)
            if (call.ch != 0)
                out.push_back(call);
        return out;
    }

    // Declared before the style, which keeps a pointer to it: members are destroyed in reverse
    // order, so the style goes first.
    GiStyleFakeFont font;
    KtGiTextStyle style{L"", L"", 2.5, 1.0, 0.0, 1.0, false, false, false, false, false};
    // The points start at 7, a value no drawing here produces, so a test can tell whether they
    // were written.
    KtGePoint3d minPt{7, 7, 7};
    KtGePoint3d maxPt{7, 7, 7};
    KtGePoint3d endPt{7, 7, 7};
};

// ---- Values and their rules ---------------------------------------------------------------

TEST(KtGiTextStyle, TextSizeNotAboveZeroTakesTextsizeOrTwoTenths)
{
    {
        GiStyleDatabase base;
        KtGiTextStyle style;
        // 1e-11 is treated as zero while 1e-9 below is kept, so the limit lies between them and
        // not at exactly zero.
        for (double size : {0.0, -3.0, 1e-11}) {
            style.setTextSize(size);
            EXPECT_DOUBLE_EQ(style.textSize(), 2.5) << size;
        }
        style.setTextSize(1e-9);
        EXPECT_DOUBLE_EQ(style.textSize(), 1e-9);
    }
    // The database scope has ended and cleared the working database, so there is no TEXTSIZE to
    // take and the fixed 0.2 is used.
    KtGiTextStyle style;
    style.setTextSize(0.0);
    EXPECT_DOUBLE_EQ(style.textSize(), 0.2);
}

TEST(KtGiTextStyle, ObliquingTrackingAndScaleFollowTheirRules)
{
    giStyleStartRuntime();
    KtGiTextStyle style;

    // Angles are brought into one turn: -0.1 becomes 2 pi - 0.1 and 370 degrees becomes 10. A
    // right angle is stored as 0, since its tangent has no usable value for the shear, while 85
    // and 300 degrees stay as given.
    const struct
    {
        double given;
        double stored;
    } angles[] = {{-0.1, 2 * kGiStylePi - 0.1},
                  {kGiStylePi / 2, 0.0},
                  {giStyleDegrees(85), giStyleDegrees(85)},
                  {giStyleDegrees(300), giStyleDegrees(300)},
                  {giStyleDegrees(360 + 10), giStyleDegrees(10)}};

    for (const auto &c : angles) {
        style.setObliquingAngle(c.given);
        EXPECT_NEAR(style.obliquingAngle(), c.stored, 1e-12) << c.given;
    }

    // The accepted range runs from 0.75 to 4.0 with both ends included. A value outside it becomes
    // 1.0 and is not clamped to the nearer end: 4.5 gives 1.0, not 4.0.
    const struct
    {
        double given;
        double stored;
    } tracks[] = {{0.5, 1.0}, {4.5, 1.0}, {0.75, 0.75}, {4.0, 4.0}};

    for (const auto &c : tracks) {
        style.setTrackingPercent(c.given);
        EXPECT_DOUBLE_EQ(style.trackingPercent(), c.stored) << c.given;
        style.setTrackKerning(c.given);
        EXPECT_DOUBLE_EQ(style.trackingPercent(), c.stored) << c.given;
    }
    // A negative factor is not a way to mirror text; setBackward does that.
    style.setXScale(-2.0);
    EXPECT_DOUBLE_EQ(style.xScale(), 1.0);
}

TEST(KtGiTextStyle, TrueTypeFaceAndFileNameReplaceEachOther)
{
    giStyleStartRuntime();
    KtGiTextStyle style(L"txt", L"big", 1.0, 1.0, 0.0, 1.0, false, false, false, false, false);
    EXPECT_EQ(style.setFont(L"Arial", true, false, 0, 34), Tavo::eOk);
    EXPECT_STREQ(style.fileName(), L"");
    EXPECT_STREQ(style.bigFontFileName(), L"");
    EXPECT_FALSE(style.imp()->isShxFont());
    wchar_t *face = nullptr;
    // The outputs start with values that differ from the expected ones, so the checks pass only if
    // font() writes each of them.
    bool bold = false;
    bool italic = true;
    int charset = -1;
    int pitch = -1;
    EXPECT_EQ(style.font(face, bold, italic, charset, pitch), Tavo::eOk);
    ASSERT_NE(face, nullptr);
    EXPECT_STREQ(face, L"Arial");
    // font() hands over a buffer that the caller must release with ktutDelBuffer, which is given a
    // void pointer variable, hence the extra local.
    void *buffer = face;
    ktutDelBuffer(buffer);
    EXPECT_TRUE(bold);
    EXPECT_FALSE(italic);
    EXPECT_EQ(charset, 0);
    EXPECT_EQ(pitch, 34);

    style.setFileName(L"txt");
    EXPECT_EQ(style.font(face, bold, italic, charset, pitch), Tavo::eOk);
    // A style without a face still returns a buffer and not null, so it has to be released as
    // well.
    ASSERT_NE(face, nullptr);
    EXPECT_STREQ(face, L"");
    buffer = face;
    ktutDelBuffer(buffer);
    EXPECT_EQ(charset, 1);
    EXPECT_FALSE(bold);
    EXPECT_TRUE(style.imp()->isShxFont());
}

// A style copied in turn from others, as a text's style is from the style records, takes each
// one's names whatever it held: long, short, none, and a TrueType face.
TEST(KtGiTextStyle, ACopyTakesEachSourcesNamesInTurn)
{
    giStyleStartRuntime();

    struct Source
    {
        const char *name;
        const wchar_t *font, *bigFont, *style, *face;
    };

    const Source sources[] = {
            {"long", L"romans-condensed.shx", L"big-font-of-notes.shx", L"Notes of the floor",
             nullptr},
            {"short", L"a.shx", L"b.shx", L"Ab", nullptr},
            {"none", L"", L"", L"", nullptr},
            {"face", nullptr, nullptr, L"Titles of the sheets", L"Arial"},
    };
    // Copies the face into a string before releasing the buffer, so the comparison never reads
    // freed memory. A null face counts as an empty name.
    const auto faceOf = [](const KtGiTextStyle &style) {
        wchar_t *face = nullptr;
        bool bold = false, italic = false;
        int charset = 0, pitch = 0;
        EXPECT_EQ(style.font(face, bold, italic, charset, pitch), Tavo::eOk);
        const std::wstring name = face ? face : L"";
        void *buffer = face;
        ktutDelBuffer(buffer);
        return name;
    };
    KtGiTextStyle target;
    // The target is reused throughout, so each step meets what the step before left behind: long
    // to short, short to long, long to none, none to long, long to face, face to short, short to
    // face and face to none.
    for (const int which : {0, 1, 0, 2, 0, 3, 1, 3, 2}) {
        const Source &from = sources[which];
        SCOPED_TRACE(from.name);
        KtGiTextStyle source;
        // The face row has null file names, so it must take this branch and not reach the file
        // name setters.
        if (from.face) {
            ASSERT_EQ(source.setFont(from.face, true, false, 0, 34), Tavo::eOk);
        } else {
            source.setFileName(from.font);
            source.setBigFontFileName(from.bigFont);
        }
        ASSERT_EQ(source.setStyleName(from.style), Tavo::eOk);
        target = source;
        EXPECT_STREQ(target.fileName(), source.fileName());
        EXPECT_STREQ(target.bigFontFileName(), source.bigFontFileName());
        EXPECT_STREQ(target.styleName(), source.styleName());
        EXPECT_EQ(faceOf(target), faceOf(source));
        EXPECT_EQ(target.imp()->isShxFont(), source.imp()->isShxFont());
    }
}

TEST(KtGiTextStyle, LoadStyleRecAsksTheServiceOnceAndNeedsADatabase)
{
    // Declared first so that it outlives the services and styles that keep a pointer to it.
    GiStyleFakeFont font(8.0);
    {
        giStyleStartRuntime();
        GiStyleServiceScope service;
        service.service->font = &font;
        KtGiTextStyle style(L"txt", L"", 1.0, 1.0, 0.0, 1.0, false, false, false, false, false);
        // Without a working database the load returns 0 before the service is asked, even though a
        // service with a font is registered.
        EXPECT_EQ(style.loadStyleRec(), 0); // no working database
        EXPECT_EQ(service.service->loads, 0);
    }
    GiStyleDatabase base;
    GiStyleServiceScope service;
    service.service->font = &font;
    KtGiTextStyle style(L"txt", L"", 1.0, 1.0, 0.0, 1.0, false, false, false, false, false);
    // The first load asks the service and returns 8. The style then keeps its font, so the
    // repeated call returns 1 and the load count stays at 1.
    EXPECT_EQ(style.loadStyleRec(), 8);
    EXPECT_EQ(ktgiGetFont(&style), &font);
    EXPECT_TRUE(style.preLoaded());
    EXPECT_EQ(style.loadStyleRec(), 1);
    EXPECT_EQ(service.service->loads, 1);
    EXPECT_EQ(ktgiGetFont(nullptr), nullptr);
    // A new file name asks again.
    style.setFileName(L"simplex");
    // Changing the file name drops the loaded state, which is why the next load returns 8 again
    // and raises the count to 2.
    EXPECT_FALSE(style.preLoaded());
    EXPECT_EQ(style.loadStyleRec(), 8);
    EXPECT_EQ(service.service->loads, 2);
}

// ---- Drawing --------------------------------------------------------------------------------

TEST(KtGiTextDraw, NullTextEmptyLengthOrNoFontGiveNullPtrAndTouchNothing)
{
    GiStyleDrawing d;
    EXPECT_EQ(d.draw(nullptr), Tavo::eNullPtr);
    // A length of 0 is refused even though the text has characters. Empty text with length -1 is a
    // different case and succeeds.
    EXPECT_EQ(d.style.imp()->drawText(L"AB", 0, 0, d.minPt, d.maxPt, d.endPt, nullptr, nullptr),
              Tavo::eNullPtr);
    d.style.imp()->setFontPtr(nullptr);
    EXPECT_EQ(d.draw(L"AB"), Tavo::eNullPtr);
    EXPECT_TRUE(d.minPt.isEqualTo(KtGePoint3d(7, 7, 7)));
    EXPECT_TRUE(d.maxPt.isEqualTo(KtGePoint3d(7, 7, 7)));
    EXPECT_TRUE(d.endPt.isEqualTo(KtGePoint3d(7, 7, 7)));
    EXPECT_TRUE(d.font.calls.empty());
    KtGePoint2d min(3, 3);
    KtGePoint2d max(3, 3);
    EXPECT_EQ(d.style.extentsBox(nullptr, false, -1, false, min, max), Tavo::eNullPtr);
    EXPECT_TRUE(min.isEqualTo(KtGePoint2d(3, 3)));
}

TEST(KtGiTextDraw, EmptyTextMakesOnlyTheClosingCall)
{
    GiStyleDrawing d;
    ASSERT_EQ(d.draw(L""), Tavo::eOk);
    // The font is told that the text has ended even when no character was drawn, and the three
    // points move from 7 to the origin.
    ASSERT_EQ(d.font.calls.size(), 1u);
    EXPECT_EQ(d.font.calls[0].ch, 0);
    EXPECT_NE(d.font.calls[0].flags & PvTextProperties::kTextFinish, 0);
    EXPECT_TRUE(d.minPt.isEqualTo(KtGePoint3d::kOrigin));
    EXPECT_TRUE(d.maxPt.isEqualTo(KtGePoint3d::kOrigin));
    EXPECT_TRUE(d.endPt.isEqualTo(KtGePoint3d::kOrigin));
}

TEST(KtGiTextDraw, ScalesByTextSizeOverAboveAndAdvancesThePen)
{
    // Above 8 gives 2.5 / 8 = 0.3125. An above of 0 cannot be divided by, so the text size itself
    // becomes the scale.
    const struct
    {
        double above;
        double scale;
    } cases[] = {{8.0, 0.3125}, {0.0, 2.5}};

    for (const auto &c : cases) {
        GiStyleDrawing d(c.above);
        d.style.setXScale(2.0);
        ASSERT_EQ(d.draw(L"AB"), Tavo::eOk);
        const auto calls = d.characterCalls();
        ASSERT_EQ(calls.size(), 2u);
        // The x scale widens the x axis only: for above 8 the matrix holds 0.625 across and 0.3125
        // up.
        EXPECT_DOUBLE_EQ(calls[0].matrix(0, 0), c.scale * 2.0);
        EXPECT_DOUBLE_EQ(calls[0].matrix(1, 1), c.scale);
        EXPECT_EQ(calls[0].mode, 7);
        EXPECT_EQ(calls[0].flags
                          & (PvTextProperties::kTextObliqued | PvTextProperties::kTextFinish),
                  0);
        // The second character starts one advance (6 font units) further.
        EXPECT_NEAR(calls[1].matrix(0, 3), 6.0 * c.scale * 2.0, 1e-12);
        // Two advances of 6 units make 12; for above 8 that is 12 * 0.3125 * 2 = 7.5.
        EXPECT_NEAR(d.endPt.x, 12.0 * c.scale * 2.0, 1e-12);
        EXPECT_NEAR(d.maxPt.x, 12.0 * c.scale * 2.0, 1e-12);
        // With an above of 0 the fake's default box has no height, so the top stays at 0.
        EXPECT_NEAR(d.maxPt.y, (c.above == 0.0 ? 0.0 : 2.5), 1e-12);
    }
}

TEST(KtGiTextDraw, ObliquingShearsAndMirroringFlips)
{
    const double angles[] = {giStyleDegrees(300), giStyleDegrees(30)};
    for (double angle : angles) {
        GiStyleDrawing d;
        d.style.setObliquingAngle(angle);
        ASSERT_EQ(d.draw(L"A"), Tavo::eOk);
        const auto &m = d.font.calls.at(0).matrix;
        // The shear is the tangent times the vertical scale. 30 degrees gives about 0.180, and 300
        // degrees, the same as -60, gives about -0.541 and leans the other way.
        EXPECT_NEAR(m(0, 1), std::tan(angle) * 0.3125, 1e-12) << angle;
        EXPECT_NE(d.font.calls[0].flags & PvTextProperties::kTextObliqued, 0);
    }
    GiStyleDrawing d;
    d.style.setBackward(true);
    d.style.setUpsideDown(true);
    ASSERT_EQ(d.draw(L"AB"), Tavo::eOk);
    const auto &m = d.font.calls.at(0).matrix;
    EXPECT_DOUBLE_EQ(m(0, 0), -0.3125);
    EXPECT_DOUBLE_EQ(m(1, 1), -0.3125);
    EXPECT_DOUBLE_EQ(m(0, 1), 0.0);
    // Backward text runs to the left, so two advances of 1.875 end at -3.75, and upside-down text
    // hangs from the baseline down to -2.5.
    EXPECT_NEAR(d.endPt.x, -3.75, 1e-12);
    EXPECT_NEAR(d.minPt.y, -2.5, 1e-12);
}

TEST(KtGiTextDraw, ACharacterAboveTheBaselineIsMovedOntoIt)
{
    GiStyleDrawing d;
    // The box runs from 6 to 8 units, or 1.875 to 2.5 after scaling. Moved down onto the baseline
    // it becomes 0 to 0.625, in the returned points and in the extents alike.
    d.font.glyphs[L'\''] = {2.0, 6.0, 8.0};
    KtGeExtents3d extents;
    ASSERT_EQ(d.draw(L"'", 0, nullptr, &extents), Tavo::eOk);
    EXPECT_NEAR(d.minPt.y, 0.0, 1e-12);
    EXPECT_NEAR(d.maxPt.y, 2.0 * 0.3125, 1e-12);
    ASSERT_TRUE(extents.isValidExtents());
    EXPECT_NEAR(extents.minPoint().y, 0.0, 1e-12);
    EXPECT_NEAR(extents.maxPoint().y, 2.0 * 0.3125, 1e-12);
    // The extents call measures the same character once more, measuring only.
    const auto calls = d.characterCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].flags & PvTextProperties::kTextExtentsOnly, 0);
    EXPECT_NE(calls[1].flags & PvTextProperties::kTextExtentsOnly, 0);
}

TEST(KtGiTextDraw, StyleDecorationHeldWithKeepFlagElseTheTextDecides)
{
    GiStyleDrawing d;
    d.style.setUnderlined(true);
    ASSERT_EQ(d.draw(L"ABC", KtGiImpTextStyle::kKeepDecoration), Tavo::eOk);
    for (const auto &call : d.characterCalls())
        EXPECT_NE(call.flags & PvTextProperties::kTextUnderline, 0) << char(call.ch);
    // Without clearing, the underlined calls of the first draw would be checked again in the
    // second loop.
    d.font.calls.clear();
    ASSERT_EQ(d.draw(L"ABC"), Tavo::eOk);
    for (const auto &call : d.characterCalls())
        EXPECT_EQ(call.flags & PvTextProperties::kTextUnderline, 0) << char(call.ch);
}

TEST(KtGiTextDraw, PercentUTogglesUnderlineOfTheCharactersBetween)
{
    {
        // If the iterator returns the percent sign itself, the codes are not decoded and the check
        // below would have no meaning, so the test is skipped.
        KtTextIterator probe(L"%%uA", -1, false, static_cast<code_page_id>(0), nullptr, nullptr);
        if (probe.nextChar() == L'%')
            GTEST_SKIP() << "the text iterator does not decode %%u yet";
    }
    GiStyleDrawing d;
    // The first code switches underlining on before B and the second switches it off before C. The
    // codes are not drawn themselves.
    ASSERT_EQ(d.draw(L"A%%uB%%uC"), Tavo::eOk);
    std::wstring underlined;
    std::wstring drawn;
    for (const auto &call : d.characterCalls()) {
        drawn += call.ch;
        if (call.flags & PvTextProperties::kTextUnderline)
            underlined += call.ch;
    }
    EXPECT_EQ(drawn, L"ABC");
    EXPECT_EQ(underlined, L"B");
}

TEST(KtGiTextDraw, BigFontCharactersKeepBothPensInStep)
{
    GiStyleDrawing d;
    GiStyleFakeFont big(4.0);
    d.style.imp()->setBigFontPtr(&big);
    KtGeExtents3d extents;
    // The code takes four hex digits after the 1, giving character 8140. B and C are hex digits
    // too, but they are left as characters of their own.
    ASSERT_EQ(d.draw(L"A\\M+18140BC", 0, nullptr, &extents), Tavo::eOk);
    // Primary: 2.5 / 8 = 0.3125 a font unit; big: 2.5 / 4 = 0.625. Each advance is 6 units.
    ASSERT_EQ(big.calls.size(), 2u); // drawn, then measured for the extents
    for (const auto &call : big.calls) {
        EXPECT_EQ(call.ch, 0x8140);
        EXPECT_DOUBLE_EQ(call.matrix(0, 0), 0.625);
        EXPECT_NEAR(call.matrix(0, 3), 1.875, 1e-12);
    }
    const auto calls = d.characterCalls(); // A, B and C, each drawn and measured
    // Drawing and measuring alternate, so the order is A, A, B, B, C, C, and entries 2 and 3 are
    // both B.
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[2].ch, L'B');
    // The primary font's pen has to include the big character's advance: 1.875 for A plus 6 *
    // 0.625 = 3.75 puts B at 5.625.
    EXPECT_NEAR(calls[2].matrix(0, 3), 1.875 + 3.75, 1e-12);
    EXPECT_NEAR(calls[3].matrix(0, 3), 1.875 + 3.75, 1e-12);
    EXPECT_NEAR(d.endPt.x, 1.875 + 3.75 + 2 * 1.875, 1e-12);
    EXPECT_NEAR(d.maxPt.y, 2.5, 1e-12);
    EXPECT_NEAR(extents.maxPoint().x, d.endPt.x, 1e-12);
}

TEST(KtGiTextDraw, AReorderingFontDrawsTheGlyphsItReturns)
{
    GiStyleDrawing d;
    d.font.reorder = true;
    ASSERT_EQ(d.draw(L"ABC"), Tavo::eOk);
    std::wstring drawn;
    for (const auto &call : d.characterCalls())
        drawn += call.ch;
    EXPECT_EQ(drawn, L"CBA");
    EXPECT_NEAR(d.endPt.x, 3 * 1.875, 1e-12);
}

TEST(KtGiTextDraw, WorldDrawTransformAndThicknessAreUndoneForTheFonts)
{
    // The same text without a world draw is the reference: the transform must not change the
    // returned points.
    GiStyleDrawing plain;
    ASSERT_EQ(plain.draw(L"AB"), Tavo::eOk);

    GiStyleDrawing d;
    KtGiWorldDrawForExtent draw;
    ASSERT_TRUE(draw.pushModelTransform(KtGeMatrix3d::translation(KtGeVector3d(10, 20, 0))));
    draw.subEntityTraits().setThickness(5.0);
    ASSERT_EQ(d.draw(L"AB", 0, &draw), Tavo::eOk);
    EXPECT_TRUE(d.minPt.isEqualTo(plain.minPt));
    EXPECT_TRUE(d.maxPt.isEqualTo(plain.maxPt));
    EXPECT_TRUE(d.endPt.isEqualTo(plain.endPt));
    // The pen is at 0 for the first character, so the offset seen here is purely the inverse of
    // the pushed translation.
    EXPECT_NEAR(d.font.calls.at(0).matrix(0, 3), -10.0, 1e-12);
    EXPECT_DOUBLE_EQ(draw.subEntityTraits().thickness(), 5.0);
}

TEST(KtGiTextDraw, AZeroTextSizeLeavesTheThicknessFinite)
{
    GiStyleDrawing d;
    // Set through the implementation object, because setTextSize would replace a zero with another
    // size.
    d.style.imp()->setTextsizeData(0.0);
    KtGiWorldDrawForExtent draw;
    draw.subEntityTraits().setThickness(5.0);
    d.font.watchedTraits = &draw.subEntityTraits();
    ASSERT_EQ(d.draw(L"AB", 0, &draw), Tavo::eOk);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(d.font.thicknessSeen.empty());
    for (double t : d.font.thicknessSeen)
        EXPECT_DOUBLE_EQ(t, 5.0);
}

TEST(KtGiTextDraw, TextExtentsBoxMeasuresUnmirroredAndRestoresTheFlags)
{
    GiStyleDrawing d;
    d.style.setBackward(true);
    d.style.setUpsideDown(true);
    KtGePoint3d min;
    KtGePoint3d max;
    KtGePoint3d end;
    KtGePoint3d extMin(9, 9, 9);
    KtGePoint3d extMax(9, 9, 9);
    ASSERT_EQ(
            d.style.imp()->textExtentsBox(L"AB", -1, 0, min, max, nullptr, &end, &extMin, &extMax),
            Tavo::eOk);
    // The box is measured as if the text were not mirrored, hence positive values: 2 * 1.875 =
    // 3.75 wide and 2.5 high. Both flags must be set again afterwards.
    EXPECT_TRUE(min.isEqualTo(KtGePoint3d(0, 0, 0)));
    EXPECT_TRUE(max.isEqualTo(KtGePoint3d(3.75, 2.5, 0)));
    EXPECT_TRUE(end.isEqualTo(KtGePoint3d(3.75, 0, 0)));
    EXPECT_TRUE(extMin.isEqualTo(min));
    EXPECT_TRUE(extMax.isEqualTo(max));
    EXPECT_TRUE(d.style.isBackward());
    EXPECT_TRUE(d.style.isUpsideDown());

    // Measuring with both extents outputs copies the box into them.
    d.font.glyphs[L'A'] = {6.0, 2.0, 8.0};
    // Reset to a marker, so a result left from the first call cannot pass for a new one.
    extMin.set(9, 9, 9);
    ASSERT_EQ(d.style.imp()->textExtentsBox(L"A", -1, KtGiImpTextStyle::kMeasure, min, max, nullptr,
                                            nullptr, &extMin, &extMax),
              Tavo::eOk);
    EXPECT_TRUE(extMin.isEqualTo(min));
    EXPECT_TRUE(extMax.isEqualTo(max));
    EXPECT_NE(d.font.calls.back().flags & PvTextProperties::kTextExtentsOnly, 0);
}

TEST(KtGiTextDraw, ExtentsAreTheWidthAndHeightOfTheBox)
{
    GiStyleDrawing d;
    const KtGeVector2d size = d.style.extents(L"ABC", false, -1, false);
    // Three advances of 6 units make 18, so the width is 5.625.
    EXPECT_NEAR(size.x, 18.0 * 0.3125, 1e-12);
    EXPECT_NEAR(size.y, 2.5, 1e-12);
}

TEST(KtGiWorldDrawForExtent, MeasuresTextAndIsTheFallback)
{
    giStyleStartRuntime();
    KtGiWorldDrawForExtent draw;
    EXPECT_EQ(draw.regenType(), kKtGiForExtents);
    EXPECT_NE(draw.context(), nullptr);

    GiStyleDrawing d;
    KtGePoint3d min;
    KtGePoint3d max;
    ASSERT_TRUE(draw.textExtentsBox(d.style, L"AB", -1, 0, min, max));
    EXPECT_TRUE(max.isEqualTo(KtGePoint3d(3.75, 2.5, 0)));

    KtGiWorldDraw *fallback = getMtextExtentWorldDraw();
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->regenType(), kKtGiForExtents);
    setMtextExtentWorldDraw(&draw);
    EXPECT_EQ(getMtextExtentWorldDraw(), &draw);
    // Setting null brings the built-in fallback back. It has to happen before the local draw
    // object goes out of scope, or the global pointer would refer to a dead object.
    setMtextExtentWorldDraw(nullptr);
    EXPECT_EQ(getMtextExtentWorldDraw(), fallback);
}

// ---- The text style table -------------------------------------------------------------------

TEST(KtGiTextStyleConvert, WritesAndReadsBackAStyleRecord)
{
    GiStyleDatabase base;
    KtGiTextStyle style(L"romans.shx", L"bigfont.shx", 3.0, 0.8, giStyleDegrees(15), 1.0, true,
                        false, false, false, false, false, L"Notes");
    KtDbObjectId id;
    ASSERT_EQ(toKtDbTextStyle(style, id), Tavo::eOk);
    ASSERT_FALSE(id.isNull());

    // Starts with values that differ from the record's, so anything not read back would show up.
    KtGiTextStyle back(L"", L"", 1.0, 1.0, 0.0, 1.0, false, false, false, false, false);
    // The lookup ignores case, and the style receives the name as stored in the table, "Notes".
    ASSERT_EQ(fromKtDbTextStyle(back, L"notes"), Tavo::eOk);
    EXPECT_STREQ(back.styleName(), L"Notes");
    EXPECT_STREQ(back.fileName(), L"romans.shx");
    EXPECT_STREQ(back.bigFontFileName(), L"bigfont.shx");
    EXPECT_DOUBLE_EQ(back.textSize(), 3.0);
    EXPECT_DOUBLE_EQ(back.xScale(), 0.8);
    EXPECT_NEAR(back.obliquingAngle(), giStyleDegrees(15), 1e-12);
    EXPECT_TRUE(back.isBackward());
    EXPECT_FALSE(back.isUpsideDown());

    // Each failure has its own code, so callers can tell a name that was not found from a null id.
    EXPECT_EQ(fromKtDbTextStyle(back, L"Missing"), Tavo::eKeyNotFound);
    EXPECT_EQ(toKtDbTextStyle(style, L""), Tavo::eInvalidInput);
    EXPECT_EQ(toKtDbTextStyle(KtDbObjectId(), style), Tavo::eNullObjectId);
}

TEST(KtGiTextStyleConvert, TrueTypeFaceTravelsBothWays)
{
    GiStyleDatabase base;
    KtGiTextStyle style(L"", L"", 2.0, 1.0, 0.0, 1.0, false, false, false, false, false);
    ASSERT_EQ(style.setFont(L"Arial", false, true, 0, 34), Tavo::eOk);
    ASSERT_EQ(toKtDbTextStyle(style, L"Face"), Tavo::eOk);

    // Starts with a file name, which reading a record with a face has to clear.
    KtGiTextStyle back(L"txt", L"", 1.0, 1.0, 0.0, 1.0, false, false, false, false, false);
    ASSERT_EQ(fromKtDbTextStyle(back, L"Face"), Tavo::eOk);
    wchar_t *face = nullptr;
    bool bold = true;
    bool italic = false;
    int charset = -1;
    int pitch = -1;
    EXPECT_EQ(back.font(face, bold, italic, charset, pitch), Tavo::eOk);
    ASSERT_NE(face, nullptr);
    EXPECT_STREQ(face, L"Arial");
    void *buffer = face;
    ktutDelBuffer(buffer);
    EXPECT_FALSE(bold);
    EXPECT_TRUE(italic);
    EXPECT_EQ(charset, 0);
    EXPECT_EQ(pitch, 34);
    EXPECT_STREQ(back.fileName(), L"");
}

TEST(KtGiTextStyleConvert, UnnamedStyleTakesTheFirstFreeGeneratedName)
{
    GiStyleDatabase base;
    // Takes the name that seed 1024 produces, so the conversion finds it in use and moves on to
    // seed 1025.
    const std::wstring first = giStyleGeneratedName(1024);
    (void)base.addStyle(first.c_str(), [](KtDbTextStyleTableRecord &) {});
    KtGiTextStyle style(L"txt", L"", 1.0, 1.0, 0.0, 1.0, false, false, false, false, false);
    ASSERT_EQ(toKtDbTextStyle(style), Tavo::eOk);
    // The chosen name is also written back into the style, which is how the caller learns it.
    EXPECT_EQ(std::wstring(style.styleName()), giStyleGeneratedName(1025));
    KtDbTextStyleTable *table = nullptr;
    ASSERT_EQ(base.db->getTextStyleTable(table, KtDb::kForRead), Tavo::eOk);
    EXPECT_TRUE(table->has(style.styleName()));
    EXPECT_EQ(table->close(), Tavo::eOk);
}

TEST(KtGiTextStyleConvert, ShapeFileRecordIsRefusedUnchanged)
{
    GiStyleDatabase base;
    const KtDbObjectId id = base.addStyle(L"Shapes", [](KtDbTextStyleTableRecord &record) {
        record.setIsShapeFile(true);
        EXPECT_EQ(record.setFileName(L"ltypeshp.shx"), Tavo::eOk);
    });
    KtGiTextStyle style(L"txt", L"", 4.0, 1.0, 0.0, 1.0, false, false, false, false, false);
    // The record is found by name but describes a shape file, so it must not be overwritten with a
    // text font.
    EXPECT_EQ(toKtDbTextStyle(style, L"Shapes"), Tavo::eInvalidTextStyle);
    KtDbObject *object = nullptr;
    // Opened again by id to see what the record holds after the refusal: its own file name, and
    // not the size 4.0 of the refused style.
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
    auto *record = KtDbTextStyleTableRecord::cast(object);
    ASSERT_NE(record, nullptr);
    const wchar_t *file = nullptr;
    EXPECT_EQ(record->fileName(file), Tavo::eOk);
    EXPECT_STREQ(file, L"ltypeshp.shx");
    EXPECT_NE(record->textSize(), 4.0);
    EXPECT_EQ(record->close(), Tavo::eOk);
}

} // namespace
