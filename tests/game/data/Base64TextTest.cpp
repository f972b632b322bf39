/*
 * Pins the Base64 text in which numbers are stored and how it is read back. The encoder must give
 * the padded standard form, while the decoder keeps whatever valid prefix it finds. The number
 * functions of UserData build on both: a value is written as decimal text and encoded, and reading
 * decodes and parses it, with a plain-text default when nothing could be decoded.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "data/Base64Text.h"
#include "data/UserData.h"

namespace {

TEST(Base64Text, EncodesTheStandardForm) {
    EXPECT_EQ(encryptStr(""), "");
    EXPECT_EQ(encryptStr("1"), "MQ==");
    EXPECT_EQ(encryptStr("-5"), "LTU=");
    EXPECT_EQ(encryptStr("500"), "NTAw");
    EXPECT_EQ(encryptStr("foobar"), "Zm9vYmFy");
    // The length is passed because the last byte is zero. The 24 bits split into 63, 63, 56 and 0,
    // which are '/', '/', '4' and 'A'.
    const unsigned char high[] = {0xff, 0xfe, 0x00};
    EXPECT_EQ(encryptStr(high, 3), "//4A");
}

TEST(Base64Text, RoundTripsEveryLengthAndByte) {
    std::string bytes;
    // The text grows by one byte per pass, so its length runs through all three padding cases, and
    // the zero byte is in it from the start.
    for (int i = 0; i < 256; ++i) {
        bytes.push_back(static_cast<char>(i));
        ASSERT_EQ(parseStr(encryptStr(bytes)), bytes) << "length " << bytes.size();
    }
}

struct DecodeCase {
    const char* name;
    const char* stored;
    const char* decoded;
};

void PrintTo(const DecodeCase& c, std::ostream* out) {
    *out << '"' << c.stored << '"';
}

class Base64Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Base64Decode, KeepsTheValidPrefix) {
    EXPECT_EQ(parseStr(GetParam().stored), GetParam().decoded) << GetParam().stored;
}

// One character carries six bits, too few for a byte, so it decodes to nothing. In "NT Aw" the two
// before the space give twelve bits: the byte '5', with four bits dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, Base64Decode,
    ::testing::Values(DecodeCase{"padded", "MQ==", "1"}, DecodeCase{"unpadded", "MQ", "1"},
                      DecodeCase{"text_after_padding", "MQ=garbage", "1"}, DecodeCase{"empty", "", ""},
                      DecodeCase{"lone_digit", "0", ""}, DecodeCase{"lone_letter", "M", ""},
                      DecodeCase{"stops_at_a_bad_character", "NTAw!NTAw", "500"},
                      DecodeCase{"stops_at_a_space", "NT Aw", "5"}, DecodeCase{"padding_first", "=NTAw", ""},
                      DecodeCase{"two_groups_unpadded", "NTAwMQ", "5001"}),
    [](const auto& info) { return std::string(info.param.name); });

struct NumberCase {
    const char* name;
    std::string stored;
    const char* fallback;
    int value;
};

void PrintTo(const NumberCase& c, std::ostream* out) {
    *out << '"' << c.stored << "\" (default " << c.fallback << ")";
}

class StoredNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(StoredNumber, ReadsAsTheDecimalValueOrTheDefault) {
    EXPECT_EQ(UserData::decodeNumber(GetParam().stored, GetParam().fallback), GetParam().value)
        << GetParam().stored;
}

// The default replaces only a text that decodes to nothing. "abc" does decode, so it reads as 0
// although the default is 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredNumber,
    ::testing::Values(NumberCase{"positive", encryptStr("42"), "0", 42},
                      NumberCase{"negative", encryptStr("-5"), "0", -5}, NumberCase{"unpadded", "MQ", "0", 1},
                      NumberCase{"empty_gives_the_default", "", "1", 1},
                      NumberCase{"undecodable_gives_the_default", "1", "1", 1},
                      NumberCase{"no_digits", encryptStr("abc"), "1", 0},
                      NumberCase{"leading_space_sign_and_trailing_text", encryptStr(" +12x"), "0", 12},
                      NumberCase{"too_large_is_clamped", encryptStr("99999999999999999999"), "0", 2147483647},
                      NumberCase{"too_small_is_clamped", encryptStr("-99999999999999999999"), "0",
                                 -2147483647 - 1},
                      NumberCase{"not_base64", "@@@", "0", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Base64Text, NumbersRoundTripThroughTheStoreForm) {
    // The smallest int is written as a subtraction because 2147483648 does not fit an int.
    for (int v : {0, 1, -1, 7, 123456, -2147483647 - 1, 2147483647}) {
        EXPECT_EQ(UserData::decodeNumber(UserData::encodeNumber(v), "0"), v);
    }
}

}  // namespace
