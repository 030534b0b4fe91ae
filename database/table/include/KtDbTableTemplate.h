#pragma once

// A table kept as the template of a table style.

#include "KtDbTableContent.h"

class KtDbTable;
class KtDbTableTemplateImp;

namespace KtDb {
enum TableCopyOption : int;
}

/// Table content registered as a class of its own, so that the templates stored in drawings are
/// read, kept and written. Capturing a template from a table and making a table from one are not
/// provided.
class PVDATABASE_EXPORT KtDbTableTemplate : public KtDbTableContent
{
    KTRX_DECLARE_CLASS(KtDbTableTemplate)
public:
    /// The same registration with an application-name callback.
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

    /// Binds a new implementation: an empty table content.
    KtDbTableTemplate();
    /// The same empty template; the table and the option are not used.
    KtDbTableTemplate(const KtDbTable *table, KtDb::TableCopyOption option);
    ~KtDbTableTemplate() override;

    /// eNotImplementedYet; nothing changes.
    virtual Tavo::ErrorStatus capture(const KtDbTable *table, KtDb::TableCopyOption option);
    /// eNotImplementedYet; table is left as it was.
    virtual Tavo::ErrorStatus createTable(KtDbTable *&table, KtDb::TableCopyOption option);

    // ---- filing ----
    /// The table content's fields; a template has none of its own.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    /// The table content's groups, then 100 "AcDbTableTemplate".
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

private:
    KtDbTableTemplateImp *imp() const;
};

/// A new, empty table template; the caller owns it.
PVDATABASE_EXPORT KtDbTableTemplate *makeKtDbTableTemplate();
