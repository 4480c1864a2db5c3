/*
 * Checks how EncodingDetector recognises a byte order mark at the start of a buffer and how long
 * each mark is. The caller's count, not the buffer's real size, limits what may be read, and fewer
 * than two bytes leave the answer undecided.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/encoding_detector.h"

TEST(EncodingDetector, ByteOrderMarks)
{
    struct Case {
        std::string bytes;
        size_t count;  // bytes the caller says are valid
        DetectedEncoding expected;
    };
    // The length is given because the mark contains zero bytes; without it the string would end
    // after FF FE.
    const std::string utf32le("\xFF\xFE\x00\x00", 4);
    // FF FE begins both little-endian marks. The same four bytes mean UTF-32LE with a count of 4
    // but UTF-16LE with a count of 3, so the longer mark must be tried first and only within the
    // count.
    const Case cases[] = {
        {"", 0, ENCODING_UNDECIDED},
        {"\xEF", 1, ENCODING_UNDECIDED},
        {"\xFF\xFE", 1, ENCODING_UNDECIDED},
        {"\xEF\xBB\xBF" "abc", 6, ENCODING_UTF8},
        {"\xEF\xBB", 2, ENCODING_NONE},
        {"\xEF\xBB\xBE", 3, ENCODING_NONE},
        {"\xFE\xFF", 2, ENCODING_UTF16BE},
        {"\xFE\xFE", 2, ENCODING_NONE},
        {std::string("\xFF\xFE\x41\x00", 4), 4, ENCODING_UTF16LE},
        {std::string("\xFF\xFE\x00\x41", 4), 4, ENCODING_UTF16LE},
        {utf32le, 4, ENCODING_UTF32LE},
        {utf32le, 3, ENCODING_UTF16LE},
        {"\xFF\xFF", 2, ENCODING_NONE},
        {std::string("\x00\x00\xFE\xFF", 4), 4, ENCODING_UTF32BE},
        {std::string("\x00\x00\xFE\xFF", 4), 3, ENCODING_NONE},
        {std::string("\x00\x41", 2), 2, ENCODING_NONE},
        {"SELECT", 6, ENCODING_NONE},
    };
    for (const Case& c : cases) {
        // An empty case has no first byte to print, so -1 takes its place.
        SCOPED_TRACE(testing::Message() << "case with " << c.count << " byte(s), first "
                                        << (c.bytes.empty() ? -1 : (unsigned char)c.bytes[0]));
        EXPECT_EQ(EncodingDetector::GetEncoding(
                      reinterpret_cast<const unsigned char*>(c.bytes.data()), c.count),
                  c.expected);
    }
    EXPECT_EQ(EncodingDetector::MarkLength(ENCODING_UTF8), 3u);
    EXPECT_EQ(EncodingDetector::MarkLength(ENCODING_UTF16BE), 2u);
    EXPECT_EQ(EncodingDetector::MarkLength(ENCODING_UTF32LE), 4u);
    EXPECT_EQ(EncodingDetector::MarkLength(ENCODING_NONE), 0u);
}
