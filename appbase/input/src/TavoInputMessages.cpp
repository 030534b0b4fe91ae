// Prompts, printing and bad-input messages of the active document, and the geometric tests of
// what the user entered.

#include "TavoInputMessages.h"

#include "ITavoCoreUserIO.h"
#include "KtCmColor.h"
#include "KtDb2dPolyline.h"
#include "KtDbArc.h"
#include "KtDbBlockReference.h"
#include "KtDbCircle.h"
#include "KtDbEllipse.h"
#include "KtDbFunctions.h"
#include "KtDbHatch.h"
#include "KtDbHeaderVar.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLeader.h"
#include "KtDbLine.h"
#include "KtDbPoint.h"
#include "KtDbPolyline.h"
#include "KtDbRegion.h"
#include "KtDbShape.h"
#include "KtDbSolid.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbText.h"
#include "KtGePlane.h"
#include "KtGeVector3d.h"
#include "KtRxModuleGlobal.h"
#include "KtString.h"
#include "TavoAcquireInput.h"
#include "TavoActiveDocument.h"
#include "TavoDocContext.h"
#include "TavoDocDataContext.h"
#include "TavoFlatUtil.h"
#include "TavoGlobalVars.h"
#include "TavoGraphics.h"
#include "TavoMemory.h"
#include "TavoMessageFormat.h"
#include "TavoResourceManager.h"
#include "TavoUserInteraction.h"
#include "TavoViewport.h"

#include <cmath>
#include <cwchar>
#include <string>

#include "OrelString.h"
#include "TgString.h"

// --- formatting ------------------------------------------------------------------------------

bool tavoFormatMessageText(wchar_t *text, const wchar_t *format, va_list args)
{
    text[0] = L'\0';
    if (!format)
        return false;
    if (!*format)
        return true;
    // The work buffer is the formatter's own size, so that a long message is cut here rather
    // than refused.
    wchar_t work[2048];
    work[0] = L'\0';
    wchar_t *cursor = work;
    va_list copy;
    va_copy(copy, args);
    const int written = ktdbStringFormatDfVS(&cursor, 2048, format, &copy);
    va_end(copy);
    if (written < 0)
        return false;
    // 0 also answers a run of plain text that did not fit and was left out: that text is not
    // the message. Only a format of conversions alone can rightly give nothing.
    if (written == 0 && (work[0] != L'\0' || format[0] != L'%'))
        return false;
    std::size_t length = std::wcslen(work);
    if (length > std::size_t(kTavoMessageSize - 1))
        length = std::size_t(kTavoMessageSize - 1);
    std::wmemcpy(text, work, length);
    text[length] = L'\0';
    return true;
}

bool tavoLoadMessageText(unsigned int id, OrelString &text)
{
    text.loadString(id);
    return !text.isEmpty();
}

namespace {

TavoAcquireInput *messageActiveRequester()
{
    return GetActiveAI();
}

TavoUserInteraction *messageActiveDispatcher()
{
    return ktedGetActiveUserInteraction();
}

} // namespace

void tavoFormatVS(KtString &out, const wchar_t *format, va_list args)
{
    if (!format) {
        out.setEmpty();
        return;
    }
    wchar_t text[kTavoMessageSize];
    if (tavoFormatMessageText(text, format, args))
        out = text;
}

void tavoFormat(KtString &out, const wchar_t *format, ...)
{
    out.setEmpty();
    if (!format)
        return;
    va_list args;
    va_start(args, format);
    tavoFormatVS(out, format, args);
    va_end(args);
}

// --- prompts ---------------------------------------------------------------------------------

void prompt(const wchar_t *text)
{
    if (TavoAcquireInput *requester = messageActiveRequester())
        requester->prompt(text);
}

void promptvs(const wchar_t *format, va_list args)
{
    TavoAcquireInput *requester = messageActiveRequester();
    if (!requester)
        return;
    wchar_t text[kTavoMessageSize];
    if (!tavoFormatMessageText(text, format, args))
        text[0] = L'\0';
    requester->prompt(text);
}

void promptf(const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    promptvs(format, args);
    va_end(args);
}

