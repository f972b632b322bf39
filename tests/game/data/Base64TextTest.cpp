#include <gtest/gtest.h>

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
    const unsigned char high[] = {0xff, 0xfe, 0x00};
    EXPECT_EQ(encryptStr(high, 3), "//4A");
}

TEST(Base64Text, RoundTripsEveryLengthAndByte) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) {
        bytes.push_back(static_cast<char>(i));
        ASSERT_EQ(parseStr(encryptStr(bytes)), bytes) << "length " << bytes.size();
    }
}

struct DecodeCase {
    const char* stored;
    const char* decoded;
};

class Base64Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Base64Decode, KeepsTheValidPrefix) {
    EXPECT_EQ(parseStr(GetParam().stored), GetParam().decoded) << GetParam().stored;
}

INSTANTIATE_TEST_SUITE_P(Cases, Base64Decode,
                         ::testing::Values(DecodeCase{"MQ==", "1"}, DecodeCase{"MQ", "1"},
                                           DecodeCase{"MQ=garbage", "1"}, DecodeCase{"", ""},
                                           DecodeCase{"0", ""}, DecodeCase{"M", ""},
                                           DecodeCase{"NTAw!NTAw", "500"}, DecodeCase{"NT Aw", "5"},
                                           DecodeCase{"=NTAw", ""}, DecodeCase{"NTAwMQ", "5001"}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

struct NumberCase {
    std::string stored;
    const char* fallback;
    int value;
};

class StoredNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(StoredNumber, ReadsAsTheDecimalValueOrTheDefault) {
    EXPECT_EQ(UserData::decodeNumber(GetParam().stored, GetParam().fallback), GetParam().value)
        << GetParam().stored;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoredNumber,
    ::testing::Values(NumberCase{encryptStr("42"), "0", 42}, NumberCase{encryptStr("-5"), "0", -5},
                      NumberCase{"MQ", "0", 1}, NumberCase{"", "1", 1}, NumberCase{"1", "1", 1},
                      NumberCase{encryptStr("abc"), "1", 0}, NumberCase{encryptStr(" +12x"), "0", 12},
                      NumberCase{encryptStr("99999999999999999999"), "0", 2147483647},
                      NumberCase{encryptStr("-99999999999999999999"), "0", -2147483647 - 1},
                      NumberCase{"@@@", "0", 0}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Base64Text, NumbersRoundTripThroughTheStoreForm) {
    for (int v : {0, 1, -1, 7, 123456, -2147483647 - 1, 2147483647}) {
        EXPECT_EQ(UserData::decodeNumber(UserData::encodeNumber(v), "0"), v);
    }
}

}  // namespace
