// The geometry queries of multileaders: subentity paths, snaps, explode, extents and LIST.

#include "KtDbAttribute.h"
#include "KtDbAttributeDefinition.h"
#include "KtDbBlockReference.h"
#include "KtDbExtents.h"
#include "KtDbFullSubentPath.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLine.h"
#include "KtDbObjectIterator.h"
#include "KtDbPolyline.h"
#include "KtDbSolid.h"
#include "PvDbTestHost.h"
#include "PvMLeaderTestSupport.h"
#include "TavoMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

namespace {

// Builds small multileaders in the test database and compares the answers of their queries with
// points, markers and piece counts worked out by hand. A test keeps the object id, opens the
// multileader, asks, and closes it before a helper opens the same id again. Settings that select a
// case, such as the dogleg, the frame or the leader type, are written straight into the
// implementation object between two queries, so later expectations build on the earlier changes.
// The fixture supplies a multileader with two leaders and a way to read back which lines a leader
// still has.
class KtDbMLeaderQueriesTest : public PvMLeaderTest
{
protected:
    /// Two leaders: leader 0 on the left with lines 0 and 1, leader 1 on the right with line 2.
    KtDbObjectId addTwoLeaders()
    {
        return addMLeader({{0,
                            KtGePoint3d(8.0, 5.0, 0.0),
                            KtGeVector3d::kXAxis,
                            1.0,
                            {{0, {KtGePoint3d(0.0, 0.0, 0.0), KtGePoint3d(4.0, 5.0, 0.0)}},
                             {1, {KtGePoint3d(0.0, 10.0, 0.0)}}}},
                           {1,
                            KtGePoint3d(30.0, 5.0, 0.0),
                            -KtGeVector3d::kXAxis,
                            1.0,
                            {{2, {KtGePoint3d(40.0, 0.0, 0.0)}}}}});
    }

    /// The leader-line indexes of each leader index.
    std::map<int, std::vector<int>> linesOf(const KtDbObjectId &id)
    {
        std::map<int, std::vector<int>> lines;
        KtDbMLeader *mleader = openMLeader(id, KtDb::kForRead);
        for (const ML_LeaderRoot *root : pvMLeaderContextImp(mleader)->m_leaderRoots) {
            // Indexing the map makes the entry even when the leader has no lines. A leader that
            // lost its lines but stayed behind would therefore show up as an empty list, and the
            // comparisons below would fail.
            std::vector<int> &of = lines[root->leaderIndex];
            for (const ML_Leader *line : root->leaderLines)
                of.push_back(line->leaderLineIndex);
        }
        (void)mleader->close();
        return lines;
    }
};

/// A host that keeps what LIST shows.
class MLeaderListHost : public PvDbTestHost
{
public:
    // The text is taken by its length and not up to a terminator. Calls add to one string, so a
    // host serves a single listing.
    Tavo::ErrorStatus displayString(const wchar_t *text, int length) override
    {
        shown.append(text, static_cast<std::size_t>(length));
        return Tavo::eOk;
    }

    std::wstring shown;
};

} // namespace

