// The command function of the function interface: a token list handed from a nested fiber to
// the active document's command loop, with the begin and end of each hand-over recorded, and
// the small result-buffer functions that live with it.
#include "KtDbHostApplicationServices.h"
#include "KtEdFlatFunctions.h"
#include "KtRxDynamicLinkerImp.h"
#include "KtRxModuleGlobal.h"
#include "PvFormat.h"
#include "TavoDocContext.h"
#include "TavoFiberDataExchangeContext.h"
#include "TavoInternalServices.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"

#include <cstdarg>
#include <cstdlib>

namespace {

// The most characters a recorded text holds.
constexpr int kCmdRecordCapacity = 2048;

// A recorded text: formatted pieces appended until the capacity is used up; a piece that does
// not fit is cut or left out, never written beyond it.
class CmdRecordText
{
public:
    void append(const wchar_t *format, ...)
    {
        const int room = kCmdRecordCapacity - m_length;
        if (room <= 0)
            return;
        wchar_t *cursor = m_text + m_length;
        va_list args;
        va_start(args, format);
        (void)OutputWithFormat(&cursor, room + 1, format, &args);
        va_end(args);
        // The formatter keeps its text terminated at every step, also when a piece is cut.
        m_length = static_cast<int>(cursor - m_text);
        if (m_length > kCmdRecordCapacity)
            m_length = kCmdRecordCapacity;
        m_text[m_length] = L'\0';
    }

    const wchar_t *text() const { return m_text; }

private:
    wchar_t m_text[kCmdRecordCapacity + 1] = {};
    int m_length = 0;
};

void cmdRecordEvent(const wchar_t *text)
{
    TavoInternalServices *internal = s_pServices ? s_pServices->tavoInternalServices() : nullptr;
    ITavoCrashRecorder *recorder = internal ? internal->crashReporter() : nullptr;
    if (recorder)
        recorder->recordEvent(text, Tavo::eOk, nullptr, 0);
}

void cmdRecordBegin(const wchar_t *function, const resbuf *list)
{
    CmdRecordText record;
    record.append(L"Ed Command Begin: %s, resbuf: ", function);
    int index = 1;
    for (const resbuf *rb = list; rb; rb = rb->rbnext, ++index) {
        switch (rb->restype) {
        case RB_NONE:
            record.append(L"%d, rtnone  ", index);
            break;
        case RB_REAL:
            record.append(L"%d, real = %f  ", index, rb->resval.rreal);
            break;
        case RB_POINT2D:
            record.append(L"%d, point = (%.4f, %.4f, %.4f)  ", index, rb->resval.rpoint[0],
                          rb->resval.rpoint[1], rb->resval.rpoint[2]);
            break;
        case RB_SHORT:
            record.append(L"%d, short = %d  ", index, int(rb->resval.rint));
            break;
        case RB_ANGLE:
            record.append(L"%d, angle = %f  ", index, rb->resval.rreal);
            break;
        case RB_STRING:
            record.append(L"%d, string = %s  ", index,
                          rb->resval.rstring ? rb->resval.rstring : L"");
            break;
        case RB_ENAME:
            record.append(L"%d, rtename  ", index);
            break;
        case RB_PICKSET:
            record.append(L"%d, rtpicks  ", index);
            break;
        case RB_LONG:
            record.append(L"%d, long = %d  ", index, int(rb->resval.rlong));
            break;
        default:
            break;
        }
    }
    cmdRecordEvent(record.text());
}

void cmdRecordEnd(const wchar_t *function, int result)
{
    CmdRecordText record;
    record.append(L"Ed Command End: %s, return value = %d", function, result);
    cmdRecordEvent(record.text());
}

// One recorded hand-over of list under the function's name.
int cmdRunRecorded(const wchar_t *function, const resbuf *list)
{
    cmdRecordBegin(function, list);
    const int result = ktedImpCommand(list);
    cmdRecordEnd(function, result);
    return result;
}

} // namespace

int ktedImpCommand(const resbuf *list)
{
    TavoFiberDataExchangeInput *input = GetActiveFiberDataExchangeInput();
    if (!input)
        return RTERROR;
    // The command loop types the first token into the document's input object; before any
    // request ran the exchange does not know that object yet.
    TavoDocContext *document = input->docContext();
    if (!input->coreUserIO() && document)
        input->setTavoCoreUserIO(document->coreUserIO());
    // The exchange reads the tokens in place; the caller's list stays the caller's.
    return tavoFDEHandOverCmdList(input, const_cast<resbuf *>(list));
}

int ktedCommand(int type, ...)
{
    resbuf *list = nullptr;
    if (type != 0 && type != RB_NONE) {
        va_list args;
        va_start(args, type);
        list = buildlist(type, &args);
        va_end(args);
        // A list that cannot be built is no empty list: nothing is handed over, not even the
        // cancel an empty list stands for.
        if (!list)
            return RTERROR;
    }
    const int result = cmdRunRecorded(L"ktedCommand", list);
    if (list)
        (void)ktutRelRb(list);
    return result;
}

int ktedCmdImpl(const resbuf *list)
{
    return cmdRunRecorded(L"ktedCmdImpl", list);
}

void ktedStringFree(wchar_t *&text)
{
    if (!text)
        return;
    std::free(text);
    text = nullptr;
}

void ktedReleaseRbItem(resbuf *) {}

int ktedReleaseResbuf(resbuf *)
{
    return 0;
}

bool ktedValidateResbuf(const resbuf *list)
{
    for (const resbuf *rb = list; rb && rb->restype != RB_NONE; rb = rb->rbnext) {
    }
    return true;
}

int ktedValidateResbufItem(const resbuf *&)
{
    return 0;
}

int ktedValidateResbufItemLBE(const resbuf *&)
{
    return 0;
}

bool isRepeatCode(int)
{
    return false;
}

RxHQSAppTableEntryType *ktedGetCurHQSAppModuleHandle()
{
    return KtRxDynamicLinkerImp::getCurHqsData();
}
