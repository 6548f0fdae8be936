/*
 * Checks BrambleLib's DES cipher, its base 64, 32, 16 and 2 decoders, its token builder and its
 * JSON text helpers against fixed vectors and round trips. A token is its fields joined as text,
 * then enciphered, then written in base64, so the token tests read it back through base64To and
 * desDecryption. They therefore rely on the cipher and base64 tests before them. Refused input
 * shows up as an empty string, std::nullopt or an empty JSON object, depending on the function.
 */
#include "net/bramble_lib.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace BrambleLib;

std::string hex(const std::string& bytes) {
  static const char* d = "0123456789abcdef";
  std::string out;
  // The unsigned type matters: a negative char would give an index outside the sixteen digits.
  for (unsigned char c : bytes) {
    out += d[c >> 4];
    out += d[c & 15];
  }
  return out;
}

std::string unhex(const std::string& h) {
  std::string out;
  // A trailing odd digit is dropped; the vectors here all have an even length.
  for (std::size_t i = 0; i + 1 < h.size(); i += 2)
    out += static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16));
  return out;
}

// Known answers of standard DES: the FIPS 81 ECB example and the zero block under the weak key
// 01..01. Parity bits play no part, so 00..00 gives what 01..01 gives.
TEST(BrambleCipher, KnownAnswersOfStandardDes) {
  struct Row {
    const char* keyHex;
    const char* plainHex;
    const char* cipherHex;
  } rows[] = {
      {"0123456789abcdef", "4e6f77206973207468652074696d6520666f7220616c6c20",
       "3fa40e8a984d48156a271787ab8883f9893d51ec4b563b53"},
      {"0101010101010101", "0000000000000000", "8ca64de9c1b123a7"},
      {"0000000000000000", "0000000000000000", "8ca64de9c1b123a7"},
  };
  for (const Row& r : rows) {
    std::string key = unhex(r.keyHex);
    EXPECT_EQ(hex(desEncryption(key, unhex(r.plainHex))), r.cipherHex) << r.keyHex;
    // desCoreDecryption is given a single block, so the first 8 cipher bytes are compared with the
    // first 16 hex digits of the plain text.
    EXPECT_EQ(hex(desCoreDecryption(key, unhex(r.cipherHex).substr(0, 8))),
              std::string(r.plainHex).substr(0, 16));
  }
}

TEST(BrambleCipher, EcbFillsTheLastBlockWithZeros) {
  // Sizes round up to a multiple of 8: 9 bytes give 16 and 17 give 24. Empty text gives no block,
  // and an exact 8 gets no extra one.
  struct Row {
    std::size_t length, cipherBytes;
  } rows[] = {{0, 0}, {1, 8}, {7, 8}, {8, 8}, {9, 16}, {16, 16}, {17, 24}};
  for (const Row& r : rows) {
    std::string text(r.length, 'x');
    std::string c = desEncryption("abcdefgh", text);
    EXPECT_EQ(c.size(), r.cipherBytes) << r.length;
    EXPECT_EQ(desDecryption("abcdefgh", c), text) << r.length;
  }
  // The fill is zero bytes: the last block deciphers to the tail and zeros.
  std::string last = desEncryption("abcdefgh", "123456789").substr(8);
  EXPECT_EQ(desCoreDecryption("abcdefgh", last), std::string("9\0\0\0\0\0\0\0", 8));
}

TEST(BrambleCipher, DecryptionDropsEveryZeroByteAndPartialBlocks) {
  // The 13 bytes contain three zeros of their own, and the fill adds three more. Decryption cannot
  // tell them apart and removes them all, so ten letters remain.
  std::string c = desEncryption("abcdefgh", std::string("ab\0cd\0\0efghij", 13));
  EXPECT_EQ(desDecryption("abcdefgh", c), "abcdefghij");
  // Three extra bytes do not make a block and are ignored.
  EXPECT_EQ(desDecryption("abcdefgh", c + "xyz"), "abcdefghij");
}

TEST(BrambleCipher, KeysOtherThanEightBytesAreRefused) {
  for (const char* key : {"", "abcdefg", "abcdefghi"}) {
    EXPECT_FALSE(validKey(key));
    EXPECT_EQ(desEncryption(key, "some text"), "") << key;
    EXPECT_EQ(desDecryption(key, std::string(16, 'x')), "") << key;
  }
  EXPECT_TRUE(validKey("abcdefgh"));
}

