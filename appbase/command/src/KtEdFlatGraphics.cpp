// The screen functions of the flat interface: transient lines and vectors over the active view,
// the status-area texts, the raw read, redraw and highlight, the box of a text, the list of
// viewports and a drag of a selection set under the caller's transformation.

#include "ITavoGrRenderer.h"
#include "ITavoGsDevice.h"
#include "KtCmEntityColor.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbExtents.h"
#include "KtDbLayoutManager.h"
#include "KtDbLine.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSymbolTable.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbText.h"
#include "KtDbTextStyleTable.h"
#include "KtEdFlatFunctions.h"
#include "KtEdFlatResultCodes.h"
#include "KtGeContext.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGsView.h"
#include "TavoAcquireInput.h"
#include "TavoActiveDocument.h"
#include "TavoCoordinateDisplay.h"
#include "TavoDocContext.h"
#include "TavoDragger.h"
#include "TavoGraphics.h"
#include "TavoGripEditor.h"
#include "TavoPromptStatus.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"
#include "TavoSelectSet.h"
#include "TavoUserInteraction.h"
#include "TavoViewport.h"

#include <cstdlib>
#include <cwchar>
#include <memory>

using namespace KtEdFlatResult;

namespace {

// Invalidation kind of the transient drawables: the screen is drawn again, nothing regenerated.
constexpr int kInvalidateTransients = 2;

// The graphics system's own view behind the active view of graphics; null for another kind.
KtGsView *activeViewImpl(TavoGraphics *graphics)
{
    // Accepts null graphics, so callers can look everything up first and make a single test
    // afterwards.
    ITavoGsView *view = graphics ? graphics->activeTavoGsView() : nullptr;
    return view ? const_cast<KtGsView *>(view->asViewImpl()) : nullptr;
}

KtGePoint3d toPoint(const double p[3])
{
    return KtGePoint3d(p[0], p[1], p[2]);
}

} // namespace

// Transient lines and vectors -------------------------------------------------------------

int ktedGrDraw(const double from[3], const double to[3], int colour, int highlight)
{
    // Draws a transient line between two points given in the active viewport's UCS. The line never
    // enters the database: it is made in memory, compared with or handed to the view, and shown by
    // the invalidation at the end.
    KtDbDatabase *db = ktdbWorkingDatabase();
    KtGsModel *model = db ? db->gsModel() : nullptr;
    TavoGraphics *graphics = GetActiveGraphics();
    TavoViewport *viewport = graphics ? graphics->activeTavoViewport() : nullptr;
    KtGsView *view = activeViewImpl(graphics);
    if (!from || !to || !model || !viewport || !view)
        return kRtFailed;

    KtGePoint3d start, end;
    // The drawable needs world coordinates. A point that cannot be converted fails the call before
    // anything is created.
    if (!viewport->ucs2wcs(toPoint(from), start) || !viewport->ucs2wcs(toPoint(to), end))
        return kRtFailed;
    // The line is owned here until the view accepts it. Only after addTempDrawable succeeds is the
    // pointer released; in the other cases, including a removal where the line serves just as a
    // pattern, it is destroyed on return. Colours outside 0 to 257 become 7, which also keeps the
    // cast to unsigned short from wrapping.
    auto line = std::make_unique<KtDbLine>(start, end);
    line->setDatabaseDefaults(db);
    (void)line->setColorIndex(colour >= 0 && colour <= 257 ? static_cast<unsigned short>(colour)
                                                           : 7);
    // Drawing the same line again with colour -1 takes it off: the view deletes what it holds.
    const bool removed = colour == -1 && view->removeTempDrawable(line.get());
    if (!removed && view->addTempDrawable(line.get(), model, highlight != 0))
        (void)line.release();
    view->setIsClearTempDrawable(false);
    graphics->invalidate(kInvalidateTransients, false, false);
    return kRtNormal;
}

