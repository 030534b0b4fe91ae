// The jigs and the drag-sequence class: their requesters, status conversions, callbacks and
// drags; the runtime classes of the jig and of the input point monitors' implementation.

#include "KtEdJig.h"

#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbListOutput.h"
#include "KtDbUcsConversion.h"
#include "KtEdInputPointManager.h"
#include "KtRxModuleGlobal.h"
#include "KtString.h"
#include "TavoDocContext.h"
#include "TavoDocDataContext.h"
#include "TavoDragger.h"
#include "TavoGraphics.h"
#include "TavoInputMessages.h"
#include "TavoInternalServices.h"
#include "TavoPromptStatus.h"
#include "TavoUserInteraction.h"

#include <cmath>
#include <cstdarg>
#include <cstring>
#include <cwchar>
#include <vector>

// Runs interactive drags in which entities follow the user's input until it is accepted, answered
// by a keyword or cancelled. KtEdJig forwards to the KtEdImpJig it owns, while KtEdDrag holds the
// same machinery itself; both rely on the helpers in the unnamed namespace. drag() prepares the
// requester, gives static callbacks to the active document's dragger and shows the entities as
// short-term drawables. The callbacks lead back to sampler(), where a derived class can call the
// acquire methods, and to update(). Acquire results become drag status numbers, and m_accepted
// separates a completed drag from a cancelled one.
KTRX_DEFINE_CLASS(KtEdJig, KtRxObject, L"AcEdJig", L"VuRuVuvuvu", 0, 0, 0, makeKtEdJig, nullptr,
                  nullptr)
KTRX_DEFINE_CLASS(KtEdImpInputPointMonitor, KtEdInputPointMonitor, L"KtEdImpInputPointMonitor",
                  L"KtEdInputPointMonitor", 0, 0, 0, nullptr, nullptr, nullptr)

