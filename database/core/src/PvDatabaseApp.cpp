// Start-up and shut-down of the database library: the string module, the runtime classes,
// the filers, the class map, the protocol extensions and the reserved names.

#include "PvDatabaseApp.h"

#include "KtDb2LineAngularDimension.h"
#include "KtDb2dPolyline.h"
#include "KtDb2dPolylineCurvePE.h"
#include "KtDb2dVertex.h"
#include "KtDb3PointAngularDimension.h"
#include "KtDb3dPolyline.h"
#include "KtDb3dPolylineVertex.h"
#include "KtDb3dSolid.h"
#include "KtDbAbstractViewTable.h"
#include "KtDbAbstractViewTableRecord.h"
#include "KtDbAlignedDimension.h"
#include "KtDbAnnotationScale.h"
#include "KtDbArc.h"
#include "KtDbArcCurvePE.h"
#include "KtDbAttribute.h"
#include "KtDbAttributeDefinition.h"
#include "KtDbBlockBegin.h"
#include "KtDbBlockEnd.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbBody.h"
#include "KtDbCircle.h"
#include "KtDbClassDictionary.h"
#include "KtDbColor.h"
#include "KtDbCurve.h"
#include "KtDbCurveAuxi.h"
#include "KtDbCurvePE.h"
#include "KtDbDatabase.h"
#include "KtDbDatabaseReactor.h"
#include "KtDbDatabaseSummaryInfo.h"
#include "KtDbDeepCloneFiler.h"
#include "KtDbDiametricDimension.h"
#include "KtDbDictionary.h"
#include "KtDbDictionaryVar.h"
#include "KtDbDictionaryWithDefault.h"
#include "KtDbDimStyleTable.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbDimension.h"
#include "KtDbDwgCopyFiler.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfBagBaseFiler.h"
#include "KtDbDxfBagInFiler.h"
#include "KtDbDxfBagOutFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbEllipse.h"
#include "KtDbEllipseCurvePE.h"
#include "KtDbEntity.h"
#include "KtDbEntityContainerIterator.h"
#include "KtDbEntityReactor.h"
#include "KtDbFace.h"
#include "KtDbFaceRecord.h"
#include "KtDbFcf.h"
#include "KtDbFilerController.h"
#include "KtDbFilter.h"
#include "KtDbFrame.h"
#include "KtDbGroup.h"
#include "KtDbHatch.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbIdBuffer.h"
#include "KtDbImpDatabaseSummaryInfo.h"
#include "KtDbImpDeepCloneFiler.h"
#include "KtDbImpDictionary.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLayout.h"
#include "KtDbLeader.h"
#include "KtDbLine.h"
#include "KtDbLinetypeTable.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbLongTransaction.h"
#include "KtDbMInsertBlock.h"
#include "KtDbMLeaderStyle.h"
#include "KtDbMText.h"
#include "KtDbMline.h"
#include "KtDbMlineStyle.h"
#include "KtDbObject.h"
#include "KtDbObjectContext.h"
#include "KtDbObjectContextData.h"
#include "KtDbObjectReactor.h"
#include "KtDbOle2Frame.h"
#include "KtDbOleFrame.h"
#include "KtDbOrdinateDimension.h"
#include "KtDbPlaceHolder.h"
#include "KtDbPlotSettings.h"
#include "KtDbPoint.h"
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
#include "KtDbRay.h"
#include "KtDbRegAppTable.h"
#include "KtDbRegAppTableRecord.h"
#include "KtDbRegion.h"
#include "KtDbRotatedDimension.h"
#include "KtDbSequenceEnd.h"
#include "KtDbShape.h"
#include "KtDbSolid.h"
#include "KtDbSortentsTable.h"
#include "KtDbSpaceIterator.h"
#include "KtDbSpatialFilter.h"
#include "KtDbSpline.h"
#include "KtDbSplineCurvePE.h"
#include "KtDbSymbolNameRules.h"
#include "KtDbSymbolTable.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDbTableStyle.h"
#include "KtDbText.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtDbTrace.h"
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
#include "KtDbXData.h"
#include "KtDbXDataIterator.h"
#include "KtDbXline.h"
#include "KtDbXrecDxfFiler.h"
#include "KtDbXrecord.h"
#include "KtFontTable.h"
#include "KtGiDrawable.h"
#include "KtGiRxInit.h"
#include "KtPalette.h"
#include "KtRxClass.h"
#include "KtRxEvent.h"
#include "KtRxModuleGlobal.h"
#include "PvDbAuxDwgFiler.h"
#include "PvDwgFSplitStreamFiler.h"
#include "PvDwgFileController.h"
#include "PvDwgFileLoader.h"
#include "PvDwgFileStreamFiler.h"
#include "PvDwgFileWriter.h"
#include "PvDwgProxyAuxFiler.h"
#include "PvDwgR12Loader.h"
#include "PvDwgR18FileLoader.h"
#include "PvDwgR18FileWriter.h"
#include "PvDwgR21FileLoader.h"
#include "PvDwgR21FileWriter.h"
#include "PvDwgR24FileLoader.h"
#include "PvDwgR24FileWriter.h"
#include "PvDwgStreamFiler.h"
#include "PvFlatFiler.h"
#include "PvKernel32.h"
#include "PvProgramPaths.h"
#include "TavoGiSubEntityTraits.h"
#include "TavoGiWorldDraw.h"
#include "TavoGiWorldGeometry.h"

