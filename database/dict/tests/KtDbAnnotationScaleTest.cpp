// Annotation scales and viewport annotation scales: their own values, the values of the SCALE
// object they stand for, and copying.

#include "KtDbAnnotationScale.h"

#include "KtDbDatabase.h"
#include "KtDbImpAnnotationScale.h"
#include "KtDbScale.h"
#include "PvXrecTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::wstring annoTestName(const KtDbAnnotationScale &scale)
{
    KtString name(L"unchanged");
    EXPECT_EQ(scale.getName(name), Tavo::eOk);
    return name.kwszPtr() ? name.kwszPtr() : L"";
}

class AnnotationScaleTest : public PvXrecDbTest
{
protected:
    // A lasting SCALE object of the database, closed.
    KtDbObjectId addScale(const wchar_t *name, double paper, double drawing)
    {
        auto *scale = new KtDbScale;
        scale->setScaleName(name);
        (void)scale->setPaperUnits(paper);
        (void)scale->setDrawingUnits(drawing);
        (void)scale->setIsTemporaryScale(false);
        added(scale);
        const KtDbObjectId id = scale->objectId();
        (void)scale->close();
        return id;
    }
};

} // namespace

TEST_F(AnnotationScaleTest, NewScaleIsATemporaryOneToOne)
{
    KtDbAnnotationScale scale;
    bool temporary = false;
    EXPECT_EQ(scale.getIsTemporaryScale(temporary), Tavo::eOk);
    EXPECT_TRUE(temporary);
    double value = 0;
    EXPECT_EQ(scale.getScale(value), Tavo::eOk);
    EXPECT_DOUBLE_EQ(value, 1.0);
    EXPECT_EQ(annoTestName(scale), L"unchanged");
    EXPECT_EQ(scale.uniqueIdentifier(), 0);
    EXPECT_EQ(std::wstring(scale.collectionName().kwszPtr()), L"ACDB_ANNOTATIONSCALES");

    EXPECT_EQ(scale.setDrawingUnits(0), Tavo::eOk);
    value = 7;
    EXPECT_EQ(scale.getScale(value), Tavo::eOutOfMemory);
    EXPECT_DOUBLE_EQ(value, 7);
}

TEST_F(AnnotationScaleTest, ScaleObjectAnswersUntilOwnValuesAreSet)
{
    const KtDbObjectId id = addScale(L"1:4", 1, 4);
    KtDbAnnotationScale scale;
    scale.setScaleId(id);
    EXPECT_EQ(annoTestName(scale), L"1:4");
    double value = 0;
    EXPECT_EQ(scale.getScale(value), Tavo::eOk);
    EXPECT_DOUBLE_EQ(value, 0.25);
    // Own units are kept, but the SCALE object's are answered; an own name wins.
    EXPECT_EQ(scale.setDrawingUnits(9), Tavo::eOk);
    EXPECT_EQ(scale.getDrawingUnits(value), Tavo::eOk);
    EXPECT_DOUBLE_EQ(value, 4);
    scale.setName(KtString(L"quarter"));
    EXPECT_EQ(annoTestName(scale), L"quarter");
    EXPECT_TRUE(scale.matchScaleId(scale.uniqueIdentifier()));
    EXPECT_NE(scale.uniqueIdentifier(), 0);

    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(std::wstring(KtDbScale::cast(object)->scaleName()), L"1:4");
    (void)object->close();
}

TEST_F(AnnotationScaleTest, CopiesFromScalesAndScaleObjects)
{
    const KtDbObjectId id = addScale(L"1:5", 1, 5);
    KtDbAnnotationScale linked;
    linked.setScaleId(id);
    KtDbAnnotationScaleView view;
    ASSERT_EQ(view.copyFrom(&linked), Tavo::eOk);
    EXPECT_EQ(view.scaleId(), id);
    EXPECT_EQ(annoTestName(view), L"1:5");
    EXPECT_EQ(std::wstring(view.collectionName().kwszPtr()),
              L"ACDB_ANNOTATIONSCALE_VIEW_COLLECTION");
    EXPECT_TRUE(KtDbAnnotationScale::cast(&view) != nullptr);
    // The copy holds the values itself.
    EXPECT_DOUBLE_EQ(KtDbImpAnnotationScale::of(&view)->m_drawingUnits, 5);
    EXPECT_TRUE(KtDbImpAnnotationScale::of(&view)->m_isTemporary);
    EXPECT_EQ(KtDbImpAnnotationScale::of(&view)->owner(), &view);

    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
    KtDbAnnotationScale fromObject;
    EXPECT_EQ(fromObject.copyFrom(object), Tavo::eOk);
    EXPECT_EQ(annoTestName(fromObject), L"1:5");
    EXPECT_TRUE(fromObject.scaleId().isNull());
    EXPECT_EQ(fromObject.copyFrom(nullptr), Tavo::eInvalidInput);
    EXPECT_EQ(linked.copyFrom(db), Tavo::eInvalidInput);
    (void)object->close();
}
