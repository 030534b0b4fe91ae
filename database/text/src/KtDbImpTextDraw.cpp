// Single-line text: drawing, field backgrounds, annotation scales and fields.

#include "KtCmEntityColor.h"
#include "KtDbAnnotationScale.h"
#include "KtDbDatabase.h"
#include "KtDbFieldHooks.h"
#include "KtDbFunctions.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpText.h"
#include "KtDbObjectContext.h"
#include "KtDbObjectContextData.h"
#include "KtDbObjectPointer.h"
#include "KtDbSystemInternals.h"
#include "KtDbText.h"
#include "KtDbTextDrawCommon.h"
#include "KtDbTextStyleTableImp.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtDbViewport.h"
#include "KtFont.h"
#include "KtGeMatrix3d.h"
#include "KtGiCommonDraw.h"
#include "KtGiContext.h"
#include "KtGiGeometry.h"
#include "KtGiSubEntityTraits.h"
#include "KtGiTextStyle.h"
#include "KtGiViewportDraw.h"
#include "KtGiViewportGeometry.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldDrawForExtent.h"
#include "KtGiWorldGeometry.h"
#include "KtMTextIterator.h"
#include "KtMTextLayout.h"
#include "KtRxModuleGlobal.h"
#include "TavoInternalServices.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <cmath>
#include <memory>
#include <optional>
#include <stack>
#include <string>

namespace {

constexpr double kTextDrawTol = 1e-10;
/// Measure keeping the percent toggles as they are.
constexpr unsigned kTextDrawRawMeasure = 4;
constexpr int kTextDrawNormalCompletion = 5100;
/// The field code form that shows the evaluated text with the field markers kept.
constexpr int kTextDrawFieldDisplayForm = 0x12;
/// The field code form of the evaluated text.
constexpr int kTextDrawEvaluatedForm = 2;
const wchar_t *const kTextDrawAnnotationScales = L"ACDB_ANNOTATIONSCALES";

/// Every "\r\n" of text replaced by one blank.
KtString textDrawJoinLines(const KtString &text)
{
    // Each pair is replaced separately and the search goes on behind the new blank, so two line
    // breaks in a row give two blanks. A lone carriage return or line feed stays.
    std::wstring value = text.kwszPtr();
    for (std::size_t at = value.find(L"\r\n"); at != std::wstring::npos;
         at = value.find(L"\r\n", at + 1))
        value.replace(at, 2, L" ");
    return KtString(value.c_str());
}

/// FIELDDISPLAY through the host's internal services; 1 when it cannot be read.
int textDrawFieldDisplay()
{
    // draw1 shows field backgrounds when the answer is 1, so a host without these services shows
    // them.
    if (!s_pServices)
        return 1;
    TavoInternalServices *services = s_pServices->tavoInternalServices();
    if (!services)
        return 1;
    resbuf value{};
    if (services->ktedGetSystemVar(L"FIELDDISPLAY", &value) != kTextDrawNormalCompletion)
        return 1;
    return value.resval.rint;
}

/// The field's code in form flags; empty when no field code reader is installed.
KtString textDrawFieldCode(const KtDbObject *field, int flags)
{
    return KtDbFieldHooks::codeOf(field, flags);
}

// False without an installed hook, so field text is then not copied into the text by setField and
// removeField.
bool textDrawIsTextField(const KtDbObject *field)
{
    const KtDbFieldHooks &hooks = KtDbFieldHooks::current();
    return field && hooks.isTextField && hooks.isTextField(field);
}

/// The annotation scale of the viewport entity a viewport draw shows; null for other draws, a
/// viewport that cannot be opened and one without a scale of its own.
KtDbAnnotationScale *textDrawViewportScale(KtGiCommonDraw *draw)
{
    const KtGiViewportDraw *viewportDraw = KtGiViewportDraw::cast(draw);
    const KtDbObjectId viewportId =
            viewportDraw ? viewportDraw->viewportObjectId() : KtDbObjectId::kNull;
    if (viewportId.isNull())
        return nullptr;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, viewportId, KtDb::kForRead) != Tavo::eOk || !object)
        return nullptr;
    // The scale object belongs to this function once it is returned, which is why it can be used
    // after the viewport is closed and must be deleted when it is rejected.
    KtDbAnnotationScale *scale = nullptr;
    if (const KtDbViewport *viewport = KtDbViewport::cast(object))
        scale = viewport->annotationScale();
    (void)object->close();
    if (scale && scale->scaleId().isNull()) {
        delete scale;
        scale = nullptr;
    }
    // Ownership passes to the caller, which has to delete the scale.
    return scale;
}

