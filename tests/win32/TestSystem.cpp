#include "TestSystem.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "SmallDisk.h"

namespace {

HANDLE Open(const std::string& path, DWORD access, DWORD sharing) {
  return CreateFileA(path.c_str(), access, sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

bool UnderWine() {
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

void SetEnv(const std::string& name, const std::string& value) { _putenv_s(name.c_str(), value.c_str()); }

// An empty value removes the variable.
void UnsetEnv(const std::string& name) { _putenv_s(name.c_str(), ""); }

bool MakeReadOnly(const std::string& path) {
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
  HANDLE file = Open(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
  if (file == INVALID_HANDLE_VALUE) return true;
  CloseHandle(file);
  return false;
}

bool HeldOpen(const std::string& path) {
  HANDLE file = Open(path, GENERIC_READ, 0);
  if (file != INVALID_HANDLE_VALUE) {
    CloseHandle(file);
    return false;
  }
  return GetLastError() == ERROR_SHARING_VIOLATION;
}

TExclusiveHold::TExclusiveHold(const std::string& path)
    : handle(reinterpret_cast<long long>(Open(path, GENERIC_READ | GENERIC_WRITE, 0))) {}

TExclusiveHold::~TExclusiveHold() {
  if (reinterpret_cast<HANDLE>(handle) != INVALID_HANDLE_VALUE) CloseHandle(reinterpret_cast<HANDLE>(handle));
}

TFileShortage::TFileShortage(const std::string& path) {
  // Windows itself gives millions of handles; Wine as many as its server
  // may open Unix files (tools/wine-run.sh keeps that low).
  constexpr int Most = 20000;
  for (int i = 0; i < Most; ++i) {
    HANDLE file = Open(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
    if (file == INVALID_HANDLE_VALUE) {
      reached = GetLastError() == ERROR_TOO_MANY_OPEN_FILES;
      break;
    }
    handles.push_back(reinterpret_cast<long long>(file));
  }
}

TFileShortage::~TFileShortage() {
  for (long long file : handles) CloseHandle(reinterpret_cast<HANDLE>(file));
}

std::shared_ptr<void> MakeUnreadable(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  return std::shared_ptr<void>(file, [](void* held) { CloseHandle(static_cast<HANDLE>(held)); });
}

bool HasTestLocale() { return GetUserDefaultLCID() == MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT); }

TSmallDisk::TSmallDisk(std::size_t) {
  whyNot = "Windows has no small file system of its own for a test to make";
}

TSmallDisk::~TSmallDisk() = default;

bool TSmallDisk::Fill() { return false; }

bool TSmallDisk::MakeReadOnly() { return false; }

namespace {

struct TTimer {
  HANDLE queue = nullptr;
  HANDLE timer = nullptr;
};

void CALLBACK TimeUp(void*, BOOLEAN) {
  std::fputs("the watchdog ended a test that waited too long\n", stderr);
  std::fflush(stderr);
  ExitProcess(3);
}

}  // namespace

TWatchdog::TWatchdog(unsigned seconds) {
  auto made = std::make_shared<TTimer>();
  CreateTimerQueueTimer(&made->timer, nullptr, TimeUp, nullptr, seconds * 1000, 0,
                        WT_EXECUTEONLYONCE);
  timer = made;
}

TWatchdog::~TWatchdog() {
  auto* made = static_cast<TTimer*>(timer.get());
  // Waits for a callback that is running; none should.
  if (made->timer) DeleteTimerQueueTimer(nullptr, made->timer, INVALID_HANDLE_VALUE);
}

namespace {

// A pipe's server, waiting for its first client from the start.
struct TPipeServer {
  HANDLE pipe = INVALID_HANDLE_VALUE;
  OVERLAPPED waiting{};
  bool connected = false;
  ~TPipeServer() {
    if (pipe == INVALID_HANDLE_VALUE) return;
    CancelIoEx(pipe, &waiting);
    DWORD ignored;
    GetOverlappedResult(pipe, &waiting, &ignored, TRUE);
    CloseHandle(pipe);
    CloseHandle(waiting.hEvent);
  }
  bool Reached() const { return connected || WaitForSingleObject(waiting.hEvent, 0) == WAIT_OBJECT_0; }
};

}  // namespace

TNonFiles MakeNonFiles(const std::string& folder, const std::string& ext) {
  TNonFiles made;
  // These names are the devices with any extension, in any folder, and
  // with blanks before the extension; the superscript digits count as
  // port numbers.
  for (const char* device : {"NUL", "com1", "CON ", "conout$", "LPT\xC2\xB9"})
    made.paths.push_back(PathString(FsPath(folder) / FsPath(device + ext)));
  // Streams of a file: a name of its own after a ":", even one that is
  // only an extension.
  const std::string host = (std::filesystem::path(folder) / ("stream-host" + ext)).string();
  std::FILE* hostFile = std::fopen(host.c_str(), "wb");
  if (hostFile) {
    std::fputs("#EXTM3U\r\n", hostFile);
    std::fclose(hostFile);
    made.paths.push_back(host + ":" + ext);
    made.paths.push_back(host + ":x" + ext);
  }
  const std::string name =
      "tunelark-test-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount64()) + ext;
  auto server = std::make_shared<TPipeServer>();
  server->pipe = CreateNamedPipeA(("\\\\.\\pipe\\" + name).c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED,
                                  PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
  if (server->pipe != INVALID_HANDLE_VALUE) {
    server->waiting.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // A client that came and went before the server waits counts as well.
    if (!ConnectNamedPipe(server->pipe, &server->waiting)) {
      const DWORD code = GetLastError();
      server->connected = code == ERROR_PIPE_CONNECTED || code == ERROR_NO_DATA;
    }
    for (const char* prefix : {"\\\\.\\pipe\\", "//./pipe/", "\\\\?\\pipe\\", "\\??\\PIPE\\",
                               "\\\\.\\GLOBALROOT\\Device\\NamedPipe\\"})
      made.paths.push_back(prefix + name);
    made.reached = [server] { return server->Reached(); };
  }
  made.hold = server;
  return made;
}

bool MakeSymlink(const std::string& target, const std::string& link) {
  // Unprivileged links need the developer mode of Windows 10 and later.
  constexpr DWORD AllowUnprivileged = 0x2;
  if (!CreateSymbolicLinkA(link.c_str(), target.c_str(), AllowUnprivileged)) return false;
  const DWORD attributes = GetFileAttributesA(link.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool MakeHardLink(const std::string& existing, const std::string& link) {
  return CreateHardLinkA(link.c_str(), existing.c_str(), nullptr) != 0;
}

long long BytesReadSoFar() {
  if (UnderWine()) return -1;
  IO_COUNTERS counters;
  if (!GetProcessIoCounters(GetCurrentProcess(), &counters)) return -1;
  return static_cast<long long>(counters.ReadTransferCount);
}

std::shared_ptr<void> FailTheNextSave(const std::string& path) {
  // Reading and writing are shared, so the old file can still be opened to
  // be checked; replacing it is not.
  HANDLE file = Open(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
  return std::shared_ptr<void>(file, [](void* held) {
    if (held != INVALID_HANDLE_VALUE) CloseHandle(static_cast<HANDLE>(held));
  });
}

namespace {

std::wstring Wide(const std::string& text, UINT codePage) {
  const int size = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

// Starts the copy of the test program at copy in the working folder, with
// the environment variable set for it alone, and waits for its end; its exit
// status into run, which keeps its own when the copy does not start.
void RunCopyAndWait(const std::wstring& copy, const std::wstring& working,
                    const std::string& variable, TCopyRun& run) {
  std::wstring command = L"\"" + copy + L"\"";
  SetEnv(variable, "1");
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessW(copy.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                      working.c_str(), &startup, &process);
  UnsetEnv(variable);
  if (!started) return;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  if (GetExitCodeProcess(process.hProcess, &code)) run.exitCode = static_cast<int>(code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

}  // namespace

TCopyRun RunCopyTooDeep(const std::string& workingFolder, const std::string& variable) {
  namespace fs = std::filesystem;
  TCopyRun run;
  char self[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, self, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return run;
  // A folder that leaves fewer than 64 characters of MAX_PATH, and room
  // enough for the copy's own name.
  const std::string name = "tunelark_test_copy.exe";
  fs::path folder = fs::path(workingFolder) / "deep";
  while (folder.string().size() + 1 + 64 < MAX_PATH) folder /= std::string(8, 'd');
  if (folder.string().size() + 1 + name.size() >= MAX_PATH) return run;
  std::error_code error;
  fs::create_directories(folder, error);
  const std::string copy = (folder / name).string();
  if (error || !CopyFileA(self, copy.c_str(), TRUE)) return run;

  RunCopyAndWait(Wide(copy, CP_ACP), Wide(workingFolder, CP_ACP), variable, run);
  run.settingsBesideIt = fs::exists(folder / "tunelark.dat", error);
  fs::remove_all(fs::path(workingFolder) / "deep", error);
  return run;
}

TCopyRun RunCopyIn(const std::string& workingFolder, const std::string& folderName,
                   const std::string& variable) {
  namespace fs = std::filesystem;
  TCopyRun run;
  // The folder's name may hold characters the code page has not: it is made
  // and reached with the wide calls only.
  // The folder may be deeper than MAX_PATH: it is made one folder at a time
  // in the "\\?\" form, which the wide calls take at any length.
  const fs::path folder = fs::path(Wide(workingFolder, CP_ACP)) / Wide(folderName, CP_UTF8);
  const std::wstring whole = folder.wstring();
  bool error = false;
  for (std::size_t sep = whole.find(L'\\', Wide(workingFolder, CP_ACP).size() + 1);; sep = whole.find(L'\\', sep + 1)) {
    const std::wstring part = L"\\\\?\\" + whole.substr(0, sep);
    if (!CreateDirectoryW(part.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) error = true;
    if (sep == std::wstring::npos) break;
  }
  wchar_t self[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  const std::wstring copy = whole + L"\\tunelark_test_copy.exe";
  if (error || length == 0 || length >= MAX_PATH || !CopyFileW(self, (L"\\\\?\\" + copy).c_str(), TRUE))
    return run;

  RunCopyAndWait(copy, Wide(workingFolder, CP_ACP), variable, run);
  run.settingsBesideIt =
      GetFileAttributesW((L"\\\\?\\" + whole + L"\\tunelark.dat").c_str()) != INVALID_FILE_ATTRIBUTES;
  return run;
}

std::vector<TPathForm> PathForms(const std::string& folder, const std::string& name) {
  std::string forward = folder + "\\" + name;
  for (char& c : forward)
    if (c == '\\') c = '/';
  std::string capitals = folder + "\\" + name;
  for (char& c : capitals)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  std::vector<TPathForm> forms = {
      {"as it is", folder + "\\" + name},
      {"relative", name},
      {"prefix \\\\?\\", "\\\\?\\" + folder + "\\" + name},
      {"forward slashes", forward},
      {"capitals", capitals},
  };
  char shortName[MAX_PATH];
  const std::string whole = folder + "\\" + name;
  const DWORD length = GetShortPathNameA(whole.c_str(), shortName, MAX_PATH);
  if (length > 0 && length < MAX_PATH && std::string(shortName, length) != whole)
    forms.push_back({"short name", std::string(shortName, length)});
  return forms;
}

namespace {

// A child that never gets to run a line: cmd.exe, created suspended.
PROCESS_INFORMATION StartSuspendedChild() {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  char command[] = "cmd.exe /c exit 0";
  if (!CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, CREATE_SUSPENDED | CREATE_NO_WINDOW,
                      nullptr, nullptr, &startup, &process))
    return {};
  CloseHandle(process.hThread);
  return process;
}

}  // namespace

unsigned long ThisProcessId() { return GetCurrentProcessId(); }

unsigned long EndedProcessId() {
  const PROCESS_INFORMATION child = StartSuspendedChild();
  if (!child.hProcess) return 0;
  TerminateProcess(child.hProcess, 0);
  WaitForSingleObject(child.hProcess, INFINITE);
  CloseHandle(child.hProcess);
  return child.dwProcessId;
}

std::shared_ptr<void> StartRunningProcess(unsigned long& id) {
  const PROCESS_INFORMATION child = StartSuspendedChild();
  id = child.dwProcessId;
  if (!child.hProcess) return nullptr;
  return std::shared_ptr<void>(child.hProcess, [](HANDLE process) {
    TerminateProcess(process, 0);
    WaitForSingleObject(process, INFINITE);
    CloseHandle(process);
  });
}

namespace {

// The path in its "\\?\" form, which the wide calls take at any length.
std::wstring AnyLength(const std::string& path) { return L"\\\\?\\" + Wide(path, CP_ACP); }

}  // namespace

std::string MakeLongPathFolder(const std::string& folder) {
  std::string path = folder;
  while (path.size() <= 300) {
    path += "\\" + std::string(40, 'd');
    if (!CreateDirectoryW(AnyLength(path).c_str(), nullptr)) return {};
  }
  return path;
}

void WriteLongPath(const std::string& path, std::string_view bytes) {
  HANDLE file = CreateFileW(AnyLength(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  const bool done = file != INVALID_HANDLE_VALUE &&
                    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  if (!done) throw std::runtime_error("cannot write " + path);
}

std::string ReadLongPath(const std::string& path) {
  HANDLE file = CreateFileW(AnyLength(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::string bytes;
  char block[4096];
  DWORD got = 0;
  while (ReadFile(file, block, sizeof block, &got, nullptr) && got > 0) bytes.append(block, got);
  CloseHandle(file);
  return bytes;
}

std::string PathThroughOtherDrive(const std::string& path) {
  using TUnixName = char*(CDECL*)(LPCWSTR);
  const auto unixName = reinterpret_cast<TUnixName>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  if (!unixName) return {};
  char* name = unixName(Wide(path, CP_ACP).c_str());
  if (!name) return {};
  std::string other = std::string("Z:") + name;
  HeapFree(GetProcessHeap(), 0, name);
  for (char& c : other)
    if (c == '/') c = '\\';
  // Wine's folder of drive letters leads to drive C:'s own folder, whose
  // name holds no ":".
  const std::string letters = "\\dosdevices\\c:\\";
  if (const std::size_t at = other.find(letters); at != std::string::npos)
    other.replace(at, letters.size(), "\\drive_c\\");
  return GetFileAttributesA(other.c_str()) == INVALID_FILE_ATTRIBUTES ? std::string() : other;
}
