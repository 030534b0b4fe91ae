// The extents of single-line text: measured once and kept while the text, its style and what
// font resolution depends on stay the same; any change measures again.

#include "KtDbDatabase.h"
#include "KtDbExtents.h"
#include "KtDbImpText.h"
#include "KtDbSystemInternals.h"
#include "KtDbText.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "PvDbTextBoxFont.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

/// The box font, counting every character it is asked to draw or measure.
class CountingBoxFont : public PvDbTextBoxFont
{
public:
    // The width is measured against the base font's 6.0: the default leaves advances as they are,
    // 12.0 makes them twice as long.
    explicit CountingBoxFont(double width = 6.0) : m_width(width) {}

    Tavo::ErrorStatus drawCharacter(wchar_t ch, KtGePoint2d &advance, KtGiGeometry *geometry,
                                    KtGeExtents3d &extents, KtGeMatrix3d *matrix,
                                    PvTextProperties &properties, int mode) override
    {
        // A zero character still goes on to the base class but does not count as a character
        // measured.
        if (ch != 0)
            ++characters;
        const Tavo::ErrorStatus es = PvDbTextBoxFont::drawCharacter(ch, advance, geometry, extents,
                                                                    matrix, properties, mode);
        // The base class has filled in the advance by now, so it can be scaled in place: 0.6 stays
        // 0.6 for a width of 6.0 and becomes 1.2 for 12.0.
        advance.x *= m_width / 6.0;
        return es;
    }

    int characters = 0;

private:
    double m_width;
};

class KtDbTextExtentsTest : public PvDbTextBoxFixture
{
protected:
    // The base fixture comes first because the steps after it use its database and font service.
    // The text is closed at the end so that the helpers below can open it by id.
    void SetUp() override
    {
        PvDbTextBoxFixture::SetUp();
        service.font = &counting;
        standard = addStyle(L"Standard");
        auto *text = new KtDbText(KtGePoint3d(0, 0, 0), L"ABC", standard, 1.0, 0.0);
        ASSERT_EQ(db->addKtDbObject(textId, text), Tavo::eOk);
        ASSERT_EQ(text->close(), Tavo::eOk);
    }

    // Adds a style that uses box.ttf and returns its id. Record and table are both closed again,
    // so a later call can open the table for write and editStyle can open the record.
    KtDbObjectId addStyle(const wchar_t *name)
    {
        KtDbTextStyleTable *table = nullptr;
        EXPECT_EQ(db->getTextStyleTable(table, KtDb::kForWrite), Tavo::eOk);
        auto *record = new KtDbTextStyleTableRecord;
        (void)record->setName(name);
        (void)record->setFileName(L"box.ttf");
        KtDbObjectId id;
        EXPECT_EQ(table->add(id, record), Tavo::eOk);
        (void)record->close();
        (void)table->close();
        return id;
    }

    /// The text's extents as an entity open for read answers them.
    KtDbExtents extents()
    {
        // Each call opens and closes the text afresh, so a second call can answer without
        // measuring only if the kept extents outlive the close.
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, textId, KtDb::kForRead), Tavo::eOk);
        KtDbExtents box;
        if (auto *text = KtDbText::cast(object)) {
            EXPECT_EQ(text->getGeomExtents(box), Tavo::eOk);
        }
        (void)object->close();
        return box;
    }

    // Runs edit on the text open for write and closes it before returning, so the next extents()
    // sees the finished change.
    void editText(const std::function<void(KtDbText &)> &edit)
    {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, textId, KtDb::kForWrite), Tavo::eOk);
        if (auto *text = KtDbText::cast(object))
            edit(*text);
        (void)object->close();
    }

    // Changes the style without opening the text: the text has to notice by itself that what it
    // measured with is out of date.
    void editStyle(const std::function<void(KtDbTextStyleTableRecord &)> &edit)
    {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, standard, KtDb::kForWrite), Tavo::eOk);
        if (auto *record = KtDbTextStyleTableRecord::cast(object))
            edit(*record);
        (void)object->close();
    }

    CountingBoxFont counting;
    KtDbObjectId standard;
    KtDbObjectId textId;
};

