// The program's own part of a journal write at a tick, on a full pad: the records of now
// against the base, the trailing CRC, the comparison with the bytes written last and their
// copy. The disk's part runs on the workers.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "pad/journal.h"
#include "pad/pad.h"

namespace {

using namespace qm;

std::unique_ptr<PadStore> FullStore() {
  auto store = std::make_unique<PadStore>();
  for (int n = 1; n <= kNoteCount; ++n) {
    store->notes[n - 1].slot = uint8_t(n);
    std::string text;
    while (text.size() < 32700) text += "Note " + std::to_string(n) + " line of text for the bench\r\n";
    store->notes[n - 1].SetText(text.substr(0, 32766));
  }
  return store;
}

// range(0): how many notes differ from the base.
void BM_JournalTick(benchmark::State& state) {
  auto store = FullStore();
  const JournalBase base(std::string(reinterpret_cast<const char*>(store.get()), sizeof(PadStore)));
  for (int n = 0; n < state.range(0); ++n) store->notes[n].text[100] ^= 1;
  std::string written;
  for (auto _ : state) {
    store->notes[0].text[200] ^= 1;  // a keystroke since the last tick
    std::string bytes = JournalBytes(base, *store);
    benchmark::DoNotOptimize(bytes == written);
    written = bytes;
  }
}
BENCHMARK(BM_JournalTick)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
