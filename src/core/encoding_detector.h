#pragma once
// Tells which Unicode byte-order mark, if any, a text file starts with.
#include <cstddef>

enum DetectedEncoding {
    ENCODING_UNDECIDED = 0,  // fewer than 2 bytes given
    ENCODING_NONE = 1,       // no byte-order mark
    ENCODING_UTF8 = 2,       // EF BB BF
    ENCODING_UTF16LE = 3,    // FF FE
    ENCODING_UTF16BE = 4,    // FE FF
    ENCODING_UTF32LE = 5,    // FF FE 00 00
    ENCODING_UTF32BE = 6,    // 00 00 FE FF
};

class EncodingDetector {
public:
    // `bytes` is the start of the file, `count` how many of them are valid.
    // The caller skips the mark itself (see MarkLength).
    static DetectedEncoding GetEncoding(const unsigned char* bytes, std::size_t count);

    // The length in bytes of the mark of `encoding` (0 for none or undecided).
    static std::size_t MarkLength(DetectedEncoding encoding);
};