TEST(BrambleBase64, EncodesWithPadding) {
  // The bytes fb ff bf split into the six-bit values 62, 63, 62, 63, which covers both "+" and
  // "/". The last row shows that a zero byte is kept.
  struct Row {
    std::string bytes;
    const char* text;
  } rows[] = {{"", ""},
              {"f", "Zg=="},
              {"fo", "Zm8="},
              {"foo", "Zm9v"},
              {"foob", "Zm9vYg=="},
              {std::string("\xfb\xff\xbf", 3), "+/+/"},
              {std::string(1, '\0'), "AA=="}};
  for (const Row& r : rows) {
    EXPECT_EQ(toBase64(r.bytes), r.text);
    EXPECT_EQ(base64To(r.text), r.bytes) << r.text;
  }
}

TEST(BrambleBase64, RefusesMalformedText) {
  // Covers missing or excess padding, data after padding, whitespace, and the URL-safe "-" and
  // "_", which this decoder does not accept.
  for (const char* bad :
       {"*", "Zg=", "Zm9", "Zg=a", "Z===", "====", "Zm 9", "Zm\n9", "Zm9v\n", "Zm-_", "Zg==Zg=="})
    EXPECT_EQ(base64To(bad), std::nullopt) << bad;
}

// The RFC 4648 test vectors, and texts with a stray character or a partial byte.
TEST(BrambleBase64, OtherBasesDecodeTheSameWay) {
  using Decoder = std::optional<std::string> (*)(const std::string&);
  // An empty text decodes to empty bytes, while nullopt marks a refusal. Hex takes either letter
  // case, but base 32 takes capitals only. "MZXW6Y==" is refused because six letters carry 30
  // bits, a count that no whole number of bytes produces.
  struct Row {
    const char* name;
    Decoder decode;
    const char* text;
    std::optional<std::string> bytes;
  } rows[] = {
      {"16", base16To, "", ""},
      {"16", base16To, "666F6F626172", "foobar"},
      {"16", base16To, "666f6F", "foo"},
      {"16", base16To, "00ff", std::string("\0\xff", 2)},
      {"16", base16To, "666", std::nullopt},
      {"16", base16To, "6G", std::nullopt},
      {"32", base32To, "", ""},
      {"32", base32To, "MY======", "f"},
      {"32", base32To, "MZXQ====", "fo"},
      {"32", base32To, "MZXW6===", "foo"},
      {"32", base32To, "MZXW6YQ=", "foob"},
      {"32", base32To, "MZXW6YTB", "fooba"},
      {"32", base32To, "MZXW6YTBOI======", "foobar"},
      {"32", base32To, "mzxw6ytb", std::nullopt},
      {"32", base32To, "MZXW6YT1", std::nullopt},
      {"32", base32To, "MZXW6Y==", std::nullopt},
      {"32", base32To, "M=======", std::nullopt},
      {"32", base32To, "========", std::nullopt},
      {"32", base32To, "MY=", std::nullopt},
      {"32", base32To, "MY==MY==", std::nullopt},
      {"2", base2To, "", ""},
      {"2", base2To, "0110011001101111", "fo"},
      {"2", base2To, "11111111", "\xff"},
      {"2", base2To, "0110011", std::nullopt},
      {"2", base2To, "01100112", std::nullopt},
  };
  for (const Row& r : rows) EXPECT_EQ(r.decode(r.text), r.bytes) << "base" << r.name << " " << r.text;
}

TEST(BrambleToken, EmptyIdentityIsThirtyTwoCharactersWithoutPadding) {
  // Nine empty fields, each ended by "||", make 18 bytes. The fill brings them to 24, and base64
  // turns those into 32 characters with no "=".
  std::string t = BRCreateToken("", "", "", "", "", "", "", "", "abcdefgh", "");
  EXPECT_EQ(t, "RiU4Q47rc2xGJThDjutzbDaPYEdI47+z");
  EXPECT_EQ(desDecryption("abcdefgh", *base64To(t)), std::string(18, '|'));
}

