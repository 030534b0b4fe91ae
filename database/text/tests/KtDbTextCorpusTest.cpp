// Every TEXT of the corpus's text DXF files up to AC1027 reads with eOk, and DXF output gives
// back the values read; a justified text read from a file is drawn about its alignment point.

#include "KtDbDatabase.h"
#include "KtDbDxfInFiler.h"
#include "KtDbExtents.h"
#include "KtDbFunctions.h"
#include "KtDbImpObject.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtDbText.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtGiWorldDrawForExtent.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDbDxfGroupRecorder.h"
#include "PvEntityTestSupport.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

/// Each group written carries the value of the same group read. A release-12 entity's single
/// coordinates (20, 30, 21, 31) are compared with the points written. A justified text takes
/// its first point, and an aligned or fitted one its height, width factor and rotation, from
/// its alignment point: those are not what the file held.
void textCorpusCompare(std::vector<PvDbDxfGroup> read, const std::vector<PvDbDxfGroup> &written)
{
    // Join release-12 coordinates into points, as the current form writes them.
    std::vector<PvDbDxfGroup> joined;
    for (const PvDbDxfGroup &group : read) {
        const short code = group.code;
        if ((code == 20 || code == 30 || code == 21 || code == 31) && !joined.empty()) {
            const short pointCode = static_cast<short>(code % 10 == 0 ? 10 : 11);
            for (auto it = joined.rbegin(); it != joined.rend(); ++it) {
                if (it->code == pointCode && !group.numbers.empty()) {
                    it->numbers.resize(3, 0.0);
                    it->numbers[code < 30 ? 1 : 2] = group.numbers[0];
                    break;
                }
            }
            continue;
        }
        joined.push_back(group);
    }
    bool justified = false;
    for (const PvDbDxfGroup &group : joined)
        if ((group.code == 72 || group.code == 73) && !group.numbers.empty()
            && group.numbers[0] != 0.0)
            justified = true;
    pvDbDxfPairGroups(joined, written, [&](const PvDbDxfGroup &out, const PvDbDxfGroup &in) {
        if (out.code == 7)
            return; // the style is taken only when the table has it
        if (justified && (out.code == 10 || out.code == 40 || out.code == 41 || out.code == 50))
            return;
        // A point's z is the shared elevation: compare x and y.
        pvDbDxfExpectSameValue(out, in, out.code == 10 || out.code == 11 ? 2 : 3);
    });
}

/// What one TEXT of a drawing read from a file draws: its modes, its two points and the box
/// its world draw covers.
struct DrawnText
{
    int horizontal = 0;
    int vertical = 0;
    double height = 0.0;
    double rotation = 0.0;
    KtGePoint3d position;
    KtGePoint3d alignment;
    KtDbExtents box;
};

std::map<std::uint64_t, DrawnText> drawnTexts(KtDbDatabase &db)
{
    std::map<std::uint64_t, DrawnText> texts;
    const std::uint64_t seed = db.handseed().value();
    for (std::uint64_t value = 1; value < seed; ++value) {
        KtDbObjectId id;
        if (db.getKtDbObjectId(id, false, KtDbHandle(value)) != Tavo::eOk || id.isNull())
            continue;
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
            continue;
        if (const KtDbText *text = KtDbText::cast(object)) {
            DrawnText &drawn = texts[value];
            drawn.horizontal = text->horizontalMode();
            drawn.vertical = text->verticalMode();
            drawn.height = text->height();
            drawn.rotation = text->rotation();
            drawn.position = text->position();
            drawn.alignment = text->alignmentPoint();
            KtGiWorldDrawForExtent draw;
            draw.setDatabase(&db);
            (void)const_cast<KtDbText *>(text)->worldDraw(&draw);
            draw.getExtents(drawn.box);
        }
        (void)object->close();
    }
    return texts;
}

} // namespace

TEST(KtDbTextCorpus, EveryTextReadsAndWritesBackItsValues)
{
    pvEntityStartRuntime();
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus at " << pvDbCorpusPath();
    PvEntityTestServices services;
    KtDbObjectDatabaseServices *former = KtDbImpObject::setDatabaseServices(&services);
    int count = 0;
    (void)pvDbWalkCorpusDxfObjects<PvDbDxfRecordingInFiler>(
            "AC1001", "AC1027",
            [](const PvDbCorpusDxfFile &file) {
                return file.bytes.find("TEXT") != std::string::npos;
            },
            [](const std::wstring &section) {
                return section == L"ENTITIES" || section == L"BLOCKS";
            },
            [&](const std::wstring &type, PvDbDxfRecordingInFiler &filer,
                const PvDbCorpusDxfFile &file) {
                if (type != L"TEXT")
                    return true;
                const bool r12 = file.version < "AC1012"
                                 && file.bytes.find("AcDbEntity") == std::string::npos;
                SCOPED_TRACE(file.path + " TEXT #" + std::to_string(count));
                auto *text = new KtDbText;
                KtDbObjectId id;
                EXPECT_EQ(filer.database()->addKtDbObject(id, text), Tavo::eOk);
                ++count;
                filer.groups.clear();
                filer.keep = true;
                filer.haltAtClassBoundries(true);
                KtDbImpObject *imp = KtDbSystemInternals::getImpObject(text);
                EXPECT_EQ(r12 ? imp->dxfInFields_R12(&filer) : text->dxfInFields(&filer),
                          Tavo::eOk);
                filer.keep = false;
                filer.haltAtClassBoundries(false);
                filer.resetFilerStatus();
                PvDbDxfRecordingOutFiler out;
                EXPECT_EQ(text->dxfOutFields(&out), Tavo::eOk);
                (void)text->close();
                textCorpusCompare(pvDbDxfOwnGroups(filer.groups, r12 ? nullptr : L"AcDbText"),
                                  pvDbDxfOwnGroups(out.groups, L"AcDbText"));
                return !::testing::Test::HasFailure();
            });
    KtDbImpObject::setDatabaseServices(former);
    std::printf("TEXT records read: %d\n", count);
    EXPECT_GE(count, 1432);
}

