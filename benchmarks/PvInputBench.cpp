// The input layer: typed values read by the user interaction against std::wcstod and
// std::wcstol over the same numbers, keyword answers matched by the keyword list against a plain
// case-insensitive prefix loop, the base formatter against std::swprintf, and one pointer move
// through the screen-point pipeline against a bare conversion of the position through the
// identity viewport.
#include "ITavoCoreUserIO.h"
#include "KtDbDatabase.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "PvFormat.h"
#include "PvSysvarAccess.h"
#include "PvTestDocShell.h"
#include "TavoCmdKeywordList.h"
#include "TavoCoreUserInteractionCtx.h"
#include "TavoDocContext.h"
#include "TavoDocDataContext.h"
#include "TavoGraphics.h"
#include "TavoInputParsing.h"
#include "TavoUserInteraction.h"
#include "TavoViewport.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdarg>
#include <cstdint>
#include <cwchar>
#include <cwctype>
#include <memory>
#include <string>
#include <vector>

namespace {

// ---- Typed values ---------------------------------------------------------------------------

// Lines as users type them at a point, distance or angle prompt.
const wchar_t *const kInputBenchTyped[] = {
        L"10",       L"-2.5",        L"0.125",       L".5",     L"3/4",         L"2e3",
        L"2E-2",     L"100,200",     L"-12.5,40.75", L"1,2,3",  L"0,0,10.5",    L"@10,0",
        L"@-3.25,7", L"@2.5,-1,0.5", L"25<45",       L"@25<90", L"@100<-30",    L"<30",
        L"@",        L"1234.5678",   L"Yes",         L"eXit",   L"UNDO",        L"12,34",
        L"@0,15",    L"7.5",         L"1/8",         L"5e1",    L"48.25,-16.5", L"@50<180",
};
// Taken from the table, so the item count follows when lines are added. The expected number of
// invalid lines in BM_InputTypedValueString2Value does not, and has to be changed by hand when a
// keyword is added.
constexpr int kInputBenchTypedCount = int(sizeof(kInputBenchTyped) / sizeof(kInputBenchTyped[0]));

// The lines with their lengths, taken once so neither side pays for wcslen in the loop.
struct InputBenchLine
{
    // Points at a string literal, so it stays valid for the whole run and is not owned.
    const wchar_t *text;
    int length;
};

const std::vector<InputBenchLine> &inputBenchLines()
{
    static const std::vector<InputBenchLine> lines = [] {
        std::vector<InputBenchLine> v;
        for (const wchar_t *text : kInputBenchTyped)
            v.push_back({text, int(std::wcslen(text))});
        return v;
    }();
    return lines;
}

// A document with its database, active, and the system-variable maps built: what a request
// reads LASTPOINT, ELEVATION and ANGBASE through.
class InputBenchDocument
{
public:
    // Any early return leaves m_context null, which is how ready() tells that the document cannot
    // be used. The graphics pointer may be null and is not owned; when given, it must outlive this
    // object.
    explicit InputBenchDocument(TavoGraphics *graphics = nullptr)
    {
        // The result is kept because the destructor may undo the initialization only if it
        // succeeded.
        m_sysvars = InitializeTavoSysVars();
        if (!m_sysvars || !m_module.loaded())
            return;
        // The destructor makes the same call, so the shared data is reset on both sides of a
        // document's life and one benchmark does not hand its state to the next.
        TavoDocContext::UninitialSharedData();
        m_shell = std::make_unique<PvTestAppShell>();
        m_shell->coreUIOModule = &m_module;
        m_doc = m_shell->addDocument();
        m_doc->view->graphics = graphics;
        // The document and its data context are given the same database, so a request finds the
        // same values whichever of the two it goes through.
        m_doc->SetDatabase(&m_db);
        m_context = m_doc->GetTavoDocContext();
        m_context->tavoDocDataContext()->setCurrentDatabase(&m_db);
        (void)m_db.setTilemode(true);
    }

