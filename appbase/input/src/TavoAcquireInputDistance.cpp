// The requests of a length, a direction or a pair of factors: distances, angles, scale factors
// and X/Y offsets.

#include "KtDbHeaderVar.h"
#include "KtEdInputPointManager.h"
#include "PvMorvaResource.h"
#include "TavoAcquireInput.h"
#include "TavoCommandGlobal.h"
#include "TavoCoreUserInteractionCtx.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoDocDataContext.h"
#include "TavoPromptStatus.h"
#include "TavoResourceManager.h"
#include "TavoUserInteraction.h"

#include <cmath>
#include <cwchar>

namespace {

// Distances, factors and angles within this of zero count as zero.
constexpr double kDistanceZeroTol = 1e-6;
// A typed angle of this many degrees or more is refused.
constexpr double kDistanceHugeAngle = 1e10;
// The mark of a point that came from typed text, and the kind of a left-button press.
constexpr unsigned kDistanceTypedMark = 0x10000000;
// Compared as a whole value, unlike the typed mark, which is a single bit added to whatever kind
// is present.
constexpr unsigned kDistancePickKind = 2;
// The request context's flag that makes a completed text line end the request.
constexpr unsigned kDistanceRTText = 0x2;
// The flags a second point or a typed value is asked with.
constexpr unsigned kDistanceRunFlags = TavoAcquireInput::kKeepLastValues
                                       | TavoAcquireInput::kNoDirectDistance
                                       | TavoAcquireInput::kAcceptText;
// The cursor of the opposite corner of the scale and offset requests.
constexpr int kDistanceCornerCursor = 14;
constexpr double kDistancePi = 3.141592653589793;

// The limits are included, so 1e-6 itself counts as zero. NaN fails both comparisons and does not.
bool distanceIsZero(double v)
{
    return v <= kDistanceZeroTol && v >= -kDistanceZeroTol;
}

void distanceSetInputRequested(int requested)
{
    TavoCommandGlobal::getInstance()->setInputRequested(requested);
}

// The translated status the end notifications hand on.
Tavo::PromptStatus distanceTranslated(int status)
{
    // A result from 0 to RTKWORDLAST is the index of a matched keyword; the reactors are told that
    // a keyword came, not which index it had.
    if (status >= 0 && status <= Tavo::RTKWORDLAST)
        return Tavo::RTKWORD;
    switch (status) {
    case Tavo::RTNORMAL:
    case Tavo::RTNONE:
    case Tavo::RTCANCELLED:
    case Tavo::RTKWORD:
        return Tavo::PromptStatus(status);
    case Tavo::RTSTRING:
        return Tavo::RTKWORD;
    // Results that are internal to these requests, such as RTREAL, RTANGLE or RTPICKS, would
    // arrive as a failure, so they have to be turned into RTNORMAL before this call.
    default:
        return Tavo::RTFAILED;
    }
}

KtEdImpInputPointManager *distanceManagerImp(KtEdInputPointManager *manager)
{
    // An unchecked cast: the manager must really be a KtEdImpInputPointManager.
    return static_cast<KtEdImpInputPointManager *>(manager);
}

// Adds RT flag 0x2 to a request context for a scope and takes it off again at its end when it
// was not there before.
class DistanceRTTextScope
{
public:
    // Remembers whether the flag was added here, so a flag the context already carried survives
    // the scope, and nested scopes on one context do not remove each other's flag. A null context
    // is accepted and ignored.
    explicit DistanceRTTextScope(ITavoCoreUIOContext *context)
        : m_context(context), m_added(context && !context->hasRTFlag(kDistanceRTText))
    {
        if (m_added)
            m_context->addRTFlag(kDistanceRTText);
    }

    ~DistanceRTTextScope()
    {
        if (m_added)
            m_context->removeRTFlag(kDistanceRTText);
    }

    // A copy would take the flag off a second time, possibly while an outer scope still needs it.
    DistanceRTTextScope(const DistanceRTTextScope &) = delete;
    DistanceRTTextScope &operator=(const DistanceRTTextScope &) = delete;

private:
    ITavoCoreUIOContext *m_context;
    bool m_added;
};

} // namespace

// Distances -------------------------------------------------------------------------------------

int TavoAcquireInput::getDistance(double &value)
{
    return getDistAndDir(value, nullptr, nullptr, nullptr);
}

int TavoAcquireInput::getDistance(const double *base, double &d)
{
    return getDistAndDir(base, d, nullptr, nullptr, nullptr);
}

// Without a base point the user gives either two points or a typed length.
int TavoAcquireInput::getDistAndDir(double &d, bool *hasDir, double *dir, double *angle)
{
    return distanceRequest(nullptr, d, hasDir, dir, angle);
}

