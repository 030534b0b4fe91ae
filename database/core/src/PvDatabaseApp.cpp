// Start-up and shut-down of the database library: the string module, the runtime classes,
// the filers, the class map, the protocol extensions and the reserved names.

#include "PvDatabaseApp.h"

#include "KtDb2LineAngularDimension.h"
#include "KtDb2dPolyline.h"
#include "KtDb2dPolylineCurvePE.h"
#include "KtDb2dVertex.h"
#include "KtDb3PointAngularDimension.h"
#include "KtDb3dPolyline.h"
#include "KtDb3dPolylineCurvePE.h"
#include "KtDb3dPolylineVertex.h"
#include "KtDb3dSolid.h"
#include "KtDbAbstractViewTable.h"
#include "KtDbAbstractViewTableRecord.h"
#include "KtDbAlignedDimension.h"
#include "KtDbAnnotationScale.h"
#include "KtDbAnnotativeObjectPE.h"
#include "KtDbArc.h"
#include "KtDbArcAlignedText.h"
#include "KtDbArcCurvePE.h"
#include "KtDbArcDimension.h"
#include "KtDbAttribute.h"
#include "KtDbAttributeDefinition.h"
#include "KtDbBackground.h"
#include "KtDbBlockBegin.h"
#include "KtDbBlockEnd.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockRepresentationData.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbBody.h"
#include "KtDbBreakData.h"
#include "KtDbBreakPointRef.h"
#include "KtDbCamera.h"
#include "KtDbCellStyleMap.h"
#include "KtDbCircle.h"
#include "KtDbClassDictionary.h"
#include "KtDbColor.h"
#include "KtDbCurve.h"
#include "KtDbCurveAuxi.h"
#include "KtDbCurvePE.h"
#include "KtDbDataLink.h"
#include "KtDbDataTable.h"
#include "KtDbDatabase.h"
#include "KtDbDatabaseReactor.h"
#include "KtDbDatabaseSummaryInfo.h"
#include "KtDbDeepCloneFiler.h"
#include "KtDbDiametricDimension.h"
#include "KtDbDictionary.h"
#include "KtDbDictionaryVar.h"
#include "KtDbDictionaryWithDefault.h"
#include "KtDbDimAssoc.h"
#include "KtDbDimAssocUtil.h"
#include "KtDbDimStyleTable.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbDimension.h"
#include "KtDbDsSchema.h"
#include "KtDbDwgCopyFiler.h"
#include "KtDbDwgFiler.h"
#include "KtDbDwgNonObjectUndoFiler.h"
#include "KtDbDwgShallowCopyFiler.h"
#include "KtDbDwgUndoFiler.h"
#include "KtDbDxfBagBaseFiler.h"
#include "KtDbDxfBagInFiler.h"
#include "KtDbDxfBagOutFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbEllipse.h"
#include "KtDbEllipseCurvePE.h"
#include "KtDbEntity.h"
#include "KtDbEntityContainerIterator.h"
#include "KtDbEntityReactor.h"
#include "KtDbEvalVariant.h"
#include "KtDbExtrudedSurface.h"
#include "KtDbFace.h"
#include "KtDbFaceRecord.h"
#include "KtDbFcf.h"
#include "KtDbField.h"
#include "KtDbFieldImp.h"
#include "KtDbFieldList.h"
#include "KtDbFilerController.h"
#include "KtDbFilter.h"
#include "KtDbFormattedTableData.h"
#include "KtDbFrame.h"
#include "KtDbGroup.h"
#include "KtDbHatch.h"
#include "KtDbHatchScaleContextData.h"
#include "KtDbHelix.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbHyperlink.h"
#include "KtDbIdBuffer.h"
#include "KtDbIdMapping.h"
#include "KtDbImpDatabaseSummaryInfo.h"
#include "KtDbImpDeepCloneFiler.h"
#include "KtDbImpDictionary.h"
#include "KtDbImpSortentsTable.h"
#include "KtDbIndex.h"
#include "KtDbLayerFilter.h"
#include "KtDbLayerStateManager.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLayout.h"
#include "KtDbLayoutManager.h"
#include "KtDbLeader.h"
#include "KtDbLight.h"
#include "KtDbLine.h"
#include "KtDbLinetypeTable.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbLinkedData.h"
#include "KtDbLinkedTableData.h"
#include "KtDbLongTransWorkSetIteratorImp.h"
#include "KtDbLongTransaction.h"
#include "KtDbMInsertBlock.h"
#include "KtDbMLeader.h"
#include "KtDbMLeaderObjectContextData.h"
#include "KtDbMLeaderStyle.h"
#include "KtDbMPolygon.h"
#include "KtDbMText.h"
#include "KtDbMaterial.h"
#include "KtDbMline.h"
#include "KtDbMlineStyle.h"
#include "KtDbModelDocViewStyle.h"
#include "KtDbObject.h"
#include "KtDbObjectContext.h"
#include "KtDbObjectContextData.h"
#include "KtDbObjectReactor.h"
#include "KtDbOle2Frame.h"
#include "KtDbOleFrame.h"
#include "KtDbOrdinateDimension.h"
#include "KtDbPersSubentManager.h"
#include "KtDbPlaceHolder.h"
#include "KtDbPlaneSurface.h"
#include "KtDbPlotSettings.h"
#include "KtDbPoint.h"
#include "KtDbPointRef.h"
#include "KtDbPolyFaceMesh.h"
#include "KtDbPolyFaceMeshVertex.h"
#include "KtDbPolygonMesh.h"
#include "KtDbPolygonMeshVertex.h"
#include "KtDbPolyline.h"
#include "KtDbPolylineCurvePE.h"
#include "KtDbProxyEntity.h"
#include "KtDbProxyEntityData.h"
#include "KtDbProxyEntityWrapper.h"
#include "KtDbProxyObject.h"
#include "KtDbProxyObjectWrapper.h"
#include "KtDbPurgeFiler.h"
#include "KtDbRadialDimension.h"
#include "KtDbRadialDimensionLarge.h"
#include "KtDbRasterImage.h"
#include "KtDbRasterImageDef.h"
#include "KtDbRasterVariables.h"
#include "KtDbXrefSymbolTable.h"
#include "PvSpaModelerMgr.h"
// Wipeouts.
#include "KtDbImpVisualStyle.h"
#include "KtDbRText.h"
#include "KtDbRay.h"
#include "KtDbRegAppTable.h"
#include "KtDbRegAppTableRecord.h"
#include "KtDbRegion.h"
#include "KtDbRotatedDimension.h"
#include "KtDbScale.h"
#include "KtDbSequenceEnd.h"
#include "KtDbShape.h"
#include "KtDbSolid.h"
#include "KtDbSortentsTable.h"
#include "KtDbSpaceIterator.h"
#include "KtDbSpatialFilter.h"
#include "KtDbSpline.h"
#include "KtDbSplineCurvePE.h"
#include "KtDbStubContainer.h"
#include "KtDbSun.h"
#include "KtDbSurface.h"
#include "KtDbSweptSurface.h"
#include "KtDbSymbolNameRules.h"
#include "KtDbSymbolTable.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDbTable.h"
#include "KtDbTableContent.h"
#include "KtDbTableGeometry.h"
#include "KtDbTableStyle.h"
#include "KtDbTableTemplate.h"
#include "KtDbText.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtDbTrace.h"
#include "KtDbTransactionManager.h"
#include "KtDbTransactionManagerImp.h"
#include "KtDbUCSTable.h"
#include "KtDbUCSTableRecord.h"
#include "KtDbUndeadEntity.h"
#include "KtDbUndeadObject.h"
#include "KtDbVXTable.h"
#include "KtDbVXTableRecord.h"
#include "KtDbVbaProject.h"
#include "KtDbVertex.h"
#include "KtDbViewTable.h"
#include "KtDbViewTableRecord.h"
#include "KtDbViewport.h"
#include "KtDbViewportTable.h"
#include "KtDbViewportTableRecord.h"
#include "KtDbVisualStyle.h"
#include "KtDbWipeout.h"
#include "KtDbWipeoutVariables.h"
#include "KtDbXData.h"
#include "KtDbXDataIterator.h"
#include "KtDbXline.h"
#include "KtDbXrecDxfFiler.h"
#include "KtDbXrecord.h"
#include "KtDbXrefAttach.h"
#include "KtFontTable.h"
#include "KtGiDrawable.h"
#include "KtGiRxInit.h"
#include "KtGiWorldDrawForExtent.h"
#include "KtGiWorldDrawImplForExplode.h"
#include "KtLyLayerFilter.h"
#include "KtPalette.h"
#include "KtRxClass.h"
#include "KtRxDictionary.h"
#include "KtRxEvent.h"
#include "KtRxModuleGlobal.h"
#include "KtValue.h"
#include "PvCrypt.h"
#include "PvDbAuxDwgFiler.h"
#include "PvDwgFSplitStreamFiler.h"
#include "PvDwgFileController.h"
#include "PvDwgFileLoader.h"
#include "PvDwgFileStreamFiler.h"
#include "PvDwgFileWriter.h"
#include "PvDwgProxyAuxFiler.h"
#include "PvDwgR12Loader.h"
#include "PvDwgR18FSplitStreamFiler.h"
#include "PvDwgR18FileLoader.h"
#include "PvDwgR18FileStreamFiler.h"
#include "PvDwgR18FileWriter.h"
#include "PvDwgR21FSplitStreamFiler.h"
#include "PvDwgR21FileLoader.h"
#include "PvDwgR21FileWriter.h"
#include "PvDwgR21StreamFiler.h"
#include "PvDwgR24FSplitStreamFiler.h"
#include "PvDwgR24FileLoader.h"
#include "PvDwgR24FileWriter.h"
#include "PvDwgStreamFiler.h"
#include "PvFlatFiler.h"
#include "PvGrDataHooks.h"
#include "PvKernel32.h"
#include "PvProgramPaths.h"
#include "PvR12DwgFiler.h"
#include "TavoGiSubEntityTraits.h"
#include "TavoGiWorldDraw.h"
#include "TavoGiWorldGeometry.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "HatchXDataFiler.h"
#include "IPvFileFactory.h"

