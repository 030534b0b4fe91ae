// The DXF output options asked on the command line: precision, binary or text, selected objects
// only, version and preview image.
#include "PvMorvaResource.h"
#include "TavoAcquireInput.h"
#include "TavoActiveDocument.h"
#include "TavoDocData.h"
#include "TavoEntSelectorEx.h"
#include "TavoRtCodes.h"
#include "TavoSelectFileUtility.h"

#include <memory>

namespace {

// Bits of the document data's DXF-out flags.
constexpr unsigned char kDxfBinary = 0x1;
constexpr unsigned char kDxfSelectedOnly = 0x2;
constexpr unsigned char kDxfPreview = 0x4;

// Every question of the options asks with these input flags.
constexpr unsigned kDxfInputFlags = 0x300030;
constexpr int kDxfKeywordBufferSize = 133;

struct DxfVersionChoice
{
    KtApDocument::SaveFormat format;
    int dwgVersion;
    int maintenance;
};

// In the order of the version keywords.
const DxfVersionChoice kDxfVersions[] = {
        {KtAp::kR12Dxf, 16, 126}, {KtAp::k2000Dxf, 23, 20},  {KtAp::k2004Dxf, 25, 104},
        {KtAp::k2007Dxf, 27, 50}, {KtAp::k2010Dxf, 29, 109}, {KtAp::k2013Dxf, 31, 8},
};

// A requester for one question: its prompt shown, its keywords and the input flags set.
std::unique_ptr<TavoAcquireInput> dxfQuestion(const wchar_t *prompt, unsigned keywordsId)
{
    std::unique_ptr<TavoAcquireInput> input(TavoAcquireInput::create());
    input->prompt(prompt);
    input->setKeywordList(pvGetMorvaResourceString(keywordsId).kwszPtr());
    const unsigned former = input->ctxFlags();
    input->setCtxFlags(kDxfInputFlags);
    input->onCtxFlagChange(former);
    return input;
}

// The place of the keyword just typed in the requester's list; -1 without one.
int dxfTypedKeyword(TavoAcquireInput &input)
{
    wchar_t keyword[kDxfKeywordBufferSize] = {};
    if (input.getKeywordAfterInput(keyword, kDxfKeywordBufferSize) != RTNORM)
        return -1;
    keyword[kDxfKeywordBufferSize - 1] = L'\0';
    return TavoAcquireInput::getChosenIdxFromGivenKeywordList(keyword, input.keywordList().c_str());
}

// Asks the precision with the given keywords: the result code of the integer request and, when a
// keyword was typed, its place.
int askDxfPrecision(unsigned promptId, unsigned keywordsId, short &precision, int &keyword)
{
    std::unique_ptr<TavoAcquireInput> input =
            dxfQuestion(pvGetMorvaResourceString(promptId).kwszPtr(), keywordsId);
    input->setLimits(0, 16);
    int value = precision;
    const int result = input->getInt32(value);
    keyword = -1;
    if (result == RTNORM) {
        // A requester that does not keep to the limits must not give a precision outside them.
        if (value >= 0 && value <= 16)
            precision = static_cast<short>(value);
    } else if (result != RTNONE && result != RTCAN) {
        keyword = dxfTypedKeyword(*input);
    }
    return result;
}

// The answer that ends the options with a number, Enter or anything unexpected: text DXF with
// the chosen precision.
int finishDxfText(TavoDocData &data, short precision)
{
    data._dxfOutPrecision = precision;
    data._dxfOutFlags &= static_cast<unsigned char>(~kDxfBinary);
    return 0;
}

} // namespace

bool TavoSaveDxfFmtUtil::selectDxfSaveFmt()
{
    m_precision = 16;
    m_state = kMain;
    if (!GetTavoAppCtxActiveDocData())
        return false;
    printfCurSetting();
    for (;;) {
        int result = -1;
        switch (m_state) {
        case kMain:
            result = selectDxfSaveFmtForDef();
            break;
        case kAfterObjects:
            result = selectDxfSaveFmtForObj();
            break;
        case kVersion:
            result = selectDxfSaveFmtForVer();
            break;
        case kPreview:
            result = selectDxfSaveFmtForPrev();
            break;
        default:
            return false;
        }
        if (result != 1)
            return result == 0;
    }
}

void TavoSaveDxfFmtUtil::printfCurSetting()
{
    TavoDocData *data = GetTavoAppCtxActiveDocData();
    if (!data)
        return;
    const KtString binary = pvGetMorvaResourceString(data->_dxfOutFlags & kDxfBinary ? 1081 : 1082);
    const KtString preview =
            pvGetMorvaResourceString(data->_dxfOutFlags & kDxfPreview ? 1083 : 1084);
    KtString text;
    text.format(pvGetMorvaResourceString(1080).kwszPtr(), int(data->_dxfOutPrecision),
                binary.kwszPtr(), preview.kwszPtr(), getVersionStrFromFmt().kwszPtr());
    std::unique_ptr<TavoAcquireInput> input(TavoAcquireInput::create());
    input->prompt(text.kwszPtr());
}

