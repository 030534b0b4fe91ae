#include "KtDbLinetypeTableRecord.h"

#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbDwgFilerBase.h"
#include "KtDbLinetypeTable.h"
#include "KtDbLinetypeTableRecordImp.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtGeVector2d.h"
#include "KtRxModuleGlobal.h"
#include "KtString.h"
#include "PvDbDxfFilerStub.h"
#include "PvDbSymtabTestSupport.h"
#include "PvTestSupport.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <deque>
#include <string>
#include <vector>

namespace {

// A memory filer of a given type and version that also keeps the int16 values and byte blocks
// written.
class LinetypeRecordFiler : public PvDbSymtabMemoryFiler
{
public:
    LinetypeRecordFiler(int type, KtDb::KtDbDwgVersion version)
        : PvDbSymtabMemoryFiler(type, version)
    {}

    Tavo::ErrorStatus writeInt16(short value) override
    {
        shorts.push_back(value);
        return KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::writeInt16(value);
    }

    Tavo::ErrorStatus writeBytes(const void *bytes, unsigned int count) override
    {
        const auto *begin = static_cast<const unsigned char *>(bytes);
        blocks.emplace_back(begin, begin + count);
        return KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::writeBytes(bytes, count);
    }

    std::vector<short> shorts;
    std::vector<std::vector<unsigned char>> blocks;
};

// DXF groups written as "code=value" texts; groups queued for reading, a subclass marker
// ending the groups of the part before it.
class LinetypeDxfFiler : public PvDbSymtabDxfFiler
{
public:
    explicit LinetypeDxfFiler(KtDb::KtDbDwgVersion version = KtDb::kDwgAC1027)
        : PvDbSymtabDxfFiler(version)
    {}

    Tavo::ErrorStatus writeObjectId(short code, const KtDbObjectId &) override
    {
        return put(code, L"id");
    }

    Tavo::ErrorStatus writeString(short code, const wchar_t *text) override
    {
        return put(code, text ? text : L"");
    }

    Tavo::ErrorStatus writeString(short code, const KtString &text) override
    {
        return put(code, text.kwszPtr());
    }

    Tavo::ErrorStatus writeInt16(short code, short value) override
    {
        return put(code, std::to_wstring(value));
    }

    Tavo::ErrorStatus writeDouble(short code, double value, int) override
    {
        return put(code, std::to_wstring(value));
    }

    Tavo::ErrorStatus readResBuf(resbuf *rb) override
    {
        if (queue.empty() || queue.front().restype == 100)
            return Tavo::eEndOfFile;
        if (rb != nullptr)
            *rb = queue.front();
        queue.pop_front();
        return Tavo::eOk;
    }

    bool atSubclassData(const wchar_t *className) override
    {
        if (queue.empty() || queue.front().restype != 100
            || std::wcscmp(queue.front().resval.rstring, className) != 0)
            return false;
        queue.pop_front();
        return true;
    }

    void text(short code, const wchar_t *value)
    {
        resbuf rb{};
        rb.restype = code;
        rb.resval.rstring = const_cast<wchar_t *>(value);
        queue.push_back(rb);
    }

    void integer(short code, short value)
    {
        resbuf rb{};
        rb.restype = code;
        rb.resval.rint = value;
        queue.push_back(rb);
    }

    void real(short code, double value)
    {
        resbuf rb{};
        rb.restype = code;
        rb.resval.rreal = value;
        queue.push_back(rb);
    }

    int count(short code) const
    {
        int n = 0;
        const std::wstring prefix = std::to_wstring(code) + L"=";
        for (const std::wstring &line : lines)
            n += line.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
        return n;
    }