// Brings the database library up and takes it down again in a fixed order. One static application
// object runs the steps: file services, fonts, graphics, database classes, filers, the class map,
// protocol extensions and reserved strings. Shut-down withdraws them roughly in reverse, so that a
// thing is removed before what it rests on. The flag m_initialized is shared by the steps and
// decides whether they do their work. The string module is bound apart from this, when the library
// is loaded; this variable holds its handle, null while there is none.
HINSTANCE hKtDbResDll = nullptr;

// The single application object. Several steps test the flag of smApp by name and not that of the
// object they are called on, so they are meant to run on this one. Its destructor shuts the
// library down if nobody has done so before.
PvDatabaseApp PvDatabaseApp::smApp;

namespace {

// Hands classes to the runtime system's doomed list together with every registered class
// derived from them, deepest first: the runtime system destroys a class only after its
// children, and a class of another step left behind under a doomed parent would stop it.
void dbAppDoom(const std::vector<KtRxClass *> &classes)
{
    // Filled in two passes, first the classes asked for and then the registered classes derived
    // from them. Nothing is destroyed until the list is complete and sorted.
    std::vector<KtRxClass *> doomed;
    for (KtRxClass *cls : classes) {
        // Skips null descriptors and classes named twice. Each class may stand in the list once
        // only, because the last loop destroys each entry.
        if (cls != nullptr && std::find(doomed.begin(), doomed.end(), cls) == doomed.end())
            doomed.push_back(cls);
    }
    KtRxDictionary *registered = KtRxDictionary::cast(
            ktrxSysRegistry() ? ktrxSysRegistry()->at(L"ClassDictionary") : nullptr);
    // Without a class dictionary the search for derived classes is left out, and just the classes
    // asked for are destroyed.
    if (registered != nullptr) {
        // The iterator belongs to this function and is freed at the end of the block, before the
        // first class is destroyed.
        std::unique_ptr<KtRxDictionaryIterator> it(registered->newIterator(KtRx::kDictSorted));
        for (; it && !it->done(); it->next()) {
            // An entry that is no class is passed over, as is a class already on the list.
            KtRxClass *cls = KtRxClass::cast(it->object());
            if (cls == nullptr || std::find(doomed.begin(), doomed.end(), cls) != doomed.end())
                continue;
            // Compares with the classes asked for and not with the growing list. That is enough,
            // since a class derived from a derived class also counts as derived from the root.
            for (KtRxClass *root : classes) {
                if (root != nullptr && cls->isDerivedFrom(root)) {
                    doomed.push_back(cls);
                    // One matching root is enough; going on could add the same class again under a
                    // second root.
                    break;
                }
            }
        }
    }
    // Counts the steps up to a class without a parent. A class without a parent has depth 0, its
    // child 1 and its grandchild 2, so a child always has a greater depth than its parent.
    const auto depth = [](const KtRxClass *cls) {
        int levels = 0;
        for (const KtRxClass *up = cls->myParent(); up != nullptr; up = up->myParent())
            ++levels;
        return levels;
    };
    // The greater depth goes first, which puts each class ahead of its parents. Being stable, the
    // sort keeps the order of the list among classes of equal depth. The parent links are read
    // here, while all the classes still exist.
    std::stable_sort(doomed.begin(), doomed.end(),
                     [&](const KtRxClass *a, const KtRxClass *b) { return depth(a) > depth(b); });
    for (KtRxClass *cls : doomed)
        deleteKtRxClass(cls);
}

// The database classes in registration order: a parent always comes before its children.
void dbAppRegisterDbClasses()
{
    // The calls only register the classes. The hierarchy is built once by initDbRx after the whole
    // list, so code that relies on it must not run from within this list.
    KtDbHostApplicationServices::rxInit();
    KtDbLayoutManagerBase::rxInit();
    KtDbLayoutManagerReactor::rxInit();
    KtDbDatabase::rxInit();
    KtDbIdMapping::rxInit();
    KtDbIdMappingIter::rxInit();
    KtGiDrawable::rxInit();
    Object::rxInit();
    KtDbDatabaseSummaryInfo::rxInit();
    KtDbImpDatabaseSummaryInfo::rxInit();
    KtDbXDataIterator::rxInit();
    KtDbXrecordIterator::rxInit();
    KtDbObjectContext::rxInit();
    KtDbObject::rxInit();
    KtDbDictionary::rxInit();
    KtDbDictionaryWithDefault::rxInit();
    KtDbDictionaryVar::rxInit();
    KtDbScale::rxInit();
    KtDbEntity::rxInit();
    KtDbColor::rxInit();
    KtDbMaterial::rxInit();
    KtDbMLeaderStyle::rxInit();
    KtDbPlaceHolder::rxInit();
    KtDbBlockRepresentationData::rxInit();
    KtDbDynamicBlockPurgePreventer::rxInit();
    // The value of dynamic block properties: registered so that its descriptor is never null.
    KtDbEvalVariant::rxInit();
    KtDbPlotSettings::rxInit();
    KtDbDataLink::rxInit();
    KtDbDataLinkManager::rxInit();
    // Data tables with their cells and columns.
    KtDbDataCell::rxInit();
    KtDbDataColumn::rxInit();
    KtDbDataTable::rxInit();
    KtDbTableStyle::rxInit();
    // Cell style maps: the cell styles table styles carry through the older formats.
    KtDbCellStyleMap::rxInit();
    KtDbVisualStyle::rxInit();
    KtDbXrecord::rxInit();
    KtDbSymbolTable::rxInit();
    KtDbBlockTable::rxInit();
    KtDbLayerTable::rxInit();
    KtDbTextStyleTable::rxInit();
    KtDbLinetypeTable::rxInit();
    KtDbAbstractViewTable::rxInit();
    KtDbUCSTable::rxInit();
    KtDbRegAppTable::rxInit();
    KtDbDimStyleTable::rxInit();
    KtDbViewTable::rxInit();
    KtDbViewportTable::rxInit();
    KtDbSymbolTableRecord::rxInit();
    KtDbAbstractViewTableRecord::rxInit();
    KtDbDimStyleTableRecord::rxInit();
    KtDbBlockTableRecord::rxInit();
    KtDbLayerTableRecord::rxInit();
    KtDbLinetypeTableRecord::rxInit();
    KtDbRegAppTableRecord::rxInit();
    KtDbTextStyleTableRecord::rxInit();
    KtDbViewTableRecord::rxInit();
    KtDbViewportTableRecord::rxInit();
    KtDbUCSTableRecord::rxInit();
    KtDbMlineStyle::rxInit();
    KtDbLayout::rxInit();
    KtDbIdBuffer::rxInit();
    KtDbViewport::rxInit();
    KtDbBlockBegin::rxInit();
    KtDbBlockEnd::rxInit();
    KtDbCurve::rxInit();
    KtDbLine::rxInit();
    KtDbMline::rxInit();
    KtDbCircle::rxInit();
    KtDbRay::rxInit();
    KtDbPoint::rxInit();
    KtDbPolyline::rxInit();
    KtDbText::rxInit();
    KtDbMText::rxInit();
    KtDbArcAlignedText::rxInit();
    RText::rxInit();
    KtDbArc::rxInit();
    KtDbEllipse::rxInit();
    KtDbXline::rxInit();
    KtDbVertex::rxInit();
    KtDb2dVertex::rxInit();
    KtDb3dPolylineVertex::rxInit();
    KtDb2dPolyline::rxInit();
    KtDb3dPolyline::rxInit();
    KtDbSequenceEnd::rxInit();
    KtDbXData::rxInit();
    KtDbVbaProject::rxInit();
    KtDbDimension::rxInit();
    KtDb3PointAngularDimension::rxInit();
    KtDb2LineAngularDimension::rxInit();
    KtDbAlignedDimension::rxInit();
    KtDbTrace::rxInit();
    KtDbSolid::rxInit();
    KtDbRadialDimension::rxInit();
    KtDbDiametricDimension::rxInit();
    KtDbOrdinateDimension::rxInit();
    KtDbRotatedDimension::rxInit();
    KtDbArcDimension::rxInit();
    KtDbRadialDimensionLarge::rxInit();
    // The breaks of dimensions, in their extension dictionaries.
    KtDbBreakData::rxInit();
    KtDbBreakPointRef::rxInit();
    // The point references of associative dimensions.
    KtDbPointRef::rxInit();
    KtDbOsnapPointRef::rxInit();
    KtDbCustomOsnapInfo::rxInit();
    // The associations of dimensions with their geometry, in their extension dictionaries.
    KtDbDimAssoc::rxInit();
    // The field engine and the interfaces of field evaluators.
    KtFdFieldEngine::rxInit();
    KtFdFieldEvaluator::rxInit();
    KtFdFieldEvaluatorLoader::rxInit();
    KtFdFieldResult::rxInit();
    // KtRxEventReactor is the parent named in the definition of KtEditorReactor, which is why it
    // is registered one line ahead.
    KtRxEventReactor::rxInit();
    KtEditorReactor::rxInit();
    // The command watcher of dimension associations, below the editor reactor.
    KtDimAssocReactor::rxInit();
    KtDbFcf::rxInit();
    KtDbLeader::rxInit();
    KtDbMLeader::rxInit();
    KtDbPolygonMesh::rxInit();
    KtDbShape::rxInit();
    KtValue::rxInit();
    KtDbBlockReference::rxInit();
    KtDbAttribute::rxInit();
    KtDbAttributeDefinition::rxInit();
    KtDbHatch::rxInit();
    KtDbField::rxInit();
    KtFdFieldValue::rxInit();
    KtDbGroup::rxInit();
    KtDbMInsertBlock::rxInit();
    KtDbLinkedData::rxInit();
    KtDbLinkedTableData::rxInit();
    // Formatted table data.
    KtDbFormattedTableData::rxInit();
    // Table content and table geometry.
    KtDbTableContent::rxInit();
    KtDbTableGeometry::rxInit();
    // Table templates, table content of a class of its own.
    KtDbTableTemplate::rxInit();
    // The table entity, a block reference of its generated block.
    KtDbTable::rxInit();
    KtDbSpline::rxInit();
    // The helix, a spline made from its parameters.
    KtDbHelix::rxInit();
    KtDbPolyFaceMeshVertex::rxInit();
    KtDbPolygonMeshVertex::rxInit();
    KtDbSortentsTable::rxInit();
    KtDbFaceRecord::rxInit();
    KtDbPolyFaceMesh::rxInit();
    KtDbFrame::rxInit();
    KtDbOleFrame::rxInit();
    KtDbOle2Frame::rxInit();
    // Raster images, their definitions, reactors and variables.
    KtDbImage::rxInit();
    KtDbRasterImage::rxInit();
    KtDbRasterImageDef::rxInit();
    KtDbRasterImageDefReactor::rxInit();
    KtDbRasterImageDefFileAccessReactor::rxInit();
    // MPolygons.
    KtDbMPolygon::rxInit();
    KtDbRasterVariables::rxInit();
    // Wipeouts and their variables.
    KtDbWipeout::rxInit();
    KtDbWipeoutVariables::rxInit();
    KtDbFace::rxInit();
    KtDbLight::rxInit();
    KtDbFilter::rxInit();
    KtDbSpatialFilter::rxInit();
    // Indexes and the layer filter.
    KtDbIndex::rxInit();
    KtDbSpatialIndex::rxInit();
    KtDbLayerIndex::rxInit();
    KtDbLayerFilter::rxInit();
    KtDbFieldList::rxInit();
    // KtDbProxyObject is the parent named in the definition of KtDbUndeadObject, so it has to be
    // registered before that class.
    KtDbProxyObject::rxInit();
    KtDbProxyEntity::rxInit();
    KtDbUndeadObject::rxInit();
    KtDbUndeadEntity::rxInit();
    KtDbProxyObjectWrapper::rxInit();
    KtDbProxyEntityWrapper::rxInit();
    KtDbSpaceIterator::rxInit();
    KtDbEntityContainerIterator::rxInit();
    KtDbStubContainerIterator::rxInit();
    KtDbSortentsTableIterator::rxInit();
    KtDbObjectContextData::rxInit();
    KtDbAnnotScaleObjectContextData::rxInit();
    KtDbTextObjectContextData::rxInit();
    KtDbMTextObjectContextData::rxInit();
    KtDbMTextAttributeObjectContextData::rxInit();
    // Hatch records at one annotation scale.
    KtDbHatchScaleContextData::rxInit();
    // Tolerance frame records at one annotation scale.
    KtDbFcfObjectContextData::rxInit();
    // Multileader records at one annotation scale.
    KtDbMLeaderObjectContextData::rxInit();
    KtDbObjectContextManager::rxInit();
    // Covers a group of classes in one call. The matching call that adds the extensions comes
    // later, in initProtocolExt, once the classes are registered and the hierarchy is built.
    ktdbRxInitObjectContextExtensions();
    // Registration only; KtDbEntityHyperlinkPE::addExtensions follows in initProtocolExt.
    KtDbEntityHyperlinkPE::rxInitExtensions();
    // The mergers of xref symbol tables.
    KtDbXrefSymbolTable::rxInitMergers();
    KtDbAnnotationScale::rxInit();
    KtDbAnnotationScaleView::rxInit();
    KtDbAnnotativeObjectPE::rxInit();
    KtDbDatabaseReactor::rxInit();
    KtDbLongTransaction::rxInit();
    KtDbLongTransWorkSetIterator::rxInit();
    KtDbLongTransWorkSetIteratorImp::rxInit();
    KtDbMatchProperties::rxInit();
    // Sub-entity managers and view styles of model documentation.
    KtDbPersSubentManager::rxInit();
    KtDbAssocPersSubentManager::rxInit();
    KtDbModelDocViewStyle::rxInit();
    KtDbSectionViewStyle::rxInit();
    KtDbDetailViewStyle::rxInit();
    KtDbVXTable::rxInit();
    KtDbVXTableRecord::rxInit();
    KtDb3dSolid::rxInit();
    KtDbRegion::rxInit();
    KtDbBody::rxInit();
    // The surfaces, the base before the kinds.
    KtDbSurface::rxInit();
    KtDbPlaneSurface::rxInit();
    KtDbExtrudedSurface::rxInit();
    KtDbSweptSurface::rxInit();
    // The sun, the backgrounds and the camera.
    KtDbSun::rxInit();
    KtDbBackground::rxInit();
    KtDbSkyBackground::rxInit();
    KtDbCamera::rxInit();
    KtDbObjectReactor::rxInit();
    KtDbEntityReactor::rxInit();
    KtRxEvent::rxInit();
    Record::rxInit();
    Schema::rxInit();
    KtDbTransactionManager::rxInit();
    KtDbTransactionManagerImp::rxInit();
    KtTransactionReactor::rxInit();
    TavoGiSubEntityTraits::rxInit();
    TavoGiWorldDraw::rxInit();
    TavoGiWorldGeometry::rxInit();
    KtDbProxyEntityData::rxInit();
    KtDbGripOverrule::rxInit();
    // The curve extensions are registered here with the other classes, while
    // KtDbCurvePE::addExtensions waits for initProtocolExt, which runs after the hierarchy is
    // built.
    KtDbCurvePE::rxInit();
    KtDb2dPolylineCurvePE::rxInit();
    KtDb3dPolylineCurvePE::rxInit();
    KtDbEllipseCurvePE::rxInit();
    KtDbPolylineCurvePE::rxInit();
    KtDbSplineCurvePE::rxInit();
    KtDbArcCurvePE::rxInit();
    // Not in the fixed list: the dictionary iterators.
    KtDbDictionaryIterator::rxInit();
    KtDbDictionaryIteratorImp::rxInit();
    // The layer states and filters kept beside the layers.
    KtDbLayerStateManagerReactor::rxInit();
    KtDbLayerStateManager::rxInit();
    KtLyLayerFilter::rxInit();
    KtLyRootFilter::rxInit();
    KtLyInUseFilter::rxInit();
    KtLyLayerGroup::rxInit();
}

// Collects the descriptors and leaves the destruction to dbAppDoom, which sorts by depth and adds
// registered classes derived from those listed. A class new to the registration list therefore
// needs a line here unless one of its parents already has one.
void dbAppDeleteDbClasses()
{
    std::vector<KtRxClass *> doomed;
    // A descriptor may be null for a class that was never registered; dbAppDoom drops such
    // entries, so no line here needs a test of its own.
    doomed.push_back(KtLyLayerGroup::desc());
    doomed.push_back(KtLyInUseFilter::desc());
    doomed.push_back(KtLyRootFilter::desc());
    doomed.push_back(KtLyLayerFilter::desc());
    doomed.push_back(KtDbLayerStateManager::desc());
    doomed.push_back(KtDbLayerStateManagerReactor::desc());
    doomed.push_back(KtDbDictionaryIteratorImp::desc());
    doomed.push_back(KtDbDictionaryIterator::desc());
    doomed.push_back(KtDbArcCurvePE::desc());
    doomed.push_back(KtDbSplineCurvePE::desc());
    doomed.push_back(KtDbPolylineCurvePE::desc());
    doomed.push_back(KtDbEllipseCurvePE::desc());
    doomed.push_back(KtDb2dPolylineCurvePE::desc());
    doomed.push_back(KtDb3dPolylineCurvePE::desc());
    doomed.push_back(KtDbCurvePE::desc());
    doomed.push_back(KtDbGripOverrule::desc());
    doomed.push_back(KtDbProxyEntityData::desc());
    doomed.push_back(TavoGiWorldGeometry::desc());
    doomed.push_back(TavoGiWorldDraw::desc());
    doomed.push_back(TavoGiSubEntityTraits::desc());
    doomed.push_back(Schema::desc());
    doomed.push_back(Record::desc());
    doomed.push_back(KtRxEvent::desc());
    doomed.push_back(KtDbEntityReactor::desc());
    doomed.push_back(KtDbObjectReactor::desc());
    doomed.push_back(KtDbCamera::desc());
    doomed.push_back(KtDbSkyBackground::desc());
    doomed.push_back(KtDbBackground::desc());
    doomed.push_back(KtDbSun::desc());
    doomed.push_back(KtDbSweptSurface::desc());
    doomed.push_back(KtDbExtrudedSurface::desc());
    doomed.push_back(KtDbPlaneSurface::desc());
    doomed.push_back(KtDbSurface::desc());
    doomed.push_back(KtDbBody::desc());
    doomed.push_back(KtDbRegion::desc());
    doomed.push_back(KtDb3dSolid::desc());
    doomed.push_back(KtDbVXTableRecord::desc());
    doomed.push_back(KtDbVXTable::desc());
    doomed.push_back(KtDbMatchProperties::desc());
    doomed.push_back(KtDbDetailViewStyle::desc());
    doomed.push_back(KtDbSectionViewStyle::desc());
    doomed.push_back(KtDbModelDocViewStyle::desc());
    doomed.push_back(KtDbAssocPersSubentManager::desc());
    doomed.push_back(KtDbPersSubentManager::desc());
    doomed.push_back(KtDbLongTransWorkSetIteratorImp::desc());
    doomed.push_back(KtDbLongTransWorkSetIterator::desc());
    doomed.push_back(KtDbLongTransaction::desc());
    doomed.push_back(KtDbDatabaseReactor::desc());
    doomed.push_back(KtDbAnnotativeObjectPE::desc());
    doomed.push_back(KtDbAnnotationScaleView::desc());
    doomed.push_back(KtDbAnnotationScale::desc());
    doomed.push_back(KtDbObjectContextDefaultPE::desc());
    doomed.push_back(KtDbObjectContextAttributePE::desc());
    doomed.push_back(KtDbObjectContextBlockReferencePE::desc());
    doomed.push_back(KtDbObjectContextLeaderPE::desc());
    doomed.push_back(KtDbObjectContextFcfPE::desc());
    doomed.push_back(KtDbObjectContextDimensionPE::desc());
    doomed.push_back(KtDbObjectContextMTextPE::desc());
    doomed.push_back(KtDbObjectContextTextPE::desc());
    doomed.push_back(KtDbObjectContextHatchPE::desc());
    doomed.push_back(KtDbObjectContextMLeaderPE::desc());
    doomed.push_back(KtDbObjectContextPE::desc());
    doomed.push_back(KtDbObjectContextInterface::desc());
    doomed.push_back(KtDbObjectContextManager::desc());
    doomed.push_back(KtDbHatchScaleContextData::desc());
    doomed.push_back(KtDbMLeaderObjectContextData::desc());
    doomed.push_back(KtDbFcfObjectContextData::desc());
    doomed.push_back(KtDbMTextAttributeObjectContextData::desc());
    doomed.push_back(KtDbMTextObjectContextData::desc());
    doomed.push_back(KtDbTextObjectContextData::desc());
    doomed.push_back(KtDbAnnotScaleObjectContextData::desc());
    doomed.push_back(KtDbObjectContextData::desc());
    doomed.push_back(KtDbSortentsTableIterator::desc());
    doomed.push_back(KtDbStubContainerIterator::desc());
    doomed.push_back(KtDbEntityContainerIterator::desc());
    doomed.push_back(KtDbSpaceIterator::desc());
    doomed.push_back(KtDbProxyEntityWrapper::desc());
    doomed.push_back(KtDbProxyObjectWrapper::desc());
    doomed.push_back(KtDbUndeadEntity::desc());
    doomed.push_back(KtDbUndeadObject::desc());
    doomed.push_back(KtDbProxyEntity::desc());
    doomed.push_back(KtDbProxyObject::desc());
    doomed.push_back(KtDbFieldList::desc());
    doomed.push_back(KtDbLayerFilter::desc());
    doomed.push_back(KtDbLayerIndex::desc());
    doomed.push_back(KtDbSpatialIndex::desc());
    doomed.push_back(KtDbIndex::desc());
    doomed.push_back(KtDbSpatialFilter::desc());
    doomed.push_back(KtDbFilter::desc());
    doomed.push_back(KtDbLight::desc());
    doomed.push_back(KtDbFace::desc());
    // MPolygons.
    doomed.push_back(KtDbMPolygon::desc());
    // Wipeouts and their variables.
    doomed.push_back(KtDbWipeoutVariables::desc());
    doomed.push_back(KtDbWipeout::desc());
    // Raster images, their definitions, reactors and variables.
    doomed.push_back(KtDbRasterVariables::desc());
    doomed.push_back(KtDbRasterImageDefFileAccessReactor::desc());
    doomed.push_back(KtDbRasterImageDefReactor::desc());
    doomed.push_back(KtDbRasterImageDef::desc());
    doomed.push_back(KtDbRasterImage::desc());
    doomed.push_back(KtDbImage::desc());
    doomed.push_back(KtDbOle2Frame::desc());
    doomed.push_back(KtDbOleFrame::desc());
    doomed.push_back(KtDbFrame::desc());
    doomed.push_back(KtDbPolyFaceMesh::desc());
    doomed.push_back(KtDbFaceRecord::desc());
    doomed.push_back(KtDbSortentsTable::desc());
    doomed.push_back(KtDbPolygonMeshVertex::desc());
    doomed.push_back(KtDbPolyFaceMeshVertex::desc());
    // The helix, a spline made from its parameters.
    doomed.push_back(KtDbHelix::desc());
    doomed.push_back(KtDbSpline::desc());
    // Table templates, table content of a class of its own.
    doomed.push_back(KtDbTableTemplate::desc());
    // Table content and table geometry.
    doomed.push_back(KtDbTableGeometry::desc());
    doomed.push_back(KtDbTableContent::desc());
    // Formatted table data.
    doomed.push_back(KtDbFormattedTableData::desc());
    doomed.push_back(KtDbLinkedTableData::desc());
    doomed.push_back(KtDbLinkedData::desc());
    doomed.push_back(KtDbMInsertBlock::desc());
    doomed.push_back(KtDbGroup::desc());
    doomed.push_back(KtFdFieldValue::desc());
    doomed.push_back(KtDbField::desc());
    doomed.push_back(KtDbHatch::desc());
    doomed.push_back(KtDbAttributeDefinition::desc());
    doomed.push_back(KtDbAttribute::desc());
    doomed.push_back(KtDbBlockReference::desc());
    doomed.push_back(KtValue::desc());
    doomed.push_back(KtDbShape::desc());
    doomed.push_back(KtDbPolygonMesh::desc());
    doomed.push_back(KtDbMLeader::desc());
    doomed.push_back(KtDbLeader::desc());
    doomed.push_back(KtDbFcf::desc());
    doomed.push_back(KtDbPointRef::desc());
    doomed.push_back(KtDbCustomOsnapInfo::desc());
    // The editor reactor is one level deeper than its parent on the next line. It would be
    // destroyed first even if the two lines changed places, since depth comes before list order.
    doomed.push_back(KtEditorReactor::desc());
    doomed.push_back(KtRxEventReactor::desc());
    doomed.push_back(KtDbRadialDimensionLarge::desc());
    doomed.push_back(KtDbArcDimension::desc());
    doomed.push_back(KtDbRotatedDimension::desc());
    doomed.push_back(KtDbOrdinateDimension::desc());
    doomed.push_back(KtDbDiametricDimension::desc());
    doomed.push_back(KtDbRadialDimension::desc());
    doomed.push_back(KtDbSolid::desc());
    doomed.push_back(KtDbTrace::desc());
    doomed.push_back(KtDbAlignedDimension::desc());
    doomed.push_back(KtDb2LineAngularDimension::desc());
    doomed.push_back(KtDb3PointAngularDimension::desc());
    doomed.push_back(KtDbDimension::desc());
    doomed.push_back(KtDbVbaProject::desc());
    doomed.push_back(KtDbXData::desc());
    doomed.push_back(KtDbSequenceEnd::desc());
    doomed.push_back(KtDb3dPolyline::desc());
    doomed.push_back(KtDb2dPolyline::desc());
    doomed.push_back(KtDb3dPolylineVertex::desc());
    doomed.push_back(KtDb2dVertex::desc());
    doomed.push_back(KtDbVertex::desc());
    doomed.push_back(KtDbXline::desc());
    doomed.push_back(KtDbEllipse::desc());
    doomed.push_back(KtDbArc::desc());
    doomed.push_back(KtDbArcAlignedText::desc());
    doomed.push_back(RText::desc());
    doomed.push_back(KtDbMText::desc());
    doomed.push_back(KtDbText::desc());
    doomed.push_back(KtDbPolyline::desc());
    doomed.push_back(KtDbPoint::desc());
    doomed.push_back(KtDbRay::desc());
    doomed.push_back(KtDbCircle::desc());
    doomed.push_back(KtDbMline::desc());
    doomed.push_back(KtDbLine::desc());
    doomed.push_back(KtDbCurve::desc());
    doomed.push_back(KtDbBlockEnd::desc());
    doomed.push_back(KtDbBlockBegin::desc());
    doomed.push_back(KtDbViewport::desc());
    doomed.push_back(KtDbIdBuffer::desc());
    doomed.push_back(KtDbLayout::desc());
    doomed.push_back(KtDbMlineStyle::desc());
    doomed.push_back(KtDbUCSTableRecord::desc());
    doomed.push_back(KtDbViewportTableRecord::desc());
    doomed.push_back(KtDbViewTableRecord::desc());
    doomed.push_back(KtDbTextStyleTableRecord::desc());
    doomed.push_back(KtDbRegAppTableRecord::desc());
    doomed.push_back(KtDbLinetypeTableRecord::desc());
    doomed.push_back(KtDbLayerTableRecord::desc());
    doomed.push_back(KtDbBlockTableRecord::desc());
    doomed.push_back(KtDbDimStyleTableRecord::desc());
    doomed.push_back(KtDbAbstractViewTableRecord::desc());
    doomed.push_back(KtDbSymbolTableRecord::desc());
    doomed.push_back(KtDbViewportTable::desc());
    doomed.push_back(KtDbViewTable::desc());
    doomed.push_back(KtDbDimStyleTable::desc());
    doomed.push_back(KtDbRegAppTable::desc());
    doomed.push_back(KtDbUCSTable::desc());
    doomed.push_back(KtDbAbstractViewTable::desc());
    doomed.push_back(KtDbLinetypeTable::desc());
    doomed.push_back(KtDbTextStyleTable::desc());
    doomed.push_back(KtDbLayerTable::desc());
    doomed.push_back(KtDbBlockTable::desc());
    doomed.push_back(KtDbSymbolTable::desc());
    doomed.push_back(KtFdFieldResult::desc());
    doomed.push_back(KtFdFieldEvaluatorLoader::desc());
    doomed.push_back(KtFdFieldEvaluator::desc());
    doomed.push_back(KtFdFieldEngine::desc());
    doomed.push_back(KtDbXrecord::desc());
    doomed.push_back(KtDbVisualStyle::desc());
    // Cell style maps.
    doomed.push_back(KtDbCellStyleMap::desc());
    doomed.push_back(KtDbTableStyle::desc());
    // Data tables with their cells and columns.
    doomed.push_back(KtDbDataTable::desc());
    doomed.push_back(KtDbDataColumn::desc());
    doomed.push_back(KtDbDataCell::desc());
    doomed.push_back(KtDbDataLinkManager::desc());
    doomed.push_back(KtDbDataLink::desc());
    doomed.push_back(KtDbPlotSettings::desc());
    doomed.push_back(KtDbEvalVariant::desc());
    doomed.push_back(KtDbDynamicBlockPurgePreventer::desc());
    doomed.push_back(KtDbBlockRepresentationData::desc());
    doomed.push_back(KtDbPlaceHolder::desc());
    doomed.push_back(KtDbMLeaderStyle::desc());
    doomed.push_back(KtDbMaterial::desc());
    doomed.push_back(KtDbColor::desc());
    doomed.push_back(KtDbEntity::desc());
    doomed.push_back(KtDbScale::desc());
    doomed.push_back(KtDbDictionaryVar::desc());
    doomed.push_back(KtDbDictionaryWithDefault::desc());
    doomed.push_back(KtDbDictionary::desc());
    doomed.push_back(KtDbObject::desc());
    doomed.push_back(KtDbObjectContext::desc());
    doomed.push_back(KtDbXrecordIterator::desc());
    doomed.push_back(KtDbXDataIterator::desc());
    doomed.push_back(KtDbImpDatabaseSummaryInfo::desc());
    doomed.push_back(KtDbDatabaseSummaryInfo::desc());
    doomed.push_back(Object::desc());
    doomed.push_back(KtGiDrawable::desc());
    doomed.push_back(KtDbDatabase::desc());
    doomed.push_back(KtDbLayoutManagerReactor::desc());
    doomed.push_back(KtDbLayoutManagerBase::desc());
    doomed.push_back(KtDbHostApplicationServices::desc());
    doomed.push_back(KtTransactionReactor::desc());
    // The transaction manager goes last.
    doomed.push_back(KtDbTransactionManager::desc());
    // The sort in dbAppDoom has the final word on the order. The place of a line in this list
    // counts only among classes of the same depth.
    dbAppDoom(doomed);
}

void dbAppRegisterFilers()
{
    // Registers the classes that move objects in and out of drawings: filers, controllers, loaders
    // and writers. No hierarchy is built here; initializeApp does that once after the remaining
    // steps.
    KtDbDwgFiler::rxInit();
    KtDbDwgCopyFiler::rxInit();
    KtDbDwgUndoFiler::rxInit();
    KtDbDwgNonObjectUndoFiler::rxInit();
    KtDbDwgShallowCopyFiler::rxInit();
    KtDbXlateFilerImp::rxInit();
    KtDbBlob::rxInit();
    PvDbAuxDwgFiler::rxInit();
    PvDwgStreamFiler::rxInit();
    PvFlatFiler::rxInit();
    PvR12DwgFiler::rxInit();
    // The hatch's extended-data filer.
    HatchXDataFiler::rxInit();
    PvDwgFileStreamFiler::rxInit();
    PvDwgR21StreamFiler::rxInit();
    PvDwgFSplitStreamFiler::rxInit();
    PvDwgR18FileStreamFiler::rxInit();
    PvDwgR18FSplitStreamFiler::rxInit();
    PvDwgR21FSplitStreamFiler::rxInit();
    PvDwgR24FSplitStreamFiler::rxInit();
    // The controllers come ahead of the loaders and writers; the delete list takes them in the
    // opposite order.
    KtDbFilerController::rxInit();
    PvDwgFileController::rxInit();
    PvDwgInController::rxInit();
    PvDwgFileLoader::rxInit();
    PvDwgR12FileLoader::rxInit();
    PvDwgR12Loader::rxInit();
    PvDwgR18FileLoader::rxInit();
    PvDwgR21FileLoader::rxInit();
    PvDwgR24FileLoader::rxInit();
    PvDwgFileWriter::rxInit();
    PvDwgR18FileWriter::rxInit();
    PvDwgR21FileWriter::rxInit();
    PvDwgR24FileWriter::rxInit();
    PvDwgR27FileWriter::rxInit();
    PvCrypt::rxInit();
    KtDbDxfFiler::rxInit();
    KtDbDxfBagBaseFiler::rxInit();
    KtDbDxfBagInFiler::rxInit();
    KtDbDxfBagOutFiler::rxInit();
    KtDbXrecDxfFiler::rxInit();
    KtDbDeepCloneFiler::rxInit();
    KtDbWblockCloneFiler::rxInit();
    PvDwgProxyAuxFiler::rxInit();
    KtDbOwnerFiler::rxInit();
    KtDbPurgeFiler::rxInit();
    // Comes after the registrations, so that the filer classes exist by the time the clone filers
    // are installed.
    ktdbInstallCloneFilers(true);
}

void dbAppDeleteFilers()
{
    // The clone filers are withdrawn before any filer class is destroyed, the reverse of the order
    // at registration.
    ktdbInstallCloneFilers(false);
    std::vector<KtRxClass *> doomed;
    doomed.push_back(KtDbPurgeFiler::desc());
    doomed.push_back(KtDbOwnerFiler::desc());
    doomed.push_back(PvDwgProxyAuxFiler::desc());
    doomed.push_back(KtDbWblockCloneFiler::desc());
    doomed.push_back(KtDbDeepCloneFiler::desc());
    doomed.push_back(KtDbXrecDxfFiler::desc());
    doomed.push_back(KtDbDxfBagOutFiler::desc());
    doomed.push_back(KtDbDxfBagInFiler::desc());
    doomed.push_back(KtDbDxfBagBaseFiler::desc());
    doomed.push_back(KtDbDxfFiler::desc());
    doomed.push_back(PvCrypt::desc());
    doomed.push_back(PvDwgR27FileWriter::desc());
    doomed.push_back(PvDwgR24FileWriter::desc());
    doomed.push_back(PvDwgR21FileWriter::desc());
    doomed.push_back(PvDwgR18FileWriter::desc());
    doomed.push_back(PvDwgFileWriter::desc());
    doomed.push_back(PvDwgR24FileLoader::desc());
    doomed.push_back(PvDwgR21FileLoader::desc());
    doomed.push_back(PvDwgR18FileLoader::desc());
    doomed.push_back(PvDwgR12Loader::desc());
    doomed.push_back(PvDwgR12FileLoader::desc());
    doomed.push_back(PvDwgFileLoader::desc());
    doomed.push_back(PvDwgInController::desc());
    doomed.push_back(PvDwgFileController::desc());
    doomed.push_back(KtDbFilerController::desc());
    doomed.push_back(PvDwgR24FSplitStreamFiler::desc());
    doomed.push_back(PvDwgR21FSplitStreamFiler::desc());
    doomed.push_back(PvDwgR18FSplitStreamFiler::desc());
    doomed.push_back(PvDwgR18FileStreamFiler::desc());
    doomed.push_back(PvDwgFSplitStreamFiler::desc());
    doomed.push_back(PvDwgR21StreamFiler::desc());
    doomed.push_back(PvDwgFileStreamFiler::desc());
    doomed.push_back(HatchXDataFiler::desc());
    doomed.push_back(PvR12DwgFiler::desc());
    doomed.push_back(PvFlatFiler::desc());
    doomed.push_back(PvDwgStreamFiler::desc());
    doomed.push_back(PvDbAuxDwgFiler::desc());
    doomed.push_back(KtDbBlob::desc());
    doomed.push_back(KtDbXlateFilerImp::desc());
    doomed.push_back(KtDbDwgShallowCopyFiler::desc());
    doomed.push_back(KtDbDwgNonObjectUndoFiler::desc());
    doomed.push_back(KtDbDwgUndoFiler::desc());
    doomed.push_back(KtDbDwgCopyFiler::desc());
    doomed.push_back(KtDbDwgFiler::desc());
    // Classes derived from a listed filer are found by dbAppDoom as well, so a registered subclass
    // without a line above goes in this same step and does not hold up its parent.
    dbAppDoom(doomed);
}

} // namespace

