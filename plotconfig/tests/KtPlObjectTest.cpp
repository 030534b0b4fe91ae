#include "KtPlObject.h"

#include "KtPlObjectImp.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"

#include <gtest/gtest.h>

TEST(KtPlObject, RegistersBelowTheRootClass)
{
    if (!ktrxSysRegistry())
        InitializeKtRxSystem();
    KtRxClass *cls = KtPlObject::rxInit();
    ASSERT_NE(cls, nullptr);
    ktrxBuildClassHierarchy();
    EXPECT_EQ(KtPlObject::rxInit(), cls); // a second call answers the class already registered
    EXPECT_EQ(ktrxFindClass(L"AcPlObject"), cls);
    EXPECT_EQ(KtPlObject::desc(), cls);
    ASSERT_NE(cls->myParent(), nullptr);
    EXPECT_STREQ(cls->myParent()->name(), L"VuRuVuvuvu");

    KtPlObject object;
    EXPECT_EQ(object.isA(), cls);
}

TEST(KtPlObject, OwnsItsImplementationObject)
{
    KtPlObject object;
    KtPlObjectImp *imp = KtPlSystemInternals::getKtPlImpObject(&object);
    ASSERT_NE(imp, nullptr);
    EXPECT_EQ(imp->owner(), &object);
    EXPECT_EQ(KtPlSystemInternals::getConstKtPlImpObject(&object), imp);
    EXPECT_EQ(KtPlSystemInternals::getKtPlImpObject(nullptr), nullptr);
    EXPECT_EQ(KtPlSystemInternals::getConstKtPlImpObject(nullptr), nullptr);

    // A null implementation object keeps the old one; a new one replaces it, and the caller
    // then owns the old one.
    KtPlSystemInternals::setKtPlImpObject(&object, nullptr);
    EXPECT_EQ(KtPlSystemInternals::getKtPlImpObject(&object), imp);
    KtPlObjectImp *other = new KtPlObjectImp;
    EXPECT_EQ(other->owner(), nullptr);
    KtPlSystemInternals::setKtPlImpObject(&object, other);
    EXPECT_EQ(KtPlSystemInternals::getKtPlImpObject(&object), other);
    KtPlSystemInternals::setKtPlImpObject(nullptr, imp); // no object: nothing happens
    delete imp;
}