int TavoAcquireInput::getDistAndDir(const double *base, double &d, bool *hasDir, double *dir,
                                    double *angle)
{
    // A null base is refused here because distanceRequest reads null as "ask for the first point
    // too".
    if (!base) {
        m_status = Tavo::RTFAILED;
        return m_status;
    }
    return distanceRequest(base, d, hasDir, dir, angle);
}

// Wraps _getDistance in the request frame and supplies the distance notifications. The base, when
// given, is in UCS.
int TavoAcquireInput::distanceRequest(const double *base, double &d, bool *hasDir, double *dir,
                                      double *angle)
{
    RequestFrame frame;
    frame.kind = kPointRequest;
    frame.acquireType = base ? 0 : 3;
    KtGePoint3d ucsBase;
    if (base)
        ucsBase.set(base[0], base[1], base[2]);
    // The base reaches the requester inside the loop, after this notification. So the caller's
    // point is passed directly, and the base point offered by the frame is ignored.
    frame.begin = [&](KtEdInputPointManager *manager, const KtGePoint3d *, const wchar_t *prompt,
                      unsigned controls, const wchar_t *keywords) {
        distanceManagerImp(manager)->notifyBeginGetDistance(base ? &ucsBase : nullptr, prompt,
                                                            int(controls), keywords);
    };
    // Holds d by reference and so reports the value the loop left in it.
    frame.end = [&](KtEdInputPointManager *manager, int status, const wchar_t *keyword) {
        distanceManagerImp(manager)->notifyEndGetDistance(Tavo::PromptStatus(status), d, keyword);
    };
    return runRequestFrame(frame, [&](TavoCoreUserInteractionCtx &context) {
        // A failure is returned through the frame, so the end notification still follows the
        // begin. The cast gives both returns of the lambda the same type.
        if (base && setUCSBasePoint(base) != Tavo::RTNORMAL)
            return int(Tavo::RTFAILED);
        return _getDistance(&context, d, hasDir, dir, angle);
    });
}

// Points into the document's data, or is null without it; the setters below then do nothing.
TavoLastInput *TavoAcquireInput::distanceLastX() const
{
    TavoDocDataContext *data = m_docContext ? m_docContext->tavoDocDataContext() : nullptr;
    TavoDocData *docData = data ? data->docData() : nullptr;
    return docData ? &docData->_currentLastX() : nullptr;
}

void TavoAcquireInput::distanceSetLast(double distance)
{
    if (TavoLastInput *last = distanceLastX())
        last->pointInputValue = distance;
}

// Converts the text just typed and returns its kind, or -1 when no text could be copied. The array
// needs room for three numbers, since the text may be a point. m_textBuffer keeps the text
// afterwards.
int TavoAcquireInput::distanceTypedText(double *value)
{
    if (!distanceCopyText())
        return -1;
    return TavoUserInteraction::string2Value(m_textBuffer, int(std::wcslen(m_textBuffer)), value);
}

void TavoAcquireInput::distanceMarkTyped()
{
    // Adds the bit to the present pointer kind, so that a typed number passes
    // distancePickedOrTyped like a pick and is not taken for a move.
    if (TavoUserInteraction *ui = userInteraction())
        ui->setPointerKind(ui->pointerKind() | kDistanceTypedMark);
}

bool TavoAcquireInput::distancePickedOrTyped() const
{
    const TavoUserInteraction *ui = userInteraction();
    if (!ui)
        return false;
    const unsigned kind = ui->pointerKind();
    return kind == kDistancePickKind || (kind & kDistanceTypedMark) != 0;
}

void TavoAcquireInput::distanceShowPrompt(unsigned id)
{
    // Goes straight to the interaction, so a prompt stored with setPrompt is neither shown nor
    // cleared.
    if (TavoUserInteraction *ui = userInteraction())
        ui->prompt(pvGetMorvaResourceString(id).kwszPtr());
}

// Asks for a point with the begin and end notifications of a point request around loop.
int TavoAcquireInput::distanceNotifiedPoint(double *point, ITavoCoreUIOContext *ctx, bool la)
{
    KtEdInputPointManager *manager = inputPointManager();
    // These notifications are nested: a distance request sends its own begin and end around one
    // pair for each point it asks for.
    if (manager) {
        double base[3];
        KtGePoint3d ucsBase;
        const bool hasBase = getUCSBasePoint(base);
        if (hasBase)
            ucsBase.set(base[0], base[1], base[2]);
        const bool keywords = (m_ctxFlags & kKeywords) != 0;
        distanceManagerImp(manager)->notifyBeginGetPoint(
                hasBase ? &ucsBase : nullptr, getLastPromptFromCmdLine(),
                int(inputControls(m_ctxFlags)),
                keywords ? m_keywordList->GetKeyWordList(kKwListFull) : nullptr);
    }
    const int result = la ? _getPointLA(point, ctx) : _getPoint(point, ctx);
    if (manager) {
        const Tavo::PromptStatus translated = distanceTranslated(result);
        // Without kAccept3dPoint the reactors are given a Z of 0, while the caller's array keeps
        // the value that was read.
        KtGePoint3d at(point[0], point[1], (m_ctxFlags & kAccept3dPoint) ? point[2] : 0.0);
        wchar_t keyword[kKeywordBufferSize] = {};
        distanceManagerImp(manager)->notifyEndGetPoint(translated, at,
                                                       endKeyword(translated, keyword));
    }
    return result;
}