/// The run-to-world placement of the field backgrounds: the slant, the mirroring, then the
/// text's frame at position.
KtGeMatrix3d textDrawFieldPlacement(const KtGiTextStyle &style, const KtGeVector3d &direction,
                                    const KtGeVector3d &normal, const KtGePoint3d &position)
{
    // Each preMultBy adds a step that acts after the ones before it. The slant and the mirroring
    // must come first, because they are relative to the text's own origin and axes.
    KtGeMatrix3d m;
    const double a = style.obliquingAngle();
    // Slants just below a full turn are small negative ones, so they are accepted as well as small
    // angles; other large angles get no shear because the tangent would grow without bound.
    if (std::fabs(a) > kTextDrawTol
        && (a < kKtDbTextShearLimit || kKtDbTextTwoPi - a < kKtDbTextShearLimit)) {
        KtGeMatrix3d shear;
        // Moves x by y times the tangent: at a slant of 0.2 a corner at height 2 shifts by about
        // 0.41, while the baseline stays in place.
        shear(0, 1) = std::tan(a);
        m.preMultBy(shear);
    }
    if (style.isBackward()) {
        KtGeMatrix3d mirror;
        mirror(0, 0) = -1.0;
        m.preMultBy(mirror);
    }
    if (style.isUpsideDown()) {
        KtGeMatrix3d mirror;
        mirror(1, 1) = -1.0;
        m.preMultBy(mirror);
    }
    const KtGeVector3d xAxis = direction.normal();
    KtGeMatrix3d frame;
    // The Y axis is normal x direction, which gives a right-handed frame with the baseline along
    // the text direction.
    frame.setCoordSystem(position, xAxis, normal.crossProduct(xAxis), normal);
    m.preMultBy(frame);
    return m;
}

} // namespace

// Finds the record and the size factor an annotative object is drawn with. False means there is
// nothing to draw by, and draw then leaves the text out. True with a null data means the default
// record applies, so the caller uses the entity's own values. Both outputs are reset before the
// first test, so they are defined on failure too.
bool KtdbGetContextDataAndScale(KtGiCommonDraw *draw, const KtDbObject *object,
                                KtDbAnnotScaleObjectContextData *&data, double *scale,
                                bool wantScale)
{
    data = nullptr;
    if (scale)
        *scale = 1.0;
    if (!draw || !object)
        return false;
    const auto *extension =
            KtDbObjectContextPE::cast(object->queryX(KtDbObjectContextInterface::desc()));
    if (!extension)
        return false;
    KtGiContext *context = draw->context();
    KtDbDatabase *db = context ? context->database() : nullptr;
    KtDbObjectContextManager *manager = db ? db->objectContextManager() : nullptr;
    KtDbObjectContextCollection *collection =
            manager ? manager->contextCollection(kTextDrawAnnotationScales) : nullptr;

    // Extents and drawings with FILLMODE on take the collection's current scale; otherwise a
    // viewport draw takes the viewport's own, and a viewport without one, or any other draw,
    // the current scale.
    const bool currentScale = draw->regenType() == kKtGiForExtents || (db && db->fillmode());
    // The viewport's scale is a separate object owned here; it is freed on return, after the
    // record has been looked up with it.
    std::unique_ptr<KtDbAnnotationScale> viewportScale(currentScale ? nullptr
                                                                    : textDrawViewportScale(draw));
    const KtDbAnnotationScale *annotationScale =
            viewportScale ? viewportScale.get()
            : collection  ? KtDbAnnotationScale::cast(collection->currentContext(object))
                          : nullptr;

    KtDbAnnotScaleObjectContextData *answer = nullptr;
    if (annotationScale)
        answer = KtDbAnnotScaleObjectContextData::cast(
                extension->getContextData(object, *annotationScale));
    KtDbAnnotScaleObjectContextData *defaultData = KtDbAnnotScaleObjectContextData::cast(
            extension->getDefaultContextData(object, kTextDrawAnnotationScales));
    // An object without a record for the chosen scale is shown by its default record; if that is
    // missing too, the call fails.
    if (!answer) {
        if (!defaultData)
            return false;
        answer = defaultData;
    }
    // The factor is the reverse of the one applied when the height was stored. With base 1 and own
    // 0.5 it is 2, so a stored height of 1.5 is drawn 3 high. If either scale is unreadable, or
    // own is practically zero, the factor stays 1.
    if (wantScale && scale) {
        double own = 0.0;
        double base = 0.0;
        if (answer != defaultData && answer->getScale(own) == Tavo::eOk
            && std::fabs(own) > kTextDrawTol && defaultData
            && defaultData->getScale(base) == Tavo::eOk)
            *scale = base / own;
    }
    data = answer == defaultData ? nullptr : answer;
    return true;
}

