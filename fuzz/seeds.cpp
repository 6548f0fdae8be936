// Writes the seed corpora of the harnesses from the project's own code and formats: save files
// stored by the save store itself, replies sealed by the loopback server, pictures encoded with
// libpng and libjpeg, and fixed byte strings for the harnesses that read their input as steps.
//
//   fuzz_seeds DIR      (DIR/<harness>/<seed>; the project keeps them in fuzz/corpus)
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/data_storage_hub.h"
#include "data/save_data.h"
#include "game_server.h"
#include "platform/storage/files.h"
#include "tests/platform_services/jpeg_bytes.h"
#include "tests/platform_services/png_bytes.h"

namespace fs = std::filesystem;

namespace {

// main sets this before any seed function runs, and put joins each harness and seed name onto it.
fs::path root;

// Makes the harness folder first, because an output stream creates files but no folders. A seed of
// the same name is overwritten, so a second run replaces the corpus files instead of adding to
// them.
void put(const std::string& harness, const std::string& name, const std::string& bytes) {
  fs::create_directories(root / harness);
  std::ofstream(root / harness / name, std::ios::binary) << bytes;
}
void put(const std::string& harness, const std::string& name, const std::vector<uint8_t>& bytes) {
  put(harness, name, std::string(bytes.begin(), bytes.end()));
}

// A file that cannot be opened reads as an empty string, since the iterator of an unopened stream
// equals the end iterator at once.
std::string readFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Steps of a harness that reads its input through FuzzedDataProvider: plain pseudo-random bytes.
std::string noise(uint32_t seed, size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    // Unsigned arithmetic wraps at 32 bits, so a given seed yields the same bytes on every
    // platform. The top byte is used because the low bits of such a generator repeat after short
    // periods. From seed 1 the first state is 1015568748, whose top byte is 60.
    seed = seed * 1664525u + 1013904223u;
    s += static_cast<char>(seed >> 24);
  }
  return s;
}

void saveSeeds() {
  fs::path dir = fs::temp_directory_path() / "qv-seeds-save";
  // Leftovers of an interrupted run would otherwise be loaded by the store and end up in the
  // seeds.
  fs::remove_all(dir);
  fs::create_directories(dir);
  pf::Files::shared().setWritablePath(dir.string());
  SaveData store;
  store.createJSON();
  DataStorageHub* hub = DataStorageHub::sharedInstance();
  hub->saveData = &store;
  hub->setIntegerForKey(kDSH_Key_savedGold, 1500);
  hub->setBoolForKey(kDSH_Key_chapterOpened, 2, true);
  hub->setIntegerForKey(kDSH_Key_stageRank, 1, 3, 2);
  hub->setStringForKey(kDSH_Key_fmHistoryFriendId, 1, "friend-42");
  hub->setBoolForKey(kDSH_Key_notFirstExecute, true);
  std::string played = readFile(SaveData::filePath());
  put("save_file", "played", played);
  SaveData one;
  // Loads the file the hub's store has just left, so this seed carries those values as well as the
  // negative one.
  one.createJSON();
  one.setKeyValue("sg", "-7");
  put("save_file", "one_negative_value", readFile(SaveData::filePath()));
  put("save_file", "empty", std::string());
  put("save_file", "empty_object", std::string("{}"));
  put("save_file", "not_json", std::string("QVDATA damaged"));
  // The names are enciphered so that the store can find them, while the values are a null, a
  // number and a hex text that stringEnc did not produce.
  put("save_file", "odd_members",
      std::string("{\"") + SaveData::stringEnc("sg") + "\":null,\"" + SaveData::stringEnc("ss") + "\":12,\"" +
          SaveData::stringEnc("lsc") + "\":\"abcdef0123456789abcdef0123456789\"}");
  // Half of the text, rounded down, lacks the closing brace, so it is no complete JSON.
  put("save_file", "cut_in_half", played.substr(0, played.size() / 2));
  put("save_file", "nested_100",
      "{\"" + SaveData::stringEnc("sg") + "\":" + std::string(100, '[') + std::string(100, ']') + "}");
  // Only after the last readFile, since the stores and filePath work in this folder.
  fs::remove_all(dir);
}

