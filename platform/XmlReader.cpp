/*
 * Builds the messages that refuse a playlist document, setting the line number into fixed wording.
 */
#include "platform/XmlReader.h"

std::string XmlMalformedMsg(unsigned long line) {
  return "The playlist is not well-formed XML at line " + std::to_string(line);
}

std::string XmlDoctypeMsg(unsigned long line) {
  return "The playlist declares a document type at line " + std::to_string(line) +
         ", which is not read";
}