bool KtDbImpText::worldDraw(KtGiWorldDraw *worldDraw)
{
    if (!worldDraw)
        return false;
    const bool annotative = isAnnotative() || isAnnotativeByXdata();
    // Annotative text has no one size for all viewports, so here it is drawn only for regeneration
    // types from kKtGiForExtents on. False leaves the rest to viewportDraw.
    if (annotative && worldDraw->regenType() < kKtGiForExtents)
        return false;
    draw1(worldDraw->geometry(), worldDraw, annotative, static_cast<const KtDbText *>(facade()));
    return true;
}

void KtDbImpText::viewportDraw(KtGiViewportDraw *viewportDraw)
{
    // Annotative text shows on screen through the viewport, at the viewport's scale; other
    // text is drawn completely by worldDraw.
    if (!viewportDraw || !(isAnnotative() || isAnnotativeByXdata()))
        return;
    draw1(viewportDraw->geometry(), viewportDraw, true, static_cast<const KtDbText *>(facade()));
}

// Decides whether the text is drawn with field backgrounds and passes both strings to draw. An
// empty field string means no backgrounds; every case that fails a test below ends up there.
void KtDbImpText::draw1(KtGiGeometry &geometry, KtGiCommonDraw *draw, bool annotative,
                        const KtDbText *text)
{
    KtGiContext *context = draw ? draw->context() : nullptr;
    // Backgrounds are a screen aid, so they are left out of extents and plots.
    const bool showFields = text && hasFields() && draw && draw->regenType() != kKtGiForExtents
                            && !(context && context->isPlotGeneration());
    if (showFields && textDrawFieldDisplay() == 1 && context && context->database()) {
        KtDbObjectId fieldId;
        if (getField(L"TEXT", fieldId) == Tavo::eOk) {
            KtDbObjectPointer<KtDbObject> field(fieldId, KtDb::kForRead);
            if (field.object()) {
                KtString fieldText = textDrawFieldCode(field.object(), kTextDrawFieldDisplayForm);
                (void)field.close();
                // Without a field code the plain text stands in; it goes through the same parser,
                // which paints only the runs marked as fields.
                if (fieldText.isEmpty())
                    fieldText = m_text;
                // Line breaks are turned into blanks in both strings alike, so that the
                // backgrounds stay in step with the characters drawn over them.
                this->draw(geometry, draw, textDrawJoinLines(m_text), textDrawJoinLines(fieldText),
                           annotative, text);
                return;
            }
        }
    }
    this->draw(geometry, draw, m_text, KtString(), annotative, text);
}

namespace {

/// The style a text is drawn with. The texts of a drawing mostly follow each other in few
/// styles: the style kept from the text drawn last already holds the names of the next one's,
/// which then are not copied again. A text drawn while another is (a field's text, a drawing
/// hook) takes a style of its own.
class TextDrawStyle
{
public:
    // m_shared records whether this instance found the thread's kept style free, and it is settled
    // before the flag is raised. The first draw on a thread takes the kept style; one nested
    // inside it sees the raised flag and builds its own.
    TextDrawStyle() : m_shared(!t_busy)
    {
        if (m_shared) {
            t_busy = true;
            thread_local KtGiTextStyle kept;
            m_style = &kept;
        } else {
            m_style = &m_own.emplace();
        }
    }

    ~TextDrawStyle()
    {
        // Only the instance that raised the flag lowers it. If a nested one did so, the next
        // nested draw would overwrite the style the outer text is still using.
        if (m_shared)
            t_busy = false;
    }

    // A copy would lower the flag a second time, and its style pointer could lead into the other
    // instance.
    TextDrawStyle(const TextDrawStyle &) = delete;
    TextDrawStyle &operator=(const TextDrawStyle &) = delete;