// Takes the first point from the base point or from the user, then loops on the second until an
// answer is accepted. A number typed at either prompt is the whole distance.
int TavoAcquireInput::_getDistance(ITavoCoreUIOContext *ctx, double &d, bool *hasDir, double *dir,
                                   double *angle)
{
    // Cleared first, because a typed number ends the request without a direction and the caller
    // must be able to see that.
    if (hasDir)
        *hasDir = false;
    double first[3] = {0.0, 0.0, 0.0};
    if (m_ctxFlags & kUseBasePoint) {
        if (!getUCSBasePoint(first))
            return Tavo::RTFAILED;
    } else {
        const int r = _getPointForDist(first, ctx);
        // Typing 12.5 at the first prompt gives d = 12.5 at once, and no second point is asked
        // for.
        if (r == Tavo::RTREAL) {
            d = first[0];
            if (!(m_ctxFlags & kKeepLastValues))
                distanceSetLast(d);
            return Tavo::RTNORMAL;
        }
        if (r == Tavo::RTSTRING)
            return (m_ctxFlags & kAcceptText) ? int(Tavo::RTSTRING) : int(Tavo::RTFAILED);
        if (r != Tavo::RTNORMAL)
            return r;
        // The first point becomes the base point, so the rubber band starts there and the next
        // begin notification names it.
        if (setUCSBasePoint(first) != Tavo::RTNORMAL)
            return Tavo::RTFAILED;
        distanceShowPrompt(2034);
    }

    // The first point stays the base point: the flags restored are those of this moment.
    const unsigned entry = m_ctxFlags;
    const bool callerText = (entry & kAcceptText) != 0;
    const bool callerKeep = (entry & kKeepLastValues) != 0;
    // kAcceptText brings a typed number back as text to be read here, and kKeepLastValues leaves
    // the last distance to this method. What the caller itself asked for is therefore taken from
    // entry below, not from m_ctxFlags.
    changeCtxFlags(entry | kDistanceRunFlags);
    DistanceRTTextScope rtText(ctx);

    int result = Tavo::RTFAILED;
    for (;;) {
        // Each round starts again from the first point, so a refused answer leaves nothing behind.
        double second[3] = {first[0], first[1], first[2]};
        const int r = distanceNotifiedPoint(second, ctx, true);
        if (r == Tavo::RTSTRING) {
            double value[3] = {0.0, 0.0, 0.0};
            const int code = distanceTypedText(value);
            if (code < 0) {
                result = Tavo::RTFAILED;
                break;
            }
            if (code == TavoUserInteraction::kTypedNumber) {
                const double v = value[0];
                // A refused value is reported and asked for again; d is not written until a value
                // has passed both tests.
                if (v < 0.0 && (entry & kNoNegative)) {
                    reportId(true, 2421u);
                    continue;
                }
                if (distanceIsZero(v) && (entry & kNoZero)) {
                    reportId(true, 2423u);
                    continue;
                }
                d = v;
                distanceMarkTyped();
                if (!callerKeep)
                    distanceSetLast(v);
                result = Tavo::RTNORMAL;
                break;
            }
            // Text that is not a number is an answer for a caller that set kAcceptText; otherwise
            // it is reported, and the message differs when keywords were on offer.
            if (callerText) {
                result = Tavo::RTSTRING;
                break;
            }
            reportId(true, (entry & kKeywords) ? 2416u : 2422u);
            continue;
        }
        if (r == Tavo::RTNORMAL) {
            const double dx = second[0] - first[0];
            const double dy = second[1] - first[1];
            const double dz = (entry & kAccept3dPoint) ? second[2] - first[2] : 0.0;
            // From (0,0,0) to (3,4,12) this gives 13 with kAccept3dPoint and 5 without it, where
            // dz is 0.
            const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
            if (distanceIsZero(length) && (entry & kNoZero)) {
                // While the pointer merely moves across the first point the zero length is skipped
                // in silence; a message is due for a pick or a typed point.
                if (distancePickedOrTyped())
                    reportId(true, 2404u);
                continue;
            }
            d = length;
            // Direction and angle are filled in only when hasDir is passed. The direction is the
            // plain offset between the points and is not scaled to length 1.
            if (hasDir) {
                *hasDir = true;
                if (dir) {
                    dir[0] = dx;
                    dir[1] = dy;
                    dir[2] = dz;
                }
                if (angle)
                    *angle = normalizeAngle(std::atan2(dy, dx));
            }
            // A move reports a length but must not replace the last distance.
            if (!callerKeep && distancePickedOrTyped())
                distanceSetLast(length);
            result = Tavo::RTNORMAL;
            break;
        }
        result = r;
        break;
    }
    restoreCtxFlags(entry);
    return result;
}

