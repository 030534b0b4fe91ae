// Replays inputs of the text fuzz harness, so that its driver builds and runs with the tests.
#include "PvDbTextFuzzDriver.h"

#include <gtest/gtest.h>

#include <string>

TEST(PvDbTextFuzz, ReplaysSeeds)
{
    // The seeds of fuzz/corpus/db-text, and inputs that stress the limits.
    const std::string seeds[] = {
            std::string("\x00\xef\xbb\xbf"
                        "a\r\n\xc3\xa9\n",
                        10),
            std::string("\x00"
                        "caf\xe9\nx",
                        7),
            std::string("\x00\xff\xfe"
                        "a\x00\n\x00"
                        "b",
                        8),
            std::string("\x00\xff\xfe\x00\x00\x00\xf6\x01\x00", 9),
            std::string("\x01~A*,[a-c]x,a`,b,#  .@?\x00"
                        "bx",
                        26),
            std::string("\x01*a*a*a*a*a*a*b\x00") + std::string(32, 'a'),
            std::string("\x00\xff\xfe", 3),
            std::string("\x01") + std::string(600, '*') + std::string(1, '\0')
                    + std::string(600, ' '),
            std::string("\x01[") + std::string(600, '-') + std::string(1, '\0') + "-",
            std::string("\x00", 1) + std::string(5000, '\r'),
    };
    for (const std::string &seed : seeds) {
        SCOPED_TRACE(seed.size());
        PvDbTextFuzz::run(reinterpret_cast<const std::uint8_t *>(seed.data()), seed.size());
    }
}
