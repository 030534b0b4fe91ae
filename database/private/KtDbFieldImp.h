#pragma once

// Not public: the implementation of field objects.

#include "KtArray.h"
#include "KtDb.h"
#include "KtDbField.h"
#include "KtDbImpObject.h"
#include "KtDbObjectId.h"
#include "KtFdFieldEngine.h"
#include "KtString.h"
#include "KtValue.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>

class KtDbDatabase;
class KtDbDwgFiler;
class KtDbDxfFiler;
class KtFdFieldEvaluator;

/// The data of a field and the work behind its facade. The filing operations live in the
/// field filing file; everything else beside the facade.
class PVDATABASE_EXPORT KtDbFieldImp : public KtDbImpObject
{
public:
    /// One named datum: key (unique, case-sensitive) and value.
    struct FieldValuePair
    {
        KtString m_key;
        KtValue m_value;
    };

    using FieldValuePairArray =
            KtArray<FieldValuePair, KtArrayObjectCopyReallocator<FieldValuePair>>;
    using IdArray = KtArray<KtDbObjectId>;

    explicit KtDbFieldImp(KtDbObject *facade);
    ~KtDbFieldImp() override;

    KtDbField *field() const;

    // Filing (the field filing file).
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

    Tavo::ErrorStatus subClose() override;

    // Properties.
    int state() const { return m_state; }

    int evaluationOption() const { return m_evaluationOption; }

    int filingOption() const { return m_filingOption; }

    const wchar_t *evaluatorId() const { return m_evaluatorId.kwszPtr(); }

    KtValue::DataType dataType() const;

    int childCount() const { return m_childFields.length(); }

    int evaluationStatus(int *errorCode, wchar_t **errorMessage) const;
    Tavo::ErrorStatus setEvaluationOption(int option);
    Tavo::ErrorStatus setFilingOption(int option);
    Tavo::ErrorStatus setEvaluatorId(const wchar_t *evaluatorId);
    bool isTextField() const;
    Tavo::ErrorStatus getChild(int index, KtDbField *&field, KtDb::OpenMode mode);

    bool hasEvaluatorId() const { return !m_evaluatorId.isEmpty(); }

    bool isCompiled() const { return (m_state & KtDbField::kFieldCompiled) != 0; }

    // The code.
    Tavo::ErrorStatus setFieldCode(const wchar_t *code, int flags, KtArray<KtDbField *> *children);
    Tavo::ErrorStatus getFieldCode(wchar_t *&code, int flags, KtArray<KtDbField *> *children,
                                   KtDb::OpenMode mode) const;
    /// The code in the form flags names.
    KtString fieldCodeText(int flags) const;
    /// Replaces each child placeholder of text by the child's code taken with flags; an erased
    /// child keeps its placeholder, a child that does not open empties text.
    void replaceChildCodes(KtString &text, int flags) const;
    /// The quoted text after "\f" in the code becomes the format; unchanged without both quotes.
    void initFormatString();
    /// Gives the cached value the field's format, with the drawing's precision for reals and
    /// points.
    void setDataFormat();

    // The value.
    const wchar_t *getValue() const { return m_valueText.kwszPtr(); }

    Tavo::ErrorStatus getValue(wchar_t *&text) const;
    Tavo::ErrorStatus getValue(KtValue &value) const;
    const wchar_t *getFormat();
    Tavo::ErrorStatus getFormat(wchar_t *&format);
    Tavo::ErrorStatus setFormat(const wchar_t *format);

    // Named data.
    Tavo::ErrorStatus getData(const wchar_t *key, KtValue *value) const;
    Tavo::ErrorStatus setData(const wchar_t *key, const KtValue *value);
    /// The pair of key; null when there is none.
    const FieldValuePair *findData(const wchar_t *key) const;

    // The hyperlink.
    bool hasHyperlink();
    Tavo::ErrorStatus getHyperlink(KtHyperlink &hyperlink);
    Tavo::ErrorStatus getHyperlink(wchar_t **name, wchar_t **description, wchar_t **subLocation,
                                   wchar_t **displayString, std::int32_t *flags);
    Tavo::ErrorStatus setHyperlink(const wchar_t *name, const wchar_t *description,
                                   const wchar_t *subLocation, const std::int32_t *flags);
    Tavo::ErrorStatus removeHyperlink();

    // Placing the field.
    Tavo::ErrorStatus setInObject(KtDbObject *object, const wchar_t *propName);
    Tavo::ErrorStatus postInDatabase(KtDbDatabase *db);

    // Compile, evaluation, closing.
    /// Finds the evaluator and lets it compile the code; eOk (a missing evaluator is status 4).
    Tavo::ErrorStatus compile(KtDbDatabase *db);
    Tavo::ErrorStatus evaluate(int context, KtDbDatabase *db, int *visited, int *evaluated);
    Tavo::ErrorStatus convertToTextField();