    // Takes things down in the reverse of the order they were set up: documents, shell, shared
    // data, then system variables. After an early return there is no shell, and the variables are
    // released only if they were built.
    ~InputBenchDocument()
    {
        if (m_shell) {
            m_shell->docTemplate.docs.clear();
            m_shell.reset();
        }
        TavoDocContext::UninitialSharedData();
        if (m_sysvars)
            UninitializeTavoSysVars();
    }

    // A copy would run the destructor's process-wide teardown a second time.
    InputBenchDocument(const InputBenchDocument &) = delete;
    InputBenchDocument &operator=(const InputBenchDocument &) = delete;

    bool ready() const { return m_context != nullptr; }

    // Valid only after ready() has answered true, since it goes through m_context unchecked.
    TavoUserInteraction *userInteraction() const { return m_context->userInteraction(); }

private:
    bool m_sysvars = false;
    PvTestLoadedCoreUIOModule m_module;
    KtDbDatabase m_db{false, true};
    // Declared after the module and the database, which it reaches by pointer: members are
    // destroyed in reverse order, so the shell goes before both of them.
    std::unique_ptr<PvTestAppShell> m_shell;
    PvTestDwgDoc *m_doc = nullptr;
    TavoDocContext *m_context = nullptr;
};

// string2Value is static and takes no document, yet the document must stay alive through the loop
// because relative input such as "@10,0" depends on the active one.
void BM_InputTypedValueString2Value(benchmark::State &state)
{
    InputBenchDocument document;
    if (!document.ready()) {
        state.SkipWithError("the document or the user-input module is missing");
        return;
    }
    const std::vector<InputBenchLine> &lines = inputBenchLines();
    // Adds one for each line read as no value. With three such lines in the table, 100 iterations
    // must give 300, so a parser that rejects too much or too little ends in an error instead of a
    // fast figure.
    int invalid = 0;
    for (auto _ : state) {
        for (const InputBenchLine &line : lines) {
            double out[3];
            const int kind = TavoUserInteraction::string2Value(line.text, line.length, out);
            invalid += kind == TavoUserInteraction::kTypedInvalid;
            benchmark::DoNotOptimize(out);
        }
    }
    // The three keywords are the only lines that are no value.
    if (invalid != 3 * int(state.iterations()))
        state.SkipWithError("a typed line was not read as expected");
    state.SetItemsProcessed(state.iterations() * kInputBenchTypedCount);
}

BENCHMARK(BM_InputTypedValueString2Value);

// The plain numbers of the table: the lines string2Real reads.
const std::vector<InputBenchLine> &inputBenchNumbers()
{
    // The parser itself picks the lines, so both number benchmarks run over exactly what
    // string2Real accepts. Callers fetch the list before their timed loop, which keeps this
    // filtering out of the figures.
    static const std::vector<InputBenchLine> numbers = [] {
        std::vector<InputBenchLine> v;
        for (const InputBenchLine &line : inputBenchLines()) {
            double value = 0.0;
            if (TavoUserInteraction::string2Real(line.text, line.length, value))
                v.push_back(line);
        }
        return v;
    }();
    return numbers;
}

// string2Real alone over the plain numbers of the table.
void BM_InputTypedValueString2Real(benchmark::State &state)
{
    const std::vector<InputBenchLine> &numbers = inputBenchNumbers();
    for (auto _ : state) {
        for (const InputBenchLine &line : numbers) {
            double value = 0.0;
            benchmark::DoNotOptimize(
                    TavoUserInteraction::string2Real(line.text, line.length, value));
            benchmark::DoNotOptimize(value);
        }
    }
    // The list is a subset of the table, so its own size is used here rather than
    // kInputBenchTypedCount.
    state.SetItemsProcessed(state.iterations() * std::int64_t(numbers.size()));
}

BENCHMARK(BM_InputTypedValueString2Real);

// The numbers of a line read by the C library: "@", "<" and "," skipped, wcstod for each
// number, wcstol for the divisor of a quotient. No checks, no LASTPOINT, no angles.
int inputBenchWcstodLine(const wchar_t *text, double out[3])
{
    // Returns how many numbers were stored. "@2.5,-1,0.5" gives 3 with 2.5, -1 and 0.5; "25<45"
    // gives 2, with the angle as a plain number; "Yes" and "@" give 0.
    int count = 0;
    const wchar_t *p = text;
    // The bound on count keeps the writes inside out[3], whatever the line holds.
    while (*p && count < 3) {
        if (*p == L'@' || *p == L'<' || *p == L',') {
            ++p;
            continue;
        }
        wchar_t *end = nullptr;
        double value = std::wcstod(p, &end);
        // wcstod leaves end at the start when it finds no number. Without this break the loop
        // would stay on the same character forever.
        if (end == p)
            break;
        p = end;
        if (*p == L'/') {
            // For "3/4" value is 3 and p stands on the slash; wcstol reads 4 and the result is
            // 0.75. With no digits after the slash, end is p + 1, so the loop still moves on, and
            // the zero divisor leaves the value undivided.
            const long divisor = std::wcstol(p + 1, &end, 10);
            p = end;
            if (divisor != 0)
                value /= double(divisor);
        }
        out[count++] = value;
    }
    return count;
}

void BM_InputTypedValueWcstod(benchmark::State &state)
{
    const std::vector<InputBenchLine> &lines = inputBenchLines();
    for (auto _ : state) {
        for (const InputBenchLine &line : lines) {
            // Cleared for each line because the helper may fill fewer than three entries.
            double out[3] = {0.0, 0.0, 0.0};
            benchmark::DoNotOptimize(inputBenchWcstodLine(line.text, out));
            benchmark::DoNotOptimize(out);
        }
    }
    state.SetItemsProcessed(state.iterations() * kInputBenchTypedCount);
}

BENCHMARK(BM_InputTypedValueWcstod);

// The same bare pass over the plain numbers only, against string2Real.
void BM_InputTypedValueWcstodNumbers(benchmark::State &state)
{
    // Takes the list string2Real was measured on, so the two figures cover the same text and the
    // same number of items.
    const std::vector<InputBenchLine> &numbers = inputBenchNumbers();
    for (auto _ : state) {
        for (const InputBenchLine &line : numbers) {
            double out[3] = {0.0, 0.0, 0.0};
            benchmark::DoNotOptimize(inputBenchWcstodLine(line.text, out));
            benchmark::DoNotOptimize(out);
        }
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(numbers.size()));
}

BENCHMARK(BM_InputTypedValueWcstodNumbers);

// ---- Keywords -------------------------------------------------------------------------------

const wchar_t kInputBenchKeywords[] = L"Yes No Undo LType eXit ALL _Yes No Undo LType eXit ALL";

// Answers typed at a keyword prompt: abbreviations, whole words, other cases, global forms and
// text that matches nothing.
const wchar_t *const kInputBenchAnswers[] = {
        L"Y",   L"y",     L"yes",  L"N",    L"no",    L"U",    L"undo", L"LT",
        L"lt",  L"LTYPE", L"ltyp", L"X",    L"x",     L"exit", L"EXIT", L"ALL",
        L"all", L"_Y",    L"_No",  L"_ALL", L"_eXit", L"Q",    L"",     L"Lineweight",
};
// Answers that match nothing, such as "Q" and the empty one, count as items too, because a failed
// search is part of the cost.
constexpr int kInputBenchAnswerCount =
        int(sizeof(kInputBenchAnswers) / sizeof(kInputBenchAnswers[0]));

void BM_InputKeywordList(benchmark::State &state)
{
    TavoCmdKeywordList list;
    // The list is built once, before the loop, so the figure covers the lookups and not the
    // parsing of the keyword string.
    if (!list.InitKeyWordList(kInputBenchKeywords)) {
        state.SkipWithError("the keyword list was refused");
        return;
    }
    int found = 0;
    for (auto _ : state) {
        for (const wchar_t *answer : kInputBenchAnswers) {
            const int index = list.GetKeyWordIndex(answer);
            // A negative index means no match. The sum gives the results a use, but it is not
            // checked against an expected number.
            found += index >= 0;
            benchmark::DoNotOptimize(index);
        }
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * kInputBenchAnswerCount);
}

BENCHMARK(BM_InputKeywordList);

// The same answers against the displayed and the "_" keywords held as std::wstring: the first
// keyword that the answer is a case-insensitive prefix of.
int inputBenchPrefixIndex(const std::vector<std::wstring> &keywords, const wchar_t *answer)
{
    const std::size_t n = std::wcslen(answer);
    // An empty answer is a prefix of every word and would otherwise match the first keyword.
    if (n == 0)
        return -1;
    for (std::size_t k = 0; k < keywords.size(); ++k) {
        const std::wstring &keyword = keywords[k];
        // A shorter keyword cannot start with the answer, and skipping it also keeps keyword[i]
        // within range below.
        if (keyword.size() < n)
            continue;
        std::size_t i = 0;
        while (i < n && std::towlower(wint_t(keyword[i])) == std::towlower(wint_t(answer[i])))
            ++i;
        // The first match in list order wins: "lt" passes Yes, No and Undo and returns 3 for
        // LType, while "Lineweight" is longer than every keyword and gives -1.
        if (i == n)
            return int(k);
    }
    return -1;
}

void BM_InputKeywordPrefixLoop(benchmark::State &state)
{
    const std::vector<std::wstring> local = {L"Yes", L"No", L"Undo", L"LType", L"eXit", L"ALL"};
    // The global words of this list equal the displayed ones. They are held without the
    // underscore, which the caller strips from the answer.
    const std::vector<std::wstring> global = local;
    int found = 0;
    for (auto _ : state) {
        for (const wchar_t *answer : kInputBenchAnswers) {
            // "_No" is searched as "No" among the global words and gives 1. For the empty answer
            // answer[0] is the terminator, so it goes to the local list and comes back as -1.
            const int index = answer[0] == L'_' ? inputBenchPrefixIndex(global, answer + 1)
                                                : inputBenchPrefixIndex(local, answer);
            found += index >= 0;
            benchmark::DoNotOptimize(index);
        }
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * kInputBenchAnswerCount);
}

BENCHMARK(BM_InputKeywordPrefixLoop);

// ---- The formatter --------------------------------------------------------------------------

int inputBenchFormat(wchar_t *buffer, int size, const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    // The formatter takes the address of the write position, so it gets a local copy and the
    // caller's buffer pointer is left alone.
    wchar_t *cursor = buffer;
    // The argument list goes by pointer, so va_end has to wait until the call has returned.
    const int n = OutputWithFormat(&cursor, size, format, &args);
    va_end(args);
    return n;
}

// Mixes short values with ones beyond 32 bits, up to the largest 64-bit integer, so the length of
// the output varies from call to call.
const long long kInputBenchInt64[] = {
        0LL, 42LL, -7LL, 1234567890123LL, -9876543210LL, 9223372036854775807LL, 65536LL, -1LL};
const int kInputBenchInts[] = {0, 7, -42, 1024, 2147483647, -100000, 65535, 3};
const double kInputBenchReals[] = {0.0,  3.14159265358979, -2.675, 1234567.891,
                                   1e-7, 98765.4321,       0.5,    6.02214076e23};
const wchar_t *const kInputBenchTexts[] = {
        L"LINE",    L"Specify next point",
        L"0",       L"Dimension style \"ISO-25\"",
        L"",        L"Layout1",
        L"ByLayer", L"A longer line of text for the command line"};
// The length shared by the four tables above, which the loops use to wrap their index. A table
// with fewer entries would be read past its end, and extra entries would never be used.
constexpr int kInputBenchValues = 8;

void BM_InputFormatI64d(benchmark::State &state)
{
    wchar_t buffer[256];
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
                inputBenchFormat(buffer, 256, L"Handle %I64d", kInputBenchInt64[i]));
        benchmark::DoNotOptimize(buffer);
        // Steps through 0 to 7 and returns to 0, so the value changes with each call and the text
        // cannot be worked out once for all.
        i = (i + 1) % kInputBenchValues;
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_InputFormatI64d);

