#include "KtEditorImp.h"

#include "PvEditorRecorder.h"

#include <gtest/gtest.h>

namespace {

/// Removes a second reactor while it hears a notification.
class PvRemovingReactor : public KtEditorReactor
{
public:
    void sysVarWillChange(const wchar_t *) override
    {
        ++heard;
        if (other)
            KtEditorImp::getKtEditorObj()->removeReactor(other);
    }

    KtEditorReactor *other = nullptr;
    int heard = 0;
};

} // namespace

TEST(KtEditorImp, SendsBothNotificationsToEveryReactorInOrder)
{
    PvTestEditorScope scope;
    KtEditorImp *editor = scope.editor();
    ASSERT_NE(editor, nullptr);

    const int before = editor->reactorCount();
    {
        PvEditorRecorder first;
        PvEditorRecorder second;
        editor->addReactor(&first); // a second registration changes nothing
        editor->addReactor(nullptr);
        EXPECT_EQ(editor->reactorCount(), before + 2);

        editor->fire_sysVarWillChange(L"ANGDIR");
        editor->fire_sysVarChanged(L"ANGDIR", true);
        editor->fire_sysVarChanged(L"LUNITS", false);
        const std::vector<std::wstring> expected = {L"will:ANGDIR", L"changed:ANGDIR:1",
                                                    L"changed:LUNITS:0"};
        EXPECT_EQ(first.events, expected);
        EXPECT_EQ(second.events, expected);
    }
    EXPECT_EQ(editor->reactorCount(), before);
}

TEST(KtEditorImp, AReactorRemovedDuringANotificationHearsNoMoreOfIt)
{
    PvTestEditorScope scope;
    KtEditorImp *editor = scope.editor();
    PvRemovingReactor remover;
    editor->addReactor(&remover);
    PvEditorRecorder removed; // registered after the remover, so it would be heard second
    remover.other = &removed;
    editor->fire_sysVarWillChange(L"CLAYER");
    EXPECT_EQ(remover.heard, 1);
    EXPECT_TRUE(removed.events.empty());
    editor->removeReactor(&remover);
}