    std::vector<std::wstring> lines;
    std::deque<resbuf> queue;

private:
    Tavo::ErrorStatus put(short code, const std::wstring &value)
    {
        lines.push_back(std::to_wstring(code) + L"=" + value);
        return Tavo::eOk;
    }
};

class LinetypeRecordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvDbSymtabStartRuntime();
        record = new KtDbLinetypeTableRecord;
    }

    void TearDown() override { delete record; }

    static KtDbLinetypeTableRecordImp *impOf(KtDbLinetypeTableRecord *r)
    {
        return static_cast<KtDbLinetypeTableRecordImp *>(KtDbSystemInternals::getImpObject(r));
    }

    // Two text elements and a shape element between them.
    void makeGasLine()
    {
        record->setNumDashes(3);
        ASSERT_EQ(record->setTextAt(0, L"GAS"), Tavo::eOk);
        record->setShapeNumberAt(1, 132);
        ASSERT_EQ(record->setTextAt(2, L"HW"), Tavo::eOk);
        record->setDashLengthAt(0, 0.5);
        record->setShapeScaleAt(2, 0.1);
    }

    static std::wstring textOf(KtDbLinetypeTableRecord *r, int i)
    {
        const wchar_t *text = nullptr;
        EXPECT_EQ(r->textAt(i, text), Tavo::eOk);
        return text ? text : L"?";
    }

    KtDbLinetypeTableRecord *record = nullptr;
};

} // namespace

TEST_F(LinetypeRecordTest, DashCountAndElementKinds)
{
    record->setNumDashes(5);
    record->setDashLengthAt(1, 0.25);
    KtDbLinetypeTableRecordImp *imp = impOf(record);
    imp->resizeNumDashes(3);
    EXPECT_EQ(record->numDashes(), 3);
    EXPECT_EQ(record->dashLengthAt(1), 0.25);
    record->setNumDashes(3);
    EXPECT_EQ(record->dashLengthAt(1), 0.0);
    record->setNumDashes(128);
    record->setNumDashes(-1);
    EXPECT_EQ(record->numDashes(), 3);

    // A shape number turns a text element into a shape element; a null text keeps the shape.
    ASSERT_EQ(record->setTextAt(0, L"X"), Tavo::eOk);
    record->setShapeNumberAt(0, 7);
    EXPECT_EQ(record->shapeNumberAt(0), 7);
    ASSERT_EQ(record->setTextAt(0, nullptr), Tavo::eOk);
    EXPECT_EQ(record->shapeNumberAt(0), 7);
    EXPECT_EQ(imp->dashes()[0].flags, KtGiLinetypeDash::kShape);
    ASSERT_EQ(record->setTextAt(1, L"T"), Tavo::eOk);
    EXPECT_EQ(record->shapeNumberAt(1), 0);
    EXPECT_EQ(record->setTextAt(3, L"out"), Tavo::eInvalidInput);
    record->setShapeScaleAt(9, 2.0);

    EXPECT_FALSE(record->isScaledToFit());
    record->setIsScaledToFit(true);
    EXPECT_TRUE(record->isScaledToFit());
}

