// The fixed classes of the DWG format and their registration.

#include "KtDbPredefinedClasses.h"

#include "KtDb2LineAngularDimension.h"
#include "KtDb2dPolyline.h"
#include "KtDb2dVertex.h"
#include "KtDb3PointAngularDimension.h"
#include "KtDb3dPolyline.h"
#include "KtDb3dPolylineVertex.h"
#include "KtDb3dSolid.h"
#include "KtDbAlignedDimension.h"
#include "KtDbArc.h"
#include "KtDbAttribute.h"
#include "KtDbAttributeDefinition.h"
#include "KtDbBlockBegin.h"
#include "KtDbBlockEnd.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbBody.h"
#include "KtDbCircle.h"
#include "KtDbCurve.h"
#include "KtDbDiametricDimension.h"
#include "KtDbDictionary.h"
#include "KtDbDimStyleTable.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbEllipse.h"
#include "KtDbEntity.h"
#include "KtDbFace.h"
#include "KtDbFaceRecord.h"
#include "KtDbFcf.h"
#include "KtDbGroup.h"
#include "KtDbHatch.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLayout.h"
#include "KtDbLeader.h"
#include "KtDbLine.h"
#include "KtDbLinetypeTable.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbLongTransaction.h"
#include "KtDbMInsertBlock.h"
#include "KtDbMText.h"
#include "KtDbMline.h"
#include "KtDbMlineStyle.h"
#include "KtDbObject.h"
#include "KtDbOle2Frame.h"
#include "KtDbOleFrame.h"
#include "KtDbOrdinateDimension.h"
#include "KtDbPlaceHolder.h"
#include "KtDbPoint.h"
#include "KtDbPolyFaceMesh.h"
#include "KtDbPolyFaceMeshVertex.h"
#include "KtDbPolygonMesh.h"
#include "KtDbPolygonMeshVertex.h"
#include "KtDbPolyline.h"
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
#include "KtDbSpline.h"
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
#include "KtDbViewTable.h"
#include "KtDbViewTableRecord.h"
#include "KtDbViewport.h"
#include "KtDbViewportTable.h"
#include "KtDbViewportTableRecord.h"
#include "KtDbXline.h"
#include "KtDbXrecord.h"
#include "KtRxClass.h"
#include "PvDatabaseApp.h"

namespace {

const KtDbPredefinedClass kPredefinedClasses[] = {
        {1, &KtDbText::desc},
        {2, &KtDbAttribute::desc},
        {3, &KtDbAttributeDefinition::desc},
        {4, &KtDbBlockBegin::desc},
        {5, &KtDbBlockEnd::desc},
        {6, &KtDbSequenceEnd::desc},
        {7, &KtDbBlockReference::desc},
        {8, &KtDbMInsertBlock::desc},
        {10, &KtDb2dVertex::desc},
        {11, &KtDb3dPolylineVertex::desc},
        {12, &KtDbPolygonMeshVertex::desc},
        {13, &KtDbPolyFaceMeshVertex::desc},
        {14, &KtDbFaceRecord::desc},
        {15, &KtDb2dPolyline::desc},
        {16, &KtDb3dPolyline::desc},
        {17, &KtDbArc::desc},
        {18, &KtDbCircle::desc},
        {19, &KtDbLine::desc},
        {20, &KtDbOrdinateDimension::desc},
        {21, &KtDbRotatedDimension::desc},
        {22, &KtDbAlignedDimension::desc},
        {23, &KtDb3PointAngularDimension::desc},
        {24, &KtDb2LineAngularDimension::desc},
        {25, &KtDbRadialDimension::desc},
        {26, &KtDbDiametricDimension::desc},
        {27, &KtDbPoint::desc},
        {28, &KtDbFace::desc},
        {29, &KtDbPolyFaceMesh::desc},
        {30, &KtDbPolygonMesh::desc},
        {31, &KtDbSolid::desc},
        {32, &KtDbTrace::desc},
        {33, &KtDbShape::desc},
        {34, &KtDbViewport::desc},
        {35, &KtDbEllipse::desc},
        {36, &KtDbSpline::desc},
        {37, &KtDbRegion::desc},
        {38, &KtDb3dSolid::desc},
        {39, &KtDbBody::desc},
        {40, &KtDbRay::desc},
        {41, &KtDbXline::desc},
        {42, &KtDbDictionary::desc},
        {43, &KtDbOleFrame::desc},
        {44, &KtDbMText::desc},
        {45, &KtDbLeader::desc},
        {46, &KtDbFcf::desc},
        {47, &KtDbMline::desc},
        {48, &KtDbBlockTable::desc},
        {49, &KtDbBlockTableRecord::desc},
        {50, &KtDbLayerTable::desc},
        {51, &KtDbLayerTableRecord::desc},
        {52, &KtDbTextStyleTable::desc},
        {53, &KtDbTextStyleTableRecord::desc},
        {56, &KtDbLinetypeTable::desc},
        {57, &KtDbLinetypeTableRecord::desc},
        {60, &KtDbViewTable::desc},
        {61, &KtDbViewTableRecord::desc},
        {62, &KtDbUCSTable::desc},
        {63, &KtDbUCSTableRecord::desc},
        {64, &KtDbViewportTable::desc},
        {65, &KtDbViewportTableRecord::desc},
        {66, &KtDbRegAppTable::desc},
        {67, &KtDbRegAppTableRecord::desc},
        {68, &KtDbDimStyleTable::desc},
        {69, &KtDbDimStyleTableRecord::desc},
        {70, &KtDbVXTable::desc},
        {71, &KtDbVXTableRecord::desc},
        {72, &KtDbGroup::desc},
        {73, &KtDbMlineStyle::desc},
        {74, &KtDbOle2Frame::desc},
        {76, &KtDbLongTransaction::desc},
        {77, &KtDbPolyline::desc},
        {78, &KtDbHatch::desc},
        {79, &KtDbXrecord::desc},
        {80, &KtDbPlaceHolder::desc},
        {81, &KtDbVbaProject::desc},
        {82, &KtDbLayout::desc},
        {200, &KtDbObject::desc},
        {201, &KtDbEntity::desc},
        {202, &KtDbCurve::desc},
        {498, &KtDbUndeadEntity::desc},
        {499, &KtDbUndeadObject::desc},
};

// Classes registered for their numbers and names whose own fields are not filed yet: reading
// one would keep only the common fields and lose the rest of its record.
KtRxClass *(*const kFilingPending[])() = {
        // Its filing answers eNotImplementedYet: the record is kept whole.
        &KtDbOleFrame::desc,
        &KtDbLongTransaction::desc,
};

} // namespace

const KtDbPredefinedClass *ktdbPredefinedClasses(std::size_t &count)
{
    count = sizeof(kPredefinedClasses) / sizeof(kPredefinedClasses[0]);
    return kPredefinedClasses;
}

bool pvDbClassFilingPending(const KtRxClass *cls)
{
    if (!cls)
        return false;
    for (KtRxClass *(*desc)() : kFilingPending) {
        if (desc() == cls)
            return true;
    }
    return false;
}

void ktdbRxInitPredefinedClasses()
{
    // The library starts as a program starts it: one list registers every class.
    (void)PvDatabaseApp::ktdbAppInctance()->initializeApp();
}
