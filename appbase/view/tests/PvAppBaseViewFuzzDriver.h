#pragma once

// Fuzz driver of the graphics glue: the bytes, as a DXF file, read into a fresh database; then
// what the graphics object takes from the drawing's data. Every viewport record and every
// paper-space viewport fills a view initialisation record (a viewport entity in both forms, the
// second through a paper-to-device matrix), which sets up a fresh view of the graphics system;
// the paper outlines of every layout come from its borders and plot rotation; and an application
// viewport on a view bound to each record or entity fetches the UCS it shows and converts the
// record's points and directions between the UCS and the world and back.

#include "KtApLayoutManagerImp.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDxfInController.h"
#include "KtDbImpObject.h"
#include "KtDbLayout.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbViewport.h"
#include "KtDbViewportTable.h"
#include "KtDbViewportTableRecord.h"
#include "KtGeMatrix3d.h"
#include "PvDbDxfInFuzzDriver.h"
#include "PvGsModuleClasses.h"
#include "TavoGraphics.h"
#include "TavoViewInitInfo.h"
#include "TavoViewport.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace PvAppBaseViewFuzz {

/// What one run reached, and whether every UCS round trip that had to hold did.
struct Outcome
{
    Tavo::ErrorStatus readStatus = Tavo::eOk;
    int records = 0;   ///< viewport records set up
    int viewports = 0; ///< viewport entities set up
    int layouts = 0;   ///< layouts whose borders were read
    int ucsFetched = 0;
    bool roundTripsHold = true;
};

// A drawing of at most this many viewports of each kind is walked whole; beyond that the walk
// stops, so that a file of many copies costs no more than a few thousand views.
inline constexpr std::size_t kMaxViewports = 4096;

/// The ids of the viewport records, of the viewport entities of every block and of the layouts
/// (of the layout dictionary and of the blocks' layout links, each once).
struct Ids
{
    std::vector<KtDbObjectId> records;
    std::vector<KtDbObjectId> viewports;
    std::vector<KtDbObjectId> layouts;
};

inline void addLayoutId(Ids &ids, const KtDbObjectId &id)
{
    if (!id.isNull() && std::find(ids.layouts.begin(), ids.layouts.end(), id) == ids.layouts.end())
        ids.layouts.push_back(id);
}

inline void collectIds(KtDbDatabase &db, Ids &ids)
{
    KtDbViewportTable *records = nullptr;
    if (db.getViewportTable(records, KtDb::kForRead) == Tavo::eOk && records) {
        KtDbViewportTableIterator *it = nullptr;
        if (records->newIterator(it) == Tavo::eOk && it) {
            for (; !it->done() && ids.records.size() < kMaxViewports; it->step()) {
                KtDbObjectId id;
                if (it->getRecordId(id) == Tavo::eOk && !id.isNull())
                    ids.records.push_back(id);
            }
            delete it;
        }
        (void)records->close();
    }

    KtDbBlockTable *blocks = nullptr;
    if (db.getBlockTable(blocks, KtDb::kForRead) == Tavo::eOk && blocks) {
        KtDbBlockTableIterator *it = nullptr;
        if (blocks->newIterator(it) == Tavo::eOk && it) {
            for (; !it->done(); it->step()) {
                KtDbBlockTableRecord *block = nullptr;
                if (it->getRecord(block, KtDb::kForRead) != Tavo::eOk || !block)
                    continue;
                addLayoutId(ids, block->getLayoutId());
                KtDbBlockTableRecordIterator *entities = nullptr;
                if (block->newIterator(entities) == Tavo::eOk && entities) {
                    for (; !entities->done() && ids.viewports.size() < kMaxViewports;
                         entities->step()) {
                        KtDbEntity *entity = nullptr;
                        if (entities->getEntity(entity, KtDb::kForRead) != Tavo::eOk || !entity)
                            continue;
                        if (KtDbViewport::cast(entity))
                            ids.viewports.push_back(entity->objectId());
                        (void)entity->close();
                    }
                    delete entities;
                }
                (void)block->close();
            }
            delete it;
        }
        (void)blocks->close();
    }

    KtDbDictionary *layouts = nullptr;
    if (db.getLayoutDictionary(layouts, KtDb::kForRead) == Tavo::eOk && layouts) {
        KtDbDictionaryIterator *it = layouts->newIterator();
        for (; it && !it->done(); it->next())
            addLayoutId(ids, it->objectId());
        delete it;
        (void)layouts->close();
    }
}

