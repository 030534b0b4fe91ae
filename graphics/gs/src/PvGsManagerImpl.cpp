// The graphics-system manager of one drawing view.
#include "PvGsManagerImpl.h"

#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbFunctions.h"
#include "KtDbObject.h"
#include "KtDbSortentsTable.h"
#include "KtDbViewport.h"
#include "KtDbViewportTable.h"
#include "KtDbViewportTableRecord.h"
#include "PvAciPalette.h"
#include "PvDoDisplayObject.h"
#include "PvDoManager.h"
#include "PvGsClassFactoryImpl.h"
#include "PvGsDbViewDcs.h"
#include "PvGsDeviceImpl.h"
#include "PvGsModelImpl.h"
#include "PvGsViewImpl.h"

#include <cmath>

#include "CpvColor.h"

namespace {

// A view without device is set up for a device of this size.
constexpr int kDefaultDeviceWidth = 900;
constexpr int kDefaultDeviceHeight = 600;
constexpr double kDefaultLensLength = 50.0;

// Closes a database object when the scope ends.
struct ClosingObject
{
    KtDbObject *object = nullptr;

    ~ClosingObject()
    {
        if (object)
            (void)object->close();
    }
};

// The up vector of a camera looking along direction, turned by twist: direction x U, with U the
// unit perpendicular of the direction turned by -twist about it.
KtGeVector3d upOf(const KtGeVector3d &direction, double twist)
{
    return direction.crossProduct(pvGsDbViewXAxis(direction, twist));
}

// The target moved by a view centre given in the view plane of direction turned by twist.
KtGePoint3d centredTarget(const KtGePoint3d &target, const KtGeVector3d &direction, double twist,
                          const KtGePoint2d &centre)
{
    const KtGeVector3d x = pvGsDbViewXAxis(direction, twist);
    const KtGeVector3d y = direction.normal().crossProduct(x).normal();
    return target + x * centre.x + y * centre.y;
}

// Whether record is the first record of its database's viewport table, the current viewport.
bool isCurrentViewport(const KtDbViewportTableRecord *record)
{
    KtDbDatabase *database = record->database();
    if (!database)
        return false;
    KtDbViewportTable *table = nullptr;
    if (database->getViewportTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return false;
    bool first = false;
    KtDbViewportTableIterator *iterator = nullptr;
    if (table->newIterator(iterator) == Tavo::eOk && iterator) {
        KtDbObjectId id;
        first = !iterator->done() && iterator->getRecordId(id) == Tavo::eOk
                && id == record->objectId();
        delete iterator;
    }
    (void)table->close();
    return first;
}

} // namespace

PvGsManagerImpl::PvGsManagerImpl()
    : m_pClassFactory(new PvGsClassFactoryImpl),
      m_pDisplayObjectManager(new PvDoManager),
      m_gripManager(this)
{
    m_pClassFactory->setManager(this);
}

PvGsManagerImpl::~PvGsManagerImpl()
{
    for (KtGsView *view : m_views)
        m_pClassFactory->deleteView(view);
    m_views.setLogicalLength(0);
    if (m_pDbModel) {
        // The database lets go of the model before it is deleted, so that it never holds a
        // model that is gone.
        if (m_pDatabase)
            m_pDatabase->setGsModel(nullptr);
        m_pClassFactory->deleteModel(m_pDbModel);
        m_pDbModel = nullptr;
    }
    if (m_pGuiDevice) {
        m_pClassFactory->deleteDevice(m_pGuiDevice);
        m_pGuiDevice = nullptr;
    }
    delete m_pClassFactory;
    m_pClassFactory = nullptr;
    delete m_pDisplayObjectManager;
    m_pDisplayObjectManager = nullptr;
}

KtGsModel *PvGsManagerImpl::createMORVAModel()
{
    return createMORVAModelWithRT(KtGsModel::kMain);
}

KtGsView *PvGsManagerImpl::createMORVAViewport(KtDbViewportTableRecord *record)
{
    if (!m_pClassFactory)
        return nullptr;
    KtGsClientViewInfo info;
    if (record)
        info.viewportObjectId = record->objectId();
    KtGsView *view = m_pClassFactory->createView(&info, false);
    if (view)
        m_views.push_back(view);
    if (record)
        initGsViewFromViewportTableRecord(view, record);
    return view;
}

KtGsView *PvGsManagerImpl::createMORVAView(KtGiDrawable *drawable)
{
    if (!m_pClassFactory)
        return nullptr;
    if (KtDbViewport *viewport = KtDbViewport::cast(drawable)) {
        KtGsClientViewInfo info;
        info.tavoWindowId = viewport->number();
        info.viewportObjectId = viewport->objectId();
        KtGsView *view = m_pClassFactory->createView(&info, false);
        m_views.push_back(view);
        return view;
    }
    KtGsView *view = m_pClassFactory->createView(nullptr, false);
    if (!view)
        return nullptr;
    m_views.push_back(view);
    if (drawable && m_pDbModel)
        (void)view->add(drawable, m_pDbModel);
    return view;
}

KtGsDevice *PvGsManagerImpl::createMORVADevice(void *window)
{
    KtGsDevice *device = m_pClassFactory->createDevice(window, GS::kScreenDevice);
    if (device)
        setUpPalette(device);
    return device;
}

KtGsDevice *PvGsManagerImpl::createMORVAOffScreenDevice()
{
    return m_pClassFactory->createOffScreenDevice();
}

void PvGsManagerImpl::destroyMORVAModel(KtGsModel *model)
{
    if (model)
        m_pClassFactory->deleteModel(model);
}

void PvGsManagerImpl::destroyMORVAView(KtGsView *view)
{
    if (!view)
        return;
    for (int i = 0; i < m_views.length(); ++i) {
        if (m_views[i] == view) {
            m_views.removeAt(i);
            break;
        }
    }
    m_pClassFactory->deleteView(view);
}

void PvGsManagerImpl::destroyMORVADevice(KtGsDevice *device)
{
    if (device)
        m_pClassFactory->deleteDevice(device);
}

KtGsClassFactory *PvGsManagerImpl::getGSClassFactory()
{
    return m_pClassFactory;
}

KtGsModel *PvGsManagerImpl::getDBModel()
{
    return m_pDbModel;
}

KtGsDevice *PvGsManagerImpl::getGUIDevice()
{
    return m_pGuiDevice;
}

KtGsModel *PvGsManagerImpl::createMORVAModelWithRT(KtGsModel::RenderType renderType)
{
    return m_pClassFactory->createModel(
            renderType, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(m_pDatabase)),
            &PvGsManagerImpl::getInterface, &PvGsManagerImpl::releaseInterface);
}