#include "IPvFileFactory.h"

HINSTANCE hKtDbResDll = nullptr;

PvDatabaseApp PvDatabaseApp::smApp;

namespace {

// The database classes in registration order: a parent always comes before its children.
void dbAppRegisterDbClasses()
{
    KtDbHostApplicationServices::rxInit();
    KtDbDatabase::rxInit();
    KtGiDrawable::rxInit();
    KtDbDatabaseSummaryInfo::rxInit();
    KtDbImpDatabaseSummaryInfo::rxInit();
    KtDbXDataIterator::rxInit();
    KtDbXrecordIterator::rxInit();
    KtDbObjectContext::rxInit();
    KtDbObject::rxInit();
    KtDbDictionary::rxInit();
    KtDbDictionaryWithDefault::rxInit();
    KtDbDictionaryVar::rxInit();
    KtDbEntity::rxInit();
    KtDbColor::rxInit();
    KtDbMLeaderStyle::rxInit();
    KtDbPlaceHolder::rxInit();
    KtDbPlotSettings::rxInit();
    KtDbTableStyle::rxInit();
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
    KtRxEventReactor::rxInit();
    KtEditorReactor::rxInit();
    KtDbFcf::rxInit();
    KtDbLeader::rxInit();
    KtDbPolygonMesh::rxInit();
    KtDbShape::rxInit();
    KtDbBlockReference::rxInit();
    KtDbAttribute::rxInit();
    KtDbAttributeDefinition::rxInit();
    KtDbHatch::rxInit();
    KtDbGroup::rxInit();
    KtDbMInsertBlock::rxInit();
    KtDbSpline::rxInit();
    KtDbPolyFaceMeshVertex::rxInit();
    KtDbPolygonMeshVertex::rxInit();
    KtDbSortentsTable::rxInit();
    KtDbFaceRecord::rxInit();
    KtDbPolyFaceMesh::rxInit();
    KtDbFrame::rxInit();
    KtDbOleFrame::rxInit();
    KtDbOle2Frame::rxInit();
    KtDbFace::rxInit();
    KtDbFilter::rxInit();
    KtDbSpatialFilter::rxInit();
    KtDbProxyObject::rxInit();
    KtDbProxyEntity::rxInit();
    KtDbUndeadObject::rxInit();
    KtDbUndeadEntity::rxInit();
    KtDbProxyObjectWrapper::rxInit();
    KtDbProxyEntityWrapper::rxInit();
    KtDbSpaceIterator::rxInit();
    KtDbEntityContainerIterator::rxInit();
    KtDbObjectContextData::rxInit();
    KtDbAnnotScaleObjectContextData::rxInit();
    KtDbTextObjectContextData::rxInit();
    KtDbObjectContextManager::rxInit();
    KtDbObjectContextInterface::rxInit();
    KtDbObjectContextPE::rxInit();
    KtDbAnnotationScale::rxInit();
    KtDbDatabaseReactor::rxInit();
    KtDbLongTransaction::rxInit();
    KtDbMatchProperties::rxInit();
    KtDbVXTable::rxInit();
    KtDbVXTableRecord::rxInit();
    KtDb3dSolid::rxInit();
    KtDbRegion::rxInit();
    KtDbBody::rxInit();
    KtDbObjectReactor::rxInit();
    KtDbEntityReactor::rxInit();
    KtRxEvent::rxInit();
    TavoGiSubEntityTraits::rxInit();
    TavoGiWorldDraw::rxInit();
    TavoGiWorldGeometry::rxInit();
    KtDbProxyEntityData::rxInit();
    KtDbGripOverrule::rxInit();
    // The curve protocol extensions close the list.
    KtDbCurvePE::rxInit();
    KtDb2dPolylineCurvePE::rxInit();
    KtDbEllipseCurvePE::rxInit();
    KtDbPolylineCurvePE::rxInit();
    KtDbSplineCurvePE::rxInit();
    KtDbArcCurvePE::rxInit();
    // Not in the fixed list: the dictionary iterators.
    KtDbDictionaryIterator::rxInit();
    KtDbDictionaryIteratorImp::rxInit();
}

void dbAppDeleteDbClasses()
{
    deleteKtRxClass(KtDbDictionaryIteratorImp::desc());
    deleteKtRxClass(KtDbDictionaryIterator::desc());
    deleteKtRxClass(KtDbArcCurvePE::desc());
    deleteKtRxClass(KtDbSplineCurvePE::desc());
    deleteKtRxClass(KtDbPolylineCurvePE::desc());
    deleteKtRxClass(KtDbEllipseCurvePE::desc());
    deleteKtRxClass(KtDb2dPolylineCurvePE::desc());
    deleteKtRxClass(KtDbCurvePE::desc());
    deleteKtRxClass(KtDbGripOverrule::desc());
    deleteKtRxClass(KtDbProxyEntityData::desc());
    deleteKtRxClass(TavoGiWorldGeometry::desc());
    deleteKtRxClass(TavoGiWorldDraw::desc());
    deleteKtRxClass(TavoGiSubEntityTraits::desc());
    deleteKtRxClass(KtRxEvent::desc());
    deleteKtRxClass(KtDbEntityReactor::desc());
    deleteKtRxClass(KtDbObjectReactor::desc());
    deleteKtRxClass(KtDbBody::desc());
    deleteKtRxClass(KtDbRegion::desc());
    deleteKtRxClass(KtDb3dSolid::desc());
    deleteKtRxClass(KtDbVXTableRecord::desc());
    deleteKtRxClass(KtDbVXTable::desc());
    deleteKtRxClass(KtDbMatchProperties::desc());
    deleteKtRxClass(KtDbLongTransaction::desc());
    deleteKtRxClass(KtDbDatabaseReactor::desc());
    deleteKtRxClass(KtDbAnnotationScale::desc());
    deleteKtRxClass(KtDbObjectContextPE::desc());
    deleteKtRxClass(KtDbObjectContextInterface::desc());
    deleteKtRxClass(KtDbObjectContextManager::desc());
    deleteKtRxClass(KtDbTextObjectContextData::desc());
    deleteKtRxClass(KtDbAnnotScaleObjectContextData::desc());
    deleteKtRxClass(KtDbObjectContextData::desc());
    deleteKtRxClass(KtDbEntityContainerIterator::desc());
    deleteKtRxClass(KtDbSpaceIterator::desc());
    deleteKtRxClass(KtDbProxyEntityWrapper::desc());
    deleteKtRxClass(KtDbProxyObjectWrapper::desc());
    deleteKtRxClass(KtDbUndeadEntity::desc());
    deleteKtRxClass(KtDbUndeadObject::desc());
    deleteKtRxClass(KtDbProxyEntity::desc());
    deleteKtRxClass(KtDbProxyObject::desc());
    deleteKtRxClass(KtDbSpatialFilter::desc());
    deleteKtRxClass(KtDbFilter::desc());
    deleteKtRxClass(KtDbFace::desc());
    deleteKtRxClass(KtDbOle2Frame::desc());
    deleteKtRxClass(KtDbOleFrame::desc());
    deleteKtRxClass(KtDbFrame::desc());
    deleteKtRxClass(KtDbPolyFaceMesh::desc());
    deleteKtRxClass(KtDbFaceRecord::desc());
    deleteKtRxClass(KtDbSortentsTable::desc());
    deleteKtRxClass(KtDbPolygonMeshVertex::desc());
    deleteKtRxClass(KtDbPolyFaceMeshVertex::desc());
    deleteKtRxClass(KtDbSpline::desc());
    deleteKtRxClass(KtDbMInsertBlock::desc());
    deleteKtRxClass(KtDbGroup::desc());
    deleteKtRxClass(KtDbHatch::desc());
    deleteKtRxClass(KtDbAttributeDefinition::desc());
    deleteKtRxClass(KtDbAttribute::desc());
    deleteKtRxClass(KtDbBlockReference::desc());
    deleteKtRxClass(KtDbShape::desc());
    deleteKtRxClass(KtDbPolygonMesh::desc());
    deleteKtRxClass(KtDbLeader::desc());
    deleteKtRxClass(KtDbFcf::desc());
    deleteKtRxClass(KtEditorReactor::desc());
    deleteKtRxClass(KtRxEventReactor::desc());
    deleteKtRxClass(KtDbRotatedDimension::desc());
    deleteKtRxClass(KtDbOrdinateDimension::desc());
    deleteKtRxClass(KtDbDiametricDimension::desc());
    deleteKtRxClass(KtDbRadialDimension::desc());
    deleteKtRxClass(KtDbSolid::desc());
    deleteKtRxClass(KtDbTrace::desc());
    deleteKtRxClass(KtDbAlignedDimension::desc());
    deleteKtRxClass(KtDb2LineAngularDimension::desc());
    deleteKtRxClass(KtDb3PointAngularDimension::desc());
    deleteKtRxClass(KtDbDimension::desc());
    deleteKtRxClass(KtDbVbaProject::desc());
    deleteKtRxClass(KtDbXData::desc());
    deleteKtRxClass(KtDbSequenceEnd::desc());
    deleteKtRxClass(KtDb3dPolyline::desc());
    deleteKtRxClass(KtDb2dPolyline::desc());
    deleteKtRxClass(KtDb3dPolylineVertex::desc());
    deleteKtRxClass(KtDb2dVertex::desc());
    deleteKtRxClass(KtDbVertex::desc());
    deleteKtRxClass(KtDbXline::desc());
    deleteKtRxClass(KtDbEllipse::desc());
    deleteKtRxClass(KtDbArc::desc());
    deleteKtRxClass(KtDbMText::desc());
    deleteKtRxClass(KtDbText::desc());
    deleteKtRxClass(KtDbPolyline::desc());
    deleteKtRxClass(KtDbPoint::desc());
    deleteKtRxClass(KtDbRay::desc());
    deleteKtRxClass(KtDbCircle::desc());
    deleteKtRxClass(KtDbMline::desc());
    deleteKtRxClass(KtDbLine::desc());
    deleteKtRxClass(KtDbCurve::desc());
    deleteKtRxClass(KtDbBlockEnd::desc());
    deleteKtRxClass(KtDbBlockBegin::desc());
    deleteKtRxClass(KtDbViewport::desc());
    deleteKtRxClass(KtDbIdBuffer::desc());
    deleteKtRxClass(KtDbLayout::desc());
    deleteKtRxClass(KtDbMlineStyle::desc());
    deleteKtRxClass(KtDbUCSTableRecord::desc());
    deleteKtRxClass(KtDbViewportTableRecord::desc());
    deleteKtRxClass(KtDbViewTableRecord::desc());
    deleteKtRxClass(KtDbTextStyleTableRecord::desc());
    deleteKtRxClass(KtDbRegAppTableRecord::desc());
    deleteKtRxClass(KtDbLinetypeTableRecord::desc());
    deleteKtRxClass(KtDbLayerTableRecord::desc());
    deleteKtRxClass(KtDbBlockTableRecord::desc());
    deleteKtRxClass(KtDbDimStyleTableRecord::desc());
    deleteKtRxClass(KtDbAbstractViewTableRecord::desc());
    deleteKtRxClass(KtDbSymbolTableRecord::desc());
    deleteKtRxClass(KtDbViewportTable::desc());
    deleteKtRxClass(KtDbViewTable::desc());
    deleteKtRxClass(KtDbDimStyleTable::desc());
    deleteKtRxClass(KtDbRegAppTable::desc());
    deleteKtRxClass(KtDbUCSTable::desc());
    deleteKtRxClass(KtDbAbstractViewTable::desc());
    deleteKtRxClass(KtDbLinetypeTable::desc());
    deleteKtRxClass(KtDbTextStyleTable::desc());
    deleteKtRxClass(KtDbLayerTable::desc());
    deleteKtRxClass(KtDbBlockTable::desc());
    deleteKtRxClass(KtDbSymbolTable::desc());
    deleteKtRxClass(KtDbXrecord::desc());
    deleteKtRxClass(KtDbTableStyle::desc());
    deleteKtRxClass(KtDbPlotSettings::desc());
    deleteKtRxClass(KtDbPlaceHolder::desc());
    deleteKtRxClass(KtDbMLeaderStyle::desc());
    deleteKtRxClass(KtDbColor::desc());
    deleteKtRxClass(KtDbEntity::desc());
    deleteKtRxClass(KtDbDictionaryVar::desc());
    deleteKtRxClass(KtDbDictionaryWithDefault::desc());
    deleteKtRxClass(KtDbDictionary::desc());
    deleteKtRxClass(KtDbObject::desc());
    deleteKtRxClass(KtDbObjectContext::desc());
    deleteKtRxClass(KtDbXrecordIterator::desc());
    deleteKtRxClass(KtDbXDataIterator::desc());
    deleteKtRxClass(KtDbImpDatabaseSummaryInfo::desc());
    deleteKtRxClass(KtDbDatabaseSummaryInfo::desc());
    deleteKtRxClass(KtGiDrawable::desc());
    deleteKtRxClass(KtDbDatabase::desc());
    deleteKtRxClass(KtDbHostApplicationServices::desc());
}

void dbAppRegisterFilers()
{
    KtDbDwgFiler::rxInit();
    KtDbDwgCopyFiler::rxInit();
    KtDbXlateFilerImp::rxInit();
    PvDbAuxDwgFiler::rxInit();
    PvDwgStreamFiler::rxInit();
    PvFlatFiler::rxInit();
    PvDwgFileStreamFiler::rxInit();
    PvDwgFSplitStreamFiler::rxInit();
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
}

void dbAppDeleteFilers()
{
    deleteKtRxClass(KtDbPurgeFiler::desc());
    deleteKtRxClass(KtDbOwnerFiler::desc());
    deleteKtRxClass(PvDwgProxyAuxFiler::desc());
    deleteKtRxClass(KtDbWblockCloneFiler::desc());
    deleteKtRxClass(KtDbDeepCloneFiler::desc());
    deleteKtRxClass(KtDbXrecDxfFiler::desc());
    deleteKtRxClass(KtDbDxfBagOutFiler::desc());
    deleteKtRxClass(KtDbDxfBagInFiler::desc());
    deleteKtRxClass(KtDbDxfBagBaseFiler::desc());
    deleteKtRxClass(KtDbDxfFiler::desc());
    deleteKtRxClass(PvDwgR27FileWriter::desc());
    deleteKtRxClass(PvDwgR24FileWriter::desc());
    deleteKtRxClass(PvDwgR21FileWriter::desc());
    deleteKtRxClass(PvDwgR18FileWriter::desc());
    deleteKtRxClass(PvDwgFileWriter::desc());
    deleteKtRxClass(PvDwgR24FileLoader::desc());
    deleteKtRxClass(PvDwgR21FileLoader::desc());
    deleteKtRxClass(PvDwgR18FileLoader::desc());
    deleteKtRxClass(PvDwgR12Loader::desc());
    deleteKtRxClass(PvDwgR12FileLoader::desc());
    deleteKtRxClass(PvDwgFileLoader::desc());
    deleteKtRxClass(PvDwgInController::desc());
    deleteKtRxClass(PvDwgFileController::desc());
    deleteKtRxClass(KtDbFilerController::desc());
    deleteKtRxClass(PvDwgFSplitStreamFiler::desc());
    deleteKtRxClass(PvDwgFileStreamFiler::desc());
    deleteKtRxClass(PvFlatFiler::desc());
    deleteKtRxClass(PvDwgStreamFiler::desc());
    deleteKtRxClass(PvDbAuxDwgFiler::desc());
    deleteKtRxClass(KtDbXlateFilerImp::desc());
    deleteKtRxClass(KtDbDwgCopyFiler::desc());
    deleteKtRxClass(KtDbDwgFiler::desc());
}

} // namespace

