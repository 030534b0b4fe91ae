// The multiline text facade, its runtime class and its format-code strings.

#include "KtDbMText.h"

#include "KtDbMTextImp.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtRxClass.h"

namespace {
// Passed to the class definition below as its creation function. It goes through the default
// constructor, so the new object already has an implementation attached. The raw pointer goes to
// the caller, and nothing here keeps a second reference to it.
KtRxObject *makeKtDbMText()
{
    return new KtDbMText;
}

// The cast is static and unchecked: the implementation object must really be a KtDbMTextImp or
// derive from it. The default constructor guarantees this; for the constructor that takes
// internals, the guarantee has to come from its caller.
const KtDbMTextImp *mtextImpOf(const KtDbMText *text)
{
    return static_cast<const KtDbMTextImp *>(KtDbSystemInternals::getImpObject(text));
}

// The twin for writers. With two overloads, a const facade method reaches just the const methods
// of the implementation, so the compiler rejects a getter that tries to modify the text.
KtDbMTextImp *mtextImpOf(KtDbMText *text)
{
    return static_cast<KtDbMTextImp *>(KtDbSystemInternals::getImpObject(text));
}
} // namespace

// The runtime names in this table, AcDbMText, AcDbEntity and MTEXT, differ from the C++ class
// names. Code that looks the class up by name depends on these strings, so renaming the C++ type
// must leave them as they are.
KTRX_DEFINE_CLASS(KtDbMText, KtDbEntity, L"AcDbMText", L"AcDbEntity", 19, 0, 0, makeKtDbMText,
                  L"MTEXT", L"VuzoduDED Classes")

KtDbMText::KtDbMText() : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base class was started with a null internals pointer, so no implementation exists until
    // this line runs. The forwarding methods below reach their data through it, so none of them
    // may be called earlier in construction.
    KtDbSystemInternals::setImpObject(this, new KtDbMTextImp(this));
}

// Adopts an implementation that already exists and allocates nothing. The internals have to be of
// the multiline text kind, because mtextImpOf casts them without a test.
KtDbMText::KtDbMText(KtDbSystemInternals *internals) : KtDbEntity(internals) {}

KtDbMText::~KtDbMText() = default;

// The world draw argument is unnamed and ignored: the height comes from the implementation alone,
// so passing a different draw does not change the result.
double KtDbMText::actualHeight(KtGiWorldDraw *) const
{
    return mtextImpOf(this)->actualHeight();
}

KtGePoint3d KtDbMText::location() const
{
    return mtextImpOf(this)->location();
}

// Like the other setters here, this checks nothing itself and returns the implementation's status
// unchanged. Range rules and cache handling belong in the implementation, so that both ways in
// obey them.
Tavo::ErrorStatus KtDbMText::setLocation(const KtGePoint3d &location)
{
    return mtextImpOf(this)->setLocation(location);
}

KtGeVector3d KtDbMText::normal() const
{
    return mtextImpOf(this)->normal();
}

Tavo::ErrorStatus KtDbMText::setNormal(const KtGeVector3d &normal)
{
    return mtextImpOf(this)->setNormal(normal);
}

KtGeVector3d KtDbMText::direction() const
{
    return mtextImpOf(this)->direction();
}

Tavo::ErrorStatus KtDbMText::setDirection(const KtGeVector3d &direction)
{
    return mtextImpOf(this)->setDirection(direction);
}

double KtDbMText::rotation() const
{
    return mtextImpOf(this)->rotation();
}

Tavo::ErrorStatus KtDbMText::setRotation(double angle)
{
    return mtextImpOf(this)->setRotation(angle);
}

double KtDbMText::width() const
{
    return mtextImpOf(this)->width();
}

Tavo::ErrorStatus KtDbMText::setWidth(double width)
{
    return mtextImpOf(this)->setWidth(width);
}

double KtDbMText::height() const
{
    return mtextImpOf(this)->height();
}

Tavo::ErrorStatus KtDbMText::setHeight(double height)
{
    return mtextImpOf(this)->setHeight(height);
}

double KtDbMText::textHeight() const
{
    return mtextImpOf(this)->textHeight();
}

Tavo::ErrorStatus KtDbMText::setTextHeight(double height)
{
    return mtextImpOf(this)->setTextHeight(height);
}

KtDbObjectId KtDbMText::textStyle() const
{
    return mtextImpOf(this)->textStyle();
}

// Forwards to setTextStyleId: the implementation's name differs from the facade's here.
Tavo::ErrorStatus KtDbMText::setTextStyle(KtDbObjectId style)
{
    return mtextImpOf(this)->setTextStyleId(style);
}

KtDbMText::AttachmentPoint KtDbMText::attachment() const
{
    return mtextImpOf(this)->attachment();
}