KtGsDevice *PvGsManagerImpl::createDevice(void *window, int type)
{
    KtGsDevice *device = m_pClassFactory->createDevice(window, static_cast<GS::DeviceType>(type));
    if (device)
        setUpPalette(device);
    return device;
}

KtGsView *PvGsManagerImpl::createView(const KtGsClientViewInfo *, bool)
{
    if (!m_pClassFactory)
        return nullptr;
    const KtGsClientViewInfo empty;
    KtGsView *view = m_pClassFactory->createView(&empty, false);
    if (view)
        m_views.push_back(view);
    return view;
}

void PvGsManagerImpl::configureLogicalPalette(KtGsDevice *) {}

void PvGsManagerImpl::configureBackgroundColor(KtGsDevice *device)
{
    // Both devices are needed; without either there is no background to give.
    if (!device || !m_pGuiDevice)
        return;
    device->setBackgroundColor(m_pGuiDevice->getBackgroundColor() | 0xFF000000u);
}

void PvGsManagerImpl::setGUIDevice(KtGsDevice *device)
{
    m_pGuiDevice = device;
}

void PvGsManagerImpl::setDBModel(KtGsModel *model)
{
    if (!model)
        return;
    m_pDbModel = model;
    if (auto *gsModel = dynamic_cast<PvGsModelImpl *>(model))
        gsModel->setManager(this);
}

PvGsGripManager *PvGsManagerImpl::getGripManager()
{
    return &m_gripManager;
}

PvVector<KtGsView *> *PvGsManagerImpl::getViewArray()
{
    return &m_views;
}

KtDbDatabase *PvGsManagerImpl::getDatabase()
{
    return m_pDatabase;
}