namespace {

// The dispatcher's pointer kind of a left press.
constexpr std::uint32_t kJigLeftPress = 2;
// The cursor a jig drags with.
constexpr int kJigDragCursor = 6;
// The colour index that stands for "not set" on a new entity.
constexpr unsigned short kJigColorNotSet = 257;
// acquireString copies at most this many characters with the terminator.
constexpr int kJigInputTextSize = 2048;

// The pairs of a user input control bit and the requester flag it sets.
struct JigControlFlag
{
    int control;
    unsigned flag;
};

// Only the setter walks this table; jigUserInputControls tests its flags by hand, so a new pair
// here does not by itself appear in what is read back.
constexpr JigControlFlag kJigControlFlags[] = {
        {KtEdJig::kGovernedByOrthoMode, TavoAcquireInput::kJigOrtho},
        {KtEdJig::kNullResponseAccepted, TavoAcquireInput::kAcceptNull},
        {KtEdJig::kNoZeroResponseAccepted, TavoAcquireInput::kNoZero},
        {KtEdJig::kNoNegativeResponseAccepted, TavoAcquireInput::kNoNegative},
        {KtEdJig::kAccept3dCoordinates, TavoAcquireInput::kAccept3dPoint},
        {KtEdJig::kAcceptOtherInputString, TavoAcquireInput::kAcceptText},
};

TavoDocContext *jigActiveDocContext()
{
    return GetTavoAppCtxActiveDocContext();
}

// Null when the document, its data context or its graphics is absent, so the redraw and display
// helpers test the pointer before using it.
TavoGraphics *jigGraphicsOf(TavoDocContext *doc)
{
    TavoDocDataContext *data = doc ? doc->tavoDocDataContext() : nullptr;
    return data ? data->graphics() : nullptr;
}

KtDbDatabase *jigWorkingDatabase()
{
    return s_pServices ? s_pServices->workingDatabase() : nullptr;
}

// Adds the missing flags of bits; the requester hears of the change only when one was missing.
void jigAddFlags(TavoAcquireInput &requester, unsigned bits)
{
    // With old flags 5 and bits 4 nothing happens; with bits 6 the flags become 7 and the notice
    // carries 5.
    const unsigned old = requester.ctxFlags();
    if ((old & bits) == bits)
        return;
    // The new flags are stored before the notice goes out, so the requester can compare its
    // current flags with the old ones it is handed.
    requester.setCtxFlags(old | bits);
    requester.onCtxFlagChange(old);
}

// Sets or clears flag, telling the requester when it changes.
void jigSetFlag(TavoAcquireInput &requester, unsigned flag, bool on)
{
    const unsigned old = requester.ctxFlags();
    const unsigned flags = on ? (old | flag) : (old & ~flag);
    if (flags == old)
        return;
    requester.setCtxFlags(flags);
    requester.onCtxFlagChange(old);
}

// One set flag among bits is enough to cause the change and the notice; when none is set the
// requester is left alone.
void jigClearFlags(TavoAcquireInput &requester, unsigned bits)
{
    const unsigned old = requester.ctxFlags();
    if (!(old & bits))
        return;
    requester.setCtxFlags(old & ~bits);
    requester.onCtxFlagChange(old);
}

// The flags every acquire operation adds: report motion, keywords when there are some and no
// rubber band when it is off and applies to the request.
void jigPrepareRequest(TavoAcquireInput &requester, bool rubberBand, bool rubberBandApplies,
                       unsigned extra)
{
    // Flags are only added here. One that a request sets, such as kNoRubberBand, stays on the
    // requester until something else clears it.
    unsigned bits = TavoAcquireInput::kReportMotion | extra;
    if (!requester.keywordList().empty())
        bits |= TavoAcquireInput::kKeywords;
    if (rubberBandApplies && !rubberBand)
        bits |= TavoAcquireInput::kNoRubberBand;
    jigAddFlags(requester, bits);
}

// Replaces the whole set of controls rather than adding to it: a control bit missing from controls
// clears its flag, so passing 0 clears every flag in the table.
void jigSetUserInputControls(TavoAcquireInput &requester, int controls)
{
    for (const JigControlFlag &pair : kJigControlFlags)
        jigSetFlag(requester, pair.flag, (controls & pair.control) != 0);
}

int jigUserInputControls(const TavoAcquireInput &requester)
{
    int controls = 0;
    if (requester.hasCtxFlag(TavoAcquireInput::kJigOrtho))
        controls |= KtEdJig::kGovernedByOrthoMode;
    if (requester.hasCtxFlag(TavoAcquireInput::kAcceptNull))
        controls |= KtEdJig::kNullResponseAccepted;
    if (requester.hasCtxFlag(TavoAcquireInput::kNoZero))
        controls |= KtEdJig::kNoZeroResponseAccepted;
    return controls;
}

// The shared part of both status mappings; scaleNumber is what a typed scale factor becomes.
int jigRtCode2DragStat(TavoAcquireInput &requester, int status, int scaleNumber)
{
    // Keyword codes count from 0, but 0 is already the answer for RTNORMAL, so they move up by
    // one: the first keyword gives 1, the third gives 3.
    if (status >= 0 && status <= Tavo::RTKWORDLAST)
        return status + 1;
    switch (status) {
    case Tavo::RTNONE:
        return -1;
    case Tavo::RTSTRING:
        return -3;
    case Tavo::RTCOREINPUT10:
        return -17;
    case Tavo::RTSCALENUMBER:
        return scaleNumber;
    case Tavo::RTNORMAL:
        return 0;
    case Tavo::RTKWORD: {
        // RTKWORD does not say which keyword was chosen, so the requester is asked for its index.
        // Index 2 gives 3, and a negative index, meaning no keyword was found, gives -3.
        const int index = requester.getChosenIdxFromKeywordList(false);
        return index < 0 ? -3 : index + 1;
    }
    case Tavo::RTCANCELLED:
        return -4;
    // Codes without a case of their own get the same -3 as a text answer.
    default:
        return -3;
    }
}

bool jigLastInputTyped(const TavoAcquireInput &requester)
{
    const TavoUserInteraction *ui = requester.userInteraction();
    return ui && (ui->pointerKind() & TavoUserInteraction::kTypedPointKind) != 0;
}

bool jigLastInputPickedOrTyped(const TavoAcquireInput &requester)
{
    const TavoUserInteraction *ui = requester.userInteraction();
    if (!ui)
        return false;
    const std::uint32_t kind = ui->pointerKind();
    // The press must match the whole kind, while a typed point is recognised by its bit and may
    // carry others. Plain cursor motion passes neither test, which is what keeps a drag going.
    return kind == kJigLeftPress || (kind & TavoUserInteraction::kTypedPointKind) != 0;
}

KtGePoint3d jigUcsToWcs(const KtGePoint3d &ucs)
{
    const double in[3] = {ucs.x, ucs.y, ucs.z};
    // The result starts as a copy of the input because the conversion's status is ignored: if
    // nothing is written, the point comes back unchanged.
    double out[3] = {ucs.x, ucs.y, ucs.z};
    (void)ktdbUcs2Wcs(in, out, false);
    return KtGePoint3d(out[0], out[1], out[2]);
}

KtGePoint3d jigWcsToUcs(const KtGePoint3d &wcs)
{
    const double in[3] = {wcs.x, wcs.y, wcs.z};
    double out[3] = {wcs.x, wcs.y, wcs.z};
    (void)ktdbWcs2Ucs(in, out, false);
    return KtGePoint3d(out[0], out[1], out[2]);
}

// The distance from base (world) to the last input point, in three dimensions when the
// requester keeps 3D points, else in the plan.
bool jigDistanceToLastInput(const TavoAcquireInput &requester, const KtGePoint3d &base,
                            double &distance)
{
    const TavoUserInteraction *ui = requester.userInteraction();
    if (!ui)
        return false;
    // The cached point is in user coordinates and base is in world coordinates, so it is converted
    // before the two are subtracted.
    const KtGePoint3d last = jigUcsToWcs(ui->getInputCache()->point);
    const double dx = last.x - base.x;
    const double dy = last.y - base.y;
    // From base (0,0,5) to a last point (3,4,17) the distance is 13 with 3D points kept, but 5 in
    // the plan, where the height difference counts as 0.
    const double dz = requester.hasCtxFlag(TavoAcquireInput::kAccept3dPoint) ? last.z - base.z : 0;
    distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    return true;
}

int jigAcquirePoint(TavoAcquireInput &requester, KtGePoint3d &point, const KtGePoint3d *base)
{
    // Callers work in world coordinates and the requester in user coordinates. The caller's point
    // is converted too, so the requester starts from a defined value.
    const KtGePoint3d start = jigWcsToUcs(point);
    double ucs[3] = {start.x, start.y, start.z};
    int status;
    if (base) {
        const KtGePoint3d ucsBase = jigWcsToUcs(*base);
        const double baseUcs[3] = {ucsBase.x, ucsBase.y, ucsBase.z};
        status = requester.getPointLA(baseUcs, ucs);
    } else {
        status = requester.getPoint(ucs);
    }
    // Written back whatever the status, so after a cancel or a keyword the caller's point holds
    // whatever the requester left in ucs. Callers must look at the status first.
    point = jigUcsToWcs(KtGePoint3d(ucs[0], ucs[1], ucs[2]));
    return status;
}

int jigAcquireDist(TavoAcquireInput &requester, double &distance, const KtGePoint3d *base)
{
    int status;
    if (base) {
        const KtGePoint3d ucsBase = jigWcsToUcs(*base);
        const double baseUcs[3] = {ucsBase.x, ucsBase.y, ucsBase.z};
        status = requester.getDistance(baseUcs, distance);
    } else {
        status = requester.getDistance(distance);
    }
    // A typed distance is the exact number the user gave; measuring to the last input point would
    // replace it with something else.
    if (jigLastInputTyped(requester))
        return status;
    // A picked distance is measured again in world coordinates, whatever the status.
    KtGePoint3d from;
    if (base) {
        from = *base;
    } else {
        double wcs[3] = {0, 0, 0};
        // Without a base point from either the caller or the requester there is nothing to measure
        // from, so the requester's own distance stands.
        if (!requester.getWCSBasePoint(wcs))
            return status;
        from.set(wcs[0], wcs[1], wcs[2]);
    }
    (void)jigDistanceToLastInput(requester, from, distance);
    return status;
}

int jigAcquireAngle(TavoAcquireInput &requester, double &angle, const KtGePoint3d *base)
{
    // An angle is returned as the requester gives it; unlike a distance it is not computed again
    // in world coordinates.
    if (!base)
        return requester.getAngle(angle);
    const KtGePoint3d ucsBase = jigWcsToUcs(*base);
    const double baseUcs[3] = {ucsBase.x, ucsBase.y, ucsBase.z};
    return requester.getAngle(baseUcs, angle);
}

// The buffer must have room for kJigInputTextSize characters, since that is the limit passed on
// and no size comes from the caller. A null buffer or no active document gives -1.
int jigAcquireString(wchar_t *buffer)
{
    if (!buffer)
        return -1;
    TavoDocContext *doc = jigActiveDocContext();
    if (!doc)
        return -1;
    // Emptied first because the read's result is ignored and 0 is returned regardless; if nothing
    // is read, the caller gets an empty string.
    buffer[0] = L'\0';
    (void)doc->userInteraction()->getInputString(buffer, kJigInputTextSize);
    return 0;
}

// A distance or an angle of the active document's current input text.
int jigValueFromInput(double &value, bool angle)
{
    TavoDocContext *doc = jigActiveDocContext();
    if (!doc)
        return -1;
    wchar_t text[kJigInputTextSize] = {};
    (void)doc->userInteraction()->getInputString(text, kJigInputTextSize);
    // Empty text and text that cannot be read as a number both give -10, while -1 is kept for
    // having no active document.
    if (text[0] == L'\0')
        return -10;
    // Parsed into a local so that the caller's value changes only on success.
    double read = 0;
    const int status = angle ? ktdbAngToF(text, -1, &read) : ktdbDisToF(text, -1, &read);
    if (status != Tavo::RTNORMAL)
        return -10;
    value = read;
    return 0;
}

void jigStorePrompt(std::unique_ptr<wchar_t[]> &stored, TavoAcquireInput &requester,
                    const wchar_t *text)
{
    if (!text) {
        stored.reset();
        requester.setPrompt(nullptr);
        return;
    }
    const std::size_t length = std::wcslen(text);
    // The copy is complete before the old prompt is released, so text may point into the stored
    // prompt itself. The requester is then given this copy, which outlives the caller's string.
    std::unique_ptr<wchar_t[]> copy(new wchar_t[length + 1]);
    std::wmemcpy(copy.get(), text, length + 1);
    stored = std::move(copy);
    requester.setPrompt(stored.get());
}

// Gives entity the working database's current layer, colour and linetype where it has none.
void jigApplyEntityDefaults(KtDbEntity *entity, KtDbDatabase *db)
{
    if (!entity || !db)
        return;
    // Each property is tested on its own, so an entity that already has a layer keeps it and still
    // receives a missing colour or linetype.
    if (entity->layerId().isNull())
        (void)entity->setLayer(db->clayer(), true);
    if (entity->colorIndex() == kJigColorNotSet)
        (void)entity->setColor(db->cecolor(), true);
    if (entity->linetypeId().isNull())
        (void)entity->setLinetype(db->celtype(), true);
}

KtDbObjectId jigAppend(KtDbEntity *entity, TavoGraphics *graphics)
{
    KtDbObjectId id;
    if (!entity)
        return KtDbObjectId();
    // If adding fails the entity is not closed and stays the caller's concern; a null id reports
    // it. After success it is closed here, and the caller should reach it through the returned id.
    if (addEntityToCurrentSpace(entity, id) != Tavo::eOk)
        return KtDbObjectId();
    (void)entity->close();
    if (graphics)
        graphics->repairScreenRectC(nullptr);
    return id;
}

// What the drag's final status means to the jig's caller.
int jigMapDragStatus(int status, bool accepted)
{
    // These codes and all values from 0 up, keyword numbers among them, reach the caller
    // unchanged.
    if (status == -6 || status == -3 || status == -1 || status >= 0)
        return status;
    // The samplers answer -4 when input was accepted, so with accepted set it becomes 0. A user's
    // cancel travels as -5 and falls through to the last line, where it becomes -4.
    if (status == -4)
        return accepted ? 0 : -4;
    return -4;
}

// A jig drag: no clones, base point at the origin, no selection set; 0, or the dragger's
// refusal.
int jigInitDragger(TavoDragger *dragger, void *data, TavoDrag::SamplerFn sampler,
                   TavoDrag::UpdaterFn updater, TavoDrag::RegenFn regen)
{
    // This check also covers the later m_pDragger->drag() calls, which run only after this
    // function has returned 0.
    if (!dragger)
        return -2;
    return dragger->init(false, KtGePoint3d::kOrigin, nullptr, data, sampler, data, updater,
                         regen ? data : nullptr, regen);
}

// Shows drawables as one short-term drawable of every view; its handle, -1 when none is shown.
std::int64_t jigShow(TavoGraphics *graphics, const std::vector<KtGiDrawable *> &drawables,
                     ITavoProcInterrupter *interrupter)
{
    if (!graphics || drawables.empty())
        return -1;
    return graphics->addShortTermGiDrawable(drawables, interrupter, nullptr, nullptr);
}

void jigRemoveShown(TavoGraphics *graphics, std::int64_t &handle)
{
    if (handle != -1 && graphics)
        graphics->removeShortTermGiDrawable(handle);
    // Reset even when there was nothing to remove, so a second call does nothing and a stale
    // handle is not removed twice.
    handle = -1;
}

} // namespace

