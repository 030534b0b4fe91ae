// The 3D solid operations on its edges and faces: copying them out, colouring them, and the
// face and body editing the modeler does in place.

#include "KtCmColor.h"
#include "KtDb3dSolidImp.h"
#include "KtDbCurve.h"
#include "KtDbSweepPath.h"
#include "KtGeVector3d.h"
#include "PvModelerDraw.h"
#include "TavoSpaModeler.h"

namespace {

// Copies single edges and faces of a solid out as new entities, colours them, and edits faces or
// the whole body in place through the shared modeler. Most edits by face id run through one
// template, which checks the body and the arguments, turns the ids into modeler entities and only
// then calls the edit it was given. The in-place edits assert write access first, treat a solid
// without a body as nothing to do, and mark the geometry modified only on success. The two copy
// operations instead refuse a solid without a body and leave the modified mark alone.
constexpr std::uint32_t kSolidFaceType = 1;
constexpr std::uint32_t kSolidEdgeType = 2;

// The body is held as an untyped pointer and the cast back is unchecked, so only pointers that
// really are modeler bodies may be passed here.
TavoSpaBody *solidFaceOpsBody(void *body)
{
    return static_cast<TavoSpaBody *>(body);
}

// The modeler entities of the face ids; false when one of them names nothing of the body.
bool solidFaceOpsResolve(const KtDb3dSolidImp &solid, const KtArray<KtDbSubentId *> &ids,
                         TavoSpaEntityList &faces)
{
    for (int i = 0; i < ids.length(); ++i) {
        // A null pointer in the list counts the same as an id that names nothing.
        void *face = ids[i] ? solid.internalSubentPtr(*ids[i]) : nullptr;
        if (!face)
            return false;
        // On a later failure the entities found so far stay in the list. With a good first id and
        // a bad second one the caller gets false and a list of one, so it must not use the list
        // after false.
        faces.append(static_cast<TavoSpaEntity *>(face));
    }
    // An empty id list also ends here with true, which is why the callers test for emptiness
    // themselves. It matters because an empty face list can mean every face to the modeler, as in
    // offsetBody.
    return true;
}

// The end of an edit in place: a successful one marks the geometry modified.
Tavo::ErrorStatus solidFaceOpsDone(KtDb3dSolidImp &solid, Tavo::ErrorStatus es)
{
    // A failed edit passes its status on and leaves the modified mark as it was.
    if (es == Tavo::eOk)
        solid.setGeoModified(true);
    return es;
}

// An edit of faces of the held body (write access asserted by the caller): nothing to do
// without a body; the body must be a solid, the ids given and naming its faces, and
// badArgument false. edit(modeler, faces) then does the work.
template <typename Edit>
Tavo::ErrorStatus solidFaceOpsEditFaces(KtDb3dSolidImp &solid, void *body,
                                        const KtArray<KtDbSubentId *> &ids, bool badArgument,
                                        Edit edit)
{
    // This comes before all other checks, so bad ids or a bad argument on a solid without a body
    // still give eOk.
    if (!body)
        return Tavo::eOk;
    TavoSpaModeler *modeler = KtDbModelerGeometryImp::modeler();
    if (!modeler)
        return Tavo::eGeneralModelingFailure;
    // badArgument is worked out by the caller but judged here, after the modeler was found. An
    // offset of -1.0 therefore gives eInvalidInput with a modeler and eGeneralModelingFailure
    // without one.
    if (!modeler->isSolidBody(solidFaceOpsBody(body)) || badArgument || ids.isEmpty())
        return Tavo::eInvalidInput;
    TavoSpaEntityList faces;
    // Every id has to resolve before the edit starts, so an edit never runs on just a part of the
    // faces asked for.
    if (!solidFaceOpsResolve(solid, ids, faces))
        return Tavo::eInvalidInput;
    // The edit runs and returns inside this call, so it may capture the caller's arguments by
    // reference, and the face list need not outlive it.
    return solidFaceOpsDone(solid, edit(*modeler, faces));
}

} // namespace

// ---- Copying edges and faces out ------------------------------------------------------------