TEST_F(KtDbMLeaderQueriesTest, APickedLeaderLineIsASubentityThatDeletingRemoves)
{
    const KtDbObjectId id = addTwoLeaders();
    KtDbMLeader *mleader = openMLeader(id, KtDb::kForWrite);
    ASSERT_NE(mleader, nullptr);
    int count = 0;
    KtDbFullSubentPath *paths = nullptr;
    // Subentity type 5 together with a leader line marker is the pair that yields a path. The call
    // allocates the array and the caller releases it.
    ASSERT_EQ(mleader->getSubentPathsAtGsMarker(5, 5002, KtGePoint3d(), KtGeMatrix3d(), count,
                                                paths, 0, nullptr),
              Tavo::eOk);
    ASSERT_EQ(count, 1);
    // Copied out because the array goes in the next statement, while the path is still needed for
    // the reverse lookup and the deletion.
    const KtDbFullSubentPath picked = paths[0];
    delete[] paths;
    EXPECT_EQ(picked.subentId().index(), 5002);
    EXPECT_EQ(picked.subentId().type(), 5u);
    ASSERT_EQ(picked.objectIds().length(), 1);
    EXPECT_EQ(picked.objectIds()[0], id);
    paths = nullptr;
    // Both halves of the pair matter: a line marker with type 3 and type 5 with marker 0 are each
    // refused. The pointer was reset first, since it still held the released array.
    EXPECT_EQ(mleader->getSubentPathsAtGsMarker(3, 5002, KtGePoint3d(), KtGeMatrix3d(), count,
                                                paths, 0, nullptr),
              Tavo::eNotImplementedYet);
    EXPECT_EQ(mleader->getSubentPathsAtGsMarker(5, 0, KtGePoint3d(), KtGeMatrix3d(), count, paths,
                                                0, nullptr),
              Tavo::eNotImplementedYet);
    KtArray<std::intptr_t> markers;
    EXPECT_EQ(mleader->getGsMarkersAtSubentPath(picked, markers), Tavo::eOk);
    ASSERT_EQ(markers.length(), 1);
    EXPECT_EQ(markers[0], 5002);

    // Paths of another object and indexes outside the leader lines change nothing.
    KtArray<KtDbFullSubentPath> deleted;
    // Only this first path may take effect. The others carry another object's id, 5000, which is
    // one below the first line's marker, and 10001, which belongs to a dogleg. The call still
    // answers eOk for the mixed list.
    deleted.append(picked);
    deleted.append(KtDbFullSubentPath(db->currentSpaceId(), 5, 5001));
    deleted.append(KtDbFullSubentPath(id, 5, 5000));
    deleted.append(KtDbFullSubentPath(id, 5, 10001));
    EXPECT_EQ(mleader->deleteSubentPaths(deleted), Tavo::eOk);
    // Line indexes end below 5000. Marker 10001 would give 10001 - 5001 = 5000, the first index
    // outside the range, and asking for it directly is an error.
    EXPECT_EQ(pvMLeaderImp(mleader)->removeLeaderLine(5000, true), Tavo::eInvalidIndex);
    ASSERT_EQ(mleader->close(), Tavo::eOk);
    EXPECT_EQ(linesOf(id), (std::map<int, std::vector<int>>{{0, {0}}, {1, {2}}}));

    // The last line of a leader takes the leader with it.
    mleader = openMLeader(id, KtDb::kForWrite);
    // Emptied so that the second deletion is driven by the new path alone.
    deleted.removeAll();
    deleted.append(KtDbFullSubentPath(id, 5, 5003));
    EXPECT_EQ(mleader->deleteSubentPaths(deleted), Tavo::eOk);
    ASSERT_EQ(mleader->close(), Tavo::eOk);
    // Leader 1 has no key at all here, which shows that its root was removed and not merely
    // emptied.
    EXPECT_EQ(linesOf(id), (std::map<int, std::vector<int>>{{0, {0}}}));
}