// KtEdJig

KtRxObject *makeKtEdJig()
{
    return new KtEdJig;
}

// The implementation stores only the address of this jig, which is still being built; its
// overrides are first called later, from drag() or append().
KtEdJig::KtEdJig() : m_pImpJig(new KtEdImpJig(this, true)) {}

KtEdJig::KtEdJig(bool rubberBand) : m_pImpJig(new KtEdImpJig(this, rubberBand)) {}

KtEdJig::~KtEdJig()
{
    // The jig owns its implementation, whose pointer back to the jig is not an owning one.
    delete m_pImpJig;
}

// Asks for no input and reports a normal sample; a derived jig overrides it to call an acquire
// method and return its status.
int KtEdJig::sampler()
{
    return 0;
}

// False means nothing changed, which the updater callback reports as -3 without redrawing.
bool KtEdJig::update()
{
    return false;
}

// With no entity drag() returns -1 and append() a null id, so a usable jig has to override this.
KtDbEntity *KtEdJig::entity() const
{
    return nullptr;
}

KtDbDimDataPtrArray *KtEdJig::dimData(double pixelSize)
{
    return m_pImpJig->dimData(pixelSize);
}

Tavo::ErrorStatus KtEdJig::setDimValue(const KtDbDimData *dimData, double value)
{
    return m_pImpJig->setDimValue(dimData, value);
}

