// The point requests of the input requester and the geometry they share.

#include "KtDbDatabase.h"
#include "KtDbHeaderVar.h"
#include "KtEdInputPointManager.h"
#include "KtGeLine3d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtString.h"
#include "PvMorvaResource.h"
#include "PvSysvarStateAccessors.h"
#include "TavoAcquireInput.h"
#include "TavoAutoSnapManager.h"
#include "TavoCmdKeywordList.h"
#include "TavoCoreUserInteractionCtx.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoDocDataContext.h"
#include "TavoFlatUtil.h"
#include "TavoGraphics.h"
#include "TavoOSnapManager.h"
#include "TavoPromptStatus.h"
#include "TavoResourceManager.h"
#include "TavoRtCodes.h"
#include "TavoUserInteraction.h"
#include "TavoViewport.h"

#include <cmath>
#include <cwchar>
#include <cwctype>
#include <utility>

namespace {

constexpr double kPointPi = 3.14159265358979323846;
// A typed distance within this of zero counts as zero.
constexpr double kPointZeroDistance = 1e-6;
// A bit that is ORed into the pointer kind, so it is tested with &; kPointPress is compared as the
// whole value instead.
constexpr std::uint32_t kPointTypedMark = TavoUserInteraction::kTypedPointKind;
constexpr std::uint32_t kPointPress = 2;

// Refused points and texts: the ids of the main string module.
constexpr unsigned kPointIdPositiveNonZero = 2413; // "Value needs to be positive and non-zero."
constexpr unsigned kPointIdNonZero = 2414;         // "Value needs to be non-zero."
constexpr unsigned kPointIdNonNegative = 2415;     // "Value needs to be non-negative."
constexpr unsigned kPointIdKeywordOrPoint = 2416;  // "Please input a keyword or a point!"
constexpr unsigned kPointIdPoint = 2417;           // "Please input a point!"
constexpr unsigned kPointIdOutsideLimits = 2418;
constexpr unsigned kPointIdInvalid2d = 2440;    // "Invalid 2D point"
constexpr unsigned kPointId2dOrKeyword = 2445;  // "Please input a 2D point or a keyword."
constexpr unsigned kPointIdTrackPrompt = 2031;  // "Specify the temporary tracking point:"
constexpr unsigned kPointIdTrackKeyword = 2032; // "\nRequire a point or keyword.\n"
constexpr unsigned kPointIdTrackPoint = 2033;   // "\nRequire a point.\n"

// Matches TT in either case with at most one leading underscore, so "tt" and "_TT" pass and "__tt"
// does not. The && chain stops at the terminator, so an empty or one-letter text is not read past
// its end.
bool pointIsTT(const wchar_t *text)
{
    if (!text)
        return false;
    if (text[0] == L'_')
        ++text;
    return std::towupper(text[0]) == L'T' && std::towupper(text[1]) == L'T' && text[2] == L'\0';
}

// Reads three doubles, so a caller with a 2D point must still pass an array of three.
KtGePoint3d pointOf(const double *p)
{
    return KtGePoint3d(p[0], p[1], p[2]);
}

// The point in the ctx's request, copied into the caller's three doubles.
void pointCopy(const KtGePoint3d &from, double *to, bool withZ)
{
    to[0] = from.x;
    to[1] = from.y;
    if (withZ)
        to[2] = from.z;
}

} // namespace

TavoViewport *TavoAcquireInput::pointActiveViewport() const
{
    TavoGraphics *view = graphics();
    return view ? view->activeTavoViewport() : nullptr;
}

double TavoAcquireInput::pointAngbase() const
{
    TavoDocDataContext *data = m_docContext ? m_docContext->tavoDocDataContext() : nullptr;
    const KtDbHeaderVar *header = data ? data->headerVar() : nullptr;
    return header ? header->angbase() : 0.0;
}

// m_baseAngle is kept without the drawing's ANGBASE, which is added on each call. With a base
// angle of 90 degrees and ANGBASE at 45 degrees, the direction used is 135 degrees, in radians.
double TavoAcquireInput::baseAngle() const
{
    return normalizeAngle(m_baseAngle + pointAngbase());
}

