#include "data/my_local.h"

#include <gtest/gtest.h>
#include <utf8.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/sys/device.h"

namespace {

const char* const kLanguages[] = {"ko", "en", "ja", "de", "es", "fr", "zh", "it"};

// Keys 1..81 without 15 and 43.
std::vector<int> keysWithText() {
  std::vector<int> keys;
  for (int k = 1; k <= 81; ++k)
    if (k != 15 && k != 43) keys.push_back(k);
  return keys;
}

std::string textIn(const std::string& language, int key) {
  pf::setDeviceLanguage(language);
  return MyLocal::sharedInstance()->getLocalForKey(key);
}

int countOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

struct Served {
  const char* language;
  int key;
  const char* text;
};
void PrintTo(const Served& c, std::ostream* os) {
  *os << c.language << " key " << c.key;
}

class ServedText : public testing::TestWithParam<Served> {};

TEST_P(ServedText, DeviceLanguageChoosesTheTable) {
  const Served& c = GetParam();
  EXPECT_EQ(textIn(c.language, c.key), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, ServedText,
    testing::Values(
        Served{"ko", 53, "게임을 종료하시겠습니까?"}, Served{"en", 53, "Do you want to exit the game?"},
        Served{"ja", 53, "ゲームを終了しますか?"}, Served{"de", 53, "Möchtest du das Spiel aufhören?"},
        Served{"es", 53, "¿Deseas finalizar el juego?"}, Served{"fr", 53, "Voulez-vous terminer le jeu?"},
        Served{"zh", 53, "结束游戏吗？"}, Served{"it", 53, "Vuoiterminareilgioco?"},
        Served{"fr", 1, "La connexion au Serveur n’est pas possible."}, Served{"zh", 75, "%s 送来 BRUSH"},
        Served{"en", 71, "You can use the "}, Served{"es", 71, "Puedes utilizar el item"},
        // No table: English.
        Served{"pt", 53, "Do you want to exit the game?"}, Served{"pt", 1, "Cannot connect to the server."},
        Served{"", 2, "Touch the screen."},
        // Codes compare exactly.
        Served{"KO", 53, "Do you want to exit the game?"},
        Served{"ko_KR", 53, "Do you want to exit the game?"},
        // Keys without text, in a language with a table and in the fallback.
        Served{"en", 15, ""}, Served{"ko", 43, ""}, Served{"de", 0, ""}, Served{"pt", 82, ""},
        Served{"ja", -1, ""}));

TEST(MyLocal, PortugueseGetsEveryEnglishText) {
  for (int key : keysWithText()) {
    const std::string english = textIn("en", key);
    ASSERT_FALSE(english.empty()) << key;
    EXPECT_EQ(textIn("pt", key), english) << key;
  }
}

TEST(MyLocal, LanguageIsReadOnEveryRequest) {
  MyLocal* local = MyLocal::sharedInstance();
  EXPECT_EQ(textIn("ko", 1), "서버에 연결할 수 없습니다.");
  EXPECT_EQ(local->lastLocalCode(), "ko");
  EXPECT_EQ(textIn("it", 1), "Impossibile connettersi al server.");
  EXPECT_EQ(local->lastLocalCode(), "it");
}

// Every table holds exactly the 79 keys, and each text keeps the English text's placeholders and
// line breaks, so a caller's fill and a label's layout work in every language.
TEST(MyLocal, EveryLanguageHasEveryKeyWithTheEnglishShape) {
  const std::vector<int> keys = keysWithText();
  ASSERT_EQ(keys.size(), 79u);
  const auto* english = MyLocal::sharedInstance()->tableFor("en");
  ASSERT_NE(english, nullptr);
  for (const char* language : kLanguages) {
    SCOPED_TRACE(language);
    const auto* table = MyLocal::sharedInstance()->tableFor(language);
    ASSERT_NE(table, nullptr);
    std::vector<int> present;
    for (const auto& [key, text] : *table) present.push_back(key);
    EXPECT_EQ(present, keys);
    for (int key : keys) {
      const std::string text = textIn(language, key);
      const std::string& en = english->at(key);
      EXPECT_FALSE(text.empty()) << key;
      EXPECT_TRUE(utf8::is_valid(text.begin(), text.end())) << key;
      EXPECT_EQ(countOf(text, "\n"), countOf(en, "\n")) << key;
      EXPECT_EQ(countOf(text, "%s"), countOf(en, "%s")) << key;
      EXPECT_EQ(countOf(text, "%"), countOf(en, "%")) << key;
      EXPECT_EQ(text.find('\\'), std::string::npos) << key;  // no escaped break left as text
    }
  }
}

TEST(MyLocal, LineBreakIsARealBreak) {
  const std::string text = textIn("en", 4);
  EXPECT_EQ(text, std::string("I will tell you") + char(10) + "about the controls.");
  EXPECT_EQ(countOf(textIn("de", 18), std::string(1, char(10))), 3);
}

struct Fill {
  const char* language;
  const char* name;
  const char* expected;
};
void PrintTo(const Fill& c, std::ostream* os) {
  *os << c.language << " name " << c.name;
}

class FillText : public testing::TestWithParam<Fill> {};

TEST_P(FillText, NameFromOutsideIsNeverAFormat) {
  const Fill& c = GetParam();
  pf::setDeviceLanguage(c.language);
  EXPECT_EQ(MyLocal::sharedInstance()->fillText(kMyLocalKey_brushSent, c.name), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Key75, FillText,
                         testing::Values(Fill{"en", "Mina", "Mina has sent you a BRUSH."},
                                         Fill{"ko", "민아", "민아가 BRUSH를 보냈습니다."},
                                         Fill{"en", "%s%n%x%d", "%s%n%x%d has sent you a BRUSH."},
                                         Fill{"fr", "", " a envoyé BRUSH."},
                                         Fill{"pt", "100%", "100% has sent you a BRUSH."}));

struct Placeholder {
  const char* text;
  const char* value;
  const char* expected;
};
void PrintTo(const Placeholder& c, std::ostream* os) {
  *os << c.text << " <- " << c.value;
}

class FillPlaceholder : public testing::TestWithParam<Placeholder> {};

TEST_P(FillPlaceholder, ReplacesEachPlaceholderOnce) {
  const Placeholder& c = GetParam();
  EXPECT_EQ(fillPlaceholder(c.text, c.value), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, FillPlaceholder,
                         testing::Values(Placeholder{"no placeholder", "x", "no placeholder"},
                                         Placeholder{"%s and %s", "ab", "ab and ab"},
                                         Placeholder{"%s", "%s", "%s"}, Placeholder{"", "x", ""},
                                         Placeholder{"50%", "x", "50%"}));

}  // namespace