HINSTANCE dll_init()
{
    // A module that is already loaded is used as it is, and loading is tried only when none is
    // found. This lets the load hook and DllMain both call the function.
    HINSTANCE module = GetModuleHandle(L"PvDatabaseRes.dll");
    if (module == nullptr)
        module = loadResourceDll(L"PvDatabaseRes.dll");
    // The handle is stored even when it is null. The library then runs without its string module,
    // and dll_exit finds nothing to free.
    hKtDbResDll = module;
    return module;
}

void dll_exit()
{
    // Nothing bound, or already freed: a second call returns here.
    if (hKtDbResDll == nullptr)
        return;
    (void)FreeLibrary(hKtDbResDll);
    // Clearing the handle makes a repeated call harmless, for example when DllMain and the unload
    // hook both come through here.
    hKtDbResDll = nullptr;
}

BOOL DllMain(HINSTANCE, DWORD reason, void *)
{
    // In the Windows convention 1 means that the process attaches the library and 0 that it
    // detaches it. The thread notifications, 2 and 3, match neither branch and do nothing.
    if (reason == 1)
        (void)dll_init();
    else if (reason == 0)
        dll_exit();
    // Success is reported even if the string module could not be loaded, so its absence does not
    // keep the library from loading.
    return 1;
}

namespace {

// The loader binds the string module as the library comes in and frees it as it goes.
__attribute__((constructor)) void dbAppLibraryLoaded()
{
    (void)dll_init();
}

__attribute__((destructor)) void dbAppLibraryUnloaded()
{
    // May find the handle already cleared; dll_exit then returns at once.
    dll_exit();
}

} // namespace

