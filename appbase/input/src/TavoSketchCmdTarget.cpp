// The command targets of a drawing view: the defaults and the target of freehand sketching.

#include "TavoSketchCmdTarget.h"

#include "ITavoCoreUserIO.h"
#include "TavoDocContext.h"

namespace {

// Gives command targets of a drawing view do-nothing event handlers, and builds on them a target
// that turns keys and clicks into freehand sketching. Keys pass through Char, which asks
// checkInput whether the present state allows them and then posts them as typed input. Pen, erase,
// connect and idle states share one flag word, which clicks and the two finish methods also
// change.
constexpr unsigned int kSketchEnter = 13;
constexpr unsigned int kSketchEscape = 27;

// Hands c to the active document's input object as a typed key.
void sketchPostKey(unsigned int c)
{
    ITavoCoreUserIO *input = GetTavoCoreUIO();
    // Without an input object the key is dropped silently, though the caller's flag changes still
    // take place.
    if (!input)
        return;
    TavoCoreUIO::InputEvent record;
    record.kind = TavoCoreUIO::kTypedKey;
    record.value = static_cast<std::int32_t>(c);
    (void)input->postInputRecord(&record);
}

} // namespace

ITavoCmdTarget::~ITavoCmdTarget() = default;

bool ITavoCmdTarget::isDragging() const
{
    return false;
}

void ITavoCmdTarget::LButtonDown(unsigned int, CPoint, CTavoDwgView *) {}

void ITavoCmdTarget::LButtonUp(unsigned int, CPoint, CTavoDwgView *) {}

void ITavoCmdTarget::LButtonDblClk(unsigned int, CPoint, CTavoDwgView *) {}

void ITavoCmdTarget::RButtonDown(unsigned int, CPoint, CTavoDwgView *) {}

void ITavoCmdTarget::RButtonUp(unsigned int, CPoint, CTavoDwgView *) {}

void ITavoCmdTarget::RButtonDblClk(unsigned int, CPoint, CTavoDwgView *) {}

void ITavoCmdTarget::MButtonDown(unsigned int, CPoint, CTavoDwgView *) {}

void ITavoCmdTarget::MButtonUp(unsigned int, CPoint, CTavoDwgView *) {}

void ITavoCmdTarget::MouseMove(unsigned int, CPoint, CTavoDwgView *) {}

void ITavoCmdTarget::MouseWheel(unsigned int, CPoint, CTavoDwgView *) {}

void ITavoCmdTarget::Char(unsigned int, unsigned int, unsigned int, CTavoDwgView *) {}

void ITavoCmdTarget::setCursor() {}

void ITavoCmdTarget::revCursor() {}

void *ITavoCmdTarget::getCursor(CPoint) const
{
    return nullptr;
}

int ITavoCmdTarget::getType() const
{
    return 0;
}

long ITavoCmdTarget::onIdle(long)
{
    return 0;
}

void ITavoCmdTarget::exit() {}

bool ITavoCmdTarget::beginDrag(unsigned int, CPoint, CTavoDwgView *)
{
    return false;
}

bool ITavoCmdTarget::drag(unsigned int, CPoint, CTavoDwgView *)
{
    return false;
}

void ITavoCmdTarget::endDrag() {}

void ITavoCmdTarget::setRotCenter(const KtGePoint3d &) {}

void ITavoCmdTarget::initialize() {}

void ITavoCmdTarget::unInitialize() {}

TavoSketchCmdTarget::TavoSketchCmdTarget() = default;

TavoSketchCmdTarget::~TavoSketchCmdTarget() = default;

int TavoSketchCmdTarget::getType() const
{
    return kType;
}

// Tells whether c is a sketch option allowed right now, in either case, and applies its flag
// changes at once. A refused key changes nothing.
bool TavoSketchCmdTarget::checkInput(wchar_t c)
{
    const bool idle = (m_flags & kIdle) != 0;
    switch (c) {
    case L'P':
    case L'p':
        m_flags ^= kPenDown;
        // Widened to 64 bits before the inversion, so the mask keeps every higher bit of the flag
        // word.
        m_flags &= ~std::uint64_t(kIdle);
        return true;
    case L'Q':
    case L'X':
    case L'q':
    case L'x':
        return true;
    case L'R':
    case L'W':
    case L'r':
    case L'w':
        // Refused while erasing, but allowed when idle, unlike erase and connect.
        return (m_flags & kErase) == 0;
    case L'E':
    case L'e':
        if (idle)
            return false;
        m_flags |= kErase;
        return true;
    case L'C':
    case L'c':
        if (idle)
            return false;
        m_flags |= kConnect;
        return true;
    case L'S':
    case L's':
        return !idle;
    default:
        return false;
    }
}

void TavoSketchCmdTarget::Char(unsigned int nChar, unsigned int, unsigned int, CTavoDwgView *)
{
    if (nChar == kSketchEnter || nChar == kSketchEscape) {
        sketchPostKey(nChar);
        // Escape makes the target idle in any case, Enter only when neither erase nor connect is
        // pending. This test must come before kErase is cleared below, or Enter during an erase
        // would look like the end of sketching.
        if (nChar == kSketchEscape || (m_flags & (kErase | kConnect)) == 0)
            m_flags |= kIdle;
        m_flags &= ~std::uint64_t(kPenDown | kErase);
        return;
    }
    // Characters beyond the wide range are no sketch keys.
    if (nChar > 0x10FFFF || !checkInput(static_cast<wchar_t>(nChar)))
        return;
    sketchPostKey(nChar);
    // The option letter alone is unfinished input, so Enter follows to submit it.
    sketchPostKey(kSketchEnter);
}

// Each click toggles the pen and ends the idle state. During an erase the click ends the erase
// instead and always leaves the pen up, whichever way the toggle went.
void TavoSketchCmdTarget::LButtonDown(unsigned int, CPoint, CTavoDwgView *)
{
    m_flags ^= kPenDown;
    if (m_flags & kErase)
        m_flags &= ~std::uint64_t(kPenDown | kIdle | kErase);
    m_flags &= ~std::uint64_t(kIdle);
}

// Connecting resumes drawing, so the pen goes down, whereas finishErase leaves it up.
void TavoSketchCmdTarget::finishConnect()
{
    m_flags &= ~std::uint64_t(kConnect);
    m_flags |= kPenDown;
}

void TavoSketchCmdTarget::finishErase()
{
    m_flags &= ~std::uint64_t(kPenDown | kErase);
}
