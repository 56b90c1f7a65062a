#include "platform/posix/WriteSignals.h"

#include <signal.h>

namespace {

// The write that raised the signal fails with its error code all the same.
void Pass(int) {}

}  // namespace

void FailWritesInsteadOfSignals() {
  struct sigaction action {};
  action.sa_handler = Pass;
  sigemptyset(&action.sa_mask);
  // Both signals come from the failing write itself, which returns its
  // error, not EINTR; a signal sent by another process restarts the call
  // it finds.
  action.sa_flags = SA_RESTART;
  sigaction(SIGPIPE, &action, nullptr);
  sigaction(SIGXFSZ, &action, nullptr);
}
