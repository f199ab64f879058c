// Raw record images (50 records, 1.6 MB) in unit tests: records read only where an image holds
// them whole, and comparisons whose failure names the first record that differs, never the
// megabytes themselves.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "pad/pad.h"

namespace qm::test {

// Record n (from 1) of an image; all zero when the image does not hold it whole.
inline NoteRecord RecordOf(const std::string& image, int n) {
  NoteRecord record{};
  const size_t offset = size_t(n - 1) * kRecordSize;
  if (n >= 1 && offset + kRecordSize <= image.size()) std::memcpy(&record, image.data() + offset, kRecordSize);
  return record;
}

// A record in one line: its numbers and the start of its text, line breaks shown.
inline std::string DescribeRecord(const NoteRecord& r) {
  std::string text;
  for (char c : r.Text().substr(0, 40)) text += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
  if (r.Text().size() > 40) text += "...";
  return "slot " + std::to_string(r.slot) + ", state " + std::to_string(r.state) + ", caret line " +
         std::to_string(r.caretLine) + ", " + std::to_string(r.Text().size()) + " bytes of text \"" + text + "\"";
}

// Whether two images are the same bytes; else which sizes, or which record first differs and
// where, with both sides of it.
inline ::testing::AssertionResult SamePad(const std::string& actual, const std::string& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  if (actual.size() != expected.size())
    failure << actual.size() << " bytes instead of " << expected.size() << "; ";
  const size_t common = std::min(actual.size(), expected.size());
  size_t at = 0;
  while (at < common && actual[at] == expected[at]) ++at;
  if (at == common) return failure << "the first " << common << " bytes are the same";
  const int n = int(at / kRecordSize) + 1;
  return failure << "record " << n << " first differs at its byte " << at % kRecordSize << ":\n  "
                 << DescribeRecord(RecordOf(actual, n)) << "\ninstead of\n  "
                 << DescribeRecord(RecordOf(expected, n));
}

}  // namespace qm::test
