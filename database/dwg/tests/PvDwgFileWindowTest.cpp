// The mapped file of a loader given back as it is read.
#include "PvDwgFileWindow.h"

#include "PvFileStreamBuf.h"
#include "PvFlatMemBuf.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

TEST(PvDwgFileWindow, AMappedFileReadsTheSameBytesFromTheSamePlaceAcrossItsReleases)
{
    PvTempDir temp("filewindow");
    ASSERT_TRUE(temp.isValid());
    // Several windows' worth, in bytes that tell each place from the others.
    std::string content(3 * PvDwgFileWindow::kWindow + 1000, '\0');
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = char((i * 131 + i / 251) & 0xFF);
    ASSERT_TRUE(temp.writeFile("big.dwg", content));

    Tavo::ErrorStatus es = Tavo::eOk;
    const std::unique_ptr<PvFileIStreamBuf> file(
            createFileIStreamBuf(temp.wpath("big.dwg").c_str(), &es, PvIO::eRead, PvIO::eShareRead,
                                 PvIO::eOpenExisting));
    ASSERT_EQ(es, Tavo::eOk);
    ASSERT_TRUE(file->isMapped());

    // Records of odd sizes read in turn, as a loader reads them: every few records the window
    // maps the file afresh, and the next record goes on from where the last one ended.
    PvDwgFileWindow window;
    std::vector<char> back(content.size());
    std::size_t at = 0;
    while (at < content.size()) {
        const std::size_t count = std::min<std::size_t>(40000 + at % 777, content.size() - at);
        file->readBytes(back.data() + at, std::uint32_t(count));
        at += count;
        window.read(file.get(), count);
        EXPECT_EQ(file->tell(), at);
    }
    EXPECT_TRUE(std::string(back.begin(), back.end()) == content);
    EXPECT_TRUE(file->isMapped());

    // A release now leaves the position; the bytes after a seek back are the file's.
    file->seek(100, PvIO::eSeekBegin);
    window.release(file.get());
    EXPECT_EQ(file->tell(), 100u);
    char some[8] = {};
    file->readBytes(some, sizeof some);
    EXPECT_EQ(std::string(some, sizeof some), content.substr(100, sizeof some));

    // Any other stream is left as it is.
    PvFlatMemBuf memory;
    memory.open(content.data(), 64, 10);
    window.release(&memory);
    EXPECT_EQ(memory.tell(), 10u);
    EXPECT_EQ(memory.length(), 64u + 10u);
    window.release(nullptr);
}