// Returns RTNORMAL with a point, RTREAL with a typed length in point[0], or RTSTRING for text the
// caller accepts. Entity and selection results do not end it.
int TavoAcquireInput::_getPointForDist(double *point, ITavoCoreUIOContext *ctx)
{
    if (!point || !ctx)
        return Tavo::RTFAILED;
    const unsigned entry = m_ctxFlags;
    const bool callerText = (entry & kAcceptText) != 0;
    changeCtxFlags(entry | kDistanceRunFlags);
    DistanceRTTextScope rtText(ctx);

    int result = Tavo::RTFAILED;
    for (;;) {
        const int r = distanceNotifiedPoint(point, ctx, false);
        if (r == Tavo::RTPICKS || r == Tavo::RTENAME)
            continue; // the loop of the point request has kept what was delivered
        if (r != Tavo::RTSTRING) {
            result = r;
            break;
        }
        // The conversion writes into the caller's array, so what was there before is lost even
        // when the text is refused.
        const int code = distanceTypedText(point);
        if (code < 0) {
            result = Tavo::RTFAILED;
            break;
        }
        if (code != TavoUserInteraction::kTypedNumber) {
            if (callerText) {
                result = Tavo::RTSTRING;
                break;
            }
            reportId(true, (entry & kKeywords) ? 2419u : 2420u);
            continue;
        }
        const double v = point[0];
        const bool noZero = (entry & kNoZero) != 0;
        const bool noNegative = (entry & kNoNegative) != 0;
        if (std::fabs(v) < kDistanceZeroTol && noZero) {
            // The message names the combined restriction when both flags are set. Zero and a
            // negative number then share 2413; with a single flag they get 2414 and 2444.
            reportId(true, noNegative ? 2413u : 2414u);
            continue;
        }
        if (v < 0.0 && noNegative) {
            reportId(true, noZero ? 2413u : 2444u);
            continue;
        }
        distanceMarkTyped();
        result = Tavo::RTREAL;
        break;
    }
    // Reached from each way out of the loop, so the added flags do not leak into the caller's
    // request.
    restoreCtxFlags(entry);
    return result;
}

// Records the distance from the reference to a point in UCS, unless kKeepLastValues is set or
// there is no reference to measure from.
void TavoAcquireInput::_updateLastDist(TavoDocData *data, const double *point)
{
    if (!data || !point || (m_ctxFlags & kKeepLastValues))
        return;
    double reference[3];
    if (!distanceReference(reference))
        return;
    const double dx = point[0] - reference[0];
    const double dy = point[1] - reference[1];
    const double dz = (m_ctxFlags & kAccept3dPoint) ? point[2] - reference[2] : 0.0;
    data->_currentLastX().pointInputValue = std::sqrt(dx * dx + dy * dy + dz * dz);
}

void TavoAcquireInput::_updataLastAngle(TavoDocData *data, const double *point)
{
    if (!data || !point || (m_ctxFlags & kKeepLastValues))
        return;
    double reference[3];
    if (!distanceReference(reference))
        return;
    // Measured in the XY plane of the UCS, ignoring Z. From a reference of (1,1) to a point at
    // (0,1) the angle is π.
    data->_currentLastX().lastAngle =
            normalizeAngle(std::atan2(point[1] - reference[1], point[0] - reference[0]));
}

// The base point, or else LASTPOINT, in UCS.
bool TavoAcquireInput::distanceReference(double *reference) const
{
    if (m_ctxFlags & kUseBasePoint)
        return getUCSBasePoint(reference);
    return getUCSLastPoint(reference);
}

void TavoAcquireInput::angleSetLast(double angle)
{
    if (TavoLastInput *last = distanceLastX())
        last->lastAngle = angle;
}

// Fills m_textBuffer, which distanceTypedText and the scale and offset requests then convert;
// false means there is nothing to convert.
bool TavoAcquireInput::distanceCopyText()
{
    return keywordText(m_textBuffer, kTextBufferSize);
}

// Angles ----------------------------------------------------------------------------------------

int TavoAcquireInput::getAngle(double &value)
{
    // The argument 1 switches kNormalizeAngle on for this request, so a typed angle is brought
    // into the range of one turn.
    return angleRequest(nullptr, value, 4, 1, false);
}

int TavoAcquireInput::getAngle(const double *base, double &a)
{
    if (!base) {
        m_status = Tavo::RTFAILED;
        return m_status;
    }
    return angleRequest(base, a, 4, 1, false);
}

int TavoAcquireInput::getAngleNoFix(double &a)
{
    // The argument 0 switches kNormalizeAngle off even if the caller had set it, so a typed -90 or
    // 450 degrees keeps its sign or its extra turn.
    return angleRequest(nullptr, a, 0, 0, false);
}

