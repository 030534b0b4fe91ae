#include "KtDbHeaderVar.h"

#include "KtDbDatabase.h"
#include "PvDbTestHost.h"
#include "TavoMemory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cwchar>
#include <string>
#include <thread>

namespace {

// A text handed out by the record, freed with the flat interface's release.
struct HeaderText
{
    ~HeaderText()
    {
        void *p = text;
        ktutDelBuffer(p);
    }

    wchar_t *text = nullptr;
};

std::int64_t durationMsecs(const KtDbDate &d)
{
    return std::int64_t(d.julianDay()) * 86400000 + d.msecsPastMidnight();
}

} // namespace

TEST(KtDbHeaderVar, NewRecordHoldsTheDefaults)
{
    KtDbHeaderVar h(nullptr);

    struct Value
    {
        const char *name;
        double got;
        double want;
    };

    const Value values[] = {
            {"HANDSEED", double(h.handseed().value()), 0},
            {"LTSCALE", h.ltscale(), 1.0},
            {"TEXTSIZE", h.textsize(), 0.2},
            {"TRACEWID", h.tracewid(), 0.05},
            {"FACETRES", h.facetres(), 0.5},
            {"3DDWFPREC (names)", h.get3dDwfPrec(), 2.0},
            {"3DDWFPREC", h.dwfprec(), 2.0},
            {"TSTACKSIZE", double(h.tstacksize()), 70},
            {"CELWEIGHT", double(h.celweight()), -1},
            {"TREEDEPTH", double(h.treedepth()), 3020},
            {"LUPREC", double(h.luprec()), 4},
            {"INTERSECTIONCOLOR", double(h.intersectColor()), 257},
            {"REGENMODE", double(h.regenmode()), 1},
            {"USRTIMER", double(h.usrtimer()), 1},
            {"SORTENTS", double(h.sortEnts()), 127},
            {"FIELDEVAL", double(h.fieldEval()), 31},
            {"DIMASSOC", double(h.dimAssoc()), 2},
            {"uxdwg", h.uxdwg(), 412148564080.0},
            {"PSOLWIDTH", h.psolwidth(), 0.25},
            {"PSOLHEIGHT", h.psolheight(), 4.0},
            {"LOFTANG1", h.loftang1(), M_PI / 2},
            {"LENSLENGTH", h.lenslength(), 50.0},
            {"TEXTQLTY", double(h.textQuality()), 50},
            {"DWFFRAME", double(h.dwfframe()), 2},
            {"TIMEZONE", double(h.timezone()), -8000},
            {"EXTNAMES", double(h.extnames()), 1},
            {"CYCLEKEEP", double(h.cyclekeep()), 5},
            {"updateThumbnail", double(h.updateThumbnail()), 15},
            {"DXEVAL", double(h.dxeVal()), 12},
            {"EXTMIN.x", h.extmin().x, 1e20},
            {"EXTMIN.z", h.extmin().z, 1e20},
            {"EXTMAX.y", h.extmax().y, -1e20},
            {"LIMMAX.x", h.limmax().x, 12},
            {"LIMMAX.y", h.limmax().y, 9},
            {"PLIMMAX.y", h.plimmax().y, 9},
            {"PEXTMIN.x", h.pextmin().x, 1e20},
            {"UCSXDIR.x", h.ucsxdir().x, 1},
            {"UCSYDIR.y", h.ucsydir().y, 1},
            {"PUCSXDIR.x", h.pucsxdir().x, 1},
            {"PUCSYDIR.x", h.pucsydir().x, 0},
            {"PUCSYDIR.y", h.pucsydir().y, 1},
            {"CECOLOR", double(h.cecolor().colorIndex()), 256},
            {"INTERFERECOLOR", double(h.interfereclr().colorIndex()), 1},
            {"DIMASZ", h.dimstyleData().dimasz(), 0.18},
            {"DIMSCALE", h.dimstyleData().dimscale(), 1.0},
    };
    for (const Value &v : values) {
        SCOPED_TRACE(v.name);
        EXPECT_DOUBLE_EQ(v.got, v.want);
    }
    EXPECT_TRUE(h.cecolor().isByLayer());
    EXPECT_TRUE(h.clayer().isNull());
    EXPECT_TRUE(h.blockTable().isNull());
    EXPECT_TRUE(h.namedObjectsDictionary().isNull());
    EXPECT_EQ(h.measurement(), KtDb::kEnglish);
    EXPECT_EQ(h.ucsOrthoView(), KtDb::kNonOrthoView);
}

TEST(KtDbHeaderVar, SolidSizesFollowTheMeasurementOfTheDrawing)
{
    pvDbTestStartRuntime();
    KtDbDatabase db(false, true);
    // The drawing's own record is built before the drawing is, so it starts imperial.
    EXPECT_DOUBLE_EQ(db.psolWidth(), 0.25);

    struct Case
    {
        KtDb::MeasurementValue measurement;
        double width;
        double height;
    };

    for (const Case c : {Case{KtDb::kEnglish, 0.25, 4.0}, Case{KtDb::kMetric, 5.0, 80.0}}) {
        SCOPED_TRACE(int(c.measurement));
        ASSERT_EQ(db.setMeasurement(c.measurement), Tavo::eOk);
        KtDbHeaderVar h(&db);
        EXPECT_DOUBLE_EQ(h.psolwidth(), c.width);
        EXPECT_DOUBLE_EQ(h.psolheight(), c.height);
    }
}