// A file places a justified text by its alignment point: one writer leaves the first point on
// it, another measured the first point with its own fonts, which misplaces the text drawn with
// the fonts at hand. Each text is drawn about its alignment point, for every value of groups 72
// and 73; an aligned or fitted text runs from its first point to its alignment point.
TEST(KtDbTextCorpus, AJustifiedTextReadIsDrawnAboutItsAlignmentPoint)
{
    pvEntityStartRuntime();
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus at " << pvDbCorpusPath();
    std::set<std::pair<int, int>> modes;
    for (const char *file : {"dxf/ezdxf/examples_dxf__text_alignments.dxf",
                             "dwg/libredwg/test__test-data__sample_2000.dwg"}) {
        SCOPED_TRACE(file);
        KtDbDatabase db(false, true);
        const std::wstring path = pvWiden(pvDbCorpusPath() + "/" + file);
        ASSERT_EQ(std::strstr(file, ".dwg") ? db.readDwgFile(path.c_str(), 32, false, nullptr)
                                            : db.dxfIn(path.c_str()),
                  Tavo::eOk);
        for (const auto &entry : drawnTexts(db)) {
            const DrawnText &t = entry.second;
            SCOPED_TRACE(testing::Message() << "TEXT " << std::hex << entry.first << std::dec
                                            << " 72=" << t.horizontal << " 73=" << t.vertical);
            modes.insert({t.horizontal, t.vertical});
            const KtGePoint3d min = t.box.minPoint();
            const KtGePoint3d max = t.box.maxPoint();
            const KtGePoint3d &a = t.alignment;
            const KtGePoint3d &p = t.position;
            const double tol = 1e-6;
            ASSERT_LT(min.x, max.x);
            if (t.horizontal == KtDb::kTextAlign || t.horizontal == KtDb::kTextFit) {
                EXPECT_NEAR(
                        std::remainder(t.rotation - std::atan2(a.y - p.y, a.x - p.x), 2.0 * M_PI),
                        0.0, 1e-9);
                // Both ends inside the box, which reaches no further than one text height.
                for (const KtGePoint3d &end : {p, a}) {
                    EXPECT_GE(end.x, min.x - tol);
                    EXPECT_LE(end.x, max.x + tol);
                    EXPECT_GE(end.y, min.y - tol);
                    EXPECT_LE(end.y, max.y + tol);
                }
                EXPECT_LE(max.x - min.x, std::fabs(a.x - p.x) + t.height);
                continue;
            }
            EXPECT_NEAR(t.rotation, 0.0, 1e-12);
            switch (t.horizontal) {
            case KtDb::kTextLeft:
                EXPECT_NEAR(min.x, a.x, tol);
                break;
            case KtDb::kTextCenter:
            case KtDb::kTextMid:
                EXPECT_NEAR((min.x + max.x) / 2.0, a.x, tol);
                break;
            case KtDb::kTextRight:
                EXPECT_NEAR(max.x, a.x, tol);
                break;
            default:
                ADD_FAILURE() << "no such horizontal mode";
            }
            if (t.horizontal == KtDb::kTextMid) {
                EXPECT_NEAR((min.y + max.y) / 2.0, a.y, tol);
                continue;
            }
            switch (t.vertical) {
            case KtDb::kTextBase:
                EXPECT_NEAR(p.y, a.y, tol);
                break;
            case KtDb::kTextBottom:
                EXPECT_NEAR(min.y, a.y, tol);
                break;
            case KtDb::kTextVertMid:
                EXPECT_NEAR(p.y + t.height / 2.0, a.y, tol);
                break;
            case KtDb::kTextTop:
                EXPECT_NEAR(max.y, a.y, tol);
                break;
            default:
                ADD_FAILURE() << "no such vertical mode";
            }
        }
    }
    for (int h = KtDb::kTextLeft; h <= KtDb::kTextRight; ++h)
        for (int v = KtDb::kTextBase; v <= KtDb::kTextTop; ++v)
            EXPECT_EQ(modes.count({h, v}), 1u) << h << " " << v;
    for (int h = KtDb::kTextAlign; h <= KtDb::kTextFit; ++h)
        EXPECT_EQ(modes.count({h, KtDb::kTextBase}), 1u) << h;
}
