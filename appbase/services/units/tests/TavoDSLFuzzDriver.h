#pragma once

// Runs the DIESEL evaluator over arbitrary bytes, each byte one character (a NUL ends the text).
// The variable reader answers a few values and, for SELF, the input itself, so that "eval" and
// "getvar" can feed expressions back in. Shared by the fuzz harness and the test that replays
// its seeds. Aborts when an output grows past what the limits allow.

#include "TavoDSLUtil.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <string>

inline std::wstring &tavoFuzzDieselText()
{
    static std::wstring text;
    return text;
}

inline int tavoFuzzDieselGetVar(const wchar_t *name, resbuf &value)
{
    if (std::wcscmp(name, L"SELF") == 0 || std::wcscmp(name, L"CLAYER") == 0) {
        value.restype = RTSTR;
        value.resval.rstring = nullptr;
        const wchar_t *text = name[0] == L'S' ? tavoFuzzDieselText().c_str() : L"0";
        return ktutNewString(text, value.resval.rstring) == Tavo::eOk ? RTNORM : RTERROR;
    }
    if (std::wcscmp(name, L"LUNITS") == 0 || std::wcscmp(name, L"LUPREC") == 0) {
        value.restype = RTSHORT;
        value.resval.rint = name[2] == L'N' ? 2 : 4;
        return RTNORM;
    }
    if (std::wcscmp(name, L"VIEWSIZE") == 0) {
        value.restype = RTREAL;
        value.resval.rreal = 1e300;
        return RTNORM;
    }
    return RTERROR;
}

inline void tavoFuzzDieselCheck(bool condition)
{
    if (!condition)
        std::abort();
}

inline int tavoFuzzDiesel(const uint8_t *data, size_t size)
{
    constexpr size_t kMaxInput = 4096;
    if (size > kMaxInput)
        size = kMaxInput;
    std::wstring &text = tavoFuzzDieselText();
    text.clear();
    for (size_t i = 0; i < size && data[i] != 0; ++i)
        text += static_cast<wchar_t>(data[i]);

    TavoDSLUtil::TavoDSLHostHooks &hooks = TavoDSLUtil::tavoDSLHostHooks();
    const TavoDSLUtil::TavoDSLHostHooks saved = hooks;
    hooks.getVar = &tavoFuzzDieselGetVar;
    // The longest output: 481 characters of text and " $(++)".
    constexpr size_t kMaxOutput = TavoDSLUtil::kMaxDSLText + 7;
    KtString out;
    (void)TavoDSLUtil::EvaluteDSLsInString(KtString(text.c_str()), out);
    tavoFuzzDieselCheck(std::wcslen(out.kwszPtr()) <= kMaxOutput);
    KtString menu;
    (void)TavoDSLUtil::processDollarSymbolDSLorMenuG(KtString(text.c_str()), menu);
    (void)TavoDSLUtil::hasDSLExpression(KtString(text.c_str()));
    hooks = saved;
    return 0;
}