namespace {

// The matrix from the active viewport's UCS to the world.
KtGeMatrix3d ucsToWorld(const TavoViewport &viewport)
{
    KtGePoint3d origin;
    KtGeVector3d x, y, z;
    // Without a readable UCS the identity is used, so points are then taken as world coordinates.
    if (viewport.getUCS(origin, x, y, z) != Tavo::eOk)
        return KtGeMatrix3d::kIdentity;
    x.normalize();
    y.normalize();
    KtGeMatrix3d matrix;
    // The third axis is computed from the normalised x and y and not taken from the viewport,
    // which makes the system right-handed with unit axes. The z read above is not used.
    matrix.setCoordSystem(origin, x, y, x.crossProduct(y).normal());
    return matrix;
}

// Null is answered with false, so the caller can pass item->rbnext without testing it.
bool isPointItem(const resbuf *item)
{
    return item && (item->restype == RTPOINT || item->restype == RT3DPOINT);
}

KtGePoint3d itemPoint(const resbuf *item)
{
    // An RTPOINT item carries only two meaningful coordinates, so its third is not read and z
    // becomes 0.
    const double z = item->restype == RT3DPOINT ? item->resval.rpoint[2] : 0.0;
    return KtGePoint3d(item->resval.rpoint[0], item->resval.rpoint[1], z);
}

// The pen colour and the draw-mode bits of a colour number of the vector list.
void vectorColour(const ITavoGsDevice &device, int number, unsigned &colour, unsigned &mode)
{
    // The sign and the size of the number are handled apart. Bit 1 follows the sign; bit 2 is set
    // from 255 upwards, where the colour comes from white with kXorBackground. So 3 gives mode 0,
    // -3 gives mode 1, 255 gives mode 2 and -255 gives mode 3. Both bits are set or cleared on
    // each call, so nothing remains from an earlier number.
    mode = number < 0 ? (mode | 1u) : (mode & ~1u);
    const int magnitude = std::abs(number);
    if (magnitude < 255) {
        // Number 0 is looked up as 256; other numbers below 255 are used as they are.
        colour = device.getRGBColor(magnitude == 0 ? 256 : magnitude);
        mode &= ~2u;
    } else {
        KtCmEntityColor white;
        (void)white.setColorIndex(7);
        colour = device.getRGBColor(white, ITavoGsDevice::kXorBackground);
        mode |= 2u;
    }
}

} // namespace

// Reads a flat list of colour numbers (RTSHORT) and point pairs. A colour stays in force until the
// next one, and pairs before the first colour use 7. An empty list draws nothing and succeeds. A
// malformed item stops the drawing with kRtFailed, but the vectors before it have already been
// sent to the renderer.
int ktedGrVecs(const resbuf *vectors, const double matrix[4][4])
{
    TavoGraphics *graphics = GetActiveGraphics();
    KtGsView *view = activeViewImpl(graphics);
    TavoViewport *viewport = graphics ? graphics->activeTavoViewport() : nullptr;
    auto *device = graphics ? graphics->getDisplayDevice() : nullptr;
    ITavoGrRenderer *renderer = device ? device->getRenderer() : nullptr;
    // The display device is the graphics manager's: without a manager there is none.
    if (!view || !viewport || !renderer)
        return kRtFailed;

    KtGeMatrix3d transform = ucsToWorld(*viewport);
    if (matrix) {
        KtGeMatrix3d caller;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col)
                caller(row, col) = matrix[row][col];
        // The caller's matrix stands on the right of the product, so it acts on a point first, in
        // UCS coordinates, and the change to world coordinates follows.
        transform *= caller;
    }
    (void)renderer->pushModelTransform(transform);
    renderer->beginDraw(view);
    // The renderer is shared, so its draw mode is remembered here and put back after the loop.
    const unsigned savedMode = renderer->getDrawMode();
    (void)renderer->setDrawMode(0);
    unsigned mode = 0;
    unsigned colour = device->getRGBColor(7);

    int status = kRtNormal;
    for (const resbuf *item = vectors; item;) {
        if (item->restype == RTSHORT) {
            vectorColour(*device, item->resval.rint, colour, mode);
            item = item->rbnext;
            continue;
        }
        if (!isPointItem(item) || !isPointItem(item->rbnext)) {
            status = kRtFailed;
            // Leaves only the loop: the transform must still be popped, the mode restored and the
            // drawing ended, or the renderer would stay in the state set up above.
            break;
        }
        const KtGePoint3d ends[2] = {itemPoint(item), itemPoint(item->rbnext)};
        (void)renderer->setDrawMode(mode);
        (void)renderer->setPen(colour, 1, 0, 0);
        (void)renderer->polylineOut(ends, 2, false);
        // Both points are consumed, so segments are not joined: points A, B, C, D give A-B and
        // C-D, without B-C. A leftover single point fails the pair test on the next round.
        item = item->rbnext->rbnext;
    }
    (void)renderer->popModelTransform();
    (void)renderer->setDrawMode(savedMode);
    renderer->endDraw();
    return status;
}