int KtEdJig::drag()
{
    return m_pImpJig->drag();
}

KtDbObjectId KtEdJig::append()
{
    return m_pImpJig->append();
}

// The pointer leads into the requester's own list, so it should not be kept across a call to
// setKeywordList().
const wchar_t *KtEdJig::keywordList() const
{
    return m_pImpJig->keywordList();
}

void KtEdJig::setKeywordList(const wchar_t *keywords)
{
    m_pImpJig->setKeywordList(keywords);
}

const wchar_t *KtEdJig::dispPrompt() const
{
    return m_pImpJig->dispPrompt();
}

void KtEdJig::setDispPrompt(const wchar_t *format, ...)
{
    // Null clears the prompt and has to be handled before any formatting, which needs a real
    // format string.
    if (!format) {
        m_pImpJig->setDispPrompt(nullptr);
        return;
    }
    KtString text;
    va_list args;
    va_start(args, format);
    tavoFormatVS(text, format, args);
    va_end(args);
    // The text lives only until this function returns; that is enough because the implementation
    // makes its own copy.
    m_pImpJig->setDispPrompt(text.kwszPtr());
}

int KtEdJig::acquireString(wchar_t *buffer)
{
    return m_pImpJig->acquireString(buffer);
}

int KtEdJig::acquireAngle(double &angle)
{
    return m_pImpJig->acquireAngle(angle);
}

