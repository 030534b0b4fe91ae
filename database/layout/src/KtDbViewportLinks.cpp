// The viewport's links to its database: orthographic views and UCS, the layout it belongs to,
// its clip entity, sun, annotation scale, undo of the status word and closing.

#include "KtDbAnnotationScale.h"
#include "KtDbViewportImp.h"

Tavo::ErrorStatus KtDbViewportImp::setViewDirection(KtDb::OrthographicView)
{
    // Later: relative to the base UCS.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbViewportImp::setUcs(KtDb::OrthographicView)
{
    // Later: from the base UCS.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbViewportImp::setUcs(const KtDbObjectId &)
{
    // Later: from the record.
    return Tavo::eNotImplementedYet;
}

bool KtDbViewportImp::isUcsOrthographic(KtDb::OrthographicView &view) const
{
    view = static_cast<KtDb::OrthographicView>(m_orthographicType);
    return false;
}

int KtDbViewportImp::statusField(const KtDbViewport *)
{
    return 0;
}

int KtDbViewportImp::number() const
{
    return -1;
}

KtDbObjectId KtDbViewportImp::layoutId(const KtDbViewport *)
{
    return KtDbObjectId();
}

bool KtDbViewportImp::isOverallVport(const KtDbViewport *)
{
    return false;
}

bool KtDbViewportImp::isActiveViewport() const
{
    return false;
}

Tavo::ErrorStatus KtDbViewportImp::setNonRectClipEntityId(KtDbObjectId id)
{
    m_clipEntityId = id;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbViewportImp::setSun(KtDbObjectId &, KtDbObject *)
{
    return Tavo::eNotImplementedYet;
}

bool KtDbViewportImp::plotWireframe() const
{
    return m_renderMode == 0 || m_renderMode == 2;
}

Tavo::ErrorStatus KtDbViewportImp::toneOperatorParameters(KtGiToneOperatorParameters &) const
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus KtDbViewportImp::setToneOperatorParameters(const KtGiToneOperatorParameters &)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbViewportImp::setAnnotationScale(const KtDbAnnotationScale *)
{
    return Tavo::eNotImplementedYet;
}

KtDbAnnotationScale *KtDbViewportImp::annotationScale() const
{
    return new KtDbAnnotationScale;
}

Tavo::ErrorStatus KtDbViewportImp::applyPartialUndo(KtDbDwgFiler *undoFiler, KtRxClass *classObj)
{
    return KtDbEntityImp::applyPartialUndo(undoFiler, classObj);
}

Tavo::ErrorStatus KtDbViewportImp::subClose()
{
    const Tavo::ErrorStatus es = KtDbEntityImp::subClose();
    m_changeBits = 0;
    return es;
}
