/*
 * Finishes the text that RunReported hands to the error boxes.
 */
#include "ui/common/Boxes.h"

std::string ErrorBoxText(std::string message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
    message += '.';
  return message;
}
