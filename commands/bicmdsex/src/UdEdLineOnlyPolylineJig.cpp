// The jig that draws a lightweight polyline of straight segments.

#include "UdEdLineOnlyPolylineJig.h"

#include "KtDbPolyline.h"
#include "KtEdJig.h"
#include "KtGePoint2d.h"
#include "PvBiCmdsExServices.h"

#include <cstddef>
#include <cwctype>
#include <string>
#include <vector>

#include "OrelCommonServices.h"
#include "OrelString.h"

namespace {

// The controls of the first point and of the next points: limits not checked, and two bits the
// conversion for the drag object drops.
const int kLineOnlyFirstPointControls = 0x8008;
const int kLineOnlyNextPointControls = 0xC008;
// The colour of the rubber band.
const int kLineOnlyRubberBandColor = 255;

KtGePoint2d lineOnlyPlan(const KtGePoint3d &point)
{
    return KtGePoint2d(point.x, point.y);
}

bool lineOnlyIsKeyword(const OrelString &text, const wchar_t *upper)
{
    const wchar_t *c = text.WChar_str();
    for (; *c && *upper; ++c, ++upper)
        if (wchar_t(std::towupper(wint_t(*c))) != *upper)
            return false;
    return *c == 0 && *upper == 0;
}

// The global name of the keyword at the 1-based place of the keyword list ("Close Undo _Close
// Undo": the words after the underscore, or all words without one); empty when there is none.
std::wstring lineOnlyKeywordAt(const OrelString &keywords, int place)
{
    std::vector<std::wstring> local;
    std::vector<std::wstring> global;
    bool inGlobal = false;
    std::wstring word;
    const auto flush = [&] {
        if (!word.empty())
            (inGlobal ? global : local).push_back(word);
        word.clear();
    };
    for (const wchar_t *c = keywords.WChar_str(); *c; ++c) {
        if (*c == L' ') {
            flush();
        } else if (*c == L'_' && word.empty()) {
            inGlobal = true;
        } else {
            word += *c;
        }
    }
    flush();
    const std::vector<std::wstring> &names = global.empty() ? local : global;
    return place >= 1 && std::size_t(place) <= names.size() ? names[std::size_t(place - 1)]
                                                            : std::wstring();
}

} // namespace

UdEdLineOnlyPolylineJig::UdEdLineOnlyPolylineJig(KtDbDatabase *db, bool closed)
    : m_pline(new KtDbPolyline()),
      m_firstPoint(KtGePoint3d::kOrigin),
      m_currentPoint(KtGePoint3d::kOrigin)
{
    m_pline->setDatabaseDefaults(db);
    m_pline->setClosed(closed);
}

// The polyline belongs to whoever took it through pline().
UdEdLineOnlyPolylineJig::~UdEdLineOnlyPolylineJig() {}

int UdEdLineOnlyPolylineJig::acquireFirstPoint()
{
    setUserInputControls(UserInputControls(kLineOnlyFirstPointControls));
    setDispPrompt(bicmdsexText(10469, L"\nSpecify first point: ").WChar_str());
    const int status = acquirePoint(m_firstPoint);
    if (status == kDragAccepted) {
        (void)m_pline->addVertexAt(0, lineOnlyPlan(m_firstPoint), 0.0, -1.0, -1.0);
        (void)m_pline->addVertexAt(1, lineOnlyPlan(m_firstPoint), 0.0, -1.0, -1.0);
        setRubberBand(true, kLineOnlyRubberBandColor);
    }
    return status;
}

int UdEdLineOnlyPolylineJig::supplyFirstPoint(const KtGePoint3d &point)
{
    setUserInputControls(UserInputControls(kLineOnlyFirstPointControls));
    m_firstPoint = point;
    (void)m_pline->addVertexAt(0, lineOnlyPlan(m_firstPoint), 0.0, -1.0, -1.0);
    (void)m_pline->addVertexAt(1, lineOnlyPlan(m_firstPoint), 0.0, -1.0, -1.0);
    setRubberBand(true, kLineOnlyRubberBandColor);
    return 0;
}

UdEdJig::DragStatus UdEdLineOnlyPolylineJig::sampler()
{
    const UserInputControls controls = UserInputControls(kLineOnlyNextPointControls);
    setUserInputControls(controls);
    KtGePoint3d point;
    int status = kDragAccepted;
    if (KtEdDrag *drag = dragObject()) {
        drag->setUserInputControls(int(convertUdEdJigToKt(controls)));
        status = drag->acquirePoint(point, m_firstPoint);
    } else {
        status = acquirePoint(point, &m_firstPoint);
    }
    if (status != kDragAccepted)
        return DragStatus(status);
    if (point.isEqualTo(m_currentPoint))
        return kDragNoChange;
    m_currentPoint = point;
    return kDragAccepted;
}

bool UdEdLineOnlyPolylineJig::update()
{
    const unsigned int count = m_pline->numVerts();
    if (count > 0)
        (void)m_pline->setPointAt(count - 1, lineOnlyPlan(m_currentPoint));
    return true;
}

KtDbEntity *UdEdLineOnlyPolylineJig::entity() const
{
    return m_pline ? KtDbPolyline::cast(m_pline) : nullptr;
}

int UdEdLineOnlyPolylineJig::dragIt(bool)
{
    const OrelString keywords = bicmdsexText(10476, L"Close Undo _Close Undo");
    const auto closeOnFirst = [this] {
        const unsigned int count = m_pline->numVerts();
        KtGePoint2d first;
        if (count > 0 && m_pline->getPointAt(0, first) == Tavo::eOk)
            (void)m_pline->setPointAt(count - 1, first);
    };
    for (;;) {
        setKeywordList(keywords.WChar_str());
        const unsigned int count = m_pline->numVerts();
        if (count == 2)
            setDispPrompt(bicmdsexText(10470, L"\nSpecify next point: ").WChar_str());
        else if (count == 3)
            setDispPrompt(bicmdsexText(10477, L"\nSpecify next point or [Undo]: ").WChar_str());
        else
            setDispPrompt(
                    bicmdsexText(10478, L"\nSpecify next point or [Close/Undo]: ").WChar_str());

        const int status = drag();
        if (status == kDragAccepted) {
            (void)m_pline->addVertexAt(m_pline->numVerts(), lineOnlyPlan(m_currentPoint), 0.0, -1.0,
                                       -1.0);
            setRubberBand(false, kLineOnlyRubberBandColor);
            continue;
        }
        if (status == kDragEmpty) {
            closeOnFirst();
            return kDragEmpty;
        }
        // Esc ends the drawing: asking again would hold the user in the prompt.
        if (status == kDragCancelled)
            return kDragCancelled;
        if (status > 0) {
            OrelString keyword;
            int fetched = acquireString(keyword);
            if (fetched != kDragAccepted || keyword.isEmpty()) {
                // A drag of the drag object leaves no text with the engine: the keyword's place
                // in the list names it.
                keyword = lineOnlyKeywordAt(keywords, status).c_str();
                fetched = kDragAccepted;
            }
            if (lineOnlyIsKeyword(keyword, L"CLOSE")) {
                closeOnFirst();
                return fetched;
            }
            // Undo, and any other keyword, leave the polyline as it is.
        }
    }
}
