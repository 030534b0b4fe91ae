// The view's parameters as records: undo records of the camera, the saved-view history and the
// undo of the snap and grid system variables.

#include "ITavoViewport.h"
#include "PvDoDrawInfo.h"
#include "PvGsDeviceImpl.h"
#include "PvGsModifiedDrawableQueue.h"
#include "PvGsViewImpl.h"
#include "PvSysvarAccess.h"
#include "PvSysvarValue.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"
#include "TavoUndoController.h"
#include "TavoViewParam.h"

#include <algorithm>

void PvGsViewImpl::_getViewportParam(TavoViewParam &param, bool withUcs) const
{
    param.m_dcsOrigin = dcsOrigin();
    param.m_renderMode = mode();
    param.m_upVector = upVector().normal();
    param.m_lensLength = lensLength();
    param.m_fieldHeight = fieldHeight();
    param.m_reserved = 0;
    param.m_position = position();
    param.m_target = target();
    param.m_hasUcs = false;
    if (!withUcs)
        return;
    const ITavoViewport *viewport = getTavoViewport();
    param.m_hasUcs = viewport && viewport->getUCS(param.m_ucs) == Tavo::eOk;
}

void PvGsViewImpl::_setViewportParam(const TavoViewParam &param)
{
    if (!param.hasUsableCamera())
        return;
    // The UCS goes to the view's own viewport: the record was taken from it, whichever
    // viewport is active when it comes back.
    ITavoViewport *viewport = getTavoViewport();
    if (param.m_hasUcs && viewport)
        (void)viewport->changeUcs(param.m_ucs);
    // The record's height at the view's present proportions: a window that became wider since
    // shows more to the sides, not less above and below.
    const double height = param.m_fieldHeight;
    const double width = fieldWidth() / fieldHeight() * height;
    setView(param.m_position, param.m_target, param.m_upVector.normal(), width, height, kParallel);
    setDcsOrigin(param.m_dcsOrigin);
}

void PvGsViewImpl::setDcsOrigin(const KtGePoint3d &origin)
{
    m_dcsOrigin = origin;
}

Tavo::ErrorStatus PvGsViewImpl::writeToUndoFiler(KtDbDwgFiler *filer)
{
    TavoViewParam param;
    _getViewportParam(param, false);
    return param.dwgOut(filer);
}

void PvGsViewImpl::readFromUndoFiler(KtDbDwgFiler *filer)
{
    TavoViewParam param;
    if (param.dwgIn(filer) != Tavo::eOk || !param.hasUsableCamera())
        return;
    _setViewportParam(param);
    m_dirtyMatrixBits = kAllMatrixBits;
    if (tavoWindowId() == 1 && m_pDevice) {
        // The sheet's view without the device's overall view has nothing to align.
        if (!m_pDevice->overallView())
            return;
        adjustFloatingViewports();
    }
    if (m_pDevice && m_pDrawInfo)
        m_pDrawInfo->setGsView(this, KtGeMatrix3d::kIdentity);
    if (ITavoViewport *viewport = getTavoViewport()) {
        viewport->sceneCSModified();
        viewport->persistentCSModified();
    }
}

// The history.

void PvGsViewImpl::makeRoomForViewportParam()
{
    if (m_savedViewportParamCount < kSavedViewportParamMax)
        return;
    std::move(m_savedViewportParams + 1, m_savedViewportParams + kSavedViewportParamMax,
              m_savedViewportParams);
    m_savedViewportParamCount = kSavedViewportParamMax - 1;
}

TavoViewParam *PvGsViewImpl::saveViewportParam(bool withUcs)
{
    makeRoomForViewportParam();
    TavoViewParam &stored = m_savedViewportParams[m_savedViewportParamCount++];
    stored = TavoViewParam();
    _getViewportParam(stored, withUcs);
    return &stored;
}

void PvGsViewImpl::saveViewportParam(const TavoViewParam &param)
{
    makeRoomForViewportParam();
    m_savedViewportParams[m_savedViewportParamCount++] = param;
}

bool PvGsViewImpl::lastSavedViewportParam(TavoViewParam &param) const
{
    if (m_savedViewportParamCount == 0)
        return false;
    param = m_savedViewportParams[m_savedViewportParamCount - 1];
    return true;
}

void PvGsViewImpl::removeViewportLastParam(TavoViewParam *param)
{
    if (m_savedViewportParamCount == 0)
        return;
    if (param)
        *param = m_savedViewportParams[m_savedViewportParamCount - 1];
    --m_savedViewportParamCount;
}

int PvGsViewImpl::savedViewportParamCount() const
{
    return m_savedViewportParamCount;
}

bool PvGsViewImpl::applyLastSavedViewportParam()
{
    if (m_savedViewportParamCount == 0)
        return false;
    --m_savedViewportParamCount;
    // A copy: applying the record may save the view again (a UCS change), which reuses the slot.
    const TavoViewParam param = m_savedViewportParams[m_savedViewportParamCount];
    _setViewportParam(param);
    (void)synchroDbView();
    adjustFloatingViewports();
    return true;
}

// The system variables.

void PvGsViewImpl::recordSysVarUndoInfo(wchar_t *name, short kind, void *oldValue)
{
    TavoUndoController *controller = curDocUndoController();
    if (!controller || !controller->isUndoEnabled() || !oldValue)
        return;
    // The variable is recorded by name with its old value, as a write of the variable records
    // it, and comes back through the variable's setter. A header record would keep the address
    // of the view's member, which the view may outlive, and the database replays only addresses
    // inside a drawing's header: it refuses the record and the rest of the step with it.
    resbuf value{};
    switch (kind) {
    case 1:
        value.restype = RTSHORT;
        value.resval.rint = *static_cast<const bool *>(oldValue) ? 1 : 0;
        break;
    case 3:
        value.restype = RTREAL;
        value.resval.rreal = *static_cast<const double *>(oldValue);
        break;
    case 23: {
        const KtGePoint2d &point = *static_cast<const KtGePoint2d *>(oldValue);
        value.restype = RTPOINT;
        value.resval.rpoint[0] = point.x;
        value.resval.rpoint[1] = point.y;
        value.resval.rpoint[2] = 0.0;
        break;
    }
    default:
        return;
    }
    if (const PvSysvarLink *row = tavoFindSysvar(name))
        (void)undoRecordSysVarValue(controller, row, &value);
    (void)controller->setNeedRegenCurrentMark();
}

// The queue of database changes.

bool PvGsModifiedDrawableQueue::Element::buildIdPath(PvVector<KtDbObjectId> &path) const
{
    if (!blockId.isNull()) {
        path.setLogicalLength(0);
        path.push_back(blockId);
    }
    if (!entityId.isNull())
        path.push_back(entityId);
    return true;
}