/// A fresh view of the graphics system set up with info.
inline void setUpFreshView(const TavoViewInitInfo &info)
{
    PvGsViewImpl view;
    (void)InitializeViewWithInformation(&view, info);
}

// Points and directions of a viewport record or entity, in the world.
struct ViewValues
{
    std::vector<KtGePoint3d> points;
    std::vector<KtGeVector3d> directions;
};

inline bool isModest(const KtGePoint3d &p)
{
    return std::fabs(p.x) < 1e6 && std::fabs(p.y) < 1e6 && std::fabs(p.z) < 1e6;
}

inline bool isModest(const KtGeVector3d &v)
{
    return isModest(KtGePoint3d(v.x, v.y, v.z));
}

/// Whether the viewport's UCS has unit, mutually perpendicular axes near the world origin, so
/// that the conversions to and from the world are well-conditioned inverses of each other.
inline bool hasOrthonormalUcs(const TavoViewport &viewport)
{
    KtGePoint3d origin;
    KtGeVector3d x, y, z;
    if (viewport.getUCS(origin, x, y, z) != Tavo::eOk)
        return false;
    const double tol = 1e-9;
    return isModest(origin) && std::fabs(x.length() - 1.0) < tol
           && std::fabs(y.length() - 1.0) < tol && std::fabs(z.length() - 1.0) < tol
           && std::fabs(x.dotProduct(y)) < tol && std::fabs(x.dotProduct(z)) < tol
           && std::fabs(y.dotProduct(z)) < tol;
}

inline bool closeTo(const KtGePoint3d &a, const KtGePoint3d &b)
{
    const double scale = 1.0 + std::max({std::fabs(b.x), std::fabs(b.y), std::fabs(b.z)});
    return a.distanceTo(b) <= 1e-6 * scale;
}

/// The viewport's conversions over values: each form of ucs2wcs and wcs2ucs, and the round trip
/// world to UCS to world of modest points through a well-conditioned UCS; false when such a
/// round trip misses.
inline bool convert(const TavoViewport &viewport, const ViewValues &values)
{
    bool holds = true;
    const bool checked = hasOrthonormalUcs(viewport);
    for (const KtGePoint3d &p : values.points) {
        KtGePoint3d ucs, back;
        const bool there = viewport.wcs2ucs(p, ucs);
        const bool again = there && viewport.ucs2wcs(ucs, back);
        if (checked && again && isModest(p) && !closeTo(back, p))
            holds = false;
        (void)viewport.ucs2wcs(p);
        (void)viewport.wcs2ucs(p);
    }
    for (const KtGeVector3d &v : values.directions) {
        KtGeVector3d ucs, back;
        if (viewport.wcs2ucs(v, ucs) && viewport.ucs2wcs(ucs, back) && checked && isModest(v)
            && !closeTo(KtGePoint3d(back.x, back.y, back.z), KtGePoint3d(v.x, v.y, v.z)))
            holds = false;
        KtGeVector3d inPlace = v;
        (void)viewport.ucs2wcs(inPlace);
        (void)viewport.wcs2ucs(v);
    }
    if (!values.points.empty()) {
        const int count = static_cast<int>(values.points.size());
        std::vector<KtGePoint3d> out(values.points.size());
        (void)viewport.wcs2ucs(values.points.data(), count, out.data());
        (void)viewport.ucs2wcs(out.data(), count, out.data());
        std::vector<KtGePoint3d> inPlace = values.points;
        (void)viewport.ucs2wcs(inPlace.data(), count);
        (void)viewport.wcs2ucs(inPlace.data(), count);
    }
    return holds;
}