TEST(BrambleToken, KeyIsTheNinthArgumentAndEveryFieldIsTerminated) {
  // The tenth argument becomes the last field, since the key sits between it and the eighth.
  std::string t = BRCreateToken("f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "k3y!k3y!", "f9");
  EXPECT_EQ(desDecryption("k3y!k3y!", *base64To(t)), "f1||f2||f3||f4||f5||f6||f7||f8||f9||");
}

TEST(BrambleToken, WireVectorsMatchStandardDes) {
  // Computed with an independent DES-ECB over the zero-filled text.
  EXPECT_EQ(toBase64(desEncryption("abcdefgh", R"({"0":{"a":"timestamp","p":{}}})")),
            "OrZ+Z0kCyuQ6HEBmzXKpHLH0jg4VbWe/L6PkUQQSh3U=");
  // This reply is 56 bytes of JSON, exactly seven blocks, so it has no fill. The request above is
  // 30 bytes and is filled to 32.
  auto reply = base64To("PPy0MB9QPg9AtG98/ud7t3UIUbY3gJalocSEfetyCYDZXkTNH6HSOPA5m59ape+3xnVH9i+OoBE=");
  ASSERT_TRUE(reply);
  EXPECT_EQ(desDecryption("abcdefgh", *reply), R"({"0":{"state":"ok","timestamp":1700000000},"state":"ok"})");
}

TEST(BrambleText, ReplaceStringReplacesLeftToRight) {
  // Inserted text is not searched again: "aaa" with "a" to "aa" stops at six letters, and "||||"
  // becomes "||" rather than "|". An empty search text changes nothing.
  struct Row {
    std::string text, from, to, want;
  } rows[] = {{"a|b||c", "|", "l", "albllc"}, {"aaa", "a", "aa", "aaaaaa"}, {"abab", "ab", "", ""},
              {"xyz", "", "q", "xyz"},        {"||||", "||", "|", "||"},    {"none", "|", "l", "none"}};
  // Copies the row, because replaceString edits its first argument in place.
  for (Row r : rows) {
    replaceString(r.text, r.from, r.to);
    EXPECT_EQ(r.text, r.want) << r.from;
  }
}

TEST(BrambleText, StringToJsonObjectGivesAnEmptyObjectForNonObjects) {
  // Broken text, empty text and valid JSON that is not an object all give the same empty object,
  // so the result can be used as an object without a check.
  struct Row {
    const char* text;
    nlohmann::json want;
  } rows[] = {{R"({"a":1})", {{"a", 1}}},      {"[1,2]", nlohmann::json::object()},
              {"5", nlohmann::json::object()}, {"{", nlohmann::json::object()},
              {"", nlohmann::json::object()},  {"\"s\"", nlohmann::json::object()}};
  for (const Row& r : rows) EXPECT_EQ(StringToJsonObject(r.text), r.want) << r.text;
}

// The client copies each reply into its callbacks, and a copy recurses through the nesting.
TEST(BrambleText, StringToJsonObjectRefusesNestingFarPastAnyReply) {
  // Builds an object whose member "a" holds that many arrays inside each other; nested(3) is
  // {"a":[[[]]]}.
  auto nested = [](int levels) {
    return R"({"a":)" + std::string(levels, '[') + std::string(levels, ']') + "}";
  };
  using nlohmann::json;
  EXPECT_EQ(StringToJsonObject(nested(3)), json({{"a", json::array({json::array({json::array()})})}}));
  EXPECT_EQ(StringToJsonObject(nested(1000)), json::object());
  // Ordinary nesting, four objects deep, must pass whole, including the member that follows it.
  EXPECT_EQ(StringToJsonObject(R"({"a":{"b":{"c":{"d":1}}},"e":2})"),
            json({{"a", {{"b", {{"c", {{"d", 1}}}}}}}, {"e", 2}}));
}

TEST(BrambleText, WriterSortsMembersAndSurvivesInvalidUtf8) {
  nlohmann::json o = {{"p", {{"log", "ruby10"}, {"category", "buy"}}}, {"a", "writelog"}};
  EXPECT_EQ(JsonObjectToString(o), R"({"a":"writelog","p":{"category":"buy","log":"ruby10"}})");
  // The byte ff is never valid in UTF-8, and the JSON library's default dump throws on it. The
  // writer must still return text that contains the member.
  nlohmann::json bad = {{"giftcode", std::string("ab\xff", 3)}};
  EXPECT_NE(JsonObjectToString(bad).find("\"giftcode\""), std::string::npos);
}

}  // namespace
