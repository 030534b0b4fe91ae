// Saving a drawing: the helpers of QSAVE, SAVE and SAVEAS.
#pragma once

#include "PvAppBaseExport.h"

class KtDbDatabase;

/// One save of one database (null: the working database), made on the caller's stack;
/// doSaveFile is called once. Nothing is written yet: doSaveFile answers false.
class PVAPPBASE_EXPORT TavoSaveFileBaseHelper
{
public:
    explicit TavoSaveFileBaseHelper(KtDbDatabase *db = nullptr);
    virtual ~TavoSaveFileBaseHelper();
    TavoSaveFileBaseHelper(const TavoSaveFileBaseHelper &) = delete;
    TavoSaveFileBaseHelper &operator=(const TavoSaveFileBaseHelper &) = delete;

    /// The whole save; whether the drawing was saved.
    virtual bool doSaveFile();

    KtDbDatabase *database() const { return m_pDatabase; }

private:
    KtDbDatabase *m_pDatabase;
};

/// QSAVE: saves a named drawing under its name.
class PVAPPBASE_EXPORT TavoQSaveFileHelper : public TavoSaveFileBaseHelper
{
public:
    using TavoSaveFileBaseHelper::TavoSaveFileBaseHelper;
};

/// SAVE: asks for the name and format and saves.
class PVAPPBASE_EXPORT TavoSaveFileHelper : public TavoSaveFileBaseHelper
{
public:
    using TavoSaveFileBaseHelper::TavoSaveFileBaseHelper;
};

/// SAVEAS: saves under a new name and goes on with it.
class PVAPPBASE_EXPORT TavoSaveAsFileHelper : public TavoSaveFileBaseHelper
{
public:
    using TavoSaveFileBaseHelper::TavoSaveFileBaseHelper;
};