// Gives the point that typed lengths and angles are measured from, in the current UCS. The base
// point wins over the last point; both are held in world coordinates, hence the conversion at the
// end. On false the output is left as it was.
bool TavoAcquireInput::pointReference(KtGePoint3d &reference) const
{
    double world[3] = {0.0, 0.0, 0.0};
    if (m_ctxFlags & kUseBasePoint) {
        world[0] = m_basePoint.x;
        world[1] = m_basePoint.y;
        world[2] = m_basePoint.z;
    } else if (!getLastPoint(world)) {
        return false;
    }
    TavoViewport *viewport = pointActiveViewport();
    if (!viewport)
        return false;
    reference = viewport->wcs2ucs(pointOf(world));
    return true;
}

// Takes a UCS point and stores it in world coordinates, the form that pointReference expects back
// from getLastPoint. Without document data or an active viewport nothing is stored.
void TavoAcquireInput::pointSetLastPoint(const KtGePoint3d &ucs)
{
    TavoDocData *data = m_docContext ? ktedDocDataByDocContext(m_docContext) : nullptr;
    TavoViewport *viewport = pointActiveViewport();
    if (data && viewport)
        data->_currentLastX().lastPoint = viewport->ucs2wcs(ucs);
}

// Moves from the reference towards the given UCS point by the length. From (1,1,0) towards (4,5,0)
// the unit direction is (0.6,0.8,0), so length 10 gives (7,9,0), and a negative length goes the
// opposite way: -5 gives (-2,-3,0).
bool TavoAcquireInput::calculatePointByLength(double length, const double *toward, double *out,
                                              bool updateLast)
{
    KtGePoint3d reference;
    if (!toward || !out || !pointReference(reference))
        return false;
    KtGeVector3d direction = pointOf(toward) - reference;
    // Coincident points give no direction to normalize. The reference is still written to out
    // before the failure is returned, and pointTypedText passes it on to the user interaction.
    if (direction.x == 0.0 && direction.y == 0.0 && direction.z == 0.0) {
        pointCopy(reference, out, true);
        return false;
    }
    direction.normalize();
    const KtGePoint3d result = reference + direction * length;
    pointCopy(result, out, true);
    if (!(m_ctxFlags & kKeepLastValues) && updateLast)
        pointSetLastPoint(result);
    return true;
}

// Ignores the cursor: the direction comes from baseAngle() alone. With reference (2,3), a
// resulting angle of 90 degrees and length 5, the answer is (2,8). The reference's z survives only
// when 3D points are accepted.
bool TavoAcquireInput::calculatePointByBaseAngleAndLength(double length, double *out,
                                                          bool updateLast)
{
    KtGePoint3d reference;
    if (!out || !pointReference(reference))
        return false;
    const double angle = baseAngle();
    const KtGePoint3d result(reference.x + length * std::cos(angle),
                             reference.y + length * std::sin(angle),
                             (m_ctxFlags & kAccept3dPoint) ? reference.z : 0.0);
    pointCopy(result, out, true);
    if (!(m_ctxFlags & kKeepLastValues) && updateLast)
        pointSetLastPoint(result);
    return true;
}

// Drops the point perpendicularly onto the line through the reference at the base angle. With
// reference (0,0) and 45 degrees, the point (4,0) becomes (2,2). Needs both line members to exist,
// and overwrites them on each call.
bool TavoAcquireInput::calculatePointByBaseAngle(const double *point, double *out, bool updateLast)
{
    KtGePoint3d reference;
    if (!point || !out || !pointReference(reference) || !m_baseAngleLine || !m_probeLine)
        return false;
    const double angle = baseAngle();
    KtGeVector3d along = KtGeVector3d::kXAxis;
    along.rotateBy(angle, KtGeVector3d::kZAxis);
    KtGeVector3d across = KtGeVector3d::kXAxis;
    across.rotateBy(normalizeAngle(angle + kPointPi / 2), KtGeVector3d::kZAxis);
    // Both lines are laid at z 0 so that they share a plane and can meet whatever the heights of
    // the two points. The point's own z is put back into the result afterwards.
    m_baseAngleLine->set(KtGePoint3d(reference.x, reference.y, 0.0), along);
    m_probeLine->set(KtGePoint3d(point[0], point[1], 0.0), across);
    KtGePoint3d crossing;
    KtGePoint3d result(point[0], point[1], point[2]);
    if (m_baseAngleLine->intersectWith(*m_probeLine, crossing))
        result.set(crossing.x, crossing.y, point[2]);
    // Only x and y are written; out[2] keeps what the caller put there.
    out[0] = result.x;
    out[1] = result.y;
    if (!(m_ctxFlags & kKeepLastValues) && updateLast)
        pointSetLastPoint(result);
    return true;
}