// The standard spelling of the 64-bit conversion, over the same values and the same leading text
// as the %I64d benchmark, so the formatting itself is what differs.
void BM_InputSwprintfLld(benchmark::State &state)
{
    wchar_t buffer[256];
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::swprintf(buffer, 256, L"Handle %lld", kInputBenchInt64[i]));
        benchmark::DoNotOptimize(buffer);
        i = (i + 1) % kInputBenchValues;
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_InputSwprintfLld);

void BM_InputFormatD(benchmark::State &state)
{
    wchar_t buffer[256];
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(inputBenchFormat(buffer, 256, L"Count %d", kInputBenchInts[i]));
        benchmark::DoNotOptimize(buffer);
        i = (i + 1) % kInputBenchValues;
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_InputFormatD);

// Uses the same table, buffer size and text as BM_InputFormatD; a change to one of the two has to
// be made in the other to keep them comparable.
void BM_InputSwprintfD(benchmark::State &state)
{
    wchar_t buffer[256];
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::swprintf(buffer, 256, L"Count %d", kInputBenchInts[i]));
        benchmark::DoNotOptimize(buffer);
        i = (i + 1) % kInputBenchValues;
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_InputSwprintfD);

void BM_InputFormatG(benchmark::State &state)
{
    wchar_t buffer[256];
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(inputBenchFormat(buffer, 256, L"Length %g", kInputBenchReals[i]));
        benchmark::DoNotOptimize(buffer);
        i = (i + 1) % kInputBenchValues;
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_InputFormatG);

