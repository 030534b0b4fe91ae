/*
 * Measures a polygon given by points, or one selected entity, and keeps running totals of area and
 * length in the shared AreaParameters. Each of the two states measures on entry, adds the result
 * with areaCount under its mode, prints the single values and, outside the plain mode, the totals
 * so far. Input that cannot be measured is not counted; the state then chooses an earlier state to
 * ask again and still answers RTNORM. areaStoreTotals finally copies the totals into the document
 * data, once the run ended with RTNORM or RTNONE and has an area.
 */
#include "ITavoBuildInCommandContext.h"
#include "KtDbArc.h"
#include "KtDbCircle.h"
#include "KtDbCurve.h"
#include "KtDbEntity.h"
#include "KtDbEntityInternalPE.h"
#include "KtDbFunctions.h"
#include "KtDbLine.h"
#include "KtGeInterval.h"
#include "KtGePlane.h"
#include "KtGePolyline3d.h"
#include "KtGeVector3d.h"
#include "PvBiCmdsExServices.h"
#include "TavoDocData.h"
#include "TavoFlatUtil.h"
#include "TavoRtCodes.h"

#include <initializer_list>

#include "AreaStates.h"
#include "IOrelServicesManager.h"
#include "IOrelSysvarManager.h"
#include "OrelInterfaceGetters.h"
#include "OrelString.h"
#include "UdEdSelectionSet.h"