// The line's vertices (0, 0) and (4, 5), the landing point (8, 5) and the dogleg's end one unit on
// at (9, 5) make four end points. Marker 0 asks without naming a piece.
TEST_F(KtDbMLeaderQueriesTest, EndSnapsOfferTheVerticesAndTheLandingEnds)
{
    const KtDbObjectId id = addSimpleMLeader();
    // Opened for writing because the dogleg is switched off between the queries.
    KtDbMLeader *mleader = openMLeader(id, KtDb::kForWrite);
    KtArray<KtGePoint3d> points;
    KtArray<int> ids;
    ASSERT_EQ(mleader->getOsnapPoints(KtDb::kOsModeEnd, 0, KtGePoint3d(), KtGePoint3d(),
                                      KtGeMatrix3d(), points, ids),
              Tavo::eOk);
    ASSERT_EQ(points.length(), 4);
    EXPECT_TRUE(points[0].isEqualTo(KtGePoint3d(0, 0, 0)));
    EXPECT_TRUE(points[1].isEqualTo(KtGePoint3d(4, 5, 0)));
    EXPECT_TRUE(points[2].isEqualTo(KtGePoint3d(8, 5, 0)));
    EXPECT_TRUE(points[3].isEqualTo(KtGePoint3d(9, 5, 0)));
    EXPECT_TRUE(ids.isEmpty());

    // Without the dogleg the landing point is no end; the end of the landing still is.
    pvMLeaderImp(mleader)->m_enableDogleg = false;
    // Emptied before the query so that the length counts this call's points alone.
    points.removeAll();
    ASSERT_EQ(mleader->getOsnapPoints(KtDb::kOsModeEnd, 0, KtGePoint3d(), KtGePoint3d(),
                                      KtGeMatrix3d(), points, ids),
              Tavo::eOk);
    ASSERT_EQ(points.length(), 3);
    EXPECT_TRUE(points[2].isEqualTo(KtGePoint3d(9, 5, 0)));

    points.removeAll();
    // The insertion snap depends on the marker: 15001 gives the content's point (10, 5), while the
    // leader line's marker 5001 gives none and still answers eOk.
    ASSERT_EQ(mleader->getOsnapPoints(KtDb::kOsModeIns, 15001, KtGePoint3d(), KtGePoint3d(),
                                      KtGeMatrix3d(), points, ids),
              Tavo::eOk);
    ASSERT_EQ(points.length(), 1);
    EXPECT_TRUE(points[0].isEqualTo(KtGePoint3d(10, 5, 0)));
    points.removeAll();
    ASSERT_EQ(mleader->getOsnapPoints(KtDb::kOsModeIns, 5001, KtGePoint3d(), KtGePoint3d(),
                                      KtGeMatrix3d(), points, ids),
              Tavo::eOk);
    EXPECT_TRUE(points.isEmpty());
    ASSERT_EQ(mleader->close(), Tavo::eOk);
}

TEST_F(KtDbMLeaderQueriesTest, ExplodeGivesThePiecesOfTheLeadersAndTheContent)
{
    const KtDbObjectId id = addTwoLeaders();
    KtDbMLeader *mleader = openMLeader(id, KtDb::kForWrite);
    KtDbMLeaderImp *imp = pvMLeaderImp(mleader);
    pvMLeaderContextImp(mleader)->m_arrowHeadSize = 0.5;
    // The lambda below expects alignment 2 to come out of explode as the paragraph code \pxqc; in
    // front of the contents.
    imp->m_textAlignInIpe = 2;
    // Explodes the multileader as it stands at the time of the call and counts the pieces by
    // class. It captures by reference, so one lambda serves the three settings checked below.
    auto kinds = [&]() {
        std::map<std::string, int> counted;
        KtArray<KtRxObject *> pieces;
        EXPECT_EQ(mleader->explode(pieces), Tavo::eOk);
        for (KtRxObject *piece : pieces) {
            if (KtDbMText *text = KtDbMText::cast(piece)) {
                wchar_t *contents = text->contents();
                EXPECT_EQ(std::wstring(contents), L"\\pxqc;Multileader text");
                // contents() hands over a buffer that the caller has to release.
                void *buffer = contents;
                ktutDelBuffer(buffer);
                ++counted["mtext"];
            } else if (KtDbLine::cast(piece)) {
                ++counted["line"];
            } else if (KtDbPolyline::cast(piece)) {
                ++counted["polyline"];
            } else if (KtDbSolid::cast(piece)) {
                ++counted["solid"];
            } else {
                // A piece of an unexpected class gets a key of its own, which makes the map
                // comparison fail instead of passing unnoticed.
                ++counted["other"];
            }
            // Pieces are not in a database, hence the null id. That is why they can be deleted
            // directly and need no close.
            EXPECT_TRUE(KtDbEntity::cast(piece)->objectId().isNull());
            delete piece;
        }
        return counted;
    };
    // Three leader lines give three polylines and three solids for the arrowheads; two leaders
    // give two lines for the doglegs.
    EXPECT_EQ(kinds(), (std::map<std::string, int>{
                               {"mtext", 1}, {"line", 2}, {"polyline", 3}, {"solid", 3}}));
    // Switching off the doglegs removes both lines, and the text frame adds one polyline: 3 + 1 =
    // 4.
    imp->m_enableDogleg = false;
    imp->m_enableFrameText = true;
    EXPECT_EQ(kinds(), (std::map<std::string, int>{{"mtext", 1}, {"polyline", 4}, {"solid", 3}}));
    // Invisible leaders lose lines and arrowheads, and the frame goes as well although its flag is
    // still set. Only the text is left.
    imp->m_leaderLineType = KtDbMLeaderStyle::kLeaderInvisible;
    EXPECT_EQ(kinds(), (std::map<std::string, int>{{"mtext", 1}}));
    ASSERT_EQ(mleader->close(), Tavo::eOk);
}

