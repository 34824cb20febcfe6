// What both file fuzzers share: a check that aborts, reading a buffer in small pieces as a
// file is read, and the --make-seeds option.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "store/binary_io.h"
#include "store/data_files.h"

namespace lernova::fuzz {

inline void Check(bool condition) {
    if (!condition) std::abort();
}

// Reads `bytes` with `read` through a reader that gets at most `piece` bytes at a time.
template <typename Content, typename Read>
ReadOutcome<Content> ReadInPieces(std::string_view bytes, size_t piece, Read read) {
    size_t at = 0;
    ByteReader in(
        bytes.size(),
        [&](char* into, size_t most) {
            const size_t n = std::min(most, bytes.size() - at);
            std::memcpy(into, bytes.data() + at, n);
            at += n;
            return n;
        },
        piece);
    try {
        return {read(in), {}};
    } catch (const FormatError& e) {
        return {std::nullopt, e.what()};
    }
}

// `<fuzzer> --make-seeds DIR` writes the seed corpus with `makeSeeds` and exits.
template <typename MakeSeeds>
void HandleMakeSeeds(int argc, char** argv, MakeSeeds makeSeeds) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--make-seeds") == 0) {
            makeSeeds(std::string(argv[i + 1]));
            std::exit(0);
        }
    }
}

}  // namespace lernova::fuzz