int TavoAcquireInput::getAngleNoFix(const double *base, double &a)
{
    if (!base) {
        m_status = Tavo::RTFAILED;
        return m_status;
    }
    return angleRequest(base, a, 0, 0, false);
}

int TavoAcquireInput::getOrtAngle(double &a)
{
    // The argument -1 leaves kNormalizeAngle as the caller set it. The orientation flag makes the
    // result ignore the document's base angle and its clockwise setting.
    return angleRequest(nullptr, a, 0, -1, true);
}

int TavoAcquireInput::getOrtAngle(const double *base, double &a)
{
    if (!base) {
        m_status = Tavo::RTFAILED;
        return m_status;
    }
    return angleRequest(base, a, 0, -1, true);
}

// Adjusts the two angle flags around one framed request. The normalize argument has three states:
// positive sets the flag, zero clears it, negative leaves it.
int TavoAcquireInput::angleRequest(const double *base, double &a, int acquireType, int normalize,
                                   bool orientation)
{
    constexpr unsigned kRunBits = kNormalizeAngle | kOrientation;
    const unsigned entry = m_ctxFlags;
    unsigned run = entry;
    if (normalize > 0)
        run |= kNormalizeAngle;
    else if (normalize == 0)
        run &= ~unsigned(kNormalizeAngle);
    if (orientation)
        run |= kOrientation;
    if (run != entry)
        changeCtxFlags(run);

    // The frame gets no begin or end callback, since _getAngle sends the angle notifications
    // itself and they would otherwise come twice.
    RequestFrame frame;
    frame.kind = kPointRequest;
    frame.acquireType = acquireType;
    const int result = runRequestFrame(frame, [&](TavoCoreUserInteractionCtx &context) {
        if (base && setUCSBasePoint(base) != Tavo::RTNORMAL)
            return int(Tavo::RTFAILED);
        return _getAngle(a, &context);
    });
    // Only the two bits of this request go back to their values at entry.
    const unsigned after = (m_ctxFlags & ~kRunBits) | (entry & kRunBits);
    // Other flags changed during the request, such as kUseBasePoint after a base was set, are
    // kept.
    if (after != m_ctxFlags)
        changeCtxFlags(after);
    return result;
}

int TavoAcquireInput::_getAngle(double &a, ITavoCoreUIOContext *ctx)
{
    if (!ctx)
        return Tavo::RTFAILED;
    const unsigned entry = m_ctxFlags;
    const bool callerKeep = (entry & kKeepLastValues) != 0;
    // The point requests inside must not write last values; callerKeep holds the caller's own
    // wish, which decides whether the final angle is recorded.
    changeCtxFlags(entry | kKeepLastValues);

    KtEdInputPointManager *manager = inputPointManager();
    if (manager) {
        double base[3];
        KtGePoint3d ucsBase;
        const bool hasBase = getUCSBasePoint(base);
        if (hasBase)
            ucsBase.set(base[0], base[1], base[2]);
        distanceManagerImp(manager)->notifyBeginGetAngle(
                hasBase ? &ucsBase : nullptr, getLastPromptFromCmdLine(),
                int(inputControls(m_ctxFlags)),
                (m_ctxFlags & kKeywords) ? m_keywordList->GetKeyWordList(kKwListFull) : nullptr);
    }

    int result = Tavo::RTFAILED;
    double first[3] = {0.0, 0.0, 0.0};
    bool askSecond = false;
    if (m_ctxFlags & kUseBasePoint) {
        // If the base point cannot be converted, no second point is asked for and the result stays
        // RTFAILED.
        askSecond = getUCSBasePoint(first);
    } else {
        const int r = _getPointForAngle(first, ctx);
        // An angle typed at the first prompt is the complete answer, already in radians.
        if (r == Tavo::RTANGLE) {
            a = first[0];
            if (!callerKeep)
                angleSetLast(a);
            result = Tavo::RTNORMAL;
        } else if (r == Tavo::RTSTRING || r == Tavo::RTKWORD) {
            result = Tavo::RTSTRING;
        } else if (r == Tavo::RTNORMAL) {
            askSecond = setUCSBasePoint(first) == Tavo::RTNORMAL;
            if (askSecond)
                distanceShowPrompt(2035);
        } else {
            result = r;
        }
    }

    if (askSecond) {
        changeCtxFlags((m_ctxFlags | kKeepLastValues | kNoDirectDistance)
                       & ~unsigned(kDistanceBeforeKeyword));
        double second[3] = {first[0], first[1], first[2]};
        const int r = _getPointForAngle(second, ctx);
        if (r == Tavo::RTANGLE) {
            a = second[0];
            if (!callerKeep)
                angleSetLast(a);
            result = Tavo::RTNORMAL;
        } else if (r == Tavo::RTSTRING || r == Tavo::RTKWORD) {
            result = Tavo::RTSTRING;
        } else if (r == Tavo::RTNORMAL) {
            double angle = std::atan2(second[1] - first[1], second[0] - first[0]);
            // Two points (0,0) and (0,1) give π/2. With a base angle of π/2 the result is 0, while
            // an orientation request still returns π/2.
            if (!(m_ctxFlags & kOrientation))
                angle -= angleBase();
            a = normalizeAngle(angle);
            if (!callerKeep && distancePickedOrTyped())
                angleSetLast(a);
            result = Tavo::RTNORMAL;
        } else {
            result = r;
        }
    }

    // Sent after the result is settled, so that a holds the accepted angle when there is one.
    if (manager) {
        const Tavo::PromptStatus translated = distanceTranslated(result);
        wchar_t keyword[kKeywordBufferSize] = {};
        distanceManagerImp(manager)->notifyEndGetAngle(translated, a,
                                                       endKeyword(translated, keyword));
    }
    restoreCtxFlags(entry);
    return result;
}