TEST_F(KtDbMLeaderQueriesTest, ExtentsHoldTheArrowheadsTheLandingEndsAndTheText)
{
    // A level line from the left: only the arrowhead's wings reach above the text's top.
    const KtDbObjectId id = addMLeader({{0,
                                         KtGePoint3d(-2.0, 5.0, 0.0),
                                         KtGeVector3d::kXAxis,
                                         1.0,
                                         {{0, {KtGePoint3d(-20.0, 5.0, 0.0)}}}}});
    KtDbMLeader *mleader = openMLeader(id, KtDb::kForWrite);
    pvMLeaderContextImp(mleader)->m_arrowHeadSize = 1.0;
    KtDbExtents extents;
    ASSERT_EQ(mleader->getGeomExtents(extents), Tavo::eOk);
    // The arrowhead has size 1 and its wings stand a sixth of that off the line, so the top is 5 +
    // 1/6, about 5.1667, while the text's top is at 5.
    EXPECT_NEAR(extents.maxPoint().y, 5.0 + 1.0 / 6.0, 1e-9);
    // The arrowhead's tip is the line's first vertex, so it sets the left end exactly.
    EXPECT_NEAR(extents.minPoint().x, -20.0, 1e-9);
    // The text's box reaches from its location along the content width less the landing gap,
    // and down by its height.
    KtDbMLeaderObjectContextDataImp *context = pvMLeaderContextImp(mleader);
    // The width is asked of the implementation because it depends on how the text measures. The
    // expectation below clamps the difference at zero, so content narrower than the gap would
    // leave the right end at the text's location, 10.
    const double width =
            pvMLeaderImp(mleader)->calcContentWidth(pvMLeaderImp(mleader)->getMleaderContextData());
    EXPECT_NEAR(extents.maxPoint().x, 10.0 + std::max(0.0, width - context->m_landingGap), 1e-9);
    // This holds because the text reaches further down than the lower wing, which ends at 5 - 1/6.
    EXPECT_NEAR(extents.minPoint().y, 5.0 - context->m_mtext->actualHeight(), 1e-9);
    ASSERT_EQ(mleader->close(), Tavo::eOk);
}