/// An application viewport on a fresh view that bind set up fetches the UCS of the viewport
/// shown and converts values; the view's end deletes the viewport.
template <typename Bind> void fetchAndConvert(Bind bind, const ViewValues &values, Outcome &outcome)
{
    PvGsViewImpl view;
    bind(view);
    auto *viewport = new TavoViewport;
    viewport->initialize(nullptr, &view, nullptr);
    if (viewport->updateUCS(ITavoViewport::kUcsOfViewport, true) == Tavo::eOk)
        ++outcome.ucsFetched;
    if (!convert(*viewport, values))
        outcome.roundTripsHold = false;
    // A shallow UCS from the same values, its Z the cross product of the axes as given.
    KtGePoint3d origin;
    KtGeVector3d x, y, z;
    if (viewport->getUCS(origin, x, y, z) == Tavo::eOk) {
        (void)viewport->shallowSetUCS(origin, x, y, x.crossProduct(y));
        if (!convert(*viewport, values))
            outcome.roundTripsHold = false;
    }
}

// Paper space to device pixels for the second form of a viewport's initialisation record: a
// 640 × 480 device, y downwards, four pixels a unit.
inline KtGeMatrix3d paperToDevice()
{
    KtGeMatrix3d m;
    m(0, 0) = 4.0;
    m(1, 1) = -4.0;
    m(0, 3) = 320.0;
    m(1, 3) = 240.0;
    return m;
}

inline void driveRecord(const KtDbObjectId &id, Outcome &outcome)
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk || !object)
        return;
    KtDbViewportTableRecord *record = KtDbViewportTableRecord::cast(object);
    if (!record) {
        (void)object->close();
        return;
    }
    TavoViewInitInfo byObject;
    byObject.initValueWith(static_cast<const KtDbObject *>(record));
    setUpFreshView(byObject);
    TavoViewInitInfo byRecord;
    byRecord.initValueWith(static_cast<const KtDbViewportTableRecord *>(record));
    setUpFreshView(byRecord);

    ViewValues values;
    const KtGePoint2d centre = record->centerPoint();
    const KtGePoint2d low = record->lowerLeftCorner();
    const KtGePoint2d high = record->upperRightCorner();
    KtGePoint3d origin;
    KtGeVector3d x = KtGeVector3d::kXAxis, y = KtGeVector3d::kYAxis;
    (void)record->getUcs(origin, x, y);
    values.points = {record->target(), KtGePoint3d(centre.x, centre.y, record->elevation()),
                     KtGePoint3d(low.x, low.y, 0.0), KtGePoint3d(high.x, high.y, 0.0), origin};
    values.directions = {record->viewDirection(), x, y};
    (void)object->close();
    ++outcome.records;

    fetchAndConvert(
            [&id](PvGsViewImpl &view) {
                KtDbViewportTableRecord *bound = nullptr;
                if (ktdbOpenObjectAs(id, bound, KtDb::kForRead) == Tavo::eOk && bound) {
                    view.setupGsView(bound, 2);
                    (void)bound->close();
                }
            },
            values, outcome);
}

