// Accessors of the variables kept in the drawing header of the working database.
#include "PvSysvarHeaderAccessors.h"

#include "KtCmColor.h"
#include "KtDbDatabase.h"
#include "KtDbHeaderVar.h"
#include "KtDbLayout.h"
#include "KtDbLayoutManager.h"
#include "KtDbLinetypeTable.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbObjectPointer.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtDbUcsConversion.h"
#include "KtDbViewport.h"
#include "KtDbViewportTableRecord.h"
#include "KtGePoint2d.h"
#include "KtGsView.h"
#include "PvSysvarAccessors.h"
#include "PvSysvarHostServices.h"
#include "PvSysvarStyleAccessors.h"
#include "PvSysvarViewAccessors.h"
#include "TavoDocContext.h"
#include "TavoGraphics.h"
#include "TavoImpInternalServices.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"
#include "TavoSysvarUtility.h"
#include "TavoUserPreference.h"

#include <cstddef>
#include <cwchar>
#include <iterator>

namespace {

// Symbol names are at most 255 characters; the name buffers take every one whole.
constexpr std::size_t kHdrNameBufferSize = 256;

// Marks rb as read without a value: the dispatcher then answers RTERROR instead of handing the
// caller's buffer back as if it had been filled.
void hdrNothing(resbuf *rb)
{
    // A null rb has nowhere to record the failure, so the call then does nothing.
    if (rb)
        rb->restype = RTNONE;
}

// The working database; null, with rb marked as not delivered, when there is none or no rb.
KtDbDatabase *hdrReadDatabase(resbuf *rb)
{
    // rb is tested before the database is looked up, so a call without a buffer ends like one
    // without a database: the caller gets null and returns.
    KtDbDatabase *db = rb ? pvSysvarWorkingDatabase() : nullptr;
    if (!db)
        hdrNothing(rb);
    return db;
}

// The header block of the working database; null, rb marked, when there is none.
KtDbHeaderVar *hdrReadHeader(resbuf *rb)
{
    KtDbDatabase *db = hdrReadDatabase(rb);
    KtDbHeaderVar *header = db ? pvSysvarHeaderOf(db) : nullptr;
    // Marks rb for a database that has no header block; hdrReadDatabase has already marked it when
    // the database itself is missing.
    if (db && !header)
        hdrNothing(rb);
    return header;
}

// A setter's value as a 16-bit integer; false for a null buffer or a value that is none.
bool hdrShortOf(const resbuf *rb, short &value)
{
    // A zero status counts as success, so the comparison turns it into true for a value that was
    // really read.
    return rb && TavoSysvarUtility::getResbufShort(rb, value) == 0;
}

// The counterpart of hdrShortOf for reals: false for a null buffer or a nonzero status, and value
// is then not to be used.
bool hdrRealOf(const resbuf *rb, double &value)
{
    return rb && TavoSysvarUtility::getResbufReal(rb, value) == 0;
}

// A setter's text, null for a buffer that holds none.
const wchar_t *hdrTextOf(const resbuf *rb)
{
    // An RTSTR buffer with a null rstring also yields null, so the callers answer a missing text
    // and a wrong type alike with eInvalidInput.
    return rb && rb->restype == RTSTR ? rb->resval.rstring : nullptr;
}

// Accepts both point types. The third slot of an RTPOINT is ignored and z becomes 0: (3, 4, 9) as
// an RTPOINT gives (3, 4, 0), as an RT3DPOINT it stays (3, 4, 9).
bool hdrPointOf(const resbuf *rb, KtGePoint3d &point)
{
    if (!rb || (rb->restype != RTPOINT && rb->restype != RT3DPOINT))
        return false;
    point.set(rb->resval.rpoint[0], rb->resval.rpoint[1],
              rb->restype == RT3DPOINT ? rb->resval.rpoint[2] : 0.0);
    return true;
}

// Fills the coordinates but leaves restype alone; callers that need a certain point type set it
// themselves.
void hdrPutPoint(resbuf *rb, double x, double y, double z)
{
    rb->resval.rpoint[0] = x;
    rb->resval.rpoint[1] = y;
    rb->resval.rpoint[2] = z;
}

// Puts an empty text in place of a null one. hdrGetPostfix goes round this for a null, which has
// to stay distinct from an empty text there.
void hdrPutText(resbuf *rb, const wchar_t *text)
{
    ktutBuildRbString(rb, text ? text : L"");
}

// The forwards of one kind of value, for every database getter and setter type of that kind.

template <typename T> void hdrGetReal(resbuf *rb, T (KtDbDatabase::*getter)() const)
{
    // The member pointer picks the database getter. restype stays as the caller set it; without a
    // database rb is marked RTNONE and the value is not touched.
    if (const KtDbDatabase *db = hdrReadDatabase(rb))
        rb->resval.rreal = (db->*getter)();
}

// T is the setter's parameter type, deduced from the member pointer, and the double converts to it
// at the call. The database is tested before the value, so a call lacking both answers
// eNoDatabase.
template <typename T>
Tavo::ErrorStatus hdrSetReal(const resbuf *rb, Tavo::ErrorStatus (KtDbDatabase::*setter)(T))
{
    KtDbDatabase *db = pvSysvarWorkingDatabase();
    if (!db)
        return Tavo::eNoDatabase;
    double value = 0.0;
    if (!hdrRealOf(rb, value))
        return Tavo::eInvalidInput;
    return (db->*setter)(value);
}

// A setter's 16-bit value handed to the database's setter as convert makes it.
template <typename T, typename Convert>
Tavo::ErrorStatus hdrSetShortAs(const resbuf *rb, Tavo::ErrorStatus (KtDbDatabase::*setter)(T),
                                Convert convert)
{
    KtDbDatabase *db = pvSysvarWorkingDatabase();
    if (!db)
        return Tavo::eNoDatabase;
    short value = 0;
    if (!hdrShortOf(rb, value))
        return Tavo::eInvalidInput;
    // The conversion runs after both checks, so convert sees a value that was really read. The
    // database setter's own status goes back unchanged.
    return (db->*setter)(convert(value));
}

// Turns whatever the getter returns into exactly 1 or 0, so a getter answering 4 is reported as 1.
template <typename T> void hdrGetFlag(resbuf *rb, T (KtDbDatabase::*getter)() const)
{
    if (const KtDbDatabase *db = hdrReadDatabase(rb))
        rb->resval.rint = (db->*getter)() ? 1 : 0;
}

// Nonzero counts as on, negative values too: -1 and 2 both reach the setter as true.
template <typename T>
Tavo::ErrorStatus hdrSetFlag(const resbuf *rb, Tavo::ErrorStatus (KtDbDatabase::*setter)(T))
{
    return hdrSetShortAs(rb, setter, [](short value) { return value != 0; });
}

// Also serves the byte and colour-index variables. The cast to 16 bits keeps an unsigned char of
// 200 as 200, while an unsigned short above 32767 comes out negative.
template <typename T> void hdrGetInteger(resbuf *rb, T (KtDbDatabase::*getter)() const)
{
    if (const KtDbDatabase *db = hdrReadDatabase(rb))
        rb->resval.rint = static_cast<short>((db->*getter)());
}

// Converts straight to the setter's parameter type. No range is checked here, so refusing an
// unsuitable value is left to the database setter.
template <typename T>
Tavo::ErrorStatus hdrSetInteger(const resbuf *rb, Tavo::ErrorStatus (KtDbDatabase::*setter)(T))
{
    return hdrSetShortAs(rb, setter, [](short value) { return static_cast<T>(value); });
}

// Keeps the low eight bits: 300, which is 0x12C, is handed on as 44 and -1 as 255.
Tavo::ErrorStatus hdrSetByte(const resbuf *rb,
                             Tavo::ErrorStatus (KtDbDatabase::*setter)(unsigned char))
{
    return hdrSetShortAs(rb, setter,
                         [](short value) { return static_cast<unsigned char>(value & 0xFF); });
}

// Takes the 16-bit value as unsigned, so -1 reaches the setter as 65535. The bound check and the
// comparison with the current colour that hdrSetColor makes are not part of this path.
Tavo::ErrorStatus hdrSetColorIndex(const resbuf *rb,
                                   Tavo::ErrorStatus (KtDbDatabase::*setter)(unsigned short))
{
    return hdrSetShortAs(rb, setter,
                         [](short value) { return static_cast<unsigned short>(value); });
}

// The setter body of variables that cannot be written through this interface. It looks at neither
// rb nor the database, so the answer is the same whatever the caller passes.
Tavo::ErrorStatus hdrRefuse(const resbuf *)
{
    return Tavo::eNotImplementedYet;
}

// Names of table records.

// The name of the record id into name; empty for a null id or a record whose name is not read.
void hdrRecordName(const KtDbObjectId &id, wchar_t (&name)[kHdrNameBufferSize])
{
    // The array reference fixes the buffer size at compile time. On failure the terminator goes to
    // the front, so name is a valid empty text whatever the lookup left in it.
    if (id.isNull() || !ktGetSymbolTableRecordName(id, name, kHdrNameBufferSize))
        name[0] = L'\0';
}

// A null id or an unread name is delivered as an empty text, not as RTNONE, because hdrRecordName
// has already emptied the buffer.
void hdrPutRecordName(resbuf *rb, const KtDbObjectId &id)
{
    wchar_t name[kHdrNameBufferSize] = {};
    hdrRecordName(id, name);
    hdrPutText(rb, name);
}

// A missing database is marked in rb while a null id gives an empty text, so a caller can tell the
// two apart.
void hdrGetRecordName(resbuf *rb, KtDbObjectId (KtDbDatabase::*getter)() const)
{
    if (const KtDbDatabase *db = hdrReadDatabase(rb))
        hdrPutRecordName(rb, (db->*getter)());
}

// Sets an arrowhead by block name. Unlike hdrSetLinetype it passes the name on as text rather than
// an id, so finding the block is left to the database setter.
Tavo::ErrorStatus hdrSetArrowBlock(const resbuf *rb, KtDbObjectId (KtDbDatabase::*getter)() const,
                                   Tavo::ErrorStatus (KtDbDatabase::*setter)(const wchar_t *))
{
    KtDbDatabase *db = pvSysvarWorkingDatabase();
    if (!db)
        return Tavo::eNoDatabase;
    const wchar_t *name = hdrTextOf(rb);
    if (!name)
        return Tavo::eInvalidInput;
    // The current name is needed for the comparison below: writing back the name just read ends
    // with eOk, without validation and without a database write.
    wchar_t current[kHdrNameBufferSize] = {};
    hdrRecordName((db->*getter)(), current);
    // Without the symbol services the comparison and the validation are both skipped, and the name
    // goes straight to the database setter.
    const KtDbSymbolUtilities::Services *symbols = ktdbGetSymbolSvc();
    if (symbols && symbols->compareSymbolName(name, current) == 0)
        return Tavo::eOk;
    // "." asks for the default arrowhead, which is no block name.
    if (std::wcscmp(name, L".") != 0 && symbols) {
        const Tavo::ErrorStatus es = symbols->validateSymbolName(name, false);
        if (es != Tavo::eOk)
            return es;
    }
    return (db->*setter)(name);
}

// Resolves the name to an object id and hands over the id. The linetype must already be in the
// table; the status of a failed lookup is returned as it stands and nothing is created.
Tavo::ErrorStatus hdrSetLinetype(const resbuf *rb,
                                 Tavo::ErrorStatus (KtDbDatabase::*setter)(KtDbObjectId))
{
    KtDbDatabase *db = pvSysvarWorkingDatabase();
    if (!db)
        return Tavo::eNoDatabase;
    const wchar_t *name = hdrTextOf(rb);
    if (!name)
        return Tavo::eInvalidInput;
    KtDbLinetypeTable *table = nullptr;
    Tavo::ErrorStatus es = db->getLinetypeTable(table, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    KtDbLinetypeTableRecord *record = nullptr;
    // The record is opened separately from its table, so the table can be closed before the status
    // is examined. That one close then covers both the found and the failed case.
    es = table->getAt(name, record, KtDb::kForRead);
    (void)table->close();
    if (es != Tavo::eOk)
        return es;
    // The id is taken while the record is still open. Table and record are both closed before the
    // setter runs, so it meets neither of them held open from here.
    const KtDbObjectId id = record->objectId();
    (void)record->close();
    return (db->*setter)(id);
}

// The text style a setter's text names: its id, whether it comes from an xref and whether it
// holds shapes; eInvalidInput without a text, else the status of the table's or the record's open.
Tavo::ErrorStatus hdrFindTextStyle(KtDbDatabase *db, const resbuf *rb, KtDbObjectId &id,
                                   bool &dependent, bool &shapes)
{
    // The three outputs stay as the caller initialised them unless the result is eOk.
    const wchar_t *name = hdrTextOf(rb);
    if (!name)
        return Tavo::eInvalidInput;
    KtDbTextStyleTable *table = nullptr;
    Tavo::ErrorStatus es = db->getTextStyleTable(table, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    KtDbTextStyleTableRecord *record = nullptr;
    // As in hdrSetLinetype, the table is closed before the lookup's status is tested, so a name
    // that is not found leaves nothing open.
    es = table->getAt(name, record, KtDb::kForRead);
    (void)table->close();
    if (es != Tavo::eOk)
        return es;
    // The answers are copied out before the close, after which the record pointer must not be
    // used. Refusing a style is left to the callers, because ktSetDimtxsty and ktSetTextstyle
    // apply different rules.
    dependent = record->isDependent();
    shapes = record->isShapeFile();
    id = record->objectId();
    (void)record->close();
    return Tavo::eOk;
}

// Texts.

void hdrGetPostfix(resbuf *rb, const wchar_t *(KtDbDatabase::*getter)() const)
{
    const KtDbDatabase *db = hdrReadDatabase(rb);
    if (!db)
        return;
    const wchar_t *text = (db->*getter)();
    if (!text) {
        // The database keeps none: a null text, not an empty one.
        rb->resval.rstring = nullptr;
        // Returning here keeps hdrPutText from turning the null into an empty text.
        return;
    }
    hdrPutText(rb, text);
}

// Unlike the setters built on hdrTextOf, this accepts an RTSTR with a null rstring and treats it
// as empty. A lone "." is a request to clear, so it cannot itself be stored as the text.
Tavo::ErrorStatus hdrSetPostfix(const resbuf *rb,
                                Tavo::ErrorStatus (KtDbDatabase::*setter)(const wchar_t *))
{
    KtDbDatabase *db = pvSysvarWorkingDatabase();
    if (!db)
        return Tavo::eNoDatabase;
    if (!rb || rb->restype != RTSTR)
        return Tavo::eInvalidInput;
    const wchar_t *text = rb->resval.rstring ? rb->resval.rstring : L"";
    // "." empties the text.
    return (db->*setter)(std::wcscmp(text, L".") == 0 ? L"" : text);
}

// For getters that hand out a copy the caller owns: the text goes into rb first and the copy is
// then released with tavo_free. A failed read is delivered as an empty text, not as RTNONE.
void hdrGetCopiedText(resbuf *rb, Tavo::ErrorStatus (KtDbDatabase::*getter)(wchar_t *&) const)
{
    const KtDbDatabase *db = hdrReadDatabase(rb);
    if (!db)
        return;
    // Starts as null so that the test on copy holds even when the getter fails without writing it.
    wchar_t *copy = nullptr;
    const bool got = (db->*getter)(copy) == Tavo::eOk && copy && copy[0] != L'\0';
    hdrPutText(rb, got ? copy : L"");
    tavo_free(copy);
}

// Hands the text on as given, so "." has no special meaning here, unlike in hdrSetPostfix. A null
// rstring counts as empty, while another type is refused.
Tavo::ErrorStatus hdrSetText(const resbuf *rb,
                             Tavo::ErrorStatus (KtDbDatabase::*setter)(const wchar_t *))
{
    KtDbDatabase *db = pvSysvarWorkingDatabase();
    if (!db)
        return Tavo::eNoDatabase;
    if (!rb || rb->restype != RTSTR)
        return Tavo::eInvalidInput;
    return (db->*setter)(rb->resval.rstring ? rb->resval.rstring : L"");
}

// Dimension colours.

void hdrGetColor(resbuf *rb, KtCmColor (KtDbDatabase::*getter)() const)
{
    // The colour is reported by its index alone; whatever else the KtCmColor holds does not appear
    // in the result.
    if (const KtDbDatabase *db = hdrReadDatabase(rb))
        rb->resval.rint = static_cast<short>((db->*getter)().colorIndex());
}

// Takes the getter as well as the setter because it compares before it writes.
Tavo::ErrorStatus hdrSetColor(const resbuf *rb, KtCmColor (KtDbDatabase::*getter)() const,
                              Tavo::ErrorStatus (KtDbDatabase::*setter)(const KtCmColor &))
{
    KtDbDatabase *db = pvSysvarWorkingDatabase();
    if (!db)
        return Tavo::eNoDatabase;
    short value = 0;
    if (!hdrShortOf(rb, value))
        return Tavo::eInvalidInput;
    // The unsigned conversion folds the lower bound into the upper test: -1 becomes 65535 and is
    // refused, while 0 and 256 both pass.
    const auto index = static_cast<unsigned short>(value);
    if (index > 256)
        return Tavo::eInvalidInput;
    // An unchanged index ends the call here, so the database setter does not run for it.
    if ((db->*getter)().colorIndex() == index)
        return Tavo::eOk;
    // The colour is built and its own status tested before the database sees it, so an index
    // refused here leaves the stored colour as it was.
    KtCmColor color;
    const Tavo::ErrorStatus es = color.setColorIndex(index);
    if (es != Tavo::eOk)
        return es;
    return (db->*setter)(color);
}

// Dates.

void hdrGetDate(resbuf *rb, KtDbDate (KtDbDatabase::*getter)() const)
{
    // The date is a temporary that lives to the end of the statement, long enough for
    // julianFraction to turn it into one real number.
    if (const KtDbDatabase *db = hdrReadDatabase(rb))
        rb->resval.rreal = (db->*getter)().julianFraction();
}

// The active graphics and their view.

KtGsView *hdrActiveView(TavoGraphics *&graphics)
{
    // Hands back the graphics as well as the view, since some setters need both: the view takes
    // the value and the graphics redraws the cursor. Null comes back alike for missing graphics
    // and for graphics without an active view.
    graphics = GetActiveGraphics();
    return graphics ? graphics->activeGsView() : nullptr;
}

// For callers that need the view but not its graphics.
KtGsView *hdrActiveView()
{
    TavoGraphics *graphics = nullptr;
    return hdrActiveView(graphics);
}

// Called after PDMODE and PDSIZE change, so that points already on screen are shown in their new
// form. Without active graphics there is nothing to refresh.
void hdrInvalidateGraphics()
{
    if (TavoGraphics *graphics = GetActiveGraphics())
        graphics->invalidate(4, true, true);
}

// Used by the snap setters whose value affects the cursor: angle, isometric pair and style. The
// null test lets them pass on the graphics pointer as they received it.
void hdrRedrawCursor(TavoGraphics *graphics)
{
    if (graphics)
        graphics->drawCursor();
}

// The active view a getter reads; null, rb marked as not delivered, without one.
const KtGsView *hdrReadView(resbuf *rb)
{
    // With no buffer there is nothing to fill or mark, so the view is not looked up.
    if (!rb)
        return nullptr;
    const KtGsView *view = hdrActiveView();
    if (!view)
        hdrNothing(rb);
    return view;
}

// A view's 2D setting delivered as an RTPOINT with z 0.
void hdrPutPoint2d(resbuf *rb, const KtGePoint2d &point)
{
    // Sets the type itself, unlike hdrPutPoint, so the result is an RTPOINT whatever restype rb
    // came with.
    rb->restype = RTPOINT;
    hdrPutPoint(rb, point.x, point.y, 0.0);
}

// The 2D point of a setter's RTPOINT.
KtGePoint2d hdrPoint2dOf(const resbuf &rb)
{
    // Reads two coordinates without testing restype. The callers run inside hdrSetView, which has
    // already required RTPOINT.
    return KtGePoint2d(rb.resval.rpoint[0], rb.resval.rpoint[1]);
}

// A view setting of type RTSHORT: the view's getter as the value, nothing without a view.
void hdrGetViewShort(resbuf *rb, int (KtGsView::*getter)() const)
{
    // hdrReadView has marked rb when it returns null, so no else branch is needed.
    if (const KtGsView *view = hdrReadView(rb)) {
        rb->restype = RTSHORT;
        rb->resval.rint = static_cast<short>((view->*getter)());
    }
}

// A view setting written by apply(view, graphics): eInvalidInput unless rb has the setting's
// type, noView without an active view, else eOk.
template <typename Apply>
Tavo::ErrorStatus hdrSetView(const resbuf *rb, short type, Apply apply,
                             Tavo::ErrorStatus noView = Tavo::eNoViewAssociation)
{
    // The type must match exactly and no conversion is tried: an RTREAL 1.0 for an RTSHORT setting
    // is refused. This is what lets apply read the matching resval member without a check of its
    // own.
    if (!rb || rb->restype != type)
        return Tavo::eInvalidInput;
    TavoGraphics *graphics = nullptr;
    KtGsView *view = hdrActiveView(graphics);
    // The status is a parameter because ktSetGridmode answers eNoDocument here, where the other
    // view settings keep the default eNoViewAssociation.
    if (!view)
        return noView;
    // apply reports no status, so the right type and an active view are enough for eOk. It runs
    // before this function returns, which keeps the pointers its lambdas capture valid.
    apply(*view, graphics);
    return Tavo::eOk;
}

// The paper-space form of a point variable while the active view shows paper space.
bool hdrViewShowsPaper()
{
    // Without an active view the answer is false, which selects the model-space form in
    // hdrGetExtent and hdrSetExtent.
    const KtGsView *view = hdrActiveView();
    return view && view->viewingSpace() == 1;
}

void hdrGetExtent(resbuf *rb, KtGePoint3d (KtDbDatabase::*model)() const,
                  KtGePoint3d (KtDbDatabase::*paper)() const)
{
    const KtDbDatabase *db = hdrReadDatabase(rb);
    if (!db)
        return;
    // Both member pointers have the same type, so the condition picks the getter first and just
    // one of the two is called.
    const KtGePoint3d point = (db->*(hdrViewShowsPaper() ? paper : model))();
    hdrPutPoint(rb, point.x, point.y, point.z);
}

// Makes the same choice of space as hdrGetExtent, so a value is read back from where it was
// written while the active view shows the same space. An RTPOINT is accepted and passed on with z
// 0.
Tavo::ErrorStatus hdrSetExtent(const resbuf *rb,
                               Tavo::ErrorStatus (KtDbDatabase::*model)(const KtGePoint3d &),
                               Tavo::ErrorStatus (KtDbDatabase::*paper)(const KtGePoint3d &))
{
    KtDbDatabase *db = pvSysvarWorkingDatabase();
    if (!db)
        return Tavo::eNoDatabase;
    KtGePoint3d point;
    if (!hdrPointOf(rb, point))
        return Tavo::eInvalidInput;
    return (db->*(hdrViewShowsPaper() ? paper : model))(point);
}

// LIMMIN and LIMMAX share this body, with maximum choosing the corner. In model space the limits
// come from the database, otherwise from the active layout, which has to be found first.
void hdrGetLimit(resbuf *rb, bool maximum)
{
    const KtDbDatabase *db = hdrReadDatabase(rb);
    if (!db)
        return;
    if (isViewingModelSpace()) {
        const KtGePoint2d point = maximum ? db->limmax() : db->limmin();
        hdrPutPoint(rb, point.x, point.y, 0.0);
        return;
    }
    // A chain of lookups in which a step runs only if the one before it delivered: services,
    // layout manager, active layout name, layout. A miss at one of them leaves layout null and
    // ends in the marked rb below.
    KtDbLayoutManager *layouts = s_pServices ? s_pServices->layoutManager() : nullptr;
    const wchar_t *name = layouts ? layouts->findActiveLayout(true) : nullptr;
    KtDbLayout *layout = name ? layouts->findLayoutNamed(name) : nullptr;
    if (!layout) {
        hdrNothing(rb);
        return;
    }
    // Both corners come from one call and are local copies, so the layout can be closed before the
    // wanted corner is chosen.
    KtGePoint2d min;
    KtGePoint2d max;
    layout->getLimits(min, max);
    (void)layout->close();
    const KtGePoint2d &point = maximum ? max : min;
    hdrPutPoint(rb, point.x, point.y, 0.0);
}

// Accepts a 2D or 3D point and drops z: (12, 9, 5) is written as (12, 9).
Tavo::ErrorStatus hdrSetLimit(const resbuf *rb,
                              Tavo::ErrorStatus (KtDbDatabase::*setter)(const KtGePoint2d &))
{
    KtDbDatabase *db = pvSysvarWorkingDatabase();
    if (!db)
        return Tavo::eNoDatabase;
    KtGePoint3d point;
    if (!hdrPointOf(rb, point))
        return Tavo::eInvalidInput;
    return (db->*setter)(KtGePoint2d(point.x, point.y));
}

// Model space is current unless the main application service, when there is one, says not.
bool hdrModelSpaceCurrent()
{
    // Without the service the test stops at !main and answers true, so the UCS getters fall back
    // to the model-space values.
    MorvaMainAppServices *main = morvaMainAppService();
    return !main || main->isCurrentModelSpace(nullptr);
}

// T lets one body read the origin and the axis directions, as long as the type has x, y and z. The
// space is chosen by which one is current, not by what the active view shows as in hdrGetExtent.
template <typename T>
void hdrGetUcsPart(resbuf *rb, T (KtDbDatabase::*model)() const, T (KtDbDatabase::*paper)() const)
{
    const KtDbDatabase *db = hdrReadDatabase(rb);
    if (!db)
        return;
    // Unlike the forwards that leave restype alone, this sets the type itself and clears rbnext,
    // so the result stands as a single buffer and not as the head of a chain.
    rb->rbnext = nullptr;
    rb->restype = RT3DPOINT;
    const T part = (db->*(hdrModelSpaceCurrent() ? model : paper))();
    hdrPutPoint(rb, part.x, part.y, part.z);
}

// A 16-bit value read through a view accessor of the table; nothing when it refuses.
void hdrGetThroughRow(resbuf *rb, bool (*getter)(short, const PvSysvarLink *, void *), short type)
{
    if (!rb)
        return;
    // The getter writes through an untyped pointer, so the local variable must match the announced
    // type: a double for RTREAL, a short for the rest.
    if (type == RTREAL) {
        double value = 0.0;
        // No row is passed, so this suits getters that do without their PvSysvarLink.
        if (!getter(RTREAL, nullptr, &value)) {
            hdrNothing(rb);
            return;
        }
        // The value travels through a local variable, so a getter that refuses leaves resval as it
        // was.
        rb->resval.rreal = value;
        return;
    }
    short value = 0;
    if (!getter(RTSHORT, nullptr, &value)) {
        hdrNothing(rb);
        return;
    }
    rb->resval.rint = value;
}

// Indexed by code-page number, so the order carries the meaning: 0 gives "undefined" and 30 gives
// "ansi_1252". An entry inserted in the middle would shift the names after it. Numbers 41 to 43
// share "ansi_950", so a name does not lead back to a single number.
const wchar_t *const kHdrCodePageNames[] = {
        L"undefined", L"ascii",     L"iso8859-1", L"iso8859-2", L"iso8859-3", L"iso8859-4",
        L"iso8859-5", L"iso8859-6", L"iso8859-7", L"iso8859-8", L"iso8859-9", L"dos437",
        L"dos850",    L"dos852",    L"dos855",    L"dos857",    L"dos860",    L"dos861",
        L"dos863",    L"dos864",    L"dos865",    L"dos869",    L"dos932",    L"mac-roman",
        L"big5",      L"ksc5601",   L"johab",     L"dos866",    L"ansi_1250", L"ansi_1251",
        L"ansi_1252", L"gb2312",    L"ansi_1253", L"ansi_1254", L"ansi_1255", L"ansi_1256",
        L"ansi_1257", L"ansi_874",  L"ansi_932",  L"ansi_936",  L"ansi_949",  L"ansi_950",
        L"ansi_950",  L"ansi_950"};

// Stops the build when a name is added or dropped by mistake. It cannot notice two entries that
// changed places.
static_assert(std::size(kHdrCodePageNames) == 44, "code pages 0 to 43");

} // namespace

// The database forwards.

// One forward pair: the getter reads the database through read, the setter writes it through
// write.
#define PV_HEADER_DEFINE_FORWARD(GET, SET, getter, setter, read, write)                            \
    void ktGet##GET(resbuf *rb)                                                                    \
    {                                                                                              \
        read(rb, &KtDbDatabase::getter);                                                           \
    }                                                                                              \
    Tavo::ErrorStatus ktSet##SET(const resbuf *rb)                                                 \
    {                                                                                              \
        return write(rb, &KtDbDatabase::setter);                                                   \
    }
// Binds a pair to the helpers for reals. The value types are deduced from the member pointers, so
// the macro needs no type argument.
#define PV_HEADER_DEFINE_REAL(GET, SET, getter, setter)                                            \
    PV_HEADER_DEFINE_FORWARD(GET, SET, getter, setter, hdrGetReal, hdrSetReal)
// Variables of this kind read as 0 or 1 and take a nonzero value as on.
#define PV_HEADER_DEFINE_FLAG(GET, SET, getter, setter)                                            \
    PV_HEADER_DEFINE_FORWARD(GET, SET, getter, setter, hdrGetFlag, hdrSetFlag)
// For integers that are handed to the setter by a plain cast to its parameter type.
#define PV_HEADER_DEFINE_INTEGER(GET, SET, getter, setter)                                         \
    PV_HEADER_DEFINE_FORWARD(GET, SET, getter, setter, hdrGetInteger, hdrSetInteger)
// Reads as an integer but writes the low byte. hdrSetByte fixes the setter's parameter as unsigned
// char, so a setter of another type does not compile in this list.
#define PV_HEADER_DEFINE_BYTE(GET, SET, getter, setter)                                            \
    PV_HEADER_DEFINE_FORWARD(GET, SET, getter, setter, hdrGetInteger, hdrSetByte)
// Shares the integer getter, while the setter must take an unsigned short, as the signature of
// hdrSetColorIndex demands.
#define PV_HEADER_DEFINE_COLOR_INDEX(GET, SET, getter, setter)                                     \
    PV_HEADER_DEFINE_FORWARD(GET, SET, getter, setter, hdrGetInteger, hdrSetColorIndex)

// The lists apply the macro they are given to their entries, so one entry yields both a getter and
// a setter. The list a variable stands in decides how its value is converted, and moving it to
// another list changes that conversion.
PV_HEADER_REAL_VARIABLES(PV_HEADER_DEFINE_REAL)
PV_HEADER_FLAG_VARIABLES(PV_HEADER_DEFINE_FLAG)
PV_HEADER_INTEGER_VARIABLES(PV_HEADER_DEFINE_INTEGER)
PV_HEADER_BYTE_VARIABLES(PV_HEADER_DEFINE_BYTE)
PV_HEADER_COLOR_INDEX_VARIABLES(PV_HEADER_DEFINE_COLOR_INDEX)

void ktGetDimalt(resbuf *rb)
{
    hdrGetFlag(rb, &KtDbDatabase::dimalt);
}

// Kept apart from the flag variables because 1 alone counts as on: 2 and -1 switch DIMALT off
// here, where hdrSetFlag would switch it on.
Tavo::ErrorStatus ktSetDimalt(const resbuf *rb)
{
    return hdrSetShortAs(rb, &KtDbDatabase::setDimalt, [](short value) { return value == 1; });
}

void ktGetUnitmode(resbuf *rb)
{
    hdrGetInteger(rb, &KtDbDatabase::unitmode);
}

// Folds a nonzero value to 1 before it is handed on, so 5 is written as 1. The getter reports the
// stored integer without folding it.
Tavo::ErrorStatus ktSetUnitmode(const resbuf *rb)
{
    return hdrSetShortAs(rb, &KtDbDatabase::setUnitmode,
                         [](short value) { return static_cast<short>(value != 0 ? 1 : 0); });
}

// Names.

#define PV_HEADER_DEFINE_ARROW(GET, getter, setter)                                                \
    void ktGet##GET(resbuf *rb)                                                                    \
    {                                                                                              \
        hdrGetRecordName(rb, &KtDbDatabase::getter);                                               \
    }                                                                                              \
    Tavo::ErrorStatus ktSet##GET(const resbuf *rb)                                                 \
    {                                                                                              \
        return hdrSetArrowBlock(rb, &KtDbDatabase::getter, &KtDbDatabase::setter);                 \
    }
// Differs from the arrowhead pair in the write: the database setter takes an object id, so the
// name is looked up first. No comparison with the current value is made, which is why the getter
// is not passed along.
#define PV_HEADER_DEFINE_LINETYPE(GET, getter, setter)                                             \
    void ktGet##GET(resbuf *rb)                                                                    \
    {                                                                                              \
        hdrGetRecordName(rb, &KtDbDatabase::getter);                                               \
    }                                                                                              \
    Tavo::ErrorStatus ktSet##GET(const resbuf *rb)                                                 \
    {                                                                                              \
        return hdrSetLinetype(rb, &KtDbDatabase::setter);                                          \
    }

// An unset id reads as an empty text for the arrowhead blocks and for the linetypes alike.
PV_HEADER_DEFINE_ARROW(Dimblk, dimblk, setDimblk)
PV_HEADER_DEFINE_ARROW(Dimblk1, dimblk1, setDimblk1)
PV_HEADER_DEFINE_ARROW(Dimblk2, dimblk2, setDimblk2)
PV_HEADER_DEFINE_ARROW(Dimldrblk, dimldrblk, setDimldrblk)
PV_HEADER_DEFINE_LINETYPE(Dimltype, dimltype, setDimltype)
PV_HEADER_DEFINE_LINETYPE(Dimltex1, dimltex1, setDimltex1)
PV_HEADER_DEFINE_LINETYPE(Dimltex2, dimltex2, setDimltex2)

void ktGetDimstyle(resbuf *rb)
{
    hdrGetRecordName(rb, &KtDbDatabase::dimstyle);
}

// DIMSTYLE can be read but not written here, so even the name that is already current is refused.
Tavo::ErrorStatus ktSetDimstyle(const resbuf *rb)
{
    return hdrRefuse(rb);
}

void ktGetDimtxsty(resbuf *rb)
{
    hdrGetRecordName(rb, &KtDbDatabase::dimtxsty);
}

// Looks the style up by name and then applies its own refusals: eXRefDependent for a style from an
// xref, eInvalidTextStyle for a shape file. A style that is both gets the first answer.
Tavo::ErrorStatus ktSetDimtxsty(const resbuf *rb)
{
    KtDbDatabase *db = pvSysvarWorkingDatabase();
    if (!db)
        return Tavo::eNoDatabase;
    KtDbObjectId id;
    bool dependent = false;
    bool shapes = false;
    const Tavo::ErrorStatus es = hdrFindTextStyle(db, rb, id, dependent, shapes);
    if (es != Tavo::eOk)
        return es;
    if (dependent)
        return Tavo::eXRefDependent;
    if (shapes)
        return Tavo::eInvalidTextStyle;
    return db->setDimtxsty(id);
}

void ktGetTextstyle(resbuf *rb)
{
    hdrGetRecordName(rb, &KtDbDatabase::textstyle);
}

// Uses the same lookup as ktSetDimtxsty under other rules: a style from an xref is not refused
// here but left to the database setter, and a shape file is answered as if its name were not in
// the table.
Tavo::ErrorStatus ktSetTextstyle(const resbuf *rb)
{
    KtDbDatabase *db = pvSysvarWorkingDatabase();
    if (!db)
        return Tavo::eNoDatabase;
    KtDbObjectId id;
    bool dependent = false;
    bool shapes = false;
    const Tavo::ErrorStatus es = hdrFindTextStyle(db, rb, id, dependent, shapes);
    if (es != Tavo::eOk)
        return es;
    // A shape file holds no text font: such a style is not one TEXTSTYLE can name.
    if (shapes)
        return Tavo::eKeyNotFound;
    return db->setTextstyle(id);
}

void ktGetUcsbase(resbuf *rb)
{
    hdrGetRecordName(rb, &KtDbDatabase::ucsBase);
}

Tavo::ErrorStatus ktSetUcsbase(const resbuf *rb)
{
    return hdrRefuse(rb);
}

void ktGetPucsbase(resbuf *rb)
{
    hdrGetRecordName(rb, &KtDbDatabase::pucsBase);
}

Tavo::ErrorStatus ktSetPucsbase(const resbuf *rb)
{
    return hdrRefuse(rb);
}

// The active view's viewport object tells which space is meant. The name then comes from one of
// three sources: the orthographic view, the viewport's own UCS or the database's current UCS. A
// missing database or header gives an empty text, while a missing view or viewport gives RTNONE.
void ktGetUcsname(resbuf *rb)
{
    if (!rb)
        return;
    const KtDbDatabase *db = pvSysvarWorkingDatabase();
    // pvSysvarHeaderOf takes a non-const database, hence the cast; the header is just read in this
    // function.
    KtDbHeaderVar *header = db ? pvSysvarHeaderOf(const_cast<KtDbDatabase *>(db)) : nullptr;
    if (!db || !header) {
        hdrPutText(rb, L"");
        return;
    }
    const KtGsView *view = hdrActiveView();
    KtDbObject *shown = nullptr;
    // The order matters: the view must exist before it is asked for its viewport id, and shown has
    // a value to test only after the open.
    if (!view
        || ktdbOpenKtDbObject(shown, view->getDbViewportObjectId(), KtDb::kForRead) != Tavo::eOk
        || !shown) {
        hdrNothing(rb);
        return;
    }
    // From here on shown is open for reading, so each way out has to close it, the branch for an
    // unexpected class included.
    KtDbObjectId ucs;
    int ortho = 0;
    // The object's class decides the space: a viewport table record goes with the model-space UCS
    // values, a viewport entity with the paper-space ones.
    if (const auto *record = KtDbViewportTableRecord::cast(shown)) {
        ucs = record->ucsName();
        ortho = header->ucsOrthoView();
    } else if (const auto *entity = KtDbViewport::cast(shown)) {
        ucs = entity->ucsName();
        ortho = header->pucsOrthoView();
    } else {
        (void)shown->close();
        hdrNothing(rb);
        return;
    }
    // Ordered by orthographic view number, which starts at 1: number 3 reads index 2 and gives
    // "Front".
    static const wchar_t *const kOrthoNames[] = {L"Top",  L"Bottom", L"Front",
                                                 L"Back", L"Left",   L"Right"};
    // 0 stands for no orthographic view. The viewport's own UCS then comes first, and the
    // database's name serves when the viewport has none. A number outside 0 to 6 gives an empty
    // text.
    if (ortho == 0)
        hdrPutRecordName(rb, ucs.isNull() ? db->ucsname() : ucs);
    else if (ortho >= 1 && ortho <= 6)
        hdrPutText(rb, kOrthoNames[ortho - 1]);
    else
        hdrPutText(rb, L"");
    (void)shown->close();
}

Tavo::ErrorStatus ktSetUcsname(const resbuf *rb)
{
    return hdrRefuse(rb);
}

// Texts.

void ktGetDimapost(resbuf *rb)
{
    hdrGetPostfix(rb, &KtDbDatabase::dimapost);
}

Tavo::ErrorStatus ktSetDimapost(const resbuf *rb)
{
    return hdrSetPostfix(rb, &KtDbDatabase::setDimapost);
}

void ktGetDimpost(resbuf *rb)
{
    hdrGetPostfix(rb, &KtDbDatabase::dimpost);
}

Tavo::ErrorStatus ktSetDimpost(const resbuf *rb)
{
    return hdrSetPostfix(rb, &KtDbDatabase::setDimpost);
}

void ktGetDimdsep(resbuf *rb)
{
    const KtDbDatabase *db = hdrReadDatabase(rb);
    if (!db)
        return;
    // The separator is a single character, so it is wrapped in a terminated text. A stored null
    // character therefore reads as an empty text.
    const wchar_t text[2] = {db->dimdsep(), L'\0'};
    hdrPutText(rb, text);
}

Tavo::ErrorStatus ktSetDimdsep(const resbuf *rb)
{
    KtDbDatabase *db = pvSysvarWorkingDatabase();
    if (!db)
        return Tavo::eNoDatabase;
    const wchar_t *text = hdrTextOf(rb);
    // Exactly one character is required: "," passes while ",," is refused. The test for an empty
    // text must come first, since nothing may be read behind its terminator.
    if (!text || text[0] == L'\0' || text[1] != L'\0')
        return Tavo::eInvalidInput;
    return db->setDimdsep(text[0]);
}

void ktGetHyperlinkbase(resbuf *rb)
{
    // This getter hands out an allocated copy, so it has to go through hdrGetCopiedText, which
    // releases it.
    hdrGetCopiedText(rb, &KtDbDatabase::getHyperlinkBase);
}

Tavo::ErrorStatus ktSetHyperlinkbase(const resbuf *rb)
{
    return hdrSetText(rb, &KtDbDatabase::setHyperlinkBase);
}

void ktGetProjectname(resbuf *rb)
{
    hdrGetCopiedText(rb, &KtDbDatabase::getProjectName);
}

Tavo::ErrorStatus ktSetProjectname(const resbuf *rb)
{
    return hdrSetText(rb, &KtDbDatabase::setProjectName);
}

// Gives null for a number outside 0 to 43, which is different from the name "undefined" that
// number 0 has. The result points to static storage and must not be freed.
const wchar_t *pvSysvarCodePageName(int number)
{
    if (number < 0 || number >= static_cast<int>(std::size(kHdrCodePageNames)))
        return nullptr;
    return kHdrCodePageNames[number];
}

// Reports the host's system code page, so no working database is needed. Without host services, or
// with a number the table does not cover, rb is marked as not delivered.
void ktGetDwgcodepage(resbuf *rb)
{
    if (!rb)
        return;
    const wchar_t *name =
            s_pServices ? pvSysvarCodePageName(static_cast<int>(s_pServices->systemCodePage()))
                        : nullptr;
    if (!name) {
        hdrNothing(rb);
        return;
    }
    hdrPutText(rb, name);
}

Tavo::ErrorStatus ktSetDwgcodepage(const resbuf *rb)
{
    return hdrRefuse(rb);
}

// Colours.

#define PV_HEADER_DEFINE_COLOR(GET, getter, setter)                                                \
    void ktGet##GET(resbuf *rb)                                                                    \
    {                                                                                              \
        hdrGetColor(rb, &KtDbDatabase::getter);                                                    \
    }                                                                                              \
    Tavo::ErrorStatus ktSet##GET(const resbuf *rb)                                                 \
    {                                                                                              \
        return hdrSetColor(rb, &KtDbDatabase::getter, &KtDbDatabase::setter);                      \
    }

// The database deals in whole KtCmColor values, but these variables deal in the index: reading
// extracts it and writing builds a new colour from it.
PV_HEADER_DEFINE_COLOR(Dimclrd, dimclrd, setDimclrd)
PV_HEADER_DEFINE_COLOR(Dimclre, dimclre, setDimclre)
PV_HEADER_DEFINE_COLOR(Dimclrt, dimclrt, setDimclrt)
PV_HEADER_DEFINE_COLOR(Dimtfillclr, dimtfillclr, setDimtfillclr)

// Points.

void ktGetExtmax(resbuf *rb)
{
    hdrGetExtent(rb, &KtDbDatabase::extmax, &KtDbDatabase::pextmax);
}

Tavo::ErrorStatus ktSetExtmax(const resbuf *rb)
{
    return hdrSetExtent(rb, &KtDbDatabase::setExtmax, &KtDbDatabase::setPextmax);
}

void ktGetExtmin(resbuf *rb)
{
    hdrGetExtent(rb, &KtDbDatabase::extmin, &KtDbDatabase::pextmin);
}

Tavo::ErrorStatus ktSetExtmin(const resbuf *rb)
{
    return hdrSetExtent(rb, &KtDbDatabase::setExtmin, &KtDbDatabase::setPextmin);
}

void ktGetInsbase(resbuf *rb)
{
    const KtDbDatabase *db = hdrReadDatabase(rb);
    if (!db)
        return;
    // The base point is kept in world coordinates and delivered in the current UCS. With the UCS
    // origin at (10, 0, 0) and its axes parallel to the world's, a stored (12, 5, 0) reads as (2,
    // 5, 0).
    const KtGePoint3d base = db->insbase();
    const double wcs[3] = {base.x, base.y, base.z};
    // Preset to the stored point, so ucs holds defined coordinates even if the conversion leaves
    // it untouched.
    double ucs[3] = {base.x, base.y, base.z};
    (void)ktdbWcs2Ucs(wcs, ucs, false);
    hdrPutPoint(rb, ucs[0], ucs[1], ucs[2]);
}

// The inverse of ktGetInsbase: the caller's point is taken as UCS coordinates and stored as world
// coordinates. The two conversions must stay paired, or reading would not return what was written.
Tavo::ErrorStatus ktSetInsbase(const resbuf *rb)
{
    KtDbDatabase *db = pvSysvarWorkingDatabase();
    if (!db)
        return Tavo::eNoDatabase;
    KtGePoint3d point;
    if (!hdrPointOf(rb, point))
        return Tavo::eInvalidInput;
    const double ucs[3] = {point.x, point.y, point.z};
    double wcs[3] = {point.x, point.y, point.z};
    (void)ktdbUcs2Wcs(ucs, wcs, false);
    return db->setInsbase(KtGePoint3d(wcs[0], wcs[1], wcs[2]));
}

void ktGetLimmax(resbuf *rb)
{
    hdrGetLimit(rb, true);
}

Tavo::ErrorStatus ktSetLimmax(const resbuf *rb)
{
    return hdrSetLimit(rb, &KtDbDatabase::setLimmax);
}

void ktGetLimmin(resbuf *rb)
{
    hdrGetLimit(rb, false);
}

Tavo::ErrorStatus ktSetLimmin(const resbuf *rb)
{
    return hdrSetLimit(rb, &KtDbDatabase::setLimmin);
}

void ktGetUcsorg(resbuf *rb)
{
    hdrGetUcsPart(rb, &KtDbDatabase::ucsorg, &KtDbDatabase::pucsorg);
}

// The UCS origin is read-only here, and so are both axis directions below.
Tavo::ErrorStatus ktSetUcsorg(const resbuf *rb)
{
    return hdrRefuse(rb);
}

void ktGetUcsxdir(resbuf *rb)
{
    hdrGetUcsPart(rb, &KtDbDatabase::ucsxdir, &KtDbDatabase::pucsxdir);
}

Tavo::ErrorStatus ktSetUcsxdir(const resbuf *rb)
{
    return hdrRefuse(rb);
}

void ktGetUcsydir(resbuf *rb)
{
    hdrGetUcsPart(rb, &KtDbDatabase::ucsydir, &KtDbDatabase::pucsydir);
}

Tavo::ErrorStatus ktSetUcsydir(const resbuf *rb)
{
    return hdrRefuse(rb);
}

// Drawing display.

void ktGetOrthomode(resbuf *rb)
{
    hdrGetFlag(rb, &KtDbDatabase::orthomode);
}

Tavo::ErrorStatus ktSetOrthomode(const resbuf *rb)
{
    KtDbDatabase *db = pvSysvarWorkingDatabase();
    if (!db)
        return Tavo::eNoDatabase;
    short value = 0;
    // The value is checked before the preferences are touched, so an unusable one leaves polar
    // tracking alone.
    if (!hdrShortOf(rb, value))
        return Tavo::eInvalidInput;
    // Ortho and polar tracking exclude each other.
    TavoUserPreference &preferences = tavoGetUserPreference();
    // The bit of value 8 stands for polar tracking: an AUTOSNAP of 63 becomes 55 when ortho goes
    // on. Switching ortho off does not set the bit again, so polar tracking does not come back by
    // itself.
    if (value != 0 && (preferences.AUTOSNAP & 8))
        preferences.AUTOSNAP = static_cast<short>(preferences.AUTOSNAP & ~8);
    return db->setOrthomode(value != 0);
}

void ktGetPdmode(resbuf *rb)
{
    hdrGetInteger(rb, &KtDbDatabase::pdmode);
}

Tavo::ErrorStatus ktSetPdmode(const resbuf *rb)
{
    KtDbDatabase *db = pvSysvarWorkingDatabase();
    if (!db)
        return Tavo::eNoDatabase;
    short value = 0;
    if (!hdrShortOf(rb, value))
        return Tavo::eInvalidInput;
    // A point shape 0 to 4, plus 32 (circle), 64 (square) or both.
    if (value < 0 || value > 100 || (value & 31) > 4)
        return Tavo::eInvalidInput;
    // The values that get this far are 0 to 4, 32 to 36, 64 to 68 and 96 to 100. For example 35 &
    // 31 is 3, shape 3 in a circle, while 37 & 31 is 5 and was refused.
    const Tavo::ErrorStatus es = db->setPdmode(value);
    // The status is held in es so that the redraw can be requested before returning; the request
    // is made whatever that status is.
    hdrInvalidateGraphics();
    return es;
}

void ktGetPdsize(resbuf *rb)
{
    hdrGetReal(rb, &KtDbDatabase::pdsize);
}

Tavo::ErrorStatus ktSetPdsize(const resbuf *rb)
{
    KtDbDatabase *db = pvSysvarWorkingDatabase();
    if (!db)
        return Tavo::eNoDatabase;
    double value = 0.0;
    // Checks just that a real can be read. Zero and negative sizes go on to the database setter.
    if (!hdrRealOf(rb, value))
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus es = db->setPdsize(value);
    // Points already on screen depend on the size, so they are refreshed as in ktSetPdmode.
    hdrInvalidateGraphics();
    return es;
}

// View settings.

void ktGetGridmode(resbuf *rb)
{
    // The grid state belongs to the active view, so this needs a view and not a working database.
    if (const KtGsView *view = hdrReadView(rb)) {
        rb->restype = RTSHORT;
        rb->resval.rint = view->gridOn() ? 1 : 0;
    }
}

Tavo::ErrorStatus ktSetGridmode(const resbuf *rb)
{
    return hdrSetView(
            rb, RTSHORT,
            [rb](KtGsView &view, TavoGraphics *) { view.setGridOn(rb->resval.rint != 0); },
            Tavo::eNoDocument);
}

void ktGetGridunit(resbuf *rb)
{
    // The x and y spacing travel together as one RTPOINT.
    if (const KtGsView *view = hdrReadView(rb))
        hdrPutPoint2d(rb, view->gridUnit());
}

Tavo::ErrorStatus ktSetGridunit(const resbuf *rb)
{
    return hdrSetView(rb, RTPOINT, [rb](KtGsView &view, TavoGraphics *) {
        view.setGridUnit(hdrPoint2dOf(*rb));
    });
}

void ktGetSnapang(resbuf *rb)
{
    if (const KtGsView *view = hdrReadView(rb)) {
        rb->restype = RTREAL;
        rb->resval.rreal = view->snapAngle();
    }
}

Tavo::ErrorStatus ktSetSnapang(const resbuf *rb)
{
    return hdrSetView(rb, RTREAL, [rb](KtGsView &view, TavoGraphics *graphics) {
        // The angle is set before the cursor is drawn; in the other order the cursor would still
        // show the old angle.
        view.setSnapAngle(rb->resval.rreal);
        hdrRedrawCursor(graphics);
    });
}

void ktGetSnapbase(resbuf *rb)
{
    // snapBase hands out a pointer, where gridUnit and snapUnit can be passed on directly, hence
    // the dereference.
    if (const KtGsView *view = hdrReadView(rb))
        hdrPutPoint2d(rb, *view->snapBase());
}

Tavo::ErrorStatus ktSetSnapbase(const resbuf *rb)
{
    return hdrSetView(rb, RTPOINT, [rb](KtGsView &view, TavoGraphics *) {
        view.setSnapBase(hdrPoint2dOf(*rb));
    });
}

void ktGetSnapisopair(resbuf *rb)
{
    hdrGetViewShort(rb, &KtGsView::snapPair);
}

Tavo::ErrorStatus ktSetSnapisopair(const resbuf *rb)
{
    return hdrSetView(rb, RTSHORT, [rb](KtGsView &view, TavoGraphics *graphics) {
        view.setSnapPair(rb->resval.rint);
        // The grid follows the isometric plane only when it is drawn again.
        if (view.gridOn()) {
            // Off and on again makes the grid appear along the new isometric plane. It ends in the
            // state it began in, and a grid that was off is not touched.
            view.setGridOn(false);
            view.setGridOn(true);
        }
        hdrRedrawCursor(graphics);
    });
}

// Without a view this reports 0 as a valid RTSHORT, where the other view getters mark rb as not
// delivered. That is why it does not go through hdrReadView.
void ktGetSnapmode(resbuf *rb)
{
    if (!rb)
        return;
    const KtGsView *view = hdrActiveView();
    rb->restype = RTSHORT;
    rb->resval.rint = view ? static_cast<short>(view->snapMode()) : 0;
}

// Stricter than the getter: without an active view the write fails with eNoViewAssociation.
Tavo::ErrorStatus ktSetSnapmode(const resbuf *rb)
{
    return hdrSetView(rb, RTSHORT,
                      [rb](KtGsView &view, TavoGraphics *) { view.setSnapMode(rb->resval.rint); });
}

void ktGetSnapstyl(resbuf *rb)
{
    hdrGetViewShort(rb, &KtGsView::snapStyle);
}

Tavo::ErrorStatus ktSetSnapstyl(const resbuf *rb)
{
    return hdrSetView(rb, RTSHORT, [rb](KtGsView &view, TavoGraphics *graphics) {
        view.setSnapStyle(rb->resval.rint);
        // Drawn after the change, so that the cursor reflects the new snap style.
        hdrRedrawCursor(graphics);
    });
}

void ktGetSnapunit(resbuf *rb)
{
    if (const KtGsView *view = hdrReadView(rb))
        hdrPutPoint2d(rb, view->snapUnit());
}

Tavo::ErrorStatus ktSetSnapunit(const resbuf *rb)
{
    return hdrSetView(rb, RTPOINT, [rb](KtGsView &view, TavoGraphics *) {
        view.setSnapUnit(hdrPoint2dOf(*rb));
    });
}

// Header-block values.

void ktGetExtnames(resbuf *rb)
{
    // Sets the type itself, while ktGetFieldeval and ktGetIndexctl fill the value and rely on the
    // type the caller has set.
    if (const KtDbHeaderVar *header = hdrReadHeader(rb)) {
        rb->restype = RTSHORT;
        rb->resval.rint = header->extnames() ? 1 : 0;
    }
}

Tavo::ErrorStatus ktSetExtnames(const resbuf *rb)
{
    KtDbHeaderVar *header = pvSysvarHeaderOf(pvSysvarWorkingDatabase());
    // A missing header block is answered with the same status the database setters give when there
    // is no working database.
    if (!header)
        return Tavo::eNoDatabase;
    short value = 0;
    if (!hdrShortOf(rb, value))
        return Tavo::eInvalidInput;
    (void)header->setExtNames(value != 0);
    return Tavo::eOk;
}

void ktGetFieldeval(resbuf *rb)
{
    if (const KtDbHeaderVar *header = hdrReadHeader(rb))
        rb->resval.rint = header->fieldEval();
}

Tavo::ErrorStatus ktSetFieldeval(const resbuf *rb)
{
    KtDbHeaderVar *header = pvSysvarHeaderOf(pvSysvarWorkingDatabase());
    if (!header)
        return Tavo::eNoDatabase;
    short value = 0;
    if (!hdrShortOf(rb, value))
        return Tavo::eInvalidInput;
    // Keeps the low eight bits, as hdrSetByte does: 31 passes unchanged and 256 becomes 0.
    return header->_setFieldEval(static_cast<unsigned char>(value & 0xFF));
}

void ktGetIndexctl(resbuf *rb)
{
    if (const KtDbHeaderVar *header = hdrReadHeader(rb))
        rb->resval.rint = header->indexctl();
}

// Not writable, but the two refusals are kept apart: eNoDatabase without a header block,
// eNotImplementedYet with one. The value is not looked at.
Tavo::ErrorStatus ktSetIndexctl(const resbuf *)
{
    return pvSysvarHeaderOf(pvSysvarWorkingDatabase()) ? Tavo::eNotImplementedYet
                                                       : Tavo::eNoDatabase;
}

void ktGetPstylemode(resbuf *rb)
{
    // Read through the database, whereas ktSetPstylemode writes through the header block.
    hdrGetFlag(rb, &KtDbDatabase::plotStyleMode);
}

Tavo::ErrorStatus ktSetPstylemode(const resbuf *rb)
{
    short value = 0;
    // The value is checked before the header is fetched, the reverse of ktSetExtnames and
    // ktSetFieldeval, so an unusable value answers eInvalidInput even without a drawing.
    if (!hdrShortOf(rb, value))
        return Tavo::eInvalidInput;
    if (KtDbHeaderVar *header = pvSysvarHeaderOf(pvSysvarWorkingDatabase()))
        (void)header->_setPlotStyleMode(value != 0);
    return Tavo::eOk;
}

// Dates.

#define PV_HEADER_DEFINE_DATE(GET, getter)                                                         \
    void ktGet##GET(resbuf *rb)                                                                    \
    {                                                                                              \
        hdrGetDate(rb, &KtDbDatabase::getter);                                                     \
    }                                                                                              \
    Tavo::ErrorStatus ktSet##GET(const resbuf *rb)                                                 \
    {                                                                                              \
        return hdrRefuse(rb);                                                                      \
    }

// These variables are read-only, as the generated setters refuse. The getters must return a
// KtDbDate, because hdrGetDate fixes that type and another would not compile.
PV_HEADER_DEFINE_DATE(Tdcreate, tdcreate)
PV_HEADER_DEFINE_DATE(Tdindwg, tdindwg)
PV_HEADER_DEFINE_DATE(Tducreate, tducreate)
PV_HEADER_DEFINE_DATE(Tdupdate, tdupdate)
PV_HEADER_DEFINE_DATE(Tdusrtimer, tdusrtimer)
PV_HEADER_DEFINE_DATE(Tduupdate, tduupdate)

// Variables without an undoable header value.

// The variables whose rows read them from the view, read here the same way; the setters refuse.
#define PV_HEADER_DEFINE_THROUGH_ROW(GET, ROW, TYPE)                                               \
    void ktGet##GET(resbuf *rb)                                                                    \
    {                                                                                              \
        hdrGetThroughRow(rb, ktGet##ROW, TYPE);                                                    \
    }                                                                                              \
    Tavo::ErrorStatus ktSet##GET(const resbuf *rb)                                                 \
    {                                                                                              \
        return hdrRefuse(rb);                                                                      \
    }

PV_HEADER_DEFINE_THROUGH_ROW(Frontz, FRONTZ, RTREAL)
PV_HEADER_DEFINE_THROUGH_ROW(Ucsfollow, UCSFOLLOW, RTSHORT)
PV_HEADER_DEFINE_THROUGH_ROW(Ucsicon, UCSICON, RTSHORT)
PV_HEADER_DEFINE_THROUGH_ROW(Viewsize, VIEWSIZE, RTREAL)
PV_HEADER_DEFINE_THROUGH_ROW(Viewtwist, VIEWTWIST, RTREAL)

void ktGetHandles(resbuf *rb)
{
    // Every object of a drawing has a handle.
    if (rb)
        rb->resval.rint = 1;
}

// The getter reports a fixed 1, so there is no stored value a write could change.
Tavo::ErrorStatus ktSetHandles(const resbuf *rb)
{
    return hdrRefuse(rb);
}

void ktGetOleframe(resbuf *rb)
{
    // A missing database or header block reaches the caller as RTNONE, set by hdrReadHeader.
    if (const KtDbHeaderVar *header = hdrReadHeader(rb))
        rb->resval.rint = header->oleFrame();
}

Tavo::ErrorStatus ktSetOleframe(const resbuf *rb)
{
    return hdrRefuse(rb);
}

void ktGetUpdatethumbnail(resbuf *rb)
{
    if (const KtDbHeaderVar *header = hdrReadHeader(rb))
        rb->resval.rint = header->updateThumbnail();
}

Tavo::ErrorStatus ktSetUpdatehumbnail(const resbuf *rb)
{
    return hdrRefuse(rb);
}

void ktGetXclipframe(resbuf *rb)
{
    if (const KtDbHeaderVar *header = hdrReadHeader(rb)) {
        // Sets RTSHORT itself, as ktGetExtnames does, while ktGetOleframe and ktGetUpdatethumbnail
        // leave the type as they find it.
        rb->restype = RTSHORT;
        rb->resval.rint = header->xclipFrame();
    }
}

Tavo::ErrorStatus ktSetXclipframe(const resbuf *rb)
{
    return hdrRefuse(rb);
}