TEST_F(LinetypeRecordTest, FileTextAreaByVersion)
{
    struct Case
    {
        KtDb::KtDbDwgVersion version;
        size_t areaSize;
    };

    for (const Case &c : {Case{KtDb::kDwgAC1021, 512}, Case{KtDb::kDwgAC1018, 256}}) {
        SCOPED_TRACE(static_cast<int>(c.version));
        delete record;
        record = new KtDbLinetypeTableRecord;
        ASSERT_EQ(record->setName(L"GAS_LINE"), Tavo::eOk);
        makeGasLine();
        LinetypeRecordFiler out(KtDb::kFileFiler, c.version);
        ASSERT_EQ(impOf(record)->dwgOutFields(&out), Tavo::eOk);
        // Per element the offset or shape number, then the flags.
        ASSERT_GE(out.shorts.size(), 6U);
        const size_t first = out.shorts.size() - 6;
        EXPECT_EQ(out.shorts[first + 0], 0);
        EXPECT_EQ(out.shorts[first + 2], 132);
        EXPECT_EQ(out.shorts[first + 4], 4);
        ASSERT_EQ(out.blocks.size(), 1U);
        const std::vector<unsigned char> &area = out.blocks[0];
        ASSERT_EQ(area.size(), c.areaSize);
        if (c.areaSize == 512) {
            EXPECT_EQ(area[0], 'G');
            EXPECT_EQ(area[1], 0);
            EXPECT_EQ(area[8], 'H');
            EXPECT_EQ(area[10], 'W');
        } else {
            EXPECT_EQ(std::string(reinterpret_cast<const char *>(area.data())), "GAS");
            EXPECT_EQ(std::string(reinterpret_cast<const char *>(area.data()) + 4), "HW");
        }

        out.rewind();
        auto *copy = new KtDbLinetypeTableRecord;
        ASSERT_EQ(impOf(copy)->dwgInFields(&out), Tavo::eOk);
        EXPECT_EQ(textOf(copy, 0), L"GAS");
        EXPECT_EQ(textOf(copy, 2), L"HW");
        EXPECT_EQ(copy->shapeNumberAt(1), 132);
        EXPECT_EQ(impOf(copy)->dashes()[2].shapeNumber, 0);
        EXPECT_EQ(copy->shapeScaleAt(2), 0.1);
        EXPECT_EQ(copy->dashLengthAt(0), 0.5);
        delete copy;
    }
}

TEST_F(LinetypeRecordTest, FileAreaWithoutTextsOrRoom)
{
    ASSERT_EQ(record->setName(L"PLAIN"), Tavo::eOk);
    record->setNumDashes(2);
    LinetypeRecordFiler newer(KtDb::kFileFiler, KtDb::kDwgAC1021);
    ASSERT_EQ(impOf(record)->dwgOutFields(&newer), Tavo::eOk);
    EXPECT_TRUE(newer.blocks.empty());
    LinetypeRecordFiler older(KtDb::kFileFiler, KtDb::kDwgAC1018);
    ASSERT_EQ(impOf(record)->dwgOutFields(&older), Tavo::eOk);
    ASSERT_EQ(older.blocks.size(), 1U);
    EXPECT_EQ(older.blocks[0], std::vector<unsigned char>(256, 0));

    // Texts too long for the area are left out; the area is still written.
    const std::wstring longText(300, L'x');
    ASSERT_EQ(record->setTextAt(0, longText.c_str()), Tavo::eOk);
    ASSERT_EQ(record->setTextAt(1, longText.c_str()), Tavo::eOk);
    LinetypeRecordFiler full(KtDb::kFileFiler, KtDb::kDwgAC1021);
    ASSERT_EQ(impOf(record)->dwgOutFields(&full), Tavo::eOk);
    ASSERT_EQ(full.blocks.size(), 1U);
    EXPECT_EQ(full.blocks[0], std::vector<unsigned char>(512, 0));
    full.rewind();
    auto *copy = new KtDbLinetypeTableRecord;
    ASSERT_EQ(impOf(copy)->dwgInFields(&full), Tavo::eOk);
    EXPECT_EQ(textOf(copy, 0), L"");
    EXPECT_EQ(textOf(copy, 1), L"");
    delete copy;
}

TEST_F(LinetypeRecordTest, CompactFormRoundTrip)
{
    ASSERT_EQ(record->setName(L"GAS_LINE"), Tavo::eOk);
    ASSERT_EQ(record->setComments(L"Gas line"), Tavo::eOk);
    record->setPatternLength(1.5);
    makeGasLine();
    record->setShapeOffsetAt(1, KtGeVector2d(0.1, -0.2));
    LinetypeRecordFiler out(KtDb::kCopyFiler, KtDb::kDwgCurrent);
    ASSERT_EQ(impOf(record)->dwgOutFields(&out), Tavo::eOk);
    out.rewind();
    auto *copy = new KtDbLinetypeTableRecord;
    ASSERT_EQ(impOf(copy)->dwgInFields(&out), Tavo::eOk);
    const wchar_t *comments = nullptr;
    ASSERT_EQ(copy->comments(comments), Tavo::eOk);
    EXPECT_STREQ(comments, L"Gas line");
    EXPECT_EQ(copy->patternLength(), 1.5);
    EXPECT_EQ(copy->numDashes(), 3);
    EXPECT_EQ(textOf(copy, 0), L"GAS");
    EXPECT_EQ(copy->shapeNumberAt(1), 132);
    EXPECT_EQ(copy->shapeOffsetAt(1).y, -0.2);
    EXPECT_EQ(textOf(copy, 2), L"HW");
    delete copy;
}

