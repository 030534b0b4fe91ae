// The field code: its stored form, the forms handed out, its format, and the string routines.

#include "KtDbDatabase.h"
#include "KtDbField.h"
#include "KtDbFieldImp.h"
#include "KtDbStub.h"
#include "KtFdFieldEngine.h"
#include "TavoMemory.h"

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// Turns the code a caller writes into a stored form and builds the readable forms back from it. On
// the way in, each accepted object reference becomes a numbered placeholder whose number is a
// position in m_codeObjects. On the way out, fieldCodeText() puts references or values back, and
// replaceChildCodes() fills in the children by asking each for its own code, so the two call each
// other down the tree. The format routines read the quoted format out of the code and pass it to
// the cached value, which produces the display text. The blank that ends this marker keeps it from
// matching the stored placeholder, which begins with "%<\_ObjIdx".
constexpr const wchar_t *kCodeObjectMarker = L"%<\\_ObjId ";
constexpr const wchar_t *kCodeMarkerEnd = L">%";

void codeReplaceAll(std::wstring &text, const std::wstring &oldText, const std::wstring &newText)
{
    // An empty search text would match at every position and the loop would not end.
    if (oldText.empty())
        return;
    std::size_t at = text.find(oldText);
    while (at != std::wstring::npos) {
        text.replace(at, oldText.size(), newText);
        // The search resumes behind the inserted text, so a replacement that contains the old text
        // is not replaced again: "a" to "aa" turns "aba" into "aabaa" and stops.
        at = text.find(oldText, at + newText.size());
    }
}

void codeTrimSpaces(std::wstring &text)
{
    const std::size_t first = text.find_first_not_of(L' ');
    // A text of blanks only has no first position, and substr() would throw for it.
    if (first == std::wstring::npos) {
        text.clear();
        return;
    }
    const std::size_t last = text.find_last_not_of(L' ');
    text = text.substr(first, last - first + 1);
}

std::wstring codeObjectPlaceholder(int index)
{
    // The doubled percent signs are format escapes: index 0 gives "%<\_ObjIdx 0>%".
    KtString text;
    text.format(L"%%<\\_ObjIdx %d>%%", index);
    return text.kwszPtr();
}

std::wstring codeChildPlaceholder(int index)
{
    KtString text;
    text.format(L"%%<\\_FldIdx %d>%%", index);
    return text.kwszPtr();
}

// The decimal digits of a reference as the 64-bit value they name; false for anything else
// (signs, spaces, exponents, a value beyond 64 bits), which then stays text.
bool codeParseIdValue(const std::wstring &digits, std::uint64_t &value)
{
    // The largest 64-bit value, 18446744073709551615, has 20 digits, so anything longer is refused
    // without reading it.
    if (digits.empty() || digits.size() > 20)
        return false;
    std::uint64_t result = 0;
    for (const wchar_t c : digits) {
        if (c < L'0' || c > L'9')
            return false;
        const std::uint64_t digit = static_cast<std::uint64_t>(c - L'0');
        // Tests for overflow before multiplying. With 1844674407370955161 read so far, a next
        // digit 5 is accepted and gives the largest value, while a 6 lowers the limit to
        // 1844674407370955160 and is refused.
        if (result > (UINT64_MAX - digit) / 10)
            return false;
        result = result * 10 + digit;
    }
    value = result;
    return true;
}

} // namespace

// ---- The string routines ------------------------------------------------------------------------

void strReplace(KtString &text, const wchar_t *oldText, const wchar_t *newText)
{
    if (!oldText || !*oldText)
        return;
    std::wstring work = text.kwszPtr();
    codeReplaceAll(work, oldText, newText ? newText : L"");
    text = work.c_str();
}

void strTrimLeft(KtString &text)
{
    std::wstring work = text.kwszPtr();
    const std::size_t first = work.find_first_not_of(L' ');
    // The temporary made by substr() lives until the end of the whole statement, so its text is
    // still there while the assignment copies it.
    text = first == std::wstring::npos ? L"" : work.substr(first).c_str();
}

void strTrimRight(KtString &text)
{
    std::wstring work = text.kwszPtr();
    const std::size_t last = work.find_last_not_of(L' ');
    text = last == std::wstring::npos ? L"" : work.substr(0, last + 1).c_str();
}