Tavo::ErrorStatus KtDbMText::setAttachment(AttachmentPoint attachment)
{
    return mtextImpOf(this)->setAttachment(attachment);
}

// Kept apart from setAttachment because the attachment decides which point of the text box lies on
// the location. With a box 10 wide, going from attachment 1 to 3 at an unchanged location shifts
// the box 10 to the left.
Tavo::ErrorStatus KtDbMText::setAttachmentMovingLocation(AttachmentPoint attachment)
{
    return mtextImpOf(this)->setAttachmentMovingLocation(attachment);
}

KtDbMText::FlowDirection KtDbMText::flowDirection() const
{
    return mtextImpOf(this)->flowDirection();
}

Tavo::ErrorStatus KtDbMText::setFlowDirection(FlowDirection direction)
{
    return mtextImpOf(this)->setFlowDirection(direction);
}

KtDb::LineSpacingStyle KtDbMText::lineSpacingStyle() const
{
    return mtextImpOf(this)->lineSpacingStyle();
}

Tavo::ErrorStatus KtDbMText::setLineSpacingStyle(KtDb::LineSpacingStyle style)
{
    return mtextImpOf(this)->setLineSpacingStyle(style);
}

double KtDbMText::lineSpacingFactor() const
{
    return mtextImpOf(this)->lineSpacingFactor();
}

Tavo::ErrorStatus KtDbMText::setLineSpacingFactor(double factor)
{
    return mtextImpOf(this)->setLineSpacingFactor(factor);
}

wchar_t *KtDbMText::contents() const
{
    return mtextImpOf(this)->contents();
}

wchar_t *KtDbMText::text() const
{
    return mtextImpOf(this)->contents();
}

Tavo::ErrorStatus KtDbMText::setContents(const wchar_t *contents)
{
    return mtextImpOf(this)->setContents(contents);
}

Tavo::ErrorStatus KtDbMText::setContentsRTF(const wchar_t *rtf)
{
    return mtextImpOf(this)->setContentsRTF(rtf);
}

double KtDbMText::actualWidth() const
{
    return mtextImpOf(this)->actualWidth();
}

double KtDbMText::ascent() const
{
    return mtextImpOf(this)->ascent();
}

double KtDbMText::descent() const
{
    return mtextImpOf(this)->descent();
}

bool KtDbMText::backgroundFillOn() const
{
    return mtextImpOf(this)->backgroundFillOn();
}

Tavo::ErrorStatus KtDbMText::setBackgroundFill(bool on)
{
    return mtextImpOf(this)->setBackgroundFill(on);
}

bool KtDbMText::useBackgroundColorOn() const
{
    return mtextImpOf(this)->useBackgroundColorOn();
}

Tavo::ErrorStatus KtDbMText::setUseBackgroundColor(bool on)
{
    return mtextImpOf(this)->setUseBackgroundColor(on);
}

Tavo::ErrorStatus KtDbMText::getBackgroundFillColor(KtCmColor &color) const
{
    return mtextImpOf(this)->getBackgroundFillColor(color);
}

Tavo::ErrorStatus KtDbMText::setBackgroundFillColor(const KtCmColor &color)
{
    return mtextImpOf(this)->setBackgroundFillColor(color);
}

Tavo::ErrorStatus KtDbMText::getBackgroundScaleFactor(double &factor) const
{
    return mtextImpOf(this)->getBackgroundScaleFactor(factor);
}

Tavo::ErrorStatus KtDbMText::setBackgroundScaleFactor(double factor)
{
    return mtextImpOf(this)->setBackgroundScaleFactor(factor);
}

Tavo::ErrorStatus KtDbMText::getBackgroundTransparency(KtCmTransparency &transparency) const
{
    return mtextImpOf(this)->getBackgroundTransparency(transparency);
}

Tavo::ErrorStatus KtDbMText::setBackgroundTransparency(const KtCmTransparency &transparency)
{
    return mtextImpOf(this)->setBackgroundTransparency(transparency);
}

Tavo::ErrorStatus KtDbMText::convertFieldToText()
{
    return mtextImpOf(this)->convertFieldToText();
}

Tavo::ErrorStatus KtDbMText::updateTextStrWithFieldValue()
{
    return mtextImpOf(this)->updateTextStrWithFieldValue();
}

// Takes no column count. With auto height the layout opens as many columns as the text needs; with
// manual height the stored count limits them and each column can have its own height.
Tavo::ErrorStatus KtDbMText::setDynamicColumns(double width, double gutter, bool autoHeight)
{
    return mtextImpOf(this)->setDynamicColumns(width, gutter, autoHeight);
}

// Here the count is fixed: the layout's box spans that many columns even when the text fills
// fewer, and the columns share the text's defined height.
Tavo::ErrorStatus KtDbMText::setStaticColumns(double width, double gutter, int count)
{
    return mtextImpOf(this)->setStaticColumns(width, gutter, count);
}