double TavoAcquireInput::angleBase() const
{
    const TavoDocDataContext *data = m_docContext ? m_docContext->tavoDocDataContext() : nullptr;
    const KtDbHeaderVar *header = data ? data->headerVar() : nullptr;
    // Without header data angles count from the X axis.
    return header ? header->angbase() : 0.0;
}

bool TavoAcquireInput::angleClockwise() const
{
    const TavoDocDataContext *data = m_docContext ? m_docContext->tavoDocDataContext() : nullptr;
    const KtDbHeaderVar *header = data ? data->headerVar() : nullptr;
    return header && header->angdir();
}

// Asks for a point but also accepts a typed angle, which it returns as RTANGLE with the radians in
// point[0]. The checks run on the degrees as typed, before any conversion.
int TavoAcquireInput::_getPointForAngle(double *point, ITavoCoreUIOContext *ctx)
{
    if (!point || !ctx)
        return Tavo::RTFAILED;
    const unsigned entry = m_ctxFlags;
    const bool callerText = (entry & kAcceptText) != 0;
    changeCtxFlags(entry | kDistanceRunFlags);
    DistanceRTTextScope rtText(ctx);

    int result = Tavo::RTFAILED;
    for (;;) {
        const int r = distanceNotifiedPoint(point, ctx, false);
        if (r == Tavo::RTPICKS || r == Tavo::RTENAME)
            continue;
        if (r != Tavo::RTSTRING) {
            result = r;
            break;
        }
        const int code = distanceTypedText(point);
        if (code < 0) {
            result = Tavo::RTFAILED;
            break;
        }
        const bool keywords = (m_ctxFlags & kKeywords) != 0;
        // A bare number and a text marked as an angle are both accepted and read as degrees.
        if (code != TavoUserInteraction::kTypedNumber && code != TavoUserInteraction::kTypedAngle) {
            if (callerText) {
                result = Tavo::RTSTRING;
                break;
            }
            // A typed point with a Z value gets a message of its own when only flat points are
            // accepted.
            if (code == TavoUserInteraction::kTypedPoint3d && !(m_ctxFlags & kAccept3dPoint))
                reportId(true, 2445u);
            else
                reportId(true, keywords ? 2428u : 2429u);
            continue;
        }
        const double degrees = point[0];
        if (degrees < 0.0 && (m_ctxFlags & kNoNegative)) {
            reportId(true, keywords ? 2424u : 2425u);
            continue;
        }
        // With kNoZero a full turn of 360 is refused along with 0, since both describe the same
        // direction.
        if ((m_ctxFlags & kNoZero)
            && (distanceIsZero(degrees) || distanceIsZero(degrees - 360.0))) {
            reportId(true, keywords ? 2426u : 2427u);
            continue;
        }
        // Written as a negated comparison so that NaN, which is not less than anything, is refused
        // as well.
        if (!(degrees < kDistanceHugeAngle)) {
            reportId(true, keywords ? 2452u : 2453u);
            continue;
        }
        double radians = degrees * kDistancePi / 180.0;
        // With clockwise angles, 90 degrees becomes -π/2, and kNormalizeAngle then turns it into
        // 3π/2. The sign therefore has to change before the normalization.
        if (!(m_ctxFlags & kOrientation) && angleClockwise())
            radians = -radians;
        if (m_ctxFlags & kNormalizeAngle)
            radians = normalizeAngle(radians);
        point[0] = radians;
        distanceMarkTyped();
        result = Tavo::RTANGLE;
        break;
    }
    restoreCtxFlags(entry);
    return result;
}

// Scale factors and offsets ---------------------------------------------------------------------

int TavoAcquireInput::getScaleFactor(double &x, double &y)
{
    return scaleFactorRequest(x, y);
}

int TavoAcquireInput::getScaleFactor(const double *base, double &x, double &y)
{
    // The base is set before the request starts, so scaleFactorRequest finds it as the caller's
    // base point and keeps it.
    if (!base || setUCSBasePoint(base) != Tavo::RTNORMAL) {
        m_status = Tavo::RTFAILED;
        return m_status;
    }
    return scaleFactorRequest(x, y);
}