PvDatabaseApp::~PvDatabaseApp()
{
    // Does nothing after an explicit shut-down through ktdbXUninit, because the flag is false by
    // then.
    uninitializeApp();
}

PvDatabaseApp *PvDatabaseApp::ktdbAppInctance()
{
    // The address of a static object: it stays the same for the whole run, and the caller must not
    // delete it.
    return &smApp;
}

bool PvDatabaseApp::initializeApp()
{
    // A repeated call answers true without running the steps again. There is no count of calls, so
    // one uninitializeApp undoes any number of them.
    if (m_initialized)
        return true;
    (void)initDbServices();
    // The fonts come after the file services and before graphics; shut-down keeps the same
    // nesting, with fonts withdrawn after graphics and before the services.
    initFontSys();
    // The only step whose failure is passed on. The flag is still false at this point, so a later
    // call starts again from the first step.
    if (!initGiLib())
        return false;
    (void)initDbRx();
    // Runs after the database classes are registered; shut-down withdraws it before those classes
    // are destroyed.
    initXrefManagerApp();
    (void)initDwgLoaders();
    // The class map is asked for after the classes and filers are registered, and is released
    // before either group is destroyed.
    initDwgClass();
    (void)initProtocolExt();
    // initDbRx has already built the hierarchy for the database classes. The filer classes were
    // registered after that, so it is built once more to take them in.
    ktrxBuildClassHierarchy();
    initKtDbReservedString();
    // Set only after the last step. The class, filer and extension steps return early when the
    // flag is true, so setting it sooner would make them skip their work.
    m_initialized = true;
    return true;
}

