/*
 * Checks how one value class holds its kinds and turns them into text, numbers, dates and bytes,
 * and how long decimal texts are shortened for display. Conversions are mostly checked by tables
 * of inputs and expected results, while nullness, byte access and copying are checked step by step
 * on single values.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "db/value.h"

namespace {

struct TextCase {
    const char* what;
    kxWValue value;
    const char* text;
};

TEST(ValueTest, DisplayTextByKind)
{
    const unsigned char bytes[] = {0x0A, 0xFF};
    // createBinary gives a pointer that the caller must delete, hence the unique_ptr; the rows
    // below take copies of the values.
    std::unique_ptr<kxWValue> binary(kxWValue::createBinary(reinterpret_cast<const char*>(bytes), 2));
    std::unique_ptr<kxWValue> emptyBinary(kxWValue::createBinary(nullptr, 0));
    // A double shows 15 significant digits, so 2073.2142857142857 ends in 429. When a number comes
    // with its own text, the text is shown, because a double cannot hold 26 digits. FLT_MIN acts
    // as a marker for no value and shows as empty text.
    const TextCase cases[] = {
        {"int", kxWValue(42), "42"},
        {"negative int", kxWValue(-7), "-7"},
        {"long beyond 32 bits", kxWValue(123456789012L), "123456789012"},
        {"double 0.1", kxWValue(0.1), "0.1"},
        {"double 1e20", kxWValue(1e20), "1e+20"},
        {"double 2.5", kxWValue(2.5), "2.5"},
        {"double 15 digits", kxWValue(2073.2142857142857), "2073.21428571429"},
        {"FLT_MIN is empty", kxWValue(static_cast<double>(FLT_MIN)), ""},
        {"NUMBER with its digits", kxWValue(9.8765432109876543e19, wxString("98765432109876543210.123456")),
         "98765432109876543210.123456"},
        {"copy keeps the digits", kxWValue(kxWValue(-0.5, wxString("-0.5000000000000000000001"))),
         "-0.5000000000000000000001"},
        {"string", kxWValue(wxString("abc")), "abc"},
        {"utf8", kxWValue("Gr\xC3\xBC\xC3\x9F"), "Gr\u00FC\u00DF"},
        {"null", kxWValue(), ""},
        {"binary", *binary, "0AFF"},
        {"empty binary", *emptyBinary, ""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(wxString(c.value), wxString::FromUTF8(c.text)) << c.what;
}

TEST(ValueTest, NumbersFromEveryKind)
{
    struct Case {
        const char* what;
        kxWValue value;
        int asInt;
        double asDouble;
    };
    // Text is read as far as it forms a number: "  -12.5x" gives -12.5, and -12 as an int, since
    // the fraction is cut off and not rounded down to -13. Null and text without a number give 0
    // and no error.
    const Case cases[] = {
        {"int", kxWValue(5), 5, 5.0},
        {"double truncates toward zero", kxWValue(-2.7), -2, -2.7},
        {"string with trailing text", kxWValue(wxString("42abc")), 42, 42.0},
        {"string with blanks and sign", kxWValue(wxString("  -12.5x")), -12, -12.5},
        {"string without a number", kxWValue(wxString("abc")), 0, 0.0},
        {"null", kxWValue(), 0, 0.0},
        {"long", kxWValue(9L), 9, 9.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.toInt(), c.asInt) << c.what;
        EXPECT_DOUBLE_EQ(c.value.toDouble(), c.asDouble) << c.what;
    }
    std::unique_ptr<kxWValue> binary(kxWValue::createBinary("x", 1));
    // Binary has no numeric reading. NaN keeps it apart from a real 0, and as NaN equals nothing
    // it needs isnan.
    EXPECT_TRUE(std::isnan(binary->toDouble()));
}

TEST(ValueTest, NullnessAndKinds)
{
    EXPECT_TRUE(kxWValue().isNull());
    // An empty string and a null pointer both make a null value, but the number 0 does not.
    EXPECT_TRUE(kxWValue(wxString()).isNull());
    EXPECT_TRUE(kxWValue(static_cast<const wchar_t*>(nullptr)).isNull());
    EXPECT_FALSE(kxWValue(0).isNull());
    EXPECT_TRUE(kxWValue(1).isInt());
    EXPECT_TRUE(kxWValue(1.0).isDouble());
    EXPECT_TRUE(kxWValue(L"x").isString());
}

TEST(ValueTest, ByteArrayOfNullBecomesEmptyBinaryAndOthersRefuse)
{
    kxWValue v;
    // Asking for the bytes changes the value itself: a null turns into an empty binary, which is
    // no longer null although its text is still empty.
    wxMemoryBuffer& buf = v.kxByteArray();
    EXPECT_EQ(buf.GetDataLen(), 0u);
    EXPECT_FALSE(v.isNull());
    EXPECT_TRUE(v.isBinary());
    EXPECT_EQ(wxString(v), wxString());

    kxWValue text(wxString("abc"));
    // What is thrown is a wide string and not an exception object, so a handler for std::exception
    // would miss it.
    try {
        text.kxByteArray();
        FAIL() << "a string value gave bytes";
    } catch (const wchar_t* message) {
        EXPECT_STREQ(message, L"Tried to convert non binary value to binary");
    }
}

TEST(ValueTest, CopiesShareBinaryBytesButNotChildren)
{
    std::unique_ptr<kxWValue> original(kxWValue::createBinary("\x01\x02", 2));
    original->AddChild(new kxWValue(wxString("(file)")));
    // The copy refers to the same buffer, so writing 0x7F through it turns the original's 0102
    // into 7F02. The child list is not taken over.
    kxWValue copy(*original);
    static_cast<char*>(copy.kxByteArray().GetData())[0] = 0x7F;
    EXPECT_EQ(wxString(*original), "7F02");
    EXPECT_TRUE(copy.children().empty());
    EXPECT_EQ(original->children().size(), 1u);

    kxWValue assigned;
    assigned = *original;
    EXPECT_EQ(wxString(assigned), "7F02");
}

TEST(ValueTest, DateFromTextInTheDefaultDisplayFormat)
{
    // The order is day, month, year.
    const wxDateTime d = kxWValue(wxString("15-01-09")).toDate();
    ASSERT_TRUE(d.IsValid());
    EXPECT_EQ(d.GetYear(), 2009);
    EXPECT_EQ(d.GetMonth(), wxDateTime::Jan);
    EXPECT_EQ(d.GetDay(), 15);
    // Two digits as the RR format reads them, not by the toolkit's rule (1940).
    EXPECT_EQ(kxWValue(wxString("15-01-40")).toDate().GetYear(), 2040);
    // An empty text gives an invalid date and does not throw, so callers have to test IsValid().
    EXPECT_FALSE(kxWValue(wxString()).toDate().IsValid());
}

TEST(ValueTest, DecimalTextBeyondSixtyFourCharactersTakesAnExponent)
{
    const std::string ones = "1" + std::string(125, '0');
    // Short texts stay as they are, and long ones lose no digit. The negative row has a 1, 69
    // zeros and a 5, which is 71 digits, so the point moves 70 places: E+70. With 70 zeros after
    // the point the first other digit is at place 71: E-71.
    const struct {
        std::string plain;
        std::string text;
    } cases[] = {
        {"98765432109876543210.123456", "98765432109876543210.123456"},
        {"0.000000000000000000000000000001", "0.000000000000000000000000000001"},
        {ones, "1E+125"},
        {"-" + ones.substr(0, 70) + "5", "-1." + std::string(69, '0') + "5E+70"},
        {"0." + std::string(70, '0') + "25", "2.5E-71"},
        {"-0." + std::string(70, '0') + "25", "-2.5E-71"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecimalDisplayText(wxString(c.plain)), wxString(c.text)) << c.plain;
}

}  // namespace