Tavo::ErrorStatus KtDbMText::getColumnType(ColumnType &type) const
{
    return mtextImpOf(this)->getColumnType(type);
}

Tavo::ErrorStatus KtDbMText::setColumnType(ColumnType type)
{
    return mtextImpOf(this)->setColumnType(type);
}

Tavo::ErrorStatus KtDbMText::getColumnAutoHeight(bool &autoHeight) const
{
    return mtextImpOf(this)->getColumnAutoHeight(autoHeight);
}

Tavo::ErrorStatus KtDbMText::setColumnAutoHeight(bool autoHeight)
{
    return mtextImpOf(this)->setColumnAutoHeight(autoHeight);
}

Tavo::ErrorStatus KtDbMText::getColumnCount(int &count) const
{
    return mtextImpOf(this)->getColumnCount(count);
}

Tavo::ErrorStatus KtDbMText::setColumnCount(int count)
{
    return mtextImpOf(this)->setColumnCount(count);
}

Tavo::ErrorStatus KtDbMText::getColumnWidth(double &width) const
{
    return mtextImpOf(this)->getColumnWidth(width);
}

Tavo::ErrorStatus KtDbMText::setColumnWidth(double width)
{
    return mtextImpOf(this)->setColumnWidth(width);
}

Tavo::ErrorStatus KtDbMText::getColumnGutterWidth(double &width) const
{
    return mtextImpOf(this)->getColumnGutterWidth(width);
}

Tavo::ErrorStatus KtDbMText::setColumnGutterWidth(double width)
{
    return mtextImpOf(this)->setColumnGutterWidth(width);
}

Tavo::ErrorStatus KtDbMText::getColumnFlowReversed(bool &reversed) const
{
    return mtextImpOf(this)->getColumnFlowReversed(reversed);
}

Tavo::ErrorStatus KtDbMText::setColumnFlowReversed(bool reversed)
{
    return mtextImpOf(this)->setColumnFlowReversed(reversed);
}

Tavo::ErrorStatus KtDbMText::getColumnHeight(int index, double &height) const
{
    return mtextImpOf(this)->getColumnHeight(index, height);
}

// Stored heights matter to the layout for dynamic columns without auto height. The last stored one
// serves the columns after it: with heights 50 and 30, the third column also gets 30.
Tavo::ErrorStatus KtDbMText::setColumnHeight(int index, double height)
{
    return mtextImpOf(this)->setColumnHeight(index, height);
}

bool KtDbMText::useWordBreak() const
{
    return mtextImpOf(this)->useWordBreak();
}

Tavo::ErrorStatus KtDbMText::setUseWordBreak(bool on)
{
    return mtextImpOf(this)->setUseWordBreak(on);
}

Tavo::ErrorStatus KtDbMText::correctSpelling()
{
    return mtextImpOf(this)->correctSpelling();
}

// The object set here takes part in layout: when it is not null, drawMText asks it for the field
// code instead of asking the text itself.
void KtDbMText::SetMLeaderImpl(KtDbImpObject *imp)
{
    mtextImpOf(this)->SetMLeaderImpl(imp);
}

KtDbImpObject *KtDbMText::GetMLeaderImpl() const
{
    return mtextImpOf(this)->GetMLeaderImpl();
}

Tavo::ErrorStatus KtDbMText::getClassID(GUID *classId) const
{
    return mtextImpOf(this)->getClassID(classId);
}

Tavo::ErrorStatus KtDbMText::setField(const wchar_t *propName, KtDbField *field,
                                      KtDbObjectId &fieldId)
{
    return mtextImpOf(this)->setField(propName, field, fieldId);
}

Tavo::ErrorStatus KtDbMText::removeField(KtDbObjectId fieldId)
{
    return mtextImpOf(this)->removeField(fieldId);
}

// Reports the id through returnId, while the overload below takes the same property name and gives
// back the status alone.
Tavo::ErrorStatus KtDbMText::removeField(const wchar_t *propName, KtDbObjectId &returnId)
{
    return mtextImpOf(this)->removeField(propName, returnId);
}

Tavo::ErrorStatus KtDbMText::removeField(const wchar_t *propName)
{
    return mtextImpOf(this)->removeField(propName);
}

void KtDbMText::getEcs(KtGeMatrix3d &ecs) const
{
    mtextImpOf(this)->getEcs(ecs);
}

// In this and the following functions the doubled backslash is C++ escaping; the string holds one
// backslash and one character. The results are static literals, so callers must neither free nor
// modify them.
const wchar_t *KtDbMText::nonBreakSpace()
{
    return L"\\~";
}

// Case carries the meaning: capital O switches on and small o switches off. The same holds for L
// and K below, so contents must not be changed in case as a whole.
const wchar_t *KtDbMText::overlineOn()
{
    return L"\\O";
}

