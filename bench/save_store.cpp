// One store with 300 members present: the cost a player pays on every purchase and every clear
// (encipher name and value, serialise the whole object, write and sync the file, rename).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "data/save_data.h"
#include "platform/base/log.h"
#include "platform/storage/files.h"

namespace {

std::string freshDirectory() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "qv-bench-save-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) return {};
  return tmpl;
}

void BM_StoreWith300Members(benchmark::State& state) {
  pf::setLogToStderr(false);
  std::string dir = freshDirectory();
  if (dir.empty()) {
    state.SkipWithError("no temporary directory");
    return;
  }
  pf::Files::shared().setWritablePath(dir);
  SaveData store;
  store.createJSON();
  for (int i = 0; i < 300; ++i)
    store.setKeyValue("c" + std::to_string(i / 5 + 1) + "s" + std::to_string(i % 5 + 1) + "hs", 100000 + i);
  int gold = 0;
  for (auto _ : state) {
    if (!store.setKeyValue("sg", gold++)) state.SkipWithError("store failed");
  }
  state.counters["members"] = static_cast<double>(store.rootObject().size());
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_StoreWith300Members)->Unit(benchmark::kMicrosecond);

// A read: encipher the name, look it up, decipher and check the value.
void BM_ReadWith300Members(benchmark::State& state) {
  pf::setLogToStderr(false);
  std::string dir = freshDirectory();
  pf::Files::shared().setWritablePath(dir);
  SaveData store;
  store.createJSON();
  for (int i = 0; i < 300; ++i) store.setKeyValue("m" + std::to_string(i), i);
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(store.getValue("m" + std::to_string(i++ % 300), 0));
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_ReadWith300Members)->Unit(benchmark::kMicrosecond);

}  // namespace