// Takes a UCS point and tests it in world coordinates against the limits of model or paper space.
// When there is nothing to check against, or limits checking is off, the point passes; it fails
// without a test only when no viewport can convert it.
bool TavoAcquireInput::isPointInLimits(const KtGePoint3d &point, ITavoViewport *viewport) const
{
    TavoGraphics *view = graphics();
    KtGsView *active = view ? view->activeGsView() : nullptr;
    if (!m_docContext || !active)
        return true;
    const int space = view->viewingSpaceId(active);
    if (space == -1)
        return true;
    TavoDocDataContext *data = m_docContext->tavoDocDataContext();
    const KtDbHeaderVar *header = data ? data->headerVar() : nullptr;
    if (!header)
        return true;
    const bool paper = space == 1;
    if (!(paper ? header->plimcheck() : header->limcheck()))
        return true;
    const ITavoViewport *convert = viewport ? viewport : view->viewportOfView(active);
    if (!convert)
        convert = view->activeTavoViewport();
    if (!convert)
        return false;
    const KtGePoint3d world = convert->ucs2wcs(point);
    const KtGePoint2d low = paper ? header->plimmin() : header->limmin();
    const KtGePoint2d high = paper ? header->plimmax() : header->limmax();
    // The borders belong to the limits and z plays no part: with limits (0,0) to (12,9), the point
    // (12,9) passes and (12.1,9) does not.
    return low.x <= world.x && world.x <= high.x && low.y <= world.y && world.y <= high.y;
}

void TavoAcquireInput::pointReport(bool reprompt, unsigned id)
{
    // The form without arguments, named apart from its variadic sibling.
    void (TavoAcquireInput::*report)(bool, unsigned) = &TavoAcquireInput::badInput;
    (this->*report)(reprompt, id);
}

void TavoAcquireInput::pointClearSnapContexts()
{
    TavoGraphics *view = graphics();
    if (!view)
        return;
    if (ITavoOSnapManager *osnap = view->osnapManager())
        osnap->clearOsnapContext();
    if (ITavoAutoSnapManager *tracking = view->autoSnapManager())
        tracking->clearAllContexData();
}

// Chooses the message for an answer that cannot be used. A custom message wins over the others;
// keywordForm selects the wording that does not mention 2D, whatever kAccept3dPoint says.
void TavoAcquireInput::pointReportRefused(bool keywordForm)
{
    if (m_ctxFlags & kCustomInvalidMessage) {
        badInput(true, m_invalidInputMessage.c_str());
        return;
    }
    const bool keywords = (m_ctxFlags & kKeywords) != 0;
    const bool z = (m_ctxFlags & kAccept3dPoint) != 0;
    if (keywordForm) {
        pointReport(true, keywords ? kPointIdKeywordOrPoint : kPointIdPoint);
        return;
    }
    if (keywords)
        pointReport(true, z ? kPointIdKeywordOrPoint : kPointId2dOrKeyword);
    else
        pointReport(true, z ? kPointIdPoint : kPointIdInvalid2d);
}

// Runs _getPoint inside a request frame, with callbacks that tell the input point manager of the
// begin and the end of the request.
int TavoAcquireInput::getPoint(double *point)
{
    if (!point)
        return Tavo::RTFAILED;
    RequestFrame frame;
    frame.kind = kPointRequest;
    frame.acquireType = 1;
    frame.isGetPoint = true;
    const bool z = (m_ctxFlags & kAccept3dPoint) != 0;
    frame.begin = [](KtEdInputPointManager *manager, const KtGePoint3d *base, const wchar_t *prompt,
                     unsigned controls, const wchar_t *keywords) {
        if (auto *imp = dynamic_cast<KtEdImpInputPointManager *>(manager))
            imp->notifyBeginGetPoint(base, prompt, int(controls), keywords);
    };
    // The point is captured as a pointer, so the coordinates are read when the callback runs, not
    // when it is built. The z choice is captured as a value and stays as it was at the start.
    frame.end = [point, z](KtEdInputPointManager *manager, int status, const wchar_t *keyword) {
        if (auto *imp = dynamic_cast<KtEdImpInputPointManager *>(manager))
            imp->notifyEndGetPoint(Tavo::PromptStatus(status),
                                   KtGePoint3d(point[0], point[1], z ? point[2] : 0.0), keyword);
    };
    return runRequestFrame(frame, [this, point](TavoCoreUserInteractionCtx &context) {
        return _getPoint(point, &context);
    });
}

