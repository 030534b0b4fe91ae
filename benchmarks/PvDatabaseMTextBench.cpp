// Multiline text layout: an MText of 5,000 words wrapped at width 100 (parse, words, line
// breaking, line spacing and fragments) against measuring the same words one by one with the
// text style's textExtentsBox; and the character breaking of one 2,000-character word in table
// text, which has no space to break at. The font gives every glyph one fixed box and advance,
// so both sides measure the same glyphs.
#include "KtDbMText.h"
#include "KtDbMTextImp.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtFont.h"
#include "KtGeExtents3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGiImpTextStyle.h"
#include "KtGiTextStyle.h"
#include "KtGiWorldDrawForExtent.h"
#include "KtMTextIterator.h"
#include "KtMTextLayout.h"
#include "KtRxModuleGlobal.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Lays out a long text with drawHMText, measures its words singly with textExtentsBox, and breaks
// one long word with breakToLines. All three benchmarks take their font, base properties and
// strings from one MTextBenchData, built on first use and kept until exit. The timed passes make
// their own working objects, so no pass starts from the results of the one before. The first two
// count words as items and can be compared by rate; the third counts characters.
constexpr int kMTextBenchWords = 5000;
constexpr int kMTextBenchLongWord = 2000;
constexpr double kMTextBenchWidth = 100.0;

/// Every character a box 6 wide and 10 high over an advance of 6, above 10.
class MTextBenchFont : public KtFont
{
public:
    Tavo::ErrorStatus initialize(PvStreamBuf *) override { return Tavo::eOk; }

    double getAbove() override { return 10.0; }

    double getBelow() override { return 0.0; }

    double getHeight() override { return 10.0; }

    double getAverageWidth() override { return 6.0; }

    bool hasCharacter(wchar_t) override { return true; }

    // This overload draws nothing and reports eNotImplementedYet; glyph boxes and advances come
    // from the overload that takes extents, so the font serves measuring only.
    Tavo::ErrorStatus drawCharacter(wchar_t, KtGePoint2d &, KtGiGeometry *, KtGeVector3d *,
                                    PvTextProperties &, int) override
    {
        return Tavo::eNotImplementedYet;
    }

    Tavo::ErrorStatus drawCharacter(wchar_t ch, KtGePoint2d &advance, KtGiGeometry *,
                                    KtGeExtents3d &extents, KtGeMatrix3d *matrix,
                                    PvTextProperties &, int) override
    {
        // Character 0 succeeds but leaves both the extents and the caller's advance as they were.
        if (ch == 0)
            return Tavo::eOk;
        const KtGeMatrix3d &m = matrix ? *matrix : KtGeMatrix3d::kIdentity;
        // A space moves on without adding a box: "text " advances 5 * 6 = 30 font units, but only
        // its four letters add to the extents.
        if (ch != L' ') {
            extents.addPoint(m * KtGePoint3d(0.0, 0.0, 0.0));
            extents.addPoint(m * KtGePoint3d(6.0, 10.0, 0.0));
        }
        advance.set(6.0, 0.0);
        return Tavo::eOk;
    }
};

// Addresses of members are handed out during construction (measuring to a global setter, font to
// the base properties), so the object must stay where it was built and not be copied.
struct MTextBenchData
{
    MTextBenchData()
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        // What the application sets at start-up: runs measured without a draw go through it.
        if (getMtextExtentWorldDraw() == nullptr)
            setMtextExtentWorldDraw(&measuring);
        base.imp()->setFontPtr(&font);
        base.setTextSize(1.0);
        for (int i = 0; i < kMTextBenchWords; ++i) {
            // The trailing space in each word gives the layout its places to break. Lengths cycle
            // through 5, 6 and 8 characters, which makes 1667 * 5 + 1667 * 6 + 1666 * 8 = 31,665
            // characters in contents.
            words.push_back(i % 3 == 0 ? L"text " : i % 3 == 1 ? L"words " : L"wrapped ");
            contents += words.back();
        }
        text = std::make_unique<KtDbMText>();
        (void)text->setContents(contents.c_str());
        (void)text->setTextHeight(1.0);
        (void)text->setWidth(kMTextBenchWidth);
        longWord.assign(kMTextBenchLongWord, L'x');
    }

    // Layout is called on the implementation object. The cast is unchecked and rests on text
    // having been created as a KtDbMText.
    KtDbMTextImp *imp() const
    {
        return static_cast<KtDbMTextImp *>(KtDbSystemInternals::getImpObject(text.get()));
    }

    KtGiWorldDrawForExtent measuring;
    // Declared before base, which is given its address: members are destroyed in reverse order, so
    // base goes first.
    MTextBenchFont font;
    TextProps base;
    std::vector<std::wstring> words;
    std::wstring contents;
    // Held by pointer because members are constructed before the constructor body runs, and the
    // entity may only be made once the body has started the engine.
    std::unique_ptr<KtDbMText> text;
    std::wstring longWord;
};