int KtEdJig::acquireAngle(double &angle, const KtGePoint3d &basePoint)
{
    return m_pImpJig->acquireAngle(angle, basePoint);
}

int KtEdJig::acquireDist(double &distance)
{
    return m_pImpJig->acquireDist(distance);
}

int KtEdJig::acquireDist(double &distance, const KtGePoint3d &basePoint)
{
    return m_pImpJig->acquireDist(distance, basePoint);
}

int KtEdJig::acquirePoint(KtGePoint3d &point)
{
    return m_pImpJig->acquirePoint(point);
}

int KtEdJig::acquirePoint(KtGePoint3d &point, const KtGePoint3d &basePoint)
{
    return m_pImpJig->acquirePoint(point, basePoint);
}

KtEdJig::CursorType KtEdJig::specialCursorType() const
{
    return m_pImpJig->specialCursorType();
}

void KtEdJig::setSpecialCursorType(CursorType type)
{
    m_pImpJig->setSpecialCursorType(type);
}

KtEdJig::UserInputControls KtEdJig::userInputControls() const
{
    return static_cast<UserInputControls>(m_pImpJig->userInputControls());
}

void KtEdJig::setUserInputControls(UserInputControls controls)
{
    m_pImpJig->setUserInputControls(controls);
}

// KtEdInternalJig

KtEdInternalJig::KtEdInternalJig(bool rubberBand) : KtEdJig(rubberBand) {}

KtEdInternalJig::~KtEdInternalJig() = default;

// KtEdImpJig

KtEdImpJig::KtEdImpJig(KtEdJig *jig, bool rubberBand)
    : m_pJig(jig),
      m_requester(jigActiveDocContext()),
      m_pDragger(jigActiveDocContext() ? jigActiveDocContext()->dragger() : nullptr),
      m_pGraphics(jigGraphicsOf(jigActiveDocContext())),
      m_rubberBand(rubberBand)
{}

KtEdImpJig::~KtEdImpJig() = default;

KtDbEntity *KtEdImpJig::entity() const
{
    // Asked of the jig on every call rather than stored, so a derived jig may create its entity
    // after construction.
    return m_pJig ? m_pJig->entity() : nullptr;
}

KtDbDimDataPtrArray *KtEdImpJig::dimData(double)
{
    return nullptr;
}

Tavo::ErrorStatus KtEdImpJig::setDimValue(const KtDbDimData *, double)
{
    return Tavo::eNotImplementedYet;
}

const wchar_t *KtEdImpJig::keywordList() const
{
    // Points into the requester's list and stays valid only while that list is unchanged.
    return m_requester.keywordList().c_str();
}

void KtEdImpJig::setKeywordList(const wchar_t *keywords)
{
    m_requester.setKeywordList(keywords);
}

void KtEdImpJig::setDispPrompt(const wchar_t *text)
{
    jigStorePrompt(m_pDispPrompt, m_requester, text);
}

int KtEdImpJig::userInputControls() const
{
    return jigUserInputControls(m_requester);
}

void KtEdImpJig::setUserInputControls(int controls)
{
    jigSetUserInputControls(m_requester, controls);
}

// Also forgets an earlier acceptance, so the next sample starts undecided.
void KtEdImpJig::reset()
{
    m_requester.resetContext();
    m_accepted = false;
}

KtDbObjectId KtEdImpJig::append()
{
    return jigAppend(entity(), m_pGraphics);
}

int KtEdImpJig::acquirePoint(KtGePoint3d &point)
{
    // Without a base point there is no line to draw from, so the rubber band setting is passed as
    // not applying and kNoRubberBand is not added.
    jigPrepareRequest(m_requester, m_rubberBand, false, 0);
    return rtCode2DragStat(jigAcquirePoint(m_requester, point, nullptr));
}

int KtEdImpJig::acquirePoint(KtGePoint3d &point, const KtGePoint3d &basePoint)
{
    jigPrepareRequest(m_requester, m_rubberBand, true, 0);
    return rtCode2DragStat(jigAcquirePoint(m_requester, point, &basePoint));
}

int KtEdImpJig::acquireDist(double &distance)
{
    // This form alone refuses negative distances; the one with a base point adds no such limit.
    jigPrepareRequest(m_requester, m_rubberBand, true, TavoAcquireInput::kNoNegative);
    return rtCode2DragStat(jigAcquireDist(m_requester, distance, nullptr));
}

int KtEdImpJig::acquireDist(double &distance, const KtGePoint3d &basePoint)
{
    jigPrepareRequest(m_requester, m_rubberBand, true, 0);
    return rtCode2DragStat(jigAcquireDist(m_requester, distance, &basePoint));
}