// Status texts, raw read and redraw ------------------------------------------------------------

int ktedGrText(int box, const wchar_t *text, int)
{
    // Values below -2 bring the program's own displays back and need no text. Otherwise -1 writes
    // the mode text and -2 the coordinate text, and both need a non-null text. Boxes from 0
    // upwards fail, and the third parameter is ignored.
    if (box < -2) {
        ktedUpdateMacroModeDisplay(3);
        ktedUpdateCoordinateDisplay();
        return kRtNormal;
    }
    if (!text || (box != -1 && box != -2))
        return kRtFailed;
    std::wstring shown(text);
    if (box == -2) {
        ktedDisplayCoordinate(shown.c_str());
        return kRtNormal;
    }
    // Only the mode text is cut to its limit; the coordinate text has already been passed on at
    // full length.
    if (shown.size() > std::size_t(kKtedGrTextModeLength))
        shown.resize(std::size_t(kKtedGrTextModeLength));
    ktedDisplayModeMacro(shown.c_str());
    return kRtNormal;
}

// Separates the outcome of the call from the kind of input. An interrupted or failed read returns
// without writing type. A cancelled read writes its code to type and is also returned as
// kRtCancel.
int ktedGrRead(int track, int *type, resbuf *result)
{
    const int code = ktedGrReadImpl(track, nullptr, result);
    if (code == kRtInterrupted)
        return 27;
    // Nothing was read (no document): a failure, not a read of code -5001.
    if (code == kRtFailed)
        return kRtFailed;
    if (type)
        *type = code;
    return code == kRtCancel ? kRtCancel : kRtNormal;
}

// Bit 1 of flags turns on tracking of the pointer, and bit 4 makes cursorKind count. The return
// value is the kind of input: 2 for a character, 3 for a chosen point, 5 for pointer motion; the
// data go to result.
int ktedGrReadImpl(int flags, const int *cursorKind, resbuf *result)
{
    TavoAcquireInput *input = GetTavoAppCtxActiveDocContext() ? GetActiveAI() : nullptr;
    if (!input)
        return kRtFailed;
    // The cursor stays 0 without bit 4, with a null cursorKind or with a kind outside 0 to 2.
    // Otherwise kind 0 gives 1, kind 1 gives 13 and kind 2 gives 4.
    int cursor = 0;
    if ((flags & 4) && cursorKind) {
        switch (*cursorKind) {
        case 0:
            cursor = 1;
            break;
        case 1:
            cursor = 13;
            break;
        case 2:
            cursor = 4;
            break;
        default:
            break;
        }
    }
    resbuf local{};
    // The local item takes the data when the caller passes no result, so the code below can write
    // without testing.
    resbuf *out = result ? result : &local;
    out->restype = RTSHORT;
    const int status = input->grRead((flags & 1) != 0, cursor);
    const TavoUserInteraction::InputCache *cache = input->getInputCache();
    switch (status) {
    case Tavo::RTPOINT: {
        if (!cache)
            return -1;
        out->restype = RT3DPOINT;
        out->resval.rpoint[0] = cache->point.x;
        out->resval.rpoint[1] = cache->point.y;
        out->resval.rpoint[2] = cache->point.z;
        // A point counts as chosen when it was picked or typed. Any other point is motion and is
        // reported as 5, with its coordinates filled in as well.
        const bool picked = cache->pointerKind == 2
                            || (cache->pointerKind & TavoUserInteraction::kTypedPointKind);
        return picked ? 3 : 5;
    }
    case Tavo::RTSTRING:
        out->resval.rint = cache ? short(cache->lastChar) : short(0);
        return 2;
    case Tavo::RTCANCELLED:
        return kRtCancel;
    case Tavo::RTCOREINPUT10:
        return kRtInterrupted;
    default:
        return -1;
    }
}