// ---- Setting the code ---------------------------------------------------------------------------

Tavo::ErrorStatus KtDbFieldImp::setFieldCode(const wchar_t *code, int flags,
                                             KtArray<KtDbField *> *children)
{
    (void)assertWriteEnabled(true, true);
    std::wstring work = code ? code : L"";
    // Numbering continues at the length of m_codeObjects, and each append goes with one increment,
    // so a placeholder's number is the index of its id.
    int next = m_codeObjects.length();

    // An object reference is taken only when its number is a live stub of this field's
    // database: the number comes from text anybody may write, and any other number would make
    // an id that points nowhere. A refused reference stays in the code as written.
    KtDbDatabase *db = database();
    const std::wstring marker = kCodeObjectMarker;
    std::size_t at = work.find(marker);
    while (at != std::wstring::npos) {
        const std::size_t end = work.find(kCodeMarkerEnd, at + marker.size());
        // A marker without an end cannot be a reference; the rest of the code is kept as text.
        if (end == std::wstring::npos)
            break;
        const std::wstring digits = work.substr(at + marker.size(), end - at - marker.size());
        std::uint64_t value = 0;
        if (!codeParseIdValue(digits, value) || !isLiveObjectIdOf(db, value)) {
            at = work.find(marker, end + 2);
            continue;
        }
        m_codeObjects.append(KtDbObjectId(reinterpret_cast<KtDbStub *>(value)));
        const std::wstring reference = work.substr(at, end + 2 - at);
        const std::wstring placeholder = codeObjectPlaceholder(next++);
        // All copies of the same reference are replaced at once, so an object named twice in the
        // code takes one entry and one number.
        codeReplaceAll(work, reference, placeholder);
        at = work.find(marker, at + placeholder.size());
    }
    m_fieldCode = work.c_str();

    if (flags & KtDbField::kFieldPlainText)
        m_evaluatorId = kTextFieldEvaluatorId;
    // Only the list of ids is emptied; the child objects are not erased here.
    if (!(flags & KtDbField::kFieldKeepChildren))
        m_childFields.removeAll();

    // A code that starts with a backslash names its evaluator in the first word. For \AcVar Date
    // \f "%lu2" the evaluator becomes AcVar and the format %lu2. Plain text and calls that bring
    // children keep the evaluator and format they have.
    if (!(flags & KtDbField::kFieldPlainText) && !children && !work.empty() && work[0] == L'\\') {
        std::size_t space = work.find(L' ');
        std::wstring id;
        if (space != std::wstring::npos) {
            id = work.substr(0, space);
        } else {
            id = work;
            // With the whole code taken as the evaluator name, the option search below still needs
            // a valid start.
            space = 0;
        }
        codeReplaceAll(id, L"\\", L"");
        m_evaluatorId = id.c_str();
        const std::size_t option = work.find(L"\\f ", space);
        if (option == std::wstring::npos) {
            // A new code without a format option must not keep the format of the code before it.
            m_format.setEmpty();
        } else {
            std::wstring format = work.substr(option + 3);
            codeTrimSpaces(format);
            if (!format.empty() && format.front() == L'"')
                format.erase(0, 1);
            if (!format.empty() && format.back() == L'"')
                format.pop_back();
            m_format = format.c_str();
        }
        m_value.setFormat(m_format.kwszPtr());
    }

    if (flags & KtDbField::kFieldPlainText) {
        const KtFdFieldValue checksum(0.0);
        (void)setData(kFieldTextChecksumKey, &checksum);
    }

    if (children) {
        for (KtDbField *child : *children) {
            if (!child)
                continue;
            KtDbObjectId childId;
            (void)facade()->setField(L"", child, childId);
        }
    }

    // The bit is added to the state, so other bits survive. Compiling comes last because it has to
    // see the new code, evaluator and children; its result is not passed on, so eOk says that the
    // code was stored.
    m_state |= KtDbField::kFieldCodeSet;
    (void)compile(database());
    return Tavo::eOk;
}

// ---- The forms of the code ----------------------------------------------------------------------

