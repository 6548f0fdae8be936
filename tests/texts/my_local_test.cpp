// Tests data/my_local.h: the text tables, the language choice and the filling of placeholders.
#include "data/my_local.h"

#include <gtest/gtest.h>
#include <utf8.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "platform/sys/device.h"

namespace {

// The languages whose tables the shape test walks. A code outside this list, such as "pt", is
// expected to get the English texts.
const char* const kLanguages[] = {"ko", "en", "ja", "de", "es", "fr", "zh", "it"};

// Keys 1..81 without 15 and 43.
std::vector<int> keysWithText() {
  // Built in ascending order, which matters: the shape test compares this list element by element
  // with the keys a table yields.
  std::vector<int> keys;
  for (int k = 1; k <= 81; ++k)
    if (k != 15 && k != 43) keys.push_back(k);
  return keys;
}

// The lookup takes no language, so the choice goes through the device setting. That setting stays
// in place after the call, and the next lookup sees it unless it is changed again.
std::string textIn(const std::string& language, int key) {
  pf::setDeviceLanguage(language);
  return MyLocal::sharedInstance()->getLocalForKey(key);
}

int countOf(const std::string& text, const std::string& part) {
  int n = 0;
  // The search resumes behind each match, so matches do not overlap: "aa" is found once in "aaa".
  // The part must not be empty, since the search would then stay at the same position.
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// One expectation: the text due for a key while the device reports this language code. The code
// may be one without a table, and the key one without a text.
struct Served {
  const char* language;
  int key;
  const char* text;
};
// GoogleTest finds this overload through the argument's type and uses it to describe a failing
// case, in place of the struct's raw bytes.
void PrintTo(const Served& c, std::ostream* os) {
  *os << c.language << " key " << c.key;
}

class ServedText : public testing::TestWithParam<Served> {};

TEST_P(ServedText, DeviceLanguageChoosesTheTable) {
  const Served& c = GetParam();
  // The left side is a std::string, so the comparison is by content and not by the address of the
  // literal.
  EXPECT_EQ(textIn(c.language, c.key), c.text);
}

// GoogleTest takes only letters, digits and underscores in a case name and needs the names of a
// suite to differ. "ko_KR" with key 53 becomes "ko_KR_key53", and the empty language with key 2
// becomes "none_key2".
std::string servedName(const testing::TestParamInfo<Served>& info) {
  std::string language = info.param.language;
  // The cast is needed because isalnum is undefined for a negative char, which a byte above 127
  // can be.
  for (char& c : language)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  if (language.empty()) language = "none";
  // A minus sign is not allowed in a name either, so "ja" with key -1 becomes "ja_keyminus1".
  std::string key =
      info.param.key < 0 ? "minus" + std::to_string(-info.param.key) : std::to_string(info.param.key);
  return language + "_key" + key;
}

// The rows given in every language.
const Served kTellingRows[] = {
    {"ko", 1, "서버에 연결할 수 없습니다."},
    {"en", 1, "Cannot connect to the server."},
    {"ja", 1, "サーバーに連結できません。"},
    {"de", 1, "Die Verbindung zum Server ist nicht möglich."},
    {"es", 1, "No se puede conectar al servidor."},
    {"fr", 1, "La connexion au Serveur n’est pas possible."},
    {"zh", 1, "无法连接服务器。"},
    {"it", 1, "Impossibile connettersi al server."},
    {"ko", 53, "게임을 종료하시겠습니까?"},
    {"en", 53, "Do you want to exit the game?"},
    {"ja", 53, "ゲームを終了しますか?"},
    {"de", 53, "Möchtest du das Spiel aufhören?"},
    {"es", 53, "¿Deseas finalizar el juego?"},
    {"fr", 53, "Voulez-vous terminer le jeu?"},
    {"zh", 53, "结束游戏吗？"},
    {"it", 53, "Vuoiterminareilgioco?"},
    {"ko", 75, "%s가 BRUSH를 보냈습니다."},
    {"en", 75, "%s has sent you a BRUSH."},
    {"ja", 75, "%sがBRUSHを送りました。"},
    {"de", 75, "%s hat BRUSH gesendet."},
    {"es", 75, "%s le ha enviado BRUSH."},
    {"fr", 75, "%s a envoyé BRUSH."},
    {"zh", 75, "%s 送来 BRUSH"},
    {"it", 75, "%s ha inviato BRUSH."},
    {"ko", 71, "아이템을 사용할 수 있습니다."},
    {"en", 71, "You can use the "},
    {"ja", 71, "アイテムが使えます。"},
    {"de", 71, "Item kann verwendet werden."},
    {"es", 71, "Puedes utilizar el item"},
    {"fr", 71, "Il est possible d’utiliser l’item"},
    {"zh", 71, "可以使用商品"},
    {"it", 71, "Puoi utilizzare l’oggetto"},
};

// Four keys in eight languages make 32 cases. The rows for key 75 expect "%s" unchanged, because a
// plain lookup does not fill placeholders.
INSTANTIATE_TEST_SUITE_P(TellingRows, ServedText, testing::ValuesIn(kTellingRows), servedName);

// Two rules are covered: a language code without a table gets English, and a key without text
// gives an empty string instead of an error. Keys 0 and -1 lie below the range 1..81, 82 just
// above it, and 15 and 43 are the gaps inside it.
INSTANTIATE_TEST_SUITE_P(Fallbacks, ServedText,
                         testing::Values(
                             // No table: English.
                             Served{"pt", 53, "Do you want to exit the game?"},
                             Served{"pt", 1, "Cannot connect to the server."},
                             Served{"", 2, "Touch the screen."},
                             // Codes compare exactly.
                             Served{"KO", 53, "Do you want to exit the game?"},
                             Served{"ko_KR", 53, "Do you want to exit the game?"},
                             // Keys without text, in a language with a table and in the fallback.
                             Served{"en", 15, ""}, Served{"ko", 43, ""}, Served{"de", 0, ""},
                             Served{"pt", 82, ""}, Served{"ja", -1, ""}),
                         servedName);

// Carries no language, as the loop that reads these rows asks for "en" each time. Wording,
// punctuation and line breaks are compared exactly, so a changed English text needs the same
// change in its row.
struct EnglishRow {
  int key;
  const char* text;
};

// The English table, row by row as the game shows it.
const EnglishRow kEnglishTable[] = {
    {1, "Cannot connect to the server."},
    {2, "Touch the screen."},
    {3,
     "This is a game in which you\nhave to gain as much area as\npossible using up, down, left,\nand right "
     "gestures."},
    {4, "I will tell you\nabout the controls."},
    {5, "Gesture to the right to\nacquire the area.\nYou can do it anywhere on the screen."},
    {6, "Gesture to the top."},
    {7, "Gesture to the left."},
    {8, "Gesture to the bottom."},
    {9,
     "You’ve finished acquiring\nthe area. Good job. If you\nwant to cancel drawing aline,\nyou can just "
     "touch the screen."},
    {10, "Now I will tell you how to\nmove over the area you have\nalready acquired."},
    {11,
     "If you gesture along the\nedges of the acquired area,\nyou’ll move in that direction\nalong the "
     "edges."},
    {12, "Gesture to the left."},
    {13, "If you want to stop while\nmoving, just touch the screen\nlightly."},
    {14, "Touch the screen."},
    {16, "Now I will explain the interface."},
    {17, "This is the screen that\ndetermines the chapter."},
    {18,
     "The marked part is the chapter.\nEach chapter has 5 stages.\nOnce you clear all stages,\nyou can move "
     "to the next chapter."},
    {19, "This is to log in to Facebook."},
    {20,
     "If you log in, you can see\nyour friends’ scores, and\nyou can give and receive\nitems with friends."},
    {21,
     "If you select a chapter,\nyou willsee the followingscreen.\nYou can choose the stage,\nproperties, and "
     "items."},
    {22, "The marked part is the\nstage. You can play stages\nyou have cleared again\nby selecting it."},
    {23, "This shows you the selected\nstage’s enemies and properties."},
    {24, "This is the selected property."},
    {25,
     "You can select the property,\nand you can buy and upgrade\nwith gold. You can earn gold\nduring the "
     "game."},
    {26, "This is the item you have\ncurrently selected."},
    {27, "You can choose the item,\nand buy things with gold."},
    {28, "Finally, this is the game\nstart button. To start the game,\nyou will need a brush."},
    {29,
     "Congratulations on finishing\nthe tutorial. We will now end\nthe tutorial and move on to\nselecting "
     "the chapter."},
    {30, "A special image appears in every chapter."},
    {31, "If you want to draw a thin line, gesture inthe opposite direction as you’re moving."},
    {32,
     "If you want to draw from the corner, gesture again inthe relevant direction onceyou are close to the "
     "corner."},
    {33, "If you log in to Facebook, you can see your friends’ scores."},
    {34, "If you invite your friends, you can earn brushes. You can send one invite per person per day."},
    {35, "You can check the brushes your friends sent you here."},
    {36, "Easy Attack Property: When you acquire an area, you attack more."},
    {37, "Starting Area Increase: You start the game from a wider area."},
    {38,
     "Block Status Defects: You block attacksby the boss. Attacks that can be blocked: fainting, sleeping, "
     "freezing, confusion"},
    {39, "Increase speed: When you get this item, your speed doubles for 5 seconds."},
    {40, "Silence: When you get this item, the boss cannot attack for 20 seconds."},
    {41,
     "Decreasing speed: When you get this item, the enemies’ movement speed is cut in halffor 20 seconds."},
    {42,
     "If you select a property, an attack skill that matches the relevant property will come out during the "
     "game."},
    {44, "property"},
    {45, "If you log into your Facebook account now, you will receive 5 more BRUSH."},
    {46, "No item has been selected."},
    {47, "You have already purchased this item."},
    {48, "You can select a maximum of 2 items per game."},
    {49, "You do not have enough gold for this purchase."},
    {50, "Do you want to go to the store?"},
    {51, "You cannot start the game because you do nothave any brushes."},
    {52, "You do not have enough rubies for this purchase."},
    {53, "Do you want to exit the game?"},
    {54, "If you leave a review, your brushes will be refilled."},
    {55, "Recorded to the gallery. Do you want to go to the gallery?"},
    {56, "The hard chapters have been revealed."},
    {57, "The shield will disappear because the force of evil is full."},
    {58, "Easy Attack Property"},
    {59, "Starting Area Increase"},
    {60, "Block Status Defects"},
    {61, "Increase speed"},
    {62, "Silence"},
    {63, "Decreasing speed"},
    {64, "You can receive awards after running the game."},
    {65, "You can only use one GIFTCODE per hour."},
    {66, "This is an incorrect GIFTCODE."},
    {67, "This GIFTCODE has already been used."},
    {68, "Nuvoka issues the GIFTCODE"},
    {69, "Do you want to go to the home screen and exit the game?"},
    {70, "If you clear with 3 stars, the photo will be registered in the gallery."},
    {71, "You can use the "},
    {72, "You can only play after updating to the newest version."},
    {73, "A new version has been released. Do you want to update?"},
    {74, "Play now!"},
    {75, "%s has sent you a BRUSH."},
    {76, "Empty"},
    {77, "Attack"},
    {78, "Gold"},
    {79, "Fast"},
    {80, "Silence"},
    {81, "Slow"},
};

TEST(MyLocal, EnglishTableRowByRow) {
  // A mismatch does not end the loop, so one run reports all differing rows, each with its key.
  for (const EnglishRow& row : kEnglishTable) EXPECT_EQ(textIn("en", row.key), row.text) << "key " << row.key;
}

TEST(MyLocal, PortugueseGetsEveryEnglishText) {
  for (int key : keysWithText()) {
    // Kept as a copy before the next lookup switches the device to "pt".
    const std::string english = textIn("en", key);
    // Without this check two empty strings would compare equal, and a missing text would pass as a
    // working fallback.
    ASSERT_FALSE(english.empty()) << key;
    EXPECT_EQ(textIn("pt", key), english) << key;
  }
}

// The same instance is asked twice with the language switched in between and nothing reset. An
// implementation that remembered the first language would return the Korean text again and fail at
// the second lookup; the reported code has to follow as well.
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
  // This pointer is used through the whole loop while textIn keeps switching the language, so the
  // test relies on the English table staying in place.
  const auto* english = MyLocal::sharedInstance()->tableFor("en");
  ASSERT_NE(english, nullptr);
  for (const char* language : kLanguages) {
    SCOPED_TRACE(language);
    const auto* table = MyLocal::sharedInstance()->tableFor(language);
    // The table is dereferenced just below, so a missing one has to end the test here.
    ASSERT_NE(table, nullptr);
    std::vector<int> present;
    for (const auto& [key, text] : *table) present.push_back(key);
    // Compares the keys in iteration order, so a missing key, an extra key or a table that does
    // not iterate in ascending order fails.
    EXPECT_EQ(present, keys);
    for (int key : keys) {
      // Fetched the way the game does, through the device language, while the English side comes
      // straight from its table.
      const std::string text = textIn(language, key);
      const std::string& en = english->at(key);
      EXPECT_FALSE(text.empty()) << key;
      EXPECT_TRUE(utf8::is_valid(text.begin(), text.end())) << key;
      EXPECT_EQ(countOf(text, "\n"), countOf(en, "\n")) << key;
      EXPECT_EQ(countOf(text, "%s"), countOf(en, "%s")) << key;
      // Counting bare percent signs finds strays that the "%s" count misses: "%s 5%" has one "%s"
      // but two "%".
      EXPECT_EQ(countOf(text, "%"), countOf(en, "%")) << key;
      EXPECT_EQ(text.find('\\'), std::string::npos) << key;  // no escaped break left as text
    }
  }
}

TEST(MyLocal, LineBreakIsARealBreak) {
  const std::string text = textIn("en", 4);
  // The break is given as character code 10, so the expectation does not depend on how an escape
  // is written in a source text.
  EXPECT_EQ(text, std::string("I will tell you") + char(10) + "about the controls.");
  // Key 18 runs over four lines, in German as in English, which makes three breaks.
  EXPECT_EQ(countOf(textIn("de", 18), std::string(1, char(10))), 3);
}

// One filling of the brush message: the device language, the sender's name and the whole sentence
// expected.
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
  // The language is set beforehand because fillText, like the plain lookup, is given only the key
  // and the value.
  EXPECT_EQ(MyLocal::sharedInstance()->fillText(kMyLocalKey_brushSent, c.name), c.expected);
}