int KtEdImpJig::acquireAngle(double &angle)
{
    jigPrepareRequest(m_requester, m_rubberBand, true, 0);
    return rtCode2DragStat(jigAcquireAngle(m_requester, angle, nullptr));
}

int KtEdImpJig::acquireAngle(double &angle, const KtGePoint3d &basePoint)
{
    jigPrepareRequest(m_requester, m_rubberBand, true, 0);
    return rtCode2DragStat(jigAcquireAngle(m_requester, angle, &basePoint));
}

// Reads the current input text directly, without the requester, so its result is not translated by
// rtCode2DragStat().
int KtEdImpJig::acquireString(wchar_t *buffer)
{
    return jigAcquireString(buffer);
}

// A typed scale factor has no meaning for this jig and counts as other input, -3; KtEdDrag gives
// it a code of its own.
int KtEdImpJig::rtCode2DragStat(int status)
{
    return jigRtCode2DragStat(m_requester, status, -3);
}

// The dragger takes plain functions, so the object travels as data, which must be the KtEdImpJig
// that drag() passed to jigInitDragger.
int KtEdImpJig::samplerCB(void *data, KtGePoint3d &point, const DragContext *context)
{
    if (!data)
        return -2;
    return static_cast<KtEdImpJig *>(data)->jigSampler(point, context);
}

int KtEdImpJig::updaterCB(void *data, const DragContext *context)
{
    if (!data || !context)
        return -2;
    return static_cast<KtEdImpJig *>(data)->jigUpdater(context);
}

int KtEdImpJig::jigSampler(KtGePoint3d &, const DragContext *)
{
    // sampler() has to run first because its acquire call is what brings in the input examined
    // below.
    const int status = m_pJig ? m_pJig->sampler() : 0;
    // An empty answer is returned before the pick test, so it does not mark the drag as accepted.
    if (status == -1)
        return -1;
    if (jigLastInputPickedOrTyped(m_requester)) {
        m_accepted = true;
        return -4;
    }
    // A cancel is moved to -5 because -4 already means accepted input here; jigMapDragStatus turns
    // it back into -4 for the caller.
    if (status == -4)
        return -5;
    if (status != 0)
        return status;
    // Once an earlier sample was accepted, later plain samples keep answering -4, so the drag
    // still ends.
    return m_accepted ? -4 : 0;
}

int KtEdImpJig::jigUpdater(const DragContext *)
{
    // The redraw is skipped when update() reports no change, which spares needless drawing while
    // the cursor rests.
    if (!m_pJig || !m_pJig->update())
        return -3;
    if (m_pGraphics)
        m_pGraphics->repairScreenRectC(nullptr);
    return 0;
}

int KtEdImpJig::drag()
{
    // Left over from an earlier drag, this flag would turn a final -4 into 0.
    m_accepted = false;
    m_requester.resetContext();
    // These are cleared at every start, so a jig that wants 3D points or null answers must set
    // those controls from sampler(), after the drag has begun.
    jigClearFlags(m_requester, TavoAcquireInput::kUseBasePoint | TavoAcquireInput::kAccept3dPoint
                                       | TavoAcquireInput::kAcceptNull);
    (void)m_requester.setCursor(kJigDragCursor);
    KtDbDatabase *db = jigWorkingDatabase();
    KtDbEntity *ent = entity();
    if (!db || !ent)
        return -1;
    jigApplyEntityDefaults(ent, db);
    // Nothing is shown until the dragger has accepted the drag, so this early return leaves no
    // drawable behind.
    if (jigInitDragger(m_pDragger, this, &KtEdImpJig::samplerCB, &KtEdImpJig::updaterCB, nullptr)
        != 0)
        return -4;
    // A handle still held is released first, since the assignment below would overwrite it and its
    // drawable could no longer be removed.
    jigRemoveShown(m_pGraphics, m_shortGiDrawable);
    m_shortGiDrawable = jigShow(m_pGraphics, std::vector<KtGiDrawable *>{ent}, nullptr);
    // The callbacks run during this call, with the entity still displayed; it is taken down
    // straight afterwards, whatever the outcome.
    const int status = m_pDragger->drag();
    jigRemoveShown(m_pGraphics, m_shortGiDrawable);
    if (m_pGraphics)
        m_pGraphics->repairScreenRectC(nullptr);
    return jigMapDragStatus(status, m_accepted);
}

// KtEdDrag

KtEdDrag::KtEdDrag() : KtEdDrag(true) {}

// Requester, dragger and graphics are taken from the document active at this moment and kept, so a
// later change of active document does not move the object to it.
KtEdDrag::KtEdDrag(bool rubberBand)
    : m_requester(jigActiveDocContext()),
      m_pDragger(jigActiveDocContext() ? jigActiveDocContext()->dragger() : nullptr),
      m_pGraphics(jigGraphicsOf(jigActiveDocContext())),
      m_rubberBand(rubberBand)
{}

KtEdDrag::~KtEdDrag() = default;

KtArray<KtDbEntity *> KtEdDrag::entities() const
{
    // An empty list, which makes a multiple-entity drag() return -4 until a derived class supplies
    // its own.
    return KtArray<KtDbEntity *>(0, 8);
}