void PvDatabaseApp::uninitializeApp()
{
    // Makes the call harmless before start-up and after an earlier shut-down, which matters
    // because the destructor calls it too.
    if (!m_initialized)
        return;
    // Without the runtime-class system (already shut down at process exit) there is nothing left
    // to withdraw.
    if (KtRxModuleGlobal::GetInstance() != nullptr) {
        // The extensions go first, while the classes they were added to still exist. From here on
        // the steps undo those of initializeApp from the last to the first.
        uninitProtocolExt();
        uninitDwgClass();
        // The filer classes go before the database classes, the reverse of the order in which
        // initializeApp registered them.
        uninitDwgLoaders();
        uninitXrefManagerApp();
        // Must run while the flag is still true, since uninitDbRx returns without doing anything
        // otherwise. The same holds for the class map and the filers above.
        uninitDbRx();
        uninitGiLib();
        // The palettes are released between graphics and fonts; no step of initializeApp stands
        // opposite this one.
        KtPalette::releaseAllInstance();
        uninitFontSys();
        // Last of the guarded steps, as the file services were the first to start.
        uninitDbServices();
    }
    // The modeler module and its temporary file go last: entities free their bodies through it.
    ktdbCleanAcisData();
    // Cleared only after the steps above, three of which test it before they do their work. Once
    // it is false, initializeApp can run the whole sequence again.
    m_initialized = false;
    // Stands outside the test for the runtime-class system, so the reserved strings are given up
    // even when that system is already gone.
    unInitKtDbReservedString();
}