void promptIBuf()
{
    TavoAcquireInput *requester = messageActiveRequester();
    if (!requester)
        return;
    const TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    ITavoCoreUserIO *io = context ? context->coreUserIO() : nullptr;
    const TavoTextEditorBuffer *buffer = io ? io->textBuffer() : nullptr;
    // The stored length counts the terminator; anything out of the buffer's range is no text.
    if (!buffer || buffer->length < 1 || buffer->length > TavoTextEditorBuffer::kCapacity) {
        requester->prompt(L"");
        return;
    }
    std::wstring text(buffer->text, std::size_t(buffer->length - 1));
    requester->prompt(text.c_str());
}

void promptWithDefaultValue(const wchar_t *prompt, const wchar_t *def)
{
    if (!prompt || !*prompt)
        return;
    TavoAcquireInput *requester = messageActiveRequester();
    if (!requester)
        return;
    // Both texts are data: a "%" in them is shown, never read as a conversion.
    std::wstring text(prompt);
    if (def && *def) {
        text += L" <";
        text += def;
        text += L">:";
    } else {
        text += L":";
    }
    requester->prompt(text.c_str());
}

// A default value is one number; it is written by the C rules ("%g" of 2.5 is "2.5"), which the
// drawing's formatter does not follow for "%g".
void promptWithDefaultValue(const wchar_t *prompt, const wchar_t *format, double value)
{
    TgString def;
    if (format && *format)
        def.format(format, value);
    promptWithDefaultValue(prompt, def.c_str());
}

void promptWithDefaultValue(const wchar_t *prompt, const wchar_t *format, int value)
{
    KtString def;
    if (format && *format)
        tavoFormat(def, format, value);
    promptWithDefaultValue(prompt, def.kwszPtr());
}

// --- bad input and printing ------------------------------------------------------------------

void badInputVS(bool reprompt, const wchar_t *format, va_list args)
{
    if (TavoUserInteraction *dispatcher = messageActiveDispatcher())
        dispatcher->badInputVS(reprompt, format, args);
}

void badInput(bool reprompt, const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    badInputVS(reprompt, format, args);
    va_end(args);
}

void badInput(bool reprompt, unsigned int id, ...)
{
    TavoUserInteraction *dispatcher = messageActiveDispatcher();
    OrelString format;
    if (!dispatcher || !tavoLoadMessageText(id, format))
        return;
    va_list args;
    va_start(args, id);
    dispatcher->badInputVS(reprompt, format.WChar_str(), args);
    va_end(args);
}

void zprint(const wchar_t *format, ...)
{
    TavoUserInteraction *dispatcher = messageActiveDispatcher();
    if (!dispatcher)
        return;
    va_list args;
    va_start(args, format);
    dispatcher->printVS(format, args);
    va_end(args);
}

void zprint(unsigned int id, ...)
{
    TavoUserInteraction *dispatcher = messageActiveDispatcher();
    OrelString format;
    if (!dispatcher || !tavoLoadMessageText(id, format))
        return;
    va_list args;
    va_start(args, id);
    dispatcher->printVS(format.WChar_str(), args);
    va_end(args);
}

// --- colour prompt ---------------------------------------------------------------------------

