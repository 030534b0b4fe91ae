// The field engine, the evaluator interfaces and the inert free functions of fields.

#include "KtFdFieldEngine.h"

#include "KtDbFieldImp.h"
#include "KtRxClass.h"

namespace {

// Finds the evaluator for a field by asking registered loaders in the order they were registered;
// the first that returns one wins. One static engine serves all callers, and the engine and loader
// classes forward to implementation objects that they own. The evaluator and result base classes
// answer with "not implemented" codes, while KtFdFieldResultImp really stores a value and a
// status. KtFdFieldValue adds constructors over KtValue, and the free functions at the end give
// fixed answers.
KtRxObject *makeKtFdFieldEngine()
{
    return new KtFdFieldEngine;
}

KtRxObject *makeKtFdFieldValue()
{
    return new KtFdFieldValue;
}

} // namespace

// The engine and the value class name a maker function, so they can be created through their class
// descriptors. The evaluator, loader and result classes pass null there and cannot.
KTRX_DEFINE_CLASS(KtFdFieldEngine, KtRxObject, L"AcFdFieldEngine", L"VuRuVuvuvu", 0, 0, 0,
                  makeKtFdFieldEngine, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtFdFieldEvaluator, KtRxObject, L"AcFdFieldEvaluator", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtFdFieldEvaluatorLoader, KtRxObject, L"AcFdFieldEvaluatorLoader", L"VuRuVuvuvu",
                  0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtFdFieldResult, KtRxObject, L"AcFdFieldResult", L"VuRuVuvuvu", 0, 0, 0, nullptr,
                  nullptr, nullptr)
KTRX_DEFINE_CLASS(KtFdFieldValue, KtValue, L"AcFdFieldValue", L"KtValue", 0, 0, 0,
                  makeKtFdFieldValue, nullptr, nullptr)

// Built as the library is loaded: plug-in modules may register loaders before any database
// exists.
KtFdFieldEngine KtFdFieldEngineImp::m_gFieldEngine;

// ---- The engine ---------------------------------------------------------------------------------

KtFdFieldEngineImp::KtFdFieldEngineImp(KtFdFieldEngine *facade) : m_pFacade(facade) {}

// Deletes no loader: the engine only borrows the pointers. A loader must be unregistered before it
// is destroyed, or the next lookup calls through a dead pointer.
KtFdFieldEngineImp::~KtFdFieldEngineImp() = default;

