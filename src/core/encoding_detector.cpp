/*
 * Compares the first bytes of a text with the Unicode byte-order marks and gives each mark's
 * length, so that a caller can skip it.
 */
#include "core/encoding_detector.h"

DetectedEncoding EncodingDetector::GetEncoding(const unsigned char* bytes, std::size_t count)
{
    if (count < 2)
        return ENCODING_UNDECIDED;
    switch (bytes[0]) {
    case 0xEF:
        return count >= 3 && bytes[1] == 0xBB && bytes[2] == 0xBF ? ENCODING_UTF8 : ENCODING_NONE;
    case 0xFE:
        return bytes[1] == 0xFF ? ENCODING_UTF16BE : ENCODING_NONE;
    case 0xFF:
        if (bytes[1] != 0xFE)
            return ENCODING_NONE;
        // FF FE also begins the longer UTF-32LE mark, so that one is tested first: FF FE 00 00
        // gives UTF-32LE, while FF FE 41 00, or FF FE alone, gives UTF-16LE.
        return count >= 4 && bytes[2] == 0 && bytes[3] == 0 ? ENCODING_UTF32LE : ENCODING_UTF16LE;
    case 0x00:
        return count >= 4 && bytes[1] == 0 && bytes[2] == 0xFE && bytes[3] == 0xFF
                   ? ENCODING_UTF32BE
                   : ENCODING_NONE;
    default:
        return ENCODING_NONE;
    }
}

std::size_t EncodingDetector::MarkLength(DetectedEncoding encoding)
{
    switch (encoding) {
    case ENCODING_UTF8:
        return 3;
    case ENCODING_UTF16LE:
    case ENCODING_UTF16BE:
        return 2;
    case ENCODING_UTF32LE:
    case ENCODING_UTF32BE:
        return 4;
    default:
        return 0;
    }
}