void PvGsManagerImpl::setDatabase(KtDbDatabase *database)
{
    m_pDatabase = database;
}

bool PvGsManagerImpl::rebuildSortenTable(const KtDbObjectId &blockId)
{
    PvDoManager *doManager = displayObjectManager();
    if (blockId.isNull() || !doManager)
        return false;

    ClosingObject block;
    if (ktdbOpenKtDbObject(block.object, blockId, KtDb::kForRead) != Tavo::eOk || !block.object
        || block.object->isA() != KtDbBlockTableRecord::desc())
        return false;
    const KtDbObjectId dictionaryId = block.object->extensionDictionary();
    if (dictionaryId.isNull())
        return false;
    ClosingObject dictionary;
    if (ktdbOpenKtDbObject(dictionary.object, dictionaryId, KtDb::kForRead) != Tavo::eOk
        || !KtDbDictionary::cast(dictionary.object))
        return false;
    ClosingObject sortents;
    if (KtDbDictionary::cast(dictionary.object)
                        ->getAt(L"ACAD_SORTENTS", sortents.object, KtDb::kForRead)
                != Tavo::eOk
        || !KtDbSortentsTable::cast(sortents.object))
        return false;

    KtArray<KtDbObjectId> ordered;
    if (KtDbSortentsTable::cast(sortents.object)->getFullDrawOrder(ordered) != Tavo::eOk
        || ordered.isEmpty())
        return false;
    PvVector<KtDbObjectId> ids;
    for (int i = 0; i < ordered.length(); ++i)
        ids.push_back(ordered[i]);

    for (KtGsView *view : m_views) {
        PvDoDisplayObject *object = doManager->getDisplayObjectWithView(view);
        if (!object)
            continue;
        // The view's root holds the spaces by their block ids; the block is the one step down.
        PvDoDisplayObject *reached = nullptr;
        if (object->getDoWithId(blockId, &reached) && reached)
            (void)reached->rebuildDraworder(ids);
    }
    return true;
}

void PvGsManagerImpl::rebuildLayerInfo()
{
    for (KtGsView *view : m_views)
        if (view)
            view->rebuildLayerInfo();
}

bool PvGsManagerImpl::addEntWithSortenTable(const KtDbObjectId &, const KtDbObjectId &)
{
    return false;
}

bool PvGsManagerImpl::deleteEntWithSortenTable(const KtDbObjectId &, const KtDbObjectId &)
{
    return false;
}

void PvGsManagerImpl::invalidateAllViews()
{
    for (KtGsView *view : m_views)
        if (view)
            view->invalidateCachedViewportGeometry();
}

bool PvGsManagerImpl::imageReload(const KtDbObjectId &)
{
    return false;
}

bool PvGsManagerImpl::imageUnload(const KtDbObjectId &)
{
    return false;
}

bool PvGsManagerImpl::getImageInfo(const KtDbObjectId &, void *)
{
    return false;
}

void PvGsManagerImpl::initGsViewFromViewportTableRecord(KtGsView *view,
                                                        KtDbViewportTableRecord *record)
{
    if (!view || !record)
        return;
    const KtGePoint2d lowerLeft = record->lowerLeftCorner();
    const KtGePoint2d upperRight = record->upperRightCorner();
    view->setViewport(lowerLeft, upperRight);

    int width = kDefaultDeviceWidth;
    int height = kDefaultDeviceHeight;
    if (auto *gsView = dynamic_cast<PvGsViewImpl *>(view))
        if (PvGsDeviceImpl *device = gsView->getDevice())
            device->getSize(width, height);
    const double w = width;
    const double h = height;

    KtGsDCRectDouble rect;
    const bool fills = pvGsTiledViewportRect(lowerLeft, upperRight, w, h, rect);
    view->setViewportBorderVisibility(!fills);
    if (!fills)
        view->setViewportBorderProperties(0, isCurrentViewport(record) ? 3 : 1);
    view->setViewport(rect);

    const KtGeVector3d direction = record->viewDirection();
    const double twist = record->viewTwist();
    const KtGePoint2d centre = record->centerPoint();
    KtGePoint3d target = record->target();
    if (!centre.isEqualTo(KtGePoint2d::kOrigin))
        target = centredTarget(target, direction, twist, centre);
    const double fieldHeight = record->height();
    view->setView(target + direction, target, upOf(direction, twist), fieldHeight * w / h,
                  fieldHeight, KtGsView::kParallel);

    const double lens = record->lensLength();
    view->setLensLength(std::fabs(lens) <= 1e-10 ? kDefaultLensLength : lens);

    const int mode = static_cast<int>(record->renderMode());
    view->setMode(static_cast<KtGsView::RenderMode>(mode <= 0 ? 0 : mode + 1));
}