namespace {

// A sub-entity (vertex, attribute) whose owner lies directly in model or paper space: the path of
// owner and itself; false for anything else.
bool subEntityPath(const KtDbEntity &entity, PvVector<KtDbObjectId> &path)
{
    KtDbObject *owner = nullptr;
    if (ktdbOpenKtDbObject(owner, entity.ownerId(), KtDb::kForRead) != Tavo::eOk || !owner)
        return false;
    // The ids are copied and the owner is closed before the tests below, so no later return leaves
    // it open.
    const KtDbObjectId ownerId = owner->objectId();
    const KtDbObjectId spaceId = owner->ownerId();
    // A vertex or attribute is owned by another entity, while an ordinary entity is owned by a
    // block record. The cast tells them apart, and path stays untouched for an ordinary one.
    const bool inBlock = KtDbEntity::cast(owner) != nullptr;
    (void)owner->close();
    KtDbDatabase *db = entity.database();
    const KtDbSymbolUtilities::Services *symbols = ktdbGetSymbolSvc();
    if (!inBlock || !db
        || (spaceId != symbols->blockModelSpaceId(db) && spaceId != symbols->blockPaperSpaceId(db)))
        return false;
    // The order matters: the path runs from the owner down to the sub-entity.
    path.push_back(ownerId);
    path.push_back(entity.objectId());
    return true;
}

} // namespace

// Without a name the whole active view is shown again; with one, the mode acts on that entity. A
// name that is invalid, erased or cannot be opened is answered as normal, since there is nothing
// to draw.
int ktedRedraw(const long long *name, int mode)
{
    if (name && mode == 0)
        return kRtNormal;
    TavoGraphics *graphics = GetActiveGraphics();
    if (!graphics)
        return kRtNormal;
    if (!name) {
        if (KtGsView *view = activeViewImpl(graphics))
            view->updateTempDrawableList();
        // During a drag the view is only invalidated, without asking for a repaint.
        const bool repaint = !ktedIsDragging();
        graphics->invalidate(kInvalidateTransients, repaint, repaint);
        return kRtNormal;
    }
    KtDbObjectId id;
    if (ktdbValKey(name) != Tavo::eOk || ktdbGetObjectId(id, name) != Tavo::eOk || !id.isValid()
        || id.isErased())
        return kRtNormal;
    KtDbEntity *entity = nullptr;
    if (ktdbOpenObjectAs(id, entity, KtDb::kForRead) != Tavo::eOk || !entity)
        return kRtNormal;
    // The view list holds at most the active view's number, so the drawing and highlighting below
    // are aimed at that view.
    PvVector<int> views;
    if (KtGsView *view = activeViewImpl(graphics))
        views.push_back(int(view->tavoWindowId()));

    int status = kRtNormal;
    PvVector<KtDbObjectId> path;
    if (subEntityPath(*entity, path)) {
        // Sub-entities are highlighted through their path. For them only modes 3 and 4 have an
        // effect, and other modes still answer normal.
        if (mode == 3)
            graphics->highlightEntity(path, views, true);
        else if (mode == 4)
            graphics->dehighlightEntity(path, views, true);
    } else {
        switch (mode) {
        case 1:
            graphics->drawEntity(static_cast<const KtDbEntity *>(entity), 0, views, nullptr,
                                 nullptr);
            break;
        case 2:
            graphics->drawEntity(static_cast<const KtDbEntity *>(entity), 4, views, nullptr,
                                 nullptr);
            // Besides the draw call, mode 2 drops the highlight and takes the entity out of the
            // view's space index.
            graphics->dehighlightEntity(static_cast<const KtDbEntity *>(entity), views, false);
            if (KtGsView *view = activeViewImpl(graphics))
                (void)view->removeEntIdFromSpaceIndexTree(id);
            break;
        case 3:
            graphics->highlightEntity(static_cast<const KtDbEntity *>(entity), views, true);
            break;
        case 4:
            graphics->dehighlightEntity(static_cast<const KtDbEntity *>(entity), views, true);
            break;
        default:
            // The status is kept and not returned at once, because the entity is still open and
            // must be closed below.
            status = kRtFailed;
            break;
        }
    }
    (void)entity->close();
    return status;
}