    KtGiTextStyle &style() { return *m_style; }

private:
    static thread_local bool t_busy;
    const bool m_shared;
    std::optional<KtGiTextStyle> m_own;
    KtGiTextStyle *m_style = nullptr;
};

thread_local bool TextDrawStyle::t_busy = false;

} // namespace

void KtDbImpText::draw(KtGiGeometry &geometry, KtGiCommonDraw *draw, const KtString &textToDraw,
                       const KtString &fieldText, bool annotative, const KtDbText *text)
{
    // The guard has to live until the text is out, because the reference below points into it. The
    // style may still hold the previous text's values, so the text's own size, width, slant and
    // mirroring are all set again below.
    TextDrawStyle drawStyle;
    KtGiTextStyle &style = drawStyle.style();
    // The style's texts share one font resolution, kept by the style record. A style that
    // cannot be opened draws as a new style does.
    if (!drawingStyle(style))
        style = KtGiTextStyle();

    double size = m_height;
    KtDbAnnotScaleObjectContextData *contextData = nullptr;
    if (annotative) {
        double scale = 1.0;
        // Without any usable record an annotative text is not drawn at all.
        if (!KtdbGetContextDataAndScale(draw, text, contextData, &scale, true))
            return;
        size = m_height * scale;
    }
    style.setTextSize(size);
    style.setXScale(m_widthFactor);
    style.setObliquingAngle(m_oblique);
    style.setUpsideDown((m_generation & kMirroredInY) != 0 || style.isUpsideDown());
    bool backward = (m_generation & kMirroredInX) != 0 || style.isBackward();
    // A negative width factor reverses the text once more, so with text already mirrored in X the
    // two cancel in the backward flag.
    if (m_widthFactor < -kTextDrawTol)
        backward = !backward;
    style.setBackward(backward);

    const auto *textData = KtDbTextObjectContextData::cast(contextData);
    // A record for the current scale can have its own rotation; otherwise the entity's applies.
    const double rotation = textData ? textData->rotation() : m_rotation;
    KtGeVector3d direction = KtGeVector3d::kXAxis;
    // Beyond this size an angle has lost the precision to say where in the turn it lies, so the
    // text stays along the plane's X axis. NaN fails the test as well.
    if (std::fabs(rotation) < 1e10)
        direction.rotateBy(rotation, KtGeVector3d::kZAxis);
    // The direction is turned inside the plane first and carried to world space afterwards; the
    // other order would turn it about the world Z axis.
    direction.transformBy(KtGeMatrix3d::planeToWorld(m_normal));

    const KtGePoint3d where = KtGeMatrix3d::planeToWorld(m_normal)
                              * KtGePoint3d(m_position.x, m_position.y, m_elevation);

    // The backgrounds go out before the text, so that the characters lie on top of them.
    if (!fieldText.isEmpty())
        processFieldDraw(geometry, draw, fieldText, &style, direction, where);

    if (draw)
        draw->subEntityTraits().setFillType(kKtGiFillAlways);
    (void)geometry.text(where, m_normal, direction, textToDraw.kwszPtr(), textToDraw.length(),
                        false, style);
}

