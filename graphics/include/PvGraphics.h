// The graphics module: the graphics matrix, renderers, images, line-weight converters, display
// objects and records. Each group's headers are listed together; add new groups at the end.
#pragma once

// Graphics view, device and drawing context.
#include "ITavoGsDevice.h"
#include "ITavoGsEntitiesRefrshHelper.h"
#include "ITavoGsManager.h"
#include "ITavoGsView.h"
#include "KtGs2DViewLimitManager.h"
#include "KtGsClassFactory.h"
#include "KtGsDevice.h"
#include "KtGsManager.h"
#include "KtGsTolerance.h"
#include "KtGsView.h"
#include "PvGiClipBoundaryBuilder.h"
#include "PvGiCustomGripDraw.h"
#include "PvGiLayerTraitsData.h"
#include "PvGiOsnapHelper.h"
#include "PvGiPaperHelper.h"
#include "PvGs2DViewLimitManagerImpl.h"
#include "PvGsAutoChangeLineType.h"
#include "PvGsClassFactoryImpl.h"
#include "PvGsDeviceImpl.h"
#include "PvGsEntityLineWeight.h"
#include "PvGsEnvironment.h"
#include "PvGsGrip.h"
#include "PvGsGripManager.h"
#include "PvGsHostServices.h"
#include "PvGsHoverHLEntitySelectorCB.h"
#include "PvGsLineweightScale.h"
#include "PvGsManagerImpl.h"
#include "PvGsModelImpl.h"
#include "PvGsModifiedDrawableQueue.h"
#include "PvGsModule.h"
#include "PvGsNodeImpl.h"
#include "PvGsOsnapManager.h"
#include "PvGsPrintDeviceImpl.h"
#include "PvGsProgressHelpher.h"
#include "PvGsQtScreenDeviceImpl.h"
#include "PvGsViewImpl.h"
#include "PvGsViewLayerInfo.h"

// Matrix, descriptions, images, renderers and line-weight converters.
#include "ITavoGrRenderer.h"
#include "PvDoTextOutRecordInfo.h"
#include "PvGrBaseRenderer.h"
#include "PvGrEntityRegener.h"
#include "PvGrImage.h"
#include "PvGrLineWeightConverter.h"
#include "PvGrMatrix3d.h"
#include "PvGrPoint2d.h"
#include "PvGrRenderer.h"
#include "PvGrRendererUtil.h"
#include "PvTagFillOutInfo.h"

// Replay state, selection requests and record hit tests.
#include "ITavoProcInterrupter.h"
#include "ITavoViewport.h"
#include "PvDoDrawInfo.h"
#include "PvDoHitTest.h"
#include "PvDoSelectorLink.h"
#include "TavoEntSelectParameter.h"
#include "TavoSelectedEntInfo.h"
#include "TavoViewport.h"

// Display records and display objects.
#include "KtPsTypes.h"
#include "PvDoDisplayObject.h"
#include "PvDoDisplayRecord.h"
#include "PvDoPolyline2dDoubleRecord.h"
#include "PvDoPolyline2dLongRecord.h"
#include "PvDoPolyline3dRecord.h"
#include "PvDoTraitRecord.h"

// Shell records and the fill hatch record.
#include "PvDoFillHatchRecord.h"
#include "PvDoShellRecord.h"

// Software draw surfaces, gradient fill, the Qt painter renderer and the screen buffer renderer.
#include "PvGrGraRender.h"
#include "PvGrQtPainterBufferRenderer.h"
#include "PvGrQtPainterRenderer.h"

#include "CGrDrawSurface.h"

// Spatial index.
#include "PvGsExtents2d.h"
#include "PvGsExtents3d.h"
#include "TavoSpaceIndexNode.h"
#include "TavoSpaceIndexTree.h"

// Complex, simple, polyline, hatch, layout and table display objects, child containers, the
// display-object manager and degraded polyline records.
#include "PvDoComplexDisplayObject.h"
#include "PvDoDataStructure.h"
#include "PvDoHatchDisplayObject.h"
#include "PvDoLayoutDisplayObject.h"
#include "PvDoManager.h"
#include "PvDoPlineDegradeRecord.h"
#include "PvDoSimpleDisplayObject.h"
#include "PvDoTableDisplayObject.h"

// Curve, regen-draw and circle-arc records and shared block display objects.
#include "PvDoCircleArcRecord.h"
#include "PvDoCommonDisplayObject.h"
#include "PvDoCommonMan.h"
#include "PvDoCurve3dRecord.h"
#include "PvDoRegenDrawRecord.h"
#include "PvGeCurve3dForHide.h"

// Raster image and OLE records, the image raster they cache and their bounding parallelograms.
#include "PvDoOleRecord.h"
#include "PvDoRasterImageRecord.h"
#include "PvGiImageRaster.h"
#include "PvGrRect.h"

// Text records: TrueType text output records and fill paths, shape-font text degrade records.
#include "PvDoShxDegradeRecord.h"
#include "PvDoTextOutRecord.h"

// The drawing grid.
#include "TavoGrid.h"

// Print renderer and plot drivers, renderer decorators, the screen-renderer adapter and the
// window-pick rectangle.
#include "ITavoPlotDriver.h"
#include "ITavoScreenRenderer.h"
#include "PvGrAlphaFillRectRenderer.h"
#include "PvGrPrintRenderer.h"
#include "PvGrRendererDecorator.h"
#include "PvGrScreenRenderer.h"
#include "PvGsEntitiesRefrshHelper.h"

// TrueType fonts.
#include "KtTrueTypeFont.h"
#include "KtTrueTypeFontFT.h"

// The world draw that turns drawables into display records: its drawing context, plot
// style table, traits and the box classifier of its clip levels.
#include "KtPsPlotStyleTable.h"
#include "PvGiContextImpl.h"
#include "PvGiLinetypeEngineImpl.h"
#include "PvGiPatternHatchRegenEngine.h"
#include "PvGiSpatialFilter.h"
#include "PvGiViewport.h"
#include "PvGiWorldDrawBase.h"

// Text encoding, special symbols and scope guards.
#include "PvGiTextEncoding.h"

#include "CAutoSaveLineType.h"
#include "CRendererStatusAutoRestore.h"

// Text output helpers.
#include "PvGiTextOutput.h"

// Polyline access interface, adapters and actions.
#include "PvGiPlineHelper.h"
#include "PvGiPolyline.h"
#include "PvGiPolylineAction.h"

// Hatch regeneration engines and boundary sampling.
#include "PvGiFillHatchRegenEngine.h"
#include "PvGiHatchRegenEngine.h"

// Polygon tessellation into convex pieces.
#include "PvGeTess.h"

// Linetype pattern walker, engine and segment takers.
#include "KtGiLinetypeApplier.h"
#include "PvGiLinetypeSegTaker.h"

// Pattern hatches and their world draws.
#include "PvGiWorldDrawImplForHatchEvaluate.h"
#include "PvGiWorldDrawImplForHide.h"

// The world draw keeping true circles and arcs.
#include "PvGiWorldDrawImplForDirect.h"

// Fast world draw and the world draws that paint through a renderer.
#include "PvGiFastWorldDraw.h"
#include "PvGiRenderWorldDraw.h"

// The caret line of a view.
#include "PvGsCaretLine.h"

// Display systems of database views.
#include "PvGsDbViewDcs.h"

// View parameters as records: undo and the saved-view history.
#include "TavoViewParam.h"