// Asks the user interaction until an answer stands. A point outside the limits and a typed text
// that pointTypedText refuses both lead to another round; other results end the loop. Once inside
// the loop, leave it with break, not return, so that the RT flag is put back.
int TavoAcquireInput::_getPoint(double *point, ITavoCoreUIOContext *ctx)
{
    TavoUserInteraction *ui = userInteraction();
    if (!ctx || !point || !ui)
        return Tavo::RTFAILED;
    TavoAppResourceScope resources;
    // Remembers whether the flag was already there, because only a flag added here may be removed
    // at the end.
    const bool hadText = ctx->hasRTFlag(0x2);
    if (!hadText)
        (void)ctx->addRTFlag(0x2);
    if (m_ctxFlags & kJigOrtho)
        (void)ctx->enableJigOrthoMode(true);
    const bool z = (m_ctxFlags & kAccept3dPoint) != 0;
    KtEdImpInputPointManager *manager =
            dynamic_cast<KtEdImpInputPointManager *>(inputPointManager());
    int result = Tavo::RTFAILED;
    for (;;) {
        result = ui->getPoint(point, ctx);
        // The line feed that stands for a point a program handed over answers with that point,
        // given in world coordinates; the request answers in the current UCS, as typed points.
        // A string request has no use for it.
        KtGePoint3d given;
        // takePendingPoint stands first in the condition, so it runs after each ui->getPoint, even
        // when the result or the acquire type then rules the point out.
        if (ui->takePendingPoint(TavoUserInteraction::kProgramPointEvent, given)
            && (result == Tavo::RTNORMAL || result == Tavo::RTNONE)
            && ctx->getAcquireType() != TavoCoreUserInteractionCtx::kAcquireString) {
            const TavoViewport *viewport = pointActiveViewport();
            KtGePoint3d ucs = viewport ? viewport->wcs2ucs(std::as_const(given)) : given;
            if (!z)
                ucs.z = 0.0;
            pointCopy(ucs, point, true);
            ui->setPoint(ucs);
            // The mark sends the point down the typed path below, where it is tested against the
            // limits if kCheckLimits is set.
            ui->setPointerKind(ui->pointerKind() | kPointTypedMark);
            ui->updateRubberBand(ucs);
            // An RTNONE must become RTNORMAL before the next test, which would otherwise end the
            // request as an empty answer.
            result = Tavo::RTNORMAL;
        }
        if (result == Tavo::RTNONE || result == Tavo::RTCANCELLED) {
            pointClearSnapContexts();
            break;
        }
        // What was picked lives in the request's context; it is copied into this object so that it
        // can be read after the request.
        if (result == Tavo::RTENAME) {
            if (auto *request = dynamic_cast<TavoCoreUserInteractionCtx *>(ctx))
                setPicked(request->pickedEntity(), request->pickedFlags(), request->pickedPoint());
            break;
        }
        if (result == Tavo::RTPICKS) {
            if (auto *request = dynamic_cast<TavoCoreUserInteractionCtx *>(ctx))
                m_pickedSelectionSet = request->selectionSet();
            break;
        }
        if (result == Tavo::RTNORMAL) {
            // A point changed by a filter replaces the answer in both the caller's array and the
            // user interaction. This comes before the limits test, so the changed point is the one
            // tested.
            if (manager && manager->currentPointFilter() && manager->isPointChanged()) {
                KtGePoint3d changed = manager->getUcsNewPoint();
                if (!z)
                    changed.z = 0.0;
                pointCopy(changed, point, true);
                ui->setPoint(changed);
            }
            const std::uint32_t kind = ui->pointerKind();
            const bool press = kind == kPointPress;
            const bool typed = (kind & kPointTypedMark) != 0;
            // A tracking clone runs nested inside another request, so its press leaves the snap
            // and tracking contexts for that outer request.
            if (press && !m_isTrackingClone)
                pointClearSnapContexts();
            if (press || (typed && (m_ctxFlags & kCheckLimits))) {
                if (typed && !m_isTrackingClone)
                    pointClearSnapContexts();
                const KtGePoint3d tested(point[0], point[1], z ? point[2] : 0.0);
                // _updateLastX runs only once the point is accepted, so a point refused by the
                // limits leaves the last values alone.
                if (!(m_ctxFlags & kCheckLimits) || isPointInLimits(tested)) {
                    _updateLastX();
                    break;
                }
                pointReport(true, kPointIdOutsideLimits);
                continue;
            }
            // Reached by typed points when limits are not checked and by points that are neither
            // pressed nor typed; they are taken without a limits test.
            _updateLastX();
            break;
        }
        if (result != Tavo::RTSTRING)
            break;
        const int typedResult = pointTypedText(point, ctx);
        if (typedResult == kPointAskAgain)
            continue;
        result = typedResult;
        break;
    }
    if (!hadText)
        (void)ctx->removeRTFlag(0x2);
    return result;
}

