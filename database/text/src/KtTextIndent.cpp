// Paragraph indents and tab stops.

#include "KtTextIndent.h"

#include <cmath>
#include <cwchar>

namespace {

constexpr double kIndentTabTol = 1e-5;
constexpr double kIndentLengthTol = 1e-10;

// The first multiple of step above x; step must exceed the tab tolerance. Where x is so large
// that a step no longer changes it, the next value above x stands for the stop.
double indentNextMultiple(double x, double step)
{
    double stop = std::floor(x / step) * step;
    // The quotient's rounding leaves the multiple at most a step or two behind.
    for (int i = 0; i < 4 && stop <= x; ++i)
        stop += step;
    if (!(stop > x))
        stop = std::nextafter(x, HUGE_VAL);
    return stop;
}

void indentAppendItem(KtString &out, const wchar_t *letter, double value)
{
    KtString number;
    number.format(L"%ls%f", letter, value);
    out.append(KtTextIndent::trimZero(number));
}

wchar_t indentSpacingLetter(int kind)
{
    switch (kind) {
    case KtTextIndent::kSpacingExact:
        return L'e';
    case KtTextIndent::kSpacingAtLeast:
        return L'a';
    case KtTextIndent::kSpacingMultiple:
        return L'm';
    default:
        return L'*';
    }
}

wchar_t indentAlignmentLetter(int alignment)
{
    switch (alignment) {
    case KtTextIndent::kAlignLeft:
        return L'l';
    case KtTextIndent::kAlignCenter:
        return L'c';
    case KtTextIndent::kAlignRight:
        return L'r';
    case KtTextIndent::kAlignJustify:
        return L'j';
    case KtTextIndent::kAlignDistribute:
        return L'd';
    default:
        return L'*';
    }
}

} // namespace

KtTextIndent::KtTextIndent()
{
    tabs.setGrowLength(8);
}

void KtTextIndent::getTabulation(double x, double lineStart, KtTabulation &tab) const
{
    const double step = tabInterval;
    double defaultStop = x + kIndentTabTol;
    if (step > kIndentTabTol) {
        defaultStop = indentNextMultiple(lineStart, step);
        // A stop at or behind x is no stop for it.
        if (x >= defaultStop)
            defaultStop = indentNextMultiple(x, step);
    }
    for (int i = 0; i < tabs.length(); ++i) {
        if (x < tabs[i].position) {
            if (tabs[i].position > x + kIndentTabTol) {
                tab = tabs[i];
                return;
            }
            break;
        }
    }
    tab.position = defaultStop;
    tab.flags = 0;
}

double KtTextIndent::getTabPosition(double x) const
{
    for (int i = 0; i < tabs.length(); ++i) {
        if (tabs[i].position > x + kIndentTabTol)
            return tabs[i].position;
    }
    if (tabInterval <= kIndentTabTol)
        return x + kIndentTabTol;
    return indentNextMultiple(x, tabInterval);
}

double KtTextIndent::getTabPosition(double x, double limit, double minimum, int &index) const
{
    if (x < minimum)
        x = minimum;
    double defaultStop = x + kIndentTabTol;
    if (tabInterval > kIndentTabTol) {
        defaultStop = indentNextMultiple(x, tabInterval);
        // x standing on a multiple within the tolerance goes on to the next one.
        if (defaultStop - x <= kIndentTabTol)
            defaultStop += tabInterval;
    }
    for (int i = 0; i < tabs.length(); ++i) {
        const double p = tabs[i].position;
        if (p > x + kIndentTabTol && p < limit) {
            index = i;
            return p;
        }
    }
    index = -1;
    return defaultStop;
}

int KtTextIndent::getTabSpaces(double) const
{
    return 1;
}

KtString KtTextIndent::getParamAsString(bool shortForm) const
{
    KtString out(shortForm ? L"\\p" : L"\\px");
    const double u = tabInterval / 4.0;
    // Lengths in text heights: only where the height is known.
    const auto scaled = [u](double v) { return std::fabs(u) > kIndentLengthTol ? v / u : v; };
    const auto set = [](double v) { return std::fabs(v) > kIndentLengthTol; };
    if (set(firstLineIndent))
        indentAppendItem(out, L"i", shortForm ? firstLineIndent : scaled(firstLineIndent));
    if (set(leftIndent))
        indentAppendItem(out, L"l", shortForm ? leftIndent : scaled(leftIndent));
    if (!shortForm) {
        if (set(rightIndent))
            indentAppendItem(out, L"r", scaled(rightIndent));
        if (hasSpacing) {
            if (set(spaceBefore))
                indentAppendItem(out, L"b", scaled(spaceBefore));
            if (set(spaceAfter))
                indentAppendItem(out, L"a", scaled(spaceAfter));
        }
        if (hasLineSpacing) {
            const wchar_t letter[3] = {L's', indentSpacingLetter(lineSpacingKind), 0};
            indentAppendItem(out, letter, lineSpacing);
        }
        if (hasAlignment) {
            out.append(L"q");
            out.append(indentAlignmentLetter(paragraphAlignment));
            out.append(L",");
        }
    }
    if (tabs.length() > 0) {
        out.append(L"t");
        for (int i = 0; i < tabs.length(); ++i) {
            KtString number;
            number.format(L"%f", scaled(tabs[i].position));
            const KtString trimmed = trimZero(number);
            out.append(trimmed);
            // A whole number written without "." gets its separator here.
            if (trimmed.find(L',') < 0)
                out.append(L",");
        }
    }
    if (out.length() < 4)
        return KtString();
    // The last item's "," becomes the closing ";".
    if (out.kwszPtr()[out.length() - 1] == L',')
        return out.substr(out.length() - 1).concat(L";");
    return out.concat(L";");
}

KtString KtTextIndent::trimZero(const KtString &text)
{
    const wchar_t *s = text.kwszPtr();
    const wchar_t *dot = std::wcschr(s, L'.');
    if (dot == nullptr)
        return text;
    int n = text.length();
    while (n > 0 && s[n - 1] == L'0')
        --n;
    if (n > 0 && s[n - 1] == L'.')
        --n;
    KtString out = text.substr(n);
    out.append(L",");
    return out;
}
