// Saving and opening a full padfile: the ZIP codec alone, and the archive calls on real files.
// With QM_ZIP_BENCH_DIR set, also leaves the raw record file (Bench.qmn) and our padfile
// (Bench.qmz) in that folder, so that tools/bench-zip can time Info-ZIP on the same bytes.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "fake_files.h"
#include "pad/archive.h"
#include "pad/pad.h"
#include "pad/zip_codec.h"
#include "platform/platform.h"

namespace {

using namespace qm;

// 50 notes of about 32 KB of varied text (words, numbers, sentences, CR LF line breaks).
std::string MakeRawImage() {
  static const char* words[] = {
      "the", "meeting", "notes", "for", "Tuesday", "call", "Anna", "about", "invoice", "budget",
      "project", "review", "garden", "tomatoes", "buy", "milk", "bread", "and", "remember", "to",
      "water", "plants", "draft", "chapter", "seven", "ideas", "holiday", "train", "tickets",
      "Lisbon", "password", "hint", "library", "books", "return", "before", "Friday", "doctor",
      "appointment", "at", "quarter", "past", "three", "recipe", "onions", "garlic", "olive",
      "oil", "simmer", "minutes", "phone", "number", "changed", "new", "address", "street",
      "questions", "client", "wants", "estimate", "by", "Monday", "morning", "bug", "report",
      "crash", "when", "saving", "large", "file", "check", "backup", "drive", "weekly", "of",
      "a", "in", "is", "it", "that", "was", "with", "on", "as", "have", "be", "this", "from",
      "or", "had", "not", "but", "what", "all", "were", "we", "can", "there", "use", "an",
      "each", "which", "she", "do", "how", "their", "if", "will", "up", "other", "out", "many",
      "then", "them", "these", "so", "some", "her", "would", "make", "like", "him", "into",
      "time", "has", "look", "two", "more", "write", "go", "see", "way", "could", "people",
      "my", "than", "first", "been", "who", "its", "now", "find", "long", "down", "day", "did",
      "get", "come", "made", "may", "part", "over", "sound", "take", "only", "little", "work",
      "know", "place", "year", "live", "me", "back", "give", "most", "very", "after", "thing",
      "our", "just", "name", "good", "sentence", "man", "think", "say", "great", "where",
      "help", "through", "much", "line", "right", "too", "mean", "old", "any", "same", "tell",
      "boy", "follow", "came", "want", "show", "also", "around", "form", "three", "small",
      "set", "put", "end", "does", "another", "well", "large", "must", "big", "even", "such",
      "because", "turn", "here", "why", "ask", "went", "men", "read", "need", "land",
      "different", "home", "us", "move", "try", "kind", "hand", "picture", "again", "change",
      "off", "play", "spell", "air", "away", "animal", "house", "point", "page", "letter",
      "mother", "answer", "found", "study", "still", "learn", "should", "America", "world"};
  // The constant seed gives the same text on each run with one standard library, so timings can be
  // compared. The distributions' algorithms are left to the library, so another one may build a
  // different text.
  std::mt19937 rng(2024);
  std::uniform_int_distribution<size_t> pick(0, sizeof words / sizeof *words - 1);
  std::uniform_int_distribution<int> chance(0, 999);
  // The zero fill matters: the loop below sets only bytes 0, 1 and 4 and the text from byte 8, so
  // bytes 2, 3 and 5 to 7 of each record stay 0.
  std::string raw(size_t(kRawFileSize), '\0');
  for (int n = 0; n < kNoteCount; ++n) {
    char* r = &raw[size_t(n) * kRecordSize];
    r[0] = char(n + 1);
    // Marks every seventh record, starting with the first: n = 0, 7, 14 and so on.
    r[1] = char(n % 7 == 0 ? 1 : 0);
    r[4] = char(chance(rng) % 40);
    std::string text;
    bool capital = true;
    while (text.size() < 32766) {
      std::string w = words[pick(rng)];
      // The cast is needed because std::toupper is undefined for a negative char other than EOF.
      if (capital) w[0] = char(std::toupper(static_cast<unsigned char>(w[0])));
      capital = false;
      text += w;
      // One draw from 0 to 999 picks what follows the word: 6% a full stop, 3% a line break, 0.5%
      // a blank line, 4.5% a comma, 1% a number, 0.5% a colon, 84.5% a plain space. The first
      // three also start a new sentence. The number is a second draw times 13, modulo 10000: 999
      // gives 12987, so 2987.
      int c = chance(rng);
      if (c < 60) text += ". ", capital = true;
      else if (c < 90) text += ".\r\n", capital = true;
      else if (c < 95) text += ".\r\n\r\n", capital = true;
      else if (c < 140) text += ", ";
      else if (c < 150) text += " " + std::to_string(chance(rng) * 13 % 10000) + " ";
      else if (c < 155) text += ": ";
      else text += " ";
    }
    // The loop stops after the word that passes the limit, so the excess is cut here, perhaps in
    // mid-word. Each record then carries exactly 32766 bytes of text.
    text.resize(32766);
    std::memcpy(r + 8, text.data(), text.size());
  }
  return raw;
}

// Built at the first call and then shared. That call may come from dumpForScript's constructor
// during static initialisation; the benchmarks call this outside their timed loops.
const std::string& RawImage() {
  static const std::string raw = MakeRawImage();
  return raw;
}

// A fixed stamp keeps the clock out of the archive. It must stay defined above dumpForScript,
// whose constructor uses it: objects of one source file are initialised in the order of their
// definitions.
const uint32_t kStamp = zip::DosDateTime(2024, 6, 1, 12, 0, 0);

// Takes a host path, not a Windows one, and replaces an existing file. Binary mode keeps the bytes
// as they are.
void WriteHost(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary);
  out.write(data.data(), std::streamsize(data.size()));
}

