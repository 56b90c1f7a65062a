#pragma once

#include <windows.h>

// While the installed program runs, it holds a mutex whose name its build
// gives it (TUNELARK_RUNNING_MUTEX, from CMakeLists.txt, which gives the same
// name to the setup program): by it the setup and the uninstaller know that
// the program runs and its files are in use (packaging/windows/tunelark.nsi).
// The name is in the global namespace, so that a program started in another
// user's session counts too, and the mutex has no access list, so that such a
// program can open it and hold it as well when the first one has ended. The
// system lets go of it when the process ends. A copy run from a folder of
// its own holds none: no setup replaces it.
inline void HoldRunningMark() {
#ifdef TUNELARK_RUNNING_MUTEX
  SECURITY_DESCRIPTOR openToAll;
  InitializeSecurityDescriptor(&openToAll, SECURITY_DESCRIPTOR_REVISION);
  SetSecurityDescriptorDacl(&openToAll, TRUE, nullptr, FALSE);
  SECURITY_ATTRIBUTES attributes{sizeof attributes, &openToAll, FALSE};
  // Never closed: held until the end.
  CreateMutexW(&attributes, FALSE, TUNELARK_RUNNING_MUTEX);
#endif
}
