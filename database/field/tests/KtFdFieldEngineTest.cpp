// The field engine: registration and lookup order of evaluator loaders, the inert bulk
// evaluation, and the result object fields hand to evaluators.

#include "KtFdFieldEngine.h"

#include "KtDbFieldImp.h"
#include "PvEntityTestSupport.h"
#include "TavoMemory.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace {

// A loader that answers the one id it knows with its evaluator and, for findEvaluator, stores
// its own id text when it answers and null when it does not.
class PvTestLoader : public KtFdFieldEvaluatorLoader
{
public:
    // answersFind steers findEvaluator alone. getEvaluator still answers a matching id when it is
    // false, so one loader can win a lookup by id and pass in a search by field.
    PvTestLoader(const wchar_t *id, bool answersFind)
        : KtFdFieldEvaluatorLoader(nullptr), m_id(id), m_answersFind(answersFind)
    {}

    KtFdFieldEvaluator *getEvaluator(const wchar_t *evaluatorId) override
    {
        // Counted before the answer is decided, so a loader that was asked and passed is counted
        // too. Zero therefore means that the engine did not reach this loader.
        ++asked;
        // The null test has to come first, because comparing a std::wstring with a null pointer is
        // undefined behaviour.
        return evaluatorId && m_id == evaluatorId ? &evaluator : nullptr;
    }

    KtFdFieldEvaluator *findEvaluator(KtDbField *, wchar_t *&evaluatorId) override
    {
        ++asked;
        // Overwritten without being freed, so the caller must not pass in a pointer to a buffer it
        // still owns.
        evaluatorId = nullptr;
        if (!m_answersFind)
            return nullptr;
        (void)ktutNewString(m_id.c_str(), evaluatorId);
        // The id text is a fresh copy from ktutNewString, which the caller releases with
        // ktutDelBuffer.
        return &evaluator;
    }

    KtFdFieldEvaluator evaluator;
    int asked = 0;

private:
    std::wstring m_id;
    bool m_answersFind;
};

// Registers loaders for one test and takes them off the process-wide engine afterwards.
class KtFdFieldEngineTest : public ::testing::Test
{
protected:
    void SetUp() override { pvEntityStartRuntime(); }

    // The engine holds plain pointers to loaders that are members of the fixture, so they must
    // come off before the fixture is destroyed. Unregistering a loader that is not registered
    // returns eOk, so a test may leave any subset of the three registered.
    void TearDown() override
    {
        for (PvTestLoader *loader : {&a, &b, &c})
            (void)engine->unregisterEvaluatorLoader(loader);
    }

    // This initializer runs while the fixture is constructed, before SetUp, so fetching the engine
    // must not rely on what SetUp does.
    KtFdFieldEngine *engine = ktdbGetFieldEngine();
    // a and b know the same id, so registration order alone decides which one answers for it.
    PvTestLoader a{L"Shared", false};
    PvTestLoader b{L"Shared", true};
    PvTestLoader c{L"Other", true};
};

} // namespace

TEST_F(KtFdFieldEngineTest, RegistersEachLoaderOnceAndKeepsTheOrderOnRemoval)
{
    // The counts below build on an empty engine, so a loader left behind by another test stops
    // this one here.
    ASSERT_EQ(engine->evaluatorLoaderCount(), 0);
    EXPECT_EQ(engine->registerEvaluatorLoader(&a), Tavo::eOk);
    // Registering the same pointer twice reports success but adds no second entry.
    EXPECT_EQ(engine->registerEvaluatorLoader(&a), Tavo::eOk);
    EXPECT_EQ(engine->evaluatorLoaderCount(), 1);
    EXPECT_EQ(engine->unregisterEvaluatorLoader(&b), Tavo::eOk);
    EXPECT_EQ(engine->evaluatorLoaderCount(), 1);

    (void)engine->registerEvaluatorLoader(&b);
    (void)engine->registerEvaluatorLoader(&c);
    (void)engine->unregisterEvaluatorLoader(&b);
    EXPECT_EQ(engine->evaluatorLoaderCount(), 2);
    EXPECT_EQ(engine->getEvaluatorLoader(0), &a);
    // Removing b closes the gap: c moves from index 2 to 1, and index 2 is now one past the end,
    // which gives null just as -1 does.
    EXPECT_EQ(engine->getEvaluatorLoader(1), &c);
    EXPECT_EQ(engine->getEvaluatorLoader(2), nullptr);
    EXPECT_EQ(engine->getEvaluatorLoader(-1), nullptr);
}

TEST_F(KtFdFieldEngineTest, TheFirstRegisteredLoaderThatAnswersWins)
{
    wchar_t *id = nullptr;
    EXPECT_EQ(engine->getEvaluator(L"Shared"), nullptr);
    EXPECT_EQ(engine->findEvaluator(nullptr, id), nullptr);

    (void)engine->registerEvaluatorLoader(&a);
    (void)engine->registerEvaluatorLoader(&b);
    (void)engine->registerEvaluatorLoader(&c);
    EXPECT_EQ(engine->getEvaluator(L"Shared"), &a.evaluator);
    // a answered first, so the search stopped before b.
    EXPECT_EQ(b.asked, 0);
    EXPECT_EQ(engine->getEvaluator(L"Other"), &c.evaluator);
    EXPECT_EQ(engine->getEvaluator(L"None"), nullptr);

    // a stores null and passes; b answers with its id; c is not asked.
    const int askedOfC = c.asked;
    EXPECT_EQ(engine->findEvaluator(nullptr, id), &b.evaluator);
    // The lookups of "Other" and "None" have already raised c's count, so it is compared with a
    // snapshot and not with zero.
    EXPECT_EQ(c.asked, askedOfC);
    ASSERT_NE(id, nullptr);
    EXPECT_STREQ(id, L"Shared");
    void *buffer = id;
    ktutDelBuffer(buffer);
}