// Leaves the bench's files for tools/bench-zip.
struct DumpForScript {
  // Runs during static initialisation, whichever benchmarks are then chosen. An unset or empty
  // variable leaves no files.
  DumpForScript() {
    const char* dir = std::getenv("QM_ZIP_BENCH_DIR");
    if (!dir || !*dir) return;
    std::string packed;
    zip::Write({{"Bench.qmn", RawImage()}}, kStamp, packed);
    WriteHost(std::string(dir) + "/Bench.qmn", RawImage());
    WriteHost(std::string(dir) + "/Bench.qmz", packed);
  }
} dumpForScript;

// Times the codec in memory. The output string lives outside the loop because its final size is
// reported afterwards.
void BM_ZipSave(benchmark::State& state) {
  const std::string& raw = RawImage();
  std::string packed;
  for (auto _ : state) {
    zip::Write({{"Bench.qmn", raw}}, kStamp, packed);
    benchmark::DoNotOptimize(packed.data());
  }
  // Throughput counts raw bytes rather than packed ones, here and in the other three benchmarks,
  // so their figures can be compared.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(raw.size()));
  state.counters["padfile_bytes"] = double(packed.size());
}
BENCHMARK(BM_ZipSave)->Unit(benchmark::kMillisecond);

// The archive is packed once before timing. Each iteration makes a new Reader, so opening the
// archive is timed along with inflating entry 0, its only entry.
void BM_ZipOpen(benchmark::State& state) {
  std::string packed, out;
  zip::Write({{"Bench.qmn", RawImage()}}, kStamp, packed);
  for (auto _ : state) {
    zip::Reader reader;
    if (reader.Open(packed) != zip::Error::kOk ||
        reader.Extract(0, size_t(kRawFileSize), out) != zip::Error::kOk)
      state.SkipWithError("read failed");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kRawFileSize));
}
BENCHMARK(BM_ZipOpen)->Unit(benchmark::kMillisecond);

// The archive calls on real files: read the raw file, write, flush, check and rename the
// padfile (save); read the padfile, inflate, write and rename the raw file (open).
class FileBench {
 public:
  // The pattern is a local array because mkdtemp writes the final name into it. The platform is
  // copied before its files and kernel are swapped for the fakes, so the destructor can put it
  // back.
  FileBench() {
    char pattern[] = "/tmp/qm_zip_bench_XXXXXX";
    dir_ = mkdtemp(pattern);
    saved_ = Sys();
    Sys().files = &files_;
    Sys().kernel = &kernel_;
    WriteHost(dir_ + "/Bench.qmn", RawImage());
  }
  // The platform is restored in the body, before the members die, so it never points at destroyed
  // fakes.
  ~FileBench() {
    Sys() = saved_;
    std::filesystem::remove_all(dir_);
  }
  std::string Win(const std::string& name) { return test::ToWindowsPath(dir_ + "/" + name); }

 private:
  test::FakeKernel kernel_;
  // Declared after kernel_ because it is built from it, and members are initialised in the order
  // of declaration.
  test::FakeFiles files_{kernel_};
  Platform saved_;
  std::string dir_;
};

// Each call of this function starts in a new folder, so the first iteration creates the padfile
// and later ones replace it. The begin and end calls are inside the loop and count in the time.
void BM_ZipSaveFile(benchmark::State& state) {
  FileBench bench;
  std::string raw = bench.Win("Bench.qmn"), pad = bench.Win("Bench.qmz");
  for (auto _ : state) {
    BeginArchiveWork();
    if (!AddToArchive(raw, pad)) state.SkipWithError("AddToArchive failed");
    EndArchiveWork();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kRawFileSize));
}
BENCHMARK(BM_ZipSaveFile)->Unit(benchmark::kMillisecond);

// The padfile is made once before timing, from the raw file FileBench wrote; the loop then only
// extracts.
void BM_ZipOpenFile(benchmark::State& state) {
  FileBench bench;
  std::string raw = bench.Win("Bench.qmn"), pad = bench.Win("Bench.qmz");
  BeginArchiveWork();
  AddToArchive(raw, pad);
  EndArchiveWork();
  for (auto _ : state) {
    BeginArchiveWork();
    if (!ExtractFromArchive(pad)) state.SkipWithError("ExtractFromArchive failed");
    EndArchiveWork();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kRawFileSize));
}
BENCHMARK(BM_ZipOpenFile)->Unit(benchmark::kMillisecond);

}  // namespace