HINSTANCE dll_init()
{
    HINSTANCE module = GetModuleHandle(L"PvDatabaseRes.dll");
    if (module == nullptr)
        module = loadResourceDll(L"PvDatabaseRes.dll");
    hKtDbResDll = module;
    return module;
}

void dll_exit()
{
    if (hKtDbResDll == nullptr)
        return;
    (void)FreeLibrary(hKtDbResDll);
    hKtDbResDll = nullptr;
}

BOOL DllMain(HINSTANCE, DWORD reason, void *)
{
    if (reason == 1)
        (void)dll_init();
    else if (reason == 0)
        dll_exit();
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
    dll_exit();
}

} // namespace

PvDatabaseApp::~PvDatabaseApp()
{
    uninitializeApp();
}

PvDatabaseApp *PvDatabaseApp::ktdbAppInctance()
{
    return &smApp;
}

bool PvDatabaseApp::initializeApp()
{
    if (m_initialized)
        return true;
    (void)initDbServices();
    initFontSys();
    if (!initGiLib())
        return false;
    (void)initDbRx();
    (void)initDwgLoaders();
    initDwgClass();
    (void)initProtocolExt();
    ktrxBuildClassHierarchy();
    initKtDbReservedString();
    m_initialized = true;
    return true;
}

void PvDatabaseApp::uninitializeApp()
{
    if (!m_initialized)
        return;
    // Without the runtime-class system (already shut down at process exit) there is nothing left
    // to withdraw.
    if (KtRxModuleGlobal::GetInstance() != nullptr) {
        uninitProtocolExt();
        uninitDwgClass();
        uninitDwgLoaders();
        uninitDbRx();
        uninitGiLib();
        KtPalette::releaseAllInstance();
        uninitFontSys();
        uninitDbServices();
    }
    m_initialized = false;
    unInitKtDbReservedString();
}