TEST_F(KtDbMLeaderQueriesTest, ListShowsTheStyleLinesOnlyWhileTheStyleOpens)
{
    const KtDbObjectId id = addSimpleMLeader();
    // Lists the multileader through a host of its own and returns the text. A new host for each
    // call keeps one listing's text out of the next.
    auto listed = [&]() {
        MLeaderListHost host;
        host.setWorkingDatabase(db.get());
        KtDbHostApplicationServices *former = s_pServices;
        // The services pointer is global, so the former host must be back in place before the
        // local one is destroyed at the end of the lambda.
        s_pServices = &host;
        KtDbMLeader *mleader = openMLeader(id, KtDb::kForRead);
        mleader->list();
        (void)mleader->close();
        s_pServices = former;
        return host.shown;
    };
    const std::wstring shown = listed();
    for (const wchar_t *expected : {L"Leader Type:", L"Straight Leader", L"Landing:", L"On",
                                    L"Leader numbers:", L"Leader points:", L"Annotative:", L"No"}) {
        // The labels are plain ASCII, so copying them character by character into a narrow string
        // for the failure message loses nothing.
        EXPECT_NE(shown.find(expected), std::wstring::npos)
                << std::string(expected, expected + std::wcslen(expected));
    }
    // The content line comes only with content as the layout sees it.
    KtDbMLeader *reading = openMLeader(id, KtDb::kForRead);
    // Asked and not assumed, so the checks below demand the content lines exactly when there is
    // content.
    const bool content = pvMLeaderImp(reading)->hasContent();
    ASSERT_EQ(reading->close(), Tavo::eOk);
    EXPECT_EQ(shown.find(L"Content type:") != std::wstring::npos, content);
    EXPECT_EQ(shown.find(L"MText Content") != std::wstring::npos, content);

    // The leader type and the annotative line are the style's.
    KtDbMLeader *styled = openMLeader(id, KtDb::kForRead);
    const KtDbObjectId styleId = pvMLeaderImp(styled)->m_mleaderStyleId;
    ASSERT_EQ(styled->close(), Tavo::eOk);
    KtDbMLeaderStyle *style = nullptr;
    // The style is changed and closed before the next listing, which has to open it itself.
    ASSERT_EQ(ktdbOpenObjectAs(styleId, style, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(style->setLeaderLineType(KtDbMLeaderStyle::kLeaderSpline), Tavo::eOk);
    ASSERT_EQ(style->setAnnotative(true), Tavo::eOk);
    ASSERT_EQ(style->close(), Tavo::eOk);
    const std::wstring restyled = listed();
    EXPECT_NE(restyled.find(L"Spline Leader"), std::wstring::npos);
    EXPECT_NE(restyled.find(L"Annotative:"), std::wstring::npos);
    EXPECT_NE(restyled.find(L"Yes"), std::wstring::npos);

    KtDbMLeader *mleader = openMLeader(id, KtDb::kForWrite);
    // With a null style id there is no style to open. The two lines taken from it must drop out,
    // while the leader numbers come from the multileader and stay.
    pvMLeaderImp(mleader)->m_mleaderStyleId = KtDbObjectId();
    ASSERT_EQ(mleader->close(), Tavo::eOk);
    const std::wstring unstyled = listed();
    EXPECT_EQ(unstyled.find(L"Leader Type:"), std::wstring::npos);
    EXPECT_EQ(unstyled.find(L"Annotative:"), std::wstring::npos);
    EXPECT_NE(unstyled.find(L"Leader numbers:"), std::wstring::npos);
}

TEST_F(KtDbMLeaderQueriesTest, IntersectionsMeetThePiecesTheMarkerNames)
{
    // The leader line runs from (0, 0) through (4, 5) to the landing point (8, 5); the dogleg
    // runs on to (9, 5).
    const KtDbObjectId id = addSimpleMLeader();
    KtDbMLeader *mleader = openMLeader(id, KtDb::kForRead);
    ASSERT_NE(mleader, nullptr);
    // Vertical lines chosen to cross one piece each: x = 6 lies on the level segment from (4, 5)
    // to (8, 5), x = 8.5 on the dogleg from 8 to 9.
    const KtDbLine acrossLine(KtGePoint3d(6, -10, 0), KtGePoint3d(6, 20, 0));
    const KtDbLine acrossDogleg(KtGePoint3d(8.5, -10, 0), KtGePoint3d(8.5, 20, 0));
    // The pointer is captured by reference. After the multileader is closed and opened again
    // below, the lambda works on the new pointer.
    auto met = [&](const KtDbEntity *other, std::intptr_t marker) {
        KtArray<KtGePoint3d> points;
        EXPECT_EQ(mleader->intersectWith(other, KtDb::kExtendNeither, points, marker, 0),
                  Tavo::eOk);
        return points;
    };

    const struct
    {
        const KtDbLine *other;
        std::intptr_t marker;
        int count;
        KtGePoint3d at;
    } cases[] = {
            {&acrossLine, 0, 1, KtGePoint3d(6, 5, 0)},
            {&acrossLine, 5001, 1, KtGePoint3d(6, 5, 0)},
            {&acrossLine, 10001, 0, {}},
            {&acrossLine, 5002, 0, {}},
            {&acrossDogleg, 10001, 1, KtGePoint3d(8.5, 5, 0)},
            {&acrossDogleg, 5001, 0, {}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.marker);
        const KtArray<KtGePoint3d> points = met(c.other, c.marker);
        ASSERT_EQ(points.length(), c.count);
        // Cases without a hit have only a placeholder point, and the result has no element to
        // read.
        if (c.count)
            EXPECT_TRUE(points[0].isEqualTo(c.at));
    }
    KtArray<KtGePoint3d> points;
    EXPECT_EQ(mleader->intersectWith(nullptr, KtDb::kExtendNeither, points, 0, 0),
              Tavo::eNullEntityPointer);
    ASSERT_EQ(mleader->close(), Tavo::eOk);

    // Invisible leaders meet nothing.
    mleader = openMLeader(id, KtDb::kForWrite);
    // Set on the reopened multileader, since the first part had it open for reading only.
    pvMLeaderImp(mleader)->m_leaderLineType = KtDbMLeaderStyle::kLeaderInvisible;
    EXPECT_TRUE(met(&acrossLine, 5001).isEmpty());
    EXPECT_TRUE(met(&acrossLine, 0).isEmpty());
    ASSERT_EQ(mleader->close(), Tavo::eOk);
}

TEST_F(KtDbMLeaderQueriesTest, AnExplodedLeaderLineStartsAtItsArrowheadsBase)
{
    const KtDbObjectId id = addSimpleMLeader();
    KtDbMLeader *mleader = openMLeader(id, KtDb::kForWrite);
    KtDbMLeaderImp *imp = pvMLeaderImp(mleader);
    KtDbMLeaderObjectContextData *context = imp->getMleaderContextData();
    pvMLeaderContextImp(mleader)->m_arrowHeadSize = 1.0;
    // The caller owns the generated curve. For a straight leader it is a polyline, whatever the
    // method's name suggests.
    std::unique_ptr<KtDbEntity> curve(imp->genTmpSpline(0, context));
    auto *polyline = KtDbPolyline::cast(curve.get());
    ASSERT_NE(polyline, nullptr);
    const ML_Leader *line = pvMLeaderContextImp(mleader)->getLeaderLineByLeaderLineIndex(0);
    KtArray<KtGePoint3d> arrow;
    ASSERT_EQ(imp->getArrowPoints(line, arrow, context), Tavo::eOk);
    ASSERT_EQ(arrow.length(), 4);
    // The arrowhead's base replaces the first vertex (0, 0) and is not added to it: base, (4, 5)
    // and (8, 5) make three.
    ASSERT_EQ(polyline->numVerts(), 3u);
    KtGePoint3d start;
    ASSERT_EQ(polyline->getPointAt(0, start), Tavo::eOk);
    // The fourth arrow point is the middle of the arrowhead's base, where the drawn line takes
    // over.
    EXPECT_TRUE(start.isEqualTo(arrow[3]));
    KtGePoint3d end;
    ASSERT_EQ(polyline->getPointAt(2, end), Tavo::eOk);
    EXPECT_TRUE(end.isEqualTo(KtGePoint3d(8, 5, 0)));
    // No line, no curve.
    EXPECT_EQ(imp->genTmpSpline(7, context), nullptr);
    EXPECT_EQ(imp->genTmpSpline(0, nullptr), nullptr);
    ASSERT_EQ(mleader->close(), Tavo::eOk);
}

TEST_F(KtDbMLeaderQueriesTest, OnlyALiveMultileaderFollowsItsStyle)
{
    const KtDbObjectId id = addSimpleMLeader();
    // Looks for the multileader's id among the style's persistent reactors, opening the style anew
    // each time to see its present state.
    auto following = [&]() {
        KtDbObject *style = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(style, testStyle(), KtDb::kForRead), Tavo::eOk);
        const bool result = style && style->hasPersistentReactor(id);
        if (style)
            (void)style->close();
        return result;
    };
    KtDbObject *style = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(style, testStyle(), KtDb::kForWrite), Tavo::eOk);
    // Registered by hand, so the test starts from a known link between style and multileader.
    style->addPersistentReactor(id);
    ASSERT_EQ(style->close(), Tavo::eOk);
    ASSERT_TRUE(following());
    // Erases first and then takes the erasure back; the second round needs the first.
    for (const bool erasing : {true, false}) {
        KtDbObject *mleader = nullptr;
        // The last argument admits erased objects. Without it the second round could not open the
        // multileader to unerase it.
        ASSERT_EQ(ktdbOpenKtDbObject(mleader, id, KtDb::kForWrite, true), Tavo::eOk);
        ASSERT_EQ(mleader->erase(erasing), Tavo::eOk);
        ASSERT_EQ(mleader->close(), Tavo::eOk);
        // The link must go with the erasure and return with its undoing, though nothing here
        // registers it again.
        EXPECT_EQ(following(), !erasing);
    }
}

