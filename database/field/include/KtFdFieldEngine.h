#pragma once

// The field engine and the evaluator interfaces of plug-in modules.

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "KtRxObject.h"
#include "KtValue.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbDatabase;
class KtDbField;
class KtFdFieldEngineImp;
class KtFdFieldEvaluator;
class KtFdFieldEvaluatorLoaderImp;
class KtFdFieldResult;

/// The options of the bulk evaluation entry points; accepted and not interpreted.
struct KtFd
{
    enum EvalFields {
        kEvalRecursive = 0x1,
    };

    /// The evaluation contexts a field's evaluation option is made of (0 to 63).
    enum EvalContext {
        kOpen = 0x1,
        kSave = 0x2,
        kPlot = 0x4,
        kEtransmit = 0x8,
        kRegen = 0x10,
        kDemand = 0x20,
    };
};

/// What a plug-in module registers with the field engine to hand out evaluators. The engine
/// keeps only the pointer: unregister a loader before destroying it.
class PVDATABASE_EXPORT KtFdFieldEvaluatorLoader : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtFdFieldEvaluatorLoader)
public:
    /// A loader whose operations answer no evaluator.
    KtFdFieldEvaluatorLoader();
    /// A loader without implementation object, for a derived loader that overrides both
    /// operations.
    explicit KtFdFieldEvaluatorLoader(void *);
    ~KtFdFieldEvaluatorLoader() override;

    KtFdFieldEvaluatorLoader(const KtFdFieldEvaluatorLoader &) = delete;
    KtFdFieldEvaluatorLoader &operator=(const KtFdFieldEvaluatorLoader &) = delete;

    /// The evaluator with that id; null when this loader has none.
    virtual KtFdFieldEvaluator *getEvaluator(const wchar_t *evaluatorId);
    /// The evaluator for field; evaluatorId receives a new id text (freed with ktutDelBuffer)
    /// or null. Null when this loader has none.
    virtual KtFdFieldEvaluator *findEvaluator(KtDbField *field, wchar_t *&evaluatorId);

protected:
    KtFdFieldEvaluatorLoaderImp *m_pImpl = nullptr;
};

/// Computes the values of fields; implemented by plug-in modules. The base answers
/// eInetNotImplemented (or null) from every operation.
class PVDATABASE_EXPORT KtFdFieldEvaluator : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtFdFieldEvaluator)
public:
    KtFdFieldEvaluator();
    ~KtFdFieldEvaluator() override;

    virtual const wchar_t *evaluatorId() const;
    /// The id this evaluator would use for field.
    virtual const wchar_t *evaluatorId(KtDbField *field);
    virtual Tavo::ErrorStatus initialize(KtDbField *field);
    virtual Tavo::ErrorStatus compile(KtDbField *field, KtDbDatabase *db, KtFdFieldResult *result);
    virtual Tavo::ErrorStatus evaluate(KtDbField *field, int context, KtDbDatabase *db,
                                       KtFdFieldResult *result);
    /// A new display text of the field's value in text (the caller frees it).
    virtual Tavo::ErrorStatus format(KtDbField *field, wchar_t *&text);
};

/// Where an evaluator reports; the base stores nothing and answers eNotImplementedYet.
class PVDATABASE_EXPORT KtFdFieldResult : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtFdFieldResult)
public:
    KtFdFieldResult();
    ~KtFdFieldResult() override;

    virtual Tavo::ErrorStatus setFieldValue(const KtValue *value);
    virtual Tavo::ErrorStatus setEvaluationStatus(int status, int errorCode = 0,
                                                  const wchar_t *message = nullptr);
};

/// A value that a field makes itself; a KtValue in every respect.
class PVDATABASE_EXPORT KtFdFieldValue : public KtValue
{
    KTRX_DECLARE_CLASS(KtFdFieldValue)
public:
    KtFdFieldValue();
    explicit KtFdFieldValue(KtValue::DataType type);
    KtFdFieldValue(const KtFdFieldValue &value);
    KtFdFieldValue(const KtValue &value);
    explicit KtFdFieldValue(const KtString &value);
    explicit KtFdFieldValue(const wchar_t *value);
    explicit KtFdFieldValue(int value);
    explicit KtFdFieldValue(double value);
    explicit KtFdFieldValue(const KtGePoint2d &value);
    KtFdFieldValue(double x, double y);
    explicit KtFdFieldValue(const KtGePoint3d &value);
    KtFdFieldValue(double x, double y, double z);
    explicit KtFdFieldValue(const KtDbObjectId &id);
    explicit KtFdFieldValue(const resbuf &value);
    explicit KtFdFieldValue(const KtDbEvalVariant &value);
    explicit KtFdFieldValue(const tagVARIANT &value);
    KtFdFieldValue(const void *buffer, long bytes);
    ~KtFdFieldValue() override;