const wchar_t *KtDbMText::overlineOff()
{
    return L"\\o";
}

const wchar_t *KtDbMText::underlineOn()
{
    return L"\\L";
}

const wchar_t *KtDbMText::underlineOff()
{
    return L"\\l";
}

// Just the start of the code. The value and a closing semicolon must follow, as in \C1; for a
// colour index. The font, height, width, oblique and tracking codes below work the same way, for
// example \H2.5; for a height.
const wchar_t *KtDbMText::colorChange()
{
    return L"\\C";
}

const wchar_t *KtDbMText::fontChange()
{
    return L"\\F";
}

const wchar_t *KtDbMText::heightChange()
{
    return L"\\H";
}

const wchar_t *KtDbMText::widthChange()
{
    return L"\\W";
}

const wchar_t *KtDbMText::obliqueChange()
{
    return L"\\Q";
}

const wchar_t *KtDbMText::trackChange()
{
    return L"\\T";
}

// Differs from paragraphBreak by case alone, so a comparison that ignores case would mix up the
// two.
const wchar_t *KtDbMText::lineBreak()
{
    return L"\\p";
}

const wchar_t *KtDbMText::paragraphBreak()
{
    return L"\\P";
}

// Opens a stacked fraction whose text runs up to a semicolon, as in \S1/2; for one half.
const wchar_t *KtDbMText::stackStart()
{
    return L"\\S";
}

const wchar_t *KtDbMText::alignChange()
{
    return L"\\A";
}

// Braces limit how far a format change reaches: a change made inside them ends at the matching
// blockEnd. The two must therefore be written in pairs.
const wchar_t *KtDbMText::blockBegin()
{
    return L"{";
}

const wchar_t *KtDbMText::blockEnd()
{
    return L"}";
}

const wchar_t *KtDbMText::strikethroughOn()
{
    return L"\\K";
}

const wchar_t *KtDbMText::strikethroughOff()
{
    return L"\\k";
}

// Not const, because drawing can drop and rebuild the cached fragments in the implementation.
bool KtDbMText::worldDraw(KtGiWorldDraw *worldDraw)
{
    return mtextImpOf(this)->worldDraw(worldDraw);
}

// Yields four corners in the order top left, top right, bottom left, bottom right. That is not the
// order round the box, so swap the last two before drawing it as a polygon. The status is
// discarded, as this signature has no way to return it.
void KtDbMText::getBoundingPoints(KtArray<KtGePoint3d> &points) const
{
    (void)mtextImpOf(this)->getBoundingPoints(points);
}

// The callback gets one record per fragment together with param, and returning 0 ends the run
// early. The record is a local of the implementation's loop, so a callback that wants to keep data
// has to copy it.
void KtDbMText::explodeFragments(int (*callback)(KtDbMTextFragment *, void *), void *param,
                                 KtGiWorldDraw *worldDraw) const
{
    mtextImpOf(this)->explodeFragments(callback, param, worldDraw);
}

// A constant, since the text lies in the single plane given by its location and normal, whatever
// its contents.
bool KtDbMText::isPlanar() const
{
    return true;
}

Tavo::ErrorStatus KtDbMText::getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const
{
    return mtextImpOf(this)->getPlane(plane, planarity);
}

Tavo::ErrorStatus KtDbMText::getGripPoints(KtArray<KtGePoint3d> &gripPoints,
                                           KtArray<int> &osnapModes, KtArray<int> &geomIds) const
{
    return mtextImpOf(this)->getGripPoints(gripPoints, osnapModes, geomIds);
}

Tavo::ErrorStatus
KtDbMText::getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                          const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                          const KtGeMatrix3d &viewXform, KtArray<KtGePoint3d> &snapPoints) const
{
    // This overload has no output for the geometry ids, so a local array takes them and is thrown
    // away. Both overloads thus run the same snap code.
    KtArray<int> geomIds;
    return mtextImpOf(this)->getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint,
                                            viewXform, snapPoints, geomIds);
}

Tavo::ErrorStatus
KtDbMText::getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                          const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                          const KtGeMatrix3d &viewXform, KtArray<KtGePoint3d> &snapPoints,
                          KtArray<int> &geomIds) const
{
    return mtextImpOf(this)->getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint,
                                            viewXform, snapPoints, geomIds);
}

Tavo::ErrorStatus KtDbMText::transformBy(const KtGeMatrix3d &xform)
{
    return mtextImpOf(this)->transformBy(xform);
}

Tavo::ErrorStatus KtDbMText::transformByEx(const KtGeMatrix3d &xform)
{
    return mtextImpOf(this)->transformByEx(xform);
}

double KtDbMText::lineWidth() const
{
    return mtextImpOf(this)->lineWidth();
}
