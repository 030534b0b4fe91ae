// The font map.

#include "KtFontMapper.h"

#include "PvHeap.h"
#include "PvStreamBuf.h"

#include <map>
#include <set>
#include <string>

namespace {

// Keeps one table of font-name substitutions for the process and answers lookups from it. init
// reads lines of the form name;substitute into the table, uninit empties it, and while it is not
// loaded lookups give an empty string. A plain lookup takes one step; a nested one follows the
// substitutes, trying the bare file name, the .SHX extension and the name without its extension on
// the way. Names are stored and looked up in upper case.
struct KtFontMapperState
{
    PvLocker lock;
    std::map<std::wstring, std::wstring> names;
    bool loaded = false;
};

KtFontMapperState &fontMapperState()
{
    static KtFontMapperState state;
    return state;
}

// Chains longer than this are taken as broken: each step of a lookup is a call, so a long
// chain in a hostile file must not run the stack out.
constexpr std::size_t kFontMapperMaxChain = 256;

std::wstring fontMapperUpper(std::wstring text)
{
    // ASCII only, the same on every machine whatever its locale.
    for (wchar_t &c : text) {
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
    }
    return text;
}

std::wstring fontMapperText(const KtString &text)
{
    const wchar_t *p = text.kwszPtr();
    return p ? std::wstring(p) : std::wstring();
}

bool fontMapperEndsWith(const std::wstring &text, const wchar_t *tail)
{
    const std::wstring suffix(tail);
    return text.size() >= suffix.size()
           && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void fontMapperStore(std::map<std::wstring, std::wstring> &names, const std::wstring &name,
                     const std::wstring &substitute)
{
    // The first line that names a font wins.
    names.emplace(fontMapperUpper(name), fontMapperUpper(substitute));
}

std::wstring fontMapperFind(const std::wstring &name)
{
    const KtFontMapperState &state = fontMapperState();
    if (!state.loaded)
        return std::wstring();
    const auto it = state.names.find(fontMapperUpper(name));
    return it == state.names.end() ? std::wstring() : it->second;
}

// Returns the end of the chain, or an empty string if nothing maps name; visited is shared by all
// levels of the recursion. With the line romans;txt, ROMANS gives TXT, then neither TXT.SHX nor
// TXT has an entry, and the answer is TXT.
std::wstring fontMapperNested(const std::wstring &name, std::set<std::wstring> &visited)
{
    const KtFontMapperState &state = fontMapperState();
    if (!state.loaded)
        return std::wstring();
    const std::wstring upper = fontMapperUpper(name);
    // A name already being resolved closes a cycle: it has no answer of its own.
    if (visited.size() >= kFontMapperMaxChain || !visited.insert(upper).second)
        return std::wstring();

    const auto it = state.names.find(upper);
    if (it != state.names.end()) {
        std::wstring result = it->second;
        // The extension decides: .TTF ends the chain, .SHX is followed, a missing one is tried as
        // .SHX, and a name with another extension is returned as it stands.
        const std::size_t dot = result.find(L'.');
        std::wstring answer;
        if (dot == std::wstring::npos || dot == 0)
            answer = fontMapperNested(result + L".SHX", visited);
        else if (fontMapperEndsWith(result, L".TTF"))
            return result;
        else if (fontMapperEndsWith(result, L".SHX"))
            answer = fontMapperNested(result, visited);
        if (!answer.empty())
            result = answer;
        return result;
    }

    std::wstring current = name;
    const std::size_t slash = current.rfind(L'\\');
    if (slash != std::wstring::npos) {
        current.erase(0, slash + 1);
        std::wstring answer = fontMapperNested(current, visited);
        if (!answer.empty())
            return answer;
    }

    const std::size_t dot = current.find(L'.');
    if (dot == std::wstring::npos)
        return fontMapperNested(current + L".SHX", visited);

    // Trailing underscores are dropped, but one character is left: TXT__.SHX is looked up as TXT.
    std::wstring base = current.substr(0, dot);
    while (base.size() > 1 && base.back() == L'_')
        base.pop_back();
    const std::wstring answer = fontMapperFind(base);
    if (answer.empty())
        return std::wstring();
    // An entry that leads back to the same file would only meet its own name in visited, so it is
    // returned without another step.
    if (current != fontMapperUpper(answer)) {
        std::wstring nested = fontMapperNested(answer, visited);
        if (!nested.empty())
            return nested;
    }
    return answer;
}

} // namespace

// Adds to the table without clearing it, so on a second init the earlier entries still win. A null
// stream adds nothing but marks the table as loaded.
void KtFontMapper::init(PvStreamBuf *stream)
{
    KtFontMapperState &state = fontMapperState();
    if (stream) {
        std::wstring name, substitute;
        bool separated = false;
        try {
            while (!stream->isEOS()) {
                const wchar_t c = stream->readByte();
                if (c == L'\n' || c == L'\r') {
                    if (separated)
                        fontMapperStore(state.names, name, substitute);
                    name.clear();
                    substitute.clear();
                    separated = false;
                } else if (c == L';') {
                    // Further semicolons on a line are dropped: a;b;c gives the substitute bc.
                    separated = true;
                } else {
                    (separated ? substitute : name) += c;
                }
            }
        } catch (...) {
            // A stream that fails part way keeps what was read before.
        }
        // The last line may lack a line end, so it is stored here.
        if (separated && !name.empty() && !substitute.empty())
            fontMapperStore(state.names, name, substitute);
    }
    state.loaded = true;
}

void KtFontMapper::uninit()
{
    KtFontMapperState &state = fontMapperState();
    // Without this, entries of the old load would win over those of the next init.
    state.names.clear();
    state.loaded = false;
}

bool KtFontMapper::isLoaded()
{
    return fontMapperState().loaded;
}

KtString KtFontMapper::getName(const KtString &name, bool nested)
{
    return nested ? lookUpNesting(name) : lookUp(name);
}

KtString KtFontMapper::lookUp(const KtString &name)
{
    return KtString(fontMapperFind(fontMapperText(name)).c_str());
}

KtString KtFontMapper::lookUpNesting(const KtString &name)
{
    std::set<std::wstring> visited;
    return KtString(fontMapperNested(fontMapperText(name), visited).c_str());
}