bool PvDatabaseApp::initDbServices()
{
    IPvFileFactory::rxInit();
    PvUnixFileFactory::rxInit();
    ktrxBuildClassHierarchy();
    PvUnixFileFactory::initialize();
    return true;
}

bool PvDatabaseApp::initGiLib()
{
    return ktgiRxInit();
}

bool PvDatabaseApp::initDbRx()
{
    if (smApp.m_initialized)
        return true;
    dbAppRegisterDbClasses();
    ktrxBuildClassHierarchy();
    // The curve kinds the shared intersection and closest-point functions convert through.
    ktdbRegisterCurveAuxiKinds();
    return true;
}

bool PvDatabaseApp::initDwgLoaders()
{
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
    if (smApp.m_initialized)
        return true;
    KtDbCurvePE::addExtensions();
    return true;
}

void PvDatabaseApp::initKtDbReservedString()
{
    KtDbReservedString::clear(false);
    KtDbReservedString::initRservedString();
}

void PvDatabaseApp::uninitProtocolExt()
{
    KtDbCurvePE::removeExtensions();
}

void PvDatabaseApp::uninitDwgClass()
{
    if (!smApp.m_initialized)
        return;
    KtDbDwgClassMap::releaseDwgClassMap();
}

void PvDatabaseApp::uninitDwgLoaders()
{
    if (!smApp.m_initialized)
        return;
    dbAppDeleteFilers();
}

void PvDatabaseApp::uninitDbRx()
{
    if (!smApp.m_initialized)
        return;
    dbAppDeleteDbClasses();
}

void PvDatabaseApp::uninitGiLib()
{
    ktgiRxUninit();
}

void PvDatabaseApp::uninitDbServices()
{
    PvUnixFileFactory::uninitialize();
    deleteKtRxClass(PvUnixFileFactory::desc());
    deleteKtRxClass(IPvFileFactory::desc());
}

void PvDatabaseApp::unInitKtDbReservedString()
{
    KtDbReservedString::clear(true);
}

void PvDatabaseApp::uninitFontTable()
{
    KtFontTable::uninit();
}

bool ktdbXInit()
{
    InitializeKtRxSystem();
    return PvDatabaseApp::smApp.initializeApp();
}

void ktdbXUninit()
{
    PvDatabaseApp::smApp.uninitializeApp();
    UninitializeKtRxSystem();
}
