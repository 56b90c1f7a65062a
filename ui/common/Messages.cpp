/*
 * Builds the success line that reports how many files were added.
 */
#include "ui/common/Messages.h"

std::string ConversionSuccessMsg(long long addedCount) {
  return "Conversion successful! " + std::to_string(addedCount) + " files added.";
}
