#pragma once

// Runs file requests and the DXF options over arbitrary bytes: the request's flags, extension
// list and default name, then a queue of typed answers (result code and text or keyword) that the
// command line gives. The dialog road goes to the host route with no host, so no window opens
// and every dialog is a cancelled one. Shared by the fuzz harness and the test that replays its
// seeds. Aborts when a request answers outside its results, the answer lost its terminator or
// grew past the name limit, or the DXF options leave a format or precision no writer knows.

#include "PvFileTestInput.h"
#include "PvTestActiveDocument.h"
#include "TavoFileSelectContext.h"
#include "TavoSelectFileUtility.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "CKtUiPathname.h"

inline void pvFileSelectFuzzCheck(bool condition)
{
    if (!condition)
        std::abort();
}

// Reads the fuzzer's bytes in order; 0 past the end.
struct PvFileSelectFuzzReader
{
    const uint8_t *data;
    size_t size;
    size_t at = 0;

    uint8_t byte() { return at < size ? data[at++] : 0; }

    std::uint32_t word()
    {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= std::uint32_t(byte()) << (8 * i);
        return value;
    }

    // The bytes up to the next 0 as characters (bytes of 0x80 and above as Latin-1).
    std::wstring text()
    {
        std::wstring out;
        while (at < size && data[at] != 0)
            out.push_back(static_cast<wchar_t>(data[at++]));
        if (at < size)
            ++at;
        return out;
    }

    bool done() const { return at >= size; }
};

inline PvFileTestAnswer pvFileSelectFuzzAnswer(PvFileSelectFuzzReader &in)
{
    const uint8_t kind = in.byte();
    switch (kind % 6) {
    case 0:
        return PvFileTestAnswer::enter();
    case 1:
        return PvFileTestAnswer::cancel();
    case 2:
        return PvFileTestAnswer::integer(int(in.word()));
    case 3:
        return PvFileTestAnswer::word(in.text().c_str());
    case 4:
        return {RTERROR, L"", L"", 0};
    default:
        return PvFileTestAnswer::typed(in.text().c_str());
    }
}

inline bool pvFileSelectFuzzDxfFormat(int format)
{
    return format == KtAp::kR12Dxf || format == KtAp::k2000Dxf || format == KtAp::k2004Dxf
           || format == KtAp::k2007Dxf || format == KtAp::k2010Dxf || format == KtAp::k2013Dxf;
}

inline int pvFileSelectFuzz(const uint8_t *data, size_t size)
{
    // Relative names are taken in the current folder, as in the program.
    static const bool prefixed = pvuiSetCurrentDirPrefix();
    (void)prefixed;
    PvFileSelectFuzzReader in{data, size};
    PvFileTestInputScope input;
    PvTestActiveDocument document;
    const bool formerCustom = g_bUseCustomSel;
    g_bUseCustomSel = true;

    TavoFileSelectContext request;
    request.setFileDialogFlag(int(in.word()));
    request.setExtNameLst(in.text().c_str());
    request.setDefFileName(in.text().c_str());
    request.setCmdLinPrompt(L"Enter a file name");
    const uint8_t formatByte = in.byte();
    for (int i = 0; i < 64 && !in.done(); ++i)
        input.script().answers.push_back(pvFileSelectFuzzAnswer(in));

    TavoSelectFileUtility utility;
    utility.setFileContext(&request);
    const int result = utility.selectFileName();
    pvFileSelectFuzzCheck(result == -4 || result == -10 || result == 0 || result == RTNORM
                          || result == RTNONE);
    const KtString &chosen = request.selectedFileName();
    pvFileSelectFuzzCheck(chosen.kwszPtr() != nullptr);
    // A typed answer of 1024 characters with an extension of the list behind it.
    pvFileSelectFuzzCheck(chosen.length() <= 1024 + 1 + request.extNameLst().length());

    // The DXF options with what is left of the answers.
    static const KtApDocument::SaveFormat formats[] = {KtAp::kR12Dxf,  KtAp::k2000Dxf,
                                                       KtAp::k2004Dxf, KtAp::k2007Dxf,
                                                       KtAp::k2010Dxf, KtAp::k2013Dxf};
    const KtApDocument::SaveFormat start = formats[formatByte % 6];
    TavoSaveDxfFmtUtil options(start);
    (void)options.selectDxfSaveFmt();
    pvFileSelectFuzzCheck(pvFileSelectFuzzDxfFormat(options.format()));
    pvFileSelectFuzzCheck(document.data._dxfOutPrecision >= 0
                          && document.data._dxfOutPrecision <= 16);
    pvFileSelectFuzzCheck((document.data._dxfOutFlags & ~0x7) == 0);

    g_bUseCustomSel = formerCustom;
    return 0;
}