TEST_F(KtDbTextExtentsTest, ATextIsMeasuredOnceWhileNothingChanges)
{
    // The count is compared with a starting value because setting up may already have measured
    // characters.
    const int before = counting.characters;
    const KtDbExtents first = extents();
    // Three boxes 0.6 wide and 1 high.
    EXPECT_TRUE(first.minPoint().isEqualTo(KtGePoint3d(0, 0, 0)));
    EXPECT_TRUE(first.maxPoint().isEqualTo(KtGePoint3d(1.8, 1, 0)));
    const int measured = counting.characters;
    EXPECT_GT(measured, before);
    for (int i = 0; i < 3; ++i) {
        const KtDbExtents again = extents();
        EXPECT_TRUE(again.minPoint().isEqualTo(first.minPoint()));
        EXPECT_TRUE(again.maxPoint().isEqualTo(first.maxPoint()));
    }
    // Equal boxes alone would not show that anything was kept; the unchanged count does.
    EXPECT_EQ(counting.characters, measured);
}

TEST_F(KtDbTextExtentsTest, EachChangeOfTextStyleOrSettingsMeasuresAgain)
{
    CountingBoxFont wide(12.0);

    struct Case
    {
        const char *name;
        std::function<void()> change;
        // False for a change that must cause measuring but leads to the same box.
        bool changesBox;
    };

    // The changes add up on one text, in this order: the oblique case, for example, starts from
    // "ABCD" at height 2 and width factor 0.5.
    const Case cases[] = {
            {"text", [&] { editText([](KtDbText &t) { (void)t.setTextString(L"ABCD"); }); }, true},
            {"height", [&] { editText([](KtDbText &t) { (void)t.setHeight(2.0); }); }, true},
            {"width factor", [&] { editText([](KtDbText &t) { (void)t.setWidthFactor(0.5); }); },
             true},
            {"oblique", [&] { editText([](KtDbText &t) { (void)t.setOblique(0.2); }); }, true},
            {"mirrored", [&] { editText([](KtDbText &t) { (void)t.mirrorInX(true); }); }, true},
            {"style's font",
             [&] {
                 // The wide font is in place before the style is edited, so measuring after the
                 // edit gives advances twice as long.
                 service.font = &wide;
                 editStyle([](KtDbTextStyleTableRecord &r) { (void)r.setFileName(L"wide.ttf"); });
             },
             true},
            {"another style",
             [&] {
                 service.font = &counting;
                 const KtDbObjectId other = addStyle(L"Other");
                 editText([other](KtDbText &t) { (void)t.setTextStyle(other); });
             },
             true},
            {"font service",
             [&] {
                 // This service lives only inside the lambda, so the fixture's own is put back in
                 // the registry before it goes. Both use the same font, hence the unchanged box.
                 PvDbTextBoxService another;
                 another.font = &counting;
                 (void)ktrxSysRegistry()->atPut(L"KtDbFontService", &another);
                 (void)extents();
                 (void)ktrxSysRegistry()->atPut(L"KtDbFontService", &service);
             },
             false},
    };
    // Fills the memo before the first change; otherwise the first case would measure in any event.
    KtDbExtents last = extents();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both fonts are summed because a case may switch from one to the other.
        const int before = counting.characters + wide.characters;
        c.change();
        const KtDbExtents box = extents();
        EXPECT_GT(counting.characters + wide.characters, before);
        EXPECT_EQ(!box.minPoint().isEqualTo(last.minPoint())
                          || !box.maxPoint().isEqualTo(last.maxPoint()),
                  c.changesBox);
        // What the text measures from nothing kept.
        KtDbObject *object = nullptr;
        // Marking the memo invalid makes the next extents() measure from scratch. If that box
        // equals the one just returned, nothing stale was used. A text without a memo has nothing
        // to clear.
        ASSERT_EQ(ktdbOpenKtDbObject(object, textId, KtDb::kForRead), Tavo::eOk);
        if (KtDbImpTextMeasureMemo *memo =
                    static_cast<KtDbImpText *>(KtDbSystemInternals::getImpObject(object))
                            ->measureMemo(false))
            memo->valid = false;
        (void)object->close();
        const KtDbExtents fresh = extents();
        EXPECT_TRUE(box.minPoint().isEqualTo(fresh.minPoint()));
        EXPECT_TRUE(box.maxPoint().isEqualTo(fresh.maxPoint()));
        // The next case is compared with this box, not with the first one, since the changes add
        // up.
        last = box;
    }
}

} // namespace
