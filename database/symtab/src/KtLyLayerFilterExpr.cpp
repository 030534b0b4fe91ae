// The layer filter expression language: parsing into an OR of ANDs of relations, and matching
// a layer's properties against it.

#include "KtCmColor.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbFunctions.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLayout.h"
#include "KtDbLayoutImp.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDbSystemInternals.h"
#include "KtDbViewport.h"
#include "KtLyLayerFilterExprImp.h"
#include "TavoFlatUtil.h"
#include "TavoMemory.h"

#include <cwchar>
#include <cwctype>
#include <string>

namespace {

/// Deeper nesting or more conjunctions than these is refused: the text comes from drawings.
constexpr int kFilterMaxDepth = 200;
// Caps the finished OR list and the product of an AND alike, since a few ANDed groups multiply
// quickly: three groups of 20 alternatives would already give 8000 conjunctions.
constexpr int kFilterMaxConjunctions = 4096;

// Strips white space, plus the characters in extra, from both ends only. Text made of nothing else
// comes back empty because the two indexes meet.
std::wstring filterTrim(const std::wstring &text, const wchar_t *extra = L"")
{
    const auto strip = [extra](wchar_t c) {
        return std::iswspace(c) || (*extra && std::wcschr(extra, c) != nullptr);
    };
    std::size_t first = 0, last = text.size();
    while (first < last && strip(text[first]))
        ++first;
    while (last > first && strip(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// Unlike filterTrim this removes just spaces and double quotes, so a tab at either end stays part
// of the constant. Quotes and blanks are removed in any mix: ` "A*" ` becomes `A*`.
std::wstring filterTrimBlanksAndQuotes(const std::wstring &text)
{
    std::size_t first = 0, last = text.size();
    while (first < last && (text[first] == L' ' || text[first] == L'"'))
        ++first;
    while (last > first && (text[last - 1] == L' ' || text[last - 1] == L'"'))
        --last;
    return text.substr(first, last - first);
}

// Frees the conjunctions from index from onward and cuts the list there. Entries before from stay
// alive, which lets a caller undo just what it added itself.
void filterDelete(KtArray<KtLyAndExpr *> &list, int from = 0)
{
    for (int i = from; i < list.length(); ++i)
        delete list[i];
    list.setLogicalLength(from);
}

Tavo::ErrorStatus filterParse(std::wstring &text, KtArray<KtLyAndExpr *> &out, int depth);

// Takes one operand off the front of text, either a parenthesised group or a single relation,
// appends its conjunctions to out and leaves the trimmed remainder in text. It doesn't look at AND
// or OR; filterParse does that with the remainder.
Tavo::ErrorStatus filterParsePart(std::wstring &text, KtArray<KtLyAndExpr *> &out, int depth)
{
    // Depth starts at 0 and grows by one for each parenthesis level, so level 200 still parses and
    // 201 is refused. This bounds the recursion between this function and filterParse.
    if (depth > kFilterMaxDepth)
        return Tavo::eInvalidInput;
    text = filterTrim(text);
    std::size_t consumed = 0;
    if (!text.empty() && text[0] == L'(') {
        int open = 0;
        bool quoted = false;
        std::size_t close = std::wstring::npos;
        // Finds the parenthesis that closes the first one. Those inside quotes don't count, so in
        // `(NAME=="A)")` the group ends at the last character and not inside the constant.
        for (std::size_t i = 0; i < text.size() && close == std::wstring::npos; ++i) {
            if (text[i] == L'"')
                quoted = !quoted;
            else if (!quoted && text[i] == L'(')
                ++open;
            else if (!quoted && text[i] == L')' && --open == 0)
                close = i;
        }
        if (close == std::wstring::npos)
            return Tavo::eInvalidInput;
        // The inner text excludes both parentheses. For `()` it is empty, and the nested parse
        // then fails because it finds no quote.
        std::wstring inner = text.substr(1, close - 1);
        // The nested parse succeeds only once the inner text is used up, so stray text before the
        // closing parenthesis makes the whole group invalid.
        const Tavo::ErrorStatus es = filterParse(inner, out, depth + 1);
        if (es != Tavo::eOk)
            return es;
        consumed = close + 1;
    } else {
        // A relation runs up to its second quote. In `NAME=="A*" OR ...` the quotes are at 6 and
        // 9, so ten characters are consumed and ` OR ...` is left.
        const std::size_t first = text.find(L'"');
        if (first == std::wstring::npos)
            return Tavo::eInvalidInput;
        const std::size_t second = text.find(L'"', first + 1);
        if (second == std::wstring::npos)
            return Tavo::eInvalidInput;
        const std::wstring relation = text.substr(0, second + 1);
        std::wstring variable, constant;
        const std::size_t equals = relation.find(L"==");
        if (equals == std::wstring::npos) {
            variable = filterTrim(relation);
            constant = relation.substr(1);
        } else {
            // For `NAME=="A*"` the operator is at 4: the variable is the text before it, `NAME`,
            // and the constant is the text from 6 on, without its quotes, `A*`.
            variable = filterTrim(relation.substr(0, equals));
            constant = filterTrimBlanksAndQuotes(relation.substr(equals + 2));
        }
        // A single relation is wrapped in a conjunction of its own, so operands of both kinds
        // reach filterParse in the same form. The conjunction owns the relation, and out takes
        // over the conjunction.
        auto *conjunction = new KtLyAndExprImp;
        conjunction->append(
                new KtLyRelExprImp(KtString(constant.c_str()), KtString(variable.c_str())));
        out.append(conjunction);
        consumed = second + 1;
    }
    // Trimming here lets filterParse test for the end of the text, or for a keyword at position 0,
    // without skipping blanks itself.
    text = filterTrim(text.substr(consumed));
    return Tavo::eOk;
}

// Ignores case in text only, so keyword must be given in capitals. It is a plain prefix test: no
// blank is needed after the keyword, and `and(` is recognised as AND.
bool filterStartsWith(const std::wstring &text, const wchar_t *keyword)
{
    const std::size_t n = std::wcslen(keyword);
    if (text.size() < n)
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (std::towupper(text[i]) != static_cast<wint_t>(keyword[i]))
            return false;
    }
    return true;
}

// Builds the OR list from left to right. The list current holds the term still being ANDed, and
// result holds the terms already closed by an OR, so AND binds tighter. For `A OR B AND C`, result
// becomes {A}, current goes from {B} to {BC}, and the outcome is {A, BC}.
Tavo::ErrorStatus filterParse(std::wstring &text, KtArray<KtLyAndExpr *> &out, int depth)
{
    KtArray<KtLyAndExpr *> result(0, 8), current(0, 8);
    // Frees both working lists. Since out is filled only on the successful return, a failed parse
    // leaves it as it was.
    const auto fail = [&]() {
        filterDelete(result);
        filterDelete(current);
        return Tavo::eInvalidInput;
    };
    if (filterParsePart(text, current, depth) != Tavo::eOk)
        return fail();
    for (;;) {
        if (text.empty()) {
            result.append(current);
            // The pointers now belong to result. Emptying current keeps each conjunction in one
            // list, otherwise fail would delete it twice.
            current.setLogicalLength(0);
            // Counts what out already held as well, so the limit applies to the whole list the
            // caller receives.
            if (out.length() + result.length() > kFilterMaxConjunctions)
                return fail();
            out.append(result);
            return Tavo::eOk;
        }
        if (filterStartsWith(text, L"AND")) {
            text.erase(0, 3);
            KtArray<KtLyAndExpr *> right(0, 8);
            if (filterParsePart(text, right, depth) != Tavo::eOk) {
                filterDelete(right);
                return fail();
            }
            // Tested before anything is allocated: 64 by 64 gives 4096 and passes, 64 by 65 gives
            // 4160 and is refused.
            if (static_cast<long long>(current.length()) * right.length()
                > kFilterMaxConjunctions) {
                filterDelete(right);
                return fail();
            }
            // Distributes AND over OR to keep the result a flat OR of ANDs: `(A OR B) AND (C OR
            // D)` becomes AC, AD, BC, BD.
            KtArray<KtLyAndExpr *> crossed(0, 8);
            for (int l = 0; l < current.length(); ++l) {
                for (int r = 0; r < right.length(); ++r) {
                    auto *conjunction = new KtLyAndExprImp;
                    // Relations are copied, not shared, because each operand may enter several
                    // products and every conjunction deletes its own relations.
                    conjunction->appendCopies(*static_cast<KtLyAndExprImp *>(current[l]));
                    conjunction->appendCopies(*static_cast<KtLyAndExprImp *>(right[r]));
                    crossed.append(conjunction);
                }
            }
            // The operands can go now that the products hold copies. The pointers in crossed then
            // pass to current, which becomes the left side of a following AND.
            filterDelete(current);
            filterDelete(right);
            current = crossed;
        } else if (filterStartsWith(text, L"OR")) {
            // An OR closes the current term. The next operand starts a new one in the emptied
            // list.
            result.append(current);
            current.setLogicalLength(0);
            if (result.length() > kFilterMaxConjunctions)
                return fail();
            text.erase(0, 2);
            if (filterParsePart(text, current, depth) != Tavo::eOk)
                return fail();
        } else {
            // After an operand only AND, OR or the end of the text is accepted.
            return fail();
        }
    }
}

const wchar_t *filterBool(bool value)
{
    return value ? L"True" : L"False";
}

/// The linetype's name; false when it does not open.
bool filterLinetypeName(KtDbObjectId id, std::wstring &name)
{
    KtDbObject *object = nullptr;
    if (id.isNull() || ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk || !object)
        return false;
    const wchar_t *text = nullptr;
    auto *record = KtDbSymbolTableRecord::cast(object);
    const bool named = record && record->getName(text) == Tavo::eOk;
    // The name is copied while the record is still open, as text points at characters this
    // function doesn't own.
    name = text ? text : L"";
    (void)object->close();
    return named;
}

// Gives the text a COLOR constant is compared with. A colour name wins over the colour method, and
// a book name is put before it with a `$`. Without a name, a true colour reads like `255,0,0` and
// an indexed one like `1`.
std::wstring filterColorText(const KtCmColor &color)
{
    const wchar_t *name = color.colorName();
    const wchar_t *book = color.bookName();
    if (name && *name)
        return book && *book ? std::wstring(book) + L"$" + name : std::wstring(name);
    wchar_t buffer[48] = {};
    switch (color.colorMethod()) {
    case KtCmEntityColor::kByLayer:
        return L"BYLAYER";
    case KtCmEntityColor::kByBlock:
        return L"BYBLOCK";
    case KtCmEntityColor::kByColor:
        std::swprintf(buffer, 48, L"%d,%d,%d", color.red(), color.green(), color.blue());
        return buffer;
    case KtCmEntityColor::kByACI:
    case KtCmEntityColor::kByPen:
    case KtCmEntityColor::kForeground:
        std::swprintf(buffer, 48, L"%d", static_cast<int>(color.colorIndex()));
        return buffer;
    case KtCmEntityColor::kNone:
        return L"None";
    default:
        return std::wstring();
    }
}

// Takes over the buffer passed in: the text is copied first and the buffer released afterwards, so
// the caller must not use name again. Null gives an empty text.
std::wstring filterPlotStyle(wchar_t *name)
{
    std::wstring text = name ? name : L"";
    void *buffer = name;
    ktutDelBuffer(buffer);
    return text;
}

/// The active viewport of the current paper-space layout; null when there is none.
KtDbObjectId filterActiveViewport(KtDbDatabase *db)
{
    KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    if (!imp)
        return KtDbObjectId();
    KtDbObject *object = nullptr;
    KtDbObjectId layoutId;
    // The paper-space block is opened just to learn its layout, and is closed again before the
    // layout itself is opened.
    if (ktdbOpenKtDbObject(object, imp->paperSpace(), KtDb::kForRead) == Tavo::eOk && object) {
        if (auto *block = KtDbBlockTableRecord::cast(object))
            layoutId = block->getLayoutId();
        (void)object->close();
    }
    KtDbObjectId viewport;
    if (!layoutId.isNull() && ktdbOpenKtDbObject(object, layoutId, KtDb::kForRead) == Tavo::eOk
        && object) {
        // The cast confirms that the object is a layout before its implementation object is
        // treated as a KtDbLayoutImp.
        if (KtDbLayout::cast(object)) {
            auto *layout = static_cast<KtDbLayoutImp *>(KtDbSystemInternals::getImpObject(object));
            viewport = layout->activeViewportId();
        }
        (void)object->close();
    }
    return viewport;
}

} // namespace

// ---- Relations -------------------------------------------------------------------------------

KtLyRelExprImp::KtLyRelExprImp(const KtString &constant, const KtString &variable)
    : m_constant(constant), m_variable(variable)
{}

// The constant serves as the pattern and the property's value as the text to test, so their order
// matters. A constant without characters counts as an empty pattern.
bool KtLyRelExprImp::matches(const wchar_t *value) const
{
    return ktutWcMatchEx(value, m_constant.kwszPtr() ? m_constant.kwszPtr() : L"", true);
}

// A line weight has several accepted spellings, so it can't be turned into one value text like the
// other properties. The numbers are hundredths: 50 is matched as `0.5` and then as `0.50`, and
// either one is enough.
bool KtLyRelExprImp::compareWithLineWeight(KtDb::LineWeight weight) const
{
    static const struct
    {
        int weight;
        const wchar_t *texts[3];
    } kTexts[] = {
            {0, {L"0", L"0.0", L"0.00"}},
            {5, {L"0.05"}},
            {9, {L"0.09"}},
            {13, {L"0.13"}},
            {15, {L"0.15"}},
            {18, {L"0.18"}},
            {20, {L"0.2", L"0.20"}},
            {25, {L"0.25"}},
            {30, {L"0.3", L"0.30"}},
            {35, {L"0.35"}},
            {40, {L"0.4", L"0.40"}},
            {50, {L"0.5", L"0.50"}},
            {53, {L"0.53"}},
            {60, {L"0.6", L"0.60"}},
            {70, {L"0.7", L"0.70"}},
            {80, {L"0.8", L"0.80"}},
            {90, {L"0.9", L"0.90"}},
            {100, {L"1.0", L"1", L"1.00"}},
            {106, {L"1.06"}},
            {120, {L"1.2", L"1.20"}},
            {140, {L"1.4", L"1.40"}},
            {158, {L"1.58"}},
            {200, {L"2", L"2.0", L"2.00"}},
            {211, {L"2.11"}},
            {-1, {L"ByLayer"}},
            {-2, {L"ByBlock"}},
            {-3, {L"Default"}},
    };

    for (const auto &entry : kTexts) {
        if (entry.weight != static_cast<int>(weight))
            continue;
        for (const wchar_t *text : entry.texts) {
            // Slots an entry doesn't fill are null and are skipped.
            if (text && matches(text))
                return true;
        }
        return false;
    }
    // A weight that isn't in the table is compared as an empty text.
    return matches(L"");
}

// Turns the property named by the variable into text and matches the constant against it. Some
// branches return early, either because they compare in their own way or because the relation has
// no bearing on the layer.
bool KtLyRelExprImp::filter(const KtDbLayerTableRecord *layer, KtDbDatabase *db) const
{
    const std::wstring name = m_variable.kwszPtr() ? m_variable.kwszPtr() : L"";
    std::wstring value;
    if (name == L"USED") {
        value = filterBool(layer->isInUse());
    } else if (name == L"NAME") {
        const wchar_t *text = nullptr;
        (void)layer->getName(text);
        value = text ? text : L"";
    } else if (name == L"LOCKED") {
        value = filterBool(layer->isLocked());
    } else if (name == L"PLOTTABLE") {
        value = filterBool(layer->isPlottable());
    } else if (name == L"LINETYPE") {
        // When the linetype can't be read the relation fails outright; otherwise an empty name
        // could still match a constant such as `*`.
        if (!filterLinetypeName(layer->linetypeObjectId(), value))
            return false;
    } else if (name == L"LINEWEIGHT") {
        return compareWithLineWeight(layer->lineWeight());
    } else if (name == L"COLOR") {
        value = filterColorText(layer->color());
    } else if (name == L"OFF") {
        value = filterBool(layer->isOff());
    } else if (name == L"FROZEN") {
        value = filterBool(layer->isFrozen());
    } else if (name == L"PLOTSTYLENAME") {
        value = filterPlotStyle(layer->plotStyleName());
    } else if (name == L"TRANSPARENCY") {
        const int alpha = layer->transparency().alpha();
        wchar_t buffer[16] = {};
        // Converts alpha to a transparency percentage, with 127 added to round to the nearest
        // whole number. Alpha 255 gives 0, alpha 0 gives 100, and alpha 127 gives 12927 / 255 =
        // 50.
        std::swprintf(buffer, 16, L"%d", (100 * (255 - alpha) + 127) / 255);
        value = buffer;
    } else if (name == L"NEWVPFROZEN") {
        value = filterBool(layer->VPDFLT());
    } else if (name.size() >= 3 && name.compare(0, 2, L"VP") == 0) {
        // Viewport properties count in paper space only.
        KtDbDatabase *in = db ? db : layer->database();
        // With tilemode on, or without an active viewport below, a viewport relation passes, so it
        // never excludes a layer by itself.
        if (!in || in->tilemode())
            return true;
        const KtDbObjectId viewportId = filterActiveViewport(in);
        if (viewportId.isNull())
            return true;
        // Required by the overloads that take a viewport but not read afterwards: the value they
        // return is matched whether or not it is an override.
        bool isOverride = false;
        if (name == L"VPFROZEN") {
            KtDbObject *object = nullptr;
            // Stays false when the viewport can't be opened or is of another type, so the layer
            // then counts as not frozen.
            bool frozen = false;
            if (ktdbOpenKtDbObject(object, viewportId, KtDb::kForRead) == Tavo::eOk && object) {
                if (auto *viewport = KtDbViewport::cast(object))
                    frozen = viewport->isLayerFrozenInViewport(layer->objectId());
                (void)object->close();
            }
            value = filterBool(frozen);
        } else if (name == L"VPCOLOR") {
            KtCmColor color = layer->color(viewportId, isOverride);
            const wchar_t *text = color.colorNameForDisplay();
            value = text ? text : L"";
        } else if (name == L"VPLINETYPE") {
            if (!filterLinetypeName(layer->linetypeObjectId(viewportId, isOverride), value))
                return false;
        } else if (name == L"VPLINEWEIGHT") {
            return compareWithLineWeight(layer->lineWeight(viewportId, isOverride));
        } else if (name == L"VPPLOTSTYLENAME") {
            value = filterPlotStyle(layer->plotStyleName(viewportId, isOverride));
        } else if (name == L"VPOVERRIDES") {
            value = filterBool(layer->hasOverrides(viewportId));
        }
    } else {
        // A property this language does not know passes every layer.
        return true;
    }
    // A name that begins with VP but has no branch above arrives here with an empty value.
    return matches(value.c_str());
}

// ---- Conjunctions and the whole expression ---------------------------------------------------

KtLyAndExprImp::~KtLyAndExprImp()
{
    // The conjunction owns its relations, which is why they are never shared between two
    // conjunctions.
    for (int i = 0; i < m_relations.length(); ++i)
        delete m_relations[i];
}

// Adds new relations built from the constants and variables of other, which keeps its own and can
// be deleted afterwards.
void KtLyAndExprImp::appendCopies(const KtLyAndExprImp &other)
{
    for (int i = 0; i < other.m_relations.length(); ++i) {
        const KtLyRelExpr *relation = other.m_relations[i];
        m_relations.append(new KtLyRelExprImp(KtString(relation->getConstant()),
                                              KtString(relation->getVariable())));
    }
}

// Every relation is evaluated, even after one has failed, because the call stands to the left of
// `&& all`. A conjunction without relations passes.
bool KtLyAndExprImp::filter(const KtDbLayerTableRecord *layer, KtDbDatabase *db) const
{
    bool all = true;
    for (int i = 0; i < m_relations.length(); ++i)
        all = static_cast<const KtLyRelExprImp *>(m_relations[i])->filter(layer, db) && all;
    return all;
}

// Tells whether the outcome depends on the layer being in use.
bool KtLyAndExprImp::isUsesUsed() const
{
    for (int i = 0; i < m_relations.length(); ++i) {
        const wchar_t *name = m_relations[i]->getVariable();
        if (name && wcscasecmp(name, L"USED") == 0)
            return true;
    }
    return false;
}

// Takes over the conjunctions the list points to and deletes them in the destructor, so the caller
// must not free them after this.
KtLyBoolExprImp::KtLyBoolExprImp(const KtArray<KtLyAndExpr *> &conjunctions)
    : m_conjunctions(conjunctions)
{}

KtLyBoolExprImp::~KtLyBoolExprImp()
{
    for (int i = 0; i < m_conjunctions.length(); ++i)
        delete m_conjunctions[i];
}

// An expression without conjunctions lets every layer through. Otherwise one passing conjunction
// is enough, though all of them are evaluated.
bool KtLyBoolExprImp::filter(const KtDbLayerTableRecord *layer, KtDbDatabase *db) const
{
    if (m_conjunctions.length() == 0)
        return true;
    bool any = false;
    for (int i = 0; i < m_conjunctions.length(); ++i)
        any = static_cast<const KtLyAndExprImp *>(m_conjunctions[i])->filter(layer, db) || any;
    return any;
}

bool KtLyBoolExprImp::isUsesUsed() const
{
    for (int i = 0; i < m_conjunctions.length(); ++i) {
        if (static_cast<const KtLyAndExprImp *>(m_conjunctions[i])->isUsesUsed())
            return true;
    }
    return false;
}

// Parses a complete expression from a copy of text. Empty text is invalid, and on failure nothing
// is added to out.
Tavo::ErrorStatus parseFilterExpression(const KtString &text, KtArray<KtLyAndExpr *> &out)
{
    std::wstring rest = text.kwszPtr() ? text.kwszPtr() : L"";
    return filterParse(rest, out, 0);
}

// Parses just the first operand and moves text past it. From `NAME=="A" OR OFF=="True"` out gains
// one conjunction and text becomes `OR OFF=="True"`. On failure text is unchanged.
Tavo::ErrorStatus parseFilterExpressionPart(KtString &text, KtArray<KtLyAndExpr *> &out)
{
    std::wstring rest = text.kwszPtr() ? text.kwszPtr() : L"";
    // Remembers where the caller's own entries end, so that the error path removes only later
    // ones.
    const int before = out.length();
    const Tavo::ErrorStatus es = filterParsePart(rest, out, 0);
    if (es != Tavo::eOk) {
        filterDelete(out, before);
        return Tavo::eInvalidInput;
    }
    text = KtString(rest.c_str());
    return Tavo::eOk;
}
