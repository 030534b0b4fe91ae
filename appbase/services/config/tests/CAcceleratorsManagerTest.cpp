/*
 * Walks one accelerator list through adding, finding, changing and deleting entries, with the file
 * and table calls at the end. The list owns what is added, so the test allocates entries with new
 * and never deletes them itself.
 */
#include "CAcceleratorsManager.h"

#include "TavoRtCodes.h"

#include <gtest/gtest.h>

TEST(CAcceleratorsManager, OwnsItsListAndFindsByFlagsAndKey)
{
    CAcceleratorsManager manager(L"Keys");
    EXPECT_FALSE(manager.isModified());
    EXPECT_EQ(manager.hAccel(), nullptr);
    // A null entry is ignored and does not mark the list as modified.
    manager.addItem(nullptr);
    EXPECT_FALSE(manager.isModified());

    auto *copy = new CAccelerator(0x09, 'C', L"COPYCLIP");
    auto *paste = new CAccelerator(0x09, 'V', L"PASTECLIP");
    auto *line = new CAccelerator(0x01, 'L', nullptr);
    for (CAccelerator *accelerator : {copy, paste, line})
        manager.addItem(accelerator);
    EXPECT_TRUE(manager.isModified());
    // Taken over once: the list would free a second entry of it again.
    manager.addItem(paste);
    ASSERT_EQ(manager.acceleratorCount(), 3);
    EXPECT_EQ(manager.find(0x09, 'V'), paste);
    EXPECT_EQ(manager.find(0x09, 'L'), nullptr);
    EXPECT_EQ(manager.find(0x01, 'L'), line);
    EXPECT_EQ(manager.at(3), nullptr);
    EXPECT_EQ(manager.at(-1), nullptr);

    manager.changeItem(line, L"LINE");
    EXPECT_STREQ(line->cmd(), L"LINE");
    // The argument is the entry's own text, so setCmd must not free the old text before it has
    // copied the new one.
    line->setCmd(line->cmd());
    EXPECT_STREQ(line->cmd(), L"LINE");
    line->setCmd(nullptr);
    EXPECT_EQ(line->cmd(), nullptr);

    // Equal to copy in flags, key and command, yet not in the list: deletion goes by address.
    // Freeing this stack object would be an error.
    CAccelerator stranger(0x09, 'C', L"COPYCLIP");
    manager.deleteItem(&stranger);
    EXPECT_EQ(manager.acceleratorCount(), 3);
    manager.deleteItem(copy);
    ASSERT_EQ(manager.acceleratorCount(), 2);
    EXPECT_EQ(manager.at(0), paste);
    EXPECT_EQ(manager.at(1), line);

    EXPECT_EQ(manager.loadFromFile(L"keys.xml", false), RTERROR);
    EXPECT_EQ(manager.saveToFile(L"keys.xml"), 0);
    EXPECT_EQ(manager.listToTable(), 0);
    manager.loadAcceleratorTable();
    EXPECT_EQ(manager.hAccel(), nullptr);
    manager.removeAll();
    EXPECT_EQ(manager.acceleratorCount(), 0);
}