TEST_F(KtFdFieldEngineTest, BaseInterfacesAnswerThatNothingIsThere)
{
    KtFdFieldEvaluatorLoader loader;
    // A non-null start value that is never dereferenced. The null afterwards proves that the base
    // method writes the parameter and does not just leave it alone.
    wchar_t *id = reinterpret_cast<wchar_t *>(&loader);
    EXPECT_EQ(loader.getEvaluator(L"AcVar"), nullptr);
    EXPECT_EQ(loader.findEvaluator(nullptr, id), nullptr);
    EXPECT_EQ(id, nullptr);

    KtFdFieldEvaluator evaluator;
    wchar_t *text = nullptr;
    EXPECT_EQ(evaluator.evaluatorId(), nullptr);
    EXPECT_EQ(evaluator.initialize(nullptr), Tavo::eInetNotImplemented);
    EXPECT_EQ(evaluator.compile(nullptr, nullptr, nullptr), Tavo::eInetNotImplemented);
    EXPECT_EQ(evaluator.evaluate(nullptr, 0, nullptr, nullptr), Tavo::eInetNotImplemented);
    EXPECT_EQ(evaluator.format(nullptr, text), Tavo::eInetNotImplemented);

    KtFdFieldResult base;
    const KtValue five(5);
    // The base result refuses with eNotImplementedYet, while the base evaluator above uses
    // eInetNotImplemented. Callers that test for one code will not catch the other.
    EXPECT_EQ(base.setFieldValue(&five), Tavo::eNotImplementedYet);
    EXPECT_EQ(base.setEvaluationStatus(2, 0, L""), Tavo::eNotImplementedYet);

    KtFdFieldResultImp result;
    EXPECT_EQ(result.m_status, KtDbField::kNotYetEvaluated);
    EXPECT_EQ(result.setFieldValue(&five), Tavo::eOk);
    EXPECT_EQ(result.m_value.dataType(), KtValue::kLong);
    // A null value is accepted and clears the stored 5, so the type falls back to kUnknown.
    EXPECT_EQ(result.setFieldValue(nullptr), Tavo::eOk);
    EXPECT_EQ(result.m_value.dataType(), KtValue::kUnknown);
    EXPECT_EQ(result.setEvaluationStatus(8, 3, L"bad"), Tavo::eOk);
    EXPECT_EQ(result.m_status, 8);
    EXPECT_EQ(result.m_errorCode, 3);
    EXPECT_STREQ(result.m_errorMessage.kwszPtr(), L"bad");
}

TEST_F(KtFdFieldEngineTest, BulkEvaluationAndFieldDetectionAreInert)
{
    // Start values that differ from zero and from each other, so a counter that gets reset or
    // swapped shows in the checks after the four calls.
    int found = 7;
    int evaluated = 9;
    const KtDbObjectId id;
    KtArray<KtDbObjectId> ids;
    ids.append(id);
    EXPECT_EQ(
            ktdbEvaluateFields(id, 1, L"AcVar", nullptr, KtFd::kEvalRecursive, &found, &evaluated),
            Tavo::eNotImplementedYet);
    EXPECT_EQ(ktdbEvaluateFields(id, 1, ids, L"AcVar", nullptr, KtFd::kEvalRecursive, &found,
                                 &evaluated),
              Tavo::eNotImplementedYet);
    EXPECT_EQ(
            ktdbEvaluateFields(ids, 1, L"AcVar", nullptr, KtFd::kEvalRecursive, &found, &evaluated),
            Tavo::eNotImplementedYet);
    EXPECT_EQ(ktdbEvaluateFields(ids, 1, ids, L"AcVar", nullptr, KtFd::kEvalRecursive, &found,
                                 &evaluated),
              Tavo::eNotImplementedYet);
    EXPECT_EQ(found, 7);
    EXPECT_EQ(evaluated, 9);

    // The text carries both markers reported below and still counts as having no fields.
    EXPECT_FALSE(ktdbHasFields(L"%<\\AcVar Filename>%"));
    const wchar_t *prefix = nullptr;
    const wchar_t *suffix = nullptr;
    EXPECT_TRUE(ktdbGetFieldMarkers(prefix, suffix));
    EXPECT_STREQ(prefix, L"%<");
    EXPECT_STREQ(suffix, L">%");
}

TEST_F(KtFdFieldEngineTest, TheEngineAndFieldValuesAreRuntimeClasses)
{
    // Runtime classes are found by their registered names, which begin with "Ac" where the C++
    // names begin with "Kt".
    EXPECT_EQ(ktdbGetFieldEngine()->isA(), ktrxFindClass(L"AcFdFieldEngine"));
    for (const wchar_t *name : {L"AcFdFieldEvaluator", L"AcFdFieldEvaluatorLoader",
                                L"AcFdFieldResult", L"AcFdFieldValue"}) {
        // Narrows the name one character at a time, which loses nothing for ASCII names like
        // these.
        SCOPED_TRACE(std::string(name, name + std::wcslen(name)));
        EXPECT_NE(ktrxFindClass(name), nullptr);
    }
    const KtFdFieldValue value(2.5);
    EXPECT_TRUE(ktrxIsKindOf(&value, KtValue::desc()));
    EXPECT_EQ(value.dataType(), KtValue::kDouble);
}