bool PvDatabaseApp::initDbServices()
{
    // The general factory class is registered before the concrete one; uninitDbServices destroys
    // them the other way round.
    IPvFileFactory::rxInit();
    PvUnixFileFactory::rxInit();
    // The hierarchy is built for these two classes alone, ahead of the later builds, so that they
    // have their place in it before the factory is initialized on the next line.
    ktrxBuildClassHierarchy();
    PvUnixFileFactory::initialize();
    return true;
}

bool PvDatabaseApp::initGiLib()
{
    // When graphics classes cannot be registered, none of the start-ups below is run, and the
    // false answer makes initializeApp give up.
    if (!ktgiRxInit())
        return false;
    // The entity base measures its extents through the extents world draw.
    ktgiExtentsStartUp();
    // Entities without an explode of their own break into simple entities through the explode
    // vectoriser.
    ktgiExplodeStartUp();
    // Placeholders replay and re-record their graphics, and file writers record proxy graphics.
    ktgiGrDataStartUp();
    return true;
}

bool PvDatabaseApp::initDbRx()
{
    // Once the application is up, a direct call does nothing, so the classes are not registered
    // twice. During start-up the flag is still false and the work is done.
    if (smApp.m_initialized)
        return true;
    dbAppRegisterDbClasses();
    // The curve kinds are registered on the next step, after the classes have their place in the
    // hierarchy.
    ktrxBuildClassHierarchy();
    // The curve kinds the shared intersection and closest-point functions convert through.
    ktdbRegisterCurveAuxiKinds();
    return true;
}