void colorPromptStringFormat(KtString &out, const wchar_t *prompt, const KtCmColor *color,
                             bool indexOnly, bool varies)
{
    const TavoAppResourceScope texts;
    // The work text is bounded as the command line's text is.
    constexpr std::size_t kColorPromptRoom = 2047;
    std::wstring work;
    if (!indexOnly) {
        OrelString options;
        if (tavoLoadMessageText(502, options))
            work += options.WChar_str();
    }
    if (color) {
        work += L"<";
        TavoGlobalVars *globals = tavoGetGlobalVars();
        if (varies) {
            OrelString text;
            if (tavoLoadMessageText(503, text))
                work += text.WChar_str();
        } else if (color->isByBlock() || color->isByLayer()) {
            const wchar_t *name =
                    globals ? globals->getStdIndexedColor(color->isByBlock() ? 1 : 0, false)
                            : nullptr;
            if (name)
                work += name;
        } else if (indexOnly || color->isByACI()) {
            const int index = color->colorIndex();
            work += std::to_wstring(index);
            // Indices 1 to 8 have standard names, which follow ByLayer and ByBlock.
            const wchar_t *name = globals && index >= 1 && index <= 8
                                          ? globals->getStdIndexedColor(index + 1, true)
                                          : nullptr;
            if (name) {
                work += L" (";
                work += name;
                work += L")";
            }
        } else {
            KtCmColor copy(*color);
            const wchar_t *name = copy.colorNameForDisplay();
            std::wstring shown = name ? name : L"";
            // Room for the name and ">: " after it.
            const std::size_t room =
                    work.size() + 3 < kColorPromptRoom ? kColorPromptRoom - work.size() - 3 : 0;
            if (shown.size() > room)
                shown.resize(room);
            work += shown;
        }
        work += L">";
    }
    work += L": ";
    if (work.size() > kColorPromptRoom)
        work.resize(kColorPromptRoom);
    out = prompt ? prompt : L"";
    out.append(work.c_str());
}

// --- geometric tests -------------------------------------------------------------------------

namespace {

TavoDocDataContext *messageActiveData()
{
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    return context ? context->tavoDocDataContext() : nullptr;
}

} // namespace

bool checkWCSPointInLimit(const double wcsPoint[3])
{
    TavoDocDataContext *data = messageActiveData();
    const KtDbHeaderVar *header = data ? data->headerVar() : nullptr;
    if (!wcsPoint || !header)
        return false;
    if (!header->limcheck())
        return true;
    TavoGraphics *graphics = data->graphics();
    KtGsView *view = graphics ? graphics->activeGsView() : nullptr;
    if (!view)
        return false;
    const bool paper = graphics->isPaperSpaceView(view);
    const KtGePoint2d low = paper ? header->plimmin() : header->limmin();
    const KtGePoint2d high = paper ? header->plimmax() : header->limmax();
    const double x = wcsPoint[0];
    const double y = wcsPoint[1];
    if (low.x <= x && x <= high.x && low.y <= y && y <= high.y)
        return true;
    // A point just outside, by rounding of what was typed or snapped, still counts as inside.
    const double tolerance = std::fabs(((high.y - low.y) + (high.x - low.x)) * 1e-7);
    return low.x - tolerance <= x && x <= high.x + tolerance && low.y - tolerance <= y
           && y <= high.y + tolerance;
}

bool checkUCSPointInLimit(const double ucsPoint[3])
{
    TavoDocDataContext *data = messageActiveData();
    TavoGraphics *graphics = data ? data->graphics() : nullptr;
    if (!ucsPoint || !graphics)
        return false;
    const TavoViewport *viewport = graphics->activeTavoViewport();
    if (!viewport)
        return false;
    // A point the viewport cannot place in the world is not known to be inside.
    KtGePoint3d wcs;
    if (!viewport->ucs2wcs(KtGePoint3d(ucsPoint[0], ucsPoint[1], ucsPoint[2]), wcs))
        return false;
    const double point[3] = {wcs.x, wcs.y, wcs.z};
    return checkWCSPointInLimit(point);
}

Tavo::ErrorStatus validateAndFixCompatibleSymbolName(KtString &name, bool flag1, bool flag2,
                                                     KtDbDatabase *db)
{
    if (name.isEmpty())
        return Tavo::eInvalidInput;
    if (!db)
        db = s_pServices ? s_pServices->workingDatabase() : nullptr;
    if (!db)
        return Tavo::eNoDatabase;
    const KtDbSymbolUtilities::Services *services = ktdbGetSymbolSvc();
    if (!services)
        return Tavo::eNullPtr;
    const bool compatibilityMode = services->compatibilityMode(db);
    // The pre-validation replaces the text by a new one of the same allocator; it is ours to
    // free.
    wchar_t *text = nullptr;
    if (ktutNewString(name.kwszPtr(), text) != Tavo::eOk)
        return Tavo::eOutOfMemory;
    const Tavo::ErrorStatus pre = services->preValidateSymbolName(text, compatibilityMode);
    KtString repaired(text ? text : L"");
    void *block = text;
    ktutDelBuffer(block);
    if (pre != Tavo::eOk)
        return pre;
    name = repaired;
    const Tavo::ErrorStatus checked =
            services->validateCompatibleSymbolName(name.kwszPtr(), flag1, flag2, compatibilityMode);
    if (checked != Tavo::eOk) {
        name.setEmpty();
        return checked;
    }
    return Tavo::eOk;
}