    // Erasing what the field refers to.
    Tavo::ErrorStatus eraseChildFields();
    Tavo::ErrorStatus eraseObjectsInFieldCode();
    static Tavo::ErrorStatus eraseObjects(const IdArray &ids);

    /// Whether value is the id of a live stub of db, told without reading through it.
    static bool isLiveObjectIdOf(KtDbDatabase *db, std::uint64_t value);

    // Direct access for filing, lists and tests.
    IdArray &childFields() { return m_childFields; }

    const IdArray &childFields() const { return m_childFields; }

    IdArray &codeObjects() { return m_codeObjects; }

    const IdArray &codeObjects() const { return m_codeObjects; }

    FieldValuePairArray &data() { return m_data; }

    const FieldValuePairArray &data() const { return m_data; }

    KtValue &value() { return m_value; }

    const KtValue &value() const { return m_value; }

    // The data, in filing order.
    KtString m_evaluatorId;
    KtString m_fieldCode;
    IdArray m_childFields{0, 8};
    IdArray m_codeObjects{0, 8};
    KtString m_format;
    std::int32_t m_evaluationOption = 0;
    std::int32_t m_filingOption = 0;
    std::int32_t m_state = KtDbField::kFieldCodeSet;
    std::int32_t m_evaluationStatus = KtDbField::kNotYetEvaluated;
    std::int32_t m_errorCode = 0;
    KtString m_errorMessage;
    KtValue m_value;
    KtString m_valueText;
    FieldValuePairArray m_data{0, 8};
};

/// The key of a text field's checksum datum.
constexpr const wchar_t *kFieldTextChecksumKey = L"ACFD_FIELDTEXT_CHECKSUM";
/// The evaluator id of text fields.
constexpr const wchar_t *kTextFieldEvaluatorId = L"_text";

class KtFdFieldEngine;
class KtFdFieldEvaluatorLoader;

/// The loader list behind the engine facade. The loaders are not owned.
class PVDATABASE_EXPORT KtFdFieldEngineImp : public KtRxObject
{
public:
    explicit KtFdFieldEngineImp(KtFdFieldEngine *facade);
    ~KtFdFieldEngineImp() override;

    Tavo::ErrorStatus registerEvaluatorLoader(KtFdFieldEvaluatorLoader *loader);
    Tavo::ErrorStatus unregisterEvaluatorLoader(KtFdFieldEvaluatorLoader *loader);

    int evaluatorLoaderCount() const { return m_loaders.length(); }

    KtFdFieldEvaluatorLoader *getEvaluatorLoader(int index) const;
    KtFdFieldEvaluator *getEvaluator(const wchar_t *evaluatorId) const;
    KtFdFieldEvaluator *findEvaluator(KtDbField *field, wchar_t *&evaluatorId) const;

    /// The process-wide engine, built as the library is loaded.
    static KtFdFieldEngine m_gFieldEngine;

private:
    KtArray<KtFdFieldEvaluatorLoader *> m_loaders{0, 8};
    KtFdFieldEngine *m_pFacade;
};

/// What a loader made with the default constructor answers: no evaluator.
class PVDATABASE_EXPORT KtFdFieldEvaluatorLoaderImp : public KtRxObject
{
public:
    explicit KtFdFieldEvaluatorLoaderImp(KtFdFieldEvaluatorLoader *facade) : m_pFacade(facade) {}

    KtFdFieldEvaluator *getEvaluator(const wchar_t *) { return nullptr; }

    KtFdFieldEvaluator *findEvaluator(KtDbField *, wchar_t *&evaluatorId)
    {
        evaluatorId = nullptr;
        return nullptr;
    }

private:
    KtFdFieldEvaluatorLoader *m_pFacade;
};

/// The result a field hands to its evaluator for one compile or evaluation. It starts as "not
/// yet evaluated" without error, so an evaluator that reports nothing leaves the field so.
class PVDATABASE_EXPORT KtFdFieldResultImp : public KtFdFieldResult
{
public:
    KtFdFieldResultImp();
    ~KtFdFieldResultImp() override;

    /// Copies value (null empties the held value); eOk.
    Tavo::ErrorStatus setFieldValue(const KtValue *value) override;
    /// eOk.
    Tavo::ErrorStatus setEvaluationStatus(int status, int errorCode,
                                          const wchar_t *message) override;

    KtValue m_value;
    std::int32_t m_status = KtDbField::kNotYetEvaluated;
    std::int32_t m_errorCode = 0;
    KtString m_errorMessage;
};

/// Installs the field operations the object model and the texts ask for (at library start-up)
/// and attaches the hyperlink protocol to fields; the shut-down takes both away.
PVDATABASE_EXPORT void ktdbFieldsStartUp();
PVDATABASE_EXPORT void ktdbFieldsShutDown();
