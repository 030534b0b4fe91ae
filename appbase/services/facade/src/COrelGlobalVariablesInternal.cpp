// The internal global variables of the internal interface layer.

#include "COrelGlobalVariablesInternal.h"

#include "TavoActiveDocument.h"
#include "TavoDocContext.h"
#include "TavoGlobalVars.h"
#include "TavoUserInteraction.h"

namespace {

// The main window's state in the application globals while it closes.
constexpr std::uint8_t kGlobalsMainWindowClosing = 1;

} // namespace

IOrelGlobalVariablesInternal::~IOrelGlobalVariablesInternal() = default;

COrelGlobalVariablesInternal::COrelGlobalVariablesInternal() = default;

COrelGlobalVariablesInternal::~COrelGlobalVariablesInternal() = default;

// The drag and grip values are kept in the application globals, not in this object, so they are
// shared with other users of those globals. A value set while there are no globals is dropped. Any
// nonzero number is stored as true, so 5 reads back as 1.
void COrelGlobalVariablesInternal::setIsDragging(int dragging, bool)
{
    if (TavoGlobalVars *globals = tavoGetGlobalVars())
        globals->setDragging(dragging != 0);
}

int COrelGlobalVariablesInternal::getIsDragging()
{
    TavoGlobalVars *globals = tavoGetGlobalVars();
    return globals && globals->isDragging() ? 1 : 0;
}

void COrelGlobalVariablesInternal::setStartGripDragPoint(KtGePoint3d &point)
{
    if (TavoGlobalVars *globals = tavoGetGlobalVars())
        globals->setStartGripDragPoint(point);
}

// Without globals the answer is the origin, which a caller cannot tell from a drag that really
// started there.
KtGePoint3d COrelGlobalVariablesInternal::getStartGripDragPoint()
{
    TavoGlobalVars *globals = tavoGetGlobalVars();
    return globals ? globals->startGripDragPoint() : KtGePoint3d::kOrigin;
}

void COrelGlobalVariablesInternal::setGripEditEntity(KtDbObjectId id)
{
    if (TavoGlobalVars *globals = tavoGetGlobalVars())
        globals->setGripEditEntity(id);
}

// A null id stands for missing globals too, so test it before opening the entity.
KtDbObjectId COrelGlobalVariablesInternal::getGripEditEntity()
{
    TavoGlobalVars *globals = tavoGetGlobalVars();
    return globals ? globals->gripEditEntity() : KtDbObjectId();
}

void COrelGlobalVariablesInternal::setEndGripDragPoint(KtGePoint3d &point)
{
    if (TavoGlobalVars *globals = tavoGetGlobalVars())
        globals->setEndGripDragPoint(point);
}

KtGePoint3d COrelGlobalVariablesInternal::getEndGripDragPoint()
{
    TavoGlobalVars *globals = tavoGetGlobalVars();
    return globals ? globals->endGripDragPoint() : KtGePoint3d::kOrigin;
}

void COrelGlobalVariablesInternal::setUserBreak(int *) {}

// The pointer given to setUserBreak is not kept; the answer is null, so callers must test it
// before reading through it.
int *COrelGlobalVariablesInternal::getUserBreak()
{
    return nullptr;
}

int COrelGlobalVariablesInternal::getIsAtCommandLine()
{
    return 0;
}

void COrelGlobalVariablesInternal::setProgressPosition(int) {}

// Answers 0 whatever was set, as setProgressPosition keeps nothing; do not use the pair to store a
// position.
int COrelGlobalVariablesInternal::getProgressPosition()
{
    return 0;
}

void COrelGlobalVariablesInternal::setIsAtEntGet(int) {}

int COrelGlobalVariablesInternal::getIsAtEntGet()
{
    return 0;
}

void COrelGlobalVariablesInternal::setLispParenthesisCount(int) {}

int COrelGlobalVariablesInternal::getLispParenthesisCount()
{
    return 0;
}

void COrelGlobalVariablesInternal::setInside3rdPartyFunc(int) {}

int COrelGlobalVariablesInternal::getInside3rdPartyFunc()
{
    return 0;
}

void COrelGlobalVariablesInternal::setInOrelGetAngleDistance(bool) {}

bool COrelGlobalVariablesInternal::getInOrelGetAngleDistance()
{
    return false;
}

// No buffer is offered, so callers must handle null before writing characters.
wchar_t *COrelGlobalVariablesInternal::getCmdCharBuf()
{
    return nullptr;
}

// Asks the active user interaction about the key, not the application globals; without an active
// interaction the key counts as up.
bool COrelGlobalVariablesInternal::isShiftDown()
{
    TavoUserInteraction *interaction = ktedGetActiveUserInteraction();
    return interaction && interaction->isShiftHolding();
}

// True for the one closing state; other states and missing globals give false, so code running
// before the globals exist sees a window that is not closing.
bool COrelGlobalVariablesInternal::isMainWindowClosing()
{
    TavoGlobalVars *globals = tavoGetGlobalVars();
    return globals && globals->mainWindowState() == kGlobalsMainWindowClosing;
}

void COrelGlobalVariablesInternal::setIgnoreMenuStar(bool) {}

bool COrelGlobalVariablesInternal::getIgnoreMenuStar()
{
    return false;
}

void COrelGlobalVariablesInternal::setIsInputPending(bool) {}

bool COrelGlobalVariablesInternal::getIsInputPending()
{
    return false;
}