namespace {

// The normal of a plane the entity gives, when it gives a planar one.
bool messagePlaneNormal(const KtDbEntity *entity, KtGeVector3d &normal)
{
    KtGePlane plane;
    KtDb::Planarity planarity = KtDb::kNonPlanar;
    if (entity->getPlane(plane, planarity) != Tavo::eOk || planarity != KtDb::kPlanar)
        return false;
    normal = plane.normal();
    return true;
}

} // namespace

bool normalOfEntity(const KtDbEntity *entity, KtGeVector3d &normal)
{
    normal = KtGeVector3d::kZAxis;
    if (!entity)
        return false;
    const KtRxClass *cls = entity->isA();
    if (KtDbCurve::cast(entity) && entity->isPlanar()) {
        if (cls == KtDbEllipse::desc())
            normal = static_cast<const KtDbEllipse *>(entity)->normal();
        else if (cls == KtDbArc::desc())
            normal = static_cast<const KtDbArc *>(entity)->normal();
        else if (cls == KtDbCircle::desc())
            normal = static_cast<const KtDbCircle *>(entity)->normal();
        else if (cls == KtDbLine::desc())
            normal = static_cast<const KtDbLine *>(entity)->normal();
        else if (cls == KtDbPolyline::desc())
            normal = static_cast<const KtDbPolyline *>(entity)->normal();
        else if (cls == KtDbLeader::desc())
            normal = static_cast<const KtDbLeader *>(entity)->normal();
        else
            return messagePlaneNormal(entity, normal);
        return true;
    }
    if (cls == KtDbRegion::desc())
        return messagePlaneNormal(entity, normal);
    if (cls == KtDbShape::desc())
        normal = static_cast<const KtDbShape *>(entity)->normal();
    else if (cls == KtDbPoint::desc())
        normal = static_cast<const KtDbPoint *>(entity)->normal();
    else if (cls == KtDbText::desc())
        normal = static_cast<const KtDbText *>(entity)->normal();
    else if (cls == KtDbSolid::desc())
        normal = static_cast<const KtDbSolid *>(entity)->normal();
    else if (cls == KtDbHatch::desc())
        normal = static_cast<const KtDbHatch *>(entity)->normal();
    else if (cls == KtDbBlockReference::desc())
        normal = static_cast<const KtDbBlockReference *>(entity)->normal();
    else if (cls == KtDb2dPolyline::desc())
        normal = static_cast<const KtDb2dPolyline *>(entity)->normal();
    else
        return false;
    return true;
}

bool ecsEqualToAcs(const KtDbEntity *entity)
{
    if (!entity)
        return false;
    KtGeVector3d normal;
    if (!normalOfEntity(entity, normal))
        return true;
    TavoDocDataContext *data = messageActiveData();
    TavoGraphics *graphics = data ? data->graphics() : nullptr;
    const TavoViewport *viewport = graphics ? graphics->activeTavoViewport() : nullptr;
    if (!viewport)
        return false;
    KtGePoint3d origin;
    KtGeVector3d xAxis;
    KtGeVector3d yAxis;
    KtGeVector3d zAxis;
    viewport->getUCS(origin, xAxis, yAxis, zAxis);
    const KtGeVector3d difference = normal - zAxis;
    return difference.dotProduct(difference) <= 1e-10;
}

bool ecsEqualToAcs(KtDbObjectId id)
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead, nullptr) != Tavo::eOk || !object)
        return false;
    const KtDbEntity *entity = KtDbEntity::cast(object);
    const bool answer = entity ? ecsEqualToAcs(entity) : false;
    (void)object->close();
    return answer;
}
