// Writes the standard hatch pattern files from the built-in tables: morva.pat for imperial
// drawings, morvaiso.pat for metric ones. Run at build time with the output folder as argument.
#include "KtHatchPatternManagerImpl.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// The text of the table written as path; false when it cannot be written.
bool writePatternFile(const std::string &path, bool metric)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::string text = morvaPatternFileText(metric);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2 || !argv[1][0]) {
        std::fprintf(stderr, "usage: PvMakePatternFiles <folder>\n");
        return 2;
    }
    const std::string folder(argv[1]);
    if (!writePatternFile(folder + "/morva.pat", false)
        || !writePatternFile(folder + "/morvaiso.pat", true)) {
        std::fprintf(stderr, "PvMakePatternFiles: cannot write the pattern files into %s\n",
                     folder.c_str());
        return 1;
    }
    return 0;
}
