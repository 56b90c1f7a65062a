#pragma once

// The most memory the process has held so far, in KiB (resident set).
long PeakMemoryKiB();