KtString KtDbFieldImp::fieldCodeText(int flags) const
{
    // The flags are split in two: own picks the form of this field's text and childFlags the form
    // asked of its children.
    int own = flags;
    int childFlags = flags;
    if (own & KtDbField::kFieldChildReferences) {
        // Children are to appear as references, so they are asked for kFieldReference, while this
        // field gives up that flag and still shows its code.
        childFlags = (own & ~(KtDbField::kFieldChildReferences | KtDbField::kFieldReference))
                     | KtDbField::kFieldReference;
        own &= ~KtDbField::kFieldReference;
    }
    if ((own & 0x80C) == KtDbField::kFieldChildValues)
        childFlags = (childFlags & ~(KtDbField::kFieldChildValues | KtDbField::kFieldValueText))
                     | KtDbField::kFieldValueText;

    KtString work = m_fieldCode;
    if (m_evaluatorId.compare(kTextFieldEvaluatorId) == 0) {
        // A text field shows its code with the children filled in for every set of flags, and it
        // returns before the step that adds markers.
        replaceChildCodes(work, childFlags);
        return work;
    }

    if (own & KtDbField::kFieldValueText) {
        if (m_evaluationStatus == KtDbField::kEvaluatorNotFound) {
            work = m_valueText;
        } else if (own & KtDbField::kFieldExpressionValue) {
            work = m_value.format(KtValue::kForExpression);
        } else {
            // The display text is made once from the cached value and kept.
            auto *self = const_cast<KtDbFieldImp *>(this);
            if (m_valueText.isEmpty()) {
                const wchar_t *valueFormat = m_value.getFormat();
                if (valueFormat && *valueFormat)
                    self->setDataFormat();
                const wchar_t *formatted = m_value.format();
                self->m_valueText = formatted ? formatted : L"";
            }
            // The dashes stand in for a value that formats to nothing. They are not stored in
            // m_valueText, so the next call formats again.
            work = m_valueText.isEmpty() ? KtString(L"----") : m_valueText;
        }
    } else if (own & KtDbField::kFieldReference) {
        work.format(L"%%<\\_FldId %I64d>%%",
                    static_cast<std::int64_t>(
                            reinterpret_cast<std::intptr_t>(static_cast<KtDbStub *>(objectId()))));
    } else {
        std::wstring text = work.kwszPtr();
        if (own & KtDbField::kFieldNoOptions) {
            // Leaves only the expression: with the evaluator AcVar, \AcVar Date \f "%lu2" first
            // loses "\AcVar " and is then cut at " \f ", which gives Date.
            std::wstring prefix = L"\\";
            prefix += m_evaluatorId.kwszPtr();
            prefix += L' ';
            codeReplaceAll(text, prefix, L"");
            const std::size_t option = text.find(L" \\f ");
            if (option != std::wstring::npos)
                text.erase(option);
            else if (text.find(L"\\href") != std::wstring::npos)
                text.clear();
            codeTrimSpaces(text);
        }
        const bool withIds =
                (own & (KtDbField::kFieldCodeWithIds | KtDbField::kFieldChildReferences)) != 0;
        // Object placeholders are resolved before the children are filled in, so text that comes
        // from a child is not searched for this field's numbers.
        for (int i = 0; i < m_codeObjects.length(); ++i) {
            const auto value = static_cast<std::uint64_t>(
                    reinterpret_cast<std::uintptr_t>(static_cast<KtDbStub *>(m_codeObjects[i])));
            KtString reference;
            if (withIds)
                reference.format(L"%%<\\_ObjId %I64u>%%", value);
            else
                reference.format(L"%I64u", value);
            codeReplaceAll(text, codeObjectPlaceholder(i), reference.kwszPtr());
        }
        work = text.c_str();
        replaceChildCodes(work, childFlags);
    }

    if ((own & KtDbField::kFieldWithMarkers)
        && (own & (KtDbField::kFieldChildReferences | KtDbField::kFieldValueText))
                   != KtDbField::kFieldChildReferences) {
        const std::wstring text = work.kwszPtr();
        // Text that already begins with a marker is not enclosed twice: Date becomes %<Date>%,
        // while %<Date>% stays as it is.
        if (text.size() < 2 || (text.find(L'%') != 0 && text.find(L'<') != 1)) {
            std::wstring enclosed = L"%<";
            enclosed += text;
            enclosed += L">%";
            work = enclosed.c_str();
        }
    }
    return work;
}

