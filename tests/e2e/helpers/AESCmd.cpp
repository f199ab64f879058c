// A stand-in for the user's AESCmd.exe (test code only): really encrypts, with AES-256 on the
// system's CNG, in a format of its own that a Python check can read:
//   "QMAES1" | salt (16) | PBKDF2 iterations (uint32 LE) | IV (16) | AES-256-CBC, PKCS#7 |
//   HMAC-SHA256 (32) over everything before it.
// PBKDF2-SHA256(password, salt) gives 64 bytes: the AES key, then the HMAC key.
//   AESCmd -e|-d -p password -o output input
// It writes output + ".part" and renames it only on success; a wrong password or damaged input
// exits 2 without output. A file "aescmd-mode.txt" beside the exe changes what it does:
//   fail      exit 3 without output
//   partial   leave half an output under its final name, exit 4
//   slow N    wait N ms first
// Each run appends its working folder and arguments (the password as <password>) to
// "aescmd-runs.txt" beside the exe.
#include <windows.h>
#include <bcrypt.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;
constexpr char kMagic[] = "QMAES1";
constexpr size_t kMagicSize = 6, kSalt = 16, kIv = 16, kMac = 32;
constexpr ULONG kIterations = 20000;

std::string ExeFolder() {
  char path[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string s(path, n);
  return s.substr(0, s.find_last_of('\\') + 1);
}

bool ReadAll(const std::string& path, Bytes& out) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  unsigned char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.insert(out.end(), buffer, buffer + n);
  std::fclose(f);
  return true;
}

bool WriteAll(const std::string& path, const Bytes& data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(data.data(), 1, size, f) == size;
  ok = std::fflush(f) == 0 && ok;
  return std::fclose(f) == 0 && ok;
}

bool Pbkdf2(const std::string& password, const unsigned char* salt, ULONG iterations, unsigned char* out) {
  BCRYPT_ALG_HANDLE alg = nullptr;
  if (BCryptOpenAlgorithmProvider(&alg, BCRYPT_SHA256_ALGORITHM, nullptr, BCRYPT_ALG_HANDLE_HMAC_FLAG) != 0)
    return false;
  NTSTATUS s = BCryptDeriveKeyPBKDF2(alg, PUCHAR(password.data()), ULONG(password.size()), PUCHAR(salt), kSalt,
                                     iterations, out, 64, 0);
  BCryptCloseAlgorithmProvider(alg, 0);
  return s == 0;
}

bool Hmac(const unsigned char* key, const unsigned char* data, size_t size, unsigned char* out) {
  BCRYPT_ALG_HANDLE alg = nullptr;
  BCRYPT_HASH_HANDLE hash = nullptr;
  if (BCryptOpenAlgorithmProvider(&alg, BCRYPT_SHA256_ALGORITHM, nullptr, BCRYPT_ALG_HANDLE_HMAC_FLAG) != 0)
    return false;
  bool ok = BCryptCreateHash(alg, &hash, nullptr, 0, PUCHAR(key), 32, 0) == 0 &&
            BCryptHashData(hash, PUCHAR(data), ULONG(size), 0) == 0 && BCryptFinishHash(hash, out, kMac, 0) == 0;
  if (hash) BCryptDestroyHash(hash);
  BCryptCloseAlgorithmProvider(alg, 0);
  return ok;
}

// AES-256-CBC with PKCS#7 padding, one way or the other.
bool Aes(bool encrypt, const unsigned char* key, const unsigned char* iv, const Bytes& in, Bytes& out) {
  BCRYPT_ALG_HANDLE alg = nullptr;
  BCRYPT_KEY_HANDLE k = nullptr;
  if (BCryptOpenAlgorithmProvider(&alg, BCRYPT_AES_ALGORITHM, nullptr, 0) != 0) return false;
  bool ok = BCryptSetProperty(alg, BCRYPT_CHAINING_MODE, PUCHAR(BCRYPT_CHAIN_MODE_CBC),
                              sizeof(BCRYPT_CHAIN_MODE_CBC), 0) == 0 &&
            BCryptGenerateSymmetricKey(alg, &k, nullptr, 0, PUCHAR(key), 32, 0) == 0;
  if (ok) {
    unsigned char chain[kIv];
    std::memcpy(chain, iv, kIv);
    out.assign(in.size() + 16, 0);
    ULONG got = 0;
    NTSTATUS s = encrypt ? BCryptEncrypt(k, PUCHAR(in.data()), ULONG(in.size()), nullptr, chain, kIv, out.data(),
                                         ULONG(out.size()), &got, BCRYPT_BLOCK_PADDING)
                         : BCryptDecrypt(k, PUCHAR(in.data()), ULONG(in.size()), nullptr, chain, kIv, out.data(),
                                         ULONG(out.size()), &got, BCRYPT_BLOCK_PADDING);
    ok = s == 0;
    out.resize(got);
  }
  if (k) BCryptDestroyKey(k);
  BCryptCloseAlgorithmProvider(alg, 0);
  return ok;
}