int KtEdDrag::sampler()
{
    return 0;
}

bool KtEdDrag::update()
{
    return false;
}

KtDbEntity *KtEdDrag::entity() const
{
    return nullptr;
}

KtDbDimDataPtrArray *KtEdDrag::dimData(double)
{
    return nullptr;
}

Tavo::ErrorStatus KtEdDrag::setDimValue(const KtDbDimData *, double)
{
    return Tavo::eNotImplementedYet;
}

const wchar_t *KtEdDrag::keywordList() const
{
    return m_requester.keywordList().c_str();
}

void KtEdDrag::setKeywordList(const wchar_t *keywords)
{
    m_requester.setKeywordList(keywords);
}

void KtEdDrag::setDispPrompt(const wchar_t *text)
{
    jigStorePrompt(m_pDispPrompt, m_requester, text);
}

int KtEdDrag::userInputControls() const
{
    return jigUserInputControls(m_requester);
}

void KtEdDrag::setUserInputControls(int controls)
{
    jigSetUserInputControls(m_requester, controls);
}

void KtEdDrag::reset()
{
    m_requester.resetContext();
    m_accepted = false;
}

KtDbObjectId KtEdDrag::append()
{
    return jigAppend(entity(), m_pGraphics);
}

int KtEdDrag::acquirePoint(KtGePoint3d &point)
{
    // As in the jig, the rubber band setting does not apply to a point asked for without a base.
    jigPrepareRequest(m_requester, m_rubberBand, false, 0);
    return rtCode2DragStat(jigAcquirePoint(m_requester, point, nullptr));
}

int KtEdDrag::acquirePoint(KtGePoint3d &point, const KtGePoint3d &basePoint)
{
    jigPrepareRequest(m_requester, m_rubberBand, true, 0);
    return rtCode2DragStat(jigAcquirePoint(m_requester, point, &basePoint));
}

// Unlike the jig's version, this adds no ban on negative distances.
int KtEdDrag::acquireDist(double &distance)
{
    jigPrepareRequest(m_requester, m_rubberBand, true, 0);
    return rtCode2DragStat(jigAcquireDist(m_requester, distance, nullptr));
}

int KtEdDrag::acquireDist(double &distance, const KtGePoint3d &basePoint)
{
    jigPrepareRequest(m_requester, m_rubberBand, true, 0);
    return rtCode2DragStat(jigAcquireDist(m_requester, distance, &basePoint));
}

int KtEdDrag::acquireAngle(double &angle)
{
    jigPrepareRequest(m_requester, m_rubberBand, true, 0);
    return rtCode2DragStat(jigAcquireAngle(m_requester, angle, nullptr));
}

int KtEdDrag::acquireAngle(double &angle, const KtGePoint3d &basePoint)
{
    jigPrepareRequest(m_requester, m_rubberBand, true, 0);
    return rtCode2DragStat(jigAcquireAngle(m_requester, angle, &basePoint));
}

int KtEdDrag::acquireScaleFactor(const KtGePoint3d &basePoint, double &x, double &y)
{
    jigPrepareRequest(m_requester, m_rubberBand, true, 0);
    // Only the base point is converted to user coordinates; the two factors pass through as they
    // are.
    const KtGePoint3d ucsBase = jigWcsToUcs(basePoint);
    const double baseUcs[3] = {ucsBase.x, ucsBase.y, ucsBase.z};
    return rtCode2DragStat(m_requester.getScaleFactor(baseUcs, x, y));
}

int KtEdDrag::acquireString(wchar_t *buffer)
{
    return jigAcquireString(buffer);
}

// Reads text already entered instead of asking for input. On -1 or -10 distance keeps its old
// value.
int KtEdDrag::acquireDistFromInput(double &distance)
{
    return jigValueFromInput(distance, false);
}

int KtEdDrag::acquireAngleFromInput(double &angle)
{
    return jigValueFromInput(angle, true);
}

int KtEdDrag::rtCode2DragStat(int status)
{
    // A typed scale factor answers -7, so a sampler can tell it from other text, which gives -3.
    return jigRtCode2DragStat(m_requester, status, -7);
}

int KtEdDrag::samplerCB(void *data, KtGePoint3d &point, const DragContext *context)
{
    if (!data)
        return -2;
    return static_cast<KtEdDrag *>(data)->jigSampler(point, context);
}

int KtEdDrag::updaterCB(void *data, const DragContext *context)
{
    if (!data || !context)
        return -2;
    return static_cast<KtEdDrag *>(data)->jigUpdater(context);
}

// The jig passes no regeneration callback; this class needs one because its display can be
// interrupted.
int KtEdDrag::customRegenCB(void *data, const DragContext *context)
{
    if (!data || !context)
        return -2;
    return static_cast<KtEdDrag *>(data)->jigCustomRegen(context);
}