TEST_F(LinetypeRecordTest, DxfOutputWritesEveryElement)
{
    KtDbDatabase db(false, false);
    ASSERT_EQ(record->setName(L"LONG"), Tavo::eOk);
    record->setNumDashes(15);
    ASSERT_EQ(record->setTextAt(14, L"END"), Tavo::eOk);
    KtDbObjectId id;
    ASSERT_EQ(db.addKtDbObject(id, record), Tavo::eOk);
    KtDbLinetypeTableRecord *inDb = record;
    record = nullptr;
    LinetypeDxfFiler out;
    ASSERT_EQ(impOf(inDb)->dxfOutFields(&out), Tavo::eOk);
    EXPECT_EQ(out.count(73), 1);
    EXPECT_NE(std::find(out.lines.begin(), out.lines.end(), L"73=15"), out.lines.end());
    EXPECT_EQ(out.count(49), 15);
    EXPECT_EQ(out.count(75), 1);
    EXPECT_EQ(out.lines.back(), L"9=END");

    LinetypeDxfFiler r12(KtDb::kDwgAC1009);
    ASSERT_EQ(impOf(inDb)->dxfOutFields_R12(&r12), Tavo::eOk);
    EXPECT_EQ(r12.count(49), 15);
    (void)inDb->close();
}

TEST_F(LinetypeRecordTest, DxfInputKeepsElementsInsideTheArray)
{
    struct Case
    {
        short count;
        int groups;
        int expected;
    };

    for (const Case &c : {Case{2, 2, 2}, Case{1, 3, 3}, Case{-4, 2, 2}, Case{0, 300, 255}}) {
        SCOPED_TRACE(c.groups);
        auto *in = new KtDbLinetypeTableRecord;
        LinetypeDxfFiler filer;
        filer.text(100, L"AcDbSymbolTableRecord");
        filer.text(100, L"AcDbLinetypeTableRecord");
        filer.text(2, L"DASHDOT");
        filer.text(3, L"Dash dot");
        filer.integer(72, 65);
        filer.integer(73, c.count);
        filer.real(40, 1.0);
        for (int i = 0; i < c.groups; ++i) {
            filer.real(49, 0.5 + i);
            filer.integer(74, i == 1 ? 2 : 0);
            if (i == 1)
                filer.text(9, L"T");
        }
        ASSERT_EQ(impOf(in)->dxfInFields(&filer), Tavo::eOk);
        EXPECT_EQ(in->numDashes(), c.expected);
        EXPECT_EQ(in->dashLengthAt(c.expected - 1), 0.5 + (c.expected - 1));
        EXPECT_EQ(textOf(in, 1), L"T");
        const wchar_t *name = nullptr;
        (void)in->getName(name);
        EXPECT_STREQ(name, L"DASHDOT");
        delete in;
    }
}

TEST_F(LinetypeRecordTest, R12OutputLeavesTheSpecialRecordsOut)
{
    KtDbDatabase db(false, false);
    for (const wchar_t *name : {L"ByBlock", L"BYLAYER", L"Dashed"}) {
        auto *r = new KtDbLinetypeTableRecord;
        ASSERT_EQ(r->setName(name), Tavo::eOk);
        LinetypeDxfFiler r12(KtDb::kDwgAC1009);
        (void)impOf(r)->dxfOut(&r12, false, nullptr);
        EXPECT_EQ(r12.lines.empty(), std::wstring(name) != L"Dashed");
        delete r;
    }
}