namespace {

// The messages of the measurements, with their built-in texts.
constexpr unsigned int kAreaSqInId = 14314;
constexpr unsigned int kAreaPlainId = 14315;
constexpr unsigned int kAreaPerimeterId = 14316;
constexpr unsigned int kAreaTotalSqInId = 14317;
constexpr unsigned int kAreaTotalPlainId = 14318;
constexpr unsigned int kAreaTotalLengthId = 14319;
constexpr unsigned int kAreaNotPlanarId = 14320;
constexpr unsigned int kAreaUnusableId = 14321;
constexpr unsigned int kAreaCircumferenceId = 14322;
constexpr unsigned int kAreaLengthId = 14323;
constexpr unsigned int kAreaNotParallelId = 14324;

// The area texts start a new line and end with a comma and a blank, while the perimeter,
// circumference and length texts have no line break. The second message therefore continues the
// first, and the two must be printed in that order.
constexpr const wchar_t *kAreaSqInText = L"\nArea = %ls\" sq in. (%ls' sq ft.), ";
constexpr const wchar_t *kAreaPlainText = L"\nArea = %ls, ";
constexpr const wchar_t *kAreaPerimeterText = L"Perimeter = %ls";
constexpr const wchar_t *kAreaTotalSqInText = L"\nTotal area = %ls\" sq in. (%ls' sq ft.)";
constexpr const wchar_t *kAreaTotalPlainText = L"\nTotal area = %ls";
constexpr const wchar_t *kAreaTotalLengthText = L"\nTotal length = %ls";
constexpr const wchar_t *kAreaNotPlanarText = L"\nPoints had differing Z coordinates.";
constexpr const wchar_t *kAreaUnusableText =
        L"\nUnable to use the selected entity. Please pick again.";
constexpr const wchar_t *kAreaCircumferenceText = L"Circumference = %ls";
constexpr const wchar_t *kAreaLengthText = L"Length = %ls";
constexpr const wchar_t *kAreaNotParallelText = L"\nThe entity is not parallel to current UCS, "
                                                L"area/perimeter was computed relative to ECS.";

constexpr double kAreaSqInPerSqFt = 144.0;
constexpr double kAreaIntervalTol = 1.e-12;

// Fills the "%ls" (or "%s") places of format with args in order; "%%" gives one "%" and any
// other "%" stays as typed, so a text from the string table is never read as a real format.
OrelString areaFill(const OrelString &format, std::initializer_list<const OrelString *> args)
{
    const wchar_t *text = format.WChar_str();
    std::wstring out;
    auto next = args.begin();
    // Only the format is scanned, never an inserted value, so a percent sign inside a value is
    // copied as it is. The loop's own step moves past the last character of a placeholder. With
    // the value 14, "Perimeter = %ls" becomes "Perimeter = 14".
    for (const wchar_t *p = text ? text : L""; *p; ++p) {
        if (p[0] == L'%' && p[1] == L'%') {
            out += L'%';
            ++p;
            continue;
        }
        // The tests run left to right and stop at the first mismatch, so a percent sign at the
        // very end of the text does not lead to a read past the terminator.
        const bool wide = p[0] == L'%' && p[1] == L'l' && p[2] == L's';
        const bool narrow = p[0] == L'%' && p[1] == L's';
        if (!wide && !narrow) {
            out += *p;
            continue;
        }
        // A placeholder without a value left is dropped from the output, and values beyond the
        // last placeholder are ignored, so a translated text with a different number of places
        // still prints.
        if (next != args.end()) {
            const wchar_t *value = (*next)->WChar_str();
            out += value ? value : L"";
            ++next;
        }
        p += wide ? 2 : 1;
    }
    return OrelString(out.c_str());
}

// The list holds only the addresses of the values, so the strings must live until the call
// returns; the callers pass named locals.
void areaPrintMessage(ITavoBuildInCommandContext *context, unsigned int id, const wchar_t *builtIn,
                      std::initializer_list<const OrelString *> args = {})
{
    (void)bicmdsexPrint(context, areaFill(bicmdsexText(id, builtIn), args));
}

// A value with six decimals and no unit formatting.
OrelString areaFixed(double value)
{
    wchar_t buffer[128] = {};
    // A negative result means the formatting failed, and the text is then made empty instead of
    // showing a partial number. 12.5 gives "12.500000".
    if (ktdbStringFormat(buffer, 128, L"%f", value) < 0)
        buffer[0] = L'\0';
    return OrelString(buffer);
}

// A length in the drawing's units and precision; empty without the services.
OrelString areaDistance(ITavoBuildInCommandContext *context, double value)
{
    IOrelServicesManager *services =
            context ? getServicesManagerInterface(context->getIOrelInterfaces()) : nullptr;
    // The application-wide services stand in when there is no context or the context offers none.
    if (!services)
        services = getServicesManagerInterface(getOrelInterfaces());
    OrelString text;
    if (services && services->realToString(value, -1, -1, text) != RTNORM)
        text = OrelString(L"");
    return text;
}

KtDbDatabase *areaDatabase(ITavoBuildInCommandContext *context)
{
    return context ? context->database() : nullptr;
}

// LUNITS as its 16-bit value; 2 (decimal) when it cannot be read.
short areaLunits(ITavoBuildInCommandContext *context)
{
    int value = 2;
    IOrelSysvarManager *sysvars = bicmdsexSysvars(context);
    // The default is assigned again because a failed read may have changed the variable.
    if (!sysvars || sysvars->getVar(L"LUNITS", value, areaDatabase(context)) != RTNORM)
        value = 2;
    return static_cast<short>(value);
}

// Engineering and architectural units show areas in square inches and square feet.
bool areaInInches(short lunits)
{
    // The unsigned cast turns a range test into one comparison. LUNITS 3 and 4 give 0 and 1 and
    // pass; 2 gives -1, which becomes 65535, and 5 gives 2, so both fail.
    return static_cast<unsigned short>(lunits - 3) <= 1;
}

void areaPrintAreaLine(ITavoBuildInCommandContext *context, short lunits, double area)
{
    const OrelString inches = areaFixed(area);
    if (areaInInches(lunits)) {
        // The measured value is taken as square inches here: 288 prints as 288.000000 sq in. and
        // 2.000000 sq ft.
        const OrelString feet = areaFixed(area / kAreaSqInPerSqFt);
        areaPrintMessage(context, kAreaSqInId, kAreaSqInText, {&inches, &feet});
    } else {
        areaPrintMessage(context, kAreaPlainId, kAreaPlainText, {&inches});
    }
}

void areaPrintTotals(ITavoBuildInCommandContext *context, short lunits,
                     const AreaParameters &params)
{
    // Reads the totals as they stand, so the current measurement must have gone through areaCount
    // before this call.
    double total = 0.0;
    params.getTotalArea(total);
    const OrelString inches = areaFixed(total);
    if (areaInInches(lunits)) {
        const OrelString feet = areaFixed(total / kAreaSqInPerSqFt);
        areaPrintMessage(context, kAreaTotalSqInId, kAreaTotalSqInText, {&inches, &feet});
    } else {
        areaPrintMessage(context, kAreaTotalPlainId, kAreaTotalPlainText, {&inches});
    }
    double length = 0.0;
    params.getTotalPerimeter(length);
    const OrelString lengthText = areaDistance(context, length);
    areaPrintMessage(context, kAreaTotalLengthId, kAreaTotalLengthText, {&lengthText});
}

// Adds the measured values to the run, negated in Subtract mode; false for an unknown mode.
bool areaCount(AreaParameters &params, unsigned int mode, double area, double perimeter)
{
    if (mode == kAreaPlain || mode == kAreaAdd) {
        params.addArea(area);
        params.addPerimeter(perimeter);
        return true;
    }
    // Only the totals see the negative sign. With a total of 100, subtracting an area of 30 leaves
    // 70, while the callers still print the measured 30.
    if (mode == kAreaSubtract) {
        params.addArea(-area);
        params.addPerimeter(-perimeter);
        return true;
    }
    return false;
}

// Closes the entity when the scope ends.
class AreaOpenEntity
{
public:
    explicit AreaOpenEntity(KtDbEntity *entity) : m_entity(entity) {}

