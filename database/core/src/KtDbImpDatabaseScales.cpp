// The standard annotation scales and the default visual styles, made when first needed.

#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbImpDatabase.h"

// Later: fills the scale list.
void ktdbInitializeAnnotationScales(KtDbDatabase *db)
{
    (void)db;
}

// Later: makes the style.
Tavo::ErrorStatus createVisualStyle(KtDbDictionary *dict, int type, const wchar_t *name,
                                    bool internalUseOnly)
{
    (void)dict;
    (void)type;
    (void)name;
    (void)internalUseOnly;
    return Tavo::eNotImplementedYet;
}

// Later: looks the name up.
bool checkDefVisualStyleName(const KtString &name, int &type)
{
    (void)name;
    (void)type;
    return false;
}

// Later: verifies the default styles.
void ktdbVerifyDefVisualStyles(KtDbImpDatabase *imp)
{
    (void)imp;
}

// Later: makes the scale list when missing.
KtDbObjectId KtDbImpDatabase::scaleListDictionaryId(bool createIfNotFound)
{
    (void)createIfNotFound;
    return m_pOwner->scaleListDictionaryId();
}

// Later: makes the visual styles when missing.
KtDbObjectId KtDbImpDatabase::visualStyleDictionaryId(bool createIfNotFound)
{
    (void)createIfNotFound;
    return m_pOwner->visualStyleDictionaryId();
}