// The box of a text ---------------------------------------------------------------------------

namespace {

// Returns the first item with this code in a flat walk of the chain, or null. A null list is
// allowed. The item stays part of the list and must not be released by the caller.
const resbuf *findGroup(const resbuf *list, int code)
{
    for (const resbuf *item = list; item; item = item->rbnext) {
        if (item->restype == code)
            return item;
    }
    return nullptr;
}

void writePoint(double out[3], const KtGePoint3d &p)
{
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
}

// The box of entity: a text's in its own coordinates (a copy at the origin, unturned), any other
// entity's extents.
bool measure(const KtDbEntity &entity, KtGePoint3d &lowerLeft, KtGePoint3d &upperRight)
{
    KtDbExtents extents;
    // Starts as a failure, so that a copy that cannot be made is reported like extents that cannot
    // be computed.
    Tavo::ErrorStatus status = Tavo::eInvalidExtents;
    const KtDbText *text = KtDbText::cast(&entity);
    // The class must be exactly KtDbText. Classes derived from it take the other branch and give
    // their extents in place.
    if (text && text->isA() == KtDbText::desc()) {
        // The copy is moved and turned instead of the entity, which may be open only for reading.
        // As a result, equal texts at different places or angles give the same box.
        std::unique_ptr<KtDbText> copy(KtDbText::cast(text->clone()));
        if (copy) {
            (void)copy->setPosition(KtGePoint3d::kOrigin);
            (void)copy->setRotation(0.0);
            (void)copy->setNormal(KtGeVector3d::kZAxis);
            status = copy->getGeomExtents(extents);
        }
    } else {
        status = entity.getGeomExtents(extents);
    }
    if (status != Tavo::eOk)
        return false;
    lowerLeft = extents.minPoint();
    upperRight = extents.maxPoint();
    return true;
}

// The style named, or the database's current one.
KtDbObjectId textStyleOf(KtDbDatabase *db, const resbuf *styleName)
{
    // Starts from the current style and replaces it only when the list names a style that the
    // table contains. A missing group 7, an unreadable table and an unknown name all end with the
    // current style.
    KtDbObjectId id = db->textstyle();
    KtDbTextStyleTable *table = nullptr;
    if (!styleName || styleName->restype != 7 || !styleName->resval.rstring
        || db->getTextStyleTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return id;
    KtDbObjectId named;
    if (table->getAt(styleName->resval.rstring, named) == Tavo::eOk)
        id = named;
    (void)table->close();
    return id;
}

// A temporary, invisible text of the list's string, style and height, measured in model space
// and erased again.
bool measureTemporaryText(const resbuf *list, KtGePoint3d &lowerLeft, KtGePoint3d &upperRight)
{
    KtDbDatabase *db = ktdbWorkingDatabase();
    if (!db)
        return false;
    // Group 1 gives the string, 40 the height and 7 the style. A missing string measures as empty
    // text, and a missing height leaves the one set by the database defaults.
    const resbuf *string = findGroup(list, 1);
    const resbuf *height = findGroup(list, 40);
    // Ownership changes in the middle. Until the append succeeds the text belongs to this function
    // and is deleted on failure; afterwards it belongs to the database and may only be erased and
    // closed.
    auto *text = new KtDbText;
    text->setDatabaseDefaults(db);
    (void)text->setTextString(string && string->resval.rstring ? string->resval.rstring : L"");
    (void)text->setTextStyle(textStyleOf(db, findGroup(list, 7)));
    if (height)
        (void)text->setHeight(height->resval.rreal);
    (void)text->setPosition(KtGePoint3d::kOrigin);
    (void)text->setVisibility(1);

    KtDbBlockTableRecord *space = nullptr;
    const KtDbObjectId spaceId = ktdbGetSymbolSvc()->blockModelSpaceId(db);
    if (ktdbOpenObjectAs(spaceId, space, KtDb::kForWrite) != Tavo::eOk || !space) {
        delete text;
        return false;
    }
    KtDbObjectId id;
    if (space->appendKtDbEntity(id, text) != Tavo::eOk) {
        (void)space->close();
        delete text;
        return false;
    }
    (void)space->close();
    // The result is kept while the text is erased and closed, so the temporary entity is removed
    // even when measuring fails.
    const bool measured = measure(*text, lowerLeft, upperRight);
    (void)text->erase();
    (void)text->close();
    return measured;
}

} // namespace

int ktedTextBox(const resbuf *list, double lowerLeft[3], double upperRight[3])
{
    return ktedTextBoxImpl(list, lowerLeft, upperRight);
}

int ktedTextBoxImpl(const resbuf *list, double lowerLeft[3], double upperRight[3])
{
    const resbuf *nameItem = findGroup(list, -1);
    // The list needs a name item (-1) and a type item (0), though the type's value is not read
    // here.
    if (!lowerLeft || !upperRight || !nameItem || !findGroup(list, 0))
        return kRtFailed;
    KtGePoint3d low, high;
    bool measured = false;
    KtDbObjectId id;
    // A non-zero name stands for an existing entity, which is measured itself; the other groups
    // then do not affect the box. A zero name means that the list only describes a text, and a
    // temporary one is made from it.
    if (nameItem->resval.rlname[0] != 0) {
        KtDbEntity *entity = nullptr;
        if (ktdbValKey(nameItem->resval.rlname) != Tavo::eOk
            || ktdbGetObjectId(id, nameItem->resval.rlname) != Tavo::eOk || !id.isValid()
            || ktdbOpenObjectAs(id, entity, KtDb::kForRead, true) != Tavo::eOk || !entity)
            return kRtFailed;
        measured = measure(*entity, low, high);
        (void)entity->close();
    } else {
        measured = measureTemporaryText(list, low, high);
    }
    if (!measured) {
        // Only this failure writes to the corners, giving them the values of empty extents. The
        // other failures leave both arrays as the caller had them.
        const KtDbExtents empty;
        writePoint(lowerLeft, empty.minPoint());
        writePoint(upperRight, empty.maxPoint());
        return kRtFailed;
    }
    // A handle in the list must lead to an entity that can be opened. It is opened only for this
    // test and closed at once. If the test fails, the box already measured is not handed out.
    if (const resbuf *handle = findGroup(list, 5)) {
        KtDbDatabase *db = ktdbWorkingDatabase();
        KtDbObjectId handled;
        KtDbEntity *entity = nullptr;
        if (!db || !handle->resval.rstring
            || db->getKtDbObjectId(handled, false, KtDbHandle(handle->resval.rstring)) != Tavo::eOk
            || ktdbOpenObjectAs(handled, entity, KtDb::kForRead) != Tavo::eOk || !entity)
            return kRtFailed;
        (void)entity->close();
    }
    writePoint(lowerLeft, low);
    writePoint(upperRight, high);
    return kRtNormal;
}

int ktedTextScr()
{
    return kRtNormal;
}

int ktedGraphScr()
{
    return 0;
}

// Viewports ----------------------------------------------------------------------------------

namespace {

// One descriptor of view appended to the list at tail; false when it cannot be made.
bool appendViewport(TavoGraphics &graphics, KtGsView *gsView, resbuf *&head, resbuf *&tail)
{
    auto *view = gsView;
    KtGePoint3d lowerLeft, upperRight;
    // A floating viewport is described by its world corners, any other by the rectangle that
    // getViewport returns, with z set to 0.
    if (graphics.isFloatingVp(gsView)) {
        view->getViewportWcsCorners(lowerLeft, upperRight);
    } else {
        KtGePoint2d low, high;
        view->getViewport(low, high);
        lowerLeft.set(low.x, low.y, 0.0);
        upperRight.set(high.x, high.y, 0.0);
    }
    // The address of x stands for the whole point, which relies on the coordinates of KtGePoint3d
    // lying side by side in memory.
    resbuf *descriptor = ktutBuildList(RB_LIST_BEGIN, RTSHORT, int(view->viewNumb()), RTPOINT,
                                       &lowerLeft.x, RTPOINT, &upperRight.x, RB_LIST_END, RB_NONE);
    if (!descriptor)
        return false;
    if (tail)
        tail->rbnext = descriptor;
    else
        head = descriptor;
    // A descriptor is a chain of five items, so the tail must move to its last one; linking the
    // next descriptor to the first item would lose the rest.
    tail = ktutLastResBuf(descriptor);
    return true;
}

} // namespace

int ktedVports(resbuf **list)
{
    TavoGraphics *graphics = GetActiveGraphics();
    // The display device is the graphics manager's: without a manager there is none.
    ITavoGsDevice *device = graphics ? graphics->getDisplayDevice() : nullptr;
    if (!list || !device)
        return kRtFailed;
    const KtGsView *active = activeViewImpl(graphics);
    resbuf *head = nullptr;
    resbuf *tail = nullptr;
    const int count = device->numViews();
    // Two passes put the active view first: pass 0 takes only the active view, pass 1 all the
    // others. With views A, B, C and B active, the list is B, A, C.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < count; ++i) {
            KtGsView *view = device->viewAt(i);
            if (!view || (view == active) != (pass == 0))
                continue;
            if (!appendViewport(*graphics, view, head, tail)) {
                (void)ktutRelRb(head);
                // The chain built so far is released and *list stays as it was. It is assigned
                // only when complete, and the caller then owns it.
                return kRtFailed;
            }
        }
    }
    *list = head;
    return kRtNormal;
}

