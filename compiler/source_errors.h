#pragma once
// The mistakes found in a form source. Each carries the source line it is
// about and, for the decompiler, which record it concerns, so that a
// record the description cannot carry can be written out word for word.
#include <string>
#include <string_view>
#include <vector>

namespace dvx {

struct SourceError {
  int line = 0;  // 1-based line of the source, 0 when there is none
  std::string message;
  int page = -1;   // 0-based page of the record concerned, -1 for none
  int field = -1;  // 0-based field on that page, -1 for the page header
};

class SourceErrors {
 public:
  void Add(int line, std::string message) { list_.push_back({line, std::move(message), page_, field_}); }
  // Later errors concern this record (field -1: the page header).
  void SetRecord(int page, int field) {
    page_ = page;
    field_ = field;
  }
  bool Empty() const { return list_.empty(); }
  const std::vector<SourceError>& List() const { return list_; }
  void Sort();  // by line, keeping the order of errors on one line

 private:
  std::vector<SourceError> list_;
  int page_ = -1;
  int field_ = -1;
};

// A text of the source (held in code page 437) as a message, which is
// UTF-8, quotes it: 'textt'.
std::string Quoted(std::string_view cp437);

// "FILE:LINE: message", or "FILE: message" for an error without a line.
std::string FormatSourceError(std::string_view file, const SourceError& error);

}  // namespace dvx
