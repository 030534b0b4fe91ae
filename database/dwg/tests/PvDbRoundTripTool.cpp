// The round-trip tool the peer checks drive (built with the tests, never installed):
//
//   PvDbRoundTripTool --digest FILE
//       prints the digest of a drawing, one line per item (see pvRoundTripDigestText);
//   PvDbRoundTripTool FILE OUTDIR [FORMAT...]
//       loads FILE, saves it in each format (all thirteen when none is named) as
//       OUTDIR/<name>.<format>.dxf|dwg, reloads what the database reads and prints one JSON
//       object a line: first the load ({"file", "load", "placeholders", "entities": the
//       entities counted by type}), then one per format
//       ({"format", "output", "failures": [{"check", "detail"}]}).
//
// The exit status is 0 when the drawing loaded (whatever the checks found), 1 when it did not,
// 2 for a wrong command line.
#include "PvDbRoundTrip.h"
#include "PvEntityTestSupport.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

std::string roundTripJson(const std::string &text)
{
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte >= 0x7F) {
            // Bytes outside ASCII are shown by value: the digest narrows wide text bytewise.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

int roundTripUsage()
{
    std::cerr << "usage: PvDbRoundTripTool --digest FILE\n"
                 "       PvDbRoundTripTool FILE OUTDIR [FORMAT...]\nformats:";
    for (const PvRoundTripFormat &format : pvRoundTripFormats())
        std::cerr << " " << format.name;
    std::cerr << "\n";
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3)
        return roundTripUsage();
    pvEntityStartRuntime();
    pvDwgTestStartRuntime();
    // The database's own services, which file the class of every object a drawing gains, as the
    // program does.
    KtDbImpDatabaseServices services;
    (void)KtDbImpObject::setDatabaseServices(&services);

    const std::string input = argv[1] == std::string("--digest") ? argv[2] : argv[1];
    KtDbDatabase db(false, true);
    const Tavo::ErrorStatus loaded = pvRoundTripLoad(db, input);
    if (argv[1] == std::string("--digest")) {
        if (loaded != Tavo::eOk) {
            std::cerr << input << ": " << pvRoundTripStatus(loaded) << "\n";
            return 1;
        }
        std::cout << pvRoundTripDigestText(pvRoundTripDigest(db, pvRoundTripIsDwg(input)));
        return 0;
    }

    std::vector<const PvRoundTripFormat *> formats;
    for (int i = 3; i < argc; ++i) {
        const PvRoundTripFormat *format = pvRoundTripFormat(argv[i]);
        if (format == nullptr)
            return roundTripUsage();
        formats.push_back(format);
    }
    if (formats.empty())
        for (const PvRoundTripFormat &format : pvRoundTripFormats())
            formats.push_back(&format);

    const PvRoundTripDigest before = loaded == Tavo::eOk
                                             ? pvRoundTripDigest(db, pvRoundTripIsDwg(input))
                                             : PvRoundTripDigest();
    std::cout << "{\"file\": " << roundTripJson(input) << ", \"load\": "
              << roundTripJson(loaded == Tavo::eOk ? "ok" : pvRoundTripStatus(loaded))
              << ", \"placeholders\": [";
    const char *separator = "";
    for (const std::string &name : before.placeholders) {
        std::cout << separator << roundTripJson(name);
        separator = ", ";
    }
    std::cout << "], \"entities\": {";
    separator = "";
    std::map<std::string, int> entities;
    for (const auto &entity : before.entities)
        ++entities[entity.second.type];
    for (const auto &entry : entities) {
        std::cout << separator << roundTripJson(entry.first) << ": " << entry.second;
        separator = ", ";
    }
    std::cout << "}}" << std::endl;
    if (loaded != Tavo::eOk)
        return 1;

    const std::string stem = std::filesystem::path(input).stem().string();
    for (const PvRoundTripFormat *format : formats) {
        const std::string output =
                (std::filesystem::path(argv[2]) / (stem + "." + format->name + format->extension()))
                        .string();
        std::cout << "{\"format\": " << roundTripJson(format->name)
                  << ", \"output\": " << roundTripJson(output) << ", \"failures\": [";
        separator = "";
        for (const PvRoundTripFailure &failure :
             pvRoundTripFormatCheck(input, before, *format, output)) {
            std::cout << separator << "{\"check\": " << roundTripJson(failure.check)
                      << ", \"detail\": " << roundTripJson(failure.detail) << "}";
            separator = ", ";
        }
        std::cout << "]}" << std::endl;
    }
    return 0;
}