// %g keeps six significant digits and picks the notation by magnitude: 1234567.891 comes out as
// 1.23457e+06, while 0.5 stays 0.5. The table therefore exercises both forms.
void BM_InputSwprintfG(benchmark::State &state)
{
    wchar_t buffer[256];
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::swprintf(buffer, 256, L"Length %g", kInputBenchReals[i]));
        benchmark::DoNotOptimize(buffer);
        i = (i + 1) % kInputBenchValues;
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_InputSwprintfG);

// The formatter's "%s" takes wide text; the C library's wide one needs "%ls" for it.
void BM_InputFormatS(benchmark::State &state)
{
    wchar_t buffer[256];
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(inputBenchFormat(buffer, 256, L"Name %s", kInputBenchTexts[i]));
        benchmark::DoNotOptimize(buffer);
        i = (i + 1) % kInputBenchValues;
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_InputFormatS);

// The longest text has 42 characters, so with "Name " and the terminator 48 of the 256 places are
// used and truncation plays no part.
void BM_InputSwprintfLs(benchmark::State &state)
{
    wchar_t buffer[256];
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::swprintf(buffer, 256, L"Name %ls", kInputBenchTexts[i]));
        benchmark::DoNotOptimize(buffer);
        i = (i + 1) % kInputBenchValues;
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_InputSwprintfLs);

