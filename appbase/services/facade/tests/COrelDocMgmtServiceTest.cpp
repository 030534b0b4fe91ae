// The document management service: the walk of a document template's documents and of a
// document's views.

#include "COrelDocMgmtService.h"

#include "KtDbDatabase.h"
#include "PvTestDocShell.h"
#include "TavoRtCodes.h"

#include <gtest/gtest.h>

namespace {

// A drawing document with two views; a position is one past the index.
class TwoViewDoc : public PvTestDwgDoc
{
public:
    TavoShellPosition GetFirstViewPosition() const override { return positionOf(0); }

    CTavoDwgView *GetNextView(TavoShellPosition &position) const override
    {
        const std::size_t index = reinterpret_cast<std::size_t>(position) - 1;
        if (!position || index >= 2) {
            position = nullptr;
            return nullptr;
        }
        position = index + 1 < 2 ? positionOf(index + 1) : nullptr;
        return views[index].get();
    }

    std::unique_ptr<PvTestDwgView> views[2] = {std::make_unique<PvTestDwgView>(this),
                                               std::make_unique<PvTestDwgView>(this)};

private:
    static TavoShellPosition positionOf(std::size_t index)
    {
        return reinterpret_cast<TavoShellPosition>(index + 1);
    }
};

class COrelDocMgmtServiceTest : public ::testing::Test
{
protected:
    PvTestAppShell shell;
    COrelDocMgmtService service{GetTavoAppInternal()};
};

} // namespace

TEST_F(COrelDocMgmtServiceTest, FindsNoDocumentWithoutATemplate)
{
    KtDbDatabase db(false, true);
    shell.addDocument()->SetDatabase(&db);
    EXPECT_EQ(service.application(), &shell);
    EXPECT_EQ(service.docTemplate(), nullptr);
    EXPECT_EQ(service.document(&db), nullptr);
    EXPECT_EQ(service.getFirstDocPosition(), nullptr);
    void *position = reinterpret_cast<void *>(1);
    EXPECT_EQ(service.getNextDoc(position), nullptr);
    EXPECT_EQ(position, reinterpret_cast<void *>(1));
    EXPECT_EQ(service.cacheLISPVariablesAndDefuns(nullptr, nullptr), RTNORM);
    EXPECT_EQ(service.restoreLISPVariablesAndDefuns(nullptr), RTNORM);
    EXPECT_EQ(service.removeAllExceptRAZDefuns(), RTNORM);
}

TEST_F(COrelDocMgmtServiceTest, WalksTheTemplatesDocuments)
{
    KtDbDatabase first(false, true);
    KtDbDatabase second(false, true);
    KtDbDatabase other(false, true);
    PvTestDwgDoc *a = shell.addDocument();
    a->SetDatabase(&first);
    PvTestDwgDoc *b = shell.addDocument();
    b->SetDatabase(&second);
    service.setDocTemplate(shell.GetTavoDocTemplate());

    EXPECT_EQ(service.document(&second), b->document());
    EXPECT_EQ(service.document(&first), a->document());
    EXPECT_EQ(service.document(&other), nullptr);
    EXPECT_EQ(service.document(nullptr), nullptr);

    std::vector<KtApDocument *> walked;
    for (void *position = service.getFirstDocPosition(); position;)
        walked.push_back(service.getNextDoc(position));
    EXPECT_EQ(walked, (std::vector<KtApDocument *>{a->document(), b->document()}));
    void *end = nullptr;
    EXPECT_EQ(service.getNextDoc(end), nullptr);
}

TEST_F(COrelDocMgmtServiceTest, WalksADocumentsViews)
{
    shell.docTemplate.docs.push_back(std::make_unique<TwoViewDoc>());
    auto *doc = static_cast<TwoViewDoc *>(shell.docTemplate.docs.back().get());

    std::vector<CTavoDwgView *> walked;
    for (void *position = service.getFirstDocInstancePosition(doc->document()); position;)
        walked.push_back(service.getNextDocInstance(doc->document(), position));
    EXPECT_EQ(walked, (std::vector<CTavoDwgView *>{doc->views[0].get(), doc->views[1].get()}));

    void *position = nullptr;
    EXPECT_EQ(service.getNextDocInstance(doc->document(), position), nullptr);
    // Without a document there is no shell document to ask.
    EXPECT_EQ(service.getFirstDocInstancePosition(nullptr), nullptr);
    position = service.getFirstDocInstancePosition(doc->document());
    EXPECT_EQ(service.getNextDocInstance(nullptr, position), nullptr);
}