// Reads the typed text in a fixed order: keyword, TT, direct distance, held keyword, free text,
// refusal. Returns a status for the request, or kPointAskAgain after TT or a reported refusal.
int TavoAcquireInput::pointTypedText(double *point, ITavoCoreUIOContext *ctx)
{
    TavoUserInteraction *ui = userInteraction();
    if (!ui->getInputString(m_textBuffer, kTextBufferSize))
        return Tavo::RTFAILED;
    // A matched keyword that waits for the distance reading to be tried first; -1 means none.
    int heldKeyword = -1;
    if ((m_ctxFlags & kKeywords) && m_keywordList) {
        const int index = m_keywordList->GetKeyWordIndex(m_textBuffer, this);
        if (index != -1) {
            pointClearSnapContexts();
            if (index == Tavo::RTCANCELLED)
                return Tavo::RTCANCELLED;
            // With kDistanceBeforeKeyword alone, a keyword is held back so that a number can win.
            // If "2" is also a keyword, typing 2 gives a distance of 2, and the keyword is
            // returned only if no point can be worked out. With kNoDirectDistance also set, the
            // keyword is returned at once.
            if ((m_ctxFlags & (kDistanceBeforeKeyword | kNoDirectDistance))
                != kDistanceBeforeKeyword)
                return index;
            heldKeyword = index;
        }
    }
    short cmdActive = 0;
    (void)ktGetCMDACTIVE(RTSHORT, nullptr, &cmdActive);
    // TT starts a temporary tracking point only while a command is active. A matching keyword
    // takes precedence, and a tracking clone is excluded so that tracking requests do not nest.
    if (cmdActive != 0 && !m_isTrackingClone && heldKeyword == -1 && pointIsTT(m_textBuffer)) {
        _addTTPoint(ctx);
        ui->reprompt();
        return kPointAskAgain;
    }
    // The distance reading is skipped only when kNoDirectDistance is set without
    // kDistanceBeforeKeyword.
    if ((m_ctxFlags & (kDistanceBeforeKeyword | kNoDirectDistance)) != kNoDirectDistance) {
        double value[3] = {0.0, 0.0, 0.0};
        const int length = int(std::wcslen(m_textBuffer));
        if (TavoUserInteraction::string2Value(m_textBuffer, length, value)
            == TavoUserInteraction::kTypedNumber) {
            const double d = value[0];
            // Anything from -1e-6 to 1e-6 counts as zero, so 0.0000005 is refused under kNoZero. A
            // refusal here asks again at once, even if a keyword is being held.
            const bool zero = !(d > kPointZeroDistance) && !(d < -kPointZeroDistance);
            if (zero && (m_ctxFlags & kNoZero)) {
                pointReport(true,
                            (m_ctxFlags & kNoNegative) ? kPointIdPositiveNonZero : kPointIdNonZero);
                return kPointAskAgain;
            }
            // No tolerance here: with kNoNegative alone, -5 and -0.0000005 are both refused with
            // the non-negative message, while 0 goes on.
            if (d < 0.0 && (m_ctxFlags & kNoNegative)) {
                pointReport(true,
                            (m_ctxFlags & kNoZero) ? kPointIdPositiveNonZero : kPointIdNonNegative);
                return kPointAskAgain;
            }
            bool accepted = false;
            if (m_ctxFlags & kBaseAngle) {
                if (calculatePointByBaseAngleAndLength(d, point, true)) {
                    // Only x and y follow the computed point; the user interaction keeps its own
                    // z.
                    KtGePoint3d moved = ui->point();
                    moved.x = point[0];
                    moved.y = point[1];
                    ui->setPoint(moved);
                    accepted = true;
                }
            } else {
                // The answer starts at the cursor; the typed length then moves it.
                const KtGePoint3d cursor = ui->point();
                const double toward[3] = {cursor.x, cursor.y, cursor.z};
                pointCopy(cursor, point, true);
                if (calculatePointByLength(d, toward, point, true)) {
                    KtEdImpInputPointManager *manager =
                            dynamic_cast<KtEdImpInputPointManager *>(inputPointManager());
                    if (manager && manager->currentPointFilter() && manager->isPointChanged()) {
                        KtGePoint3d changed = manager->getUcsNewPoint();
                        if (!(m_ctxFlags & kAccept3dPoint))
                            changed.z = 0.0;
                        pointCopy(changed, point, true);
                    }
                    ui->setPoint(pointOf(point));
                    accepted = true;
                } else {
                    // No point could be computed. The array now holds the reference if the cursor
                    // lay on it, or the cursor if there was no reference; the text then goes on to
                    // the held keyword, free text or refusal.
                    ui->setPoint(pointOf(point));
                }
            }
            if (accepted) {
                // Stores the length as typed, sign included, unless the request must leave the
                // last values alone.
                if (!(m_ctxFlags & kKeepLastValues)) {
                    if (TavoDocData *data = ktedDocDataByDocContext(m_docContext))
                        data->_currentLastX().pointInputValue = d;
                }
                ui->updateRubberBand(ui->point());
                ui->setPointerKind(ui->pointerKind() | kPointTypedMark);
                return Tavo::RTNORMAL;
            }
        }
    }
    if (heldKeyword != -1)
        return heldKeyword;
    // The text stays in the user interaction's input buffer, from which _getPointLA fetches it
    // again to look for an angle.
    if (m_ctxFlags & kAcceptText)
        return Tavo::RTSTRING;
    pointReportRefused(false);
    return kPointAskAgain;
}