int KtEdDrag::jigSampler(KtGePoint3d &, const DragContext *)
{
    const int status = sampler();
    if (status == -1)
        return -1;
    // Accepted input outranks the sampler's own status: a pick ends the drag even if sampler()
    // returned a keyword number. Only -1, tested above, comes first.
    if (jigLastInputPickedOrTyped(m_requester)) {
        m_accepted = true;
        return -4;
    }
    switch (status) {
    case -6:
        // The interrupter is the one given to the display in drag(), so -8 tells the dragger that
        // drawing was cut short, while -6 passes unchanged.
        return m_interrupter.isInterrupted() ? -8 : -6;
    case -4:
        return -5;
    case 0:
        return m_accepted ? -4 : 0;
    default:
        return status;
    }
}

int KtEdDrag::jigUpdater(const DragContext *)
{
    // No redraw is requested from here, unlike in the jig's updater.
    return update() ? 0 : -3;
}

int KtEdDrag::jigCustomRegen(const DragContext *)
{
    // The interruption is cleared before the redraw is requested, so the new drawing does not
    // start out as already interrupted.
    m_interrupter.setInterrupted(false);
    if (m_pGraphics)
        m_pGraphics->repairScreenRectC(nullptr);
    return 0;
}

void KtEdDrag::setRubberBand(bool on, int)
{
    // Takes effect at the next acquire call, when the request flags are prepared; the second
    // argument is ignored.
    m_rubberBand = on;
}

int KtEdDrag::drag()
{
    m_accepted = false;
    // Only the base point flag is cleared, so controls for null answers or 3D points set before
    // drag() remain in force, which is not so for the jig.
    jigClearFlags(m_requester, TavoAcquireInput::kUseBasePoint);
    (void)m_requester.setCursor(kJigDragCursor);
    KtDbDatabase *db = jigWorkingDatabase();
    std::vector<KtGiDrawable *> shown;
    if (m_multipleEntities) {
        const KtArray<KtDbEntity *> list = entities();
        // Several entities need both a database and a non-empty list, and are refused before the
        // dragger is touched.
        if (!db || list.isEmpty())
            return -4;
        if (jigInitDragger(m_pDragger, this, &KtEdDrag::samplerCB, &KtEdDrag::updaterCB,
                           &KtEdDrag::customRegenCB)
            != 0)
            return -4;
        for (int i = 0; i < list.length(); ++i) {
            // Null entries are skipped, so the list may have gaps; a list of nothing but nulls
            // ends in the shown.empty() branch.
            if (!list[i])
                continue;
            jigApplyEntityDefaults(list[i], db);
            shown.push_back(list[i]);
        }
        if (shown.empty()) {
            // The dragger keeps nothing of a drag that never ran.
            m_pDragger->reset();
            return -4;
        }
    } else {
        // A single entity is optional here: without one, or without a database, the drag still
        // runs on its callbacks, and without an entity nothing is displayed.
        KtDbEntity *ent = entity();
        if (db && ent)
            jigApplyEntityDefaults(ent, db);
        if (jigInitDragger(m_pDragger, this, &KtEdDrag::samplerCB, &KtEdDrag::updaterCB,
                           &KtEdDrag::customRegenCB)
            != 0)
            return -4;
        if (ent)
            shown.push_back(ent);
    }
    jigRemoveShown(m_pGraphics, m_shortGiDrawable);
    // The interrupter goes along with the drawables, which is how jigSampler() later learns that
    // their drawing was stopped.
    if (!shown.empty())
        m_shortGiDrawable = jigShow(m_pGraphics, shown, &m_interrupter);
    const int status = m_pDragger->drag();
    jigRemoveShown(m_pGraphics, m_shortGiDrawable);
    if (m_pGraphics)
        m_pGraphics->repairScreenRectC(nullptr);
    // Read after the drag has ended, because m_accepted is set by the sampler callback while it
    // runs.
    return jigMapDragStatus(status, m_accepted);
}

// KtEdImpInputPointMonitor

KtEdImpInputPointMonitor::~KtEdImpInputPointMonitor() = default;

Tavo::ErrorStatus KtEdImpInputPointMonitor::monitorInputPoint(
        bool &, const wchar_t *&, KtGiViewportDraw *, KtApDocument *, bool, int,
        const KtGePoint3d &, const KtGePoint3d &, const KtGePoint3d &, const KtGePoint3d &,
        const KtGePoint3d &, unsigned, const KtArray<KtDbCustomOsnapMode *> &, unsigned,
        const KtArray<KtDbCustomOsnapMode *> &, const KtArray<KtDbObjectId> &,
        const KtArray<KtArray<KtDbObjectId>> &, const KtArray<std::int64_t> &,
        const KtArray<KtDbObjectId> &, const KtArray<KtArray<KtDbObjectId>> &,
        const KtArray<std::int64_t> &, const KtArray<KtGeCurve3d *> &, const KtGePoint3d &,
        const wchar_t *)
{
    // The arguments are unused and the two reference outputs stay as the caller set them; a
    // monitor with real work to do overrides this.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus
KtEdImpInputPointMonitor::excludeFromOsnapCalculation(const KtArray<KtDbObjectId> &, std::int64_t)
{
    // Reports success without recording anything about the ids.
    return Tavo::eOk;
}