TEST_F(KtDbMLeaderQueriesTest, RemovingTheLastLeaderOfASideGivesTheTextThatSidesAttachment)
{
    // The right side underlines all lines; once its only leader goes, the text is plain again.
    const KtDbObjectId id = addTwoLeaders();
    KtDbMLeader *mleader = openMLeader(id, KtDb::kForWrite);
    KtDbMLeaderObjectContextDataImp *context = pvMLeaderContextImp(mleader);
    context->m_styleRightAttachment = KtDbMLeaderStyle::kAttachAllLinesUnderlined;
    // The underline code is put into the text directly, as the right side's attachment would have
    // it, so its removal can be seen.
    const std::wstring underlined = std::wstring(KtDbMText::underlineOn()) + L"Text";
    ASSERT_EQ(context->m_mtext->setContents(underlined.c_str()), Tavo::eOk);
    EXPECT_EQ(pvMLeaderImp(mleader)->removeLeaderLine(2, true), Tavo::eOk);
    ASSERT_EQ(context->m_leaderRoots.length(), 1);
    wchar_t *contents = context->m_mtext->contents();
    EXPECT_EQ(std::wstring(contents ? contents : L""), L"Text");
    void *buffer = contents;
    ktutDelBuffer(buffer);
    // A line that is not there is no error.
    EXPECT_EQ(pvMLeaderImp(mleader)->removeLeaderLine(2, true), Tavo::eOk);
    ASSERT_EQ(mleader->close(), Tavo::eOk);
}