// Paints a grey quadrilateral behind each field value. The field string is split into runs, x
// follows the pen along the unrotated baseline, and each box is built in that flat space before
// toWorld places it. The characters themselves are drawn afterwards by draw.
void KtDbImpText::processFieldDraw(KtGiGeometry &geometry, KtGiCommonDraw *draw,
                                   const KtString &fieldText, KtGiTextStyle *style,
                                   const KtGeVector3d &direction, const KtGePoint3d &position)
{
    if (!draw || !style || fieldText.isEmpty())
        return;
    KtGiContext *context = draw->context();
    KtDbDatabase *db = context ? context->database() : nullptr;

    TextProps base;
    (void)giFromDbTextStyle(textStyleId(), base);
    // The runs have to measure like the text that is drawn, so size, width, slant and mirroring
    // come from the drawing style and not from the style record.
    base.setTextSize(style->textSize());
    base.setXScale(style->xScale());
    base.setObliquingAngle(style->obliquingAngle());
    base.setUpsideDown(style->isUpsideDown());
    base.setBackward(style->isBackward());
    base.wordText = nullptr;
    base.wordLength = 0;

    // The runs point into contents, which outlives them.
    const std::wstring contents = fieldText.kwszPtr();
    KtList<TextProps> runs;
    std::stack<TextProps> styles;
    styles.push(base);
    KtMTextIterator parser(contents.c_str(), -1, KtMTextIterator::drawingCodePage(db), db,
                           base.imp()->getFont(), base.imp()->getBigFont());
    parser.database = db;
    // The field-display code keeps the markers that tell which runs show field values.
    parser.fieldsEnabled = true;
    parser.baseHeight = base.textSize();
    (void)parser.process(runs, styles, true, true, false);

    const KtGeMatrix3d toWorld = textDrawFieldPlacement(*style, direction, m_normal, position);

    KtGiSubEntityTraits &traits = draw->subEntityTraits();
    // Colour and fill are put back at the end, because the text is drawn next with the same traits
    // and would otherwise come out grey.
    const KtCmEntityColor savedColor = traits.trueColor();
    const KtGiFillType savedFill = traits.fillType();
    KtCmEntityColor grey;
    (void)grey.setRGB(192, 192, 192);
    traits.setTrueColor(grey);
    traits.setFillType(kKtGiFillAlways);

    // Measuring through a measuring draw leaves the drawing's own geometry untouched.
    KtGiWorldDrawForExtent measurer;
    measurer.setDatabase(db);
    const auto measure = [&](const TextProps &run, const std::wstring &text, KtGePoint3d &min,
                             KtGePoint3d &max, KtGePoint3d &end) {
        // Empty text gives three points at the origin, so a field value made of blanks still has
        // defined corners.
        min = max = end = KtGePoint3d::kOrigin;
        if (!text.empty())
            (void)measurer.textExtentsBox(run, text.c_str(), static_cast<int>(text.size()),
                                          kTextDrawRawMeasure, min, max, &end);
    };

    double x = 0.0;
    for (TextProps &run : runs) {
        // The width is read on the next line, so the size has to be calculated first.
        run.calculateSize(db, false);
        const double runWidth = run.width;
        // Runs outside fields get no background but still move the pen; without that, the later
        // boxes would slide to the left.
        if (!run.isField || run.wordText == nullptr || run.wordLength == 0) {
            x += runWidth;
            continue;
        }
        const bool vertical = run.isVertical();
        // A negative length marks a run that ends at its null character.
        const int length =
                run.wordLength < 0 ? static_cast<int>(std::wcslen(run.wordText)) : run.wordLength;
        // A horizontal box needs only the first character, for its overhang to the left; the right
        // edge comes from the run's width. A vertical box needs the extents of the whole run.
        std::wstring text(run.wordText, vertical ? static_cast<std::size_t>(length) : 1u);
        while (!text.empty() && text.back() == L' ')
            text.pop_back();
        KtGePoint3d min;
        KtGePoint3d max;
        KtGePoint3d end;
        measure(run, text, min, max, end);

        const bool shape = ktdbTextIsShapeFont(run);
        // Ink that starts left of the pen widens the box: at x = 10 with min.x = -0.3 the box
        // starts at 9.7. A gap to the right of the pen is covered too, as the box then starts at
        // the pen.
        const double left = min.x <= 0.0 ? x + min.x : x;
        const double right = x + runWidth;
        if (vertical && !shape) {
            if (min.x > 0.0)
                min.x = 0.0;
            max.x = end.x;
        } else if (vertical) {
            if (max.y > 0.0)
                max.y = 0.0;
            min.y = end.y;
        }

        double bottom = 0.0;
        double top = 0.0;
        if (shape) {
            KtGePoint3d lo;
            KtGePoint3d hi;
            KtGePoint3d unused;
            // A fixed sample with a tall letter, a descender and a slash gives the band, so the
            // height of the background does not depend on which letters the value holds.
            measure(run, L"Ay/", lo, hi, unused);
            bottom = lo.y;
            top = hi.y;
            if (vertical) {
                min.x = lo.x;
                max.x = hi.x;
            }
        } else if (KtFont *font = run.imp()->getFont()) {
            (void)ktdbTextFieldBand(*font, run.textSize(), bottom, top);
            // For a vertical run the font's band replaces the measured y range, while the x range
            // found above stays.
            if (vertical) {
                min.y = bottom;
                max.y = top;
            }
        }

        // The corners go round the box, as a polygon needs them.
        KtGePoint3d quad[4];
        if (vertical) {
            quad[0].set(min.x, min.y, 0.0);
            quad[1].set(min.x, max.y, 0.0);
            quad[2].set(max.x, max.y, 0.0);
            quad[3].set(max.x, min.y, 0.0);
        } else {
            quad[0].set(left, bottom, 0.0);
            quad[1].set(left, top, 0.0);
            quad[2].set(right, top, 0.0);
            quad[3].set(right, bottom, 0.0);
        }
        // The boxes were built without slant, mirroring or rotation; this one matrix adds them
        // all, so the corners must not be transformed before.
        for (KtGePoint3d &corner : quad)
            corner.transformBy(toWorld);
        (void)geometry.polygon(4, quad);
        x += runWidth;
    }

    traits.setTrueColor(savedColor);
    traits.setFillType(savedFill);
}