inline void driveViewport(const KtDbObjectId &id, Outcome &outcome)
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk || !object)
        return;
    KtDbViewport *viewport = KtDbViewport::cast(object);
    if (!viewport) {
        (void)object->close();
        return;
    }
    TavoViewInitInfo byObject;
    byObject.initValueWith(static_cast<const KtDbObject *>(viewport));
    setUpFreshView(byObject);
    TavoViewInitInfo plain;
    plain.initValueWith(static_cast<const KtDbViewport *>(viewport));
    setUpFreshView(plain);
    TavoViewInitInfo onDevice;
    onDevice.initValueWith(static_cast<const KtDbViewport *>(viewport), paperToDevice());
    setUpFreshView(onDevice);

    ViewValues values;
    const KtGePoint2d viewCentre = viewport->viewCenter();
    KtGePoint3d origin;
    KtGeVector3d x = KtGeVector3d::kXAxis, y = KtGeVector3d::kYAxis;
    (void)viewport->getUcs(origin, x, y);
    values.points = {viewport->viewTarget(), viewport->centerPoint(),
                     KtGePoint3d(viewCentre.x, viewCentre.y, viewport->elevation()), origin};
    values.directions = {viewport->viewDirection(), x, y};
    const int space = viewport->number() == 1 ? 1 : 0;
    (void)object->close();
    ++outcome.viewports;

    fetchAndConvert(
            [&id, space](PvGsViewImpl &view) {
                KtDbViewport *bound = nullptr;
                if (ktdbOpenObjectAs(id, bound, KtDb::kForRead) == Tavo::eOk && bound) {
                    view.setupGsView(bound, space);
                    (void)bound->close();
                }
            },
            values, outcome);
}

/// The paper outlines of a layout, from its borders and plot rotation as the graphics object
/// reads them.
inline void driveLayout(const KtDbObjectId &id, Outcome &outcome)
{
    KtDbLayout *layout = nullptr;
    if (ktdbOpenObjectAs(id, layout, KtDb::kForRead) != Tavo::eOk || !layout)
        return;
    const int rotation = static_cast<int>(layout->plotRotation());
    (void)layout->close();
    double l[2] = {0.0, 0.0}, u[2] = {0.0, 0.0}, p[2] = {0.0, 0.0}, q[2] = {0.0, 0.0};
    if (KtApLayoutManagerImp::getBorders(id, l, u, p, q) != Tavo::eOk)
        return;
    std::vector<KtGePoint3d> paper, printable, shadow;
    TavoGraphics::paperOutlines(KtGePoint2d(l[0], l[1]), KtGePoint2d(u[0], u[1]),
                                KtGePoint2d(p[0], p[1]), KtGePoint2d(q[0], q[1]), rotation, paper,
                                printable, shadow);
    ++outcome.layouts;
}

/// Reads the bytes as a DXF file and, when it reads, drives the graphics glue over the drawing.
/// readStatus is eFileAccessErr when the bytes could not be written to a file.
inline Outcome readAndDrive(const std::uint8_t *data, std::size_t size)
{
    Outcome outcome;
    PvDbDxfInFuzz::startRuntime();
    std::string path;
    if (!PvDbDxfInFuzz::writeTempFile(data, size, "pvappview", path)) {
        outcome.readStatus = Tavo::eFileAccessErr;
        return outcome;
    }
    const std::wstring wide(path.begin(), path.end());

    PvDbFuzzServices services;
    KtDbObjectDatabaseServices *former = KtDbImpObject::setDatabaseServices(&services);
    {
        KtDbDatabase db(false, true);
        PvDbDxfInFuzz::buildSkeleton(&db);
        KtDbDxfInController controller(wide.c_str(), &db);
        outcome.readStatus = controller.dxfInStream(false, nullptr, nullptr, false);
        if (outcome.readStatus == Tavo::eOk) {
            Ids ids;
            collectIds(db, ids);
            for (const KtDbObjectId &id : ids.records)
                driveRecord(id, outcome);
            for (const KtDbObjectId &id : ids.viewports)
                driveViewport(id, outcome);
            for (const KtDbObjectId &id : ids.layouts)
                driveLayout(id, outcome);
        }
    }
    KtDbImpObject::setDatabaseServices(former);
    std::remove(path.c_str());
    return outcome;
}

} // namespace PvAppBaseViewFuzz
