// Test implementation of FileSystem and Kernel: real files in a temporary folder, reached by
// Windows paths the way Wine maps them ("Z:\tmp\x\Work.qmz" is /tmp/x/Work.qmz).
#pragma once

#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace qm::test {

// "Z:\tmp\x\a.qmz" -> "/tmp/x/a.qmz"; relative paths are taken against the fake current dir.
std::string ToHostPath(const std::string& windowsPath, const std::string& currentDir);
// "/tmp/x/a.qmz" -> "Z:\tmp\x\a.qmz".
std::string ToWindowsPath(const std::string& hostPath);

// How the faulted call of a sweep fails. A crash throws SimulatedCrash out of the call: the
// process "dies" there, with the disk as the call left it.
enum class Fault {
  kRefused,      // nothing done; false (ERROR_DISK_FULL for writes, ERROR_ACCESS_DENIED else)
  kHalfWritten,  // writes: half the bytes on disk; false
  kFlushFailed,  // writes: all the bytes on disk, the flush failed; false
  kCrashBefore,  // nothing done
  kCrashDuring,  // writes: half the bytes on disk
  kCrashAfter,   // the call done in full
};
const char* FaultName(Fault fault);

struct SimulatedCrash {
  std::string call;  // "WriteFile Z:\...\Work.qmz.tmp"
};

// A mutating call as FakeFiles counts it.
struct Mutation {
  enum Kind { kWrite, kReplace, kDelete, kCopy, kSetAttributes } kind;
  std::string path;  // the file written, replaced, deleted or changed
  std::string Describe() const;
};
// The faults a call of this kind can meet: all six for writes and copies, refused and the
// crashes before and after for the others.
std::vector<Fault> FaultsFor(Mutation::Kind kind);

class FakeFiles : public FileSystem {
 public:
  explicit FakeFiles(Kernel& kernel) : kernel_(kernel) {}
  bool ReadFile(const std::string& path, std::string& data, uint64_t maxBytes) override;
  bool WriteFile(const std::string& path, const std::string& data) override;
  bool ReplaceFile(const std::string& from, const std::string& to) override;
  bool DeleteFile(const std::string& path) override;
  bool CopyFile(const std::string& src, const std::string& dst) override;
  int64_t FileSize(const std::string& path) override;
  uint32_t GetAttributes(const std::string& path) override;
  bool SetAttributes(const std::string& path, uint32_t attributes) override;
  std::string GetCurrentDir() override {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return currentDir_;
  }
  bool SetCurrentDir(const std::string& path) override;

  // Fault injection: the next n writes (WriteFile, CopyFile) fail with ERROR_DISK_FULL.
  int failWrites = 0;
  // Fault injection: ReplaceFile fails (only onto names ending in failReplaceOnto, when set).
  bool failReplace = false;
  std::string failReplaceOnto;
  // Fault injection: a folder (Windows path with its "\") that turned read-only: every change
  // in it fails with ERROR_ACCESS_DENIED.
  std::string readOnlyFolder;
  std::string Host(const std::string& path) const { return ToHostPath(path, currentDir_); }

  // Fault sweep: every mutating call is logged; the one numbered faultAt (1-based, 0 for
  // none) of the log meets fault.
  std::vector<Mutation> mutations;
  int faultAt = 0;
  Fault fault = Fault::kRefused;

 private:
  bool Fail(uint32_t code);
  bool InReadOnlyFolder(const std::string& path) const;
  // Logs the call; the fault it meets, when it is the chosen one.
  const Fault* Count(Mutation::Kind kind, const std::string& path);
  bool Write(const std::string& path, const std::string& data, const Fault* f);
  Kernel& kernel_;
  std::string currentDir_ = "Z:\\tmp";
  // The program writes some files on workers (the journal, an open's working copy), as it may
  // on Windows: each call is whole, the log in one order.
  std::recursive_mutex lock_;
};

class FakeKernel : public Kernel {
 public:
  uint32_t LastError() override { return lastError; }
  void SetLastError(uint32_t code) override { lastError = code; }
  std::string ErrorText(uint32_t code) override;
  std::string ProgramFolder() override { return programFolder; }
  void SetHighPriority(bool high) override { highPriority = high; }
  void TrimWorkingSet() override { ++trims; }
  void BringIn(void*, size_t) override {}
  uint32_t TickCount() override { return tick; }
  bool MutexExists(const std::string& name) override { return mutexes.count(name) > 0; }
  void CreateOwnedMutex(const std::string& name) override { mutexes.insert(name); }
  bool SendDropToPeer(const std::string& title) override { drops.push_back(title); return peerExists; }
  std::set<std::string> mutexes;
  std::vector<std::string> drops;
  bool peerExists = true;
  uint32_t tick = 123456789;
  std::string ByteSizeText(int64_t bytes) override;
  std::string FormatDate(const std::string& picture) override { return "date<" + picture + ">"; }
  std::string FormatTime(const std::string& picture) override { return "time<" + picture + ">"; }
  LocalTime LocalNow() override { return now; }
  LocalTime now{2026, 1, 2, 3, 4, 6};  // fixed: a test sets the clock it needs

  uint32_t lastError = 0;
  std::string programFolder = "Z:\\tmp\\";
  bool highPriority = false;
  int trims = 0;
};

}  // namespace qm::test