// Builds its answer from ordinary point requests and not from one frame, so it handles flags,
// status and notifications itself. The answer is two lengths with RTNORMAL, or one typed number
// with RTSCALENUMBER.
int TavoAcquireInput::scaleFactorRequest(double &x, double &y)
{
    TavoAppResourceScope resources;
    distanceSetInputRequested(1);
    const unsigned callerFlags = m_ctxFlags;
    const bool callerKeywords = (callerFlags & kKeywords) != 0;
    const bool callerText = (callerFlags & kAcceptText) != 0;
    // A caller without keywords gets a built-in list whose first entry, index 0, leads to the
    // corner prompt below.
    if (!callerKeywords)
        setKeywordList(pvGetMorvaResourceString(2503).kwszPtr());
    changeCtxFlags(m_ctxFlags | kAcceptText | kKeepLastValues | kNoDirectDistance);
    // Putting the caller's flags back keeps the base point the caller set.
    const KtGePoint3d callerBase = m_basePoint;
    // The coordinates have to be set again, because a base point flag that comes back on is first
    // filled with LASTPOINT.
    auto restore = [&](unsigned flags) {
        restoreCtxFlags(flags);
        if (flags & kUseBasePoint)
            setWCSBasePoint(callerBase);
    };

    KtEdInputPointManager *manager = inputPointManager();
    if (manager) {
        double base[3];
        KtGePoint3d ucsBase;
        const bool hasBase = getUCSBasePoint(base);
        if (hasBase)
            ucsBase.set(base[0], base[1], base[2]);
        distanceManagerImp(manager)->notifyBeginGetScaleFactor(
                hasBase ? &ucsBase : nullptr, getLastPromptFromCmdLine(),
                int(inputControls(m_ctxFlags)),
                (m_ctxFlags & kKeywords) ? m_keywordList->GetKeyWordList(kKwListFull) : nullptr);
    }
    m_status = Tavo::RTNONE;

    int status = Tavo::RTNONE;
    for (;;) {
        double p[3] = {0.0, 0.0, 0.0};
        int r = getPoint(p);
        if (r == 0) {
            // Index 0 belongs to the caller when the caller brought its own keywords, so it is
            // returned as it is.
            if (callerKeywords) {
                restore(callerFlags);
                distanceSetInputRequested(0);
                status = 0;
                break;
            }
            // "Corner": the opposite corner of a rectangle from the reference point.
            prompt(pvGetMorvaResourceString(2018).kwszPtr());
            const unsigned beforeCorner = m_ctxFlags;
            // The flags are replaced, not added to, so the base point is off while the corner is
            // asked for.
            changeCtxFlags(kKeepLastValues | kCursorRequested | kInitialBlankEnds | kAnyBlankEnds
                           | kNoDirectDistance | kAcceptText);
            setCursor(kDistanceCornerCursor);
            r = getPoint(p);
            // Has to come before the lengths are worked out, because distanceReference measures
            // from the caller's base point if there was one.
            restore(beforeCorner);
            // A point or typed text goes on to the common handling below; other results end the
            // whole request.
            if (r != Tavo::RTNORMAL && r != Tavo::RTKWORD) {
                restore(callerFlags);
                status = r;
                break;
            }
        }
        if (r == Tavo::RTNORMAL) {
            double reference[3] = {0.0, 0.0, 0.0};
            if (!distanceReference(reference)) {
                restore(callerFlags);
                status = Tavo::RTFAILED;
                break;
            }
            // With a reference of (2,3) and a point at (5,-1) the factors are 3 and 4; the side on
            // which the corner lies does not matter.
            x = std::fabs(p[0] - reference[0]);
            y = std::fabs(p[1] - reference[1]);
            // One zero side is enough to refuse the point, since either factor would be zero.
            if ((m_ctxFlags & kNoZero) && (distanceIsZero(x) || distanceIsZero(y))) {
                reportId(true, callerKeywords ? 2435u : 2436u);
                continue;
            }
            restore(callerFlags);
            distanceSetInputRequested(0);
            status = Tavo::RTNORMAL;
            break;
        }
        if (r != Tavo::RTKWORD) {
            restore(callerFlags);
            status = r;
            break;
        }
        double v = 0.0;
        const bool isReal = distanceCopyText()
                            && TavoUserInteraction::string2Real(m_textBuffer,
                                                                int(std::wcslen(m_textBuffer)), v);
        if (!isReal) {
            // Text that is no number ends the request for a caller that accepts text; it can still
            // be read as the typed keyword.
            if (callerText) {
                restore(callerFlags);
                status = Tavo::RTKWORD;
                break;
            }
            reportId(true, callerKeywords ? 2433u : 2434u);
            continue;
        }
        if ((m_ctxFlags & kNoZero) && distanceIsZero(v)) {
            reportId(true, callerKeywords ? 2435u : 2436u);
            continue;
        }
        if ((m_ctxFlags & kNoNegative) && v < 0.0) {
            reportId(true, callerKeywords ? 2437u : 2438u);
            continue;
        }
        // Typing 2.5 gives x = 2.5 and y = 1.0. The status RTSCALENUMBER tells the caller that y
        // was not entered.
        x = v;
        y = 1.0;
        restore(callerFlags);
        distanceSetInputRequested(0);
        distanceMarkTyped();
        status = Tavo::RTSCALENUMBER;
        break;
    }
    m_status = Tavo::PromptStatus(status);
    if (manager) {
        // A typed number is an answer as good as two points: the reactors hear it as one, not
        // as the failure the flat translation would make of it.
        const Tavo::PromptStatus translated =
                status == Tavo::RTSCALENUMBER ? Tavo::RTNORMAL : distanceTranslated(status);
        wchar_t keyword[kKeywordBufferSize] = {};
        // The reactors receive one number, the diagonal of the two factors: 3 and 4 are reported
        // as 5.
        const double scale = std::sqrt(x * x + y * y);
        distanceManagerImp(manager)->notifyEndGetScaleFactor(translated, scale,
                                                             endKeyword(translated, keyword));
    }
    return status;
}