    ~AreaOpenEntity() { close(); }

    AreaOpenEntity(const AreaOpenEntity &) = delete;
    AreaOpenEntity &operator=(const AreaOpenEntity &) = delete;

    // Can be called early and more than once: the pointer is cleared after the first close, so the
    // destructor does not close the entity again.
    void close()
    {
        if (m_entity)
            (void)m_entity->close();
        m_entity = nullptr;
    }

private:
    KtDbEntity *m_entity;
};

// Tells an entity that does not support a measure from one whose measuring failed for another
// reason.
bool areaMeasureMissing(Tavo::ErrorStatus status)
{
    return status == Tavo::eNotImplementedYet || status == Tavo::eNotApplicable;
}

} // namespace

// Keeps the address of the state, which must outlive this one. The registration lets entryToState
// choose it when the points are not planar.
void CalculateAreaState::configureFirstPointState(StateInterface &state)
{
    m_firstPointState = &state;
    (void)registerCustomTransition(&state, OrelString(L"First point"));
}

// Closes the point list into a polygon, measures it, and empties the list afterwards so that the
// next polygon starts without old points.
int CalculateAreaState::entryToState(ITavoBuildInCommandContext *context)
{
    if (!m_params)
        return RTERROR;
    KtArray<KtGePoint3d> points(0, 8);
    m_params->getArea(points);
    const short lunits = areaLunits(context);

    if (points.length() >= 2) {
        // The copy is needed because append may move the storage that a reference to the first
        // element would point into.
        const KtGePoint3d first = points[0];
        points.append(first);
    }
    double perimeter = 0.0;
    double area = 0.0;
    bool planar = true;
    // With no point or a single one there is no outline: area and perimeter stay 0 and are still
    // counted and printed.
    if (points.length() >= 2) {
        const KtGePolyline3d outline(points);
        KtGeInterval interval;
        outline.getInterval(interval);
        interval.setTolerance(kAreaIntervalTol);
        // The length of the parameter interval serves as the perimeter, which relies on the
        // polyline's parameter running with the distance along it. The corners (0,0), (4,0),
        // (4,3), (0,3) plus the repeated first one give 4 + 3 + 4 + 3 = 14 and an area of 12.
        perimeter = interval.length();
        planar = outline.area(interval.lowerBound(), interval.upperBound(), area);
    }

    // This test comes before areaCount, so a refused polygon never reaches the totals.
    if (!planar) {
        // The totals of the run stay: the user starts the polygon again at the mode's first
        // point.
        areaPrintMessage(context, kAreaNotPlanarId, kAreaNotPlanarText);
        m_params->setArea(KtArray<KtGePoint3d>(0, 8));
        if (m_firstPointState)
            (void)choiceNextStateFromRegistered(m_firstPointState);
        return RTNORM;
    }

    if (!areaCount(*m_params, m_mode, area, perimeter))
        return RTERROR;
    areaPrintAreaLine(context, lunits, area);
    const OrelString perimeterText = areaDistance(context, perimeter);
    areaPrintMessage(context, kAreaPerimeterId, kAreaPerimeterText, {&perimeterText});
    if (m_mode != kAreaPlain)
        areaPrintTotals(context, lunits, *m_params);
    m_params->setArea(KtArray<KtGePoint3d>(0, 8));
    return RTNORM;
}