Tavo::ErrorStatus KtDbFieldImp::getFieldCode(wchar_t *&code, int flags, KtArray<KtDbField *> *,
                                             KtDb::OpenMode) const
{
    assertReadEnabled();
    const KtString text = fieldCodeText(flags);
    return ktutNewString(text.kwszPtr(), code);
}

void KtDbFieldImp::replaceChildCodes(KtString &text, int flags) const
{
    // A damaged drawing can make a field its own descendant, or share one child many times
    // over many levels: a child that is one of the fields being expanded, a chain deeper than
    // any drawing needs, or more children than one text can show count as a child that does
    // not open.
    constexpr std::size_t kMaxChildDepth = 64;
    constexpr int kMaxChildrenPerText = 10000;
    static thread_local std::vector<KtDbObjectId> expanding;
    static thread_local int expanded = 0;
    // An empty stack means that this is the outermost call on the thread, so the count covers one
    // whole expansion with all its levels.
    if (expanding.empty())
        expanded = 0;
    if (expanding.size() >= kMaxChildDepth) {
        text.setEmpty();
        return;
    }

    struct ExpandingGuard
    {
        // The field puts itself on the stack while its children are expanded, and the destructor
        // takes it off on every way out, so the cycle test sees just the fields above.
        explicit ExpandingGuard(KtDbObjectId id) { expanding.push_back(id); }

        ~ExpandingGuard() { expanding.pop_back(); }
    } guard(objectId());

    std::wstring work = text.kwszPtr();
    for (int i = 0; i < m_childFields.length(); ++i) {
        const KtDbObjectId id = m_childFields[i];
        // An erased child is passed over and its placeholder stays, whereas a child that cannot be
        // opened empties the whole text below.
        if (id.isErased())
            continue;
        const bool cycle = std::find(expanding.begin(), expanding.end(), id) != expanding.end();
        KtDbObject *object = nullptr;
        if (cycle || ++expanded > kMaxChildrenPerText
            || ktdbOpenKtDbObject(object, id, KtDb::kForRead, KtDbField::desc()) != Tavo::eOk
            || !object) {
            work.clear();
            break;
        }
        wchar_t *childCode = nullptr;
        (void)static_cast<KtDbField *>(object)->getFieldCode(childCode, flags);
        (void)object->close();
        codeReplaceAll(work, codeChildPlaceholder(i), childCode ? childCode : L"");
        void *buffer = childCode;
        // getFieldCode() hands out a new string for each child, which is released here once its
        // text has been copied in.
        ktutDelBuffer(buffer);
    }
    text = work.c_str();
}

// ---- The format ---------------------------------------------------------------------------------

void KtDbFieldImp::initFormatString()
{
    const std::wstring code = m_fieldCode.kwszPtr();
    const std::size_t option = code.find(L"\\f");
    if (option == std::wstring::npos)
        return;
    const std::size_t open = code.find(L'"', option + 2);
    if (open == std::wstring::npos)
        return;
    std::size_t close = code.find(L'"', open + 1);
    // A quote behind a backslash belongs to the format, so the search goes on to the next one. The
    // backslash is kept: "a\"b" gives a\"b.
    while (close != std::wstring::npos && code[close - 1] == L'\\')
        close = code.find(L'"', close + 1);
    if (close == std::wstring::npos)
        return;
    m_format = code.substr(open + 1, close - open - 1).c_str();
}

void KtDbFieldImp::setDataFormat()
{
    if (m_format.isEmpty() && m_fieldCode.find(L"\\f") >= 0)
        initFormatString();
    std::wstring format = m_format.kwszPtr();
    const KtValue::DataType type = m_value.dataType();
    KtDbDatabase *db = database();
    // Numbers and points without a precision of their own take the one of the drawing, angles from
    // auprec and the rest from luprec. With luprec 4, %lu2 becomes %lu2%pr4. The addition goes to
    // the value only; m_format keeps what the code says.
    if ((type == KtValue::kDouble || type == KtValue::kPoint || type == KtValue::kPoint3d)
        && format.find(L"%pr") == std::wstring::npos && db) {
        const int precision = m_value.unitType() == KtValue::kAngle ? db->auprec() : db->luprec();
        KtString suffix;
        suffix.format(L"%%pr%d", precision);
        format += suffix.kwszPtr();
    }
    m_value.setFormat(format.c_str());
}
