#pragma once

// A write into a pipe whose reader has gone, or one that would make a file
// larger than the size limit of the process (ulimit -f), fails with the
// system's error code (EPIPE, EFBIG) and is reported as every other failing
// write is, instead of ending the program by a signal (SIGPIPE, SIGXFSZ),
// silently and with the page cut anywhere. For the whole program: call it
// first thing. The signals are caught by a handler that does nothing rather
// than ignored, so that the programs this one starts (the browser) get them
// as usual: ignored signals stay ignored across exec, caught ones do not.
void FailWritesInsteadOfSignals();