// Drags under a caller's transformation --------------------------------------------------------

namespace {

// What the two callbacks of a drag share.
struct KtedDragGenUtil
{
    // The caller's function. It receives the current point and fills the matrix in place.
    KtedDragGenTransform transform = nullptr;
    // Starts as the identity, so an update before the first sample leaves the entities where they
    // are. Between calls it keeps what the caller's function last wrote.
    double matrix[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    // The latest point reported, which ktedDragGenImpl also hands back as the end point of the
    // drag.
    KtGePoint3d lastPoint;
    // False until a first point has arrived. Without it, a first motion at the initial value of
    // lastPoint would be taken for no movement.
    bool sampled = false;
    TavoAcquireInput *input = nullptr;

    int callTransform()
    {
        // The callback works on a copy, so whatever it writes to the point does not change
        // lastPoint.
        double point[3] = {lastPoint.x, lastPoint.y, lastPoint.z};
        return transform(point, matrix);
    }

    // Reads one point and translates the input status into a drag status. The caller's function
    // runs only for a chosen point or a real movement, and the matrix it leaves is what updaterCB
    // applies next.
    static int samplerCB(void *data, KtGePoint3d &point, const DragContext *)
    {
        auto *self = static_cast<KtedDragGenUtil *>(data);
        if (!self || !self->input)
            return TavoDrag::kError;
        double sampled[3] = {0.0, 0.0, 0.0};
        const int status = self->input->getPoint(sampled);
        switch (status) {
        case Tavo::RTNORMAL:
            break;
        case Tavo::RTNONE:
            return TavoDrag::kNull;
        case Tavo::RTCANCELLED:
        case Tavo::RTCOREINPUT10:
            return TavoDrag::kCancel;
        case Tavo::RTKWORD:
            return TavoDrag::kOther;
        case Tavo::RTFAILED:
            return TavoDrag::kError;
        default:
            return status < 5000 ? status + 1 : int(TavoDrag::kNoChange);
        }
        const KtGePoint3d at(sampled[0], sampled[1], sampled[2]);
        const TavoUserInteraction::InputCache *cache = self->input->getInputCache();
        const bool picked = cache
                            && (cache->pointerKind == 2
                                || (cache->pointerKind & TavoUserInteraction::kTypedPointKind));
        // A chosen point is tested before the comparison below, so a click without movement still
        // ends the drag. The answer of the caller's function is ignored here, whereas during
        // motion anything but kRtNormal cancels the drag.
        if (picked) {
            self->lastPoint = at;
            self->sampled = true;
            point = at;
            (void)self->callTransform();
            return TavoDrag::kAccepted;
        }
        // An unmoved pointer saves a call of the caller's function and a redraw.
        if (self->sampled && at.isEqualTo(self->lastPoint, KtGeContext::gTol))
            return TavoDrag::kNoChange;
        self->lastPoint = at;
        self->sampled = true;
        point = at;
        return self->callTransform() == kRtNormal ? int(TavoDrag::kNormal) : int(TavoDrag::kCancel);
    }

    // Copies the shared matrix into the library's type and applies it to the dragged entities. It
    // never calls the caller's function itself.
    static int updaterCB(void *data, const DragContext *context)
    {
        auto *self = static_cast<KtedDragGenUtil *>(data);
        if (!self)
            return TavoDrag::kNoChange;
        KtGeMatrix3d matrix;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col)
                matrix(row, col) = self->matrix[row][col];
        return updateDragEntities(context, matrix);
    }
};

} // namespace