TEST_F(LinetypeRecordTest, AuditRepairsElementsAndDescription)
{
    // Read from DXF: an upright, absolutely rotated shape; an element with an undefined flag
    // bit; an upright text.
    LinetypeDxfFiler filer;
    filer.text(100, L"AcDbSymbolTableRecord");
    filer.text(100, L"AcDbLinetypeTableRecord");
    filer.text(3, L"Gas\tline");
    filer.integer(73, 3);
    filer.real(40, 1.0);
    filer.real(49, 0.5);
    filer.integer(74, KtGiLinetypeDash::kUcsOriented | KtGiLinetypeDash::kShape
                              | KtGiLinetypeDash::kUpright);
    filer.integer(75, 132);
    filer.real(46, 0.1);
    filer.real(44, 0.2);
    filer.real(49, -0.25);
    filer.integer(74, 16);
    filer.integer(75, 7);
    filer.real(46, 2.0);
    filer.real(49, 0.0);
    filer.integer(74, KtGiLinetypeDash::kText | KtGiLinetypeDash::kUpright);
    filer.text(9, L"GAS");
    ASSERT_EQ(impOf(record)->dxfInFields(&filer), Tavo::eOk);
    ASSERT_EQ(record->numDashes(), 3);

    PvDbSymtabAudit report;
    EXPECT_EQ(record->audit(&report), Tavo::eLeftErrorsUnfixed);
    EXPECT_EQ(report.lines,
              (std::vector<std::wstring>{L"Bad complex linetype element type|Not <= 15|Set to 0",
                                         L"Description unprintable|Gas\tline|"}));
    EXPECT_EQ(impOf(record)->dashAt(1)->flags, 16);

    PvDbSymtabAudit fix;
    fix.setFixErrors(true);
    EXPECT_EQ(record->audit(&fix), Tavo::eFixedAllErrors);
    EXPECT_EQ(fix.lines.size(), 2u);
    const wchar_t *comments = nullptr;
    (void)record->comments(comments);
    EXPECT_STREQ(comments, L"Gasline");
    EXPECT_TRUE(impOf(record)->shapeIsUpRightOrientedAt(0));
    EXPECT_TRUE(record->shapeIsUcsOrientedAt(0));
    EXPECT_EQ(record->shapeNumberAt(0), 132);
    EXPECT_EQ(record->shapeScaleAt(0), 0.1);
    EXPECT_EQ(record->shapeOffsetAt(0).x, 0.2);
    EXPECT_EQ(record->dashLengthAt(0), 0.5);
    const KtGiLinetypeDash *bad = impOf(record)->dashAt(1);
    EXPECT_EQ(bad->flags, 0);
    EXPECT_EQ(bad->length, 0.0);
    EXPECT_EQ(bad->shapeNumber, 0);
    EXPECT_EQ(bad->scale, 0.0);
    EXPECT_TRUE(impOf(record)->shapeIsUpRightOrientedAt(2));
    EXPECT_EQ(textOf(record, 2), L"GAS");

    // Nothing is left to report.
    PvDbSymtabAudit again;
    again.setFixErrors(true);
    EXPECT_EQ(record->audit(&again), Tavo::eOk);
    EXPECT_TRUE(again.lines.empty());

    // One element and a pattern length: the linetype becomes continuous.
    record->setNumDashes(1);
    record->setPatternLength(0.5);
    PvDbSymtabAudit single;
    single.setFixErrors(true);
    EXPECT_EQ(record->audit(&single), Tavo::eFixedAllErrors);
    EXPECT_EQ(single.lines,
              (std::vector<std::wstring>{L"Dash Count Less than 2|Invalid|Continuous"}));
    EXPECT_EQ(record->numDashes(), 0);
    EXPECT_EQ(record->patternLength(), 0.0);
}
