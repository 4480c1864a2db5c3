/*
 * Checks the client library's value handling through its C-style calls and the text helpers
 * beneath them, with no connection opened. LOBs are created on a null connection, written in
 * pieces, rewound and read until a read returns false. Text, number and double conversions are
 * compared with exact strings, most doubles also in the opposite direction. Composite and array
 * text is split into pairs of a NULL flag and a value. The last error is the state that calls
 * share: a failing call sets it for its own thread, and reaching the end of a LOB clears it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cwchar>
#include <limits>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ocilib/ocilib.h"
#include "ocilib/text.h"

namespace ocilib {
// Declared by hand, so the signature has to stay in step with the definition or the test no longer
// links. In each output pair the bool is true for NULL.
bool SplitStructuredForTest(std::string_view s, bool array, std::vector<std::pair<bool, std::string>>& out);
}

TEST(Lob, WrittenInPiecesReadsBackWhole)
{
    // 201 characters written as 100 + 101 and an empty last piece, the way the
    // data layer writes CLOB binds, then read in pieces until the end.
    std::wstring text;
    // Even positions get characters from U+4E00 up and odd ones get Latin letters: k = 0 gives
    // U+4E00, k = 1 gives 'b'. A mix-up of bytes and characters would therefore show in the
    // lengths or the content.
    for (int k = 0; k < 201; ++k)
        text += static_cast<wchar_t>(k % 2 ? L'a' + k % 26 : 0x4E00 + k);  // some outside Latin-1
    OCI_Lob* lob = OCI_LobCreate(nullptr, OCI_CLOB);
    ASSERT_NE(lob, nullptr);
    EXPECT_EQ(OCI_LobWrite(lob, text.data(), 100), 100u);
    EXPECT_EQ(OCI_LobWrite(lob, text.data() + 100, 101), 101u);
    EXPECT_EQ(OCI_LobWrite(lob, text.data(), 0), 0u);
    EXPECT_EQ(OCI_LobGetLength(lob), 201u);
    // Writing leaves the position after the last character, so without this seek the loop would
    // find nothing to read.
    ASSERT_TRUE(OCI_LobSeek(lob, 0, OCI_SEEK_SET));
    std::wstring back;
    wchar_t piece[150];
    std::vector<unsigned> sizes;
    for (;;) {
        // The count goes in as the buffer's capacity and comes back as the characters read, so it
        // is set again on every pass.
        unsigned chars = 150, bytes = 0;
        if (!OCI_LobRead2(lob, piece, &chars, &bytes))
            break;
        sizes.push_back(chars);
        back.append(piece, chars);
    }
    // A false return ends the loop for the end of the content and for a failure alike; only the
    // missing error tells them apart.
    EXPECT_EQ(OCI_GetLastError(), nullptr);
    EXPECT_EQ(sizes, (std::vector<unsigned>{150, 51}));
    EXPECT_EQ(back, text);
    EXPECT_TRUE(OCI_LobFree(lob));

    // For a BLOB, lengths and offsets count bytes: from offset 1 of 3, a request for 8 returns the
    // 2 that are left. The leading zero byte must not end the content.
    OCI_Lob* blob = OCI_LobCreate(nullptr, OCI_BLOB);
    char bytes[] = {'\x00', '\x0A', '\xFF'};
    EXPECT_EQ(OCI_LobWrite(blob, bytes, 3), 3u);
    ASSERT_TRUE(OCI_LobSeek(blob, 1, OCI_SEEK_SET));
    char out[8] = {};
    EXPECT_EQ(OCI_LobRead(blob, out, 8), 2u);
    EXPECT_EQ(std::string(out, 2), std::string("\x0A\xFF", 2));
    EXPECT_TRUE(OCI_LobFree(blob));
}

TEST(Text, WidensAndNarrows)
{
    // Holds UTF-8 sequences of one to four bytes: Z, C3 BC, E2 82 AC and F0 9F 98 80.
    const std::string utf8 = "Z\xC3\xBC"
                             "rich \xE2\x82\xAC \xF0\x9F\x98\x80";
    std::wstring w = ocilib::Widen(utf8);
    EXPECT_EQ(w, std::wstring(L"Z\u00FCrich \u20AC \U0001F600"));
    EXPECT_EQ(ocilib::Narrow(w), utf8);
    // Broken input gives replacement characters, never a read past the end.
    EXPECT_EQ(ocilib::Widen(std::string("a\xE2\x82")), std::wstring(L"a\uFFFD\uFFFD"));
    // The cast gives the null a pointer type, so this reaches the wide-pointer form of Narrow,
    // which treats null as empty text.
    EXPECT_EQ(ocilib::Narrow(static_cast<const wchar_t*>(nullptr)), "");
}

TEST(Text, NumbersAsOracleWritesThem)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"1234.50", "1234.5"}, {"3.00", "3"}, {"-0.50", "-0.5"}, {"0.000", "0"},
                 {"800", "800"},        {"1e+20", "1e+20"}, {"-12", "-12"}};
    // Trailing zeros go only after a decimal point, so 800 keeps its zeros, and exponent forms
    // pass unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(ocilib::NumberText(c.in), c.out) << c.in;
    // A NUMBER keeps 20 base-100 digits from its first non-zero pair, the
    // pairs aligned on the decimal point, rounded half away from zero.
    Case rounded[] = {
        {"0.33333333333333333333333333333333333333333333", "0.3333333333333333333333333333333333333333"},
        {"0.66666666666666666666666666666666666666666666", "0.6666666666666666666666666666666666666667"},
        {"10.33333333333333333333333333333333333333333333", "10.33333333333333333333333333333333333333"},
        {"2.45161290322580645161290322580645161290322580", "2.4516129032258064516129032258064516129"},
        {"-0.0123456789012345678901234567890123456789012345", "-0.0123456789012345678901234567890123456789"},
        {"99.99999999999999999999999999999999999999999", "100"},
        {"123456789012345678901234567890123456789012345", "123456789012345678901234567890123456789000000"},
        {"0.3333333333333333333333333333333333333333", "0.3333333333333333333333333333333333333333"},
    };
    // In 10.33... the pair 10 uses one of the 20 places, leaving 19 pairs, or 38 decimals. The
    // 45-digit integer starts with a lone 1 as its first pair, so 1 + 38 = 39 digits survive and
    // six zeros fill the rest.
    for (const auto& c : rounded)
        EXPECT_EQ(ocilib::NumberText(c.in), c.out) << c.in;
    EXPECT_EQ(ocilib::HexText(std::string("\x0A\xFF", 2)), L"0AFF");
}

TEST(Text, DoublesTravelAsTheirShortestExactText)
{
    struct Case {
        double v;
        const char* text;
    } cases[] = {{19.99, "19.99"},
                 {0.1, "0.1"},
                 {0.1 + 0.2, "0.30000000000000004"},
                 {1e-7, "1e-07"},
                 {123456789012345678.0, "123456789012345680"},
                 {-0.0, "-0"},
                 {-2.5, "-2.5"},
                 {1e300, "1e+300"},
                 {1.7976931348623157e308, "1.7976931348623157e+308"},
                 {5e-324, "5e-324"},
                 {2.2250738585072014e-308, "2.2250738585072014e-308"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ocilib::DoubleText(c.v), c.text);
        double back = ocilib::ParseDouble(c.text);
        // Compares the bits, because == would accept 0 for -0.
        EXPECT_EQ(std::memcmp(&back, &c.v, sizeof back), 0) << c.text;
    }
    EXPECT_EQ(ocilib::DoubleText(std::numeric_limits<double>::quiet_NaN()), "NaN");
    EXPECT_EQ(ocilib::DoubleText(-std::numeric_limits<double>::infinity()), "-Infinity");

    // What the server sends back: long decimals, its names for the non-numbers.
    EXPECT_EQ(ocilib::ParseDouble("1" + std::string(125, '0')), 1e125);
    EXPECT_EQ(ocilib::ParseDouble("0." + std::string(99, '0') + "15"), 1.5e-100);
    EXPECT_EQ(ocilib::ParseDouble("-123456789012345680.000"), -123456789012345678.0);
    EXPECT_EQ(ocilib::ParseDouble("-Infinity"), -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(ocilib::ParseDouble("NaN")));
    // Overflow gives infinity, underflow gives zero, and trailing junk makes the whole text zero
    // instead of 12.
    EXPECT_EQ(ocilib::ParseDouble("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ocilib::ParseDouble("-1e-400"), 0.0);
    EXPECT_EQ(ocilib::ParseDouble("12abc"), 0.0);
    EXPECT_EQ(ocilib::ParseDouble(""), 0.0);
}

TEST(ServerValues, SplitsCompositesAndArrays)
{
    std::vector<std::pair<bool, std::string>> f;
    ASSERT_TRUE(ocilib::SplitStructuredForTest(R"x((1,,"a ""b"" c","x\\y",""))x", false, f));
    ASSERT_EQ(f.size(), 5u);
    EXPECT_EQ(f[0], std::make_pair(false, std::string("1")));
    EXPECT_TRUE(f[1].first);  // nothing between the commas: NULL
    EXPECT_EQ(f[2].second, "a \"b\" c");
    // The raw string holds two backslashes, which the splitter reduces to one.
    EXPECT_EQ(f[3].second, "x\\y");
    EXPECT_FALSE(f[4].first);  // "" is an empty string, not NULL
    f.clear();
    // The x delimiter is needed because the text contains )" inside. Unquoted NULL is a null while
    // quoted "NULL" is a word, and the nested {3,4} stays one element despite its comma.
    ASSERT_TRUE(ocilib::SplitStructuredForTest(R"x({1,NULL,"NULL","(2,b)",{3,4}})x", true, f));
    ASSERT_EQ(f.size(), 5u);
    EXPECT_TRUE(f[1].first);
    EXPECT_FALSE(f[2].first);
    EXPECT_EQ(f[3].second, "(2,b)");
    EXPECT_EQ(f[4].second, "{3,4}");
    f.clear();
    // Empty braces mean no elements, not one empty element.
    ASSERT_TRUE(ocilib::SplitStructuredForTest("{}", true, f));
    EXPECT_TRUE(f.empty());
    EXPECT_FALSE(ocilib::SplitStructuredForTest("1,2", true, f));
}

TEST(Errors, KeptPerThreadAndClearedAtTheEnd)
{
    // A failure on this thread...
    OCI_Date* d = OCI_DateCreate(nullptr);
    // Day 99 is out of range, hence ORA-01847; the other thread's unknown month gives ORA-01843,
    // so the two errors can't be confused.
    EXPECT_FALSE(OCI_DateFromText(d, L"99-99-99", L"DD-MM-RR"));
    ASSERT_NE(OCI_GetLastError(), nullptr);
    int here = OCI_ErrorGetOCICode(OCI_GetLastError());
    EXPECT_EQ(here, 1847);
    // ...is not seen on another, which keeps its own.
    std::thread other([] {
        EXPECT_EQ(OCI_GetLastError(), nullptr);
        OCI_Date* od = OCI_DateCreate(nullptr);
        EXPECT_FALSE(OCI_DateFromText(od, L"01-Foo-2000", L"DD-Mon-YYYY"));
        EXPECT_EQ(OCI_ErrorGetOCICode(OCI_GetLastError()), 1843);
        OCI_DateFree(od);
    });
    other.join();
    EXPECT_EQ(OCI_ErrorGetOCICode(OCI_GetLastError()), 1847);
    EXPECT_EQ(OCI_ErrorGetStatement(OCI_GetLastError()), nullptr);

    // Running out of LOB content clears the error: false plus no error is the end.
    OCI_Lob* lob = OCI_LobCreate(nullptr, OCI_CLOB);
    wchar_t buf[16];
    unsigned chars = 16, bytes = 0;
    // Error 1847 is still set on this thread when the empty LOB is read, so the null below shows
    // that the read itself cleared it.
    EXPECT_FALSE(OCI_LobRead2(lob, buf, &chars, &bytes));
    EXPECT_EQ(OCI_GetLastError(), nullptr);
    EXPECT_EQ(chars, 0u);
    OCI_LobFree(lob);
    OCI_DateFree(d);
}

