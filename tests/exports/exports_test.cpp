// Tests the export list of the shared library (cmake/qvgame.map): the host reaches the game only
// through its JNI entries, so nothing else is visible.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace {

// The defined dynamic symbols, read with binutils' nm.
std::set<std::string> exportedSymbols(const std::string& library) {
  std::set<std::string> names;
  // -D reads the dynamic table, --defined-only drops imported symbols, and the posix format puts
  // the name first on its line.
  std::string command = "nm -D --defined-only --format=posix '" + library + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return names;
  char line[1024];
  while (std::fgets(line, sizeof line, pipe)) {
    std::string text(line);
    // Everything before the first space is the name: a line starting "JNI_OnLoad T " gives
    // JNI_OnLoad.
    names.insert(text.substr(0, text.find(' ')));
  }
  pclose(pipe);
  return names;
}

TEST(SharedLibraryExports, OnlyTheJniEntries) {
  std::set<std::string> names = exportedSymbols(QV_GAME_SHARED);
  // An empty set, which a command that did not start also gives, would pass the loop below without
  // one check.
  ASSERT_FALSE(names.empty()) << "no symbols read from " << QV_GAME_SHARED;
  for (const std::string& name : names) {
    // rfind with position 0 can match only at the start, so this tests a prefix.
    bool jni = name == "JNI_OnLoad" || name.rfind("Java_com_nuvoka_lib_", 0) == 0;
    EXPECT_TRUE(jni) << "exported: " << name;
  }
}

// The other direction: the Java runtime looks a native method up by its exact name, so an entry
// dropped or hidden by the export list fails here, while the test above would still pass.
TEST(SharedLibraryExports, EveryEntryTheHostCalls) {
  std::set<std::string> names = exportedSymbols(QV_GAME_SHARED);
  const char* const needed[] = {
      "JNI_OnLoad",
      "Java_com_nuvoka_lib_QVRenderer_nativeInit",
      "Java_com_nuvoka_lib_QVRenderer_nativeRender",
      "Java_com_nuvoka_lib_QVRenderer_nativeTouchesBegin",
      "Java_com_nuvoka_lib_QVRenderer_nativeTouchesMove",
      "Java_com_nuvoka_lib_QVRenderer_nativeTouchesEnd",
      "Java_com_nuvoka_lib_QVRenderer_nativeTouchesCancel",
      "Java_com_nuvoka_lib_QVRenderer_nativeOnBack",
      "Java_com_nuvoka_lib_QVRenderer_nativeOnPause",
      "Java_com_nuvoka_lib_QVRenderer_nativeOnResume",
      "Java_com_nuvoka_lib_QVActivityBase_alertAction",
      "Java_com_nuvoka_lib_QVInAppBase_sendInAppData",
      "Java_com_nuvoka_lib_FBConnectorBase_sendInAppData",
      "Java_com_nuvoka_lib_FBConnectorBase_sendDataFromURL",
      "Java_com_nuvoka_lib_FBConnectorBase_sendWebViewData",
  };
  for (const char* name : needed) EXPECT_EQ(names.count(name), 1u) << "missing: " << name;
}

}  // namespace