int ktedDragGen(const long long *set, const wchar_t *prompt, int cursorKind,
                KtedDragGenTransform transform, double point[3])
{
    return ktedDragGenImpl(set, prompt, cursorKind, transform, point);
}

int ktedDragGenImpl(const long long *set, const wchar_t *prompt, int cursorKind,
                    KtedDragGenTransform transform, double point[3])
{
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    if (!transform || !context)
        return kRtFailed;
    TavoDragger *dragger = context->dragger();
    // Only one drag may run at a time, so a call made from within a drag is rejected before any
    // state changes.
    if (dragger->isDragging() || ktedIsDragging())
        return kRtRejected;

    TavoSelectSet dragSet;
    std::int32_t length = 0;
    if (set && ktedSSLength(set, &length) == kRtNormal) {
        for (std::int32_t i = 0; i < length; ++i) {
            long long name[2] = {0, 0};
            KtDbObjectId id;
            // Names that lead to no valid entity, or to an erased one, are skipped and do not fail
            // the call. If nothing remains, the empty set is answered with kRtFailed below.
            if (ktedSSName(set, i, name) == kRtNormal && ktdbGetObjectId(id, name) == Tavo::eOk
                && id.isValid() && !id.isErased())
                dragSet.append(id);
        }
    }
    TavoAcquireInput *input = context->acquireInput();
    if (dragSet.isEmpty() || !input)
        return kRtFailed;

    // Kind 1 gives cursor 0, kind 2 gives 4, and any other value gives 5.
    const int cursor = cursorKind == 1 ? 0 : cursorKind == 2 ? 4 : 5;
    // The old flags are kept because onCtxFlagChange is told the state before the change. Motion
    // reporting is added so that the sampler also receives points while the pointer is moving.
    const unsigned flags = input->ctxFlags();
    input->setCtxFlags(flags | TavoAcquireInput::kReportMotion);
    input->onCtxFlagChange(flags);
    (void)input->setCursor(cursor);

    // The dragger receives the address of this local object for both callbacks, so it must live
    // until drag() has returned.
    KtedDragGenUtil state;
    state.transform = transform;
    state.input = input;
    int status = dragger->init(true, KtGePoint3d::kOrigin, &dragSet, &state,
                               &KtedDragGenUtil::samplerCB, &state, &KtedDragGenUtil::updaterCB);
    if (status == 0) {
        // The drawing stays as it was: the caller applies the transformation it was given.
        dragger->setUpdateOnAccept(false);
        (void)ktedPromptImpl(prompt);
        status = dragger->drag();
    } else {
        status = TavoDrag::kError;
    }
    // Reached whether or not the drag could start, so the input context changed above is reset in
    // both cases.
    input->resetContext();

    switch (status) {
    case TavoDrag::kCancel:
        return kRtCancel;
    case TavoDrag::kAccepted:
    case TavoDrag::kNormal:
        // The point is written only for a drag that ended normally, and the caller may pass null
        // when it does not need it.
        if (point) {
            point[0] = state.lastPoint.x;
            point[1] = state.lastPoint.y;
            point[2] = state.lastPoint.z;
        }
        return kRtNormal;
    case TavoDrag::kOther:
        return Tavo::RTSTRING;
    case TavoDrag::kNull:
        return kRtNoInput;
    default:
        // Other positive codes, such as those the sampler passes on raised by one, are answered as
        // a keyword, and the rest as a failure.
        return status > 0 ? kRtKword : kRtFailed;
    }
}