// Both states are kept by address and must outlive this one. Next follows a measured entity,
// Select a refused one.
void CalculateEntityAreaState::configureNextStates(StateInterface &select, StateInterface &next)
{
    m_selectState = &select;
    (void)registerCustomTransition(&select, OrelString(L"Select"));
    m_nextState = &next;
    (void)registerCustomTransition(&next, OrelString(L"Next"));
}

// Prints the refusal with CMDECHO at 1, sets the stored area to 0 and leads back to the selection.
// The answer is RTNORM because the run goes on; the totals are not touched.
int CalculateEntityAreaState::refuseEntity(ITavoBuildInCommandContext *context)
{
    IOrelSysvarManager *sysvars = bicmdsexSysvars(context);
    KtDbDatabase *database = areaDatabase(context);
    int echo = 0;
    const bool echoRead = sysvars && sysvars->getVar(L"CMDECHO", echo, database) == RTNORM;
    if (echoRead)
        (void)sysvars->setVar(OrelString(L"CMDECHO"), 1, database, false);

    // Puts the old CMDECHO value back on leaving the method, after the message is printed. When
    // the old value could not be read, the variable was not changed and nothing is restored.
    struct EchoBack
    {
        IOrelSysvarManager *sysvars;
        KtDbDatabase *database;
        int echo;
        bool restore;

        ~EchoBack()
        {
            if (restore)
                (void)sysvars->setVar(OrelString(L"CMDECHO"), echo, database, false);
        }
    } back{sysvars, database, echo, echoRead};

    if (TavoDocData *data = context ? context->getDocData() : nullptr)
        data->_area = 0.0;
    areaPrintMessage(context, kAreaUnusableId, kAreaUnusableText);
    if (m_selectState)
        (void)choiceNextStateFromRegistered(m_selectState);
    return RTNORM;
}