void PvGsManagerImpl::initGsViewFromViewport(KtGsView *view, KtDbViewport *viewport)
{
    if (!view || !viewport)
        return;
    view->setViewport(KtGePoint2d(0.0, 0.0), KtGePoint2d(1.0, 1.0));

    const KtGePoint3d centre = viewport->centerPoint();
    const double width = viewport->width();
    const double height = viewport->height();
    KtGsDCRect rect;
    rect.m_min.x = static_cast<int>(centre.x - width / 2.0);
    rect.m_min.y = static_cast<int>(centre.y + height / 2.0);
    rect.m_max.x = static_cast<int>(centre.x + width / 2.0);
    rect.m_max.y = static_cast<int>(centre.y - height / 2.0);
    view->setViewport(rect);
    view->setViewportBorderProperties(0, 1);
    view->setViewportBorderVisibility(false);

    KtGeVector3d direction = viewport->viewDirection();
    const double twist = viewport->twistAngle();
    const KtGePoint2d viewCentre = viewport->viewCenter();
    const bool perspective = viewport->isPerspectiveOn();
    KtGePoint3d target = viewport->viewTarget();
    if (!viewCentre.isEqualTo(KtGePoint2d::kOrigin) && !perspective)
        target = centredTarget(target, direction, twist, viewCentre);
    if (direction.isZeroLength())
        direction = KtGeVector3d::kZAxis;
    view->setView(target + direction, target, upOf(direction, twist), 1.5 * height, height,
                  perspective ? KtGsView::kPerspective : KtGsView::kParallel);

    const int mode = static_cast<int>(viewport->renderMode());
    view->setMode(static_cast<KtGsView::RenderMode>(perspective && mode < 2 ? 2 : mode));

    if (viewport->isOn())
        view->show();
    else
        view->hide();
}

KtGiDrawable *PvGsManagerImpl::getInterface(std::uint64_t id, bool)
{
    const KtDbObjectId objectId(reinterpret_cast<KtDbStub *>(static_cast<std::uintptr_t>(id)));
    if (!objectId.isValid())
        return nullptr;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, objectId, KtDb::kForNotify) != Tavo::eOk || !object)
        return nullptr;
    KtGiDrawable *drawable = object->drawable();
    if (!drawable)
        (void)object->close();
    return drawable;
}

void PvGsManagerImpl::releaseInterface(KtGiDrawable *drawable)
{
    if (KtDbObject *object = KtDbObject::cast(drawable))
        (void)object->close();
}

PvDoManager *PvGsManagerImpl::displayObjectManager() const
{
    return m_pLentDoManager ? m_pLentDoManager : m_pDisplayObjectManager;
}

void PvGsManagerImpl::setUpPalette(KtGsDevice *device) const
{
    const KtGsColor background =
            m_pGuiDevice ? m_pGuiDevice->getBackgroundColor() : device->getBackgroundColor();
    CpvColor color;
    (void)color.SetColor(CpvColor::kTrueColor, 0, background & 0xFFFFFFu, nullptr);
    tagRGBQUAD entries[kPvAciPaletteCount];
    (void)FillAciPalette(entries, color);
    KtGsColor palette[kPvAciPaletteCount];
    for (int i = 0; i < kPvAciPaletteCount; ++i)
        palette[i] = KtGsColor(entries[i].rgbRed) | KtGsColor(entries[i].rgbGreen) << 8
                     | KtGsColor(entries[i].rgbBlue) << 16;
    device->setLogicalPalette(palette, kPvAciPaletteCount);
    device->setBackgroundColor(background);
}