void replySeeds() {
  // The same key as the server_reply harness uses; under another one the client could not decipher
  // the sealed seeds.
  qvtest::GameServer server("abcdefgh");
  // Each reply twice: sealed here, and as the plain text the harness seals itself.
  auto sealed = [&](const std::string& name, const std::string& text) {
    put("server_reply", name, server.seal(text));
    put("server_reply", "plain_" + name, "P" + text);
  };
  // "0" and "1" are the keys the client gives the two commands of the harness's batch.
  sealed("two_members_ok",
         R"({"0":{"state":"ok","timestamp":1700000000},"1":{"state":"ok","list":[]},"state":"ok"})");
  // The nick holds the token separator, which Bramble::setNick turns into "alb"; isFirst is what
  // makes the client read nick and flag at all.
  sealed(
      "renewal_ok",
      R"({"tokenUpdate":"ok","state":"ok","auID":"u8","createTime":"1700000001","isFirst":true,"nick":"a|b","flag":"KR"})");
  sealed("renewal_refused", R"({"tokenUpdate":"ok","state":"error"})");
  sealed("errorcode_9999", R"({"errorcode":9999,"state":"error"})");
  sealed("member_not_object", R"({"0":5,"1":"x","state":"ok"})");
  sealed("array", "[1,2,3]");
  sealed("not_json", "this is no json");
  sealed("nested_100", R"({"0":{"a":)" + std::string(100, '[') + std::string(100, ']') + "}}");
  // Drops the last byte of the sealed text, the "#" without which the client refuses a reply.
  put("server_reply", "no_end_mark", server.seal("{}").substr(0, server.seal("{}").size() - 1));
  put("server_reply", "garbage", std::string("<html>502 Bad Gateway</html>"));
  // The length 5 is given because a plain literal would end at its leading zero byte. The client
  // reads up to that byte, so the sealed part still decodes.
  put("server_reply", "zero_byte_inside", server.seal(R"({"0":{"n":1}})") + std::string("\0tail", 5));
}

void pictureSeeds() {
  // Each pixel buffer holds width x height x bytes per pixel: 2x2x4 = 16 here, 4x3x3 = 36 for
  // rgb_4x3, and 1x1x8 for the 16-bit picture with its four two-byte channels.
  put("png", "rgba_2x2", encodePng(2, 2, PNG_FORMAT_RGBA, std::vector<uint8_t>(16, 0x7f)));
  put("png", "grey_3x1", encodePng(3, 1, PNG_FORMAT_GRAY, {0, 128, 255}));
  put("png", "grey_alpha_1x2", encodePng(1, 2, PNG_FORMAT_GA, {10, 20, 30, 40}));
  put("png", "rgb_4x3", encodePng(4, 3, PNG_FORMAT_RGB, std::vector<uint8_t>(36, 0xa5)));
  put("png", "rgba_16bit_1x1", encodePng(1, 1, PNG_FORMAT_LINEAR_RGB_ALPHA, std::vector<uint8_t>(8, 0x33)));
  put("png", "solid_17x5", solidPng(17, 5));
  put("jpeg", "rgb_8x8", solidJpeg(8, 8, 200, 100, 50));
  put("jpeg", "grey_5x3", solidJpeg(5, 3, 90, 0, 0, true));
  put("jpeg", "busy_24x16", busyJpeg(24, 16));
  put("jpeg", "claims_4000x3000", jpegClaiming(4000, 3000));
}

void stepSeeds() {
  // Lengths grow from 48 to 248 bytes for host_answers and from 32 to 272 for play, and the
  // generator seeds 1 to 6 and 100 to 105 do not overlap.
  for (uint32_t i = 0; i < 6; ++i) {
    put("host_answers", "steps_" + std::to_string(i), noise(i + 1, 48 + 40 * i));
    put("play", "steps_" + std::to_string(i), noise(100 + i, 32 + 48 * i));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds DIR\n");
    return 2;
  }
  root = argv[1];
  saveSeeds();
  replySeeds();
  pictureSeeds();
  stepSeeds();
  return 0;
}