KtString TavoSaveDxfFmtUtil::getVersionStrFromFmt() const
{
    switch (m_format) {
    case KtAp::kR12Dxf:
        return pvGetMorvaResourceString(1085);
    case KtAp::k2000Dxf:
        return pvGetMorvaResourceString(1087);
    case KtAp::k2004Dxf:
        return pvGetMorvaResourceString(1088);
    case KtAp::k2007Dxf:
        return pvGetMorvaResourceString(1089);
    case KtAp::k2010Dxf:
        return pvGetMorvaResourceString(1090);
    default:
        return pvGetMorvaResourceString(1091);
    }
}

int TavoSaveDxfFmtUtil::selectDxfSaveFmtForDef()
{
    TavoDocData *data = GetTavoAppCtxActiveDocData();
    if (!data)
        return -1;
    m_returnState = kMain;
    int keyword = -1;
    const int result = askDxfPrecision(1092, 1132, m_precision, keyword);
    if (result == RTCAN) {
        data->_dxfOutFlags &= static_cast<unsigned char>(~kDxfSelectedOnly);
        return -1;
    }
    // Keywords of the list: Binary, Entities, Objects, Preview, Version.
    switch (keyword) {
    case 0:
        data->_dxfOutFlags |= kDxfBinary;
        return 0;
    case 1:
    case 2: {
        TavoEntSelectorEx selector;
        if (selector.executeSelection(TavoEntSelectorRequest(1, 1, 768)) <= 0)
            return -1;
        data->_dxfOutFlags |= kDxfSelectedOnly;
        m_state = kAfterObjects;
        return 1;
    }
    case 3:
        data->_dxfOutFlags &= static_cast<unsigned char>(~kDxfSelectedOnly);
        m_state = kPreview;
        return 1;
    case 4:
        data->_dxfOutFlags &= static_cast<unsigned char>(~kDxfSelectedOnly);
        m_state = kVersion;
        return 1;
    default:
        return finishDxfText(*data, m_precision);
    }
}

int TavoSaveDxfFmtUtil::selectDxfSaveFmtForObj()
{
    TavoDocData *data = GetTavoAppCtxActiveDocData();
    if (!data)
        return -1;
    m_returnState = kAfterObjects;
    int keyword = -1;
    const int result = askDxfPrecision(1093, 1133, m_precision, keyword);
    // The objects chosen stay chosen when the user cancels here.
    if (result == RTCAN)
        return -1;
    // Keywords of the list: Binary, Preview, Version.
    switch (keyword) {
    case 0:
        data->_dxfOutFlags |= kDxfBinary;
        return 0;
    case 1:
        m_state = kPreview;
        return 1;
    case 2:
        m_state = kVersion;
        return 1;
    default:
        return finishDxfText(*data, m_precision);
    }
}

int TavoSaveDxfFmtUtil::selectDxfSaveFmtForVer()
{
    TavoDocData *data = GetTavoAppCtxActiveDocData();
    if (!data)
        return -1;
    KtString prompt;
    prompt.format(pvGetMorvaResourceString(1094).kwszPtr(), getVersionStrFromFmt().kwszPtr());
    std::unique_ptr<TavoAcquireInput> input = dxfQuestion(prompt.kwszPtr(), 1134);
    // The answer is the place of the version keyword, or a result code.
    const int chosen = input->getKeyWord();
    if (chosen == RTCAN)
        return -1;
    if (chosen >= 0 && chosen < int(sizeof(kDxfVersions) / sizeof(kDxfVersions[0]))) {
        m_format = kDxfVersions[chosen].format;
        data->_dxfOutVersion = kDxfVersions[chosen].dwgVersion;
        data->_dxfOutMaintenance = kDxfVersions[chosen].maintenance;
    }
    m_state = m_returnState;
    return 1;
}

int TavoSaveDxfFmtUtil::selectDxfSaveFmtForPrev()
{
    TavoDocData *data = GetTavoAppCtxActiveDocData();
    if (!data)
        return -1;
    // Saving the preview is the default answer, so it holds also when the user cancels.
    data->_dxfOutFlags |= kDxfPreview;
    std::unique_ptr<TavoAcquireInput> input =
            dxfQuestion(pvGetMorvaResourceString(1095).kwszPtr(), 1135);
    wchar_t keyword[kDxfKeywordBufferSize] = {};
    const int result = input->getKeywordFromInput(keyword, kDxfKeywordBufferSize);
    if (result == RTCAN)
        return -1;
    if (result == RTNORM) {
        keyword[kDxfKeywordBufferSize - 1] = L'\0';
        if (TavoAcquireInput::getChosenIdxFromGivenKeywordList(keyword,
                                                               input->keywordList().c_str())
            == 1)
            data->_dxfOutFlags &= static_cast<unsigned char>(~kDxfPreview);
    }
    m_state = m_returnState;
    return 1;
}