Tavo::ErrorStatus KtDb3dSolidImp::copyEdge(const KtDbSubentId &subentId, KtDbEntity *&newEntity)
{
    // On this return newEntity keeps the value the caller gave it; from the next statement on it
    // is null unless an entity was made.
    if (!heldBody() || subentId.type() != kSolidEdgeType)
        return Tavo::eInvalidInput;
    newEntity = nullptr;
    TavoSpaModeler *modeler = KtDbModelerGeometryImp::modeler();
    if (!modeler)
        return Tavo::eGeneralModelingFailure;
    auto *edge = static_cast<TavoSpaEntity *>(internalSubentPtr(subentId));
    if (!edge)
        return Tavo::eInvalidInput;
    // The type in the id is only what the caller claims, so the entity found is tested too: a
    // planar face under an edge id is refused.
    if (modeler->isPlanarFace(edge))
        return Tavo::eInvalidInput;
    // The id is valid at this point, so a degenerate edge is reported as a modelling failure and
    // not as bad input.
    if (modeler->isDegenerateEdge(edge))
        return Tavo::eGeneralModelingFailure;
    // The edge goes to the conversion directly and still belongs to the solid's body, so nothing
    // is deleted here, unlike in copyFace.
    newEntity = pvSpaMakeEntityByAcisEnt(edge, KtGeVector3d::kZAxis, false);
    return newEntity ? Tavo::eOk : Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus KtDb3dSolidImp::copyFace(const KtDbSubentId &subentId, KtDbEntity *&newEntity)
{
    if (!heldBody() || subentId.type() != kSolidFaceType)
        return Tavo::eInvalidInput;
    newEntity = nullptr;
    TavoSpaModeler *modeler = KtDbModelerGeometryImp::modeler();
    if (!modeler)
        return Tavo::eGeneralModelingFailure;
    auto *face = static_cast<TavoSpaEntity *>(internalSubentPtr(subentId));
    if (!face)
        return Tavo::eInvalidInput;
    // Only planar faces can be copied out; a curved one is refused as bad input.
    if (!modeler->isPlanarFace(face))
        return Tavo::eInvalidInput;
    // The face is first made into a body of its own, which this method has to delete again.
    // Starting from null gives the failure branch a defined pointer to hand to deleteEntity.
    TavoSpaBody *faceBody = nullptr;
    const Tavo::ErrorStatus es = modeler->makeBodyFromFace(face, faceBody);
    if (es != Tavo::eOk) {
        modeler->deleteEntity(faceBody);
        return es;
    }
    // A successful status with no body behind it also leads to a null entity, and so to
    // eGeneralModelingFailure below.
    newEntity =
            faceBody ? pvSpaMakeEntityByAcisEnt(faceBody, KtGeVector3d::kZAxis, false) : nullptr;
    // The temporary body is needed only for the conversion and goes whether or not an entity came
    // of it.
    modeler->deleteEntity(faceBody);
    return newEntity ? Tavo::eOk : Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus KtDb3dSolidImp::setSubentColor(const KtDbSubentId &subentId,
                                                 const KtCmColor &color)
{
    (void)assertWriteEnabled(true, true);
    if (!heldBody())
        return Tavo::eOk;
    if (subentId.type() != kSolidFaceType && subentId.type() != kSolidEdgeType)
        return Tavo::eInvalidInput;
    // The id is resolved before the modeler is looked for, so a bad id gives eInvalidInput even
    // when there is no modeler.
    auto *subentity = static_cast<TavoSpaEntity *>(internalSubentPtr(subentId));
    if (!subentity)
        return Tavo::eInvalidInput;
    TavoSpaModeler *modeler = KtDbModelerGeometryImp::modeler();
    if (!modeler)
        return Tavo::eGeneralModelingFailure;
    // One modeler call serves faces and edges alike, so the subentity type goes along to tell it
    // which one it has.
    return solidFaceOpsDone(*this,
                            modeler->setFaceColor(subentity, static_cast<int>(subentId.type()),
                                                  color.entityColor()));
}

// ---- Face and body editing ------------------------------------------------------------------

Tavo::ErrorStatus KtDb3dSolidImp::extrudeFaces(const KtArray<KtDbSubentId *> &faceSubentIds,
                                               double height, double taper)
{
    (void)assertWriteEnabled(true, true);
    // Here an empty list is refused before the modeler is looked for.
    if (heldBody() && faceSubentIds.isEmpty())
        return Tavo::eInvalidInput;
    // Height and taper are not checked here; the modeler gets them as given and its status
    // decides. Because of the early test above, an empty list without a modeler gives
    // eInvalidInput here, while offsetFaces gives eGeneralModelingFailure in the same case.
    return solidFaceOpsEditFaces(*this, heldBody(), faceSubentIds, false,
                                 [&](TavoSpaModeler &modeler, const TavoSpaEntityList &faces) {
                                     // The modeler's face edits take the owning entity, not the
                                     // body, so the facade is passed.
                                     return modeler.extrudeFaces(
                                             static_cast<KtDbEntity *>(facade()), faces, height,
                                             taper);
                                 });
}

Tavo::ErrorStatus
KtDb3dSolidImp::extrudeFacesAlongPath(const KtArray<KtDbSubentId *> &faceSubentIds,
                                      const KtDbCurve *path)
{
    (void)assertWriteEnabled(true, true);
    // The steps of solidFaceOpsEditFaces are spelled out here because a path body has to be made
    // between the checks and the edit, and deleted after it.
    if (!heldBody())
        return Tavo::eOk;
    TavoSpaModeler *modeler = KtDbModelerGeometryImp::modeler();
    if (!modeler)
        return Tavo::eGeneralModelingFailure;
    if (faceSubentIds.isEmpty())
        return Tavo::eInvalidInput;
    if (!modeler->isSolidBody(solidFaceOpsBody(heldBody())) || !path)
        return Tavo::eInvalidInput;
    if (!KtDbCurve::cast(path))
        return Tavo::eInvalidInput;
    // The path is validated by its object id, so a curve that is not in a database cannot be used
    // and gets a status of its own.
    if (path->objectId().isNull())
        return Tavo::eNoDatabase;
    void *wire = nullptr;
    KtDbEntity *pathEntity = nullptr;
    if (!ktdbValidatePathEnt(path->objectId(), wire, pathEntity))
        return Tavo::eInvalidInput;
    TavoSpaEntityList faces;
    // Ids that do not resolve keep this status and fall through to the deletion below. An early
    // return at that point would leak the path body.
    Tavo::ErrorStatus es = Tavo::eInvalidInput;
    if (solidFaceOpsResolve(*this, faceSubentIds, faces))
        es = modeler->extrudeFacesAlongPath(static_cast<KtDbEntity *>(facade()), faces,
                                            solidFaceOpsBody(wire));
    // The path body belongs to this method and is deleted after a failed extrusion as well as a
    // good one.
    modeler->deleteEntity(solidFaceOpsBody(wire));
    return solidFaceOpsDone(*this, es);
}

Tavo::ErrorStatus KtDb3dSolidImp::imprintEntity(const KtDbEntity *entity)
{
    (void)assertWriteEnabled(true, true);
    if (!heldBody())
        return Tavo::eOk;
    if (!entity)
        return Tavo::eInvalidInput;
    TavoSpaModeler *modeler = KtDbModelerGeometryImp::modeler();
    if (!modeler)
        return Tavo::eGeneralModelingFailure;
    if (!modeler->isSolidBody(solidFaceOpsBody(heldBody())))
        return Tavo::eInvalidInput;
    // The entity is turned into a temporary modeler entity, the tool, which is owned here and
    // deleted on every path from now on.
    TavoSpaEntity *tool = nullptr;
    Tavo::ErrorStatus es = pvSpaMakeAcisEntByEntity(tool, entity);
    if (es != Tavo::eOk) {
        modeler->deleteEntity(tool);
        return es;
    }
    // The held body itself is changed. The tool is finished with once the call returns, and
    // deleting it does not touch the status kept in es.
    es = modeler->imprint(solidFaceOpsBody(heldBody()), tool);
    modeler->deleteEntity(tool);
    return solidFaceOpsDone(*this, es);
}

Tavo::ErrorStatus KtDb3dSolidImp::cleanBody()
{
    (void)assertWriteEnabled(true, true);
    if (!heldBody())
        return Tavo::eOk;
    TavoSpaModeler *modeler = KtDbModelerGeometryImp::modeler();
    if (!modeler)
        return Tavo::eGeneralModelingFailure;
    TavoSpaBody *body = solidFaceOpsBody(heldBody());
    if (!modeler->isSolidBody(body))
        return Tavo::eInvalidInput;
    return solidFaceOpsDone(*this, modeler->cleanBody(body));
}

Tavo::ErrorStatus KtDb3dSolidImp::offsetBody(double offsetDistance)
{
    (void)assertWriteEnabled(true, true);
    if (!heldBody())
        return Tavo::eOk;
    TavoSpaModeler *modeler = KtDbModelerGeometryImp::modeler();
    if (!modeler)
        return Tavo::eGeneralModelingFailure;
    // Only negative distances are refused: 0.0 and 2.5 pass, -0.5 does not. The shared template
    // cannot be used here, since it rejects an empty id list and this method has no ids.
    if (offsetDistance < 0.0 || !modeler->isSolidBody(solidFaceOpsBody(heldBody())))
        return Tavo::eInvalidInput;
    // An empty face list offsets every face.
    return solidFaceOpsDone(*this, modeler->offsetFaces(static_cast<KtDbEntity *>(facade()),
                                                        TavoSpaEntityList(), offsetDistance));
}

Tavo::ErrorStatus KtDb3dSolidImp::offsetFaces(const KtArray<KtDbSubentId *> &faceSubentIds,
                                              double offsetDistance)
{
    (void)assertWriteEnabled(true, true);
    // The sign test travels as badArgument, so it takes effect after the checks for a body and a
    // modeler, as in offsetBody.
    return solidFaceOpsEditFaces(*this, heldBody(), faceSubentIds, offsetDistance < 0.0,
                                 [&](TavoSpaModeler &modeler, const TavoSpaEntityList &faces) {
                                     return modeler.offsetFaces(static_cast<KtDbEntity *>(facade()),
                                                                faces, offsetDistance);
                                 });
}

Tavo::ErrorStatus KtDb3dSolidImp::removeFaces(const KtArray<KtDbSubentId *> &faceSubentIds)
{
    (void)assertWriteEnabled(true, true);
    return solidFaceOpsEditFaces(*this, heldBody(), faceSubentIds, false,
                                 [&](TavoSpaModeler &modeler, const TavoSpaEntityList &faces) {
                                     return modeler.removeFaces(static_cast<KtDbEntity *>(facade()),
                                                                faces);
                                 });
}

Tavo::ErrorStatus KtDb3dSolidImp::separateBody(KtArray<KtDb3dSolid *> &newSolids)
{
    (void)assertWriteEnabled(true, true);
    if (!heldBody())
        return Tavo::eOk;
    TavoSpaModeler *modeler = KtDbModelerGeometryImp::modeler();
    if (!modeler)
        return Tavo::eGeneralModelingFailure;
    if (!modeler->isSolidBody(solidFaceOpsBody(heldBody())))
        return Tavo::eInvalidInput;
    // The modeler fills this with entities that nobody else owns yet, so each must be either
    // handed on or deleted in the loop below.
    TavoSpaDbEntityArray made;
    const Tavo::ErrorStatus es = modeler->separateBody(static_cast<KtDbEntity *>(facade()), made);
    // Whatever the modeler made is handed on as solids; anything else is not the caller's.
    for (int i = 0; i < made.length(); ++i) {
        // Solids are appended behind whatever newSolids already holds, and the caller takes them
        // over. If the modeler made two solids and then failed, both are deleted and newSolids
        // stays as it was.
        if (KtDb3dSolid *solid = KtDb3dSolid::cast(made[i]); solid && es == Tavo::eOk)
            newSolids.append(solid);
        else
            delete made[i];
    }
    // Success marks the solid modified even when no new solid came back.
    return solidFaceOpsDone(*this, es);
}

Tavo::ErrorStatus KtDb3dSolidImp::shellBody(const KtArray<KtDbSubentId *> &faceSubentIds,
                                            double offsetDistance)
{
    (void)assertWriteEnabled(true, true);
    // Unlike offsetFaces, no sign is refused: badArgument is false, so a negative distance reaches
    // the modeler too.
    return solidFaceOpsEditFaces(*this, heldBody(), faceSubentIds, false,
                                 [&](TavoSpaModeler &modeler, const TavoSpaEntityList &faces) {
                                     return modeler.shellBody(static_cast<KtDbEntity *>(facade()),
                                                              faces, offsetDistance);
                                 });
}

Tavo::ErrorStatus KtDb3dSolidImp::taperFaces(const KtArray<KtDbSubentId *> &faceSubentIds,
                                             const KtGePoint3d &basePoint,
                                             const KtGeVector3d &draftVector, double draftAngle)
{
    (void)assertWriteEnabled(true, true);
    // Base point, draft vector and angle reach the modeler unchecked, so a zero vector is left to
    // its judgement.
    return solidFaceOpsEditFaces(*this, heldBody(), faceSubentIds, false,
                                 [&](TavoSpaModeler &modeler, const TavoSpaEntityList &faces) {
                                     return modeler.taperFaces(static_cast<KtDbEntity *>(facade()),
                                                               faces, basePoint, draftVector,
                                                               draftAngle);
                                 });
}

Tavo::ErrorStatus KtDb3dSolidImp::transformFaces(const KtArray<KtDbSubentId *> &faceSubentIds,
                                                 const KtGeMatrix3d &matrix)
{
    (void)assertWriteEnabled(true, true);
    // The matrix is applied to the listed faces alone, and whether it is acceptable is left to the
    // modeler.
    return solidFaceOpsEditFaces(*this, heldBody(), faceSubentIds, false,
                                 [&](TavoSpaModeler &modeler, const TavoSpaEntityList &faces) {
                                     return modeler.transformFaces(
                                             static_cast<KtDbEntity *>(facade()), faces, matrix);
                                 });
}