// The field is attached first, and only then is its evaluated text copied into m_text. The text
// thus reads correctly without asking the field. If attaching fails, or the field is not a text
// field, m_text stays as it was.
Tavo::ErrorStatus KtDbImpText::setField(const wchar_t *propName, KtDbField *field,
                                        KtDbObjectId &fieldId)
{
    const Tavo::ErrorStatus status = KtDbImpObject::setField(propName, field, fieldId);
    const KtDbFieldHooks &hooks = KtDbFieldHooks::current();
    const KtDbObject *object = field && hooks.fieldObject ? hooks.fieldObject(field) : nullptr;
    if (status == Tavo::eOk && textDrawIsTextField(object))
        m_text = textDrawFieldCode(object, kTextDrawEvaluatedForm);
    return status;
}

// Takes over the evaluated text before the field goes, so that the entity keeps showing the same
// characters. A null id counts as nothing to remove and succeeds; a field that cannot be opened is
// not removed.
Tavo::ErrorStatus KtDbImpText::removeField(KtDbObjectId fieldId)
{
    if (fieldId.isNull())
        return Tavo::eOk;
    KtDbObjectPointer<KtDbObject> field;
    const Tavo::ErrorStatus status = field.open(fieldId, KtDb::kForRead);
    if (status != Tavo::eOk)
        return status;
    if (textDrawIsTextField(field.object()))
        m_text = textDrawFieldCode(field.object(), kTextDrawEvaluatedForm);
    (void)field.close();
    return KtDbImpObject::removeField(fieldId);
}

// returnId is filled by the lookup and serves as the id to remove, so it names the field even if
// the removal then fails.
Tavo::ErrorStatus KtDbImpText::removeField(const wchar_t *propName, KtDbObjectId &returnId)
{
    const Tavo::ErrorStatus status = getField(propName, returnId);
    if (status != Tavo::eOk)
        return status;
    return removeField(returnId);
}

// Drops the result of the removal, so a property without a field also answers eOk. Use the form
// with returnId where the outcome matters.
Tavo::ErrorStatus KtDbImpText::removeField(const wchar_t *propName)
{
    KtDbObjectId id;
    (void)removeField(propName, id);
    return Tavo::eOk;
}

// Refreshes m_text from the attached field; subClose calls it for text open for write. Without a
// field, or without an installed reader, the present text stays.
void KtDbImpText::takeFieldText()
{
    KtDbObjectId fieldId;
    if (!hasFields() || getField(L"TEXT", fieldId) != Tavo::eOk)
        return;
    KtDbObjectPointer<KtDbObject> field(fieldId, KtDb::kForWrite);
    const KtDbFieldHooks &hooks = KtDbFieldHooks::current();
    if (!field.object() || !hooks.fieldCode)
        return;
    wchar_t *code = hooks.fieldCode(field.object(), kTextDrawEvaluatedForm);
    // The hook hands over an allocated buffer, which is freed here once the text has been copied.
    // A null answer leaves the text unchanged.
    if (code) {
        m_text = code;
        void *buffer = code;
        ktutDelBuffer(buffer);
    }
}

// Turns the field into plain text. An object without fields is already in that state and answers
// eOk, while a failed lookup of the text field is returned to the caller.
Tavo::ErrorStatus KtDbImpText::convertFieldToText()
{
    if (!hasFields())
        return Tavo::eOk;
    KtDbObjectId fieldId;
    const Tavo::ErrorStatus lookup = getField(L"TEXT", fieldId);
    if (lookup != Tavo::eOk)
        return lookup;
    {
        KtDbObjectPointer<KtDbObject> field(fieldId, KtDb::kForWrite);
        if (field.object())
            m_text = textDrawFieldCode(field.object(), kTextDrawEvaluatedForm);
    }
    // Closed first: the removal opens the field again.
    return removeField(fieldId);
}