int CalculateEntityAreaState::entryToState(ITavoBuildInCommandContext *context)
{
    const short lunits = areaLunits(context);
    // Next is chosen up front as the normal way on; refuseEntity chooses Select later when the
    // entity cannot be used.
    if (m_nextState)
        (void)choiceNextStateFromRegistered(m_nextState);
    if (!m_params || !m_selection)
        return RTERROR;
    UdEdSelectionSet *set = m_selection->get();
    if (!set)
        return RTERROR;
    const KtArray<KtDbObjectId> ids = set->entityIdArray();
    // Exactly one entity is measured per entry; an empty or larger set is an error, not a refusal.
    if (ids.length() != 1)
        return RTERROR;
    KtDbEntity *entity = nullptr;
    if (ktdbOpenKtDbEntity(entity, ids[0], KtDb::kForRead, false) != Tavo::eOk || !entity)
        return RTERROR;
    // From here on every return closes the entity. The refusals close it explicitly first, so it
    // is no longer open while the message is printed and the next state chosen.
    AreaOpenEntity open(entity);

    // Arcs and lines are refused by their class, before the measuring extension is asked.
    if (ktrxIsKindOf(entity, KtDbArc::desc()) || ktrxIsKindOf(entity, KtDbLine::desc())) {
        open.close();
        return refuseEntity(context);
    }
    // queryX: an entity without the extension is refused, not a fatal error.
    auto *measure = static_cast<KtDbEntityInternalBasePE *>(
            entity->queryX(KtDbEntityInternalBasePE::desc()));
    if (!measure) {
        open.close();
        return refuseEntity(context);
    }
    double area = 0.0;
    double perimeter = 0.0;
    const Tavo::ErrorStatus areaStatus = measure->entityArea(entity, area);
    const Tavo::ErrorStatus lengthStatus = measure->entityLength(entity, perimeter);
    // Both measures must be unsupported for a refusal; an entity that offers just one of them is
    // still counted with that one.
    if (areaMeasureMissing(areaStatus) && areaMeasureMissing(lengthStatus)) {
        open.close();
        return refuseEntity(context);
    }
    // A measure that failed while the other one did not counts as 0.
    if (areaStatus != Tavo::eOk)
        area = 0.0;
    if (lengthStatus != Tavo::eOk)
        perimeter = 0.0;

    unsigned int labelId = kAreaPerimeterId;
    const wchar_t *label = kAreaPerimeterText;
    // The circle is tested first because it is a curve too and would otherwise get the general
    // label. Open curves are labelled with a length; closed curves and entities that are no curves
    // keep the perimeter label.
    if (ktrxIsKindOf(entity, KtDbCircle::desc())) {
        labelId = kAreaCircumferenceId;
        label = kAreaCircumferenceText;
    } else if (ktrxIsKindOf(entity, KtDbCurve::desc())
               && !static_cast<const KtDbCurve *>(entity)->isClosed()) {
        labelId = kAreaLengthId;
        label = kAreaLengthText;
    }

    if (!areaCount(*m_params, m_mode, area, perimeter))
        return RTERROR;
    areaPrintAreaLine(context, lunits, area);
    const OrelString perimeterText = areaDistance(context, perimeter);
    areaPrintMessage(context, labelId, label, {&perimeterText});

    // The entity is already counted and printed at this point, so the plane test can only add a
    // notice and never changes the values. Entities that are not planar skip it.
    if (entity->isPlanar()) {
        KtGeVector3d viewDir = KtGeVector3d::kZAxis;
        IOrelSysvarManager *sysvars = bicmdsexSysvars(context);
        if (!sysvars || sysvars->getVar(L"VIEWDIR", viewDir, areaDatabase(context)) != RTNORM)
            viewDir = KtGeVector3d::kZAxis;
        KtGePlane plane;
        KtDb::Planarity planarity = KtDb::kNonPlanar;
        if (entity->getPlane(plane, planarity) == Tavo::eOk
            && !viewDir.isParallelTo(plane.normal()))
            areaPrintMessage(context, kAreaNotParallelId, kAreaNotParallelText);
    }
    if (m_mode != kAreaPlain)
        areaPrintTotals(context, lunits, *m_params);
    return RTNORM;
}

bool areaStoreTotals(ITavoBuildInCommandContext *context, int code, const AreaParameters &result)
{
    // Any other code, or a run that measured nothing, leaves the values stored by an earlier run
    // as they are.
    if ((code != RTNORM && code != RTNONE) || !result.hasArea())
        return false;
    TavoDocData *data = context ? context->getDocData() : nullptr;
    if (!data)
        return false;
    // The totals are written straight into the document data, with subtracted measurements already
    // taken off, so the stored area can be negative.
    result.getTotalArea(data->_area);
    result.getTotalPerimeter(data->_perimeter);
    return true;
}