Tavo::ErrorStatus KtFdFieldEngineImp::registerEvaluatorLoader(KtFdFieldEvaluatorLoader *loader)
{
    // A null or repeated loader is ignored and still gives eOk. Keeping null out is what lets the
    // lookup loops call each entry without a test.
    if (loader && !m_loaders.contains(loader))
        m_loaders.append(loader);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtFdFieldEngineImp::unregisterEvaluatorLoader(KtFdFieldEvaluatorLoader *loader)
{
    int index = 0;
    if (m_loaders.find(loader, index))
        m_loaders.removeAt(index);
    // Also returned for a loader that was not registered, so unregistering twice does no harm.
    // Loaders behind the removed one move down an index.
    return Tavo::eOk;
}

KtFdFieldEvaluatorLoader *KtFdFieldEngineImp::getEvaluatorLoader(int index) const
{
    if (index < 0 || index >= m_loaders.length())
        return nullptr;
    return m_loaders[index];
}

KtFdFieldEvaluator *KtFdFieldEngineImp::getEvaluator(const wchar_t *evaluatorId) const
{
    // Registration order is priority: when two loaders know the same id, the earlier one answers
    // and the later is not asked.
    for (KtFdFieldEvaluatorLoader *loader : m_loaders) {
        if (KtFdFieldEvaluator *evaluator = loader->getEvaluator(evaluatorId))
            return evaluator;
    }
    return nullptr;
}

KtFdFieldEvaluator *KtFdFieldEngineImp::findEvaluator(KtDbField *field, wchar_t *&evaluatorId) const
{
    for (KtFdFieldEvaluatorLoader *loader : m_loaders) {
        // The same evaluatorId reference goes to each loader in turn. After a null result it holds
        // whatever the loaders left there, and with no loaders it is unchanged, so use it only
        // when an evaluator came back.
        if (KtFdFieldEvaluator *evaluator = loader->findEvaluator(field, evaluatorId))
            return evaluator;
    }
    return nullptr;
}

// The implementation belongs to this object and is deleted with it.
KtFdFieldEngine::KtFdFieldEngine() : m_pImpl(new KtFdFieldEngineImp(this)) {}

KtFdFieldEngine::~KtFdFieldEngine()
{
    delete m_pImpl;
}

Tavo::ErrorStatus KtFdFieldEngine::registerEvaluatorLoader(KtFdFieldEvaluatorLoader *loader)
{
    return m_pImpl->registerEvaluatorLoader(loader);
}

Tavo::ErrorStatus KtFdFieldEngine::unregisterEvaluatorLoader(KtFdFieldEvaluatorLoader *loader)
{
    return m_pImpl->unregisterEvaluatorLoader(loader);
}

int KtFdFieldEngine::evaluatorLoaderCount() const
{
    return m_pImpl->evaluatorLoaderCount();
}

KtFdFieldEvaluatorLoader *KtFdFieldEngine::getEvaluatorLoader(int index)
{
    return m_pImpl->getEvaluatorLoader(index);
}

KtFdFieldEvaluator *KtFdFieldEngine::getEvaluator(const wchar_t *evaluatorId)
{
    return m_pImpl->getEvaluator(evaluatorId);
}

KtFdFieldEvaluator *KtFdFieldEngine::findEvaluator(KtDbField *field, wchar_t *&evaluatorId)
{
    return m_pImpl->findEvaluator(field, evaluatorId);
}

KtFdFieldEngine *ktdbGetFieldEngine()
{
    // Points to a static object: callers share it and must not delete it.
    return &KtFdFieldEngineImp::m_gFieldEngine;
}

// ---- Loaders, evaluators, results ---------------------------------------------------------------

KtFdFieldEvaluatorLoader::KtFdFieldEvaluatorLoader()
    : m_pImpl(new KtFdFieldEvaluatorLoaderImp(this))
{}

// Makes no implementation object, which is why both lookups below test m_pImpl before using it.
KtFdFieldEvaluatorLoader::KtFdFieldEvaluatorLoader(void *) {}

KtFdFieldEvaluatorLoader::~KtFdFieldEvaluatorLoader()
{
    delete m_pImpl;
}

KtFdFieldEvaluator *KtFdFieldEvaluatorLoader::getEvaluator(const wchar_t *evaluatorId)
{
    return m_pImpl ? m_pImpl->getEvaluator(evaluatorId) : nullptr;
}

KtFdFieldEvaluator *KtFdFieldEvaluatorLoader::findEvaluator(KtDbField *field, wchar_t *&evaluatorId)
{
    if (!m_pImpl) {
        // Cleared so that the caller does not read an old id next to a null evaluator.
        evaluatorId = nullptr;
        return nullptr;
    }
    return m_pImpl->findEvaluator(field, evaluatorId);
}

KtFdFieldEvaluator::KtFdFieldEvaluator() = default;

KtFdFieldEvaluator::~KtFdFieldEvaluator() = default;

const wchar_t *KtFdFieldEvaluator::evaluatorId() const
{
    // Null means that the evaluator names no id; a derived class supplies its own.
    return nullptr;
}

const wchar_t *KtFdFieldEvaluator::evaluatorId(KtDbField *)
{
    return nullptr;
}

Tavo::ErrorStatus KtFdFieldEvaluator::initialize(KtDbField *)
{
    // The answer of an evaluator that brings no step of its own. The same code comes from compile,
    // evaluate and format below.
    return Tavo::eInetNotImplemented;
}

Tavo::ErrorStatus KtFdFieldEvaluator::compile(KtDbField *, KtDbDatabase *, KtFdFieldResult *)
{
    return Tavo::eInetNotImplemented;
}

Tavo::ErrorStatus KtFdFieldEvaluator::evaluate(KtDbField *, int, KtDbDatabase *, KtFdFieldResult *)
{
    return Tavo::eInetNotImplemented;
}

Tavo::ErrorStatus KtFdFieldEvaluator::format(KtDbField *, wchar_t *&)
{
    // The output string is not touched, so the caller must set it before the call.
    return Tavo::eInetNotImplemented;
}

KtFdFieldResult::KtFdFieldResult() = default;

KtFdFieldResult::~KtFdFieldResult() = default;

Tavo::ErrorStatus KtFdFieldResult::setFieldValue(const KtValue *)
{
    // The base class stores nothing; KtFdFieldResultImp is the one that keeps what an evaluator
    // reports.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtFdFieldResult::setEvaluationStatus(int, int, const wchar_t *)
{
    return Tavo::eNotImplementedYet;
}

KtFdFieldResultImp::KtFdFieldResultImp() = default;

KtFdFieldResultImp::~KtFdFieldResultImp() = default;

Tavo::ErrorStatus KtFdFieldResultImp::setFieldValue(const KtValue *value)
{
    // The value is copied, so the caller's object may go away afterwards. Null resets the result
    // to a default KtValue.
    if (value)
        m_value = *value;
    else
        m_value = KtValue();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtFdFieldResultImp::setEvaluationStatus(int status, int errorCode,
                                                          const wchar_t *message)
{
    m_status = status;
    m_errorCode = errorCode;
    // Null is stored as an empty text, because a string member cannot be assigned from a null
    // pointer. Status and error code are kept as given, without a range check.
    m_errorMessage = message ? message : L"";
    return Tavo::eOk;
}

// ---- Field values -------------------------------------------------------------------------------

KtFdFieldValue::KtFdFieldValue() = default;

// This and the constructors below only pass their arguments to the matching KtValue constructor.
// The argument's type picks it: 1 goes to the int form and 1.0 to the double form.
KtFdFieldValue::KtFdFieldValue(KtValue::DataType type) : KtValue(type) {}

KtFdFieldValue::KtFdFieldValue(const KtFdFieldValue &value) : KtValue(value) {}

KtFdFieldValue::KtFdFieldValue(const KtValue &value) : KtValue(value) {}

KtFdFieldValue::KtFdFieldValue(const KtString &value) : KtValue(value) {}

KtFdFieldValue::KtFdFieldValue(const wchar_t *value) : KtValue(value) {}

KtFdFieldValue::KtFdFieldValue(int value) : KtValue(value) {}

KtFdFieldValue::KtFdFieldValue(double value) : KtValue(value) {}

KtFdFieldValue::KtFdFieldValue(const KtGePoint2d &value) : KtValue(value) {}

KtFdFieldValue::KtFdFieldValue(double x, double y) : KtValue(x, y) {}

KtFdFieldValue::KtFdFieldValue(const KtGePoint3d &value) : KtValue(value) {}

KtFdFieldValue::KtFdFieldValue(double x, double y, double z) : KtValue(x, y, z) {}

KtFdFieldValue::KtFdFieldValue(const KtDbObjectId &id) : KtValue(id) {}

KtFdFieldValue::KtFdFieldValue(const resbuf &value) : KtValue(value) {}

KtFdFieldValue::KtFdFieldValue(const KtDbEvalVariant &value) : KtValue(value) {}

KtFdFieldValue::KtFdFieldValue(const tagVARIANT &value) : KtValue(value) {}

KtFdFieldValue::KtFdFieldValue(const void *buffer, long bytes) : KtValue(buffer, bytes) {}

KtFdFieldValue::~KtFdFieldValue() = default;

KtFdFieldValue &KtFdFieldValue::operator=(const KtFdFieldValue &value)
{
    (void)set(value);
    // The result of set is dropped above, so a caller who must know whether the value was taken
    // calls set directly.
    return *this;
}

// ---- The free functions -------------------------------------------------------------------------

bool ktdbGetFieldMarkers(const wchar_t *&prefix, const wchar_t *&suffix)
{
    // Both point to string literals, which live as long as the library and must not be freed.
    // Together they enclose a field as %<code>%.
    prefix = L"%<";
    suffix = L">%";
    return true;
}

bool ktdbHasFields(const wchar_t *)
{
    // The text is not looked at: even one with field markers gives false.
    return false;
}

Tavo::ErrorStatus ktdbEvaluateFields(const KtDbObjectId &, int, const wchar_t *, KtDbDatabase *,
                                     KtFd::EvalFields, int *, int *)
{
    // None of the four overloads evaluates anything or writes its two integer outputs, so callers
    // must give those a value beforehand.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus ktdbEvaluateFields(const KtDbObjectId &, int, const KtArray<KtDbObjectId> &,
                                     const wchar_t *, KtDbDatabase *, KtFd::EvalFields, int *,
                                     int *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus ktdbEvaluateFields(const KtArray<KtDbObjectId> &, int, const wchar_t *,
                                     KtDbDatabase *, KtFd::EvalFields, int *, int *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus ktdbEvaluateFields(const KtArray<KtDbObjectId> &, int,
                                     const KtArray<KtDbObjectId> &, const wchar_t *, KtDbDatabase *,
                                     KtFd::EvalFields, int *, int *)
{
    return Tavo::eNotImplementedYet;
}
