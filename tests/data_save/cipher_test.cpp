/*
 * Pins the save cipher at two levels: the raw save_des functions against fixed vectors, then
 * SaveData::stringEnc and its two decoders built on them. An enciphered text is upper-case hex of
 * a chaining block, the key's encryption of eight zero bytes, followed by the padded text in CBC
 * chained from that block. stringDecode salvages what it can and otherwise gives an empty text,
 * while decodeStrict returns no value for input that breaks the format. The key is a setting
 * looked up at each call, so a test sets it before it enciphers.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "save_fixture.h"

namespace {

// Takes two digits at a time; an odd last digit is left out because i + 1 must still lie inside
// the text, so "3FA" gives the single byte 3F.
std::string bytesFromHex(const std::string& hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

std::string hexOf(const std::string& bytes) {
  std::string out;
  char two[3];
  // The loop variable is unsigned so that a byte such as E5 prints as E5; a negative char would
  // widen to FFFFFFE5 and the two-digit buffer would keep FF.
  for (unsigned char c : bytes) {
    std::snprintf(two, sizeof two, "%02X", c);
    out += two;
  }
  return out;
}

// A key that does not parse is recorded as a test failure, yet the test goes on with a default
// block instead of throwing on an empty optional.
save_des::Block key(const std::string& hex) {
  auto k = save_des::parseKey(hex);
  EXPECT_TRUE(k.has_value()) << hex;
  return k.value_or(save_des::Block{});
}

// FIPS 81 appendix B example and NIST SP 800-17 tables (variable plaintext, variable key,
// substitution table).
struct EcbVector {
  const char* key;
  const char* plain;
  const char* cipher;
};
// The second row spans three blocks and begins with the same eight plain bytes as the first, so
// its cipher text begins with the first row's: in ECB a block does not depend on its neighbours.
const EcbVector kEcbVectors[] = {
    {"0123456789ABCDEF", "4E6F772069732074", "3FA40E8A984D4815"},
    {"0123456789ABCDEF", "4E6F77206973207468652074696D6520666F7220616C6C20",
     "3FA40E8A984D48156A271787AB8883F9893D51EC4B563B53"},
    {"0101010101010101", "8000000000000000", "95F8A5E5DD31D900"},
    {"0101010101010101", "4000000000000000", "DD7F121CA5015619"},
    {"0101010101010101", "2000000000000000", "2E8653104F3834EA"},
    {"8001010101010101", "0000000000000000", "95A8D72813DAA94D"},
    {"4001010101010101", "0000000000000000", "0EEC1487DD8C26D5"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "690F5B0D9A26939B"},
    {"1046913489980131", "0000000000000000", "88D55E54F54C97B4"},
};

TEST(SaveCipherDes, KnownAnswerVectorsInEcbForm) {
  for (const auto& v : kEcbVectors) {
    EXPECT_EQ(hexOf(save_des::ecbEncrypt(key(v.key), bytesFromHex(v.plain))), v.cipher)
        << v.key << " " << v.plain;
  }
}

TEST(SaveCipherDes, FipsCbcExampleBothWays) {
  // These 24 characters fill three blocks exactly and 48 hex digits come back, so cbcEncrypt adds
  // no padding of its own. handMade relies on that.
  const std::string plain = "Now is the time for all ";
  const std::string cipher = "E5C7CDDE872BF27C43E934008C389C0F683788499A7C05F6";
  auto iv = key("1234567890ABCDEF");
  EXPECT_EQ(hexOf(save_des::cbcEncrypt(key("0123456789ABCDEF"), iv, plain)), cipher);
  EXPECT_EQ(save_des::cbcDecrypt(key("0123456789ABCDEF"), iv, bytesFromHex(cipher)), plain);
}

TEST(SaveCipherDes, KeyTextMustBeSixteenHexDigits) {
  // The rejected texts are empty, 15 digits, 17 digits, a letter past F, and a space inside a text
  // of the right length.
  for (const char* bad : {"", "0123456789ABCDE", "0123456789ABCDEF0", "0123456789ABCDEG", "01234567 9ABCDEF"})
    EXPECT_FALSE(save_des::parseKey(bad).has_value()) << bad;
  EXPECT_EQ(save_des::parseKey("0123456789abcdef"), save_des::parseKey("0123456789ABCDEF"));
}

class SaveCipher : public SaveDirTest {
 protected:
  void SetUp() override {
    SaveDirTest::SetUp();
    pf::settings::set(pf::settings::kSaveKey, kDemoKey);
  }
};

TEST_F(SaveCipher, DemoKeyVectors) {
  struct Case {
    const char* plain;
    const char* hex;
  };
  // Literal results are needed because a round trip would still pass if encoder and decoder
  // changed together, and existing saves would then stop loading. The three share their first 16
  // digits, the chaining block, which depends on the key alone.
  const Case cases[] = {
      {"lsc", "D5D44FF720683D0D28769A02553B21D7"},
      {"1000", "D5D44FF720683D0DB5F37D35B865B637"},
      {"abcdefgh", "D5D44FF720683D0D041283CA0EE99C537451EEC626ADB3E5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SaveData::stringEnc(c.plain), c.hex) << c.plain;
    EXPECT_EQ(SaveData::stringDecode(c.hex), c.plain) << c.hex;
  }
}

TEST_F(SaveCipher, LengthGrowsByOneBlockPerEightBytes) {
  struct Case {
    std::string text;
    std::size_t hexLength;
  };
  // For n > 0 bytes the length is 16 * (2 + n / 8) digits: 7 bytes give 32, 8 give 48 because a
  // full block is followed by a block of padding, and 16 give 64. An empty text gets no blocks,
  // not even the chaining one. The last case holds 11 bytes but counts as 2, since the text ends
  // at its NUL.
  const Case cases[] = {{"", 0},
                        {"a", 32},
                        {"lsc", 32},
                        {"abcdefg", 32},
                        {"abcdefgh", 48},
                        {"abcdefghi", 48},
                        {"abcdefghijklmno", 48},
                        {"abcdefghijklmnop", 64},
                        {std::string("ab\0cdefghij", 11), 32}};
  for (const auto& c : cases) {
    std::string hex = SaveData::stringEnc(c.text);
    EXPECT_EQ(hex.size(), c.hexLength) << c.text;
    EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos) << hex;
  }
}

TEST_F(SaveCipher, SameTextSameHexAndExactRoundTrip) {
  const std::string texts[] = {
      "-1", "0", "true", "false", "2147483647", "친구의 아이디", "abcdefgh", "0123456789abcdef"};
  for (const auto& t : texts) {
    // Member names in the file are enciphered too, so a name must give the same hex each time or
    // its value could not be found again.
    EXPECT_EQ(SaveData::stringEnc(t), SaveData::stringEnc(t));
    EXPECT_EQ(SaveData::stringDecode(SaveData::stringEnc(t)), t);
    EXPECT_EQ(SaveData::decodeStrict(SaveData::stringEnc(t)), t);
  }
  // Text after a NUL byte is not part of the value.
  EXPECT_EQ(SaveData::stringDecode(SaveData::stringEnc(std::string("ab\0cd", 5))), "ab");
}

TEST_F(SaveCipher, KeyComesFromTheSetting) {
  std::string demo = SaveData::stringEnc("lsc");
  pf::settings::set(pf::settings::kSaveKey, "FEDCBA9876543210");
  EXPECT_NE(SaveData::stringEnc("lsc"), demo);
  EXPECT_NE(SaveData::stringDecode(demo), "lsc");
  EXPECT_FALSE(SaveData::decodeStrict(demo).has_value()) << "a text under another key is refused";
}

TEST_F(SaveCipher, UnusableKeySettingFallsBackToTheBuildKey) {
  // With the key from SetUp dropped, withDefault shows the result when no key is set. A setting
  // that does not parse must lead to the same hex, not to an error or an empty text.
  pf::settings::reset();
  std::string withDefault = SaveData::stringEnc("sg");
  pf::settings::set(pf::settings::kSaveKey, "not a key");
  EXPECT_EQ(SaveData::stringEnc("sg"), withDefault);
  for (const auto& line : pf::logLines()) EXPECT_EQ(line.find("5156444154414B31"), std::string::npos) << line;
}

// Cipher text built by hand around a chosen last plain block, so padding rules can be probed.
std::string handMade(const std::string& plainBlocks) {
  // Builds what stringEnc builds, except that plainBlocks goes in as it is: callers pass a
  // multiple of 8 bytes with the pad bytes already in place.
  auto k = save_des::currentKey();
  std::string c0 = save_des::ecbEncrypt(k, std::string(8, '\0'));
  save_des::Block iv{};
  for (int i = 0; i < 8; ++i) iv[i] = static_cast<std::uint8_t>(c0[i]);
  return hexOf(c0 + save_des::cbcEncrypt(k, iv, plainBlocks));
}

TEST_F(SaveCipher, LenientDecodeFollowsTheFormat) {
  const std::string lsc = SaveData::stringEnc("lsc");
  std::string lower = lowerCase(lsc);
  struct Case {
    std::string hex;
    std::string plain;
  };
  // The last plain byte says how many bytes to remove, and it counts only from 1 to 8. The cuts at
  // 16 and 30 digits leave 8 and 15 bytes, too few for a whole block after the chaining block.
  const Case cases[] = {
      {"", ""},
      {"ABC", ""},                                         // shorter than a block
      {lsc.substr(0, 16), ""},                             // the chaining block alone
      {lsc.substr(0, 30), ""},                             // no whole block after it
      {lsc + "A", "lsc"},                                  // a lone digit is dropped
      {lsc + "ABCD", "lsc"},                               // bytes short of a block are ignored
      {lower, "lsc"},                                      // hex digits in either case
      {"ZZ" + lsc.substr(2), ""},                          // not hex at all
      {handMade("abcdefg\x09"), "abcdefg\x09"},            // a last byte above 8 removes nothing
      {handMade(std::string("abcdefg\0", 8)), "abcdefg"},  // 0 removes nothing; the NUL ends the text
  };
  for (const auto& c : cases) EXPECT_EQ(SaveData::stringDecode(c.hex), c.plain) << c.hex;
}

TEST_F(SaveCipher, StrictDecodeRefusesWhatNoStoreWrites) {
  const std::string lsc = SaveData::stringEnc("lsc");
  std::string lower = lowerCase(lsc);
  // Digit 0 lies in the chaining block, and changing it alters just the first plain byte. The
  // padding still fits, so the refusal has to come from something other than the padding. Digit 31
  // lies in the text block, which is scrambled as a whole.
  std::string badChain = lsc;
  badChain[0] = badChain[0] == '0' ? '1' : '0';
  std::string badLast = lsc;
  badLast[31] = badLast[31] == '0' ? '1' : '0';
  const std::string rejected[] = {
      lower,
      lsc.substr(0, 30),
      lsc + "AB",
      lsc.substr(0, 16),
      badChain,
      badLast,
      handMade("abcdefg\x09"),
      handMade(std::string("abcdefg\0", 8)),
      handMade("abcdef\x03\x02"),                                 // pad bytes disagree
      handMade(std::string("ab\0de\x03\x03\x03", 8)),             // a NUL inside the text
      handMade(std::string(8, '\x08')).substr(0, 16) + "ABCDEF",  // truncated member
  };
  for (const auto& hex : rejected) EXPECT_FALSE(SaveData::decodeStrict(hex).has_value()) << hex;
  // Eight bytes of 08 are a block of pure padding, so the result is an empty text and not a
  // missing value.
  EXPECT_EQ(SaveData::decodeStrict(handMade(std::string(8, '\x08'))), "");
  EXPECT_EQ(SaveData::decodeStrict(lsc), "lsc");
}

// Cross-check against the openssl command line: E_K(0) from ECB, then standard CBC with
// PKCS #5 padding chained from it.
std::string runOpenssl(const std::string& args, const std::string& inputFile) {
  // Single DES sits in OpenSSL's legacy provider, and naming that one means the default provider
  // must be named as well. Error output is discarded, so a failed run shows as an empty result.
  std::string cmd =
      "openssl enc " + args + " -provider legacy -provider default -in '" + inputFile + "' 2>/dev/null";
  std::string out;
  if (FILE* p = ::popen(cmd.c_str(), "r")) {
    char buf[512];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

TEST_F(SaveCipher, HexMatchesOpensslForManyLengthsAndKeys) {
  std::vector<std::string> texts;
  // Lengths 1 to 25 cross the block edges at 8, 16 and 24. The characters stay between '!' and
  // 'z', so no NUL cuts a text short.
  for (int n = 1; n <= 25; ++n) {
    std::string t;
    for (int i = 0; i < n; ++i) t += static_cast<char>('!' + (i * 7 + n) % 90);
    texts.push_back(t);
  }
  texts.push_back("친구의 아이디");
  texts.push_back("-2147483648");
  writeFile(std::string(8, '\0'), "zero");
  for (const char* k : {kDemoKey, "5156444154414B31", "0E329232EA6D0D73"}) {
    pf::settings::set(pf::settings::kSaveKey, k);
    // Without -nopad a second block would follow, and c0 could serve neither as the 16-digit start
    // of the expected hex nor as the -iv argument below.
    std::string c0 = hexOf(runOpenssl(std::string("-des-ecb -nopad -K ") + k, path("zero")));
    ASSERT_EQ(c0.size(), 16u) << "openssl with its legacy provider is needed here";
    for (const auto& t : texts) {
      writeFile(t, "plain");
      std::string expected =
          c0 + hexOf(runOpenssl(std::string("-des-cbc -K ") + k + " -iv " + c0, path("plain")));
      EXPECT_EQ(SaveData::stringEnc(t), expected) << k << " " << t;
    }
  }
}

}  // namespace