// _getPointLA refuses to run without a base point, so when the caller has set none the last point
// serves for this one request and is reset afterwards. A base point set by the caller is left in
// place.
int TavoAcquireInput::getPointLA(double *point)
{
    if (!point)
        return Tavo::RTFAILED;
    const bool setHere = !(m_ctxFlags & kUseBasePoint);
    if (setHere) {
        // The result is ignored: if there is no last point and nothing is written, the world
        // origin is the base.
        double last[3] = {0.0, 0.0, 0.0};
        (void)getLastPoint(last);
        setWCSBasePoint(last);
    }
    const int status = pointRunLA(point);
    if (setHere)
        resetBasePoint();
    return status;
}

// The base is given in UCS coordinates. Unlike the overload without a base, this one does not call
// resetBasePoint afterwards.
int TavoAcquireInput::getPointLA(const double *base, double *point)
{
    if (!base || !point)
        return Tavo::RTFAILED;
    double ucs[3] = {base[0], base[1], base[2]};
    if (setUCSBasePoint(ucs) != Tavo::RTNORMAL)
        return Tavo::RTFAILED;
    return pointRunLA(point);
}

int TavoAcquireInput::pointRunLA(double *point)
{
    RequestFrame frame;
    frame.kind = kPointRequest;
    // RT 0x2 comes with keywords as well as with text here.
    frame.isGetPoint = false;
    const int status = runRequestFrame(frame, [this, point](TavoCoreUserInteractionCtx &context) {
        return _getPointLA(point, &context);
    });
    return status;
}