bool PvDatabaseApp::initDwgLoaders()
{
    // The same guard as in initDbRx: the filers are registered during start-up only, and a later
    // call just answers true.
    if (smApp.m_initialized)
        return true;
    dbAppRegisterFilers();
    return true;
}

void PvDatabaseApp::initDwgClass()
{
    (void)KtDbDwgClassMap::ktdbDwgClassMap();
}

bool PvDatabaseApp::initProtocolExt()
{
    // Keeps the extensions from being added a second time by a direct call after start-up.
    if (smApp.m_initialized)
        return true;
    // Relies on initDbRx having registered both the extension classes and the classes they extend,
    // which is why initializeApp calls this step later.
    KtDbCurvePE::addExtensions();
    KtDbAnnotativeObjectPEImp::addExtensions();
    ktdbAddObjectContextExtensions();
    KtDbEntityHyperlinkPE::addExtensions();
    // Objects and texts find their fields through the operations the fields module installs.
    ktdbFieldsStartUp();
    // View and viewport records read the type of their visual style through the style objects.
    ktdbVisualStylesStartUp();
    // Each symbol table kind merges the tables of xref drawings into their hosts.
    KtDbXrefSymbolTable::addExtensions();
    return true;
}

void PvDatabaseApp::initKtDbReservedString()
{
    // Also installs the look-up that ktdbGetReservedString and its kin answer through.
    KtDbReservedString::startUp();
}