// The name "%s%n%x%d" has to come out letter for letter; a printf-style call taking it as the
// format would look for arguments that do not exist. An empty name leaves the French sentence with
// its leading space, and "pt" shows that filling also works on the fallback text. Without a name
// function the cases are numbered from 0, so inserting one shifts those behind it.
INSTANTIATE_TEST_SUITE_P(Key75, FillText,
                         testing::Values(Fill{"en", "Mina", "Mina has sent you a BRUSH."},
                                         Fill{"ko", "민아", "민아가 BRUSH를 보냈습니다."},
                                         Fill{"en", "%s%n%x%d", "%s%n%x%d has sent you a BRUSH."},
                                         Fill{"fr", "", " a envoyé BRUSH."},
                                         Fill{"pt", "100%", "100% has sent you a BRUSH."}));

// Input text, value and result for the bare filling function, with no table or device language
// involved.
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

// Filling "%s" with "%s" has to give "%s": inserted text is not searched again, or the replacement
// would repeat without end. Two placeholders both take the one value, an empty text stays empty,
// and the lone percent sign in "50%" is left as it is.
INSTANTIATE_TEST_SUITE_P(Texts, FillPlaceholder,
                         testing::Values(Placeholder{"no placeholder", "x", "no placeholder"},
                                         Placeholder{"%s and %s", "ab", "ab and ab"},
                                         Placeholder{"%s", "%s", "%s"}, Placeholder{"", "x", ""},
                                         Placeholder{"50%", "x", "50%"}));

}  // namespace