// A point request that also understands a typed angle. The angle fixes the direction and the loop
// asks again, so with a base of (2,3) and ANGBASE 0, typing an angle of 90 and then the length 5
// gives (2,8). Flags and graphics update are put back on the way out.
int TavoAcquireInput::_getPointLA(double *point, ITavoCoreUIOContext *ctx)
{
    if (!ctx || !point)
        return Tavo::RTFAILED;
    TavoUserInteraction *ui = userInteraction();
    if (!ui)
        return Tavo::RTFAILED;
    TavoGraphics *startGraphics = graphics();
    const bool graphicsUpdate = ctx->doGraphicsUpdate();
    if ((m_ctxFlags & kBaseAngle) && startGraphics)
        ctx->setDoGraphicsUpdate(false);
    if (!(m_ctxFlags & kUseBasePoint)) {
        ctx->setDoGraphicsUpdate(graphicsUpdate);
        return Tavo::RTFAILED;
    }
    const unsigned entry = m_ctxFlags;
    // Text is switched on for the request so that _getPoint hands back what it cannot read as a
    // keyword or distance. callerText remembers whether the caller wanted text, which decides what
    // happens to text that is not an angle.
    const bool callerText = (m_ctxFlags & kAcceptText) != 0;
    m_ctxFlags |= kAcceptText;
    const bool hadRT = ctx->hasRTFlag(0x2);
    if (!hadRT)
        (void)ctx->addRTFlag(0x2);
    if (m_ctxFlags & kBaseAngle)
        ctx->setNoOrtho();
    // What the request leaves of kBaseAngle: a typed angle sets it, an answer clears it.
    bool keepBaseAngle = (entry & kBaseAngle) != 0;
    TavoGraphics *knownGraphics = startGraphics;
    int result = Tavo::RTFAILED;
    for (;;) {
        result = _getPoint(point, ctx);
        if (result == Tavo::RTNORMAL) {
            const std::uint32_t kind = ui->pointerKind();
            const bool adjusted = (ui->snapResult() & 0x7u) != 0;
            // Typed points, and points with any of the low three bits of snapResult set, are taken
            // as they are. Others are projected onto the base angle line.
            if ((m_ctxFlags & kBaseAngle) && !(kind & kPointTypedMark) && !adjusted) {
                double projected[3] = {point[0], point[1], point[2]};
                if (calculatePointByBaseAngle(point, projected, false)) {
                    point[0] = projected[0];
                    point[1] = projected[1];
                    KtGePoint3d moved = ui->point();
                    moved.x = projected[0];
                    moved.y = projected[1];
                    ui->setPoint(moved);
                    ui->updateRubberBand(moved);
                    if (TavoGraphics *view = graphics())
                        view->repairScreenRectC(nullptr);
                }
                // _getPoint already ran _updateLastX, but before the projection moved the point,
                // so a press runs it once more.
                if (kind == kPointPress)
                    _updateLastX();
            }
            keepBaseAngle = false;
            break;
        }
        if (result != Tavo::RTSTRING) {
            keepBaseAngle = false;
            break;
        }
        if (!ui->getInputString(m_textBuffer, kTextBufferSize)) {
            keepBaseAngle = false;
            result = Tavo::RTFAILED;
            break;
        }
        double value[3] = {0.0, 0.0, 0.0};
        const int parsed = TavoUserInteraction::string2Value(m_textBuffer,
                                                             int(std::wcslen(m_textBuffer)), value);
        if (parsed == TavoUserInteraction::kTypedAngle) {
            // The typed value is in degrees and the member in radians: 90 becomes about 1.5708.
            // ANGBASE is not included, as baseAngle() adds it. A later angle replaces an earlier
            // one.
            m_baseAngle = normalizeAngle(value[0] * kPointPi / 180.0);
            m_ctxFlags |= kBaseAngle;
            keepBaseAngle = true;
            ctx->setNoOrtho();
            TavoGraphics *now = graphics();
            // Graphics updates are switched off when the graphics object is not the one last seen,
            // which can happen if it changed while the request was waiting.
            if (now != knownGraphics) {
                ctx->setDoGraphicsUpdate(false);
                knownGraphics = now;
            }
            continue;
        }
        // Text that is not an angle goes to a caller that asked for it. A base angle in force
        // survives this, unless the text was invalid.
        if (callerText) {
            if (parsed == TavoUserInteraction::kTypedInvalid)
                keepBaseAngle = false;
            result = Tavo::RTSTRING;
            break;
        }
        pointReportRefused(parsed == TavoUserInteraction::kTypedInvalid);
    }
    if (!hadRT)
        (void)ctx->removeRTFlag(0x2);
    // Starts from the flags on entry, which drops the kAcceptText added above unless the caller
    // had it, and changes only kBaseAngle. An angle followed by a point therefore leaves the bit
    // clear, while an angle followed by text for the caller leaves it set.
    unsigned restored = entry;
    if (keepBaseAngle)
        restored |= kBaseAngle;
    else
        restored &= ~kBaseAngle;
    restoreCtxFlags(restored);
    ctx->setDoGraphicsUpdate(graphicsUpdate);
    return result;
}