    KtFdFieldValue &operator=(const KtFdFieldValue &value);
};

/// The process-wide engine that finds evaluators through the registered loaders, asked in
/// registration order.
class PVDATABASE_EXPORT KtFdFieldEngine : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtFdFieldEngine)
public:
    KtFdFieldEngine();
    ~KtFdFieldEngine() override;

    KtFdFieldEngine(const KtFdFieldEngine &) = delete;
    KtFdFieldEngine &operator=(const KtFdFieldEngine &) = delete;

    /// Appends loader unless it is registered already; eOk.
    Tavo::ErrorStatus registerEvaluatorLoader(KtFdFieldEvaluatorLoader *loader);
    /// Removes loader when registered; eOk.
    Tavo::ErrorStatus unregisterEvaluatorLoader(KtFdFieldEvaluatorLoader *loader);
    int evaluatorLoaderCount() const;
    /// The loader at index; null outside 0 to count - 1.
    KtFdFieldEvaluatorLoader *getEvaluatorLoader(int index);
    /// The first answer of the loaders' getEvaluator; null when none answers.
    KtFdFieldEvaluator *getEvaluator(const wchar_t *evaluatorId);
    /// The first answer of the loaders' findEvaluator; evaluatorId holds what the answering
    /// loader stored there.
    KtFdFieldEvaluator *findEvaluator(KtDbField *field, wchar_t *&evaluatorId);

private:
    KtFdFieldEngineImp *m_pImpl;
};

/// The process-wide engine.
PVDATABASE_EXPORT KtFdFieldEngine *ktdbGetFieldEngine();
/// "%<" and ">%"; true.
PVDATABASE_EXPORT bool ktdbGetFieldMarkers(const wchar_t *&prefix, const wchar_t *&suffix);
/// False for every text: no evaluator tells what a field is.
PVDATABASE_EXPORT bool ktdbHasFields(const wchar_t *text);

// Bulk evaluation: no evaluator is part of the system, so each answers eNotImplementedYet and
// leaves the counters alone.
PVDATABASE_EXPORT Tavo::ErrorStatus
ktdbEvaluateFields(const KtDbObjectId &id, int context, const wchar_t *evaluatorId = nullptr,
                   KtDbDatabase *db = nullptr, KtFd::EvalFields option = KtFd::kEvalRecursive,
                   int *foundCount = nullptr, int *evaluatedCount = nullptr);
PVDATABASE_EXPORT Tavo::ErrorStatus
ktdbEvaluateFields(const KtDbObjectId &id, int context, const KtArray<KtDbObjectId> &fieldsToEval,
                   const wchar_t *evaluatorId = nullptr, KtDbDatabase *db = nullptr,
                   KtFd::EvalFields option = KtFd::kEvalRecursive, int *foundCount = nullptr,
                   int *evaluatedCount = nullptr);
PVDATABASE_EXPORT Tavo::ErrorStatus
ktdbEvaluateFields(const KtArray<KtDbObjectId> &ids, int context,
                   const wchar_t *evaluatorId = nullptr, KtDbDatabase *db = nullptr,
                   KtFd::EvalFields option = KtFd::kEvalRecursive, int *foundCount = nullptr,
                   int *evaluatedCount = nullptr);
PVDATABASE_EXPORT Tavo::ErrorStatus
ktdbEvaluateFields(const KtArray<KtDbObjectId> &ids, int context,
                   const KtArray<KtDbObjectId> &fieldsToEval, const wchar_t *evaluatorId = nullptr,
                   KtDbDatabase *db = nullptr, KtFd::EvalFields option = KtFd::kEvalRecursive,
                   int *foundCount = nullptr, int *evaluatedCount = nullptr);