void PvDatabaseApp::uninitProtocolExt()
{
    // Undoes the work of initProtocolExt, though not in strict reverse. Unlike the steps below,
    // this one has no test of the flag and depends on uninitializeApp to call it only when the
    // extensions were added.
    KtDbAnnotativeObjectPEImp::removeExtensions();
    KtDbCurvePE::removeExtensions();
    ktdbRemoveObjectContextExtensions();
    // The fields and visual styles give up what their start-ups installed while the database
    // classes are still registered.
    ktdbFieldsShutDown();
    ktdbVisualStylesShutDown();
    KtDbEntityHyperlinkPE::removeExtensions();
    KtDbXrefSymbolTable::removeExtensions();
}

void PvDatabaseApp::uninitDwgClass()
{
    // Releases the map only while the flag is true, so uninitializeApp has to clear the flag after
    // this call and not before it.
    if (!smApp.m_initialized)
        return;
    KtDbDwgClassMap::releaseDwgClassMap();
}

void PvDatabaseApp::uninitDwgLoaders()
{
    // Without a finished start-up there is no full set of filers to destroy, and the step does
    // nothing.
    if (!smApp.m_initialized)
        return;
    dbAppDeleteFilers();
}

void PvDatabaseApp::uninitDbRx()
{
    // Guards against a second run, which would ask for the descriptors of classes already
    // destroyed.
    if (!smApp.m_initialized)
        return;
    dbAppDeleteDbClasses();
}

void PvDatabaseApp::uninitGiLib()
{
    // The exact reverse of initGiLib: the three helpers shut down in the opposite order, and the
    // graphics classes go after them.
    ktgiGrDataShutDown();
    ktgiExplodeShutDown();
    ktgiExtentsShutDown();
    ktgiRxUninit();
}

void PvDatabaseApp::uninitDbServices()
{
    // The factory itself is withdrawn before its class is destroyed.
    PvUnixFileFactory::uninitialize();
    // deleteKtRxClass is called directly here, without the sorting of dbAppDoom, so the order is
    // kept by hand: the concrete factory first, then the general one.
    deleteKtRxClass(PvUnixFileFactory::desc());
    deleteKtRxClass(IPvFileFactory::desc());
}

void PvDatabaseApp::unInitKtDbReservedString()
{
    // Counterpart of initKtDbReservedString. After it the names must not be looked up until a new
    // start-up has installed them again.
    KtDbReservedString::shutDown();
}

void PvDatabaseApp::uninitFontTable()
{
    KtFontTable::uninit();
}

bool ktdbXInit()
{
    // The runtime-class system has to exist first, because nearly every step of initializeApp
    // registers classes in it.
    InitializeKtRxSystem();
    // The answer is false only when the graphics step fails; the results of the other steps are
    // not looked at.
    return PvDatabaseApp::smApp.initializeApp();
}

void ktdbXUninit()
{
    // Comes before the runtime-class system is closed. In the other order uninitializeApp would
    // find no such system and skip the withdrawal of extensions, filers and classes.
    PvDatabaseApp::smApp.uninitializeApp();
    UninitializeKtRxSystem();
}