// ---- The screen-point pipeline ----------------------------------------------------------------

constexpr int kInputBenchScreenWidth = 1920;
constexpr int kInputBenchScreenHeight = 1080;

// One model-space view over the whole screen, the identity viewport, no snaps, no grips: the
// graphics a pointer move sees with every aid off.
class InputBenchGraphics : public TavoGraphics
{
public:
    // Gives the address of a one-byte member as the view. It serves as a non-null identity, so
    // nothing may be called through it; the overrides here ignore the view they are passed.
    KtGsView *activeGsView() const override
    {
        return reinterpret_cast<KtGsView *>(const_cast<char *>(&m_view));
    }

    TavoViewport *activeTavoViewport() const override
    {
        return const_cast<TavoViewport *>(&m_viewport);
    }

    // The whole screen is one view, so the position does not matter.
    KtGsView *getGsViewByScreenPoint(int, int) const override { return activeGsView(); }

    TavoViewport *viewportOfView(const KtGsView *) const override
    {
        return const_cast<TavoViewport *>(&m_viewport);
    }

    // Clamps to the last pixel and reports inside only when clamping changed nothing: (1920, 500)
    // becomes (1919, 500) with inside false, while (0, 0) stays as it is with inside true.
    KtGePoint2d screenToView(const KtGsView *, int x, int y, bool &inside) const override
    {
        const int cx = std::clamp(x, 0, kInputBenchScreenWidth - 1);
        const int cy = std::clamp(y, 0, kInputBenchScreenHeight - 1);
        inside = cx == x && cy == y;
        return KtGePoint2d(cx, cy);
    }

private:
    char m_view = 0;
    // Left as constructed. The benchmark depends on that state mapping screen positions to
    // themselves, and its closing check would fail otherwise.
    TavoViewport m_viewport;
};