// Asks for a tracking point and hands it to the tracking manager in both world and UCS
// coordinates. If the nested request ends with anything but a point, nothing is added.
void TavoAcquireInput::_addTTPoint(ITavoCoreUIOContext *ctx)
{
    TavoGraphics *view = graphics();
    ITavoAutoSnapManager *tracking = view ? view->autoSnapManager() : nullptr;
    if (!tracking)
        return;
    double point[3] = {0.0, 0.0, 0.0};
    if (_getTemporaryTrackPoint(point, ctx) != Tavo::RTNORMAL)
        return;
    const KtGePoint3d ucs = pointOf(point);
    const ITavoViewport *viewport = ctx ? ctx->tavoViewport() : nullptr;
    if (!viewport)
        viewport = view->activeTavoViewport();
    if (!viewport)
        return;
    (void)tracking->addTemporaryTrackPoint(viewport->ucs2wcs(ucs), ucs);
    if (!(m_ctxFlags & kUseBasePoint))
        view->invalidate(1, true, true);
}

// Runs a nested point request on a clone, so the changed flags, cursor and picks do not touch the
// request that is still open. The clone is owned here and deleted at the end, so the loop must be
// left with break.
int TavoAcquireInput::_getTemporaryTrackPoint(double *point, ITavoCoreUIOContext *)
{
    TavoGraphics *view = graphics();
    TavoUserInteraction *ui = userInteraction();
    if (!view || !ui || !point)
        return Tavo::RTFAILED;
    TavoAcquireInput *clone = _cloneAIContext();
    clone->setTrackingClone(true);
    unsigned flags = clone->ctxFlags();
    flags &= ~(kNoGraphicsUpdate | kPassRTFlag20 | kBaseAngle);
    // kKeepLastValues keeps a typed distance in the nested request from replacing the last point
    // and the last distance, which the outer request may still measure from.
    flags |= kKeepLastValues | kAnyBlankEnds | kAcceptText | kAcceptNull;
    clone->setCtxFlags(flags);
    const bool hasBase = (m_ctxFlags & kUseBasePoint) != 0;
    if (hasBase)
        clone->setWCSBasePoint(m_basePoint);
    (void)clone->setCursor(6);
    ui->clearInputBuf();
    // Only a bypass switched on here is switched off again; one already in force stays.
    const bool bypassedHere = !view->isShortTermGiDrawableBypassed();
    if (bypassedHere)
        view->bypassShortTermGiDrawable(true);
    view->repairScreenRectC(nullptr);
    const KtString text = pvGetMorvaResourceString(kPointIdTrackPrompt);
    (void)ktutPrintf(L"%s", text.kwszPtr());
    int status = Tavo::RTFAILED;
    for (;;) {
        // With a base point the clone uses getPointLA, so an angle can be typed for the tracking
        // point too.
        status = hasBase ? clone->getPointLA(point) : clone->getPoint(point);
        if (status == Tavo::RTKWORD) {
            clone->pointReport(false, (clone->ctxFlags() & kKeywords) ? kPointIdTrackKeyword
                                                                      : kPointIdTrackPoint);
            continue;
        }
        if (status == Tavo::RTNORMAL) {
            const std::uint32_t kind = ui->pointerKind();
            // Only a pressed or typed point ends the request; a normal result of another kind asks
            // again.
            if (kind == kPointPress || (kind & kPointTypedMark))
                break;
            continue;
        }
        break;
    }
    clone->setCtxFlags(m_ctxFlags | kAnyBlankEnds | kInitialBlankEnds);
    // The nested request worked with the same user interaction, so the rubber band is given the
    // outer request's base point again.
    if (hasBase)
        ui->rubberBand().setBasePoint(m_basePoint);
    if (bypassedHere)
        view->bypassShortTermGiDrawable(false);
    view->repairScreenRectC(nullptr);
    delete clone;
    return status;
}