TEST_F(KtDbMLeaderQueriesTest, ExplodedBlockContentCarriesItsAttributeValues)
{
    // The definition's own text is A-1, while the multileader is given B-7 below. The differing
    // values show which one the exploded attribute takes.
    auto *definition = new KtDbAttributeDefinition(KtGePoint3d(0, 0, 0), L"A-1", L"TAG", L"Tag?");
    definition->setDatabaseDefaults(db.get());
    std::vector<KtDbObjectId> ids;
    const KtDbObjectId blockId = addBlock(L"PvQueriesTag", {definition}, &ids);
    ASSERT_EQ(ids.size(), 1u);
    const KtDbObjectId definitionId = ids[0];

    KtDbMLeader *mleader = makeMLeader({{0,
                                         KtGePoint3d(8.0, 5.0, 0.0),
                                         KtGeVector3d::kXAxis,
                                         1.0,
                                         {{0, {KtGePoint3d(0.0, 0.0, 0.0)}}}}},
                                       nullptr);
    KtDbMLeaderImp *imp = pvMLeaderImp(mleader);
    imp->m_contentType = KtDbMLeaderStyle::kContentBlock;
    imp->m_blockContentId = blockId;
    ASSERT_EQ(imp->getMleaderContextData()->setBlockRef(
                      new KtDbBlockReference(KtGePoint3d(10, 5, 0), blockId)),
              Tavo::eOk);
    // The label ties a value to a definition by object id, not by tag. It is not released here
    // once it is in the list.
    auto *label = new ML_Label;
    label->attDefId = definitionId;
    ASSERT_EQ(ktutNewString(L"B-7", label->text), Tavo::eOk);
    imp->m_blockLabels.append(label);
    // Posted only after the content and label are complete; from here on it is reached through its
    // id.
    const KtDbObjectId id = appendToModelSpace(mleader);

    mleader = openMLeader(id, KtDb::kForRead);
    KtArray<KtRxObject *> pieces;
    ASSERT_EQ(mleader->explode(pieces), Tavo::eOk);
    ASSERT_EQ(mleader->close(), Tavo::eOk);
    ASSERT_FALSE(pieces.isEmpty());
    // The block content comes first, with the attribute of the multileader's value.
    auto *reference = KtDbBlockReference::cast(pieces[0]);
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(reference->blockTableRecord(), blockId);
    std::vector<std::wstring> values;
    // The caller owns the iterator. It may be null, which the loop condition allows for; the list
    // then stays empty and the comparison fails.
    std::unique_ptr<KtDbObjectIterator> attributes(reference->attributeIterator());
    for (; attributes && !attributes->done(); attributes->step()) {
        if (const auto *attribute = KtDbAttribute::cast(attributes->entity())) {
            wchar_t *text = attribute->textString();
            values.emplace_back(text ? text : L"");
            void *buffer = text;
            ktutDelBuffer(buffer);
        }
    }
    EXPECT_EQ(values, std::vector<std::wstring>{L"B-7"});
    for (KtRxObject *piece : pieces)
        delete piece;
}