int TavoAcquireInput::getDeltaXY(bool &twoPoints, double &dx, double &dy)
{
    // Set before anything is asked, so it stays false unless two points were really given.
    twoPoints = false;
    TavoAppResourceScope resources;
    const unsigned callerFlags = m_ctxFlags;
    const bool callerText = (callerFlags & kAcceptText) != 0;
    changeCtxFlags(m_ctxFlags | kAcceptText | kNoDirectDistance);
    const wchar_t *last = getLastPromptFromCmdLine();
    // Copied, because the corner prompt and the messages below replace the last prompt while this
    // text is still needed.
    const std::wstring lastPrompt = last ? last : L"";
    const KtGePoint3d callerBase = m_basePoint;
    auto restore = [&](unsigned flags) {
        restoreCtxFlags(flags);
        if (flags & kUseBasePoint)
            setWCSBasePoint(callerBase);
    };

    int status = Tavo::RTNONE;
    for (;;) {
        // Set again in each round, because a point request that succeeds sets the state to 0.
        distanceSetInputRequested(1);
        double p1[3] = {0.0, 0.0, 0.0};
        int r = getPoint(p1);
        if (r == Tavo::RTNORMAL) {
            prompt(pvGetMorvaResourceString(2018).kwszPtr());
            const unsigned beforeSecond = m_ctxFlags;
            changeCtxFlags(kCursorRequested | kInitialBlankEnds | kAnyBlankEnds | kAcceptText);
            setCursor(kDistanceCornerCursor);
            // Has to follow the replacement of the flags, which would otherwise switch this base
            // point off again.
            if (setUCSBasePoint(p1) != Tavo::RTNORMAL) {
                restore(callerFlags);
                status = Tavo::RTFAILED;
                break;
            }
            double p2[3] = {p1[0], p1[1], p1[2]};
            r = getPoint(p2);
            // Puts back the flags and the base point from before the second prompt, whether or not
            // a point came, so that another round starts as the first one did.
            restore(beforeSecond);
            if (r == Tavo::RTNORMAL) {
                // The offsets keep their sign, unlike the scale factors: from (5,5) to (2,9) they
                // are -3 and 4.
                dx = p2[0] - p1[0];
                dy = p2[1] - p1[1];
                twoPoints = true;
                restore(callerFlags);
                distanceSetInputRequested(0);
                status = Tavo::RTNORMAL;
                break;
            }
        }
        // Typed text from either prompt arrives here as RTKWORD and is tried as a number; other
        // results end the request.
        if (r != Tavo::RTKWORD) {
            restore(callerFlags);
            status = r;
            break;
        }
        double v = 0.0;
        if (distanceCopyText()
            && TavoUserInteraction::string2Real(m_textBuffer, int(std::wcslen(m_textBuffer)), v)) {
            // A single number also returns RTNORMAL, so callers have to look at twoPoints to tell
            // this dy of 1.0 from a measured offset.
            dx = v;
            dy = 1.0;
            restore(callerFlags);
            distanceSetInputRequested(0);
            distanceMarkTyped();
            status = Tavo::RTNORMAL;
            break;
        }
        if (callerText) {
            restore(callerFlags);
            status = Tavo::RTKWORD;
            break;
        }
        reportId(false, (m_ctxFlags & kKeywords) ? 2433u : 2434u);
        // Shows the caller's own prompt again, since the last one on the command line may be that
        // of the second point.
        if (!lastPrompt.empty())
            prompt(lastPrompt.c_str());
    }
    m_status = Tavo::PromptStatus(status);
    return status;
}