// A pointer path across the screen, all of it inside the view.
std::vector<KtGePoint2d> inputBenchPointerPath()
{
    // The steps of 37 and 23 wrap at the screen's size, which keeps the points whole and in range:
    // i = 52 gives 1924 and 1196, wrapped to (4, 116).
    std::vector<KtGePoint2d> path;
    for (int i = 0; i < 1024; ++i)
        path.emplace_back((i * 37) % kInputBenchScreenWidth, (i * 23) % kInputBenchScreenHeight);
    return path;
}

void BM_InputPointerMovePipeline(benchmark::State &state)
{
    // Declared before the document, which keeps a pointer to it, so that it is destroyed after the
    // document.
    InputBenchGraphics graphics;
    InputBenchDocument document(&graphics);
    if (!document.ready()) {
        state.SkipWithError("the document or the user-input module is missing");
        return;
    }
    TavoUserInteraction *ui = document.userInteraction();
    // One request serves all the moves, so setting it up is not part of the time.
    TavoCoreUserInteractionCtx request;
    const std::vector<KtGePoint2d> path = inputBenchPointerPath();
    std::size_t i = 0;
    double sum = 0.0;
    for (auto _ : state) {
        const KtGePoint2d &at = path[i];
        // Position, pointer kind and modifiers are set before the handler runs, because it takes
        // no position itself and has to find them in the interaction object.
        ui->setScreenPosition(int(at.x), int(at.y));
        ui->setPointerKind(1);
        ui->setModifiers(0);
        ui->_handleScreenPoint(&request);
        sum += ui->point().x;
        i = i + 1 == path.size() ? 0 : i + 1;
    }
    benchmark::DoNotOptimize(sum);
    // The identity viewport puts the point where the pointer is.
    const KtGePoint2d &last = path[(i + path.size() - 1) % path.size()];
    // i already stands on the next point, so the last one handled is one behind it; when i has
    // wrapped to 0, (0 + 1023) % 1024 gives 1023. A z other than 0 fails the check as well.
    if (ui->point() != KtGePoint3d(last.x, last.y, 0.0))
        state.SkipWithError("the pointer move did not land on the pointer");
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_InputPointerMovePipeline);

// The position alone carried to the UCS plane through the identity viewport, as the pipeline
// does it.
void BM_InputPointerMoveBareViewport(benchmark::State &state)
{
    TavoViewport viewport;
    // Called through the interface, and DoNotOptimize hides which object the pointer names, so the
    // compiler cannot turn the virtual calls into direct or inlined ones.
    const ITavoViewport *through = &viewport;
    benchmark::DoNotOptimize(through);
    const std::vector<KtGePoint2d> path = inputBenchPointerPath();
    std::size_t i = 0;
    double sum = 0.0;
    for (auto _ : state) {
        const KtGePoint2d &at = path[i];
        // Two steps: screen to display coordinates, then the display x and y onto the UCS plane.
        // The display z is dropped in between because the second call takes a 2D point.
        const KtGePoint3d display = through->scs2dcs(KtGePoint3d(at.x, at.y, 0.0));
        KtGePoint3d ucs;
        through->dcs2ucsp(KtGePoint2d(display.x, display.y), ucs);
        sum += ucs.x;
        i = i + 1 == path.size() ? 0 : i + 1;
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_InputPointerMoveBareViewport);

} // namespace