TEST_F(KtDbMLeaderQueriesTest, AChangedStyleReachesItsMultileadersWhenItCloses)
{
    const KtDbObjectId id = addSimpleMLeader();
    const KtDbObjectId other = addStyle(L"PvOtherStyle");
    KtDbMLeader *mleader = openMLeader(id, KtDb::kForWrite);
    ASSERT_EQ(mleader->setMLeaderStyle(other), Tavo::eOk);
    // The landing gap is set on the multileader itself; the arrowhead follows the style.
    ASSERT_EQ(mleader->setLandingGap(0.75), Tavo::eOk);
    ASSERT_EQ(mleader->close(), Tavo::eOk);

    KtDbMLeaderStyle *style = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(other, style, KtDb::kForWrite), Tavo::eOk);
    // Both style values are changed: 7.5 must reach the multileader, while 3.0 must not displace
    // its own 0.75.
    ASSERT_EQ(style->setArrowSize(7.5), Tavo::eOk);
    ASSERT_EQ(style->setLandingGap(3.0), Tavo::eOk);
    // The change travels on close, so the multileader is not open at this moment and is read only
    // afterwards.
    ASSERT_EQ(style->close(), Tavo::eOk);

    mleader = openMLeader(id, KtDb::kForRead);
    EXPECT_DOUBLE_EQ(mleader->arrowSize(), 7.5);
    EXPECT_DOUBLE_EQ(mleader->landingGap(), 0.75);
    ASSERT_EQ(mleader->close(), Tavo::eOk);

    // An erased multileader no longer follows its style.
    mleader = openMLeader(id, KtDb::kForWrite);
    ASSERT_EQ(mleader->erase(true), Tavo::eOk);
    ASSERT_EQ(mleader->close(), Tavo::eOk);
    ASSERT_EQ(ktdbOpenObjectAs(other, style, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(style->setArrowSize(9.0), Tavo::eOk);
    ASSERT_EQ(style->close(), Tavo::eOk);
    KtDbObject *erased = nullptr;
    // Erased objects open only when asked for. The arrow size still reads 7.5 and not the style's
    // new 9.0.
    ASSERT_EQ(ktdbOpenKtDbObject(erased, id, KtDb::kForRead, true), Tavo::eOk);
    EXPECT_DOUBLE_EQ(KtDbMLeader::cast(erased)->arrowSize(), 7.5);
    ASSERT_EQ(erased->close(), Tavo::eOk);
}