bool Encrypt(const std::string& password, const Bytes& plain, Bytes& file) {
  unsigned char salt[kSalt], iv[kIv], keys[64];
  if (BCryptGenRandom(nullptr, salt, kSalt, BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0 ||
      BCryptGenRandom(nullptr, iv, kIv, BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0 ||
      !Pbkdf2(password, salt, kIterations, keys))
    return false;
  Bytes cipher;
  if (!Aes(true, keys, iv, plain, cipher)) return false;
  file.assign(kMagic, kMagic + kMagicSize);
  file.insert(file.end(), salt, salt + kSalt);
  for (int i = 0; i < 4; ++i) file.push_back(static_cast<unsigned char>(kIterations >> (8 * i)));
  file.insert(file.end(), iv, iv + kIv);
  file.insert(file.end(), cipher.begin(), cipher.end());
  unsigned char mac[kMac];
  if (!Hmac(keys + 32, file.data(), file.size(), mac)) return false;
  file.insert(file.end(), mac, mac + kMac);
  return true;
}

// 0, or 2 for a wrong password or a damaged file.
int Decrypt(const std::string& password, const Bytes& file, Bytes& plain) {
  const size_t head = kMagicSize + kSalt + 4 + kIv;
  if (file.size() < head + 16 + kMac || std::memcmp(file.data(), kMagic, kMagicSize) != 0) return 2;
  const unsigned char* salt = file.data() + kMagicSize;
  const unsigned char* p = salt + kSalt;
  ULONG iterations = ULONG(p[0]) | ULONG(p[1]) << 8 | ULONG(p[2]) << 16 | ULONG(p[3]) << 24;
  if (iterations == 0 || iterations > 10000000) return 2;
  unsigned char keys[64], mac[kMac];
  if (!Pbkdf2(password, salt, iterations, keys)) return 5;
  size_t body = file.size() - kMac;
  if (!Hmac(keys + 32, file.data(), body, mac)) return 5;
  unsigned char diff = 0;
  for (size_t i = 0; i < kMac; ++i) diff |= mac[i] ^ file[body + i];
  if (diff) return 2;
  Bytes cipher(file.begin() + head, file.begin() + body);
  return Aes(false, keys, p + 4, cipher, plain) ? 0 : 2;
}

void LogRun(int argc, char** argv) {
  FILE* f = std::fopen((ExeFolder() + "aescmd-runs.txt").c_str(), "ab");
  if (!f) return;
  char cwd[MAX_PATH] = "";
  GetCurrentDirectoryA(MAX_PATH, cwd);
  std::fprintf(f, "%s", cwd);
  for (int i = 1; i < argc; ++i) std::fprintf(f, "|%s", i > 1 && std::strcmp(argv[i - 1], "-p") == 0 ? "<password>" : argv[i]);
  std::fprintf(f, "\n");
  std::fclose(f);
}

}  // namespace

int main(int argc, char** argv) {
  LogRun(argc, argv);
  if (argc != 7 || (std::strcmp(argv[1], "-e") != 0 && std::strcmp(argv[1], "-d") != 0) ||
      std::strcmp(argv[2], "-p") != 0 || std::strcmp(argv[4], "-o") != 0) {
    std::fprintf(stderr, "usage: AESCmd -e|-d -p password -o output input\n");
    return 64;
  }
  const bool encrypt = argv[1][1] == 'e';
  const std::string password = argv[3], output = argv[5], input = argv[6];

  Bytes modeText;
  std::string mode;
  if (ReadAll(ExeFolder() + "aescmd-mode.txt", modeText)) mode.assign(modeText.begin(), modeText.end());
  if (mode.compare(0, 4, "slow") == 0) Sleep(DWORD(std::atoi(mode.c_str() + 4)));
  if (mode.compare(0, 4, "fail") == 0) return 3;

  Bytes in, out;
  if (!ReadAll(input, in)) return 66;
  int status = encrypt ? (Encrypt(password, in, out) ? 0 : 5) : Decrypt(password, in, out);
  if (status != 0) return status;
  if (mode.compare(0, 7, "partial") == 0) {
    WriteAll(output, out, out.size() / 2);
    return 4;
  }
  const std::string part = output + ".part";
  if (!WriteAll(part, out, out.size()) || !MoveFileExA(part.c_str(), output.c_str(), MOVEFILE_WRITE_THROUGH)) {
    DeleteFileA(part.c_str());
    return 73;
  }
  return 0;
}