MTextBenchData &mtextBenchData()
{
    // The benchmarks call this ahead of their timing loops, so the cost of building the data falls
    // outside the measured time.
    static MTextBenchData data;
    return data;
}

void BM_MTextLayout5000Words(benchmark::State &state)
{
    MTextBenchData &data = mtextBenchData();
    KtGiWorldDrawForExtent draw;
    const KtDbMTextImp *imp = data.imp();
    std::size_t fragments = 0;
    for (auto _ : state) {
        // The layout state, the base properties and the fragment list are made anew in each pass,
        // because drawHMText works on them; these copies count towards the measured time.
        KtMTextRendererData layout = *imp;
        TextProps base = data.base;
        PvVector<KtMTextFragmentData> out;
        imp->drawHMText(&draw, layout, &base, false, out);
        fragments = static_cast<std::size_t>(out.length());
        benchmark::DoNotOptimize(layout.m_extentsHeight);
    }
    state.counters["fragments"] = static_cast<double>(fragments);
    state.SetItemsProcessed(state.iterations() * kMTextBenchWords);
}

BENCHMARK(BM_MTextLayout5000Words)->Unit(benchmark::kMillisecond);

void BM_MTextMeasureWordsOneByOne(benchmark::State &state)
{
    MTextBenchData &data = mtextBenchData();
    KtGiWorldDrawForExtent draw;
    for (auto _ : state) {
        double x = 0.0;
        // The words keep their trailing spaces, so this loop covers the same characters as the
        // laid-out contents.
        for (const std::wstring &word : data.words) {
            KtGePoint3d minPt;
            KtGePoint3d maxPt;
            KtGePoint3d endPt;
            (void)data.base.imp()->textExtentsBox(word.c_str(), static_cast<int>(word.size()), 0,
                                                  minPt, maxPt, &draw, &endPt);
            // Adding up the end points gives DoNotOptimize a value that depends on each
            // measurement.
            x += endPt.x;
        }
        benchmark::DoNotOptimize(x);
    }
    state.SetItemsProcessed(state.iterations() * kMTextBenchWords);
}

BENCHMARK(BM_MTextMeasureWordsOneByOne)->Unit(benchmark::kMillisecond);

// One word with no space in it, in a table's text: broken between characters.
void BM_MTextBreakLongTableWord(benchmark::State &state)
{
    MTextBenchData &data = mtextBenchData();
    // Filled in by hand, with no entity behind it: width and height are those set on the shared
    // text, and the table owner makes it table text.
    KtMTextRendererData layout;
    layout.m_width = kMTextBenchWidth;
    layout.m_textHeight = 1.0;
    layout.m_tableOwner = 1;
    TextProps run = data.base;
    run.text = data.longWord.c_str();
    // Points into the string held by run.text, so it has to be set after that assignment, and
    // run.text must not change while the word is in use. The length below must match that string.
    run.wordText = run.text.kwszPtr();
    run.wordLength = kMTextBenchLongWord;
    // Sizes the run once, before the loop, so that this call is not timed.
    run.calculateSize(nullptr, true);
    int lines = 0;
    for (auto _ : state) {
        // The word refers to run by address, and run outlives the loop. Word, list and paragraph
        // are new in each pass, so the lines counted below come from one breaking only.
        KtMTextComplexWord word;
        word.addWord(&run);
        PvVector<KtMTextComplexWord> list;
        list.push_back(word);
        KtList<TextProps> runs;
        KtMTextParagraph paragraph;
        paragraph.breakToLines(list, layout, runs, nullptr);
        lines = paragraph.lines.length();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = lines;
    state.SetItemsProcessed(state.iterations() * kMTextBenchLongWord);
}

BENCHMARK(BM_MTextBreakLongTableWord)->Unit(benchmark::kMillisecond);

} // namespace