TEST(KtDbHeaderVar, EachRecordGetsItsOwnGuids)
{
    KtDbHeaderVar first(nullptr);
    KtDbHeaderVar second(nullptr);
    HeaderText guids[4];
    ASSERT_EQ(first.getFingerprintGuid(guids[0].text), Tavo::eOk);
    ASSERT_EQ(first.getVersionGuid(guids[1].text), Tavo::eOk);
    ASSERT_EQ(second.getFingerprintGuid(guids[2].text), Tavo::eOk);
    ASSERT_EQ(second.getVersionGuid(guids[3].text), Tavo::eOk);

    for (const HeaderText &g : guids) {
        ASSERT_NE(g.text, nullptr);
        const std::wstring text = g.text;
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        ASSERT_EQ(text.size(), 36u);
        for (size_t i = 0; i < text.size(); ++i) {
            // Hyphens at positions 9, 14, 19 and 24 counting from 1; upper-case hex elsewhere.
            if (i == 8 || i == 13 || i == 18 || i == 23)
                EXPECT_EQ(text[i], L'-');
            else
                EXPECT_TRUE(std::wcschr(L"0123456789ABCDEF", text[i]) && text[i]) << i;
        }
        EXPECT_EQ(text[14], L'4');                   // version 4
        EXPECT_TRUE(std::wcschr(L"89AB", text[19])); // RFC 4122 variant
    }
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            EXPECT_STRNE(guids[i].text, guids[j].text);
}

TEST(KtDbHeaderVar, TextsAreHandedOutAsCopies)
{
    KtDbHeaderVar h(nullptr);
    HeaderText project, link;
    ASSERT_EQ(h.getProjectName(project.text), Tavo::eOk);
    ASSERT_NE(project.text, nullptr);
    EXPECT_STREQ(project.text, L"");
    ASSERT_EQ(h.getHyperlinkBase(link.text), Tavo::eOk);
    EXPECT_EQ(link.text, nullptr);
    EXPECT_EQ(h.hyperlinkBase(), nullptr);

    ASSERT_EQ(h.setHyperlinkBase(L"https://example.org/base/"), Tavo::eOk);
    HeaderText copy;
    ASSERT_EQ(h.getHyperlinkBase(copy.text), Tavo::eOk);
    ASSERT_NE(copy.text, h.hyperlinkBase());
    EXPECT_STREQ(copy.text, L"https://example.org/base/");
    // Replacing and clearing free the earlier texts (the sanitizer build sees a leak otherwise).
    ASSERT_EQ(h.setHyperlinkBase(L"other"), Tavo::eOk);
    EXPECT_STREQ(h.hyperlinkBase(), L"other");
    ASSERT_EQ(h.setHyperlinkBase(nullptr), Tavo::eOk);
    EXPECT_EQ(h.hyperlinkBase(), nullptr);
    EXPECT_STREQ(copy.text, L"https://example.org/base/");

    ASSERT_EQ(h.setFingerprintGuid(L"{GUID}"), Tavo::eOk);
    EXPECT_STREQ(h.fingerprintGuid(), L"{GUID}");
    ASSERT_EQ(h.setProjectName(L"p"), Tavo::eOk);
    EXPECT_STREQ(h.projectname(), L"p");
}

TEST(KtDbHeaderVar, ExtentsSettersStoreAndSucceed)
{
    KtDbHeaderVar h(nullptr);
    EXPECT_EQ(h.setExtmin(KtGePoint3d(-1, -2, -3)), Tavo::eOk);
    EXPECT_EQ(h.setExtmax(KtGePoint3d(4, 5, 6)), Tavo::eOk);
    EXPECT_DOUBLE_EQ(h.extmin().y, -2);
    EXPECT_DOUBLE_EQ(h.extmax().z, 6);
    EXPECT_DOUBLE_EQ(h.pextmin().x, 1e20); // paper space untouched
}

TEST(KtDbHeaderVar, UserTimerHoldsTheLastIntervalWhileEditingTimeSums)
{
    using namespace std::chrono_literals;
    KtDbHeaderVar h(nullptr);
    std::this_thread::sleep_for(30ms);
    h.updateTimes(false);
    std::this_thread::sleep_for(60ms);
    // Reading the user timer advances it first: it reads the 60 ms since the last update only.
    const std::int64_t user = durationMsecs(h.tdusrtimer());
    const std::int64_t editing = durationMsecs(h.tdindwg());
    EXPECT_GE(user, 60);
    EXPECT_LT(user, editing - 25);
    EXPECT_GE(editing, 90);
    EXPECT_LT(editing, 60000);

    // Stamping the update copies the current moment; setting the timer while it runs keeps the
    // time spent so far in TDINDWG.
    KtDbDate before(KtDbDate::kInitUniversalTime);
    h.updateTimes(true);
    EXPECT_GE(durationMsecs(h.tduupdate()), durationMsecs(before));
    std::this_thread::sleep_for(20ms);
    KtDbDate hour;
    hour.setJulianDate(0, 3600000);
    EXPECT_EQ(h.setTdUsrTimer(hour), Tavo::eOk);
    EXPECT_GE(durationMsecs(h.tdindwg()), editing + 20);
}

TEST(KtDbHeaderVar, NonOrthographicViewsGiveTheOrigin)
{
    KtDbHeaderVar h;
    for (int view : {0, 7, -1}) {
        SCOPED_TRACE(view);
        const KtGePoint3d origin = h.worldUcsBaseOrigin(static_cast<KtDb::OrthographicView>(view));
        EXPECT_DOUBLE_EQ(origin.x, 0);
        EXPECT_DOUBLE_EQ(origin.z, 0);
    }
    KtDb::OrthographicView view = KtDb::kLeftView;
    EXPECT_FALSE(h.isUcsOrthographic(view));
    EXPECT_EQ(view, KtDb::kLeftView);
}
